// A datum target of a product (release index 9 and later): the non-semantic
// "CATTPSNonSemanticTarget" feature in the product spec list, its drafting
// object and companions in the product drafting list and its V4 element,
// written by the same code as the part's with the product's lists, counter,
// link heads and registries; and the product's length parameter.
#include <cstdint>

#include "annotations/Annotations.h"
#include "annotations/DatumTargetWriters.h"
#include "annotations/ProductDraftingList.h"
#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"

using namespace catv5::annotations;

int CCatV5Product::AddTPSDatumTarget(const K7RDrwDatumTarget* target, std::uint8_t& /*datumFound*/,
                                     bool /*standalone*/) {
  if (m_annotationContext == nullptr || target == nullptr) return 0;
  ProductAnnotationContext& c = *m_annotationContext;
  // The product's one datum target counter; no datum map, so no datum is found,
  // and the feature always takes the standalone form.
  std::uint8_t notFound = 0;
  const DatumTargetFeatureList list{*this,
                                    c.specObjects,
                                    m_releaseIndex,
                                    c.annotationSetObject,
                                    kProductDraftingLinkPrefix,
                                    c.annotationCounters[kNonSemanticDatumTargetCounter],
                                    nullptr,
                                    nullptr,
                                    true};
  std::uint32_t d = 0;
  const std::uint32_t n = WriteDatumTargetFeature(list, *target, notFound, true, [&] {
    return d = static_cast<std::uint32_t>(AddDrwDatumTarget(target));
  });
  c.annotationObjects.push_back(n);
  // The first sub-text is always the upper text.
  WriteDatumTargetCompanions(*this, *target, target->nonSemantic.upperText, n, d);
  return static_cast<int>(n);
}

int CCatV5Product::AddDrwDatumTarget(const K7RDrwDatumTarget* target) {
  if (m_annotationContext == nullptr || target == nullptr) return 0;
  ProductAnnotationContext& c = *m_annotationContext;
  const DatumTargetV4List v4{kProductV4LinkHead, c.texts, c.v4ElementCounter};
  return static_cast<int>(WriteDatumTargetBody(ProductDraftingList(*this), *target, v4,
                                               [this](const K7RTextProperties& p) { return RegisterAnnotationFont(p); }));
}

int CCatV5Product::AddTPSDimensionParameter(double value, bool first) {
  if (m_annotationContext == nullptr) return 0;
  return static_cast<int>(
      WriteDimensionParameter(*this, m_annotationContext->specObjects, m_releaseIndex, value, first, nullptr));
}

// A datum element of a product (release index 9 and later): the feature in
// the product spec list, its "DrwDatumFeature" body and the objects after it
// in the product drafting list, and its V4 element, written by the part's
// code with the product's lists, counters and link heads.
#include <cstdint>

#include "annotations/Annotations.h"
#include "annotations/DatumElementWriter.h"
#include "annotations/DatumTargetWriters.h"
#include "annotations/ProductDraftingList.h"
#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"

using namespace catv5::annotations;

int CCatV5Product::AddTPSDatumElement(const K7RDrwDatumElement* datum, bool nonSemantic) {
  if (m_annotationContext == nullptr || datum == nullptr) return 0;
  ProductAnnotationContext& c = *m_annotationContext;
  const int counter = ++c.annotationCounters[kDatumElementCounter];
  std::uint32_t f = 0;
  const std::uint32_t d = WriteDatumElementFeature(
      {*this, c.specObjects, m_releaseIndex, counter, c.annotationSetObject, kProductDraftingLinkPrefix}, *datum,
      nonSemantic, [&] { return f = static_cast<std::uint32_t>(AddDrwDatumFeature(datum)); });
  c.annotationObjects.push_back(d);
  WriteDatumDraftingObjects(*this, *datum, d, f);
  return static_cast<int>(d);
}

int CCatV5Product::AddDrwDatumFeature(const K7RDrwDatumElement* datum) {
  if (m_annotationContext == nullptr || datum == nullptr) return 0;
  ProductAnnotationContext& c = *m_annotationContext;
  const std::uint32_t f = WriteDatumBody(ProductDraftingList(*this), *datum, kProductV4LinkHead, c.v4ElementCounter);
  const int fontReference = RegisterAnnotationFont(datum->textProperties);
  c.texts.push_back(DatumElementV4(*this, *datum, c.v4ElementCounter, fontReference));
  ++c.v4ElementCounter;
  return static_cast<int>(f);
}

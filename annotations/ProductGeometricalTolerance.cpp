// A geometrical tolerance of a product (release index 9 and later): the
// "CATTPSNonSemanticGDT" feature in the product spec list and its "DftGDT"
// body and companions in the product drafting list, written by the part's
// code with the product's lists, class index and drafting link.
#include <string>

#include "annotations/Annotations.h"
#include "annotations/DraftingWriters.h"
#include "annotations/ProductDraftingList.h"
#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"

using namespace catv5::annotations;

int CCatV5Product::AddTPSGeometricalTolerance(K7RDrwGeometricalTolerance* copy, std::uint8_t standalone) {
  if (m_annotationContext == nullptr || copy == nullptr) return 0;
  ProductAnnotationContext& c = *m_annotationContext;
  const int counter = ++c.annotationCounters[kGeometricalToleranceCounter];
  std::uint32_t b = 0;
  const std::uint32_t t = WriteToleranceFeature(
      *this, c.specObjects, *copy, m_releaseIndex, "75a60f80400611d3a92c006094b99c4b." + std::to_string(counter),
      standalone != 0, c.annotationSetObject, kProductDraftingLinkPrefix,
      [&] { return b = static_cast<std::uint32_t>(AddDrwGeometricalTolerance(copy)); });
  c.annotationObjects.push_back(t);
  AddActivity();
  // A tolerance has no frame object.
  WriteAnnotationCompanions(ProductDraftingList(*this), copy->viewSet, 0, t, b);
  return static_cast<int>(t);
}

int CCatV5Product::AddDrwGeometricalTolerance(K7RDrwGeometricalTolerance* copy) {
  if (m_annotationContext == nullptr || copy == nullptr) return 0;
  return static_cast<int>(WriteToleranceBody(ProductDraftingList(*this), *copy));
}

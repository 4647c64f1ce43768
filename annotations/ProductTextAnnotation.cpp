// A text annotation of a product (release index 9 and later): the
// "CATTPSText" feature in the product spec list and its drafting body and
// companions in the product drafting list, written by the same code as the
// part's with the product's lists, class index and spec link container.
#include <string>

#include "annotations/Annotations.h"
#include "annotations/DraftingSubObject.h"
#include "annotations/DraftingWriters.h"
#include "annotations/ProductDraftingList.h"
#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"

using namespace catv5::annotations;

int CCatV5Product::AddTPSText(K7RDrwText* copy, bool standalone) {
  if (m_annotationContext == nullptr || copy == nullptr) return 0;
  ProductAnnotationContext& c = *m_annotationContext;
  const int counter = ++c.annotationCounters[kTextCounter];
  std::uint32_t b = 0;
  const std::uint32_t f = WriteLateTextFeature(
      *this, c.specObjects, *copy, m_releaseIndex, "f4a2d3943ddc11d3a929006094b99c4b." + std::to_string(counter),
      standalone, c.annotationSetObject, kProductDraftingLinkPrefix,
      [&] { return b = static_cast<std::uint32_t>(AddDrwText(copy)); });
  c.annotationObjects.push_back(f);
  AddActivity();
  WriteTextCompanions(ProductDraftingList(*this), *copy, f, b);
  return static_cast<int>(f);
}

int CCatV5Product::AddDrwText(K7RDrwText* copy) {
  if (m_annotationContext == nullptr || copy == nullptr) return 0;
  return static_cast<int>(WriteTextBody(ProductDraftingList(*this), copy->textProperties, copy->viewSet,
                                        copy->lineCount, copy->lines, true));
}

int CCatV5Product::AddDrwAnnFrame(int frameKind, std::uint32_t owner) {
  if (m_annotationContext != nullptr) WriteAnnFrame(ProductDraftingList(*this), frameKind, owner);
  return 0;
}

int CCatV5Product::AddDrwAssociativePosition(std::uint32_t reference, double x, double y, std::uint32_t owner) {
  if (m_annotationContext == nullptr) return 0;
  return static_cast<int>(WriteAssociativePosition(ProductDraftingList(*this), false, reference, x, y, owner));
}

int CCatV5Product::AddDrwAnnotationPosition(std::uint32_t reference, double x, double y, std::uint32_t owner) {
  if (m_annotationContext != nullptr) WriteAssociativePosition(ProductDraftingList(*this), true, reference, x, y, owner);
  return 0;
}

int CCatV5Product::AddDrwAssociativeOrientation(std::uint32_t reference, double x, double y, std::uint32_t owner) {
  if (m_annotationContext != nullptr) WriteAssociativeOrientation(ProductDraftingList(*this), reference, x, y, owner);
  return 0;
}

int CCatV5Product::AddDrwLeader(int pointCount, const double* x, const double* y, int attach, std::uint32_t owner,
                                int anchorPoint, int gapCount, const double* gaps, int nestedCount,
                                std::uint8_t pointAssociation, std::uint8_t noPosition) {
  if (m_annotationContext == nullptr) return 0;
  return static_cast<int>(WriteLeader(ProductDraftingList(*this), pointCount, x, y, attach, owner, anchorPoint,
                                      gapCount, gaps, nestedCount, pointAssociation, noPosition));
}

int CCatV5Product::AddTPSLeaderList(int count, const K7RLeader* leaders, std::uint32_t annotation,
                                    std::uint32_t owner, std::uint32_t attach, bool nested,
                                    std::uint8_t firstPosition) {
  if (m_annotationContext == nullptr) return 0;
  return WriteLeaderList(ProductDraftingList(*this), count, leaders, annotation, owner, attach, nested,
                         firstPosition);
}

// A roughness symbol of a product (release index 9 and later): the
// "CATTPSRoughness" feature in the product spec list and its "DftRough" body,
// activity, position and orientation in the product drafting list, written by
// the same code as the part's with the product's lists, class index and links.
// A product writes no V4 element and registers no font for a roughness.
#include <cstdint>

#include "annotations/Annotations.h"
#include "annotations/ProductDraftingList.h"
#include "annotations/RoughnessWriters.h"
#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"

using namespace catv5::annotations;

int CCatV5Product::AddTPSRoughness(K7RDrwRoughness* copy, bool standalone) {
  if (m_annotationContext == nullptr || copy == nullptr) return 0;
  ProductAnnotationContext& c = *m_annotationContext;
  const int counter = ++c.annotationCounters[kRoughnessCounter];
  std::uint32_t b = 0;
  const std::uint32_t t =
      WriteRoughnessFeature(*this, c.specObjects, *copy, m_releaseIndex, counter, standalone, c.annotationSetObject,
                            kProductDraftingLinkPrefix,
                            [&] { return b = static_cast<std::uint32_t>(AddDrwRoughness(copy)); });
  c.annotationObjects.push_back(t);
  AddActivity();
  const K7RViewSet& v = copy->viewSet;
  AddDrwAssociativePosition(t - 2, v.leaderPosition[0], v.leaderPosition[1], b);
  AddDrwAssociativeOrientation(t - 2, v.leaderPosition[0], v.leaderPosition[1], b);
  return static_cast<int>(t);
}

int CCatV5Product::AddDrwRoughness(K7RDrwRoughness* copy) {
  if (m_annotationContext == nullptr || copy == nullptr) return 0;
  return static_cast<int>(
      WriteRoughnessBody(ProductDraftingList(*this), *copy, m_annotationContext->v4ElementCounter));
}

// The product drafting list as a DraftingList, and the head of the links from
// a product's TPS features to their drafting objects: the product twins of
// the drafting writers write through these.
#pragma once

#include "annotations/DraftingSubObject.h"
#include "product/CatV5Product.h"

namespace catv5::annotations {

// The spec link head of a product's drafting objects (the part's is kDraftingLinkPrefix).
inline constexpr const char* kProductDraftingLinkPrefix =
    "E53300000011036A678A5B00001E8C5A1000FA00000C5A07000000050009";

// The product drafting list; the caller has checked the context.
inline DraftingList ProductDraftingList(CCatV5Product& product) {
  return {product, product.m_annotationContext->draftingObjects, product.m_releaseIndex,
          product.GetDrawingTypeIndex(3), nullptr, kProductSpecContainerId};
}

}  // namespace catv5::annotations

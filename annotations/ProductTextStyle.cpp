// The text style and sub-texts of a product's annotation bodies, written by
// the part's writers into the product drafting list; a new literal type is
// classed by drawing type 7.
#include <cstdint>

#include "annotations/DraftingWriters.h"
#include "annotations/ProductDraftingList.h"
#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"

using namespace catv5::annotations;

namespace {

// The drawing type that classes a product's first "LittSubText".
constexpr int kLiteralDrawingType = 7;

}  // namespace

int CCatV5Product::AddDrwTextStyle(const K7RTextProperties* properties) {
  if (m_annotationContext == nullptr) return 0;
  return static_cast<int>(WriteTextStyle(ProductDraftingList(*this), properties));
}

int CCatV5Product::AddDrwSubText(std::uint32_t owner) {
  if (m_annotationContext != nullptr) WriteSubText(ProductDraftingList(*this), owner);
  return 0;
}

int CCatV5Product::AddLittSubText(const char* text) {
  if (m_annotationContext != nullptr) {
    WriteLittSubText(ProductDraftingList(*this), text, GetDrawingTypeIndex(kLiteralDrawingType));
  }
  return 0;
}

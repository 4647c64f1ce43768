// A flag note of a product (release index 9 and later): the "CATTPSFlagNote"
// feature in the product spec list, its URLs as link templates of the
// product, and its "DrwText" body and companions in the product drafting
// list, written by the part's code with the product's lists and numbers.
#include <string>
#include <string_view>

#include "annotations/Annotations.h"
#include "annotations/DraftingWriters.h"
#include "annotations/ProductDraftingList.h"
#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"

using namespace catv5::annotations;

namespace {

// The drawing type whose number the product's URL link numbers count from.
constexpr int kUrlBaseDrawingType = 5;

}  // namespace

int CCatV5Product::AddTPSFlagNote(K7RDrwFlagNote* copy, bool standalone) {
  if (m_annotationContext == nullptr || copy == nullptr) return 0;
  ProductAnnotationContext& c = *m_annotationContext;
  const int counter = ++c.annotationCounters[kFlagNoteCounter];
  // A new URL's template (the product form) joins the product's link list;
  // its number follows the drawing types, one per template, document-wide.
  const int base = GetDrawingTypeIndex(kUrlBaseDrawingType);
  const auto urlNumber = [this, base](const char* url) {
    auto found = m_flagNoteUrlNumbers.find(std::string_view(url));
    if (found == m_flagNoteUrlNumbers.end()) {
      m_linkEntries.push_back(FlagNoteLinkTemplate(url, true));
      found = m_flagNoteUrlNumbers.emplace(url, base + static_cast<int>(m_linkEntries.size())).first;
    }
    return found->second;
  };
  std::uint32_t d = 0;
  const std::uint32_t n = WriteFlagNoteFeature(
      *this, c.specObjects, *copy, m_releaseIndex, "75a60f98400611d3a92c006094b99c4b." + std::to_string(counter),
      standalone, c.annotationSetObject, kProductDraftingLinkPrefix, urlNumber,
      [&] { return d = static_cast<std::uint32_t>(AddDrwFlagNote(copy)); });
  c.annotationObjects.push_back(n);
  AddActivity();
  WriteAnnotationCompanions(ProductDraftingList(*this), copy->viewSet, copy->textProperties.frameType, n, d);
  return static_cast<int>(n);
}

int CCatV5Product::AddDrwFlagNote(K7RDrwFlagNote* copy) {
  if (m_annotationContext == nullptr || copy == nullptr) return 0;
  // The text's body of the name lines, without the orientation link.
  return static_cast<int>(WriteTextBody(ProductDraftingList(*this), copy->textProperties, copy->viewSet,
                                        copy->nameLineCount, copy->nameLines, false));
}

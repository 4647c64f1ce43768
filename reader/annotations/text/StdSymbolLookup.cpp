/*
 * Reads one value from a standards table and returns it as UTF-8 text: a text element is copied as
 * it is, an integer is taken as a character code and encoded. The block's result code is passed on
 * unchanged, so result 1 with an empty text means that no single usable element was found.
 */
#include "reader/annotations/text/StdSymbolLookup.h"

#include "reader/product/CC5StdBlock.h"

namespace {

// The UTF-8 bytes of one 16-bit code unit.
void AppendUnit(std::string& out, unsigned unit) {
  if (unit < 0x80) {
    out += static_cast<char>(unit);
  } else if (unit < 0x800) {
    out += static_cast<char>(0xC0 | (unit >> 6));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  }
}

}  // namespace

int CC5StdBlockSymbolLookup::FindTableValue(const char* table, const char* keyColumn, const char* keyText,
                                            const char* valueColumn, std::string* valueText) {
  if (valueText != nullptr) valueText->clear();
  if (m_block == nullptr) return 0;
  StdValueList* list = nullptr;
  const int result = m_block->GetStandardTableValue(table, keyColumn, keyText, valueColumn, list);
  if (result != 1 || list == nullptr || valueText == nullptr || list->GetCount() != 1) return result;
  const StdValueList::Item& item = list->items[0];
  if (list->IsTextType()) {
    const char* text = StdTextRecord::GetText(item.text);
    if (text != nullptr) valueText->assign(text);
  } else if (list->IsIntegerType() && item.i > 0 && item.i <= 0xFFFF) {
    // Codes outside 1 to 0xFFFF leave the text empty. 0x2316 becomes the three bytes E2 8C 96.
    AppendUnit(*valueText, static_cast<unsigned>(item.i));
  }
  return result;
}

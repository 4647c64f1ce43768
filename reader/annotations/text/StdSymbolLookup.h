// Named drawing symbols looked up in a document's standards block.
#pragma once

#include <string>

#include "reader/annotations/text/Symbols.h"

class CC5StdBlock;

// Answers the symbol lookups of annotation texts from the "EngineeringSymbols"
// table of a standards block; a null block answers "not loaded".
class CC5StdBlockSymbolLookup final : public CC5StdTableLookup {
 public:
  explicit CC5StdBlockSymbolLookup(CC5StdBlock* block) : m_block(block) {}
  // 0 not loaded, 1 done, 4 inconsistent table; the value's text when the
  // found value holds exactly one element (a text, or a code as an integer).
  int FindTableValue(const char* table, const char* keyColumn, const char* keyText, const char* valueColumn,
                     std::string* valueText) override;

 private:
  CC5StdBlock* m_block;
};

// Drawing symbols of annotation texts: their names, symbol codes (flagged
// text) and code points (plain text), and the lookup of named symbols in the
// standards' engineering-symbol table for drawing standards from version 90.
#pragma once

#include <cstddef>
#include <string>

struct CC5AnnotationSymbol {
  const char* Name;        // the name of the "symb" keyword and of the standards
  int Code;                // symbol code of the flagged text; -1 none
  char16_t CodePoint;      // code point of the plain text (standards below version 90)
  char16_t Character;      // character recognised in a text; 0 none
  const char* ListedName;  // name listed for that character
};

// The table, in its order; the first 40 entries carry a symbol code.
const CC5AnnotationSymbol* CC5AnnotationSymbols(std::size_t* count);

// The entry of that exact name, or null.
const CC5AnnotationSymbol* CC5FindSymbolByName(const char* name);
// The entry whose recognised character is `character`, or null. With
// `codedOnly`, entries without a symbol code are not found.
const CC5AnnotationSymbol* CC5FindSymbolByCharacter(char16_t character, bool codedOnly);

// Code point given to a name that no source resolves.
constexpr char16_t kCC5UnresolvedSymbol = 0x2217;

// Access to the standards' tables, which the standards reader provides. Result
// 0 when no standards are loaded, 1 when looked up, 4 when inconsistent; with 1
// and a row found, `valueText` receives the UTF-8 text of the value column when
// the value holds exactly one text element (otherwise it stays empty).
class CC5StdTableLookup {
 public:
  virtual ~CC5StdTableLookup();
  virtual int FindTableValue(const char* table, const char* keyColumn, const char* keyText, const char* valueColumn,
                             std::string* valueText) = 0;
};

// The code point of a named symbol: the table's own below version 90; from
// version 90 "<name>" in "EngineeringSymbols" ("Name" -> "Charcode"), then
// "<SUBSTITUTION>", through the lookup (null: none); U+2217 otherwise.
char16_t CC5ResolveNamedSymbol(const char* name, CC5StdTableLookup* standards, int version);

// Drawing symbols of annotation texts: the symbol table, how characters and
// "symb" names become symbol codes (flagged text) or listed symbols (plain
// text), and the named lookup of recent drawing standards.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "reader/annotations/text/Symbols.h"
#include "tests/reader/annotations/RtfTestSupport.h"

namespace {

using rtftest::Flagged;
using rtftest::Formatted;
using rtftest::Pairs;
using rtftest::Symbol;

// UTF-8 of a code unit of the Basic Multilingual Plane.
std::string Utf8(char16_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The symbols that carry a code, in table order, with their code points.
const struct {
  const char* name;
  int code;
  char16_t codePoint;
} kCoded[40] = {
    {"POSITION", 1, 0x2316},        {"PLUSMINUS", 2, 0x00B1},      {"DEGREE", 3, 0x00B0},
    {"MICRO", 4, 0x00B5},           {"ANGULAR", 5, 0x2220},        {"CIRCULAR", 6, 0x25EF},
    {"CONCENTRIC", 7, 0x233E},      {"CYLINDRIC", 8, 0x232D},      {"PARALLEL", 9, 0x2225},
    {"SYMMETRY", 10, 0x232F},       {"TOTALRUNOUT", 11, 0x2330},   {"STRAIGHT", 12, 0x2500},
    {"FLATNESS", 13, 0xF000},       {"LINEPROFILE", 14, 0x2312},   {"SURFPROFILE", 15, 0x2313},
    {"CIRCULARRUNOUT", 16, 0x2197}, {"COUNTERSUNK", 17, 0x2335},   {"COUNTERBORE", 18, 0x2334},
    {"DEPTH", 19, 0x21A7},          {"CENTERLINE", 20, 0x2104},    {"OHM", 21, 0x2126},
    {"SLOPE", 22, 0x2333},          {"CONICALTAPER", 23, 0x2332},  {"UPTRIANGLE", 24, 0x25B3},
    {"SQUARE", 25, 0x25A1},         {"THREADPREFIX", 26, 0x004D},  {"ARROW", 66, 0xF056},
    {"DIAMETER", 68, 0x2300},       {"ENVELOPE", 69, 0x24BA},      {"FREESTATE", 70, 0x24BB},
    {"ST", 75, 0xF055},             {"LEASTMATERIAL", 76, 0x24C1}, {"MAXMATERIAL", 77, 0x24C2},
    {"PROJTOLZONE", 80, 0x24C5},    {"PERPENDICULAR", 81, 0x22A5}, {"NOACTUALSIZE", 83, 0x24C8},
    {"TANGENTPLANE", 84, 0x24C9},   {"Unequally", 85, 0x24CA},     {"GREATEROREQUAL", 242, 0x2265},
    {"LOWEROREQUAL", 243, 0x2264},
};

// The symbols of plain text only.
const struct {
  const char* name;
  char16_t codePoint;
} kNameOnly[] = {
    {"SpotFace", 0xF100}, {"CF", 0xF101},  {"LP", 0xF102},     {"LS", 0xF103},     {"GG", 0xF104},
    {"GX", 0xF105},       {"GN", 0xF106},  {"CC", 0xF107},     {"CA", 0xF108},     {"CV", 0xF109},
    {"SX", 0xF10A},       {"SN", 0xF10B},  {"SA", 0xF10C},     {"SM", 0xF10D},     {"SD", 0xF10E},
    {"SR", 0xF10F},       {"FROMTO", 0xF115}, {"ORIENTATIONCONSTRAINTONLY", 0xF116}, {"ModifierA", 0x24B6},
    {"Independency", 0x24BE}, {"Reciprocity", 0x24C7}, {"RIGHTTRIANGLE", 0x25B7}, {"LEFTTRIANGLE", 0x25C1},
};

// The plain text of one character in a rich text whose pre-scan finds one run.
rtftest::FullParse PlainOf(const std::string& bytes) { return Formatted("{\\b " + bytes + "ab}"); }

TEST(AnnotationSymbols, TheFirstFortySymbolsCarryTheirCodesAndCodePoints) {
  std::size_t count = 0;
  const CC5AnnotationSymbol* table = CC5AnnotationSymbols(&count);
  ASSERT_EQ(count, 40u + std::size(kNameOnly) + 1);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(kCoded[i].name);
    EXPECT_STREQ(table[i].Name, kCoded[i].name);
    EXPECT_EQ(table[i].Code, kCoded[i].code);
    EXPECT_EQ(table[i].CodePoint, kCoded[i].codePoint);
    // Its character in a text is the symbol code with the flag '1'.
    EXPECT_EQ(Flagged(Utf8(kCoded[i].codePoint)), Pairs({{kCoded[i].code, '1'}}));
    // The name after "symb" gives the same code.
    EXPECT_EQ(Flagged(std::string("{\\symb <") + kCoded[i].name + ">}"), Pairs({{kCoded[i].code, '1'}}));
    // Plain text: its UTF-8 bytes, listed with its code unit (the centre line
    // under "CENTRELINE").
    const std::string utf8 = Utf8(kCoded[i].codePoint);
    const rtftest::FullParse plain = PlainOf(utf8);
    EXPECT_EQ(plain.plain, utf8 + "ab");
    const std::string listed = std::strcmp(kCoded[i].name, "CENTERLINE") == 0 ? "CENTRELINE" : kCoded[i].name;
    EXPECT_EQ(plain.symbols,
              (std::vector<Symbol>{{0, static_cast<int>(utf8.size()) - 1, kCoded[i].codePoint, listed}}));
    // Named, for a standard below version 90.
    const rtftest::FullParse named = Formatted(std::string("{\\b \\symb <") + kCoded[i].name + ">}", nullptr, 80);
    EXPECT_EQ(named.plain, utf8);
    EXPECT_EQ(named.symbols,
              (std::vector<Symbol>{{0, static_cast<int>(utf8.size()) - 1, kCoded[i].codePoint, kCoded[i].name}}));
  }
}

TEST(AnnotationSymbols, NameOnlySymbolsAreListedInPlainTextAndPassAsBytesInFlaggedText) {
  for (const auto& s : kNameOnly) {
    SCOPED_TRACE(s.name);
    const CC5AnnotationSymbol* symbol = CC5FindSymbolByName(s.name);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->Code, -1);
    EXPECT_EQ(symbol->CodePoint, s.codePoint);
    const std::string utf8 = Utf8(s.codePoint);
    EXPECT_EQ(Flagged(utf8), Pairs({{static_cast<unsigned char>(utf8[0]), '0'},
                                    {static_cast<unsigned char>(utf8[1]), '0'},
                                    {static_cast<unsigned char>(utf8[2]), '0'}}));
    EXPECT_EQ(PlainOf(utf8).symbols, (std::vector<Symbol>{{0, 2, s.codePoint, s.name}}));
    // "symb" with the name writes nothing in flagged text.
    EXPECT_EQ(Flagged(std::string("{\\symb <") + s.name + ">}"), "");
  }
  // Names are compared exactly.
  EXPECT_EQ(CC5FindSymbolByName("spotface"), nullptr);
  EXPECT_EQ(CC5FindSymbolByName("UNEQUALLY"), nullptr);
}

TEST(AnnotationSymbols, CharacterRecognitionInFlaggedText) {
  const struct {
    std::string text, flagged;
  } cases[] = {
      {"\xE2\x8C\x80", Pairs({{68, '1'}})},                          // U+2300
      {"M", Pairs({{26, '1'}})},                                     // the letter M
      {"\xB0", Pairs({{3, '1'}})},                                   // Latin-1 degree
      {"\xB1", Pairs({{2, '1'}})},
      {"\xB5", Pairs({{4, '1'}})},
      {"\xC2\xB0", Pairs({{3, '1'}})},                               // UTF-8 degree
      {"\xC2\xA9", Pairs({{0xC2, '0'}, {0xA9, '0'}})},               // not a symbol
      {"\xE2\x82\xAC", Pairs({{0xE2, '0'}, {0x82, '0'}, {0xAC, '0'}})},  // euro: not a known group
      {"\xE2\x8C\x81", Pairs({{0xE2, '0'}, {0x8C, '0'}, {0x81, '0'}})},  // known group, no symbol
      {"\xE2", Pairs({{0xE2, '0'}})},                                // cut lead byte
      {"\xE2\x8C", Pairs({{0xE2, '0'}, {0x8C, '0'}})},
      {"aMb", Pairs({{'a', '0'}, {26, '1'}, {'b', '0'}})},
  };
  for (const auto& k : cases) EXPECT_EQ(Flagged(k.text), k.flagged) << k.text;
}

TEST(AnnotationSymbols, CharacterRecognitionInPlainText) {
  // The Latin-1 byte becomes its two-byte form, listed with a two-byte range.
  rtftest::FullParse p = PlainOf("\xB1");
  EXPECT_EQ(p.plain, "\xC2\xB1" "ab");
  EXPECT_EQ(p.symbols, (std::vector<Symbol>{{0, 1, 0x00B1, "PLUSMINUS"}}));
  // U+2104 is listed as "CENTRELINE"; U+F056 as "ARROW".
  EXPECT_EQ(PlainOf("\xE2\x84\x84").symbols, (std::vector<Symbol>{{0, 2, 0x2104, "CENTRELINE"}}));
  EXPECT_EQ(PlainOf("\xEF\x81\x96").symbols, (std::vector<Symbol>{{0, 2, 0xF056, "ARROW"}}));
  // Two symbols with text between: ranges in bytes of the plain text.
  p = PlainOf("x\xE2\x8C\x80y\xB0");
  EXPECT_EQ(p.plain, "x\xE2\x8C\x80y\xC2\xB0" "ab");
  EXPECT_EQ(p.symbols, (std::vector<Symbol>{{1, 3, 0x2300, "DIAMETER"}, {5, 6, 0x00B0, "DEGREE"}}));
  // A character that is not a symbol keeps its bytes.
  p = PlainOf("\xC2\xA9\xE2\x82\xAC");
  EXPECT_EQ(p.plain, "\xC2\xA9\xE2\x82\xAC" "ab");
  EXPECT_TRUE(p.symbols.empty());
}

TEST(AnnotationSymbols, DecodingIsOnUntilTheFirstParagraphThenOnlyInSymbolFontParagraphs) {
  const std::string fonts = "{\\fonttbl{\\f1 Arial;}{\\f2 SYM2;}{\\f3 Other;}}";
  EXPECT_EQ(Flagged("M\\ql M"), Pairs({{26, '1'}, {'M', '0'}}));
  // "dsindex" "-" 2 names the symbol font: the next paragraph decodes.
  EXPECT_EQ(Flagged(fonts + "\\dsindex-2\\ql M\xE2\x8C\x80\\qr M"),
            Pairs({{26, '1'}, {68, '1'}, {'M', '0'}}));
  // Font 3 is no symbol font; without "-" the flag is not set.
  EXPECT_EQ(Flagged(fonts + "\\dsindex-3\\ql M"), Pairs({{'M', '0'}}));
  EXPECT_EQ(Flagged(fonts + "\\dsindex2\\ql M"), Pairs({{'M', '0'}}));
  // A later keyword with a parameter naming a font checks that font too.
  EXPECT_EQ(Flagged(fonts + "\\dsindex-2\\f1\\ql M"), Pairs({{'M', '0'}}));
  // Every "SYMn" from 1 to 4 is a symbol font.
  for (const char* name : {"SYM1", "SYM2", "SYM3", "SYM4"}) {
    EXPECT_EQ(Flagged(std::string("{\\fonttbl{\\f1 ") + name + ";}}\\dsindex-1\\ql M"), Pairs({{26, '1'}})) << name;
  }
  EXPECT_EQ(Flagged("{\\fonttbl{\\f1 SYM5;}}\\dsindex-1\\ql M"), Pairs({{'M', '0'}}));
  // Plain text with decoding off: no symbol listed.
  const rtftest::FullParse p = Formatted("{\\ql M\xE2\x8C\x80xyz}");
  EXPECT_EQ(p.plain, "M\xE2\x8C\x80xyz");
  EXPECT_TRUE(p.symbols.empty());
}

// Standards with an "EngineeringSymbols" table of the given rows.
class FakeStandards : public CC5StdTableLookup {
 public:
  int result = 1;
  std::map<std::string, std::string> rows;
  std::vector<std::string> asked;
  int FindTableValue(const char* table, const char* keyColumn, const char* keyText, const char* valueColumn,
                     std::string* valueText) override {
    asked.push_back(std::string(table) + "/" + keyColumn + "/" + keyText + "/" + valueColumn);
    if (result != 1) return result;
    const auto it = rows.find(keyText);
    if (it != rows.end()) *valueText = it->second;
    return 1;
  }
};

TEST(AnnotationSymbols, NamedSymbolsResolveByStandardVersion) {
  // Below version 90: the table's code point; U+2217 for an unknown name.
  EXPECT_EQ(CC5ResolveNamedSymbol("DIAMETER", nullptr, 80), 0x2300);
  EXPECT_EQ(CC5ResolveNamedSymbol("CENTERLINE", nullptr, 0), 0x2104);
  EXPECT_EQ(CC5ResolveNamedSymbol("BETWEEN", nullptr, 89), 0xF056);
  EXPECT_EQ(CC5ResolveNamedSymbol("CENTRELINE", nullptr, 80), 0x2217);
  EXPECT_EQ(CC5ResolveNamedSymbol("NOSUCH", nullptr, 80), 0x2217);

  // From version 90: "<name>" in the standards, then "<SUBSTITUTION>".
  FakeStandards standards;
  standards.rows["<DIAMETER>"] = "\xEF\x80\x80";  // U+F000
  EXPECT_EQ(CC5ResolveNamedSymbol("DIAMETER", &standards, 90), 0xF000);
  EXPECT_EQ(standards.asked, (std::vector<std::string>{"EngineeringSymbols/Name/<DIAMETER>/Charcode"}));
  EXPECT_EQ(CC5ResolveNamedSymbol("SQUARE", &standards, 90), 0x2217);
  standards.rows["<SUBSTITUTION>"] = "?x";
  standards.asked.clear();
  EXPECT_EQ(CC5ResolveNamedSymbol("SQUARE", &standards, 95), u'?');
  EXPECT_EQ(standards.asked, (std::vector<std::string>{"EngineeringSymbols/Name/<SQUARE>/Charcode",
                                                       "EngineeringSymbols/Name/<SUBSTITUTION>/Charcode"}));
  // Standards not loaded or inconsistent, or none at all: U+2217.
  standards.result = 0;
  EXPECT_EQ(CC5ResolveNamedSymbol("DIAMETER", &standards, 90), 0x2217);
  standards.result = 4;
  EXPECT_EQ(CC5ResolveNamedSymbol("DIAMETER", &standards, 90), 0x2217);
  EXPECT_EQ(CC5ResolveNamedSymbol("DIAMETER", nullptr, 90), 0x2217);
}

TEST(AnnotationSymbols, SymbKeywordInBothModes) {
  // Version 80: "CENTERLINE" gives U+2104 listed under the name as read.
  rtftest::FullParse p = Formatted("{\\b \\symb <CENTERLINE>}", nullptr, 80);
  EXPECT_EQ(p.plain, "\xE2\x84\x84");
  EXPECT_EQ(p.symbols, (std::vector<Symbol>{{0, 2, 0x2104, "CENTERLINE"}}));
  // "BETWEEN": U+F056 in plain text, nothing in flagged text.
  p = Formatted("{\\b \\symb <BETWEEN>}", nullptr, 80);
  EXPECT_EQ(p.plain, "\xEF\x81\x96");
  EXPECT_EQ(p.symbols, (std::vector<Symbol>{{0, 2, 0xF056, "BETWEEN"}}));
  EXPECT_EQ(Flagged("{\\symb <BETWEEN>}A"), Pairs({{'A', '0'}}));
  // Version 90 without the row nor "<SUBSTITUTION>": U+2217.
  FakeStandards standards;
  p = Formatted("{\\b \\symb <DIAMETER>}", &standards, 90);
  EXPECT_EQ(p.plain, "\xE2\x88\x97");
  EXPECT_EQ(p.symbols, (std::vector<Symbol>{{0, 2, 0x2217, "DIAMETER"}}));
  standards.rows["<DIAMETER>"] = "\xE2\x8C\x80";
  p = Formatted("{\\b \\symb <DIAMETER>}", &standards, 90);
  EXPECT_EQ(p.symbols, (std::vector<Symbol>{{0, 2, 0x2300, "DIAMETER"}}));
  // The bytes after the name up to the closing brace are passed over; a
  // "symb" without "<" is ignored.
  EXPECT_EQ(Flagged("{\\symb <DIAMETER> junk}A"), Pairs({{68, '1'}, {'A', '0'}}));
  EXPECT_EQ(Flagged("{\\symb DIAMETER}A"), Pairs({{'D', '0'}, {'I', '0'}, {'A', '0'}, {26, '1'}, {'E', '0'},
                                                  {'T', '0'}, {'E', '0'}, {'R', '0'}, {'A', '0'}}));
  // The name is searched past the group's end: a later "<" is still found;
  // with none left every "symb" is passed over.
  EXPECT_EQ(Flagged("{\\symb x}{\\symb <SQUARE>}A"), Pairs({{25, '1'}, {'A', '0'}}));
  EXPECT_EQ(Flagged("{\\symb x}{\\symb y}"), Pairs({{'x', '0'}, {'y', '0'}}));
  // Cut off by the end of the text: no fault.
  EXPECT_EQ(Flagged("{\\symb <DIAM"), "");
  EXPECT_EQ(Flagged("\\symb"), "");
}

TEST(AnnotationSymbols, SymbNamesLongerThanTheLimitAreCut) {
  const std::string name99(99, 'Z');
  rtftest::FullParse p = Formatted("{\\b \\symb <" + name99 + ">}");
  EXPECT_EQ(p.symbols, (std::vector<Symbol>{{0, 2, 0x2217, name99}}));
  // One byte beyond: the first 99 are the name, the rest is passed over.
  p = Formatted("{\\b \\symb <" + name99 + "Y>}X");
  EXPECT_EQ(p.symbols, (std::vector<Symbol>{{0, 2, 0x2217, name99}}));
  EXPECT_EQ(p.plain, "\xE2\x88\x97X");
}

}  // namespace

// Rich texts of annotation texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "core/document/CatiaV5File.h"

namespace {

// The copy comes from malloc with one extra byte for the terminator, so it pairs with free, not
// delete. The text must not be null, since strlen reads it at once.
char* Dup(const char* text) {
  auto* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

class AnnotationRichText : public ::testing::Test {
 protected:
  // GoogleTest builds a fresh fixture for each test, so properties changed in one test do not
  // reach the next. The height of 0.2 shows up as \fs200 in the expected texts: the size is the
  // height times 1000.
  void SetUp() override {
    props_.fontName = Dup("Arial");
    props_.textRed = props_.textGreen = props_.textBlue = 0;
    props_.characterHeight = 0.2;
  }
  // Entries that point at literals (the test owns no text).
  static K7RText Entry(unsigned char symbol, const char* text) {
    K7RText entry;
    entry.symbolFlag = symbol;
    entry.text = const_cast<char*>(text);
    return entry;
  }
  // Takes the vector by value so that data() gives the non-const pointer passed to the builder;
  // the count goes separately.
  std::string Lines(std::vector<K7RText> entries) {
    return doc_.BuildRtfTextLines(props_, static_cast<int>(entries.size()), entries.data());
  }

  CCatiaV5File doc_;
  K7RTextProperties props_;
};

// The first brace opens the outer group and stays open here, so each expected text built on this
// header ends with one more closing brace. It fits just the default font and colour with no symbol
// entry.
constexpr const char* kHeader = "{{\\fonttbl{\\f1 Arial;}}{\\colortbl\\red0\\green0\\blue0;}";

TEST_F(AnnotationRichText, EntryBuildersPlainLines) {
  // Each newline starts a new group, and \par goes into the group that the newline ends, so the
  // last line has none.
  EXPECT_EQ(Lines({Entry(0, "A\nB")}),
            "{{\\fonttbl{\\f1 Arial;}}{\\colortbl\\red0\\green0\\blue0;}{\\ql\\fs200\\f1\\cf1 A\\par}"
            "{\\ql\\fs200\\f1\\cf1 B}}");
  // An empty text still gives one empty group, unlike the null text further down.
  EXPECT_EQ(Lines({Entry(0, "")}), std::string(kHeader) + "{\\ql\\fs200\\f1\\cf1 }}");
  EXPECT_EQ(Lines({Entry(0, "A\n")}), std::string(kHeader) + "{\\ql\\fs200\\f1\\cf1 A\\par}{\\ql\\fs200\\f1\\cf1 }}");
  // A backslash is doubled; braces are escaped.
  EXPECT_EQ(Lines({Entry(0, "a\\b{c}")}), std::string(kHeader) + "{\\ql\\fs200\\f1\\cf1 a\\\\b\\{c\\}}}");
  // A missing text and a flag of 2 add nothing.
  EXPECT_EQ(Lines({Entry(0, nullptr), Entry(2, "X")}), std::string(kHeader) + "}");
}

TEST_F(AnnotationRichText, SymbolEntriesSwitchTheFontTable) {
  // One symbol entry is enough to add fonts f2 and f3 for the whole text. A newline inside a
  // symbol text cannot stay in the field, so it becomes a plain group holding just \par between
  // two fields.
  EXPECT_EQ(Lines({Entry(1, "S\nT"), Entry(2, "X")}),
            "{{\\fonttbl{\\f1 Arial;}{\\f2 SYM2;}{\\f3 SYM1;}}{\\colortbl\\red0\\green0\\blue0;}"
            "{\\field{\\*\\dsindex-3}{\\fldrslt {\\ql\\fs200\\f1\\cf1 S}}}{\\ql\\fs200\\f1\\cf1 \\par}"
            "{\\field{\\*\\dsindex-3}{\\fldrslt {\\ql\\fs200\\f1\\cf1 T}}}}");
  const std::vector<K7RText> entries = {Entry(0, "P"), Entry(1, "S")};
  // This builder adds f2 alone, and its field index is -2 where the three-font table above goes
  // with -3.
  EXPECT_EQ(doc_.BuildRtfTextWithSymbols(props_, entries),
            "{{\\fonttbl{\\f1 Arial;}{\\f2 SYM2;}}{\\colortbl\\red0\\green0\\blue0;}{\\ql\\fs200\\f1\\cf1 P}"
            "{\\field{\\*\\dsindex-2}{\\fldrslt {\\ql\\fs200\\f1\\cf1 S}}}}");
}

TEST_F(AnnotationRichText, StylesSizeAndColour) {
  props_.bold = props_.italic = props_.underline = 1;
  props_.textRed = 255;
  props_.textGreen = 10;
  props_.textBlue = 7;
  props_.characterHeight = 3.5;
  EXPECT_EQ(Lines({Entry(0, "A"), Entry(1, "B")}),
            "{{\\fonttbl{\\f1 Arial;}{\\f2 SYM2;}{\\f3 SYM1;}}{\\colortbl\\red255\\green10\\blue7;}"
            "{\\ql\\fs3500\\f1\\cf1\\b\\i\\ul A}{\\field{\\*\\dsindex-3}{\\fldrslt {\\ql\\fs3500\\f1\\cf1\\b\\i\\ul B}}}}");
  // 3e6 times 1000 is 3000000000, above the largest 32-bit signed value, so the size is held at
  // 2147483647.
  props_.characterHeight = 3e6;
  EXPECT_NE(Lines({Entry(0, "A")}).find("{\\ql\\fs2147483647\\f1\\cf1\\b\\i\\ul A}"), std::string::npos);
  // The label builder writes no underline.
  K7RText label[2] = {Entry(0, "A"), Entry(0, nullptr)};
  EXPECT_EQ(doc_.BuildRtfText(props_, label, 0),
            "{{\\fonttbl{\\f1 Arial;}}{\\colortbl\\red255\\green10\\blue7;}{\\ql\\fs2147483647\\f1\\cf1\\b\\i A\\par}}");
}

TEST_F(AnnotationRichText, LabelBuilderSymbols) {
  K7RText label[2] = {Entry(0, "A"), Entry(0, nullptr)};
  // The symbol goes into a group of its own ahead of the first text. The null second entry adds no
  // group.
  EXPECT_EQ(doc_.BuildRtfText(props_, label, 1),
            std::string(kHeader) + "{\\ql\\fs200\\f1\\cf1 \\symb <DIAMETER>}{\\ql\\fs200\\f1\\cf1 A\\par}}");
  K7RText two[2] = {Entry(0, "A"), Entry(0, "B")};
  EXPECT_EQ(doc_.BuildRtfText(props_, two, 2), std::string(kHeader) +
                                                   "{\\ql\\fs200\\f1\\cf1 \\symb <SQUARE>}{\\ql\\fs200\\f1\\cf1 A\\par}"
                                                   "{\\ql\\fs200\\f1\\cf1 B}}");
  // No symbol text for another value: the text stays balanced.
  EXPECT_EQ(doc_.BuildRtfText(props_, label, 7), std::string(kHeader) + "{\\ql\\fs200\\f1\\cf1 A\\par}}");
  // With both texts null the first line is still written, holding nothing but \par.
  K7RText none[2] = {Entry(0, nullptr), Entry(0, nullptr)};
  EXPECT_EQ(doc_.BuildRtfText(props_, none, 0), std::string(kHeader) + "{\\ql\\fs200\\f1\\cf1 \\par}}");
}

}  // namespace

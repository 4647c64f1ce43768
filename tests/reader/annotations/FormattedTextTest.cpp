// Formatted texts: the four queries, and rich texts written by our annotation
// writer read back to their plain text, symbols and runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "core/document/CatiaV5File.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "tests/reader/annotations/RtfTestSupport.h"

namespace {

using rtftest::Flagged;
using rtftest::Formatted;
using rtftest::Pairs;
using rtftest::Symbol;

TEST(FormattedText, PlainTextFlagHandsOutTheTextUnchangedAndNothingElse) {
  CC5TPSFormattedTextInside text(nullptr, 0, "{\\b not parsed}", 0.0, 0, 1);
  char* plain = nullptr;
  EXPECT_EQ(text.GetPlainText(&plain), 1);
  EXPECT_STREQ(plain, "{\\b not parsed}");
  std::free(plain);
  int count = -1;
  CC5RtfRunRecord* runs = reinterpret_cast<CC5RtfRunRecord*>(1);
  EXPECT_EQ(text.GetRuns(&count, &runs), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(runs, nullptr);
  CC5RtfSymbolRecord* symbols = reinterpret_cast<CC5RtfSymbolRecord*>(1);
  EXPECT_EQ(text.GetSymbols(&count, &symbols), 1);
  EXPECT_EQ(symbols, nullptr);
  CC5RtfFrameRecord* frames = reinterpret_cast<CC5RtfFrameRecord*>(1);
  EXPECT_EQ(text.GetFrames(&count, &frames), 1);
  EXPECT_EQ(frames, nullptr);
}

TEST(FormattedText, NullAndRunlessTextsHandOutNothing) {
  for (const char* rtf : {static_cast<const char*>(nullptr), "no backslash at all", "{\\b A}"}) {
    for (int plainFlag : {0, 1}) {
      if (rtf != nullptr && plainFlag == 1) continue;
      CC5TPSFormattedTextInside text(nullptr, 0, rtf, 0.0, 0, plainFlag);
      char* plain = reinterpret_cast<char*>(1);
      EXPECT_EQ(text.GetPlainText(&plain), 1);
      EXPECT_EQ(plain, nullptr);
      int count = -1;
      CC5RtfRunRecord* runs = nullptr;
      EXPECT_EQ(text.GetRuns(&count, &runs), 1);
      EXPECT_EQ(count, 0);
      EXPECT_EQ(runs, nullptr);
    }
  }
  // Queries without out parameters do nothing harmful.
  CC5TPSFormattedTextInside text(nullptr, 0, "{\\b Hello}", 0.0, 0, 0);
  EXPECT_EQ(text.GetPlainText(nullptr), 1);
  EXPECT_EQ(text.GetRuns(nullptr, nullptr), 1);
  EXPECT_EQ(text.GetSymbols(nullptr, nullptr), 1);
  EXPECT_EQ(text.GetFrames(nullptr, nullptr), 1);
}

TEST(FormattedText, DiameterInPlainText) {
  const rtftest::FullParse p = Formatted("{\\b \xE2\x8C\x80" "12}");
  EXPECT_EQ(p.plain, "\xE2\x8C\x80" "12");
  EXPECT_EQ(p.symbols, (std::vector<Symbol>{{0, 2, 0x2300, "DIAMETER"}}));
}

TEST(FormattedText, TheFirstQueryDecidesTheModeOfTheOneParse) {
  // Asked first in symbol-code mode, the parser keeps the flagged text.
  CC5RtfParser parser;
  const char* rtf = "{\\b \xE2\x8C\x80 AB}";
  CC5RtfRunRecord* runs = nullptr;
  const char* flagged = parser.GetRuns(rtf, &runs, nullptr, 0, 0);
  ASSERT_NE(flagged, nullptr);
  EXPECT_EQ(std::string(flagged), Pairs({{68, '1'}, {' ', '0'}, {'A', '0'}, {'B', '0'}}));
  // Code mode counts one position per character.
  EXPECT_EQ(runs[0].Start, 0);
  EXPECT_EQ(runs[0].End, 3);
  CC5FreeRunRecords(runs, parser.RunCount());
  int count = -1;
  CC5RtfSymbolRecord* symbols = nullptr;
  EXPECT_EQ(parser.GetSymbols(rtf, &count, &symbols, nullptr, 0, 1), flagged);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(symbols, nullptr);
}

class FormattedTextRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = "Arial";
    props_.fontName = font_.data();
    props_.textRed = 10;
    props_.textGreen = 20;
    props_.textBlue = 30;
    props_.characterHeight = 3.5;
  }
  void TearDown() override { props_.fontName = nullptr; }  // not the record's to free
  static K7RText Entry(unsigned char symbol, const char* text) {
    K7RText entry;
    entry.symbolFlag = symbol;
    entry.text = const_cast<char*>(text);
    return entry;
  }

  std::string font_;
  CCatiaV5File doc_;
  K7RTextProperties props_;
};

// A text label with the diameter symbol and two lines: the symbol paragraph
// and the first line share a run, the second line (a shorter keyword group
// after text) is a run of its own.
TEST_F(FormattedTextRoundTrip, SymbolAndTwoLines) {
  K7RText lines[2] = {Entry(0, "Hello"), Entry(0, "World")};
  const std::string rtf = doc_.BuildRtfText(props_, lines, 1);
  lines[0].text = lines[1].text = nullptr;
  ASSERT_NE(rtf.find(" \\symb <DIAMETER>}"), std::string::npos);
  const rtftest::FullParse p = Formatted(rtf, nullptr, 0, 0.5, 1);
  EXPECT_EQ(p.plain, "\xE2\x8C\x80" "Hello\nWorld");
  EXPECT_EQ(p.symbols, (std::vector<Symbol>{{0, 2, 0x2300, "DIAMETER"}}));
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(p.runs[0].start, 0);
  EXPECT_EQ(p.runs[0].end, 8);
  EXPECT_EQ(p.runs[1].start, 9);
  EXPECT_EQ(p.runs[1].end, 13);
  for (const rtftest::Run& r : p.runs) {
    EXPECT_EQ(r.font, "Arial");
    EXPECT_DOUBLE_EQ(r.height, 3.5);
    EXPECT_EQ(r.red, 10);
    EXPECT_EQ(r.green, 20);
    EXPECT_EQ(r.blue, 30);
    EXPECT_EQ(r.justification, 0);
    EXPECT_DOUBLE_EQ(r.slant, 0.5);
    EXPECT_EQ(r.parameterFlag, 1);
  }
  EXPECT_TRUE(p.frames.empty());
  // Flagged: the symbol code of the diameter, then the characters.
  EXPECT_EQ(Flagged(rtf).substr(0, 4), Pairs({{68, '1'}, {'H', '0'}}));
  // The single-run style: the writer's font, size and colour.
  CC5RtfParser parser;
  CC5TPSTextStyle* style = nullptr;
  std::free(parser.ParseWithStyle(rtf.c_str(), &style, 1));
  ASSERT_NE(style, nullptr);
  EXPECT_STREQ(style->FontName, "Arial");
  EXPECT_DOUBLE_EQ(style->CharHeight, 3.5);
  EXPECT_EQ(style->Color[0], 10);
  delete style;
}

TEST_F(FormattedTextRoundTrip, SquareSymbolWithStyles) {
  props_.bold = props_.italic = 1;
  K7RText lines[2] = {Entry(0, "10"), Entry(0, nullptr)};
  const std::string rtf = doc_.BuildRtfText(props_, lines, 2);
  lines[0].text = nullptr;
  const rtftest::FullParse p = Formatted(rtf);
  EXPECT_EQ(p.plain, "\xE2\x96\xA1" "10\n");
  EXPECT_EQ(p.symbols, (std::vector<Symbol>{{0, 2, 0x25A1, "SQUARE"}}));
  ASSERT_FALSE(p.runs.empty());
  EXPECT_EQ(p.runs[0].bold, 1);
  EXPECT_EQ(p.runs[0].italic, 1);
}

// Symbol entries of the line builder: the field's "dsindex" names font 3,
// "SYM1", so the symbol paragraph decodes; the plain paragraph does not.
TEST_F(FormattedTextRoundTrip, SymbolEntriesDecodeInTheirFieldOnly) {
  const std::vector<K7RText> entries = {Entry(0, "M"), Entry(1, "M")};
  const std::string rtf = doc_.BuildRtfTextLines(props_, 2, entries.data());
  EXPECT_EQ(Flagged(rtf), Pairs({{'M', '0'}, {26, '1'}}));
  const rtftest::FullParse p = Formatted(rtf);
  EXPECT_EQ(p.plain, "MM");
  EXPECT_EQ(p.symbols, (std::vector<Symbol>{{1, 1, 0x004D, "THREADPREFIX"}}));
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_EQ(p.runs[0].start, 0);
  EXPECT_EQ(p.runs[0].end, 1);
}

// A symbol font entry without a separator ("{\f2SYM2;}") is read as "YM2":
// "dsindex" -2 names no symbol font and the field's characters pass undecoded.
TEST_F(FormattedTextRoundTrip, SymbolFontWithoutSeparatorDecodesNothing) {
  const std::string rtf =
      "{{\\fonttbl{\\f1 Arial;}{\\f2SYM2;}}{\\colortbl\\red0\\green0\\blue0;}{\\ql\\fs200\\f1\\cf1 P}"
      "{\\field{\\*\\dsindex-2}{\\fldrslt {\\ql\\fs200\\f1\\cf1 M}}}}";
  EXPECT_EQ(Flagged(rtf), Pairs({{'P', '0'}, {'M', '0'}}));
  CC5RtfParser parser;
  std::free(parser.ParseWithoutStyle(rtf.c_str()));
  EXPECT_EQ(parser.Fonts(), (std::vector<std::string>{"Arial", "YM2"}));
}

// The symbol form of the text builder names its symbol font "SYM2": its
// field decodes, the symbol-font "M" and the up tack U+22A5 (PERPENDICULAR,
// 81) come back as symbol codes; the plain paragraph does not decode.
TEST_F(FormattedTextRoundTrip, SymbolFormOfTheBuilderDecodesItsField) {
  const std::vector<K7RText> entries = {Entry(0, "P"), Entry(1, "M"), Entry(1, "\xE2\x8A\xA5")};
  const std::string rtf = doc_.BuildRtfTextWithSymbols(props_, entries);
  EXPECT_EQ(Flagged(rtf), Pairs({{'P', '0'}, {26, '1'}, {81, '1'}}));
  CC5RtfParser parser;
  std::free(parser.ParseWithoutStyle(rtf.c_str()));
  EXPECT_EQ(parser.Fonts(), (std::vector<std::string>{"Arial", "SYM2"}));
}

}  // namespace

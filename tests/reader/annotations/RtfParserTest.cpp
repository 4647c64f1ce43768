// The reading machine of the rich-text parser: result codes, keyword and
// parameter limits, font and colour tables, properties, destinations,
// frames, the run pre-scan and the hazards of broken texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "reader/annotations/text/RtfParser.h"
#include "tests/reader/annotations/RtfTestSupport.h"

namespace {

using rtftest::Flagged;
using rtftest::Formatted;
using rtftest::Frame;
using rtftest::Pairs;

// The flagged text of `rtf` with its style record.
struct Styled {
  std::string flagged;
  std::unique_ptr<CC5TPSTextStyle> style;
};
Styled WithStyle(const std::string& rtf, int decoding = 1) {
  CC5RtfParser parser;
  CC5TPSTextStyle* style = nullptr;
  char* text = parser.ParseWithStyle(rtf.c_str(), &style, decoding);
  Styled out{text != nullptr ? text : "<null>", std::unique_ptr<CC5TPSTextStyle>(style)};
  std::free(text);
  return out;
}

TEST(RtfParser, ResultCodes) {
  const struct {
    const char* text;
    int result;
    std::string flagged;  // what the parse wrote before it stopped
  } cases[] = {
      {"{\\b A}", kRtfOk, Pairs({{'A', '0'}})},
      {"AB}C", kRtfStackUnderflow, Pairs({{'A', '0'}, {'B', '0'}})},
      {"{A", kRtfUnmatchedBrace, Pairs({{'A', '0'}})},
      {"{{\\fonttbl{\\f1 Arial;}}}", kRtfUnmatchedBrace, ""},  // the table's brace is taken with it
      {"A\\'zz", kRtfInvalidHex, Pairs({{'A', '0'}})},
      {"\\'eg", kRtfInvalidHex, ""},
      {"A\\", kRtfEndOfText, Pairs({{'A', '0'}})},
      {"\\li-", kRtfEndOfText, ""},
      {"{\\fonttbl{\\f", kRtfEndOfText, ""},
      {"{\\fonttbl{\\f1", kRtfEndOfText, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    CC5RtfParser parser;
    EXPECT_EQ(parser.Parse(k.text), k.result);
    EXPECT_EQ(Flagged(k.text), k.flagged);
  }
  // A bad table index (no text reaches one) gives 5.
  CC5RtfParser parser;
  EXPECT_EQ(parser.ApplyProperty(1000, 0), kRtfBadTable);
  EXPECT_EQ(parser.ApplyProperty(-1, 0), kRtfBadTable);
  EXPECT_EQ(parser.ParseSpecialKeyword(7), kRtfBadTable);
  EXPECT_EQ(parser.ChangeDestination(100), kRtfOk);
  EXPECT_EQ(parser.PopState(), kRtfStackUnderflow);
  EXPECT_EQ(parser.PushState(), kRtfOk);
  EXPECT_EQ(parser.PopState(), kRtfOk);
}

TEST(RtfParser, KeywordAndParameterLimits) {
  // 31 letters are a keyword; one beyond, the 32nd letter is skipped with it.
  EXPECT_EQ(Flagged("\\ql\\" + std::string(31, 'a') + " X"), Pairs({{'X', '0'}}));
  EXPECT_EQ(Flagged("\\ql\\" + std::string(32, 'a') + " X"), Pairs({{'X', '0'}}));
  EXPECT_EQ(Flagged("\\ql\\" + std::string(200, 'a') + "5 X"), Pairs({{'X', '0'}}));
  const struct {
    std::string keyword;
    double height;
  } heights[] = {
      {"fs0000000000000003500", 3.5},    // 19 digits
      {"fs00000000000000003500", 0.35},  // 20: the 20th digit is skipped
      {"fs2147483647", 2147483.647},
      {"fs2147483648", 0.001},           // beyond an int: no parameter, the default 1
      {"fs9999999999999999999", 0.001},
      {"fs99999999999999999999999", 0.001},
      {"fs-3500", 3.5},                  // the minus sign does not change the parameter
  };
  for (const auto& k : heights) {
    SCOPED_TRACE(k.keyword);
    const Styled s = WithStyle("{\\" + k.keyword + " A}");
    EXPECT_EQ(s.flagged, Pairs({{'A', '0'}}));
    ASSERT_NE(s.style, nullptr);
    EXPECT_DOUBLE_EQ(s.style->CharHeight, k.height);
  }
  // Font names: 99 bytes kept, one beyond cut to 99.
  const std::string name99(99, 'n');
  for (const std::string& name : {name99, name99 + "X"}) {
    CC5RtfParser parser;
    parser.Parse(("{{\\fonttbl{\\f1 " + name + ";}{\\f2 B;}}}").c_str());
    EXPECT_EQ(parser.Fonts(), (std::vector<std::string>{name99, "B"}));
  }
}

TEST(RtfParser, WrappedFontAndColourNumbersAreNoParameter) {
  // 4294967295 would wrap to -1 in an int: taken as no parameter, the default 1.
  const std::string header = "{{\\fonttbl{\\f1 Arial;}{\\f2 Courier;}}{\\colortbl\\red1\\green2\\blue3;\\red4\\green5\\blue6;}";
  Styled s = WithStyle(header + "{\\f4294967295\\cf4294967295 A}}");
  ASSERT_NE(s.style, nullptr);
  EXPECT_STREQ(s.style->FontName, "Arial");
  EXPECT_EQ(s.style->Color[0], 1);
  s = WithStyle(header + "{\\f2\\cf2 A}}");
  EXPECT_STREQ(s.style->FontName, "Courier");
  EXPECT_EQ(s.style->Color[2], 6);
}

TEST(RtfParser, FontTableQuirk) {
  // The brace that closes the table group is read with the table: that group
  // stays open (3).
  const struct {
    const char* text;
    std::vector<std::string> fonts;
    int result;
  } cases[] = {
      {"{{\\fonttbl{\\f1 Arial;}{\\f2 SYM2;}{\\f3 SYM1;}}}", {"Arial", "SYM2", "SYM1"}, kRtfUnmatchedBrace},
      {"{{\\fonttbl{\\f1 Arial;}{\\f2SYM2;}}}", {"Arial", "YM2"}, kRtfUnmatchedBrace},  // no separator
      {"{{\\fonttbl{\\f2SYM2;}}}", {"YM2"}, kRtfUnmatchedBrace},
      {"{{\\fonttbl{\\f1 A;}x{\\f2 B;}}}", {"A"}, kRtfOk},  // anything but "}{" ends the table
      {"{{\\fonttbl{\\f1 Unended", {"Unended"}, kRtfUnmatchedBrace},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    CC5RtfParser parser;
    EXPECT_EQ(parser.Parse(k.text), k.result);
    EXPECT_EQ(parser.Fonts(), k.fonts);
  }
  // The entry point pops that group: a whole text parses to its characters.
  EXPECT_EQ(Flagged("{{\\fonttbl{\\f1 Arial;}}{\\ql A}}"), Pairs({{'A', '0'}}));
}

TEST(RtfParser, ColourTable) {
  CC5RtfParser parser;
  parser.Parse("{\\colortbl\\red255\\green0\\blue0;\\red1\\green2;}");
  ASSERT_EQ(parser.Colours().size(), 1u);
  EXPECT_EQ(parser.Colours()[0].Red, 255);
  EXPECT_EQ(parser.Colours()[0].Green, 0);
  EXPECT_EQ(parser.Colours()[0].Blue, 0);
  // A colour without "blue" carries over into the next one.
  CC5RtfParser carry;
  carry.Parse("{\\colortbl\\red7\\green8;\\blue9;}");
  ASSERT_EQ(carry.Colours().size(), 1u);
  EXPECT_EQ(carry.Colours()[0].Red, 7);
  EXPECT_EQ(carry.Colours()[0].Green, 8);
  EXPECT_EQ(carry.Colours()[0].Blue, 9);
  // "cf" 1 refers to the first colour; the table's text is dropped.
  const Styled s = WithStyle("{\\colortbl\\red255\\green0\\blue0;}{\\cf1 A}");
  EXPECT_EQ(s.flagged, Pairs({{'A', '0'}}));
  EXPECT_EQ(s.style->Color[0], 255);
}

TEST(RtfParser, CharacterPropertyDefaults) {
  const struct {
    const char* keywords;
    int bold, underline, italic;
    double height, spacing, width;
    int justification, strike, overline, sub, super;
  } cases[] = {
      {"", 0, 0, 0, 0.0, 0.0, 100.0, 0, 0, 0, 0, 0},
      {"\\b\\ul\\i", 1, 1, 1, 0.0, 0.0, 100.0, 0, 0, 0, 0, 0},
      {"\\b0\\ul0\\i0", 0, 0, 0, 0.0, 0.0, 100.0, 0, 0, 0, 0, 0},
      {"\\b5", 5, 0, 0, 0.0, 0.0, 100.0, 0, 0, 0, 0, 0},
      {"\\fs3500\\expnd250\\charscalex1000", 0, 0, 0, 3.5, 0.25, 100.0, 0, 0, 0, 0, 0},
      {"\\fs\\expnd\\charscalex", 0, 0, 0, 0.001, 0.001, 0.1, 0, 0, 0, 0, 0},
      {"\\charscalex855", 0, 0, 0, 0.0, 0.0, 85.5, 0, 0, 0, 0, 0},
      {"\\qr", 0, 0, 0, 0.0, 0.0, 100.0, 1, 0, 0, 0, 0},
      {"\\qc7", 0, 0, 0, 0.0, 0.0, 100.0, 2, 0, 0, 0, 0},  // forced default
      {"\\qj0", 0, 0, 0, 0.0, 0.0, 100.0, 3, 0, 0, 0, 0},
      {"\\qr\\ql9", 0, 0, 0, 0.0, 0.0, 100.0, 0, 0, 0, 0, 0},
      {"\\strike\\ol\\sub\\super", 0, 0, 0, 0.0, 0.0, 100.0, 0, 1, 1, 1, 1},
      {"\\strike0\\ol2\\sub0\\super3", 0, 0, 0, 0.0, 0.0, 100.0, 0, 0, 2, 0, 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.keywords);
    const Styled s = WithStyle(std::string("{") + k.keywords + (k.keywords[0] != 0 ? " A}" : "A}"));
    ASSERT_NE(s.style, nullptr);
    EXPECT_EQ(s.flagged, Pairs({{'A', '0'}}));
    EXPECT_EQ(s.style->Bold, k.bold);
    EXPECT_EQ(s.style->Underline, k.underline);
    EXPECT_EQ(s.style->Italic, k.italic);
    EXPECT_DOUBLE_EQ(s.style->CharHeight, k.height);
    EXPECT_DOUBLE_EQ(s.style->Spacing, k.spacing);
    EXPECT_DOUBLE_EQ(s.style->WidthRatio, k.width);
    EXPECT_EQ(s.style->Justification, k.justification);
    EXPECT_EQ(s.style->Strikethrough, k.strike);
    EXPECT_EQ(s.style->Overline, k.overline);
    EXPECT_EQ(s.style->Subscript, k.sub);
    EXPECT_EQ(s.style->Superscript, k.super);
    EXPECT_EQ(s.style->FontName, nullptr);  // no font table
    ASSERT_NE(s.style->Color, nullptr);
    EXPECT_EQ(s.style->Color[0] | s.style->Color[1] | s.style->Color[2], 0);
  }
}

TEST(RtfParser, ParagraphSectionAndDocumentPropertyDefaults) {
  CC5RtfParser parser;
  parser.Parse("\\paperw\\paperh\\margl\\margr\\margt\\margb\\pgnstart9\\facingp0\\landscape");
  EXPECT_EQ(parser.Document().PaperWidth, 12240);
  EXPECT_EQ(parser.Document().PaperHeight, 15480);
  EXPECT_EQ(parser.Document().MarginLeft, 1800);
  EXPECT_EQ(parser.Document().MarginRight, 1800);
  EXPECT_EQ(parser.Document().MarginTop, 1440);
  EXPECT_EQ(parser.Document().MarginBottom, 1440);
  EXPECT_EQ(parser.Document().FirstPage, 1);
  EXPECT_EQ(parser.Document().FacingPages, 1);
  EXPECT_EQ(parser.Document().Landscape, 1);
  parser.Parse("\\paperw100\\margl7\\li-5\\ri\\fi3\\cols\\sbkodd\\pgnx\\pgny4\\pgnucltr");
  EXPECT_EQ(parser.Document().PaperWidth, 100);
  EXPECT_EQ(parser.Document().MarginLeft, 7);
  EXPECT_EQ(parser.Paragraph().LeftIndent, 5);
  EXPECT_EQ(parser.Paragraph().RightIndent, 0);
  EXPECT_EQ(parser.Paragraph().FirstIndent, 3);
  EXPECT_EQ(parser.Section().Columns, 1);
  EXPECT_EQ(parser.Section().BreakKind, 3);
  EXPECT_EQ(parser.Section().PageNumberX, 0);
  EXPECT_EQ(parser.Section().PageNumberY, 4);
  EXPECT_EQ(parser.Section().PageNumberFormat, 3);
  // Saved and restored with the groups.
  CC5RtfParser grouped;
  grouped.Parse("\\li1{\\li2\\sbkpage\\paperw5}");
  EXPECT_EQ(grouped.Paragraph().LeftIndent, 1);
  EXPECT_EQ(grouped.Section().BreakKind, 0);
  EXPECT_EQ(grouped.Document().PaperWidth, 0);
}

TEST(RtfParser, CharactersDestinationsAndEscapes) {
  const struct {
    const char* text;
    std::string flagged;
  } cases[] = {
      {"A\\par B", Pairs({{'A', '0'}, {10, '0'}, {'B', '0'}})},
      {"A\\tab\\ldblquote\\rdblquote B", Pairs({{'A', '0'}, {9, '0'}, {'"', '0'}, {'"', '0'}, {'B', '0'}})},
      {"\\{\\}\\\\", Pairs({{'{', '0'}, {'}', '0'}, {'\\', '0'}})},
      {"A\r\nB", Pairs({{'A', '0'}, {'B', '0'}})},
      {"\\'e9", Pairs({{0xE9, '0'}})},
      {"\\'B0", Pairs({{3, '1'}})},  // a hexadecimal degree is a symbol
      {"{\\*\\unknown A}B", Pairs({{'B', '0'}})},
      {"{\\unknown A}B", Pairs({{'A', '0'}, {'B', '0'}})},
      {"{\\author A}{\\colortbl B}{\\stylesheet C}{\\info D}E", Pairs({{'E', '0'}})},
      {"{\\*\\dsindex-2 A}B", Pairs({{'B', '0'}})},
      {"{\\*\\b A}B", Pairs({{'A', '0'}, {'B', '0'}})},  // a known keyword does not skip
      {"\\bin3 {}\\X", Pairs({{'{', '0'}, {'}', '0'}, {'\\', '0'}, {'X', '0'}})},
      {"{\\author \\bin2 {}}X", Pairs({{'X', '0'}})},
      {"{\\author \\'zz}B", Pairs({{'B', '0'}})},  // no hexadecimal digits are read while skipping
  };
  for (const auto& k : cases) EXPECT_EQ(Flagged(k.text), k.flagged) << k.text;
  // Properties apply even while the text is skipped.
  const Styled s = WithStyle("{\\*\\unknown\\b A}B");
  EXPECT_EQ(s.flagged, Pairs({{'B', '0'}}));
  EXPECT_EQ(s.style->Bold, 1);
}

TEST(RtfParser, FramesAroundCharacters) {
  const struct {
    const char* keyword;
    int type;
  } kinds[] = {{"brdrs", 1},   {"dsbcir", 3},  {"dsbsci", 4},  {"dsbdia", 5},  {"dsbtri", 6},  {"dsbrfl", 7},
               {"dsblfl", 8},  {"dsblos", 9},  {"dsbobl", 10}, {"dsbell", 11}, {"dsbrob", 12}, {"dsblob", 13},
               {"dsbset", 15}, {"dsbfxs", 16}, {"dsbsmp", 18}, {"dsbsms", 19}, {"dsbpar", 21}, {"dsbxyz", 0},
               {"xdsb", 0}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.keyword);
    const rtftest::FullParse p = Formatted(std::string("{\\chbrdr\\") + k.keyword + "\\brdrst AB}");
    EXPECT_EQ(p.plain, "AB");
    EXPECT_EQ(p.frames, (std::vector<Frame>{{0, 1, k.type}}));
  }
  // After other text, two frames in a row.
  const rtftest::FullParse p =
      Formatted("{\\b XYZ}{\\chbrdr\\brdrs\\brdrst AB}{\\chbrdr\\dsbcir\\brdrst CD}");
  EXPECT_EQ(p.plain, "XYZABCD");
  EXPECT_EQ(p.frames, (std::vector<Frame>{{3, 4, 1}, {5, 6, 3}}));
  // Frames are tracked by the full parse only.
  EXPECT_EQ(Flagged("{\\chbrdr\\brdrs\\brdrst AB}"), Pairs({{'A', '0'}, {'B', '0'}}));
}

TEST(RtfParser, ArmedFrameWithoutAStartedOneIsIgnored) {
  // "brdrst" before any "chbrdr": nothing to close.
  rtftest::FullParse p = Formatted("{\\brdrst\\brdrs AB}");
  EXPECT_EQ(p.plain, "AB");
  EXPECT_TRUE(p.frames.empty());
  p = Formatted("{\\brdrst\\chbrdr\\brdrs AB}xyz");
  EXPECT_EQ(p.plain, "ABxyz");
  EXPECT_TRUE(p.frames.empty());
}

TEST(RtfParser, RunPreScan) {
  const std::string header = "{{\\fonttbl{\\f1 Arial;}}{\\colortbl\\red0\\green0\\blue0;}";
  const struct {
    std::string text;
    int runs;
    std::vector<int> paragraphRuns;  // runs of paragraphs 1, 2 ...
    std::vector<std::string> keywords;
  } cases[] = {
      // The second keyword group is shorter: a second run.
      {header + "{\\ql\\fs3500\\f1\\cf1\\b\\i Hello\\par}{\\ql\\fs3500\\f1\\cf1 World}}", 2, {0, 1},
       {"ql", "fs3500", "f1", "cf1", "b", "i", "ql", "fs3500", "f1", "cf1"}},
      // The same keywords in both: one run.
      {header + "{\\ql\\fs3500\\f1\\cf1\\b\\i Hello\\par}{\\ql\\fs3500\\f1\\cf1\\b\\i World}}", 1, {0, 0},
       {"ql", "fs3500", "f1", "cf1", "b", "i", "ql", "fs3500", "f1", "cf1", "b", "i"}},
      // Keywords are compared with their parameters.
      {header + "{\\ql\\fs3500 Hello\\par}{\\ql\\fs5000 World}}", 2, {0, 1}, {"ql", "fs3500", "ql", "fs5000"}},
      // Compared without regard to case.
      {header + "{\\QL\\B Hello\\par}{\\ql\\b World}}", 1, {0, 0}, {"QL", "B", "ql", "b"}},
      // Without any backslash: no run.
      {"Hello", 0, {}, {}},
      // A text whose paragraph 1 maps to run 1 of a single run.
      {"\\ql\\b A}\\par\\i B}", 1, {1}, {"ql", "b", "par", "i"}},
      // No closing brace and no "{" left: the scan stops.
      {"\\ql Hello", 1, {0}, {"ql"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    CC5RtfParser parser;
    EXPECT_EQ(parser.CountRuns(k.text.c_str()), k.runs);
    for (std::size_t p = 0; p < k.paragraphRuns.size(); ++p)
      EXPECT_EQ(parser.ParagraphRun(static_cast<int>(p) + 1), k.paragraphRuns[p]) << "paragraph " << p + 1;
    EXPECT_EQ(parser.Keywords(), k.keywords);
  }
}

TEST(RtfParser, RunsOfTheFullParse) {
  const std::string header = "{{\\fonttbl{\\f1 Arial;}}{\\colortbl\\red0\\green0\\blue0;}";
  rtftest::FullParse p = Formatted(header + "{\\ql\\fs3500\\f1\\cf1\\b\\i Hello\\par}{\\ql\\fs3500\\f1\\cf1 World}}",
                                   nullptr, 0, 0.25, 1);
  EXPECT_EQ(p.plain, "Hello\nWorld");
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(p.runs[0].start, 0);
  EXPECT_EQ(p.runs[0].end, 5);
  EXPECT_EQ(p.runs[1].start, 6);
  EXPECT_EQ(p.runs[1].end, 10);
  EXPECT_EQ(p.runs[0].bold, 1);
  EXPECT_EQ(p.runs[0].italic, 1);
  EXPECT_EQ(p.runs[1].bold, 0);
  for (const rtftest::Run& r : p.runs) {
    EXPECT_EQ(r.font, "Arial");
    EXPECT_DOUBLE_EQ(r.height, 3.5);
    EXPECT_DOUBLE_EQ(r.width, 100.0);
    EXPECT_DOUBLE_EQ(r.slant, 0.25);
    EXPECT_EQ(r.parameterFlag, 1);
    EXPECT_EQ(r.red, 0);
  }
  // Both groups with "b" and "i": one run over the whole text.
  p = Formatted(header + "{\\ql\\fs3500\\f1\\cf1\\b\\i Hello\\par}{\\ql\\fs3500\\f1\\cf1\\b\\i World}}");
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_EQ(p.runs[0].start, 0);
  EXPECT_EQ(p.runs[0].end, 10);
}

TEST(RtfParser, RunFontsAndColoursOutOfTheTables) {
  const std::string text =
      "{{\\fonttbl{\\f1 Arial;}}{\\colortbl\\red9\\green8\\blue7;}{\\ql\\f5\\cf5 Hello}}";
  // The full parse: no font, zero colour.
  rtftest::FullParse p = Formatted(text);
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_EQ(p.runs[0].font, "<none>");
  EXPECT_EQ(p.runs[0].red + p.runs[0].green + p.runs[0].blue, 0);
  // The single-run parse: the first font and colour.
  const Styled s = WithStyle(text);
  EXPECT_STREQ(s.style->FontName, "Arial");
  EXPECT_EQ(s.style->Color[0], 9);
  EXPECT_EQ(s.style->Color[1], 8);
  EXPECT_EQ(s.style->Color[2], 7);
  // Number 0 names the first entry in both.
  p = Formatted("{{\\fonttbl{\\f1 Arial;}}{\\colortbl\\red9\\green8\\blue7;}{\\ql\\f0\\cf0 Hello}}");
  EXPECT_EQ(p.runs[0].font, "Arial");
  EXPECT_EQ(p.runs[0].red, 9);
}

TEST(RtfParser, HazardTextsParseWithinTheirRuns) {
  // The paragraph map names run 1 of one run; every write stays in run 0.
  rtftest::FullParse p = Formatted("\\ql\\b A}\\par\\i B}");
  EXPECT_EQ(p.plain, "A");
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_EQ(p.runs[0].start, 0);
  EXPECT_EQ(p.runs[0].end, 0);
  EXPECT_EQ(p.runs[0].bold, 1);
  // No closing brace: the run is never ended (End -1).
  p = Formatted("\\ql Hello");
  EXPECT_EQ(p.plain, "Hello");
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_EQ(p.runs[0].start, 0);
  EXPECT_EQ(p.runs[0].end, -1);
  // A "field" without any "{" after it.
  CC5RtfParser parser;
  EXPECT_EQ(parser.CountRuns("\\field"), 0);
  EXPECT_EQ(parser.CountRuns("\\ql Hello\\field x"), 1);
}

TEST(RtfParser, SingleRunParsesOfNullAndPlainTexts) {
  CC5RtfParser parser;
  CC5TPSTextStyle* style = reinterpret_cast<CC5TPSTextStyle*>(1);
  EXPECT_EQ(parser.ParseWithStyle(nullptr, &style, 1), nullptr);
  EXPECT_EQ(style, nullptr);
  EXPECT_EQ(parser.ParseWithoutStyle(nullptr), nullptr);
  EXPECT_EQ(parser.ParseToText(nullptr), nullptr);
  // Decoding follows the flag up to the first paragraph keyword.
  EXPECT_EQ(WithStyle("{\\b M}", 1).flagged, Pairs({{26, '1'}}));
  EXPECT_EQ(WithStyle("{\\b M}", 0).flagged, Pairs({{'M', '0'}}));
  EXPECT_EQ(WithStyle("{\\ql M}", 1).flagged, Pairs({{'M', '0'}}));
  // A zero byte produced by an escape ends the text.
  EXPECT_EQ(Flagged("A\\'00B"), "A0");
}

TEST(RtfParser, FlaggedLineFeedSearchSkipsSymbolCodeTen) {
  // "SYMMETRY" (code 10) then a paragraph and B.
  const std::string flagged = Flagged("\xE2\x8C\xAF\\par B\\par C");
  ASSERT_EQ(flagged, Pairs({{10, '1'}, {10, '0'}, {'B', '0'}, {10, '0'}, {'C', '0'}}));
  const int n = static_cast<int>(flagged.size());
  EXPECT_EQ(CC5FindFlaggedLineFeed(flagged.c_str(), n, false), 2);
  EXPECT_EQ(CC5FindFlaggedLineFeed(flagged.c_str(), n, true), 6);
  EXPECT_EQ(CC5FindFlaggedLineFeed(Pairs({{10, '1'}, {'0', '0'}}).c_str(), 4, false), -1);
  // The flag byte '0' after a character '\n' at an odd offset is not looked at.
  EXPECT_EQ(CC5FindFlaggedLineFeed("A\n0", 3, false), -1);
  EXPECT_EQ(CC5FindFlaggedLineFeed(nullptr, 4, false), -1);
}

}  // namespace

// Roughness symbols read from feature models built object by object: the name,
// the text index map and the lay map, "GlobalParameter" and the dedicated
// attributes, sub-texts, style, text frame and its "VPLine" record,
// orientation, and the extension line and leader anchor from the standards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSRoughnessInside.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/documents/CC5BrepHolder.h"
#include "reader/product/CC5PartStandards.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"
#include "tests/reader/standards/StdContainerBuilder.h"

using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

// Lets null strings from the reader be compared and printed, since a std::string cannot be built
// from null.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// A part with a drawing annotation below a view, and a roughness feature whose "AnnotBloc" links
// to it. The default link tag 1060 must equal the tag given to the drawing feature, or the reader
// finds no annotation. Passing an empty block instead gives a roughness without drawing
// annotation.
struct RoughnessModel {
  explicit RoughnessModel(const char* name = nullptr, const annot_test::BlockData& annot = LinkTags({1060})) {
    view = p.drawing.Feature(100, 15, 16, nullptr, "View");
    dressUp = p.drawing.Feature(101, 15, 13, view, "DrwDressUp");
    drawing = p.drawing.Feature(1060, 15, 191, dressUp);
    feature = p.features.DataObject(60, "CATTPSRoughness", name);
    SpecModel::Block(feature, "AnnotBloc", annot);
  }
  // Goes through the general factory, so the choice of class from the feature type is tested too.
  // The cast gives null if another kind of annotation was created.
  std::unique_ptr<CC5TPSRoughness> Make() {
    return std::unique_ptr<CC5TPSRoughness>(
        dynamic_cast<CC5TPSRoughness*>(CC5TPSCreateAnnotation(feature, p.Context())));
  }
  // "Texts": string 0 the lay text, then t1..t8 at their positions.
  void Texts(int count = 9) {
    // The braces are markup and do not appear in the text read back: "{p7}" is returned as "p7".
    // Each number equals the string's position, so a result shows directly which string was taken.
    static const char* const kTexts[9] = {"n", "{p1}", "{p2}", "{p3}", "{p4}", "{p5}", "{p6}", "{p7}", "{p8}"};
    auto* v = new CC5SpecValString(nullptr);
    for (int i = 0; i < count; ++i) CC5SpecValString::Append(v, kTexts[i]);
    SpecModel::Attribute(drawing, "Texts", v);
  }
  PartModel p;
  CC5SpecObject *view, *dressUp, *drawing, *feature;
};

// Frees the two C strings of one GetString call. Use a new Pair for each call, since a second call
// into the same one would lose the first strings.
struct Pair {
  ~Pair() {
    std::free(chars);
    std::free(flags);
  }
  char* chars = nullptr;
  char* flags = nullptr;
};

TEST(RoughnessReader, NameTypeAndLeaderStandard) {
  // The full 32-character id is replaced by "Roughness" and any suffix stays. The third name lacks
  // the last character of the id and the fourth differs in its seventh, so both pass unchanged:
  // only an exact match counts.
  const struct {
    const char* name;
    const char* display;
  } rows[] = {
      {"75a60f9a400611d3a92c006094b99c4b.3", "Roughness.3"},
      {"75a60f9a400611d3a92c006094b99c4b", "Roughness"},
      {"75a60f9a400611d3a92c006094b99c4", "75a60f9a400611d3a92c006094b99c4"},
      {"75a60f8a400611d3a92c006094b99c4b.3", "75a60f8a400611d3a92c006094b99c4b.3"},
  };
  for (const auto& r : rows) {
    RoughnessModel m(r.name);
    auto t = m.Make();
    ASSERT_NE(t, nullptr);
    Text out;
    EXPECT_EQ(t->GetName(&out.p), 1);
    EXPECT_EQ(Str(out.p), r.display);
  }
  RoughnessModel m;
  auto t = m.Make();
  Text none;
  // Without a name the query answers 4 and not an empty text.
  EXPECT_EQ(t->GetName(&none.p), 4);
  std::int32_t type = 0;
  EXPECT_EQ(t->GetType(&type), 1);
  EXPECT_EQ(type, 8);
  std::uint8_t b = 7;
  EXPECT_EQ(t->GetLeaderStd(&b), 19);
  EXPECT_EQ(b, 7);  // untouched
}

// Query index 1..8 to the position in "Texts": 7, 8, 5, 4, 1, 2, 6, 3.
TEST(RoughnessReader, TextIndexMap) {
  const int positions[9] = {-1, 7, 8, 5, 4, 1, 2, 6, 3};
  // The loop runs one step beyond both ends of the valid range. The table has no entry 9, so the
  // range check has to come before the table is read.
  for (int i = 0; i <= 9; ++i) EXPECT_EQ(CC5TPSRoughnessTextPosition(i), i >= 1 && i <= 8 ? positions[i] : -1);
  RoughnessModel m;
  m.Texts();
  auto t = m.Make();
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE(i);
    Pair pair;
    EXPECT_EQ(t->GetString(i, &pair.chars, &pair.flags), 1);
    EXPECT_EQ(Str(pair.chars), "p" + std::to_string(positions[i]));
    // The flags hold one character per character of the text, so the two of "p7" give "00".
    EXPECT_EQ(Str(pair.flags), "00");
    CC5TPSFormattedText* text = nullptr;
    EXPECT_EQ(t->GetText(i, &text), 1);
    EXPECT_NE(text, nullptr);
    delete text;
  }
  // An index outside 1 to 8 answers 3, which keeps it apart from missing texts (0) and a missing
  // annotation (4).
  for (int i : {0, 9, -1}) {
    Pair pair;
    EXPECT_EQ(t->GetString(i, &pair.chars, &pair.flags), 3);
    CC5TPSFormattedText* text = nullptr;
    EXPECT_EQ(t->GetText(i, &text), 3);
  }
  // Eight strings are not enough: 0 for every index.
  RoughnessModel eight;
  // Index 1 maps to position 7, which does exist among eight strings, but the full nine are
  // required before any is used.
  eight.Texts(8);
  auto u = eight.Make();
  for (int i = 1; i <= 8; ++i) {
    Pair pair;
    EXPECT_EQ(u->GetString(i, &pair.chars, &pair.flags), 0);
    CC5TPSFormattedText* text = nullptr;
    EXPECT_EQ(u->GetText(i, &text), 0);
    EXPECT_EQ(text, nullptr);
  }
}

TEST(RoughnessReader, SubTextsArePlainTexts) {
  RoughnessModel m;
  m.Texts();
  CC5SpecObject* literal = m.p.drawing.Literal(1070, 5, 3);
  auto* value = new CC5SpecValString(nullptr);
  CC5SpecValString::Append(value, "Ra 3.2");
  CC5SpecObject::SetLiteralValue(literal, value);
  CC5SpecObject* sub = m.p.drawing.Feature(1071, 15, 200);
  SpecModel::Objects(sub, "TextString", {literal});
  CC5SpecObject* bare = m.p.drawing.Feature(1072, 15, 200);
  // Sub-texts take precedence over "Texts", and the query index counts them directly, without the
  // position map: index 1 is the first sub-text.
  SpecModel::Objects(m.drawing, "SubtextList", {sub, bare});
  auto t = m.Make();
  Pair pair;
  EXPECT_EQ(t->GetString(1, &pair.chars, &pair.flags), 1);
  EXPECT_EQ(Str(pair.chars), "Ra 3.2");
  EXPECT_EQ(Str(pair.flags), "000000");
  CC5TPSFormattedText* text = nullptr;
  EXPECT_EQ(t->GetText(1, &text), 1);
  ASSERT_NE(text, nullptr);
  Text plain;
  text->GetPlainText(&plain.p);
  EXPECT_EQ(Str(plain.p), "Ra 3.2");
  delete text;
  // A sub-text without "TextString": 4; beyond the list: "Texts".
  Pair none;
  // The second entry exists but has no string, and there is no fallback to "Texts" in that case.
  // Index 3 is past the two entries, so it goes through the map to position 5.
  EXPECT_EQ(t->GetString(2, &none.chars, &none.flags), 4);
  EXPECT_EQ(t->GetText(2, &text), 4);
  Pair third;
  EXPECT_EQ(t->GetString(3, &third.chars, &third.flags), 1);
  EXPECT_EQ(Str(third.chars), "p5");
}

// "GlobalParameter": bits 0-1 type, bits 2-3 contact area, bit 4 inverted,
// read when the dedicated attributes are missing.
TEST(RoughnessReader, TypeContactAreaAndInvert) {
  // Type and contact area are stored from 0 and reported from 1. 0x1D is binary 11101: bits 0-1
  // are 1 and give type 2, bits 2-3 are 3 and give contact area 4, and bit 4 gives inverted.
  const struct {
    std::int32_t global;
    std::int32_t type, contact, invert;
  } rows[] = {{0x1D, 2, 4, 1}, {0x03, 4, 1, 0}, {0x02, 3, 1, 0}, {0x04, 1, 2, 0}, {0x08, 1, 3, 0}, {0x10, 1, 1, 1},
              {0, 1, 1, 0}};
  for (const auto& r : rows) {
    RoughnessModel m;
    SpecModel::Ints(m.drawing, "GlobalParameter", {r.global});
    auto t = m.Make();
    std::int32_t type = 0, contact = 0, invert = 5;
    EXPECT_EQ(t->GetRoughType(&type, &contact), 1);
    EXPECT_EQ(type, r.type) << r.global;
    EXPECT_EQ(contact, r.contact) << r.global;
    EXPECT_EQ(t->GetRoughInvert(&invert), 1);
    EXPECT_EQ(invert, r.invert) << r.global;
  }
  // "RoughType" without "RoughContactArea": both from "GlobalParameter".
  RoughnessModel half;
  // The 9 is ignored because the two dedicated attributes are used only as a pair.
  SpecModel::Ints(half.drawing, "RoughType", {9});
  SpecModel::Ints(half.drawing, "GlobalParameter", {0x1D});
  std::int32_t type = 0, contact = 0, invert = 0;
  EXPECT_EQ(half.Make()->GetRoughType(&type, &contact), 1);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(contact, 4);
  RoughnessModel both;
  SpecModel::Ints(both.drawing, "RoughType", {9});
  // The attribute exists without a value, which is enough to complete the pair. The type is then
  // taken as stored, 9, and the contact area falls back to 1.
  SpecModel::Ints(both.drawing, "RoughContactArea", {});
  SpecModel::Ints(both.drawing, "RoughInvert", {1});
  SpecModel::Ints(both.drawing, "GlobalParameter", {0});
  auto b = both.Make();
  EXPECT_EQ(b->GetRoughType(&type, &contact), 1);
  EXPECT_EQ(type, 9);
  EXPECT_EQ(contact, 1);
  EXPECT_EQ(b->GetRoughInvert(&invert), 1);
  EXPECT_EQ(invert, 1);
  RoughnessModel none;
  auto n = none.Make();
  EXPECT_EQ(n->GetRoughType(&type, &contact), 0);
  EXPECT_EQ(n->GetRoughInvert(&invert), 0);
  // Added after the reader object was made and still seen, so the queries read the model at the
  // time of the call. An empty "GlobalParameter" counts as 0: the answer turns from 0 to 1, with
  // type 1.
  SpecModel::Ints(none.drawing, "GlobalParameter", {});
  EXPECT_EQ(n->GetRoughType(&type, &contact), 1);
  EXPECT_EQ(type, 1);
}

// The first character of the lay text: n M C R P X = Q give 1..8.
TEST(RoughnessReader, LayMap) {
  // Only the first character matters, so "X6" is 6, and case matters, so "x" is not "X". A
  // character outside the map still gives mode 1 from the query, the same as "n".
  const struct {
    const char* lay;
    std::int32_t mode;
  } rows[] = {{"n", 1}, {"C", 3}, {"R", 4}, {"P", 5}, {"X6", 6}, {"=", 7}, {"Q", 8}, {"a", 1}, {"x", 1},
              // The parser's symbol decoding turns a lone "M" into the thread
              // prefix (code 26), which is no lay character.
              {"M", 1}};
  EXPECT_EQ(CC5TPSRoughnessLayCode('M'), 2);
  for (const auto& r : rows) {
    if (r.lay[0] != 'M') {
      // The plain character map answers 0 for an unknown character, and the default of 1 is
      // applied only by GetRoughMode. Rows with mode 1 other than "n" therefore expect 0 here.
      EXPECT_EQ(CC5TPSRoughnessLayCode(r.lay[0]), r.mode == 1 && r.lay[0] != 'n' ? 0 : r.mode);
    }
    RoughnessModel m;
    SpecModel::Strings(m.drawing, "Texts", {r.lay});
    std::int32_t mode = 0;
    EXPECT_EQ(m.Make()->GetRoughMode(&mode), 1);
    EXPECT_EQ(mode, r.mode) << r.lay;
  }
  RoughnessModel dedicated;
  // The dedicated attribute wins over the lay text, which would give 6.
  SpecModel::Ints(dedicated.drawing, "RoughMode", {4});
  SpecModel::Strings(dedicated.drawing, "Texts", {"X"});
  std::int32_t mode = 0;
  EXPECT_EQ(dedicated.Make()->GetRoughMode(&mode), 1);
  EXPECT_EQ(mode, 4);
  RoughnessModel none;
  // Even the failing query writes the default 1, so callers need the status to tell a read mode
  // from an assumed one.
  EXPECT_EQ(none.Make()->GetRoughMode(&mode), 0);
  EXPECT_EQ(mode, 1);
}

TEST(RoughnessReader, TextFramePositionOrientationAndStyle) {
  RoughnessModel m;
  // Bytes 3 to 5 are the colour and byte 6 is the thickness.
  SpecModel::Record(m.drawing, "VPLine", {1, 2, 3, 10, 20, 30, 4});
  // The units are the remainder with its sign, -3. The tens come out as -2, one below the
  // truncated quotient of -1.
  SpecModel::Ints(m.drawing, "AnchorPosition", {-13});
  SpecModel::Ints(m.drawing, "DisplayModeTextBox", {4});
  SpecModel::Reals(m.drawing, "AnnPositionX", {5.0});
  SpecModel::Reals(m.drawing, "AnnPositionY", {6.0, 7.0});  // two values: not counted
  CC5SpecObject* ori = m.p.drawing.Feature(1080, 15, 201);
  // The last four of the eight doubles are the orientation values, here 4 to 7.
  SpecModel::Reals(ori, "Point", {0, 1, 2, 3, 4, 5, 6, 7});
  SpecModel::Objects(m.drawing, "AssocOri", {ori});
  CC5SpecObject* style = m.p.drawing.Feature(1081, 15, 202);
  SpecModel::Reals(style, "CharHeight", {3.5});
  SpecModel::Ints(style, "Bold", {1});
  SpecModel::Strings(style, "PoliceName", {"SSS1"});
  // The colour sits in the upper three bytes, highest first: 0x10, 0x20, 0x30. The lowest byte
  // does not reach the style.
  SpecModel::Ints(style, "Color", {static_cast<std::int32_t>(0x10203000)});
  SpecModel::Objects(m.drawing, "TextStyle", {style});
  auto t = m.Make();
  CC5TPSTextFrame f;
  ASSERT_EQ(t->GetTextFrame(&f), 1);
  EXPECT_EQ(f.Color[0], 10);
  EXPECT_EQ(f.Color[1], 20);
  EXPECT_EQ(f.Color[2], 30);
  EXPECT_EQ(f.LineType, 30);  // byte 5, the third colour byte
  EXPECT_EQ(f.LineThickness, 4);
  EXPECT_EQ(f.AnchorUnits, -3);
  EXPECT_EQ(f.AnchorTens, -2);
  EXPECT_EQ(f.DisplayMode, 2);
  EXPECT_EQ(f.FrameDescriptor, 81);
  double pos[4];
  EXPECT_EQ(t->GetPositionAndAngle(pos), 1);
  EXPECT_EQ(pos[0], 5.0);
  EXPECT_EQ(pos[1], 0.0);
  CC5TPSShape* shape = nullptr;
  double values[4];
  t->GetOrientation(&shape, values);
  delete shape;
  EXPECT_EQ(values[0], 4.0);
  EXPECT_EQ(values[1], 5.0);
  EXPECT_EQ(values[2], 6.0);
  EXPECT_EQ(values[3], 7.0);
  CC5TPSTextStyle* s = nullptr;
  EXPECT_EQ(t->GetTextStyle(&s), 1);
  std::unique_ptr<CC5TPSTextStyle> owned(s);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Bold, 1);
  // "Italic" is not set on the style and is reported as -1, distinct from a stored 0. The width
  // ratio is likewise absent and defaults to 100.
  EXPECT_EQ(s->Italic, -1);
  EXPECT_EQ(s->CharHeight, 3.5);
  EXPECT_EQ(Str(s->FontName), "SSS1");
  ASSERT_NE(s->Color, nullptr);
  EXPECT_EQ(s->Color[0], 0x10);
  EXPECT_EQ(s->Color[1], 0x20);
  EXPECT_EQ(s->Color[2], 0x30);
  EXPECT_EQ(s->WidthRatio, 100.0);

  // Defaults: anchor 6 / 3; "Point" of seven doubles leaves zeros.
  RoughnessModel d;
  CC5SpecObject* seven = d.p.drawing.Feature(1080, 15, 201);
  SpecModel::Reals(seven, "Point", {0, 1, 2, 3, 4, 5, 6});
  SpecModel::Objects(d.drawing, "AssocOri", {seven});
  auto u = d.Make();
  ASSERT_EQ(u->GetTextFrame(&f), 1);
  EXPECT_EQ(f.AnchorUnits, 6);
  EXPECT_EQ(f.AnchorTens, 3);
  u->GetOrientation(&shape, values);
  delete shape;
  for (double v : values) EXPECT_EQ(v, 0.0);
  // Without drawing annotation the frame answers 1 and fills nothing.
  RoughnessModel bare(nullptr, annot_test::BlockData{});
  CC5TPSTextFrame g;
  // An arbitrary value that shows the frame was left alone. Since the status is 1 all the same,
  // callers should initialise the frame themselves.
  g.AnchorUnits = 42;
  EXPECT_EQ(bare.Make()->GetTextFrame(&g), 1);
  EXPECT_EQ(g.AnchorUnits, 42);
  auto w = bare.Make();
  std::int32_t v = 0;
  // The other queries do report the missing drawing annotation, with 4.
  EXPECT_EQ(w->GetRoughMode(&v), 4);
  EXPECT_EQ(w->GetTextStyle(&s), 4);
  CC5TPSFormattedText* text = nullptr;
  EXPECT_EQ(w->GetText(1, &text), 4);
}

// "VPLine" records of 0 to 7 bytes: a byte beyond the record gives 255 (colour) or 1.
TEST(RoughnessReader, FrameLineRecordsOfEveryShortLength) {
  const std::vector<std::uint8_t> full = {1, 2, 3, 10, 20, 30, 7};
  for (std::size_t n = 0; n <= full.size(); ++n) {
    RoughnessModel m;
    SpecModel::Record(m.drawing, "VPLine", std::vector<std::uint8_t>(full.begin(), full.begin() + n));
    CC5TPSTextFrame f;
    ASSERT_EQ(m.Make()->GetTextFrame(&f), 1);
    // The colour is taken as a whole: with four bytes the first component is there, but all three
    // are needed before 10 replaces 255. The line type needs byte 5 and the thickness byte 6, so
    // only the full record of seven gives a thickness of 7.
    EXPECT_EQ(f.Color[0], n >= 6 ? 10 : 255) << n;
    EXPECT_EQ(f.LineType, n > 5 ? 30 : 1) << n;
    EXPECT_EQ(f.LineThickness, n > 6 ? 7 : 1) << n;
  }
}

// A standards container with the roughness parameters given, and a drawing
// standard of that parent name.
struct StandardsModel : RoughnessModel {
  // The count is written ahead of the parameters, so it must equal the number of ValueHead entries
  // that the callback adds. A null parent leaves "ParentName" out. The container is headed "ANSI"
  // for every parent, so the parent name alone varies between the tests.
  StandardsModel(const char* parent, void (*values)(test::std_cont::Builder&), int count) {
    CC5SpecObject* standard = p.drawing.Feature(90, 15, 1, nullptr, "DrwStandard");
    if (parent != nullptr) SpecModel::Strings(standard, "ParentName", {parent});
    test::std_cont::Builder b;
    b.Header({"ANSI"}, 1);
    // Enumeration values count from 1 in this order, so the parameters below use 1 for "No" and 2
    // for "Yes".
    b.Tag("_ENM").Int(1).Enumeration("YesNo", {"No", "Yes"});
    b.Tag("_TYP").Int(0).Tag("_VAL").Int(count);
    values(b);
    auto* standards = new CC5PartStandards(0, 1);
    p.part.GetBrepHolder()->standards = standards;
    CC5LoadPartStandards(standards, b.bytes.data(), static_cast<int>(b.bytes.size()));
  }
};

void YesAnchor(test::std_cont::Builder& b) {
  b.ValueHead("ANSI.Annotation.Roughness.LeaderAnchorAccordingToStandard").List(17, 1).Text("YesNo").Int(2);
}
// The second argument of List is the number of values that follow. Overrun is given two on
// purpose, to test that a list of the wrong length is ignored.
void GapAndExtension(test::std_cont::Builder& b) {
  b.ValueHead("ANSI.Annotation.Roughness.LeaderGap").List(7, 1).Double(2.5);
  b.ValueHead("ANSI.Annotation.Roughness.ExtensionLine.Overrun").List(7, 2).Double(4.0).Double(5.0);
  b.ValueHead("ANSI.Annotation.Roughness.ExtensionLine.GapToSurf").List(7, 1).Double(0.5);
  b.ValueHead("ANSI.Annotation.Roughness.ExtensionLine.LengthSymbol").List(17, 1).Text("YesNo").Int(2);
}
void NoAnchorTwoGaps(test::std_cont::Builder& b) {
  b.ValueHead("ANSI.Annotation.Roughness.LeaderAnchorAccordingToStandard").List(17, 1).Text("YesNo").Int(1);
  b.ValueHead("ANSI.Annotation.Roughness.LeaderGap").List(7, 2).Double(2.5).Double(3.0);
}
void Nothing(test::std_cont::Builder&) {}

TEST(RoughnessReader, LeaderAnchorAndExtensionLineFromTheStandards) {
  std::uint8_t b = 9;
  double gap = 9.0, overrun = 0.0;
  {
    StandardsModel iso("ISO", YesAnchor, 1);
    // ISO has no such anchor and answers 19, but both outputs are still set to 0.
    EXPECT_EQ(iso.Make()->GetLeaderAnchor(&b, &gap), 19);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(gap, 0.0);
  }
  {
    StandardsModel missing(nullptr, YesAnchor, 1);
    EXPECT_EQ(missing.Make()->GetLeaderAnchor(&b, &gap), 0);
  }
  {
    StandardsModel yes("ANSI", YesAnchor, 1);
    // The outputs are shared by the blocks, so the gap is set again to show that this call writes
    // the 0.
    gap = 9.0;
    EXPECT_EQ(yes.Make()->GetLeaderAnchor(&b, &gap), 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(gap, 0.0);
  }
  {
    StandardsModel asme("ASME", GapAndExtension, 4);
    auto t = asme.Make();
    // There is no anchor parameter here, which is treated like "No": the flag is 1 and the gap is
    // read. The ASME parent uses the parameters named "ANSI".
    EXPECT_EQ(t->GetLeaderAnchor(&b, &gap), 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(gap, 2.5);
    std::uint8_t length = 0;
    EXPECT_EQ(t->GetExtensionLine(&overrun, &gap, &length), 1);
    EXPECT_EQ(overrun, 1.0);  // two doubles do not count
    EXPECT_EQ(gap, 0.5);
    EXPECT_EQ(length, 1);
  }
  {
    StandardsModel two("ANSI", NoAnchorTwoGaps, 2);
    EXPECT_EQ(two.Make()->GetLeaderAnchor(&b, &gap), 1);
    EXPECT_EQ(b, 1);
    // A gap list of two values does not count either, and the gap becomes 0.0 rather than 2.5.
    EXPECT_EQ(gap, 0.0);
  }
  {
    // No gap parameter: the document's data block value (none here: 0.0).
    StandardsModel none("ANSI", Nothing, 0);
    auto t = none.Make();
    EXPECT_EQ(t->GetLeaderAnchor(&b, &gap), 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(gap, 0.0);
    std::uint8_t length = 9;
    EXPECT_EQ(t->GetExtensionLine(&overrun, &gap, &length), 1);
    EXPECT_EQ(overrun, 1.0);
    EXPECT_EQ(gap, 1.0);
    EXPECT_EQ(length, 0);
  }
  // Without standards block: extension line 1 with defaults, anchor 0.
  RoughnessModel plain;
  CC5SpecObject* standard = plain.p.drawing.Feature(90, 15, 1, nullptr, "DrwStandard");
  SpecModel::Strings(standard, "ParentName", {"ANSI"});
  auto t = plain.Make();
  // The anchor query fails without standards, whereas the extension line falls back to its
  // defaults and succeeds.
  EXPECT_EQ(t->GetLeaderAnchor(&b, &gap), 0);
  std::uint8_t length = 9;
  EXPECT_EQ(t->GetExtensionLine(&overrun, &gap, &length), 1);
  EXPECT_EQ(overrun, 1.0);
}

}  // namespace

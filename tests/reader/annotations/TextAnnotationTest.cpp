// Text annotations read from feature models built object by object: names,
// the text with its symbol flags, style and formatted text, the text frame and its defaults, leaders,
// view, view axis, visibility and the answers without drawing annotation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSProjectedViewInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::RealsOf;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

// Building a std::string from a null pointer is undefined, so null becomes the visible text
// "(null)" and a missing string shows up as a failed comparison instead of a crash.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// A text feature (30) whose "AnnotBloc" links to its drawing annotation (1030),
// which lies in a dress-up (101) of a drawing view (100).
struct TextModel {
  // annot: the "AnnotBloc" data; the link to 1030 by default.
  explicit TextModel(const char* name = nullptr, const annot_test::BlockData& annot = LinkTags({1030})) {
    // Built from the top down, since each drawing object takes its parent as the fourth argument:
    // view 100 holds dress-up 101, which holds annotation 1030. The text feature sits apart from
    // this chain and reaches it only through the tag in its "AnnotBloc".
    view = p.drawing.Feature(100, 15, 16, nullptr, "View");
    dressUp = p.drawing.Feature(101, 15, 13, view, "DrwDressUp");
    drawing = p.drawing.Feature(1030, 15, 191, dressUp);
    feature = p.features.DataObject(30, "CATTPSText", name);
    SpecModel::Block(feature, "AnnotBloc", annot);
  }
  // Builds a fresh annotation from the model on each call, so a test can change the model and call
  // this again. The cast gives null when the created shape is not a text, which is why several
  // tests check the result before using it.
  std::unique_ptr<CC5TPSText> Make() {
    return std::unique_ptr<CC5TPSText>(dynamic_cast<CC5TPSText*>(CC5TPSCreateAnnotation(feature, p.Context())));
  }
  PartModel p;
  // The tests attach attributes and child objects through these pointers and never delete them.
  CC5SpecObject *view, *dressUp, *drawing, *feature;
};

// The rows pin the rule for display names. The full 32-character prefix becomes "Text", and only
// what follows the last dot is kept, so a tail of "X.2.5" gives "Text.5". A prefix one character
// short, or with another first character, leaves the whole name as it is.
TEST(TextAnnotationReader, TypeIdAndNames) {
  const struct {
    const char* name;
    const char* display;
  } rows[] = {
      {"f4a2d3943ddc11d3a929006094b99c4b.7", "Text.7"},
      {"f4a2d3943ddc11d3a929006094b99c4b", "Text"},
      {"f4a2d3943ddc11d3a929006094b99c4bX.2.5", "Text.5"},
      {"f4a2d3943ddc11d3a929006094b99c4", "f4a2d3943ddc11d3a929006094b99c4"},
      {"a4a2d3943ddc11d3a929006094b99c4b.7", "a4a2d3943ddc11d3a929006094b99c4b.7"},
      {"Note.1", "Note.1"},
  };
  for (const auto& r : rows) {
    TextModel m(r.name);
    auto text = m.Make();
    ASSERT_NE(text, nullptr);
    Text out;
    EXPECT_EQ(text->GetName(&out.p), 1) << r.name;
    EXPECT_EQ(Str(out.p), r.display);
  }
  // A feature without a name answers 4 and leaves the output null, yet its type and id still read.
  // The id is the tag of the text feature, 30, not that of the drawing annotation, 1030.
  TextModel m;
  auto text = m.Make();
  ASSERT_NE(text, nullptr);
  Text out;
  EXPECT_EQ(text->GetName(&out.p), 4);
  EXPECT_EQ(out.p, nullptr);
  std::int32_t type = -1, id = 0;
  EXPECT_EQ(text->GetType(&type), 1);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(text->GetId(&id), 1);
  EXPECT_EQ(id, 30);
}

// "AnnotBloc" with two links (or none) names tag 0: no drawing annotation.
TEST(TextAnnotationReader, WithoutDrawingAnnotationEveryDrawingQueryAnswers4) {
  for (int links : {0, 2}) {
    // Both links name the existing object 1030, so the refusal comes from the number of links and
    // not from a tag that leads nowhere.
    TextModel m(nullptr, links == 2 ? LinkTags({1030, 1030}) : annot_test::BlockData{});
    auto text = m.Make();
    ASSERT_NE(text, nullptr);
    // The start values differ from the expected ones, so a write is visible. On failure the layer
    // is set to -1 and the leader count to 0, while the visibility keeps the caller's value.
    std::int32_t shown = 77, layer = 0, leaders = 9;
    EXPECT_EQ(text->IsShown(&shown), 4);
    EXPECT_EQ(shown, 77);  // untouched
    EXPECT_EQ(text->GetLayer(&layer), 4);
    EXPECT_EQ(layer, -1);
    CC5TPSTextInfo info;
    // A non-null pointer that is never dereferenced. It proves that GetText clears the style even
    // when it fails, so a caller may hand the result to an owner without looking at the status
    // first.
    CC5TPSTextStyle* style = reinterpret_cast<CC5TPSTextStyle*>(&m);
    EXPECT_EQ(text->GetText(&info, &style), 4);
    EXPECT_EQ(style, nullptr);
    CC5TPSTextFrame frame;
    // The frame is reset to its defaults before the failure is reported: the 7 comes back as 1.
    frame.AnchorUnits = 7;
    EXPECT_EQ(text->GetTextFrame(&frame), 4);
    EXPECT_EQ(frame.AnchorUnits, 1);
    EXPECT_EQ(text->GetLeaderCount(&leaders), 4);
    EXPECT_EQ(leaders, 0);
    CC5TPSLeader* leader = nullptr;
    EXPECT_EQ(text->GetLeader(&leader, 0), 3);  // the count is 0
    CC5TPSShape* view = nullptr;
    EXPECT_EQ(text->GetView(&view), 4);
    double axis[9];
    EXPECT_EQ(text->GetViewAxis(axis), 4);
    // The leader standard departs from the other queries: without a drawing annotation it answers
    // 0 and still supplies the value 1.
    std::uint8_t leaderStd = 9;
    EXPECT_EQ(text->GetLeaderStd(&leaderStd), 0);
    EXPECT_EQ(leaderStd, 1);
  }
}

TEST(TextAnnotationReader, TextSymbolFlagsStyleAndFormattedText) {
  annot_test::BlockData annot = LinkTags({1030});
  // Only the first real of the block is reported, as BlocReal; the 9.0 must not show up anywhere.
  // "AnnPositionX" below follows the same rule with its second value.
  annot.reals = {2.5, 9.0};
  TextModel m(nullptr, annot);
  // This property belongs to the text feature, whereas the position, angle, width and rich text
  // are read from the drawing annotation. Setting it on the wrong object would leave it unread.
  SpecModel::Property(m.feature, "TPSDisplayParallelOnScreen", 3);
  SpecModel::Reals(m.drawing, "AnnPositionX", {150.0, 1.0});
  SpecModel::Reals(m.drawing, "AnnPositionY", {-120.0});
  SpecModel::Reals(m.drawing, "AnnAngle", {0.5});
  SpecModel::Reals(m.drawing, "WrappingWidth", {42.0});
  SpecModel::Reals(m.drawing, "CharSlant", {15.0});
  // The Latin-1 degree byte is symbol code 3.
  SpecModel::Strings(m.drawing, "RTFString", {"{\\b 30\\'B0}"});
  SpecModel::Ints(m.drawing, "TextGlobalParameter", {0x00010000});
  auto text = m.Make();
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  ASSERT_EQ(text->GetText(&info, &style), 1);
  std::unique_ptr<CC5TPSTextStyle> owned(style);
  EXPECT_EQ(info.ParallelToScreen, 3);
  // The same degree sign has two forms. The raw text holds it as the single byte 3, with a "1" at
  // that place in the flags, while the plain text holds it as the two UTF-8 bytes C2 B0.
  EXPECT_EQ(Str(info.Text), "30\x03");
  EXPECT_EQ(Str(info.Attributes), "001");
  EXPECT_EQ(info.PositionX, 150.0);
  EXPECT_EQ(info.PositionY, -120.0);
  EXPECT_EQ(info.BlocReal, 2.5);
  EXPECT_EQ(info.Angle, 0.5);
  EXPECT_EQ(info.WrappingWidth, 42.0);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->Bold, 1);
  EXPECT_EQ(style->Slant, 15.0);
  EXPECT_EQ(style->ParameterFlag, 1);
  ASSERT_NE(info.FormattedText, nullptr);
  Text plain;
  EXPECT_EQ(info.FormattedText->GetPlainText(&plain.p), 1);
  EXPECT_EQ(Str(plain.p), "30\xC2\xB0");
  int count = 0;
  CC5RtfSymbolRecord* symbols = nullptr;
  EXPECT_EQ(info.FormattedText->GetSymbols(&count, &symbols), 1);
  ASSERT_EQ(count, 1);
  // Positions count characters, not UTF-8 bytes, and the end is exclusive: after "3" and "0" the
  // degree sign spans 2 to 3, although it takes up two bytes in the plain text.
  EXPECT_EQ(symbols[0].Start, 2);
  EXPECT_EQ(symbols[0].End, 3);
  EXPECT_EQ(symbols[0].Code, 0x00B0);
  EXPECT_EQ(Str(symbols[0].Name), "DEGREE");
  CC5FreeSymbolRecords(symbols, count);
  int runCount = 0;
  CC5RtfRunRecord* runs = nullptr;
  EXPECT_EQ(info.FormattedText->GetRuns(&runCount, &runs), 1);
  ASSERT_GE(runCount, 1);
  // The slant and the parameter flag are attributes of the drawing annotation and do not occur in
  // the rich text, but they must reach the runs as well as the style.
  EXPECT_EQ(runs[0].Slant, 15.0);
  EXPECT_EQ(runs[0].ParameterFlag, 1);
  CC5FreeRunRecords(runs, runCount);
  // The formatted text is the caller's: it outlives the annotation.
  text.reset();
  // The caller frees the plain text with free. It has to go before the next call overwrites the
  // pointer, or the first string would leak.
  std::free(plain.p);
  plain.p = nullptr;
  EXPECT_EQ(info.FormattedText->GetPlainText(&plain.p), 1);
  EXPECT_EQ(Str(plain.p), "30\xC2\xB0");
  // A second call refills the record.
  text = m.Make();
  CC5TPSTextStyle* again = nullptr;
  EXPECT_EQ(text->GetText(&info, &again), 1);
  // The record is reused between calls, but each successful call on rich text hands out a style
  // that the caller must delete.
  delete again;
  EXPECT_EQ(Str(info.Text), "30\x03");
}

// "TextGlobalParameter": byte 2 equal to 1 sets the parameter flag, unless 255.
TEST(TextAnnotationReader, ParameterFlagFromByte2) {
  // Byte 2 is counted from the lowest byte: 0x7F010203 has 01 there and sets the flag whatever the
  // other bytes hold, 0x00020000 has 02 and does not, and 0x00000001 has its 1 in byte 0, where it
  // does not count.
  const struct {
    std::int32_t value;
    std::int32_t flag;
  } rows[] = {{0x00010000, 1}, {0x7F010203, 1}, {0x00020000, 0}, {0x00000001, 0}, {255, 0}, {0, 0}};
  for (const auto& r : rows) {
    TextModel m;
    SpecModel::Strings(m.drawing, "RTFString", {"{\\b A}"});
    SpecModel::Ints(m.drawing, "TextGlobalParameter", {r.value});
    CC5TPSTextInfo info;
    CC5TPSTextStyle* style = nullptr;
    // The annotation is a temporary that is gone after this statement, so the style checked below
    // must not depend on it.
    ASSERT_EQ(m.Make()->GetText(&info, &style), 1);
    std::unique_ptr<CC5TPSTextStyle> owned(style);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->ParameterFlag, r.flag) << std::hex << r.value;
    EXPECT_EQ(style->Slant, 0.0);
  }
}

TEST(TextAnnotationReader, AngleWithoutValueAndTextWithoutRichText) {
  TextModel m;
  // The attribute exists but carries no value, which makes the whole call fail with 13. Leaving
  // the attribute out is no error, as the parameter flag test shows, and a value of the wrong kind
  // reads as 0.0 below.
  SpecModel::Attribute(m.drawing, "AnnAngle", nullptr);
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  EXPECT_EQ(m.Make()->GetText(&info, &style), 13);
  EXPECT_EQ(style, nullptr);

  TextModel bare;
  SpecModel::Property(bare.feature, "TPSDisplayParallelOnScreen", 1);
  SpecModel::Reals(bare.drawing, "AnnPositionX", {1.5});
  SpecModel::Reals(bare.drawing, "AnnPositionY", {2.5});
  SpecModel::Ints(bare.drawing, "AnnAngle", {4});  // not doubles: 0.0
  SpecModel::Reals(bare.drawing, "WrappingWidth", {8.0});
  SpecModel::Strings(bare.drawing, "RTFString", {});  // empty: no rich text
  // Success does not promise a style: without rich text the call answers 1 with a null style and
  // null texts, while position, angle and width are still filled in. Callers must test the
  // pointers, not just the status.
  ASSERT_EQ(bare.Make()->GetText(&info, &style), 1);
  EXPECT_EQ(style, nullptr);
  EXPECT_EQ(info.Text, nullptr);
  EXPECT_EQ(info.Attributes, nullptr);
  EXPECT_EQ(info.FormattedText, nullptr);
  EXPECT_EQ(info.ParallelToScreen, 1);
  EXPECT_EQ(info.PositionX, 1.5);
  EXPECT_EQ(info.PositionY, 2.5);
  EXPECT_EQ(info.Angle, 0.0);
  EXPECT_EQ(info.WrappingWidth, 8.0);
}

TEST(TextAnnotationReader, FrameDefaults) {
  TextModel m;
  CC5TPSTextFrame f;
  // Without a "GlobalTextFrame" the descriptor is reset to 0. This differs from a frame object
  // that lacks "DescriptNo", which leaves the caller's value standing.
  f.FrameDescriptor = 5;
  ASSERT_EQ(m.Make()->GetTextFrame(&f), 1);
  EXPECT_EQ(f.AnchorUnits, 1);
  EXPECT_EQ(f.AnchorTens, 0);
  EXPECT_EQ(f.FrameDescriptor, 0);
  EXPECT_EQ(f.LineSpacing, 0.0);
  EXPECT_EQ(f.OrientationReference, 0);
  EXPECT_EQ(f.AnchorLeaderDelta, 0);
  EXPECT_EQ(f.FrameFlag, 1);
  EXPECT_EQ(f.DisplayMode, 0);
  EXPECT_EQ(f.Justification, 1);
  EXPECT_EQ(f.SubscriptOffset, 0.2772);
  EXPECT_EQ(f.SubscriptSize, 0.604);
  EXPECT_EQ(f.SuperscriptOffset, 0.725);
  EXPECT_EQ(f.SuperscriptSize, 0.604);
}

TEST(TextAnnotationReader, FrameAttributes) {
  TextModel m;
  CC5SpecObject* frame = m.p.drawing.Feature(1031, 15, 30, m.drawing);
  // The descriptor sits on the separate frame object, which the drawing annotation links to, and
  // the first integer is the one that counts.
  SpecModel::Ints(frame, "DescriptNo", {6, 1});
  SpecModel::Objects(m.drawing, "GlobalTextFrame", {frame});
  SpecModel::Ints(m.drawing, "AnchorPos", {23});
  // Bytes 2 to 4 are the colour (10, 20, 30), byte 5 is the line type and byte 6 the thickness.
  // The two leading bytes and the last one do not show in the result.
  SpecModel::Record(m.drawing, "VPLine", {0, 0, 10, 20, 30, 5, 3, 9});
  SpecModel::Reals(m.drawing, "LineSpacing", {1.25});
  SpecModel::Ints(m.drawing, "OrientationReference", {2});
  SpecModel::Reals(m.drawing, "AnchorLeaderDelta", {1.0, 2.0});
  SpecModel::Reals(m.drawing, "SubOffset", {0.1});
  SpecModel::Reals(m.drawing, "SubSize", {0.2});
  SpecModel::Reals(m.drawing, "SupOffset", {0.3});
  SpecModel::Reals(m.drawing, "SupSize", {0.4});
  CC5TPSTextFrame f;
  ASSERT_EQ(m.Make()->GetTextFrame(&f), 1);
  EXPECT_EQ(f.FrameDescriptor, 6);
  EXPECT_EQ(f.AnchorTens, 2);
  EXPECT_EQ(f.AnchorUnits, 3);
  EXPECT_EQ(f.Color[0], 10);
  EXPECT_EQ(f.Color[1], 20);
  EXPECT_EQ(f.Color[2], 30);
  EXPECT_EQ(f.LineType, 5);
  EXPECT_EQ(f.LineThickness, 3);
  EXPECT_EQ(f.LineSpacing, 1.25);
  EXPECT_EQ(f.OrientationReference, 2);
  EXPECT_EQ(f.AnchorLeaderDelta, 1);
  EXPECT_EQ(f.SubscriptOffset, 0.1);
  EXPECT_EQ(f.SubscriptSize, 0.2);
  EXPECT_EQ(f.SuperscriptOffset, 0.3);
  EXPECT_EQ(f.SuperscriptSize, 0.4);
}

TEST(TextAnnotationReader, FrameAnchorLineAndDescriptorRows) {
  // "AnchorPos": tens and units truncated toward zero; not integers: 0.
  const struct {
    int value;
    bool ints;
    int tens, units;
  } anchors[] = {{23, true, 2, 3}, {7, true, 0, 7}, {-23, true, -2, -3}, {23, false, 0, 0}};
  // Division and remainder both keep the sign, so -23 splits into -2 and -3.
  for (const auto& a : anchors) {
    TextModel m;
    if (a.ints) {
      SpecModel::Ints(m.drawing, "AnchorPos", {a.value});
    } else {
      // A value of the wrong kind gives 0 and 0, which is not the same as an absent attribute:
      // that one keeps the default of 0 tens and 1 unit.
      SpecModel::Reals(m.drawing, "AnchorPos", {23.0});
    }
    CC5TPSTextFrame f;
    m.Make()->GetTextFrame(&f);
    EXPECT_EQ(f.AnchorTens, a.tens) << a.value;
    EXPECT_EQ(f.AnchorUnits, a.units) << a.value;
  }
  // "VPLine" records of 0 to 7 bytes.
  const struct {
    std::vector<std::uint8_t> bytes;
    int red, green, blue, type, thickness;
  } lines[] = {
      {{}, 255, 255, 255, 1, 1},
      {{1, 2, 3, 4}, 255, 255, 255, 1, 1},
      {{1, 2, 3, 4, 5}, 3, 4, 5, 1, 1},
      {{1, 2, 3, 4, 5, 6}, 3, 4, 5, 6, 1},
      {{1, 2, 3, 4, 5, 6, 7}, 3, 4, 5, 6, 7},
  };
  // The colour is taken whole or not at all. Four bytes already contain two of its three parts but
  // still give white; the fifth byte completes it. The type then needs a sixth byte and the
  // thickness a seventh, each falling back to 1 on its own.
  for (const auto& l : lines) {
    TextModel m;
    SpecModel::Record(m.drawing, "VPLine", l.bytes);
    CC5TPSTextFrame f;
    m.Make()->GetTextFrame(&f);
    const std::string at = std::to_string(l.bytes.size()) + " bytes";
    EXPECT_EQ(f.Color[0], l.red) << at;
    EXPECT_EQ(f.Color[1], l.green) << at;
    EXPECT_EQ(f.Color[2], l.blue) << at;
    EXPECT_EQ(f.LineType, l.type) << at;
    EXPECT_EQ(f.LineThickness, l.thickness) << at;
  }
  // "GlobalTextFrame": without "DescriptNo" the descriptor stays as it was.
  for (int form = 0; form < 3; ++form) {
    TextModel m;
    CC5SpecObject* frame = m.p.drawing.Feature(1031, 15, 30, m.drawing);
    SpecModel::Objects(m.drawing, "GlobalTextFrame", {frame});
    // Form 0 has no "DescriptNo" and keeps the 44. Doubles (form 1) and an empty integer list
    // (form 2) count as present but unusable and give 0.
    if (form == 1) SpecModel::Reals(frame, "DescriptNo", {6.0});
    if (form == 2) SpecModel::Ints(frame, "DescriptNo", {});
    CC5TPSTextFrame f;
    f.FrameDescriptor = 44;
    m.Make()->GetTextFrame(&f);
    EXPECT_EQ(f.FrameDescriptor, form == 0 ? 44 : 0) << form;
  }
  // "AnchorLeaderDelta": exactly two doubles, the second above the first.
  const struct {
    // The arrays behind these lists live as long as the table only because it is initialized in
    // place with braces. Lists copied in from temporaries would dangle.
    std::initializer_list<double> values;
    int delta;
  } deltas[] = {{{1.0, 2.0}, 1}, {{2.0, 1.0}, 0}, {{2.0, 2.0}, 0}, {{1.0, 2.0, 3.0}, 0}, {{1.0}, 0}};
  for (const auto& d : deltas) {
    TextModel m;
    SpecModel::Reals(m.drawing, "AnchorLeaderDelta", d.values);
    CC5TPSTextFrame f;
    f.AnchorLeaderDelta = 9;
    m.Make()->GetTextFrame(&f);
    EXPECT_EQ(f.AnchorLeaderDelta, d.delta) << d.values.size();
  }
}

// "TextGlobalParameter" and "DisplayModeTextBox": justification from byte 0,
// the frame flag from byte 3 AND 5, the display mode from the box or byte 3.
TEST(TextAnnotationReader, JustificationFrameFlagAndDisplayMode) {
  // Byte 0 gives the justification: 1 reads as 2, 3 as 3, and the other values tried as 1. The
  // frame flag is set when byte 3 AND 5 equals 4, so 0x44 and 0x64 set it, while 0x05 gives 5 and
  // 0x00 gives 0, which do not. An absent attribute counts as set.
  const struct {
    // Wider than the 32-bit attribute, so that -1 can mean absent without taking up one of its bit
    // patterns.
    std::int64_t global;  // -1: absent
    int box;              // -1: absent
    // With no box, byte 3 decides the display mode: 0x04 gives 0, 0x44 gives 1 and 0x64 gives 2. A
    // box value replaces that result: 3 gives 1, 4 gives 2, and 1 or 7 gives 0, even where byte 3
    // alone would give 1 or 2.
    int justification, frameFlag, displayMode;
  } rows[] = {
      {-1, -1, 1, 1, 0},
      {0x04000001, -1, 2, 1, 0},
      {255, -1, 1, 0, 0},
      {0x00000003, -1, 3, 0, 0},
      {0x00000002, -1, 1, 0, 0},
      {0x44000000, -1, 1, 1, 1},
      {0x64000003, -1, 3, 1, 2},
      {0x05000000, -1, 1, 0, 0},
      {0x64000000, 3, 1, 1, 1},
      {0x64000000, 1, 1, 1, 0},
      {0x04000000, 4, 1, 1, 2},
      {-1, 4, 1, 1, 2},
      {-1, 7, 1, 1, 0},
      {0x44000000, 7, 1, 1, 0},
  };
  for (const auto& r : rows) {
    TextModel m;
    if (r.global >= 0) SpecModel::Ints(m.drawing, "TextGlobalParameter", {static_cast<std::int32_t>(r.global)});
    if (r.box >= 0) SpecModel::Ints(m.drawing, "DisplayModeTextBox", {r.box});
    CC5TPSTextFrame f;
    ASSERT_EQ(m.Make()->GetTextFrame(&f), 1);
    const std::string at = std::to_string(r.global) + "/" + std::to_string(r.box);
    EXPECT_EQ(f.Justification, r.justification) << at;
    EXPECT_EQ(f.FrameFlag, r.frameFlag) << at;
    EXPECT_EQ(f.DisplayMode, r.displayMode) << at;
  }
}

TEST(TextAnnotationReader, LeadersAndLeaderStandard) {
  TextModel m;
  CC5SpecObject* first = m.p.drawing.Feature(1040, 15, 20, m.drawing, "DrwLeader");
  // An object of another type in the list is still counted, so the count is 2 although only one
  // leader can be fetched.
  CC5SpecObject* other = m.p.drawing.Feature(1041, 15, 20, m.drawing, "NotALeader");
  SpecModel::Objects(m.drawing, "LeaderList", {first, other});
  SpecModel::Ints(m.drawing, "LeaderStd", {0});
  auto text = m.Make();
  std::int32_t n = -1;
  EXPECT_EQ(text->GetLeaderCount(&n), 1);
  EXPECT_EQ(n, 2);
  const struct {
    // Status 3 marks an index outside the list at either end, and 7 an entry that exists but is no
    // leader. Code that loops up to the count has to check each status.
    int index, status;
  } rows[] = {{-1, 3}, {0, 1}, {1, 7}, {2, 3}};
  for (const auto& r : rows) {
    // The pointer starts out non-null to show that each refused call clears it. The delete below
    // relies on that.
    CC5TPSLeader* leader = reinterpret_cast<CC5TPSLeader*>(&m);
    EXPECT_EQ(text->GetLeader(&leader, r.index), r.status) << r.index;
    EXPECT_EQ(leader != nullptr, r.status == 1) << r.index;
    delete leader;
  }
  std::uint8_t s = 9;
  EXPECT_EQ(text->GetLeaderStd(&s), 1);
  EXPECT_EQ(s, 0);

  TextModel none;
  SpecModel::Ints(none.drawing, "LeaderList", {1});  // not objects: no leaders
  SpecModel::Ints(none.drawing, "LeaderStd", {3});
  auto bare = none.Make();
  // A list of the wrong kind is a valid answer of zero leaders with status 1, unlike the status 4
  // given when there is no drawing annotation.
  EXPECT_EQ(bare->GetLeaderCount(&n), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(bare->GetLeaderStd(&s), 1);
  // The stored 3 reads as 1, while the stored 0 above stays 0.
  EXPECT_EQ(s, 1);
}

TEST(TextAnnotationReader, ShownLayerViewAndViewAxis) {
  TextModel m;
  CC5SpecObject* view = m.p.features.DataObject(20, "CATTPSView", "83ac740f150011d4949b0004ac96129fProjView.1");
  // The text has no direct link to its annotation view. They meet at drawing view 100: the text's
  // drawing annotation lies below it, and this block names it. Without such a block GetView
  // answers 4, as checked further down.
  SpecModel::Block(view, "ViewBloc", LinkTags({100}));
  CC5SpecObject* axis = m.p.drawing.Feature(105, 12, 11, m.view);
  SpecModel::Objects(m.view, "AbsoluteAxis", {axis});
  // Twelve values are stored, but the view axis is the first nine, so the result runs from 1 to 9.
  SpecModel::Reals(axis, "DataBloc", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  auto text = m.Make();
  std::int32_t shown = -1, layer = 5;
  EXPECT_EQ(text->IsShown(&shown), 1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(text->GetLayer(&layer), 1);
  CC5TPSShape* shape = nullptr;
  ASSERT_EQ(text->GetView(&shape), 1);
  std::unique_ptr<CC5TPSShape> owned(shape);
  std::int32_t id = 0;
  shape->GetId(&id);
  EXPECT_EQ(id, 20);
  EXPECT_NE(dynamic_cast<CC5TPSProjectedView*>(shape), nullptr);
  double a[9];
  EXPECT_EQ(text->GetViewAxis(a), 1);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], i + 1.0);

  TextModel hidden;
  // Visibility is read from the drawing annotation, so that is the object to hide, not the text
  // feature.
  SpecModel::Hide(hidden.drawing);
  EXPECT_EQ(hidden.Make()->IsShown(&shown), 1);
  EXPECT_EQ(shown, 0);
  // No annotation view on the drawing view.
  EXPECT_EQ(hidden.Make()->GetView(&shape), 4);
  // The pointer still held the view fetched earlier, so this shows that a failed call clears it.
  // The earlier view is not leaked, because the unique_ptr above owns it.
  EXPECT_EQ(shape, nullptr);
  // An axis of another type or a dress-up of another type: zeros and 1.
  CC5SpecObject* wrong = hidden.p.drawing.Feature(105, 12, 12, hidden.view);
  SpecModel::Objects(hidden.view, "AbsoluteAxis", {wrong});
  SpecModel::Reals(wrong, "DataBloc", {1, 2, 3});
  // Spoils the first value, so the zero expected below must have been written by the call.
  a[0] = 9;
  EXPECT_EQ(hidden.Make()->GetViewAxis(a), 1);
  EXPECT_EQ(a[0], 0.0);
  TextModel loose;
  // Without a parent there is no way up to a view and the answer is 4. A parent of the wrong type,
  // tried next, answers 1 instead, so that status alone does not prove that an axis was found.
  CC5SpecObject::SetOwner(loose.drawing, nullptr);
  EXPECT_EQ(loose.Make()->GetViewAxis(a), 4);
  CC5SpecObject::SetOwner(loose.drawing, loose.view);  // the view is no dress-up
  EXPECT_EQ(loose.Make()->GetViewAxis(a), 1);
}

TEST(TextAnnotationReader, SurfacesAndGeometryWithoutComponents) {
  TextModel m;
  auto text = m.Make();
  std::int32_t n = 5;
  // No "TTRSBloc": the collection answers -1.
  EXPECT_EQ(text->GetSurfaceCount(&n, 0), 0);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(text->GetSurfaceCount(&n, 1), 0);
  CC5UserSurface* surface = nullptr;
  EXPECT_EQ(text->GetSurface(0, &surface), 0);
  EXPECT_EQ(surface, nullptr);
  CC5Entity* entity = nullptr;
  EXPECT_EQ(text->GetGeometry(0, &entity), 0);
  EXPECT_EQ(entity, nullptr);
}

// A rich text cut at every length still reads: the text and formatted text
// come out of whatever the cut leaves, never past it.
TEST(TextAnnotationReader, RichTextCutAtEveryLength) {
  // The sample mixes font and colour tables, nested groups, a named symbol, a bordered piece and a
  // hex escape, so the cuts fall inside each kind of construct and leave open groups, half control
  // words and half escapes.
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f2SYM2;}}{\\colortbl\\red9\\green8\\blue7;}"
      "{\\ql\\b\\f0\\cf0 Hello\\par}{\\ql\\i World \\symb <DIAMETER>}\\chbrdr\\brdrs{X}\\'B0}";
  for (std::size_t n = 1; n <= rtf.size(); ++n) {
    const std::string cut = rtf.substr(0, n);
    TextModel m;
    SpecModel::Strings(m.drawing, "RTFString", {cut.c_str()});
    CC5TPSTextInfo info;
    CC5TPSTextStyle* style = nullptr;
    ASSERT_EQ(m.Make()->GetText(&info, &style), 1) << n;
    delete style;
    // The raw text may be missing when a cut leaves no characters, but the formatted text must
    // always be there. When there is raw text, it has exactly one flag for each character.
    if (info.Text != nullptr) {
      ASSERT_NE(info.Attributes, nullptr);
      EXPECT_EQ(std::strlen(info.Text), std::strlen(info.Attributes)) << n;
    }
    ASSERT_NE(info.FormattedText, nullptr) << n;
    Text plain;
    // The results are not compared from here on. The calls are made so that the readers walk
    // whatever the cut left behind.
    info.FormattedText->GetPlainText(&plain.p);
    int count = 0;
    CC5RtfRunRecord* runs = nullptr;
    info.FormattedText->GetRuns(&count, &runs);
    CC5FreeRunRecords(runs, count);
  }
}

}  // namespace

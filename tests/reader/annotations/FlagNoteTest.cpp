// Flag notes read from feature models built object by object: names, the
// hyperlinks of "FlagNoteBloc" (254, unknown ids, "CATUnloadable", more than a
// hundred), the "TextBloc" string, and where the flag note answers otherwise
// than a text (13 and 16 in GetText, the frame's rules and "AnchorPos" -13).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "reader/annotations/CC5TPSFlagNoteInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"
#include "tests/reader/annotations/DocPropFixture.h"

using annot_test::IntsOf;
using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

// Null becomes the word "(null)", because building a std::string from a null pointer is undefined.
// TextBlocString passes both sides of its comparison through here, so a null result and an
// expected null compare equal.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// A flag note (30) whose "AnnotBloc" links to its drawing annotation (1030)
// in a dress-up (101) of a drawing view (100).
struct FlagModel {
  // The drawing annotation 1030 is created in every case; the annot argument only decides what the
  // note's block links to. An empty BlockData, or the tag 1030 given twice, yields a note that
  // answers 4 where a drawing annotation is needed.
  explicit FlagModel(const char* name = nullptr, const annot_test::BlockData& annot = LinkTags({1030})) {
    view = p.drawing.Feature(100, 15, 16, nullptr, "View");
    dressUp = p.drawing.Feature(101, 15, 13, view, "DrwDressUp");
    drawing = p.drawing.Feature(1030, 15, 191, dressUp);
    feature = p.features.DataObject(30, "CATTPSFlagNote", name);
    SpecModel::Block(feature, "AnnotBloc", annot);
  }
  // The factory returns a general shape, so the cast gives null when the feature does not come out
  // as a flag note. Each call builds a new note that the caller owns.
  std::unique_ptr<CC5TPSFlagNote> Make() {
    return std::unique_ptr<CC5TPSFlagNote>(
        dynamic_cast<CC5TPSFlagNote*>(CC5TPSCreateAnnotation(feature, p.Context())));
  }
  PartModel p;
  // Raw pointers to objects made through p, kept so that a test can add blocks and attributes to
  // them before it calls Make.
  CC5SpecObject *view, *dressUp, *drawing, *feature;
};

TEST(FlagNoteReader, TypeIdAndNames) {
  // A known 32-character identifier turns into "Flag Note" and keeps a suffix such as ".2". The
  // third name is the same identifier one character short and the fourth is a different one of
  // full length; both come back unchanged.
  const struct {
    const char* name;
    const char* display;
  } rows[] = {
      {"75a60f98400611d3a92c006094b99c4b.2", "Flag Note.2"},
      {"75a60f98400611d3a92c006094b99c4b", "Flag Note"},
      {"75a60f98400611d3a92c006094b99c4", "75a60f98400611d3a92c006094b99c4"},
      {"f4a2d3943ddc11d3a929006094b99c4b.2", "f4a2d3943ddc11d3a929006094b99c4b.2"},
  };
  for (const auto& r : rows) {
    FlagModel m(r.name);
    auto note = m.Make();
    ASSERT_NE(note, nullptr);
    Text out;
    EXPECT_EQ(note->GetName(&out.p), 1);
    EXPECT_EQ(Str(out.p), r.display);
  }
  // A feature without a name still answers its type and its id, which is the tag 30 given by the
  // fixture; only GetName reports 4.
  FlagModel m;
  auto note = m.Make();
  std::int32_t type = 0, id = 0;
  EXPECT_EQ(note->GetType(&type), 1);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(note->GetId(&id), 1);
  EXPECT_EQ(id, 30);
  Text out;
  EXPECT_EQ(note->GetName(&out.p), 4);
}

// 254, an id the properties do not list, a "CATUnloadable" literal and a
// literal with a path: one hyperlink, the path.
TEST(FlagNoteReader, HyperlinksPassOverTheFilteredIds) {
  // Installed before the properties are read and kept to the end of the test, so the literals
  // decode to their stored text whichever call does the decoding. The destructor puts the previous
  // decoder back.
  annot_test::StoredTextDecoding decoding;
  FlagModel m;
  m.p.part.SetDocProp(
      annot_test::DocPropBytes("C:\\saved\\P.CATPart", {{3, "CATUnloadable"}, {5, "http://example.org/a"}}).Read());
  // If the stream were not accepted, a wrong count below would say nothing about the filtering, so
  // the test stops here.
  ASSERT_EQ(CC5DocProp::GetStatus(m.p.part.GetDocProp()), 1);
  // Indexes count the links that are kept, not positions in the block: id 5 stands fourth here and
  // is handed out as hyperlink 0.
  SpecModel::Block(m.feature, "FlagNoteBloc", IntsOf({254, 9, 3, 5}));
  auto note = m.Make();
  std::int32_t count = -1;
  EXPECT_EQ(note->GetHyperlinkCount(&count), 1);
  EXPECT_EQ(count, 1);
  const char* link = nullptr;
  EXPECT_EQ(note->GetHyperlink(&link, 0), 1);
  EXPECT_EQ(Str(link), "http://example.org/a");
  // With one link, 1 is the first index past the end; -1 and the largest 32-bit value cover both
  // extremes. The pointer is set to "x" before each call to prove that a refused index writes
  // null.
  const int indexes[] = {1, -1, 0x7FFFFFFF};
  for (int index : indexes) {
    link = "x";
    EXPECT_EQ(note->GetHyperlink(&link, index), 3) << index;
    EXPECT_EQ(link, nullptr);
  }
}

// A hundred and one valid ids are all kept.
TEST(FlagNoteReader, MoreThanAHundredHyperlinks) {
  annot_test::StoredTextDecoding decoding;
  FlagModel m;
  std::vector<std::pair<int, std::string>> literals;
  std::vector<std::int32_t> ids;
  // The ids run from 10 to 110 and so stay clear of 254, which the reader filters out.
  for (int i = 0; i < 101; ++i) {
    literals.emplace_back(10 + i, "link" + std::to_string(i));
    ids.push_back(10 + i);
  }
  m.p.part.SetDocProp(annot_test::DocPropBytes("T", literals).Read());
  SpecModel::Block(m.feature, "FlagNoteBloc", IntsOf(ids));
  auto note = m.Make();
  std::int32_t count = 0;
  EXPECT_EQ(note->GetHyperlinkCount(&count), 1);
  EXPECT_EQ(count, 101);
  const char* link = nullptr;
  EXPECT_EQ(note->GetHyperlink(&link, 100), 1);
  EXPECT_EQ(Str(link), "link100");
  EXPECT_EQ(note->GetHyperlink(&link, 101), 3);
}

TEST(FlagNoteReader, HyperlinkCountWithoutBlockOrDocumentProperties) {
  FlagModel m;
  auto note = m.Make();
  // A start value of 7 shows that the query writes 0 itself.
  std::int32_t count = 7;
  EXPECT_EQ(note->GetHyperlinkCount(&count), 1);  // no "FlagNoteBloc"
  EXPECT_EQ(count, 0);
  // Built through the constructor with several null arguments instead of the factory's context.
  // The count query now answers 4 rather than 1, but it still writes 0.
  CC5TPSFlagNoteInside bare(m.feature, m.p.features.block, m.p.drawing.block, nullptr, &m.p.part, nullptr, nullptr,
                            nullptr);
  count = 7;
  EXPECT_EQ(bare.GetHyperlinkCount(&count), 4);
  EXPECT_EQ(count, 0);
  const char* link = "x";
  EXPECT_EQ(bare.GetHyperlink(&link, 0), 3);  // the count is 0
  EXPECT_EQ(link, nullptr);
}

TEST(FlagNoteReader, TextBlocString) {
  // No block, a block without strings and an empty first string all give status 1 with a null
  // text. Of several strings only the first is used, so "x" never shows up.
  const struct {
    bool block;
    std::vector<const char*> strings;
    const char* expected;
  } rows[] = {{false, {}, nullptr}, {true, {}, nullptr}, {true, {""}, nullptr}, {true, {"Note body", "x"}, "Note body"}};
  for (const auto& r : rows) {
    FlagModel m;
    if (r.block) {
      annot_test::BlockData d;
      d.strings = r.strings;
      SpecModel::Block(m.feature, "TextBloc", d);
    }
    Text out;
    // The note is a temporary that is gone at the end of this statement, so the string compared
    // afterwards must not depend on it.
    EXPECT_EQ(m.Make()->GetTextBlocString(&out.p), 1);
    EXPECT_EQ(Str(out.p), Str(r.expected));
  }
  // Even with every argument null the query has to return, with 4, instead of following the
  // missing feature.
  CC5TPSFlagNoteInside bare(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  char* out = nullptr;
  EXPECT_EQ(bare.GetTextBlocString(&out), 4);
}

// Attributes present without value answer 13; an "RTFString" list without a
// string 16; a value of another kind gives no text.
TEST(FlagNoteReader, TextAttributesWithoutValue) {
  // Each attribute goes alone onto a fresh model, so a 13 can only come from that attribute. The
  // style stays null, which leaves the caller nothing to release.
  for (const char* name : {"AnnPositionX", "AnnPositionY", "AnnAngle", "RTFString"}) {
    FlagModel m;
    SpecModel::Attribute(m.drawing, name, nullptr);
    CC5TPSTextInfo info;
    info.ParallelToScreen = 5;
    CC5TPSTextStyle* style = nullptr;
    EXPECT_EQ(m.Make()->GetText(&info, &style), 13) << name;
    EXPECT_EQ(style, nullptr);
  }
  {
    FlagModel m;
    // An empty list counts as a value, so the answer is 16 and not the 13 of an attribute that has
    // no value.
    SpecModel::Strings(m.drawing, "RTFString", {});
    CC5TPSTextInfo info;
    CC5TPSTextStyle* style = nullptr;
    EXPECT_EQ(m.Make()->GetText(&info, &style), 16);
  }
  {
    FlagModel m;
    // An integer where a string is expected is treated as no text: the call succeeds, and text and
    // style are both null.
    SpecModel::Ints(m.drawing, "RTFString", {1});
    CC5TPSTextInfo info;
    CC5TPSTextStyle* style = nullptr;
    EXPECT_EQ(m.Make()->GetText(&info, &style), 1);
    EXPECT_EQ(info.Text, nullptr);
    EXPECT_EQ(style, nullptr);
  }
  {
    FlagModel m;
    SpecModel::Strings(m.drawing, "RTFString", {"{\\b Note}"});
    // This property sits on the note's own feature, while the rich text sits on the drawing
    // annotation; GetText combines the two.
    SpecModel::Property(m.feature, "TPSDisplayParallelOnScreen", 1);
    CC5TPSTextInfo info;
    CC5TPSTextStyle* style = nullptr;
    EXPECT_EQ(m.Make()->GetText(&info, &style), 1);
    // The caller owns the style that GetText hands out.
    std::unique_ptr<CC5TPSTextStyle> owned(style);
    EXPECT_EQ(Str(info.Text), "Note");
    EXPECT_EQ(info.ParallelToScreen, 1);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->Bold, 1);
  }
  // Without drawing annotation ParallelToScreen is cleared first.
  FlagModel m(nullptr, annot_test::BlockData{});
  CC5TPSTextInfo info;
  info.ParallelToScreen = 5;
  CC5TPSTextStyle* style = nullptr;
  EXPECT_EQ(m.Make()->GetText(&info, &style), 4);
  EXPECT_EQ(info.ParallelToScreen, 0);
}

// "AnchorPos": tens rounded down and units the remainder for the flag note,
// tens truncated for the text.
TEST(FlagNoteReader, AnchorPosTensAndUnitsAgainstTheText) {
  // Worked for -13: the note rounds -1.3 down to -2 and the text cuts it to -1, while both keep
  // the remainder -3. For a negative value that is not a multiple of ten, the note's tens and
  // units therefore do not add back to the stored number. Positive values and -20 come out the
  // same in both readers.
  const struct {
    std::int32_t v;
    std::int32_t noteTens, noteUnits, textTens, textUnits;
  } rows[] = {{-13, -2, -3, -1, -3}, {23, 2, 3, 2, 3}, {-20, -2, 0, -2, 0}, {-3, -1, -3, 0, -3}, {6, 0, 6, 0, 6}};
  for (const auto& r : rows) {
    FlagModel m;
    SpecModel::Ints(m.drawing, "AnchorPos", {r.v});
    CC5TPSTextFrame frame;
    EXPECT_EQ(m.Make()->GetTextFrame(&frame), 1);
    EXPECT_EQ(frame.AnchorTens, r.noteTens) << r.v;
    EXPECT_EQ(frame.AnchorUnits, r.noteUnits) << r.v;
    CC5TPSTextFrame textFrame;
    // The text reader gets the same drawing object, so a difference in the results comes from the
    // readers and not from the data.
    EXPECT_EQ(CC5TPSReadTextFrame(m.drawing, &textFrame, false), 1);
    EXPECT_EQ(textFrame.AnchorTens, r.textTens) << r.v;
    EXPECT_EQ(textFrame.AnchorUnits, r.textUnits) << r.v;
  }
}

TEST(FlagNoteReader, FrameAttributesWithoutValueAndWithoutDrawing) {
  for (const char* name :
       {"DescriptNo", "AnchorPos", "LineSpacing", "OrientationReference", "AnchorLeaderDelta", "TextGlobalParameter"}) {
    FlagModel m;
    // "DescriptNo" is read from a separate frame feature reached through "GlobalTextFrame"; the
    // other attributes sit directly on the drawing annotation.
    if (std::string(name) == "DescriptNo") {
      CC5SpecObject* frame = m.p.drawing.Feature(1040, 15, 30, nullptr);
      SpecModel::Objects(m.drawing, "GlobalTextFrame", {frame});
      SpecModel::Attribute(frame, name, nullptr);
    } else {
      SpecModel::Attribute(m.drawing, name, nullptr);
    }
    CC5TPSTextFrame frame;
    EXPECT_EQ(m.Make()->GetTextFrame(&frame), 13) << name;
    // The text passes them over.
    CC5TPSTextFrame textFrame;
    EXPECT_EQ(CC5TPSReadTextFrame(m.drawing, &textFrame, false), 1) << name;
  }
  FlagModel m(nullptr, annot_test::BlockData{});
  CC5TPSTextFrame frame;
  frame.AnchorUnits = 7;
  frame.AnchorTens = 8;
  EXPECT_EQ(m.Make()->GetTextFrame(&frame), 4);
  EXPECT_EQ(frame.AnchorUnits, 7);  // untouched: the drawing test comes first
  EXPECT_EQ(frame.AnchorTens, 8);
}

TEST(FlagNoteReader, WithoutDrawingAnnotation) {
  // Two links are no better than none: the note does not pick one of them, and the queries that
  // need the drawing annotation answer 4.
  FlagModel m(nullptr, LinkTags({1030, 1030}));
  auto note = m.Make();
  // The start values differ from the expected ones, so the 1 and the -1 checked below must have
  // been written by the failing calls.
  std::int32_t shown = 7, layer = 0, leaders = 3;
  EXPECT_EQ(note->IsShown(&shown), 4);
  EXPECT_EQ(shown, 1);  // out 1 first
  EXPECT_EQ(note->GetLayer(&layer), 4);
  EXPECT_EQ(layer, -1);
  EXPECT_EQ(note->GetLeaderCount(&leaders), 4);
  CC5TPSShape* view = nullptr;
  EXPECT_EQ(note->GetView(&view), 4);
  double axis[9];
  EXPECT_EQ(note->GetViewAxis(axis), 4);
  // Surfaces need only the common attribute reader; geometry answers 4 without an entity.
  std::int32_t surfaces = 9;
  EXPECT_EQ(note->GetSurfaceCount(&surfaces, 0), 0);  // no "TTRSBloc": count -1
  CC5Entity* entity = nullptr;
  EXPECT_EQ(note->GetGeometry(0, &entity), 4);
  EXPECT_EQ(entity, nullptr);
}

TEST(FlagNoteReader, ShownLayerLeadersAndViewAxis) {
  FlagModel m;
  CC5SpecObject* axis = m.p.drawing.Feature(102, 12, 11);
  // The block holds twelve reals but the view axis has room for nine. Elements 0 and 8 of the
  // result match the first nine reals; 5, 6 and 7 are not part of it.
  SpecModel::Reals(axis, "DataBloc", {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7});
  SpecModel::Objects(m.view, "AbsoluteAxis", {axis});
  CC5SpecObject* leader = m.p.drawing.Feature(1031, 15, 20, m.drawing, "DrwLeader");
  SpecModel::Objects(m.drawing, "LeaderList", {leader});
  auto note = m.Make();
  std::int32_t shown = 0, count = 0;
  EXPECT_EQ(note->IsShown(&shown), 1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(note->GetLeaderCount(&count), 1);
  EXPECT_EQ(count, 1);
  CC5TPSLeader* out = nullptr;
  EXPECT_EQ(note->GetLeader(&out, 0), 1);
  EXPECT_NE(out, nullptr);
  // The leader belongs to the caller. Index 1 is then one past the single leader in the list and
  // answers 3.
  delete out;
  EXPECT_EQ(note->GetLeader(&out, 1), 3);
  double a[9];
  EXPECT_EQ(note->GetViewAxis(a), 1);
  EXPECT_EQ(a[0], 1.0);
  EXPECT_EQ(a[8], 1.0);
}

}  // namespace

// Geometrical tolerances read from feature models built object by object: the
// kind table of the feature name and the semantic flag, frame rows and boxes
// with their texts, upper and lower texts, style, text frame and its "VPLine"
// record, leader standard, leaders, view axis, dimension, auxiliary feature
// indicators and the answers without drawing annotation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "reader/annotations/CC5TPSGDTSemanticInside.h"
#include "reader/annotations/CC5TPSGeometricToleranceInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

// Lets a null string be compared like text: building a std::string from a null pointer is
// undefined, so null becomes "(null)" and mismatches still print readably.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// Builds a 32-character class id in which only the eighth character varies: 7 fixed characters, x,
// then 24 fixed ones. Id('2') + ".12" is the raw name that reads as "Flatness.12".
std::string Id(char x) { return std::string("75a60f8") + x + "400611d3a92c006094b99c4b"; }

// A tolerance feature (40) whose "AnnotBloc" links to its drawing annotation
// (1040), which lies in a dress-up (101) of a drawing view (100).
struct ToleranceModel {
  // The defaults give a readable tolerance with exactly one link to 1040; tests pass another block
  // to break that link. The name is kept as a pointer, so the caller's string must outlive the
  // model.
  explicit ToleranceModel(const char* name = nullptr, const annot_test::BlockData& annot = LinkTags({1040}),
                          const char* early = "CATTPSToleranceWithDRF") {
    view = p.drawing.Feature(100, 15, 16, nullptr, "View");
    dressUp = p.drawing.Feature(101, 15, 13, view, "DrwDressUp");
    drawing = p.drawing.Feature(1040, 15, 191, dressUp);
    feature = p.features.DataObject(40, early, name);
    SpecModel::Block(feature, "AnnotBloc", annot);
  }
  // Goes through the annotation factory, so the mapping from feature class to reader class is
  // tested too. An object of another class gives null. The reader looks attributes up when
  // queried, so tests may add some after this call; the model must stay alive meanwhile.
  std::unique_ptr<CC5TPSGeometricTolerance> Make() {
    return std::unique_ptr<CC5TPSGeometricTolerance>(
        dynamic_cast<CC5TPSGeometricTolerance*>(CC5TPSCreateAnnotation(feature, p.Context())));
  }
  PartModel p;
  // Objects made in the documents of p, not released here. Tests use them to hang further
  // attributes on the view, the drawing annotation or the feature.
  CC5SpecObject *view, *dressUp, *drawing, *feature;
};

// Owns the two strings that a Get...String call hands out. They are released with free, not
// delete. Use a new Pair for each successful call, because a second one would overwrite the
// pointers, and do not copy it, or both copies would free the same strings.
struct Pair {
  ~Pair() {
    std::free(chars);
    std::free(flags);
  }
  char* chars = nullptr;
  char* flags = nullptr;
};

// Whether a formatted text was made (its plain text is the formatted-text
// reader's business); the text is released.
bool Made(CC5TPSFormattedText* text) {
  // The answer is taken before the release. Null is accepted, so the result of a refused call can
  // be passed as well.
  const bool made = text != nullptr;
  delete text;
  return made;
}

// Runs each raw name through GetName, which also sets the tolerance type and the semantic flag,
// then checks that the semantic queries agree with them.
TEST(GeometricToleranceReader, NameTableTypeAndSemanticFlag) {
  // A null display means that the raw name must come back unchanged. Semantic -1 means not
  // derived, 0 a known kind without semantics, 1 a semantic one. The names are std::string so that
  // their characters live as long as the models that point to them.
  const struct {
    std::string name;
    const char* display;
    std::int32_t type;
    std::int32_t semantic;
  } rows[] = {
      {"10bdbb707a3611d3a93f006094b99c4b.4", "Position surfacic profile.4", 15, 1},
      {"10bdbb717a3611d3a93f006094b99c4b.5", "Position linear profile.5", 14, 1},
      {Id('0') + ".1", "Geometrical Tolerance.1", 0, 0},
      {Id('1') + ".1", "Straightness.1", 1, 1},
      {Id('2') + ".12", "Flatness.12", 3, 1},
      {Id('3') + ".1", "Circularity.1", 4, 1},
      {Id('4') + ".1", "Cylindricity.1", 5, 1},
      {Id('5') + ".1", "Profile tolerance of any line.1", 6, 1},
      {Id('6') + ".1", "Profile tolerance of any surface.1", 7, 1},
      {Id('7') + ".3", "Pattern location.3", 0, 0},
      {Id('8') + ".1", "Parallelism.1", 8, 1},
      {Id('9') + ".1", "Perpendicularity.1", 9, 1},
      {Id('a') + ".1", "Angularity.1", 10, 1},
      {Id('b') + ".1", "Position.1", 11, 1},
      {Id('c') + ".1", "Concentricity.1", 12, 1},
      {Id('d') + ".1", "Symmetry.1", 13, 1},
      {Id('e') + ".1", "Total runout.1", 16, 1},
      {Id('f') + ".1", "Circular runout.1", 17, 1},
      // Without suffix, and the suffix taken from the last ".".
      {Id('b'), "Position", 11, 1},
      {Id('9') + "X.2.7", "Perpendicularity.7", 9, 1},
      // Fewer than 32 characters, an unknown or upper-case eighth character,
      // another class id: the name unchanged, nothing derived.
      {Id('b').substr(0, 31), nullptr, 0, -1},
      {Id('g') + ".1", nullptr, 0, -1},
      {Id('B') + ".1", nullptr, 0, -1},
      {"75a60f9a400611d3a92c006094b99c4b.1", nullptr, 0, -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ToleranceModel m(r.name.c_str());
    auto t = m.Make();
    ASSERT_NE(t, nullptr);
    auto* inside = dynamic_cast<CC5TPSGeometricToleranceInside*>(t.get());
    // The flag is still -1 after construction; the name is first decoded on demand, by GetName
    // below.
    EXPECT_EQ(inside->GetSemanticFlag(), -1);
    Text out;
    EXPECT_EQ(t->GetName(&out.p), 1);
    EXPECT_EQ(Str(out.p), r.display != nullptr ? r.display : r.name);
    EXPECT_EQ(inside->GetSemanticFlag(), r.semantic);
    EXPECT_EQ(inside->GetToleranceType(), r.type);
    // 9 is neither possible answer, so the check below proves that the output is written even when
    // the status is 0.
    std::uint8_t semantic = 9;
    // The flags 0 and -1 look the same from here: both give status 0 and the value 0.
    EXPECT_EQ(t->IsSemantic(&semantic), r.semantic == 1 ? 1 : 0);
    EXPECT_EQ(semantic, r.semantic == 1 ? 1 : 0);
    CC5TPSGDTSemantic* gdt = nullptr;
    EXPECT_EQ(t->GetSemantic(&gdt), r.semantic == 1 ? 1 : 0);
    // The semantic object belongs to the caller. It is null in the rows that are not semantic,
    // which unique_ptr accepts.
    std::unique_ptr<CC5TPSGDTSemantic> owned(gdt);
    EXPECT_EQ(gdt != nullptr, r.semantic == 1);
    if (gdt != nullptr) {
      std::int32_t type = -1;
      EXPECT_EQ(gdt->GetToleranceType(&type), 1);
      EXPECT_EQ(type, r.type);
    }
  }
  // Semantic queries derive the name first.
  const std::string flatness = Id('2') + ".1";  // names are not copied
  ToleranceModel m(flatness.c_str());
  auto t = m.Make();
  std::uint8_t semantic = 0;
  // No GetName call comes before this one, so the answer 1 and the type 3 below show that
  // IsSemantic decodes the name itself.
  EXPECT_EQ(t->IsSemantic(&semantic), 1);
  EXPECT_EQ(dynamic_cast<CC5TPSGeometricToleranceInside*>(t.get())->GetToleranceType(), 3);
  std::int32_t type = 0, id = 0;
  EXPECT_EQ(t->GetType(&type), 1);
  // This is the type of the annotation as a whole, not the kind of tolerance, which is 3 for this
  // flatness.
  EXPECT_EQ(type, 7);
  EXPECT_EQ(t->GetId(&id), 1);
  EXPECT_EQ(id, 40);
  // Each of the three feature classes is a tolerance.
  for (const char* early : {"CATTPSNonSemanticGDT", "CATTPSToleranceWithDRF", "CATTPSToleranceWithoutDRF"}) {
    ToleranceModel k(nullptr, LinkTags({1040}), early);
    auto made = k.Make();
    ASSERT_NE(made, nullptr) << early;
    Text none;
    // A feature without a name gives 4, unlike an unrecognised name, which gives 1 and is returned
    // as it stands.
    EXPECT_EQ(made->GetName(&none.p), 4);
  }
}

// "BoxNumber" (2, 3) with five strings: row 2 box 0 is string 2, box 2 string 4.
TEST(GeometricToleranceReader, RowsAndBoxes) {
  ToleranceModel m;
  // One value per row, each the number of strings that the row takes from the flat "StringList".
  // Row 1 takes strings 0 and 1, row 2 takes 2 to 4, so a row starts at the sum of the values
  // before it.
  SpecModel::Ints(m.drawing, "BoxNumber", {2, 3});
  // Box texts are rich texts; their plain text is the box string.
  SpecModel::Strings(m.drawing, "StringList", {"{s0}", "{s1}", "{s2}", "{s3}", "{s4}"});
  SpecModel::Ints(m.drawing, "ToleranceType", {11});
  auto t = m.Make();
  std::int32_t rows = 0, boxes = 0, type = 0;
  EXPECT_EQ(t->GetRowCount(&rows), 1);
  EXPECT_EQ(rows, 2);
  // The count leaves out box 0 and is therefore the "BoxNumber" value less one: 2 gives 1 and 3
  // gives 2. Rows count from 1, so 0 and 3 are refused with 3.
  EXPECT_EQ(t->GetBoxCount(1, &boxes), 1);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(t->GetBoxCount(2, &boxes), 1);
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(t->GetBoxCount(3, &boxes), 3);
  EXPECT_EQ(t->GetBoxCount(0, &boxes), 3);
  EXPECT_EQ(t->GetRowToleranceType(1, &type), 1);
  EXPECT_EQ(type, 11);
  EXPECT_EQ(t->GetRowToleranceType(2, &type), 1);
  EXPECT_EQ(type, -1);  // fewer values than rows
  EXPECT_EQ(t->GetRowToleranceType(3, &type), 3);
  // Valid boxes run from 0 up to and including the box count. Row 1 box 2 is refused although
  // string 2 exists, because that string belongs to row 2; the limit is the row, not the list.
  const struct {
    int row, box, status;
    const char* text;
  } cases[] = {
      {1, 0, 1, "s0"}, {1, 1, 1, "s1"}, {2, 0, 1, "s2"}, {2, 1, 1, "s3"}, {2, 2, 1, "s4"},
      {1, 2, 3, nullptr}, {2, 3, 3, nullptr}, {2, -1, 3, nullptr}, {3, 0, 3, nullptr}, {0, 0, 3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.box));
    CC5TPSFormattedText* text = nullptr;
    EXPECT_EQ(t->GetBoxText(c.row, c.box, &text), c.status);
    EXPECT_EQ(Made(text), c.text != nullptr);
    Pair pair;
    // The string form must agree with the text form in status. On refusal both pointers stay null,
    // which Str turns into "(null)" on both sides of the comparison.
    EXPECT_EQ(t->GetBoxString(c.row, c.box, &pair.chars, &pair.flags), c.status);
    EXPECT_EQ(Str(pair.chars), Str(c.text));
    EXPECT_EQ(Str(pair.flags), c.text != nullptr ? "00" : "(null)");
  }
}

TEST(GeometricToleranceReader, RowWithoutBoxesAndMissingLists) {
  {
    // A "BoxNumber" of 0 answers 1 with nothing; box count -1.
    ToleranceModel m;
    // The empty row takes no strings, so row 2 starts at string 0 and its box 1 is "{b}". The
    // count of row 1 is 0 - 1 = -1, and its box 0 is not an error but an answer without text.
    SpecModel::Ints(m.drawing, "BoxNumber", {0, 2});
    SpecModel::Strings(m.drawing, "StringList", {"{a}", "{b}"});
    auto t = m.Make();
    std::int32_t boxes = 0;
    EXPECT_EQ(t->GetBoxCount(1, &boxes), 1);
    EXPECT_EQ(boxes, -1);
    CC5TPSFormattedText* text = nullptr;
    EXPECT_EQ(t->GetBoxText(1, 0, &text), 1);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(t->GetBoxText(2, 1, &text), 1);
    EXPECT_TRUE(Made(text));
  }
  {
    // Without "BoxNumber": no rows; without "StringList": 0; strings out of the list: 1.
    ToleranceModel m;
    auto t = m.Make();
    // The start values differ from the expected results, so a row count of 0 must have been
    // written by the call.
    std::int32_t rows = 7, type = 5;
    EXPECT_EQ(t->GetRowCount(&rows), 1);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(t->GetRowToleranceType(1, &type), 3);
    ToleranceModel n;
    SpecModel::Ints(n.drawing, "BoxNumber", {3});
    auto u = n.Make();
    CC5TPSFormattedText* text = nullptr;
    // The box is valid for the row, so the status 0 comes from the missing list and not from the
    // range check.
    EXPECT_EQ(u->GetBoxText(1, 0, &text), 0);
    EXPECT_EQ(u->GetRowToleranceType(1, &type), 1);
    // A missing "ToleranceType" gives 0, whereas a list that is too short for the row gives -1 in
    // the test above. Both have status 1.
    EXPECT_EQ(type, 0);
    // Added after the reader was made, and seen by it. Box 2 passes the row check with "BoxNumber"
    // 3, but the list ends at string 0, so the answer is 1 without a text.
    SpecModel::Strings(n.drawing, "StringList", {"x"});
    EXPECT_EQ(u->GetBoxText(1, 2, &text), 1);
    EXPECT_EQ(text, nullptr);
    // The same attribute with reals instead of integers is refused with 0, so the stored type
    // matters as well as the presence.
    SpecModel::Reals(n.drawing, "ToleranceType", {1.0});
    EXPECT_EQ(u->GetRowToleranceType(1, &type), 0);
  }
}

TEST(GeometricToleranceReader, UpperAndLowerTextsAndStyle) {
  ToleranceModel m;
  // The only bold mark in this model. Bold being 1 below therefore shows that the style is read
  // from this text.
  SpecModel::Strings(m.drawing, "UpperText", {"{\\b UP}"});
  SpecModel::Strings(m.drawing, "LowerText", {"{6x}"});
  auto t = m.Make();
  CC5TPSFormattedText* text = nullptr;
  EXPECT_EQ(t->GetUpperText(&text), 1);
  EXPECT_TRUE(Made(text));
  EXPECT_EQ(t->GetLowerText(&text), 1);
  EXPECT_TRUE(Made(text));
  Pair upper, lower;
  EXPECT_EQ(t->GetUpperString(&upper.chars, &upper.flags), 1);
  EXPECT_EQ(Str(upper.chars), "UP");
  EXPECT_EQ(Str(upper.flags), "00");
  EXPECT_EQ(t->GetLowerString(&lower.chars, &lower.flags), 1);
  EXPECT_EQ(Str(lower.chars), "6x");
  CC5TPSTextStyle* style = nullptr;
  EXPECT_EQ(t->GetTextStyle(&style), 1);
  std::unique_ptr<CC5TPSTextStyle> owned(style);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->Bold, 1);

  // Missing attributes answer 0; lists without strings 0 above, 1 below.
  ToleranceModel e;
  auto u = e.Make();
  EXPECT_EQ(u->GetUpperText(&text), 0);
  EXPECT_EQ(u->GetLowerText(&text), 0);
  EXPECT_EQ(u->GetTextStyle(&style), 0);
  // The two cases differ in the stored value too: "UpperText" is a string list with nothing in it,
  // "LowerText" a list of integers.
  SpecModel::Strings(e.drawing, "UpperText", {});
  SpecModel::Ints(e.drawing, "LowerText", {1});
  EXPECT_EQ(u->GetUpperText(&text), 0);
  EXPECT_EQ(u->GetLowerText(&text), 1);
  // The pointer last held the address of a text released by Made, so null shows that unsuccessful
  // calls clear their output.
  EXPECT_EQ(text, nullptr);
  Pair none;
  EXPECT_EQ(u->GetUpperString(&none.chars, &none.flags), 0);
  EXPECT_EQ(u->GetLowerString(&none.chars, &none.flags), 1);
  EXPECT_EQ(none.chars, nullptr);
  EXPECT_EQ(none.flags, nullptr);
}

// "VPLine" records of 0 to 7 bytes: colour bytes 3..5, line type byte 5,
// thickness byte 6; a byte beyond the record gives 255 (colour) or 1.
TEST(GeometricToleranceReader, FrameLineRecordsOfEveryShortLength) {
  const std::vector<std::uint8_t> full = {1, 2, 3, 10, 20, 30, 7};
  // Runs up to and including the full length, so n = 0 is a record that is present but empty and n
  // = 7 has each byte.
  for (std::size_t n = 0; n <= full.size(); ++n) {
    SCOPED_TRACE(n);
    ToleranceModel m;
    SpecModel::Record(m.drawing, "VPLine", std::vector<std::uint8_t>(full.begin(), full.begin() + n));
    CC5TPSTextFrame f;
    ASSERT_EQ(m.Make()->GetTextFrame(&f), 1);
    // The colour is all or nothing. With n = 5 the bytes 10 and 20 are there, yet all three
    // components are 255, because byte 5 is missing.
    const bool colour = n >= 6;
    EXPECT_EQ(f.Color[0], colour ? 10 : 255);
    EXPECT_EQ(f.Color[1], colour ? 20 : 255);
    EXPECT_EQ(f.Color[2], colour ? 30 : 255);
    // Byte 5 serves twice, as the third colour component and as the line type, so both become 30
    // from n = 6 on. The thickness needs one byte more.
    EXPECT_EQ(f.LineType, n > 5 ? 30 : 1);
    EXPECT_EQ(f.LineThickness, n > 6 ? 7 : 1);
  }
}

TEST(GeometricToleranceReader, TextFrameAnchorAndModes) {
  ToleranceModel bare;
  CC5TPSTextFrame f;
  // Set to a value that is not the default, so that the 0 expected below proves the frame is
  // overwritten. Without any "VPLine" the colour is 0; an empty record gives 255 instead.
  f.Color[0] = 9;
  ASSERT_EQ(bare.Make()->GetTextFrame(&f), 1);
  EXPECT_EQ(f.AnchorUnits, 2);
  EXPECT_EQ(f.AnchorTens, 0);
  EXPECT_EQ(f.FrameDescriptor, 81);
  EXPECT_EQ(f.Justification, 1);
  EXPECT_EQ(f.FrameFlag, 1);
  EXPECT_EQ(f.DisplayMode, 0);
  EXPECT_EQ(f.Color[0], 0);
  EXPECT_EQ(f.SubscriptOffset, 0.0);
  EXPECT_EQ(f.LineSpacing, 0.0);
  // The units keep the sign of the remainder, but the tens round down: -13 gives -3 and -2, while
  // -10 gives 0 and -1. Ten times the tens plus the units thus does not give back a negative
  // anchor with a remainder. Box modes 3 and 4 become 1 and 2; 1 and 2 become 0.
  const struct {
    std::int32_t anchor;
    int units, tens;
    std::int32_t box;
    int mode;
  } rows[] = {{25, 5, 2, 3, 1}, {-13, -3, -2, 4, 2}, {-10, 0, -1, 1, 0}, {7, 7, 0, 2, 0}};
  for (const auto& r : rows) {
    ToleranceModel m;
    SpecModel::Ints(m.drawing, "AnchorPosition", {r.anchor});
    SpecModel::Ints(m.drawing, "DisplayModeTextBox", {r.box});
    SpecModel::Reals(m.drawing, "LineSpacing", {1.5});
    SpecModel::Ints(m.drawing, "OrientationReference", {2});
    ASSERT_EQ(m.Make()->GetTextFrame(&f), 1);
    EXPECT_EQ(f.AnchorUnits, r.units) << r.anchor;
    EXPECT_EQ(f.AnchorTens, r.tens) << r.anchor;
    EXPECT_EQ(f.DisplayMode, r.mode);
    EXPECT_EQ(f.LineSpacing, 1.5);
    EXPECT_EQ(f.OrientationReference, 2);
  }
  // Two anchor values: the default stays.
  ToleranceModel two;
  SpecModel::Ints(two.drawing, "AnchorPosition", {25, 1});
  ASSERT_EQ(two.Make()->GetTextFrame(&f), 1);
  // The frame still held 7 from the last row of the loop, so 2 shows that the default is written
  // again and that the first value, 25, is not used.
  EXPECT_EQ(f.AnchorUnits, 2);
}

TEST(GeometricToleranceReader, LeaderStandardPositionLeadersAndAxis) {
  // The values that give 1 all have bit 0x400 set, the negative one included. 0x3FF has each bit
  // below it and gives 0. A missing attribute also gives 0, with status 1.
  const struct {
    bool present;
    std::int32_t value;
    std::uint8_t out;
  } rows[] = {{false, 0, 0}, {true, 0x400, 1}, {true, 0x3FF, 0}, {true, 0x7FFFFC00, 1}, {true, -1, 1}};
  for (const auto& r : rows) {
    ToleranceModel m;
    if (r.present) SpecModel::Ints(m.drawing, "TextGlobalParameter", {r.value});
    std::uint8_t b = 9;
    EXPECT_EQ(m.Make()->GetLeaderStd(&b), 1);
    EXPECT_EQ(b, r.out) << r.value;
  }
  annot_test::BlockData annot = LinkTags({1040});
  // The third position value comes from the reals of the "AnnotBloc" link block, not from the
  // drawing annotation that holds the other three.
  annot.reals = {2.5};
  ToleranceModel m(nullptr, annot);
  // Two values are stored and the first one counts, unlike "AnchorPosition", where a second value
  // makes the reader keep its default.
  SpecModel::Reals(m.drawing, "AnnPositionX", {10.0, 3.0});
  SpecModel::Reals(m.drawing, "AnnPositionY", {-4.0});
  // Stored as an integer where a real is read, so the angle stays 0.0 while the call still answers
  // 1.
  SpecModel::Ints(m.drawing, "AnnAngle", {1});
  CC5SpecObject* leader = m.p.drawing.Feature(1041, 15, 50, m.drawing, "DrwLeader");
  SpecModel::Objects(m.drawing, "LeaderList", {leader});
  CC5SpecObject* axis = m.p.drawing.Feature(102, 12, 11);
  // The axis hangs on view 100, not on the annotation. The reader has to get from 1040 by way of
  // dress-up 101 to the view to find it.
  SpecModel::Objects(m.view, "AbsoluteAxis", {axis});
  // Twelve values are stored, and the first nine make up the view axis.
  SpecModel::Reals(axis, "DataBloc", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  auto t = m.Make();
  double pos[4];
  EXPECT_EQ(t->GetPositionAndAngle(pos), 1);
  EXPECT_EQ(pos[0], 10.0);
  EXPECT_EQ(pos[1], -4.0);
  EXPECT_EQ(pos[2], 2.5);
  EXPECT_EQ(pos[3], 0.0);
  std::int32_t n = 0;
  EXPECT_EQ(t->GetLeaderCount(&n), 1);
  EXPECT_EQ(n, 1);
  CC5TPSLeader* l = nullptr;
  // The leader belongs to the caller. Indices count from 0, so with one leader index 1 is already
  // outside.
  EXPECT_EQ(t->GetLeader(&l, 0), 1);
  EXPECT_NE(l, nullptr);
  delete l;
  EXPECT_EQ(t->GetLeader(&l, 1), 3);  // index = count
  EXPECT_EQ(t->GetLeader(&l, -1), 3);
  double a[9];
  EXPECT_EQ(t->GetViewAxis(a), 1);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], i + 1.0);
  std::int32_t shown = -1, layer = 0;
  EXPECT_EQ(t->IsShown(&shown), 1);
  // Nothing in this model sets the visibility, so shown is the default.
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(t->GetLayer(&layer), 1);
}

TEST(GeometricToleranceReader, WithoutDrawingAnnotation) {
  // Two ways to have no drawing annotation: an empty block and a block with two links. The second
  // is refused even though both links name the same existing object, since exactly one is
  // required.
  for (const auto& annot : {annot_test::BlockData{}, LinkTags({1040, 1040})}) {
    ToleranceModel m(nullptr, annot);
    auto t = m.Make();
    std::int32_t v = 77;
    EXPECT_EQ(t->IsShown(&v), 4);
    EXPECT_EQ(t->GetLayer(&v), 4);
    // The output is reset to -1 although the status is 4, so callers do not see the 77 they passed
    // in.
    EXPECT_EQ(v, -1);
    EXPECT_EQ(t->GetRowCount(&v), 4);
    EXPECT_EQ(t->GetBoxCount(1, &v), 4);
    EXPECT_EQ(t->GetRowToleranceType(1, &v), 4);
    EXPECT_EQ(t->GetLeaderCount(&v), 4);
    std::uint8_t b = 9;
    // The status is not uniform: the leader standard and the upper text answer 0 where the other
    // drawing queries answer 4.
    EXPECT_EQ(t->GetLeaderStd(&b), 0);
    CC5TPSTextFrame f;
    EXPECT_EQ(t->GetTextFrame(&f), 4);
    CC5TPSFormattedText* text = nullptr;
    EXPECT_EQ(t->GetUpperText(&text), 0);
    EXPECT_EQ(t->GetBoxText(1, 0, &text), 4);
    CC5TPSTextStyle* style = nullptr;
    EXPECT_EQ(t->GetTextStyle(&style), 4);
    CC5TPSShape* view = nullptr;
    EXPECT_EQ(t->GetView(&view), 4);
    double axis[9];
    EXPECT_EQ(t->GetViewAxis(axis), 4);
    CC5TPSAuxiliaryFeatureIndicator* aux = nullptr;
    EXPECT_EQ(t->GetAuxiliaryFeatureIndicator(1, &aux), 4);
    double pos[4];
    EXPECT_EQ(t->GetPositionAndAngle(pos), 1);  // the feature is there
  }
  // Without feature: no common attributes, 4 for the texts too.
  PartModel p;
  // Built directly, because Make needs a feature to start from. The arguments point into p, which
  // is declared first and so outlives the tolerance.
  CC5TPSGeometricToleranceInside t(nullptr, p.features.block, p.drawing.block, p.part.GetDocProp(), &p.part, nullptr,
                                   nullptr, nullptr);
  CC5TPSFormattedText* text = nullptr;
  EXPECT_EQ(t.GetUpperText(&text), 4);
  std::int32_t id = 0;
  // The id is the exception among these queries: it answers 0 and writes -1, where the others give
  // 4.
  EXPECT_EQ(t.GetId(&id), 0);
  EXPECT_EQ(id, -1);
  double pos[4];
  EXPECT_EQ(t.GetPositionAndAngle(pos), 4);
  std::int32_t n = 0;
  EXPECT_EQ(t.GetSurfaceCount(&n, 0), 4);
  CC5Entity* entity = nullptr;
  EXPECT_EQ(t.GetGeometry(0, &entity), 4);
  CC5TPSShape* dim = nullptr;
  EXPECT_EQ(t.GetDimension(&dim), 4);
  Text name;
  EXPECT_EQ(t.GetName(&name.p), 4);
}

TEST(GeometricToleranceReader, DimensionLink) {
  // The reference may lie in "DimsVisuBloc" or "DimVisuBloc". Neither 60 nor 61 exists here, yet
  // the pair gives 1 and not 4: the number of references is checked before the object is looked
  // up. The lone 99 passes that check and fails the lookup.
  const struct {
    const char* block;
    std::vector<std::int32_t> refs;
    int status;
  } rows[] = {
      {nullptr, {}, 1},          // neither block
      {"DimsVisuBloc", {}, 1},   // no reference
      {"DimVisuBloc", {0}, 1},   // tag below 1
      {"DimsVisuBloc", {60, 61}, 1},
      {"DimsVisuBloc", {99}, 4},  // no such object
  };
  for (const auto& r : rows) {
    ToleranceModel m;
    if (r.block != nullptr) SpecModel::Block(m.feature, r.block, annot_test::Refs(r.refs));
    // An address that is merely not null and is not dereferenced. It makes the null check below
    // prove that GetDimension clears its output in each case.
    CC5TPSShape* dim = reinterpret_cast<CC5TPSShape*>(&m);
    EXPECT_EQ(m.Make()->GetDimension(&dim), r.status);
    EXPECT_EQ(dim, nullptr);
  }
  // A dimension object: built by the factory (7 while no dimension class is there).
  ToleranceModel m;
  m.p.features.DataObject(60, "CATTPSDimension");
  SpecModel::Block(m.feature, "DimVisuBloc", annot_test::Refs({60}));
  CC5TPSShape* dim = nullptr;
  const int status = m.Make()->GetDimension(&dim);
  std::unique_ptr<CC5TPSShape> owned(dim);
  // Accepts both outcomes, so the test holds with or without a dimension class: either a shape of
  // type 9 with status 1, or null with 7.
  if (dim != nullptr) {
    EXPECT_EQ(status, 1);
    std::int32_t type = 0;
    dim->GetType(&type);
    EXPECT_EQ(type, 9);
  } else {
    EXPECT_EQ(status, 7);
  }
}

TEST(GeometricToleranceReader, AuxiliaryFeatureIndicators) {
  ToleranceModel m;
  // Two rows, to match the two objects in "IndicatorRows" below; the reader compares these lengths
  // before it picks a row.
  SpecModel::Ints(m.drawing, "BoxNumber", {2, 2});
  // The second argument is the family and the third the code within it. Indicators of family 35
  // with code 5 or 8 give type 1 or 4. Object 1055 shares code 5 but has family 15, so it is
  // counted in the list and has no type.
  CC5SpecObject* row1 = m.p.drawing.Feature(1050, 35, 9);
  CC5SpecObject* row2 = m.p.drawing.Feature(1051, 35, 9);
  CC5SpecObject* i5 = m.p.drawing.Feature(1052, 35, 5);
  CC5SpecObject* i8 = m.p.drawing.Feature(1053, 35, 8);
  CC5SpecObject* i9 = m.p.drawing.Feature(1054, 35, 9);
  CC5SpecObject* other = m.p.drawing.Feature(1055, 15, 5);
  CC5SpecObject* indication = m.p.drawing.Feature(1056, 35, 10);
  SpecModel::Objects(row1, "Indicators", {i5, i8, i9, other});
  // A list of its own beside "Indicators". Its caption is read through GetIndicationCaption and
  // does not add to the indicator count of 4.
  SpecModel::Objects(row1, "Indication", {indication});
  SpecModel::Strings(indication, "Caption", {"{IND}"});
  SpecModel::Ints(i5, "Symbol", {3});
  SpecModel::Ints(i5, "HasCaption", {1});
  SpecModel::Strings(i5, "Caption", {"{A}"});
  SpecModel::Ints(i8, "Symbol", {6});
  SpecModel::Ints(i8, "HasCaption", {0});
  // Announces a caption that is not stored, which gives 5. Without the announcement, as for the
  // indicators 1053 and 1055, a missing caption is a normal answer of 1. There is no "Symbol"
  // either, which gives 0 with status 1, whereas the value 6 above is refused with 0.
  SpecModel::Ints(i9, "HasCaption", {1});
  SpecModel::Objects(m.drawing, "IndicatorRows", {row1, row2});
  auto t = m.Make();
  CC5TPSAuxiliaryFeatureIndicator* aux = nullptr;
  EXPECT_EQ(t->GetAuxiliaryFeatureIndicator(0, &aux), 3);
  EXPECT_EQ(t->GetAuxiliaryFeatureIndicator(3, &aux), 3);
  // Row 2 has neither list: 1 with nothing.
  EXPECT_EQ(t->GetAuxiliaryFeatureIndicator(2, &aux), 1);
  EXPECT_EQ(aux, nullptr);
  ASSERT_EQ(t->GetAuxiliaryFeatureIndicator(1, &aux), 1);
  std::unique_ptr<CC5TPSAuxiliaryFeatureIndicator> owned(aux);
  ASSERT_NE(aux, nullptr);
  std::int32_t n = 0;
  EXPECT_EQ(aux->GetIndicatorCount(&n), 1);
  EXPECT_EQ(n, 4);
  const struct {
    int index;
    int typeStatus, type;
    int symbolStatus, symbol;
    int captionStatus;
    const char* caption;
  } rows[] = {
      {0, 1, 1, 1, 3, 1, "A"},
      {1, 1, 4, 0, 0, 1, nullptr},   // "Symbol" 6; no caption
      {2, 1, 0, 1, 0, 5, nullptr},   // code 9 gives 0; "Caption" missing
      {3, 0, 0, 1, 0, 1, nullptr},   // another family
      {4, 3, 0, 3, 0, 3, nullptr},   // index = count
      {-1, 4, 0, 4, 0, 4, nullptr},  // negative index
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.index);
    // The variable is reused for the symbol, so in row 1 the type 4 must be overwritten by 0,
    // which shows that a refused symbol still writes its output.
    std::int32_t v = 77;
    EXPECT_EQ(aux->GetIndicatorType(r.index, &v), r.typeStatus);
    EXPECT_EQ(v, r.type);
    EXPECT_EQ(aux->GetIndicatorSymbol(r.index, &v), r.symbolStatus);
    EXPECT_EQ(v, r.symbol);
    CC5TPSFormattedText* caption = nullptr;
    EXPECT_EQ(aux->GetIndicatorCaption(r.index, &caption), r.captionStatus);
    EXPECT_EQ(Made(caption), r.caption != nullptr);
  }
  CC5TPSFormattedText* caption = nullptr;
  EXPECT_EQ(aux->GetIndicationCaption(&caption), 1);
  EXPECT_TRUE(Made(caption));

  // A list whose length differs from the row count gives 0; without it 1.
  ToleranceModel k;
  SpecModel::Ints(k.drawing, "BoxNumber", {2, 2, 2});
  auto u = k.Make();
  EXPECT_EQ(u->GetAuxiliaryFeatureIndicator(1, &aux), 1);
  // The pointer still held the indicator object of row 1 from above, which owned releases, so null
  // shows that the call clears it.
  EXPECT_EQ(aux, nullptr);
  // Two entries against three rows. Row 1 has an entry, but the lengths differ, so the whole list
  // is refused. The objects belong to the documents of m, which is still alive here.
  SpecModel::Objects(k.drawing, "IndicatorRows", {row1, row2});
  EXPECT_EQ(u->GetAuxiliaryFeatureIndicator(1, &aux), 0);
  ToleranceModel v;
  SpecModel::Ints(v.drawing, "BoxNumber", {1});
  // The attribute is present but has no value. That gives 0, unlike a missing attribute, which
  // gives 1.
  SpecModel::Attribute(v.drawing, "IndicatorRows", nullptr);
  EXPECT_EQ(v.Make()->GetAuxiliaryFeatureIndicator(1, &aux), 0);
}

}  // namespace

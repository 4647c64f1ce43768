// Datum targets: names, the upper and lower texts from subtexts and from the
// flagged form of the rich text (diameter pairs, line feeds, the symbol code 10
// that is no line feed), the movable flag, and the semantics (label, form,
// size display, text visualisation, movable surface).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reader/annotations/CC5Parameter.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/annotations/CC5TPSDatumTargetInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "tests/reader/annotations/DatumFixture.h"

using annot_test::DatumModel;
using annot_test::IntsOf;
using annot_test::Refs;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

// Makes a null text comparable, since std::string must not be built from a null pointer. Null and
// empty remain different results, which the tables below depend on.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// A flagged text of (character, flag) pairs.
std::string Flagged(std::initializer_list<std::pair<char, char>> pairs) {
  // Each character takes two bytes, itself and then its flag: the pairs A/0 and B/0 become "A0B0".
  // A reader of this form has to step by two, or it would take flags for text.
  std::string s;
  for (const auto& p : pairs) {
    s.push_back(p.first);
    s.push_back(p.second);
  }
  return s;
}

// A known identifier at the start of the name is replaced by "Datum Target" and the suffix is
// kept. The fourth row differs from the second by one digit, f95 for f96, and comes back
// unchanged, so a near match is not enough.
TEST(DatumTargetReader, Names) {
  const struct {
    const char* name;
    const char* display;
  } rows[] = {
      {"a78a75cb3c8811d494b10004ac96129f.2", "Datum Target.2"},
      {"75a60f96400611d3a92c006094b99c4b.2", "Datum Target.2"},
      {"75a60f96400611d3a92c006094b99c4b", "Datum Target"},
      {"75a60f95400611d3a92c006094b99c4b.2", "75a60f95400611d3a92c006094b99c4b.2"},
      {"Target.4", "Target.4"},
  };
  for (const auto& r : rows) {
    DatumModel m("CATTPSTarget", r.name);
    auto t = m.Make<CC5TPSDatumTarget>();
    ASSERT_NE(t, nullptr);
    Text out;
    EXPECT_EQ(t->GetName(&out.p), 1);
    EXPECT_EQ(Str(out.p), r.display);
  }
  DatumModel m("CATTPSNonSemanticTarget");
  auto t = m.Make<CC5TPSDatumTarget>();
  std::int32_t type = 0;
  EXPECT_EQ(t->GetType(&type), 1);
  EXPECT_EQ(type, 5);
  // The 7 is a marker: status 19 must leave the caller's variable as it was.
  std::uint8_t leaderStd = 7;
  EXPECT_EQ(t->GetLeaderStd(&leaderStd), 19);
  EXPECT_EQ(leaderStd, 7);
  std::int32_t semantic = 5;
  EXPECT_EQ(t->IsSemantic(&semantic), 1);
  EXPECT_EQ(semantic, 0);
  CC5TPSDatumTargetSemantic* out = nullptr;
  // Status 1 comes with a null pointer here, so a caller has to test the pointer and not just the
  // status.
  EXPECT_EQ(t->GetSemantic(&out), 1);
  EXPECT_EQ(out, nullptr);
}

// The flagged form: 'D'/'1' gives diameter 1, then 0x19/'1' gives 2; the upper
// text runs to the last line feed, the lower from the first; the symbol code 10
// (flag '1') is no line feed.
TEST(DatumTargetReader, FlaggedTextSplit) {
  // With two line feeds the halves overlap: A, B, C give "A\nB" above and "B\nC" below. An empty
  // half answers 4 and no text, as when the line feed comes first.
  const struct {
    std::string flagged;
    int upperStatus;
    const char* upper;
    std::int32_t diameter;
    int lowerStatus;
    const char* lower;
  } rows[] = {
      {Flagged({{'D', '1'}, {'A', '0'}, {'1', '0'}, {'\n', '0'}, {'B', '0'}}), 1, "A1", 1, 1, "B"},
      {Flagged({{0x19, '1'}, {'A', '0'}, {'\n', '0'}, {'6', '0'}}), 1, "A", 2, 1, "6"},
      {Flagged({{'D', '1'}, {0x19, '1'}, {'A', '0'}, {'\n', '0'}, {'6', '0'}}), 1, "A", 2, 1, "6"},
      {Flagged({{'A', '0'}, {'B', '0'}}), 4, nullptr, 0, 4, nullptr},
      {Flagged({{'\n', '0'}, {'B', '0'}}), 4, nullptr, 0, 1, "B"},
      {Flagged({{'D', '1'}, {'\n', '0'}, {'B', '0'}}), 4, nullptr, 1, 1, "B"},
      // The symbol code 10 with its flag '1' is a character, not a line feed.
      {Flagged({{'A', '0'}, {'\n', '1'}, {'C', '0'}, {'\n', '0'}, {'B', '0'}}), 1, "A\nC", 0, 1, "B"},
      {Flagged({{'\n', '1'}, {'A', '0'}}), 4, nullptr, 0, 4, nullptr},
      {Flagged({{'A', '0'}, {'\n', '0'}, {'B', '0'}, {'\n', '0'}, {'C', '0'}}), 1, "A\nB", 0, 1, "B\nC"},
      {"", 4, nullptr, 0, 4, nullptr},
  };
  int row = 0;
  for (const auto& r : rows) {
    char* upper = nullptr;
    std::int32_t diameter = 0;
    EXPECT_EQ(CC5SplitTargetUpperText(r.flagged.c_str(), &upper, &diameter), r.upperStatus) << row;
    EXPECT_EQ(Str(upper), Str(r.upper)) << row;
    // The diameter is checked after status 4 too: in the row with 'D'/'1' directly before the line
    // feed there is no upper text, yet the diameter is 1.
    EXPECT_EQ(diameter, r.diameter) << row;
    // The split functions hand over texts that the caller releases with std::free, not delete.
    // After status 4 the pointer is still null, which free accepts.
    std::free(upper);
    char* lower = nullptr;
    EXPECT_EQ(CC5SplitTargetLowerText(r.flagged.c_str(), &lower), r.lowerStatus) << row;
    EXPECT_EQ(Str(lower), Str(r.lower)) << row;
    std::free(lower);
    ++row;
  }
}

TEST(DatumTargetReader, TextsFromSubtexts) {
  DatumModel m("CATTPSTarget");
  CC5SpecObject* up = m.Subtext(1040, "8");
  CC5SpecObject* low = m.Subtext(1050, "A1");
  SpecModel::Objects(m.drawing, "SubtextList", {up, low});
  // With subtexts the diameter comes from this attribute; the model has no rich text from which it
  // could be read.
  SpecModel::Ints(m.drawing, "HasDiameter", {2});
  auto t = m.Make<CC5TPSDatumTarget>();
  Text upper, lower;
  std::int32_t diameter = 0;
  EXPECT_EQ(t->GetUpperText(&upper.p, &diameter), 1);
  EXPECT_EQ(Str(upper.p), "8");
  EXPECT_EQ(diameter, 2);
  EXPECT_EQ(t->GetLowerText(&lower.p), 1);
  EXPECT_EQ(Str(lower.p), "A1");
  // One subtext and no "RTFString": the lower text answers 4.
  DatumModel one("CATTPSTarget");
  SpecModel::Objects(one.drawing, "SubtextList", {one.Subtext(1040, "8")});
  Text only;
  EXPECT_EQ(one.Make<CC5TPSDatumTarget>()->GetLowerText(&only.p), 4);
}

TEST(DatumTargetReader, TextsFromRichText) {
  DatumModel m("CATTPSTarget");
  // The \par becomes the line feed at which the text is split, so A1 lands above and B2 below.
  SpecModel::Strings(m.drawing, "RTFString", {"{A1\\par B2}"});
  auto t = m.Make<CC5TPSDatumTarget>();
  Text upper, lower;
  // Starts at 9 so that the 0 expected below proves the reader wrote it.
  std::int32_t diameter = 9;
  EXPECT_EQ(t->GetUpperText(&upper.p, &diameter), 1);
  EXPECT_EQ(Str(upper.p), "A1");
  EXPECT_EQ(diameter, 0);
  EXPECT_EQ(t->GetLowerText(&lower.p), 1);
  EXPECT_EQ(Str(lower.p), "B2");
  // No "RTFString" and no subtexts: 4 for both; "RTFString" without a string: 4 and 0.
  DatumModel none("CATTPSTarget");
  auto tn = none.Make<CC5TPSDatumTarget>();
  Text a, b;
  EXPECT_EQ(tn->GetUpperText(&a.p, &diameter), 4);
  EXPECT_EQ(tn->GetLowerText(&b.p), 4);
  DatumModel empty("CATTPSTarget");
  SpecModel::Strings(empty.drawing, "RTFString", {});
  auto te = empty.Make<CC5TPSDatumTarget>();
  EXPECT_EQ(te->GetUpperText(&a.p, &diameter), 4);
  EXPECT_EQ(te->GetLowerText(&b.p), 0);
}

TEST(DatumTargetReader, MovableAndLeaderWithoutValue) {
  // Type code 191 answers 1 and takes a missing "Movable" as 0. Code 65 answers 19 and sets the
  // output to 0 even though the attribute holds 1, so the type is decisive there and not the
  // attribute.
  const struct {
    int code;
    bool movable;
    int status;
    std::int32_t out;
  } rows[] = {{191, true, 1, 1}, {191, false, 1, 0}, {65, true, 19, 0}};
  for (const auto& r : rows) {
    DatumModel m("CATTPSTarget");
    CC5SpecObject::SetTypeObject(m.drawing, m.p.drawing.Type(15, r.code));
    if (r.movable) SpecModel::Ints(m.drawing, "Movable", {1});
    std::int32_t out = 9;
    EXPECT_EQ(m.Make<CC5TPSDatumTarget>()->GetMovable(&out), r.status) << r.code;
    EXPECT_EQ(out, r.out);
  }
  // Index = count finds no object (4), above it 3.
  DatumModel l("CATTPSTarget");
  CC5SpecObject* leaderFeature = l.p.drawing.Feature(1031, 15, 20, l.drawing, "DrwLeader");
  SpecModel::Objects(l.drawing, "LeaderList", {leaderFeature});
  auto lt = l.Make<CC5TPSDatumTarget>();
  const int statuses[][2] = {{-1, 3}, {0, 1}, {1, 4}, {2, 3}};
  for (const auto& st : statuses) {
    CC5TPSLeader* out = nullptr;
    EXPECT_EQ(lt->GetLeader(&out, st[0]), st[1]) << st[0];
    // The leader belongs to the caller. For the three indexes without a leader this deletes a null
    // pointer, which does nothing.
    delete out;
  }
  DatumModel v("CATTPSTarget");
  SpecModel::Attribute(v.drawing, "LeaderList", nullptr);
  CC5TPSLeader* leader = nullptr;
  EXPECT_EQ(v.Make<CC5TPSDatumTarget>()->GetLeader(&leader, 0), 4);  // a datum feature answers 13
  DatumModel bare("CATTPSTarget", nullptr, "ISO", 3, false);
  // Unlike status 19 above, status 0 leaves the output alone, which the surviving 9 shows.
  std::int32_t out = 9;
  EXPECT_EQ(bare.Make<CC5TPSDatumTarget>()->GetMovable(&out), 0);
  EXPECT_EQ(out, 9);
}

TEST(DatumTargetReader, TextStyleFallsBackToTheRichText) {
  DatumModel m("CATTPSTarget");
  // This is the only source of style in the model, so Bold can come from nothing but the \b in the
  // string.
  SpecModel::Strings(m.drawing, "RTFString", {"{\\b A}"});
  CC5TPSTextStyle style;
  const int status = m.Make<CC5TPSDatumTarget>()->GetTextStyle(&style);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(style.Bold, 1);
}

TEST(DatumTargetReader, SemanticLabelFormAndSizeDisplay) {
  // The flag is the last integer of the block, wherever that is: {0, 3, 1} gives 1 and {3, 0}
  // gives 0. A block with a single integer gives 0 whatever it holds, as {1} shows. An empty label
  // is returned as null, still with status 1.
  const struct {
    std::vector<std::int32_t> ints;
    std::vector<const char*> labels;
    std::uint8_t flag;
    const char* label;
  } labels[] = {{{0, 3, 1}, {"A"}, 1, "A"}, {{3, 0}, {""}, 0, nullptr}, {{1}, {"B"}, 0, "B"}};
  for (const auto& r : labels) {
    DatumModel m("CATTPSTarget");
    SpecModel::Block(m.feature, "TargetBloc", IntsOf(r.ints));
    annot_test::BlockData label;
    label.strings = r.labels;
    SpecModel::Block(m.feature, "TargetLabelBloc", label);
    CC5TPSDatumTargetSemantic* sem = nullptr;
    ASSERT_EQ(m.Make<CC5TPSDatumTarget>()->GetSemantic(&sem), 1);
    // Ownership is taken before the assertion, because ASSERT_NE returns from the test when it
    // fails.
    std::unique_ptr<CC5TPSDatumTargetSemantic> owned(sem);
    ASSERT_NE(sem, nullptr);
    std::uint8_t flag = 9;
    Text text;
    EXPECT_EQ(sem->GetTargetLabel(&flag, &text.p), 1);
    EXPECT_EQ(flag, r.flag);
    EXPECT_EQ(Str(text.p), Str(r.label));
  }
  // The form is the integer before the last: {7, 2, 0} gives 2 and the leading 7 has no influence.
  // A form outside the known ones, such as 9, gives 0, and so does a block too short to have a
  // second to last integer, such as {2}.
  const struct {
    std::vector<std::int32_t> ints;
    int references;
    std::int32_t form;
  } forms[] = {{{7, 2, 0}, 5, 2}, {{1, 0}, 5, 1}, {{3, 0}, 5, 3}, {{2, 0}, 3, 2}, {{9, 0}, 5, 0}, {{2}, 5, 0}};
  for (const auto& r : forms) {
    DatumModel m("CATTPSTarget");
    annot_test::BlockData target = IntsOf(r.ints);
    for (int k = 0; k < r.references; ++k) target.references.push_back(80 + k);
    // Gives each reference a literal to resolve to; a bare id would leave no parameter to return.
    for (int k = 0; k < r.references; ++k) m.p.features.Literal(80 + k, 5, 0);
    SpecModel::Block(m.feature, "TargetBloc", target);
    CC5TPSDatumTargetSemanticInside sem(m.feature, m.p.features.block, m.p.drawing.block, m.p.part.GetDocProp(),
                                        &m.p.part, nullptr, nullptr, m.set);
    std::int32_t form = -1;
    CC5Parameter *first = nullptr, *second = nullptr;
    EXPECT_EQ(sem.GetTargetForm(&form, &first, &second), 1);
    // The two parameters are the caller's, and either may be null, which unique_ptr accepts.
    const std::unique_ptr<CC5Parameter> ownedFirst(first), ownedSecond(second);
    EXPECT_EQ(form, r.form);
    CC5Parameter* parameter = nullptr;
    EXPECT_EQ(sem.GetLabelParameter(&parameter), r.references >= 3 ? 1 : 0);
    const std::unique_ptr<CC5Parameter> ownedParameter(parameter);
    EXPECT_EQ(parameter != nullptr, r.references >= 3);
  }
  // Only 2 and 3 pass through. A missing block, 0 and 4 all fall back to 1, and the status is 1 in
  // each case, so a caller cannot tell the fallback from a stored value.
  const struct {
    bool block;
    std::int32_t v, display;
  } sizes[] = {{false, 0, 1}, {true, 2, 2}, {true, 3, 3}, {true, 4, 1}, {true, 0, 1}};
  for (const auto& r : sizes) {
    DatumModel m("CATTPSTarget");
    if (r.block) SpecModel::Block(m.feature, "TargetSizeDisplayBloc", IntsOf({r.v}));
    CC5TPSDatumTargetSemanticInside sem(m.feature, m.p.features.block, m.p.drawing.block, m.p.part.GetDocProp(),
                                        &m.p.part, nullptr, nullptr, m.set);
    std::int32_t display = 0;
    EXPECT_EQ(sem.GetSizeDisplay(&display), 1);
    EXPECT_EQ(display, r.display) << r.v;
  }
}

TEST(DatumTargetReader, SemanticTextVisuAndMovableSurface) {
  {
    DatumModel m("CATTPSTarget");
    SpecModel::Block(m.feature, "TextVisuBloc", Refs({61}));
    m.p.features.DataObject(61, "CATTPSText");
    CC5TPSDatumTargetSemanticInside sem(m.feature, m.p.features.block, m.p.drawing.block, m.p.part.GetDocProp(),
                                        &m.p.part, nullptr, nullptr, m.set);
    CC5TPSShape* visu = nullptr;
    EXPECT_EQ(sem.GetTextVisu(&visu), 1);
    std::unique_ptr<CC5TPSShape> owned(visu);
    EXPECT_NE(visu, nullptr);
  }
  // The version is checked first: at 3 the answer is 19 and the flag 0 although "Movable" is 1.
  // From 4 on the flag is filled in whatever the object is, so an unresolved object gives status 0
  // but still a flag of 1, and a "CATTPSText" gives status 1 without a surface.
  const struct {
    int version;
    const char* kind;
    int status;
    std::int32_t movable;
  } rows[] = {{3, "CATMmrTTRS", 19, 0}, {4, "CATTPSText", 1, 1}, {4, nullptr, 0, 1}, {4, "CATMmrTTRS", 1, 1}};
  for (const auto& r : rows) {
    DatumModel m("CATTPSTarget", nullptr, "ISO", r.version);
    SpecModel::Ints(m.drawing, "Movable", {1});
    // Just 71 ever gets an object, so a surface can come only from the second reference; 70 stays
    // unresolved in all rows.
    SpecModel::Block(m.feature, "TargetBloc", Refs({70, 71}));
    if (r.kind != nullptr) m.p.features.DataObject(71, r.kind);
    CC5TPSDatumTargetSemanticInside sem(m.feature, m.p.features.block, m.p.drawing.block, m.p.part.GetDocProp(),
                                        &m.p.part, nullptr, nullptr, m.set);
    std::int32_t movable = 9;
    CC5UserSurface* surface = nullptr;
    // A "CATMmrTTRS" object from standard version 4: its user surface (the caller's).
    EXPECT_EQ(sem.GetMovableSurface(&movable, &surface), r.status) << r.version << Str(r.kind);
    const std::unique_ptr<CC5UserSurface> owned(surface);
    EXPECT_EQ(movable, r.movable);
    EXPECT_EQ(surface != nullptr, r.version == 4 && r.kind != nullptr && std::string(r.kind) == "CATMmrTTRS");
  }
}

}  // namespace

// Datum features: names by class id and "CATIARelease", the label, targets and
// shown dimension, the shared slots (leaders by index, angle, text-frame mode,
// view axis) and the semantics with the ISO test, the TTRS class test and the
// two exact-dimension flags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reader/annotations/CC5Parameter.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/annotations/CC5TPSDatumInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/product/CC5ObjectCollection.h"
#include "tests/reader/annotations/DatumFixture.h"

using annot_test::DatumModel;
using annot_test::IntsOf;
using annot_test::Refs;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

// Builds small feature models object by object in memory, queries the simple-datum reader on them
// and compares both the status code and the out parameters. The annotation itself comes from the
// fixture's Make, which goes through CC5TPSCreateAnnotation and a cast; the semantic tests mostly
// construct CC5TPSSimpleDatumSemanticInside directly on the model's feature, blocks and set.
// Blocks and attributes are put into the model before the query that reads them. Out parameters
// usually start with an odd value such as 9 or a non-null address, so that a value left alone
// differs from one that was written. Objects handed out belong to the test, which deletes them or
// wraps them in a unique_ptr. Str turns a null text into "(null)", since a std::string must not be
// built from a null pointer.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// The display name depends on the class id before the dot and on the release number: from 1100000
// both ids give "Datum Feature", while 1099999 or no number gives "Datum" for one and "Simple
// Datum" for the other. The ".3" suffix is carried over, and a name without suffix gets none. An
// id cut to 31 characters is no longer recognised and comes back unchanged, as does a plain name
// like "Datum.9".
TEST(DatumFeatureReader, NamesByClassIdAndRelease) {
  const char* datum = "7cecb0fca0ed11d3a94e006094b99c4b";
  const char* simple = "75a60f95400611d3a92c006094b99c4b";
  const struct {
    std::string name;
    int release;  // -1: no block, -2: a block without integer
    const char* display;
  } rows[] = {
      {std::string(datum) + ".3", 1100000, "Datum Feature.3"},
      {std::string(datum) + ".3", 1099999, "Datum.3"},
      {std::string(datum) + ".3", -1, "Datum.3"},
      {std::string(datum) + ".3", -2, "Datum.3"},
      {std::string(simple) + ".3", 1100000, "Datum Feature.3"},
      {std::string(simple) + ".3", 1099999, "Simple Datum.3"},
      {std::string(simple) + ".3", -1, "Simple Datum.3"},
      {datum, 1100000, "Datum Feature"},
      {std::string(datum).substr(0, 31), 1100000, "7cecb0fca0ed11d3a94e006094b99c4"},
      {"Datum.9", 1100000, "Datum.9"},
  };
  for (const auto& r : rows) {
    DatumModel m("CATTPSDatum", r.name.c_str());
    if (r.release >= 0) SpecModel::Block(m.feature, "CATIARelease", IntsOf({r.release}));
    // A block that exists but holds no integer must behave like no block at all, hence the older
    // name in the -2 row.
    if (r.release == -2) SpecModel::Block(m.feature, "CATIARelease");
    auto d = m.Make<CC5TPSSimpleDatum>();
    ASSERT_NE(d, nullptr);
    Text out;
    EXPECT_EQ(d->GetName(&out.p), 1);
    EXPECT_EQ(Str(out.p), r.display) << r.name << " " << r.release;
  }
  // This model passes no name, so GetName answers 4. Type and id are still available: 4 for a
  // datum, even a non-semantic one, and 30, the tag the fixture gives its annotation data object.
  DatumModel m("CATTPSNonSemanticDatum");
  auto d = m.Make<CC5TPSSimpleDatum>();
  ASSERT_NE(d, nullptr);
  Text out;
  EXPECT_EQ(d->GetName(&out.p), 4);
  std::int32_t type = 0, id = 0;
  EXPECT_EQ(d->GetType(&type), 1);
  EXPECT_EQ(type, 4);
  EXPECT_EQ(d->GetId(&id), 1);
  EXPECT_EQ(id, 30);
  // The address of the model serves as a non-null marker and is never dereferenced.
  // GetApplicationMode answers 19 for this datum and must leave the caller's pointer as it was.
  CC5TPSAnnotApplicationMode* mode = reinterpret_cast<CC5TPSAnnotApplicationMode*>(&m);
  EXPECT_EQ(d->GetApplicationMode(&mode), 19);
  EXPECT_EQ(mode, reinterpret_cast<CC5TPSAnnotApplicationMode*>(&m));
}

// The label is reached from the drawing annotation through "SubtextList" to a subtext, then
// through its "TextString" to a literal and that literal's value. Each block below breaks or
// varies one step of this path, and the status tells which: 4 for no list, 13 for a literal
// without value, 16 for a value of the wrong type.
TEST(DatumFeatureReader, Label) {
  {
    DatumModel m("CATTPSDatum");
    CC5SpecObject* subtext = m.Subtext(1040, "A");
    SpecModel::Objects(m.drawing, "SubtextList", {subtext});
    Text label;
    EXPECT_EQ(m.Make<CC5TPSSimpleDatum>()->GetLabel(&label.p), 1);
    EXPECT_EQ(Str(label.p), "A");
  }
  {
    DatumModel m("CATTPSDatum");
    SpecModel::Objects(m.drawing, "SubtextList", {m.Subtext(1040, "")});
    Text label;
    EXPECT_EQ(m.Make<CC5TPSSimpleDatum>()->GetLabel(&label.p), 1);
    EXPECT_EQ(label.p, nullptr);
  }
  {
    DatumModel m("CATTPSDatum");
    // With a null text the fixture still creates and links the literal but sets no value on it, so
    // the path is complete up to its last step.
    SpecModel::Objects(m.drawing, "SubtextList", {m.Subtext(1040, nullptr)});
    Text label;
    EXPECT_EQ(m.Make<CC5TPSSimpleDatum>()->GetLabel(&label.p), 13);
  }
  {
    DatumModel m("CATTPSDatum");
    // Built by hand because the fixture's Subtext can store string values only. The literal here
    // holds the integer 3, which is a value but not a text, so the answer is 16 and not 13.
    CC5SpecObject* literal = m.p.drawing.Literal(1041, 5, 0);
    auto* v = new CC5SpecValInt;
    CC5SpecValInt::Append(v, 3);
    CC5SpecObject::SetLiteralValue(literal, v);
    CC5SpecObject* subtext = m.p.drawing.Feature(1040, 15, 40, m.drawing);
    SpecModel::Objects(subtext, "TextString", {literal});
    SpecModel::Objects(m.drawing, "SubtextList", {subtext});
    Text label;
    EXPECT_EQ(m.Make<CC5TPSSimpleDatum>()->GetLabel(&label.p), 16);
  }
  {
    DatumModel m("CATTPSDatum");  // no "SubtextList"
    Text label;
    EXPECT_EQ(m.Make<CC5TPSSimpleDatum>()->GetLabel(&label.p), 4);
  }
}

// "TargetsBloc" of two references: index 2 (the count) finds no object (4), 3 is out of range.
TEST(DatumFeatureReader, TargetsByIndexAndDimension) {
  DatumModel m("CATTPSDatum");
  SpecModel::Block(m.feature, "TargetsBloc", Refs({40, 41}));
  m.p.features.DataObject(40, "CATTPSTarget");
  m.p.features.DataObject(41, "CATTPSNonSemanticTarget");
  // Both dimension blocks are present with different tags, so the result shows which one is read.
  // Tag 50 has a data object of an unknown kind, while tag 51 has no object in this model.
  SpecModel::Block(m.feature, "DimsVisuBloc", Refs({50}));
  SpecModel::Block(m.feature, "DimVisuBloc", Refs({51}));
  m.p.features.DataObject(50, "CATTPSMissingKind");
  auto d = m.Make<CC5TPSSimpleDatum>();
  std::int32_t count = 0;
  EXPECT_EQ(d->GetTargetCount(&count), 1);
  EXPECT_EQ(count, 2);
  const struct {
    int index, status;
    std::int32_t id;
  } rows[] = {{0, 1, 40}, {1, 1, 41}, {2, 4, -1}, {3, 3, -1}, {-1, 3, -1}};
  // Two references make 0 and 1 valid. Both the semantic and the non-semantic target kind must
  // come back as type 5, and id keeps its -1 when no target is handed out. Each target is the
  // caller's, and deleting a null one does nothing.
  for (const auto& r : rows) {
    CC5TPSShape* target = nullptr;
    EXPECT_EQ(d->GetTarget(r.index, &target), r.status) << r.index;
    std::int32_t id = -1, type = 0;
    if (target != nullptr) {
      target->GetId(&id);
      target->GetType(&type);
      EXPECT_EQ(type, 5);
    }
    EXPECT_EQ(id, r.id) << r.index;
    delete target;
  }
  // "DimsVisuBloc" wins; its object is of no annotation kind: 7.
  CC5TPSShape* dimension = reinterpret_cast<CC5TPSShape*>(&m);
  // The pointer was preset to a non-null address, so the null found afterwards proves that
  // GetDimension clears it even when it fails.
  EXPECT_EQ(d->GetDimension(&dimension), 7);
  EXPECT_EQ(dimension, nullptr);
  DatumModel none("CATTPSDatum");
  // A missing block means different things to the two queries: no "TargetsBloc" is answered with
  // 4, while a datum without a dimension is a normal case and answers 1.
  EXPECT_EQ(none.Make<CC5TPSSimpleDatum>()->GetTargetCount(&count), 4);
  EXPECT_EQ(none.Make<CC5TPSSimpleDatum>()->GetDimension(&dimension), 1);
  SpecModel::Block(none.feature, "DimVisuBloc", Refs({0}));
  EXPECT_EQ(none.Make<CC5TPSSimpleDatum>()->GetDimension(&dimension), 1);  // tag below 1
}

TEST(DatumFeatureReader, LeadersAngleAndFrameMode) {
  DatumModel m("CATTPSDatum");
  CC5SpecObject* leader = m.p.drawing.Feature(1031, 15, 20, m.drawing, "DrwLeader");
  SpecModel::Objects(m.drawing, "LeaderList", {leader});
  // Two reals are stored but only the first is the angle: 0.25 is expected below, not 9.0.
  SpecModel::Reals(m.drawing, "AnnAngle", {0.25, 9.0});
  SpecModel::Ints(m.drawing, "DisplayModeTextBox", {4});
  auto d = m.Make<CC5TPSSimpleDatum>();
  // With one leader, index 0 succeeds. Index 1 equals the count and passes the range test but
  // finds no object, hence 4; index 2 and the negative index are out of range, hence 3. Targets
  // follow the same pattern.
  const struct {
    int index, status;
  } rows[] = {{-1, 3}, {0, 1}, {1, 4}, {2, 3}};
  for (const auto& r : rows) {
    CC5TPSLeader* out = nullptr;
    EXPECT_EQ(d->GetLeader(&out, r.index), r.status) << r.index;
    EXPECT_EQ(out != nullptr, r.status == 1);
    delete out;
  }
  double angle = 1.0;
  EXPECT_EQ(d->GetAngle(&angle), 1);
  EXPECT_EQ(angle, 0.25);
  std::int32_t mode = -1;
  EXPECT_EQ(d->GetTextFrameMode(&mode), 1);
  EXPECT_EQ(mode, 2);
  // The stored box number is mapped, not passed through: 3 becomes 1, 4 becomes 2, and the other
  // values tried here become 0. A mode of 0 therefore does not tell which box number was stored.
  const struct {
    std::int32_t box, mode;
  } modes[] = {{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 0}};
  for (const auto& r : modes) {
    DatumModel n("CATTPSDatum");
    SpecModel::Ints(n.drawing, "DisplayModeTextBox", {r.box});
    EXPECT_EQ(n.Make<CC5TPSSimpleDatum>()->GetTextFrameMode(&mode), 1);
    EXPECT_EQ(mode, r.mode) << r.box;
  }
  // "LeaderList" and "AnnAngle" without value: 13.
  DatumModel v("CATTPSDatum");
  // The attribute exists here but carries no value. That is a different case from an absent
  // attribute or list, which answers 4.
  SpecModel::Attribute(v.drawing, "LeaderList", nullptr);
  SpecModel::Attribute(v.drawing, "AnnAngle", nullptr);
  auto dv = v.Make<CC5TPSSimpleDatum>();
  CC5TPSLeader* out = nullptr;
  EXPECT_EQ(dv->GetLeader(&out, 0), 13);
  EXPECT_EQ(dv->GetAngle(&angle), 13);
  // No "AnnotBloc": every drawing query answers 4.
  DatumModel bare("CATTPSDatum", nullptr, "ISO", 3, false);
  auto db = bare.Make<CC5TPSSimpleDatum>();
  // Shown starts at 7, a value the query would not give, to check that a failed IsShown leaves the
  // caller's variable alone.
  std::int32_t shown = 7, layer = 0, count = 0;
  EXPECT_EQ(db->IsShown(&shown), 4);
  EXPECT_EQ(shown, 7);
  EXPECT_EQ(db->GetLayer(&layer), 4);
  EXPECT_EQ(db->GetAngle(&angle), 4);
  EXPECT_EQ(db->GetLeaderCount(&count), 4);
  EXPECT_EQ(db->GetLeader(&out, 0), 4);
  // The loop above left mode at 0, itself a possible answer, so it is set to 9 before testing that
  // the failed query does not write it.
  mode = 9;
  EXPECT_EQ(db->GetTextFrameMode(&mode), 4);
  EXPECT_EQ(mode, 9);
  double axis[9];
  EXPECT_EQ(db->GetViewAxis(axis), 4);
  Text label;
  EXPECT_EQ(db->GetLabel(&label.p), 4);
  std::uint8_t leaderStd = 9;
  // This query differs from the ones above: without the drawing annotation it answers 0 instead of
  // 4, and it still writes its result, replacing the 9 with 1.
  EXPECT_EQ(db->GetLeaderStd(&leaderStd), 0);
  EXPECT_EQ(leaderStd, 1);
}

TEST(DatumFeatureReader, ViewAxisShownAndLayer) {
  DatumModel m("CATTPSDatum");
  // The axis is a separate feature, found from the drawing view through "AbsoluteAxis" and not
  // from the annotation. Its "DataBloc" holds twelve reals, of which GetViewAxis returns the first
  // nine in stored order, so a caller needs room for nine doubles.
  CC5SpecObject* axis = m.p.drawing.Feature(102, 12, 11);
  SpecModel::Reals(axis, "DataBloc", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  SpecModel::Objects(m.view, "AbsoluteAxis", {axis});
  // Hiding is applied to the drawing annotation, not to the datum's data object; IsShown must
  // follow it and give 0 with status 1.
  SpecModel::Hide(m.drawing);
  auto d = m.Make<CC5TPSSimpleDatum>();
  double a[9];
  EXPECT_EQ(d->GetViewAxis(a), 1);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], i + 1.0);
  std::int32_t shown = 5;
  EXPECT_EQ(d->IsShown(&shown), 1);
  EXPECT_EQ(shown, 0);
}

// A datum without semantics is not an error: GetSemantic answers 1 and sets the pointer to null.
// Callers must therefore test the pointer and not only the status before using it.
TEST(DatumFeatureReader, SemanticOnlyForCATTPSDatum) {
  DatumModel n("CATTPSNonSemanticDatum");
  auto d = n.Make<CC5TPSSimpleDatum>();
  std::int32_t semantic = 5;
  EXPECT_EQ(d->IsSemantic(&semantic), 1);
  EXPECT_EQ(semantic, 0);
  CC5TPSSimpleDatumSemantic* out = reinterpret_cast<CC5TPSSimpleDatumSemantic*>(&n);
  EXPECT_EQ(d->GetSemantic(&out), 1);
  EXPECT_EQ(out, nullptr);
  DatumModel s("CATTPSDatum");
  auto ds = s.Make<CC5TPSSimpleDatum>();
  EXPECT_EQ(ds->IsSemantic(&semantic), 1);
  EXPECT_EQ(semantic, 1);
  EXPECT_EQ(ds->GetSemantic(&out), 1);
  ASSERT_NE(out, nullptr);
  delete out;
}

// The ISO test: "ISO"/"JIS" and version 3 or more. Four queries do not test it.
TEST(DatumFeatureReader, SemanticStandardTest) {
  // A null parent builds no "DrwStandard" feature and version -1 no "StandardVersion" block, so
  // both halves of the test are also tried with their source absent. "ISO" with version 2 fails on
  // the number alone, and "iso" shows that the comparison is case-sensitive.
  const struct {
    const char* parent;
    int version;
    bool iso;
  } rows[] = {{"JIS", 3, true}, {"ISO", 4, true}, {"ISO", 2, false}, {"ASME", 3, false}, {nullptr, 3, false},
              {"iso", 3, false}, {"JIS", -1, false}};
  for (const auto& r : rows) {
    DatumModel m("CATTPSDatum", nullptr, r.parent, r.version);
    // Gives the untested datum type query a real value to find, so that the 2 expected below also
    // has to arrive in the rows where the gated queries refuse.
    SpecModel::Block(m.feature, "DatumType", IntsOf({2}));
    CC5TPSSimpleDatumSemanticInside sem(m.feature, m.p.features.block, m.p.drawing.block, m.p.part.GetDocProp(),
                                        &m.p.part, nullptr, nullptr, m.set);
    // When the test passes, the gated queries answer 1 although this feature has none of the
    // blocks with flags, dimensions or extension. Missing data thus counts as an empty answer,
    // while 19 means the standard does not allow the question.
    const int gated = r.iso ? 1 : 19;
    std::uint8_t f1 = 9, f2 = 9;
    CC5TPSShape *d1 = nullptr, *d2 = nullptr;
    EXPECT_EQ(sem.GetExactDimensions(&f1, &d1, &f2, &d2), gated) << Str(r.parent) << r.version;
    EXPECT_EQ(sem.GetExactDimension(&f1, &d1), gated);
    CC5UserSurface* surface = nullptr;
    EXPECT_EQ(sem.GetCFSurface(&surface), gated);
    CC5ObjectCollection* collection = nullptr;
    EXPECT_EQ(sem.GetProjectedExtension(&f1, &f2, &collection), gated);
    std::int32_t mode = 9;
    EXPECT_EQ(sem.GetTextVisu(&mode, &d1), gated);
    // Not tested: label parameter, represented surface, datum type, target text visualisation.
    CC5Parameter* parameter = nullptr;
    EXPECT_EQ(sem.GetLabelParameter(&parameter), 0);  // no "LabelBloc"
    EXPECT_EQ(sem.GetRepresentedSurface(&surface), 1);
    std::int32_t type = -1;
    EXPECT_EQ(sem.GetDatumType(&type), 1);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(sem.GetTargetTextVisu(&d1), 1);
  }
}

// (0, 1) with two references: dimension 2 from reference 0; (1, 1): both.
// -1 sets the first flag of GetExactDimensions, not the flag of GetExactDimension.
TEST(DatumFeatureReader, ExactDimensionFlags) {
  // References are consumed only by flags that are set. For {0, 1} the first dimension takes none,
  // so the second gets 60; for {1, 1} they get 60 and 61. The row {5} shows that another positive
  // number also reads as 1 and that a missing second flag reads as 0. In the row {-1, 0} the pair
  // query reports 1 with dimension 60, while the single query reports 0 and no dimension.
  const struct {
    std::vector<std::int32_t> flags;
    std::uint8_t f1, f2;
    std::int32_t id1, id2;
    std::uint8_t single;
    std::int32_t singleId;
  } rows[] = {{{0, 1}, 0, 1, -1, 60, 0, -1},
              {{1, 1}, 1, 1, 60, 61, 1, 60},
              {{-1, 0}, 1, 0, 60, -1, 0, -1},
              {{5}, 1, 0, 60, -1, 1, 60}};
  for (const auto& r : rows) {
    DatumModel m("CATTPSDatum");
    SpecModel::Block(m.feature, "DatumTheoExactBloc", IntsOf(r.flags));
    SpecModel::Block(m.feature, "BasicDimBloc", Refs({60, 61}));
    m.p.features.DataObject(60, "CATTPSFlagNote");
    m.p.features.DataObject(61, "CATTPSText");
    CC5TPSSimpleDatumSemanticInside sem(m.feature, m.p.features.block, m.p.drawing.block, m.p.part.GetDocProp(),
                                        &m.p.part, nullptr, nullptr, m.set);
    std::uint8_t f1 = 9, f2 = 9;
    CC5TPSShape *d1 = nullptr, *d2 = nullptr;
    EXPECT_EQ(sem.GetExactDimensions(&f1, &d1, &f2, &d2), 1);
    // The caller owns both dimensions. The unique_ptrs take them over at once, so they are freed
    // at the end of the row, while d1 and d2 stay valid for reading the ids.
    std::unique_ptr<CC5TPSShape> o1(d1), o2(d2);
    EXPECT_EQ(f1, r.f1);
    EXPECT_EQ(f2, r.f2);
    std::int32_t id1 = -1, id2 = -1;
    if (d1 != nullptr) d1->GetId(&id1);
    if (d2 != nullptr) d2->GetId(&id2);
    EXPECT_EQ(id1, r.id1);
    EXPECT_EQ(id2, r.id2);
    std::uint8_t flag = 9;
    CC5TPSShape* single = nullptr;
    EXPECT_EQ(sem.GetExactDimension(&flag, &single), 1);
    std::unique_ptr<CC5TPSShape> os(single);
    EXPECT_EQ(flag, r.single);
    std::int32_t sid = -1;
    if (single != nullptr) single->GetId(&sid);
    EXPECT_EQ(sid, r.singleId);
  }
}

// The TTRS class test: "SurfCan" 4 for the exact dimensions, 12 for the text visualisation.
TEST(DatumFeatureReader, TTRSClassTestAndTextVisu) {
  // The class is looked up through the feature's "TTRSBloc" link to the object that holds
  // "SurfCan". Each query accepts its own class: 4 allows the dimensions but refuses the text
  // visualisation with 19, 12 does the reverse, and 0 is refused by both. Features without such a
  // link are not refused, as the models in the other tests and in the second loop show.
  const struct {
    int surfCan;
    int exact, visu;
  } rows[] = {{4, 1, 19}, {12, 19, 1}, {0, 19, 19}};
  for (const auto& r : rows) {
    DatumModel m("CATTPSDatum");
    CC5SpecObject* ttrs = m.p.features.DataObject(70, "CATMmrTTRS");
    SpecModel::Block(ttrs, "SurfCan", IntsOf({r.surfCan}));
    SpecModel::Block(m.feature, "TTRSBloc", Refs({70}));
    // One block carries both parts of the answer: the string "LD" gives mode 3 and the reference
    // to 61 gives the annotation handed out.
    annot_test::BlockData visu = Refs({61});
    visu.strings = {"LD"};
    SpecModel::Block(m.feature, "TextVisuBloc", visu);
    m.p.features.DataObject(61, "CATTPSText");
    CC5TPSSimpleDatumSemanticInside sem(m.feature, m.p.features.block, m.p.drawing.block, m.p.part.GetDocProp(),
                                        &m.p.part, nullptr, nullptr, m.set);
    std::uint8_t f1 = 9, f2 = 9;
    CC5TPSShape *d1 = nullptr, *d2 = nullptr;
    EXPECT_EQ(sem.GetExactDimensions(&f1, &d1, &f2, &d2), r.exact) << r.surfCan;
    std::int32_t mode = 0;
    CC5TPSShape* out = nullptr;
    EXPECT_EQ(sem.GetTextVisu(&mode, &out), r.visu) << r.surfCan;
    std::unique_ptr<CC5TPSShape> owned(out);
    if (r.visu == 1) {
      EXPECT_EQ(mode, 3);
      EXPECT_NE(out, nullptr);
    }
  }
  // These blocks hold a string but no reference, and the query still succeeds. An unknown code
  // such as "XX" is not an error either but falls back to mode 1.
  const struct {
    const char* text;
    std::int32_t mode;
  } modes[] = {{"MD", 2}, {"LD", 3}, {"", 1}, {"XX", 1}};
  for (const auto& r : modes) {
    DatumModel m("CATTPSDatum");
    annot_test::BlockData visu;
    visu.strings = {r.text};
    SpecModel::Block(m.feature, "TextVisuBloc", visu);
    CC5TPSSimpleDatumSemanticInside sem(m.feature, m.p.features.block, m.p.drawing.block, m.p.part.GetDocProp(),
                                        &m.p.part, nullptr, nullptr, m.set);
    std::int32_t mode = 0;
    CC5TPSShape* out = nullptr;
    EXPECT_EQ(sem.GetTextVisu(&mode, &out), 1);
    EXPECT_EQ(mode, r.mode) << r.text;
  }
}

// A stored type outside the known range does not fail: 5 and -1 are both reported as 0 with status
// 1, so 0 can stand for a stored 0 or for an unusable number.
TEST(DatumFeatureReader, DatumTypeProjectedExtensionAndMissingFeature) {
  const struct {
    std::int32_t v, type;
  } types[] = {{0, 0}, {3, 3}, {5, 0}, {-1, 0}};
  for (const auto& r : types) {
    DatumModel m("CATTPSDatum");
    SpecModel::Block(m.feature, "DatumType", IntsOf({r.v}));
    CC5TPSSimpleDatumSemanticInside sem(m.feature, m.p.features.block, m.p.drawing.block, m.p.part.GetDocProp(),
                                        &m.p.part, nullptr, nullptr, m.set);
    std::int32_t type = 9;
    EXPECT_EQ(sem.GetDatumType(&type), 1);
    EXPECT_EQ(type, r.type) << r.v;
  }
  // The fixture's default parent "ISO" and version 3 satisfy the standard test, which
  // GetProjectedExtension would otherwise answer with 19.
  DatumModel m("CATTPSDatum");
  annot_test::BlockData ext = Refs({60, 61});
  // The two integers are the flags and the two references the annotations of the collection, which
  // is the caller's and must count 2.
  ext.ints = {1, 1};
  SpecModel::Block(m.feature, "DatumProjExtBloc", ext);
  m.p.features.DataObject(60, "CATTPSFlagNote");
  m.p.features.DataObject(61, "CATTPSText");
  CC5TPSSimpleDatumSemanticInside sem(m.feature, m.p.features.block, m.p.drawing.block, m.p.part.GetDocProp(),
                                      &m.p.part, nullptr, nullptr, m.set);
  std::uint8_t f1 = 0, f2 = 0;
  CC5ObjectCollection* collection = nullptr;
  EXPECT_EQ(sem.GetProjectedExtension(&f1, &f2, &collection), 1);
  std::unique_ptr<CC5ObjectCollection> owned(collection);
  EXPECT_EQ(f1, 1);
  EXPECT_EQ(f2, 1);
  ASSERT_NE(collection, nullptr);
  int n = 0;
  collection->GetCount(n);
  EXPECT_EQ(n, 2);
  // A reference without annotation: 0, nothing handed out.
  m.p.features.DataObject(62, "CATMmrTTRS");
  SpecModel::Block(m.feature, "DatumProjExtBloc", Refs({60, 62}));
  // Only the feature is null here, the other arguments are as before. The queries then answer 0,
  // but they differ in what they do to the out parameter: the type keeps its 7, while the shape
  // pointer is reset to null.
  CC5TPSSimpleDatumSemanticInside none(nullptr, m.p.features.block, m.p.drawing.block, m.p.part.GetDocProp(),
                                       &m.p.part, nullptr, nullptr, m.set);
  std::int32_t type = 7;
  EXPECT_EQ(none.GetDatumType(&type), 0);
  EXPECT_EQ(type, 7);  // cleared only after the test
  CC5TPSShape* shape = reinterpret_cast<CC5TPSShape*>(&m);
  EXPECT_EQ(none.GetExactDimension(&f1, &shape), 0);
  EXPECT_EQ(shape, nullptr);  // cleared before
}

// Label parameter: a literal of family 5 gives a parameter (the caller's);
// one of another family none.
TEST(DatumFeatureReader, LabelParameterLookup) {
  const struct {
    int family;
    int status;
  } rows[] = {{5, 1}, {6, 0}};
  for (const auto& r : rows) {
    DatumModel m("CATTPSDatum");
    // The reference in "LabelBloc" resolves to a literal in both rows, so the family alone
    // decides: 5 gives status 1 and an object, 6 gives status 0 and leaves the pointer null.
    m.p.features.Literal(80, r.family, 0);
    SpecModel::Block(m.feature, "LabelBloc", Refs({80}));
    CC5TPSSimpleDatumSemanticInside sem(m.feature, m.p.features.block, m.p.drawing.block, m.p.part.GetDocProp(),
                                        &m.p.part, nullptr, nullptr, m.set);
    CC5Parameter* parameter = nullptr;
    EXPECT_EQ(sem.GetLabelParameter(&parameter), r.status) << r.family;
    const std::unique_ptr<CC5Parameter> owned(parameter);
    EXPECT_EQ(parameter != nullptr, r.family == 5) << r.family;
  }
}

}  // namespace

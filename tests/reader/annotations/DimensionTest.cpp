// Linear and coordinate dimensions on built models: the drawing objects they
// find, kind and type, display names, drawing standard, the base queries and
// their statuses without drawing annotation, the surface-test rules, and the
// coordinate dimension's texts, angle and leaders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "reader/annotations/CC5TPSLeaderInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "tests/reader/annotations/DimensionFixture.h"

using annot_test::BlockData;
using annot_test::DimModel;
using annot_test::IntsOf;
using annot_test::LinkTags;
using annot_test::Refs;
using annot_test::SpecModel;
using annot_test::Text;

namespace {

// Building a std::string from a null pointer is undefined, so null becomes a visible marker. A
// missing name then fails its comparison with readable output instead of crashing the run.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

TEST(DimensionReader, FactoryTypeAndDrawingObjects) {
  DimModel m(7);
  auto shape = m.MakeShape();
  ASSERT_NE(shape, nullptr);
  // The factory hands back a general shape, so the cast checks the concrete class it picked. It
  // yields null for any other class, and the assertion after it stops the test before dim is used.
  auto* dim = dynamic_cast<CC5TPSLinearDimensionInside*>(shape.get());
  ASSERT_NE(dim, nullptr);
  std::int32_t v = 0;
  EXPECT_EQ(dim->GetType(&v), 1);
  EXPECT_EQ(v, 9);
  EXPECT_EQ(dim->GetId(&v), 1);
  EXPECT_EQ(v, 40);
  EXPECT_EQ(dim->GetDrawingAnnotation(), m.drawing);
  EXPECT_EQ(dim->GetDimensionObject(), m.dimension);
  EXPECT_EQ(dim->GetLinesObject(), m.lines);
  EXPECT_EQ(dim->GetValueObject(), m.value);
  EXPECT_EQ(dim->GetDimensionType(&v), 1);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(dim->GetAngleSector(), -1);
  std::uint8_t b = 0;
  EXPECT_EQ(dim->GetLeaderStd(&b), 19);
}

TEST(DimensionReader, ResolveDrawingObjects) {
  // A later "DimInst" reference of the same kind replaces an earlier one;
  // missing tags and other kinds are skipped.
  {
    DimModel m(3, "CATTPSDimension", nullptr, false);
    CC5SpecObject* dimension = m.p.drawing.DataObject(2000, "CATDrwDimensionEarly");
    CC5SpecObject* lines1 = m.p.drawing.DataObject(2001, "CATDrwDimLinesEarly");
    CC5SpecObject* value = m.p.drawing.DataObject(2002, "CATDrwDimValueEarly");
    CC5SpecObject* lines2 = m.p.drawing.DataObject(2003, "CATDrwDimLinesEarly");
    m.p.drawing.DataObject(2004, "CATDrwOther");
    SpecModel::Objects(m.drawing, "DimensionEarly", {dimension});
    // The attribute holds two integers and the expected sector is 4, so the first one counts and
    // the 9 is ignored.
    SpecModel::Ints(m.drawing, "AngleSector", {4, 9});
    // The order matters here. 2001 and 2003 are both lines objects, so the later 2003 must win,
    // while the value object 2002 between them must survive. Tag 9999 is not created in this test
    // and 2004 has an unrelated type, and neither may end the scan before 2003 is reached.
    BlockData inst = Refs({2001, 2002, 9999, 2003, 2004});
    // The first integer, 23, is the dimension type expected below. The second must be present too:
    // the row with the lone integer 5 further down falls back to 2.
    inst.ints = {23, 0};
    SpecModel::Block(dimension, "DimInst", inst);
    auto dim = m.Make();
    EXPECT_EQ(dim->GetLinesObject(), lines2);
    EXPECT_NE(dim->GetLinesObject(), lines1);
    EXPECT_EQ(dim->GetValueObject(), value);
    EXPECT_EQ(dim->GetAngleSector(), 4);
    std::int32_t t = 0;
    dim->GetDimensionType(&t);
    EXPECT_EQ(t, 23);
  }
  // "DimensionEarly" object 0 of another early type: no dimension object.
  {
    DimModel m(0, "CATTPSDimension", nullptr, false);
    CC5SpecObject* wrong = m.p.drawing.DataObject(2000, "CATDrwDimLinesEarly");
    CC5SpecObject* right = m.p.drawing.DataObject(2005, "CATDrwDimensionEarly");
    // The object of the right type stands second on purpose: the reader must look at object 0
    // alone and not search the list for a match.
    SpecModel::Objects(m.drawing, "DimensionEarly", {wrong, right});
    // A string stored under the integer attribute's name must read like a missing one, giving -1.
    SpecModel::Strings(m.drawing, "AngleSector", {"x"});
    auto dim = m.Make();
    EXPECT_EQ(dim->GetDimensionObject(), nullptr);
    EXPECT_EQ(dim->GetAngleSector(), -1);
    std::int32_t v = 0;
    // Without a dimension object these two queries fail with 4, whereas GetDimensionType still
    // succeeds with 1 and supplies the default type 2. Callers therefore cannot tell from its
    // status that the object is missing.
    EXPECT_EQ(dim->IsOneSided(&v), 4);
    EXPECT_EQ(dim->GetDimensionStyleCode(&v), 4);
    EXPECT_EQ(dim->GetDimensionType(&v), 1);
    EXPECT_EQ(v, 2);
  }
  // Dimension types: read only with two integers; -1 and 24 or more answer 2.
  const struct {
    // The rows probe both ends of the range 0 to 23 and the length rule: {23, 0} answers 23, {24,
    // 0} falls back to 2, and {9, 0, 0, 2} shows that integers beyond the second do not disturb
    // the type.
    std::vector<std::int32_t> ints;
    std::int32_t answer;
  } rows[] = {{{5}, 2}, {{-1, 0}, 2}, {{24, 0}, 2}, {{30, 0}, 2}, {{23, 0}, 23}, {{0, 0}, 0}, {{9, 0, 0, 2}, 9}};
  for (const auto& r : rows) {
    // A fresh model for each row keeps the "DimInst" block of one row from reaching the next.
    DimModel m(0, "CATTPSDimension", nullptr, false);
    CC5SpecObject* dimension = m.p.drawing.DataObject(2000, "CATDrwDimensionEarly");
    SpecModel::Objects(m.drawing, "DimensionEarly", {dimension});
    SpecModel::Block(dimension, "DimInst", IntsOf(r.ints));
    std::int32_t t = 0;
    EXPECT_EQ(m.Make()->GetDimensionType(&t), 1);
    EXPECT_EQ(t, r.answer) << r.ints[0];
  }
}

TEST(DimensionReader, DimInstSubtypeAndDimensionBloc) {
  std::int32_t v = 0;
  {
    // With type 9 the last constructor argument, 2, comes back as the subtype. The same argument
    // with type 8 below gives status 19 and -1, so the subtype depends on the type as well as on
    // the stored value.
    DimModel m(9, "CATTPSDimension", nullptr, true, 2);
    EXPECT_EQ(m.Make()->GetDimInstSubtype(&v), 1);
    EXPECT_EQ(v, 2);
  }
  {
    DimModel m(8, "CATTPSDimension", nullptr, true, 2);
    EXPECT_EQ(m.Make()->GetDimInstSubtype(&v), 19);
    EXPECT_EQ(v, -1);
  }
  {
    DimModel m(0, "CATTPSDimension", nullptr, false);
    CC5SpecObject* dimension = m.p.drawing.DataObject(2000, "CATDrwDimensionEarly");
    SpecModel::Objects(m.drawing, "DimensionEarly", {dimension});
    // Type 9 with three integers has no subtype to give: the status is still 1, but the value is
    // -1. Callers must check the value as well as the status.
    SpecModel::Block(dimension, "DimInst", IntsOf({9, 0, 0}));
    EXPECT_EQ(m.Make()->GetDimInstSubtype(&v), 1);
    EXPECT_EQ(v, -1);
    // This model gets no dimension object at all, which answers 0, distinct from the 19 for a type
    // without subtypes.
    DimModel none(0, "CATTPSDimension", nullptr, false);
    EXPECT_EQ(none.Make()->GetDimInstSubtype(&v), 0);
  }
  // "DimensionBloc" type (0-6, unsigned), subtype (0-5, unsigned) and flag.
  const struct {
    const char* early;
    std::vector<std::int32_t> ints;
    bool block;
    // Trace of {7, 5, 5}: 7 is above 6, so the type reads 0 with status 1; 5 is the highest
    // subtype and is kept; the flag answers 0 because there is no fourth integer. With four
    // integers a third value of 5 sets the flag and 4 clears it. An out-of-range type keeps status
    // 1, but an out-of-range subtype gives status 0 and -1. A -1 counts as out of range because
    // the comparison is unsigned. The basic dimension has no flag even with {1, 1, 5, 0}.
    int typeStatus, type, subStatus, sub, flagStatus, flag;
  } rows[] = {
      {"CATTPSDimension", {}, false, 19, 0, 19, -1, 5, 0},
      {"CATTPSDimension", {}, true, 0, 0, 0, -1, 0, 0},
      {"CATTPSDimension", {3}, true, 1, 3, 0, -1, 0, 0},
      {"CATTPSDimension", {7, 5, 5}, true, 1, 0, 1, 5, 0, 0},
      {"CATTPSDimension", {-1, -1, 5, 0}, true, 1, 0, 0, -1, 1, 1},
      {"CATTPSDimension", {6, 6, 4, 0}, true, 1, 6, 0, -1, 1, 0},
      {"CATTPSBasicDim", {1, 1, 5, 0}, true, 1, 1, 1, 1, 0, 0},
  };
  for (const auto& r : rows) {
    DimModel m(0, r.early);
    // An absent block and an empty one are different cases: the type query answers 19 for the
    // first and 0 for the second.
    if (r.block) SpecModel::Block(m.feature, "DimensionBloc", IntsOf(r.ints));
    auto dim = m.Make();
    // The start values are ones no row expects, so the checks also prove that each query writes
    // its output when its status is not 1.
    std::int32_t type = -5, sub = -5;
    std::uint8_t flag = 9;
    EXPECT_EQ(dim->GetDimensionBlocType(&type), r.typeStatus) << r.ints.size();
    EXPECT_EQ(type, r.type);
    EXPECT_EQ(dim->GetDimensionBlocSubtype(&sub), r.subStatus) << r.ints.size();
    EXPECT_EQ(sub, r.sub);
    EXPECT_EQ(dim->GetDimensionBlocFlag(&flag), r.flagStatus) << r.early << r.ints.size();
    EXPECT_EQ(flag, r.flag);
  }
}

TEST(DimensionReader, KindsAndNames) {
  const struct {
    const char* early;
    int status, kind;
  } kinds[] = {{"CATTPSDimension", 1, 1}, {"CATTPSBasicDim", 1, 2}, {"CATTPSNonSemanticDimension", 1, 4}};
  for (const auto& k : kinds) {
    DimModel m(0, k.early);
    std::int32_t kind = -1;
    EXPECT_EQ(m.Make()->GetDimensionKind(&kind), k.status);
    EXPECT_EQ(kind, k.kind) << k.early;
  }
  // A feature of another early type, built directly.
  DimModel other(0, "CATTPSOther");
  // Building the reader directly leaves the factory out, so the early type reaches
  // GetDimensionKind unfiltered.
  CC5TPSLinearDimensionInside direct(other.feature, other.p.features.block, other.p.drawing.block,
                                     other.p.part.GetDocProp(), &other.p.part, nullptr, nullptr, nullptr);
  std::int32_t kind = -1;
  EXPECT_EQ(direct.GetDimensionKind(&kind), 0);
  EXPECT_EQ(kind, 0);
  // A default-constructed reader has no feature behind it and answers 4, whereas a feature of an
  // unrecognised type answers 0.
  CC5TPSLinearDimensionInside empty;
  EXPECT_EQ(empty.GetDimensionKind(&kind), 4);
  char* n = nullptr;
  EXPECT_EQ(empty.GetName(&n), 4);

  const struct {
    // A known 32-character identifier at the start is replaced by its display name, and a suffix
    // that begins with a dot is kept. "XY" has no dot and is dropped. The row with 31 characters
    // matches nothing, so it comes back unchanged, as does an ordinary name such as "Dimension.7".
    const char* name;
    const char* display;
  } rows[] = {
      {"e41043ae361041eb81dcfff3ce045be4.12", "Oriented Angular Dimension.12"},
      {"e41043ae361041eb81dcfff3ce045be4", "Oriented Angular Dimension"},
      {"53ce38e693b911d4907c0004ac96df1d.1", "Dimension.1"},
      {"17f49a80ec074a8a875dccac19a5cda9.2", "Oriented Linear Dimension.2"},
      {"75a60f91400611d3a92c006094b99c4b.3", "Angular Size.3"},
      {"75a60f90400611d3a92c006094b99c4b.4", "Linear Size.4"},
      {"75a60f92400611d3a92c006094b99c4b.5", "Second Linear Size.5"},
      {"75a60f99400611d3a92c006094b99c4b.6", "Basic dimension.6"},
      {"75a60f99400611d3a92c006094b99c4bXY", "Basic dimension"},
      {"e41043ae361041eb81dcfff3ce045be", "e41043ae361041eb81dcfff3ce045be"},
      {"Dimension.7", "Dimension.7"},
  };
  for (const auto& r : rows) {
    DimModel m(0, "CATTPSDimension", r.name);
    Text t;
    EXPECT_EQ(m.Make()->GetName(&t.p), 1);
    EXPECT_EQ(Str(t.p), r.display);
  }
}

TEST(DimensionReader, StandardIndex) {
  const struct {
    const char* name;
    // The match is exact and case-sensitive, so "iso" is unknown and gets 4. That is also the
    // index of "ISO_3D", so a result of 4 does not prove that the model names that standard.
    int index;
  } rows[] = {{"ANSI", 0},   {"ASME", 1},      {"ASME_3D", 2}, {"ISO", 3},    {"ISO_3D", 4},
              {"ISO_3D_DS", 5}, {"ISO_DS", 6}, {"JIS", 7},     {"JIS_3D", 8}, {"JIS_3D_DS", 9},
              {"JIS_DS", 10}, {"iso", 4},      {"DIN", 4},     {"", 4}};
  for (const auto& r : rows) {
    DimModel m;
    m.Standard(r.name);
    EXPECT_EQ(m.Make()->GetStandardIndex(), r.index) << r.name;
  }
  DimModel none;
  EXPECT_EQ(none.Make()->GetStandardIndex(), 4);
  DimModel noString;
  // The standard feature exists, but its name is an integer rather than a string, which must fall
  // back to 4 like a missing standard.
  SpecModel::Ints(noString.p.drawing.Feature(90, 15, 200, nullptr, "DrwStandard"), "StandardName", {3});
  EXPECT_EQ(noString.Make()->GetStandardIndex(), 4);
  EXPECT_EQ(CC5DimStandardIndex(nullptr), 4);
}

TEST(DimensionReader, BaseQueriesAndTextFrameMode) {
  const struct {
    // The stored modes 2, 3 and 4 come out shifted down by two, as 0, 1 and 2. The stored -1 gives
    // 0 and not -3.
    std::int32_t mode, answer;
  } rows[] = {{2, 0}, {3, 1}, {4, 2}, {-1, 0}};
  for (const auto& r : rows) {
    DimModel m;
    SpecModel::Ints(m.drawing, "DisplayModeTextBox", {r.mode});
    std::int32_t v = -9;
    EXPECT_EQ(m.Make()->GetTextFrameMode(&v), 1);
    EXPECT_EQ(v, r.answer) << r.mode;
  }
  DimModel m;
  SpecModel::Block(m.p.features.DataObject(20, "CATTPSView"), "ViewBloc", LinkTags({100}));
  auto dim = m.Make();
  std::int32_t shown = -1, layer = 5;
  EXPECT_EQ(dim->IsShown(&shown), 1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(dim->GetLayer(&layer), 1);
  CC5TPSShape* view = nullptr;
  EXPECT_EQ(dim->GetView(&view), 1);
  ASSERT_NE(view, nullptr);
  std::int32_t type = 0;
  view->GetType(&type);
  EXPECT_EQ(type, 1);
  // The view came out as a new object that belongs to the caller.
  delete view;
  double axis[9];
  EXPECT_EQ(dim->GetViewAxis(axis), 1);
  std::int32_t count = -1;
  // This model sets no "TTRSBloc", so the count is written as 0 and the status is 0 rather than an
  // error such as 4.
  EXPECT_EQ(dim->GetSurfaceCount(&count, 0), 0);
  EXPECT_EQ(count, 0);
  std::int32_t flag = -1;
  // Starting from 1 makes it visible that the query clears the first value even though it has
  // nothing to report.
  double values[2] = {1, 1};
  EXPECT_EQ(dim->GetDimensionValues(&flag, values), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(values[0], 0.0);
}

TEST(DimensionReader, SurfaceCountLimitedToOne) {
  DimModel m;
  m.p.features.DataObject(60, "CATMmrTTRS");
  m.p.features.DataObject(61, "CATMmrTTRS");
  // Both referenced objects exist, so the count of 1 below comes from the limit and not from a
  // reference that failed to resolve.
  SpecModel::Block(m.feature, "TTRSBloc", Refs({60, 61}));
  std::int32_t count = -1;
  EXPECT_EQ(m.Make()->GetSurfaceCount(&count, 0), 1);
  EXPECT_EQ(count, 1);
  // The first TTRS comes out as a new user surface the caller deletes.
  CC5UserSurface* surface = nullptr;
  EXPECT_EQ(m.Make()->GetSurface(0, &surface), 1);
  EXPECT_NE(surface, nullptr);
  delete surface;
  DimModel none;
  count = -1;
  EXPECT_EQ(none.Make()->GetSurfaceCount(&count, 0), 0);
  EXPECT_EQ(count, 0);
}

TEST(DimensionReader, WithoutDrawingAnnotation) {
  DimModel m(0, "CATTPSDimension", nullptr, false);
  BlockData none;
  CC5SpecObject* f = m.p.features.DataObject(41, "CATTPSDimension");
  // An empty "AnnotBloc" holds no link, so the second feature, 41, has no drawing annotation while
  // the rest of the model stays usable.
  SpecModel::Block(f, "AnnotBloc", none);
  auto dim = std::unique_ptr<CC5TPSLinearDimensionInside>(
      dynamic_cast<CC5TPSLinearDimensionInside*>(CC5TPSCreateAnnotation(f, m.p.Context())));
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(dim->GetDrawingAnnotation(), nullptr);
  std::int32_t v = 0;
  CC5TPSShape* view = nullptr;
  DimensionValueLayout layout;
  DimensionLineInfo line;
  ExtensionLineInfo ext;
  // Queries that depend on the drawing annotation report its absence as 4.
  EXPECT_EQ(dim->IsShown(&v), 4);
  EXPECT_EQ(dim->GetLayer(&v), 4);
  EXPECT_EQ(dim->GetView(&view), 4);
  EXPECT_EQ(dim->GetTextFrameMode(&v), 4);
  EXPECT_EQ(dim->GetValueLayout(&layout), 4);
  EXPECT_EQ(dim->GetDimensionLine(&line), 4);
  EXPECT_EQ(dim->GetExtensionLines(&ext), 4);
  double axis[9];
  EXPECT_EQ(dim->GetViewAxis(axis), 4);
  std::uint8_t b = 0;
  // This 19 has another cause than the 4s above: the feature has no "DimensionBloc", and the
  // status of that block's reader is passed on.
  EXPECT_EQ(dim->TestSurfaceClass(&b), 19);
}

TEST(DimensionReader, SurfaceRules) {
  // TestSurfaceClass: type 1 with subtype 1 or 2 and a first "TTRSClass" 0.
  const struct {
    int a, b, c;
    std::uint8_t out;
  } classes[] = {{1, 1, 0, 1}, {1, 2, 0, 1}, {1, 3, 0, 0}, {1, 1, 1, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}};
  for (const auto& r : classes) EXPECT_EQ(CC5DimSurfaceClassRule(r.a, r.b, r.c), r.out) << r.a << r.b << r.c;
  const struct {
    // Here a and b are the type and subtype. (1, 0) needs n of at least 2 and nature 1; (1, 1) and
    // (1, 3) need only the count. (2, 0) needs the count plus either nature 1 or the 0x40000 bit
    // in admis: with n 2 and nature 0, 0x40000 gives 1 but 0x20000 gives 0. Type 3 with subtype 1
    // or 2 needs only the count. Status 0 marks pairs without a rule, such as (3, 0) or (7, 0),
    // and the output is then 0.
    int a, b, n, nature, admis, status;
    std::uint8_t out;
  } rows[] = {
      {0, 0, 3, 1, 0, 0, 0},       {1, 0, 2, 1, 0, 1, 1},       {1, 0, 2, 0, 0, 1, 0},
      {1, 0, 1, 1, 0, 1, 0},       {1, 1, 3, -1, 0, 1, 1},      {1, 1, 1, -1, 0, 1, 0},
      {1, 3, 2, -1, 0, 1, 1},      {1, 4, 5, 1, 0, 1, 0},       {2, 0, 2, 0, 0x40000, 1, 1},
      {2, 0, 1, 1, 0x40000, 1, 0}, {2, 0, 2, 0, 0x20000, 1, 0}, {2, 0, 2, 1, 0x20000, 1, 1},
      {3, 1, 2, 0, 0, 1, 1},       {3, 2, 1, 0, 0, 1, 0},       {3, 0, 2, 0, 0, 0, 0},
      {4, 0, 2, 1, 0, 1, 0},       {4, 5, 2, 1, 0, 1, 0},       {4, 1, 2, 1, 0, 0, 0},
      {5, 0, 2, 1, 0, 1, 0},       {5, 1, 2, 1, 0, 0, 0},       {6, 3, 2, 1, 0, 1, 0},
      {7, 0, 2, 1, 0, 0, 0},
  };
  for (const auto& r : rows) {
    std::uint8_t out = 9;
    EXPECT_EQ(CC5DimSurfaceCompositionRule(r.a, r.b, r.n, r.nature, r.admis, &out), r.status)
        << r.a << " " << r.b << " " << r.n;
    EXPECT_EQ(out, r.out) << r.a << " " << r.b << " " << r.n;
  }
  // The queries: statuses of the bloc readers pass on; no toleranced surface
  // answers 1 (class) and 0 (composition).
  DimModel m;
  // Type 1 with subtype 1 could pass the class rule, so the 0 expected below comes from the
  // missing surface and not from the type pair.
  SpecModel::Block(m.feature, "DimensionBloc", IntsOf({1, 1, 0, 0}));
  auto dim = m.Make();
  std::uint8_t out = 9;
  EXPECT_EQ(dim->TestSurfaceClass(&out), 1);
  EXPECT_EQ(out, 0);
  out = 9;
  EXPECT_EQ(dim->TestSurfaceComposition(&out), 0);
  EXPECT_EQ(out, 0);
  DimModel noBloc;
  EXPECT_EQ(noBloc.Make()->TestSurfaceComposition(&out), 19);
}

// The surface tests on a dimension whose "TTRSBloc" names TTRS 60. The TTRS
// either holds its own "TTRSClass" (no sub-TTRS) or is composed of TTRS 61
// and 62, the first of which carries the class and "Nature" read. The first
// two rows are the blocks our writer puts on a text's face and edge TTRS:
// "TTRSClass" (2, 0) / (1, 0), "AdmisType" (16384, 0), "Nature" (0, 0).
TEST(DimensionReader, SurfaceTestsReadTheUserSurface) {
  const struct {
    int a, b;
    int subs;                  // sub-TTRS of TTRS 60: 0, 1 or 2
    std::int32_t ownClass;     // "TTRSClass" integer 0 of TTRS 60 (-1: no block)
    std::int32_t subClass;     // of sub-TTRS 0 (-1: no block)
    std::int32_t subNature;    // "Nature" integer 0 of sub-TTRS 0 (-1: no block)
    // The value 16384 used in the rows is 0x4000, not 0x40000, so it does not satisfy the bit test
    // of type 2. A row with that value and nature 0 therefore expects 0.
    std::int32_t admis;        // "AdmisType" integer 0 of TTRS 60 (-1: no block)
    // Status 0 appears where no class can be read. In the row {1, 1, 2, 0, -1, ...} TTRS 60 has
    // class 0 of its own, yet the answer is still 0: once sub-TTRS exist, the own class is not a
    // fallback.
    int classStatus;
    std::uint8_t classOut;
    int compositionStatus;
    std::uint8_t compositionOut;
  } rows[] = {
      {1, 1, 0, 2, -1, 0, 16384, 1, 0, 1, 0},       // our face TTRS
      {1, 1, 0, 1, -1, 0, 16384, 1, 0, 1, 0},       // our edge TTRS
      {1, 1, 0, 0, -1, -1, -1, 1, 1, 1, 0},         // own class 0, no sub-TTRS
      {1, 2, 0, 0, -1, -1, -1, 1, 1, 1, 0},
      {1, 3, 0, 0, -1, -1, -1, 1, 0, 1, 0},         // subtype 3: never
      {2, 1, 0, 0, -1, -1, -1, 1, 0, 1, 0},         // type 2: never
      {1, 1, 2, 5, 0, 1, -1, 1, 1, 1, 1},           // sub-TTRS 0's class wins over the own one
      {1, 1, 2, 0, 3, 1, -1, 1, 0, 1, 1},
      {1, 1, 0, -1, -1, -1, -1, 0, 0, 1, 0},        // no class to read: status 0
      {1, 1, 2, 0, -1, 1, -1, 0, 0, 1, 1},          // sub-TTRS without class
      {1, 0, 2, 0, 0, 1, -1, 1, 0, 1, 1},           // b 0: "Nature" of sub-TTRS 0 is 1
      {1, 0, 2, 0, 0, 0, -1, 1, 0, 1, 0},
      {1, 0, 1, 0, 0, 1, -1, 1, 0, 1, 0},           // one sub-TTRS is not enough
      {2, 0, 2, 0, 0, 0, 0x40000, 1, 0, 1, 1},      // "AdmisType" bit 0x40000
      {2, 0, 2, 0, 0, 0, 16384, 1, 0, 1, 0},
      {2, 0, 2, 0, 0, 1, 16384, 1, 0, 1, 1},
      {2, 0, 2, 0, 0, 1, -1, 1, 0, 1, 1},           // no "AdmisType": (-1, -1), bit set
      {3, 1, 2, 0, 0, 0, -1, 1, 0, 1, 1},
      {3, 0, 2, 0, 0, 0, -1, 1, 0, 0, 0},
      {0, 0, 2, 0, 0, 1, -1, 1, 0, 0, 0},
      {4, 4, 2, 0, 0, 1, -1, 1, 0, 1, 0},
      {6, 3, 2, 0, 0, 1, -1, 1, 0, 1, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << "a " << r.a << " b " << r.b << " subs " << r.subs << " class "
                                      << r.ownClass << "/" << r.subClass << " nature " << r.subNature);
    DimModel m;
    SpecModel::Block(m.feature, "DimensionBloc", IntsOf({r.a, r.b, 0, 0}));
    CC5SpecObject* ttrs = m.p.features.DataObject(60, "CATMmrTTRS");
    SpecModel::Block(m.feature, "TTRSBloc", Refs({60}));
    // A negative column leaves the block out altogether, so the row tests absence and not a stored
    // -1.
    if (r.ownClass >= 0) SpecModel::Block(ttrs, "TTRSClass", IntsOf({r.ownClass, 0}));
    if (r.admis >= 0) SpecModel::Block(ttrs, "AdmisType", IntsOf({r.admis, 0}));
    if (r.subs == 0) {
      // Composed of its geometry only, as our writer's TTRS are.
      m.p.features.DataObject(70, "CATMmrRGE");
      // The list of components is not empty here, yet its one entry is not a TTRS, so the count of
      // sub-TTRS must still be zero.
      SpecModel::Block(ttrs, "Components", Refs({70}));
      // In this branch the row's subClass and subNature columns are not used, since there is no
      // sub-TTRS to carry them.
      SpecModel::Block(ttrs, "Nature", IntsOf({0, 0}));
    } else {
      CC5SpecObject* sub0 = m.p.features.DataObject(61, "CATMmrTTRS");
      // TTRS 62 is created even for rows with one sub-TTRS, because the "Components" list decides
      // the count, not which objects exist. It has neither class nor nature, so the expected
      // answers rest on sub-TTRS 0.
      m.p.features.DataObject(62, "CATMmrTTRS");
      if (r.subClass >= 0) SpecModel::Block(sub0, "TTRSClass", IntsOf({r.subClass, 0}));
      if (r.subNature >= 0) SpecModel::Block(sub0, "Nature", IntsOf({r.subNature, 0}));
      SpecModel::Block(ttrs, "Components", Refs(r.subs == 2 ? std::vector<std::int32_t>{61, 62} : std::vector<std::int32_t>{61}));
    }
    auto dim = m.Make();
    ASSERT_NE(dim, nullptr);
    std::uint8_t out = 9;
    EXPECT_EQ(dim->TestSurfaceClass(&out), r.classStatus);
    EXPECT_EQ(out, r.classOut);
    out = 9;
    EXPECT_EQ(dim->TestSurfaceComposition(&out), r.compositionStatus);
    EXPECT_EQ(out, r.compositionOut);
    // Asked again: the same answers (the surfaces are made and released per call).
    out = 9;
    EXPECT_EQ(dim->TestSurfaceClass(&out), r.classStatus);
    EXPECT_EQ(out, r.classOut);
  }
}

// A coordinate dimension (50) with its drawing annotation (1050).
struct CoordModel {
  // The drawing feature 1050 is created whatever annot holds, so a test passing an empty block
  // checks the missing link and not a missing target. The view, dress-up and drawing are made in
  // that order because each is passed to the next.
  explicit CoordModel(const char* name = nullptr, BlockData annot = LinkTags({1050})) {
    view = p.drawing.Feature(100, 15, 16, nullptr, "View");
    dressUp = p.drawing.Feature(101, 15, 13, view, "DrwDressUp");
    drawing = p.drawing.Feature(1050, 15, 191, dressUp);
    feature = p.features.DataObject(50, "CATTPSCoordDim", name);
    SpecModel::Block(feature, "AnnotBloc", annot);
  }
  // A subtext whose "TextString" literal holds the text (none for null).
  CC5SpecObject* Subtext(std::int32_t tag, const char* text) {
    CC5SpecObject* s = p.drawing.Feature(tag, 15, 192, drawing);
    if (text != nullptr) {
      // The literal's tag is the subtext's plus 1000, so subtext 300 uses 1300. Pick subtext tags
      // whose sum avoids the tags already taken: 50, for example, would land on the drawing
      // feature 1050.
      CC5SpecObject* literal = p.drawing.Literal(tag + 1000);
      auto* value = new CC5SpecValString(nullptr);
      CC5SpecValString::Append(value, text);
      CC5SpecObject::SetLiteralValue(literal, value);
      SpecModel::Objects(s, "TextString", {literal});
    }
    return s;
  }
  // Each call builds a new reader that the returned pointer owns, and the pointer is null if the
  // factory yields another class. Keep the model alive while a reader is in use, because the
  // reader is built on the model's objects.
  std::unique_ptr<CC5TPSCoordDimensionInside> Make() {
    return std::unique_ptr<CC5TPSCoordDimensionInside>(
        dynamic_cast<CC5TPSCoordDimensionInside*>(CC5TPSCreateAnnotation(feature, p.Context())));
  }
  annot_test::PartModel p;
  CC5SpecObject *view, *dressUp, *drawing, *feature;
};

TEST(CoordDimensionReader, KindNameStatuses) {
  CoordModel m("ea0e21c47f38456da94cb0c32cd3cead.3");
  auto dim = m.Make();
  ASSERT_NE(dim, nullptr);
  std::int32_t v = 0;
  EXPECT_EQ(dim->GetType(&v), 1);
  EXPECT_EQ(v, 10);
  EXPECT_EQ(dim->GetDimensionKind(&v), 1);
  EXPECT_EQ(v, 3);
  std::uint8_t b = 7;
  // The coordinate dimension answers 1 and clears the flag although no "DimensionBloc" was set,
  // whereas the linear dimension answers 5 in that case.
  EXPECT_EQ(dim->GetDimensionBlocFlag(&b), 1);
  EXPECT_EQ(b, 0);
  b = 7;
  EXPECT_EQ(dim->GetLeaderStd(&b), 19);
  // Status 19 leaves the output untouched, so the 7 set before the call must still be there.
  EXPECT_EQ(b, 7);
  // The address of v serves only as a recognisable non-null marker and is not dereferenced here.
  // Finding it unchanged proves that the call did not write the pointer.
  CC5TPSAnnotApplicationMode* mode = reinterpret_cast<CC5TPSAnnotApplicationMode*>(&v);
  EXPECT_EQ(dim->GetApplicationMode(&mode), 19);
  EXPECT_EQ(mode, reinterpret_cast<CC5TPSAnnotApplicationMode*>(&v));
  Text t;
  EXPECT_EQ(dim->GetName(&t.p), 1);
  EXPECT_EQ(Str(t.p), "Coordinate Dimension.3");
  EXPECT_EQ(dim->GetDrawingAnnotation(), m.drawing);
  CoordModel plain("Coord.1");
  Text u;
  plain.Make()->GetName(&u.p);
  EXPECT_EQ(Str(u.p), "Coord.1");
}

TEST(CoordDimensionReader, TwoLinksTakeTagZero) {
  // With two links neither tag is used, although 1050 exists: the lookup goes to tag 0 and finds
  // nothing until the test adds a feature with that tag.
  CoordModel m(nullptr, LinkTags({1050, 1051}));
  EXPECT_EQ(m.Make()->GetDrawingAnnotation(), nullptr);
  CC5SpecObject* zero = m.p.drawing.Feature(0, 15, 191);
  EXPECT_EQ(m.Make()->GetDrawingAnnotation(), zero);
}

TEST(CoordDimensionReader, TextsAngleAndLeaders) {
  CoordModel m;
  CC5SpecObject* s0 = m.Subtext(300, "X 10");
  CC5SpecObject* s1 = m.Subtext(301, nullptr);
  // Two subtexts stand for three outputs. The first has text, the second has no "TextString" and
  // the third does not exist; both gaps come out as null while the status stays 1.
  SpecModel::Objects(m.drawing, "SubtextList", {s0, s1});
  SpecModel::Reals(m.drawing, "AnnAngle", {12.5});
  CC5SpecObject* l0 = m.p.drawing.Feature(400, 15, 193, m.drawing, "DrwLeader");
  CC5SpecObject* l1 = m.p.drawing.Feature(401, 15, 193, m.drawing, "DrwLeader");
  SpecModel::Objects(m.drawing, "LeaderList", {l0, l1});
  auto dim = m.Make();
  char *a = nullptr, *b = nullptr, *c = nullptr;
  EXPECT_EQ(dim->GetTexts(&a, &b, &c), 1);
  EXPECT_EQ(Str(a), "X 10");
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(c, nullptr);
  // The text is a C allocation handed to the caller, so it needs free and not delete. The other
  // two pointers are null and need nothing.
  std::free(a);
  double angle = -1;
  EXPECT_EQ(dim->GetAngle(&angle), 1);
  EXPECT_DOUBLE_EQ(angle, 12.5);
  std::int32_t n = -1;
  EXPECT_EQ(dim->GetLeaderCount(&n), 1);
  EXPECT_EQ(n, 2);
  CC5TPSLeader* leader = nullptr;
  // Two leaders allow the indexes 0 and 1. Both 2, just past the end, and -1 answer 3 and leave
  // the pointer null.
  EXPECT_EQ(dim->GetLeader(&leader, 2), 3);
  EXPECT_EQ(dim->GetLeader(&leader, -1), 3);
  EXPECT_EQ(leader, nullptr);
  EXPECT_EQ(dim->GetLeader(&leader, 1), 1);
  ASSERT_NE(leader, nullptr);
  std::int32_t type = 0;
  leader->GetType(&type);
  EXPECT_EQ(type, 11);
  delete leader;
  std::int32_t anchor = 0;
  double pos[2] = {5, 5};
  EXPECT_EQ(dim->GetAnchorPosition(&anchor, pos), 1);
  CC5TPSTextStyle style;
  // Status 4 here means that the text style is missing, since the drawing annotation itself is
  // present.
  EXPECT_EQ(dim->GetTextStyle(&style), 4);
  CC5SpecObject* textStyle = m.p.drawing.Feature(500, 15, 194, m.drawing);
  SpecModel::Reals(textStyle, "CharHeight", {3.5});
  SpecModel::Objects(m.drawing, "TextStyle", {textStyle});
  // A new reader is made after the style is added, so the check does not depend on when a reader
  // looks at the drawing.
  EXPECT_EQ(m.Make()->GetTextStyle(&style), 1);
  EXPECT_DOUBLE_EQ(style.CharHeight, 3.5);
}

TEST(CoordDimensionReader, WithoutDrawingAnnotation) {
  CoordModel m(nullptr, BlockData{});
  auto dim = m.Make();
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(dim->GetDrawingAnnotation(), nullptr);
  char *a = nullptr, *b = nullptr, *c = nullptr;
  EXPECT_EQ(dim->GetTexts(&a, &b, &c), 4);
  double angle = 3;
  EXPECT_EQ(dim->GetAngle(&angle), 4);
  // The failing call still resets the angle from 3 to 0, and the leader count below is reset
  // likewise, so callers do not keep stale values.
  EXPECT_EQ(angle, 0.0);
  std::int32_t n = 3;
  EXPECT_EQ(dim->GetLeaderCount(&n), 4);
  EXPECT_EQ(n, 0);
  CC5TPSLeader* leader = nullptr;
  // With no leaders index 0 is already out of range, so the answer is 3 and not the 4 the other
  // queries give here.
  EXPECT_EQ(dim->GetLeader(&leader, 0), 3);
  CC5TPSTextStyle style;
  EXPECT_EQ(dim->GetTextStyle(&style), 4);
  // Angle and leaders absent on a drawing annotation without them.
  CoordModel bare;
  auto d2 = bare.Make();
  EXPECT_EQ(d2->GetAngle(&angle), 1);
  EXPECT_EQ(angle, 0.0);
  EXPECT_EQ(d2->GetLeaderCount(&n), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(d2->GetTexts(&a, &b, &c), 1);
  EXPECT_EQ(a, nullptr);
}

}  // namespace

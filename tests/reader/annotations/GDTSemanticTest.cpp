// GD&T semantics and composite tolerances read from the named data blocks of
// tolerance features built object by object: tolerance code and selector, the
// packed modifier word and the modifier list, the projected-zone flag set
// before the list, value selection, planes, thread modifier, controlled
// element, unit basis, shifted profile, reference frames and the composite
// segment tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "reader/annotations/CC5Parameter.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/annotations/CC5TPSGDTSemanticInside.h"
#include "reader/annotations/CC5TPSGeometricToleranceInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/product/CC5ObjectCollection.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

using annot_test::BlockData;
using annot_test::IntsOf;
using annot_test::PartModel;
using annot_test::SpecModel;

namespace {

// References are plain object tags. A test may name a tag for which it creates no object, and that
// is how the missing-reference cases below are made.
BlockData Data(std::vector<std::int32_t> ints, std::vector<std::int32_t> refs = {}) {
  BlockData d;
  d.ints = std::move(ints);
  d.references = std::move(refs);
  return d;
}

// A semantic tolerance (a position, type 11) in a part; its semantics.
struct SemanticModel {
  SemanticModel() {
    feature = p.features.DataObject(40, "CATTPSToleranceWithDRF", "75a60f8b400611d3a92c006094b99c4b.1");
  }
  // The tolerance is released when this returns, so the semantic has to work without it. The
  // result is null when the factory builds no geometric tolerance or GetSemantic hands nothing
  // out. Each call gives a new semantic, so anything a query remembers, such as the projected-zone
  // flag, does not carry over from one Make to the next.
  std::unique_ptr<CC5TPSGDTSemantic> Make() {
    std::unique_ptr<CC5TPSShape> shape(CC5TPSCreateAnnotation(feature, p.Context()));
    auto* t = dynamic_cast<CC5TPSGeometricTolerance*>(shape.get());
    CC5TPSGDTSemantic* s = nullptr;
    if (t != nullptr) t->GetSemantic(&s);
    return std::unique_ptr<CC5TPSGDTSemantic>(s);
  }
  CC5SpecDataBlock* Block(const char* name, const BlockData& d) { return SpecModel::Block(feature, name, d); }
  PartModel p;
  CC5SpecObject* feature;
};

// Checks the contract of GetModifiers on each use: the list is null exactly when the count is 0,
// and the caller frees it with free. For a null list the range is empty, so the copy is an empty
// vector.
std::vector<std::int32_t> Modifiers(CC5TPSGDTSemantic* s) {
  std::int32_t n = -1;
  std::int32_t* list = nullptr;
  EXPECT_EQ(s->GetModifiers(&n, &list), 1);
  std::vector<std::int32_t> out(list, list + (list != nullptr ? n : 0));
  EXPECT_EQ(list == nullptr, n == 0);
  std::free(list);
  return out;
}

TEST(GDTSemanticReader, ToleranceCodeAndValueSelector) {
  // Integer 1 of "TolBloc" is the selector and integer 4 the tolerance code. The code 20 is
  // accepted, while 21 and -1 turn into -1 with status 1. A selector outside 0 to 2 also turns
  // into -1, but with status 0. A list too short to hold the integer gives status 0 and -1.
  const struct {
    std::vector<std::int32_t> ints;
    int codeStatus, code, selectorStatus, selector;
  } rows[] = {
      {{1, 0, 0, 1, 20}, 1, 20, 1, 0},
      {{1, 2, 0, 1, 0}, 1, 0, 1, 2},
      {{1, 1, 0, 1, 21}, 1, -1, 1, 1},
      {{1, 3, 0, 1, -1}, 1, -1, 0, -1},
      {{1, -1, 0, 1}, 0, -1, 0, -1},
      {{1}, 0, -1, 0, -1},
  };
  for (const auto& r : rows) {
    SemanticModel m;
    m.Block("TolBloc", IntsOf(r.ints));
    auto s = m.Make();
    ASSERT_NE(s, nullptr);
    // The start value 9 is not an expected result in any row, so a query that leaves its output
    // alone is noticed.
    std::int32_t v = 9;
    EXPECT_EQ(s->GetToleranceCode(&v), r.codeStatus);
    EXPECT_EQ(v, r.code);
    EXPECT_EQ(s->GetValueSelector(&v), r.selectorStatus);
    EXPECT_EQ(v, r.selector);
    EXPECT_EQ(s->GetToleranceType(&v), 1);
    EXPECT_EQ(v, 11);
  }
  // An absent block answers 4, unlike a block that is present but too short, which answered 0
  // above.
  SemanticModel none;
  auto s = none.Make();
  std::int32_t v = 0;
  EXPECT_EQ(s->GetToleranceCode(&v), 4);
  EXPECT_EQ(s->GetValueSelector(&v), 4);
  CC5Parameter* value = nullptr;
  EXPECT_EQ(s->GetToleranceValue(&value), 4);
  std::uint8_t flag = 9;
  EXPECT_EQ(s->GetUnitBasisFlag(&flag), 4);
}

// Bits 24..27 of 9/10/11 give modifiers 1/2/3, the low byte's high nibble of
// 4/8/12 gives 4/5/6; the other integers of the table add theirs.
TEST(GDTSemanticReader, PackedModifierWordAndModifierList) {
  // Worked for 0x0A0000C0: bits 24 to 27 are 10 and give modifier 2, and the low byte C0 has the
  // high nibble 12 and gives 6. The first two rows differ only in integer 3, where 0 adds modifier
  // 8 and 1 does not. A block of two integers has no integer 3, so 8 is not added there either.
  // Integer 6 set to 1 adds modifier 3, the same one that the packed value 11 gives.
  const struct {
    std::vector<std::int32_t> tol;
    std::vector<std::int32_t> expected;
  } rows[] = {
      {{0, 0, 0x0A0000C0, 0}, {2, 6, 8}},
      {{0, 0, 0x0A0000C0, 1}, {2, 6}},
      {{0, 0, 0x09000040, 1}, {1, 4}},
      {{0, 0, 0x0B000080, 1}, {3, 5}},
      {{0, 0, 0x0C0000D0, 1}, {}},        // 12 and 13 set nothing
      {{0, 0, 0x7A0000C0, 1}, {2, 6}},    // bits 28..31 are not looked at
      {{0, 0, 0, 1, 0, 0, 1, 1, 1}, {3, 9, 12}},
      {{0, 0, 0x0B000000, 1, 0, 0, 1}, {3}},  // modifier 3 once
      {{0, 0}, {}},
  };
  for (const auto& r : rows) {
    SemanticModel m;
    m.Block("TolBloc", IntsOf(r.tol));
    auto s = m.Make();
    EXPECT_EQ(Modifiers(s.get()), r.expected) << std::hex << (r.tol.size() > 2 ? r.tol[2] : 0);
    // A second call answers the same list.
    EXPECT_EQ(Modifiers(s.get()), r.expected);
  }
  // Several blocks contribute to one list. "TolBloc" alone gives 2, 6 and 8, as in the table
  // above, and the other five blocks bring the remaining five modifiers. The list is expected in
  // ascending order, whatever block a modifier comes from.
  SemanticModel all;
  all.Block("TolBloc", IntsOf({0, 0, 0x0A0000C0, 0}));
  all.Block("TolWiDRF", IntsOf({0, 0, 0, 1}));
  all.Block("MedianFeatureBloc", IntsOf({1}));
  all.Block("DisplayCZModifierBloc", IntsOf({1}));
  all.Block("ProjTolBloc", IntsOf({1}));
  all.Block("ShiftedProfBloc", IntsOf({0, 1}));
  EXPECT_EQ(Modifiers(all.Make().get()), (std::vector<std::int32_t>{2, 6, 7, 8, 10, 11, 13, 14}));
  // "TolWithDRFProjExtBloc" with an integer decides modifier 13 over "ProjTolBloc".
  SemanticModel ext;
  ext.Block("TolWithDRFProjExtBloc", IntsOf({0}));
  ext.Block("ProjTolBloc", IntsOf({1}));
  EXPECT_EQ(Modifiers(ext.Make().get()), std::vector<std::int32_t>{});
}

// The projected-zone queries may set modifier 13 before the list is built.
TEST(GDTSemanticReader, ProjectedZoneFlagSetBeforeTheList) {
  SemanticModel m;
  m.Block("TolBloc", IntsOf({0, 0, 0x0A0000C0, 0}));
  m.Block("TolWithDRFProjExtBloc", IntsOf({1, 1}));
  // The same semantic serves both calls, because the point is the state that the first one leaves
  // behind. Modifier 13 must still appear only once in the list.
  auto s = m.Make();
  CC5ObjectCollection* c = nullptr;
  std::uint8_t extension = 0;
  EXPECT_EQ(s->GetProjectedZoneExtensions(&c, &extension), 1);
  EXPECT_EQ(c, nullptr);  // no references
  EXPECT_EQ(extension, 1);
  EXPECT_EQ(Modifiers(s.get()), (std::vector<std::int32_t>{2, 6, 8, 13}));

  SemanticModel p;
  // The block exists, but its integer 0 says there is no projected zone, so both queries answer 4
  // just as for an absent block.
  p.Block("ProjTolBloc", IntsOf({0}));
  auto t = p.Make();
  CC5UserSurface* surface = nullptr;
  CC5Parameter *a = nullptr, *b = nullptr;
  EXPECT_EQ(t->GetProjectedZone(&surface, &a, &b), 4);  // flag not set
  CC5TPSShape *d1 = nullptr, *d2 = nullptr;
  EXPECT_EQ(t->GetProjectedZoneDimensions(&d1, &d2), 4);
  SemanticModel q;
  // With the flag set but no references, the two queries differ: the dimensions are optional and
  // give 1, the zone itself is required and gives 0. Neither outcome keeps modifier 13 out of the
  // list or doubles it.
  q.Block("ProjTolBloc", IntsOf({1}));
  auto u = q.Make();
  EXPECT_EQ(u->GetProjectedZoneDimensions(&d1, &d2), 1);  // fewer than 4 references
  EXPECT_EQ(u->GetProjectedZone(&surface, &a, &b), 0);    // fewer than 2 references
  EXPECT_EQ(Modifiers(u.get()), std::vector<std::int32_t>{13});
}

// Selector 0/1/2 takes reference n-2 / n-1 / tag 0; a literal of another
// family answers 1 without parameter, a missing one 0.
TEST(GDTSemanticReader, SelectorsPickTheValueLiteral) {
  // With four references, selector 1 takes index 3, which is tag 204, and selector 0 takes index
  // 2, which is tag 203 and has no object. A single reference is not enough for selector 1, even
  // though 204 exists. Selector 3 is reported as -1 and nothing is looked up.
  const struct {
    std::int32_t selector;
    std::vector<std::int32_t> refs;
    int status;
  } rows[] = {
      {1, {201, 202, 203, 204}, 1},  // b (204) is there
      {0, {201, 202, 203, 204}, 0},  // a (203) is not
      {2, {201, 202, 203, 204}, 0},  // tag 0
      {1, {204}, 0},                 // one reference
      {3, {203, 204}, 1},            // no selector: 1 without parameter
  };
  for (const auto& r : rows) {
    SemanticModel m;
    // Family 6 gives no parameter, so the value is null in all rows and only the status tells a
    // literal that was found from one that is missing.
    m.p.features.Literal(204, 6, 1);
    // In "TolWiDRF" integer 0 is the selector of segment 2, integer 1 its flags code, and integer
    // 4 must be 1 for a composite tolerance to be handed out.
    m.Block("TolWiDRF", Data({r.selector, 1, 0, 0, 1}, r.refs));
    auto s = m.Make();
    CC5GDTCompositeTolerance* c = nullptr;
    ASSERT_EQ(s->GetCompositeTolerance(&c), 1);
    std::unique_ptr<CC5GDTCompositeTolerance> owned(c);
    std::int32_t selector = 9;
    CC5Parameter* value = nullptr;
    EXPECT_EQ(c->GetSegment2Value(&selector, &value), r.status) << r.selector;
    EXPECT_EQ(selector, r.selector <= 2 ? r.selector : -1);
    EXPECT_EQ(value, nullptr);
  }
  // The tolerance value: selector 1 with one reference gives 0; with two, the
  // family-5 literal n-1 gives its parameter.
  SemanticModel m;
  m.p.features.Literal(204, 5, 1);
  // In "TolBloc" the selector is integer 1, not integer 0 as in "TolWiDRF". The only reference is
  // a usable literal, yet the answer is 0, because selector 1 needs two references.
  m.Block("TolBloc", Data({0, 1}, {204}));
  CC5Parameter* value = nullptr;
  EXPECT_EQ(m.Make()->GetToleranceValue(&value), 0);
  SemanticModel two;
  two.p.features.Literal(204, 5, 1);
  two.Block("TolBloc", Data({0, 1}, {203, 204}));
  EXPECT_EQ(two.Make()->GetToleranceValue(&value), 1);
  EXPECT_NE(value, nullptr);
  delete value;
}

// Zone surfaces (selector 2) and the projected zone hand out their user
// surfaces and parameters; a query that ends with 0 after making one releases
// it (nothing half-built goes out).
TEST(GDTSemanticReader, ZoneSurfacesAndProjectedZoneAreMadeOrReleased) {
  // The two surfaces come from references 0 and 1. Object 300 is there in both rows, so without
  // 301 the first surface can be made but must not be handed out alone.
  const struct {
    bool second;  // reference 1's object is there
    int status;
  } zones[] = {{true, 1}, {false, 0}};
  for (const auto& r : zones) {
    SemanticModel m;
    m.p.features.DataObject(300, "CATMmrTTRS");
    if (r.second) m.p.features.DataObject(301, "CATMmrTTRS");
    m.Block("TolBloc", Data({0, 2}, {300, 301, 302}));
    CC5UserSurface *a = nullptr, *b = nullptr;
    EXPECT_EQ(m.Make()->GetZoneSurfaces(&a, &b), r.status) << r.second;
    EXPECT_EQ(a != nullptr && b != nullptr, r.status == 1);
    EXPECT_EQ(a == nullptr && b == nullptr, r.status == 0);
    delete a;
    delete b;
  }
  // Both parameters are required here. A literal of family 6 makes the whole query end with 0,
  // whereas GetSegment2Value accepts such a literal and answers 1 without a parameter.
  const struct {
    int families[2];  // of literals 311 and 312; 0: missing
    int status;
  } projected[] = {{{5, 5}, 1}, {{5, 6}, 0}, {{5, 0}, 0}};
  for (const auto& r : projected) {
    SemanticModel m;
    m.p.features.DataObject(310, "CATMmrTTRS");
    for (int k = 0; k < 2; ++k) {
      if (r.families[k] != 0) m.p.features.Literal(311 + k, r.families[k], 1);
    }
    // Integer 0 switches the projected zone on. Reference 0 is the surface and references 1 and 2
    // are the two parameters.
    m.Block("ProjTolBloc", Data({1}, {310, 311, 312}));
    CC5UserSurface* surface = nullptr;
    CC5Parameter *first = nullptr, *second = nullptr;
    EXPECT_EQ(m.Make()->GetProjectedZone(&surface, &first, &second), r.status);
    const bool all = surface != nullptr && first != nullptr && second != nullptr;
    const bool none = surface == nullptr && first == nullptr && second == nullptr;
    EXPECT_TRUE(r.status == 1 ? all : none) << r.families[0] << r.families[1];
    delete surface;
    delete first;
    delete second;
  }
}

TEST(GDTSemanticReader, CompositeFlagAndSegmentTables) {
  SemanticModel two;
  // The last integer is the composite flag, and only 1 yields a composite tolerance. With 2 the
  // query answers 0 and null, although GetCompositeFlag still reports the raw 2. A block without a
  // fifth integer answers 4.
  two.Block("TolWiDRF", IntsOf({0, 0, 0, 0, 2}));
  auto s = two.Make();
  CC5GDTCompositeTolerance* c = nullptr;
  EXPECT_EQ(s->GetCompositeTolerance(&c), 0);
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(dynamic_cast<CC5TPSGDTSemanticInside*>(s.get())->GetCompositeFlag(), 2);
  SemanticModel shortBlock;
  shortBlock.Block("TolWiDRF", IntsOf({0, 0, 0, 0}));
  EXPECT_EQ(shortBlock.Make()->GetCompositeTolerance(&c), 4);

  // The flags build up with integer 1: code 1 sets the first, 2 the first two, 3 all three. Code 4
  // sets none but still answers 1, while 0 and -1 answer 0, so the status is needed to tell these
  // cases apart.
  const struct {
    std::vector<std::int32_t> ints;
    int status;
    std::uint8_t flags[3];
  } seg2[] = {
      {{0, 0, 0, 0, 1}, 0, {0, 0, 0}}, {{0, 1, 0, 0, 1}, 1, {1, 0, 0}}, {{0, 2, 0, 0, 1}, 1, {1, 1, 0}},
      {{0, 3, 0, 0, 1}, 1, {1, 1, 1}}, {{0, 4, 0, 0, 1}, 1, {0, 0, 0}}, {{0, -1, 0, 0, 1}, 0, {0, 0, 0}},
  };
  for (const auto& r : seg2) {
    SemanticModel m;
    m.Block("TolWiDRF", IntsOf(r.ints));
    ASSERT_EQ(m.Make()->GetCompositeTolerance(&c), 1);
    std::unique_ptr<CC5GDTCompositeTolerance> owned(c);
    // The start value 9 proves that the flags are cleared even when the query answers 0.
    std::uint8_t f[3] = {9, 9, 9};
    EXPECT_EQ(c->GetSegment2Flags(f), r.status) << r.ints[1];
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f[i], r.flags[i]) << r.ints[1];
    // No "Segment3Bloc": 4 for both segment-3 queries.
    std::uint8_t g[2];
    EXPECT_EQ(c->GetSegment3Flags(g), 4);
    std::int32_t sel = 0;
    CC5Parameter* value = nullptr;
    EXPECT_EQ(c->GetSegment3Value(&sel, &value), 4);
  }
  // Integer 0 gives the flags. Integer 3 says whether segment 3 has a value: {1, 1, 0, 1} and {1,
  // 1, 0, 0} return the same flags, but the value status goes from 1 to 4. The selector does not
  // follow from integer 1 alone, since {1, 1, 0, 1} gives 1 and {3, 1, 0, 1} gives -1.
  const struct {
    std::vector<std::int32_t> ints;
    int status;
    std::uint8_t flags[2];
    int valueStatus;
    std::int32_t selector;
  } seg3[] = {
      {{}, 0, {0, 0}, 4, -1},
      {{0, 1, 0, 1}, 0, {0, 0}, 1, 1},
      {{1, 1, 0, 1}, 1, {1, 0}, 1, 1},
      {{2, 0, 0, 1}, 1, {1, 1}, 0, 0},  // selector 0: reference n-2 is missing
      {{3, 1, 0, 1}, 1, {0, 0}, 1, -1},  // no selector
      {{1, 1, 0, 0}, 1, {1, 0}, 4, -1},  // segment 3 absent
  };
  for (const auto& r : seg3) {
    SemanticModel m;
    m.p.features.Literal(302, 5, 1);
    m.Block("TolWiDRF", IntsOf({0, 1, 0, 0, 1}));
    // Tag 301 is named without an object, so a lookup through selector 0 fails, while selector 1
    // reaches literal 302.
    m.Block("Segment3Bloc", Data(r.ints, {301, 302}));
    ASSERT_EQ(m.Make()->GetCompositeTolerance(&c), 1);
    std::unique_ptr<CC5GDTCompositeTolerance> owned(c);
    std::uint8_t f[2] = {9, 9};
    EXPECT_EQ(c->GetSegment3Flags(f), r.status);
    EXPECT_EQ(f[0], r.flags[0]);
    EXPECT_EQ(f[1], r.flags[1]);
    std::int32_t sel = 9;
    CC5Parameter* value = nullptr;
    EXPECT_EQ(c->GetSegment3Value(&sel, &value), r.valueStatus);
    const std::unique_ptr<CC5Parameter> ownedValue(value);
    EXPECT_EQ(sel, r.selector);
    // Selector 1 names reference n-1, literal 302 of family 5: its parameter.
    EXPECT_EQ(value != nullptr, r.selector == 1);
  }
  // Segment 2 without its block: 0; without the composite flag: 4; flags without it: 5.
  SemanticModel m;
  m.Block("TolWiDRF", IntsOf({0, 1, 0, 0, 1}));
  ASSERT_EQ(m.Make()->GetCompositeTolerance(&c), 1);
  std::unique_ptr<CC5GDTCompositeTolerance> owned(c);
  // Built directly, because GetCompositeTolerance hands out nothing for a feature without the
  // block or with a composite flag other than 1. Feature 41 has no blocks at all.
  CC5GDTCompositeToleranceInside bare(m.p.features.DataObject(41, "CATTPSToleranceWithDRF"), m.p.features.block,
                                      m.p.drawing.block, nullptr, &m.p.part, nullptr);
  std::int32_t sel = 0;
  CC5Parameter* value = nullptr;
  EXPECT_EQ(bare.GetSegment2Value(&sel, &value), 0);
  std::uint8_t f[3];
  EXPECT_EQ(bare.GetSegment2Flags(f), 5);
  CC5SpecObject* plain = m.p.features.DataObject(42, "CATTPSToleranceWithDRF");
  // Differs from the block of m only in the composite flag, so the 4 below is due to that flag.
  SpecModel::Block(plain, "TolWiDRF", IntsOf({0, 1, 0, 0, 0}));
  CC5GDTCompositeToleranceInside zero(plain, m.p.features.block, m.p.drawing.block, nullptr, &m.p.part, nullptr);
  EXPECT_EQ(zero.GetSegment2Value(&sel, &value), 4);
}

TEST(GDTSemanticReader, ThreadModifier) {
  // Output 0 stands both for "PD" and for a block without strings; only the status, 1 or 0,
  // separates them. An empty string is a value of its own and gives 1.
  const struct {
    const char* text;  // null: no strings
    std::int32_t out;
    int status;
  } rows[] = {{"", 1, 1}, {"LD", 3, 1}, {"MD", 2, 1}, {"PD", 0, 1}, {nullptr, 0, 0}};
  for (const auto& r : rows) {
    SemanticModel m;
    BlockData d;
    if (r.text != nullptr) d.strings = {r.text};
    m.Block("ThreadGeomSpecBloc", d);
    std::int32_t v = 9;
    EXPECT_EQ(m.Make()->GetThreadModifier(&v), r.status);
    EXPECT_EQ(v, r.out);
  }
  // The toleranced TTRS must be of surface class 12; class 11 gives 19 first.
  for (std::int32_t surfaceClass : {11, 12}) {
    SemanticModel m;
    // The tolerance reaches this object through "TTRSBloc", and the class is the first integer of
    // "SurfCan". With class 11 the string "MD" has no effect and the output is 0 instead of 2. The
    // rows above have no "TTRSBloc", so no class stands in their way.
    CC5SpecObject* ttrs = m.p.features.DataObject(50, "CATMmrTTRS");
    SpecModel::Block(ttrs, "SurfCan", IntsOf({surfaceClass}));
    m.Block("TTRSBloc", annot_test::Refs({50}));
    BlockData d;
    d.strings = {"MD"};
    m.Block("ThreadGeomSpecBloc", d);
    std::int32_t v = 9;
    EXPECT_EQ(m.Make()->GetThreadModifier(&v), surfaceClass == 12 ? 1 : 19);
    EXPECT_EQ(v, surfaceClass == 12 ? 2 : 0);
  }
  SemanticModel missing;
  // The block names tag 50 but no such object exists. The answer is 0 although the thread block is
  // absent too, which alone gives 4 below, so the toleranced object is looked at first.
  missing.Block("TTRSBloc", annot_test::Refs({50}));
  std::int32_t v = 0;
  EXPECT_EQ(missing.Make()->GetThreadModifier(&v), 0);
  SemanticModel noBlock;
  EXPECT_EQ(noBlock.Make()->GetThreadModifier(&v), 4);
}

TEST(GDTSemanticReader, PlanesControlledElementUnitBasisAndShiftedProfile) {
  // The two planes translate the same stored integer through different tables: 3 becomes 5 for the
  // intersection plane but 1 for the orientation plane. Stored 1 and 2 become 4 and 3 for both,
  // and 0 and 4 become 0.
  const struct {
    std::int32_t stored;
    std::int32_t intersection, orientation;
  } codes[] = {{1, 4, 4}, {2, 3, 3}, {3, 5, 1}, {0, 0, 0}, {4, 0, 0}};
  for (const auto& c : codes) {
    SemanticModel m;
    m.p.features.DataObject(60, "CATTPSView");
    m.Block("IntersectionPlaneBloc", Data({c.stored}, {60}));
    m.Block("OrientationPlaneBloc", Data({c.stored}, {60}));
    auto s = m.Make();
    std::int32_t code = 9;
    CC5TPSShape* datum = nullptr;
    // Object 60 is a view and yields no datum, yet the query succeeds and still reports the code.
    EXPECT_EQ(s->GetIntersectionPlane(&code, &datum), 1);
    EXPECT_EQ(code, c.intersection);
    EXPECT_EQ(datum, nullptr);
    CC5Parameter* angle = nullptr;
    // Orientation code 1 needs a second reference.
    EXPECT_EQ(s->GetOrientationPlane(&code, &datum, &angle), c.orientation == 1 ? 0 : 1);
    EXPECT_EQ(code, c.orientation);
    CC5TPSShape *e1 = nullptr, *e2 = nullptr;
    EXPECT_EQ(s->GetOrientationPlaneElements(&e1, &e2), 1);  // fewer than 3 references
  }
  SemanticModel angle;
  // Feature 61 is the second reference that orientation code 1 asks for and leads to literal 62
  // through "Angle". Having it turns the 0 of the loop above into 1, but family 6 gives no
  // parameter.
  CC5SpecObject* f = angle.p.features.Feature(61, 34, 1);
  CC5SpecObject* literal = angle.p.features.Literal(62, 6, 1);
  SpecModel::Objects(f, "Angle", {literal});
  angle.p.features.DataObject(60, "CATTPSView");
  angle.Block("OrientationPlaneBloc", Data({3}, {60, 61}));
  std::int32_t code = 0;
  CC5TPSShape* datum = nullptr;
  CC5Parameter* parameter = nullptr;
  EXPECT_EQ(angle.Make()->GetOrientationPlane(&code, &datum, &parameter), 1);  // not family 5
  EXPECT_EQ(code, 1);

  SemanticModel none;
  auto s = none.Make();
  CC5UserSurface* surface = nullptr;
  std::int32_t v = 0;
  EXPECT_EQ(s->GetIntersectionPlane(&code, &datum), 4);
  EXPECT_EQ(s->GetOrientationPlane(&code, &datum, &parameter), 4);
  EXPECT_EQ(s->GetControlledElement(&v, &surface), 4);
  std::int32_t kind = 0;
  EXPECT_EQ(s->GetShiftedProfile(&kind, &parameter), 4);
  CC5TPSShape* frame = nullptr;
  EXPECT_EQ(s->GetReferenceFrame(&frame), 4);

  SemanticModel ce;
  ce.p.features.DataObject(70, "CATTPSView");
  // Object 70 exists in this model and in the next one; only the next block refers to it. Without
  // a reference the answer is 19, and the stored integer 5 is still written out.
  ce.Block("CtrlIndElemBloc", Data({5}));
  EXPECT_EQ(ce.Make()->GetControlledElement(&v, &surface), 19);
  EXPECT_EQ(v, 5);
  SemanticModel ce2;
  ce2.p.features.DataObject(70, "CATTPSView");
  ce2.Block("CtrlIndElemBloc", Data({6}, {70}));
  EXPECT_EQ(ce2.Make()->GetControlledElement(&v, &surface), 1);
  EXPECT_EQ(v, 6);

  // "UnitBasisBloc" with integer 2 equal to 0 reads no kind, still reads
  // references 2 and 3, and returns integer 4.
  SemanticModel ub;
  ub.p.features.Literal(82, 6, 1);
  ub.p.features.Literal(83, 5, 1);
  // Tags 80 and 81 have no objects, and this does no harm here, because with integer 2 equal to 0
  // the kind's literal is not needed.
  ub.Block("UnitBasisBloc", Data({1, 0, 0, 1, 44}, {80, 81, 82, 83}));
  auto u = ub.Make();
  std::int32_t basis = 0;
  CC5Parameter *p1 = nullptr, *p2 = nullptr, *pk = nullptr;
  EXPECT_EQ(u->GetUnitBasis(&basis, &p1, &p2, &kind, &pk), 1);
  EXPECT_EQ(basis, 44);
  EXPECT_EQ(kind, -1);
  // Reference 3 is a literal of family 5: its parameter; reference 2's family 6 none.
  EXPECT_EQ(p1, nullptr);
  EXPECT_NE(p2, nullptr);
  EXPECT_EQ(pk, nullptr);
  delete p2;
  p2 = nullptr;
  std::uint8_t flag = 0;
  EXPECT_EQ(u->GetUnitBasisFlag(&flag), 1);
  EXPECT_EQ(flag, 1);
  SemanticModel ub2;
  ub2.p.features.Literal(82, 6, 1);
  // Integer 2 is now 1, so the kind is read and literal 81, reference 1, is required. The kind 1
  // is already written when the query ends with 0, and the basis is 0 because there is no integer
  // 4.
  ub2.Block("UnitBasisBloc", Data({1, 0, 1, 0}, {80, 81, 82, 83}));
  EXPECT_EQ(ub2.Make()->GetUnitBasis(&basis, &p1, &p2, &kind, &pk), 0);  // literal 81 missing
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(basis, 0);

  // Integer 1 says whether the profile is shifted; 0 or a missing integer answers 4. Integer 0 is
  // the kind: 1 is accepted, while 3 gives 0 and kind -1 even though literal 91 is there.
  const struct {
    std::vector<std::int32_t> ints;
    int status;
    std::int32_t kind;
  } shifted[] = {{{0, 0}, 4, -1}, {{0}, 4, -1}, {{3, 1}, 0, -1}, {{1, 1}, 1, 1}};
  for (const auto& r : shifted) {
    SemanticModel m;
    m.p.features.Literal(91, 5, 1);
    m.Block("ShiftedProfBloc", Data(r.ints, {90, 91}));
    // The variable is shared by all rows and the previous value was released by its owner, so it
    // must not be carried into the next call.
    parameter = nullptr;
    EXPECT_EQ(m.Make()->GetShiftedProfile(&kind, &parameter), r.status);
    const std::unique_ptr<CC5Parameter> owned(parameter);
    EXPECT_EQ(kind, r.kind);
    EXPECT_EQ(parameter != nullptr, r.status == 1);  // the value literal 91, family 5
  }
}

// Two "CATTPSReferenceFrame" objects: the frame of the later one is handed
// out (the earlier one is released); one that cannot be built ends with 0.
TEST(GDTSemanticReader, LaterReferenceFrameWins) {
  SemanticModel m;
  m.p.features.DataObject(100, "CATTPSReferenceFrame");
  m.p.features.DataObject(101, "CATTPSView");
  CC5SpecObject* later = m.p.features.DataObject(102, "CATTPSReferenceFrame");
  // Tag 101 is a view and is passed over, so the two frames are the first and the last reference.
  m.Block("TolWiDRF", Data({0, 0, 0, 0, 0}, {100, 101, 102}));
  // A pointer that is not null to begin with shows that the query writes null itself when it
  // fails.
  CC5TPSShape* frame = reinterpret_cast<CC5TPSShape*>(&m);
  const int status = m.Make()->GetReferenceFrame(&frame);
  std::unique_ptr<CC5TPSShape> owned(frame);
  // Whether the factory can build a reference frame from so bare an object decides which outcome
  // is right, so it is asked directly. If it can, the frame must be 102; if not, the query must
  // end with 0 and null.
  CC5TPSShape* probe = CC5TPSCreateAnnotation(later, m.p.Context());
  const bool framesAreBuilt = probe != nullptr;
  delete probe;
  if (framesAreBuilt) {
    ASSERT_EQ(status, 1);
    ASSERT_NE(frame, nullptr);
    std::int32_t id = 0;
    frame->GetId(&id);
    EXPECT_EQ(id, 102);
  } else {
    EXPECT_EQ(status, 0);
    EXPECT_EQ(frame, nullptr);
  }
  SemanticModel empty;
  // A block that names no references answers 1 with a null frame, while an absent block answers 4.
  empty.Block("TolWiDRF", IntsOf({0}));
  EXPECT_EQ(empty.Make()->GetReferenceFrame(&frame), 1);
  EXPECT_EQ(frame, nullptr);
}

}  // namespace

namespace {

// Stored code 3 with three references: a feature and a data object, both
// built by the factory; when one cannot be built neither goes out.
TEST(GDTSemanticReader, OrientationPlaneElementsComeAsAPair) {
  for (const char* second : {"CATTPSText", "CATMmrTTRS"}) {
    SCOPED_TRACE(second);
    SemanticModel m;
    CC5SpecObject* f = m.p.features.Feature(61, -1, 0);
    // The feature gets its type name here, so the factory can treat it as a text just like the
    // data object 62.
    CC5SpecObject::SetEarlyType(f, "CATTPSText");
    m.p.features.DataObject(62, second);
    m.p.features.DataObject(60, "CATTPSView");
    // Reference 0 is not one of the elements; the pair is references 1 and 2, tags 61 and 62.
    // Lookup goes by tag, so it does not matter that object 60 was created last.
    m.Block("OrientationPlaneBloc", Data({3}, {60, 61, 62}));
    CC5TPSShape *e1 = nullptr, *e2 = nullptr;
    // Element 61 can be built in both rounds. When 62 is a "CATMmrTTRS" it cannot, so the query
    // ends with 0 and the first element must be null as well.
    const bool built = std::string(second) == "CATTPSText";
    EXPECT_EQ(m.Make()->GetOrientationPlaneElements(&e1, &e2), built ? 1 : 0);
    EXPECT_EQ(e1 != nullptr, built);
    EXPECT_EQ(e2 != nullptr, built);
    delete e1;
    delete e2;
  }
}

}  // namespace

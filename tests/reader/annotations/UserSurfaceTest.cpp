// TTRS user surfaces and geometric components on fixture containers: sub-TTRS and
// component lists, the integer pairs, the kinds of part components, their
// feature tags and linked entities.
#include <gtest/gtest.h>

#include <memory>

#include "reader/annotations/CC5ConnectionInside.h"
#include "reader/annotations/CC5LinkedEntityInside.h"
#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

namespace {

using annot_test::IntsOf;
using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::Refs;
using annot_test::SpecModel;

// A surface on a TTRS listing two TTRS (30, 31), three components (40-42), a
// missing tag, a feature and a data object of another class.
struct SurfaceModel {
  // Of the list 40, 30, 99, 41, 31, 50, 60, 42 the components are 40, 41, 42 and the sub-TTRS 30,
  // 31. Tag 99 has no object and 50 is a feature. Object 60 has a class name that merely begins
  // with "CATMmrTTRS", so a prefix match would count it wrongly. The block can be filled before
  // the listed objects exist, because the tags are resolved when a surface is asked.
  SurfaceModel() {
    SpecModel& a = p.features;
    ttrs = a.DataObject(20, "CATMmrTTRS");
    SpecModel::Block(ttrs, "Components", Refs({40, 30, 99, 41, 31, 50, 60, 42}));
    a.DataObject(30, "CATMmrTTRS");
    a.DataObject(31, "CATMmrTTRS");
    for (int t : {40, 41, 42}) a.DataObject(t, "CATMmrRGE");
    a.Feature(50, 8, 1);
    a.DataObject(60, "CATMmrTTRSX");
  }
  // The surface gets plain pointers into p, so the model must outlive it. The tests declare the
  // model first, which destroys it last.
  std::unique_ptr<CC5UserSurfaceInside> Make() {
    return std::make_unique<CC5UserSurfaceInside>(&p.part, ttrs, p.features.block, nullptr, nullptr);
  }
  PartModel p;
  CC5SpecObject* ttrs = nullptr;
};

TEST(UserSurface, SubTTRSAndComponentsInListOrder) {
  SurfaceModel m;
  auto s = m.Make();
  EXPECT_TRUE(s->IsPart());
  // The second pass shows that asking again does not append to the lists: the counts stay 2 and 3
  // and do not become 4 and 6.
  for (int call = 0; call < 2; ++call) {
    std::int32_t n = -7;
    EXPECT_EQ(s->GetTTRSCount(&n), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(s->GetComponentCount(&n), 1);
    EXPECT_EQ(n, 3);
  }
  int p = 0;
  // A non-null pointer that is never followed. It shows that a failing call sets the result to
  // null and does not leave it as it was.
  CC5UserSurface* sub = reinterpret_cast<CC5UserSurface*>(&p);
  // The valid indexes are 0 and 1, so -1 and 2 are the nearest ones outside.
  EXPECT_EQ(s->GetTTRS(-1, &sub), 0);
  EXPECT_EQ(sub, nullptr);
  EXPECT_EQ(s->GetTTRS(2, &sub), 0);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(s->GetTTRS(i, &sub), 1);
    // Each surface handed out belongs to the caller, and the unique_ptr frees it even if an
    // assertion leaves the test early.
    std::unique_ptr<CC5UserSurface> owned(sub);
    auto* inside = dynamic_cast<CC5UserSurfaceInside*>(sub);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(CC5SpecObject::GetTag(inside->GetTTRSObject()), 30 + i);
    EXPECT_TRUE(inside->IsPart());
    // Without "Components" the sub-TTRS has neither.
    std::int32_t n = 5;
    // Both calls answer 0 but leave different counts: -1 for sub-TTRS, 0 for components.
    EXPECT_EQ(sub->GetTTRSCount(&n), 0);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(sub->GetComponentCount(&n), 0);
    EXPECT_EQ(n, 0);
  }
  CC5GeometricComponent* c = reinterpret_cast<CC5GeometricComponent*>(&p);
  EXPECT_EQ(s->GetComponent(-1, &c), 0);
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(s->GetComponent(3, &c), 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(s->GetComponent(i, &c), 1);
    std::unique_ptr<CC5GeometricComponent> owned(c);
    auto* inside = dynamic_cast<CC5GeometricComponentInside*>(c);
    ASSERT_NE(inside, nullptr);
    // The index counts components alone: index 1 is tag 41, though 41 stands fourth in the stored
    // list.
    EXPECT_EQ(CC5SpecObject::GetTag(inside->GetComponentObject()), 40 + i);
    // Neither "AgregatedGeom" nor "ReferencedGeom": not classified.
    std::int32_t kind = 9;
    EXPECT_EQ(c->GetType(&kind), 0);
    // A failing GetType leaves the caller's value as it was.
    EXPECT_EQ(kind, 9);
  }
}

// A scan that finds no component is not kept, so blocks and objects added later are still seen.
// The first scan that finds one fixes the list. The steps below add the block, then the object,
// then a second pair, and ask after each.
TEST(UserSurface, AnEmptyListIsScannedAgainOnEveryCall) {
  PartModel p;
  CC5SpecObject* ttrs = p.features.DataObject(20, "CATMmrTTRS");
  CC5UserSurfaceInside s(&p.part, ttrs, p.features.block, nullptr, nullptr);
  std::int32_t n = 7;
  EXPECT_EQ(s.GetComponentCount(&n), 0);
  CC5GeometricComponent* c = nullptr;
  EXPECT_EQ(s.GetComponent(0, &c), 0);
  CC5SpecDataBlock* list = SpecModel::Block(ttrs, "Components", Refs({30}));
  // Tag 30 is listed but has no object yet. The component count fails on an empty result, while
  // the TTRS count succeeds with 0 as soon as the block exists.
  EXPECT_EQ(s.GetComponentCount(&n), 0);
  EXPECT_EQ(s.GetTTRSCount(&n), 1);
  EXPECT_EQ(n, 0);
  p.features.DataObject(30, "CATMmrRGE");
  EXPECT_EQ(s.GetComponentCount(&n), 1);
  EXPECT_EQ(n, 1);
  // Once filled, the list stays as it was read.
  CC5SpecDataBlock::AddReferenceTag(list, 31);
  p.features.DataObject(31, "CATMmrRGE");
  // Tag 31 is now both listed and present, so a new scan would answer 2.
  EXPECT_EQ(s.GetComponentCount(&n), 1);
  EXPECT_EQ(n, 1);
  // A TTRS object without a container finds nothing; none at all answers 0.
  CC5UserSurfaceInside loose(&p.part, ttrs, nullptr, nullptr, nullptr);
  EXPECT_EQ(loose.GetComponentCount(&n), 0);
  // The block can be read without a container, which is enough for a result of 1, but its tags
  // resolve to nothing.
  EXPECT_EQ(loose.GetTTRSCount(&n), 1);
  EXPECT_EQ(n, 0);
  CC5UserSurfaceInside none(&p.part, nullptr, p.features.block, nullptr, nullptr);
  EXPECT_EQ(none.GetTTRSCount(&n), 0);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(none.GetSurfCan(&n), 0);
  EXPECT_EQ(n, 0);
}

// Each getter needs two integers in its block and hands out the first two: {16384, 3, 9} gives
// (16384, 3), while {5} fails.
TEST(UserSurface, ClassificationPairs) {
  struct Row {
    const char* name;
    std::vector<std::int32_t> ints;
    int result;
    std::int32_t first, second;
  };
  // (7, 8) in the pair on entry: the class pair stays on failure, the others become (-1, -1).
  const Row rows[] = {
      {"TTRSClass", {2, 0}, 1, 2, 0},    {"TTRSClass", {5}, 0, 7, 8},       {"TTRSClass", {}, 0, 7, 8},
      {"AdmisType", {16384, 3, 9}, 1, 16384, 3}, {"AdmisType", {4}, 0, -1, -1}, {"Nature", {1, 2}, 1, 1, 2},
      {"Nature", {}, 0, -1, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.ints.size()));
    PartModel p;
    CC5SpecObject* ttrs = p.features.DataObject(20, "CATMmrTTRS");
    // An empty list in the table stands for a missing block, not for a block without integers.
    if (!r.ints.empty()) SpecModel::Block(ttrs, r.name, IntsOf(r.ints));
    CC5UserSurfaceInside s(&p.part, ttrs, p.features.block, nullptr, nullptr);
    // Values found in none of the rows, so an untouched pair can be told from one that was set.
    std::int32_t pair[2] = {7, 8};
    const std::string name = r.name;
    const int got = name == "TTRSClass" ? s.GetTTRSClass(pair) : name == "AdmisType" ? s.GetAdmisType(pair) : s.GetNature(pair);
    EXPECT_EQ(got, r.result);
    EXPECT_EQ(pair[0], r.first);
    EXPECT_EQ(pair[1], r.second);
  }
  // Without a TTRS object: 0, the same pair rules.
  PartModel p;
  CC5UserSurfaceInside none(&p.part, nullptr, p.features.block, nullptr, nullptr);
  std::int32_t pair[2] = {7, 8};
  EXPECT_EQ(none.GetTTRSClass(pair), 0);
  EXPECT_EQ(pair[0], 7);
  // The pair still holds (7, 8) from the failed class call, so the -1 values checked next were
  // written by this call.
  EXPECT_EQ(none.GetAdmisType(pair), 0);
  EXPECT_EQ(pair[0], -1);
  EXPECT_EQ(pair[1], -1);
  // "SurfCan": integer 0.
  CC5SpecObject* ttrs = p.features.DataObject(20, "CATMmrTTRS");
  CC5UserSurfaceInside s(&p.part, ttrs, p.features.block, nullptr, nullptr);
  std::int32_t code = 4;
  EXPECT_EQ(s.GetSurfCan(&code), 0);
  EXPECT_EQ(code, 0);
  CC5SpecDataBlock* can = SpecModel::Block(ttrs, "SurfCan");
  // A block without integers answers 0, just like a missing block.
  EXPECT_EQ(s.GetSurfCan(&code), 0);
  CC5SpecDataBlock::AddInt(can, 7);
  CC5SpecDataBlock::AddInt(can, 1);
  // Integer 0 alone is the code; the 1 added after it has no effect on the result.
  EXPECT_EQ(s.GetSurfCan(&code), 1);
  EXPECT_EQ(code, 7);
}

TEST(GeometricComponent, KindsFeatureTagsAndLinksOfAPart) {
  struct Row {
    const char* what;
    std::vector<std::int32_t> aggregated;  // empty: no block
    std::vector<std::int32_t> referenced;  // empty: no block
    int family, code;                       // of feature 700 (-1: none)
    int kind;                               // -1: GetType answers 0
    int featureTag;                         // -1: GetFeatureTag answers 0
    int link;                               // GetLinkedEntity's result (no B-rep map)
  };
  // A single nonzero aggregated tag decides first, otherwise the referenced tag does. Kind 1, the
  // one that has a feature tag, appears for a referenced feature of family 8 with code 106, 62 or
  // 77; other features that exist give kind 2. In "aggregated before a body" feature 700 is (8,
  // 106), yet being aggregated it gives kind 2 without a tag, and the missing 701 plays no part.
  // In "two aggregated fall to the referenced" the pair 701, 702 is passed over and 700 decides.
  const Row rows[] = {
      {"hybrid body", {}, {700}, 8, 106, 1, 700, 0},
      {"mechanical tool", {}, {700}, 8, 62, 1, 700, 0},
      {"open body", {}, {700}, 8, 77, 1, 700, 0},
      {"another mechanical feature", {}, {700}, 8, 1, 2, -1, 0},
      {"another family", {}, {700}, 3, 106, 2, -1, 0},
      {"construction geometry", {}, {700}, 34, 15, 2, -1, 25},
      {"missing feature", {}, {701}, 8, 106, -1, -1, 0},
      {"aggregated before a body", {700}, {701}, 8, 106, 2, -1, 0},
      {"aggregated construction geometry", {700}, {}, 34, 1, 2, -1, 25},
      {"two aggregated fall to the referenced", {701, 702}, {700}, 34, 1, 2, -1, 25},
      {"aggregated 0 falls to the referenced", {0}, {700}, 34, 1, 2, -1, 25},
      {"referenced 0", {}, {0}, 34, 1, -1, -1, 0},
      {"nothing", {}, {}, 8, 106, -1, -1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    PartModel p;
    SpecModel& a = p.features;
    CC5SpecObject* rge = a.DataObject(40, "CATMmrRGE");
    // {0} still creates a block holding tag 0, which is a different case from the empty list that
    // creates none.
    if (!r.aggregated.empty()) SpecModel::Block(rge, "AgregatedGeom", Refs(r.aggregated));
    if (!r.referenced.empty()) SpecModel::Block(rge, "ReferencedGeom", Refs(r.referenced));
    if (r.family >= 0) a.Feature(700, r.family, r.code);
    CC5GeometricComponentInside c(rge, &p.part, a.block, nullptr, nullptr);
    std::int32_t v = 99;
    EXPECT_EQ(c.GetType(&v), r.kind == -1 ? 0 : 1);
    // On failure GetType keeps the 99, whereas GetFeatureTag below overwrites the value with -1.
    EXPECT_EQ(v, r.kind == -1 ? 99 : r.kind);
    EXPECT_EQ(c.GetKind(), r.kind);
    // A part component answers -1 here whatever its kind.
    EXPECT_EQ(c.GetTTRSClass(), -1);
    EXPECT_EQ(c.GetFeatureTag(&v), r.featureTag == -1 ? 0 : 1);
    EXPECT_EQ(v, r.featureTag);
    // Starts as a non-null pointer that is never followed, to show that the link is set to null
    // both for result 0 and for result 25.
    CC5LinkedEntity* link = reinterpret_cast<CC5LinkedEntity*>(&v);
    EXPECT_EQ(c.GetLinkedEntity(&link), r.link);
    EXPECT_EQ(link, nullptr);
    // A part component names no product.
    CC5Product* product = reinterpret_cast<CC5Product*>(&v);
    EXPECT_EQ(c.GetProduct(&product), 0);
    EXPECT_EQ(product, nullptr);
  }
  // Without component object nothing is classified or linked.
  PartModel p;
  CC5GeometricComponentInside none(nullptr, &p.part, p.features.block, nullptr, nullptr);
  EXPECT_EQ(none.GetKind(), -1);
  CC5LinkedEntity* link = nullptr;
  EXPECT_EQ(none.GetLinkedEntity(&link), 0);
}

TEST(GeometricComponent, ProductComponentsWithoutTheirReadersStayUnclassified) {
  // An annotation container without loaded flag is a product's: without a
  // structure node (and so without its drawing container) nothing is classified.
  PartModel p(false);
  // Features 800 and 801 carry code 13 and are the connections; 700 and 802 carry code 2 and are
  // not.
  SpecModel products(false, kCC5ProductContainer);
  products.Feature(700, 10, 2);
  products.Feature(800, 10, 13);
  products.Feature(801, 10, 13);
  products.Feature(802, 10, 2);
  CC5SpecObject* ttrs = p.features.DataObject(20, "CATMmrTTRS");
  CC5SpecDataBlock* list = SpecModel::Block(ttrs, "Components", Refs({40}));
  // Of the links 800, 802, 801, 999 two give connections: 802 has the wrong code and 999 has no
  // feature. With component 40 from the reference tags that makes three entries, the connections
  // at indexes 0 and 1 and the component at 2.
  for (std::int32_t t : {800, 802, 801, 999}) CC5SpecDataBlock::AddLinkTag(list, t);
  CC5SpecObject* rge = p.features.DataObject(40, "CATMmrRGE");
  SpecModel::Block(rge, "ReferencedGeom", LinkTags({700}));
  CC5UserSurfaceInside s(&p.part, ttrs, p.features.block, products.block, nullptr);
  EXPECT_FALSE(s.IsPart());
  // Connections (the two "CONNECTION" features in link order) first, then the component.
  std::int32_t n = 0;
  EXPECT_EQ(s.GetComponentCount(&n), 1);
  EXPECT_EQ(n, 3);
  CC5GeometricComponent* c = nullptr;
  EXPECT_EQ(s.GetComponent(3, &c), 0);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(s.GetComponent(i, &c), 1);
    std::unique_ptr<CC5GeometricComponent> connection(c);
    ASSERT_NE(dynamic_cast<CC5ConnectionInside*>(c), nullptr);
    std::int32_t kind = 0;
    // A connection knows its kind, 2, without a structure node, unlike the component at index 2.
    EXPECT_EQ(c->GetType(&kind), 1);
    EXPECT_EQ(kind, 2);
  }
  ASSERT_EQ(s.GetComponent(2, &c), 1);
  std::unique_ptr<CC5GeometricComponent> owned(c);
  std::int32_t kind = 5;
  EXPECT_EQ(c->GetType(&kind), 0);
  CC5Product* product = nullptr;
  EXPECT_EQ(c->GetProduct(&product), 0);
  CC5LinkedEntity* link = nullptr;
  EXPECT_EQ(c->GetLinkedEntity(&link), 0);
  // Within a part the product container's links are not read.
  CC5UserSurfaceInside inPart(&p.part, ttrs, nullptr, products.block, nullptr);
  EXPECT_EQ(inPart.GetComponentCount(&n), 1);
  EXPECT_EQ(n, 2);
}

TEST(UserSurface, SelfReferencesAndOddTagsAnswerWithoutLooping) {
  // A TTRS listing itself and tags 0, -1, 0x7FFFFFFF and 0xFFFFFFFF.
  PartModel p;
  SpecModel& a = p.features;
  CC5SpecObject* ttrs = a.DataObject(20, "CATMmrTTRS");
  // Repeated tags are not merged. 20 stands twice and gives two sub-TTRS; -1 and 0xFFFFFFFF are
  // the same 32-bit value and give two components. Tags 0 and 0x7FFFFFFF match no object.
  SpecModel::Block(ttrs, "Components", Refs({20, 0, -1, 0x7FFFFFFF, static_cast<std::int32_t>(0xFFFFFFFFu), 20}));
  // An object that really has tag -1, so a negative tag is looked up like the others and not taken
  // as "none".
  CC5SpecObject* rge = a.DataObject(-1, "CATMmrRGE");
  SpecModel::Block(rge, "ReferencedGeom", Refs({0x7FFFFFFF}));
  CC5UserSurfaceInside s(&p.part, ttrs, a.block, nullptr, nullptr);
  std::int32_t n = 0;
  EXPECT_EQ(s.GetTTRSCount(&n), 1);
  EXPECT_EQ(n, 2);
  CC5UserSurface* sub = nullptr;
  // Each call goes down one level: the sub-surface reads its own list when it is asked, so a TTRS
  // that contains itself does not recurse.
  ASSERT_EQ(s.GetTTRS(1, &sub), 1);
  std::unique_ptr<CC5UserSurface> owned(sub);
  // The sub-TTRS is the same object again, answering the same counts.
  EXPECT_EQ(sub->GetTTRSCount(&n), 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(s.GetComponentCount(&n), 1);
  EXPECT_EQ(n, 2);
  CC5GeometricComponent* c = nullptr;
  ASSERT_EQ(s.GetComponent(0, &c), 1);
  std::unique_ptr<CC5GeometricComponent> component(c);
  std::int32_t kind = 0;
  // The component refers to tag 0x7FFFFFFF, which has no feature, so it has neither a kind nor a
  // link.
  EXPECT_EQ(c->GetType(&kind), 0);
  CC5LinkedEntity* link = nullptr;
  EXPECT_EQ(c->GetLinkedEntity(&link), 0);
  EXPECT_EQ(link, nullptr);
  // The largest index is out of range like 2 would be, and c becomes null. The component fetched
  // before stays owned by the unique_ptr.
  EXPECT_EQ(s.GetComponent(0x7FFFFFFF, &c), 0);
  EXPECT_EQ(c, nullptr);
}

}  // namespace

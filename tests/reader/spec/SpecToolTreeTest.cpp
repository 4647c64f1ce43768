// The tool tree of a part container built from fixtures: tools and their tags
// in walk order, tool paths, operand and consumer maps, feature-list records,
// the sorted integer map, and cyclic links that end in bounded time.
#include <gtest/gtest.h>

#include <vector>

#include "reader/spec/CC5SpecIntMap.h"
#include "reader/spec/CC5SpecToolTree.h"
#include "tests/reader/spec/SpecObjectFixture.h"

using namespace spec_test;

namespace {

std::vector<std::int32_t> ToolTags(const CC5SpecBlock* b) {
  std::vector<std::int32_t> tags;
  for (int i = 0; i < CC5SpecBlock::GetToolTagCount(b); ++i) tags.push_back(CC5SpecBlock::GetToolTag(b, i));
  return tags;
}

std::vector<std::int32_t> Path(const CC5SpecBlock* b, std::int32_t tag) {
  std::vector<std::int32_t> path;
  for (int i = 0; i < CC5SpecBlock::GetToolPathLength(b, tag); ++i) path.push_back(CC5SpecBlock::GetToolPathTag(b, tag, i));
  return path;
}

// Part 2 whose main body 10 holds three booleans: 11 consumes body 20, 13
// consumes body 30, 12 consumes body 20 again. A top-level Open_body 40 holds
// the HybridBody 41. Body 50 (top level) holds 51, which consumes the
// HybridBody 52 that is neither in 51's list nor owned by a MechanicalTool.
struct PartTree : ObjectFixture {
  PartTree() {
    part = Add(2, 8, 4);
    main = Add(10, 8, 62, part);
    add1 = Add(11, 9, 47, main);
    remove = Add(12, 9, 48, main);
    add2 = Add(13, 9, 47, main);
    body = Add(20, 8, 62, part);
    pad = Add(21, 9, 30, body);
    solid = Add(22, 8, 10, pad);
    other = Add(30, 8, 62, part);
    open = Add(40, 8, 77, part);
    hybrid = Add(41, 8, 106, open);
    body5 = Add(50, 8, 62, part);
    consumer = Add(51, 9, 49, body5);
    hidden = Add(52, 8, 106, part);
    Objects(part, "MainTool", {main});
    Objects(part, "_FtrList", {main, body, other, open, body5});
    Objects(main, "_FtrList", {add1, add2, remove});
    Objects(add1, "ToolList", {body});
    Objects(add2, "SecondOperand", {other});
    Objects(remove, "ToolList", {});
    Objects(remove, "SecondOperand", {pad, body});
    Objects(body, "_FtrList", {pad, solid});
    Objects(pad, "ResultOUT", {solid});
    Objects(pad, "ResultIN", {other});
    Objects(open, "_FtrList", {hybrid});
    Objects(body5, "_FtrList", {consumer});
    Objects(consumer, "SecondOperand", {hidden});
    Objects(consumer, "_FtrList", {});
    Finish();
  }
  CC5SpecObject *part, *main, *add1, *remove, *add2, *body, *pad, *solid, *other, *open, *hybrid, *body5, *consumer,
      *hidden;
};

}  // namespace

TEST(CC5SpecToolTreeTest, BodiesSetsAndTheirPaths) {
  PartTree t;
  const CC5SpecBlock* b = &t.block;
  EXPECT_EQ(CC5SpecBlock::GetRoot(b), t.part);
  EXPECT_EQ(CC5SpecBlock::GetMainTool(b), t.main);
  // Body 20 met twice: one tool, its tag moved to the end on the second meeting.
  EXPECT_EQ(ToolTags(b), (std::vector<std::int32_t>{10, 30, 20, 40, 41, 50}));
  ASSERT_EQ(CC5SpecBlock::GetToolCount(b), 5);  // the Open_body has no tool
  const std::int32_t toolTags[] = {10, 20, 30, 41, 50};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(CC5SpecObject::GetTag(CC5SpecMechanicalTool::GetObject(CC5SpecBlock::GetTool(b, i))), toolTags[i]);
  EXPECT_EQ(CC5SpecBlock::FindTool(b, 40), nullptr);
  EXPECT_EQ(CC5SpecMechanicalTool::GetObject(CC5SpecBlock::FindTool(b, 20)), t.body);
  // Top-level bodies have no path; consumed ones have the main body; the body
  // inside the Open_body has the Open_body.
  EXPECT_EQ(CC5SpecBlock::GetToolPathLength(b, 10), -1);
  EXPECT_EQ(Path(b, 20), (std::vector<std::int32_t>{10}));
  EXPECT_EQ(Path(b, 30), (std::vector<std::int32_t>{10}));
  EXPECT_EQ(Path(b, 41), (std::vector<std::int32_t>{40}));
  EXPECT_EQ(CC5SpecBlock::GetToolPathTag(b, 20, 1), -1);
  EXPECT_EQ(CC5SpecBlock::GetToolTag(b, 6), -1);
  EXPECT_EQ(CC5SpecBlock::GetToolTag(b, -1), -1);
  // Operand and consumer maps, also for the HybridBody that gets no tool.
  const struct {
    std::int32_t feature, operand;
  } operands[] = {{11, 20}, {12, 20}, {13, 30}, {51, 52}};
  for (const auto& o : operands) {
    std::int32_t v = 0;
    EXPECT_TRUE(CC5SpecBlock::FindOperand(b, o.feature, &v));
    EXPECT_EQ(v, o.operand);
  }
  std::int32_t v = 0;
  EXPECT_TRUE(CC5SpecBlock::FindConsumer(b, 20, &v));
  EXPECT_EQ(v, 12);
  EXPECT_TRUE(CC5SpecBlock::FindConsumer(b, 52, &v));
  EXPECT_EQ(v, 51);
  EXPECT_FALSE(CC5SpecBlock::FindOperand(b, 10, &v));
  EXPECT_EQ(CC5SpecBlock::FindTool(b, 52), nullptr);
  EXPECT_EQ(CC5SpecBlock::GetToolPathLength(b, 52), -1);
  // The tool of a feature is the tool of its body.
  EXPECT_EQ(CC5SpecBlock::FindToolOfFeature(b, 21), CC5SpecBlock::FindTool(b, 20));
  EXPECT_EQ(CC5SpecBlock::FindToolOfFeature(b, 999), nullptr);
  // Visible tool of the path: the main body has no "VisuOnOff", so it counts.
  EXPECT_EQ(CC5SpecBlock::FindVisibleToolInPath(&t.block, 20), 10);
  EXPECT_EQ(CC5SpecBlock::FindVisibleToolInPath(&t.block, 10), -1);
}

TEST(CC5SpecToolTreeTest, FeatureListsOfTheTools) {
  PartTree t;
  const CC5SpecBlock* b = &t.block;
  // A Solid owned by a feature other than a MechanicalTool: that feature is its
  // tool, the Solid its result out.
  const CC5SpecFtrList* solid = CC5SpecBlock::FindFeatureList(b, 22);
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(CC5SpecFtrList::GetToolTag(solid), 21);
  EXPECT_EQ(CC5SpecFtrList::GetResultOutTag(solid), 22);
  // Tool and result out both set: result in is the tool's "ResultIN".
  EXPECT_EQ(CC5SpecFtrList::GetResultInTag(solid), 30);
  EXPECT_EQ(CC5SpecFtrList::GetToolBodyTag(solid), 20);
  // The pad: its own tool, "ResultOUT" a Solid, so "ResultIN" is read.
  const CC5SpecFtrList* pad = CC5SpecBlock::FindFeatureList(b, 21);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(CC5SpecFtrList::GetGivenObjectTag(pad), 21);
  EXPECT_EQ(CC5SpecFtrList::GetResultOutTag(pad), 22);
  EXPECT_EQ(CC5SpecFtrList::GetResultInTag(pad), 30);
  EXPECT_FALSE(CC5SpecFtrList::IsBooleanOperation(pad));
  // Booleans of the main body.
  const CC5SpecFtrList* remove = CC5SpecBlock::FindFeatureList(b, 12);
  EXPECT_TRUE(CC5SpecFtrList::IsBooleanOperation(remove));
  EXPECT_EQ(CC5SpecFtrList::GetSecondOperand(remove), t.pad);
  EXPECT_EQ(CC5SpecFtrList::GetResultOutTag(remove), -1);
  // Body 20's map is keyed by each record's tool: both records have tool 21, the later one stays.
  const CC5SpecMechanicalTool* tool = CC5SpecBlock::FindTool(b, 20);
  EXPECT_EQ(CC5SpecMechanicalTool::GetFeatureListArrayCount(tool), 2);
  ASSERT_EQ(CC5SpecMechanicalTool::GetFeatureListCount(tool), 1);
  EXPECT_EQ(CC5SpecMechanicalTool::GetFeatureListAt(tool, 0), solid);
  EXPECT_EQ(CC5SpecMechanicalTool::GetFeatureListAt(tool, 1), nullptr);
  // The main body's records in ascending tag order.
  const CC5SpecMechanicalTool* mainTool = CC5SpecBlock::FindTool(b, 10);
  ASSERT_EQ(CC5SpecMechanicalTool::GetFeatureListCount(mainTool), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(CC5SpecFtrList::GetGivenObjectTag(CC5SpecMechanicalTool::GetFeatureListAt(mainTool, i)), 11 + i);
  }
  EXPECT_EQ(CC5SpecBlock::GetFeatureListCount(b), 3 + 2 + 1);
  // Search through operand tools, and the operand index that follows them.
  CC5SpecMechanicalTool* m = CC5SpecBlock::FindTool(b, 10);
  CC5SpecMechanicalTool* body = CC5SpecBlock::FindTool(b, 20);
  EXPECT_EQ(CC5SpecMechanicalTool::FindFeatureList(m, 21), nullptr);
  EXPECT_EQ(CC5SpecBlock::GetToolObjectForOperand(b, t.body), t.body);
  CC5SpecMechanicalTool::AddOperandTool(m, body);
  CC5SpecMechanicalTool::AddOperandTool(body, m);  // a loop made by hand ends the search too
  EXPECT_TRUE(CC5SpecMechanicalTool::HasOperandTool(m, 20));
  EXPECT_FALSE(CC5SpecMechanicalTool::HasOperandTool(m, 30));
  EXPECT_EQ(CC5SpecMechanicalTool::FindFeatureList(m, 21), solid);
  EXPECT_EQ(CC5SpecMechanicalTool::FindFeatureList(m, 777), nullptr);
  EXPECT_EQ(CC5SpecBlock::GetToolObjectForOperand(b, t.body), t.main);
  // AddFeature: nothing for parameters (family 5) or a recorded tag; a new record otherwise.
  CC5SpecObject* parameter = t.Add(60, 5, 1, t.body);
  CC5SpecObject* sketch = t.Add(61, 9, 2, t.body);
  CC5SpecMechanicalTool::AddFeature(body, parameter);
  CC5SpecMechanicalTool::AddFeature(body, t.pad);
  EXPECT_EQ(CC5SpecBlock::GetFeatureListCount(b), 6);
  CC5SpecMechanicalTool::AddFeature(body, sketch);
  EXPECT_EQ(CC5SpecBlock::GetFeatureListCount(b), 7);
  EXPECT_EQ(CC5SpecFtrList::GetGivenObject(CC5SpecBlock::FindFeatureList(b, 61)), sketch);
  EXPECT_FALSE(CC5SpecMechanicalTool::IsVisited(body));
  CC5SpecMechanicalTool::SetVisited(body);
  EXPECT_TRUE(CC5SpecMechanicalTool::IsVisited(body));
}

TEST(CC5SpecToolTreeTest, NullAnswers) {
  EXPECT_EQ(CC5SpecBlock::GetToolTagCount(nullptr), 0);
  EXPECT_EQ(CC5SpecBlock::GetToolTag(nullptr, 0), -1);
  EXPECT_EQ(CC5SpecBlock::GetToolPathLength(nullptr, 1), 0);
  EXPECT_EQ(CC5SpecBlock::GetToolPathTag(nullptr, 1, 0), -1);
  EXPECT_EQ(CC5SpecBlock::FindVisibleToolInPath(nullptr, 1), -1);
  EXPECT_EQ(CC5SpecBlock::GetFeatureListCount(nullptr), 0);
  EXPECT_EQ(CC5SpecBlock::FindFeatureList(nullptr, 1), nullptr);
  EXPECT_EQ(CC5SpecBlock::GetToolCount(nullptr), 0);
  EXPECT_EQ(CC5SpecBlock::FindTool(nullptr, 1), nullptr);
  EXPECT_EQ(CC5SpecBlock::GetToolObjectForOperand(nullptr, nullptr), nullptr);
  EXPECT_EQ(CC5SpecMechanicalTool::GetObject(nullptr), nullptr);
  EXPECT_EQ(CC5SpecMechanicalTool::GetFeatureListCount(nullptr), 0);
  EXPECT_EQ(CC5SpecMechanicalTool::GetFeatureListAt(nullptr, 0), nullptr);
  EXPECT_EQ(CC5SpecMechanicalTool::FindFeatureList(nullptr, 0), nullptr);
  EXPECT_FALSE(CC5SpecMechanicalTool::HasOperandTool(nullptr, 0));
  CC5SpecMechanicalTool::AddOperandTool(nullptr, nullptr);
  EXPECT_EQ(CC5SpecFtrList::GetTool(nullptr), nullptr);
  EXPECT_EQ(CC5SpecFtrList::GetToolTag(nullptr), -1);
  EXPECT_EQ(CC5SpecFtrList::GetToolBodyTag(nullptr), -1);
  EXPECT_EQ(CC5SpecFtrList::GetGivenObjectTag(nullptr), -1);
  EXPECT_EQ(CC5SpecFtrList::GetResultOut(nullptr), nullptr);
  EXPECT_EQ(CC5SpecFtrList::GetResultInTag(nullptr), -1);
  EXPECT_EQ(CC5SpecFtrList::GetSecondOperand(nullptr), nullptr);
  // A block that is not a part container builds no tree.
  ObjectFixture product(27, kCC5ProductContainer);
  CC5SpecObject* root = product.Add(2, 8, 4);
  CC5SpecObject* body = product.Add(3, 8, 62, root);
  ObjectFixture::Objects(root, "_FtrList", {body});
  product.Finish();
  EXPECT_EQ(CC5SpecBlock::GetToolCount(&product.block), 0);
  EXPECT_EQ(CC5SpecBlock::GetToolPathLength(&product.block, 3), -1);
}

// HybridBody operands: kept when the main body is a MechanicalTool; walked
// when not kept but hidden ("VisuOnOff" 0); a consuming feature without
// "_FtrList" ends its body's walk, leaving the later features unvisited.
TEST(CC5SpecToolTreeTest, HybridOperandsAndAnEndedWalk) {
  ObjectFixture t;
  CC5SpecObject* part = t.Add(2, 8, 4);
  CC5SpecObject* main = t.Add(10, 8, 62, part);
  CC5SpecObject* f1 = t.Add(11, 9, 50, main);
  CC5SpecObject* h1 = t.Add(20, 8, 106, part);
  CC5SpecObject* body = t.Add(30, 8, 62, part);
  CC5SpecObject* f2 = t.Add(31, 9, 50, body);
  CC5SpecObject* f3 = t.Add(32, 9, 50, body);
  CC5SpecObject* f4 = t.Add(33, 9, 50, body);
  CC5SpecObject* h2 = t.Add(40, 8, 106, part);
  CC5SpecObject* h3 = t.Add(41, 8, 106, part);
  CC5SpecObject* x = t.Add(50, 8, 62, part);
  ObjectFixture::Objects(part, "MainTool", {main});
  ObjectFixture::Objects(part, "_FtrList", {main, body});
  ObjectFixture::Objects(main, "_FtrList", {f1});
  ObjectFixture::Objects(f1, "ToolList", {h1});
  ObjectFixture::Objects(body, "_FtrList", {f2, f3, f4});
  ObjectFixture::Objects(f2, "SecondOperand", {h2});
  ObjectFixture::Objects(f2, "_FtrList", {});
  ObjectFixture::Ints(h2, "VisuOnOff", {0});
  ObjectFixture::Objects(f3, "SecondOperand", {h3});
  ObjectFixture::Objects(f4, "ToolList", {x});
  t.Finish();
  EXPECT_EQ(ToolTags(&t.block), (std::vector<std::int32_t>{10, 20, 30, 40}));
  EXPECT_EQ(Path(&t.block, 40), (std::vector<std::int32_t>{30}));
  std::int32_t v = 0;
  EXPECT_TRUE(CC5SpecBlock::FindOperand(&t.block, 32, &v));
  EXPECT_EQ(v, 41);
  EXPECT_EQ(CC5SpecBlock::FindTool(&t.block, 41), nullptr);
  EXPECT_FALSE(CC5SpecBlock::FindOperand(&t.block, 33, &v));
  EXPECT_EQ(CC5SpecBlock::FindTool(&t.block, 50), nullptr);
  // The hidden body stands for the first visible tool of its path.
  EXPECT_EQ(CC5SpecBlock::FindVisibleToolInPath(&t.block, 40), 30);
}

// Links from a damaged file that loop: bodies consuming each other, a body
// consuming itself, Open_bodies holding each other. The walk ends with a tree.
TEST(CC5SpecToolTreeTest, CyclicLinksEndInBoundedTime) {
  ObjectFixture t;
  CC5SpecObject* part = t.Add(2, 8, 4);
  CC5SpecObject* a = t.Add(10, 8, 62, part);
  CC5SpecObject* fa = t.Add(11, 9, 47, a);
  CC5SpecObject* b = t.Add(20, 8, 62, part);
  CC5SpecObject* fb = t.Add(21, 9, 47, b);
  CC5SpecObject* fself = t.Add(22, 9, 47, b);
  CC5SpecObject* o1 = t.Add(30, 8, 77, part);
  CC5SpecObject* o2 = t.Add(31, 8, 77, o1);
  ObjectFixture::Objects(part, "MainTool", {a});
  ObjectFixture::Objects(part, "_FtrList", {a, o1});
  ObjectFixture::Objects(a, "_FtrList", {fa});
  ObjectFixture::Objects(fa, "ToolList", {b});
  ObjectFixture::Objects(b, "_FtrList", {fb, fself});
  ObjectFixture::Objects(fb, "ToolList", {a});
  ObjectFixture::Objects(fself, "ToolList", {b});
  ObjectFixture::Objects(o1, "_FtrList", {o2});
  ObjectFixture::Objects(o2, "_FtrList", {o1, o2});
  // Owners loop too.
  CC5SpecObject::SetOwner(part, o2);
  t.Finish();
  EXPECT_EQ(CC5SpecBlock::GetToolCount(&t.block), 2);
  EXPECT_EQ(CC5SpecBlock::GetToolTagCount(&t.block), 4);
  // The climbs over the looping owners end too (their answers are the null ones or defaults).
  int rgb[3] = {0, 0, 0};
  EXPECT_FALSE(CC5SpecObject::GetColor(fb, rgb));
  int layer = 0;
  CC5SpecObject::GetBodyLayer(fb, &layer);
  EXPECT_EQ(layer, -1);
  int value = 0;
  CC5SpecObject::GetEffectiveLineThickness(fb, false, &value);
  CC5SpecObject::GetEffectiveLineType(fb, true, &value);
  CC5SpecObject::GetLineThicknessForKind(fb, false, 2, &value);
  EXPECT_FALSE(CC5SpecObject::GetAssemblyTransparencyUp(fb, &value));
  int found = 0;
  CC5SpecObject::GetBodyMeshColor(fb, rgb, &found);
  EXPECT_EQ(found, 0);
  EXPECT_FALSE(CC5SpecObject::GetInheritedMeshColor(fb, rgb));
  EXPECT_FALSE(CC5SpecObject::GetInheritedColor(fb, 21, "VPMesh", rgb, nullptr));
  CC5SpecObject::GetEntityLayer(fb, &layer, &found);
}

TEST(CC5SpecIntMapTest, SortedKeysAndReplacedValues) {
  CC5SpecIntMap map;
  map.Set(5, 50);
  map.Set(1, 10);
  map.Set(3, 30);
  ASSERT_EQ(map.Count(), 3);
  const std::int32_t keys[] = {1, 3, 5};
  for (int i = 0; i < 3; ++i) {
    std::int32_t k = 0, v = 0;
    EXPECT_TRUE(map.GetAt(i, &k, &v));
    EXPECT_EQ(k, keys[i]);
    EXPECT_EQ(v, keys[i] * 10);
  }
  map.Set(3, 33);
  std::int32_t v = 0;
  EXPECT_TRUE(map.Find(3, &v));
  EXPECT_EQ(v, 33);
  EXPECT_EQ(map.Count(), 3);
  // Out of order again before a lookup: the last value of a key wins.
  map.Set(2, 20);
  map.Set(2, 22);
  map.Set(0, 0);
  EXPECT_TRUE(map.Find(2, &v));
  EXPECT_EQ(v, 22);
  EXPECT_EQ(map.Count(), 5);
  EXPECT_FALSE(map.Find(4, &v));
  EXPECT_FALSE(map.GetAt(5, nullptr, nullptr));
  map.Clear();
  EXPECT_EQ(map.Count(), 0);
  EXPECT_FALSE(map.Find(1, &v));
}

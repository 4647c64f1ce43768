// The lookups of the persistent-id attribution pass: naming nodes and the
// feature test of a cell's node (own result, "ResultOUT" before
// "ShapeFeatureOut", nameless nodes by their children, pattern copies naming
// nothing), the node walk and its "Invalid Vector Subscipt", records compared
// by their children, tool results and inputs; on fixtures and on the saved
// parts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "tests/SamplesDir.h"
#include "tests/reader/features/FeatureFixture.h"
#include "tests/reader/geomlib/BrepMapFixture.h"

using namespace brep_test;

namespace {

ScopeSpec ScopeOf(std::int32_t id, std::int32_t feature, std::vector<std::int32_t> nodes, std::vector<Cell> cells) {
  ScopeSpec s;
  s.id = id;
  s.featureTag = feature;
  s.nodeIds = std::move(nodes);
  s.cells = std::move(cells);
  return s;
}

NodeSpec NodeOf(std::int32_t id, std::int32_t scope, std::int32_t cell, const char* name,
                std::vector<std::int32_t> children = {}) {
  NodeSpec n;
  n.id = id;
  n.scopeId = scope;
  n.cells = {{1, cell}};
  n.name = name;
  n.children = std::move(children);
  return n;
}

// Scope 1 (Pad 10, whose "ResultOUT" is the Solid 11) lists every node under
// the group record 900; the other scopes give the nodes' producing features:
// scope 2 a Mirror 12, scope 3 a feature 13 with only "ShapeFeatureOut" 14,
// scope 4 a feature 15 with "ResultOUT" 16 and "ShapeFeatureOut" 17.
//   100 named (cell 5001), 101 nameless with children 100, 102 (cell 5002),
//   102 named in the Mirror's scope (cell 5003), 103 nameless with a child
//   the map does not hold (cell 5004), 104 nameless without children (5005),
//   105 in scope 3 (5006), 106 in scope 4 (5007), 107 and 108 nameless and
//   each other's child (5008, 5009).
struct WalkFixture {
  feature_test::Fixture f;
  MapBuilder b{15, 28, true};
  std::unique_ptr<ReadMap> map;
  FeatureInterpretationContext ctx;
  WalkFixture() {
    CC5SpecObject* part = f.Feature(2, 8, 1, nullptr, "Part", 1);
    CC5SpecObject* body = f.Feature(3, 8, 62, part, "PartBody", 1);
    CC5SpecObject* pad = f.Feature(10, 9, 32, body, "Pad", 1);
    CC5SpecObject* solid = f.Feature(11, 8, 10, pad, "Solid", 1);
    f.Feature(12, 9, 30, body, "Mirror", 1);
    CC5SpecObject* shaped = f.Feature(13, 0, 59, body, "GSMLoft", 1);
    CC5SpecObject* shape = f.Feature(14, 8, 10, shaped, "Solid", 2);
    CC5SpecObject* both = f.Feature(15, 9, 33, body, "Pocket", 1);
    CC5SpecObject* out = f.Feature(16, 8, 10, both, "Solid", 3);
    CC5SpecObject* other = f.Feature(17, 8, 10, both, "Solid", 4);
    spec_test::ObjectFixture::Objects(pad, "ResultOUT", {solid});
    spec_test::ObjectFixture::Objects(shaped, "ShapeFeatureOut", {shape});
    spec_test::ObjectFixture::Objects(both, "ResultOUT", {out});
    spec_test::ObjectFixture::Objects(both, "ShapeFeatureOut", {other});
    f.Finish();
    b.Count(4)
        .Scope(ScopeOf(1, 10, {100, 101, 102, 103, 104, 105, 106, 107, 108}, {{2, 900}}))
        .Scope(ScopeOf(2, 12, {102}, {{2, 901}}))
        .Scope(ScopeOf(3, 13, {105}, {{2, 902}}))
        .Scope(ScopeOf(4, 15, {106}, {{2, 903}}));
    b.Count(9)
        .Node(NodeOf(100, 1, 5001, "AB"))
        .Node(NodeOf(101, 1, 5002, "", {100, 102}))
        .Node(NodeOf(102, 2, 5003, "CD"))
        .Node(NodeOf(103, 1, 5004, "", {100, 999}))
        .Node(NodeOf(104, 1, 5005, ""))
        .Node(NodeOf(105, 3, 5006, "EF"))
        .Node(NodeOf(106, 4, 5007, "GH"))
        .Node(NodeOf(107, 1, 5008, "", {108}))
        .Node(NodeOf(108, 1, 5009, "", {107}));
    map = std::make_unique<ReadMap>(b.bytes(), 28, &f.block);
    EXPECT_EQ(map->Read(), "");
    ctx.SetSources(&f.block, &map->block, nullptr);
  }
  const CC5MfBrpNode* Node(std::int32_t id) const { return CC5MfBrpBlock::FindNodeById(&map->block, id); }
};

TEST(AttributionWalk, NamingNodeIds) {
  WalkFixture w;
  const struct {
    std::int32_t cell, feature, scopeCell, want;
  } cases[] = {
      {5001, 10, 900, 100},  // a named node: its own id
      {5002, 10, 900, 100},  // nameless, of the scope's feature: its first child
      {5002, 11, 900, 100},  // the same through the feature's "ResultOUT"
      {5002, 77, 900, 101},  // nameless, of another feature: its own id
      {5005, 10, 900, 0},    // nameless without children
      {5003, 12, 900, 0},    // a Mirror's node names nothing
      {5003, 77, 900, 0},
      {5006, 77, 900, 105},
      {7777, 10, 900, 0},    // no node for the cell
      {5001, 10, 4242, 0},   // no scope for the cell
  };
  for (const auto& c : cases)
    EXPECT_EQ(w.ctx.GetNamingNodeId(c.cell, c.feature, c.scopeCell), c.want)
        << c.cell << " " << c.feature << " " << c.scopeCell;
}

TEST(AttributionWalk, NodesOfFeatures) {
  WalkFixture w;
  const struct {
    std::int32_t cell, feature;
    bool want;
  } cases[] = {
      {5001, 10, true},   // the scope's feature
      {5001, 11, true},   // its "ResultOUT"
      {5001, 12, false},
      {5002, 12, true},   // nameless: child 102 is the Mirror's
      {5002, 13, false},
      {5004, 10, true},   // child 100 qualifies; the missing one is skipped
      {5004, 12, false},
      {5005, 12, false},  // nameless without children
      {5006, 14, true},   // "ShapeFeatureOut" without "ResultOUT"
      {5007, 16, true},   // "ResultOUT" ...
      {5007, 17, false},  // ... before "ShapeFeatureOut"
      {5008, 12, false},  // two nameless nodes naming each other: ends
      {7777, 10, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(w.ctx.IsNodeOfFeature(c.cell, 900, c.feature), c.want) << c.cell << " " << c.feature;
  EXPECT_FALSE(w.ctx.IsNodeOfFeature(5001, 4242, 10));
}

TEST(AttributionWalk, NodeWalkAndItsSubscriptError) {
  WalkFixture w;
  const struct {
    std::int32_t node;
    std::vector<std::int32_t> want;
  } cases[] = {
      {100, {100}},
      {101, {100, 102}},
      {104, {}},
      {107, {}},  // a cycle of nameless nodes ends
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> list{7};
    int out = -1;
    w.ctx.WalkAttributionNodes(nullptr, w.Node(c.node), &list, &out);
    std::vector<std::int32_t> want{7};
    want.insert(want.end(), c.want.begin(), c.want.end());
    EXPECT_EQ(list, want) << c.node;
    EXPECT_EQ(out, static_cast<int>(c.want.size())) << c.node;
  }
  // A child id the map's node list does not hold.
  std::vector<std::int32_t> list;
  int out = -1;
  std::string message;
  try {
    w.ctx.WalkAttributionNodes(nullptr, w.Node(103), &list, &out);
  } catch (CC5Exception* x) {
    message = x->message;
    delete x;
  }
  EXPECT_EQ(message, "Invalid Vector Subscipt");
  out = -1;
  w.ctx.WalkAttributionNodes(nullptr, nullptr, &list, &out);
  EXPECT_EQ(out, 0);
}

// Results of a body's features, walking sub-tools once; inputs through
// "ResultIN", "ShapeFeatureIn" and the boolean operand map.
TEST(AttributionWalk, ToolResultsAndInputs) {
  feature_test::Fixture f;
  CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
  CC5SpecObject* body = f.Feature(3, 8, 62, part, "PartBody", 1);
  CC5SpecObject* sub = f.Feature(4, 8, 106, body, "Body", 2);
  CC5SpecObject* pad = f.Feature(10, 9, 32, body, "Pad", 1);
  CC5SpecObject* bare = f.Feature(11, 9, 33, body, "Pocket", 1);
  CC5SpecObject* after = f.Feature(12, 9, 22, body, "EdgeFillet", 1);
  CC5SpecObject* wall = f.Feature(13, 24, 3, sub, "Wall", 1);
  CC5SpecObject* add = f.Feature(14, 9, 47, body, "Add", 1);
  CC5SpecObject* other = f.Feature(5, 8, 62, part, "Body", 3);
  CC5SpecObject* r1 = f.Feature(20, 8, 10, pad, "Solid", 1);
  CC5SpecObject* r2 = f.Feature(21, 8, 10, after, "Solid", 2);
  CC5SpecObject* r3 = f.Feature(22, 8, 10, after, "Solid", 3);
  CC5SpecObject* r4 = f.Feature(23, 8, 10, wall, "Solid", 4);
  CC5SpecObject* r5 = f.Feature(24, 8, 10, wall, "Solid", 5);
  spec_test::ObjectFixture::Objects(body, "_FtrList", {pad, sub, bare, after, add});
  spec_test::ObjectFixture::Objects(sub, "_FtrList", {wall, body});  // lists its owner back: walked once
  spec_test::ObjectFixture::Objects(pad, "ResultOUT", {r1});
  spec_test::ObjectFixture::Objects(after, "ResultOUT", {r2});
  spec_test::ObjectFixture::Objects(after, "ShapeFeatureOut", {r3});
  spec_test::ObjectFixture::Objects(wall, "ResultOUT_ShmFD", {r4, r5});
  spec_test::ObjectFixture::Objects(add, "ToolList", {other});
  spec_test::ObjectFixture::Objects(part, "MainTool", {body});
  spec_test::ObjectFixture::Objects(part, "_FtrList", {body, other});
  spec_test::ObjectFixture::Objects(after, "ResultIN", {r1});
  spec_test::ObjectFixture::Objects(wall, "ShapeFeatureIn", {r2});
  f.Finish();
  FeatureInterpretationContext& c = f.Context();
  std::vector<std::int32_t> results{1};
  c.CollectResults(body, &results);
  // The body's own features first, then those of the sub-tool.
  EXPECT_EQ(results, (std::vector<std::int32_t>{1, 20, 21, 22, 23, 24}));
  c.CollectResults(nullptr, &results);
  EXPECT_EQ(results.size(), 6u);
  int how = -1;
  EXPECT_TRUE(c.IsInputOfFeature(after, r1, &how));
  EXPECT_EQ(how, 1);
  EXPECT_TRUE(c.IsInputOfFeature(wall, r2, &how));
  EXPECT_EQ(how, 2);
  EXPECT_TRUE(c.IsInputOfFeature(add, other, &how));
  EXPECT_EQ(how, 3);
  EXPECT_FALSE(c.IsInputOfFeature(pad, other, &how));
  EXPECT_EQ(how, 0);
  EXPECT_FALSE(c.IsInputOfFeature(after, r2, &how));
  EXPECT_FALSE(c.IsInputOfFeature(nullptr, r1, &how));
  EXPECT_EQ(how, 0);
}

// A blend's limits: their curve and support take the visibility of inputs
// (a hidden support hides it, 0; a shown curve 1); another feature's limit
// and a limit without them enter nothing.
TEST(AttributionWalk, BlendLimits) {
  feature_test::Fixture f;
  CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
  CC5SpecObject* set = f.Feature(3, 8, 77, part, "Open_body", 1);
  CC5SpecObject* blend = f.Feature(10, 0, 93, set, "GSMBlend", 1);
  CC5SpecObject* limit = f.Feature(11, 0, 94, blend, "GSMBlendLimit", 1);
  CC5SpecObject* curve = f.Feature(12, 0, 17, set, "GSMLine", 1);
  CC5SpecObject* support = f.Feature(13, 0, 40, set, "GSMPlane", 1);
  spec_test::ObjectFixture::Record(support, "VPGlobal", {0x84, 0x09, 0x00});
  CC5SpecObject* other = f.Feature(14, 0, 17, set, "GSMLine", 2);
  CC5SpecObject* otherLimit = f.Feature(15, 0, 94, set, "GSMBlendLimit", 2);
  CC5SpecObject* pad = f.Feature(16, 9, 32, set, "Pad", 1);
  spec_test::ObjectFixture::Objects(limit, "Curve", {curve});
  spec_test::ObjectFixture::Objects(limit, "Support", {support});
  spec_test::ObjectFixture::Objects(otherLimit, "Curve", {other});
  spec_test::ObjectFixture::Objects(part, "_FtrList", {set});
  spec_test::ObjectFixture::Objects(set, "_FtrList", {blend, curve, support, other});
  f.Finish();
  FeatureInterpretationContext& c = f.Context();
  c.HandleBlendLimit(blend, limit);
  EXPECT_EQ(c.GetCachedVisibility(12), 1);
  EXPECT_EQ(c.GetCachedVisibility(13), 0);
  c.HandleBlendLimit(pad, otherLimit);
  c.HandleBlendLimit(blend, nullptr);
  c.HandleBlendLimit(blend, pad);
  EXPECT_EQ(c.GetCachedVisibility(14), -1);
}

// Classifying a set's features hands a blend's "StartLimit" and "EndLimit" to
// the limit handling: the limits' curve and support get their visibility.
TEST(AttributionWalk, ClassifyingHandsBlendLimitsOn) {
  feature_test::Fixture f;
  CC5SpecObject* part = f.Feature(2, 8, 4, nullptr, "Part1", 1);
  CC5SpecObject* set = f.Feature(3, 8, 77, part, "Open_body", 1);
  CC5SpecObject* blend = f.Feature(10, 0, 93, set, "GSMBlend", 1);
  CC5SpecObject* start = f.Feature(11, 0, 94, blend, "GSMBlendLimit", 1);
  CC5SpecObject* end = f.Feature(15, 0, 94, blend, "GSMBlendLimit", 2);
  CC5SpecObject* curve = f.Feature(12, 0, 17, set, "GSMLine", 1);
  CC5SpecObject* support = f.Feature(13, 0, 40, set, "GSMPlane", 1);
  spec_test::ObjectFixture::Record(support, "VPGlobal", {0x84, 0x09, 0x00});
  CC5SpecObject* other = f.Feature(14, 0, 17, set, "GSMLine", 2);
  spec_test::ObjectFixture::Objects(start, "Curve", {curve});
  spec_test::ObjectFixture::Objects(start, "Support", {support});
  spec_test::ObjectFixture::Objects(end, "Curve", {other});
  spec_test::ObjectFixture::Objects(blend, "StartLimit", {start});
  spec_test::ObjectFixture::Objects(blend, "EndLimit", {end});
  spec_test::ObjectFixture::Objects(part, "_FtrList", {set});
  spec_test::ObjectFixture::Objects(set, "_FtrList", {curve, support, other, blend});
  f.Finish();
  FeatureInterpretationContext& c = f.Context();
  c.ClassifyToolFeatures(set);
  EXPECT_EQ(c.GetCachedVisibility(12), 1);
  EXPECT_EQ(c.GetCachedVisibility(13), 0);
  EXPECT_EQ(c.GetCachedVisibility(14), 1);
}

// On the saved cube the Pad's group 3358 and the Solid's group 3485 hold the
// same solid 3372 (both in the B-rep map: scope of Pad 87 and of its Solid
// 88); every face of that solid is a node of both features.
TEST(AttributionWalk, SavedCubeGroupsAndFaces) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  {
    int type = -3;
    CC5PartInside part((root + "/r28-cube/Cube.CATPart").c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    FeatureInterpretationContext* c = part.GetFeatureContext();
    ASSERT_NE(c, nullptr);
    const int padGroup = c->GetRecordIndexByTag(3358);
    const int solidGroup = c->GetRecordIndexByTag(3485);
    const int solid = c->GetRecordIndexByTag(3372);
    const int sketch = c->GetRecordIndexByTag(2783);
    ASSERT_GE(padGroup, 0);
    ASSERT_GE(solidGroup, 0);
    ASSERT_GE(solid, 0);
    ASSERT_GE(sketch, 0);
    EXPECT_TRUE(c->SameRecordChildren(padGroup, solidGroup));
    EXPECT_TRUE(c->SameRecordChildren(solid, solid));
    EXPECT_FALSE(c->SameRecordChildren(padGroup, sketch));
    EXPECT_FALSE(c->SameRecordChildren(padGroup, -1));
    // The six faces below the solid, entered under its tag.
    std::vector<std::int32_t> faces;
    std::map<std::int32_t, std::vector<std::int32_t>> entered;
    EXPECT_EQ(c->CollectGrandchildTags({solid}, &faces, &entered, 3372, true), 6);
    EXPECT_EQ(entered[3372], faces);
    EXPECT_EQ(c->CollectGrandchildTags({padGroup}, &faces, nullptr, 0, false), 1);  // the solid's bodies
    faces.resize(6);
    std::set<std::int32_t> ids;
    for (std::int32_t face : faces) {
      EXPECT_TRUE(c->IsNodeOfFeature(face, 3358, 87)) << face;
      EXPECT_TRUE(c->IsNodeOfFeature(face, 3485, 88)) << face;
      EXPECT_FALSE(c->IsNodeOfFeature(face, 3485, 9)) << face;  // the xy-plane
      const std::int32_t id = c->GetNamingNodeId(face, 88, 3485);
      EXPECT_NE(id, 0) << face;
      ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 6u);
  }
}

// The node walk over every node of every scope of the saved parts: each
// child id a node lists is one of the map's nodes, and the walk gives named
// nodes only.
TEST(AttributionWalk, SavedPartsNodeWalk) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  for (const char* name : test::kSavedParts) {
    SCOPED_TRACE(name);
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    FeatureInterpretationContext* c = part.GetFeatureContext();
    CC5MfBrpBlock* map = c->GetBrepBlock();
    ASSERT_NE(map, nullptr);
    int walked = 0;
    for (int i = 0; i < CC5MfBrpBlock::GetNodeCount(map); ++i) {
      const CC5MfBrpNode* node = CC5MfBrpBlock::GetNode(map, i);
      std::vector<std::int32_t> list;
      int out = -1;
      std::string message;
      try {
        c->WalkAttributionNodes(&part, node, &list, &out);
      } catch (CC5Exception* x) {
        message = x->message;
        delete x;
      }
      EXPECT_EQ(message, "") << CC5MfBrpNode::GetNodeId(node);
      EXPECT_EQ(out, static_cast<int>(list.size()));
      for (std::int32_t id : list) EXPECT_GT(CC5MfBrpNode::GetNameLength(CC5MfBrpBlock::FindNodeById(map, id)), 0);
      walked += out;
    }
    EXPECT_GT(walked, 0);
  }
}

}  // namespace

// Colours from the producing feature: the scope whose first cell is the
// record tag, the first listed node of the entity's cell, the feature's
// "_FtrList" labels matched by the node's name codes, and the visual records
// by element kind with their defaults.
#include <gtest/gtest.h>

#include <array>

#include "reader/documents/C5PartInside.h"
#include "reader/geometry/CC5EntColor.h"
#include "reader/geometry/CC5ObjectLookups.h"
#include "tests/reader/geomlib/BrepMapFixture.h"
#include "tests/reader/spec/SpecObjectFixture.h"

using namespace brep_test;

namespace {

using Rgb = std::array<int, 3>;

ScopeSpec ScopeOf(std::int32_t id, std::int32_t feature, std::vector<std::int32_t> nodes, std::vector<Cell> cells) {
  ScopeSpec s;
  s.id = id;
  s.featureTag = feature;
  s.nodeIds = std::move(nodes);
  s.cells = std::move(cells);
  return s;
}

NodeSpec NodeOf(std::int32_t id, std::int32_t scope, std::int32_t cell, const char* name) {
  NodeSpec n;
  n.id = id;
  n.scopeId = scope;
  n.cells = {{1, cell}};
  n.name = name;
  return n;
}

// Feature 12 (scope 1, first cell 900) lists three entries: A labelled by the
// codes of "AB" (mesh 10 20 30, alpha 40), B by no codes (mesh 50 60 70); feature 13
// (scope 2, first cell 901) lists a label without "_Support" before one that
// would match. Nodes 100 and 101 carry cell 5001 (100 named "AB" first), 102 cell 5002.
struct ColourPart : spec_test::ObjectFixture {
  ColourPart() : ObjectFixture(16) {
    auto* body = Add(2, 8, 62);
    pad = Add(12, 9, 30, body);
    pocket = Add(13, 9, 30, body);
    auto* a = Add(20, 9, 30, pad);
    auto* b = Add(21, 9, 30, pad);
    Objects(pad, "_FtrList", {a, b});
    Label(a, {65, 66});
    Label(b, {});
    Record(a, "VPMesh", {0x00, 0x03, 0x10, 0x20, 0x30, 0x40}, 236);
    Record(b, "VPMesh", {0x00, 0x03, 0x50, 0x60, 0x70, 0x40}, 236);
    Record(pad, "VPMesh", {0x00, 0x03, 0x01, 0x02, 0x03, 0x40}, 236);
    Record(pad, "VPPoint", {0x00, 0x03, 0x04, 0x05}, 236);  // too short for a colour
    auto* c = Add(22, 9, 30, pocket);
    auto* d = Add(23, 9, 30, pocket);
    Objects(pocket, "_FtrList", {c, d});
    auto* bare = Add(30, 9, 30);
    Objects(c, "Label", {bare});
    Label(d, {65, 66});
    Record(d, "VPMesh", {0x00, 0x03, 0x11, 0x22, 0x33, 0x40}, 236);
    Finish();
  }
  void Label(CC5SpecObject* entry, std::initializer_list<std::int32_t> codes) {
    auto* label = Add(next++, 9, 30);
    auto* support = Add(next++, 9, 30);
    for (std::int32_t k : codes) CC5SpecObject::AppendIntListItem(support, k);
    Objects(entry, "Label", {label});
    Objects(label, "_Support", {support});
  }
  CC5SpecObject *pad, *pocket;
  std::int32_t next = 40;
};

struct Fixture {
  ColourPart features;
  MapBuilder b{15, 28, true};
  std::unique_ptr<ReadMap> map;
  CC5PartInside part;
  Fixture() {
    b.Count(2).Scope(ScopeOf(1, 12, {100, 101, 102}, {{2, 900}})).Scope(ScopeOf(2, 13, {103}, {{2, 901}}));
    b.Count(4)
        .Node(NodeOf(100, 1, 5001, "AB"))
        .Node(NodeOf(101, 1, 5001, ""))
        .Node(NodeOf(102, 1, 5002, "AB"))
        .Node(NodeOf(103, 2, 5003, "AB"));
    map = std::make_unique<ReadMap>(b.bytes(), 28, &features.block);
    EXPECT_EQ(map->Read(), "");
    part.GetBrepHolder()->brepBlock = &map->block;
    part.GetBrepHolder()->blocks.blockTable[1] = &features.block;
  }
  ~Fixture() {
    part.GetBrepHolder()->brepBlock = nullptr;
    part.GetBrepHolder()->blocks.blockTable[1] = nullptr;
  }
};

Rgb ColourOf(const CC5EntColor& c) {
  Rgb rgb{};
  c.GetColor(rgb.data());
  return rgb;
}

TEST(CC5EntColor, LabelMatchedByTheNodesName) {
  Fixture f;
  const CC5EntColor c(900, &f.part, 5001);
  ASSERT_NE(c.GetScope(), nullptr);
  EXPECT_EQ(CC5MfBrpNode::GetNodeId(c.GetNode()), 100);  // the first node of the cell
  EXPECT_EQ(ColourOf(c), (Rgb{0x10, 0x20, 0x30}));
  int value = 0;
  c.GetTransparency(&value);
  EXPECT_EQ(value, 255 - 0x40);
}

TEST(CC5EntColor, NoNodeMatchesTheLabelWithoutCodes) {
  Fixture f;
  const CC5EntColor c(900, &f.part, 7777);
  EXPECT_EQ(c.GetNode(), nullptr);
  EXPECT_EQ(ColourOf(c), (Rgb{0x50, 0x60, 0x70}));
}

TEST(CC5EntColor, EntityTagZeroSearchesNoNodeNorLabel) {
  Fixture f;
  const CC5EntColor c(900, &f.part, 0);
  EXPECT_NE(c.GetScope(), nullptr);
  EXPECT_EQ(c.GetNode(), nullptr);
  EXPECT_EQ(ColourOf(c), (Rgb{-1, -1, -1}));
  int value = 0;
  c.GetTransparency(&value);
  EXPECT_EQ(value, -1);
}

TEST(CC5EntColor, LabelWithoutSupportEndsTheSearch) {
  Fixture f;
  const CC5EntColor c(901, &f.part, 5003);
  ASSERT_NE(c.GetNode(), nullptr);
  EXPECT_EQ(ColourOf(c), (Rgb{-1, -1, -1}));
}

TEST(CC5EntColor, VisualColourByKind) {
  Fixture f;
  const CC5EntColor c(900, &f.part, 0);
  const struct {
    int kind;
    Rgb want;
  } cases[] = {
      {2, {1, 2, 3}},        // "VPMesh" of the scope's feature
      {0, {243, 254, 177}},  // "VPPoint" too short: the default stays
      {1, {255, 255, 255}},  // no "VPLine": white
      {3, {243, 254, 177}},  // no record for the kind
  };
  for (const auto& k : cases) {
    Rgb rgb{};
    c.GetVisualColor(rgb.data(), k.kind);
    EXPECT_EQ(rgb, k.want) << k.kind;
  }
  int value = 9;
  c.GetVisualTransparency(&value, 2);
  EXPECT_EQ(value, 255 - 0x40);
  c.GetVisualTransparency(&value, 3);
  EXPECT_EQ(value, 0);
  // No scope for the tag: defaults only.
  const CC5EntColor none(4242, &f.part, 0);
  EXPECT_EQ(none.GetScope(), nullptr);
  Rgb rgb{};
  none.GetVisualColor(rgb.data(), 2);
  EXPECT_EQ(rgb, (Rgb{243, 254, 177}));
  none.GetFeatureMeshColor(rgb.data());
  EXPECT_EQ(rgb, (Rgb{0, 0, 0}));
}

TEST(CC5EntColor, FeatureIndexesByObjectAndByNode) {
  Fixture f;
  EXPECT_EQ(CC5GetObjectFeatureIndex(900, f.part.GetBrepHolder()), 12);
  EXPECT_EQ(CC5GetObjectFeatureIndex(4242, f.part.GetBrepHolder()), -1);
  EXPECT_EQ(CC5GetNodeFeatureIndex(5003, f.part.GetBrepHolder()), 13);
  EXPECT_EQ(CC5GetNodeFeatureIndex(4242, f.part.GetBrepHolder()), -1);
  EXPECT_EQ(f.part.GetObjectFeatureIndex(901), 13);
  CC5PartInside bare;
  EXPECT_EQ(CC5GetObjectFeatureIndex(900, bare.GetBrepHolder()), -1);
  EXPECT_EQ(CC5GetNodeFeatureIndex(5001, bare.GetBrepHolder()), -1);
}

}  // namespace

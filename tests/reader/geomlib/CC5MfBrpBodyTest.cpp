// B-rep bodies and feature linking: face adjacency of the saved cubes, the
// body of every solid of the saved parts, the linking passes over the saved
// cube's map, the kinds of node result resolution and bounded walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "reader/file/CgmBodyTag.h"
#include "reader/file/CgmQueries.h"
#include "reader/geomlib/CC5MfBrpMap.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecToolTree.h"
#include "tests/SamplesDir.h"
#include "tests/reader/file/CgmPartLoad.h"
#include "tests/reader/geomlib/BrepMapFixture.h"
#include "tests/reader/geomlib/BrepPartMap.h"

using namespace brep_test;

namespace {

// Record indexes of the bodies (children) of every solid (type 525) record.
std::vector<int> SolidBodies(const V5FileContext& c) {
  std::vector<int> out;
  for (int i = 0; i < c.RecordCount; ++i) {
    if (CgmGetRecordType(i, &c) != kCgmTypeSolid) continue;
    for (int k = 0; k < CgmGetChildCount(i, &c); ++k) out.push_back(CgmGetChildIndex(&c, i, k));
  }
  return out;
}

// The tag of the first face (512) of the first skin (520) of a body record.
std::int32_t FirstFaceOfFirstSkin(const V5FileContext& c, int body) {
  for (int k = 0; k < CgmGetChildCount(body, &c); ++k) {
    const int skin = CgmGetChildIndex(&c, body, k);
    if (CgmGetRecordType(skin, &c) != kCgmTypeSkin) continue;
    for (int j = 0; j < CgmGetChildCount(skin, &c); ++j) {
      const int face = CgmGetChildIndex(&c, skin, j);
      if (CgmGetRecordType(face, &c) == 512) return CgmGetRecordTag(face, &c);
    }
    return 0;
  }
  return 0;
}

// Frees the record table however the test ends.
struct Closer {
  V5FileContext* c;
  ~Closer() { V5FileClose(c); }
};

ScopeSpec ScopeOf(std::int32_t id) {
  ScopeSpec s;
  s.id = id;
  return s;
}

NodeSpec NodeOf(std::int32_t id, std::int32_t scope, int kind, std::vector<std::int32_t> children,
                std::vector<std::uint8_t> codes = {}) {
  NodeSpec n;
  n.id = id;
  n.scopeId = scope;
  n.kind = kind;
  n.children = std::move(children);
  n.codes = std::move(codes);
  return n;
}

}  // namespace

TEST(CC5MfBrpBodyTest, SavedCubesAreBoxes) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  for (const char* file : {"/r28-cube/Cube.CATPart", "/r28-cube-assembly/01_CATParts/Cube.CATPart"}) {
    V5FileContext c;
    Closer closer{&c};
    ASSERT_TRUE(test::LoadPartGeometry(root + file, &c)) << file;
    const std::vector<int> bodies = SolidBodies(c);
    ASSERT_EQ(bodies.size(), 1u) << file;
    CC5MfBrpMap map(bodies[0], nullptr, nullptr, &c);
    CC5MfBrpMap::AddBody(&map, bodies[0]);
    ASSERT_EQ(CC5MfBrpMap::GetBodyCount(&map), 1);
    const CC5MfBrpBody* body = CC5MfBrpMap::GetBrpBody(&map, 0);
    EXPECT_EQ(CC5MfBrpBody::GetBody(body), bodies[0]);
    EXPECT_EQ(CC5MfBrpBody::GetBodyTag(body), FirstFaceOfFirstSkin(c, bodies[0])) << file;
    // Six faces, twelve edges each used by two faces (24 uses).
    const std::vector<std::int32_t>& faces = *CC5MfBrpBody::GetFaces(body);
    ASSERT_EQ(faces.size(), 6u) << file;
    EXPECT_EQ(CC5MfBrpBody::GetEdges(body)->size(), 24u);
    EXPECT_EQ(CC5MfBrpBody::GetDistinctEdgeCount(body), 12);
    for (const std::int32_t edge : *CC5MfBrpBody::GetEdges(body)) {
      std::vector<std::int32_t> users;
      CC5MfBrpBody::GetEdgeFaces(body, edge, users);
      EXPECT_EQ(users.size(), 2u) << edge;
      EXPECT_NE(users[0], users[1]);
    }
    for (const std::int32_t face : faces) {
      std::vector<std::int32_t> edges, adjacent;
      CC5MfBrpBody::GetFaceEdges(body, face, edges);
      CC5MfBrpBody::GetAdjacentFaces(body, face, adjacent);
      EXPECT_EQ(edges.size(), 4u) << face;
      ASSERT_EQ(adjacent.size(), 4u) << face;
      // Four distinct neighbours, none of them the face itself or its opposite.
      EXPECT_EQ(std::set<std::int32_t>(adjacent.begin(), adjacent.end()).size(), 4u);
      EXPECT_EQ(std::count(adjacent.begin(), adjacent.end(), face), 0);
    }
    // Appending keeps what the caller's list holds; unknown tags add nothing.
    std::vector<std::int32_t> list{7};
    CC5MfBrpBody::GetAdjacentFaces(body, faces[0], list);
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], 7);
    CC5MfBrpBody::GetAdjacentFaces(body, -5, list);
    CC5MfBrpBody::GetFaceEdges(nullptr, faces[0], list);
    EXPECT_EQ(list.size(), 5u);
    // FindBrpBody: the body's own record, not index 0 nor another record.
    EXPECT_EQ(CC5MfBrpMap::FindBrpBody(&map, bodies[0]), body);
    EXPECT_EQ(CC5MfBrpMap::FindBrpBody(&map, 0), nullptr);
    EXPECT_EQ(CC5MfBrpMap::FindBrpBody(&map, -1), nullptr);
    EXPECT_EQ(CC5MfBrpMap::FindBrpBody(nullptr, bodies[0]), nullptr);
    EXPECT_EQ(CC5MfBrpMap::FindBrpBody(&map, CgmGetChildIndex(&c, bodies[0], 0)), nullptr);
  }
}

TEST(CC5MfBrpBodyTest, EverySolidOfTheSavedPartsFindsItsBody) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  int solids = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".CATPart") continue;
    V5FileContext c;
    Closer closer{&c};
    ASSERT_TRUE(test::LoadPartGeometry(e.path().string(), &c)) << e.path();
    const std::vector<int> bodies = SolidBodies(c);
    CC5MfBrpMap map(-1, nullptr, nullptr, &c);
    for (const int body : bodies) CC5MfBrpMap::AddBody(&map, body);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      ++solids;
      const CC5MfBrpBody* found = CC5MfBrpMap::FindBrpBody(&map, bodies[i]);
      ASSERT_NE(found, nullptr) << e.path();
      EXPECT_EQ(CC5MfBrpBody::GetBodyTag(found), FirstFaceOfFirstSkin(c, bodies[i])) << e.path();
      EXPECT_EQ(CC5MfBrpBody::GetBodyTag(found), CC5MfBrpBody::GetBodyTag(CC5MfBrpMap::GetBrpBody(&map, static_cast<int>(i))));
      EXPECT_GT(CC5MfBrpBody::GetFaces(found)->size(), 0u) << e.path();
    }
  }
  EXPECT_GE(solids, 2);
}

TEST(CC5MfBrpBodyTest, LinkingPassesOverTheSavedCube) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube/Cube.CATPart";
  SampleMap m(path);
  ASSERT_EQ(m.message, "");
  V5FileContext c;
  Closer closer{&c};
  ASSERT_TRUE(test::LoadPartGeometry(path, &c));
  CC5MfBrpBlock::CollectSolidBodies(&m.block, &c, nullptr);
  CC5MfBrpBlock::AddScopeFeatures(&m.block);
  CC5MfBrpBlock::LinkScopeTools(&m.block);
  CC5MfBrpBlock::BuildFeatureMaps(&m.block);
  CC5MfBrpBlock::CollectOperandTools(&m.block);
  // Two solid groups (3358 and 3485) hold the same solid: its body twice.
  ASSERT_EQ(CC5MfBrpBlock::GetBodyCount(&m.block), 2);
  EXPECT_EQ(CC5MfBrpBlock::GetBody(&m.block, 0), SolidBodies(c)[0]);
  EXPECT_EQ(CC5MfBrpBlock::GetBody(&m.block, 1), SolidBodies(c)[0]);
  EXPECT_EQ(CC5MfBrpBlock::GetBody(&m.block, 2), -1);
  EXPECT_EQ(CC5MfBrpBlock::GetSeeBodyTagCount(&m.block), 0);
  // Every node is resolved, and a node of kind 0 takes its scope's tool.
  for (int i = 0; i < CC5MfBrpBlock::GetNodeCount(&m.block); ++i) {
    const CC5MfBrpNode* n = CC5MfBrpBlock::GetNode(&m.block, i);
    if (CC5MfBrpNode::GetScope(n) == nullptr) continue;
    EXPECT_TRUE(CC5MfBrpNode::IsResultResolved(n)) << i;
    EXPECT_TRUE(CC5MfBrpNode::IsPlainResultResolved(n)) << i;
    if (CC5MfBrpNode::GetKind(n) == 0) {
      EXPECT_EQ(CC5MfBrpNode::GetPlainResultTool(n), CC5MfBrpNode::GetScopeTool(n));
    }
  }
  // Each tool of the feature block is visited once the operand pass ran.
  for (int i = 0; i < CC5SpecBlock::GetToolCount(&m.features); ++i)
    EXPECT_TRUE(CC5SpecMechanicalTool::IsVisited(CC5SpecBlock::GetTool(&m.features, i))) << i;
  // The scopes' cells hold group tags, not the body's first face: no feature map.
  const auto tag = static_cast<std::int32_t>(CgmGetFirstGrandchildTag(CC5MfBrpBlock::GetBody(&m.block, 0), &c));
  EXPECT_EQ(CC5MfBrpBlock::FindFeatureMap(&m.block, tag), nullptr);
  int rgb[3] = {1, 2, 3};
  int flag = 9;
  CC5MfBrpBlock::GetCellMeshColor(&m.block, tag, tag, rgb, &flag);
  EXPECT_EQ(flag, 9);
  EXPECT_EQ(rgb[0], 1);
  int value = 7;
  CC5MfBrpBlock::GetCellMeshTransparency(&m.block, tag, tag, &value, &flag);
  EXPECT_EQ(flag, 9);
  EXPECT_EQ(value, 7);
  // Passes on a null block do nothing.
  CC5MfBrpBlock::CollectSolidBodies(nullptr, &c, nullptr);
  CC5MfBrpBlock::AddScopeFeatures(nullptr);
  CC5MfBrpBlock::LinkScopeTools(nullptr);
  CC5MfBrpBlock::BuildFeatureMaps(nullptr);
  CC5MfBrpBlock::CollectOperandTools(nullptr);
  EXPECT_EQ(CC5MfBrpBlock::FindFeatureMap(nullptr, tag), nullptr);
}

TEST(CC5MfBrpBodyTest, ResultToolKinds) {
  // Scope 1 holds the resolved nodes, scope 2 the children; each scope gets
  // its own plain (non-boolean) tool.
  MapBuilder b(15, 28, true);
  b.Count(2).Scope(ScopeOf(1)).Scope(ScopeOf(2));
  const std::vector<std::uint8_t> seven(7, 1);
  const struct {
    std::int32_t id;
    int kind;
    std::vector<std::int32_t> children;
    std::vector<std::uint8_t> codes;
    bool takesChild;  // the child's result (scope 2's tool) rather than scope 1's
  } rows[] = {
      {10, 0, {100}, {}, false},       // kind 0 with a child: its scope's tool
      {11, 1, {100}, seven, false},    // kind 1 with 7 code bytes
      {12, 1, {100, 101}, {}, false},  // kind 1, two children, none matching
      {13, 1, {100}, {}, true},        // kind 1, one child: the child's result
      {14, 2, {100}, {}, true},        // kind 2, one child
      {15, 2, {100, 101}, {}, false},  // kind 2, two children
      {16, 3, {}, {}, false},          // no children
      {17, 2, {999}, {}, false},       // one absent child
  };
  b.Count(std::size(rows) + 2);
  for (const auto& r : rows) b.Node(NodeOf(r.id, 1, r.kind, r.children, r.codes));
  b.Node(NodeOf(100, 2, 0, {})).Node(NodeOf(101, 2, 0, {}));
  ReadMap m(b.bytes(), 28);
  ASSERT_EQ(m.Read(), "");
  CC5SpecObject tool1(nullptr, 0, 0), tool2(nullptr, 0, 0);
  CC5MfBrpScope::SetTool(CC5MfBrpBlock::FindScopeById(&m.block, 1), &tool1);
  CC5MfBrpScope::SetTool(CC5MfBrpBlock::FindScopeById(&m.block, 2), &tool2);
  CC5MfBrpBlock::LinkScopeTools(&m.block);
  for (const auto& r : rows) {
    const CC5MfBrpNode* n = CC5MfBrpBlock::FindNodeById(&m.block, r.id);
    EXPECT_TRUE(CC5MfBrpNode::IsResultResolved(n)) << r.id;
    EXPECT_EQ(CC5MfBrpNode::GetResultTool(n), r.takesChild ? &tool2 : &tool1) << r.id;
    EXPECT_EQ(CC5MfBrpNode::GetPlainResultTool(n), r.takesChild ? &tool2 : &tool1) << r.id;
  }
  EXPECT_EQ(CC5MfBrpNode::GetResultTool(nullptr), nullptr);
  EXPECT_EQ(CC5MfBrpNode::GetPlainResultTool(nullptr), nullptr);
  int rgb[3];
  EXPECT_FALSE(CC5MfBrpNode::GetResultMeshColor(nullptr, rgb));
}

TEST(CC5MfBrpBodyTest, ChildCyclesAndLongChainsEnd) {
  // 1 -> 2 -> 3 -> 1 (kind 2, one child each), and a chain of nodes deeper
  // than the resolve walk nests.
  MapBuilder b(15, 28, true);
  constexpr int kChain = 4200;
  b.Count(1).Scope(ScopeOf(1)).Count(3 + kChain);
  b.Node(NodeOf(1, 1, 2, {2})).Node(NodeOf(2, 1, 2, {3})).Node(NodeOf(3, 1, 2, {1}));
  for (int i = 0; i < kChain; ++i) b.Node(NodeOf(1000 + i, 1, 2, {1001 + i}));
  ReadMap m(b.bytes(), 28);
  ASSERT_EQ(m.Read(), "");
  CC5SpecObject tool(nullptr, 0, 0);
  CC5MfBrpScope::SetTool(CC5MfBrpBlock::FindScopeById(&m.block, 1), &tool);
  CC5MfBrpBlock::LinkScopeTools(&m.block);
  for (int i = 0; i < CC5MfBrpBlock::GetNodeCount(&m.block); ++i) {
    const CC5MfBrpNode* n = CC5MfBrpBlock::GetNode(&m.block, i);
    EXPECT_TRUE(CC5MfBrpNode::IsResultResolved(n)) << i;
    EXPECT_EQ(CC5MfBrpNode::GetResultTool(n), &tool) << i;
  }
}

TEST(CC5MfBrpBodyTest, DefaultBodyAndNulls) {
  CC5MfBrpBody empty;
  EXPECT_EQ(CC5MfBrpBody::GetBodyTag(&empty), -1);
  EXPECT_EQ(CC5MfBrpBody::GetBodyTag(nullptr), static_cast<std::int32_t>(0x80000001u));
  EXPECT_EQ(CC5MfBrpBody::GetFaces(&empty)->size(), 0u);
  CC5MfBrpBody none(-1, nullptr);
  EXPECT_EQ(CC5MfBrpBody::GetDistinctEdgeCount(&none), 0);
  CC5MfBrpMap::AddBody(nullptr, 3);
  CC5MfBrpMap map(-1, nullptr, nullptr, nullptr);
  CC5MfBrpMap::AddBody(&map, -1);
  EXPECT_EQ(CC5MfBrpMap::GetBodyCount(&map), 0);
  int rgb[3];
  int flag = 5;
  EXPECT_FALSE(CC5MfBrpMap::GetCellMeshColor(nullptr, 1, rgb, &flag));
  EXPECT_EQ(flag, 5);
  EXPECT_FALSE(CC5MfBrpMap::GetCellMeshColor(&map, 1, rgb, &flag));
  EXPECT_EQ(flag, 0);
  int value = 4;
  flag = 5;
  EXPECT_FALSE(CC5MfBrpMap::GetCellMeshTransparency(nullptr, 1, &value, &flag));
  EXPECT_EQ(flag, 5);
  EXPECT_FALSE(CC5MfBrpMap::GetCellMeshTransparency(&map, 1, &value, &flag));
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(value, 4);
  EXPECT_FALSE(CC5MfBrpNode::GetResultMeshTransparency(nullptr, &value));
}

namespace {

// A record table built by hand: {tag, type, children (indexes)} per record.
struct TableRow {
  std::uint32_t tag;
  CgmRecordType type;
  std::vector<std::int32_t> children;
};

void FillTable(V5FileContext* c, const std::vector<TableRow>& rows) {
  V5FileInitContext(c, 0);
  c->RecordCount = static_cast<std::int32_t>(rows.size());
  c->Records = static_cast<CgmRecord**>(std::calloc(rows.size(), sizeof(CgmRecord*)));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto* r = static_cast<CgmRecord*>(std::calloc(1, sizeof(CgmRecord)));
    r->Tag = rows[i].tag;
    r->Type = rows[i].type;
    r->ChildCount = static_cast<std::int32_t>(rows[i].children.size());
    if (r->ChildCount > 0) {
      r->Children = static_cast<std::int32_t*>(std::malloc(rows[i].children.size() * sizeof(std::int32_t)));
      std::copy(rows[i].children.begin(), rows[i].children.end(), r->Children);
    }
    c->Records[i] = r;
  }
}

}  // namespace

TEST(CC5MfBrpBodyTest, FacesSharingTwoEdgesAreListedTwice) {
  // body 10 -> skin 11 -> faces 12, 13; face 12 -> loop 14, face 13 -> loop
  // 15; both loops use edges 16 and 17. A face child that is no loop (the
  // surface 18) and a loop child that is no edge (the curve 19) are passed over.
  V5FileContext c;
  FillTable(&c, {{10, 513, {1}},
                 {11, 520, {2, 3}},
                 {12, 512, {8, 4}},
                 {13, 512, {5}},
                 {14, 521, {6, 9, 7}},
                 {15, 521, {7, 6}},
                 {16, 511, {}},
                 {17, 511, {}},
                 {18, 200, {}},
                 {19, 150, {}}});
  Closer closer{&c};
  const CC5MfBrpBody body(0, &c);
  EXPECT_EQ(CC5MfBrpBody::GetBodyTag(&body), 12);
  EXPECT_EQ(*CC5MfBrpBody::GetFaces(&body), (std::vector<std::int32_t>{12, 13}));
  EXPECT_EQ(*CC5MfBrpBody::GetEdges(&body), (std::vector<std::int32_t>{16, 17, 17, 16}));
  const struct {
    std::int32_t face;
    std::vector<std::int32_t> edges, adjacent;
  } faces[] = {{12, {16, 17}, {13, 13}}, {13, {17, 16}, {12, 12}}};
  for (const auto& row : faces) {
    std::vector<std::int32_t> edges, adjacent;
    CC5MfBrpBody::GetFaceEdges(&body, row.face, edges);
    CC5MfBrpBody::GetAdjacentFaces(&body, row.face, adjacent);
    EXPECT_EQ(edges, row.edges) << row.face;
    EXPECT_EQ(adjacent, row.adjacent) << row.face;
  }
  std::vector<std::int32_t> users;
  CC5MfBrpBody::GetEdgeFaces(&body, 16, users);
  EXPECT_EQ(users, (std::vector<std::int32_t>{12, 13}));
  // A face with no loop has an empty edge list and no adjacency list.
  V5FileContext lone;
  FillTable(&lone, {{20, 513, {1}}, {21, 520, {2}}, {22, 512, {}}});
  Closer closeLone{&lone};
  const CC5MfBrpBody single(0, &lone);
  EXPECT_EQ(*CC5MfBrpBody::GetFaces(&single), (std::vector<std::int32_t>{22}));
  std::vector<std::int32_t> none;
  CC5MfBrpBody::GetAdjacentFaces(&single, 22, none);
  CC5MfBrpBody::GetFaceEdges(&single, 22, none);
  EXPECT_TRUE(none.empty());
}

TEST(CC5MfBrpBodyTest, PassesOnEverySavedPartResolveEveryNode) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  int parts = 0, scopesWithTools = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".CATPart") continue;
    ++parts;
    SampleMap m(e.path().string());
    ASSERT_EQ(m.message, "") << e.path();
    V5FileContext c;
    Closer closer{&c};
    ASSERT_TRUE(test::LoadPartGeometry(e.path().string(), &c));
    CC5MfBrpBlock::CollectSolidBodies(&m.block, &c, nullptr);
    CC5MfBrpBlock::AddScopeFeatures(&m.block);
    CC5MfBrpBlock::LinkScopeTools(&m.block);
    CC5MfBrpBlock::BuildFeatureMaps(&m.block);
    CC5MfBrpBlock::CollectOperandTools(&m.block);
    EXPECT_EQ(CC5MfBrpBlock::GetBodyCount(&m.block) > 0, !SolidBodies(c).empty()) << e.path();
    for (int i = 0; i < CC5MfBrpBlock::GetScopeCount(&m.block); ++i)
      scopesWithTools += CC5MfBrpScope::GetTool(CC5MfBrpBlock::GetScope(&m.block, i)) != nullptr ? 1 : 0;
    for (int i = 0; i < CC5MfBrpBlock::GetNodeCount(&m.block); ++i) {
      const CC5MfBrpNode* n = CC5MfBrpBlock::GetNode(&m.block, i);
      if (CC5MfBrpNode::GetScope(n) == nullptr) continue;
      EXPECT_TRUE(CC5MfBrpNode::IsResultResolved(n)) << e.path() << " " << i;
      // A node whose scope has a tool gets a result: its own scope's or a child's.
      if (CC5MfBrpNode::GetScopeTool(n) != nullptr && CC5MfBrpNode::GetKind(n) == 0) {
        EXPECT_EQ(CC5MfBrpNode::GetPlainResultTool(n), CC5MfBrpNode::GetScopeTool(n));
      }
      CC5MfBrpNode::GetResultTool(n);
    }
    for (int i = 0; i < CC5SpecBlock::GetToolCount(&m.features); ++i)
      EXPECT_TRUE(CC5SpecMechanicalTool::IsVisited(CC5SpecBlock::GetTool(&m.features, i))) << e.path();
  }
  EXPECT_GE(parts, 7);
  // Scopes of the saved parts find their features' tools through the feature lists.
  EXPECT_GT(scopesWithTools, 0);
}

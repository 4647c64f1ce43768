// B-rep bodies and feature linking: face adjacency of the saved cubes, the
// body of every solid of the saved parts, the linking passes over the saved
// cube's map, the kinds of node result resolution and bounded walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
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
#include "tests/reader/spec/SpecObjectFixture.h"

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

// The first record in table order whose child list holds the record; -1 when none.
int HolderOf(const V5FileContext& c, int record) {
  for (int i = 0; i < c.RecordCount; ++i)
    for (int k = 0; k < CgmGetChildCount(i, &c); ++k)
      if (CgmGetChildIndex(&c, i, k) == record) return i;
  return -1;
}

// The tag of the top-level body record (500) above a volume record (513): the
// first holder of the first holder of the volume, found through child lists.
std::int32_t BodyAbove(const V5FileContext& c, int volume) {
  const int lump = HolderOf(c, volume);
  return lump >= 0 ? CgmGetRecordTag(HolderOf(c, lump), &c) : 0;
}

// Tags of the faces of a body record's shells.
std::vector<std::int32_t> FacesOf(const V5FileContext& c, int body) {
  std::vector<std::int32_t> out;
  for (int k = 0; k < CgmGetChildCount(body, &c); ++k) {
    const int skin = CgmGetChildIndex(&c, body, k);
    if (CgmGetRecordType(skin, &c) != kCgmTypeSkin) continue;
    for (int j = 0; j < CgmGetChildCount(skin, &c); ++j) {
      const int face = CgmGetChildIndex(&c, skin, j);
      if (CgmGetRecordType(face, &c) == 512) out.push_back(CgmGetRecordTag(face, &c));
    }
  }
  return out;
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
  // Found by hand in "CGMGeom": volume 3373 in lump 3372 in body 3358 (and
  // 3485); in the assembly's cube volume 6514, lump 6513, body 6499 (and 6626).
  const struct {
    const char* file;
    std::int32_t bodyTag;
  } cubes[] = {{"/r28-cube/Cube.CATPart", 3358}, {"/r28-cube-assembly/01_CATParts/Cube.CATPart", 6499}};
  for (const auto& [file, bodyTag] : cubes) {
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
    EXPECT_EQ(CC5MfBrpBody::GetBodyTag(body), bodyTag) << file;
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
      EXPECT_EQ(CC5MfBrpBody::GetBodyTag(found), BodyAbove(c, bodies[i])) << e.path();
      EXPECT_EQ(CC5MfBrpBody::GetBodyTag(found), CC5MfBrpBody::GetBodyTag(CC5MfBrpMap::GetBrpBody(&map, static_cast<int>(i))));
      EXPECT_GT(CC5MfBrpBody::GetFaces(found)->size(), 0u) << e.path();
    }
  }
  EXPECT_GE(solids, 2);
}

TEST(CC5MfBrpBodyTest, EveryBodyTagNamesTheScopeOfItsFaces) {
  // On every saved part the body tag of each volume (the body record above its
  // lump) is the first cell of a scope whose nodes carry every face of the
  // volume, and the passes build that scope's feature map; the first face of
  // the first shell names no scope.
  CATV5_REQUIRE_SAMPLES_DIR(root);
  int volumes = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".CATPart") continue;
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
    for (const int body : SolidBodies(c)) {
      ++volumes;
      const auto tag = static_cast<std::int32_t>(CgmGetFirstGrandchildTag(body, &c));
      EXPECT_EQ(tag, BodyAbove(c, body)) << e.path();
      EXPECT_EQ(CgmGetRecordType(HolderOf(c, HolderOf(c, body)), &c), kCgmTypeBody);
      const CC5MfBrpScope* scope = CC5MfBrpBlock::FindScopeByCellTag(&m.block, tag);
      ASSERT_NE(scope, nullptr) << e.path() << " " << tag;
      EXPECT_NE(CC5MfBrpScope::GetFeature(scope), nullptr);
      const CC5MfBrpMap* map = CC5MfBrpBlock::FindFeatureMap(&m.block, tag);
      ASSERT_NE(map, nullptr) << e.path() << " " << tag;
      EXPECT_EQ(CC5MfBrpMap::GetScope(map), scope);
      const std::vector<std::int32_t> faces = FacesOf(c, body);
      ASSERT_FALSE(faces.empty());
      EXPECT_EQ(CC5MfBrpBlock::FindScopeByCellTag(&m.block, faces[0]), nullptr) << e.path();
      for (const std::int32_t face : faces) {
        bool carried = false;
        for (int i = 0; i < CC5MfBrpScope::GetNodeIdCount(scope) && !carried; ++i)
          carried = CC5MfBrpNode::HasCellTag(CC5MfBrpScope::GetNode(scope, i), face) == 0;
        EXPECT_TRUE(carried) << e.path() << " " << face;
        int rgb[3];
        int flag = 9;
        EXPECT_TRUE(CC5MfBrpMap::GetCellMeshColor(map, face, rgb, &flag)) << e.path() << " " << face;
      }
    }
  }
  EXPECT_GE(volumes, 30);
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
  // The body tag is body record 3358 above lump 3372, the first cell of scope
  // 282 (feature 87); that scope's nodes 288, 287, 286, 285, 284, 283 carry
  // the faces 3375, 3386, 3394, 3402, 3407, 3409. One map: both collected
  // bodies are the same volume.
  const auto tag = static_cast<std::int32_t>(CgmGetFirstGrandchildTag(CC5MfBrpBlock::GetBody(&m.block, 0), &c));
  EXPECT_EQ(tag, 3358);
  EXPECT_EQ(CC5MfBrpBlock::GetFeatureMapCount(&m.block), 1);
  const CC5MfBrpMap* map = CC5MfBrpBlock::FindFeatureMap(&m.block, 3358);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(CC5MfBrpScope::GetScopeId(CC5MfBrpMap::GetScope(map)), 282);
  EXPECT_EQ(CC5MfBrpScope::GetFeatureTag(CC5MfBrpMap::GetScope(map)), 87);
  EXPECT_EQ(CC5MfBrpBlock::FindFeatureMap(&m.block, 3485), nullptr);
  EXPECT_EQ(CC5MfBrpBlock::FindFeatureMap(&m.block, 3375), nullptr);
  // The saved cube holds no mesh colour record: each face's node is found
  // (true), its answer is "no colour" (flag 0) and the colour is left alone.
  for (const std::int32_t face : {3375, 3386, 3394, 3402, 3407, 3409}) {
    int rgb[3] = {1, 2, 3};
    int flag = 9;
    EXPECT_TRUE(CC5MfBrpMap::GetCellMeshColor(map, face, rgb, &flag)) << face;
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(rgb[0], 1);
    int value = 7;
    flag = 9;
    EXPECT_TRUE(CC5MfBrpMap::GetCellMeshTransparency(map, face, &value, &flag)) << face;
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(value, 7);
    flag = 9;
    CC5MfBrpBlock::GetCellMeshColor(&m.block, face, 3358, rgb, &flag);
    EXPECT_EQ(flag, 0);
  }
  // A cell no node of the scope carries: not found, the flag cleared.
  int rgb[3] = {1, 2, 3};
  int flag = 9;
  EXPECT_FALSE(CC5MfBrpMap::GetCellMeshColor(map, 3358, rgb, &flag));
  EXPECT_EQ(flag, 0);
  // A body tag without a map (the first face through the child lists): the
  // outputs stay as they were.
  flag = 9;
  CC5MfBrpBlock::GetCellMeshColor(&m.block, 3375, 3375, rgb, &flag);
  EXPECT_EQ(flag, 9);
  EXPECT_EQ(rgb[0], 1);
  int value = 7;
  CC5MfBrpBlock::GetCellMeshTransparency(&m.block, 3375, 3375, &value, &flag);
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

// A record table built by hand: {tag, type, children (indexes)} per record;
// the parent lists follow from the child lists.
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
  // Parent lists as the linker fills them: holders in table order.
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const std::int32_t child : rows[i].children) {
      CgmRecord* r = c->Records[child];
      r->Parents = static_cast<std::int32_t*>(std::realloc(r->Parents, (r->ParentCount + 1) * sizeof(std::int32_t)));
      r->Parents[r->ParentCount++] = static_cast<std::int32_t>(i);
      r->ParentCapacity = r->ParentCount;
    }
}

}  // namespace

TEST(CC5MfBrpBodyTest, FacesSharingTwoEdgesAreListedTwice) {
  // body 10 -> skin 11 -> faces 12, 13; face 12 -> loop 14, face 13 -> loop
  // 15; both loops use edges 16 and 17. A face child that is no loop (the
  // surface 18) and a loop child that is no edge (the curve 19) are passed over.
  // Body record 30 holds lump 31, which holds the volume 10: body tag 30.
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
                 {19, 150, {}},
                 {30, 500, {11}},
                 {31, 525, {0}}});
  Closer closer{&c};
  const CC5MfBrpBody body(0, &c);
  EXPECT_EQ(CC5MfBrpBody::GetBodyTag(&body), 30);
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

namespace {

// Part 2: main body 10 (mesh colour 10 20 30, opacity 0x40) holds pad 12 and
// the boolean 11, whose second operand is body 30 with pad 31 (mesh colour
// FF 00 00). Feature stream version 16: named descendants are collected.
struct BooleanPart : spec_test::ObjectFixture {
  BooleanPart() : ObjectFixture(16) {
    part = Add(2, 8, 4);
    main = Add(10, 8, 62, part);
    pad = Add(12, 9, 30, main);
    add = Add(11, 9, 47, main);
    other = Add(30, 8, 62, part);
    pad2 = Add(31, 9, 30, other);
    Objects(part, "MainTool", {main});
    Objects(part, "_FtrList", {main, other});
    Objects(main, "_FtrList", {pad, add});
    Objects(add, "SecondOperand", {other});
    Objects(other, "_FtrList", {pad2});
    Record(main, "VPMesh", {0x00, 0x03, 0x10, 0x20, 0x30, 0x40});
    Record(pad2, "VPMesh", {0x00, 0x01, 0xFF, 0x00, 0x00});
    Finish();
  }
  CC5SpecObject *part, *main, *pad, *add, *other, *pad2;
};

ScopeSpec ScopeOf(std::int32_t id, std::int32_t feature, std::vector<std::int32_t> nodes, std::vector<Cell> cells = {}) {
  ScopeSpec s;
  s.id = id;
  s.featureTag = feature;
  s.nodeIds = std::move(nodes);
  s.cells = std::move(cells);
  return s;
}

NodeSpec CellNode(std::int32_t id, std::int32_t scope, int kind, std::vector<std::int32_t> children,
                  std::vector<Cell> cells, const char* name = "", std::size_t codes = 0) {
  NodeSpec n = NodeOf(id, scope, kind, std::move(children), std::vector<std::uint8_t>(codes, 1));
  n.cells = std::move(cells);
  n.name = name;
  return n;
}

using Rgb = std::array<int, 3>;

}  // namespace

TEST(CC5MfBrpBodyTest, BooleanResultsColourTheirFaces) {
  BooleanPart t;
  // Scopes: 1 the pad (node 100), 2 the second pad (101, 102, 106), 3 the
  // boolean, first cell 900 = the body tag of the geometry below (200 - 205).
  MapBuilder b(15, 28, true);
  b.Count(3)
      .Scope(ScopeOf(1, 12, {100}))
      .Scope(ScopeOf(2, 31, {101, 102, 106}))
      .Scope(ScopeOf(3, 11, {200, 201, 202, 203, 204, 205}, {{2, 900}}));
  const NodeSpec nodes[] = {
      CellNode(100, 1, 0, {}, {{1, 5001}}),
      CellNode(101, 2, 0, {}, {{1, 5002}}),
      CellNode(102, 2, 0, {}, {{1, 5005}}, "Face.1"),
      CellNode(106, 2, 1, {}, {{1, 5007}}, "", 7),
      // Two children: 101's result (pad 31, body 30) is not of the boolean's
      // body (10), 100's (pad 12) is.
      CellNode(200, 3, 1, {101, 100}, {{1, 5001}}),
      // One child: its result, of whatever body.
      CellNode(201, 3, 1, {101}, {{1, 5002}, {1, 5006}}),
      // Two children, neither of body 10: the scope's tool, the boolean, whose
      // climb goes on to the first named descendant, 102.
      CellNode(202, 3, 1, {101, 102}, {{1, 5003}}),
      // Kind 0, named: the boolean, and the climb stops at the node itself.
      CellNode(203, 3, 0, {}, {{1, 5004}}, "Face.2"),
      // A later node of the scope with cell 5001: the first one (200) counts.
      CellNode(204, 3, 1, {101}, {{1, 5001}}),
      // No children.
      CellNode(205, 3, 2, {}, {{1, 5008}}),
  };
  b.Count(static_cast<std::int64_t>(std::size(nodes)));
  for (const NodeSpec& n : nodes) b.Node(n);
  ReadMap m(b.bytes(), 28, &t.block);
  ASSERT_EQ(m.Read(), "");
  // Geometry: body 900 (500) -> lump 910 (525) -> volume 920 (513) -> shell
  // 930 (520) -> faces 5001 - 5004 (512).
  V5FileContext c;
  FillTable(&c, {{900, 500, {1}},
                 {910, 525, {2}},
                 {920, 513, {3}},
                 {930, 520, {4, 5, 6, 7}},
                 {5001, 512, {}},
                 {5002, 512, {}},
                 {5003, 512, {}},
                 {5004, 512, {}}});
  c.Type500Records = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t)));
  c.Type500Records[0] = 0;
  c.Type500Count = 1;
  Closer closer{&c};
  CC5MfBrpBlock::CollectSolidBodies(&m.block, &c, nullptr);
  CC5MfBrpBlock::AddScopeFeatures(&m.block);
  CC5MfBrpBlock::LinkScopeTools(&m.block);
  CC5MfBrpBlock::BuildFeatureMaps(&m.block);
  CC5MfBrpBlock::CollectOperandTools(&m.block);
  ASSERT_EQ(CC5MfBrpBlock::GetBodyCount(&m.block), 1);
  EXPECT_EQ(CC5MfBrpBlock::GetBody(&m.block, 0), 2);
  ASSERT_EQ(CC5MfBrpScope::GetTool(CC5MfBrpBlock::FindScopeById(&m.block, 3)), t.add);
  EXPECT_TRUE(CC5MfBrpScope::HasBooleanTool(CC5MfBrpBlock::FindScopeById(&m.block, 3)));
  const struct {
    std::int32_t node;
    const CC5SpecObject* result;
  } results[] = {{200, t.pad}, {201, t.pad2}, {202, t.add}, {203, t.add}, {204, t.pad2}, {205, t.add}};
  for (const auto& r : results) {
    const CC5MfBrpNode* n = CC5MfBrpBlock::FindNodeById(&m.block, r.node);
    EXPECT_EQ(CC5MfBrpNode::GetPlainResultTool(n), r.result) << r.node;
  }
  // The climb of a boolean result: 202 to its first named descendant 102.
  EXPECT_EQ(CC5MfBrpNode::GetResultTool(CC5MfBrpBlock::FindNodeById(&m.block, 202)), t.pad2);
  EXPECT_EQ(CC5MfBrpNode::GetResultTool(CC5MfBrpBlock::FindNodeById(&m.block, 203)), t.add);
  // Face colours through the feature map of body 900.
  const CC5MfBrpMap* map = CC5MfBrpBlock::FindFeatureMap(&m.block, 900);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(CC5MfBrpMap::GetScope(map), CC5MfBrpBlock::FindScopeById(&m.block, 3));
  const struct {
    std::int32_t face;
    Rgb rgb;
    int flag;
  } colours[] = {{5001, {0x10, 0x20, 0x30}, 1},  // the pad climbs to the main body
                 {5002, {0xFF, 0, 0}, 1},        // the second pad's own
                 {5006, {0xFF, 0, 0}, 1},        // the second cell of 201
                 {5003, {0xFF, 0, 0}, 1},        // through the named descendant
                 {5004, {0x10, 0x20, 0x30}, 1},  // the boolean climbs to the main body
                 {5008, {0x10, 0x20, 0x30}, 1}};
  for (const auto& e : colours) {
    Rgb rgb{-1, -1, -1};
    int flag = 9;
    CC5MfBrpBlock::GetCellMeshColor(&m.block, e.face, 900, rgb.data(), &flag);
    EXPECT_EQ(flag, e.flag) << e.face;
    EXPECT_EQ(rgb, e.rgb) << e.face;
  }
  // Transparency: the main body's opacity 0x40 gives 191; the second pad has none.
  int value = -1, flag = 9;
  CC5MfBrpBlock::GetCellMeshTransparency(&m.block, 5001, 900, &value, &flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(value, 191);
  flag = 9;
  CC5MfBrpBlock::GetCellMeshTransparency(&m.block, 5002, 900, &value, &flag);
  EXPECT_EQ(flag, 0);
  // The boolean's second operand: body 30's tool is an operand tool of body 10's.
  CC5SpecMechanicalTool* mainTool = CC5SpecBlock::FindTool(&t.block, 10);
  ASSERT_EQ(CC5SpecMechanicalTool::GetOperandToolCount(mainTool), 1);
  EXPECT_EQ(CC5SpecMechanicalTool::GetOperandTool(mainTool, 0), CC5SpecBlock::FindTool(&t.block, 30));
  EXPECT_EQ(CC5SpecMechanicalTool::GetOperandToolCount(CC5SpecBlock::FindTool(&t.block, 30)), 0);
  // Mesh owners: 101 given one by hand; then through the map's scope.
  CC5MfBrpMap* owners = CC5MfBrpBlock::FindFeatureMap(&m.block, 900);
  CC5MfBrpNode* n101 = CC5MfBrpBlock::FindNodeById(&m.block, 101);
  CC5MfBrpNode::SetMeshOwner(n101, nullptr);
  EXPECT_EQ(CC5MfBrpNode::GetMeshOwner(n101), nullptr);
  CC5MfBrpNode::SetMeshOwner(n101, t.pad2);
  CC5MfBrpMap::ResolveMeshOwners(owners, nullptr, 0);  // no tool: nothing
  EXPECT_EQ(CC5MfBrpNode::GetMeshOwner(CC5MfBrpBlock::FindNodeById(&m.block, 200)), nullptr);
  CC5MfBrpMap::ResolveMeshOwners(owners, mainTool, 0);
  const struct {
    std::int32_t node;
    const CC5SpecObject* owner;
  } meshOwners[] = {{200, t.pad2},   // the first child with an owner (101)
                    {201, t.pad2},   // its one child's
                    {202, t.pad2},   // 101 again
                    {203, nullptr},  // kind 0
                    {204, t.pad2},
                    {205, t.add}};   // no children: its result tool
  for (const auto& o : meshOwners)
    EXPECT_EQ(CC5MfBrpNode::GetMeshOwner(CC5MfBrpBlock::FindNodeById(&m.block, o.node)), o.owner) << o.node;
  // The owner's own colour, without climbing: the second pad's red; the
  // boolean has none of its own.
  Rgb rgb{-1, -1, -1};
  EXPECT_TRUE(CC5MfBrpNode::GetMeshOwnerColor(CC5MfBrpBlock::FindNodeById(&m.block, 201), rgb.data()));
  EXPECT_EQ(rgb, (Rgb{0xFF, 0, 0}));
  EXPECT_FALSE(CC5MfBrpNode::GetMeshOwnerColor(CC5MfBrpBlock::FindNodeById(&m.block, 205), rgb.data()));
  EXPECT_FALSE(CC5MfBrpNode::GetMeshOwnerColor(CC5MfBrpBlock::FindNodeById(&m.block, 203), rgb.data()));
  // Kind 1 with 7 code bytes whose result has a "VPMesh": no owner.
  CC5MfBrpNode* n106 = CC5MfBrpBlock::FindNodeById(&m.block, 106);
  CC5MfBrpNode::ResolveMeshOwner(n106);
  EXPECT_EQ(CC5MfBrpNode::GetPlainResultTool(n106), t.pad2);
  EXPECT_EQ(CC5MfBrpNode::GetMeshOwner(n106), nullptr);
  CC5MfBrpNode::ResolveMeshOwner(nullptr);
  EXPECT_EQ(CC5MfBrpNode::GetMeshOwner(nullptr), nullptr);
  EXPECT_FALSE(CC5MfBrpNode::GetMeshOwnerColor(nullptr, rgb.data()));
  CC5MfBrpMap::ResolveMeshOwners(nullptr, mainTool, 0);
}

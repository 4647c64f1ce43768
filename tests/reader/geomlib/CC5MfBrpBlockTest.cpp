// The B-rep map block: layout of scope and node records by version and owner
// level, the lookups, the link pass, read states and malformed maps.
#include <gtest/gtest.h>

#include <cstdlib>

#include "reader/geomlib/CC5BrpGraph.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "tests/reader/geomlib/BrepMapFixture.h"

using namespace brep_test;

namespace {

using B = CC5MfBrpBlock;
using S = CC5MfBrpScope;
using N = CC5MfBrpNode;

}  // namespace

TEST(CC5MfBrpBlockTest, EmptyMapsByVersion) {
  // 0A 00 01 00 00 00 00, scope count 0, node count 0: read, then the graph
  // read of a version-10 map throws for want of bytes and stays attached.
  ReadMap v10(Hex("0A 00 01 00 00 00 00 00 00 00 00 00 00 00 00"), 28);
  EXPECT_EQ(v10.Read(), kOverflow);
  EXPECT_EQ(B::GetReadState(&v10.block), 2);
  EXPECT_EQ(B::GetScopeCount(&v10.block), 0);
  EXPECT_EQ(B::GetNodeCount(&v10.block), 0);
  ASSERT_NE(B::GetBrpGraph(&v10.block), nullptr);
  EXPECT_EQ(CC5BrpGraph::GetBlock(B::GetBrpGraph(&v10.block)), &v10.block);
  EXPECT_EQ(CC5BrpRoot::TypeId(B::GetBrpGraph(&v10.block)), 256);

  ReadMap v9(Hex("09 00 01 00 00 00 00 00 00 00 00 00 00 00 00"), 28);
  EXPECT_EQ(v9.Read(), "");
  EXPECT_EQ(v9.result, 1);
  EXPECT_EQ(B::GetVersion(&v9.block), 9);
  EXPECT_EQ(B::GetBrpGraph(&v9.block), nullptr);
  EXPECT_EQ(v9.stream.GetOffset(), 15u);

  // Big-endian counts.
  ReadMap be(Hex("0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"), 28);
  EXPECT_EQ(be.Read(), "");
  EXPECT_EQ(be.stream.GetOffset(), 25u);  // 15 + graph of 10 bytes
  EXPECT_EQ(CC5BrpGraph::GetAttributeCount(B::GetBrpGraph(&be.block)), 0);
}

TEST(CC5MfBrpBlockTest, ReadStatesAndASecondReadDoingNothing) {
  MapBuilder m(10, 28, true);
  m.Count(0).Count(0).EmptyGraph();
  ReadMap r(m.bytes(), 28);
  EXPECT_EQ(B::GetReadState(&r.block), 0);
  EXPECT_EQ(B::GetReadState(nullptr), 0);
  EXPECT_EQ(r.Read(), "");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(B::GetReadState(&r.block), 2);
  const CC5BrpGraph* graph = B::GetBrpGraph(&r.block);
  EXPECT_EQ(r.Read(), "");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(B::GetBrpGraph(&r.block), graph);

  // A throw before the link pass leaves state 1, and the block is not read again.
  ReadMap t(Hex("0A 00 01 00 00 00 00 01 00 00 00"), 28);
  EXPECT_EQ(t.Read(), kOverflow);
  EXPECT_EQ(B::GetReadState(&t.block), 1);
  EXPECT_EQ(t.Read(), "");
  EXPECT_EQ(t.result, 0);

  // Without a feature block nothing is read: state 2, empty, failure.
  ReadMap n(m.bytes(), 28, false);
  EXPECT_EQ(n.Read(), "");
  EXPECT_EQ(n.result, 0);
  EXPECT_EQ(B::GetReadState(&n.block), 2);
  EXPECT_EQ(B::GetScopeCount(&n.block), 0);
  EXPECT_EQ(B::GetBrpGraph(&n.block), nullptr);
  EXPECT_EQ(n.stream.GetOffset(), 0u);
}

TEST(CC5MfBrpBlockTest, ScopeRecordLayoutByVersionAndOwnerLevel) {
  // Record sizes: 25 fixed bytes, +1 flag (v10), N1 as 2 or 4 bytes, +2 N2 (v10),
  // cells, +2 at level 20, +4 at level 21.
  const struct {
    int version, level;
    std::uint32_t length;
  } rows[] = {{9, 19, 25 + 2 + 2 + 10 + 8}, {10, 19, 25 + 1 + 2 + 2 + 4 + 2 + 10 + 8},
              {10, 20, 25 + 1 + 4 + 2 + 4 + 2 + 10 + 8 + 2}, {15, 28, 25 + 1 + 4 + 2 + 4 + 2 + 10 + 8 + 2 + 4}};
  for (const auto& row : rows) {
    ScopeSpec s;
    s.id = 5;
    s.featureTag = 9;
    s.nodeIds = {6, 7};
    if (row.version >= 10) s.extraIds = {8};
    // Kinds 0, 2 with tag 7, 0: 2 + 6 + 2 bytes, one entry stored.
    s.cells = {{0, 0}, {2, 7}, {0, 0}};
    MapBuilder m(row.version, row.level, row.version != 15);
    m.Count(1).Scope(s).Count(0);
    if (row.version == 10) m.EmptyGraph();
    ReadMap r(m.bytes(), row.level);
    EXPECT_EQ(r.Read(), "") << row.version << " " << row.level;
    const S* scope = B::GetScope(&r.block, 0);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(S::GetScopeId(scope), 5);
    EXPECT_EQ(S::GetFeatureTag(scope), 9);
    EXPECT_EQ(S::GetRecordOffset(scope), 11u);
    EXPECT_EQ(S::GetRecordLength(scope), row.length) << row.version << " " << row.level;
    EXPECT_EQ(S::GetNodeIdCount(scope), 2);
    EXPECT_EQ(S::GetNodeId(scope, 1), 7);
    EXPECT_EQ(S::GetNodeId(scope, 2), row.version >= 10 ? 8 : 0);
    EXPECT_EQ(S::HasNodeId(scope, 7), 0);
    EXPECT_EQ(S::HasNodeId(scope, 8), -1);  // extra ids are not among the first N1
    EXPECT_EQ(S::GetCellCount(scope), 3);
    EXPECT_EQ(S::GetStoredCellCount(scope), 1);
    EXPECT_EQ(S::GetFirstCellTag(scope), 7);
    EXPECT_EQ(S::HasCellTag(scope, 7), 0);
    EXPECT_EQ(S::GetFlagByte(scope), row.version >= 10 ? 0 : -1);
    // Node ids without nodes resolve to null entries.
    EXPECT_EQ(S::GetNodeCount(scope), 2);
    EXPECT_EQ(S::GetNode(scope, 0), nullptr);
  }
}

TEST(CC5MfBrpBlockTest, NodeIdCountIsUnsignedBelowOwnerLevel20) {
  // FF FF big-endian at owner level 19 is 65535 ids; at level 20 FF FF FF FF is -1: none.
  MapBuilder m(9, 19, false);
  m.Count(1);
  m.w.S16(2).I32(1).I32(0).U8(0).I32(0).I32(0).S16(0).Raw(0).S16(-1);
  for (int i = 0; i < 65535; ++i) m.w.I32(i);
  m.w.S16(0);
  m.Count(0);
  ReadMap r(m.bytes(), 19);
  EXPECT_EQ(r.Read(), "");
  EXPECT_EQ(S::GetNodeIdCount(B::GetScope(&r.block, 0)), 65535);
  EXPECT_EQ(S::GetNodeId(B::GetScope(&r.block, 0), 65534), 65534);

  MapBuilder n(9, 20, false);
  n.Count(1);
  n.w.S16(2).I32(1).I32(0).U8(0).I32(0).I32(0).S16(0).Raw(0).I32(-1).S16(0).S16(0);
  n.Count(0);
  ReadMap q(n.bytes(), 20);
  EXPECT_EQ(q.Read(), "");
  EXPECT_EQ(S::GetNodeIdCount(B::GetScope(&q.block, 0)), -1);
  EXPECT_EQ(S::GetNodeCount(B::GetScope(&q.block, 0)), 0);
}

TEST(CC5MfBrpBlockTest, NodeRecordLayoutAndResynchronisation) {
  for (const int version : {9, 10, 15}) {
    for (const int level : {16, 17}) {
      NodeSpec a;
      a.id = 20;
      a.scopeId = 5;
      a.children = {21};
      a.kind = 1;
      a.name = "Face";
      a.codes = {1, 2, 3, 4, 5, 6, 7};
      a.links = {300, 301};
      // Kind 1 with tag 5, then kind 0: tag 5 and an entry with tag -1 stored.
      a.cells = {{1, 5}, {0, 0}};
      NodeSpec b;
      b.id = 21;
      b.scopeId = 99;
      b.cells = {{3, 6}};
      ScopeSpec s;
      s.id = 5;
      s.featureTag = 9;
      s.nodeIds = {20, 21, 22};
      MapBuilder m(version, level, true);
      m.Count(1).Scope(s).Count(2).Node(a).Node(b);
      // Nothing beyond the announced cells is read: a third cell entry of the
      // count lies behind the record end and is skipped.
      if (version == 10) m.EmptyGraph();
      ReadMap r(m.bytes(), level);
      EXPECT_EQ(r.Read(), "") << version << " " << level;
      const N* n0 = B::GetNode(&r.block, 0);
      const N* n1 = B::GetNode(&r.block, 1);
      ASSERT_NE(n1, nullptr);
      EXPECT_EQ(N::GetNodeId(n0), 20);
      EXPECT_EQ(N::GetScope(n0), B::FindScopeById(&r.block, 5));
      EXPECT_EQ(N::GetScope(n1), nullptr);
      EXPECT_EQ(N::GetScopeFeatureTag(n0), 9);
      EXPECT_EQ(N::GetScopeFeatureTag(n1), -1);
      EXPECT_EQ(N::GetKind(n0), 1);
      EXPECT_EQ(N::GetChildCount(n0), 1);
      EXPECT_EQ(N::GetChild(n0, 0), n1);
      EXPECT_EQ(N::GetNameLength(n0), 4);
      char* name = N::GetName(n0);
      EXPECT_STREQ(name, "Face");
      std::free(name);
      EXPECT_EQ(N::GetName(n1), nullptr);
      EXPECT_EQ(N::GetCodeCount(n0), 7);
      EXPECT_EQ(N::GetCodeByte(n0, 6), 7);
      EXPECT_EQ(N::GetCodeByte(n0, 7), 0);
      std::int32_t link = -5;
      EXPECT_EQ(N::GetFirstLinkId(n0, &link), 0);
      EXPECT_EQ(link, version >= 10 ? 300 : 0);
      EXPECT_EQ(N::GetFirstCellTag(n0), 5);
      EXPECT_EQ(N::HasCellTag(n0, -1), 0);
      EXPECT_EQ(N::GetCellCount(n0), 2);
      EXPECT_EQ(N::GetRecordOffset(n0) + N::GetRecordLength(n0), N::GetRecordOffset(n1));
      // Link pass: members, resolved nodes (the absent id 22 as null), nodes by cell tag.
      const S* scope = B::FindScopeById(&r.block, 5);
      EXPECT_EQ(S::GetMemberNodeCount(scope), 1);
      EXPECT_EQ(S::GetMemberNode(scope, 0), n0);
      EXPECT_EQ(S::GetNodeCount(scope), 3);
      EXPECT_EQ(S::GetNode(scope, 1), n1);
      EXPECT_EQ(S::GetNode(scope, 2), nullptr);
      EXPECT_EQ(S::FindNodeByCellTag(scope, 6), n1);
      // Named descendants (the feature stream version is below 17): n0 is named.
      EXPECT_EQ(N::GetNamedDescendantCount(n0), 1);
      EXPECT_EQ(N::GetNamedDescendant(n0, 0), n0);
      EXPECT_EQ(N::GetNamedDescendantCount(n1), 0);
    }
  }
}

TEST(CC5MfBrpBlockTest, RecordEndGivenByTheLengthField) {
  for (const int error : {4, -4}) {
    NodeSpec a;
    a.id = 1;
    a.cells = {{1, 5}, {1, 6}};  // a too-small length moves the cursor back into these
    a.lengthError = error;
    MapBuilder m(9, 17, true);
    m.Count(0).Count(2).Node(a);
    if (error > 0) m.w.Append({0xEE, 0xEE, 0xEE, 0xEE});
    const std::size_t second = m.bytes().size() + (error < 0 ? error : 0);
    // The second node begins at the first one's record end.
    Bytes bytes = m.bytes();
    bytes.resize(second);
    MapBuilder tail(9, 17, true);
    NodeSpec b;
    b.id = 2;
    b.cells = {{1, 8}};
    tail.w.b.clear();
    tail.Node(b);
    bytes.insert(bytes.end(), tail.bytes().begin(), tail.bytes().end());
    ReadMap r(bytes, 17);
    EXPECT_EQ(r.Read(), "") << error;
    ASSERT_EQ(B::GetNodeCount(&r.block), 2);
    EXPECT_EQ(N::GetRecordOffset(B::GetNode(&r.block, 1)), second) << error;
    EXPECT_EQ(N::GetNodeId(B::GetNode(&r.block, 1)), 2);
    EXPECT_EQ(r.stream.GetOffset(), bytes.size());
  }
}

TEST(CC5MfBrpBlockTest, Lookups) {
  ScopeSpec s1{.id = 3, .featureTag = 40, .nodeIds = {}, .extraIds = {}, .cells = {{4, 100}}};
  ScopeSpec s2{.id = 3, .featureTag = 40, .nodeIds = {}, .extraIds = {}, .cells = {{4, 100}}};
  ScopeSpec s3{.id = 4, .featureTag = 0, .nodeIds = {}, .extraIds = {}, .cells = {}};
  NodeSpec a;
  a.id = 7;
  a.scopeId = 3;
  a.cells = {{1, 100}};
  NodeSpec b = a;
  b.id = 7;
  b.scopeId = 4;
  MapBuilder m(9, 28, true);
  m.Count(3).Scope(s1).Scope(s2).Scope(s3).Count(2).Node(a).Node(b);
  ReadMap r(m.bytes(), 28);
  ASSERT_EQ(r.Read(), "");
  const S* first = B::GetScope(&r.block, 0);
  const S* second = B::GetScope(&r.block, 1);
  const S* third = B::GetScope(&r.block, 2);
  // The last scope or node with an id wins; the first node with a cell tag wins.
  EXPECT_EQ(B::FindScopeById(&r.block, 3), second);
  EXPECT_EQ(B::FindNodeById(&r.block, 7), B::GetNode(&r.block, 1));
  EXPECT_EQ(B::FindNodeByCellTag(&r.block, 100), B::GetNode(&r.block, 0));
  EXPECT_EQ(B::FindNodeById(&r.block, 8), nullptr);
  EXPECT_EQ(B::GetScopeCount(&r.block), 3);
  // Both scopes stay in the multimaps, in read order; tag 0 is not entered.
  EXPECT_EQ(B::CountScopesByFeatureTag(&r.block, 40), 2);
  EXPECT_EQ(B::CountScopesByFeatureTag(&r.block, 0), 0);
  EXPECT_EQ(B::GetScopeByFeatureTag(&r.block, 40, 1, false), first);
  EXPECT_EQ(B::GetScopeByFeatureTag(&r.block, 40, 1, true), second);
  EXPECT_EQ(B::GetScopeByFeatureTag(&r.block, 40, 2, true), nullptr);
  EXPECT_EQ(B::GetScopeByFeatureTag(&r.block, 40, -1, true), nullptr);
  EXPECT_EQ(B::CountScopesByCellTag(&r.block, 100), 2);
  EXPECT_EQ(B::FindScopeByCellTag(&r.block, 100), first);
  EXPECT_EQ(B::GetScopeByCellTag(&r.block, 100, 1), second);
  EXPECT_EQ(B::GetScopeByCellTag(&r.block, 100, 2), nullptr);
  EXPECT_EQ(B::FindScopeByCellTag(&r.block, 0), nullptr);
  EXPECT_EQ(S::GetFirstCellTag(third), 0);
  EXPECT_EQ(S::GetFirstCellTagOrNone(third), -1);
  // The feature block holds no object with tag 40: -1; no scope: -1; a
  // block without feature block: 0.
  EXPECT_EQ(B::GetFeatureTagForCell(&r.block, 100), -1);
  EXPECT_EQ(B::GetFeatureTagForCell(&r.block, 5), -1);
  EXPECT_EQ(B::GetFeatureTagForCell(nullptr, 100), 0);
  EXPECT_EQ(B::GetNodeFeatureTagForCell(&r.block, 100), 40);
  EXPECT_EQ(B::GetNodeFeatureTagForCell(&r.block, 101), -1);
  // Null answers.
  EXPECT_EQ(B::GetOwnerLevel(nullptr), -1);
  EXPECT_EQ(B::GetOwnerLevel(&r.block), 28);
  EXPECT_EQ(N::GetScopeId(nullptr), static_cast<std::int32_t>(0x80000001u));
  EXPECT_EQ(N::GetKind(nullptr), -1);
  EXPECT_EQ(N::GetFirstCellTag(nullptr), -1);
  EXPECT_EQ(S::GetFirstCellTag(nullptr), 0);
  EXPECT_EQ(S::HasCellTag(nullptr, 1), -1);
  EXPECT_FALSE(S::HasBooleanTool(first));
}

TEST(CC5MfBrpBlockTest, LinkedFeatures) {
  // Scope 1 (feature 50) has a member node of kind 1 whose first child lies in
  // scope 2 (feature 60).
  ScopeSpec s1{.id = 1, .featureTag = 50, .nodeIds = {}, .extraIds = {}, .cells = {{4, 100}}};
  ScopeSpec s2{.id = 2, .featureTag = 60, .nodeIds = {}, .extraIds = {}, .cells = {}};
  NodeSpec a;
  a.id = 1;
  a.scopeId = 1;
  a.kind = 1;
  a.children = {2};
  NodeSpec b;
  b.id = 2;
  b.scopeId = 2;
  NodeSpec c = a;
  c.id = 3;
  MapBuilder m(9, 28, true);
  m.Count(2).Scope(s1).Scope(s2).Count(3).Node(a).Node(b).Node(c);
  ReadMap r(m.bytes(), 28);
  ASSERT_EQ(r.Read(), "");
  EXPECT_EQ(B::GetLinkedFeatureCount(&r.block, 50), 0);
  EXPECT_EQ(B::CollectLinkedFeatures(&r.block, 999), 0);
  EXPECT_EQ(B::CollectLinkedFeatures(&r.block, 100), 1);
  EXPECT_EQ(B::GetLinkedFeatureCount(&r.block, 50), 1);
  EXPECT_EQ(B::GetLinkedFeature(&r.block, 50, 0), 60);
  EXPECT_EQ(B::GetLinkedFeature(&r.block, 50, 1), 0);
  EXPECT_EQ(B::GetLinkedFeature(&r.block, 51, 0), 0);
}

TEST(CC5MfBrpBlockTest, MalformedMapsEndInTheExceptionWithAPartlyFilledBlock) {
  ScopeSpec s{.id = 1, .featureTag = 9, .nodeIds = {1, 2}, .extraIds = {3}, .cells = {{4, 100}, {4, 101}}};
  NodeSpec a;
  a.id = 1;
  a.name = "Edge";
  a.children = {2};
  a.links = {7};
  a.cells = {{1, 100}};
  NodeSpec b = a;
  b.id = 2;
  b.children = {};
  MapBuilder m(10, 28, true);
  m.Count(2).Scope(s).Scope(s).Count(2).Node(a).Node(b).EmptyGraph();
  const Bytes full = m.bytes();
  {
    ReadMap r(full, 28);
    ASSERT_EQ(r.Read(), "");
  }
  // Truncated at every offset: the exception, never a crash.
  for (std::size_t n = 3; n < full.size(); ++n) {
    ReadMap r(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)), 28);
    EXPECT_EQ(r.Read(), kOverflow) << n;
    EXPECT_GE(B::GetReadState(&r.block), 1);
  }
  // Huge scope and node counts: the read stops at the end of the bytes.
  for (const std::int64_t count : {0x7FFFFFFFll, 0x80000000ll}) {
    MapBuilder h(10, 28, true);
    h.Count(count).Scope(s);
    ReadMap r(h.bytes(), 28);
    EXPECT_EQ(r.Read(), count > 0 ? kOverflow : kOverflow);
    MapBuilder k(10, 28, true);
    k.Count(0).Count(count).Node(b);
    ReadMap q(k.bytes(), 28);
    EXPECT_EQ(q.Read(), kOverflow);
    EXPECT_LE(B::GetNodeCount(&q.block), 1);
  }
  // A node record whose end lies before its start, or at it: refused.
  for (const int length : {-10, -11, -1000}) {
    MapBuilder e(10, 28, true);
    e.Count(0).Count(1000000);
    e.w.S16(2).I32(1).I32(length).I32(1).S16(0).U8(0).S16(0).S16(0).U8(0).S16(0).S16(0).U8(0);
    ReadMap r(e.bytes(), 28);
    EXPECT_EQ(r.Read(), kOverflow) << length;
    EXPECT_EQ(B::GetNodeCount(&r.block), 0);
  }
}

TEST(CC5MfBrpBlockTest, CyclesInTheNamedDescendantWalkEnd) {
  NodeSpec a;
  a.id = 1;
  a.name = "A";
  a.children = {2, 1};
  NodeSpec b;
  b.id = 2;
  b.name = "B";
  b.children = {1, 2};
  MapBuilder m(9, 28, true);
  m.Count(0).Count(2).Node(a).Node(b);
  ReadMap r(m.bytes(), 28);
  ASSERT_EQ(r.Read(), "");
  const N* n0 = B::GetNode(&r.block, 0);
  ASSERT_EQ(N::GetNamedDescendantCount(n0), 2);
  EXPECT_EQ(N::GetNamedDescendant(n0, 0), n0);
  EXPECT_EQ(N::GetNamedDescendant(n0, 1), B::GetNode(&r.block, 1));
  EXPECT_EQ(N::GetNamedDescendantCount(B::GetNode(&r.block, 1)), 2);
}

namespace {

NodeSpec Named(std::int32_t id, std::vector<std::int32_t> children, const char* name = "F") {
  NodeSpec n;
  n.id = id;
  n.name = name;
  n.children = std::move(children);
  return n;
}

// The named descendants of a node as node ids.
std::vector<std::int32_t> NamedIds(const CC5MfBrpBlock* b, std::int32_t id) {
  const N* n = B::FindNodeById(b, id);
  std::vector<std::int32_t> out;
  for (int i = 0; i < N::GetNamedDescendantCount(n); ++i) out.push_back(N::GetNodeId(N::GetNamedDescendant(n, i)));
  return out;
}

}  // namespace

TEST(CC5MfBrpBlockTest, NamedDescendantsOfTreesAndSharedNodes) {
  // Read order 1..9 and 20..24, "" for an unnamed node:
  //   tree:   1 "" -> {2, 5}; 2 "" -> {3, 4}; 3, 4, 5 named, 5 -> {6 absent}
  //   shared: 7 "" -> {8, 9}; 8 -> {9}; 9 named, met twice from 7
  //   twice:  20 -> {21, 21}
  //   cycle above a chain: 22 -> {23}; 23 -> {24, 22}; 24 -> {} (all named)
  const struct {
    std::int32_t id;
    std::vector<std::int32_t> children;
    const char* name;
  } nodes[] = {{1, {2, 5}, ""},  {2, {3, 4}, ""}, {3, {}, "F"},       {4, {}, "F"},   {5, {6}, "F"},
               {7, {8, 9}, ""},  {8, {9}, "F"},   {9, {}, "F"},       {20, {21, 21}, "F"}, {21, {}, "F"},
               {22, {23}, "F"},  {23, {24, 22}, "F"}, {24, {}, "F"}};
  MapBuilder m(15, 28, true);
  m.Count(0).Count(static_cast<std::int64_t>(std::size(nodes)));
  for (const auto& n : nodes) m.Node(Named(n.id, n.children, n.name));
  ReadMap r(m.bytes(), 28);
  ASSERT_EQ(r.Read(), "");
  const struct {
    std::int32_t id;
    std::vector<std::int32_t> named;
  } expected[] = {{1, {3, 4, 5}}, {2, {3, 4}}, {3, {3}},        {5, {5}},       {7, {8, 9}},
                  {8, {8, 9}},    {9, {9}},    {20, {20, 21}},  {21, {21}},     {22, {22, 23, 24}},
                  {23, {23, 24, 22}}, {24, {24}}};
  for (const auto& e : expected) EXPECT_EQ(NamedIds(&r.block, e.id), e.named) << e.id;
  // Outside the list, and null.
  EXPECT_EQ(N::GetNamedDescendant(B::FindNodeById(&r.block, 1), 3), nullptr);
  EXPECT_EQ(N::GetNamedDescendant(B::FindNodeById(&r.block, 1), -1), nullptr);
  EXPECT_EQ(N::GetNamedDescendant(nullptr, 0), nullptr);
  EXPECT_EQ(N::GetNamedDescendantCount(nullptr), 0);
  EXPECT_EQ(N::GetFirstNamedDescendantTool(nullptr), nullptr);
}

TEST(CC5MfBrpBlockTest, NamedDescendantsOfALongChainInOnePass) {
  // Node k -> node k + 1 for 60,000 nodes, every third one named: node k's
  // list is every named node from k on. A walk per node would take 1.8 x 10^9
  // steps (a 6,000-node chain took 23 s so); the one preorder a few per node. A second chain read in the
  // opposite order (child before parent) gives the same lists.
  constexpr int kNodes = 60000;
  for (const bool reversed : {false, true}) {
    MapBuilder m(15, 28, true);
    m.Count(0).Count(kNodes);
    for (int i = 0; i < kNodes; ++i) {
      const int k = reversed ? kNodes - i : i + 1;
      m.Node(Named(k, k < kNodes ? std::vector<std::int32_t>{k + 1} : std::vector<std::int32_t>{}, k % 3 == 0 ? "F" : ""));
    }
    ReadMap r(m.bytes(), 28);
    ASSERT_EQ(r.Read(), "");
    for (const int k : {1, 2, 3, 4, 29999, 59998, 59999, kNodes}) {
      const N* n = B::FindNodeById(&r.block, k);
      const int first = (k + 2) / 3 * 3;  // the first multiple of 3 from k on
      const int count = first <= kNodes ? (kNodes - first) / 3 + 1 : 0;
      ASSERT_EQ(N::GetNamedDescendantCount(n), count) << k;
      if (count == 0) continue;
      EXPECT_EQ(N::GetNodeId(N::GetNamedDescendant(n, 0)), first) << k;
      EXPECT_EQ(N::GetNodeId(N::GetNamedDescendant(n, count - 1)), kNodes - kNodes % 3) << k;
    }
  }
}

TEST(CC5MfBrpBlockTest, NamedDescendantWalksAboveASharedNodeEndWithinTheirBudget) {
  // Node 5000 -> 3000 is read first, then the chain 1 -> 2 -> ... -> 3000, all
  // named: 3000 has two parents, so 5000 and every chain node above it is
  // walked on its own. Those walks (9 x 10^6 steps) exceed the budget of 4
  // steps per node and link plus 65,536: the first ones give the whole list,
  // [k .. 3000]; the rest keep their run of the one preorder, [k .. 2999],
  // which the walk from 5000 reached first. Each list starts with its node.
  constexpr int kChain = 3000;
  MapBuilder m(15, 28, true);
  m.Count(0).Count(kChain + 1);
  m.Node(Named(5000, {kChain}));
  for (int k = 1; k <= kChain; ++k)
    m.Node(Named(k, k < kChain ? std::vector<std::int32_t>{k + 1} : std::vector<std::int32_t>{}));
  ReadMap r(m.bytes(), 28);
  ASSERT_EQ(r.Read(), "");
  EXPECT_EQ(NamedIds(&r.block, 5000), (std::vector<std::int32_t>{5000, kChain}));
  int whole = 0;
  for (int k = 1; k <= kChain; ++k) {
    const N* n = B::FindNodeById(&r.block, k);
    const int count = N::GetNamedDescendantCount(n);
    ASSERT_TRUE(count == kChain - k + 1 || (k < kChain && count == kChain - k)) << k;
    EXPECT_EQ(N::GetNodeId(N::GetNamedDescendant(n, 0)), k);
    EXPECT_EQ(N::GetNodeId(N::GetNamedDescendant(n, count - 1)), k + count - 1);
    whole += count == kChain - k + 1 ? 1 : 0;
  }
  EXPECT_GE(whole, 10);  // the walks the budget allows, from node 1 on
  EXPECT_EQ(N::GetNamedDescendantCount(B::FindNodeById(&r.block, 1)), kChain);
}

// Maps of versions 12, 13 and 15 end with an attribute graph in the version-10
// layout; a missing or damaged one costs only itself.
TEST(CC5MfBrpBlockTest, GraphAfterTheNodesOfLaterVersions) {
  // One attribute: short 5, id 7, body 15: one key of 4 bytes (kind 3), word 1,
  // value "42"; then a trailer of one id.
  const auto graph = [](MapBuilder& m) {
    m.w.I32(0).I32(1).S16(5).I32(7).I32(16).S16(1).S16(4).I32(3).I32(1).S16(2).U8('4').U8('2');
    m.w.S16(1).I32(1);
  };
  struct Case {
    int version;
    bool withGraph;
    int extraBytes;  // after the graph
    bool cut;        // the last byte of the value is missing
    int attributes;  // -1: no graph
  };
  const Case cases[] = {{12, true, 0, false, 1}, {13, true, 0, false, 1}, {15, true, 8, false, 1},
                        {12, false, 0, false, -1}, {15, false, 0, false, -1}, {12, true, 0, true, 0},
                        {11, true, 0, false, -1}, {14, true, 0, false, -1}, {16, true, 0, false, -1}};
  for (const Case& c : cases) {
    MapBuilder m(c.version, 28, true);
    NodeSpec node;
    node.id = 3;
    node.links = {7};
    m.Count(0).Count(1).Node(node);
    const std::size_t nodesEnd = m.w.b.size();
    if (c.withGraph) graph(m);
    for (int i = 0; i < c.extraBytes; ++i) m.w.U8(0);
    Bytes bytes = m.bytes();
    if (c.cut) bytes.resize(nodesEnd + 8 + 10 + 13);
    ReadMap r(bytes, 28);
    EXPECT_EQ(r.Read(), "") << c.version;
    EXPECT_EQ(r.result, 1) << c.version;
    EXPECT_EQ(B::GetNodeCount(&r.block), 1);
    const CC5BrpGraph* g = B::GetBrpGraph(&r.block);
    if (c.attributes < 0) {
      EXPECT_EQ(g, nullptr) << c.version;
      EXPECT_EQ(r.stream.GetOffset(), nodesEnd) << c.version;
      continue;
    }
    ASSERT_NE(g, nullptr) << c.version;
    EXPECT_EQ(CC5BrpGraph::GetBlock(g), &r.block);
    ASSERT_EQ(CC5BrpGraph::GetAttributeCount(g), c.attributes) << c.version;
    if (c.attributes == 0) continue;
    EXPECT_EQ(r.stream.GetOffset(), bytes.size() - static_cast<std::size_t>(c.extraBytes));
    std::int32_t link = 0;
    N::GetFirstLinkId(B::FindNodeById(&r.block, 3), &link);
    CC5BrpAttribute* a = nullptr;
    ASSERT_EQ(CC5BrpGraph::FindAttribute(g, &a, link), 7);
    CC5RawBytes* key = nullptr;
    CC5RawBytes* value = nullptr;
    ASSERT_EQ(CC5BrpAttribute::GetKeyBytes(a, &key), 0);
    ASSERT_EQ(CC5BrpAttribute::GetValueBytes(a, &value), 0);
    EXPECT_EQ(Bytes(key->GetData(), key->GetData() + CC5RawBytes::GetSize(key)), Hex("03 00 00 00"));
    EXPECT_EQ(Bytes(value->GetData(), value->GetData() + CC5RawBytes::GetSize(value)), Hex("34 32"));
    EXPECT_EQ(CC5BrpAttribute::GetWord(a), 1);
  }
}

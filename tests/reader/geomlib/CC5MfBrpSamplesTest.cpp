// The "CATMFBRP" maps of the CATIA-saved parts read whole, over the parts'
// parsed feature blocks, with the owner level of their geometry tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "reader/geomlib/CC5BrpGraph.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "tests/SamplesDir.h"
#include "tests/reader/file/CgmPartLoad.h"
#include "tests/reader/geomlib/BrepPartMap.h"

using namespace brep_test;

TEST(CC5MfBrpSamplesTest, EveryPartsMapReadsWhole) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  int parts = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".CATPart") continue;
    ++parts;
    SampleMap m(e.path().string());
    const std::string name = e.path().filename().string();
    ASSERT_GT(m.bytes.size(), 11u) << name;
    EXPECT_EQ(m.parseMessage, "") << name;
    EXPECT_EQ(m.message, "") << name;
    EXPECT_EQ(m.result, 1) << name;
    EXPECT_EQ(CC5MfBrpBlock::GetReadState(&m.block), 2);
    EXPECT_EQ(m.stream.IsLittleEndian(), m.bytes[2] == 1 ? 1 : 0);
    EXPECT_EQ(CC5MfBrpBlock::GetVersion(&m.block), m.bytes[0]);
    // The scope count at offset 7, the node count behind the last scope.
    const int scopes = CC5MfBrpBlock::GetScopeCount(&m.block);
    EXPECT_EQ(scopes, m.IntAt(7)) << name;
    ASSERT_GT(scopes, 0);
    const CC5MfBrpScope* last = CC5MfBrpBlock::GetScope(&m.block, scopes - 1);
    const std::size_t nodesAt = CC5MfBrpScope::GetRecordOffset(last) + CC5MfBrpScope::GetRecordLength(last);
    EXPECT_EQ(CC5MfBrpBlock::GetNodeCount(&m.block), m.IntAt(nodesAt)) << name;
    // Nodes follow one another, each ending where its length field says.
    for (int i = 0; i < CC5MfBrpBlock::GetNodeCount(&m.block); ++i) {
      const CC5MfBrpNode* n = CC5MfBrpBlock::GetNode(&m.block, i);
      const std::uint32_t at = CC5MfBrpNode::GetRecordOffset(n);
      EXPECT_EQ(CC5MfBrpNode::GetRecordLength(n), 10u + static_cast<std::uint32_t>(m.IntAt(at + 6))) << name << " " << i;
      EXPECT_EQ(CC5MfBrpNode::GetNodeId(n), m.IntAt(at + 2));
    }
    // Every scope's feature tag names a feature of the part.
    for (int i = 0; i < scopes; ++i) {
      const CC5MfBrpScope* s = CC5MfBrpBlock::GetScope(&m.block, i);
      EXPECT_NE(CC5MfBrpScope::GetFeature(s), nullptr) << name << " scope " << CC5MfBrpScope::GetScopeId(s);
    }
    EXPECT_EQ(CC5MfBrpBlock::GetBrpGraph(&m.block) != nullptr, m.bytes[0] == 10);
  }
  EXPECT_GE(parts, 7);
}

TEST(CC5MfBrpSamplesTest, CubeMapFromItsBytes) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  SampleMap m(root + "/r28-cube/Cube.CATPart");
  ASSERT_EQ(m.message, "");
  // Cube.CATPart "CATMFBRP": 0F 00 01 (version 15, little-endian), 14 scopes at
  // offset 7; the first scope at 11: id 5 (offset 13), feature tag 9 (offset
  // 32), five node ids 6..10, one cell: kind 4, tag 2.
  EXPECT_EQ(m.stream.GetVersion(), 15);
  EXPECT_EQ(m.stream.IsLittleEndian(), 1);
  EXPECT_EQ(m.level, 28);
  EXPECT_EQ(CC5MfBrpBlock::GetScopeCount(&m.block), 14);
  const CC5MfBrpScope* s = CC5MfBrpBlock::GetScope(&m.block, 0);
  EXPECT_EQ(CC5MfBrpScope::GetScopeId(s), 5);
  EXPECT_EQ(CC5MfBrpScope::GetFeatureTag(s), 9);
  EXPECT_EQ(CC5MfBrpScope::GetNodeIdCount(s), 5);
  EXPECT_EQ(CC5MfBrpScope::GetNodeId(s, 0), 6);
  EXPECT_EQ(CC5MfBrpScope::GetNodeId(s, 4), 10);
  EXPECT_EQ(CC5MfBrpScope::GetFirstCellTag(s), 2);
  // The first scope ends at 11 + 66, where the second (id 11) begins.
  EXPECT_EQ(CC5MfBrpScope::GetRecordLength(s), 66u);
  EXPECT_EQ(CC5MfBrpScope::GetScopeId(CC5MfBrpBlock::GetScope(&m.block, 1)), 11);
  EXPECT_EQ(CC5MfBrpBlock::FindScopeById(&m.block, 5), s);
  EXPECT_EQ(CC5MfBrpBlock::FindScopeByCellTag(&m.block, 2), s);
  EXPECT_EQ(CC5MfBrpBlock::GetFeatureTagForCell(&m.block, 2), 9);
  // Its nodes are there and name it as their scope.
  EXPECT_EQ(CC5MfBrpScope::GetNodeCount(s), 5);
  for (int i = 0; i < 5; ++i) {
    const CC5MfBrpNode* n = CC5MfBrpScope::GetNode(s, i);
    ASSERT_NE(n, nullptr) << i;
    EXPECT_EQ(CC5MfBrpNode::GetNodeId(n), 6 + i);
    EXPECT_EQ(CC5MfBrpNode::GetScope(n), s);
  }
}

TEST(CC5MfBrpSamplesTest, VersionTwelvePartFromItsBytes) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  SampleMap m(root + "/Roger_Armbaserotationcollar.CATPart");
  ASSERT_EQ(m.message, "");
  // 0C 00 01: version 12, little-endian; 41 scopes (offset 7); the first scope:
  // id 2, feature tag 9, flag byte 1, five node ids 3..7, one cell of tag 3;
  // owner level 20 ends it with a short count and no int.
  EXPECT_EQ(m.level, 20);
  EXPECT_EQ(CC5MfBrpBlock::GetScopeCount(&m.block), 41);
  const CC5MfBrpScope* s = CC5MfBrpBlock::GetScope(&m.block, 0);
  EXPECT_EQ(CC5MfBrpScope::GetScopeId(s), 2);
  EXPECT_EQ(CC5MfBrpScope::GetFeatureTag(s), 9);
  EXPECT_EQ(CC5MfBrpScope::GetFlagByte(s), 1);
  EXPECT_EQ(CC5MfBrpScope::GetNodeIdCount(s), 5);
  EXPECT_EQ(CC5MfBrpScope::GetFirstCellTag(s), 3);
  EXPECT_EQ(CC5MfBrpScope::GetRecordLength(s), 62u);
  EXPECT_EQ(CC5MfBrpScope::GetScopeId(CC5MfBrpBlock::GetScope(&m.block, 1)), 8);
}

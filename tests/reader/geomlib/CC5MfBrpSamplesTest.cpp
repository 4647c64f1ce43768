// The "CATMFBRP" maps of the CATIA-saved parts read whole, over the parts'
// parsed feature blocks, with the owner level of their geometry tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "reader/geomlib/CC5BrpGraph.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecStream.h"
#include "tests/SamplesDir.h"
#include "tests/reader/file/CgmPartLoad.h"
#include "tests/reader/geomlib/BrepMapFixture.h"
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
    // Every saved map ends with its attribute graph, read to the end of the
    // map (version 15 leaves 8 zero bytes behind it); its first attribute is
    // id 1 and every node's first link names one of its attributes.
    const CC5BrpGraph* graph = CC5MfBrpBlock::GetBrpGraph(&m.block);
    ASSERT_NE(graph, nullptr) << name;
    EXPECT_EQ(m.stream.GetOffset() + (m.bytes[0] == 15 ? 8u : 0u), m.bytes.size()) << name;
    ASSERT_GT(CC5BrpGraph::GetAttributeCount(graph), 0) << name;
    EXPECT_EQ(CC5BrpRoot::GetId(CC5BrpGraph::GetAttribute(graph, 0)), 1) << name;
    for (int i = 0; i < CC5MfBrpBlock::GetNodeCount(&m.block); ++i) {
      std::int32_t link = 0;
      CC5MfBrpNode::GetFirstLinkId(CC5MfBrpBlock::GetNode(&m.block, i), &link);
      if (link != 0) {
        EXPECT_EQ(CC5BrpGraph::FindAttribute(graph, nullptr, link), link) << name << " node " << i;
      }
    }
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

namespace {

// The attribute's key and value bytes as text; "" for absent ones.
std::pair<std::string, std::string> KeyAndValue(const CC5BrpGraph* g, std::int32_t id) {
  CC5BrpAttribute* a = nullptr;
  if (CC5BrpGraph::FindAttribute(g, &a, id) != id) return {"?", "?"};
  CC5RawBytes* k = nullptr;
  CC5RawBytes* v = nullptr;
  std::string key, value;
  if (CC5BrpAttribute::GetKeyBytes(a, &k) == 0)
    key.assign(reinterpret_cast<const char*>(k->GetData()), CC5RawBytes::GetSize(k));
  if (CC5BrpAttribute::GetValueBytes(a, &v) == 0)
    value.assign(reinterpret_cast<const char*>(v->GetData()), CC5RawBytes::GetSize(v));
  return {key, value};
}

}  // namespace

TEST(CC5MfBrpSamplesTest, VersionTwelveGraphFromItsBytes) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  SampleMap m(root + "/Roger_Armbaserotationcollar.CATPart");
  ASSERT_EQ(m.message, "");
  // The nodes end at 10141 of 10314 bytes: prefix 0, six attributes, e.g.
  // 05 00 | 01 00 00 00 | 0F 00 00 00 | 01 00 | 04 00 0E 00 00 00 | 01 00 00 00 | 01 00 30
  // (id 1, kind 14, word 1, "0"), then ids 591, 595, 593, 594, 664 of kind 3
  // valued "27", "192", "110", "160", "248"; the trailer 01 00 01 00 00 00.
  EXPECT_EQ(CC5MfBrpNode::GetRecordOffset(CC5MfBrpBlock::GetNode(&m.block, 192)) +
                CC5MfBrpNode::GetRecordLength(CC5MfBrpBlock::GetNode(&m.block, 192)),
            10141u);
  const CC5BrpGraph* g = CC5MfBrpBlock::GetBrpGraph(&m.block);
  ASSERT_EQ(CC5BrpGraph::GetAttributeCount(g), 6);
  EXPECT_EQ(m.stream.GetOffset(), 10314u);
  const std::string kind3("\x03\0\0\0", 4);
  EXPECT_EQ(KeyAndValue(g, 1), std::make_pair(std::string("\x0e\0\0\0", 4), std::string("0")));
  EXPECT_EQ(KeyAndValue(g, 591), std::make_pair(kind3, std::string("27")));
  EXPECT_EQ(KeyAndValue(g, 595), std::make_pair(kind3, std::string("192")));
  EXPECT_EQ(KeyAndValue(g, 593), std::make_pair(kind3, std::string("110")));
  EXPECT_EQ(KeyAndValue(g, 594), std::make_pair(kind3, std::string("160")));
  EXPECT_EQ(KeyAndValue(g, 664), std::make_pair(kind3, std::string("248")));
  CC5BrpAttribute* a = nullptr;
  ASSERT_EQ(CC5BrpGraph::FindAttribute(g, &a, 594), 594);
  EXPECT_EQ(CC5BrpAttribute::GetWord(a), 1);
  // Node 487 (kind 0) links to 594, whose value is its own scope's feature tag.
  const CC5MfBrpNode* n = CC5MfBrpBlock::FindNodeById(&m.block, 487);
  std::int32_t link = 0;
  CC5MfBrpNode::GetFirstLinkId(n, &link);
  EXPECT_EQ(link, 594);
  EXPECT_EQ(CC5MfBrpNode::GetScopeFeatureTag(n), 160);
}

TEST(CC5MfBrpSamplesTest, VersionFifteenGraphFromItsBytes) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  SampleMap m(root + "/r28-cube/Cube.CATPart");
  ASSERT_EQ(m.message, "");
  // The nodes end at 2607 of 2767 bytes: prefix 0, five attributes: ids 1 to 4
  // of kinds 14, 20, 21 and 19 valued "0", id 290 of kind 3 valued "87"; the
  // trailer 04 00 and ids 1 to 4; 8 zero bytes.
  const CC5BrpGraph* g = CC5MfBrpBlock::GetBrpGraph(&m.block);
  ASSERT_EQ(CC5BrpGraph::GetAttributeCount(g), 5);
  EXPECT_EQ(m.stream.GetOffset(), 2759u);
  EXPECT_EQ(KeyAndValue(g, 2), std::make_pair(std::string("\x14\0\0\0", 4), std::string("0")));
  EXPECT_EQ(KeyAndValue(g, 3), std::make_pair(std::string("\x15\0\0\0", 4), std::string("0")));
  EXPECT_EQ(KeyAndValue(g, 4), std::make_pair(std::string("\x13\0\0\0", 4), std::string("0")));
  EXPECT_EQ(KeyAndValue(g, 290), std::make_pair(std::string("\x03\0\0\0", 4), std::string("87")));
  for (const std::int32_t id : {285, 288}) {
    const CC5MfBrpNode* n = CC5MfBrpBlock::FindNodeById(&m.block, id);
    std::int32_t link = 0;
    CC5MfBrpNode::GetFirstLinkId(n, &link);
    EXPECT_EQ(link, 290) << id;
    EXPECT_EQ(CC5MfBrpNode::GetScopeFeatureTag(n), 87) << id;
  }
}

TEST(CC5MfBrpSamplesTest, CutOrDamagedGraphCostsOnlyItself) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  SampleMap m(root + "/Roger_Armbaserotationcollar.CATPart");
  ASSERT_EQ(m.message, "");
  const std::size_t nodesEnd = 10141;
  ASSERT_EQ(m.bytes.size(), 10314u);
  // Cut anywhere after the nodes: the map reads whole, with the attributes
  // that read before the cut (none when nothing follows the nodes).
  int previous = 0;
  for (std::size_t size = nodesEnd; size <= m.bytes.size(); ++size) {
    ReadMap r(Bytes(m.bytes.begin(), m.bytes.begin() + static_cast<std::ptrdiff_t>(size)), m.level, &m.features);
    ASSERT_EQ(r.Read(), "") << size;
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(CC5MfBrpBlock::GetNodeCount(&r.block), 193);
    const CC5BrpGraph* g = CC5MfBrpBlock::GetBrpGraph(&r.block);
    EXPECT_EQ(g == nullptr, size == nodesEnd) << size;
    const int count = CC5BrpGraph::GetAttributeCount(g);
    EXPECT_GE(count, previous) << size;
    EXPECT_LE(count, 6);
    previous = count;
  }
  EXPECT_EQ(previous, 6);
  // Every byte of the graph set to FF in turn: the map still reads.
  for (std::size_t at = nodesEnd; at < m.bytes.size(); ++at) {
    Bytes damaged = m.bytes;
    damaged[at] = 0xFF;
    ReadMap r(damaged, m.level, &m.features);
    ASSERT_EQ(r.Read(), "") << at;
    EXPECT_EQ(r.result, 1);
    EXPECT_NE(CC5MfBrpBlock::GetBrpGraph(&r.block), nullptr);
    EXPECT_LE(CC5BrpGraph::GetAttributeCount(CC5MfBrpBlock::GetBrpGraph(&r.block)), 6);
  }
}

// The B-rep maps our writer saves for a cube read back at every release index:
// the body's scope with the ids the writer gave (scope b, nodes b+1..b+6, one
// per face, each naming its member number) and the face ids as cell tags.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catv5/catv5.h"
#include "reader/geomlib/CC5BrpGraph.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "tests/SessionSupport.h"
#include "tests/reader/geomlib/BrepPartMap.h"
#include "tools/v5demo/SolidModels.h"

using namespace brep_test;

namespace {

// The face record type of the geometry table.
constexpr int kFaceType = 512;

int TypeOfTag(const V5FileContext& c, std::int32_t tag) {
  for (int i = 0; i < c.RecordCount; ++i)
    if (c.Records[i]->Tag == static_cast<std::uint32_t>(tag)) return static_cast<int>(c.Records[i]->Type);
  return -1;
}

class CC5MfBrpRoundTripTest : public test::SessionTest {
protected:
  void Restart() {
    CCatiaV5Session::TerminateV5Session();
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
  }
  v5demo::Written WriteCube(int release, std::string path) {
    K7RBodyProp body;
    body.bodyType = 2;
    v5demo::Written w;
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) != 0) return w;
    if (module->CreateV5File(path.data(), false) <= 0) return w;
    w = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
    if (module->CloseV5File(0) != 1) w.body = 0;
    return w;
  }
};

}  // namespace

TEST_F(CC5MfBrpRoundTripTest, CubeMapOfEveryReleaseReadsBackWithTheWritersIds) {
  for (int release = 0; release <= 18; ++release) {
    SCOPED_TRACE("release index " + std::to_string(release));
    Restart();
    const std::string path = out.File("cube" + std::to_string(release) + ".CATPart");
    const v5demo::Written w = WriteCube(release, path);
    ASSERT_GT(w.body, 0);
    ASSERT_EQ(w.faceIds.size(), 6u);
    SampleMap m(path);
    EXPECT_EQ(m.message, "");
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(CC5MfBrpBlock::GetReadState(&m.block), 2);
    // The head: version byte, 00, byte order 1, the highest scope id, the scope count at 7.
    EXPECT_EQ(m.stream.IsLittleEndian(), 1);
    EXPECT_EQ(CC5MfBrpBlock::GetScopeCount(&m.block), m.IntAt(7));
    // Every written map ends with an attribute graph (versions 10, 12, 13, 15), read whole;
    // at most 8 bytes follow it.
    EXPECT_EQ(CC5MfBrpBlock::GetVersion(&m.block), m.bytes[0]);
    ASSERT_NE(CC5MfBrpBlock::GetBrpGraph(&m.block), nullptr);
    EXPECT_GE(CC5BrpGraph::GetAttributeCount(CC5MfBrpBlock::GetBrpGraph(&m.block)), 1);
    EXPECT_LE(m.stream.GetOffset(), m.bytes.size());
    EXPECT_GE(m.stream.GetOffset() + 8, m.bytes.size());
    // The body's scope: found by its cell (the body's entity id).
    const CC5MfBrpScope* s = CC5MfBrpBlock::FindScopeByCellTag(&m.block, w.body);
    ASSERT_NE(s, nullptr);
    const std::int32_t b = CC5MfBrpScope::GetScopeId(s);
    EXPECT_EQ(CC5MfBrpScope::GetNodeIdCount(s), 6);
    EXPECT_NE(CC5MfBrpScope::GetFeature(s), nullptr);
    ASSERT_EQ(CC5MfBrpScope::GetNodeCount(s), 6);
    V5FileContext geometry;
    ASSERT_TRUE(test::LoadPartGeometry(path, &geometry));
    EXPECT_GT(geometry.RecordCount, 0);
    EXPECT_EQ(TypeOfTag(geometry, w.body), 500);
    std::set<std::int32_t> faces;
    for (int i = 1; i <= 6; ++i) {
      const CC5MfBrpNode* n = CC5MfBrpScope::GetNode(s, i - 1);
      if (n == nullptr) {
        ADD_FAILURE() << "no node " << i;
        continue;
      }
      EXPECT_EQ(CC5MfBrpNode::GetNodeId(n), b + i);
      EXPECT_EQ(CC5MfBrpNode::GetScope(n), s);
      // Its cell is a face record of the geometry table.
      const std::int32_t cell = CC5MfBrpNode::GetFirstCellTag(n);
      EXPECT_EQ(TypeOfTag(geometry, cell), kFaceType) << cell;
      faces.insert(cell);
      EXPECT_EQ(CC5MfBrpBlock::FindNodeByCellTag(&m.block, cell), n);
      // Name: u32 count of digits (1), then the digit.
      EXPECT_EQ(CC5MfBrpNode::GetNameLength(n), 5);
      EXPECT_EQ(CC5MfBrpNode::GetNameChar(n, 0), 1);
      EXPECT_EQ(CC5MfBrpNode::GetNameChar(n, 4), '0' + i);
      // Each node's record ends where its length field says.
      EXPECT_EQ(CC5MfBrpNode::GetRecordLength(n), 10u + static_cast<std::uint32_t>(m.IntAt(CC5MfBrpNode::GetRecordOffset(n) + 6)));
    }
    EXPECT_EQ(faces.size(), 6u);
    V5FileClose(&geometry);
    EXPECT_EQ(CC5MfBrpBlock::GetFeatureTagForCell(&m.block, w.body), CC5MfBrpScope::GetFeatureTag(s));
  }
}

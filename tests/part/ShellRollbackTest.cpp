/*
 * Checks how a CCatV5Part rolls back a partly built shell and adds its material links once. The
 * fixture fills a part with six numbered entities whose destructors bump one shared counter, so
 * the rollback tests can compare what was destroyed with what lookup and the write queue still
 * hold.
 */
#include <gtest/gtest.h>

#include "catv5/catv5.h"
#include "core/entity/CatV5Entity.h"
#include "part/CatV5Part.h"
#include "tests/TestSupport.h"

namespace {

// An entity that counts its destruction.
class CountedEntity : public CCatV5Entity {
public:
  explicit CountedEntity(int& deleted) : deleted_(deleted) {}
  ~CountedEntity() override { ++deleted_; }

private:
  int& deleted_;
};

class RollbackTest : public ::testing::Test {
protected:
  void SetUp() override {
    CK7RSetTemporaryDir(temp.path().string().c_str());
    part = std::make_unique<CCatV5Part>(out.File("r.CATPart").c_str(), false, nullptr);
    ASSERT_EQ(part->m_errorState, 0);
    for (int id = 115; id <= 120; ++id) {
      part->RegisterEntity(id, new CountedEntity(deleted));
      part->AppendToWriteQueue(id);
    }
  }
  void TearDown() override {
    // The part goes while the counter still exists: deleted is declared after part, so member
    // destruction alone would end it first.
    part.reset();
    CK7RSetTemporaryDir(nullptr);
  }
  test::TempDir temp;
  test::TempDir out;
  std::unique_ptr<CCatV5Part> part;
  int deleted = 0;
};

}  // namespace

TEST_F(RollbackTest, DiscardDeletesFromTwoAboveTheLastPoint) {
  part->DiscardShellEntities();
  EXPECT_EQ(deleted, 0);
  // With 116 as the last point, 117 survives and 118, 119 and 120 go, and their ids must leave the
  // write queue too.
  part->m_lastPointOnEdgeCurveId = 116;
  part->DiscardShellEntities();
  EXPECT_EQ(deleted, 3);
  EXPECT_NE(part->FindEntity(117), nullptr);
  EXPECT_EQ(part->FindEntity(118), nullptr);
  EXPECT_EQ(part->m_writeQueue.Ids(), (std::vector<int>{115, 116, 117}));
}

TEST_F(RollbackTest, ResetTakesBackEverythingAfterTheStartSurface) {
  part->m_geometryNumbers[0] = 130;
  part->m_geometryNumbers[2] = 110;
  // With no build start recorded, this call deletes nothing.
  part->ResetShellBuilder();
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(part->m_keepEdgeData, 1);
  part->m_buildStartRecorded = 1;
  part->m_buildStartId = 119;
  part->m_buildStartTagCount = 4;
  part->m_buildStartObjectCount = 2;
  part->ResetShellBuilder();
  // Only what came after the start surface goes; the surface stays.
  EXPECT_EQ(deleted, 1);
  EXPECT_NE(part->FindEntity(119), nullptr);
  // The recorded counts are subtracted: 130 - 4 = 126 and 110 - 2 = 108.
  EXPECT_EQ(part->m_geometryNumbers[0], 126);
  EXPECT_EQ(part->m_geometryNumbers[2], 108);
  EXPECT_EQ(part->m_buildStartRecorded, 0);
  EXPECT_EQ(part->m_writeQueue.Ids(), (std::vector<int>{115, 116, 117, 118, 119}));
}

TEST_F(RollbackTest, MaterialLinksAreAddedOnce) {
  part->m_linkIndexByKind.fill(-1);
  EXPECT_EQ(part->AddMaterialDocumentLinks(), 0);
  ASSERT_EQ(part->m_linkEntries.size(), 8u);
  EXPECT_EQ(part->m_linkEntries[0].size(), 2u * 241);
  EXPECT_EQ(part->m_linkEntries[7].size(), 2u * 179);
  EXPECT_EQ(part->m_linkKinds, (std::vector<int>{4}));
  EXPECT_EQ(part->m_linkIndexByKind[4], 18);
  // This call returns 0 as well, so the unchanged size shows that nothing was added twice.
  EXPECT_EQ(part->AddMaterialDocumentLinks(), 0);
  EXPECT_EQ(part->m_linkEntries.size(), 8u);
}

#include <gtest/gtest.h>

#include <set>

#include "core/containers/ConstantBlocks.h"
#include "core/containers/FixedContainers.h"

TEST(ConstantBlocksTest, EveryBlockHasOneRowPerReleaseIndex) {
  std::set<ConstantBlockId> ids;
  for (const ConstantBlockRow& row : ConstantBlockTable()) ids.insert(row.id);
  for (ConstantBlockId id : ids) {
    for (int r = 0; r <= 18; ++r) {
      int rows = 0;
      for (const ConstantBlockRow& row : ConstantBlockTable()) {
        if (row.id == id && r >= row.firstRelease && r <= row.lastRelease) ++rows;
      }
      EXPECT_EQ(rows, 1) << static_cast<int>(id) << " at " << r;
      const ConstantBlockRow* row = FindConstantBlock(id, r);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(ConstantBlockHex(id, r).size(), 2u * static_cast<std::size_t>(row->length));
    }
  }
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartProjectEntries, 19), nullptr);
  EXPECT_TRUE(ConstantBlockHex(ConstantBlockId::PartProjectEntries, -1).empty());
}

TEST(ConstantBlocksTest, LengthsAndLeadingBytes) {
  for (int r = 0; r <= 18; ++r) {
    EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartProjectEntries, r)->length, 165 + 10 * (PartProjectTenCount(r) - 1));
  }
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::ProductProjectEntries, 4)->length, 40);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::AnnotationStandardHead, 0)->length, 31324);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::AnnotationStandardMiddle, 0)->length, 3880);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::AnnotationStandardTail, 0)->length, 15736);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::StandardSettingsHead, 0)->length, 2236);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::StandardSettingsTail, 0)->length, 7268);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::CameraStartupSpecStream, 0)->length, 439);
  EXPECT_EQ(ConstantBlockHex(ConstantBlockId::StandardSettingsHead, 9).substr(0, 46),
            "A504000001000300020000000100A8002B01000049534F");
  EXPECT_EQ(ConstantBlockHex(ConstantBlockId::CameraStartupSpecStream, 9).substr(0, 12), "535045439282");
  // Property-set entries: the sums of the entry lengths of each stream.
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartSpecPropertySets, 6)->length, 137);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartSpecPropertySets, 7)->length, 187);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartSpecPropertySets, 9)->length, 197);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::PartSpecPropertySets, 10)->length, 217);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::SeeBodyPropertySets, 10)->length, 34);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::DrwPropertySets, 6)->length, 14);
  EXPECT_EQ(FindConstantBlock(ConstantBlockId::DrwPropertySets, 7)->length, 28);
}

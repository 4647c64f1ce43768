// Giving an entity's records or its handle flag back never allocates: it runs in
// destructors and after a registration has succeeded, where a failed allocation
// could not be reported. Every allocation is armed to fail while they run.
#include <gtest/gtest.h>

#include <memory>

#include "core/entity/CatV5Entity.h"
#include "entities/brep/PCurves.h"
#include "tests/FailingAllocator.h"

namespace {

EntityRecordHeader Header(std::uint32_t tag) {
  EntityRecordHeader header;
  header.type = 0x0B;
  header.length = 12;
  header.tag = tag;
  return header;
}

EntityEncodedValue Piece(int value) {
  EntityEncodedValue piece;
  piece.count = static_cast<std::uint8_t>(EncodeCompactIntTo(value, piece.buffer));
  return piece;
}

// A laid-out entity that is never written (a refused call, a roll-back) is deleted.
TEST(EntityRecordsAllocationFailureTest, DeletingAnUnwrittenEntityTakesNoAllocation) {
  auto* curve = new CEdgeLine();
  curve->PushRecordHeader(Header(7));
  curve->PushRecordHeader(Header(8));
  for (int n = 0; n < 9; ++n) curve->PushEncodedValue(Piece(300 * n));
  test::allocation::FailNth(1);
  delete curve;
  EXPECT_FALSE(test::allocation::Disarm());
}

// Two entities made through handles at once: the first one's flag stands in its
// own block; taking it away at the registration keeps the records as they are.
TEST(EntityRecordsAllocationFailureTest, TakingAFlagFromTheBlockTakesNoAllocation) {
  bool firstOwns = true, secondOwns = true;
  auto first = std::make_unique<CCatV5Entity>();
  auto second = std::make_unique<CCatV5Entity>();
  first->SetHandleOwns(&firstOwns);
  first->PushRecordHeader(Header(3));
  first->PushEncodedValue(Piece(200));
  second->SetHandleOwns(&secondOwns);
  ASSERT_EQ(first->HandleOwns(), &firstOwns);

  test::allocation::FailNth(1);
  EXPECT_NO_THROW(first->SetHandleOwns(nullptr));
  first->ReleaseRecords();
  EXPECT_FALSE(test::allocation::Disarm());
  EXPECT_EQ(first->HandleOwns(), nullptr);
  EXPECT_TRUE(first->RecordHeaders().empty());
  EXPECT_EQ(second->HandleOwns(), &secondOwns);
}

// The flag taken away leaves the records in place until they go.
TEST(EntityRecordsAllocationFailureTest, RecordsStayWhenTheFlagGoes) {
  bool firstOwns = true, secondOwns = true;
  CCatV5Entity first, second;
  first.SetHandleOwns(&firstOwns);
  first.PushRecordHeader(Header(5));
  first.PushEncodedValue(Piece(1000));
  second.SetHandleOwns(&secondOwns);
  first.SetHandleOwns(nullptr);
  ASSERT_EQ(first.RecordHeaders().size(), 1u);
  EXPECT_EQ(first.RecordHeaders()[0].tag, 5u);
  ASSERT_EQ(first.EncodedValues().size(), 1u);
  EXPECT_EQ(first.EncodedValues()[0].count, 3);
}

}  // namespace

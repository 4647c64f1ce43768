#include <gtest/gtest.h>

#include "core/document/EntityWriteQueue.h"

TEST(EntityWriteQueueTest, RemoveFirstKeepsTheOrderOfTheOthers) {
  EntityWriteQueue queue;
  for (int id : {5, 7, 5, 9}) queue.Append(id);
  queue.RemoveFirst(5);
  EXPECT_EQ(queue.Ids(), (std::vector<int>{7, 5, 9}));
  queue.RemoveFirst(42);
  EXPECT_EQ(queue.Size(), 3u);
  queue.RemoveAll(5);
  EXPECT_EQ(queue.Ids(), (std::vector<int>{7, 9}));
}

TEST(EntityWriteQueueTest, TakeUnwrittenMovesTheIndexToTheEnd) {
  EntityWriteQueue queue;
  queue.Append(1);
  queue.Append(2);
  EXPECT_EQ(queue.TakeUnwritten(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(queue.TakeUnwritten().empty());
  queue.Append(3);
  queue.Append(4);
  queue.RemoveFirst(3);
  EXPECT_EQ(queue.TakeUnwritten(), (std::vector<int>{4}));
}

TEST(EntityWriteQueueTest, ManyRemovalsKeepTheQueueConsistent) {
  // Faces taken out and put back while shells are built: compaction must keep
  // the order and the written-up-to index.
  EntityWriteQueue queue;
  const int n = 20000;
  for (int i = 0; i < n; ++i) queue.Append(i);
  EXPECT_EQ(queue.TakeUnwritten().size(), static_cast<std::size_t>(n));
  for (int i = 0; i < n; i += 2) queue.RemoveFirst(i);
  for (int i = 0; i < n; i += 4) queue.Append(i);
  std::vector<int> ids = queue.Ids();
  ASSERT_EQ(ids.size(), static_cast<std::size_t>(n / 2 + n / 4));
  for (int k = 0; k < n / 2; ++k) EXPECT_EQ(ids[k], 2 * k + 1);
  EXPECT_EQ(ids[n / 2], 0);
  std::vector<int> unwritten = queue.TakeUnwritten();
  ASSERT_EQ(unwritten.size(), static_cast<std::size_t>(n / 4));
  EXPECT_EQ(unwritten.front(), 0);
  EXPECT_EQ(unwritten.back(), n - 4);
}

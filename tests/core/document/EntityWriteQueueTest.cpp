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

// Ids queued in rising order, then one out of order: the queue keeps the order
// of queueing, the removals and the written-up-to index across the change.
TEST(EntityWriteQueueTest, ARisingQueueTurnsIntoAListOnTheFirstIdOutOfOrder) {
  struct Case {
    std::vector<int> rising;
    int taken;  // how many of the rising ids TakeUnwritten takes before the next step
    int removed;
    int outOfOrder;
    std::vector<int> ids;
    std::vector<int> unwritten;
  };
  const Case cases[] = {
      {{3, 64, 65, 130}, 2, 65, 3, {3, 64, 130, 3}, {130, 3}},
      {{0, 1, 2}, 3, 1, 1, {0, 2, 1}, {1}},
      {{10, 20}, 0, 10, -4, {20, -4}, {20, -4}},
      {{5, 6}, 2, 99, 6, {5, 6, 6}, {6}},
      {{1000, 5000}, 1, 5000, 999, {1000, 999}, {999}},
  };
  for (const Case& c : cases) {
    EntityWriteQueue queue;
    for (int i = 0; i < c.taken; ++i) queue.Append(c.rising[static_cast<std::size_t>(i)]);
    EXPECT_EQ(queue.TakeUnwritten().size(), static_cast<std::size_t>(c.taken));
    for (std::size_t i = static_cast<std::size_t>(c.taken); i < c.rising.size(); ++i) queue.Append(c.rising[i]);
    queue.RemoveFirst(c.removed);
    queue.Append(c.outOfOrder);
    EXPECT_EQ(queue.Ids(), c.ids) << c.outOfOrder;
    EXPECT_EQ(queue.Size(), c.ids.size());
    EXPECT_EQ(queue.TakeUnwritten(), c.unwritten) << c.outOfOrder;
    queue.RemoveAll(c.outOfOrder);
    queue.Append(c.outOfOrder);
    EXPECT_EQ(queue.TakeUnwritten(), (std::vector<int>{c.outOfOrder}));
  }
}

TEST(EntityWriteQueueTest, UnwrittenIdsAreVisitedInOrderAndMarkedWritten) {
  EntityWriteQueue queue;
  for (int id : {3, 64, 65, 200}) queue.Append(id);
  queue.RemoveFirst(65);
  std::vector<int> seen;
  EXPECT_TRUE(queue.VisitUnwritten([&](int id) {
    seen.push_back(id);
    return true;
  }));
  EXPECT_EQ(seen, (std::vector<int>{3, 64, 200}));
  // A visit that stops says so.
  seen.clear();
  EXPECT_FALSE(queue.VisitUnwritten([&](int id) {
    seen.push_back(id);
    return id < 64;
  }));
  EXPECT_EQ(seen, (std::vector<int>{3, 64}));
  queue.MarkAllWritten();
  EXPECT_TRUE(queue.TakeUnwritten().empty());
  queue.Append(201);
  EXPECT_EQ(queue.TakeUnwritten(), (std::vector<int>{201}));
  // Out of order, the written ones stay written.
  queue.Append(7);
  EXPECT_FALSE(queue.InIdOrder());
  EXPECT_EQ(queue.TakeUnwritten(), (std::vector<int>{7}));
}

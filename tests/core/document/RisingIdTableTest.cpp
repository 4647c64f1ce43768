#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <vector>

#include "core/document/RisingIdTable.h"

namespace {

struct Pair {
  int ids[2] = {0, 0};
  unsigned count = 0;
};

TEST(RisingIdTableTest, RisingIdsWithGapsAcrossBlocks) {
  // Blocks of four entries: ten entries fill two and start a third.
  RisingIdTable<int, 4> table;
  EXPECT_TRUE(table.Empty());
  EXPECT_EQ(table.Find(1), nullptr);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(table.Emplace(100 + 3 * i, i));
  EXPECT_EQ(table.Size(), 10u);
  for (int i = 0; i < 10; ++i) {
    ASSERT_NE(table.Find(100 + 3 * i), nullptr) << i;
    EXPECT_EQ(*table.Find(100 + 3 * i), i);
    // The ids between and around the entries have none.
    EXPECT_FALSE(table.Contains(101 + 3 * i));
    EXPECT_FALSE(table.Contains(102 + 3 * i));
  }
  EXPECT_FALSE(table.Contains(99));
  EXPECT_FALSE(table.Contains(INT_MIN));
  EXPECT_FALSE(table.Contains(INT_MAX));
}

TEST(RisingIdTableTest, TheFirstValueStaysAndLowIdsAreKeptApart) {
  RisingIdTable<Pair, 2> table;
  EXPECT_TRUE(table.Emplace(10, Pair{{1, 2}, 2}));
  EXPECT_TRUE(table.Emplace(20, Pair{{3, 0}, 1}));
  // An id given again keeps its first value, whether rising or not.
  EXPECT_FALSE(table.Emplace(20, Pair{{9, 9}, 2}));
  EXPECT_FALSE(table.Emplace(10, Pair{{9, 9}, 2}));
  // Ids below the highest: between the entries and below them all.
  EXPECT_TRUE(table.Emplace(15, Pair{{5, 6}, 2}));
  EXPECT_TRUE(table.Emplace(-4, Pair{{7, 0}, 1}));
  EXPECT_FALSE(table.Emplace(15, Pair{{9, 9}, 2}));
  EXPECT_TRUE(table.Emplace(30, Pair{{8, 0}, 1}));
  EXPECT_EQ(table.Size(), 5u);
  ASSERT_NE(table.Find(10), nullptr);
  EXPECT_EQ(table.Find(10)->ids[1], 2);
  ASSERT_NE(table.Find(20), nullptr);
  EXPECT_EQ(table.Find(20)->ids[0], 3);
  EXPECT_EQ(table.Find(20)->count, 1u);
  ASSERT_NE(table.Find(15), nullptr);
  EXPECT_EQ(table.Find(15)->ids[0], 5);
  ASSERT_NE(table.Find(-4), nullptr);
  EXPECT_EQ(table.Find(-4)->ids[0], 7);
  ASSERT_NE(table.Find(30), nullptr);
  EXPECT_EQ(table.Find(30)->ids[0], 8);
  // A value found can be changed in place.
  table.Find(15)->count = 7;
  EXPECT_EQ(table.Find(15)->count, 7u);
  table.Clear();
  EXPECT_TRUE(table.Empty());
  EXPECT_EQ(table.Find(10), nullptr);
  EXPECT_EQ(table.Find(15), nullptr);
  // After a clear the table starts again from any id.
  EXPECT_TRUE(table.Emplace(5, Pair{{1, 0}, 1}));
  EXPECT_TRUE(table.Emplace(1, Pair{{2, 0}, 1}));
  EXPECT_EQ(table.Find(5)->ids[0], 1);
  EXPECT_EQ(table.Find(1)->ids[0], 2);
}

TEST(RisingIdTableTest, ExtremeIds) {
  RisingIdTable<int, 2> table;
  EXPECT_TRUE(table.Emplace(INT_MIN, 1));
  EXPECT_TRUE(table.Emplace(0, 2));
  EXPECT_TRUE(table.Emplace(INT_MAX, 3));
  EXPECT_TRUE(table.Emplace(-1, 4));
  EXPECT_FALSE(table.Emplace(INT_MAX, 5));
  EXPECT_EQ(*table.Find(INT_MIN), 1);
  EXPECT_EQ(*table.Find(0), 2);
  EXPECT_EQ(*table.Find(INT_MAX), 3);
  EXPECT_EQ(*table.Find(-1), 4);
  EXPECT_FALSE(table.Contains(1));
}

TEST(RisingIdTableTest, AgreesWithAMapOnMostlyRisingIds) {
  std::mt19937 random(7);
  RisingIdTable<int, 8> table;
  std::map<int, int> expected;
  int next = 1;
  for (int i = 0; i < 5000; ++i) {
    // Mostly the next ids in steps of one to three, now and then one far below
    // or one already given.
    int id = next;
    const unsigned pick = random() % 10;
    if (pick == 0) {
      id = static_cast<int>(random() % static_cast<unsigned>(next)) - 50;
    } else {
      next += 1 + static_cast<int>(random() % 3);
    }
    const bool added = expected.emplace(id, i).second;
    EXPECT_EQ(table.Emplace(id, i), added) << id;
  }
  EXPECT_EQ(table.Size(), expected.size());
  for (int id = -60; id <= next + 5; ++id) {
    const auto it = expected.find(id);
    const int* found = table.Find(id);
    if (it == expected.end()) {
      EXPECT_EQ(found, nullptr) << id;
    } else {
      ASSERT_NE(found, nullptr) << id;
      EXPECT_EQ(*found, it->second) << id;
    }
  }
}

}  // namespace

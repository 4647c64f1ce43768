#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "core/document/DenseIdTable.h"
#include "core/document/IdTable.h"

namespace {

TEST(IdTableTest, FindInsertEmplaceAndErase) {
  IdTable<int> table;
  EXPECT_EQ(table.Find(5), nullptr);
  EXPECT_FALSE(table.Erase(5));
  EXPECT_TRUE(table.Emplace(5, 50));
  // An id already present keeps its value.
  EXPECT_FALSE(table.Emplace(5, 51));
  ASSERT_NE(table.Find(5), nullptr);
  EXPECT_EQ(*table.Find(5), 50);
  table[5] = 52;
  EXPECT_EQ(*table.Find(5), 52);
  // operator[] adds a zero value for a new id.
  EXPECT_EQ(table[-7], 0);
  EXPECT_TRUE(table.Contains(-7));
  EXPECT_EQ(table.Size(), 2u);
  EXPECT_TRUE(table.Erase(5));
  EXPECT_FALSE(table.Contains(5));
  EXPECT_EQ(table.Size(), 1u);
  table.Clear();
  EXPECT_TRUE(table.Empty());
  EXPECT_EQ(table.Find(-7), nullptr);
}

TEST(IdTableTest, ExtremeIdsAndVectorValues) {
  IdTable<std::vector<int>> table;
  for (int id : {INT_MIN, -1, 0, 1, INT_MAX}) table[id].push_back(id);
  for (int id : {INT_MIN, -1, 0, 1, INT_MAX}) {
    const std::vector<int>* values = table.Find(id);
    ASSERT_NE(values, nullptr) << id;
    EXPECT_EQ(*values, std::vector<int>{id});
  }
}

// Random inserts and erases over a small id range (many collisions and
// wrap-arounds) give what an ordered map gives, with single ids hashed and
// with runs of ids hashed together.
template <typename Table>
void CheckAgainstAMap() {
  std::mt19937 random(7);
  for (int range : {8, 64, 5000}) {
    Table table;
    std::map<int, int> expected;
    std::uniform_int_distribution<int> id(-range, range);
    for (int step = 0; step < 20000; ++step) {
      const int k = id(random);
      switch (step % 3) {
        case 0:
          EXPECT_EQ(table.Emplace(k, step), expected.emplace(k, step).second);
          break;
        case 1:
          EXPECT_EQ(table.Erase(k), expected.erase(k) == 1);
          break;
        default:
          table[k] += 1;
          expected[k] += 1;
          break;
      }
      ASSERT_EQ(table.Size(), expected.size());
    }
    for (int k = -range; k <= range; ++k) {
      const auto it = expected.find(k);
      const int* found = table.Find(k);
      ASSERT_EQ(found != nullptr, it != expected.end()) << "range " << range << " id " << k;
      if (found != nullptr) {
        EXPECT_EQ(*found, it->second);
      }
    }
  }
}

TEST(IdTableTest, AgreesWithAMapUnderRandomChanges) { CheckAgainstAMap<IdTable<int>>(); }
TEST(IdTableTest, RunsAgreeWithAMapUnderRandomChanges) { CheckAgainstAMap<RunIdTable<int>>(); }
TEST(IdTableTest, DenseAgreesWithAMapUnderRandomChanges) { CheckAgainstAMap<DenseIdTable<int>>(); }

// A dense table stays paged while its pages (64 ids each) hold at most three
// ids per entry (or 32768 ids) and its list of pages reaches at most 64 pages
// per page made (or 65536 pages), whichever order the ids come in, and turns
// hashed, keeping every value, on the first id that breaks this; emptied by
// erasing it starts again from the next id.
TEST(IdTableTest, DenseTableTurnsHashedOnSparseIds) {
  struct Case {
    const char* name;
    std::vector<int> ids;
    // Erased after the first `eraseAfter` ids were added, before the rest (-1: none).
    int eraseAfter;
    bool hashed;
  };
  auto every = [](int from, int step, int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(from + i * step);
    return ids;
  };
  // Pairs of a rising id and one 3000 above it, as the p-curves of edges met face by face.
  std::vector<int> pairs;
  for (int id = 1; id <= 3000; ++id) {
    pairs.push_back(id);
    pairs.push_back(id + 3000);
  }
  // Ids far ahead of the others, a page each, whose pages the later ids fill.
  std::vector<int> aheadThenFilled;
  for (int i = 0; i < 400; ++i) {
    aheadThenFilled.push_back(i + 1);
    aheadThenFilled.push_back(100000 + 64 * i);
  }
  for (int id = 100000; id < 100000 + 64 * 400; ++id) {
    if ((id - 100000) % 64 != 0) aheadThenFilled.push_back(id);
  }
  std::vector<int> farBelow = every(100, 1, 50);
  farBelow.push_back(-10000000);
  std::vector<int> restart = every(1, 1, 10);
  for (int id : every(1000000, 1, 10)) restart.push_back(id);
  std::vector<int> extremes = every(-3, 1, 7);
  extremes.push_back(INT_MAX);
  extremes.push_back(INT_MIN);
  const Case cases[] = {
      {"rising one after another", every(1, 1, 5000), -1, false},
      {"falling one after another", every(9000, -1, 5000), -1, false},
      {"every third", every(7, 3, 5000), -1, false},
      {"every fourth", every(7, 4, 5000), -1, false},
      {"every hundredth", every(7, 100, 5000), -1, true},
      {"pairs 3000 apart", pairs, -1, false},
      {"far ahead, then filled", aheadThenFilled, -1, false},
      {"a first stretch", every(0, 4000, 2), -1, false},
      {"far below the lowest", farBelow, -1, true},
      {"emptied, then far away", restart, 10, false},
      {"extreme ids", extremes, -1, true},
  };
  for (const Case& c : cases) {
    DenseIdTable<std::unique_ptr<int>> table;
    std::map<int, int> expected;
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
      if (static_cast<int>(i) == c.eraseAfter) {
        for (const auto& [id, value] : expected) EXPECT_TRUE(table.Erase(id)) << c.name;
        expected.clear();
        EXPECT_TRUE(table.Empty()) << c.name;
      }
      const int id = c.ids[i];
      EXPECT_TRUE(table.Emplace(id, std::make_unique<int>(id ^ 0x55))) << c.name;
      EXPECT_FALSE(table.Emplace(id, std::make_unique<int>(0))) << c.name;
      expected[id] = id ^ 0x55;
    }
    EXPECT_EQ(table.Hashed(), c.hashed) << c.name;
    EXPECT_EQ(table.Size(), expected.size()) << c.name;
    for (const auto& [id, value] : expected) {
      const std::unique_ptr<int>* found = table.Find(id);
      ASSERT_TRUE(found != nullptr && *found != nullptr) << c.name << " id " << id;
      EXPECT_EQ(**found, value) << c.name << " id " << id;
    }
    EXPECT_FALSE(table.Contains(-12345)) << c.name;
    table.Clear();
    EXPECT_TRUE(table.Empty());
    EXPECT_FALSE(table.Hashed());
  }
}

// Ids of one run take consecutive slots; ids a run apart, and extreme ids, stay apart.
TEST(IdTableTest, RunsKeepEveryId) {
  RunIdTable<int> table;
  std::vector<int> ids;
  for (int id = 0; id < 3000; id += 3) ids.push_back(id);
  for (int id : {INT_MIN, INT_MIN + 1, -8, -1, INT_MAX - 1, INT_MAX}) ids.push_back(id);
  for (int id : ids) EXPECT_TRUE(table.Emplace(id, id / 2));
  EXPECT_EQ(table.Size(), ids.size());
  for (int id : ids) {
    ASSERT_NE(table.Find(id), nullptr) << id;
    EXPECT_EQ(*table.Find(id), id / 2);
  }
  EXPECT_FALSE(table.Contains(1));
  EXPECT_FALSE(table.Contains(2999));
}

}  // namespace

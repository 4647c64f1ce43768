#include "core/document/NamePool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Numbered(int i) { return "Name." + std::to_string(i); }

}  // namespace

// Many names: the table grows and every name keeps its id; listed texts stay
// where they were handed out.
TEST(NamePoolTest, ManyNamesKeepTheirIdsAndListedTexts) {
  NamePool pool(7, NameAddKind::Add, true);
  const int count = 20000;
  std::vector<const char*> firstTexts;
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(pool.Add(Numbered(i).c_str()));
    if (i < 4) firstTexts.push_back(pool.Get(i));
  }
  EXPECT_EQ(pool.MapCount(), count);
  EXPECT_EQ(pool.ListCount(), count);
  EXPECT_EQ(pool.Counter(), 7 + count);
  for (int i = 0; i < count; i += 997) EXPECT_EQ(pool.Find(Numbered(i).c_str()), 7 + i) << i;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pool.Get(i), firstTexts[static_cast<std::size_t>(i)]);
    EXPECT_EQ(std::string(pool.Get(i)), Numbered(i));
  }
  EXPECT_EQ(pool.Find("Name."), -1);
  EXPECT_EQ(pool.Get(count), nullptr);
  EXPECT_EQ(pool.Get(-1), nullptr);
}

// A name longer than a text chunk, the empty name, and names that share a
// prefix are told apart.
TEST(NamePoolTest, LongEmptyAndPrefixNames) {
  NamePool pool(0, NameAddKind::UnlessPresent, true);
  const std::string longName(200000, 'x');
  pool.Add("");
  pool.Add(longName.c_str());
  pool.Add("x");
  pool.Add("xx");
  EXPECT_EQ(pool.Find(""), 0);
  EXPECT_EQ(pool.Find(longName.c_str()), 1);
  EXPECT_EQ(pool.Find("x"), 2);
  EXPECT_EQ(pool.Find("xx"), 3);
  EXPECT_EQ(pool.FindById(1), longName);
  EXPECT_EQ(pool.FindById(0), "");
  EXPECT_EQ(std::string(pool.Get(1)), longName);
}

// Renames leave erased slots behind; look-ups, re-adds and the reverse look-up
// stay right through the growth that drops them.
TEST(NamePoolTest, RenamesThroughGrowth) {
  NamePool pool(52, NameAddKind::UnlessPresent, false);
  const int count = 3000;
  for (int i = 0; i < count; ++i) pool.Add(Numbered(i).c_str());
  for (int i = 0; i < count; i += 2) pool.Rename(Numbered(i).c_str(), ("Renamed." + std::to_string(i)).c_str());
  EXPECT_EQ(pool.MapCount(), count);
  for (int i = 0; i < count; ++i) pool.Add(("More." + std::to_string(i)).c_str());
  EXPECT_EQ(pool.MapCount(), 2 * count);
  for (int i = 0; i < count; i += 101) {
    if (i % 2 == 0) {
      EXPECT_EQ(pool.Find(Numbered(i).c_str()), -1) << i;
      EXPECT_EQ(pool.Find(("Renamed." + std::to_string(i)).c_str()), 52 + i) << i;
      EXPECT_EQ(pool.FindById(52 + i), "Renamed." + std::to_string(i)) << i;
    } else {
      EXPECT_EQ(pool.Find(Numbered(i).c_str()), 52 + i) << i;
      EXPECT_EQ(pool.FindById(52 + i), Numbered(i)) << i;
    }
    EXPECT_EQ(pool.Find(("More." + std::to_string(i)).c_str()), 52 + count + i) << i;
  }
  // A renamed-away name is new again: it takes the next id.
  pool.Add(Numbered(0).c_str());
  EXPECT_EQ(pool.Find(Numbered(0).c_str()), 52 + 2 * count);
  // A rename onto a present name leaves the old id without a name.
  pool.Rename(Numbered(1).c_str(), Numbered(3).c_str());
  EXPECT_EQ(pool.Find(Numbered(1).c_str()), -1);
  EXPECT_EQ(pool.Find(Numbered(3).c_str()), 55);
  EXPECT_EQ(pool.FindById(53), "");
}

// Counting pools: a repeat only advances the counter; the reverse look-up walks
// the names there.
TEST(NamePoolTest, CountingRepeats) {
  NamePool pool(1, NameAddKind::Counting, true);
  pool.Add("a");
  pool.Add("a");
  pool.Add("b");
  EXPECT_EQ(pool.Find("a"), 1);
  EXPECT_EQ(pool.Find("b"), 3);
  EXPECT_EQ(pool.ListCount(), 2);
  EXPECT_EQ(pool.Counter(), 4);
  EXPECT_EQ(pool.FindById(3), "b");
  EXPECT_EQ(pool.FindById(2), "");
  EXPECT_FALSE(pool.Add(nullptr));
  EXPECT_EQ(pool.Find(nullptr), -1);
}

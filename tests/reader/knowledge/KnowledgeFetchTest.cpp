// The fetch-ahead ring of the knowledge lists: which step of which item each
// call takes, from what the item's previous step left.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "reader/knowledge/CC5KnowledgeValues.h"

namespace {

constexpr int kSteps = 4;
constexpr int kCount = CC5KnowOrderedFetch::kFromCount;
using Ring = CC5KnowFetchRing<kSteps>;
// (call index, item, step, the number the previous step left)
using Taken = std::tuple<int, int, int, int>;

// Asks the items in the order given; step s of item j leaves 100 * j + s, and
// the item whose chain ends (step returns false) at that step is given.
std::vector<Taken> Ask(const std::vector<int>& order, int count, int endItem = -1, int endStep = -1) {
  Ring ring;
  std::vector<Taken> taken;
  static const int place = 0;
  for (int i : order)
    ring.Advance(i, count, [&](int j, int s, Ring::Cursor& c) {
      taken.emplace_back(i, j, s, s == 0 ? -1 : c.tag);
      c.at = &place;
      c.tag = 100 * j + s;
      return !(j == endItem && s == endStep);
    });
  return taken;
}

TEST(KnowledgeFetchRing, InOrderEachItemTakesItsStepsOnePerCall) {
  const std::vector<Taken> taken = Ask({0, 1, 2, 3, 4, 5}, kCount);
  // Item 8 enters at call 4 and takes steps 1, 2 and 3 at the next calls;
  // each step starts from what the step before it left.
  std::vector<Taken> item8;
  for (const Taken& t : taken)
    if (std::get<1>(t) == 8) item8.push_back(t);
  const std::vector<Taken> expected = {{4, 8, 0, -1}, {5, 8, 1, 800}};
  EXPECT_EQ(item8, expected);
  // Call 5 takes step s of item 5 + 4 - s, for the items already entered.
  std::vector<Taken> call5;
  for (const Taken& t : taken)
    if (std::get<0>(t) == 5) call5.push_back(t);
  const std::vector<Taken> expected5 = {{5, 9, 0, -1}, {5, 8, 1, 800}, {5, 7, 2, 701}, {5, 6, 3, 602}};
  EXPECT_EQ(call5, expected5);
}

TEST(KnowledgeFetchRing, CallOutOfOrderDropsTheItemsInFlight) {
  const std::vector<Taken> taken = Ask({0, 1, 2, 40, 41}, kCount);
  // After the jump to 40 only items entered from there on take steps.
  for (const Taken& t : taken)
    if (std::get<0>(t) >= 40) {
      EXPECT_GE(std::get<1>(t), 44) << std::get<1>(t);
    }
  const std::vector<Taken> expected = {{40, 44, 0, -1}, {41, 45, 0, -1}, {41, 44, 1, 4400}};
  EXPECT_EQ(std::vector<Taken>(taken.end() - 3, taken.end()), expected);
}

TEST(KnowledgeFetchRing, FalseEndsTheItemsChainAndShortListsTakeNothing) {
  const std::vector<Taken> taken = Ask({0, 1, 2, 3, 4, 5, 6, 7}, kCount, 6, 1);
  int stepsOf6 = 0;
  for (const Taken& t : taken) stepsOf6 += std::get<1>(t) == 6 ? 1 : 0;
  EXPECT_EQ(stepsOf6, 2);  // steps 0 and 1
  EXPECT_TRUE(Ask({0, 1, 2, 3, 4, 5}, kCount - 1).empty());
}

}  // namespace

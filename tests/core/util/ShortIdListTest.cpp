// The short id lists of the part's registries: ids in insertion order in place
// and past the in-place room, removal of every occurrence, copies and moves
// that leave both lists whole.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/util/ShortIdList.h"

namespace {

// Reads the list through its iterators, which keeps this check separate from ToVector.
std::vector<int> Ids(const ShortIdList& list) { return std::vector<int>(list.begin(), list.end()); }

TEST(ShortIdListTest, KeepsInsertionOrderInPlaceAndBeyond) {
  struct Case {
    std::vector<int> ids;
  };
  // The lengths run from empty to nine, so the list is checked before, around and after it leaves
  // its in-place room.
  const Case cases[] = {{{}}, {{7}}, {{7, 9}}, {{7, 9, 11}}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  for (const Case& c : cases) {
    ShortIdList list;
    for (int id : c.ids) list.push_back(id);
    EXPECT_EQ(list.size(), c.ids.size());
    EXPECT_EQ(list.empty(), c.ids.empty());
    EXPECT_EQ(Ids(list), c.ids);
    EXPECT_EQ(list.ToVector(), c.ids);
    // back() on an empty vector is undefined, so the empty case skips it.
    if (!c.ids.empty()) {
      EXPECT_EQ(list.back(), c.ids.back());
    }
    // Building from a pointer and a count must give the same list as pushing the ids one by one.
    const ShortIdList fromRange(c.ids.data(), c.ids.size());
    EXPECT_EQ(Ids(fromRange), c.ids);
  }
}

TEST(ShortIdListTest, RemoveTakesEveryOccurrenceAndKeepsTheOrder) {
  // The 4 stands at the front, in the middle and at the end, so removal has to close gaps in each
  // position.
  const std::vector<int> ids = {4, 5, 4, 6, 4};
  ShortIdList list(ids.data(), ids.size());
  list.Remove(4);
  EXPECT_EQ(Ids(list), (std::vector<int>{5, 6}));
  list.Remove(99);
  EXPECT_EQ(Ids(list), (std::vector<int>{5, 6}));
  list.Remove(5);
  list.Remove(6);
  EXPECT_TRUE(list.empty());
  list.push_back(8);
  EXPECT_EQ(Ids(list), std::vector<int>{8});
}

TEST(ShortIdListTest, CopiesAndMovesLeaveWholeLists) {
  for (const std::vector<int>& ids : {std::vector<int>{3}, std::vector<int>{3, 4, 5, 6}}) {
    ShortIdList original(ids.data(), ids.size());
    ShortIdList copy(original);
    EXPECT_EQ(Ids(copy), ids);
    // Growing the copy would show in the original if the two shared storage.
    copy.push_back(10);
    EXPECT_EQ(Ids(original), ids);
    ShortIdList assigned;
    // The target already holds an id, so assignment must replace its content and not add to it.
    assigned.push_back(1);
    assigned = original;
    EXPECT_EQ(Ids(assigned), ids);
    ShortIdList moved(std::move(copy));
    std::vector<int> expected = ids;
    expected.push_back(10);
    EXPECT_EQ(Ids(moved), expected);
    ShortIdList target(ids.data(), ids.size());
    // The target owns ids of its own, which the move has to replace. The moved-from lists are
    // still destroyed at the end of the round, so they must not release what they gave away.
    target = std::move(moved);
    EXPECT_EQ(Ids(target), expected);
  }
}

}  // namespace

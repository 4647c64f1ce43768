// The B-rep map's key index: direct and hashed layouts answer alike, repeated
// keys keep the first or the last item, and keys outside the range are absent.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "reader/geomlib/CC5MfBrpIndex.h"

namespace {

struct IndexCase {
  const char* name;
  std::vector<std::int32_t> keys;
};

}  // namespace

TEST(CC5MfBrpIndexTest, FindsEachKeyInBothLayouts) {
  // Keys are distinct within each list, so the expected answer for a key is simply its position.
  const IndexCase cases[] = {
      {"consecutive", {5, 6, 7, 8, 9}},
      {"negative and zero", {-3, -1, 0, 2}},
      {"sparse", {1, 1000000, -70000, 0x7FFFFFFF}},
      {"extremes", {INT32_MIN, INT32_MAX, 0}},
      {"single", {42}},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.name);
    CC5MfBrpIndex index;
    index.Build(c.keys.size(), [&](std::size_t i) { return c.keys[i]; }, true);
    for (std::size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(index.Find(c.keys[i]), static_cast<std::int32_t>(i));
    // Neither probe is in any list: 4 sits just below the consecutive run 5..9, and INT32_MIN + 1
    // is next to the lowest extreme. Absence is -1 because 0 is a valid position.
    EXPECT_EQ(index.Find(4), -1);
    EXPECT_EQ(index.Find(INT32_MIN + 1), -1);
  }
}

TEST(CC5MfBrpIndexTest, RepeatedKeysKeepFirstOrLast) {
  const std::vector<std::int32_t> dense = {1, 2, 1, 3, 1};
  // Key 1 sits at positions 0, 2 and 4 in both lists, so keeping the last gives 4 and keeping the
  // first gives 0.
  const std::vector<std::int32_t> sparse = {1, 900000000, 1, -900000000, 1};
  for (const auto* keys : {&dense, &sparse}) {
    CC5MfBrpIndex last;
    last.Build(keys->size(), [&](std::size_t i) { return (*keys)[i]; }, true);
    EXPECT_EQ(last.Find(1), 4);
    CC5MfBrpIndex first;
    first.Build(keys->size(), [&](std::size_t i) { return (*keys)[i]; }, false);
    EXPECT_EQ(first.Find(1), 0);
    EXPECT_EQ(first.Find((*keys)[1]), 1);
  }
}

TEST(CC5MfBrpIndexTest, SkippedKeysAndEmptyIndex) {
  CC5MfBrpIndex empty;
  // The callback would yield key 0, but with a count of zero that key must stay absent.
  empty.Build(0, [](std::size_t) { return 0; }, true);
  EXPECT_EQ(empty.Find(0), -1);
  const std::vector<std::int32_t> keys = {0, 7, 0, 8};
  CC5MfBrpIndex index;
  // Skipped items still use up their positions, so 7 is found at 1 and 8 at 3.
  index.Build(keys.size(), [&](std::size_t i) { return keys[i]; }, false, [](std::int32_t k) { return k == 0; });
  EXPECT_EQ(index.Find(0), -1);
  EXPECT_EQ(index.Find(7), 1);
  EXPECT_EQ(index.Find(8), 3);
  // Rebuilding starts afresh.
  index.Build(1, [](std::size_t) { return 9; }, true);
  EXPECT_EQ(index.Find(7), -1);
  EXPECT_EQ(index.Find(9), 0);
}

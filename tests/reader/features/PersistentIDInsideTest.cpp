// Sub-identifiers of a persistent identifier: an array handed over is freed
// with its own entry count, whatever path count is set afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "reader/features/CC5PersistentIDInside.h"

namespace {

CC5PersistentIDInside** Array(int n, std::int32_t first) {
  auto** a = static_cast<CC5PersistentIDInside**>(std::calloc(static_cast<std::size_t>(n), sizeof(CC5PersistentIDInside*)));
  for (int i = 0; i < n; ++i) {
    a[i] = new CC5PersistentIDInside(0);
    a[i]->AppendId(first + i);
  }
  return a;
}

// Under ASan: freeing the old array with the new count overruns it (a larger
// count) or leaks its tail (a smaller one).
TEST(PersistentIDInside, ReplacedSubIdentifiersAreFreedWithTheirOwnCount) {
  for (const auto& [before, after] : {std::pair{2, 5}, std::pair{5, 1}, std::pair{3, 3}}) {
    CC5PersistentIDInside id(1);
    id.SetPathCount(before);
    id.SetSubIdentifiers(Array(before, 10));
    EXPECT_EQ(id.GetPathCount(), before);
    id.SetPathCount(after);
    // A count set without its array reads no entry past the array.
    int count = -1;
    std::int32_t* ids = nullptr;
    EXPECT_EQ(id.GetIds(after - 1, &count, &ids), after - 1 < before);
    id.SetSubIdentifiers(Array(after, 20));
    ASSERT_TRUE(id.GetIds(after - 1, &count, &ids));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(ids[0], 20 + after - 1);
  }
}

}  // namespace

// The B-rep map's array allocator: small arrays as usual, arrays of 4 MiB and
// more on 2 MiB boundaries; contents survive growth across the threshold.
#include <gtest/gtest.h>

#include <cstdint>

#include "reader/geomlib/CC5LargeArray.h"

TEST(CC5LargeArray, LargeArraysStartOnHugePageBoundaries) {
  CC5LargeVector<std::int32_t> small(16, 7);
  EXPECT_EQ(small[15], 7);
  // 4 MiB exactly is large; one int less is not.
  CC5LargeVector<std::int32_t> large((std::size_t{4} << 20) / sizeof(std::int32_t), 1);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large.data()) % (std::size_t{2} << 20), 0u);
  EXPECT_EQ(large.back(), 1);
}

TEST(CC5LargeArray, GrowthAcrossTheThresholdKeepsTheValues) {
  CC5LargeVector<std::int32_t> list;
  const std::int32_t n = 3 << 20;  // 12 MiB of ints, grown from nothing
  for (std::int32_t i = 0; i < n; ++i) list.push_back(i);
  ASSERT_EQ(list.size(), static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; i += 4099) ASSERT_EQ(list[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(list.back(), n - 1);
  CC5LargeVector<std::int32_t>().swap(list);
  EXPECT_TRUE(list.empty());
}

TEST(CC5LargeArray, ACountPastTheAddressSpaceThrows) {
  CC5LargeArrayAllocator<std::int64_t> allocator;
  EXPECT_THROW(allocator.allocate(static_cast<std::size_t>(-1) / 4), std::bad_array_new_length);
}

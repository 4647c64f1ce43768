// The readers' big-array memory: small blocks as usual, blocks of 4 MiB and
// more on 2 MiB boundaries, all freed with std::free; contents survive growth
// across the threshold.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/util/CC5LargeArray.h"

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

TEST(CC5LargeArray, RawBlocksFreeWithFree) {
  for (const std::size_t bytes : {std::size_t{1}, (std::size_t{4} << 20) - 1, std::size_t{4} << 20, std::size_t{9} << 20}) {
    auto* p = static_cast<unsigned char*>(CC5AllocateLarge(bytes));
    ASSERT_NE(p, nullptr) << bytes;
    if (bytes >= (std::size_t{4} << 20)) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % (std::size_t{2} << 20), 0u);
    }
    std::memset(p, 0xA5, bytes);
    CC5AdviseLarge(p, bytes);
    EXPECT_EQ(p[bytes - 1], 0xA5);
    std::free(p);
  }
  EXPECT_EQ(CC5AllocateLarge(static_cast<std::size_t>(-1)), nullptr);
}

// The readers' big-array memory: small blocks as usual, blocks of 2 MiB and
// more on 2 MiB boundaries, all freed with CC5FreeLarge; contents survive
// growth across the threshold; freed large blocks, and vectors' medium ones,
// are reused from bounded caches.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "core/util/CC5LargeArray.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

bool OnHugePage(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % (2 * kMiB) == 0; }

// Starts each cache test from an empty cache (the binary's other tests leave
// blocks in it) and empties it again afterwards.
class CC5LargeCache : public testing::Test {
protected:
  void SetUp() override { CC5ReleaseLargeCache(); }
  void TearDown() override { CC5ReleaseLargeCache(); }
  static CC5LargeCacheState Now() { return CC5LargeCacheNow(); }
};

}  // namespace

TEST(CC5LargeArray, LargeArraysStartOnHugePageBoundaries) {
  CC5LargeVector<std::int32_t> small(16, 7);
  EXPECT_EQ(small[15], 7);
  // 2 MiB exactly is large: a million ints (3.8 MiB) are too.
  CC5LargeVector<std::int32_t> large((2 * kMiB) / sizeof(std::int32_t), 1);
  EXPECT_TRUE(OnHugePage(large.data()));
  EXPECT_EQ(large.back(), 1);
  CC5LargeVector<std::int32_t> million(1000000, 2);
  EXPECT_TRUE(OnHugePage(million.data()));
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

TEST(CC5LargeArray, RawBlocksFreeWithFreeLarge) {
  for (const std::size_t bytes : {std::size_t{1}, 2 * kMiB - 1, 2 * kMiB, 9 * kMiB}) {
    auto* p = static_cast<unsigned char*>(CC5AllocateLarge(bytes));
    ASSERT_NE(p, nullptr) << bytes;
    if (bytes >= 2 * kMiB) {
      EXPECT_TRUE(OnHugePage(p));
    }
    std::memset(p, 0xA5, bytes);
    CC5AdviseLarge(p, bytes);
    EXPECT_EQ(p[bytes - 1], 0xA5);
    CC5FreeLarge(p);
  }
  CC5FreeLarge(nullptr);
  EXPECT_EQ(CC5AllocateLarge(static_cast<std::size_t>(-1)), nullptr);
}

TEST_F(CC5LargeCache, AReleasedBlockIsHandedOutAgain) {
  void* p = CC5AllocateLarge(3 * kMiB);
  ASSERT_NE(p, nullptr);
  std::memset(p, 1, 3 * kMiB);
  CC5FreeLarge(p);
  // Kept whole: 3 MiB were rounded to two huge pages.
  EXPECT_EQ(Now().blocks, 1u);
  EXPECT_EQ(Now().bytes, 4 * kMiB);
  void* q = CC5AllocateLarge(4 * kMiB);
  EXPECT_EQ(q, p);
  EXPECT_EQ(Now().blocks, 0u);
  std::memset(q, 2, 4 * kMiB);
  CC5FreeLarge(q);
  // Arrays and vectors draw on the same cache.
  CC5LargeArrayPtr<float> floats(CC5AllocateLargeArray<float>(kMiB));
  EXPECT_EQ(static_cast<void*>(floats.get()), p);
  floats.reset();
  EXPECT_EQ(Now().blocks, 1u);
  CC5LargeVector<std::int32_t> ints(kMiB, 3);
  EXPECT_EQ(static_cast<void*>(ints.data()), p);
  EXPECT_EQ(ints[kMiB - 1], 3);
}

TEST_F(CC5LargeCache, BestFitWithinTwiceTheSize) {
  // Cached blocks of 4, 8 and 16 MiB.
  void* b4 = CC5AllocateLarge(4 * kMiB);
  void* b8 = CC5AllocateLarge(8 * kMiB);
  void* b16 = CC5AllocateLarge(16 * kMiB);
  CC5FreeLarge(b16);
  CC5FreeLarge(b4);
  CC5FreeLarge(b8);
  ASSERT_EQ(Now().bytes, 28 * kMiB);
  struct Case {
    std::size_t bytes;
    void* expected;  // null: a fresh block
  };
  const Case cases[] = {
      {5 * kMiB, b8},        // 6 MiB rounded: the 8 MiB block, the 4 MiB one is too small
      {2 * kMiB, b4},        // twice the size is still taken
      {20 * kMiB, nullptr},  // nothing is big enough
      {9 * kMiB, b16},       // 10 MiB rounded: 16 MiB is the smallest that fits
  };
  for (const Case& c : cases) {
    void* p = CC5AllocateLarge(c.bytes);
    ASSERT_NE(p, nullptr) << c.bytes;
    EXPECT_TRUE(OnHugePage(p)) << c.bytes;
    if (c.expected != nullptr) {
      EXPECT_EQ(p, c.expected) << c.bytes;
    } else {
      EXPECT_NE(p, b8) << c.bytes;
      EXPECT_NE(p, b16) << c.bytes;
    }
    std::memset(p, 0x5A, c.bytes);
    CC5FreeLarge(p);
  }
  // With the 4 MiB block in use, 2 MiB do not take the 8 MiB one.
  void* held = CC5AllocateLarge(2 * kMiB);
  EXPECT_EQ(held, b4);
  void* fresh = CC5AllocateLarge(2 * kMiB);
  EXPECT_NE(fresh, b8);
  EXPECT_TRUE(OnHugePage(fresh));
  CC5FreeLarge(fresh);
  CC5FreeLarge(held);
}

TEST_F(CC5LargeCache, StaysWithinItsCaps) {
  // More blocks than it keeps: the oldest leave.
  std::vector<void*> blocks;
  for (std::size_t k = 0; k < kCC5LargeCacheBlocks + 8; ++k) blocks.push_back(CC5AllocateLarge(2 * kMiB));
  for (void* p : blocks) CC5FreeLarge(p);
  EXPECT_EQ(Now().blocks, kCC5LargeCacheBlocks);
  EXPECT_EQ(Now().bytes, kCC5LargeCacheBlocks * 2 * kMiB);
  void* newest = CC5AllocateLarge(2 * kMiB);
  EXPECT_EQ(newest, blocks.back());
  CC5FreeLarge(newest);
  // More bytes than it keeps: the oldest leave until the newest fits, here
  // every small block.
  const std::size_t half = kCC5LargeCacheBytes / 2;
  void* a = CC5AllocateLarge(half);
  void* b = CC5AllocateLarge(half);
  CC5FreeLarge(a);
  EXPECT_EQ(Now().blocks, kCC5LargeCacheBlocks);
  CC5FreeLarge(b);
  EXPECT_EQ(Now().bytes, kCC5LargeCacheBytes);
  EXPECT_EQ(Now().blocks, 2u);
  // A block past the byte cap is not kept at all.
  void* huge = CC5AllocateLarge(kCC5LargeCacheBytes + 2 * kMiB);
  ASSERT_NE(huge, nullptr);
  CC5FreeLarge(huge);
  EXPECT_EQ(Now().blocks, 2u);
  EXPECT_EQ(CC5AllocateLarge(half), b);
  CC5FreeLarge(b);
  CC5ReleaseLargeCache();
  EXPECT_EQ(Now().blocks, 0u);
  EXPECT_EQ(Now().bytes, 0u);
}

TEST_F(CC5LargeCache, VectorsReuseTheirMediumBlocks) {
  const void* first = nullptr;
  {
    CC5LargeVector<std::int32_t> v(100000, 1);  // 400,000 bytes
    first = v.data();
  }
  EXPECT_EQ(Now().mediumBlocks, 1u);
  EXPECT_EQ(Now().mediumBytes, 400000u);
  {
    CC5LargeVector<std::int32_t> fits(90000, 2);
    EXPECT_EQ(static_cast<const void*>(fits.data()), first);
    EXPECT_EQ(fits.back(), 2);
    EXPECT_EQ(Now().mediumBlocks, 0u);
    // Less than half of the cached block: not given it.
    CC5LargeVector<std::int32_t> small(40000, 3);
    EXPECT_NE(static_cast<const void*>(small.data()), first);
  }
  EXPECT_EQ(Now().mediumBlocks, 2u);
  // Below the medium size blocks go straight back.
  { CC5LargeVector<std::int32_t> tiny(1000, 4); }
  EXPECT_EQ(Now().mediumBlocks, 2u);
  // The byte cap holds: sixteen blocks of 1 MiB fill it.
  std::vector<CC5LargeVector<unsigned char>> many(kCC5MediumCacheBlocks + 4);
  for (auto& v : many) v.resize(kMiB);
  many.clear();
  EXPECT_EQ(Now().mediumBytes, kCC5MediumCacheBytes);
  EXPECT_EQ(Now().mediumBlocks, kCC5MediumCacheBytes / kMiB);
  CC5ReleaseLargeCache();
  EXPECT_EQ(Now().mediumBlocks, 0u);
  EXPECT_EQ(Now().mediumBytes, 0u);
}

TEST_F(CC5LargeCache, ThreadsShareIt) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int round = 0; round < 40; ++round) {
        const std::size_t bytes = (2 + static_cast<std::size_t>((t + round) % 5)) * kMiB;
        auto* p = static_cast<unsigned char*>(CC5AllocateLarge(bytes));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(OnHugePage(p));
        std::memset(p, t, bytes);
        ASSERT_EQ(p[bytes - 1], t);
        CC5FreeLarge(p);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_LE(Now().bytes, kCC5LargeCacheBytes);
  EXPECT_LE(Now().blocks, kCC5LargeCacheBlocks);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer still sees a write past the bytes asked for (into the rounding
// slack) and a use of a block that went back to the cache.
TEST_F(CC5LargeCache, TheSanitizerSeesOverrunsAndUseAfterRelease) {
  auto* p = static_cast<volatile unsigned char*>(CC5AllocateLarge(3 * kMiB));
  EXPECT_DEATH(p[3 * kMiB] = 1, "use-after-poison");
  CC5FreeLarge(const_cast<unsigned char*>(p));
  EXPECT_DEATH(p[0] = 1, "use-after-poison");
  // Handed out again for fewer bytes: the rest stays out of reach.
  auto* q = static_cast<volatile unsigned char*>(CC5AllocateLarge(2 * kMiB + 8));
  ASSERT_EQ(q, p);
  q[2 * kMiB + 7] = 1;
  EXPECT_DEATH(q[2 * kMiB + 8] = 1, "use-after-poison");
  CC5FreeLarge(const_cast<unsigned char*>(q));
  // So do a vector's reused medium block and a released one.
  const unsigned char* medium = nullptr;
  {
    CC5LargeVector<unsigned char> v(300000);
    medium = v.data();
  }
  EXPECT_DEATH(*const_cast<volatile unsigned char*>(medium) = 1, "use-after-poison");
  CC5LargeVector<unsigned char> w(200000);
  ASSERT_EQ(w.data(), medium);
  EXPECT_DEATH(static_cast<volatile unsigned char*>(w.data())[200000] = 1, "use-after-poison");
}

namespace {
// Takes a large block and drops it; then clears the registers it was in.
__attribute__((noinline)) void LoseALargeBlock() { std::memset(CC5AllocateLarge(3 * kMiB), 0, 64); }
__attribute__((noinline)) void Scrub() { CC5FreeLarge(CC5AllocateLarge(16)); }
}  // namespace

// A large block nobody holds is still a leak (the map of handed-out blocks
// does not count as a holder).
TEST_F(CC5LargeCache, ALostBlockIsStillALeak) {
  EXPECT_DEATH(
      {
        LoseALargeBlock();
        Scrub();
        __lsan_do_leak_check();
      },
      "detected memory leaks");
}
#endif

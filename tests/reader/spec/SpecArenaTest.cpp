// The spec block's arena: what it hands out is aligned for any object and
// never overlaps, through small chunks, the large ones a big part fills and
// requests that take a chunk of their own.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "reader/file/CgmRecords.h"
#include "reader/spec/CC5SpecArena.h"

TEST(CC5SpecArenaTest, PlacesStayAlignedAndApartAcrossChunkSizes) {
  struct Place {
    unsigned char* at;
    std::size_t bytes;
  };
  CC5SpecArena arena;
  std::vector<Place> places;
  // Sizes of objects, attributes and values, with now and then a request
  // larger than a quarter of the first chunk; about 24 MiB in all.
  const std::size_t sizes[] = {496, 208, 48, 48, 24};
  std::size_t total = 0;
  for (int i = 0; total < (24u << 20); ++i) {
    const std::size_t bytes = i % 60 == 59 ? 40000 : sizes[i % 5];
    auto* at = static_cast<unsigned char*>(arena.Allocate(bytes));
    ASSERT_NE(at, nullptr);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignof(std::max_align_t), 0u);
    std::memset(at, static_cast<int>(places.size() % 251), bytes);
    places.push_back({at, bytes});
    total += bytes;
  }
  for (std::size_t k = 0; k < places.size(); ++k) {
    const Place& p = places[k];
    const auto mark = static_cast<unsigned char>(k % 251);
    ASSERT_EQ(p.at[0], mark) << k;
    ASSERT_EQ(p.at[p.bytes - 1], mark) << k;
  }
  EXPECT_GE(arena.GetReservedBytes(), total);
}

// The first chunk follows the bytes the arena expects (a power of two from
// 16 KiB to 4 MiB), so a small container's objects do not take a full chunk;
// once a chunk is taken the expectation changes nothing.
TEST(CC5SpecArenaTest, FirstChunkFollowsTheExpectedBytes) {
  struct Case {
    std::size_t expected;
    std::size_t firstChunk;
  };
  const Case cases[] = {{0, 16384},       {100, 16384},      {16385, 32768},
                        {200000, 262144}, {2200000, 4u << 20}, {std::size_t{1} << 40, 4u << 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CC5SpecArena arena;
    arena.ExpectBytes(c.expected);
    ASSERT_NE(arena.Allocate(64), nullptr);
    EXPECT_EQ(arena.GetReservedBytes(), c.firstChunk);
    arena.ExpectBytes(1);
    ASSERT_NE(arena.Allocate(64), nullptr);
    EXPECT_EQ(arena.GetReservedBytes(), c.firstChunk);
  }
}

// Chunks that grow from a first chunk the expectation sized reach the huge
// chunks (aligned to huge pages) with a size the alignment divides.
TEST(CC5SpecArenaTest, GrowthFromAnExpectedFirstChunkReachesHugeChunks) {
  for (const std::size_t expected : {std::size_t{20000}, std::size_t{2200000}, std::size_t{3000000}}) {
    SCOPED_TRACE(expected);
    CC5SpecArena arena;
    arena.ExpectBytes(expected);
    std::size_t total = 0;
    while (total < (12u << 20)) {
      ASSERT_NE(arena.Allocate(4096), nullptr);
      total += 4096;
    }
    EXPECT_GE(arena.GetReservedBytes(), total);
  }
}

// A request of a full quarter chunk, made while the next chunk is the
// smallest one (a small container's), still gets all its bytes inside what
// was reserved: the chunk's header does not eat into it.
TEST(CC5SpecArenaTest, QuarterChunkRequestFitsBesideTheHeader) {
  for (const std::size_t bytes : {std::size_t{16368}, std::size_t{16376}, std::size_t{16384}}) {
    SCOPED_TRACE(bytes);
    CC5SpecArena arena;
    arena.ExpectBytes(100);
    auto* at = static_cast<unsigned char*>(arena.Allocate(bytes));
    ASSERT_NE(at, nullptr);
    std::memset(at, 0x5A, bytes);
    auto* next = static_cast<unsigned char*>(arena.Allocate(64));
    ASSERT_NE(next, nullptr);
    std::memset(next, 0xA5, 64);
    EXPECT_EQ(at[bytes - 1], 0x5A);
    EXPECT_GE(arena.GetReservedBytes(), bytes + 64);
  }
}

// A released arena's chunks are kept for the next one: opening document after
// document reuses memory already in place instead of growing the heap and
// handing it back at every release. Huge chunks go back to the C allocator.
TEST(CC5SpecArenaTest, ChunksOfAReleasedArenaServeTheNextOne) {
  for (const std::size_t expected : {std::size_t{100}, std::size_t{100000}}) {
    SCOPED_TRACE(expected);
    CgmDropScratch();
    void* first = nullptr;
    {
      CC5SpecArena arena;
      arena.ExpectBytes(expected);
      first = arena.Allocate(64);
      ASSERT_NE(first, nullptr);
      std::memset(first, 0x5A, 64);
      // Past the huge chunks too, which the arena frees itself.
      for (std::size_t total = 0; total < (10u << 20); total += 4096) ASSERT_NE(arena.Allocate(4096), nullptr);
    }
    CC5SpecArena again;
    again.ExpectBytes(expected);
    EXPECT_EQ(again.Allocate(64), first);
  }
  CgmDropScratch();
}

// The writer's block pool: blocks of every class apart, aligned and reused
// after they are freed (a larger freed block cut to a smaller size), large
// ones from the heap, chunks growing with what the pool holds, and the chunks
// given back once no block is in use but the last, kept for the next blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/util/SmallBlockPool.h"

namespace {

using catv5::memory::SmallBlockPool;

TEST(SmallBlockPoolTest, BlocksStandApartAlignedAndHoldTheirBytes) {
  SmallBlockPool pool;
  std::vector<std::pair<std::uint8_t*, std::size_t>> blocks;
  // Sizes across every class and past the end of several chunks (over 128 KiB of small blocks).
  for (int round = 0; round < 100; ++round) {
    for (std::size_t size : {std::size_t{1}, std::size_t{8}, std::size_t{16}, std::size_t{17}, std::size_t{200},
                             std::size_t{511}, std::size_t{512}, std::size_t{513}, std::size_t{4000}}) {
      auto* block = static_cast<std::uint8_t*>(pool.Allocate(size));
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u) << size;
      std::memset(block, static_cast<int>(blocks.size() & 0xFF), size);
      blocks.emplace_back(block, size);
    }
  }
  EXPECT_GT(pool.Chunks(), 1u);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto [block, size] = blocks[i];
    for (std::size_t k = 0; k < size; ++k) ASSERT_EQ(block[k], static_cast<std::uint8_t>(i & 0xFF)) << i << " " << k;
  }
  std::set<std::uint8_t*> distinct;
  for (const auto& entry : blocks) distinct.insert(entry.first);
  EXPECT_EQ(distinct.size(), blocks.size());
  for (const auto& [block, size] : blocks) pool.Free(block, size);
  EXPECT_EQ(pool.LiveBlocks(), 0u);
  // All but the last chunk went back; the last stays, empty.
  EXPECT_EQ(pool.Chunks(), 1u);
}

TEST(SmallBlockPoolTest, AFreedBlockIsTakenAgainByItsClass) {
  SmallBlockPool pool;
  void* keep = pool.Allocate(40);
  void* first = pool.Allocate(100);
  pool.Free(first, 100);
  // 97 to 104 bytes share the class of 100.
  void* again = pool.Allocate(104);
  EXPECT_EQ(again, first);
  void* other = pool.Allocate(40);
  EXPECT_NE(other, keep);
  EXPECT_EQ(pool.LiveBlocks(), 3u);
  pool.Free(again, 104);
  pool.Free(other, 40);
  EXPECT_EQ(pool.Chunks(), 1u);
  pool.Free(keep, 40);
  EXPECT_EQ(pool.Chunks(), 1u);
  pool.Free(nullptr, 40);
  EXPECT_EQ(pool.LiveBlocks(), 0u);
}

TEST(SmallBlockPoolTest, ALargerFreedBlockIsCutForASmallerClass) {
  SmallBlockPool pool;
  void* keep = pool.Allocate(16);
  // 112 bytes (14 granules), then a block after it.
  auto* big = static_cast<std::uint8_t*>(pool.Allocate(112));
  void* after = pool.Allocate(16);
  EXPECT_EQ(static_cast<std::uint8_t*>(after), big + 112);
  pool.Free(big, 112);
  // 36 bytes take the first 40 of it; the other 72 form a block of their own.
  auto* small = static_cast<std::uint8_t*>(pool.Allocate(36));
  EXPECT_EQ(small, big);
  auto* rest = static_cast<std::uint8_t*>(pool.Allocate(72));
  EXPECT_EQ(rest, big + 40);
  std::memset(small, 0x11, 36);
  std::memset(rest, 0x22, 72);
  EXPECT_EQ(small[35], 0x11);
  EXPECT_EQ(rest[0], 0x22);
  // Nothing freed is left: the next block is fresh room, after `after`.
  auto* fresh = static_cast<std::uint8_t*>(pool.Allocate(16));
  EXPECT_EQ(fresh, static_cast<std::uint8_t*>(after) + 16);
  // A freed block of the class itself comes before a larger one is cut.
  pool.Free(rest, 72);
  pool.Free(small, 36);
  EXPECT_EQ(pool.Allocate(40), small);
  EXPECT_EQ(pool.Allocate(72), rest);
  for (void* block : {keep, after, static_cast<void*>(fresh)}) pool.Free(block, 16);
  pool.Free(small, 40);
  pool.Free(rest, 72);
  EXPECT_EQ(pool.LiveBlocks(), 0u);
}

// Classes step by 8 bytes: blocks of 56 bytes stand 56 apart, 8-byte blocks 8 apart.
TEST(SmallBlockPoolTest, ClassesStepByEightBytes) {
  SmallBlockPool pool;
  auto* a = static_cast<std::uint8_t*>(pool.Allocate(56));
  auto* b = static_cast<std::uint8_t*>(pool.Allocate(49));
  auto* c = static_cast<std::uint8_t*>(pool.Allocate(8));
  auto* d = static_cast<std::uint8_t*>(pool.Allocate(1));
  EXPECT_EQ(b, a + 56);
  EXPECT_EQ(c, b + 56);
  EXPECT_EQ(d, c + 8);
  pool.Free(a, 56);
  pool.Free(b, 49);
  pool.Free(c, 8);
  pool.Free(d, 1);
  EXPECT_EQ(pool.LiveBlocks(), 0u);
}

TEST(SmallBlockPoolTest, ChunksGrowWithWhatThePoolHolds) {
  // A sixteenth of what the pool holds, in 4 KiB steps, from 1 KiB to 4 MiB.
  EXPECT_EQ(SmallBlockPool::NextChunkBytes(0), 1024u);
  EXPECT_EQ(SmallBlockPool::NextChunkBytes(16 * 1024), 4096u);
  EXPECT_EQ(SmallBlockPool::NextChunkBytes(16 * 4096), 4096u);
  EXPECT_EQ(SmallBlockPool::NextChunkBytes(16 * 4096 + 16), 8192u);
  EXPECT_EQ(SmallBlockPool::NextChunkBytes(std::size_t{1} << 30), SmallBlockPool::kChunkBytes);
  SmallBlockPool pool;
  std::vector<void*> blocks;
  const std::size_t count = 100000;
  for (std::size_t i = 0; i < count; ++i) blocks.push_back(pool.Allocate(64));
  // The room not handed out stays within the last chunk (a sixteenth of the
  // pool, 4 KiB rounded) and the ends left over by each chunk.
  const std::size_t used = count * 64;
  EXPECT_GE(pool.ChunkBytes(), used);
  EXPECT_LE(pool.ChunkBytes(), used + used / 15 + 4096 + pool.Chunks() * 64);
  for (void* block : blocks) pool.Free(block, 64);
}

TEST(SmallBlockPoolTest, TheLastChunkServesTheNextBlocks) {
  SmallBlockPool pool;
  std::vector<void*> blocks;
  // The size of the last chunk taken: what the pool held more after it.
  std::size_t last = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::size_t before = pool.ChunkBytes();
    blocks.push_back(pool.Allocate(32));
    if (pool.ChunkBytes() != before) last = pool.ChunkBytes() - before;
  }
  EXPECT_GT(pool.Chunks(), 2u);
  for (void* block : blocks) pool.Free(block, 32);
  EXPECT_EQ(pool.Chunks(), 1u);
  const std::size_t kept = pool.ChunkBytes();
  EXPECT_EQ(kept, last);
  // The kept chunk is empty: it takes as many blocks as it has room for, the
  // first at its start, before the pool asks for another.
  const std::size_t fit = (kept - 16) / 32;
  std::vector<std::uint8_t*> again;
  for (std::size_t i = 0; i < fit; ++i) again.push_back(static_cast<std::uint8_t*>(pool.Allocate(32)));
  EXPECT_EQ(pool.Chunks(), 1u);
  for (std::size_t i = 1; i < again.size(); ++i) ASSERT_EQ(again[i], again[i - 1] + 32);
  again.push_back(static_cast<std::uint8_t*>(pool.Allocate(32)));
  EXPECT_EQ(pool.Chunks(), 2u);
  for (std::uint8_t* block : again) pool.Free(block, 32);
  // Blocks freed before the release are not handed out again from the kept chunk twice.
  std::set<void*> distinct;
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(distinct.insert(pool.Allocate(48)).second);
  for (void* block : distinct) pool.Free(block, 48);
}

// A document after a large one keeps the large chunk: the chunk it adds to it
// is smaller and goes at the next release.
TEST(SmallBlockPoolTest, TheLargestChunkStaysOverSeveralDocuments) {
  SmallBlockPool pool;
  std::vector<void*> blocks;
  for (int i = 0; i < 20000; ++i) blocks.push_back(pool.Allocate(32));
  for (void* block : blocks) pool.Free(block, 32);
  ASSERT_EQ(pool.Chunks(), 1u);
  const std::size_t large = pool.ChunkBytes();
  for (int round = 0; round < 3; ++round) {
    blocks.clear();
    // One block more than the kept chunk holds: a second, smaller chunk.
    const std::size_t fit = (large - 16) / 32;
    for (std::size_t i = 0; i <= fit; ++i) blocks.push_back(pool.Allocate(32));
    ASSERT_EQ(pool.Chunks(), 2u);
    EXPECT_LT(pool.ChunkBytes() - large, large);
    for (void* block : blocks) pool.Free(block, 32);
    EXPECT_EQ(pool.Chunks(), 1u);
    EXPECT_EQ(pool.ChunkBytes(), large) << round;
  }
}

// Objects of a pooled class and shared objects through the pool's allocator.
struct Pooled : catv5::memory::PooledObject {
  virtual ~Pooled() = default;
  int value = 7;
};
struct PooledLarger : Pooled {
  double more[30] = {};
};

TEST(SmallBlockPoolTest, PooledClassesAndSharedObjectsComeAndGo) {
  std::vector<std::unique_ptr<Pooled>> objects;
  for (int i = 0; i < 5000; ++i) {
    if (i % 3 == 0) {
      objects.push_back(std::make_unique<PooledLarger>());
    } else {
      objects.push_back(std::make_unique<Pooled>());
    }
    objects.back()->value = i;
  }
  for (int i = 0; i < 5000; ++i) EXPECT_EQ(objects[static_cast<std::size_t>(i)]->value, i);
  // Deleted through the base: the sized delete gets the size of the dynamic class.
  objects.clear();
  auto shared = std::allocate_shared<std::vector<int>>(catv5::memory::PoolAllocator<std::vector<int>>(), 3, 9);
  std::weak_ptr<std::vector<int>> weak = shared;
  EXPECT_EQ((*shared)[2], 9);
  shared.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace

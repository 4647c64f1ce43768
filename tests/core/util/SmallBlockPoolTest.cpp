// The writer's block pool: blocks of every class apart, aligned and reused
// after they are freed, large ones from the heap, and the chunks given back
// once no block is in use.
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
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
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
  EXPECT_EQ(pool.Chunks(), 0u);
}

TEST(SmallBlockPoolTest, AFreedBlockIsTakenAgainByItsClass) {
  SmallBlockPool pool;
  void* keep = pool.Allocate(40);
  void* first = pool.Allocate(100);
  pool.Free(first, 100);
  // 97 to 112 bytes share the class of 100.
  void* again = pool.Allocate(112);
  EXPECT_EQ(again, first);
  void* other = pool.Allocate(40);
  EXPECT_NE(other, keep);
  EXPECT_EQ(pool.LiveBlocks(), 3u);
  pool.Free(again, 112);
  pool.Free(other, 40);
  EXPECT_EQ(pool.Chunks(), 1u);
  pool.Free(keep, 40);
  EXPECT_EQ(pool.Chunks(), 0u);
  pool.Free(nullptr, 40);
  EXPECT_EQ(pool.LiveBlocks(), 0u);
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

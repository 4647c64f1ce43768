#include "core/util/SmallBlockPool.h"

#include <algorithm>
#include <bit>

#include "core/platform/Platform.h"

namespace catv5::memory {

namespace {

// Chunks start small (a document of a few entities keeps little) and each
// takes a sixteenth of what the pool holds, up to the pool's chunk size: the
// room not yet handed out at any time stays below about a sixteenth of the
// pool (a doubling would leave up to half of it).
constexpr std::size_t kFirstChunkBytes = 1024;
constexpr std::size_t kGrowthShare = 16;
constexpr std::size_t kChunkStep = 4096;
// Chunks from this size on are asked to stand in huge pages (a chunk of twice
// the huge page holds one whole aligned page wherever the heap puts it): a
// part of a million faces then takes its entities' memory without a page
// fault per 4 KiB.
constexpr std::size_t kHugeChunkBytes = 4 * 1024 * 1024;

}  // namespace

std::size_t SmallBlockPool::NextChunkBytes(std::size_t held) {
  const std::size_t share = (held / kGrowthShare + kChunkStep - 1) / kChunkStep * kChunkStep;
  return std::min(kChunkBytes, std::max(kFirstChunkBytes, share));
}

void* SmallBlockPool::Split(std::size_t c) noexcept {
  // The caller saw a filled class above c (its own list is empty).
  const auto d = static_cast<std::size_t>(std::countr_zero(filled_ >> c)) + c;
  FreeBlock* block = free_[d];
  free_[d] = block->next;
  if (block->next == nullptr) filled_ &= ~(ClassBits{1} << d);
  // The rest, d - c granules, is a block of class d - c - 1.
  Push(reinterpret_cast<std::uint8_t*>(block) + (c + 1) * kGranule, d - c - 1);
  ++live_;
  return block;
}

void* SmallBlockPool::Carve(std::size_t c) {
  // Whatever is left of the chunk in use (less than this block) stays unused.
  const std::size_t size = NextChunkBytes(bytes_);
  auto* raw = static_cast<std::uint8_t*>(::operator new(size));
  if (size >= kHugeChunkBytes) catv5::platform::AdviseHugePages(raw, size);
  auto* chunk = reinterpret_cast<Chunk*>(raw);
  chunk->next = chunk_;
  chunk->bytes = size;
  chunk_ = chunk;
  ++chunks_;
  bytes_ += size;
  void* block = raw + kChunkHeader;
  bump_ = raw + kChunkHeader + (c + 1) * kGranule;
  end_ = raw + size;
  ++live_;
  return block;
}

void SmallBlockPool::ReleaseChunks(bool keepLargest) noexcept {
  // The largest chunk (the latest of equal ones) stays, so that a document
  // after a large one starts in a large chunk again.
  Chunk* kept = nullptr;
  if (keepLargest) {
    for (Chunk* chunk = chunk_; chunk != nullptr; chunk = chunk->next) {
      if (kept == nullptr || chunk->bytes > kept->bytes) kept = chunk;
    }
  }
  for (Chunk* chunk = chunk_; chunk != nullptr;) {
    Chunk* next = chunk->next;
    if (chunk != kept) ::operator delete(static_cast<void*>(chunk));
    chunk = next;
  }
  for (FreeBlock*& list : free_) list = nullptr;
  filled_ = 0;
  chunk_ = kept;
  if (kept == nullptr) {
    bump_ = end_ = nullptr;
    chunks_ = 0;
    bytes_ = 0;
    return;
  }
  kept->next = nullptr;
  auto* raw = reinterpret_cast<std::uint8_t*>(kept);
  bump_ = raw + kChunkHeader;
  end_ = raw + kept->bytes;
  chunks_ = 1;
  bytes_ = kept->bytes;
}

namespace detail {
constinit WriterPoolHolder g_writerPool;
constinit WriterPoolHolder g_transientPool;
}  // namespace detail

SmallBlockPool& WriterPool() { return detail::g_writerPool.pool; }
SmallBlockPool& TransientPool() { return detail::g_transientPool.pool; }

}  // namespace catv5::memory

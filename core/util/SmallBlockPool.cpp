#include "core/util/SmallBlockPool.h"

#include "core/platform/Platform.h"

namespace catv5::memory {

namespace {

// Chunks start small (a document of a few entities keeps little) and double up
// to the pool's chunk size.
constexpr std::size_t kFirstChunkBytes = 1024;
// Chunks from this size on are asked to stand in huge pages: a part of a
// million faces then takes its entities' memory without a page fault per 4 KiB.
constexpr std::size_t kHugeChunkBytes = 4 * 1024 * 1024;

}  // namespace

void* SmallBlockPool::Carve(std::size_t c) {
  // Whatever is left of the chunk in use (less than this block) stays unused.
  std::size_t size = kFirstChunkBytes;
  for (std::size_t n = 0; n < chunks_ && size < kChunkBytes; ++n) size *= 2;
  auto* raw = static_cast<std::uint8_t*>(::operator new(size));
  if (size >= kHugeChunkBytes) catv5::platform::AdviseHugePages(raw, size);
  auto* chunk = reinterpret_cast<Chunk*>(raw);
  chunk->next = chunk_;
  chunk_ = chunk;
  ++chunks_;
  void* block = raw + kChunkHeader;
  bump_ = raw + kChunkHeader + (c + 1) * kGranule;
  end_ = raw + size;
  ++live_;
  return block;
}

void SmallBlockPool::ReleaseChunks() noexcept {
  for (Chunk* chunk = chunk_; chunk != nullptr;) {
    Chunk* next = chunk->next;
    ::operator delete(static_cast<void*>(chunk));
    chunk = next;
  }
  chunk_ = nullptr;
  bump_ = end_ = nullptr;
  chunks_ = 0;
  for (FreeBlock*& list : free_) list = nullptr;
}

namespace detail {
constinit WriterPoolHolder g_writerPool;
}  // namespace detail

SmallBlockPool& WriterPool() { return detail::g_writerPool.pool; }

}  // namespace catv5::memory

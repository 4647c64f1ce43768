// Small blocks of the writer's many short objects (entities, handle slots and
// their data) carved from large chunks: a block costs a pop from a free list or
// a bump of a pointer, and freeing one never walks the heap. The writer is
// used from one thread at a time, as its session is; the pool takes no lock.
// Builds with the address sanitizer take every block from the heap itself, so
// that leaks and overruns of single objects are still found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/platform/AddressSanitizer.h"

namespace catv5::memory {

class SmallBlockPool {
public:
  // Blocks above this size come from the heap.
  static constexpr std::size_t kMaxBlock = 512;
  // Size classes step by 8 bytes: an object of 56 bytes takes 56, not 64.
  static constexpr std::size_t kGranule = 8;
  static constexpr std::size_t kChunkBytes = 4 * 1024 * 1024;

  constexpr SmallBlockPool() = default;
  ~SmallBlockPool() { ReleaseChunks(false); }
  SmallBlockPool(const SmallBlockPool&) = delete;
  SmallBlockPool& operator=(const SmallBlockPool&) = delete;

  // A block of at least `size` bytes (8-byte aligned); throws std::bad_alloc.
  // A freed block of its class comes first, then one of a larger class cut to
  // size (the rest goes to the free list of its own size), then fresh room.
  void* Allocate(std::size_t size) {
    if (size > kMaxBlock) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    if (FreeBlock* block = free_[c]) {
      free_[c] = block->next;
      if (block->next == nullptr) filled_ &= ~(ClassBits{1} << c);
      ++live_;
      return block;
    }
    if ((filled_ >> c) != 0) return Split(c);
    const std::size_t bytes = (c + 1) * kGranule;
    if (static_cast<std::size_t>(end_ - bump_) >= bytes) {
      void* block = bump_;
      bump_ += bytes;
      ++live_;
      return block;
    }
    return Carve(c);
  }
  // Gives back a block of Allocate(size); the same size as asked for.
  void Free(void* pointer, std::size_t size) noexcept {
    if (pointer == nullptr) return;
    if (size > kMaxBlock) {
      ::operator delete(pointer);
      return;
    }
    const std::size_t c = ClassOf(size);
    Push(pointer, c);
    // With no block in use, the chunks go back to the heap but the largest,
    // which stays for the next document: it takes its first blocks without
    // asking the heap, and without touching fresh pages.
    if (--live_ == 0) ReleaseChunks(true);
  }

  std::size_t LiveBlocks() const { return live_; }
  std::size_t Chunks() const { return chunks_; }
  // The bytes of the chunks held.
  std::size_t ChunkBytes() const { return bytes_; }
  // The size of the chunk taken next by a pool that holds `held` bytes of chunks.
  static std::size_t NextChunkBytes(std::size_t held);

private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Chunk {
    Chunk* next;
    std::size_t bytes;
  };
  static constexpr std::size_t kClasses = kMaxBlock / kGranule;
  // The chunk header takes whole granules, so blocks stay aligned to one.
  static constexpr std::size_t kChunkHeader = 16;
  static_assert(kChunkHeader % kGranule == 0);
  static_assert(sizeof(Chunk) <= kChunkHeader);

  // One bit per class, set while its free list holds a block.
  using ClassBits = std::uint64_t;
  static_assert(kClasses <= 64, "a bit per class");

  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
  void Push(void* pointer, std::size_t c) noexcept {
    auto* block = static_cast<FreeBlock*>(pointer);
    block->next = free_[c];
    free_[c] = block;
    filled_ |= ClassBits{1} << c;
  }
  // A block of class c cut from a freed block of the smallest larger class that has one.
  void* Split(std::size_t c) noexcept;
  // A block of class c from a new chunk.
  void* Carve(std::size_t c);
  // Gives the chunks back to the heap; with keepLargest, the largest chunk
  // stays, empty.
  void ReleaseChunks(bool keepLargest) noexcept;

  FreeBlock* free_[kClasses] = {};
  ClassBits filled_ = 0;
  Chunk* chunk_ = nullptr;
  std::uint8_t* bump_ = nullptr;
  std::uint8_t* end_ = nullptr;
  std::size_t live_ = 0;
  std::size_t chunks_ = 0;
  std::size_t bytes_ = 0;
};

namespace detail {
// The writer's pool, made before any code runs and never destroyed: blocks
// freed during the static destructors still find it.
union WriterPoolHolder {
  SmallBlockPool pool;
  constexpr WriterPoolHolder() : pool() {}
  ~WriterPoolHolder() {}
};
extern constinit WriterPoolHolder g_writerPool;
extern constinit WriterPoolHolder g_transientPool;
}  // namespace detail

// The writer's pool.
SmallBlockPool& WriterPool();
// The pool of the blocks that a build makes and drops again before it ends
// (the shell builder's vertices, edges and loops, which go once written ahead,
// and the host's face records, which it consumes). They are freed in sizes
// that the objects made after them do not take; kept apart from the writer's
// long-lived blocks, their chunks go back to the heap once the last of them
// is freed instead of waiting in free lists.
SmallBlockPool& TransientPool();

// Under the address sanitizer (g++ defines __SANITIZE_ADDRESS__, clang answers
// __has_feature) every block comes from the heap, so leaks and overruns show.
#if CATV5_ADDRESS_SANITIZER
inline void* AllocateSmall(std::size_t size) { return ::operator new(size); }
inline void FreeSmall(void* pointer, std::size_t) noexcept { ::operator delete(pointer); }
inline void* AllocateTransient(std::size_t size) { return ::operator new(size); }
inline void FreeTransient(void* pointer, std::size_t) noexcept { ::operator delete(pointer); }
#else
inline void* AllocateSmall(std::size_t size) { return detail::g_writerPool.pool.Allocate(size); }
inline void FreeSmall(void* pointer, std::size_t size) noexcept { detail::g_writerPool.pool.Free(pointer, size); }
inline void* AllocateTransient(std::size_t size) { return detail::g_transientPool.pool.Allocate(size); }
inline void FreeTransient(void* pointer, std::size_t size) noexcept {
  detail::g_transientPool.pool.Free(pointer, size);
}
#endif

// The two pools as template arguments of the block owners below.
struct InWriterPool {
  static void* Allocate(std::size_t size) { return AllocateSmall(size); }
  static void Free(void* pointer, std::size_t size) noexcept { FreeSmall(pointer, size); }
};
struct InTransientPool {
  static void* Allocate(std::size_t size) { return AllocateTransient(size); }
  static void Free(void* pointer, std::size_t size) noexcept { FreeTransient(pointer, size); }
};

// Class-scope allocation functions for the classes whose objects come from the
// writer's pool (the sized delete receives the size of the dynamic type).
struct PooledObject {
  static void* operator new(std::size_t size) { return AllocateSmall(size); }
  static void operator delete(void* pointer, std::size_t size) noexcept { FreeSmall(pointer, size); }
};

// Class-scope allocation functions for a plain data block whose objects come
// from the writer's pool; unlike a base class, it leaves an aggregate one.
#define CATV5_POOLED_BLOCK                                                                         \
  static void* operator new(std::size_t size) { return ::catv5::memory::AllocateSmall(size); } \
  static void operator delete(void* pointer, std::size_t size) noexcept {                      \
    ::catv5::memory::FreeSmall(pointer, size);                                                   \
  }
// The same from the transient pool; for a class with a virtual destructor its
// objects are then freed there whatever pointer deletes them.
#define CATV5_TRANSIENT_BLOCK                                                                          \
  static void* operator new(std::size_t size) { return ::catv5::memory::AllocateTransient(size); } \
  static void operator delete(void* pointer, std::size_t size) noexcept {                          \
    ::catv5::memory::FreeTransient(pointer, size);                                                   \
  }

// An allocator over the writer's pool, for one-object allocations such as the
// control block of a shared slot, and for the short lists of data blocks.
template <typename T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= SmallBlockPool::kGranule, "pool blocks are aligned to one granule");
    return static_cast<T*>(AllocateSmall(n * sizeof(T)));
  }
  void deallocate(T* pointer, std::size_t n) noexcept { FreeSmall(pointer, n * sizeof(T)); }
  template <typename U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

// A list whose room comes from the writer's pool (blocks above kMaxBlock from the heap).
template <typename T>
using PooledVector = std::vector<T, PoolAllocator<T>>;

// The owner of a block of the writer's pool that holds a T followed by arrays
// sized at its creation: T::Bytes() gives the block's size.
template <typename T, typename Pool = InWriterPool>
struct SizedBlockDelete {
  void operator()(T* block) const noexcept {
    const std::size_t bytes = block->Bytes();
    block->~T();
    Pool::Free(block, bytes);
  }
};
template <typename T, typename Pool = InWriterPool>
using SizedBlockPtr = std::unique_ptr<T, SizedBlockDelete<T, Pool>>;

// A T made in a new block of `bytes` bytes (sizeof(T) at least, the size its
// Bytes() gives); the room after it is left for the arrays the T lays out there.
template <typename T, typename Pool = InWriterPool, typename... Args>
SizedBlockPtr<T, Pool> MakeSizedBlock(std::size_t bytes, Args&&... args) {
  static_assert(alignof(T) <= SmallBlockPool::kGranule);
  void* raw = Pool::Allocate(bytes);
  try {
    return SizedBlockPtr<T, Pool>(new (raw) T(std::forward<Args>(args)...));
  } catch (...) {
    Pool::Free(raw, bytes);
    throw;
  }
}

}  // namespace catv5::memory

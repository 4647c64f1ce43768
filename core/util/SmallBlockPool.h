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

namespace catv5::memory {

class SmallBlockPool {
public:
  // Blocks above this size come from the heap.
  static constexpr std::size_t kMaxBlock = 512;
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kChunkBytes = 4 * 1024 * 1024;

  constexpr SmallBlockPool() = default;
  ~SmallBlockPool() { ReleaseChunks(false); }
  SmallBlockPool(const SmallBlockPool&) = delete;
  SmallBlockPool& operator=(const SmallBlockPool&) = delete;

  // A block of at least `size` bytes (16-byte aligned); throws std::bad_alloc.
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
  // The chunk header takes one granule, so blocks stay 16-byte aligned.
  static constexpr std::size_t kChunkHeader = kGranule;
  static_assert(sizeof(Chunk) <= kChunkHeader);

  // One bit per class, set while its free list holds a block.
  using ClassBits = std::uint32_t;
  static_assert(kClasses <= 32, "a bit per class");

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
}  // namespace detail

// The writer's pool.
SmallBlockPool& WriterPool();

// Under the address sanitizer (g++ defines __SANITIZE_ADDRESS__, clang answers
// __has_feature) every block comes from the heap, so leaks and overruns show.
#if defined(__SANITIZE_ADDRESS__)
#define CATV5_POOL_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CATV5_POOL_ON_HEAP 1
#endif
#endif
#if defined(CATV5_POOL_ON_HEAP)
inline void* AllocateSmall(std::size_t size) { return ::operator new(size); }
inline void FreeSmall(void* pointer, std::size_t) noexcept { ::operator delete(pointer); }
#else
inline void* AllocateSmall(std::size_t size) { return detail::g_writerPool.pool.Allocate(size); }
inline void FreeSmall(void* pointer, std::size_t size) noexcept { detail::g_writerPool.pool.Free(pointer, size); }
#endif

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

// An allocator over the writer's pool, for one-object allocations such as the
// control block of a shared slot, and for the short lists of data blocks.
template <typename T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <typename U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateSmall(n * sizeof(T))); }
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
template <typename T>
struct SizedBlockDelete {
  void operator()(T* block) const noexcept {
    const std::size_t bytes = block->Bytes();
    block->~T();
    FreeSmall(block, bytes);
  }
};
template <typename T>
using SizedBlockPtr = std::unique_ptr<T, SizedBlockDelete<T>>;

// A T made in a new block of `bytes` bytes (sizeof(T) at least, the size its
// Bytes() gives); the room after it is left for the arrays the T lays out there.
template <typename T, typename... Args>
SizedBlockPtr<T> MakeSizedBlock(std::size_t bytes, Args&&... args) {
  static_assert(alignof(T) <= SmallBlockPool::kGranule);
  void* raw = AllocateSmall(bytes);
  try {
    return SizedBlockPtr<T>(new (raw) T(std::forward<Args>(args)...));
  } catch (...) {
    FreeSmall(raw, bytes);
    throw;
  }
}

}  // namespace catv5::memory

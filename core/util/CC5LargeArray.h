// Memory for the readers' big arrays, which reach hundreds of megabytes for
// models of millions of cells or triangles. Blocks of 2 MiB and more are
// aligned to 2 MiB, rounded up to whole 2 MiB pages and, where the system
// offers it, marked for huge pages, so that their first touch costs one page
// fault per 2 MiB instead of one per 4 KiB; smaller blocks come from malloc as
// usual. Freed large blocks are kept in a small bounded cache (see
// CC5LargeArray.cpp) and handed out again, so that reading part after part, or
// the same part again, reuses pages that are already mapped. The vectors,
// which tell the size of what they release, keep their blocks of 128 KiB to
// 2 MiB in a second small cache too (malloc would return them to the system
// and fault them in again).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

inline constexpr std::size_t kCC5HugePageBytes = std::size_t{2} << 20;
inline constexpr std::size_t kCC5LargeBlockBytes = std::size_t{2} << 20;
// What the cache of freed large blocks keeps at most: this many bytes in at
// most that many blocks. A block bigger than the byte cap goes straight back.
inline constexpr std::size_t kCC5LargeCacheBytes = std::size_t{256} << 20;
inline constexpr std::size_t kCC5LargeCacheBlocks = 32;
// The vectors' blocks from this size up to the large ones, and what their
// cache keeps at most.
inline constexpr std::size_t kCC5MediumBlockBytes = std::size_t{128} << 10;
inline constexpr std::size_t kCC5MediumCacheBytes = std::size_t{16} << 20;
inline constexpr std::size_t kCC5MediumCacheBlocks = 32;

// A block of `bytes`, released with CC5FreeLarge (never std::free: a large
// block may go back to the cache); null when the memory is not there.
void* CC5AllocateLarge(std::size_t bytes) noexcept;

// Releases a block of CC5AllocateLarge (null is fine). A large block goes to
// the cache, the oldest cached blocks leaving when it would pass its caps.
void CC5FreeLarge(void* block) noexcept;

// A block of `bytes` whose size its holder gives back at release: a medium
// one (kCC5MediumBlockBytes up to kCC5LargeBlockBytes) may come from the cache
// of released ones; others as CC5AllocateLarge.
void* CC5AllocateMedium(std::size_t bytes) noexcept;

// Releases a block of CC5AllocateMedium, or of CC5AllocateLarge, of that size
// (the size asked for); a medium one goes to its cache.
void CC5FreeMedium(void* block, std::size_t bytes) noexcept;

// Gives the cached blocks back to the system (also done at process exit).
void CC5ReleaseLargeCache() noexcept;

// What the caches hold now: large blocks and their bytes, medium ones and theirs.
struct CC5LargeCacheState {
  std::size_t blocks = 0;
  std::size_t bytes = 0;
  std::size_t mediumBlocks = 0;
  std::size_t mediumBytes = 0;
};
CC5LargeCacheState CC5LargeCacheNow() noexcept;

// For a block of 2 MiB and more that came from elsewhere (new[]): marks the
// whole 2 MiB pages inside it for huge pages.
void CC5AdviseLarge(void* block, std::size_t bytes) noexcept;

template <typename T>
class CC5LargeArrayAllocator {
public:
  using value_type = T;

  CC5LargeArrayAllocator() noexcept = default;
  template <typename U>
  CC5LargeArrayAllocator(const CC5LargeArrayAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    void* p = CC5AllocateMedium(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }

  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) < kCC5MediumBlockBytes)
      std::free(p);
    else
      CC5FreeMedium(p, n * sizeof(T));
  }

  template <typename U>
  bool operator==(const CC5LargeArrayAllocator<U>&) const noexcept {
    return true;
  }
};

template <typename T>
using CC5LargeVector = std::vector<T, CC5LargeArrayAllocator<T>>;

// An uninitialised array of n values from CC5AllocateLarge, released with
// CC5FreeLarge; null when n * sizeof(T) overflows or the memory is not there.
template <typename T>
T* CC5AllocateLargeArray(std::size_t n) noexcept {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) return nullptr;
  return static_cast<T*>(CC5AllocateLarge(n * sizeof(T)));
}

struct CC5LargeFree {
  void operator()(void* block) const noexcept { CC5FreeLarge(block); }
};

// Owns an array of CC5AllocateLargeArray until it is released to its holder.
template <typename T>
using CC5LargeArrayPtr = std::unique_ptr<T[], CC5LargeFree>;

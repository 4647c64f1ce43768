// Memory for the readers' big arrays, which reach hundreds of megabytes for
// models of millions of cells or triangles. Blocks of 4 MiB and more are
// aligned to 2 MiB and, where the system offers it, marked for huge pages, so
// that their first touch costs one page fault per 2 MiB instead of one per
// 4 KiB; smaller blocks come from malloc as usual.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "core/platform/Platform.h"

inline constexpr std::size_t kCC5HugePageBytes = std::size_t{2} << 20;
inline constexpr std::size_t kCC5LargeBlockBytes = std::size_t{4} << 20;

// A block of `bytes`, freed with std::free whatever its size; null when the
// memory is not there.
inline void* CC5AllocateLarge(std::size_t bytes) noexcept {
  if (bytes < kCC5LargeBlockBytes) return std::malloc(bytes);
  if (bytes > std::numeric_limits<std::size_t>::max() - kCC5HugePageBytes) return nullptr;
  const std::size_t rounded = (bytes + kCC5HugePageBytes - 1) / kCC5HugePageBytes * kCC5HugePageBytes;
  void* p = std::aligned_alloc(kCC5HugePageBytes, rounded);
  // Only advice: without huge pages the block is used as it is.
  if (p != nullptr) catv5::platform::AdviseHugePages(p, rounded);
  return p;
}

// For a block of 4 MiB and more that came from elsewhere (new[]): marks the
// whole 2 MiB pages inside it for huge pages.
inline void CC5AdviseLarge(void* block, std::size_t bytes) noexcept {
  if (block != nullptr && bytes >= kCC5LargeBlockBytes) catv5::platform::AdviseHugePages(block, bytes);
}

template <typename T>
class CC5LargeArrayAllocator {
public:
  using value_type = T;

  CC5LargeArrayAllocator() noexcept = default;
  template <typename U>
  CC5LargeArrayAllocator(const CC5LargeArrayAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    void* p = CC5AllocateLarge(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }

  void deallocate(T* p, std::size_t) noexcept { std::free(p); }

  template <typename U>
  bool operator==(const CC5LargeArrayAllocator<U>&) const noexcept {
    return true;
  }
};

template <typename T>
using CC5LargeVector = std::vector<T, CC5LargeArrayAllocator<T>>;

// Releases a block of CC5AllocateLarge (null is fine).
inline void CC5FreeLarge(void* block) noexcept { std::free(block); }

// An uninitialised array of n values from CC5AllocateLarge, released with
// CC5FreeLarge; null when n * sizeof(T) overflows or the memory is not there.
template <typename T>
T* CC5AllocateLargeArray(std::size_t n) noexcept {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) return nullptr;
  return static_cast<T*>(CC5AllocateLarge(n * sizeof(T)));
}

struct CC5LargeFree {
  void operator()(void* block) const noexcept { std::free(block); }
};

// Owns an array of CC5AllocateLargeArray until it is released to its holder.
template <typename T>
using CC5LargeArrayPtr = std::unique_ptr<T[], CC5LargeFree>;

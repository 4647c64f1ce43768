// An allocator for the B-rep map's arrays, which reach hundreds of megabytes
// for maps of millions of cells. Arrays of 4 MiB and more are aligned to 2 MiB
// and, where the system offers it, marked for huge pages, so that their first
// touch costs one page fault per 2 MiB instead of one per 4 KiB; smaller
// arrays come from operator new as usual.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

template <typename T>
class CC5LargeArrayAllocator {
public:
  using value_type = T;

  CC5LargeArrayAllocator() noexcept = default;
  template <typename U>
  CC5LargeArrayAllocator(const CC5LargeArrayAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLarge) return static_cast<T*>(::operator new(bytes));
    const std::size_t rounded = (bytes + kPage - 1) / kPage * kPage;
    void* p = std::aligned_alloc(kPage, rounded);
    if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: without huge pages the array is used as it is.
    madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return static_cast<T*>(p);
  }

  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) < kLarge)
      ::operator delete(p);
    else
      std::free(p);
  }

  template <typename U>
  bool operator==(const CC5LargeArrayAllocator<U>&) const noexcept {
    return true;
  }

private:
  static constexpr std::size_t kPage = std::size_t{2} << 20;
  static constexpr std::size_t kLarge = std::size_t{4} << 20;
};

template <typename T>
using CC5LargeVector = std::vector<T, CC5LargeArrayAllocator<T>>;

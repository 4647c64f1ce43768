#include "core/util/CC5LargeArray.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "core/platform/Platform.h"

#include "core/platform/AddressSanitizer.h"
#if CATV5_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Under the address sanitizer the bytes of a block past what was asked for,
// and the whole of a cached block, are poisoned: an overrun into the rounding
// slack or a use after release is reported as it would be for malloc.
void Poison(void* at, std::size_t bytes) noexcept {
#if CATV5_ADDRESS_SANITIZER
  ASAN_POISON_MEMORY_REGION(at, bytes);
#else
  (void)at;
  (void)bytes;
#endif
}

void Unpoison(void* at, std::size_t bytes) noexcept {
#if CATV5_ADDRESS_SANITIZER
  ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#else
  (void)at;
  (void)bytes;
#endif
}

std::uintptr_t Key(void* block) { return ~reinterpret_cast<std::uintptr_t>(block); }

struct Cached {
  void* block;
  std::size_t capacity;
};

// Released blocks, oldest first, never more than kBlocks of them nor more
// than `cap` bytes in all.
template <std::size_t kBlocks>
struct Cache {
  static constexpr std::size_t kMostLeaving = kBlocks + 1;

  std::size_t cap;
  Cached cached[kBlocks] = {};
  std::size_t count = 0;
  std::size_t bytes = 0;

  void Take(std::size_t k) {
    bytes -= cached[k].capacity;
    for (std::size_t i = k + 1; i < count; ++i) cached[i - 1] = cached[i];
    // A vacated entry keeps no address: the leak checker would take it for a holder.
    cached[--count] = {};
  }

  // The block of at least `wanted` bytes and at most twice that (so a small
  // array does not hold a big block), the smallest such and, among equal
  // ones, the one released last (its pages are the likeliest still in cache);
  // null when there is none. Its capacity goes to *capacity.
  void* TakeFitting(std::size_t wanted, std::size_t* capacity) {
    std::size_t best = count;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t c = cached[k].capacity;
      if (c >= wanted && c / 2 <= wanted && (best == count || c <= cached[best].capacity)) best = k;
    }
    if (best == count) return nullptr;
    void* block = cached[best].block;
    *capacity = cached[best].capacity;
    Take(best);
    return block;
  }

  // Keeps the block, the oldest ones going to `leaving` while the caps would
  // be passed; a block over the byte cap goes there itself.
  void Put(void* block, std::size_t capacity, Cached* leaving, std::size_t& gone) {
    if (capacity > cap) {
      leaving[gone++] = {block, capacity};
      return;
    }
    while (count > 0 && (count == kBlocks || bytes + capacity > cap)) {
      leaving[gone++] = cached[0];
      Take(0);
    }
    Poison(block, capacity);
    cached[count++] = {block, capacity};
    bytes += capacity;
  }

  void Empty(Cached* leaving, std::size_t& gone) {
    for (std::size_t k = 0; k < count; ++k) {
      leaving[gone++] = cached[k];
      cached[k] = {};
    }
    count = 0;
    bytes = 0;
  }
};

// The large blocks handed out (by address, with their rounded size, which a
// release does not give; the address is kept complemented so that the leak
// checker does not take the map for a holder), the cache of released large
// blocks (at most kCC5LargeCacheBlocks blocks, kCC5LargeCacheBytes bytes) and
// that of released medium ones (kCC5MediumCacheBlocks, kCC5MediumCacheBytes).
// At process exit both caches are emptied and stay off.
struct LargeBlocks {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, std::size_t> live;
  Cache<kCC5LargeCacheBlocks> large{kCC5LargeCacheBytes};
  Cache<kCC5MediumCacheBlocks> medium{kCC5MediumCacheBytes};
  bool closed = false;
};

LargeBlocks& Blocks();

void ReleaseAtExit() {
  {
    LargeBlocks& b = Blocks();
    std::lock_guard<std::mutex> hold(b.lock);
    b.closed = true;
  }
  CC5ReleaseLargeCache();
}

// Never destroyed: blocks may be released by other objects' destructors at
// exit, after the caches were emptied.
LargeBlocks& Blocks() {
  static LargeBlocks* blocks = [] {
    auto* made = new LargeBlocks;
    std::atexit(ReleaseAtExit);
    return made;
  }();
  return *blocks;
}

void FreeAll(const Cached* leaving, std::size_t gone) {
  for (std::size_t k = 0; k < gone; ++k) std::free(leaving[k].block);
}

}  // namespace

void* CC5AllocateLarge(std::size_t bytes) noexcept {
  if (bytes < kCC5LargeBlockBytes) return std::malloc(bytes);
  if (bytes > std::numeric_limits<std::size_t>::max() - kCC5HugePageBytes) return nullptr;
  const std::size_t rounded = (bytes + kCC5HugePageBytes - 1) / kCC5HugePageBytes * kCC5HugePageBytes;
  LargeBlocks& b = Blocks();
  try {
    {
      std::lock_guard<std::mutex> hold(b.lock);
      std::size_t capacity = 0;
      if (void* block = b.large.TakeFitting(rounded, &capacity)) {
        b.live.emplace(Key(block), capacity);
        Unpoison(block, bytes);
        return block;
      }
    }
    void* p = std::aligned_alloc(kCC5HugePageBytes, rounded);
    if (p == nullptr) return nullptr;
    // Only advice: without huge pages the block is used as it is.
    catv5::platform::AdviseHugePages(p, rounded);
    {
      std::lock_guard<std::mutex> hold(b.lock);
      b.live.emplace(Key(p), rounded);
    }
    Poison(static_cast<unsigned char*>(p) + bytes, rounded - bytes);
    return p;
  } catch (...) {
    // The map of live blocks could not grow.
    return nullptr;
  }
}

void CC5FreeLarge(void* block) noexcept {
  // Large blocks start on 2 MiB boundaries; anything else came from malloc.
  if (block == nullptr || reinterpret_cast<std::uintptr_t>(block) % kCC5HugePageBytes != 0) {
    std::free(block);
    return;
  }
  LargeBlocks& b = Blocks();
  Cached leaving[decltype(b.large)::kMostLeaving];
  std::size_t gone = 0;
  {
    std::lock_guard<std::mutex> hold(b.lock);
    const auto at = b.live.find(Key(block));
    if (at == b.live.end()) {
      leaving[gone++] = {block, 0};
    } else {
      const std::size_t capacity = at->second;
      b.live.erase(at);
      if (b.closed)
        leaving[gone++] = {block, capacity};
      else
        b.large.Put(block, capacity, leaving, gone);
    }
  }
  FreeAll(leaving, gone);
}

void* CC5AllocateMedium(std::size_t bytes) noexcept {
  if (bytes >= kCC5MediumBlockBytes && bytes < kCC5LargeBlockBytes) {
    LargeBlocks& b = Blocks();
    std::lock_guard<std::mutex> hold(b.lock);
    std::size_t capacity = 0;
    if (void* block = b.medium.TakeFitting(bytes, &capacity)) {
      Unpoison(block, bytes);
      return block;
    }
  }
  return CC5AllocateLarge(bytes);
}

void CC5FreeMedium(void* block, std::size_t bytes) noexcept {
  if (block == nullptr || bytes < kCC5MediumBlockBytes || bytes >= kCC5LargeBlockBytes) {
    CC5FreeLarge(block);
    return;
  }
  LargeBlocks& b = Blocks();
  Cached leaving[decltype(b.medium)::kMostLeaving];
  std::size_t gone = 0;
  {
    std::lock_guard<std::mutex> hold(b.lock);
    if (b.closed)
      leaving[gone++] = {block, bytes};
    else
      b.medium.Put(block, bytes, leaving, gone);
  }
  FreeAll(leaving, gone);
}

void CC5ReleaseLargeCache() noexcept {
  LargeBlocks& b = Blocks();
  Cached leaving[kCC5LargeCacheBlocks + kCC5MediumCacheBlocks];
  std::size_t gone = 0;
  {
    std::lock_guard<std::mutex> hold(b.lock);
    b.large.Empty(leaving, gone);
    b.medium.Empty(leaving, gone);
  }
  FreeAll(leaving, gone);
}

CC5LargeCacheState CC5LargeCacheNow() noexcept {
  LargeBlocks& b = Blocks();
  std::lock_guard<std::mutex> hold(b.lock);
  return {b.large.count, b.large.bytes, b.medium.count, b.medium.bytes};
}

void CC5AdviseLarge(void* block, std::size_t bytes) noexcept {
  if (block != nullptr && bytes >= kCC5LargeBlockBytes) catv5::platform::AdviseHugePages(block, bytes);
}

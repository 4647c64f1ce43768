#include "core/util/CC5LargeArray.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "core/platform/Platform.h"

#if defined(__SANITIZE_ADDRESS__)
#define CATV5_LARGE_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CATV5_LARGE_POISON 1
#endif
#endif
#if defined(CATV5_LARGE_POISON)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Under the address sanitizer the bytes of a large block past what was asked
// for, and the whole of a cached block, are poisoned: an overrun into the
// rounding slack or a use after release is reported as it would be for malloc.
void Poison(void* at, std::size_t bytes) noexcept {
#if defined(CATV5_LARGE_POISON)
  ASAN_POISON_MEMORY_REGION(at, bytes);
#else
  (void)at;
  (void)bytes;
#endif
}

void Unpoison(void* at, std::size_t bytes) noexcept {
#if defined(CATV5_LARGE_POISON)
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

// The large blocks handed out (by address, with their rounded size, which a
// release does not give; the address is kept complemented so that the leak
// checker does not take the map for a holder) and the cache of released ones,
// oldest first. The
// cache never holds more than kCC5LargeCacheBlocks blocks nor more than
// kCC5LargeCacheBytes bytes; at process exit it is emptied and stays off.
struct LargeBlocks {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, std::size_t> live;
  Cached cached[kCC5LargeCacheBlocks];
  std::size_t count = 0;
  std::size_t bytes = 0;
  bool closed = false;

  void Take(std::size_t k) {
    bytes -= cached[k].capacity;
    for (std::size_t i = k + 1; i < count; ++i) cached[i - 1] = cached[i];
    --count;
  }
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
// exit, after the cache itself was emptied.
LargeBlocks& Blocks() {
  static LargeBlocks* blocks = [] {
    auto* made = new LargeBlocks;
    std::atexit(ReleaseAtExit);
    return made;
  }();
  return *blocks;
}

// A cached block of at least `rounded` bytes and at most twice that (so a
// small array does not hold a big block), the smallest such and, among equal
// ones, the one released last (its pages are the likeliest still in cache).
void* TakeCached(LargeBlocks& b, std::size_t rounded) {
  std::size_t best = b.count;
  for (std::size_t k = 0; k < b.count; ++k) {
    const std::size_t c = b.cached[k].capacity;
    if (c >= rounded && c / 2 <= rounded && (best == b.count || c <= b.cached[best].capacity)) best = k;
  }
  if (best == b.count) return nullptr;
  void* block = b.cached[best].block;
  b.live.emplace(Key(block), b.cached[best].capacity);
  b.Take(best);
  return block;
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
      if (void* block = TakeCached(b, rounded)) {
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
  Cached leaving[kCC5LargeCacheBlocks + 1];
  std::size_t gone = 0;
  {
    std::lock_guard<std::mutex> hold(b.lock);
    const auto at = b.live.find(Key(block));
    if (at == b.live.end()) {
      leaving[gone++] = {block, 0};
    } else {
      const std::size_t capacity = at->second;
      b.live.erase(at);
      if (b.closed || capacity > kCC5LargeCacheBytes) {
        leaving[gone++] = {block, capacity};
      } else {
        while (b.count > 0 && (b.count == kCC5LargeCacheBlocks || b.bytes + capacity > kCC5LargeCacheBytes)) {
          leaving[gone++] = b.cached[0];
          b.Take(0);
        }
        Poison(block, capacity);
        b.cached[b.count++] = {block, capacity};
        b.bytes += capacity;
      }
    }
  }
  for (std::size_t k = 0; k < gone; ++k) std::free(leaving[k].block);
}

void CC5ReleaseLargeCache() noexcept {
  LargeBlocks& b = Blocks();
  Cached leaving[kCC5LargeCacheBlocks];
  std::size_t gone = 0;
  {
    std::lock_guard<std::mutex> hold(b.lock);
    for (std::size_t k = 0; k < b.count; ++k) leaving[gone++] = b.cached[k];
    b.count = 0;
    b.bytes = 0;
  }
  for (std::size_t k = 0; k < gone; ++k) std::free(leaving[k].block);
}

CC5LargeCacheState CC5LargeCacheNow() noexcept {
  LargeBlocks& b = Blocks();
  std::lock_guard<std::mutex> hold(b.lock);
  return {b.count, b.bytes};
}

void CC5AdviseLarge(void* block, std::size_t bytes) noexcept {
  if (block != nullptr && bytes >= kCC5LargeBlockBytes) catv5::platform::AdviseHugePages(block, bytes);
}

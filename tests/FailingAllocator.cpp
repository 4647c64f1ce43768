// The replaced global operator new and delete of the allocation-failure tests
// (see FailingAllocator.h). Built into their own binary only.
#include "tests/FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations left until the armed failure, 0 when disarmed; the throwing and nothrow forms both
// count it down through FailsNow.
std::size_t g_countdown = 0;
bool g_failed = false;
std::size_t g_count = 0;

// Whether this allocation is the armed one.
bool FailsNow() {
  // Counted before the check, so a failed attempt is included.
  ++g_count;
  // After FailNth(2) the first call takes 2 to 1 and succeeds, the second reaches 0 and fails;
  // from then on the zero test stops the decrement, so the countdown can't wrap.
  if (g_countdown == 0 || --g_countdown != 0) return false;
  g_failed = true;
  return true;
}

void* Allocate(std::size_t size) {
  if (FailsNow()) throw std::bad_alloc();
  // malloc(0) may return null, which would pass for a failure.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* AllocateOrNull(std::size_t size) noexcept {
  if (FailsNow()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace test::allocation {

void FailNth(std::size_t n) {
  g_countdown = n;
  g_failed = false;
}

bool Disarm() {
  g_countdown = 0;
  // Read before the reset, so a second Disarm gives false.
  const bool failed = g_failed;
  g_failed = false;
  return failed;
}

std::size_t Count() { return g_count; }

}  // namespace test::allocation

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
// Blocks come from malloc, so each delete form must use free, which ignores null.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

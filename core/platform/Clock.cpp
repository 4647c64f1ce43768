/*
 * Provides a replaceable clock and random source behind global pointers that start at built-in
 * objects; setting null restores the built-in one. The seeded getter seeds the current source from
 * the current clock on first use, so a replacement clock influences the seed only when set before
 * that.
 */
#include "core/platform/Clock.h"

#include <chrono>

namespace catv5::platform {
namespace {

class SystemClock final : public Clock {
public:
  std::time_t Now() override { return std::time(nullptr); }
  std::uint32_t Milliseconds() override {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // The count wraps about every 49.7 days, so compare two readings by unsigned subtraction.
    return static_cast<std::uint32_t>(ms.count());
  }
  std::tm LocalTime(std::time_t t) override {
    std::tm result{};
    localtime_r(&t, &result);
    return result;
  }
};

// Linear congruential generator with a 15-bit output, seeded like the C runtime's.
class SystemRandom final : public RandomSource {
public:
  void Seed(std::uint32_t seed) override { state_ = seed; }
  int Next() override {
    // From state 1 the next state is 2745024, whose upper bits give 41 as the first number.
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
  }

private:
  std::uint32_t state_ = 1;
};

SystemClock g_systemClock;
SystemRandom g_systemRandom;
Clock* g_clock = &g_systemClock;
RandomSource* g_random = &g_systemRandom;
bool g_randomSeeded = false;

}  // namespace

Clock& GetClock() { return *g_clock; }
RandomSource& GetRandom() { return *g_random; }
void SetClock(Clock* clock) { g_clock = clock != nullptr ? clock : &g_systemClock; }
void SetRandom(RandomSource* random) {
  g_random = random != nullptr ? random : &g_systemRandom;
  // Makes the next GetSeededRandom call seed the newly set source.
  g_randomSeeded = false;
}

RandomSource& GetSeededRandom() {
  if (!g_randomSeeded) {
    g_random->Seed(static_cast<std::uint32_t>(static_cast<std::uint64_t>(g_clock->Now())));
    g_randomSeeded = true;
  }
  return *g_random;
}

}  // namespace catv5::platform

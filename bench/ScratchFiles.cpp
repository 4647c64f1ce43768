// With CATV5_BENCH_KEEP set, the library's clock stands still for the whole
// run, so that a benchmark run alone writes the same bytes each time.
#include "bench/ScratchFiles.h"

#include "core/platform/Clock.h"

namespace {

class StillClock final : public catv5::platform::Clock {
public:
  std::time_t Now() override { return 0x5F3A1B2C; }
  std::uint32_t Milliseconds() override { return 500; }
  std::tm LocalTime(std::time_t) override {
    std::tm result{};
    result.tm_year = 120;
    result.tm_mday = 1;
    return result;
  }
};

StillClock g_stillClock;

const bool g_clockFixed = [] {
  if (bench::KeepFiles()) catv5::platform::SetClock(&g_stillClock);
  return true;
}();

}  // namespace

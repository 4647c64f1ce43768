#pragma once
// Fixtures shared by the product writer tests.

#include <cstdint>
#include <ctime>

#include "SessionSupport.h"
#include "core/platform/Clock.h"

namespace test {

// A clock that stands still: the same second and the same millisecond.
class StillClock : public catv5::platform::Clock {
public:
  std::time_t Now() override { return 0x5F3A1B2C; }
  std::uint32_t Milliseconds() override { return 500; }
  std::tm LocalTime(std::time_t) override { return {}; }
};

// A session whose clock stands still while the test runs.
class StillClockTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    catv5::platform::SetClock(&clock);
  }
  void TearDown() override {
    catv5::platform::SetClock(nullptr);
    SessionTest::TearDown();
  }
  StillClock clock;
};

}  // namespace test

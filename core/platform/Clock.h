// The one clock and the one random source of the library. Everything that reads
// the time or draws random digits goes through them, so tests can fix both.
#pragma once

#include <cstdint>
#include <ctime>

namespace catv5::platform {

class Clock {
public:
  virtual ~Clock() = default;
  // Calendar time in seconds since the epoch.
  virtual std::time_t Now() = 0;
  // A millisecond counter (only differences and low bits are used).
  virtual std::uint32_t Milliseconds() = 0;
  // Broken-down local time of a calendar time.
  virtual std::tm LocalTime(std::time_t t) = 0;
};

class RandomSource {
public:
  virtual ~RandomSource() = default;
  virtual void Seed(std::uint32_t seed) = 0;
  // A value from 0 to 32767.
  virtual int Next() = 0;
};

Clock& GetClock();
RandomSource& GetRandom();
// The random source, seeded from the clock on its first use for document
// identifiers in the process (and again after SetRandom), never reseeded per
// document: documents made within one second still get different digits.
RandomSource& GetSeededRandom();
// Replace the clock or the random source; null restores the system one. The
// caller keeps ownership and must restore before the object dies.
void SetClock(Clock* clock);
void SetRandom(RandomSource* random);

}  // namespace catv5::platform

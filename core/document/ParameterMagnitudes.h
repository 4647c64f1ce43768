// The magnitude table of knowledge parameters: 407 rows, 0 to 216 named (own
// enumerator text, four-digit code and 32-digit identifier), 217 to 406 extended
// (own name, shared enumerator text, code and identifier).
#pragma once

#include <string>
#include <string_view>

namespace catv5::magnitudes {

inline constexpr int kMagnitudeCount = 407;
inline constexpr int kFirstExtendedMagnitude = 217;
// From this release index the type reference is the 32-digit identifier.
inline constexpr int kFirstIdentifierRelease = 13;

struct MagnitudeInfo {
  std::string enumeratorText;
  std::string magnitudeName;  // empty for 407 and above
  bool hasName = false;
  std::string typeReference;
};

// Fills info for a magnitude of 0 or more and returns true; false (info
// cleared) for a negative magnitude.
bool LookupMagnitude(int magnitude, int releaseIndex, MagnitudeInfo& info);

}  // namespace catv5::magnitudes

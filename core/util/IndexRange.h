// Range checks over the long index arrays a host hands in (mesh corners,
// tessellation indices).
#pragma once

#include <algorithm>
#include <cstdint>

namespace catv5 {

// Whether each of the count values lies in lowest..highest (lowest <= highest).
// The values are taken in blocks with no early exit inside one, so that the
// comparisons run vectorized: a value outside is, once lowest is taken off,
// above the span as an unsigned number.
inline bool IndicesWithin(const int* values, std::uint64_t count, int lowest, int highest) {
  const auto base = static_cast<std::uint32_t>(lowest);
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(highest) - lowest);
  constexpr std::uint64_t kBlock = 4096;
  for (std::uint64_t first = 0; first < count; first += kBlock) {
    const std::uint64_t end = std::min(count, first + kBlock);
    std::uint32_t outside = 0;
    for (std::uint64_t i = first; i < end; ++i)
      outside |= static_cast<std::uint32_t>(static_cast<std::uint32_t>(values[i]) - base > span);
    if (outside != 0) return false;
  }
  return true;
}

}  // namespace catv5

#include "reader/file/V5FileFormatId.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

std::size_t V5FileFormatIdInto(const unsigned char* identifier, char* out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  char* at = out;
  for (int w = 0; w < 4; ++w) {
    const unsigned char* b = identifier + 4 * w;
    const std::uint32_t word = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                               (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
    if (w != 0) *at++ = '_';
    // Hexadecimal digits without leading zeros (one for 0).
    const int digits = word == 0 ? 1 : (32 - std::countl_zero(word) + 3) / 4;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) *at++ = kDigits[(word >> shift) & 0xF];
  }
  *at = 0;
  return static_cast<std::size_t>(at - out);
}

int V5FileFormatId(const unsigned char* identifier, char** text) {
  if (identifier == nullptr || text == nullptr) return -1;
  char buffer[kV5FormatIdBytes];
  const std::size_t n = V5FileFormatIdInto(identifier, buffer);
  auto* out = static_cast<char*>(std::malloc(n + 1));
  if (out == nullptr) return -1;
  std::memcpy(out, buffer, n + 1);
  *text = out;
  return 0;
}

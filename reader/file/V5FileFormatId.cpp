#include "reader/file/V5FileFormatId.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The two hexadecimal digits of each byte value, first digit first.
struct HexPairs {
  char digits[256][2];
};
constexpr HexPairs MakeHexPairs() {
  HexPairs t{};
  constexpr char kDigits[] = "0123456789abcdef";
  for (int b = 0; b < 256; ++b) {
    t.digits[b][0] = kDigits[b >> 4];
    t.digits[b][1] = kDigits[b & 0xF];
  }
  return t;
}
constexpr HexPairs kHexPairs = MakeHexPairs();

// The eight digits of four bytes as characters, the first digit in the lowest
// byte (the order in which a little-endian store writes them).
std::uint64_t HexDigits(const unsigned char* b) {
  std::uint64_t text = 0;
  for (int k = 0; k < 4; ++k) {
    std::uint16_t pair;
    std::memcpy(&pair, kHexPairs.digits[b[k]], 2);
    text |= std::uint64_t{pair} << (16 * k);
  }
  return text;
}

}  // namespace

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
    if constexpr (std::endian::native == std::endian::little) {
      // All eight characters go in one store, the leading zeros shifted out:
      // word w starts at most 9 w bytes in, so the store stays inside the
      // kV5FormatIdBytes bytes, and the next word or the NUL overwrites the rest.
      const std::uint64_t text = HexDigits(b) >> (8 * (8 - digits));
      std::memcpy(at, &text, sizeof text);
      at += digits;
    } else {
      for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) *at++ = kDigits[(word >> shift) & 0xF];
    }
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

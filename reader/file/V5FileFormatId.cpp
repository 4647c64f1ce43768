#include "reader/file/V5FileFormatId.h"

#include <cstdint>
#include <cstdlib>

int V5FileFormatId(const unsigned char* identifier, char** text) {
  if (identifier == nullptr || text == nullptr) return -1;
  std::uint32_t words[4];
  for (int w = 0; w < 4; ++w) {
    const unsigned char* b = identifier + 4 * w;
    words[w] = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
               (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
  }
  // Four words of at most 8 digits, three separators and the terminator:
  // "%x_%x_%x_%x", written digit by digit.
  constexpr std::size_t kSize = 4 * 8 + 3 + 1;
  auto* out = static_cast<char*>(std::malloc(kSize));
  if (out == nullptr) return -1;
  static constexpr char kDigits[] = "0123456789abcdef";
  char* at = out;
  for (int w = 0; w < 4; ++w) {
    if (w != 0) *at++ = '_';
    int shift = 28;
    while (shift > 0 && ((words[w] >> shift) & 0xF) == 0) shift -= 4;
    for (; shift >= 0; shift -= 4) *at++ = kDigits[(words[w] >> shift) & 0xF];
  }
  *at = 0;
  *text = out;
  return 0;
}

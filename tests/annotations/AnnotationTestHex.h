#pragma once

#include <string>

namespace test {

// The upper-case hex of each byte of a text, as the spec stream records write it.
inline std::string Hex(const std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : text) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0xF];
  }
  return hex;
}

}  // namespace test

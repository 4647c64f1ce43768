// Fixed-width little-endian fields as hex, for the drafting bodies built as
// hex strings.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/output/HexText.h"

namespace catv5::annotations::hex {

// A 32-bit field.
inline std::string U32(std::uint32_t value) {
  std::string hex;
  AppendHexU32(value, hex);
  return hex;
}
// A 16-bit field (the value's low 16 bits).
inline std::string W16(std::size_t value) {
  std::string hex;
  AppendHexU16(static_cast<std::uint16_t>(value), hex);
  return hex;
}
// A byte (the value's low 8 bits).
inline std::string B8(int value) {
  std::string hex;
  AppendHexByte(static_cast<std::uint8_t>(value & 0xFF), hex);
  return hex;
}
// A double.
inline std::string D64(double value) {
  std::string hex;
  AppendHexU64(std::bit_cast<std::uint64_t>(value), hex);
  return hex;
}
// A float.
inline std::string F32(double value) { return U32(std::bit_cast<std::uint32_t>(static_cast<float>(value))); }
// The given number of zero bytes.
inline std::string Zeros(std::size_t bytes) { return std::string(2 * bytes, '0'); }

}  // namespace catv5::annotations::hex

// Some texts CATIA saves put ";" 0x01 after every byte. The strippers of
// those texts take four such bytes (12 in all) at a time while this test holds.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace catv5::reader {

namespace paired {
// Eight bytes as the 8-byte word they make in memory.
constexpr std::uint64_t MemoryWord(const unsigned char (&b)[8]) {
  std::uint64_t w = 0;
  for (int i = 0; i < 8; ++i) {
    const int shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
    w |= static_cast<std::uint64_t>(b[i]) << shift;
  }
  return w;
}
// The pair marks of bytes 0..7 and of bytes 4..11 (0 where the kept bytes
// sit), with the masks that select them.
constexpr unsigned char kFirstBytes[8] = {0, ';', 1, 0, ';', 1, 0, ';'};
constexpr unsigned char kFirstMaskBytes[8] = {0, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 0xFF};
constexpr unsigned char kSecondBytes[8] = {';', 1, 0, ';', 1, 0, ';', 1};
constexpr unsigned char kSecondMaskBytes[8] = {0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 0xFF};
inline constexpr std::uint64_t kFirstPairs = MemoryWord(kFirstBytes);
inline constexpr std::uint64_t kFirstMask = MemoryWord(kFirstMaskBytes);
inline constexpr std::uint64_t kSecondPairs = MemoryWord(kSecondBytes);
inline constexpr std::uint64_t kSecondMask = MemoryWord(kSecondMaskBytes);
}  // namespace paired

// Whether the 12 bytes at `at` are four bytes, each followed by ";" 0x01.
inline bool FourPairedBytes(const unsigned char* at) {
  std::uint64_t first, second;
  std::memcpy(&first, at, 8);
  std::memcpy(&second, at + 4, 8);
  return (first & paired::kFirstMask) == paired::kFirstPairs && (second & paired::kSecondMask) == paired::kSecondPairs;
}

}  // namespace catv5::reader

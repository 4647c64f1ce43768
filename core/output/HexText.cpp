/*
 * Turns integers into upper-case hex pairs, low byte first, and hex text back into bytes. The four
 * append functions differ only in the width they pass to one shared helper, while decoding looks
 * each character up in a 256-entry table built at compile time. Malformed text raises no error: a
 * character that is no hex digit decodes as 0.
 */
#include "core/output/HexText.h"

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Appends the low `width` bytes of value, least significant first.
void AppendLittleEndian(std::uint64_t value, int width, std::string& dest, int copy) {
  if (copy == 1) dest.clear();
  // Sixteen characters hold the widest call, 8 bytes of two digits each; a larger width would
  // overrun the array.
  char pairs[16];
  for (int i = 0; i < width; ++i) {
    // 0x1234 with width 2 yields 0x34 first, so the text reads "3412".
    auto byte = static_cast<std::uint8_t>(value >> (8 * i));
    pairs[2 * i] = kDigits[byte >> 4];
    pairs[2 * i + 1] = kDigits[byte & 0x0F];
  }
  dest.append(pairs, static_cast<std::size_t>(2 * width));
}

}  // namespace

void AppendHexByte(std::uint8_t value, std::string& dest, int copy) {
  AppendLittleEndian(value, 1, dest, copy);
}

void AppendHexU16(std::uint16_t value, std::string& dest, int copy) {
  AppendLittleEndian(value, 2, dest, copy);
}

void AppendHexU32(std::uint32_t value, std::string& dest, int copy) {
  AppendLittleEndian(value, 4, dest, copy);
}

void AppendHexU64(std::uint64_t value, std::string& dest, int copy) {
  AppendLittleEndian(value, 8, dest, copy);
}

namespace {

// Digit values by character; anything that is not a hexadecimal digit reads 0.
struct DigitTable {
  std::uint8_t value[256] = {};
  constexpr DigitTable() {
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<std::uint8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<std::uint8_t>(c - 'a' + 10);
  }
};
constexpr DigitTable kDigitTable;

}  // namespace

// Without the cast, a byte above 0x7F would index before the table where char is signed.
std::uint8_t HexDigitValue(char digit) { return kDigitTable.value[static_cast<unsigned char>(digit)]; }

std::size_t HexToBytes(std::string_view hex, std::uint8_t* dest, std::size_t capacity) {
  if (dest == nullptr || capacity == 0) return 0;
  if (hex.size() == 1) {
    dest[0] = HexDigitValue(hex[0]);
    return 1;
  }
  std::size_t n = hex.size() / 2;
  if (n > capacity) n = capacity;
  for (std::size_t i = 0; i < n; ++i) {
    dest[i] = static_cast<std::uint8_t>((kDigitTable.value[static_cast<unsigned char>(hex[2 * i])] << 4) |
                                        kDigitTable.value[static_cast<unsigned char>(hex[2 * i + 1])]);
  }
  return n;
}

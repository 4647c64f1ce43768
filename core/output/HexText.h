// Hex text: record and container contents are built as text of upper-case
// hexadecimal digit pairs, one pair per byte in file order; multi-byte values are
// appended least significant byte first. The text becomes bytes when written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Each builder appends the value's digit pairs to dest, or replaces dest with
// them when copy is 1.
void AppendHexByte(std::uint8_t value, std::string& dest, int copy = 0);
void AppendHexU16(std::uint16_t value, std::string& dest, int copy = 0);
void AppendHexU32(std::uint32_t value, std::string& dest, int copy = 0);
// A 64-bit value, such as a double's eight bytes taken with std::bit_cast.
void AppendHexU64(std::uint64_t value, std::string& dest, int copy = 0);

// Value of one hexadecimal digit of either case; 0 for anything else.
std::uint8_t HexDigitValue(char digit);

// Converts digit pairs into dest and returns the number of bytes stored. A text of
// exactly one digit gives one byte of that value; otherwise the first
// length / 2 pairs are converted (a trailing odd digit is ignored). At most
// capacity bytes are stored.
std::size_t HexToBytes(std::string_view hex, std::uint8_t* dest, std::size_t capacity);

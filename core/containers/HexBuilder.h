// Appends values to a hex text (two upper-case digits per byte, in file order):
// little-endian and big-endian integers, characters, literal bytes and zeros.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/output/HexText.h"

class HexBuilder {
public:
  HexBuilder& U8(std::uint32_t value) {
    AppendHexByte(static_cast<std::uint8_t>(value), m_hex);
    return *this;
  }
  HexBuilder& U16(std::uint32_t value) {
    AppendHexU16(static_cast<std::uint16_t>(value), m_hex);
    return *this;
  }
  HexBuilder& U32(std::uint32_t value) {
    AppendHexU32(value, m_hex);
    return *this;
  }
  HexBuilder& U64(std::uint64_t value) {
    AppendHexU64(value, m_hex);
    return *this;
  }
  HexBuilder& U16BE(std::uint32_t value) {
    U8(value >> 8);
    return U8(value);
  }
  HexBuilder& U32BE(std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) U8(value >> shift);
    return *this;
  }
  HexBuilder& Bytes(std::initializer_list<int> bytes) {
    for (int b : bytes) U8(static_cast<std::uint32_t>(b));
    return *this;
  }
  HexBuilder& Text(std::string_view text) {
    for (char c : text) U8(static_cast<unsigned char>(c));
    return *this;
  }
  HexBuilder& Zeros(std::size_t count) {
    m_hex.append(2 * count, '0');
    return *this;
  }
  HexBuilder& Hex(std::string_view hex) {
    m_hex.append(hex);
    return *this;
  }
  // 0x34, the length byte and the characters (the caller keeps the text below 256).
  HexBuilder& ShortText(std::string_view text) {
    U8(0x34);
    U8(static_cast<std::uint32_t>(text.size()));
    return Text(text);
  }
  // A text in 16-bit big-endian units followed by the unit 0.
  HexBuilder& Utf16BE(std::string_view text) {
    for (char c : text) U16BE(static_cast<unsigned char>(c));
    return U16BE(0);
  }
  std::size_t ByteCount() const { return m_hex.size() / 2; }
  const std::string& Str() const { return m_hex; }
  std::string Take() { return std::move(m_hex); }

private:
  std::string m_hex;
};

#include "core/document/SpecValueEncoders.h"

#include <bit>
#include <cstring>

#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void AppendByteDigits(std::string& out, std::uint8_t byte) {
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

}  // namespace

std::string EncodeIntHex(int value) {
  std::string out;
  if (value >= 0 && value <= 79) {
    AppendByteDigits(out, static_cast<std::uint8_t>(0x81 + value));
  } else if (value >= 80 && value <= 5119) {
    auto code = static_cast<std::uint16_t>(0xD100 + value);
    AppendByteDigits(out, static_cast<std::uint8_t>(code >> 8));
    AppendByteDigits(out, static_cast<std::uint8_t>(code & 0xFF));
  } else {
    out = "80";
    AppendHexU32(static_cast<std::uint32_t>(value), out);
  }
  return out;
}

std::string EncodeRealHex(double value) {
  if (value == 1.0) return "E7";
  if (value == 0.0) return "E8";
  if (value == -1.0) return "E9";
  std::string out = "E6";
  AppendHexU64(std::bit_cast<std::uint64_t>(value), out);
  return out;
}

std::string EncodeLengthHex(int n) {
  std::string out;
  if (n < 254) {
    AppendByteDigits(out, static_cast<std::uint8_t>(n));
  } else {
    out = "32";
    AppendHexU32(static_cast<std::uint32_t>(n - 51), out);
  }
  return out;
}

std::optional<std::string> EncodeTextHex(const char* text) {
  if (text == nullptr) return std::nullopt;
  std::string out;
  out.reserve(2 * std::strlen(text));
  for (const char* c = text; *c != '\0'; ++c) {
    auto byte = static_cast<std::uint8_t>(*c);
    if (byte == 0xFE || byte == 0xFF) byte = 0x5F;
    AppendByteDigits(out, byte);
  }
  return out;
}

std::string CCatiaV5File::EncodeIntHex(int value) const { return ::EncodeIntHex(value); }
std::string CCatiaV5File::EncodeRealHex(double value) const { return ::EncodeRealHex(value); }
std::string CCatiaV5File::EncodeLengthHex(int n) const { return ::EncodeLengthHex(n); }
std::optional<std::string> CCatiaV5File::EncodeTextHex(const char* text) const { return ::EncodeTextHex(text); }

int CCatiaV5File::NextLinkNumber(int key) { return ++m_linkCounters[key]; }

int CCatiaV5File::BuildContainerLinkHex(std::string& reference, std::uint8_t& linkByte,
                                        std::optional<std::string>& fullReference, int key,
                                        std::uint64_t objectId, std::uint32_t tag, const char* containerId) {
  const auto id = static_cast<std::uint32_t>(objectId);
  const std::uint32_t bucket = id / 3600u;
  auto& buckets = m_linkBuckets[key];
  auto found = buckets.find(bucket);
  if (found == buckets.end()) {
    // The first reference into a bucket registers it and is written in full.
    buckets.emplace(bucket, NextLinkNumber(key));
  } else if (found->second >= 1 && found->second <= 8) {
    // Short form: the offset within the bucket and the tag's bytes reversed, in
    // unsigned 32-bit arithmetic.
    const std::uint32_t reversedTag =
        ((tag & 0xFFu) << 24) | ((tag & 0xFF00u) << 8) | ((tag >> 8) & 0xFF00u) | (tag >> 24);
    const std::uint32_t value = (id - bucket * 3600u) * 1000000u + reversedTag;
    reference = EncodeIntHex(static_cast<int>(value));
    linkByte = static_cast<std::uint8_t>(found->second - 1);
    fullReference.reset();
    return 0;
  }
  reference = "FE";
  linkByte = 0xF6;
  std::string full = containerId != nullptr ? std::string(containerId).substr(0, 16) : std::string();
  for (int shift = 24; shift >= 0; shift -= 8) AppendByteDigits(full, static_cast<std::uint8_t>(id >> shift));
  for (int shift = 24; shift >= 0; shift -= 8) AppendByteDigits(full, static_cast<std::uint8_t>(tag >> shift));
  fullReference = std::move(full);
  return 0;
}

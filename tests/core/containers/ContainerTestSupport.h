// A plain document with a temporary output file, and byte builders for the
// expected streams of the container tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/document/CatiaV5File.h"
#include "tests/TestSupport.h"

namespace container_test {

using test::Bytes;

// Identifiers with the shape of generated ones (B's text 23, C's 25 characters).
inline constexpr const char* kIdA = "1234567800000abc5f3a1b2c00000001";
inline constexpr const char* kIdB = "2345678900000bcd5f3a1b2c00000002";
inline constexpr const char* kIdC = "3456789a00000cde5f3a1b2c00000123";
// The text form of an identifier: its four groups of eight hex digits lose their leading zeros and
// are joined by underscores, so 00000bcd becomes bcd and 00000002 becomes 2.
inline constexpr const char* kIdTextB = "23456789_bcd_5f3a1b2c_2";
inline constexpr const char* kIdTextC = "3456789a_cde_5f3a1b2c_123";

// Gives a test its own part document with fixed identifiers, so that expected streams can be
// spelled out byte for byte. Product tests change m_documentKind themselves.
class DocumentTest : public ::testing::Test {
protected:
  void SetUp() override {
    doc_.m_output = std::tmpfile();
    ASSERT_NE(doc_.m_output, nullptr);
    doc_.m_documentKind = kDocumentKindPart;
    doc_.m_idA = kIdA;
    doc_.m_idB = kIdB;
    doc_.m_idC = kIdC;
    doc_.m_idTextB = kIdTextB;
    doc_.m_idTextC = kIdTextC;
  }
  void TearDown() override {
    // TearDown also runs when the assertion in SetUp has failed, and the handle is null then.
    if (doc_.m_output != nullptr) std::fclose(doc_.m_output);
    doc_.m_output = nullptr;
  }
  Bytes Output() { return test::StreamBytes(doc_.m_output); }
  // Starts an empty stream for another write in the same test. Apart from the file, this resets
  // the running length alone: flags, record lists and m_documentPropertyLength keep their values.
  void Rewind() {
    std::fclose(doc_.m_output);
    doc_.m_output = std::tmpfile();
    doc_.m_runningLength = 0;
  }

  CCatiaV5File doc_;
};

inline Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Least significant byte first: 912 is 0x390 and becomes 90 03 00 00.
inline Bytes LE32(std::uint32_t v) {
  return test::B({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF),
                  static_cast<int>(v >> 24)});
}
// Keeps the low 16 bits; higher ones are dropped without notice.
inline Bytes LE16(std::uint32_t v) { return test::B({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF)}); }
inline Bytes BE32(std::uint32_t v) {
  return test::B({static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>(v & 0xFF)});
}
inline Bytes Zeros(std::size_t n) { return Bytes(n, 0); }

// 32 hex digits as their 16 bytes.
inline Bytes IdBytes(const std::string& hex) {
  Bytes out;
  // Upper and lower case digits give the same byte. An odd last digit is ignored, and std::stoi
  // throws if a pair does not start with a hex digit.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

inline std::uint32_t ReadLE32(const Bytes& b, std::size_t at) {
  // The casts come before the shifts because a byte would be promoted to int, where a value from
  // 0x80 up shifted by 24 does not fit. The caller must ensure that at + 3 lies inside b.
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
inline std::uint32_t ReadBE32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | static_cast<std::uint32_t>(b[at + 3]);
}
inline std::uint32_t ReadLE16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}

// There is no bounds check: from + count must not exceed the size of b.
inline Bytes Slice(const Bytes& b, std::size_t from, std::size_t count) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// The 126-byte property-stream preamble.
inline Bytes Preamble() {
  Bytes head = Cat({test::B({0x4E}), LE32(17), Text("DASSAULT-SYSTEMES"), LE32(5), Text("CATIA"), LE32(6),
                    Text("041803"), test::B({0x50})});
  // The fields above take 42 bytes; zeros fill the rest.
  head.resize(126, 0);
  return head;
}

inline Bytes Owner() { return Cat({test::B({0x36, 0x08}), Text("FINJPL  ")}); }

}  // namespace container_test

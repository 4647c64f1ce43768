// The B-rep map's stream: version and byte-order bytes, reads in both byte
// orders, the bounds and the overflow message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "reader/geomlib/CC5MfBrpStream.h"
#include "tests/reader/geomlib/BrepTestSupport.h"

using brep_test::Bytes;
using brep_test::kOverflow;
using brep_test::Thrown;

// Drives the stream over small byte arrays whose first byte is the version and whose third is the
// byte order. Attach leaves the position at 0, so the tests seek to 3 before they read data. The
// stream points into the caller's array, which must therefore outlive it. Reads, seeks and skips
// past the end throw and leave the position where it was, while ReadString reports failure with a
// null pointer.
TEST(CC5MfBrpStreamTest, AttachTakesVersionAndByteOrder) {
  const Bytes b = {0x0A, 0x00, 0x01};
  CC5MfBrpStream s;
  EXPECT_EQ(s.Attach(b.data(), 3, 0), 1);
  EXPECT_EQ(s.GetVersion(), 10);
  EXPECT_EQ(s.IsLittleEndian(), 1);
  EXPECT_EQ(s.GetOffset(), 0u);
  EXPECT_EQ(s.GetSize(), 3u);
  EXPECT_EQ(s.ReadUChar(), 10);
  // Any other byte-order byte is big-endian; the version reads back unsigned.
  for (const std::uint8_t order : {0, 2, 0xFF}) {
    const Bytes c = {0xF0, 0x01, order};
    CC5MfBrpStream t;
    EXPECT_EQ(t.Attach(c.data(), 3, 1), 1);
    EXPECT_EQ(t.IsLittleEndian(), 0) << int(order);
    EXPECT_EQ(t.GetVersion(), 0xF0);
  }
}

TEST(CC5MfBrpStreamTest, ContainersUnderThreeBytesAreRefusedUnread) {
  const Bytes b = {0x0A, 0x00};
  for (std::uint32_t size : {0u, 1u, 2u}) {
    CC5MfBrpStream s;
    EXPECT_EQ(s.Attach(size == 0 ? nullptr : b.data(), size, 0), 0) << size;
    EXPECT_EQ(s.GetOffset(), 0u);
    EXPECT_EQ(Thrown([&] { s.ReadInt(); }), kOverflow);
  }
}

TEST(CC5MfBrpStreamTest, ByteOrders) {
  // Big-endian: 00 00 00 05 is 5 with ReadInt, 83886080 with ReadRawInt.
  const Bytes be = {0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05, 0xFF, 0xFE};
  CC5MfBrpStream s;
  s.Attach(be.data(), static_cast<std::uint32_t>(be.size()), 0);
  s.Seek(3);
  EXPECT_EQ(s.ReadInt(), 5);
  // The raw read ignores the stream's byte order and takes the first byte as the lowest: 5 in the
  // fourth byte is 5 * 2^24 = 83886080.
  EXPECT_EQ(s.ReadRawInt(), 83886080);
  EXPECT_EQ(s.ReadShort(), -2);
  // 3 header bytes, two ints and a short: 3 + 4 + 4 + 2 = 13.
  EXPECT_EQ(s.GetOffset(), 13u);

  const Bytes le = {0x0A, 0x00, 0x01, 0x05, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0xFE, 0xFF};
  CC5MfBrpStream t;
  t.Attach(le.data(), static_cast<std::uint32_t>(le.size()), 0);
  t.Seek(3);
  EXPECT_EQ(t.ReadInt(), 5);
  EXPECT_EQ(t.ReadRawInt(), 5);
  EXPECT_EQ(t.ReadShort(), -2);

  // 1.0 as an IEEE double in each order.
  const Bytes dbe = {0x0A, 0x00, 0x00, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
  const Bytes dle = {0x0A, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  CC5MfBrpStream d1, d2;
  d1.Attach(dbe.data(), 11, 0);
  d2.Attach(dle.data(), 11, 0);
  d1.Seek(3);
  d2.Seek(3);
  EXPECT_EQ(d1.ReadDouble(), 1.0);
  EXPECT_EQ(d2.ReadDouble(), 1.0);
}

TEST(CC5MfBrpStreamTest, BoundsAreInclusiveAtTheEnd) {
  const Bytes b = {0x0A, 0x00, 0x01, 1, 2, 3, 4};
  const std::uint32_t size = 7;
  struct Case {
    const char* name;
    std::uint32_t at;
    std::function<void(CC5MfBrpStream&)> read;
  };
  // Each start is the last offset where the value still fits in 7 bytes: 7 - 1 = 6, 7 - 2 = 5 and
  // 7 - 4 = 3. The first read ends exactly at the size, and the second must throw without moving.
  const Case cases[] = {
      {"uchar", 6, [](CC5MfBrpStream& s) { s.ReadUChar(); }},
      {"short", 5, [](CC5MfBrpStream& s) { s.ReadShort(); }},
      {"int", 3, [](CC5MfBrpStream& s) { s.ReadInt(); }},
      {"raw int", 3, [](CC5MfBrpStream& s) { s.ReadRawInt(); }},
  };
  for (const Case& c : cases) {
    CC5MfBrpStream s;
    s.Attach(b.data(), size, 0);
    s.Seek(c.at);
    EXPECT_EQ(Thrown([&] { c.read(s); }), "") << c.name;
    EXPECT_EQ(s.GetOffset(), size) << c.name;
    EXPECT_EQ(Thrown([&] { c.read(s); }), kOverflow) << c.name;
    EXPECT_EQ(s.GetOffset(), size) << c.name;
  }
  CC5MfBrpStream s;
  s.Attach(b.data(), size, 0);
  EXPECT_EQ(Thrown([&] { s.ReadDouble(); }), kOverflow);  // 8 bytes of 7
  EXPECT_EQ(s.GetOffset(), 0u);
}

TEST(CC5MfBrpStreamTest, SeekAndSkip) {
  const Bytes b = {0x0A, 0x00, 0x01, 1, 2, 3, 4};
  CC5MfBrpStream s;
  s.Attach(b.data(), 7, 0);
  EXPECT_EQ(Thrown([&] { s.Seek(7); }), "");
  EXPECT_EQ(s.GetOffset(), 7u);
  // One past the last byte: a valid position to hold, but not to dereference.
  EXPECT_EQ(s.GetCurrentData(), b.data() + 7);
  EXPECT_EQ(Thrown([&] { s.Seek(8); }), kOverflow);
  EXPECT_EQ(s.GetOffset(), 7u);
  s.Seek(0);
  EXPECT_EQ(Thrown([&] { s.Skip(7); }), "");
  EXPECT_EQ(s.GetOffset(), 7u);
  s.Seek(0);
  EXPECT_EQ(Thrown([&] { s.Skip(8); }), kOverflow);
  // The position after the skip is tested: from offset 4 a skip of 4 passes the end.
  s.Seek(4);
  EXPECT_EQ(Thrown([&] { s.Skip(4); }), kOverflow);
  EXPECT_EQ(s.GetOffset(), 4u);
  EXPECT_EQ(Thrown([&] { s.Skip(3); }), "");
  // From offset 7 a 32-bit sum would wrap to 6 and look in range, so the bound has to hold without
  // relying on that sum.
  EXPECT_EQ(Thrown([&] { s.Skip(0xFFFFFFFFu); }), kOverflow);
  EXPECT_EQ(s.GetOffset(), 7u);
}

TEST(CC5MfBrpStreamTest, ReadString) {
  const Bytes b = {0x0A, 0x00, 0x01, 'a', 'b', 'c', 'd'};
  CC5MfBrpStream s;
  s.Attach(b.data(), 7, 0);
  s.Seek(3);
  // A non-null junk value, so that a null afterwards proves ReadString stored it. It must never be
  // dereferenced or freed.
  char* text = reinterpret_cast<char*>(1);
  // Four bytes remain after offset 3, so 5 is one too many; zero and negative lengths give null as
  // well.
  for (const std::int32_t n : {0, -1, 5}) {
    s.ReadString(&text, &n);
    EXPECT_EQ(text, nullptr) << n;
    EXPECT_EQ(s.GetOffset(), 3u) << n;
  }
  // A string that ends at the last byte is read.
  const std::int32_t four = 4;
  s.ReadString(&text, &four);
  ASSERT_NE(text, nullptr);
  // The array has no zero after 'd', so the terminator comes from ReadString's own buffer, which
  // the caller releases with free.
  EXPECT_STREQ(text, "abcd");
  EXPECT_EQ(s.GetOffset(), 7u);
  std::free(text);
}

TEST(CC5MfBrpStreamTest, SwapBytes) {
  unsigned char b[5] = {1, 2, 3, 4, 5};
  CC5MfBrpStream::SwapBytes(b, 4);
  EXPECT_EQ(Bytes(b, b + 5), (Bytes{4, 3, 2, 1, 5}));
  // Lengths 1 and 0 have nothing to exchange, so the first byte stays 4.
  CC5MfBrpStream::SwapBytes(b, 1);
  CC5MfBrpStream::SwapBytes(b, 0);
  EXPECT_EQ(b[0], 4);
  // With an odd length the middle byte keeps its place: 4 3 2 1 5 becomes 5 1 2 3 4.
  CC5MfBrpStream::SwapBytes(b, 5);
  EXPECT_EQ(Bytes(b, b + 5), (Bytes{5, 1, 2, 3, 4}));
}

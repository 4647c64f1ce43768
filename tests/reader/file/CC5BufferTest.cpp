/*
 * Exercises a byte reader and two byte containers on small hand-made inputs. Most buffer tests
 * wrap a malloc block, built directly or through Make, in a CC5Buffer and follow its offset,
 * length and status. The order of calls inside a test matters, since reads and skips start at the
 * offset left by earlier calls. The last test covers index limits, null arguments and copying
 * between CUtByteArray and CUtByteBlock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "catv5/reader/CC5Buffer.h"
#include "catv5/reader/CUtByteArray.h"
#include "core/util/CUtString.h"
#include "tests/TestSupport.h"

namespace {

// Copies the bytes into a malloc block that goes with the buffer; the callers here never free it
// themselves.
CC5Buffer Make(std::initializer_list<unsigned char> bytes) {
  // malloc(0) may return null, so an empty list still asks for one byte while the length passed on
  // stays 0.
  auto* data = static_cast<unsigned char*>(std::malloc(bytes.size() == 0 ? 1 : bytes.size()));
  std::size_t i = 0;
  for (unsigned char b : bytes) data[i++] = b;
  return CC5Buffer(data, static_cast<int>(bytes.size()));
}

// Gives the object representation, so that a float is compared exactly. For a 4-byte T the upper
// half stays zero on a little-endian host: -1.0e38f becomes 0xFE967699. T must not be wider than 8
// bytes.
template <typename T>
std::uint64_t Bits(T v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof v);
  return b;
}

}  // namespace

TEST(CC5BufferTest, PastEndValues) {
  auto* data = static_cast<unsigned char*>(std::malloc(3));
  data[0] = 1;
  data[1] = 2;
  data[2] = 3;
  CC5Buffer b(data, 3);
  int i = 0;
  // Three bytes cannot fill an int: the result is a fixed marker value, not the partial bytes. The
  // offset still moves by the full width, to 4, and status stays 0, so a caller has to look at
  // AtEnd to notice.
  b.ReadInt(i);
  EXPECT_EQ(static_cast<std::uint32_t>(i), 0x80000001u);
  EXPECT_EQ(b.GetOffset(), 4u);
  EXPECT_EQ(b.AtEnd(), 1);
  EXPECT_EQ(b.status, 0);
  unsigned int u = 0;
  b.ReadUInt(u);
  EXPECT_EQ(u, 0x80000001u);
  int raw = 0;
  b.ReadRawInt(raw);
  EXPECT_EQ(static_cast<std::uint32_t>(raw), 0x80000001u);
  short s = 0;
  b.ReadShort(s);
  EXPECT_EQ(static_cast<std::uint16_t>(s), 0x8001u);
  // Starts at 5 so that the expected 0 proves the read wrote to its argument; the char reads below
  // do the same.
  unsigned short us = 5;
  b.ReadUShort(us);
  EXPECT_EQ(us, 0);
  char c = 5;
  b.ReadChar(c);
  EXPECT_EQ(c, 0);
  unsigned char uc = 5;
  b.ReadUChar(uc);
  EXPECT_EQ(uc, 0);
  float f = 0;
  b.ReadFloat(f);
  EXPECT_EQ(Bits(f), 0xFE967699u);
  double d = 0;
  b.ReadDouble(d);
  EXPECT_EQ(Bits(d), 0xC7D2CED32A16A1B1ull);
  EXPECT_EQ(d, -1.0e38);
  // Failed reads keep advancing by their width, which adds up to 30 for a 3-byte buffer.
  EXPECT_EQ(b.GetOffset(), 4u + 4 + 4 + 2 + 2 + 1 + 1 + 4 + 8);
  b.PeekChar(c);
  EXPECT_EQ(c, 0);
}

TEST(CC5BufferTest, ByteOrder) {
  CC5Buffer b = Make({0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x01, 0x02, 0x03, 0x04});
  b.swapBytes = 1;
  int i = 0;
  b.ReadInt(i);
  EXPECT_EQ(i, 0x01020304);
  short s = 0;
  b.ReadShort(s);  // 2-byte reads are never reversed
  EXPECT_EQ(s, 0x0201);
  // The raw read ignores swapBytes: the flag is still 1, yet 01 02 03 04 comes out as 0x04030201.
  int raw = 0;
  b.ReadRawInt(raw);
  EXPECT_EQ(raw, 0x04030201);
  b.Rewind();
  b.swapBytes = 0;
  b.ReadInt(i);
  EXPECT_EQ(i, 0x04030201);
  char c = 0;
  b.PeekChar(c);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(b.GetOffset(), 4u);
}

TEST(CC5BufferTest, SkipSeekRewind) {
  CC5Buffer b = Make({1, 2, 3, 4});
  b.Skip(2);
  EXPECT_EQ(b.GetOffset(), 2u);
  EXPECT_EQ(b.status, 0);
  // 2 + 5 passes the length 4, so the offset stops at 4 and status becomes -3. This differs from
  // the typed reads, which run past the end and leave status alone.
  b.Skip(5);
  EXPECT_EQ(b.GetOffset(), 4u);
  EXPECT_EQ(b.status, -3);
  b.Rewind();
  EXPECT_EQ(b.GetOffset(), 0u);
  EXPECT_EQ(b.status, 0);
  b.Skip(-1);  // refused
  EXPECT_EQ(b.GetOffset(), 0u);
  EXPECT_EQ(b.status, -3);
  // Clears the -3 of the refused skip, so that the -3 checked after Seek(9) comes from that seek.
  b.Rewind();
  b.Seek(3);
  EXPECT_EQ(b.GetOffset(), 3u);
  b.Seek(9);
  EXPECT_EQ(b.GetOffset(), 4u);
  EXPECT_EQ(b.status, -3);
  b.SeekFromEnd(1);
  EXPECT_EQ(b.GetOffset(), 3u);
  b.SeekFromEnd(100);  // clamped
  EXPECT_EQ(b.GetOffset(), 0u);
}

TEST(CC5BufferTest, Strings) {
  CC5Buffer b = Make({'a', 'b', 'c', 3, 'x', 'y', 'z'});
  char* text = nullptr;
  b.ReadString(text, 2);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "ab");
  // The char* overload hands out a malloc block that the caller must free.
  std::free(text);
  EXPECT_EQ(b.GetOffset(), 2u);
  CUtString s("old");
  b.ReadString(s, 1);
  EXPECT_STREQ(s.GetText(), "c");
  // The offset is 3 here, so the byte 3 is taken as the count and the three bytes after it as the
  // text.
  b.ReadCountedString(s);
  EXPECT_STREQ(s.GetText(), "xyz");  // ends at the buffer end: nothing written past it
  EXPECT_EQ(b.AtEnd(), 1);
  // At the end the text becomes empty, but the offset still moves by the requested 2, from 7 to 9.
  b.ReadString(s, 2);
  EXPECT_STREQ(s.GetText(), "");
  EXPECT_EQ(b.GetOffset(), 9u);
  // Drops the freed pointer, so that the null check below shows what the failed read leaves.
  text = nullptr;
  b.ReadString(text, 2);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(b.GetOffset(), 11u);
  b.ReadString(text, 0);
  EXPECT_EQ(b.GetOffset(), 11u);
}

TEST(CC5BufferTest, Compact) {
  // Compact removes each ';' directly followed by a byte 1. Here only the first ';' goes, taking
  // its 1 along, and 6 bytes become 4.
  CC5Buffer b = Make({'A', ';', 1, 'B', ';', 'C'});
  EXPECT_EQ(b.Compact(), 1);
  ASSERT_EQ(b.length, 4u);
  EXPECT_EQ(std::memcmp(b.data, "AB;C", 5), 0);  // with its closing zero
  CC5Buffer kept = Make({';', 1, ';', 1});
  // Compaction starts at the offset, so the first pair is out of reach and only the second is
  // removed.
  kept.Skip(2);
  EXPECT_EQ(kept.Compact(), 1);
  EXPECT_EQ(kept.length, 2u);
  kept.Skip(5);
  EXPECT_EQ(kept.Compact(), -1);
  // A null pointer overrides the stated length of 5.
  CC5Buffer none(nullptr, 5);
  EXPECT_EQ(none.length, 0u);
  EXPECT_EQ(none.Compact(), -1);
  // Nothing to drop: the same bytes, still with a closing zero.
  CC5Buffer same = Make({'x', ';', ';', 2, 1, ';'});
  same.Skip(1);
  EXPECT_EQ(same.Compact(), 1);
  ASSERT_EQ(same.length, 6u);
  // Comparing 7 bytes for a length of 6 includes the closing zero. The 1 in the data follows a 2,
  // not a ';', so it is no pair.
  EXPECT_EQ(std::memcmp(same.data, "x;;\x02\x01;", 7), 0);
  // Pairs one after another, and one that starts right after a ';'.
  CC5Buffer runs = Make({';', ';', 1, ';', 1, 'q', ';', 1});
  EXPECT_EQ(runs.Compact(), 1);
  ASSERT_EQ(runs.length, 2u);
  EXPECT_EQ(std::memcmp(runs.data, ";q", 3), 0);
  // Nothing to leave out: the bytes stay, with a closing zero past them.
  CC5Buffer plain = Make({'A', ';', 'B', 1});
  plain.Skip(1);
  EXPECT_EQ(plain.Compact(), 1);
  ASSERT_EQ(plain.length, 4u);
  EXPECT_EQ(std::memcmp(plain.data, "A;B\x01", 5), 0);
  // A pair before the offset stays; a ';' ending the buffer is kept.
  CC5Buffer tail = Make({';', 1, 'x', ';', 1, ';'});
  tail.Skip(2);
  EXPECT_EQ(tail.Compact(), 1);
  ASSERT_EQ(tail.length, 4u);
  EXPECT_EQ(std::memcmp(tail.data, ";\x01x;", 5), 0);
}

// Texts that pair every byte with ";\1", as the saved property texts do,
// mixed with bytes and ';' that stand alone.
TEST(CC5BufferTest, CompactPairedTexts) {
  struct Case {
    std::vector<unsigned char> in;
    std::string out;
  };
  // Some expected texts are split into two literals because a hex escape takes in all hex digits
  // after it: "\x02de" would be read as one escape.
  const Case cases[] = {
      {{'a', ';', 1, 'b', ';', 1, 'c', ';', 1, 'd', ';', 1, 'e'}, "abcde"},
      {{';', 1, 'a', ';', 1, 'b', ';', 1, 'c'}, "abc"},
      {{';', 1, ';', ';', 1, ';', ';', 1, 'x'}, ";;x"},
      {{';', 1, 'a', ';', 1, ';', 1, 'b', ';', 1, 'c', ';'}, "abc;"},
      {{'p', 'q', ';', 1, 'r', ';', 1, 's', 't', ';', 'u', ';', 1, 'v', ';', 1, 'w', ';', 1}, "pqrst;uvw"},
      {{';', 1, 'a', ';', 1, 'b', ';', 1, 'c', ';', 2, 'd', ';', 1, 'e', ';', 1}, "abc;\x02" "de"},
      // Long runs of pairs, whole and broken inside a group of four.
      {{';', 1, 'a', ';', 1, 'b', ';', 1, 'c', ';', 1, 'd', ';', 1, 'e', ';', 1, 'f', ';', 1, 'g'}, "abcdefg"},
      {{';', 1, 'a', ';', 1, 'b', ';', 1, 'c', ';', 2, 'd', ';', 1, 'e', ';', 1, 'f', ';', 1, 'g', ';', 1, 'h', ';', 1},
       "abc;\x02" "defgh"},
      {{';', 1, 'a', ';', 1, 'b', ';', 1, ';', ';', 1, 'c', 1, ';', 'd', ';', 1, 'e', ';', 1, 'f', ';', 1, 'g', ';', 1,
        'h', ';', 1, 'i', ';', 1, 'j', ';', 1, 'k', ';', 1},
       "ab;c\x01;defghijk"},
  };
  for (const Case& c : cases) {
    auto* bytes = static_cast<unsigned char*>(std::malloc(c.in.size()));
    std::memcpy(bytes, c.in.data(), c.in.size());
    CC5Buffer b(bytes, static_cast<int>(c.in.size()));
    EXPECT_EQ(b.Compact(), 1);
    ASSERT_EQ(b.length, c.out.size());
    // Built with an explicit length, so the comparison covers exactly the counted bytes, control
    // bytes included.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data), b.length), c.out);
    EXPECT_EQ(b.data[b.length], 0);
  }
}

TEST(CC5BufferTest, FromFile) {
  test::TempDir dir;
  const std::string path = dir.File("bytes.bin");
  { std::ofstream(path, std::ios::binary) << std::string("\x01\x02\x03\x04\x05", 5); }
  // The temporary ofstream above is destroyed at the end of its statement, which flushes and
  // closes the file before it is opened here.
  CC5Buffer b(path.c_str());
  EXPECT_EQ(b.status, 0);
  ASSERT_EQ(b.length, 5u);
  int i = 0;
  b.ReadInt(i);
  EXPECT_EQ(i, 0x04030201);
  b.Release();
  EXPECT_EQ(b.length, 0u);
  EXPECT_EQ(b.data, nullptr);

  const std::string empty = dir.File("empty.bin");
  { std::ofstream(empty, std::ios::binary); }
  CC5Buffer e(empty.c_str());
  // An empty file and a missing one are told apart by status, -2 against -1; both leave the length
  // at 0.
  EXPECT_EQ(e.status, -2);
  EXPECT_EQ(e.length, 0u);
  CC5Buffer missing(dir.File("missing.bin").c_str());
  EXPECT_EQ(missing.status, -1);
  EXPECT_EQ(missing.length, 0u);
}

TEST(CUtByteArrayTest, Bounds) {
  CUtByteArray a(3);
  ASSERT_EQ(a.length, 3);
  CUtByteArray::SetAt(&a, 0, 200);
  CUtByteArray::SetAt(&a, -1, 1);
  CUtByteArray::SetAt(&a, 3, 1);
  // 200 comes back unsigned, which keeps stored bytes distinct from the -1 given for a bad index.
  EXPECT_EQ(CUtByteArray::GetAt(&a, 0), 200);
  EXPECT_EQ(CUtByteArray::GetAt(&a, 3), -1);
  EXPECT_EQ(CUtByteArray::GetAt(&a, -1), -1);
  EXPECT_EQ(CUtByteArray::GetAt(nullptr, 0), -1);
  EXPECT_EQ(CUtByteArray::GetLength(nullptr), 0);
  EXPECT_EQ(CUtByteArray::GetData(nullptr), nullptr);
  CUtByteArray negative(-1);
  EXPECT_EQ(negative.length, 0);
  EXPECT_EQ(negative.data, nullptr);
  EXPECT_EQ(CC5AllocBytes(-1), nullptr);

  CUtByteBlock copy(a);
  ASSERT_NE(copy.array, nullptr);
  EXPECT_EQ(copy.length, 3);
  EXPECT_EQ(CUtByteArray::GetAt(copy.array, 0), 200);
  CUtByteBlock sized(4);
  ASSERT_NE(CUtByteBlock::GetArray(&sized), nullptr);
  // Allocating by size alone provides an array but leaves the block's length at 0; the length
  // becomes 2 once Allocate is given a source below.
  EXPECT_EQ(sized.length, 0);
  CUtByteBlock zero(0);
  EXPECT_EQ(zero.array, nullptr);
  CUtByteArray empty(0);
  CUtByteBlock fromEmpty(empty);
  EXPECT_EQ(fromEmpty.array, nullptr);
  sized.Allocate(2, &a);
  EXPECT_EQ(sized.length, 2);
  EXPECT_EQ(CUtByteArray::GetAt(sized.array, 0), 200);
  // Empties the array but not the object itself: a is a local that is still read afterwards.
  CUtByteArray::Free(&a);
  EXPECT_EQ(a.length, 0);
  EXPECT_EQ(a.data, nullptr);
  CUtByteArray::Free(nullptr);
  EXPECT_EQ(CUtByteBlock::GetArray(nullptr), nullptr);
}

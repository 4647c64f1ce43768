// The CGR stream reader: fixed and compact integers, floats, colours and
// strings in either byte order, and its one overflow failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>

#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrStream.h"
#include "reader/documents/C5PartInside.h"
#include "tests/TestSupport.h"

namespace {

using test::Bytes;

// The message of the exception a call throws, or "" when it throws none.
std::string Thrown(const std::function<void()>& call) {
  // CC5Exception is thrown as a pointer, so whoever catches it must delete it. An exception of
  // another type is not caught here and fails the test by itself.
  try {
    call();
  } catch (CC5Exception* x) {
    // Copied before the delete, because the text is read through x.
    std::string m = x->message;
    delete x;
    return m;
  }
  return "";
}

// One read on a fresh stream: the bytes, the byte order (0 big-endian, 1 little-endian), the
// offset to start from, and what must hold afterwards.
struct Row {
  const char* what;
  Bytes bytes;
  int order;
  std::uint32_t start;
  // Results are widened to 64 bits so that signed, unsigned and cast floating-point reads share
  // one column.
  std::function<std::int64_t(CC5CgrStream&)> read;
  std::int64_t value;        // the read's result (unless it fails)
  // Checked for failing rows too, since a failure need not leave the offset at the start:
  // SkipFloats(3) over 10 bytes passes two floats and stops at 8, while ReadShort at 2 of 3 stays
  // at 2.
  std::uint32_t offsetAfter; // the offset after the read, or after the failure
  bool fails;
};

// Copies the bits instead of casting the pointer, which would break the aliasing rules.
float Float(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

}  // namespace

// The stream's edge cases, one row each.
TEST(CgrStream, EdgeCases) {
  // The bytes 0, 0, 1, 2 are 0x00000102 = 258 with order 0 and 0x02010000 = 33619968 with order 1.
  // The three-byte reads give 0x010203 = 66051 in both orders. ReadVersion(false) takes 4 bytes
  // but wants a fifth to be there: 0xCA5B = 51803 gives 18 with five bytes and fails at offset 0
  // with four.
  const Row rows[] = {
      {"ReadInt big-endian", test::B({0, 0, 1, 2}), 0, 0, [](CC5CgrStream& s) { return s.ReadInt(); }, 258, 4, false},
      {"ReadInt little-endian", test::B({0, 0, 1, 2}), 1, 0, [](CC5CgrStream& s) { return s.ReadInt(); }, 33619968, 4,
       false},
      {"ReadCompactInt long form", test::B({0xFF, 0, 0, 0, 7}), 0, 0,
       [](CC5CgrStream& s) { return s.ReadCompactInt(); }, 7, 5, false},
      {"ReadCompactInt one byte", test::B({7}), 0, 0, [](CC5CgrStream& s) { return s.ReadCompactInt(); }, 7, 1, false},
      {"ReadVersion 51803", test::B({0, 0, 0xCA, 0x5B, 0}), 0, 0,
       [](CC5CgrStream& s) { return s.ReadVersion(false); }, 18, 4, false},
      {"ReadVersion with only 4 bytes left", test::B({0, 0, 0xCA, 0x5B}), 0, 0,
       [](CC5CgrStream& s) { return s.ReadVersion(false); }, 0, 0, true},
      {"ReadVersion compact, 4 bytes left", test::B({0x7F, 0, 0, 0}), 0, 0,
       [](CC5CgrStream& s) { return s.ReadVersion(true); }, 1, 1, false},
      {"ReadChar at the end reads a zero", test::B({1, 2, 3}), 0, 3, [](CC5CgrStream& s) { return s.ReadChar(); }, 0,
       4, false},
      {"ReadChar past the end fails", test::B({1, 2, 3}), 0, 4, [](CC5CgrStream& s) { return s.ReadChar(); }, 0, 4,
       true},
      {"ReadShort with one byte left", test::B({1, 2, 3}), 0, 2, [](CC5CgrStream& s) { return s.ReadShort(); }, 0, 2,
       true},
      {"Skip(10) at 5 of 12 moves one byte", Bytes(12, 0), 0, 5,
       [](CC5CgrStream& s) { return (s.Skip(10), s.GetOffset()); }, 6, 6, false},
      {"Skip(10) at 11 of 12 fails", Bytes(12, 0), 0, 11, [](CC5CgrStream& s) { return (s.Skip(10), 0); }, 0, 11,
       true},
      {"Skip(-1) at 5 moves back", Bytes(12, 0), 0, 5, [](CC5CgrStream& s) { return (s.Skip(-1), s.GetOffset()); },
       4, 4, false},
      {"ReadSizedUInt(3) big-endian data", test::B({1, 2, 3}), 0, 0,
       [](CC5CgrStream& s) { return s.ReadSizedUInt(3); }, 66051, 3, false},
      {"ReadSizedUInt(3) either order", test::B({1, 2, 3}), 1, 0,
       [](CC5CgrStream& s) { return s.ReadSizedUInt(3); }, 66051, 3, false},
      {"ReadSizedUInt(4) is a compact integer", test::B({9, 1}), 1, 0,
       [](CC5CgrStream& s) { return s.ReadSizedUInt(4); }, 9, 1, false},
      {"ReadUInt24", test::B({1, 2, 3}), 1, 0, [](CC5CgrStream& s) { return s.ReadUInt24(); }, 66051, 3, false},
      {"ReadRawShort ignores the order", test::B({1, 2}), 0, 0, [](CC5CgrStream& s) { return s.ReadRawShort(); },
       0x0201, 2, false},
      {"ReadBigEndianShort ignores the order", test::B({1, 2}), 1, 0,
       [](CC5CgrStream& s) { return s.ReadBigEndianShort(); }, 0x0102, 2, false},
      {"ReadFloat big-endian 1.0", test::B({0x3F, 0x80, 0, 0}), 0, 0,
       [](CC5CgrStream& s) { return static_cast<std::int64_t>(s.ReadFloat() * 8); }, 8, 4, false},
      {"ReadDouble little-endian 2.0", test::B({0, 0, 0, 0, 0, 0, 0, 0x40}), 1, 0,
       [](CC5CgrStream& s) { return static_cast<std::int64_t>(s.ReadDouble()); }, 2, 8, false},
      {"SkipFloats past the end", Bytes(10, 0), 1, 0, [](CC5CgrStream& s) { return (s.SkipFloats(3), 0); }, 0, 8,
       true},
      {"ReadIntArray of 2", test::B({0, 0, 0, 5, 0, 0, 0, 6}), 0, 0,
       [](CC5CgrStream& s) {
         // The array comes from malloc, so it is released with free, after the sum is taken. 5 *
         // 10 + 6 = 56 would become 65 if the elements were swapped.
         int* a = s.ReadIntArray(2);
         const std::int64_t v = a[0] * 10 + a[1];
         std::free(a);
         return v;
       },
       56, 8, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new stream per row, so a failure's status text cannot leak into the next row. It works on
    // its own copy, which ends in a zero byte; that byte is what ReadChar returns at offset 3 of
    // 3.
    CC5CgrStream s(row.bytes.data(), static_cast<std::uint32_t>(row.bytes.size()), row.order, 19, true, true,
                   nullptr);
    // Outside Thrown on purpose: a start beyond the data, such as 4 of 3, must be accepted here
    // and fail only at the read.
    s.SetOffset(row.start);
    std::int64_t value = 0;
    const std::string message = Thrown([&] { value = row.read(s); });
    if (row.fails) {
      // The thrown message carries the suffix " @ CGR Stream"; the status text kept in the stream
      // does not.
      EXPECT_EQ(message, "Offset Exceeded Length @ CGR Stream");
      EXPECT_STREQ(s.CopyStatus().GetText(), "Offset Exceeded Length");
    } else {
      EXPECT_EQ(message, "");
      EXPECT_EQ(value, row.value);
    }
    EXPECT_EQ(s.GetOffset(), row.offsetAfter);
  }
  EXPECT_EQ(Float(0x3F800000), 1.0f);
}

TEST(CgrStream, ColoursAndStrings) {
  const Bytes rgba = test::B({0x0A, 0x0B, 0x0C, 0x0D});
  // Order -1 means unset. For colours it must act like 1, so just order 0 keeps the bytes as
  // stored.
  for (int order : {0, 1, -1}) {
    CC5CgrStream s(rgba.data(), 4, order, 19, false, false, nullptr);
    int* c = s.ReadRGBA();
    if (order == 0)
      EXPECT_EQ((std::vector<int>{c[0], c[1], c[2], c[3]}), (std::vector<int>{10, 11, 12, 13}));
    else
      EXPECT_EQ((std::vector<int>{c[0], c[1], c[2], c[3]}), (std::vector<int>{13, 12, 11, 10})) << order;
    std::free(c);
    // ReadRGBA used up the four bytes, so the stream is rewound before the same colour is read as
    // bytes.
    s.SetOffset(0);
    unsigned char b[4];
    s.ReadColorBytes(b);
    EXPECT_EQ(b[0], order == 0 ? 0x0A : 0x0D);
  }
  // An unset order reverses colours but reads integers unswapped.
  CC5CgrStream unset(rgba.data(), 4, -1, 19, false, false, nullptr);
  // Unswapped means the host's own order: 0A 0B 0C 0D becomes 0x0D0C0B0A on a little-endian
  // machine, which this value relies on.
  EXPECT_EQ(unset.ReadInt(), 0x0D0C0B0A);

  const Bytes units = test::B({0, 'A', 0, 'B', 0, 'C'});
  CC5CgrStream u(units.data(), 6, 0, 19, false, false, nullptr);
  char* text = nullptr;
  // The 6 counts bytes, not characters: three two-byte units, high byte first, become three chars
  // and an ending zero.
  u.ReadUnicodeString(&text, 6);
  EXPECT_STREQ(text, "ABC");
  std::free(text);

  const Bytes counted = test::B({0, 0, 0, 3, 'x', 'y', 'z'});
  CC5CgrStream c(counted.data(), 7, 0, 19, false, false, nullptr);
  char* xyz = c.ReadCountedString();
  EXPECT_STREQ(xyz, "xyz");
  std::free(xyz);
  // The end of the data gives one zero byte to a byte-wise string.
  c.SetOffset(4);
  char* four = c.ReadFixedString(4);
  // Both strings are built with an explicit length of 4; a plain C-string comparison would stop at
  // the zero and never check it.
  EXPECT_EQ(std::string(four, 4), std::string("xyz\0", 4));
  std::free(four);
  c.SetOffset(4);
  char* block = nullptr;
  c.ReadString(&block, 3);
  EXPECT_STREQ(block, "xyz");
  std::free(block);
}

// Lengths and counts from damaged data fail before anything is allocated.
TEST(CgrStream, HugeCountsFailBeforeAllocating) {
  // The largest positive int, -1, the smallest int, and a small count that is still more than the
  // six bytes hold.
  for (std::uint32_t n : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 9u}) {
    SCOPED_TRACE(n);
    // Written high byte first to match order 0 below, so ReadCountedString finds n as its length
    // with just two characters behind it.
    Bytes b = {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
               static_cast<std::uint8_t>(n), 'a', 'b'};
    CC5CgrStream s(b.data(), static_cast<std::uint32_t>(b.size()), 0, 19, false, false, nullptr);
    char* text = nullptr;
    const std::string m = Thrown([&] { text = s.ReadCountedString(); });
    // The length is taken as signed: 0xFFFFFFFF is -1 and ends quietly after its four bytes, while
    // 9 asks for more than the two bytes left.
    if (static_cast<std::int32_t>(n) < 0) {
      EXPECT_EQ(m, "");  // a negative length gives no text and reads nothing more
      EXPECT_EQ(text, nullptr);
      EXPECT_EQ(s.GetOffset(), 4u);
    } else {
      EXPECT_EQ(m, "Offset Exceeded Length @ CGR Stream");
    }
    std::free(text);
    s.SetOffset(0);
    // Unlike the string reads, an array read also fails for negative counts. The free runs just
    // when no exception comes, so a missing failure would not leak as well.
    EXPECT_EQ(Thrown([&] { std::free(s.ReadIntArray(static_cast<int>(n))); }),
              "Offset Exceeded Length @ CGR Stream");
    s.SetOffset(4);
    char* out = nullptr;
    const std::string u = Thrown([&] { s.ReadUnicodeString(&out, static_cast<int>(n)); });
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(u, static_cast<std::int32_t>(n) < 0 ? "" : "Offset Exceeded Length @ CGR Stream");
    s.SetOffset(4);
    // Zero or negative counts skip nothing and do not fail; 9 floats would need 36 bytes where two
    // are left.
    EXPECT_EQ(Thrown([&] { s.SkipFloats(static_cast<int>(n)); }),
              static_cast<std::int32_t>(n) <= 0 ? "" : "Offset Exceeded Length @ CGR Stream");
  }
}

// A failing read sets the owning document's status to -1; ReadIntArray(0) is a
// format error that leaves the status text as it was; a Skip past the end
// makes the next read fail.
TEST(CgrStream, FailuresReachTheDocument) {
  // Declared before the streams that are given its address, so it outlives them.
  CC5PartInside part;
  const Bytes data(20, 1);
  part.SetCgrDocument(new CC5Cgr(data.data(), 20, 19, 1, &part));
  CC5CgrStream s(data.data(), 20, 1, 19, false, false, &part);
  // Gives the status a known text, so the check below can tell "left as it was" from "overwritten
  // by the overflow text".
  s.SetContext("ProcessTPSCont");
  EXPECT_EQ(Thrown([&] { std::free(s.ReadIntArray(0)); }), "Parsing Error while reading CGR Stream");
  EXPECT_STREQ(s.CopyStatus().GetText(), "ProcessTPSCont");
  EXPECT_EQ(part.GetCgrDocument()->GetStatus(), -1);
  CC5Cgr* out = nullptr;
  EXPECT_EQ(part.GetCgr(&out), -1);
  EXPECT_EQ(out, nullptr);

  // Cleared so that the -1 checked further down can come only from the second failure.
  part.GetCgrDocument()->SetStatus(0);
  s.SetOffset(3);
  // Moves one byte, from 3 to 4, and records the overflow without throwing. The next ReadUChar
  // then fails although 16 of the 20 bytes remain, so a caller learns of the bad skip one read
  // later.
  s.Skip(100);
  EXPECT_EQ(s.GetOffset(), 4u);
  EXPECT_STREQ(s.CopyStatus().GetText(), "Offset Exceeded Length");
  EXPECT_EQ(Thrown([&] { s.ReadUChar(); }), "Offset Exceeded Length @ CGR Stream");
  EXPECT_EQ(part.GetCgrDocument()->GetStatus(), -1);
  EXPECT_EQ(s.GetOffset(), 4u);

  // The scan stream's peek fails without touching the status.
  CC5CgrStream p(data.data(), 20, 1, 19, false, false, &part);
  // Offset 16 covers bytes 16 to 19, the last four; 17 would need byte 20.
  EXPECT_EQ(p.PeekBigEndianIntAt(16), 0x01010101);
  EXPECT_EQ(Thrown([&] { p.PeekBigEndianIntAt(17); }), "Offset Exceeded Length @ CGR Stream");
  EXPECT_STREQ(p.CopyStatus().GetText(), "");
}

TEST(CgrStream, CopyingStreamOwnsAZeroEndedCopy) {
  unsigned char bytes[3] = {5, 6, 7};
  CC5CgrStream s(bytes, 3, 0, 19, true, false, nullptr);
  // Changed after construction: the 5 still seen through GetBuffer proves that the stream does not
  // read the caller's array.
  bytes[0] = 9;
  EXPECT_EQ(s.GetBuffer()[0], 5);
  // Index 3 lies one past GetLength, and may be read here because the copy has the extra zero.
  EXPECT_EQ(s.GetBuffer()[3], 0);
  EXPECT_EQ(s.GetLength(), 3u);
  CC5CgrStream scan;
  EXPECT_EQ(scan.GetByteOrder(), -1);
  EXPECT_EQ(scan.GetLength(), 0u);
  EXPECT_EQ(Thrown([&] { scan.ReadInt(); }), "Offset Exceeded Length @ CGR Stream");
}

// A stream read in place whose next byte in the data is not 0 holds that byte
// back: every read, at every offset and in either byte order, gives what a
// copy ending in 0 gives, including the failures.
TEST(CgrStream, HeldBackLastByteReadsLikeACopy) {
  // Five bytes of the stream, then the next stream's first byte 0xEE.
  const unsigned char data[6] = {0x11, 0x22, 0xFF, 0x44, 0x55, 0xEE};
  // Results are turned into text so that reads of different types can be compared in one loop.
  // Strings are freed inside the lambda, and a null one becomes "null" so it differs from an empty
  // one.
  const std::function<std::string(CC5CgrStream&)> reads[] = {
      [](CC5CgrStream& s) { return std::to_string(s.ReadUChar()); },
      [](CC5CgrStream& s) { return std::to_string(s.ReadCompactInt()); },
      [](CC5CgrStream& s) { return std::to_string(s.ReadShort()); },
      [](CC5CgrStream& s) { return std::to_string(s.ReadRawShort()); },
      [](CC5CgrStream& s) { return std::to_string(s.ReadBigEndianShort()); },
      [](CC5CgrStream& s) { return std::to_string(s.ReadUInt24()); },
      [](CC5CgrStream& s) { return std::to_string(s.ReadSizedUInt(2)); },
      [](CC5CgrStream& s) { return std::to_string(s.ReadInt()); },
      [](CC5CgrStream& s) { return std::to_string(s.ReadDouble()); },
      [](CC5CgrStream& s) {
        unsigned char c[4];
        s.ReadColorBytes(c);
        return std::to_string(c[0] | c[1] << 8 | c[2] << 16 | c[3] << 24);
      },
      [](CC5CgrStream& s) {
        char* t = nullptr;
        s.ReadString(&t, 3);
        const std::string r = t != nullptr ? std::to_string(t[0]) + "," + std::to_string(t[1]) + "," +
                                                 std::to_string(t[2])
                                           : "null";
        std::free(t);
        return r;
      },
      [](CC5CgrStream& s) {
        char* t = s.ReadFixedString(2);
        const std::string r = t != nullptr ? std::to_string(t[0]) + "," + std::to_string(t[1]) : "null";
        std::free(t);
        return r;
      },
      [](CC5CgrStream& s) { return std::to_string(s.PeekBigEndianIntAt(s.GetOffset())); },
  };
  for (int order : {0, 1}) {
    // Offset 5 is the held-back byte, 6 the end and 7 beyond it, so reads that cross, touch or
    // start past the end are included.
    for (std::uint32_t start = 0; start <= 7; ++start) {
      for (std::size_t r = 0; r < std::size(reads); ++r) {
        SCOPED_TRACE(testing::Message() << "order " << order << " start " << start << " read " << r);
        CC5CgrStream copy(data, 5, order, 19, true, true, nullptr);
        // Reads all six bytes in place, 0xEE included. SetLastByteZero makes offset 5 read as 0
        // while the length stays 6 and the held length becomes 5.
        CC5CgrStream held(data, 6, order, 19, false, false, nullptr);
        held.SetLastByteZero();
        ASSERT_EQ(held.GetLength(), 6u);
        ASSERT_EQ(held.GetHeldLength(), 5u);
        // The copy of 5 bytes is read as a stream of 6: its byte 5 is the copy's 0.
        CC5CgrStream copyAsLong(copy.GetBuffer(), 6, order, 19, false, false, nullptr);
        copyAsLong.SetOffset(start);
        held.SetOffset(start);
        std::string a;
        std::string b;
        // A read that throws leaves its string empty, so the comparisons below hold for failures
        // too: same message, same empty result, same offset.
        const std::string ta = Thrown([&] { a = reads[r](copyAsLong); });
        const std::string tb = Thrown([&] { b = reads[r](held); });
        EXPECT_EQ(tb, ta);
        EXPECT_EQ(b, a);
        EXPECT_EQ(held.GetOffset(), copyAsLong.GetOffset());
      }
    }
  }
}

// The spec stream's readers over byte fixtures of the container encodings:
// compact integers of the four parameter sets at the ends of their ranges,
// reals, byte blocks, new strings and references with the string table, words
// in both byte orders, Latin-1 folding, and the range exception on every read
// past the end, with nothing allocated for a length the bytes cannot hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "catv5/reader/CUtByteArray.h"
#include "tests/reader/spec/SpecTestSupport.h"

using namespace spec_test;

namespace {

// One row gives the three arguments of ReadCompact, the encoded bytes in hex, the value expected
// and the cursor after the read. A row with a tag outside its set expects value 0 and one byte
// consumed.
struct CompactCase {
  int base, shortCount, longCount;
  const char* bytes;
  std::int32_t value;
  std::uint32_t consumed;
};

}  // namespace

TEST(CC5SpecStreamTest, CompactIntegersOfTheFourParameterSets) {
  // The lead byte picks the form. At base a little-endian word follows; from base + 1 to base +
  // shortCount - 1 the value is lead - base - 1; the next longCount leads take a second byte as
  // the low part. With 128, 81, 20 the lead D0 (208) gives 208 - 129 = 79, and E4 FF gives (228 -
  // 209) * 256 + 255 = 5119. E5 (229) is the first lead past the set.
  const CompactCase cases[] = {
      // integers, counts, tags
      {128, 81, 20, "81", 0, 1},
      {128, 81, 20, "82", 1, 1},
      {128, 81, 20, "D0", 79, 1},
      {128, 81, 20, "D1 00", 0, 2},
      {128, 81, 20, "D1 05", 5, 2},
      {128, 81, 20, "D1 50", 80, 2},
      {128, 81, 20, "E4 FF", 5119, 2},
      {128, 81, 20, "80 78 56 34 12", 0x12345678, 5},
      {128, 81, 20, "80 FF FF FF FF", -1, 5},
      {128, 81, 20, "7F", 0, 1},
      {128, 81, 20, "E5", 0, 1},
      {128, 81, 20, "00", 0, 1},
      {128, 81, 20, "FF", 0, 1},
      // byte-block lengths
      {229, 24, 0, "E5 10 00 00 00", 16, 5},
      {229, 24, 0, "E6", 0, 1},
      {229, 24, 0, "FC", 22, 1},
      {229, 24, 0, "FD", 0, 1},
      {229, 24, 0, "E4", 0, 1},
      // lengths of new strings
      {0, 50, 0, "00 2C 01 00 00", 300, 5},
      {0, 50, 0, "01", 0, 1},
      {0, 50, 0, "31", 48, 1},
      {0, 50, 0, "32", 0, 1},
      // string references
      {50, 204, 0, "32 E8 03 00 00", 1000, 5},
      {50, 204, 0, "33", 0, 1},
      {50, 204, 0, "34", 1, 1},
      {50, 204, 0, "FD", 202, 1},
      {50, 204, 0, "FE", 0, 1},
      {50, 204, 0, "31", 0, 1},
  };
  for (const CompactCase& c : cases) {
    SCOPED_TRACE(c.bytes);
    // The extra AA keeps a byte available after each encoding, so a read that takes one byte too
    // many shows up in the position check instead of throwing.
    StreamFixture f(Cat({Hex(c.bytes), Hex("AA")}));
    EXPECT_EQ(f.stream.ReadCompact(c.base, c.shortCount, c.longCount), c.value);
    EXPECT_EQ(f.stream.GetPosition(), c.consumed);
  }
}

TEST(CC5SpecStreamTest, RealsByLeadByte) {
  // E6 announces an eight-byte little-endian double, so 00 .. F8 3F is 0x3FF8000000000000, or 1.5.
  // E7, E8 and E9 stand for 1, 0 and -1 with no payload, and the other leads tried here read as 0
  // after one byte.
  const struct {
    const char* bytes;
    double value;
    std::uint32_t consumed;
  } cases[] = {
      {"E6 00 00 00 00 00 00 F8 3F", 1.5, 9},
      {"E6 00 00 00 00 00 00 00 C0", -2.0, 9},
      {"E7", 1.0, 1},
      {"E8", 0.0, 1},
      {"E9", -1.0, 1},
      {"81", 0.0, 1},
      {"FF", 0.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    StreamFixture f(Hex(c.bytes));
    // Exact comparison is sound here because each expected value is exactly representable in
    // binary.
    EXPECT_EQ(f.stream.ReadReal(), c.value);
    EXPECT_EQ(f.stream.GetPosition(), c.consumed);
  }
  // With no stream there is no cursor to move or range to check; the static overload answers with
  // a fixed value instead of throwing.
  EXPECT_EQ(CC5SpecStream::ReadReal(nullptr), -1e38);
}

TEST(CC5SpecStreamTest, ByteBlocks) {
  // The lead follows the 229, 24, 0 set: FC (252) means 252 - 230 = 22 bytes, and E5 is followed
  // by a word length. Leads outside the set, such as 81 and FD, give an empty block.
  const struct {
    const char* bytes;
    int length;
    std::uint32_t consumed;
  } cases[] = {
      {"E6", 0, 1},
      {"E7 11", 1, 2},
      {"FC 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15", 22, 23},
      {"E5 03 00 00 00 0A 0B 0C", 3, 8},
      {"81", 0, 1},
      {"FD", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    StreamFixture f(Hex(c.bytes));
    CUtByteArray* block = f.stream.ReadByteBlock();
    // An empty block is still an object; the null result belongs to the null stream alone. The
    // assertion also stops the test before a null block is used.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(CUtByteArray::GetLength(block), c.length);
    // consumed - length is the size of the header, so it is the offset of the first payload byte:
    // 8 - 3 = 5 for the word form, 23 - 22 = 1 for the one-byte form.
    for (int i = 0; i < c.length; ++i) EXPECT_EQ(CUtByteArray::GetAt(block, i), f.bytes[c.consumed - c.length + i]);
    EXPECT_EQ(f.stream.GetPosition(), c.consumed);
    // ReadByteBlock hands the block over to the caller, who deletes it.
    delete block;
    // In place: the same length, pointing at the same bytes of the buffer.
    f.stream.SetPosition(0);
    const unsigned char* in = nullptr;
    EXPECT_EQ(f.stream.ReadByteBlockInPlace(&in), c.length);
    // This holds for empty blocks too: the pointer then stands just after the header, which for a
    // lone E6 is the end of the buffer.
    EXPECT_EQ(in, f.stream.GetData() + (c.consumed - c.length));
    EXPECT_EQ(f.stream.GetPosition(), c.consumed);
    f.stream.SetPosition(0);
    // Skipping must land where both reading forms land, or whatever is decoded after a skipped
    // block would start at the wrong byte.
    f.stream.SkipByteBlock();
    EXPECT_EQ(f.stream.GetPosition(), c.consumed);
  }
  EXPECT_EQ(CC5SpecStream::ReadByteBlock(nullptr), nullptr);
}

TEST(CC5SpecStreamTest, NewStringsAndReferencesWithTheStringTable) {
  // One lead byte tells the two kinds apart: 00 to 31 open a new string, 32 to FD a reference
  // whose number is lead - 0x33. Entries count from 1, so 34 names "Pad" and 36 names entry 3,
  // which two strings do not reach.
  StreamFixture f(Cat({NewString("Pad"), NewString("Pocket"), Hex("34 35 33 36 FE FF")}));
  EXPECT_STREQ(f.stream.ReadString(), "Pad");
  EXPECT_STREQ(f.stream.ReadString(), "Pocket");
  EXPECT_EQ(f.stream.GetStringCount(), 2);
  const char* first = f.stream.GetStringAt(1);
  // Both sides are char pointers, so this compares addresses: a reference returns the table's own
  // text, not a fresh copy.
  EXPECT_EQ(f.stream.ReadString(), first);           // 0x34: entry 1
  EXPECT_STREQ(f.stream.ReadString(), "Pocket");     // 0x35: entry 2
  EXPECT_EQ(f.stream.ReadString(), nullptr);         // 0x33: reference 0
  EXPECT_EQ(f.stream.ReadString(), nullptr);         // 0x36: past the table
  EXPECT_EQ(f.stream.ReadString(), nullptr);         // 0xFE
  EXPECT_EQ(f.stream.ReadString(), nullptr);         // 0xFF
  EXPECT_EQ(f.stream.GetRemaining(), 0u);
  // References, resolved or not, add nothing to the table; otherwise later numbers would shift.
  EXPECT_EQ(f.stream.GetStringCount(), 2);

  // The long forms: a new string with a word length, a reference with a word number.
  StreamFixture g(Cat({Hex("00 02 00 00 00"), Hex("4142"), Hex("32 01 00 00 00 FD")}));
  EXPECT_STREQ(g.stream.ReadString(), "AB");
  EXPECT_STREQ(g.stream.ReadString(), "AB");
  EXPECT_EQ(g.stream.ReadString(), nullptr);  // 0xFD names entry 202
  g.stream.ClearStringTable();
  EXPECT_EQ(g.stream.GetStringCount(), 0);
  // A null stream reads as an empty text, unlike a reference that resolves to nothing, which reads
  // as nullptr.
  EXPECT_STREQ(CC5SpecStream::ReadString(nullptr), "");
}

TEST(CC5SpecStreamTest, EmptyStringsEnterTheTableFromVersion28) {
  // 27 and 28 stand on either side of the change; 12 and 35 show that the rule holds further out.
  for (int version : {12, 27, 28, 35}) {
    SCOPED_TRACE(version);
    // The same two references resolve differently. With the empty entry stored, X is number 2 and
    // 34 35 reads "" then X; without it X is number 1, so 34 reads X and 35 is past the table.
    StreamFixture f(Cat({Hex("01"), NewString("X"), Hex("34 35")}), version);
    const char* empty = f.stream.ReadString();
    // The empty text is a real pointer in both cases, even where no entry is made for it.
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(f.stream.GetStringCount(), version >= 28 ? 1 : 0);
    EXPECT_STREQ(f.stream.ReadString(), "X");
    // References count the empty entry only where it entered the table.
    if (version >= 28) {
      EXPECT_STREQ(f.stream.ReadString(), "");
      EXPECT_STREQ(f.stream.ReadString(), "X");
    } else {
      EXPECT_STREQ(f.stream.ReadString(), "X");
      EXPECT_EQ(f.stream.ReadString(), nullptr);
    }
  }
}

TEST(CC5SpecStreamTest, Latin1FoldingFollowsTheContextOption) {
  // With the option on, C2 is dropped and its follower kept, while C3 is dropped and its follower
  // raised by 0x40: C3 A9 becomes A9 + 40 = E9. A closing C3 meets the terminator 00 and yields
  // 40.
  const struct {
    const char* text;
    const char* off;
    const char* on;
  } cases[] = {
      {"43 C3 A9", "43 C3 A9", "43 E9"},
      {"C2 B0 43", "C2 B0 43", "B0 43"},
      {"41 C3", "41 C3", "41 40"},      // a last C3 pairs with the terminator
      {"41 C2 42", "41 C2 42", "41 42"},
      {"E2 82 AC", "E2 82 AC", "E2 82 AC"},  // other sequences stay
  };
  for (const auto& c : cases) {
    for (int option : {0, 1}) {
      SCOPED_TRACE(std::string(c.text) + (option ? " on" : " off"));
      const Bytes text = Hex(c.text);
      // The prefix is length + 1 and counts the bytes as stored, before folding: 43 C3 A9 gets 04
      // although it folds to two characters.
      Bytes stored{static_cast<std::uint8_t>(text.size() + 1)};
      stored.insert(stored.end(), text.begin(), text.end());
      StreamFixture f(stored);
      // The option has to be set before ReadString, since the text is folded while it is read.
      f.context.ReadOption11 = option;
      const char* read = f.stream.ReadString();
      ASSERT_NE(read, nullptr);
      const Bytes want = Hex(option ? c.on : c.off);
      // strlen gives the length after folding, so the terminator must have moved down with the
      // shortened text.
      EXPECT_EQ(Bytes(read, read + std::strlen(read)), want);
      // The table holds the folded text itself, so later references see the same characters.
      EXPECT_EQ(f.stream.GetStringAt(1), read);
    }
  }
}

TEST(CC5SpecStreamTest, WordsInTheDeclaredByteOrder) {
  // Only 1 reads the words as they are stored here; 0, 2 and -1 all take the swapped path, so an
  // unexpected order value counts as not 1.
  for (int order : {1, 0, 2, -1}) {
    SCOPED_TRACE(order);
    // The fourteen bytes are a word of four, a word of two and the eight bytes of 1.0 in
    // little-endian order.
    StreamFixture f(Hex("01 02 03 04 01 02 00 00 00 00 00 00 F0 3F"), 28, kCC5PartContainer, order);
    const bool stored = order == 1;
    EXPECT_EQ(f.stream.ReadWord32(), stored ? 0x04030201u : 0x01020304u);
    EXPECT_EQ(f.stream.ReadWord16(), stored ? 0x0201u : 0x0102u);
    const double d = f.stream.ReadDouble();
    if (stored) {
      EXPECT_EQ(d, 1.0);
    } else {
      // Just a difference is asserted; the exact value of the reordered double is left open.
      EXPECT_NE(d, 1.0);
    }
    EXPECT_EQ(f.stream.GetRemaining(), 0u);
  }
  EXPECT_EQ(CC5SpecStream::SwapWord32(0x01020304u), 0x04030201u);
}

TEST(CC5SpecStreamTest, FixedAndShortStringsStayOutOfTheTable) {
  // Three layouts in a row: three bare characters, a count byte 02 with its two characters, and
  // one byte stepped over before two characters. The count here is the plain length, without the +
  // 1 of table strings.
  StreamFixture f(Hex("41 42 43 02 58 59 00 5A 5A"));
  char* fixed = f.stream.ReadFixedString(3);
  EXPECT_STREQ(fixed, "ABC");
  char* shortText = f.stream.ReadShortString();
  EXPECT_STREQ(shortText, "XY");
  char* after = f.stream.ReadStringAfterByte(2);
  EXPECT_STREQ(after, "ZZ");
  EXPECT_EQ(f.stream.GetStringCount(), 0);
  // These texts belong to the caller and are released with free, not delete; the stream keeps no
  // entry for them.
  std::free(fixed);
  std::free(shortText);
  std::free(after);
}

TEST(CC5SpecStreamTest, EveryReadPastTheEndThrowsTheRangeMessage) {
  const std::string message = "Out of buffer range @ Spec Stream";
  StreamFixture f(Hex("AA"));
  EXPECT_EQ(f.stream.ReadByte(), 0xAA);  // the last byte reads
  EXPECT_EQ(ThrownMessage([&] { f.stream.ReadByte(); }), message);
  EXPECT_EQ(f.stream.GetPosition(), 1u);  // the cursor stays where the read began

  // Most rows declare more than they hold: E8 asks for two bytes and has one, and string lead 05
  // asks for four and has two. Two rows differ: a negative count, and a target array of two for
  // three available bytes, raise the same message. The lambdas capture nothing, so they convert to
  // plain function pointers.
  const struct {
    const char* name;
    const char* bytes;
    void (*read)(CC5SpecStream&);
  } cases[] = {
      {"ReadWord16", "01", [](CC5SpecStream& s) { s.ReadWord16(); }},
      {"ReadWord32", "01 02 03", [](CC5SpecStream& s) { s.ReadWord32(); }},
      {"ReadDouble", "01 02 03 04 05 06 07", [](CC5SpecStream& s) { s.ReadDouble(); }},
      {"compact word", "80 01 02 03", [](CC5SpecStream& s) { s.ReadInt(); }},
      {"compact two bytes", "D1", [](CC5SpecStream& s) { s.ReadInt(); }},
      {"real", "E6 00 00", [](CC5SpecStream& s) { s.ReadReal(); }},
      {"byte block", "E8 01", [](CC5SpecStream& s) { delete s.ReadByteBlock(); }},
      {"byte block in place", "E8 01", [](CC5SpecStream& s) { const unsigned char* b; s.ReadByteBlockInPlace(&b); }},
      {"byte block skipped", "E8 01", [](CC5SpecStream& s) { s.SkipByteBlock(); }},
      {"string", "05 41 42", [](CC5SpecStream& s) { s.ReadString(); }},
      {"reference word", "32 01", [](CC5SpecStream& s) { s.ReadString(); }},
      {"fixed string", "41", [](CC5SpecStream& s) { std::free(s.ReadFixedString(2)); }},
      {"short string", "03 41", [](CC5SpecStream& s) { std::free(s.ReadShortString()); }},
      {"ReadBytes", "01 02", [](CC5SpecStream& s) { unsigned char b[4]; s.ReadBytes(b, 3); }},
      {"ReadBytes negative", "01 02", [](CC5SpecStream& s) { unsigned char b[4]; s.ReadBytes(b, -1); }},
      {"ReadBytesInto", "01 02", [](CC5SpecStream& s) { CUtByteArray a(4); s.ReadBytesInto(&a, 3); }},
      {"ReadBytesInto small array", "01 02 03", [](CC5SpecStream& s) { CUtByteArray a(2); s.ReadBytesInto(&a, 3); }},
      {"empty stream", "", [](CC5SpecStream& s) { s.ReadByte(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StreamFixture g(Hex(c.bytes));
    EXPECT_EQ(ThrownMessage([&] { c.read(g.stream); }), message);
  }
}

// File values that would move the cursor out of the bytes are refused.
TEST(CC5SpecStreamTest, SeeksOutsideTheBytesThrow) {
  const std::string message = "Out of buffer range @ Spec Stream";
  StreamFixture f(Hex("01 02 03 04"));
  // A position equal to the length is valid and means the end; the first refused value is one
  // more.
  f.stream.SetPosition(4);
  EXPECT_EQ(f.stream.GetRemaining(), 0u);
  EXPECT_EQ(ThrownMessage([&] { f.stream.SetPosition(5); }), message);
  EXPECT_EQ(ThrownMessage([&] { f.stream.SetPosition(0xFFFFFFFFu); }), message);
  // A refused seek leaves the cursor where it was, which the Skip calls below rely on.
  EXPECT_EQ(f.stream.GetPosition(), 4u);
  EXPECT_EQ(ThrownMessage([&] { f.stream.Skip(1); }), message);
  // The offset must stay 64 bits wide: cut to 32 bits it would be -1, and the cursor would move
  // from 4 to 3 without an exception.
  EXPECT_EQ(ThrownMessage([&] { f.stream.Skip(0xFFFFFFFFll); }), message);
  f.stream.Skip(-4);
  EXPECT_EQ(f.stream.GetPosition(), 0u);
  EXPECT_EQ(ThrownMessage([&] { f.stream.Skip(-1); }), message);
  // StepBack obeys the same lower bound as Skip(-1) when the cursor is at 0.
  EXPECT_EQ(ThrownMessage([&] { f.stream.StepBack(); }), message);
  f.stream.Skip(2);
  f.stream.StepBack();
  EXPECT_EQ(f.stream.GetPosition(), 1u);
  // PeekByte returns the byte under the cursor without advancing, so the position stays 1.
  EXPECT_EQ(f.stream.PeekByte(), 0x02);
  EXPECT_EQ(f.stream.GetPosition(), 1u);
}

// Lengths and counts of 0xFFFFFFFF, a string length that wraps and a 4 GiB
// block declared in ten bytes throw before anything of that size is allocated.
TEST(CC5SpecStreamTest, HugeLengthsThrowBeforeAnyAllocation) {
  const std::string message = "Out of buffer range @ Spec Stream";
  // The values sit at the edges of 32-bit arithmetic: 0xFFFFFFFF plus one for a terminator wraps
  // to 0, 0x7FFFFFFF plus one leaves the signed range, and 0x80000000 is negative when taken as
  // signed.
  const struct {
    const char* name;
    const char* bytes;
    void (*read)(CC5SpecStream&);
  } cases[] = {
      {"byte block 0xFFFFFFFF", "E5 FF FF FF FF 00 00 00 00 00", [](CC5SpecStream& s) { delete s.ReadByteBlock(); }},
      {"byte block 4 GiB - 2", "E5 FE FF FF FF 00 00 00 00 00", [](CC5SpecStream& s) { delete s.ReadByteBlock(); }},
      {"byte block 2 GiB", "E5 00 00 00 80 00 00 00 00 00", [](CC5SpecStream& s) { delete s.ReadByteBlock(); }},
      {"byte block skipped 0xFFFFFFFF", "E5 FF FF FF FF 00 00 00 00 00", [](CC5SpecStream& s) { s.SkipByteBlock(); }},
      {"byte block in place 2 GiB", "E5 00 00 00 80 00 00 00 00 00",
       [](CC5SpecStream& s) { const unsigned char* b; s.ReadByteBlockInPlace(&b); }},
      {"string length 0xFFFFFFFF", "00 FF FF FF FF 41 42 43", [](CC5SpecStream& s) { s.ReadString(); }},
      {"string length 0x7FFFFFFF", "00 FF FF FF 7F 41 42 43", [](CC5SpecStream& s) { s.ReadString(); }},
      {"fixed string 0xFFFFFFFF", "41 42", [](CC5SpecStream& s) { std::free(s.ReadFixedString(0xFFFFFFFFll)); }},
      {"ReadBytes 0xFFFFFFFF", "41 42", [](CC5SpecStream& s) { unsigned char b[2]; s.ReadBytes(b, 0xFFFFFFFFll); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StreamFixture f(Hex(c.bytes));
    // Measured after the fixture is built, so the stream and its bytes do not count towards the
    // difference.
    const std::size_t before = HeapInUse();
    EXPECT_EQ(ThrownMessage([&] { c.read(f.stream); }), message);
    // Nothing near the declared size was taken (the exception itself is small).
    EXPECT_LT(HeapInUse(), before + 65536);
    // A string that throws must not leave a partial entry, or the numbers of later ones would be
    // off.
    EXPECT_EQ(f.stream.GetStringCount(), 0);
  }
}

TEST(CC5SpecStreamTest, AttachingAndTheNullStreamAnswers) {
  V5FileContext context;
  CC5SpecStream s(&context);
  EXPECT_EQ(s.GetContainerKind(), kCC5NoContainer);
  EXPECT_EQ(s.GetStreamVersion(), 8);
  EXPECT_EQ(s.GetFileByteOrder(), 0);
  EXPECT_EQ(s.GetReleaseNumber(), 0);
  EXPECT_EQ(s.GetRemaining(), 0u);
  // A null buffer with a nonzero length is refused through the return value, not an exception.
  EXPECT_FALSE(s.SetBuffer(nullptr, 4, kCC5PartContainer));
  const unsigned char bytes[] = {0x81, 0x82};
  EXPECT_TRUE(s.SetBuffer(bytes, 2, kCC5AnnotationContainer));
  EXPECT_EQ(s.GetContainerKind(), kCC5AnnotationContainer);
  EXPECT_EQ(s.GetRemaining(), 2u);
  // This read also moves the cursor to 1, which gives the position check after the second
  // SetBuffer something to prove: attaching again starts from 0.
  EXPECT_EQ(s.ReadInt(), 0);
  EXPECT_TRUE(s.SetBuffer(bytes, 2, kCC5PartContainer));
  EXPECT_EQ(s.GetPosition(), 0u);
  // -1 lies outside 0 to 255, so it cannot be mistaken for a byte that was read.
  EXPECT_EQ(CC5SpecStream::ReadByte(nullptr), -1);
  EXPECT_EQ(CC5SpecStream::GetPosition(nullptr), 0x80000001u);
  EXPECT_EQ(CC5SpecStream::ReadCompact(nullptr, 128, 81, 20), static_cast<std::int32_t>(0x80000001u));
}

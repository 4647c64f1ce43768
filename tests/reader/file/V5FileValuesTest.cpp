/*
 * Feeds small byte arrays with known contents to the value helpers and checks both the decoded
 * numbers and the returned lengths. The readers and decoders answer the bytes consumed, or -1 when
 * the source is too short, so a caller can advance by the result once it has ruled out -1. A
 * context supplies the byte-swap flag, and most tests pair one context with the flag off and one
 * with it on. The expected numbers assume a little-endian host. Buffers are often reused within a
 * test, so the order of its steps matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/platform/PathHelpers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileValues.h"

namespace {

// The flag is set after V5FileInitContext, so the initialiser cannot overwrite the value a test
// asked for.
struct Ctx {
  V5FileContext c;
  explicit Ctx(int swap) {
    V5FileInitContext(&c, 0);
    c.SwapBytes = swap;
  }
};

}  // namespace

TEST(V5FileValuesTest, Int32ByteOrderModes) {
  const unsigned char b[4] = {0x01, 0x00, 0x00, 0x00};
  Ctx host(0), other(1);
  std::int32_t v = 0;
  EXPECT_EQ(V5FileReadInt32s(b, 1, &v, kV5OrderContext, 4, &host.c), 4);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(V5FileReadInt32s(b, 1, &v, kV5OrderContext, 4, &other.c), 4);
  EXPECT_EQ(v, 16777216);
  // Reversed order ignores the context flag: with the flag on the two do not cancel out, and both
  // contexts give 0x01000000 = 16777216.
  EXPECT_EQ(V5FileReadInt32s(b, 1, &v, kV5OrderReversed, 4, &host.c), 4);
  EXPECT_EQ(v, 16777216);
  EXPECT_EQ(V5FileReadInt32s(b, 1, &v, kV5OrderReversed, 4, &other.c), 4);
  EXPECT_EQ(v, 16777216);
  // Stored order ignores the flag too: the swapping context still reads 1.
  EXPECT_EQ(V5FileReadInt32s(b, 1, &v, kV5OrderStored, 4, &other.c), 4);
  EXPECT_EQ(v, 1);
}

TEST(V5FileValuesTest, ArrayReadersRefuseShortSources) {
  Ctx host(0);
  std::vector<unsigned char> bytes(24, 0);
  double d[3] = {7, 7, 7};
  // Two of the three doubles would fit in 23 bytes, but the size is tested for the whole array
  // before the first write.
  EXPECT_EQ(V5FileReadDoubles(bytes.data(), 3, d, kV5OrderStored, 23, &host.c), -1);
  EXPECT_EQ(d[0], 7.0);  // nothing written
  EXPECT_EQ(V5FileReadDoubles(bytes.data(), 3, d, kV5OrderStored, 24, &host.c), 24);
  EXPECT_EQ(d[2], 0.0);
  EXPECT_EQ(V5FileReadDoubles(bytes.data(), 0, d, kV5OrderStored, 0, &host.c), 0);
  // A count whose byte product would overflow does not pass the size test.
  std::int16_t s[1];
  // 0x7FFFFFFF shorts are 0xFFFFFFFE bytes, which is -2 as a signed 32-bit number and would pass a
  // signed comparison with 24.
  EXPECT_EQ(V5FileReadInt16s(bytes.data(), 0x7FFFFFFF, s, kV5OrderStored, 24, &host.c), -1);
  // 2^28 doubles are 2 GiB: a byte count no int result can give, refused before any read.
  d[0] = 7;
  // SIZE_MAX as the source size rules out a refusal for shortness, which leaves the range of the
  // result as the reason.
  EXPECT_EQ(V5FileReadDoubles(bytes.data(), 1 << 28, d, kV5OrderStored, SIZE_MAX, &host.c), -1);
  EXPECT_EQ(d[0], 7.0);
  float f[2];
  EXPECT_EQ(V5FileReadFloats(bytes.data(), 2, f, kV5OrderStored, 7, &host.c), -1);
  const unsigned char two[2] = {0x12, 0x34};
  EXPECT_EQ(V5FileReadInt16s(two, 1, s, kV5OrderReversed, 2, &host.c), 2);
  EXPECT_EQ(s[0], 0x1234);
}

// The expected values fit one rule. The low two bits give the sign: 00 means n, 10 means -(n + 1).
// The upper six bits are n itself, or for 1 to 4 the number of bytes that follow and hold n. So
// 0xFC is 63, 0x16 is -(5 + 1) = -6, and 0x06 0x00 is -(0 + 1) = -1.
TEST(V5FileValuesTest, CompactIntegers) {
  Ctx host(0), other(1);
  std::int32_t v = 12345;
  const unsigned char b00[] = {0x00}, b02[] = {0x02}, bFC[] = {0xFC}, b04[] = {0x04, 0xFF}, b06[] = {0x06, 0x00},
                      b16[] = {0x16};
  EXPECT_EQ(V5FileDecodeCompactInt(b00, &v, 1, &host.c), 1);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(V5FileDecodeCompactInt(b02, &v, 1, &host.c), 1);
  EXPECT_EQ(v, -1);
  EXPECT_EQ(V5FileDecodeCompactInt(bFC, &v, 1, &host.c), 1);
  EXPECT_EQ(v, 63);
  EXPECT_EQ(V5FileDecodeCompactInt(b04, &v, 2, &host.c), 2);
  EXPECT_EQ(v, 255);
  EXPECT_EQ(V5FileDecodeCompactInt(b06, &v, 2, &host.c), 2);
  EXPECT_EQ(v, -1);
  EXPECT_EQ(V5FileDecodeCompactInt(b16, &v, 1, &host.c), 1);
  EXPECT_EQ(v, -6);
  const unsigned char b0C[] = {0x0C, 0x01, 0x02, 0x03};
  EXPECT_EQ(V5FileDecodeCompactInt(b0C, &v, 4, &host.c), 4);
  EXPECT_EQ(v, 0x030201);
  // The three-byte form reads low byte first under either context; of the forms tried with both,
  // the four-byte one alone follows the swap flag.
  EXPECT_EQ(V5FileDecodeCompactInt(b0C, &v, 4, &other.c), 4);
  EXPECT_EQ(v, 0x030201);
  const unsigned char b10[] = {0x10, 0x01, 0x02, 0x03, 0x04};
  EXPECT_EQ(V5FileDecodeCompactInt(b10, &v, 5, &host.c), 5);
  EXPECT_EQ(v, 0x04030201);
  EXPECT_EQ(V5FileDecodeCompactInt(b10, &v, 5, &other.c), 5);
  EXPECT_EQ(v, 0x01020304);
  const unsigned char b08[] = {0x08, 0x34, 0x12};
  EXPECT_EQ(V5FileDecodeCompactInt(b08, &v, 3, &host.c), 3);
  EXPECT_EQ(v, 0x1234);
  v = 777;
  EXPECT_EQ(V5FileDecodeCompactInt(b04, &v, 1, &host.c), -1);
  EXPECT_EQ(v, 777);  // left unset
  // The lead byte counts towards the size: four payload bytes need a source of five.
  EXPECT_EQ(V5FileDecodeCompactInt(b10, &v, 4, &host.c), -1);
  EXPECT_EQ(V5FileDecodeCompactInt(b00, &v, 0, &host.c), -1);
}

TEST(V5FileValuesTest, CompactShorts) {
  Ctx host(0);
  std::uint16_t v = 0;
  // Both longer forms fit the payload plus 0x0300, kept to 16 bits: 5 + 768 = 773, and 0xFFFF +
  // 0x0300 wraps to 0x02FF.
  const unsigned char b34[] = {0x34, 0x05};
  EXPECT_EQ(V5FileDecodeCompactShort(b34, &v, 2, &host.c), 2);
  EXPECT_EQ(v, 773);
  const unsigned char b38[] = {0x38, 0xFF, 0xFF};
  EXPECT_EQ(V5FileDecodeCompactShort(b38, &v, 3, &host.c), 3);
  EXPECT_EQ(v, 0x02FF);
  // Here 0x0C is the value 3 in one byte, whereas the integer decoder takes it as a lead byte with
  // three more to follow. The two encodings are not interchangeable.
  const unsigned char b0C[] = {0x0C};
  EXPECT_EQ(V5FileDecodeCompactShort(b0C, &v, 1, &host.c), 1);
  EXPECT_EQ(v, 3);
  const unsigned char b02[] = {0x02};
  EXPECT_EQ(V5FileDecodeCompactShort(b02, &v, 1, &host.c), 1);
  EXPECT_EQ(v, 0xFFFF);
  EXPECT_EQ(V5FileDecodeCompactShort(b38, &v, 2, &host.c), -1);
  EXPECT_EQ(V5FileDecodeCompactShort(b34, &v, 1, &host.c), -1);
  EXPECT_EQ(V5FileDecodeCompactShort(b34, &v, 0, &host.c), -1);
}

TEST(V5FileValuesTest, CopyCompareAndSwap) {
  unsigned char dest[4] = {9, 9, 9, 9};
  const unsigned char src[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(V5FileCopyBytes(dest, 4, src, 6, 4), 0);
  EXPECT_EQ(dest[3], 4);
  EXPECT_EQ(V5FileCopyBytes(dest, 4, src, 3, 4), -1);
  EXPECT_EQ(V5FileCopyBytes(nullptr, 4, src, 6, 4), -1);
  EXPECT_EQ(V5FileCopyBytes(dest, 4, src, 6, 5), -1);
  // The good copy left 1 here, so the zero comes from a refused call: a failure wipes the
  // destination and does not keep the old bytes.
  EXPECT_EQ(dest[0], 0);  // cleared
  std::memset(dest, 9, 4);
  EXPECT_EQ(V5FileCopyBytes(dest, 4, nullptr, 6, 2), -1);
  EXPECT_EQ(dest[1], 0);

  EXPECT_EQ(V5FileCompareNames("Data", "Data"), 0);
  // Unequal names give 1 even though "Data" sorts before "Date", so the result cannot be used for
  // ordering as with strcmp.
  EXPECT_EQ(V5FileCompareNames("Data", "Date"), 1);
  EXPECT_EQ(V5FileCompareNames(nullptr, "Data"), static_cast<int>(0x80000001u));

  std::uint64_t q = 0x0102030405060708ull;
  EXPECT_EQ(V5FileSwapBytes64(&q, 1), 0);
  EXPECT_EQ(q, 0x0807060504030201ull);
  std::uint32_t w[2] = {0x01020304u, 0xA0B0C0D0u};
  V5FileSwapBytes32(w, 2);
  EXPECT_EQ(w[0], 0x04030201u);
  EXPECT_EQ(w[1], 0xD0C0B0A0u);
  std::uint16_t h = 0x1234;
  V5FileSwapBytes16(&h, 1);
  EXPECT_EQ(h, 0x3412);
  Ctx host(0), other(1);
  EXPECT_EQ(V5FileSwap16IfNeeded(&h, 1, &host.c), 0);
  EXPECT_EQ(h, 0x3412);
  V5FileSwap16IfNeeded(&h, 1, &other.c);
  EXPECT_EQ(h, 0x1234);
  // A count of 1 restores w[0] and leaves w[1] swapped.
  V5FileSwap32IfNeeded(w, 1, &other.c);
  EXPECT_EQ(w[0], 0x01020304u);
  V5FileSwap64IfNeeded(&q, 1, &other.c);
  EXPECT_EQ(q, 0x0102030405060708ull);

  std::uint32_t pair[2];
  const unsigned char eight[8] = {1, 0, 0, 0, 2, 0, 0, 0};
  EXPECT_EQ(V5FileReadOrderedPair(eight, 8, pair, &host.c), 8);
  EXPECT_EQ(pair[0], 1u);
  EXPECT_EQ(pair[1], 2u);
  // Swapping reverses the eight bytes as one unit, so the two words also change places: 2 comes
  // first, as 0x02000000.
  EXPECT_EQ(V5FileReadOrderedPair(eight, 8, pair, &other.c), 8);
  EXPECT_EQ(pair[0], 0x02000000u);
  EXPECT_EQ(pair[1], 0x01000000u);
  EXPECT_EQ(V5FileHostOrder32(w, 2), 0);
  EXPECT_EQ(w[0], 0x01020304u);
}

TEST(V5FileValuesTest, Texts) {
  // The vector holds no terminator. The length stops at 40000, five units before the end of the
  // buffer.
  std::vector<char16_t> long_text(40005, u'a');
  EXPECT_EQ(V5FileWideLength(long_text.data()), 40000);
  EXPECT_EQ(V5FileWideLength(u"Data"), 4);
  EXPECT_EQ(V5FileWideLengthBounded(long_text.data(), 7), 7);

  char* narrow = nullptr;
  // U+0103 is cut to its low byte 0x03, and the result counts one character per unit: 1 + 8 = 9.
  // The caller frees the text.
  EXPECT_EQ(V5FileNarrowName(u"\u0103GesToler", &narrow), 9);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(narrow[0], '\x03');
  EXPECT_STREQ(narrow + 1, "GesToler");
  std::free(narrow);

  // A high surrogate with no partner has no UTF-8 form, so the whole text is refused.
  const char16_t d800[] = {u'a', 0xD800, 0};
  EXPECT_EQ(V5FileUtf8Length(d800), -1);
  EXPECT_EQ(V5FileUtf8Length(u"abc"), 3);
  EXPECT_EQ(V5FileUtf8Length(u"\u00E9"), 2);
  EXPECT_EQ(V5FileUtf8Length(u"\u20AC"), 3);
  const char16_t fffe[] = {0xFFFE, 0};
  EXPECT_EQ(V5FileUtf8Length(fffe), -1);
  EXPECT_EQ(V5FileUtf8Length(nullptr), -1);

  char16_t* wide = nullptr;
  EXPECT_EQ(V5FileDecodeUtf8("a\xC3\xA9\xE2\x82\xAC", &wide), 3);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide[0], u'a');
  EXPECT_EQ(wide[1], 0x00E9);
  EXPECT_EQ(wide[2], 0x20AC);
  EXPECT_EQ(wide[3], 0);
  std::free(wide);
  // Empty text still allocates a terminator, so a result of 0 leaves a buffer to free.
  EXPECT_EQ(V5FileDecodeUtf8("", &wide), 0);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide[0], 0);
  std::free(wide);
  char16_t* untouched = nullptr;
  // A four-byte sequence lies beyond U+FFFF and would need two units; C0 80 below is an overlong
  // form of U+0000. Both leave the pointer alone, so there is nothing to free.
  EXPECT_EQ(V5FileDecodeUtf8("\xF0\x9F\x98\x80", &untouched), -1);
  EXPECT_EQ(untouched, nullptr);
  EXPECT_EQ(V5FileDecodeUtf8("\xC0\x80", &untouched), -1);
  EXPECT_EQ(untouched, nullptr);
}

TEST(V5FileValuesTest, FormatMessageIsBounded) {
  EXPECT_STREQ(V5FileFormatMessage("%s-%d", "a", 5), "a-5");
  const std::string big(1000, 'x');
  const char* text = V5FileFormatMessage("%s", big.c_str());
  EXPECT_EQ(std::strlen(text), 255u);
}

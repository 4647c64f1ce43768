#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "reader/file/CgmCursor.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileValues.h"

using catv5::reader::CgmCursor;

namespace {

V5FileContext ContextAt(int level, int swap) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  c.CgmLevel = level;
  c.SwapBytes = swap;
  return c;
}

}  // namespace

// The bit table the attach reads agrees with the type list for every type,
// the negative and the out-of-range ones included.
TEST(CgmCursorReadsTest, CarvesArraysBitsAgreeWithTheTypeList) {
  for (int type = -3; type < 1100; ++type) EXPECT_EQ(CgmCarvesArraysFast(type), CgmCarvesArrays(type)) << type;
}

// Short at the compact levels: every lead byte with every length agrees
// with V5FileDecodeCompactShort, value and bytes used, in both byte orders;
// a short source consumes nothing.
TEST(CgmCursorReadsTest, CompactShortsAgreeWithTheValueDecoder) {
  for (int swap = 0; swap < 2; ++swap) {
    V5FileContext c = ContextAt(24, swap);
    for (int lead = 0; lead < 256; ++lead) {
      for (const unsigned char second : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        const unsigned char bytes[4] = {static_cast<unsigned char>(lead), second, 0xA5, 0x3C};
        for (std::size_t length = 0; length <= 4; ++length) {
          std::uint16_t expected = 0;
          const int used = length > 0 ? V5FileDecodeCompactShort(bytes, &expected, length, &c) : -1;
          CgmCursor in(bytes, length, &c);
          std::uint16_t value = 0;
          ASSERT_EQ(in.Short(&value), used > 0) << lead << " " << length;
          if (used > 0) {
            EXPECT_EQ(value, expected) << lead << " " << int(second) << " " << length;
            EXPECT_EQ(in.Position(), std::size_t(used)) << lead << " " << length;
          } else {
            EXPECT_EQ(in.Position(), 0u);
          }
        }
      }
    }
  }
}

// Compact and CompactOrdered: every lead byte with every length agrees with
// V5FileDecodeCompactInt, value and bytes used, in both byte orders; a short
// source consumes nothing.
TEST(CgmCursorReadsTest, CompactIntegersAgreeWithTheValueDecoder) {
  for (int swap = 0; swap < 2; ++swap) {
    V5FileContext c = ContextAt(24, swap);
    for (int lead = 0; lead < 256; ++lead) {
      for (const unsigned char second : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        const unsigned char bytes[6] = {static_cast<unsigned char>(lead), second, 0xA5, 0x3C, 0x81, 0x42};
        for (std::size_t length = 0; length <= 6; ++length) {
          std::int32_t expected = 0;
          const int used = length > 0 ? V5FileDecodeCompactInt(bytes, &expected, length, &c) : -1;
          for (const bool ordered : {false, true}) {
            CgmCursor in(bytes, length, &c);
            std::int32_t value = 0;
            const bool read = ordered ? in.CompactOrdered(&value, swap != 0) : in.Compact(&value, &c);
            ASSERT_EQ(read, used > 0) << lead << " " << length;
            if (used > 0) {
              EXPECT_EQ(value, expected) << lead << " " << int(second) << " " << length;
              EXPECT_EQ(in.Position(), std::size_t(used)) << lead << " " << length;
            } else {
              EXPECT_EQ(in.Position(), 0u);
            }
          }
        }
      }
    }
  }
}

// FixedDoubles reads what Doubles reads, in both byte orders, and refuses a
// source one byte short without consuming it; DoubleUnswapped copies the
// stored bytes.
TEST(CgmCursorReadsTest, FixedDoublesAndUnswappedDouble) {
  std::vector<unsigned char> bytes(7 * 8);
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<unsigned char>(0x3F + 7 * k);
  for (int swap = 0; swap < 2; ++swap) {
    V5FileContext c = ContextAt(24, swap);
    double expected[7] = {};
    CgmCursor reference(bytes.data(), bytes.size(), &c);
    ASSERT_TRUE(reference.Doubles(expected, 7));
    double values[7] = {};
    CgmCursor in(bytes.data(), bytes.size(), &c);
    ASSERT_TRUE(in.FixedDoubles<3>(values));
    EXPECT_EQ(in.Position(), 24u);
    ASSERT_TRUE(in.FixedDoubles<2>(values + 3));
    EXPECT_EQ(std::memcmp(values, expected, 5 * sizeof(double)), 0) << swap;
    CgmCursor whole(bytes.data(), bytes.size(), &c);
    ASSERT_TRUE(whole.FixedDoubles<7>(values));
    EXPECT_EQ(std::memcmp(values, expected, sizeof values), 0) << swap;
    CgmCursor shortOne(bytes.data(), 5 * 8 - 1, &c);
    EXPECT_FALSE(shortOne.FixedDoubles<5>(values));
    EXPECT_EQ(shortOne.Position(), 0u);
  }
  V5FileContext c = ContextAt(24, 0);
  CgmCursor in(bytes.data(), 12, &c);
  double v = 0;
  ASSERT_TRUE(in.DoubleUnswapped(&v));
  EXPECT_EQ(std::memcmp(&v, bytes.data(), 8), 0);
  EXPECT_FALSE(in.DoubleUnswapped(&v));
  EXPECT_EQ(in.Position(), 8u);
}

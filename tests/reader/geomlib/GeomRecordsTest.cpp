// The record conventions: integer width by level, the header byte and index
// offset of piecewise curves, their two extra integers, uniform
// multiplicities, segment arithmetic and the record fetch by type.
#include <gtest/gtest.h>

#include <vector>

#include "reader/geomlib/GeomRecords.h"
#include "tests/reader/file/CgmStreamBuilder.h"

using catv5::reader::CgmCursor;
using test::Bytes;
using test::cgm::Ctx;

TEST(GeomRecordsTest, IntegerWidthByLevel) {
  // Compact at 22 and from 24 on, fixed-width at 23 and below 22.
  const struct {
    int level;
    bool compact;
  } levels[] = {{12, false}, {21, false}, {22, true}, {23, false}, {24, true}, {25, true}, {30, true}};
  // The compact 5 is one byte (0x14), the compact short 12 one (0x30); the
  // word 5 four bytes, the short 12 two.
  const Bytes compact = {0x14, 0x30}, fixed = {5, 0, 0, 0, 12, 0};
  for (const auto& l : levels) {
    EXPECT_EQ(CgmUsesCompactIntegers(l.level), l.compact) << l.level;
    Ctx x;
    x.c.CgmLevel = l.level;
    const Bytes& bytes = l.compact ? compact : fixed;
    CgmCursor in(bytes.data(), bytes.size(), &x.c);
    std::int32_t value = 0;
    std::uint16_t half = 0;
    ASSERT_TRUE(in.Integer(&value)) << l.level;
    ASSERT_TRUE(in.Short(&half)) << l.level;
    EXPECT_EQ(value, 5);
    EXPECT_EQ(half, 12);
    EXPECT_EQ(in.Left(), 0u);
    EXPECT_FALSE(in.Integer(&value));
  }
  // The level names of the table: 12 V5R10 ... 21 V5R19, 22 V5R20 ... 30 V5R28.
  for (int level = 12; level <= 30; ++level) {
    Ctx x;
    x.c.CgmLevel = level;
    EXPECT_EQ(std::string(V5FileGetCgmLevelName(&x.c)), "Version 5 Release " + std::to_string(level - 2));
  }
}

TEST(GeomRecordsTest, PiecewiseHeaderAndExtras) {
  struct Case {
    int level;
    Bytes bytes;
    bool ok;
    std::int32_t offset;
    bool uniform;
    std::size_t left;
  };
  const Case cases[] = {
      {21, {7, 0, 0, 0, 0xAA}, true, 7, false, 1},   // no flag byte, a word
      {22, {0x1C, 0xAA}, true, 7, false, 1},          // no flag byte, compact
      {23, {0, 7, 0, 0, 0}, true, 7, false, 0},       // flag 0: a word follows
      {23, {1, 0xAA}, true, 0, false, 1},             // non-zero: no offset
      {24, {0, 0x1C}, true, 7, false, 0},
      {24, {4, 0xAA}, true, 0, false, 1},
      {25, {0, 0x1C}, true, 7, false, 0},
      {25, {4, 0xAA}, true, 0, false, 1},             // bit 4: no offset
      {25, {12, 0xAA}, true, 0, true, 1},             // and bit 8: uniform
      {25, {8, 0x1C}, true, 7, true, 0},
      {25, {1, 0x1C}, true, 7, false, 0},             // other bits change nothing
      {23, {}, false, 0, false, 0},
      {23, {0, 7, 0}, false, 0, false, 0},
  };
  for (const Case& k : cases) {
    Ctx x;
    x.c.CgmLevel = k.level;
    CgmCursor in(k.bytes.data(), k.bytes.size(), &x.c);
    std::int32_t offset = -1;
    bool uniform = true;
    ASSERT_EQ(CgmReadPiecewiseHeader(in, &offset, &uniform, &x.c), k.ok) << k.level;
    if (!k.ok) continue;
    EXPECT_EQ(offset, k.offset) << k.level;
    EXPECT_EQ(uniform, k.uniform) << k.level;
    EXPECT_EQ(in.Left(), k.left) << k.level;
  }
  // Two extra integers: compact at 22, words below, none above.
  const Bytes compact = {0x14, 0x1C}, words = {5, 0, 0, 0, 7, 0, 0, 0};
  for (int level : {21, 22, 23, 25}) {
    Ctx x;
    x.c.CgmLevel = level;
    const Bytes& bytes = level == 22 ? compact : words;
    CgmCursor in(bytes.data(), bytes.size(), &x.c);
    std::int32_t extras[2] = {-1, -1};
    ASSERT_TRUE(CgmReadPiecewiseExtras(in, extras, &x.c)) << level;
    EXPECT_EQ(extras[0], level > 22 ? 0 : 5) << level;
    EXPECT_EQ(extras[1], level > 22 ? 0 : 7) << level;
    EXPECT_EQ(in.Left(), level > 22 ? bytes.size() : 0u) << level;
    CgmCursor shortIn(bytes.data(), 1, &x.c);
    EXPECT_EQ(CgmReadPiecewiseExtras(shortIn, extras, &x.c), level > 22) << level;
  }
}

TEST(GeomRecordsTest, MultiplicitiesAndSegments) {
  std::int32_t m[5];
  CgmUniformMultiplicities(3, 5, m);
  EXPECT_EQ(std::vector<std::int32_t>(m, m + 5), (std::vector<std::int32_t>{4, 1, 1, 1, 4}));
  const double knots[4] = {0.0, 1.0, 2.5, 4.0};
  EXPECT_EQ(CgmSegmentCount(4), 3);
  EXPECT_EQ(CgmSegmentCount(1), 0);
  double local = 0;
  EXPECT_EQ(CgmLocateSegment(knots, 4, 0.0, &local), 1);
  EXPECT_EQ(local, 0.0);
  EXPECT_EQ(CgmLocateSegment(knots, 4, 1.0, &local), 2);  // a knot starts the next segment
  EXPECT_EQ(local, 0.0);
  EXPECT_EQ(CgmLocateSegment(knots, 4, 3.0, &local), 3);
  EXPECT_EQ(local, 0.5);
  EXPECT_EQ(CgmLocateSegment(knots, 4, 4.0, &local), 3);  // at the end: the last segment
  EXPECT_EQ(local, 1.5);
  EXPECT_EQ(CgmLocateSegment(knots, 4, -1.0, &local), 1);
  EXPECT_EQ(CgmLocateSegment(knots, 1, 0.5, &local), 0);
  EXPECT_EQ(CgmSegmentParameter(knots, 4, 0.25, 2), 1.25);
  EXPECT_EQ(CgmSegmentParameter(knots, 4, 0.25, 0), 0.0);
  EXPECT_EQ(CgmSegmentParameter(knots, 4, 0.25, 4), 4.0);
  EXPECT_EQ(CgmApplyIndexOffset(3, -1), 2);
}

TEST(GeomRecordsTest, RecordsByTypeAndCountBounds) {
  Ctx x;
  test::cgm::Stream s;
  s.level = 22;
  s.records = {{2, 10, {}}};
  ASSERT_EQ(x.Parse(test::cgm::Build(s)), 0);
  EXPECT_NE(CgmGetTypedRecord(0, 10, &x.c), nullptr);
  EXPECT_EQ(CgmGetTypedRecord(0, 11, &x.c), nullptr);
  EXPECT_EQ(CgmGetTypedRecord(1, 10, &x.c), nullptr);
  EXPECT_EQ(CgmGetDecoded(0, 10, &x.c), nullptr);
  CgmCursor in(nullptr, 0, &x.c);
  EXPECT_TRUE(CgmPayloadCursor(&x.At(0), &x.c, &in));
  EXPECT_FALSE(CgmPayloadCursor(nullptr, &x.c, &in));
  const unsigned char bytes[40] = {};
  CgmCursor c(bytes, 40, &x.c);
  EXPECT_TRUE(c.Fits(5, 8));
  EXPECT_FALSE(c.Fits(6, 8));
  EXPECT_FALSE(c.Fits(0x7FFFFFFF, 2));
  EXPECT_FALSE(c.Fits(-1, 1));
  EXPECT_TRUE(c.Fits(0, 100));
  EXPECT_EQ(kCgmInvalid, static_cast<int>(0x80000001u));
  EXPECT_EQ(kCgmNoValue, -1e38);
}

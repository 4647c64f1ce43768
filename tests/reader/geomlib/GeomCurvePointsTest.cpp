// Points on curves (11) and on edge curves (14) at every stream layout, the
// limits of child curves the late edge points refer to, the parameter maps
// (191-193) with every piece kind and end mode, and the walk from an edge to
// its curve and its vertices' parameters.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmNavigation.h"
#include "reader/file/CgmParamMaps.h"
#include "reader/file/V5FileValues.h"
#include "reader/geomlib/GeomCurvePoints.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomParamMaps.h"
#include "tests/reader/file/CgmStreamBuilder.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

using test::Bytes;
using test::geom::Cat;
using test::geom::Doubles;
using test::geom::Out;
using test::geom::Table;

namespace {

constexpr int kInvalid = kV5FileInvalid;

// Takes ints so that expressions such as 0x80 | 0x04 need no cast at the call; each value is cut
// to its low byte.
Bytes B(std::initializer_list<int> bytes) {
  Bytes b;
  for (int v : bytes) b.push_back(static_cast<unsigned char>(v));
  return b;
}

// These helpers each write one integer in one of the stream's encodings, so that a test can pick
// the encoding its level expects.
Bytes Word(std::uint32_t v) { return Out().U32(v).b; }
Bytes Compact(std::uint32_t v) { return Out().Compact(v).b; }
Bytes Masked(std::uint32_t v) { return Out().Masked(v).b; }
Bytes Half(std::uint16_t v) { return Out().U16(v).b; }
// Lead byte 0x08 announces two value bytes, so a piece kind written this way takes three bytes.
Bytes CompactShort(std::uint16_t v) { return Out().U8(0x08).U16(v).b; }

// A level-25 edge line on a plane with start 8 and end 9.
int EdgeLine25(Table& t, double uo = 7, double start = 8, double end = 9) {
  // The plane goes in first because the line names it by index as its child.
  const int plane = t.Add(200, Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, -3, 4, -5, 6}));
  // After the head byte 1 come three doubles: uo and the two limits. A head with nothing behind it
  // serves other tests as a line that fails to decode.
  return t.Add(150, Cat({B({1}), Doubles({uo, start, end})}), {plane});
}

// A level-25 map of one kind-1 piece over a free point, start and range
// stored (end mode 0), tolerance 1e-4.
int Map25(Table& t, double start, double range, int type = 193) {
  // No value is taken from the point, but a level-25 map without a first child fails to decode
  // even when it stores both ends, as the orphan map in MapHeadsFromLevel23 shows.
  const int point = t.Add(10, Doubles({0, 0, 0}));
  // In order: head 0x08 for one piece, end mode 0, the kind, the piece's three doubles, start,
  // range, tolerance, and a closing integer.
  return t.Add(type, Cat({B({0x08, 0x00}), CompactShort(1), Doubles({0, 1, 0, start, range, 1e-4}), Compact(3)}),
               {point});
}

}  // namespace

// The payload is a parameter followed by a segment number. Decoding and reading are separate
// calls, and the getter fails once a refused decode has left no data.
TEST(GeomCurvePointsTest, PointOnCurveAtEachLevel) {
  for (int level : {12, 21, 22, 23, 24, 25, 30}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Table t(level);
    // Level 23 goes back to a plain four-byte integer between two levels that use the compact
    // form, so a single "from level 22" test would misread it.
    const bool compact = level == 22 || level >= 24;
    const int p = t.Add(11, Cat({Doubles({0.25}), compact ? Compact(3) : Word(3)}));
    ASSERT_EQ(CgmDecodePointOnCurve(p, &t.c), 0);
    double u = 0;
    // The return value is the segment number, so success here is 3 and not 0; the parameter comes
    // back through the pointer.
    EXPECT_EQ(CgmGetPointOnCurveParam(p, &u, &t.c), 3);
    EXPECT_EQ(u, 0.25);
    // Nothing at all, a double short by one byte, a whole double without its integer, and an
    // integer cut after its first byte.
    for (std::size_t len : {0, 7, 8, 9}) {
      t.Cut(p, len);
      EXPECT_EQ(CgmDecodePointOnCurve(p, &t.c), -1);
      EXPECT_EQ(t.At(p).Data, nullptr);
      EXPECT_EQ(CgmGetPointOnCurveParam(p, &u, &t.c), kInvalid);
    }
  }
  Table t(21);
  const int free = t.Add(10, Doubles({1, 2, 3}));
  double u = 0;
  // For the getter a wrong type and a missing record give the same kInvalid, while the decoder
  // refuses a wrong type with -1.
  EXPECT_EQ(CgmGetPointOnCurveParam(free, &u, &t.c), kInvalid);
  EXPECT_EQ(CgmGetPointOnCurveParam(99, &u, &t.c), kInvalid);
  EXPECT_EQ(CgmDecodePointOnCurve(free, &t.c), -1);
}

TEST(GeomCurvePointsTest, PointOnEdgeBelowLevel25) {
  // The count is kept as encoded bytes, empty for the levels that store none.
  struct Row {
    int level;
    Bytes count;
    bool compact;
  };
  // Levels 23 and 24 store no count, yet two entries are expected, matching the two children given
  // below.
  const Row rows[] = {{12, Word(2), false}, {13, Masked(2), false}, {21, Masked(2), false},
                      {22, Masked(2), true}, {23, {}, false},       {24, {}, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    Table t(row.level);
    const int a = t.Add(10, Doubles({0, 0, 0}));
    const int b = t.Add(10, Doubles({1, 0, 0}));
    const auto seg = [&](std::uint32_t v) { return row.compact ? Compact(v) : Word(v); };
    // Parameter and segment alternate in the stream; the decoder sorts them into two parallel
    // arrays, Params and Segments.
    const int p = t.Add(14, Cat({row.count, Doubles({1.5}), seg(4), Doubles({-2.5}), seg(1)}), {a, b});
    ASSERT_EQ(CgmDecodePointOnEdge(p, &t.c), 0);
    const CgmPointOnCurveData* d = CgmGetPointOnCurveData(p, &t.c);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Count, 2);
    EXPECT_EQ(d->Params()[0], 1.5);
    EXPECT_EQ(d->Params()[1], -2.5);
    EXPECT_EQ(d->Segments()[0], 4);
    EXPECT_EQ(d->Segments()[1], 1);
    double u = 0;
    // With several entries on the point, this getter answers from the first one: 1.5 and segment
    // 4, not -2.5 and 1.
    EXPECT_EQ(CgmGetPointOnCurveParam(p, &u, &t.c), 4);
    EXPECT_EQ(u, 1.5);
    const std::size_t full = t.At(p).Size;
    // At level 23 the full payload is 24 bytes, and a cut at 12 leaves exactly one whole entry.
    // That must still fail, so the number of entries can't be inferred from the bytes that remain.
    for (std::size_t len = 0; len < full; ++len) {
      t.Cut(p, len);
      EXPECT_EQ(CgmDecodePointOnEdge(p, &t.c), -1) << len;
      EXPECT_EQ(t.At(p).Data, nullptr);
    }
  }
  // A huge count is refused before anything is allocated.
  Table t(12);
  // At twelve bytes an entry this count needs about 25.8 billion bytes, more than 32 bits can
  // hold, so a size check done in 32-bit arithmetic could wrap round and pass.
  const int p = t.Add(14, Cat({Word(0x7FFFFFF0), Doubles({1})}));
  EXPECT_EQ(CgmDecodePointOnEdge(p, &t.c), -1);
  // As a signed 32-bit count this is -1, which a check against an upper limit alone would let
  // through.
  const int q = t.Add(14, Cat({Word(0xFFFFFFFF), Doubles({1})}));
  EXPECT_EQ(CgmDecodePointOnEdge(q, &t.c), -1);
}

TEST(GeomCurvePointsTest, PointOnEdgeSegmentsInEveryCompactForm) {
  // Level 22: each entry a double and a compact segment number, whose lead
  // byte says how many value bytes follow. Padded, every entry fits at its
  // longest (thirteen bytes) and the list is read without a test per entry.
  struct Form {
    Bytes bytes;
    std::int32_t value;
  };
  // In these forms lead >> 2 is a byte count from 1 to 4, or the value itself when it is 5, and
  // bit 2 of the lead asks for the complement. So 0x14 gives 5, 0x16 gives ~5 = -6, and 0x06
  // followed by 7 gives ~7 = -8.
  const Form forms[] = {
      {B({0x14}), 5},                             // the value in the lead
      {B({0x16}), -6},                            // the same complemented
      {B({0x04, 0xC8}), 200},                     // one value byte
      {B({0x06, 0x07}), -8},                      // one value byte, complemented
      {B({0x08, 0x34, 0x12}), 0x1234},            // two, in the stream's order
      {B({0x0C, 0x01, 0x02, 0x03}), 0x030201},    // three, low byte first
      {B({0x10, 0x4E, 0x61, 0xBC, 0x00}), 12345678},  // four
  };
  const std::int32_t n = static_cast<std::int32_t>(std::size(forms));
  Bytes entries;
  std::size_t bytes = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    entries = Cat({entries, Doubles({0.5 * k}), forms[k].bytes});
    // Eight bytes for the double plus the encoded segment. The seven forms take 18 bytes together,
    // so the entries end at 56 + 18 = 74.
    bytes += 8 + forms[k].bytes.size();
  }
  for (bool padded : {false, true}) {
    SCOPED_TRACE(padded ? "padded" : "exact");
    Table t(22);
    std::vector<int> children;
    for (std::int32_t k = 0; k < n; ++k) children.push_back(t.Add(10, Doubles({1.0 * k, 0, 0})));
    // Seven entries at thirteen bytes would need 91, so 17 zero bytes are added to the 74. With
    // the exact payload the reader has to test the space for each entry instead. Both ways must
    // give the same lists.
    const Bytes padding(padded ? 13 * static_cast<std::size_t>(n) - bytes : 0, 0);
    const int p = t.Add(14, Cat({Masked(static_cast<std::uint32_t>(n)), entries, padding}), children);
    ASSERT_EQ(CgmDecodePointOnEdge(p, &t.c), 0);
    const CgmPointOnCurveData* d = CgmGetPointOnCurveData(p, &t.c);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Count, n);
    for (std::int32_t k = 0; k < n; ++k) {
      EXPECT_EQ(d->Params()[k], 0.5 * k) << k;
      EXPECT_EQ(d->Segments()[k], forms[k].value) << k;
    }
    // A padded payload is left out because losing a byte of padding still leaves all entries
    // whole, so a shorter record would rightly decode.
    if (!padded) {
      // Any shorter payload leaves an entry incomplete.
      const std::size_t full = t.At(p).Size;
      for (std::size_t len = 0; len < full; ++len) {
        t.Cut(p, len);
        EXPECT_EQ(CgmDecodePointOnEdge(p, &t.c), -1) << len;
      }
    }
  }
}

// The first byte, F, holds a pair of bits for each of the first three children: bits 4-5 for child
// 0, 2-3 for child 1, 0-1 for child 2. From child 3 on each child has a byte G of its own. A pair
// or G that asks for a limit takes it from the child curve, so the payload holds no value for that
// child.
TEST(GeomCurvePointsTest, PointOnEdgeFromLevel25) {
  {
    SCOPED_TRACE("F = 0x30 over an edge line: parameter 0, segment 1, nothing read");
    Table t(25);
    const int line = EdgeLine25(t);
    const int map = Map25(t, 0.5, 2.0);
    // Child 1 reads a double and a compact segment number.
    const int p = t.Add(14, Cat({B({0x30}), Doubles({0.75}), Compact(6)}), {line, map});
    ASSERT_EQ(CgmDecodePointOnEdge(p, &t.c), 0);
    const CgmPointOnCurveData* d = CgmGetPointOnCurveData(p, &t.c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Params()[0], 0.0);
    EXPECT_EQ(d->Segments()[0], 1);
    EXPECT_EQ(d->Params()[1], 0.75);
    EXPECT_EQ(d->Segments()[1], 6);
    EXPECT_EQ(t.At(line).Data, nullptr);  // no limit asked of it
    // No F at all, F alone, a double one byte short, and a whole double with its segment missing.
    for (std::size_t len : {0, 1, 8, 9}) {
      t.Cut(p, len);
      EXPECT_EQ(CgmDecodePointOnEdge(p, &t.c), -1);
    }
  }
  {
    SCOPED_TRACE("bit 128: child 0 takes child 1's end limit");
    Table t(25);
    const int line = EdgeLine25(t);
    const int map = Map25(t, 0.5, 2.0);
    // The whole payload is one byte. Bits 2-3 hold 01, child 1's end, and bit 128 makes child 0
    // use that same limit although its own pair is 00.
    const int p = t.Add(14, B({0x80 | 0x04}), {line, map});
    ASSERT_EQ(CgmDecodePointOnEdge(p, &t.c), 0);
    const CgmPointOnCurveData* d = CgmGetPointOnCurveData(p, &t.c);
    // The end limit of a map is its Range value as it stands, 2.0, and not start plus range, which
    // would be 2.5.
    EXPECT_EQ(d->Params()[0], 2.0);
    EXPECT_EQ(d->Params()[1], 2.0);
    EXPECT_EQ(d->Segments()[0], 1);
    EXPECT_EQ(d->Segments()[1], 1);
  }
  {
    SCOPED_TRACE("pair bits: lower = end, higher = start; G = 1 start, 2 end, 3 nothing, 0 stored");
    Table t(25);
    const int line = EdgeLine25(t);
    const int map = Map25(t, 0.5, 2.0);
    // F is 0x1B: pair 01 for child 0, 10 for child 1, 11 for child 2. Children 3 to 6 then take
    // the G values 1, 2, 3 and 0, and the last is the one child with a stored value, 4.5 on
    // segment 2.
    const int p = t.Add(14, Cat({B({0x10 | 0x08 | 0x03}), B({1}), B({2}), B({3}), B({0}), Doubles({4.5}), Compact(2)}),
                        {line, line, map, map, map, map, map});
    ASSERT_EQ(CgmDecodePointOnEdge(p, &t.c), 0);
    const CgmPointOnCurveData* d = CgmGetPointOnCurveData(p, &t.c);
    ASSERT_EQ(d->Count, 7);
    EXPECT_EQ(d->Params()[0], 9.0);  // the line's end
    EXPECT_EQ(d->Params()[1], 8.0);  // its start
    EXPECT_EQ(d->Params()[2], 0.0);  // both bits: nothing
    EXPECT_EQ(d->Params()[3], 0.5);  // G = 1: the map's start
    EXPECT_EQ(d->Params()[4], 2.0);  // G = 2: its end
    EXPECT_EQ(d->Params()[5], 0.0);
    EXPECT_EQ(d->Params()[6], 4.5);
    EXPECT_EQ(d->Segments()[0], 1);
    EXPECT_EQ(d->Segments()[6], 2);
    // A missing G byte fails.
    t.Cut(p, 3);
    // Three bytes are F and the G bytes of children 3 and 4, so the decoder runs out at child 5.
    EXPECT_EQ(CgmDecodePointOnEdge(p, &t.c), -1);
  }
  {
    SCOPED_TRACE("empty payload and a missing child fail");
    Table t(25);
    const int line = EdgeLine25(t);
    const int p = t.Add(14, Bytes{}, {line});
    EXPECT_EQ(CgmDecodePointOnEdge(p, &t.c), -1);
    const int q = t.Add(14, B({0x30}), {line, 77});
    EXPECT_EQ(CgmDecodePointOnEdge(q, &t.c), -1);
    // As with short payloads, a refusal leaves Data null.
    EXPECT_EQ(t.At(q).Data, nullptr);
  }
}

// The arguments after the owner are the child's position and the end wanted, 0 for start and 1 for
// end. The owner's own payload is empty: the limits come from the child.
TEST(GeomCurvePointsTest, ChildCurveLimits) {
  Table t(25);
  const int line = EdgeLine25(t, 7, -1.25, 3.5);
  const int map = Map25(t, 0.5, 2.0);
  const int free = t.Add(10, Doubles({0, 0, 0}));
  const int surface = t.Add(200, Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, -1, 1, -1, 1}));
  const int owner = t.Add(511, Bytes{}, {line, map, free, surface});
  // 42 is not a limit or segment of any child here, so finding it afterwards shows that an output
  // was left alone.
  double v = 42;
  int segment = 42;
  // The line has not been decoded beforehand; asking for a limit decodes the child on demand.
  EXPECT_EQ(CgmGetChildCurveLimit(owner, 0, 0, &v, &segment, &t.c), 0);
  EXPECT_EQ(v, -1.25);
  EXPECT_EQ(segment, 42);  // not written for edge lines
  EXPECT_EQ(CgmGetChildCurveLimit(owner, 0, 1, &v, &segment, &t.c), 0);
  EXPECT_EQ(v, 3.5);
  EXPECT_EQ(CgmGetChildCurveLimit(owner, 1, 1, &v, &segment, &t.c), 0);
  EXPECT_EQ(v, 2.0);
  // A map does write the segment, and it is 1. A caller that handles both lines and maps should
  // set the segment before the call, since a line leaves it as it was.
  EXPECT_EQ(segment, 1);
  v = 42;
  segment = 42;
  // A point and a surface lie outside 100-193: nothing written.
  EXPECT_EQ(CgmGetChildCurveLimit(owner, 2, 0, &v, &segment, &t.c), 0);
  EXPECT_EQ(CgmGetChildCurveLimit(owner, 3, 0, &v, &segment, &t.c), 0);
  EXPECT_EQ(v, 42);
  EXPECT_EQ(segment, 42);
  // The owner has four children, so positions 4 and -1 fall just outside either end.
  EXPECT_EQ(CgmGetChildCurveLimit(owner, 4, 0, &v, &segment, &t.c), -1);
  EXPECT_EQ(CgmGetChildCurveLimit(owner, -1, 0, &v, &segment, &t.c), -1);
  // A child whose decoder fails.
  const int broken = t.Add(150, B({1}), {});
  const int other = t.Add(511, Bytes{}, {broken});
  // A child that can't be decoded is an error, -1, unlike a child that simply has no limits.
  EXPECT_EQ(CgmGetChildCurveLimit(other, 0, 0, &v, &segment, &t.c), -1);
}

TEST(GeomCurvePointsTest, MapPiecesBelowLevel23) {
  Table t(21);
  // Kinds 1, 2, 3 and 5; the last piece's value stays.
  const auto map = [&](std::initializer_list<std::pair<int, Bytes>> pieces) {
    // The payload is a count, then for each piece a 16-bit kind and its block, then start 10,
    // range 20, tolerance 1e-3 and the integer 7. Decoding is checked here, so later failures come
    // from applying the map and not from reading it.
    Bytes body = Masked(static_cast<std::uint32_t>(pieces.size()));
    for (const auto& [kind, block] : pieces) body = Cat({body, Half(static_cast<std::uint16_t>(kind)), block});
    body = Cat({body, Doubles({10, 20, 1e-3}), Word(7)});
    const int m = t.Add(192, body);
    EXPECT_EQ(CgmDecodeParamMap(m, &t.c), 0);
    return m;
  };
  // Kind 1 returns t itself; the first two doubles are the target range it reports, -1 to 4.
  const Bytes identity = Doubles({-1, 4, 0});
  const Bytes linear = Doubles({0, 2, 0, 10, 20});     // [0, 2] onto [10, 20]
  const Bytes affine = Doubles({0, 0, 0, 5, 6, 2, 1});  // s = (t - 1) / 2
  // Five leading doubles, the number of breakpoints, all the breakpoints, then all the values: 0,
  // 1, 3 map to 0, 10, 20.
  const Bytes table = Cat({Doubles({0, 0, 0, 0, 0}), Masked(3), Doubles({0, 1, 3}), Doubles({0, 10, 20})});
  const int m1 = map({{1, identity}});
  const int m2 = map({{2, linear}});
  const int m3 = map({{3, affine}});
  const int m5 = map({{5, table}});
  const int both = map({{1, identity}, {2, linear}});
  double s = 0, lo = 0, hi = 0;
  std::int32_t kind = 0;
  ASSERT_EQ(CgmApplyParamMap(m1, 0.3, &s, &t.c), 0);
  EXPECT_EQ(s, 0.3);
  ASSERT_EQ(CgmGetParamMapTargetRange(m1, 0.3, &lo, &hi, &t.c), 0);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 4);
  ASSERT_EQ(CgmApplyParamMap(m2, 0.5, &s, &t.c), 0);
  // 10 + (0.5 - 0) * (20 - 10) / (2 - 0) = 12.5.
  EXPECT_EQ(s, 12.5);
  ASSERT_EQ(CgmGetParamMapTargetRange(m2, 0.5, &lo, &hi, &t.c), 0);
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 20);
  ASSERT_EQ(CgmApplyParamMap(m3, 5, &s, &t.c), 0);
  // (5 - 1) / 2 = 2. The target range reported next is 5 to 6, so the range is information for the
  // caller and does not clamp the result.
  EXPECT_EQ(s, 2);
  ASSERT_EQ(CgmGetParamMapTargetRange(m3, 5, &lo, &hi, &t.c), 0);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 6);
  ASSERT_EQ(CgmApplyParamMap(m5, 2, &s, &t.c), 0);
  // t = 2 lies halfway between breakpoints 1 and 3, so the value is halfway between 10 and 20. The
  // target range is that of this interval, not of the whole table.
  EXPECT_NEAR(s, 15, 1e-12);
  ASSERT_EQ(CgmGetParamMapTargetRange(m5, 2, &lo, &hi, &t.c), 0);
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 20);
  // Past the last breakpoint the last interval goes on.
  ASSERT_EQ(CgmApplyParamMap(m5, 5, &s, &t.c), 0);
  // The interval from 1 to 3 climbs 5 per unit: 10 + (5 - 1) * 5 = 30. Below the table the first
  // interval goes on in the same way: 0 + (-1) * 10 = -10.
  EXPECT_NEAR(s, 30, 1e-12);
  ASSERT_EQ(CgmApplyParamMap(m5, -1, &s, &t.c), 0);
  EXPECT_NEAR(s, -10, 1e-12);
  ASSERT_EQ(CgmGetParamMapKind(m5, &kind, &t.c), 0);
  EXPECT_EQ(kind, 5);
  // Two pieces: the second one's value for every t.
  for (double u : {-3.0, 0.0, 1.0, 7.0}) {
    ASSERT_EQ(CgmApplyParamMap(both, u, &s, &t.c), 0);
    EXPECT_EQ(s, 5 * u + 10);
  }
  ASSERT_EQ(CgmGetParamMapKind(both, &kind, &t.c), 0);
  // With several pieces the kind reported is that of the last one.
  EXPECT_EQ(kind, 2);
  double tol = 0;
  ASSERT_EQ(CgmGetParamMapTolerance(both, &tol, &t.c), 0);
  // The tolerance is the third of the doubles stored after the pieces.
  EXPECT_EQ(tol, 1e-3);
  const CgmParamMapData* d = CgmGetParamMapData(both, &t.c);
  EXPECT_EQ(d->Start, 10);
  EXPECT_EQ(d->Range, 20);
  EXPECT_EQ(d->ExtraInteger, 7);
  // Breakpoint tables of one and two entries.
  const int one = map({{5, Cat({Doubles({0, 0, 0, 0, 0}), Masked(1), Doubles({0}), Doubles({0})})}});
  const int two = map({{5, Cat({Doubles({0, 0, 0, 0, 0}), Masked(2), Doubles({0, 2}), Doubles({1, 5})})}});
  s = 42;
  // One breakpoint makes no interval, so there is nothing to interpolate and s keeps its 42.
  EXPECT_EQ(CgmApplyParamMap(one, 0.5, &s, &t.c), kInvalid);
  EXPECT_EQ(CgmGetParamMapTargetRange(one, 0.5, &lo, &hi, &t.c), kInvalid);
  EXPECT_EQ(CgmGetParamMapKind(one, &kind, &t.c), kInvalid);
  EXPECT_EQ(s, 42);
  ASSERT_EQ(CgmGetParamMapKind(two, &kind, &t.c), 0);
  // Two breakpoints do make an interval and the map can be applied, yet the kind is reported as -1
  // and not 5. Callers that switch on the kind have to expect that value.
  EXPECT_EQ(kind, -1);
  ASSERT_EQ(CgmApplyParamMap(two, 1, &s, &t.c), 0);
  // 1 + (1 - 0) * (5 - 1) / (2 - 0) = 3.
  EXPECT_NEAR(s, 3, 1e-12);
  // A zero interval and unknown kinds are invalid requests.
  const int flat = map({{2, Doubles({1, 1, 0, 0, 1})}});
  const int zero = map({{3, Doubles({0, 0, 0, 0, 1, 0, 0})}});
  const int odd = map({{4, Bytes{}}});
  // The source interval runs from 1 to 1, and the next map has 0 as its divisor, so either would
  // divide by zero. Kind 4 decodes, but there is no rule to apply.
  EXPECT_EQ(CgmApplyParamMap(flat, 1, &s, &t.c), kInvalid);
  EXPECT_EQ(CgmApplyParamMap(zero, 1, &s, &t.c), kInvalid);
  EXPECT_EQ(CgmApplyParamMap(odd, 1, &s, &t.c), kInvalid);
  EXPECT_EQ(CgmGetParamMapTargetRange(odd, 1, &lo, &hi, &t.c), kInvalid);
  EXPECT_EQ(s, 3);  // the last success stays: nothing written
  // No pieces: 0 with nothing written.
  const int none = map({});
  s = 42;
  EXPECT_EQ(CgmApplyParamMap(none, 1, &s, &t.c), 0);
  EXPECT_EQ(CgmGetParamMapKind(none, &kind, &t.c), 0);
  EXPECT_EQ(CgmGetParamMapTolerance(none, &tol, &t.c), 0);
  EXPECT_EQ(s, 42);
  // Other types, missing records and maps without structure.
  const int free = t.Add(10, Doubles({0, 0, 0}));
  // The getters answer -1 for a record that is not a map or does not exist, whereas
  // CgmApplyParamMap answers kInvalid for the same record. Callers can't test for one code alone.
  EXPECT_EQ(CgmGetParamMapTolerance(free, &tol, &t.c), -1);
  EXPECT_EQ(CgmGetParamMapKind(free, &kind, &t.c), -1);
  EXPECT_EQ(CgmGetParamMapTargetRange(999, 0, &lo, &hi, &t.c), -1);
  EXPECT_EQ(CgmApplyParamMap(free, 0, &s, &t.c), kInvalid);
  const int bare = t.Add(191, Bytes{});
  EXPECT_EQ(CgmGetParamMapTolerance(bare, &tol, &t.c), kInvalid);
  EXPECT_EQ(tol, 0.001);
  EXPECT_EQ(CgmGetParamMapKind(bare, &kind, &t.c), kInvalid);
  EXPECT_EQ(CgmDecodeParamMap(bare, &t.c), -1);
  // A failed decode does not mark the record as decoded.
  EXPECT_EQ(t.At(bare).Decoded, 0);
  // The first-child forms.
  const int owner = t.Add(14, Bytes{}, {m2});
  // The owner is an empty edge point whose own data is not needed: the call goes straight to its
  // first child.
  ASSERT_EQ(CgmApplyFirstChildParamMap(owner, 0.5, &s, &t.c), 0);
  EXPECT_EQ(s, 12.5);
  ASSERT_EQ(CgmGetFirstChildParamMapTargetRange(owner, 0.5, &lo, &hi, &t.c), 0);
  ASSERT_EQ(CgmGetFirstChildParamMapKind(owner, &kind, &t.c), 0);
  EXPECT_EQ(kind, 2);
  ASSERT_EQ(CgmGetFirstChildParamMapTolerance(owner, &tol, &t.c), 0);
  const int lonely = t.Add(14, Bytes{});
  // No first child, or one that is not a map, gives kInvalid here, even for the kind, where the
  // direct getter answers -1 on that same point.
  EXPECT_EQ(CgmApplyFirstChildParamMap(lonely, 0.5, &s, &t.c), kInvalid);
  const int onPoint = t.Add(14, Bytes{}, {free});
  EXPECT_EQ(CgmGetFirstChildParamMapKind(onPoint, &kind, &t.c), kInvalid);
}

TEST(GeomCurvePointsTest, MapCountsAndTruncations) {
  {
    Table t(12);
    // Over two billion pieces are announced, with two bytes to hold them.
    const int m = t.Add(191, Cat({Word(0x7FFFFFF0), Half(1)}));
    EXPECT_EQ(CgmDecodeParamMap(m, &t.c), -1);
  }
  {
    Table t(21);
    // The outer count is fine and the breakpoint count inside the piece is not, so each nested
    // count needs its own check against the bytes left.
    const int m = t.Add(191, Cat({Masked(1), Half(5), Doubles({0, 0, 0, 0, 0}), Masked(0x7FFFFFF0), Doubles({1})}));
    EXPECT_EQ(CgmDecodeParamMap(m, &t.c), -1);
    EXPECT_EQ(t.At(m).Data, nullptr);
  }
  {
    Table t(21);
    // The longer table piece comes first, so the cuts below fall inside counts, kinds, both
    // arrays, a later piece and the trailing values.
    const Bytes body = Cat({Masked(2), Half(5), Doubles({0, 0, 0, 0, 0}), Masked(2), Doubles({0, 1, 2, 3}), Half(1),
                            Doubles({0, 1, 0}), Doubles({1, 2, 3}), Word(0)});
    const int m = t.Add(191, body);
    // Decoding the whole body first shows that the failures below are due to the cut and not to a
    // malformed payload.
    ASSERT_EQ(CgmDecodeParamMap(m, &t.c), 0);
    for (std::size_t len = 0; len < body.size(); ++len) {
      t.Cut(m, len);
      EXPECT_EQ(CgmDecodeParamMap(m, &t.c), -1) << len;
      EXPECT_EQ(t.At(m).Data, nullptr);
    }
  }
}

TEST(GeomCurvePointsTest, MapHeadsFromLevel23) {
  {
    SCOPED_TRACE("level 23: single map, one piece with a kind, masked count");
    Table t(23);
    // Head byte 14 stores neither a count nor a kind: one piece of kind 0 is assumed, and start,
    // range, extra and the integer follow directly.
    const int single = t.Add(191, Cat({B({14}), Doubles({1, 2, 3}), Word(4)}));
    ASSERT_EQ(CgmDecodeParamMap(single, &t.c), 0);
    const CgmParamMapData* d = CgmGetParamMapData(single, &t.c);
    ASSERT_EQ(d->Pieces.Count, 1);
    EXPECT_EQ(d->Pieces.Kinds[0], 0);
    EXPECT_EQ(d->Start, 1);
    EXPECT_EQ(d->Range, 2);
    EXPECT_EQ(d->Extra, 3);
    EXPECT_EQ(d->ExtraInteger, 4);
    double s = 0;
    EXPECT_EQ(CgmApplyParamMap(single, 1, &s, &t.c), kInvalid);  // kind 0 has no rule
    const int one = t.Add(192, Cat({B({0x08}), Half(2), Doubles({0, 1, 0, 5, 7}), Doubles({5, 2})}));
    ASSERT_EQ(CgmDecodeParamMap(one, &t.c), 0);
    ASSERT_EQ(CgmApplyParamMap(one, 0.5, &s, &t.c), 0);
    // 5 + 0.5 * (7 - 5) = 6.
    EXPECT_EQ(s, 6);
    // The trailing extra and integer may be absent here, whereas at level 21 the same omission
    // makes the decode fail.
    EXPECT_EQ(CgmGetParamMapData(one, &t.c)->Extra, 0);  // no bytes left for it
    // Head byte 0 means that a count is stored next.
    const int counted = t.Add(193, Cat({B({0x00}), Masked(2), Half(1), Doubles({0, 1, 0}), Half(1),
                                        Doubles({0, 1, 0}), Doubles({0, 1})}));
    ASSERT_EQ(CgmDecodeParamMap(counted, &t.c), 0);
    EXPECT_EQ(CgmGetParamMapData(counted, &t.c)->Pieces.Count, 2);
    // Head byte 13: a piece with fewer than 24 + 16 bytes left takes kind 0.
    const int short13 = t.Add(193, Cat({B({13}), Half(1), Doubles({0, 1, 0, 0})}));
    // After the kind 32 bytes remain, below the 40 needed. The map still decodes, so a successful
    // decode does not promise that the stored kind was kept.
    ASSERT_EQ(CgmDecodeParamMap(short13, &t.c), 0);
    EXPECT_EQ(CgmGetParamMapData(short13, &t.c)->Pieces.Kinds[0], 0);
  }
  {
    SCOPED_TRACE("level 25: end modes 0 to 3 over an edge line");
    Table t(25);
    // The two bits of the end mode work separately: bit 1 takes the start from the first child,
    // bit 2 takes the range. Limits 8 and 9 differ from every stored number used with them, which
    // shows where each value came from.
    const int line = EdgeLine25(t, 7, 8, 9);
    // End mode 3 reads no doubles: start and range from the line.
    const int m3 = t.Add(193, Cat({B({0x08, 0x03}), CompactShort(1), Doubles({0, 1, 0})}), {line});
    ASSERT_EQ(CgmDecodeParamMap(m3, &t.c), 0);
    const CgmParamMapData* d = CgmGetParamMapData(m3, &t.c);
    EXPECT_EQ(d->EndMode, 3);
    EXPECT_EQ(d->Start, 8);
    // Range receives the line's end limit itself, 9, and not the distance between the limits, 1.
    EXPECT_EQ(d->Range, 9);
    EXPECT_EQ(d->Extra, 0);
    // Start is taken from the line, so the one double behind the piece, 2.5, is the range.
    const int m1 = t.Add(193, Cat({B({0x08, 0x01}), CompactShort(1), Doubles({0, 1, 0, 2.5})}), {line});
    ASSERT_EQ(CgmDecodeParamMap(m1, &t.c), 0);
    EXPECT_EQ(CgmGetParamMapData(m1, &t.c)->Start, 8);
    EXPECT_EQ(CgmGetParamMapData(m1, &t.c)->Range, 2.5);
    // Range is taken from the line, so 1.5 is the start, and the next double, 0.01, is already the
    // extra.
    const int m2 = t.Add(193, Cat({B({0x08, 0x02}), CompactShort(1), Doubles({0, 1, 0, 1.5, 0.01}), Compact(9)}),
                         {line});
    ASSERT_EQ(CgmDecodeParamMap(m2, &t.c), 0);
    EXPECT_EQ(CgmGetParamMapData(m2, &t.c)->Start, 1.5);
    EXPECT_EQ(CgmGetParamMapData(m2, &t.c)->Range, 9);
    EXPECT_EQ(CgmGetParamMapData(m2, &t.c)->Extra, 0.01);
    EXPECT_EQ(CgmGetParamMapData(m2, &t.c)->ExtraInteger, 9);
    // Map over map: the child map's start and range values.
    const int outer = t.Add(192, Cat({B({0x08, 0x03}), CompactShort(1), Doubles({0, 1, 0})}), {m2});
    ASSERT_EQ(CgmDecodeParamMap(outer, &t.c), 0);
    EXPECT_EQ(CgmGetParamMapData(outer, &t.c)->Start, 1.5);
    // This 9 has passed through two maps: the line's end became the range of the inner map, whose
    // range is its end limit.
    EXPECT_EQ(CgmGetParamMapData(outer, &t.c)->Range, 9);
    // The count byte: n = (byte >> 2) & 15, end mode = byte & 3.
    const int two = t.Add(193, Cat({B({0x00, (2 << 2) | 3}), CompactShort(1), Doubles({0, 1, 0}), CompactShort(1),
                                     Doubles({0, 1, 0})}),
                          {line});
    // The count byte is 11: (11 >> 2) & 15 gives two pieces and 11 & 3 gives end mode 3, so no
    // start or range follows the pieces.
    ASSERT_EQ(CgmDecodeParamMap(two, &t.c), 0);
    EXPECT_EQ(CgmGetParamMapData(two, &t.c)->Pieces.Count, 2);
    EXPECT_EQ(CgmGetParamMapData(two, &t.c)->Start, 8);
    // A single map: the end-mode byte after the head, skipped after the pieces.
    const int single = t.Add(191, B({0x04, 0x03}), {line});
    ASSERT_EQ(CgmDecodeParamMap(single, &t.c), 0);
    EXPECT_EQ(CgmGetParamMapData(single, &t.c)->Range, 9);
    // A missing first child, a failing child and a short payload.
    const int orphan = t.Add(193, Cat({B({0x08, 0x00}), CompactShort(1), Doubles({0, 1, 0, 1, 2})}));
    // The self-naming map at the end of this test has the same payload and decodes, so it is the
    // absent child that is refused here.
    EXPECT_EQ(CgmDecodeParamMap(orphan, &t.c), -1);
    const int broken = t.Add(150, B({1}));
    const int bad = t.Add(193, Cat({B({0x08, 0x03}), CompactShort(1), Doubles({0, 1, 0})}), {broken});
    // End mode 3 needs both limits of the child line, and that line holds just its head byte, so
    // its failure becomes the map's.
    EXPECT_EQ(CgmDecodeParamMap(bad, &t.c), -1);
    EXPECT_EQ(t.At(bad).Data, nullptr);
    t.Cut(m1, 20);
    // Of the 37 bytes, 20 end inside the second double of the piece. The record had decoded before
    // the cut, so an earlier success must not hide the short payload.
    EXPECT_EQ(CgmDecodeParamMap(m1, &t.c), -1);
    // A map naming itself decodes without looping.
    const int self = t.Add(193, Cat({B({0x08, 0x00}), CompactShort(1), Doubles({0, 1, 0, 1, 2})}));
    // A record's index is known once Add has returned, so the link to itself has to be put in by
    // hand afterwards. End mode 0 stores both ends, so no limit is asked of the child.
    t.At(self).ChildCount = 1;
    t.At(self).Children = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t)));
    t.At(self).Children[0] = self;
    EXPECT_EQ(CgmDecodeParamMap(self, &t.c), 0);
  }
}

// The walk goes from the edge to its first child and on through first children while they are
// maps. It follows links alone, which is why the maps can have empty payloads.
TEST(GeomCurvePointsTest, EdgeToCurveThroughMaps) {
  Table t(21);
  const int plane = t.Add(200, Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, -1, 1, -1, 1}));
  const int arc = t.Add(151, Doubles({0, 0}), {plane});
  const int inner = t.Add(192, Bytes{}, {arc});
  const int outer = t.Add(191, Bytes{}, {inner});
  const int edge = t.Add(511, Bytes{}, {outer, 0, 0});
  EXPECT_EQ(CgmGetEdgeCurve(edge, &t.c), arc);
  EXPECT_EQ(CgmGetEdgeCurveAnyType(edge, &t.c), 151);
  EXPECT_EQ(CgmGetEdgeCurveType(edge, &t.c), 151);
  EXPECT_EQ(CgmResolveParamMaps(outer, &t.c), arc);
  EXPECT_EQ(CgmResolveParamMaps(arc, &t.c), arc);
  // The grandchild getters take exactly two steps and do not skip maps, so they stop at the inner
  // map where the edge-curve getter goes on to the arc.
  EXPECT_EQ(CgmGetFirstGrandchild(edge, &t.c), inner);
  EXPECT_EQ(CgmGetFirstGrandchildType(edge, &t.c), 192);
  EXPECT_EQ(CgmGetGrandchildPointKind(edge, &t.c), kInvalid);
  // A map naming itself, a cycle of two maps, a map without children.
  const int self = t.Add(193, Bytes{}, {});
  t.At(self).ChildCount = 1;
  t.At(self).Children = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t)));
  t.At(self).Children[0] = self;
  const int a = t.Add(193, Bytes{}, {0});
  const int b = t.Add(193, Bytes{}, {a});
  // Neither map of the cycle can name the other before both exist, so a starts with a placeholder
  // child that is replaced here.
  t.At(a).Children[0] = b;
  const int empty = t.Add(192, Bytes{});
  for (int m : {self, a, empty}) {
    const int e = t.Add(511, Bytes{}, {m});
    // A walk without a bound would not return for the first two maps. All three must end in an
    // error, though CgmGetEdgeCurveAnyType reports it as -1 and the others as kInvalid.
    EXPECT_EQ(CgmGetEdgeCurve(e, &t.c), kInvalid);
    EXPECT_EQ(CgmGetEdgeCurveAnyType(e, &t.c), -1);
    EXPECT_EQ(CgmGetEdgeCurveType(e, &t.c), kInvalid);
    EXPECT_EQ(CgmResolveParamMaps(m, &t.c), kInvalid);
  }
  // No children, missing records along the way, a non-curve at the end.
  const int bare = t.Add(511, Bytes{});
  // An edge without children gives 0, which is also a usable record index. CgmGetEdgeCurveAnyType
  // tells the cases apart with -1.
  EXPECT_EQ(CgmGetEdgeCurve(bare, &t.c), 0);
  EXPECT_EQ(CgmGetEdgeCurveAnyType(bare, &t.c), -1);
  EXPECT_EQ(CgmGetEdgeCurve(9999, &t.c), -1);
  EXPECT_EQ(CgmGetEdgeCurveType(9999, &t.c), -1);
  const int dangling = t.Add(191, Bytes{}, {5000});
  const int e2 = t.Add(511, Bytes{}, {dangling});
  EXPECT_EQ(CgmGetEdgeCurve(e2, &t.c), -1);
  const int overPlane = t.Add(511, Bytes{}, {plane});
  // The curve getter returns whatever record ends the walk, here a plane, without checking that it
  // is a curve; CgmGetEdgeCurveType does that check.
  EXPECT_EQ(CgmGetEdgeCurve(overPlane, &t.c), plane);
  EXPECT_EQ(CgmGetEdgeCurveType(overPlane, &t.c), kInvalid);
  // Vertices: children 1 and 2.
  int v = 0;
  EXPECT_EQ(CgmGetEdgeStartVertex(edge, &v, &t.c), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(CgmGetEdgeEndVertex(bare, &v, &t.c), 0);
  // A missing vertex is reported through the output, -1, while the call itself returns 0, so
  // callers must look at v.
  EXPECT_EQ(v, -1);
  const int point = t.Add(10, Doubles({0, 0, 0}));
  const int holder = t.Add(14, Bytes{}, {point});
  const int up = t.Add(511, Bytes{}, {holder});
  // Two steps from the edge lead through the edge point to the free point, whose type, 10, is the
  // answer.
  EXPECT_EQ(CgmGetGrandchildPointKind(up, &t.c), 10);
}

TEST(GeomCurvePointsTest, VertexParameters) {
  Table t(21);
  const int plane = t.Add(200, Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, -1, 1, -1, 1}));
  const int line = t.Add(150, Doubles({0, 0, 1, 0, 0, 1}), {plane});
  const int other = t.Add(150, Doubles({0, 0, 1, 0, 0, 1}), {plane});
  const int map = t.Add(193, Bytes{}, {line});
  // Start point: (other, map) -> the map is found in the second pass.
  const int start = t.Add(14, Cat({Masked(2), Doubles({0.1}), Word(3), Doubles({0.2}), Word(4)}), {other, map});
  // End point: (line, map) -> the line is found in the first pass.
  const int end = t.Add(14, Cat({Masked(2), Doubles({0.9}), Word(5), Doubles({0.8}), Word(6)}), {map, line});
  // Entry k of an edge point belongs to its child k. The start point holds 0.1 on segment 3 for
  // the other line and 0.2 on segment 4 for the map; the end point holds 0.9 on 5 for the map and
  // 0.8 on 6 for the line.
  ASSERT_EQ(CgmDecodePointOnEdge(start, &t.c), 0);
  ASSERT_EQ(CgmDecodePointOnEdge(end, &t.c), 0);
  // The vertex parameters are read from positions 3 and 4, not from the vertices at 1 and 2.
  const int edge = t.Add(511, Bytes{}, {map, start, end, start, end});
  const int curve = CgmGetEdgeCurve(edge, &t.c);
  ASSERT_EQ(curve, line);
  double u = 0;
  EXPECT_EQ(CgmGetStartVertexParam(edge, curve, &u, &t.c), 4);
  EXPECT_EQ(u, 0.2);
  // The map in entry 0 also leads to this line and would give 0.9, but a direct match in any entry
  // is preferred to one through a map.
  EXPECT_EQ(CgmGetEndVertexParam(edge, curve, &u, &t.c), 6);
  EXPECT_EQ(u, 0.8);
  EXPECT_EQ(CgmGetStartVertexParam(edge, other, &u, &t.c), 3);
  EXPECT_EQ(u, 0.1);
  // The plane is not among the start point's children, and no map there leads to it, so both
  // passes come up empty.
  EXPECT_EQ(CgmGetStartVertexParam(edge, plane, &u, &t.c), kInvalid);
  const int shortEdge = t.Add(511, Bytes{}, {map, start, end, start});
  // Position 4 is missing. The same point at position 2 is not used in its place.
  EXPECT_EQ(CgmGetEndVertexParam(shortEdge, curve, &u, &t.c), kInvalid);
  const int onPlane = t.Add(511, Bytes{}, {map, start, end, plane, plane});
  // Position 3 exists but holds a plane, which has no parameters to search.
  EXPECT_EQ(CgmGetStartVertexParam(onPlane, curve, &u, &t.c), kInvalid);
}

TEST(GeomCurvePointsTest, LoaderReadsLevel22EdgePointsAndEdgeLines) {
  // The loader's decoding step of a level-22 stream: edge points (stored code
  // 6) with every compact form of segment number, their payloads exact (the
  // last integer ends them), padded, or short by one or more bytes, and edge
  // lines (code 24) of kind 0 whole or short by a byte.
  struct Point {
    // The encoded segment numbers, with the values they should decode to beside them.
    std::vector<Bytes> segments;
    std::vector<std::int32_t> values;
    // Zero bytes added behind the last entry, and in the next field the bytes taken off the end. A
    // point with a cut is expected to end up without data.
    std::size_t padding;
    std::size_t cut;
  };
  // Named for its length: a lead byte and four value bytes, holding 12345678.
  const Bytes five = B({0x10, 0x4E, 0x61, 0xBC, 0x00});
  const std::vector<Point> points = {
      {{B({0x14}), B({0x06, 0x07})}, {5, -8}, 0, 0},
      {{B({0x16}), B({0x04, 0xC8}), B({0x08, 0x34, 0x12}), B({0x0C, 0x01, 0x02, 0x03}), five},
       {-6, 200, 0x1234, 0x030201, 12345678}, 0, 0},
      {{five, B({0x14})}, {12345678, 5}, 0, 0},
      {{B({0x14}), B({0x04, 0xC8})}, {5, 200}, 20, 0},
      {{B({0x14}), five}, {5, 12345678}, 0, 1},
      {{B({0x14}), B({0x14})}, {5, 5}, 0, 1},
      {{B({0x14}), B({0x14})}, {5, 5}, 0, 10},
  };
  test::cgm::Stream stream;
  stream.level = 22;
  std::uint32_t tag = 5;
  for (const Point& p : points) {
    // 0x80 is an empty reference list, as in the edge-line bodies below. These points have no
    // children, so the number of entries comes from the stored count.
    Bytes body = Cat({B({0x80}), Masked(static_cast<std::uint32_t>(p.segments.size()))});
    for (std::size_t k = 0; k < p.segments.size(); ++k) body = Cat({body, Doubles({0.5 * k + 1}), p.segments[k]});
    // Growing the vector fills with zeros. A cut of 10 on two nine-byte entries removes the second
    // one and the last byte of the first.
    body.resize(body.size() + p.padding - p.cut);
    stream.records.push_back({6, tag++, body});
  }
  for (std::size_t cut : {0, 1}) {
    // Its two reference lists empty, kind 0 and the six doubles.
    Bytes body = Cat({B({0x80, 0x80, 0x00}), Doubles({1, 2, 0.5, -0.25, -3, 7})});
    body.resize(body.size() - cut);
    stream.records.push_back({24, tag++, body});
  }
  test::cgm::Ctx x;
  // Parsing and linking succeed even with the short records present; the missing bytes come to
  // light in the decoding step.
  ASSERT_EQ(x.Parse(test::cgm::Build(stream)), 0);
  ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
  // The overall result is -1 because some records are short, yet the checks below find the others
  // decoded, including an edge line that comes after the failed points. One bad record doesn't
  // stop the rest.
  ASSERT_EQ(V5FileDecodeLoadedRecords(&x.c), -1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    const Point& want = points[i];
    const CgmPointOnCurveData* d = CgmGetPointOnCurveData(static_cast<int>(i), &x.c);
    if (want.cut > 0) {
      EXPECT_EQ(d, nullptr);
      continue;
    }
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Count, static_cast<std::int32_t>(want.values.size()));
    for (std::size_t k = 0; k < want.values.size(); ++k) {
      EXPECT_EQ(d->Params()[k], 0.5 * k + 1) << k;
      EXPECT_EQ(d->Segments()[k], want.values[k]) << k;
    }
  }
  // Records keep the order of the stream, so the whole line follows the seven points and the short
  // line follows that.
  const int whole = static_cast<int>(points.size());
  const auto* l = static_cast<const CgmEdgeLineData*>(CgmGetDecoded(whole, kCgmTypeEdgeLine, &x.c));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Uo, 1);
  EXPECT_EQ(l->Vo, 2);
  EXPECT_EQ(l->Du, 0.5);
  EXPECT_EQ(l->Dv, -0.25);
  EXPECT_EQ(l->Start, -3);
  EXPECT_EQ(l->End, 7);
  // The six stored doubles end with the limits, so this 1 is supplied by the decoder and not read
  // from the stream.
  EXPECT_EQ(l->Scale, 1);
  for (unsigned char r : l->Raw) EXPECT_EQ(r, 0);
  EXPECT_EQ(CgmGetDecoded(whole + 1, kCgmTypeEdgeLine, &x.c), nullptr);
}

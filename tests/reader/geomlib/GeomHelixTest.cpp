// Laws (300, 301, 304), helices and spirals (105, 106) built byte by byte:
// the law's segment choice and derivatives, an analytic helix computed by
// hand, a law-driven helix with the same shape, a spiral of constant radius,
// the parameter scaling both ways, and the degenerate records refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "reader/geomlib/GeomCurvePoints.h"
#include "reader/geomlib/GeomHelix.h"
#include "reader/geomlib/GeomLaws.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

using test::Bytes;
using test::geom::Cat;
using test::geom::Doubles;
using test::geom::Out;
using test::geom::Table;

namespace {

constexpr double kPi = std::numbers::pi;

// Takes plain ints so that values such as 0xEE can be listed without a cast at each call.
Bytes B(std::initializer_list<int> bytes) {
  Bytes b;
  for (int v : bytes) b.push_back(static_cast<unsigned char>(v));
  return b;
}
Bytes Word(std::uint32_t v) { return Out().U32(v).b; }
Bytes Compact(std::uint32_t v) { return Out().Compact(v).b; }
Bytes Masked(std::uint32_t v) { return Out().Masked(v).b; }
Bytes Half(std::uint16_t v) { return Out().U16(v).b; }
// The compact form of a 16-bit value: the byte 0x08, then the two bytes that Half would write
// alone.
Bytes CompactShort(std::uint16_t v) { return Out().U8(0x08).U16(v).b; }

Bytes Vec(const std::vector<double>& v) {
  Out o;
  for (double d : v) o.F64(d);
  return o.b;
}

// Describes a 304 record for LawBody. Coefficients are in ascending powers of the distance from
// the segment's start, so {1, 2} means 1 + 2 s. Each segment needs at least two, because the
// degree written is the size less two.
struct Law {
  std::vector<double> firstKnots = {0, 1};
  bool second = true;
  std::vector<double> secondKnots = {0, 1};
  std::vector<std::vector<double>> segments = {{0, 0}};  // coefficients, degree = size - 2
};

// The law's payload at a level (12, 21, 23 or 25).
Bytes LawBody(const Law& law, int level) {
  // Four encodings change with the level, each at its own limit: integers and 16-bit values are
  // compact at 22 and from 24, counts are masked from level 13, and one extra byte appears from
  // level 23.
  const bool compact = level == 22 || level >= 24;
  const auto integer = [&](std::uint32_t v) { return compact ? Compact(v) : Word(v); };
  const auto count = [&](std::uint32_t v) { return level < 13 ? Word(v) : Masked(v); };
  const auto value16 = [&](std::uint16_t v) { return compact ? CompactShort(v) : Half(v); };
  const auto skip = [&]() { return level >= 23 ? B({0xEE}) : Bytes{}; };
  Bytes b = Cat({integer(2), Doubles({0.5, 0.25}), integer(9)});
  // Each branch ends with a 16-bit 5 just before the first knot vector; the fields in front of it
  // differ by level.
  if (level < 23) b = Cat({b, value16(7), value16(5)});
  else if (level == 23) b = Cat({b, Half(1), Half(2), Half(3), Half(4), Half(5), Half(6), Half(7), Half(8), B({0}), Half(5)});
  else b = Cat({b, value16(3), B({0x41}), value16(5)});
  // The count written is the number of intervals, one less than the number of knots: {0, 5, 6} is
  // written as 2.
  b = Cat({b, count(static_cast<std::uint32_t>(law.firstKnots.size() - 1)), Vec(law.firstKnots), skip()});
  // Without the second vector its leading 5, count and knots all drop out, and the 1 that opens
  // the first segment follows directly.
  if (law.second) {
    b = Cat({b, value16(5), count(static_cast<std::uint32_t>(law.secondKnots.size() - 1)), Vec(law.secondKnots), skip()});
  }
  for (std::size_t s = 0; s < law.segments.size(); ++s) {
    b = Cat({b, value16(1), count(static_cast<std::uint32_t>(law.segments[s].size() - 2)), Vec(law.segments[s])});
    // The extra byte stands between segments only. After the last one the closing double follows
    // at once, and a further byte there would shift it.
    if (s + 1 < law.segments.size()) b = Cat({b, skip()});
  }
  return Cat({b, Doubles({0.125})});
}

// A law of one segment over [0, 100] with the given coefficients.
Law Polynomial(std::vector<double> c) {
  Law law;
  law.firstKnots = {0, 100};
  law.secondKnots = {0, 100};
  while (c.size() < 2) c.push_back(0);
  // Shorter lists were padded with zeros above, since a single coefficient would make size - 2
  // wrap to a huge degree. {2} becomes {2, 0}, the constant 2 with degree 0.
  law.segments = {c};
  return law;
}

Bytes HelixBody(int level, const std::vector<double>& d13, std::int32_t sense, bool interval = false,
                double e0 = 0, double e1 = 0) {
  // The 13 doubles hold the axis origin, the axis direction, the start point, the pitch, the start
  // and end parameters and the radius change per turn. Spirals use places 6 to 8 for the reference
  // direction and 9 to 11 for the three scales.
  const bool compact = level == 22 || level >= 24;
  const auto integer = [&](std::int32_t v) { return compact ? Compact(static_cast<std::uint32_t>(v)) : Word(static_cast<std::uint32_t>(v)); };
  Bytes b = Cat({integer(0), Vec(d13), integer(sense)});
  // The optional pair is the parameter interval. The tests add it to records that have child laws
  // and leave it out for the analytic helix.
  return interval ? Cat({b, Doubles({e0, e1})}) : b;
}

// A linear law going from start to end. It uses plain words, so it fits only levels without
// compact integers; the 0 after the 2 says that no extra integers follow.
Bytes Law301(double start, double end) { return Cat({Word(1), Doubles({0, 0}), Word(2), Word(0), Doubles({start, end, 0})}); }

// The list may hold at most three values, since a is read at the same index. A tolerance of 0 asks
// for exact equality.
void ExpectNear3(const double* a, std::initializer_list<double> b, double tol) {
  int k = 0;
  for (double v : b) {
    EXPECT_NEAR(a[k], v, tol) << "component " << k;
    ++k;
  }
}

}  // namespace

TEST(GeomHelixTest, LawSegmentsOnTheSecondKnotVector) {
  for (int level : {12, 21, 22, 23, 25, 30}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Table t(level);
    Law law;
    // The two knot vectors differ so that the result shows which one is used: by these knots u =
    // 2.5 lies in the first interval, by the second vector it is past the last knot and takes
    // segment 2.
    law.firstKnots = {0, 5, 6};
    law.secondKnots = {0, 1, 2};
    law.segments = {{1, 2}, {10, 0, 1, 0, 0, 0, 0, 99}};  // the eighth coefficient is not used
    const Bytes body = LawBody(law, level);
    const int r = t.Add(304, body);
    ASSERT_EQ(CgmDecodeLaw304(r, &t.c), 0);
    const CgmLaw304Data* d = CgmGetLaw304Data(r, &t.c);
    ASSERT_NE(d, nullptr);
    // The counts are intervals, so three knots give 2.
    EXPECT_EQ(d->Owned.FirstCount, 2);
    EXPECT_EQ(d->Owned.SecondCount, 2);
    EXPECT_EQ(d->SegmentCount, 2);
    EXPECT_EQ(d->Value, 5);
    EXPECT_EQ(d->Closing, 0.125);
    EXPECT_EQ(d->Leading()[1], 0.25);
    double v = 0, d1 = 0, d2 = 0, d3 = 0;
    ASSERT_EQ(CgmEvalLaw304(r, 2.5, &v, &d1, &d2, &d3, &t.c), 0);  // segment 2, s = 1.5
    // Segment 2 is 10 + s^2, and s = 2.5 - 1 = 1.5 gives 12.25 with slope 3. The 99 in the eighth
    // place must not add anything.
    EXPECT_DOUBLE_EQ(v, 12.25);
    EXPECT_DOUBLE_EQ(d1, 3.0);
    EXPECT_DOUBLE_EQ(d2, 2.0);
    EXPECT_DOUBLE_EQ(d3, 0.0);
    ASSERT_EQ(CgmEvalLaw304(r, -1, &v, &d1, nullptr, nullptr, &t.c), 0);  // segment 1, s = -1
    EXPECT_DOUBLE_EQ(v, -1.0);
    EXPECT_DOUBLE_EQ(d1, 2.0);
    // An inner knot belongs to the segment on its right: segment 2 at s = 0 gives 10, where
    // segment 1 would give 1 + 2 = 3.
    ASSERT_EQ(CgmEvalLaw304(r, 1.0, &v, nullptr, nullptr, nullptr, &t.c), 0);  // u1 = 1 is not above 1
    EXPECT_DOUBLE_EQ(v, 10.0);
    for (std::size_t len = 0; len < body.size(); ++len) {
      t.Cut(r, len);
      EXPECT_EQ(CgmDecodeLaw304(r, &t.c), -1) << len;
      EXPECT_EQ(t.At(r).Data, nullptr);
    }
    // A 304 record whose decode failed has a return code of its own, different from the -1 for a
    // missing second knot vector below.
    EXPECT_EQ(CgmEvalLaw304(r, 0, &v, nullptr, nullptr, nullptr, &t.c), static_cast<int>(0x80000001u));
  }
  Table t(21);
  Law first;
  first.second = false;
  first.firstKnots = {0, 1};
  first.segments = {{3, 1}};
  const int r = t.Add(304, LawBody(first, 21));
  ASSERT_EQ(CgmDecodeLaw304(r, &t.c), 0);
  EXPECT_EQ(CgmGetLaw304Data(r, &t.c)->SegmentCount, 1);
  double v = 42;
  EXPECT_EQ(CgmEvalLaw304(r, 0.5, &v, nullptr, nullptr, nullptr, &t.c), -1);  // no second knot vector
  EXPECT_EQ(v, 42);
  const int point = t.Add(10, Doubles({0, 0, 0}));
  // A record of another type returns 0 and leaves v alone, so a return of 0 does not by itself
  // mean that a value was written.
  EXPECT_EQ(CgmEvalLaw304(point, 0.5, &v, nullptr, nullptr, nullptr, &t.c), 0);
  EXPECT_EQ(v, 42);
  // Huge counts are refused before allocation.
  const Bytes head = Cat({Word(2), Doubles({0.5, 0.25}), Word(9), Half(5)});
  // The sizes sit at the edge of 32 bits. An interval count of 0xFFFFFFFF plus one knot wraps to
  // 0, and so does a degree of 0xFFFFFFFE plus two coefficients, so a check made after the
  // addition would see a harmless number.
  for (const Bytes& body : {Cat({Word(0x7FFFFFF0), Doubles({1})}),
                            Cat({Word(0xFFFFFFFF), Doubles({0})}),
                            Cat({head, Word(0xFFFFFFFF), Doubles({0})}),
                            Cat({head, Word(1), Doubles({0, 1}), Half(5), Word(0x7FFFFFFF), Doubles({0, 1})}),
                            Cat({head, Word(1), Doubles({0, 1}), Half(1), Word(0xFFFFFFFE), Doubles({0, 1})})}) {
    const int bad = t.Add(304, body);
    EXPECT_EQ(CgmDecodeLaw304(bad, &t.c), -1);
    EXPECT_EQ(t.At(bad).Data, nullptr);
  }
}

TEST(GeomHelixTest, LinearLaws) {
  {
    Table t(12);
    // Exactly 40 and 48 bytes: no dropped words.
    const int a = t.Add(300, Cat({Word(1), Doubles({2, 3}), Word(4), Doubles({5, 6})}));
    const int b = t.Add(301, Cat({Word(1), Doubles({2, 3}), Word(4), Doubles({5, 6, 7})}));
    // Four extra words make this record 48 + 16 = 64 bytes. The fields before them match those of
    // the 48-byte record, so at level 12 the size is what tells the two forms apart.
    const int c = t.Add(301, Cat({Word(1), Doubles({2, 3}), Word(4), Word(0), Word(0), Word(0), Word(0), Doubles({5, 6, 7})}));
    // Four words instead of the two doubles also give 4 + 16 + 4 + 16 = 40 bytes, and both values
    // must read as 0.
    const int shortLaw = t.Add(300, Cat({Word(1), Doubles({2, 3}), Word(4), Word(0), Word(0), Word(0), Word(0)}));
    for (int r : {a, b, c, shortLaw}) ASSERT_EQ(CgmDecodeLinearLaw(r, &t.c), 0);
    EXPECT_EQ(static_cast<const CgmLaw300Data*>(t.At(a).Data)->Values[1], 6);
    EXPECT_EQ(CgmGetLaw301Data(b, &t.c)->Values[0], 5);
    EXPECT_EQ(CgmGetLaw301Data(c, &t.c)->Values[2], 7);
    EXPECT_EQ(static_cast<const CgmLaw300Data*>(t.At(shortLaw).Data)->Values[0], 0);  // too short: 0
    // One byte less than the 48 that a 301 record needs must fail, and no partial data may remain.
    t.Cut(b, 47);
    EXPECT_EQ(CgmDecodeLinearLaw(b, &t.c), -1);
    EXPECT_EQ(t.At(b).Data, nullptr);
  }
  for (int level : {21, 22, 23, 25}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Table t(level);
    const bool compact = level == 22 || level >= 24;
    const auto integer = [&](std::uint32_t v) { return compact ? Compact(v) : Word(v); };
    // From level 21 an integer says whether extra integers follow. It is not a count: 0 means
    // none, while the 1 in the next record brings three, of which the first is read back as 2.
    const int none = t.Add(301, Cat({integer(1), Doubles({2, 3}), integer(4), integer(0), Doubles({5, 6, 7})}));
    const int three = t.Add(301, Cat({integer(1), Doubles({2, 3}), integer(4), integer(1), integer(2), integer(3),
                                      integer(4), Doubles({5, 6, 7})}));
    ASSERT_EQ(CgmDecodeLaw301(none, &t.c), 0);
    ASSERT_EQ(CgmDecodeLaw301(three, &t.c), 0);
    EXPECT_EQ(CgmGetLaw301Data(none, &t.c)->Values[1], 6);
    EXPECT_EQ(CgmGetLaw301Data(three, &t.c)->Values[1], 6);
    EXPECT_EQ(CgmGetLaw301Data(three, &t.c)->First[0], 2);
  }
}

TEST(GeomHelixTest, AnalyticHelixByHand) {
  // Axis z through the origin, start point (2, 0, 0): radius 2, pitch 3, one
  // turn from t = 0 to t = 4 pi (the parameter is arc length on the start circle).
  Table t(21);
  const int h = t.Add(106, HelixBody(21, {0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 0, 4 * kPi, 0}, 1));
  ASSERT_EQ(CgmDecodeSpiralHelix(h, &t.c), 0);
  // Height gained per radian. The angle is t / 2 on a radius of 2, so z grows by kh / 2 per unit
  // of t and the acceleration towards the axis is 2 * (1/2)^2 = 0.5.
  const double kh = 3 / (2 * kPi);
  double P[3], D1[3], D2[3];
  for (double at : {0.0, 4 * kPi}) {
    SCOPED_TRACE("t = " + std::to_string(at));
    ASSERT_EQ(CgmEvalHelix(h, at, P, D1, D2, &t.c), 0);
    ExpectNear3(P, {2, 0, at == 0 ? 0.0 : 3.0}, 1e-12);
    ExpectNear3(D1, {0, 1, kh / 2}, 1e-12);
    ExpectNear3(D2, {-0.5, 0, 0}, 1e-12);
  }
  // t = pi turns the point by pi / 2, so it stands over the y axis and has climbed a quarter of
  // the pitch, 3 / 4 = 0.75.
  ASSERT_EQ(CgmEvalHelix(h, kPi, P, D1, D2, &t.c), 0);  // a quarter turn
  ExpectNear3(P, {0, 2, 0.75}, 1e-12);
  ExpectNear3(D1, {-1, 0, kh / 2}, 1e-12);
  double v = 0;
  ASSERT_EQ(CgmGetHelixPitch(h, &v, &t.c), 0);
  EXPECT_EQ(v, 3);
  ASSERT_EQ(CgmGetHelixTaperAngle(h, &v, &t.c), 0);
  EXPECT_EQ(v, 0);
  ASSERT_EQ(CgmGetHelixStartAngle(h, &v, &t.c), 0);
  EXPECT_EQ(v, 0);
  ASSERT_EQ(CgmGetHelixEndAngle(h, &v, &t.c), 0);
  EXPECT_NEAR(v, 2 * kPi, 1e-15);
  ASSERT_EQ(CgmGetHelixEndHeight(h, &v, &t.c), 0);
  EXPECT_NEAR(v, 3, 1e-15);
  ASSERT_EQ(CgmGetHelixEndTurns(h, &v, &t.c), 0);
  EXPECT_NEAR(v, 1, 1e-15);
  ASSERT_EQ(CgmGetHelixStartParam(h, &v, &t.c), 0);
  EXPECT_EQ(v, 0);
  ASSERT_EQ(CgmGetHelixEndParam(h, &v, &t.c), 0);
  EXPECT_EQ(v, 4 * kPi);
  double h0 = 0, h1 = 0, h2 = 1;
  ASSERT_EQ(CgmEvalHelixHeight(h, 4 * kPi, &h0, &h1, &h2, &t.c), 0);
  EXPECT_NEAR(h0, 3, 1e-12);
  EXPECT_NEAR(h1, kh / 2, 1e-15);
  EXPECT_EQ(h2, 0);
  ASSERT_EQ(CgmEvalHelixRadius(h, 1.0, &h0, &h1, &h2, &t.c), 0);
  EXPECT_EQ(h0, 2);  // d12 = 0 keeps R0
  EXPECT_EQ(h1, 0);
  ASSERT_EQ(CgmEvalHelixAngle(h, 1.0, &h0, &h1, &h2, &t.c), 0);
  EXPECT_EQ(h0, 0.5);
  EXPECT_EQ(h1, 0.5);
  double o[3], a[3];
  ASSERT_EQ(CgmGetHelixAxis(h, o, a, &t.c), 0);
  ExpectNear3(a, {0, 0, 1}, 0);
  std::int32_t sense = 0;
  ASSERT_EQ(CgmGetHelixSense(h, &sense, &t.c), 0);
  EXPECT_EQ(sense, 1);
  ASSERT_EQ(CgmGetHelixStartPoint(h, P, &t.c), 0);
  ExpectNear3(P, {2, 0, 0}, 0);
  // The other sense turns the other way.
  const int left = t.Add(106, HelixBody(21, {0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 0, 4 * kPi, 0}, -1));
  ASSERT_EQ(CgmDecodeSpiralHelix(left, &t.c), 0);
  ASSERT_EQ(CgmEvalHelix(left, kPi, P, nullptr, nullptr, &t.c), 0);
  ExpectNear3(P, {0, -2, 0.75}, 1e-12);
  // A rise of 1 per turn: the radius grows by 1 over the turn.
  Table t25(25);
  const int taper25 = t25.Add(106, HelixBody(25, {0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 0, 4 * kPi, 1}, 1));
  ASSERT_EQ(CgmDecodeSpiralHelix(taper25, &t25.c), 0);
  ASSERT_EQ(CgmEvalHelixRadius(taper25, 4 * kPi, &h0, nullptr, nullptr, &t25.c), 0);
  EXPECT_NEAR(h0, 3, 1e-12);
  ASSERT_EQ(CgmGetHelixTaperAngle(taper25, &v, &t25.c), 0);
  // The taper angle compares the radius change per turn with the pitch, here 1 against 3.
  EXPECT_NEAR(v, std::atan(1.0 / 3.0), 1e-15);
  // Degenerate helices: start point on the axis, a zero interval.
  const int onAxis = t.Add(106, HelixBody(21, {0, 0, 0, 0, 0, 1, 0, 0, 5, 3, 0, 1, 0}, 1));
  const int flat = t.Add(106, HelixBody(21, {0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 1, 1, 0}, 1));
  for (int bad : {onAxis, flat}) {
    ASSERT_EQ(CgmDecodeSpiralHelix(bad, &t.c), 0);
    // The 42 is a marker: a refused evaluation must leave the caller's output as it was.
    P[0] = 42;
    EXPECT_EQ(CgmEvalHelix(bad, 0.5, P, D1, D2, &t.c), -1);
    EXPECT_EQ(P[0], 42);
    EXPECT_EQ(CgmGetHelixEndAngle(bad, &v, &t.c), -1);
    EXPECT_EQ(CgmEvalHelixHeight(bad, 0.5, &h0, nullptr, nullptr, &t.c), -1);
  }
  // Truncations.
  const std::size_t full = t.At(h).Size;
  for (std::size_t len = 0; len < full; ++len) {
    t.Cut(h, len);
    EXPECT_EQ(CgmDecodeSpiralHelix(h, &t.c), -1);
    EXPECT_EQ(CgmEvalHelix(h, 0, P, D1, D2, &t.c), -1);
  }
}

TEST(GeomHelixTest, LawDrivenHelixWithTheAnalyticShape) {
  Table t(21);
  const double kh = 3 / (2 * kPi);
  // r = 2, h = kh t / 2, theta = t / 2: the analytic helix of radius 2 and pitch 3.
  const int radius = t.Add(304, LawBody(Polynomial({2}), 21));
  const int height = t.Add(304, LawBody(Polynomial({0, kh / 2}), 21));
  const int angle = t.Add(304, LawBody(Polynomial({0, 0.5}), 21));
  // Each point-on-curve record starts with its parameter. These two supply 0 and 4 pi as the ends
  // of the helix once they are set as parents.
  const int startPoint = t.Add(11, Cat({Doubles({0.0}), Word(1)}));
  const int endPoint = t.Add(11, Cat({Doubles({4 * kPi}), Word(1)}));
  // The stored doubles disagree with the laws on purpose of the comparison: start radius 1, pitch
  // 1 and an empty range from 1 to 1, which the analytic form would refuse. Agreement with the
  // analytic helix thus shows that the three child laws are used.
  const int h = t.Add(106, HelixBody(21, {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0}, 1, true, 0, 1),
                      {radius, height, angle});
  const int analytic = t.Add(106, HelixBody(21, {0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 0, 4 * kPi, 0}, 1));
  for (int r : {radius, height, angle}) ASSERT_EQ(CgmDecodeLaw304(r, &t.c), 0);
  for (int r : {startPoint, endPoint}) ASSERT_EQ(CgmDecodePointOnCurve(r, &t.c), 0);
  ASSERT_EQ(CgmDecodeSpiralHelix(h, &t.c), 0);
  ASSERT_EQ(CgmDecodeSpiralHelix(analytic, &t.c), 0);
  for (double at : {0.0, 0.3, 1.0, kPi, 4 * kPi, 7.5}) {
    SCOPED_TRACE("t = " + std::to_string(at));
    double P[3], D1[3], D2[3], Q[3], E1[3], E2[3];
    ASSERT_EQ(CgmEvalHelix(h, at, P, D1, D2, &t.c), 0);
    ASSERT_EQ(CgmEvalHelix(analytic, at, Q, E1, E2, &t.c), 0);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(P[k], Q[k], 1e-12);
      EXPECT_NEAR(D1[k], E1[k], 1e-12);
      EXPECT_NEAR(D2[k], E2[k], 1e-12);
    }
  }
  // Start and end parameters come from the helix's second and third parents.
  CgmRecord& r = t.At(h);
  // The parent list is allocated by the test and belongs to it. It is freed further down, and the
  // pointer and the count are cleared with it, so the record never keeps a dangling list.
  r.Parents = static_cast<std::int32_t*>(std::malloc(3 * sizeof(std::int32_t)));
  r.Parents[0] = radius;
  r.Parents[1] = startPoint;
  r.Parents[2] = endPoint;
  r.ParentCount = 3;
  double v = 0;
  EXPECT_EQ(CgmGetHelixStartParam(h, &v, &t.c), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(CgmGetHelixEndParam(h, &v, &t.c), 0);
  EXPECT_EQ(v, 4 * kPi);
  EXPECT_EQ(CgmGetHelixPitch(h, &v, &t.c), 0);
  // The angle law needs t = 4 pi for a full turn, and the height law climbs kh / 2 * 4 pi = 3 in
  // that time.
  EXPECT_NEAR(v, 3, 1e-12);
  EXPECT_EQ(CgmGetHelixEndHeight(h, &v, &t.c), 0);
  EXPECT_NEAR(v, 3, 1e-12);
  EXPECT_EQ(CgmGetHelixEndTurns(h, &v, &t.c), 0);
  EXPECT_NEAR(v, 1, 1e-12);
  EXPECT_EQ(CgmGetHelixTaperAngle(h, &v, &t.c), 0);
  EXPECT_EQ(v, 0);
  double P[3];
  EXPECT_EQ(CgmGetHelixStartPoint(h, P, &t.c), 0);
  // The start point is computed from the laws and differs from the stored (1, 0, 0).
  ExpectNear3(P, {2, 0, 0}, 1e-12);
  double o[3], a[3];
  // For a helix driven by laws the axis and sense queries of the analytic form refuse; its sense
  // is read through the spiral query instead.
  EXPECT_EQ(CgmGetHelixAxis(h, o, a, &t.c), -1);
  std::int32_t sense = 0;
  EXPECT_EQ(CgmGetHelixSense(h, &sense, &t.c), -1);
  EXPECT_EQ(CgmGetSpiralSense(h, &sense, &t.c), 0);
  EXPECT_EQ(sense, 1);
  std::free(r.Parents);
  r.Parents = nullptr;
  r.ParentCount = 0;
  // A law without its second knot vector: nothing evaluates.
  Law noSecond = Polynomial({2});
  noSecond.second = false;
  const int bare = t.Add(304, LawBody(noSecond, 21));
  ASSERT_EQ(CgmDecodeLaw304(bare, &t.c), 0);
  // One child law that cannot be evaluated is enough to stop the helix, although the record itself
  // decodes.
  const int h2 = t.Add(106, HelixBody(21, {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0}, 1, true, 0, 1), {bare, height, angle});
  ASSERT_EQ(CgmDecodeSpiralHelix(h2, &t.c), 0);
  P[0] = 42;
  EXPECT_EQ(CgmEvalHelix(h2, 0.5, P, nullptr, nullptr, &t.c), -1);
  EXPECT_EQ(P[0], 42);
}

TEST(GeomHelixTest, SpiralOfConstantRadiusIsAScaledCircle) {
  Table t(21);
  const int radius = t.Add(301, Law301(3, 3));
  const int angle = t.Add(301, Law301(0, 4 * kPi));
  const int middle = t.Add(10, Doubles({0, 0, 0}));
  // The spiral has its origin at (1, 1, 0), its reference along x, scales 1, 2 and 1, and the
  // interval 0.5 to 2.5. The children must come in this order, with the radius law first and the
  // angle law third.
  const int s = t.Add(105, HelixBody(21, {1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 2, 1, 0}, 1, true, 0.5, 2.5),
                      {radius, middle, angle});
  for (int r : {radius, angle}) ASSERT_EQ(CgmDecodeLaw301(r, &t.c), 0);
  ASSERT_EQ(CgmDecodeSpiralHelix(s, &t.c), 0);
  EXPECT_EQ(CgmCheckSpiralLimits(s, &t.c), 1);
  for (double theta : {0.0, 0.4, kPi / 2, 2.0, 5.0}) {
    double P[3], D1[3], D2[3];
    ASSERT_EQ(CgmEvalSpiral(s, theta, P, D1, D2, &t.c), 0);
    // The y scale of 2 doubles the radius 3 in that direction only, so the circle becomes an
    // ellipse with half axes 3 and 6.
    ExpectNear3(P, {1 + 3 * std::cos(theta), 1 + 6 * std::sin(theta), 0}, 1e-12);
    ExpectNear3(D1, {-3 * std::sin(theta), 6 * std::cos(theta), 0}, 1e-12);
    ExpectNear3(D2, {-3 * std::cos(theta), -6 * std::sin(theta), 0}, 1e-12);
  }
  double v = 0, sx = 0, sy = 0, sz = 0;
  ASSERT_EQ(CgmGetSpiralStartAngle(s, &v, &t.c), 0);
  EXPECT_EQ(v, 0);
  ASSERT_EQ(CgmGetSpiralEndAngle(s, &v, &t.c), 0);
  EXPECT_EQ(v, 4 * kPi);
  ASSERT_EQ(CgmGetSpiralStartRadius(s, &v, &t.c), 0);
  EXPECT_EQ(v, 3);
  ASSERT_EQ(CgmGetSpiralEndRadius(s, &v, &t.c), 0);
  EXPECT_EQ(v, 3);
  ASSERT_EQ(CgmGetSpiralScales(s, &sx, &sy, &sz, &t.c), 0);
  EXPECT_EQ(sy, 2);
  double o[3];
  ASSERT_EQ(CgmGetSpiralOrigin(s, o, &t.c), 0);
  ExpectNear3(o, {1, 1, 0}, 0);
  ASSERT_EQ(CgmGetSpiralReference(s, o, &t.c), 0);
  ExpectNear3(o, {1, 0, 0}, 0);
  ASSERT_EQ(CgmGetSpiralAxis(s, o, &t.c), 0);
  ExpectNear3(o, {0, 0, 1}, 0);
  // A spiral with children answers the axis query like an analytic helix.
  double a[3];
  EXPECT_EQ(CgmGetHelixAxis(s, o, a, &t.c), 0);
  // The axis query accepts this spiral, but the helix evaluator does not: records of type 105 go
  // through CgmEvalSpiral.
  EXPECT_EQ(CgmEvalHelix(s, 0.5, o, nullptr, nullptr, &t.c), -1);
  // Scale then unscale gives the input back, for both flags.
  for (int flag : {0, 1}) {
    // The value -2 lies outside the angle range of 0 to 4 pi and must still come back, so neither
    // direction may clamp.
    for (double theta : {0.0, 1.0, 4 * kPi, -2.0}) {
      const double scaled = CgmScaleSpiralParam(s, theta, flag, &t.c);
      EXPECT_NEAR(CgmUnscaleSpiralParam(s, scaled, flag, &t.c), theta, 1e-12);
    }
  }
  // Flag 0 maps the whole angle range onto the interval: 0.5 + 2 * (4 pi / 4 pi) = 2.5. Flag 1
  // scales without the offset: half the range gives 2 * 0.5 = 1.0.
  EXPECT_DOUBLE_EQ(CgmScaleSpiralParam(s, 4 * kPi, 0, &t.c), 2.5);
  EXPECT_DOUBLE_EQ(CgmScaleSpiralParam(s, 2 * kPi, 1, &t.c), 1.0);
  // Another type, and zero intervals.
  EXPECT_EQ(CgmScaleSpiralParam(middle, 1, 0, &t.c), 0.0);
  EXPECT_EQ(CgmCheckSpiralLimits(middle, &t.c), 0);
  const int flatAngle = t.Add(301, Law301(1, 1));
  ASSERT_EQ(CgmDecodeLaw301(flatAngle, &t.c), 0);
  // Both the angle range and the interval are zero, so neither the scaling nor its inverse has a
  // divisor.
  const int flat = t.Add(105, HelixBody(21, {1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 2, 1, 0}, 1, true, 0.5, 0.5),
                         {radius, middle, flatAngle});
  ASSERT_EQ(CgmDecodeSpiralHelix(flat, &t.c), 0);
  double P[3] = {42, 42, 42};
  EXPECT_EQ(CgmEvalSpiral(flat, 1, P, nullptr, nullptr, &t.c), -1);
  EXPECT_EQ(P[0], 42);
  EXPECT_EQ(CgmScaleSpiralParam(flat, 1, 0, &t.c), -1.0);
  EXPECT_EQ(CgmUnscaleSpiralParam(flat, 1, 0, &t.c), -1.0);
  // Without its laws it is not a spiral.
  const int lawless = t.Add(105, HelixBody(21, {1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 2, 1, 0}, 1, true, 0, 1), {middle});
  ASSERT_EQ(CgmDecodeSpiralHelix(lawless, &t.c), 0);
  EXPECT_EQ(CgmCheckSpiralLimits(lawless, &t.c), 0);
  EXPECT_EQ(CgmEvalSpiral(lawless, 1, P, nullptr, nullptr, &t.c), -1);
  EXPECT_EQ(CgmGetSpiralStartRadius(lawless, P, &t.c), -1);
}

// Hermite curve records (120 in space, 160 in (u, v)) built byte by byte:
// records from known cubics and quintics evaluate to them, degree 2 is raised
// to 3, locate past the end follows each type's rule, the (u, v) box holds the
// curve and touches its extremes, and malformed records are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/geomlib/GeomHermite.h"
#include "reader/geomlib/GeomRecords.h"
#include "reader/geomlib/MathHermite.h"
#include "tests/reader/file/CgmRecordFixtures.h"

using test::Bytes;
using test::cgm::Ctx;
using test::cgm::Int;
using test::cgm::Out;

namespace {

// A polynomial by its coefficients, lowest power first, with its derivatives.
struct Poly {
  // The index is the power: {1, 2, -1, 0.5} is 1 + 2t - t^2 + 0.5t^3.
  std::vector<double> c;
  // Differentiates term by term: for order 2 the t^3 term of kX becomes 0.5 * 3 * 2 * t = 3t.
  // Starting at k = order skips the terms that vanish and keeps the unsigned k - order from
  // wrapping; an order past the degree gives 0.
  double At(double t, int order = 0) const {
    double sum = 0;
    for (std::size_t k = order; k < c.size(); ++k) {
      double term = c[k];
      for (int j = 0; j < order; ++j) term *= static_cast<double>(k - j);
      sum += term * std::pow(t, static_cast<double>(k - order));
    }
    return sum;
  }
};

// What Body writes into one record. The coordinates have no default and must be set; their number
// also selects the layout, three for type 120 and two for type 160.
struct Hermite {
  int degree = 3;
  std::vector<double> knots = {0.0, 0.7, 1.5, 3.0};
  // One per knot. Body writes no separate count for them, so knots of another length need a new
  // list here too.
  std::vector<std::int32_t> mults = {4, 1, 1, 4};
  bool uniform = false;
  bool storeOffset = true;
  // Added to a segment index by the index offset functions: segment 1 becomes 6.
  std::int32_t offset = 5;
  std::vector<Poly> coordinates;  // 3 or 2
  bool seconds = false;
  double start = 0.0, end = 3.0;
};

// Levels 22, 24 and up put the byte 0x08 before a 16-bit value; levels 21 and 23 write it bare.
Out& Short(Out& o, int level, std::uint16_t v) {
  if (level == 22 || level >= 24) return o.U8(0x08).U16(v);
  return o.U16(v);
}

// Samples the polynomials at the knots, so a decoder that interpolates the samples must give back
// the polynomials themselves.
Bytes Body(const Hermite& h, int level) {
  Out o;
  Int(o, level, h.degree);
  // Two zero fields follow the degree up to level 22, compact at 22 and 32 bits wide below; later
  // levels have none.
  if (level == 22) o.Compact(0).Compact(0);
  if (level < 22) o.U32(0).U32(0);
  Int(o, level, static_cast<std::int32_t>(h.knots.size()));
  // From level 25 one byte holds both flags, 4 for no index offset and 8 for uniform
  // multiplicities, so both together give 12. Levels 23 and 24 flag the offset here and the
  // uniform multiplicities after the knots.
  if (level >= 25) o.U8((h.storeOffset ? 0 : 4) | (h.uniform ? 8 : 0));
  else if (level >= 23) o.U8(h.storeOffset ? 0 : 1);
  // Up to level 22 no flag can announce a missing offset, so it is written whatever storeOffset
  // says.
  if (h.storeOffset || level <= 22) Int(o, level, h.offset);
  for (double t : h.knots) o.F64(t);
  if (level == 23 || level == 24) o.U8(h.uniform ? 1 : 0);
  // Below level 23 there is no uniform flag either, so the multiplicities must be spelled out.
  if (!h.uniform || level < 23) {
    for (std::int32_t m : h.mults) Int(o, level, m);
  }
  Short(o, level, static_cast<std::uint16_t>(h.knots.size()));
  // An arbitrary value that EdgeCurveCoefficientsAndBox reads back as Extra16.
  if (h.coordinates.size() == 2) Short(o, level, 9);
  // Values come first, then slopes, and within each the whole run of one coordinate before the
  // next: x at all knots, y at all knots, z at all knots.
  for (int order = 0; order < 2; ++order) {
    for (const Poly& p : h.coordinates) {
      for (double t : h.knots) o.F64(p.At(t, order));
    }
  }
  Short(o, level, h.seconds ? 1 : 0);
  if (h.seconds) {
    for (const Poly& p : h.coordinates) {
      for (double t : h.knots) o.F64(p.At(t, 2));
    }
  }
  o.F64(h.start).F64(h.end);
  return o.b;
}

// Parses and links a stream of one record but does not decode it, so a test can tell a load
// failure from a decode failure. Returns the first nonzero result, or 0.
int LoadOne(Ctx& x, int type, const Bytes& body, int level) {
  test::cgm::Stream s;
  s.level = level;
  test::cgm::Record r;
  // Below level 22 the code is the type itself; from 22 on, type 120 is written as 21 and type 160
  // as 32.
  r.code = level < 22 ? type : (type == 120 ? 21 : 32);
  r.tag = 100;
  Out refs;
  if (level <= 22) refs.U8(0x80);
  // The (u, v) curve has one more reference than the space curve, ahead of the body.
  if (type == 160) {
    if (level <= 22) refs.Masked(99);
    else refs.Compact(1);
  }
  r.payload = refs.b;
  r.payload.insert(r.payload.end(), body.begin(), body.end());
  // A payload above 255 bytes does not fit a one-byte size.
  r.wideSize = level >= 22 && r.payload.size() > 0xFF;
  s.records.push_back(r);
  const int parsed = x.Parse(test::cgm::Build(s));
  return parsed != 0 ? parsed : V5FileLinkCgmRecords(&x.c);
}

// Cubics on purpose: values and slopes at two points fix a cubic, so each segment must reproduce
// these up to rounding.
const Poly kX{{1, 2, -1, 0.5}};
const Poly kY{{-3, 0.25, 2, -0.1}};
const Poly kZ{{0.5, -1, 0, 0.3}};
// A turning point at t = 1 (2.5) and at t = 2 (2.0).
const Poly kV{{0, 6, -4.5, 1}};

}  // namespace

// The two quintic functions differ in their parameter: the local one uses t - t0, the other, like
// the cubic, (t - t0) / h, which scales coefficient k by h^k.
TEST(GeomHermiteTest, CoefficientFormulas) {
  // p(t) = 1 + t^2 on [1, 3]: p0 = 2, p1 = 10, d0 = 2, d1 = 6, h = 2.
  double c[6];
  ASSERT_EQ(MathComputeCubicHermiteCoefficients(1, 3, 2, 10, 2, 6, c), 0);
  EXPECT_EQ(c[0], 2);
  EXPECT_EQ(c[1], 4);
  // Works out to 30 - 6 - 8 - 12 = 4, the t^2 coefficient 1 times h^2. The cubic term below is 4 -
  // 20 + 4 + 12 = 0.
  EXPECT_EQ(c[2], 3 * 10 - 3 * 2 - 2 * 2 * 2 - 2 * 6);
  EXPECT_EQ(c[3], 2 * 2 - 2 * 10 + 2 * 2 + 2 * 6);
  // The same with second derivatives 2, 2 as a quintic: the higher terms vanish.
  ASSERT_EQ(MathComputeQuinticHermiteLocalCoefficients(1, 3, 2, 10, 2, 6, 2, 2, c), 0);
  // With s = t - 1, 1 + t^2 is 2 + 2s + s^2.
  const double expected[6] = {2, 2, 1, 0, 0, 0};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(c[k], expected[k], 1e-14) << k;
  ASSERT_EQ(MathComputeQuinticHermiteCoefficients(1, 3, 2, 10, 2, 6, 2, 2, c), 0);
  // The same coefficient 1, now times h^2 = 4.
  EXPECT_EQ(c[2], 4.0);
}

TEST(GeomHermiteTest, KnownCubicAndQuinticEvaluate) {
  const Poly quintic[3] = {{{1, -2, 0.5, 0.25, -0.75, 0.2}}, {{0, 1, 1, -1, 0.5, 0.1}}, {{2, 0, -1, 0, 0.3, -0.05}}};
  struct Case {
    int degree;
    bool seconds;
    bool useQuintic;
    int level;
  };
  // Two cases cross degree and data: degree 5 without second derivatives, and degree 3 with them.
  // Both use the cubics, which are reproduced exactly either way.
  const Case cases[] = {{3, false, false, 21}, {3, false, false, 22}, {3, false, false, 23}, {3, false, false, 24},
                        {3, false, false, 25}, {5, true, true, 22},   {5, true, true, 25},   {5, false, false, 24},
                        {3, true, false, 23}};
  for (const Case& k : cases) {
    Hermite h;
    h.degree = k.degree;
    h.seconds = k.seconds;
    if (k.useQuintic) h.coordinates = {quintic[0], quintic[1], quintic[2]};
    else h.coordinates = {kX, kY, kZ};
    Ctx x;
    ASSERT_EQ(LoadOne(x, 120, Body(h, k.level), k.level), 0);
    ASSERT_EQ(CgmDecodeRecords(&x.c), 0) << k.level;
    EXPECT_EQ(CgmGetPolynomialCurveDegree(0, &x.c), k.degree);
    EXPECT_EQ(CgmGetPolynomialCurveSegmentCount(0, &x.c), 3);
    EXPECT_EQ(CgmApplyPolynomialCurveIndexOffset(0, 1, &x.c), 6);
    double t = 0;
    EXPECT_EQ(CgmGetPolynomialCurveEndParam(0, &t, &x.c), 0);
    EXPECT_EQ(t, 3.0);
    // Steps of 0.05 over the whole range, both ends included, so every segment is visited.
    for (int n = 0; n <= 60; ++n) {
      const double s = 3.0 * n / 60.0;
      double P[3], D1[3], D2[3];
      ASSERT_EQ(CgmEvalPolynomialCurve(0, s, P, D1, D2, &x.c), 0);
      for (int j = 0; j < 3; ++j) {
        const Poly& p = h.coordinates[j];
        EXPECT_NEAR(P[j], p.At(s), 1e-12) << s << " " << j << " level " << k.level;
        EXPECT_NEAR(D1[j], p.At(s, 1), 1e-12) << s << " " << j;
        EXPECT_NEAR(D2[j], p.At(s, 2), 1e-12) << s << " " << j;
      }
    }
  }
}

TEST(GeomHermiteTest, DegreeTwoRaisedAndUniform) {
  // Level 25, F = 12: no index offset, uniform multiplicities from the stored degree, compact point count.
  Hermite h;
  h.degree = 2;
  h.uniform = true;
  h.storeOffset = false;
  h.coordinates = {kX, kY, kZ};
  Ctx x;
  ASSERT_EQ(LoadOne(x, 120, Body(h, 25), 25), 0);
  ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
  const CgmHermiteCurveData* d = CgmGetHermiteCurveData(0, 120, &x.c);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Degree, 3);
  EXPECT_EQ(d->StoredDegree, 2);
  // Derived from the stored degree 2, not the raised 3: degree + 1 = 3 at the ends and degree - 2
  // = 0 inside. From 3 they would be 4, 1, 1, 4.
  EXPECT_EQ(std::vector<std::int32_t>(d->Multiplicities(), d->Multiplicities() + 4),
            (std::vector<std::int32_t>{3, 0, 0, 3}));
  // With no stored offset the index comes back unchanged.
  EXPECT_EQ(CgmApplyPolynomialCurveIndexOffset(0, 1, &x.c), 1);
  double P[3];
  ASSERT_EQ(CgmEvalPolynomialCurve(0, 1.2, P, nullptr, nullptr, &x.c), 0);
  EXPECT_NEAR(P[0], kX.At(1.2), 1e-12);
}

TEST(GeomHermiteTest, LocatePastTheEnd) {
  Hermite h;
  h.coordinates = {kX, kY, kZ};
  // Copies the knots, so both curves have the same segments and differences in the results come
  // from the type.
  Hermite e = h;
  e.coordinates = {kX, kV};
  Ctx x, y;
  ASSERT_EQ(LoadOne(x, 120, Body(h, 24), 24), 0);
  ASSERT_EQ(LoadOne(y, 160, Body(e, 24), 24), 0);
  ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
  ASSERT_EQ(CgmDecodeRecords(&y.c), 0);
  double local = 0;
  // At the last knot: segment n - 1, the last segment's length for both.
  EXPECT_EQ(CgmLocatePolynomialCurveSegment(0, 3.0, &local, &x.c), 3);
  EXPECT_EQ(local, 1.5);
  EXPECT_EQ(CgmLocateEdgePolynomialCurveSegment(0, 3.0, &local, &y.c), 3);
  EXPECT_EQ(local, 1.5);
  // One past it: the space curve goes on, the (u, v) curve stops.
  EXPECT_EQ(CgmLocatePolynomialCurveSegment(0, 4.0, &local, &x.c), 3);
  // Measured from the last segment's start: 4.0 - 1.5 = 2.5. The edge curve below is held at the
  // segment's length, 3.0 - 1.5 = 1.5.
  EXPECT_EQ(local, 2.5);
  EXPECT_EQ(CgmLocateEdgePolynomialCurveSegment(0, 4.0, &local, &y.c), 3);
  EXPECT_EQ(local, 1.5);
  EXPECT_EQ(CgmLocatePolynomialCurveSegment(0, 1.0, &local, &x.c), 2);
  EXPECT_NEAR(local, 0.3, 1e-15);
  EXPECT_EQ(CgmLocatePolynomialCurveSegment(0, -1.0, &local, &x.c), 1);
  // Before the first knot the space curve is extended too, with a negative local parameter.
  EXPECT_EQ(local, -1.0);
  // The inverse of locating: segment 2 starts at 0.7, and 0.7 + 0.25 = 0.95.
  EXPECT_EQ(CgmGetPolynomialCurveParamFromSegment(0, 0.25, 2, &x.c), 0.95);
  EXPECT_EQ(CgmGetPolynomialCurveParamFromSegment(0, 0.25, 0, &x.c), 0.0);
  // Segment 4 is past the third and last, so the end parameter comes back without the 0.25.
  EXPECT_EQ(CgmGetEdgePolynomialCurveParamFromSegment(0, 0.25, 4, &y.c), 3.0);
  EXPECT_EQ(CgmApplyEdgePolynomialCurveIndexOffset(0, 2, &y.c), 7);
  // The space curve evaluated past its end follows the last cubic.
  double P[3];
  ASSERT_EQ(CgmEvalPolynomialCurve(0, 3.5, P, nullptr, nullptr, &x.c), 0);
  EXPECT_NEAR(P[0], kX.At(3.5), 1e-12);
}

TEST(GeomHermiteTest, EdgeCurveCoefficientsAndBox) {
  Hermite e;
  e.coordinates = {kX, kV};
  for (int level : {21, 22, 23, 24, 25}) {
    Ctx y;
    ASSERT_EQ(LoadOne(y, 160, Body(e, level), level), 0);
    ASSERT_EQ(CgmDecodeRecords(&y.c), 0) << level;
    const CgmHermiteCurveData* d = CgmGetHermiteCurveData(0, 160, &y.c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Extra16, 9);
    EXPECT_EQ(CgmGetEdgePolynomialCurveDegree(0, &y.c), 3);
    EXPECT_EQ(CgmGetEdgePolynomialCurveSegmentCount(0, &y.c), 3);
    // Segment 2 starts at 0.7: coefficients of u in powers of t - 0.7.
    double u[6], v[6];
    ASSERT_EQ(CgmGetEdgePolynomialCurveUCoefficients(0, 2, u, &y.c), 0);
    ASSERT_EQ(CgmGetEdgePolynomialCurveVCoefficients(0, 2, v, &y.c), 0);
    // Coefficient k is the k-th derivative at the segment's start over k factorial, hence the
    // halved second derivative.
    EXPECT_NEAR(u[0], kX.At(0.7), 1e-12);
    EXPECT_NEAR(u[1], kX.At(0.7, 1), 1e-12);
    EXPECT_NEAR(u[2], kX.At(0.7, 2) / 2, 1e-12);
    // Shifting the parameter leaves the leading coefficient alone, so 0.5 and 1.0 are those of kX
    // and kV.
    EXPECT_NEAR(u[3], 0.5, 1e-12);
    EXPECT_NEAR(v[3], 1.0, 1e-12);
    // The box over [0.6, 2.4]: u rises throughout, v turns at 1 (2.5) and 2 (2.0).
    double box[4];
    // The range starts and ends inside segments and crosses the knots 0.7 and 1.5. At its ends v
    // is 2.196 and 2.304, so both v limits must come from the turning points.
    ASSERT_EQ(CgmGetEdgePolynomialCurveBox(0, 0.6, 2.4, &box[0], &box[1], &box[2], &box[3], &y.c), 0);
    EXPECT_NEAR(box[0], kX.At(0.6), 1e-12);
    EXPECT_NEAR(box[1], kX.At(2.4), 1e-12);
    EXPECT_NEAR(box[2], 2.0, 1e-12);
    EXPECT_NEAR(box[3], 2.5, 1e-12);
    for (int n = 0; n <= 200; ++n) {
      const double t = 0.6 + 1.8 * n / 200.0;
      EXPECT_GE(kX.At(t), box[0] - 1e-12);
      EXPECT_LE(kX.At(t), box[1] + 1e-12);
      EXPECT_GE(kV.At(t), box[2] - 1e-12);
      EXPECT_LE(kV.At(t), box[3] + 1e-12);
    }
    // Within one segment.
    ASSERT_EQ(CgmGetEdgePolynomialCurveBox(0, 0.8, 1.2, &box[0], &box[1], &box[2], &box[3], &y.c), 0);
    EXPECT_NEAR(box[3], 2.5, 1e-12);
    // Here the minimum is at an end, 2.432 at 0.8 against 2.448 at 1.2, while the maximum is still
    // the turning point at 1.
    EXPECT_NEAR(box[2], std::min(kV.At(0.8), kV.At(1.2)), 1e-12);
  }
}

TEST(GeomHermiteTest, RefusedRecordsTruncationsAndWrongTypes) {
  // A space curve of degree 6 overruns the coefficient buffers: refused.
  {
    Hermite h;
    h.degree = 6;
    h.coordinates = {kX, kY, kZ};
    Ctx x;
    ASSERT_EQ(LoadOne(x, 120, Body(h, 22), 22), 0);
    EXPECT_EQ(CgmDecodeRecords(&x.c), -1);
    // A refused record must be left as undecoded, with no partial data attached.
    EXPECT_EQ(x.At(0).Data, nullptr);
    EXPECT_EQ(x.At(0).Decoded, 0);
  }
  // Degree 1 with uniform multiplicities gives -1 inside: refused.
  {
    Hermite h;
    h.degree = 1;
    h.uniform = true;
    h.storeOffset = false;
    h.coordinates = {kX, kY, kZ};
    Ctx x;
    ASSERT_EQ(LoadOne(x, 120, Body(h, 25), 25), 0);
    EXPECT_EQ(CgmDecodeRecords(&x.c), -1);
  }
  // A huge knot count is refused before allocation.
  {
    Out o;
    Int(o, 25, 3);
    Int(o, 25, 0x7FFFFFFF);
    // Flag 4 means no offset follows, so these two doubles stand where 2147483647 knots are
    // announced.
    o.U8(4).F64(0).F64(1);
    Ctx x;
    ASSERT_EQ(LoadOne(x, 120, o.b, 25), 0);
    EXPECT_EQ(CgmDecodeRecords(&x.c), -1);
  }
  // Every cut of a good record is refused.
  for (int level : {21, 22, 23, 24, 25}) {
    for (int type : {120, 160}) {
      Hermite h;
      // Lets the cuts fall inside the optional second derivatives as well.
      h.seconds = true;
      h.coordinates = type == 120 ? std::vector<Poly>{kX, kY, kZ} : std::vector<Poly>{kX, kV};
      const Bytes body = Body(h, level);
      for (std::size_t cut = 0; cut < body.size(); ++cut) {
        Ctx x;
        ASSERT_EQ(LoadOne(x, type, body, level), 0);
        // The record is cut after it has loaded whole, so the failure can come from decoding
        // alone.
        test::cgm::Truncate(x.c.Records[0], cut);
        EXPECT_EQ(CgmDecodeRecords(&x.c), -1) << type << " level " << level << " cut " << cut;
        EXPECT_EQ(x.At(0).Data, nullptr);
      }
    }
  }
  // Zero-length segments and segments without points give 0x80000001, never NaN.
  {
    Hermite h;
    // Segment 2 runs from 1.0 to 1.0. The record still decodes; the error comes when that
    // segment's coefficients are asked for, and segment 3 stays usable.
    h.knots = {0.0, 1.0, 1.0, 2.0};
    h.coordinates = {kX, kY, kZ};
    Ctx x;
    ASSERT_EQ(LoadOne(x, 120, Body(h, 22), 22), 0);
    ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
    double c[6];
    EXPECT_EQ(CgmGetPolynomialCurveXCoefficients(0, 2, c, &x.c), kCgmInvalid);
    EXPECT_EQ(CgmGetPolynomialCurveXCoefficients(0, 4, c, &x.c), kCgmInvalid);
    EXPECT_EQ(CgmGetPolynomialCurveXCoefficients(0, 0, c, &x.c), kCgmInvalid);
    EXPECT_EQ(CgmGetPolynomialCurveXCoefficients(0, 3, c, &x.c), 0);
    // Wrong types.
    double t = 7;
    EXPECT_EQ(CgmGetEdgePolynomialCurveDegree(0, &x.c), 0);
    EXPECT_EQ(CgmGetEdgePolynomialCurveSegmentCount(0, &x.c), 0);
    EXPECT_EQ(CgmGetEdgePolynomialCurveStartParam(0, &t, &x.c), -1);
    // An output must keep its value when the call is refused.
    EXPECT_EQ(t, 7);
    EXPECT_EQ(CgmGetEdgePolynomialCurveParamFromSegment(0, 0.5, 1, &x.c), 0.0);
    EXPECT_EQ(CgmLocateEdgePolynomialCurveSegment(0, 0.5, nullptr, &x.c), 0);
    EXPECT_EQ(CgmApplyEdgePolynomialCurveIndexOffset(0, 3, &x.c), 0);
    EXPECT_EQ(CgmGetEdgePolynomialCurveUCoefficients(0, 1, c, &x.c), -1);
    EXPECT_EQ(CgmGetEdgePolynomialCurveBox(0, 0, 1, nullptr, nullptr, nullptr, nullptr, &x.c), -1);
    // The context holds one record, so index 1 is out of range.
    EXPECT_EQ(CgmEvalPolynomialCurve(1, 0.5, nullptr, nullptr, nullptr, &x.c), -1);
  }
}

TEST(GeomHermiteTest, DispatchRowsAndDecodedOnce) {
  EXPECT_EQ(CgmFindDispatchRow(120)->Decode, &CgmDecodePolynomialCurve);
  EXPECT_EQ(CgmFindDispatchRow(160)->Decode, &CgmDecodeEdgePolynomialCurve);
  Hermite h;
  h.coordinates = {kX, kY, kZ};
  Ctx x;
  ASSERT_EQ(LoadOne(x, 120, Body(h, 22), 22), 0);
  ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
  const void* first = x.At(0).Data;
  EXPECT_EQ(x.At(0).Decoded, 1);
  // A second decode succeeds and keeps the same data, so pointers taken after the first stay good.
  ASSERT_EQ(CgmDecodePolynomialCurve(0, &x.c), 0);
  EXPECT_EQ(x.At(0).Data, first);
}

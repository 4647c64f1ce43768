// Parabolas and hyperbolas in (u, v) on fixture records: the same doubles at
// every level, the converters' closed forms and their round trips, the limits,
// the centre getter that answers 0 on another type, short payloads.
#include <gtest/gtest.h>

#include <cmath>

#include "reader/file/CgmDecode.h"
#include "reader/geomlib/GeomConics.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

using test::geom::Doubles;
using test::geom::Table;

// Nine doubles make the 72-byte payload: origin, X axis, Y axis, focal parameter, then the two
// limits. The getters hand the first seven back unchanged, hence the exact comparisons, while the
// limits come out converted: with p = 1, -3 becomes about -2.2343 and 5 about 3.0471.
TEST(GeomConicsTest, ParabolaAtEveryLevel) {
  for (int level : {0, 12, 21, 22, 23, 24, 25, 29, 30}) {
    SCOPED_TRACE(level);
    Table t(level);
    const auto payload = Doubles({1, 2, 0.6, 0.8, -0.8, 0.6, 1.0, -3.0, 5.0});
    ASSERT_EQ(payload.size(), 72u);
    const int r = t.Add(153, payload);
    ASSERT_EQ(CgmDecodeRecords(&t.c), 0);
    double uv[2], p = 0, s = 0, e = 0;
    EXPECT_EQ(CgmGetEdgeParabolaOrigin(r, uv, &t.c), 0);
    EXPECT_EQ(uv[0], 1.0);
    EXPECT_EQ(uv[1], 2.0);
    EXPECT_EQ(CgmGetEdgeParabolaXAxis(r, uv, &t.c), 0);
    EXPECT_EQ(uv[0], 0.6);
    EXPECT_EQ(uv[1], 0.8);
    EXPECT_EQ(CgmGetEdgeParabolaYAxis(r, uv, &t.c), 0);
    EXPECT_EQ(uv[0], -0.8);
    EXPECT_EQ(uv[1], 0.6);
    EXPECT_EQ(CgmGetEdgeParabolaFocalParam(r, &p, &t.c), 0);
    EXPECT_EQ(p, 1.0);
    EXPECT_EQ(CgmGetEdgeParabolaStartParam(r, &s, &t.c), 0);
    EXPECT_EQ(CgmGetEdgeParabolaEndParam(r, &e, &t.c), 0);
    // x = q / p, sqrt(2) q / (x^2 + 4)^(1/4).
    EXPECT_NEAR(s, std::sqrt(2.0) * -3.0 / std::pow(9.0 + 4.0, 0.25), 1e-15);
    EXPECT_NEAR(e, std::sqrt(2.0) * 5.0 / std::pow(25.0 + 4.0, 0.25), 1e-15);
    // Lengths 0 to 71 each lose at least part of the last double. The decoder must refuse every
    // one and leave Data null, so no half-read parabola stays behind.
    for (std::size_t len = 0; len < payload.size(); ++len) {
      t.Cut(r, len);
      EXPECT_EQ(CgmDecodeEdgeParabola(r, &t.c), -1);
      EXPECT_EQ(t.At(r).Data, nullptr);
    }
    // The record still has type 153 but no decoded data after the last refusal. That answer is
    // kCgmInvalid, distinct from the -1 that OtherTypes expects for a wrong type.
    EXPECT_EQ(CgmGetEdgeParabolaFocalParam(r, &p, &t.c), kCgmInvalid);
  }
}

TEST(GeomConicsTest, ParabolaConverters) {
  Table t(30);
  const int one = t.Add(153, Doubles({0, 0, 1, 0, 0, 1, 1.0, 0, 1}));
  // A negative focal parameter of magnitude other than 1, so the round trip below also covers the
  // sign and the division by p.
  const int other = t.Add(153, Doubles({0, 0, 1, 0, 0, 1, -0.35, 0, 1}));
  ASSERT_EQ(CgmDecodeRecords(&t.c), 0);
  // p = 1: scale(2) = sqrt((sqrt(16 + 64) + 4) / 2), and back.
  const double s2 = CgmScaleEdgeParabolaParam(one, 2.0, 0, &t.c);
  // About 2.54404. Back again: x^2 = 6.47214, the fourth root of 10.47214 is 1.79891, and sqrt(2)
  // * 2.54404 / 1.79891 = 2. The comparison is exact, so a rearranged formula that rounds
  // differently can fail here.
  EXPECT_EQ(s2, std::sqrt((std::sqrt(16.0 + 64.0) + 4.0) / 2.0));
  EXPECT_NEAR(CgmUnscaleEdgeParabolaParam(one, s2, 0, &t.c), 2.0, 1e-15);
  EXPECT_EQ(CgmScaleEdgeParabolaParam(one, 0.0, 0, &t.c), 0.0);
  EXPECT_EQ(CgmUnscaleEdgeParabolaParam(one, 0.0, 0, &t.c), 0.0);
  for (int r : {one, other}) {
    // Zero is left to the exact checks above, because the tolerance below scales with v and would
    // shrink to nothing.
    for (double v : {-7.5, -1.0, -0.01, 0.3, 2.0, 40.0}) {
      // Each flag has to undo itself; results under different flags are not compared with each
      // other.
      for (int flag : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << r << " " << v << " " << flag);
        const double s = CgmScaleEdgeParabolaParam(r, v, flag, &t.c);
        EXPECT_EQ(CgmScaleEdgeParabolaParam(r, -v, flag, &t.c), -s);  // odd
        EXPECT_NEAR(CgmUnscaleEdgeParabolaParam(r, s, flag, &t.c), v, 1e-12 * std::fabs(v));
      }
    }
  }
}

// Ten doubles, 80 bytes: centre, X axis, Y axis, the radii 2 and 0.5, then the limits 0 and 1.5.
// Only the limits are converted on the way out.
TEST(GeomConicsTest, Hyperbola) {
  for (int level : {21, 22, 30}) {
    SCOPED_TRACE(level);
    Table t(level);
    const auto payload = Doubles({3, 4, 1, 0, 0, 1, 2.0, 0.5, 0.0, 1.5});
    ASSERT_EQ(payload.size(), 80u);
    const int h = t.Add(154, payload);
    const int para = t.Add(153, Doubles({0, 0, 1, 0, 0, 1, 1.0, 0, 1}));
    ASSERT_EQ(CgmDecodeRecords(&t.c), 0);
    // The start parameter is expected to be 0, so s begins at 9 to show that the getter wrote it.
    double uv[2] = {7, 7}, a = 0, b = 0, s = 9, e = 9;
    EXPECT_EQ(CgmGetEdgeHyperbolaCentre(h, uv, &t.c), 0);
    EXPECT_EQ(uv[0], 3.0);
    EXPECT_EQ(uv[1], 4.0);
    EXPECT_EQ(CgmGetEdgeHyperbolaXAxis(h, uv, &t.c), 0);
    EXPECT_EQ(uv[0], 1.0);
    EXPECT_EQ(CgmGetEdgeHyperbolaYAxis(h, uv, &t.c), 0);
    EXPECT_EQ(uv[1], 1.0);
    EXPECT_EQ(CgmGetEdgeHyperbolaXRadius(h, &a, &t.c), 0);
    EXPECT_EQ(CgmGetEdgeHyperbolaYRadius(h, &b, &t.c), 0);
    EXPECT_EQ(a, 2.0);
    EXPECT_EQ(b, 0.5);
    // q0 = 0: the start is 0 and the end asinh(q1 / b).
    EXPECT_EQ(CgmGetEdgeHyperbolaStartParam(h, &s, &t.c), 0);
    EXPECT_EQ(CgmGetEdgeHyperbolaEndParam(h, &e, &t.c), 0);
    EXPECT_EQ(s, 0.0);
    EXPECT_NEAR(e, std::asinh(1.5 / 0.5), 1e-15);
    // The conversion is b * sinh(v) with the Y radius: 0.5 * 1.60192 = 0.80096. The X radius 2
    // takes no part.
    EXPECT_NEAR(CgmScaleEdgeHyperbolaParam(h, 1.25, 0, &t.c), 0.5 * std::sinh(1.25), 1e-15);
    EXPECT_NEAR(CgmUnscaleEdgeHyperbolaParam(h, 0.9, 1, &t.c), std::asinh(0.9 / 0.5), 1e-15);
    // The list contains 0, so this round trip uses an absolute tolerance, unlike the relative one
    // for parabolas.
    for (double v : {-3.0, -0.2, 0.0, 0.7, 4.0}) {
      EXPECT_NEAR(CgmUnscaleEdgeHyperbolaParam(h, CgmScaleEdgeHyperbolaParam(h, v, 0, &t.c), 0, &t.c), v, 1e-12);
    }
    // The centre getter answers 0 on another type and writes nothing.
    uv[0] = uv[1] = 7;
    // A return of 0 therefore doesn't prove that a centre was found; a caller has to check the
    // type or preset the output, as the sevens do here.
    EXPECT_EQ(CgmGetEdgeHyperbolaCentre(para, uv, &t.c), 0);
    EXPECT_EQ(CgmGetEdgeHyperbolaCentre(-1, uv, &t.c), 0);
    EXPECT_EQ(uv[0], 7.0);
    EXPECT_EQ(uv[1], 7.0);
    for (std::size_t len = 0; len < payload.size(); ++len) {
      t.Cut(h, len);
      EXPECT_EQ(CgmDecodeEdgeHyperbola(h, &t.c), -1);
      EXPECT_EQ(t.At(h).Data, nullptr);
    }
  }
}

TEST(GeomConicsTest, OtherTypes) {
  Table t(30);
  const int h = t.Add(154, Doubles({3, 4, 1, 0, 0, 1, 2.0, 0.5, 0.0, 1.5}));
  const int p = t.Add(153, Doubles({0, 0, 1, 0, 0, 1, 1.0, 0, 1}));
  ASSERT_EQ(CgmDecodeRecords(&t.c), 0);
  double x = 7, uv[2] = {7, 7};
  for (int r : {h, 5, -1}) {
    EXPECT_EQ(CgmGetEdgeParabolaOrigin(r, uv, &t.c), -1);
    EXPECT_EQ(CgmGetEdgeParabolaXAxis(r, uv, &t.c), -1);
    EXPECT_EQ(CgmGetEdgeParabolaYAxis(r, uv, &t.c), -1);
    EXPECT_EQ(CgmGetEdgeParabolaFocalParam(r, &x, &t.c), -1);
    EXPECT_EQ(CgmGetEdgeParabolaStartParam(r, &x, &t.c), -1);
    EXPECT_EQ(CgmGetEdgeParabolaEndParam(r, &x, &t.c), -1);
    // The converters return the value itself and have no status. Their 0.0 for an unusable record
    // is also the true result for parameter 0.
    EXPECT_EQ(CgmScaleEdgeParabolaParam(r, 1.0, 0, &t.c), 0.0);
    EXPECT_EQ(CgmUnscaleEdgeParabolaParam(r, 1.0, 0, &t.c), 0.0);
  }
  // The centre getter is missing from this loop because it answers 0 for these records.
  for (int r : {p, 5, -1}) {
    EXPECT_EQ(CgmGetEdgeHyperbolaXAxis(r, uv, &t.c), -1);
    EXPECT_EQ(CgmGetEdgeHyperbolaYAxis(r, uv, &t.c), -1);
    EXPECT_EQ(CgmGetEdgeHyperbolaXRadius(r, &x, &t.c), -1);
    EXPECT_EQ(CgmGetEdgeHyperbolaYRadius(r, &x, &t.c), -1);
    EXPECT_EQ(CgmGetEdgeHyperbolaStartParam(r, &x, &t.c), -1);
    EXPECT_EQ(CgmGetEdgeHyperbolaEndParam(r, &x, &t.c), -1);
    EXPECT_EQ(CgmScaleEdgeHyperbolaParam(r, 1.0, 0, &t.c), 0.0);
    EXPECT_EQ(CgmUnscaleEdgeHyperbolaParam(r, 1.0, 0, &t.c), 0.0);
  }
  EXPECT_EQ(x, 7.0);
  EXPECT_EQ(uv[0], 7.0);
  // The hyperbola's 80 bytes would be long enough for a parabola's 72, so it is the type that
  // makes this decoder refuse.
  EXPECT_EQ(CgmDecodeEdgeParabola(h, &t.c), -1);
  EXPECT_EQ(CgmDecodeEdgeHyperbola(p, &t.c), -1);
}

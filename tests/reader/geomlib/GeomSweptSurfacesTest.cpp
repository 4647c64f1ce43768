// Extruded, revolved and offset surfaces on fixture records: the limit swap
// for a negative (or not-a-number) u factor, scale then unscale, the
// revolution's optional last double, the getters on another type, short payloads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "reader/geomlib/GeomSweptSurfaces.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

using test::geom::Cat;
using test::geom::Doubles;
using test::geom::Out;
using test::geom::Table;

// Crosses each factor with four levels so that both integer widths are met. The limit getters
// return the integer stored with a limit and write its double, so a negative factor must move both
// together: 5 with 10.0 and 6 with 20.0 change places.
TEST(GeomSweptSurfacesTest, ExtrusionLimitsFollowTheFactorSign) {
  struct Case {
    double a;
    bool reversed;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Not-a-number separates the two answers: nan < 0 is false, so the limits stay in stored order,
  // yet CgmIsExtrudeReversed gives 1. Zero behaves like a positive factor in both.
  for (const Case& k : {Case{2.0, false}, Case{-2.0, true}, Case{0.0, false}, Case{nan, true}}) {
    SCOPED_TRACE(k.a);
    for (int level : {21, 22, 23, 25}) {
      Table t(level);
      Out o;
      // The last four doubles are the u factor, the u offset and the two stored u limits.
      o.Raw(Doubles({0, 0, 1, -1, 1, k.a, 3.0, 10.0, 20.0}));
      if (level == 22 || level >= 24) o.Compact(5).Compact(6);
      else o.U32(5).U32(6);
      const int e = t.Add(210, o.b);
      ASSERT_EQ(CgmDecodeExtrude(e, &t.c), 0);
      double u = 0;
      const bool swap = k.a < 0;
      EXPECT_EQ(CgmGetExtrudeUMin(e, &u, &t.c), swap ? 6 : 5);
      EXPECT_EQ(u, swap ? 20.0 : 10.0);
      EXPECT_EQ(CgmGetExtrudeUMax(e, &u, &t.c), swap ? 5 : 6);
      EXPECT_EQ(u, swap ? 10.0 : 20.0);
      EXPECT_EQ(CgmIsExtrudeReversed(e, &t.c), k.reversed ? 1 : 0);
      if (k.a == -2.0) {
        // The round trip holds only when both calls get the same flag.
        for (int flag : {0, 1}) {
          const double back = CgmUnscaleExtrudeU(e, CgmScaleExtrudeU(e, 1.25, flag, &t.c), flag, &t.c);
          EXPECT_NEAR(back, 1.25, 1e-12);
        }
        // With flag 0 the scaling divides by the factor and adds the offset, here -2.0 + 3.0 =
        // 1.0, which is exact in binary.
        EXPECT_EQ(CgmScaleExtrudeU(e, 4.0, 0, &t.c), 4.0 / -2.0 + 3.0);
      }
      // The record has already decoded once, so a null Data after each cut shows that no earlier
      // structure stays attached when decoding fails.
      for (std::size_t len = 0; len < o.b.size(); len += 5) {
        t.Cut(e, len);
        EXPECT_EQ(CgmDecodeExtrude(e, &t.c), -1);
        EXPECT_EQ(t.At(e).Data, nullptr);
      }
    }
  }
}

TEST(GeomSweptSurfacesTest, RevolutionAndOffsets) {
  Table t(22);
  Out o;
  o.Raw(Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1.0, 3.0, 0.5, 2.5}));
  o.Compact(1).Compact(2);
  o.Raw(Doubles({2.0, 4.0, -1.0, 0.25}));
  o.Compact(9);
  const std::size_t withoutLast = o.size();
  o.F64(7.5);
  const int r = t.Add(211, o.b);
  ASSERT_EQ(CgmDecodeRevolve(r, &t.c), 0);
  EXPECT_EQ(static_cast<const CgmRevolveData*>(t.At(r).Data)->KeptDouble, 7.5);
  // The stored v limits 1.0 and 3.0 are divided by 2.0 and multiplied by 4.0, giving 2.0 and 6.0.
  EXPECT_EQ(CgmGetRevolveVMin(r, &t.c), 1.0 / 2.0 * 4.0);
  EXPECT_EQ(CgmGetRevolveVMax(r, &t.c), 3.0 / 2.0 * 4.0);
  EXPECT_EQ(CgmGetRevolveVScale(r, &t.c), 2.0);
  double u = 0;
  // The result is the stored integer, not a status: the factor -1.0 swaps the ends, so the minimum
  // is the pair 2 and 2.5.
  EXPECT_EQ(CgmGetRevolveUMin(r, &u, &t.c), 2);  // ku < 0
  EXPECT_EQ(u, 2.5);
  EXPECT_EQ(CgmIsRevolveReversed(r, &t.c), 1);
  for (int flag : {0, 1}) {
    EXPECT_NEAR(CgmUnscaleRevolveU(r, CgmScaleRevolveU(r, 0.7, flag, &t.c), flag, &t.c), 0.7, 1e-12);
    EXPECT_NEAR(CgmUnscaleRevolveV(r, CgmScaleRevolveV(r, 0.7, flag, &t.c), flag, &t.c), 0.7, 1e-12);
  }
  t.Cut(r, withoutLast);  // ends after its last integer: the kept double stays 0
  ASSERT_EQ(CgmDecodeRevolve(r, &t.c), 0);
  EXPECT_EQ(static_cast<const CgmRevolveData*>(t.At(r).Data)->KeptDouble, 0.0);
  // One byte less cuts into the last integer, which is required, unlike the double after it.
  t.Cut(r, withoutLast - 1);
  EXPECT_EQ(CgmDecodeRevolve(r, &t.c), -1);
  EXPECT_EQ(t.At(r).Data, nullptr);

  const int base = t.Add(200, Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, -1, 1, -1, 1}));
  const int off = t.Add(214, Cat({Doubles({1.5}), {0x0C}, Doubles({1, 2, 3, 4})}), {base, base});
  ASSERT_EQ(CgmDecodeOffsetSurface(off, &t.c), 0);
  double v = 0;
  EXPECT_EQ(CgmGetOffsetSurfaceDistance(off, &v, &t.c), 0);
  EXPECT_EQ(v, 1.5);
  EXPECT_EQ(CgmGetOffsetSurfaceFourthLimit(off, &v, &t.c), 0);
  EXPECT_EQ(v, 4.0);
  EXPECT_EQ(CgmGetOffsetSurfaceBase(off, &t.c), base);
  EXPECT_EQ(CgmGetOffsetSurfaceBaseType(off, &t.c), 200);
  EXPECT_EQ(CgmGetOffsetSurfaceBase(base, &t.c), -1);
  v = -3.0;  // another type: 0, nothing written
  EXPECT_EQ(CgmGetOffsetSurfaceDistance(r, &v, &t.c), 0);
  EXPECT_EQ(v, -3.0);
  EXPECT_EQ(CgmGetRevolveVScale(off, &t.c), -1.0);
  const int proc = t.Add(215, Doubles({2, -1, -2, 1, 2}));
  ASSERT_EQ(CgmDecodeProcOffsetSurface(proc, &t.c), 0);
  EXPECT_EQ(CgmGetProcOffsetSurfaceVMax(proc, &v, &t.c), 0);
  EXPECT_EQ(v, 2.0);
  EXPECT_EQ(CgmGetProcOffsetSurfaceVMax(off, &v, &t.c), -1);
  // The payload is five doubles, 40 bytes, so only the last byte is lacking.
  t.Cut(proc, 39);
  EXPECT_EQ(CgmDecodeProcOffsetSurface(proc, &t.c), -1);
  // Twelve bytes hold the distance, the single byte 0x0C and three bytes of the first limit.
  t.Cut(off, 12);
  EXPECT_EQ(CgmDecodeOffsetSurface(off, &t.c), -1);
}

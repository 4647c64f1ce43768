// The (u, v) Hermite curves of a CATIA-saved part decode, and their segments
// join: each segment's polynomials end where the next one's start.
#include <gtest/gtest.h>

#include "tests/reader/file/CgmPartLoad.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/geomlib/GeomHermite.h"
#include "reader/geomlib/MathPolynomial.h"
#include "tests/SamplesDir.h"

// Records are picked by type over the whole record table, and each curve is checked from its
// coefficients alone.
TEST(GeomHermiteSamplesTest, SavedEdgeCurvesDecodeAndJoin) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  V5FileContext c;
  ASSERT_TRUE(test::LoadPartGeometry(root + "/Roger_Armbaserotationcollar.CATPart", &c));
  int curves = 0;
  for (int i = 0; i < c.RecordCount; ++i) {
    if (c.Records[i]->Type != 160) continue;
    ++curves;
    const CgmHermiteCurveData* d = CgmGetHermiteCurveData(i, 160, &c);
    ASSERT_NE(d, nullptr) << i;
    const int degree = CgmGetEdgePolynomialCurveDegree(i, &c);
    // u and v hold six coefficients, enough for degree 5, so the degree is bounded before they are
    // used.
    ASSERT_GE(degree, 3);
    ASSERT_LE(degree, 5);
    const int segments = CgmGetEdgePolynomialCurveSegmentCount(i, &c);
    ASSERT_GE(segments, 1) << i;
    // Segments count from 1 while knots and points count from 0, so segment s runs from knot s - 1
    // to knot s.
    for (int s = 1; s <= segments; ++s) {
      double u[6], v[6];
      ASSERT_EQ(CgmGetEdgePolynomialCurveUCoefficients(i, s, u, &c), 0) << i << " " << s;
      ASSERT_EQ(CgmGetEdgePolynomialCurveVCoefficients(i, s, v, &c), 0);
      const double h = d->Knots()[s] - d->Knots()[s - 1];
      // The segment runs from point s - 1 to point s.
      for (int j = 0; j < 2; ++j) {
        const double* q = j == 0 ? u : v;
        const double* p = d->Channel(0, j);
        // Relative for large coordinates, absolute near zero: a coordinate of 250 gives 251, one
        // of 0 gives 1. The end gets a wider margin because it sums several rounded terms.
        const double scale = 1.0 + std::fabs(p[s]);
        EXPECT_NEAR(q[0], p[s - 1], 1e-12 * scale);
        EXPECT_NEAR(MathEvalPolynomial(q, degree, h), p[s], 1e-9 * scale) << i << " " << s;
      }
    }
  }
  // Without the count, a part yielding no type 160 records would pass.
  EXPECT_EQ(curves, 40);
  V5FileClose(&c);
}

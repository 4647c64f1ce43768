// The (u, v) Hermite curves of a CATIA-saved part decode, and their segments
// join: each segment's polynomials end where the next one's start.
#include <gtest/gtest.h>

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

TEST(GeomHermiteSamplesTest, SavedEdgeCurvesDecodeAndJoin) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  V5FileContext c;
  V5FileInitContext(&c, 0);
  ASSERT_EQ(V5FileOpen((root + "/Roger_Armbaserotationcollar.CATPart").c_str(), &c, 1), 0);
  int stream = -1;
  for (int k = 0; k < V5FileStreamCount(&c) && stream < 0; ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, &c);
    if (std::strcmp(name, "CGMGeom") == 0) stream = k;
  }
  ASSERT_GE(stream, 0);
  unsigned char* bytes = nullptr;
  const int size = V5FileReadStream(stream, nullptr, &bytes, &c);
  ASSERT_GT(size, 0);
  ASSERT_EQ(V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), &c), 0);
  std::free(bytes);
  ASSERT_EQ(V5FileLinkCgmRecords(&c), 0);
  ASSERT_EQ(V5FileDecodeLoadedRecords(&c), 0);
  int curves = 0;
  for (int i = 0; i < c.RecordCount; ++i) {
    if (c.Records[i]->Type != 160) continue;
    ++curves;
    const CgmHermiteCurveData* d = CgmGetHermiteCurveData(i, 160, &c);
    ASSERT_NE(d, nullptr) << i;
    const int degree = CgmGetEdgePolynomialCurveDegree(i, &c);
    ASSERT_GE(degree, 3);
    ASSERT_LE(degree, 5);
    const int segments = CgmGetEdgePolynomialCurveSegmentCount(i, &c);
    ASSERT_GE(segments, 1) << i;
    for (int s = 1; s <= segments; ++s) {
      double u[6], v[6];
      ASSERT_EQ(CgmGetEdgePolynomialCurveUCoefficients(i, s, u, &c), 0) << i << " " << s;
      ASSERT_EQ(CgmGetEdgePolynomialCurveVCoefficients(i, s, v, &c), 0);
      const double h = d->Knots()[s] - d->Knots()[s - 1];
      // The segment runs from point s - 1 to point s.
      for (int j = 0; j < 2; ++j) {
        const double* q = j == 0 ? u : v;
        const double* p = d->Channel(0, j);
        const double scale = 1.0 + std::fabs(p[s]);
        EXPECT_NEAR(q[0], p[s - 1], 1e-12 * scale);
        EXPECT_NEAR(MathEvalPolynomial(q, degree, h), p[s], 1e-9 * scale) << i << " " << s;
      }
    }
  }
  EXPECT_EQ(curves, 40);
  V5FileClose(&c);
}

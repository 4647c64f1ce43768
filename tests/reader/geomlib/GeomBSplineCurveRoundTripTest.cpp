// B-spline curves written into a CATPart at release index 10 (the index whose
// geometry records are real in our files) read back through the record table:
// the decoded poles, knots and weights are the ones written, bit for bit, and
// the clamped ends evaluate to the end poles.
#include <gtest/gtest.h>

#include "tests/reader/file/CgmPartLoad.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/CK7RWireframe.h"
#include "catv5/K7RDataClasses.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/geomlib/GeomBSplineCurve.h"
#include "tests/SessionSupport.h"

namespace {

struct Written {
  int degree;
  std::vector<double> knots;
  std::vector<int> mults;
  std::vector<K7RVector> poles;
  std::vector<double> weights;  // empty: plain
};

class GeomBSplineCurveRoundTripTest : public test::SessionTest {};

}  // namespace

TEST_F(GeomBSplineCurveRoundTripTest, WireCurvesDecodeToWhatWasWritten) {
  const double h = std::sqrt(0.5);
  std::vector<Written> curves = {
      // The curve of the wire demonstration part.
      {3, {0.0, 1.0}, {4, 4}, {{0.0, 0.0, 0.0}, {1.0, 2.0, 0.0}, {3.0, 2.0, 0.0}, {4.0, 0.0, 0.0}}, {}},
      // A cubic with an interior knot.
      {3, {0.0, 0.3, 1.0}, {4, 1, 4}, {{0, 0, 0}, {1, 2, 0.1}, {2, 3, 1}, {3, 1, 2}, {4, 0, 0.7}}, {}},
      // A quarter circle of radius 2, rational.
      {2, {0.0, 1.0}, {3, 3}, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {1.0, h, 1.0}},
  };
  std::string path = out.File("splines.CATPart");
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)), 0);
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  for (Written& w : curves) {
    ASSERT_GE(CK7RBSpline3D().CreateEntity(w.degree, static_cast<int>(w.knots.size()), w.knots.data(), w.mults.data(),
                                           static_cast<int>(w.poles.size()), w.poles.data(),
                                           w.weights.empty() ? nullptr : w.weights.data(), "Spline"),
              0);
  }
  ASSERT_EQ(module->CloseV5File(0), 1);

  V5FileContext c;
  ASSERT_TRUE(test::LoadPartGeometry(path, &c));

  std::vector<int> found;
  for (int i = 0; i < c.RecordCount; ++i) {
    if (c.Records[i]->Type == 130) found.push_back(i);
  }
  ASSERT_EQ(found.size(), curves.size());
  // Each written curve is one of the records (matched by its pole count and first poles).
  for (const Written& w : curves) {
    int match = -1;
    for (int i : found) {
      std::vector<double> poles;
      if (CgmCopyBSplineCurvePoles(i, &poles, &c) != static_cast<int>(w.poles.size())) continue;
      if (poles[3] == w.poles[1].x && poles[4] == w.poles[1].y && poles[5] == w.poles[1].z) match = i;
    }
    ASSERT_GE(match, 0) << w.poles.size();
    const CgmBSplineCurveData* d = CgmGetBSplineCurveData(match, 130, &c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Degree, w.degree);
    ASSERT_EQ(d->KnotCount, static_cast<int>(w.knots.size()));
    for (std::size_t k = 0; k < w.knots.size(); ++k) {
      EXPECT_EQ(d->Knots()[k], w.knots[k]) << k;
      EXPECT_EQ(d->Multiplicities()[k], w.mults[k]) << k;
    }
    std::vector<double> poles, weights;
    ASSERT_EQ(CgmCopyBSplineCurvePoles(match, &poles, &c), static_cast<int>(w.poles.size()));
    for (std::size_t k = 0; k < w.poles.size(); ++k) {
      EXPECT_EQ(poles[3 * k], w.poles[k].x);
      EXPECT_EQ(poles[3 * k + 1], w.poles[k].y);
      EXPECT_EQ(poles[3 * k + 2], w.poles[k].z);
    }
    EXPECT_EQ(CgmCopyBSplineCurveWeights(match, &weights, &c), static_cast<int>(w.weights.size()));
    EXPECT_EQ(weights, w.weights);
    EXPECT_EQ(CgmIsBSplineCurveRational(match, &c) != 0, !w.weights.empty());
    // The clamped ends evaluate to the end poles.
    double t0 = 0, t1 = 0, P[3];
    ASSERT_EQ(CgmGetBSplineCurveStartParam(match, &t0, &c), 0);
    ASSERT_EQ(CgmGetBSplineCurveEndParam(match, &t1, &c), 0);
    ASSERT_EQ(CgmEvalBSplineCurve(match, t0, P, nullptr, nullptr, &c), 0);
    EXPECT_NEAR(P[0], w.poles.front().x, 1e-15);
    EXPECT_NEAR(P[1], w.poles.front().y, 1e-15);
    EXPECT_NEAR(P[2], w.poles.front().z, 1e-15);
    ASSERT_EQ(CgmEvalBSplineCurve(match, t1, P, nullptr, nullptr, &c), 0);
    EXPECT_NEAR(P[0], w.poles.back().x, 1e-14);
    EXPECT_NEAR(P[1], w.poles.back().y, 1e-14);
    EXPECT_NEAR(P[2], w.poles.back().z, 1e-14);
  }
  V5FileClose(&c);
}

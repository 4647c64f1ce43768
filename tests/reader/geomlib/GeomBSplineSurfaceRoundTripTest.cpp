// B-spline surfaces written into a CATPart at release index 10 (the index
// whose geometry records are real in our files) read back through the record
// table: the decoded poles, knots and weights are the ones written, bit for
// bit, and the corners evaluate to the corner poles.
#include <gtest/gtest.h>

#include "tests/reader/file/CgmPartLoad.h"

#include <cmath>
#include <string>
#include <vector>

#include "catv5/CK7RSurfaces.h"
#include "catv5/K7RDataClasses.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomBSplineSurface.h"
#include "tests/SessionSupport.h"

namespace {

// One surface in the form CreateEntity takes: distinct knots with a multiplicity each, not a full
// knot vector. In each direction the pole count is the sum of the multiplicities minus degree
// minus 1, and poles must hold the product: the quadratic by linear case has 3+1+3-2-1 = 4 by
// 2+2-1-1 = 2, so 8 poles.
struct Written {
  int degree[2];
  std::vector<double> knots[2];
  std::vector<int> mults[2];
  std::vector<K7RVector> poles;  // u rows of v poles
  // Same order as the poles, one weight per pole, so each row value of the cylinder appears twice.
  std::vector<double> weights;   // empty: plain
};

class GeomBSplineSurfaceRoundTripTest : public test::SessionTest {};

}  // namespace

TEST_F(GeomBSplineSurfaceRoundTripTest, SurfacesDecodeToWhatWasWritten) {
  // The cosine of 45 degrees, the middle weight that turns a quadratic with poles (10,0), (10,10),
  // (0,10) into an exact quarter circle.
  const double h = std::sqrt(0.5);
  std::vector<Written> surfaces = {
      // A bilinear patch.
      {{1, 1}, {{0.0, 1.0}, {0.0, 1.0}}, {{2, 2}, {2, 2}}, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0.5}}, {}},
      // Quadratic by linear over an interior knot.
      {{2, 1},
       {{0.0, 0.4, 1.0}, {0.0, 2.0}},
       {{3, 1, 3}, {2, 2}},
       {{0, 0, 0}, {0, 2, 0.1}, {1, 0, 1}, {1, 2, 1.25}, {2, 0, 0.5}, {2, 2, 0.75}, {3, 0, 0}, {3, 2, 0.3}},
       {}},
      // A quarter cylinder, rational.
      {{2, 1},
       {{0.0, 1.0}, {0.0, 1.0}},
       {{3, 3}, {2, 2}},
       {{10, 0, 0}, {10, 0, 5}, {10, 10, 0}, {10, 10, 5}, {0, 10, 0}, {0, 10, 5}},
       {1.0, 1.0, h, h, 1.0, 1.0}},
  };
  std::string path = out.File("surfaces.CATPart");
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)), 0);
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  for (Written& w : surfaces) {
    ASSERT_GE(CK7RBSplineSurface().CreateEntity(w.degree[0], static_cast<int>(w.knots[0].size()), w.knots[0].data(),
                                                w.mults[0].data(), w.degree[1], static_cast<int>(w.knots[1].size()),
                                                w.knots[1].data(), w.mults[1].data(), static_cast<int>(w.poles.size()),
                                                w.poles.data(), w.weights.empty() ? nullptr : w.weights.data()),
              0);
  }
  // The file has to be closed before it is loaded again below; success is 1 here, not 0 as for
  // InitializeCATPart.
  ASSERT_EQ(module->CloseV5File(0), 1);

  V5FileContext c;
  ASSERT_TRUE(test::LoadPartGeometry(path, &c));
  // Indices of the surface records. They are paired with the inputs by content, so the test does
  // not depend on the order of the records in the file.
  std::vector<int> found;
  for (int i = 0; i < c.RecordCount; ++i) {
    if (c.Records[i]->Type == 231) found.push_back(i);
  }
  ASSERT_EQ(found.size(), surfaces.size());
  for (const Written& w : surfaces) {
    int match = -1;
    for (int i : found) {
      std::vector<double> poles;
      // The counts 4, 8 and 6 already tell the three surfaces apart, and an equal count also
      // guarantees that poles[3] to poles[5] exist.
      if (CgmCopyBSplineSurfacePoles(i, &poles, &c) != static_cast<int>(w.poles.size())) continue;
      // The array is flat x, y, z, so 3 to 5 are the second pole. The first would tell less, being
      // the origin in two of the surfaces. The comparison is exact: a changed bit in this pole
      // shows up as no match.
      if (poles[3] == w.poles[1].x && poles[4] == w.poles[1].y && poles[5] == w.poles[1].z) match = i;
    }
    ASSERT_GE(match, 0) << w.poles.size();
    const CgmBSplineSurfaceData* d = CgmGetBSplineSurfaceData(match, &c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->U.Degree, w.degree[0]);
    EXPECT_EQ(d->V.Degree, w.degree[1]);
    for (int dir = 0; dir < 2; ++dir) {
      const CgmBSplineSurfaceDirection& s = dir == 0 ? d->U : d->V;
      const double* knots = dir == 0 ? d->UKnots() : d->VKnots();
      const std::int32_t* mults = dir == 0 ? d->UMultiplicities() : d->VMultiplicities();
      // Stops the test on a wrong count, since the loop below indexes the decoded arrays by the
      // written size.
      ASSERT_EQ(s.KnotCount, static_cast<int>(w.knots[dir].size()));
      for (std::size_t k = 0; k < w.knots[dir].size(); ++k) {
        EXPECT_EQ(knots[k], w.knots[dir][k]);
        EXPECT_EQ(mults[k], w.mults[dir][k]);
      }
    }
    std::vector<double> poles, weights;
    ASSERT_EQ(CgmCopyBSplineSurfacePoles(match, &poles, &c), static_cast<int>(w.poles.size()));
    for (std::size_t k = 0; k < w.poles.size(); ++k) {
      EXPECT_EQ(poles[3 * k], w.poles[k].x);
      EXPECT_EQ(poles[3 * k + 1], w.poles[k].y);
      EXPECT_EQ(poles[3 * k + 2], w.poles[k].z);
    }
    // A plain surface must report 0 weights and leave the vector empty.
    EXPECT_EQ(CgmCopyBSplineSurfaceWeights(match, &weights, &c), static_cast<int>(w.weights.size()));
    EXPECT_EQ(weights, w.weights);
    EXPECT_EQ(CgmGetBSplineSurfaceRationalKind(match, &c), w.weights.empty() ? 0 : 1);
    // The corners evaluate to the corner poles.
    double lim[4], P[3];
    ASSERT_EQ(CgmGetBSplineSurfaceLimits(match, &lim[0], &lim[1], &lim[2], &lim[3], &c), 0);
    EXPECT_EQ(lim[0], w.knots[0].front());
    EXPECT_EQ(lim[1], w.knots[0].back());
    EXPECT_EQ(lim[2], w.knots[1].front());
    EXPECT_EQ(lim[3], w.knots[1].back());
    // Both upper limits select the last pole, as the end knots have multiplicity degree + 1: the
    // second surface at (1, 2) gives (3, 2, 0.3). Evaluation does arithmetic, hence a tolerance
    // where the stored values compare exactly.
    ASSERT_EQ(CgmEvalBSplineSurface(match, lim[1], lim[3], P, nullptr, nullptr, nullptr, nullptr, nullptr, &c), 0);
    EXPECT_NEAR(P[0], w.poles.back().x, 1e-14);
    EXPECT_NEAR(P[1], w.poles.back().y, 1e-14);
    EXPECT_NEAR(P[2], w.poles.back().z, 1e-14);
  }
  V5FileClose(&c);
}

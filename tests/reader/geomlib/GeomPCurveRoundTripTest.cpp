// Spline (Hermite) and NURBS p-curves written on a plane into a CATPart at
// release index 10 read back through the record table: the decoded knots,
// points, tangents, poles and weights are the ones written, bit for bit, and
// the curves evaluate at their ends to their end points and end poles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "entities/brep/PlanarSurface.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/geomlib/GeomBSplineCurve.h"
#include "reader/geomlib/GeomHermite.h"
#include "tests/SessionSupport.h"
#include "tests/reader/file/CgmPartLoad.h"

namespace {

class GeomPCurveRoundTripTest : public test::SessionTest {};

// The lists must agree: one multiplicity per knot, one weight per pole if there are any, and as
// many poles as the sum of the multiplicities less degree + 1. The cubic below has 4 + 4 - 4 = 4
// poles, the rational quadratic 3 + 3 - 3 = 3.
struct Nurbs {
  int degree;
  std::vector<double> knots;
  std::vector<int> mults;
  std::vector<K7RLimit> poles;
  std::vector<double> weights;  // empty: plain
};

}  // namespace

TEST_F(GeomPCurveRoundTripTest, SplineAndNurbsPCurvesDecodeToWhatWasWritten) {
  std::string path = out.File("pcurves.CATPart");
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)), 0);
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  auto* plane = new CPlanarSurface();
  // The returned number ties the p-curves to their plane, so the plane has to be created first.
  const int surface = plane->CreateEntity({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, 1.0, 1.0, {-10.0, 10.0},
                                          {-10.0, 10.0}, false, nullptr);
  ASSERT_GT(surface, 0);
  // A cubic Hermite spline through three (u, v) points with their tangents.
  std::vector<double> knots = {0.0, 1.5, 4.0};
  // Degree + 1 = 4 at the end knots and 1 at the inner one, for a cubic.
  std::vector<int> mults = {4, 1, 4};
  std::vector<double> pu = {0.0, 1.0, 3.0}, pv = {0.0, 2.0, -1.0}, tu = {1.0, 0.5, 0.25}, tv = {0.0, 1.0, -0.75};
  ASSERT_GT(CK7REdgeSpline().CreateEntity(surface, 3, 3, knots.data(), mults.data(), 3, pu.data(), pv.data(),
                                          tu.data(), tv.data()),
            0);
  // The cosine of 45 degrees: as the middle weight it turns the quadratic below into an exact
  // quarter circle of radius 2 about the origin.
  const double h = std::sqrt(0.5);
  // One plain and one weighted curve. Their pole counts, 4 and 3, must differ, because the
  // read-back tells them apart by that number.
  std::vector<Nurbs> nurbs = {{3, {0.0, 1.0}, {4, 4}, {{0, 0}, {1, 2}, {3, 2}, {4, 0}}, {}},
                              {2, {0.0, 1.0}, {3, 3}, {{2, 0}, {2, 2}, {0, 2}}, {1.0, h, 1.0}}};
  for (Nurbs& n : nurbs) {
    ASSERT_GT(CK7REdgeNURBS().CreateEntity(surface, n.degree, static_cast<int>(n.knots.size()), n.knots.data(),
                                           n.mults.data(), static_cast<int>(n.poles.size()), n.poles.data(), {0.0, 1.0},
                                           n.weights.empty() ? nullptr : n.weights.data()),
              0);
  }
  // The file has to be closed before it is loaded again below.
  ASSERT_EQ(module->CloseV5File(0), 1);

  V5FileContext c;
  ASSERT_TRUE(test::LoadPartGeometry(path, &c));
  std::vector<int> hermite, bspline;
  // Type 160 records are the Hermite curves and type 170 the B-spline ones.
  for (int i = 0; i < c.RecordCount; ++i) {
    if (c.Records[i]->Type == 160) hermite.push_back(i);
    if (c.Records[i]->Type == 170) bspline.push_back(i);
  }
  ASSERT_EQ(hermite.size(), 1u);
  ASSERT_EQ(bspline.size(), nurbs.size());
  {
    SCOPED_TRACE("spline");
    const CgmHermiteCurveData* d = CgmGetHermiteCurveData(hermite[0], 160, &c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->StoredDegree, 3);
    ASSERT_EQ(d->KnotCount, 3);
    ASSERT_EQ(d->PointCount, 3);
    for (int k = 0; k < 3; ++k) {
      // Exact comparison, since stored doubles must come back unchanged; tolerances are kept for
      // computed values.
      EXPECT_EQ(d->Knots()[k], knots[k]);
      EXPECT_EQ(d->Multiplicities()[k], mults[k]);
      // The first argument is the derivative order, 0 for points and 1 for tangents; the second is
      // the coordinate, 0 for u and 1 for v.
      EXPECT_EQ(d->Channel(0, 0)[k], pu[k]);
      EXPECT_EQ(d->Channel(0, 1)[k], pv[k]);
      EXPECT_EQ(d->Channel(1, 0)[k], tu[k]);
      EXPECT_EQ(d->Channel(1, 1)[k], tv[k]);
    }
    // Each segment's polynomial starts at its first point and ends at its last.
    for (int s = 1; s <= 2; ++s) {
      double cu[6], cv[6];
      ASSERT_EQ(CgmGetEdgePolynomialCurveUCoefficients(hermite[0], s, cu, &c), 0);
      ASSERT_EQ(CgmGetEdgePolynomialCurveVCoefficients(hermite[0], s, cv, &c), 0);
      // Coefficients are in powers of the distance from the segment's start, so its end lies at
      // the length: 1.5 for the first, 4.0 - 1.5 = 2.5 for the second.
      const double len = knots[s] - knots[s - 1];
      EXPECT_EQ(cu[0], pu[s - 1]);
      EXPECT_EQ(cv[0], pv[s - 1]);
      // The cubic in nested form, evaluated here directly so that the check does not lean on the
      // reader's own evaluation.
      EXPECT_NEAR(cu[0] + len * (cu[1] + len * (cu[2] + len * cu[3])), pu[s], 1e-12);
      EXPECT_NEAR(cv[0] + len * (cv[1] + len * (cv[2] + len * cv[3])), pv[s], 1e-12);
    }
  }
  for (const Nurbs& n : nurbs) {
    SCOPED_TRACE("nurbs of " + std::to_string(n.poles.size()) + " poles");
    // Looks the curve up by its number of poles, so no order of the records is assumed. With two
    // curves of equal count the last one found would win.
    int match = -1;
    for (int i : bspline) {
      std::vector<double> poles;
      if (CgmCopyEdgeBSplineCurvePoles(i, &poles, &c) == static_cast<int>(n.poles.size())) match = i;
    }
    ASSERT_GE(match, 0);
    std::vector<double> poles, weights, k;
    ASSERT_EQ(CgmCopyEdgeBSplineCurvePoles(match, &poles, &c), static_cast<int>(n.poles.size()));
    for (std::size_t p = 0; p < n.poles.size(); ++p) {
      // Poles come back flat, u and v in turn, so pole p sits at 2p and 2p + 1.
      EXPECT_EQ(poles[2 * p], n.poles[p].first);
      EXPECT_EQ(poles[2 * p + 1], n.poles[p].second);
    }
    // The curve without weights must give a count of 0 and an empty list, not a list of ones.
    EXPECT_EQ(CgmCopyEdgeBSplineCurveWeights(match, &weights, &c), static_cast<int>(n.weights.size()));
    EXPECT_EQ(weights, n.weights);
    const CgmBSplineCurveData* d = CgmGetBSplineCurveData(match, 170, &c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Degree, n.degree);
    ASSERT_EQ(d->KnotCount, static_cast<int>(n.knots.size()));
    for (std::size_t j = 0; j < n.knots.size(); ++j) {
      EXPECT_EQ(d->Knots()[j], n.knots[j]);
      EXPECT_EQ(d->Multiplicities()[j], n.mults[j]);
    }
    double t0 = 0, t1 = 0, P[3];
    ASSERT_EQ(CgmGetEdgeBSplineCurveStartParam(match, &t0, &c), 0);
    ASSERT_EQ(CgmGetEdgeBSplineCurveEndParam(match, &t1, &c), 0);
    ASSERT_EQ(CgmEvalEdgeBSplineCurve(match, t0, P, nullptr, nullptr, &c), 0);
    // End knots repeated degree + 1 times make the curve pass through its first and last poles,
    // with or without weights. P has three places, of which the two for u and v are compared.
    EXPECT_NEAR(P[0], n.poles.front().first, 1e-15);
    EXPECT_NEAR(P[1], n.poles.front().second, 1e-15);
    ASSERT_EQ(CgmEvalEdgeBSplineCurve(match, t1, P, nullptr, nullptr, &c), 0);
    EXPECT_NEAR(P[0], n.poles.back().first, 1e-14);
    EXPECT_NEAR(P[1], n.poles.back().second, 1e-14);
  }
  V5FileClose(&c);
}

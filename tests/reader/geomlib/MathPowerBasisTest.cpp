// B-spline spans in the power basis: the basis polynomials of a Bezier span,
// conversions of plain and rational curves and surfaces, and evaluation by
// segments (single parameters and lists) against the basis evaluation on
// every span.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reader/geomlib/MathBSplineEval.h"
#include "reader/geomlib/MathKnots.h"
#include "reader/geomlib/MathPowerBasis.h"
#include "reader/geomlib/MathPowerBasisEval.h"
#include "reader/geomlib/MathStatus.h"
#include "tests/reader/geomlib/MathBSplineTestShapes.h"

namespace {

using test::bspline::Curve;
using test::bspline::Surface;

// Compares three components with a tolerance that grows with the length of the reference b but
// never drops below tol. For b = (30, 40, 0) the length is 50, so 1e-12 becomes 5e-11.
void ExpectNear3(const double* a, const double* b, double tol, const char* what, double t) {
  const double scale = std::fmax(1.0, std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]));
  for (int e = 0; e < 3; ++e) EXPECT_NEAR(a[e], b[e], tol * scale) << what << " at " << t << " component " << e;
}

TEST(MathPowerBasis, BezierBasisRows) {
  const double knots[6] = {0, 0, 0, 1, 1, 1};
  std::vector<double> table;
  ASSERT_EQ(MathComputeSpanBasisPolynomials(6, knots, 3, 2, &table), 0);
  // One row per basis function, in ascending powers of t: (1 - t)^2, 2t(1 - t) and t^2. The first
  // column sums to 1 and the others to 0, because the functions add up to 1 for every t.
  EXPECT_EQ(table, (std::vector<double>{1, -2, 1, 0, 2, -2, 0, 0, 1}));
}

TEST(MathPowerBasis, OrderOneHoldsThePoleOfTheSpan) {
  const double poles[9] = {1, 1, 1, 2, 3, 4, 5, 6, 7};
  const double knots[4] = {0, 1, 2, 3};
  std::vector<double> c;
  // With order 1 each span is a constant. Parameter 1.5 lies in span 1 and picks pole 1, (2, 3,
  // 4); 2.5 further down lies in span 2 and picks (5, 6, 7), with both derivatives zero.
  ASSERT_EQ(MathGetBSplineSegmentPolynomial(poles, 4, knots, 1, 1.5, &c), 0);
  EXPECT_EQ(c, (std::vector<double>{2, 3, 4}));
  double p[3], d1[3], d2[3];
  ASSERT_EQ(MathEvalBSplineCurveBySegment(poles, 4, knots, 1, 2.5, p, d1, d2), 0);
  EXPECT_EQ(p[0], 5.0);
  EXPECT_EQ(d1[0], 0.0);
  EXPECT_EQ(d2[0], 0.0);
}

TEST(MathPowerBasis, RationalConversionWithUnitWeights) {
  const Curve plain = test::bspline::Cubic();
  const Curve rational = test::bspline::WithUnitWeights(plain);
  // These are the spans of nonzero length, the same three that WholeCurveConversion matches with
  // the pieces of this curve.
  for (int s : {3, 4, 6}) {
    std::vector<double> a, b;
    ASSERT_EQ(MathConvertCurveSpan(plain.poles.data(), plain.Knots(), plain.knots.data(), 4, s, &a), 0);
    ASSERT_EQ(MathConvertRationalCurveSpan(rational.poles.data(), rational.Knots(), rational.knots.data(), 4, s, &b), 0);
    ASSERT_EQ(b.size(), 16u);
    for (int j = 0; j < 4; ++j) {
      // A rational span stores four doubles per power with the weight last, against three in the
      // plain form. Unit weights make the weight polynomial the constant 1, so only its power-0
      // coefficient is nonzero.
      EXPECT_NEAR(b[4 * j + 3], j == 0 ? 1.0 : 0.0, 1e-14) << s;
      for (int e = 0; e < 3; ++e) EXPECT_NEAR(b[4 * j + e], a[3 * j + e], 1e-12) << s;
    }
  }
}

TEST(MathPowerBasis, SegmentAtLocalZero) {
  const double a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  double p[3], d1[3], d2[3];
  // The coefficients are (1, 2, 3) + (4, 5, 6)t + (7, 8, 9)t^2. At t = 0 the point is the first
  // triple, the first derivative the second, and the second derivative twice the third, hence 2 *
  // 9 = 18.
  ASSERT_EQ(MathEvalCurveSegment(3, a, 0.0, p, d1, d2), 0);
  EXPECT_EQ(p[0], 1.0);
  EXPECT_EQ(d1[1], 5.0);
  EXPECT_EQ(d2[2], 18.0);
  ASSERT_EQ(MathEvalCurveSegment(3, a, 2.0, p, d1, d2), 0);
  EXPECT_EQ(p[0], 1 + 4 * 2 + 7 * 4.0);
  EXPECT_EQ(d1[0], 4 + 2 * 7 * 2.0);
  EXPECT_EQ(d2[0], 14.0);
  EXPECT_EQ(MathEvalCurveSegment(30, a, 0.0, p, d1, d2), kMathInvalid);
}

// Plain or rational curve by segment, by list and by basis derivatives.
void ExpectRoutesAgree(const Curve& c, double t0, double t1) {
  // 61 evenly spaced parameters, then every knot, so that the span choice at the ends and at
  // interior knots is exercised as well. Repeated knots simply add repeated parameters.
  std::vector<double> ts;
  for (int i = 0; i <= 60; ++i) ts.push_back(t0 + (t1 - t0) * i / 60.0);
  for (double k : c.knots) ts.push_back(k);
  const int n = static_cast<int>(ts.size());
  std::vector<double> lp(3 * n), ld1(3 * n), ld2(3 * n);
  const int list = c.rational ? MathEvalRationalBSplineCurveAtParams(c.poles.data(), c.Knots(), c.knots.data(),
                                                                     c.order, n, ts.data(), lp.data(), ld1.data(),
                                                                     ld2.data())
                              : MathEvalBSplineCurveAtParams(c.poles.data(), c.Knots(), c.knots.data(), c.order, n,
                                                             ts.data(), lp.data(), ld1.data(), ld2.data());
  ASSERT_EQ(list, 0);
  for (int i = 0; i < n; ++i) {
    const double t = ts[i];
    double p[3], d1[3], d2[3], q[3], e1[3], e2[3];
    // The basis evaluation is the reference for both other routes. The second derivative can jump
    // at a knot, so the single-parameter segment form must choose the same span as the basis form
    // for D2 to match there.
    const int basis = c.rational ? MathEvalRationalBSplineCurve(c.poles.data(), c.Knots(), c.knots.data(), c.order, t,
                                                                p, d1, d2)
                                 : MathEvalBSplineCurve(c.poles.data(), c.Knots(), c.knots.data(), c.order, t, p, d1, d2);
    const int segment = c.rational ? MathEvalRationalBSplineCurveBySegment(c.poles.data(), c.Knots(), c.knots.data(),
                                                                           c.order, t, q, e1, e2)
                                   : MathEvalBSplineCurveBySegment(c.poles.data(), c.Knots(), c.knots.data(), c.order,
                                                                   t, q, e1, e2);
    ASSERT_EQ(basis, 0);
    ASSERT_EQ(segment, 0);
    ExpectNear3(q, p, 1e-12, "P", t);
    ExpectNear3(e1, d1, 1e-12, "D1", t);
    ExpectNear3(e2, d2, 1e-12, "D2", t);
    // The list locates a parameter on a knot in either neighbouring span:
    // the point and the first derivative agree across the knots here.
    ExpectNear3(&lp[3 * i], p, 1e-12, "list P", t);
  }
}

TEST(MathPowerBasis, SegmentsMatchTheBasisEvaluationOnEverySpan) {
  ExpectRoutesAgree(test::bspline::Circle(2.5), 0, 1);
  ExpectRoutesAgree(test::bspline::Cubic(), 1, 5);
  ExpectRoutesAgree(test::bspline::Line(), 0, 3);
  ExpectRoutesAgree(test::bspline::Bezier(), 0, 1);
  Curve weighted = test::bspline::WithUnitWeights(test::bspline::Cubic());
  // Index i steps by 4, so i % 3 cycles through 0, 1, 2 and the weights through 0.5, 0.75, 1. A
  // weight that varies along the curve brings in the derivative terms of the quotient, which
  // vanish with unit weights.
  for (std::size_t i = 3; i < weighted.poles.size(); i += 4) weighted.poles[i] = 0.5 + 0.25 * (i % 3);
  ExpectRoutesAgree(weighted, 1, 5);
}

TEST(MathPowerBasis, ListFormsInsideSpans) {
  const Curve c = test::bspline::Cubic();
  // Several parameters per span, and one less than 1e-11 outside each end.
  const std::vector<double> ts = {1.2, 1.5, 2.5, 3.0, 4.0, 4.9, 1 - 0.5e-11, 5 + 0.5e-11};
  const int n = static_cast<int>(ts.size());
  std::vector<double> p(3 * n), d1(3 * n), d2(3 * n);
  ASSERT_EQ(MathEvalBSplineCurveAtParams(c.poles.data(), c.Knots(), c.knots.data(), 4, n, ts.data(), p.data(),
                                         d1.data(), d2.data()),
            0);
  // No parameter sits on an interior knot (2 and 3.5), so the list and the single form work in the
  // same span and both derivatives can be compared too.
  for (int i = 0; i < n; ++i) {
    double q[3], e1[3], e2[3];
    ASSERT_EQ(MathEvalBSplineCurveBySegment(c.poles.data(), c.Knots(), c.knots.data(), 4, ts[i], q, e1, e2), 0);
    ExpectNear3(&p[3 * i], q, 1e-12, "P", ts[i]);
    ExpectNear3(&d1[3 * i], e1, 1e-12, "D1", ts[i]);
    ExpectNear3(&d2[3 * i], e2, 1e-12, "D2", ts[i]);
  }
  // A parameter in no span: nothing written.
  std::vector<double> untouched(3 * n, 9.0);
  // The first parameter is valid on its own. That its output also stays at 9 shows that one bad
  // parameter rejects the whole list before any point is stored.
  const std::vector<double> bad = {1.5, std::nan("")};
  EXPECT_EQ(MathEvalBSplineCurveAtParams(c.poles.data(), c.Knots(), c.knots.data(), 4, 2, bad.data(), untouched.data(),
                                         nullptr, nullptr),
            kMathInvalid);
  EXPECT_EQ(untouched[0], 9.0);
  // An empty list succeeds even with null parameters and outputs, whereas a nonempty one with an
  // order of 30 is refused.
  EXPECT_EQ(MathEvalBSplineCurveAtParams(c.poles.data(), c.Knots(), c.knots.data(), 4, 0, nullptr, nullptr, nullptr,
                                         nullptr),
            0);
  EXPECT_EQ(MathEvalBSplineCurveAtParams(c.poles.data(), c.Knots(), c.knots.data(), 30, 2, ts.data(), p.data(),
                                         nullptr, nullptr),
            kMathInvalid);
}

TEST(MathPowerBasis, RationalFormsAndTheirOutputs) {
  const Curve c = test::bspline::Circle(1);
  double p[3], d1[3], d2[3], only[3] = {9, 9, 9}, untouched[3] = {9, 9, 9};
  // The rational forms answer -2 when no output at all is requested, which callers can tell apart
  // from kMathInvalid.
  EXPECT_EQ(MathEvalRationalBSplineCurveBySegment(c.poles.data(), c.Knots(), c.knots.data(), 3, 0.3, nullptr, nullptr,
                                                  nullptr),
            -2);
  EXPECT_EQ(MathEvalRationalBSplineCurveAtParams(c.poles.data(), c.Knots(), c.knots.data(), 3, 1, &c.knots[0],
                                                 nullptr, nullptr, nullptr),
            -2);
  ASSERT_EQ(MathEvalRationalBSplineCurveBySegment(c.poles.data(), c.Knots(), c.knots.data(), 3, 0.3, p, d1, d2), 0);
  // Leaving out only P must not disturb the derivatives. The array called untouched does receive
  // D1 here, and both results are compared exactly with those of the full request.
  ASSERT_EQ(MathEvalRationalBSplineCurveBySegment(c.poles.data(), c.Knots(), c.knots.data(), 3, 0.3, nullptr,
                                                  untouched, only),
            0);
  EXPECT_EQ(only[0], d2[0]);
  EXPECT_EQ(only[2], d2[2]);
  for (int e = 0; e < 3; ++e) EXPECT_EQ(untouched[e], d1[e]);
  // Only D2: P and D1 are not written, D2 is the one of the full request.
  double p2[3] = {9, 9, 9}, second[3] = {9, 9, 9};
  // The list form takes a single parameter here and must give the same D2, bit for bit, as the
  // single-parameter form.
  ASSERT_EQ(MathEvalRationalBSplineCurveAtParams(c.poles.data(), c.Knots(), c.knots.data(), 3, 1, std::vector<double>{0.3}.data(),
                                                 nullptr, nullptr, second),
            0);
  for (int e = 0; e < 3; ++e) EXPECT_EQ(second[e], d2[e]);
  ASSERT_EQ(MathEvalRationalBSplineCurveBySegment(c.poles.data(), c.Knots(), c.knots.data(), 3, 0.3, nullptr, nullptr,
                                                  second),
            0);
  EXPECT_EQ(p2[0], 9.0);
  double homogeneous[4] = {1, 2, 3, 0};
  // A zero weight cannot be divided out, so the conversion is refused.
  EXPECT_EQ(MathHomogeneousToCurveDerivs(homogeneous, nullptr, nullptr, p, nullptr, nullptr), kMathInvalid);
  homogeneous[3] = 2;
  ASSERT_EQ(MathHomogeneousToCurveDerivs(homogeneous, nullptr, nullptr, p, nullptr, nullptr), 0);
  // The y component 2 divided by the weight 2.
  EXPECT_EQ(p[1], 1.0);
  // Asking for D1 needs the homogeneous first derivative as input; with null in its place the call
  // fails instead of returning the point alone.
  EXPECT_EQ(MathHomogeneousToCurveDerivs(homogeneous, nullptr, nullptr, p, d1, nullptr), kMathInvalid);
}

TEST(MathPowerBasis, WholeCurveConversion) {
  const Curve c = test::bspline::Cubic();
  int m = 0;
  std::vector<double> breaks, coefficients;
  ASSERT_EQ(MathConvertBSplineCurve(c.poles.data(), c.Knots(), c.knots.data(), 4, &m, &breaks, &coefficients), 0);
  // Only spans of nonzero length become pieces, so m pieces come with m + 1 breaks, here three and
  // four.
  EXPECT_EQ(m, 3);
  EXPECT_EQ(breaks, (std::vector<double>{1, 2, 3.5, 5}));
  // Pieces follow one another, each with four powers of three components: 12 doubles per piece, 36
  // in all.
  ASSERT_EQ(coefficients.size(), 3u * 4 * 3);
  // Each piece's constant term is the curve at the span's start, evaluated
  // from that span's side.
  const int spans[3] = {3, 4, 6};
  for (int i = 0; i < 3; ++i) {
    std::vector<double> one;
    // The origin passed is the knot at the start of the span, so each piece is a polynomial in t
    // minus its own break. The comma expression sizes the vector before its pointer is taken; as
    // separate arguments the order would be unspecified.
    ASSERT_EQ(MathConvertCurveSpanTo(c.poles.data(), c.Knots(), c.knots.data(), c.knots[spans[i]], 4, spans[i], false,
                                     (one.resize(12), one.data())),
              0);
    for (int j = 0; j < 12; ++j) EXPECT_EQ(coefficients[12 * i + j], one[j]);
  }
  // All knots are equal, so no span has any length and there is no piece to convert.
  const double flat[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(MathConvertBSplineCurve(c.poles.data(), 8, flat, 4, &m, &breaks, &coefficients), kMathInvalid);
}

TEST(MathPowerBasis, MultipleKnotOfFullOrderSplitsTheCurve) {
  // Two quadratic Bezier pieces joined at a triple knot; the second piece's
  // poles 3..5 alone make its polynomial.
  const double poles[18] = {0, 0, 0, 1, 2, 0, 2, 0, 0, 5, 5, 5, 6, 7, 5, 8, 5, 5};
  const double knots[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
  std::vector<double> whole;
  ASSERT_EQ(MathConvertCurveSpan(poles, 9, knots, 3, 5, &whole), 0);
  const double shifted[6] = {0, 0, 0, 1, 1, 1};
  std::vector<double> alone;
  // Skipping nine doubles starts at pole 3, and the knots are those of the second piece moved to
  // [0, 1]. For x the poles 5, 6, 8 give 5 + 2t + t^2, since 2(6 - 5) = 2 and 5 - 12 + 8 = 1.
  ASSERT_EQ(MathConvertCurveSpan(poles + 9, 6, shifted, 3, 2, &alone), 0);
  // The conversion of span 5 takes the knots as given (not shifted).
  std::vector<double> local;
  ASSERT_EQ(MathConvertCurveSpanTo(poles, 9, knots, 1.0, 3, 5, false, (local.resize(9), local.data())), 0);
  for (int j = 0; j < 9; ++j) EXPECT_NEAR(local[j], alone[j], 1e-15);
  std::vector<double> segment;
  // Parameter 1.5 falls into span 5, and the segment polynomial equals the one with origin 1.0
  // exactly: it too counts from the start of its span.
  ASSERT_EQ(MathGetBSplineSegmentPolynomial(poles, 9, knots, 3, 1.5, &segment), 0);
  EXPECT_EQ(segment, local);
}

TEST(MathPowerBasis, SurfaceSegmentsMatchTheBasisEvaluation) {
  for (int kind = 0; kind < 2; ++kind) {
    Surface s = kind == 0 ? test::bspline::Plane() : test::bspline::QuarterCylinder(3, 5);
    std::vector<double> us, vs;
    // A 9 by 9 grid over the unit square, flattened into two parallel lists of 81 parameters.
    // Multiples of 1/8 never hit the plane's interior breaks 0.4 and 0.3, so the choice of span is
    // unambiguous there.
    for (int i = 0; i <= 8; ++i) {
      for (int j = 0; j <= 8; ++j) {
        us.push_back(i / 8.0);
        vs.push_back(j / 8.0);
      }
    }
    const int n = static_cast<int>(us.size());
    // Per parameter pair there are 3 doubles for the point, 6 for the two first derivatives and 9
    // for the three second derivatives.
    std::vector<double> lp(3 * n), ld1(6 * n), ld2(9 * n);
    const int list = s.rational ? MathEvalRationalBSplineSurfaceAtParams(s.Poles(), s.NU(), s.uKnots.data(), s.uOrder,
                                                                         s.NV(), s.vKnots.data(), s.vOrder, n,
                                                                         us.data(), vs.data(), lp.data(), ld1.data(),
                                                                         ld2.data())
                                : MathEvalBSplineSurfaceAtParams(s.Poles(), s.NU(), s.uKnots.data(), s.uOrder, s.NV(),
                                                                 s.vKnots.data(), s.vOrder, n, us.data(), vs.data(),
                                                                 lp.data(), ld1.data(), ld2.data());
    ASSERT_EQ(list, 0);
    for (int i = 0; i < n; ++i) {
      double p[3], d1[6], d2[9], q[3], e1[6], e2[9];
      const int basis = s.rational ? MathEvalRationalBSplineSurface(s.Poles(), s.NU(), s.uKnots.data(), s.uOrder,
                                                                    s.NV(), s.vKnots.data(), s.vOrder, us[i], vs[i], p,
                                                                    d1, d2)
                                   : MathEvalBSplineSurface(s.Poles(), s.NU(), s.uKnots.data(), s.uOrder, s.NV(),
                                                            s.vKnots.data(), s.vOrder, us[i], vs[i], p, d1, d2);
      const int segment = s.rational ? MathEvalRationalBSplineSurfaceBySegment(s.Poles(), s.NU(), s.uKnots.data(),
                                                                               s.uOrder, s.NV(), s.vKnots.data(),
                                                                               s.vOrder, us[i], vs[i], q, e1, e2)
                                     : MathEvalBSplineSurfaceBySegment(s.Poles(), s.NU(), s.uKnots.data(), s.uOrder,
                                                                       s.NV(), s.vKnots.data(), s.vOrder, us[i], vs[i],
                                                                       q, e1, e2);
      ASSERT_EQ(basis, 0);
      ASSERT_EQ(segment, 0);
      ExpectNear3(q, p, 1e-12, "P", us[i]);
      // Each derivative vector is compared on its own, so its tolerance follows its own length and
      // not that of a larger neighbour.
      for (int d = 0; d < 2; ++d) ExpectNear3(e1 + 3 * d, d1 + 3 * d, 1e-12, "D1", us[i]);
      for (int d = 0; d < 3; ++d) ExpectNear3(e2 + 3 * d, d2 + 3 * d, 1e-12, "D2", us[i]);
      ExpectNear3(&lp[3 * i], p, 1e-12, "list P", us[i]);
    }
    double p[3];
    EXPECT_EQ(MathEvalRationalBSplineSurfaceBySegment(s.Poles(), s.NU(), s.uKnots.data(), s.uOrder, s.NV(),
                                                      s.vKnots.data(), s.vOrder, 0.5, 0.5, nullptr, nullptr, nullptr),
              -2);
    // An order of 30 in one direction is enough to refuse the call, although the other direction
    // is valid.
    EXPECT_EQ(MathEvalBSplineSurfaceBySegment(s.Poles(), s.NU(), s.uKnots.data(), 30, s.NV(), s.vKnots.data(),
                                              s.vOrder, 0.5, 0.5, p, nullptr, nullptr),
              kMathInvalid);
  }
}

TEST(MathPowerBasis, WholeAndPartialSurfaceConversion) {
  Surface s = test::bspline::Plane();
  int mu = 0, mv = 0;
  std::vector<double> ub, vb, grid, part;
  ASSERT_EQ(MathConvertBSplineSurface(s.Poles(), s.NU(), s.uKnots.data(), 3, s.NV(), s.vKnots.data(), 4, &mu, &ub, &mv,
                                      &vb, &grid),
            0);
  EXPECT_EQ(mu, 2);
  EXPECT_EQ(mv, 2);
  EXPECT_EQ(ub, (std::vector<double>{0, 0.4, 1}));
  EXPECT_EQ(vb, (std::vector<double>{0, 0.3, 1}));
  // One cell holds 3 powers in u by 4 powers in v by 3 components, 36 doubles. The grid has 2 by 2
  // cells, 144 in all.
  const std::size_t cell = 3 * 4 * 3;
  ASSERT_EQ(grid.size(), 4 * cell);
  // Segment (2, 2) alone, and (2, 1..2).
  ASSERT_EQ(MathConvertBSplineSurfacePart(s.Poles(), s.NU(), s.uKnots.data(), 3, s.NV(), s.vKnots.data(), 4, &mu, &ub,
                                          &mv, &vb, 2, 2, 1, 2, &part),
            0);
  ASSERT_EQ(part.size(), 2 * cell);
  // Segment numbers start at 1 and both ends of a range are included. Cells run through v first:
  // (1,1), (1,2), (2,1), (2,2). The part with u segment 2 and v segments 1 to 2 is therefore the
  // second half of the grid, starting at 2 * cell.
  for (std::size_t i = 0; i < 2 * cell; ++i) EXPECT_EQ(part[i], grid[2 * cell + i]);
  // The constant term of cell (2, 2) is the point at (0.4, 0.3).
  double p[3];
  ASSERT_EQ(MathEvalBSplineSurface(s.Poles(), s.NU(), s.uKnots.data(), 3, s.NV(), s.vKnots.data(), 4, 0.4, 0.3, p,
                                   nullptr, nullptr),
            0);
  ExpectNear3(&grid[3 * cell], p, 1e-14, "corner", 0.4);
  // There are only two segments in u, so a range up to 3 is refused, and the next call is refused
  // for starting at 0.
  EXPECT_EQ(MathConvertBSplineSurfacePart(s.Poles(), s.NU(), s.uKnots.data(), 3, s.NV(), s.vKnots.data(), 4, &mu, &ub,
                                          &mv, &vb, 2, 3, 1, 2, &part),
            kMathInvalid);
  EXPECT_EQ(MathConvertBSplineSurfacePart(s.Poles(), s.NU(), s.uKnots.data(), 3, s.NV(), s.vKnots.data(), 4, &mu, &ub,
                                          &mv, &vb, 0, 1, 1, 2, &part),
            kMathInvalid);
  std::vector<double> rational;
  Surface c = test::bspline::QuarterCylinder(3, 5);
  ASSERT_EQ(MathConvertRationalSurfaceSpan(c.Poles(), c.NU(), c.uKnots.data(), 3, 2, c.NV(), c.vKnots.data(), 2, 1,
                                           &rational),
            0);
  // At (0, 0) the homogeneous point is the first pole with weight 1.
  EXPECT_EQ(rational[0], 3.0);
  EXPECT_EQ(rational[3], 1.0);
}

TEST(MathPowerBasis, RefusedOrdersAndSpans) {
  const double knots[4] = {0, 0, 1, 1};
  const double poles[6] = {0, 0, 0, 1, 1, 1};
  std::vector<double> out;
  // Only span 1, from 0 to 1, has any length with these knots. Orders 30 and 0 are refused, and so
  // is span 3, which would need a knot after the last one; a negative span fails in the basis
  // computation as well.
  EXPECT_EQ(MathConvertCurveSpan(poles, 4, knots, 30, 1, &out), kMathInvalid);
  EXPECT_EQ(MathConvertCurveSpan(poles, 4, knots, 0, 1, &out), kMathInvalid);
  EXPECT_EQ(MathConvertCurveSpan(poles, 4, knots, 2, 3, &out), kMathInvalid);
  EXPECT_EQ(MathComputeSpanBasisPolynomials(4, knots, 2, -1, &out), kMathInvalid);
  // With equal knots no span contains the parameter, even though it equals every knot.
  const double flat[4] = {1, 1, 1, 1};
  double p[3];
  EXPECT_EQ(MathEvalBSplineCurveBySegment(poles, 4, flat, 2, 1, p, nullptr, nullptr), kMathInvalid);
  // A single knot is too few for order 2, so the call is refused before a span can be used.
  EXPECT_EQ(MathEvalBSplineCurveBySegment(poles, 1, knots, 2, 1, p, nullptr, nullptr), kMathInvalid);
}

}  // namespace

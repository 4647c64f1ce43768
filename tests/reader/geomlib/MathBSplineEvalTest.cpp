// B-spline curves and surfaces evaluated by basis derivatives against shapes
// known by hand (circle, line, Bezier, plane, quarter cylinder) and against
// central differences, with the outputs asked for, the refusals and the
// description layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "reader/geomlib/MathBSplineEval.h"
#include "reader/geomlib/MathPowerBasis.h"
#include "reader/geomlib/MathPowerBasisEval.h"
#include "reader/geomlib/MathStatus.h"
#include "tests/reader/geomlib/MathBSplineTestShapes.h"

namespace {

using test::bspline::Curve;
using test::bspline::Surface;

// Evaluates B-spline curves and surfaces and holds the results against closed forms, finite
// differences and exact expected values. The two Eval overloads do the routing: they pick the
// plain or the rational entry point by the shape's own flag and gather position and derivatives as
// small vectors. The geometric tests then compare those vectors through a tolerance check that is
// relative for long vectors and absolute for short ones. Tests of single outputs, refusals and
// derivative tables call the library directly, since there the raw pointers, counts and status
// codes matter.
struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Scale(double s, V3 a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Norm(V3 a) { return std::sqrt(Dot(a, a)); }
V3 At(const double* p) { return {p[0], p[1], p[2]}; }

// The status starts at -7 so that a default-built value never reads as the 0 that the tests take
// for success.
struct CurveValue {
  int status = -7;
  V3 P, D1, D2;
};

// The flag and the pole layout have to agree: a rational curve carries four doubles per pole, a
// plain one three. Rely on the vectors only when the status is 0; the refusal test reads the
// status alone.
CurveValue Eval(const Curve& c, double t) {
  CurveValue v;
  double p[3], d1[3], d2[3];
  v.status = c.rational ? MathEvalRationalBSplineCurve(c.poles.data(), c.Knots(), c.knots.data(), c.order, t, p, d1, d2)
                        : MathEvalBSplineCurve(c.poles.data(), c.Knots(), c.knots.data(), c.order, t, p, d1, d2);
  v.P = At(p);
  v.D1 = At(d1);
  v.D2 = At(d2);
  return v;
}

// |a - b| within tol times max(|b|, 1).
void ExpectClose(V3 a, V3 b, double tol, const char* what, double t) {
  // The floor of 1 keeps the bound usable when the expected vector is zero. With tol 1e-6, an
  // expected length of 20 allows an error of 2e-5, while a length of 0 still allows 1e-6.
  EXPECT_LE(Norm(Sub(a, b)), tol * std::fmax(Norm(b), 1.0)) << what << " at " << t;
}

// The margin of 2h keeps t - h, t and t + h inside one polynomial piece. Derivatives may jump at a
// knot, and a difference taken across one would mix two pieces.
bool NearKnot(const Curve& c, double t, double h) {
  for (double k : c.knots) {
    if (std::fabs(k - t) < 2 * h) return true;
  }
  return false;
}

// D1 and D2 against central differences of P and D1.
void ExpectCentralDifferences(const Curve& c, double t0, double t1) {
  // With this step the truncation error is of the order of h squared and the rounding error of the
  // order of machine epsilon over h, about 1e-10. Both stay well below the 1e-6 allowed for shapes
  // of this size.
  const double h = 1e-6;
  // Starting at 1 and stopping at 199 leaves out both ends, where the stencil would reach outside
  // the range.
  for (int i = 1; i < 200; ++i) {
    const double t = t0 + (t1 - t0) * i / 200.0;
    // On the circle, i = 50 gives t = 0.25, which is a double knot, so that sample is skipped.
    if (NearKnot(c, t, h)) continue;
    const CurveValue v = Eval(c, t), a = Eval(c, t - h), b = Eval(c, t + h);
    ExpectClose(v.D1, Scale(1 / (2 * h), Sub(b.P, a.P)), 1e-6, "D1", t);
    // The second derivative is differenced from D1, not from P. A second difference of P would
    // divide rounding errors by h squared, giving errors around 1e-4, too coarse for this
    // tolerance.
    ExpectClose(v.D2, Scale(1 / (2 * h), Sub(b.D1, a.D1)), 1e-6, "D2", t);
  }
}

TEST(MathBSplineEval, FullCircleAsARationalQuadratic) {
  const double r = 2.5;
  const Curve c = test::bspline::Circle(r);
  // This has to match the default centre of Circle, which is called with the radius alone.
  const V3 centre{1, -2, 3};
  for (int i = 0; i <= 400; ++i) {
    const double t = i / 400.0;
    const CurveValue v = Eval(c, t);
    ASSERT_EQ(v.status, 0);
    const V3 radius = Sub(v.P, centre);
    EXPECT_NEAR(Norm(radius), r, 1e-12 * r) << t;
    // The tangent of a circle is perpendicular to its radius. Scaling by both lengths turns the
    // bound into one on the cosine of the angle, whatever the speed of the parametrization.
    EXPECT_LE(std::fabs(Dot(v.D1, radius)), 1e-12 * Norm(v.D1) * r) << t;
    EXPECT_NEAR(v.P.z, 3.0, 1e-14);
  }
  // At the knots the curve passes through the poles on the circle.
  const double knots[5] = {0, 0.25, 0.5, 0.75, 1};
  for (int k = 0; k < 5; ++k) {
    const CurveValue v = Eval(c, knots[k]);
    // A pole takes four doubles, so a stride of 8 visits every second pole, the ones of weight 1
    // that lie on the circle. For k = 1 this is pole 2, at (1, 0.5, 3), reached at t = 0.25.
    const V3 pole = At(&c.poles[8 * k]);
    EXPECT_LE(Norm(Sub(v.P, pole)), 1e-15 * r) << knots[k];
  }
  ExpectCentralDifferences(c, 0, 1);
}

TEST(MathBSplineEval, StraightLine) {
  const Curve c = test::bspline::Line();
  // The values -0.5 and 3.4 lie outside the knot range 0 to 3, where the end pieces have to
  // continue as the same line; 1 and 2 are interior knots.
  for (double t : {-0.5, 0.0, 0.3, 1.0, 1.7, 2.0, 2.9, 3.0, 3.4}) {
    const CurveValue v = Eval(c, t);
    ASSERT_EQ(v.status, 0);
    // The poles advance by (1, 2, 4) per unit knot span, so the parameter is the number of steps
    // from the first pole. At t = 1.7 the point is (2.7, 5.4, 9.8).
    ExpectClose(v.P, V3{1 + t, 2 + 2 * t, 3 + 4 * t}, 1e-15, "P", t);
    EXPECT_LE(Norm(Sub(v.D1, V3{1, 2, 4})), 1e-15 * Norm(V3{1, 2, 4})) << t;
    EXPECT_LE(Norm(v.D2), 1e-15) << t;
  }
}

TEST(MathBSplineEval, CubicBezierAgainstBernstein) {
  const Curve c = test::bspline::Bezier();
  V3 p[4];
  for (int i = 0; i < 4; ++i) p[i] = At(&c.poles[3 * i]);
  // The first and last values lie outside 0 to 1. The Bernstein formulas hold there too, so they
  // also pin down the extrapolation.
  for (double t : {-0.5, 0.0, 0.1, 0.25, 0.5, 0.8, 1.0, 1.5}) {
    const double s = 1 - t;
    V3 P, D1, D2;
    // The cubic, quadratic and linear Bernstein weights serve the position, the first and the
    // second derivative in turn. At t = 0.5 the cubic ones are 1/8, 3/8, 3/8 and 1/8.
    const double b3[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
    const double b2[3] = {s * s, 2 * s * t, t * t};
    const double b1[2] = {s, t};
    for (int i = 0; i < 4; ++i) P = V3{P.x + b3[i] * p[i].x, P.y + b3[i] * p[i].y, P.z + b3[i] * p[i].z};
    for (int i = 0; i < 3; ++i) {
      // The first derivative is a quadratic Bezier over the pole differences, times the degree 3.
      // At t = 0 only the first term remains: 3 (p1 - p0) = (3, 9, -3).
      const V3 d = Scale(3 * b2[i], Sub(p[i + 1], p[i]));
      D1 = V3{D1.x + d.x, D1.y + d.y, D1.z + d.z};
    }
    for (int i = 0; i < 2; ++i) {
      // The second derivative uses second differences with the factor 3 times 2. At t = 0 it is 6
      // (p2 - 2 p1 + p0) = (12, -24, 42).
      const V3 d = Scale(6 * b1[i], Sub(Sub(p[i + 2], p[i + 1]), Sub(p[i + 1], p[i])));
      D2 = V3{D2.x + d.x, D2.y + d.y, D2.z + d.z};
    }
    const CurveValue v = Eval(c, t);
    ASSERT_EQ(v.status, 0);
    ExpectClose(v.P, P, 1e-14, "P", t);
    ExpectClose(v.D1, D1, 1e-14, "D1", t);
    ExpectClose(v.D2, D2, 1e-14, "D2", t);
  }
}

TEST(MathBSplineEval, RationalWithUnitWeightsEqualsPlain) {
  const Curve plain = test::bspline::Cubic();
  const Curve rational = test::bspline::WithUnitWeights(plain);
  // The list covers both sides of the range 1 to 5 and each distinct knot. At the double knot 3.5
  // the second derivative of a cubic may jump, so the two evaluators agree there only if they
  // choose the same span.
  for (double t : {0.5, 1.0, 1.5, 2.0, 3.0, 3.5, 4.2, 5.0, 6.0}) {
    const CurveValue a = Eval(plain, t), b = Eval(rational, t);
    // With unit weights the denominator is 1 and its derivatives vanish, so the quotient rule has
    // to fall back to the plain result up to rounding.
    ExpectClose(b.P, a.P, 1e-14, "P", t);
    ExpectClose(b.D1, a.D1, 1e-14, "D1", t);
    ExpectClose(b.D2, a.D2, 1e-14, "D2", t);
  }
  ExpectCentralDifferences(plain, 1, 5);
}

TEST(MathBSplineEval, DegreeOneRationalHasASecondDerivative) {
  Curve c = test::bspline::WithUnitWeights(test::bspline::Line());
  // The denominator on the first span becomes 1 + 2t, and the curve is p0 + 3t / (1 + 2t) times
  // (1, 2, 4).
  c.poles[7] = 3.0;  // weight of the second pole
  const CurveValue v = Eval(c, 0.5);
  ASSERT_EQ(v.status, 0);
  // The path is still straight but its speed is not constant. The factor's second derivative is
  // -12 / (1 + 2t)^3, which is -1.5 at t = 0.5, so D2 has a length of about 6.9.
  EXPECT_GT(Norm(v.D2), 0.1);
  ExpectCentralDifferences(c, 0, 3);
}

// Order 1 means degree 0: each span shows its own pole, constant across the span, and three poles
// need four knots.
TEST(MathBSplineEval, OrderOne) {
  const double poles[9] = {1, 1, 1, 2, 2, 2, 3, 3, 3};
  const double knots[4] = {0, 1, 2, 3};
  // The nines make sure that the zeros checked below were really written by the call.
  double p[3], d1[3] = {9, 9, 9}, d2[3] = {9, 9, 9};
  ASSERT_EQ(MathEvalBSplineCurve(poles, 4, knots, 1, 1.5, p, d1, d2), 0);
  EXPECT_EQ(p[0], 2.0);
  EXPECT_EQ(d1[1], 0.0);
  EXPECT_EQ(d2[2], 0.0);
  // Null derivative pointers ask for the position alone.
  ASSERT_EQ(MathEvalBSplineCurve(poles, 4, knots, 1, 2.5, p, nullptr, nullptr), 0);
  EXPECT_EQ(p[0], 3.0);
}

TEST(MathBSplineEval, OnlyTheOutputsAskedForAreWritten) {
  const Curve c = test::bspline::Circle(1);
  const CurveValue all = Eval(c, 0.3);
  double d1[3] = {9, 9, 9}, d2[3] = {9, 9, 9}, p[3] = {9, 9, 9};
  ASSERT_EQ(MathEvalRationalBSplineCurve(c.poles.data(), c.Knots(), c.knots.data(), 3, 0.3, nullptr, nullptr, d2), 0);
  // The comparison is exact on purpose: leaving outputs out must not change how the remaining one
  // is computed.
  EXPECT_EQ(d2[0], all.D2.x);
  EXPECT_EQ(d2[1], all.D2.y);
  ASSERT_EQ(MathEvalRationalBSplineCurve(c.poles.data(), c.Knots(), c.knots.data(), 3, 0.3, nullptr, d1, nullptr), 0);
  EXPECT_EQ(d1[0], all.D1.x);
  EXPECT_EQ(p[0], 9.0);
  // Asking for nothing at all still counts as success.
  ASSERT_EQ(MathEvalRationalBSplineCurve(c.poles.data(), c.Knots(), c.knots.data(), 3, 0.3, nullptr, nullptr, nullptr),
            0);
}

TEST(MathBSplineEval, HigherDerivativesOfTheEvaluator) {
  const Curve c = test::bspline::Bezier();
  const MathBSplineCurveDesc desc{c.poles.data(), c.Knots(), c.knots.data(), c.order};
  // Six rows of three doubles hold derivatives 0 to 5, so derivative k starts at index 3k and the
  // third one at 9.
  double ck[6 * 3];
  for (double& v : ck) v = 9;
  ASSERT_EQ(MathComputeBSplineCurveDerivs(desc, 0.4, 5, ck), 0);
  // The third derivative of a cubic Bezier is 6 (p3 - 3p2 + 3p1 - p0); above it zero.
  const double third[3] = {6 * (6 - 12 + 3 - 0), 6 * (-1 - 6 + 9 - 0), 6 * (2 - 15 - 3 - 0)};
  for (int e = 0; e < 3; ++e) {
    // Worked out from the poles, the expected vector is (-18, 12, -96).
    EXPECT_NEAR(ck[9 + e], third[e], 1e-12);
    // Derivatives above the degree must be written as exact zeros, replacing the nines put in
    // beforehand.
    EXPECT_EQ(ck[12 + e], 0.0);
    EXPECT_EQ(ck[15 + e], 0.0);
  }
  // Five is the highest derivative order taken, for plain and rational curves alike; 6 and
  // negative orders are refused.
  EXPECT_EQ(MathComputeBSplineCurveDerivs(desc, 0.4, 6, ck), kMathInvalid);
  EXPECT_EQ(MathComputeBSplineCurveDerivs(desc, 0.4, -1, ck), kMathInvalid);
  const Curve r = test::bspline::Circle(1);
  const MathBSplineCurveDesc rd{r.poles.data(), r.Knots(), r.knots.data(), r.order};
  EXPECT_EQ(MathComputeRationalBSplineCurveDerivs(rd, 0.4, 5, ck), 0);
  EXPECT_EQ(MathComputeRationalBSplineCurveDerivs(rd, 0.4, 6, ck), kMathInvalid);
}

TEST(MathBSplineEval, RefusedRequests) {
  double p[3];
  // Order 30 over 60 knots and 30 poles.
  std::vector<double> knots(60, 0.0), poles(30 * 4, 1.0);
  // Thirty zeros followed by thirty ones form a single clamped span, so the order is the only
  // thing that can be at fault.
  for (int i = 30; i < 60; ++i) knots[i] = 1.0;
  EXPECT_EQ(MathEvalBSplineCurve(poles.data(), 60, knots.data(), 30, 0.5, p, nullptr, nullptr), kMathInvalid);
  EXPECT_EQ(MathEvalRationalBSplineCurve(poles.data(), 60, knots.data(), 30, 0.5, p, nullptr, nullptr), kMathInvalid);
  // Order 29 over 58 knots is taken.
  EXPECT_EQ(MathEvalBSplineCurve(poles.data(), 58, knots.data() + 1, 29, 0.5, p, nullptr, nullptr), 0);
  // Starting one knot later leaves 29 zeros and 29 ones. The poles are all 1 and the basis
  // functions sum to 1, so the point must be 1 as well.
  EXPECT_NEAR(p[0], 1.0, 1e-12);
  EXPECT_EQ(MathEvalBSplineCurve(poles.data(), 2, knots.data(), 0, 0.5, p, nullptr, nullptr), kMathInvalid);
  // Fewer knots than twice the order; no non-empty span.
  const double short3[5] = {0, 0, 0, 1, 1};
  // Order 3 needs at least six knots, and this vector has five.
  EXPECT_EQ(MathEvalBSplineCurve(poles.data(), 5, short3, 3, 0.5, p, nullptr, nullptr), kMathInvalid);
  const double flat[6] = {1, 1, 1, 1, 1, 1};
  EXPECT_EQ(MathEvalBSplineCurve(poles.data(), 6, flat, 3, 1, p, nullptr, nullptr), kMathInvalid);
  // A weight sum of zero.
  Curve c = test::bspline::Circle(1);
  // In a rational pole the weight is the fourth double, so the walk starts at 3 and steps by 4.
  // With no weight left the denominator is 0 at any parameter.
  for (std::size_t i = 3; i < c.poles.size(); i += 4) c.poles[i] = 0.0;
  // Only the status is looked at, as a refused curve has no point to compare.
  EXPECT_EQ(Eval(c, 0.3).status, kMathInvalid);
}

TEST(MathBSplineEval, UnclampedKnotsExtrapolateTheFirstCoveredPiece) {
  // Uniform knots 0..7, order 3, five poles: the poles cover the spans 2 to 4.
  const double knots[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  const double poles[15] = {0, 0, 0, 1, 2, 0, 3, 1, 1, 4, 4, 2, 6, 3, 0};
  for (double t : {-1.0, 0.5, 1.9, 2.5, 5.5, 6.5, 9.0}) {
    // Parameters below 3 belong to span 2 and those from 4 on to span 4, however far outside they
    // lie: -1 uses span 2 and 9 uses span 4.
    const int span = t < 3 ? 2 : t < 4 ? 3 : 4;
    double coefficients[9], want[9], p[3], d1[3], d2[3];
    ASSERT_EQ(MathConvertCurveSpanTo(poles, 8, knots, knots[span], 3, span, false, coefficients), 0);
    // The power-basis piece is expanded about the start of its span, so it takes the local
    // parameter. For t = 9 that is 9 - 4 = 5, and for t = -1 it is -1 - 2 = -3, both outside the
    // piece, which is how extrapolation is compared.
    MathEvalCurveSegment(3, coefficients, t - knots[span], want, want + 3, want + 6);
    ASSERT_EQ(MathEvalBSplineCurve(poles, 8, knots, 3, t, p, d1, d2), 0) << t;
    for (int e = 0; e < 3; ++e) {
      EXPECT_NEAR(p[e], want[e], 1e-12) << t;
      EXPECT_NEAR(d1[e], want[3 + e], 1e-12) << t;
      EXPECT_NEAR(d2[e], want[6 + e], 1e-12) << t;
    }
  }
}

struct SurfaceValue {
  int status = -7;
  V3 P, Su, Sv, Suu, Suv, Svv;
};

// The surface is taken by non-const reference because Poles() rebuilds its table of row pointers
// on each call. The first derivatives come back as Su, Sv and the second as Suu, Suv, Svv, three
// doubles each.
SurfaceValue Eval(Surface& s, double u, double v) {
  SurfaceValue r;
  double p[3], d1[6], d2[9];
  r.status = s.rational ? MathEvalRationalBSplineSurface(s.Poles(), s.NU(), s.uKnots.data(), s.uOrder, s.NV(),
                                                         s.vKnots.data(), s.vOrder, u, v, p, d1, d2)
                        : MathEvalBSplineSurface(s.Poles(), s.NU(), s.uKnots.data(), s.uOrder, s.NV(),
                                                 s.vKnots.data(), s.vOrder, u, v, p, d1, d2);
  r.P = At(p);
  r.Su = At(d1);
  r.Sv = At(d1 + 3);
  r.Suu = At(d2);
  r.Suv = At(d2 + 3);
  r.Svv = At(d2 + 6);
  return r;
}

// Unlike the curve version, this one does not skip knots. Callers must pass a point strictly
// inside the patch and farther than h from any knot line in either direction.
void ExpectSurfaceDifferences(Surface& s, double u, double v) {
  const double h = 1e-6;
  const SurfaceValue c = Eval(s, u, v);
  const SurfaceValue um = Eval(s, u - h, v), up = Eval(s, u + h, v);
  const SurfaceValue vm = Eval(s, u, v - h), vp = Eval(s, u, v + h);
  const double k = 1 / (2 * h);
  ExpectClose(c.Su, Scale(k, Sub(up.P, um.P)), 1e-6, "Su", u);
  ExpectClose(c.Sv, Scale(k, Sub(vp.P, vm.P)), 1e-6, "Sv", v);
  ExpectClose(c.Suu, Scale(k, Sub(up.Su, um.Su)), 1e-6, "Suu", u);
  // The mixed derivative is checked both ways, as the change of Su along v and as the change of Sv
  // along u, which catches swapped directions.
  ExpectClose(c.Suv, Scale(k, Sub(vp.Su, vm.Su)), 1e-6, "Suv", v);
  ExpectClose(c.Suv, Scale(k, Sub(up.Sv, um.Sv)), 1e-6, "Svu", u);
  ExpectClose(c.Svv, Scale(k, Sub(vp.Sv, vm.Sv)), 1e-6, "Svv", v);
}

TEST(MathBSplineEval, PlanePatch) {
  Surface s = test::bspline::Plane();
  for (double u : {0.0, 0.13, 0.55, 0.9, 1.0}) {
    for (double v : {0.0, 0.2, 0.61, 1.0}) {
      const SurfaceValue r = Eval(s, u, v);
      ASSERT_EQ(r.status, 0);
      // Each pole satisfies this equation and the basis functions sum to 1, so every surface point
      // must satisfy it too, uneven pole spacing or not.
      EXPECT_NEAR(r.P.z, 2 * r.P.x + 3 * r.P.y + 1, 1e-12);
      // Derivatives lie in the plane: their z is 2x + 3y of them.
      for (const V3& d : {r.Su, r.Sv, r.Suu, r.Suv, r.Svv}) EXPECT_NEAR(d.z, 2 * d.x + 3 * d.y, 1e-11);
      // On the border the stencil would leave the patch. The inner sample values also avoid the
      // interior knots 0.4 in u and 0.3 in v.
      if (u > 0 && u < 1 && v > 0 && v < 1) ExpectSurfaceDifferences(s, u, v);
    }
  }
}

TEST(MathBSplineEval, QuarterCylinder) {
  const double R = 3, H = 5;
  Surface s = test::bspline::QuarterCylinder(R, H);
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 4; ++j) {
      const double u = i / 10.0, v = j / 4.0;
      const SurfaceValue r = Eval(s, u, v);
      ASSERT_EQ(r.status, 0);
      EXPECT_NEAR(std::hypot(r.P.x, r.P.y), R, 1e-12 * R);
      EXPECT_NEAR(r.P.z, H * v, 1e-12);
      // The arc ends on the axes, so a tiny negative coordinate from rounding is let through.
      EXPECT_GE(r.P.x, -1e-15);
      EXPECT_GE(r.P.y, -1e-15);
      if (i > 0 && i < 10 && j > 0 && j < 4) ExpectSurfaceDifferences(s, u, v);
    }
  }
  // The corners are the poles.
  const SurfaceValue a = Eval(s, 0, 0), b = Eval(s, 1, 1);
  // Equality is exact because at a clamped corner a single basis function is 1 and the others are
  // 0, leaving the pole itself.
  EXPECT_EQ(a.P.x, R);
  EXPECT_EQ(a.P.y, 0.0);
  EXPECT_EQ(b.P.x, 0.0);
  EXPECT_EQ(b.P.z, H);
}

TEST(MathBSplineEval, RationalSurfaceWithUnitWeightsEqualsPlain) {
  Surface plain = test::bspline::Plane();
  Surface rational = plain;
  // The flag and the rows have to change together: the flag selects the rational evaluator, which
  // reads four doubles per pole.
  rational.rational = true;
  for (auto& row : rational.rows) {
    std::vector<double> r;
    // A row of five poles grows from 15 to 20 doubles.
    for (std::size_t i = 0; i < row.size(); i += 3) r.insert(r.end(), {row[i], row[i + 1], row[i + 2], 1.0});
    row = r;
  }
  for (double u : {0.1, 0.4, 0.77}) {
    for (double v : {0.05, 0.3, 0.8}) {
      const SurfaceValue a = Eval(plain, u, v), b = Eval(rational, u, v);
      ExpectClose(b.P, a.P, 1e-14, "P", u);
      // The tolerance widens by a factor of ten with each derivative order, since rounding grows
      // with differentiation.
      ExpectClose(b.Su, a.Su, 1e-13, "Su", u);
      ExpectClose(b.Sv, a.Sv, 1e-13, "Sv", v);
      ExpectClose(b.Suu, a.Suu, 1e-12, "Suu", u);
      ExpectClose(b.Suv, a.Suv, 1e-12, "Suv", u);
      ExpectClose(b.Svv, a.Svv, 1e-12, "Svv", v);
    }
  }
}

TEST(MathBSplineEval, SurfaceOutputsAskedFor) {
  Surface s = test::bspline::QuarterCylinder(2, 1);
  const SurfaceValue all = Eval(s, 0.3, 0.6);
  double p[3] = {9, 9, 9}, d1[6], d2[9];
  for (double& x : d1) x = 9;
  for (double& x : d2) x = 9;
  // Position and first derivatives are requested without the second ones, and must equal the full
  // evaluation exactly.
  ASSERT_EQ(MathEvalRationalBSplineSurface(s.Poles(), s.NU(), s.uKnots.data(), 3, s.NV(), s.vKnots.data(), 2, 0.3, 0.6,
                                           p, d1, nullptr),
            0);
  EXPECT_EQ(p[0], all.P.x);
  EXPECT_EQ(d1[0], all.Su.x);
  EXPECT_EQ(d1[5], all.Sv.z);
  EXPECT_EQ(d2[0], 9.0);
  for (double& x : d1) x = 9;
  // Here the second derivatives are requested alone, although they build on the lower ones
  // internally in the quotient rule.
  ASSERT_EQ(MathEvalRationalBSplineSurface(s.Poles(), s.NU(), s.uKnots.data(), 3, s.NV(), s.vKnots.data(), 2, 0.3, 0.6,
                                           nullptr, nullptr, d2),
            0);
  EXPECT_EQ(d2[0], all.Suu.x);
  EXPECT_EQ(d2[4], all.Suv.y);
  EXPECT_EQ(d2[8], all.Svv.z);
  EXPECT_EQ(d1[0], 9.0);
}

TEST(MathBSplineEval, SurfaceGridTriangularAndFull) {
  Surface s = test::bspline::Plane();
  // The fields are filled by position. The v knot count stands before the u order, and as both are
  // integers a swap would still compile.
  const MathBSplineSurfaceDesc desc{s.Poles(), s.NU(), s.uKnots.data(), s.NV(), s.uOrder, s.vKnots.data(), s.vOrder};
  std::unique_ptr<MathPointGrid> grid = MathAllocPointGrid(2, 2);
  ASSERT_NE(grid, nullptr);
  // Derivative orders 0 to 2 in each direction give nine vectors of three doubles.
  EXPECT_EQ(grid->points.size(), 27u);
  for (double& x : grid->points) x = 9;
  // The argument 1 asks for the triangular form: entries whose two orders add up to more than 2
  // are left alone, so (2,1), (1,2) and (2,2) keep their nines.
  ASSERT_EQ(MathComputeBSplineSurfaceDerivs(desc, 0.3, 0.4, 1, 2, 2, grid->points.data()), 0);
  EXPECT_EQ(grid->At(2, 1)[0], 9.0);
  EXPECT_EQ(grid->At(1, 2)[0], 9.0);
  EXPECT_EQ(grid->At(2, 2)[0], 9.0);
  const SurfaceValue r = Eval(s, 0.3, 0.4);
  EXPECT_EQ(grid->At(1, 1)[0], r.Suv.x);
  // With 0 in that place the whole rectangle is filled, and the nines left by the previous call
  // have to disappear.
  ASSERT_EQ(MathComputeBSplineSurfaceDerivs(desc, 0.3, 0.4, 0, 2, 2, grid->points.data()), 0);
  EXPECT_NE(grid->At(2, 1)[0], 9.0);
  EXPECT_NE(grid->At(2, 2)[0], 9.0);
  // Unequal orders in the two directions are never triangular.
  std::unique_ptr<MathPointGrid> wide = MathAllocPointGrid(1, 3);
  ASSERT_EQ(MathComputeBSplineSurfaceDerivs(desc, 0.3, 0.4, 1, 1, 3, wide->points.data()), 0);
  EXPECT_EQ(wide->At(1, 1)[0], r.Suv.x);
  // The grid has room for order 2 only, so the refusal has to come before anything is written.
  EXPECT_EQ(MathComputeBSplineSurfaceDerivs(desc, 0.3, 0.4, 1, 6, 6, grid->points.data()), kMathInvalid);
  // The function takes the address of the owning pointer and leaves it null.
  MathFreePointGrid(&grid);
  EXPECT_EQ(grid, nullptr);
}

TEST(MathBSplineEval, BasisProductsSumToOne) {
  Surface s = test::bspline::QuarterCylinder(2, 1);
  const MathBSplineSurfaceDesc desc{s.Poles(), s.NU(), s.uKnots.data(), s.NV(), s.uOrder, s.vKnots.data(), s.vOrder};
  // Three u functions times two v functions, for two by two derivative pairs, make 24 entries.
  std::vector<double> table(MathBasisProductTableSize(3, 2, 1, 1), 0.0);
  ASSERT_EQ(table.size(), 24u);
  for (int rational = 0; rational < 2; ++rational) {
    int su = -1, sv = -1;
    const int status = rational ? MathComputeRationalSurfaceBasisProducts(desc, 0.3, 0.6, 0, 1, 1, table.data(), &su, &sv)
                                : MathComputeBSplineSurfaceBasisProducts(desc, 0.3, 0.6, 0, 1, 1, table.data(), &su, &sv);
    ASSERT_EQ(status, 0);
    // These are the indices of the knots that start the only non-empty spans: 2 in 0, 0, 0, 1, 1,
    // 1 and 1 in 0, 0, 1, 1.
    EXPECT_EQ(su, 2);
    EXPECT_EQ(sv, 1);
    double sum[4] = {0, 0, 0, 0};
    for (int kl = 0; kl < 4; ++kl) {
      // The table is grouped by derivative pair, six products to a block.
      for (int ij = 0; ij < 6; ++ij) sum[kl] += table[kl * 6 + ij];
    }
    // The products sum to 1 at any parameter. The derivative of that constant is 0, which is what
    // the other three blocks must add up to.
    EXPECT_NEAR(sum[0], 1.0, 1e-15);
    for (int kl = 1; kl < 4; ++kl) EXPECT_NEAR(sum[kl], 0.0, 1e-14);
  }
}

TEST(MathBSplineEval, SurfaceRefusals) {
  Surface s = test::bspline::QuarterCylinder(2, 1);
  double p[3];
  // Only the order in u is out of range here; one bad direction is enough for a refusal.
  EXPECT_EQ(MathEvalBSplineSurface(s.Poles(), s.NU(), s.uKnots.data(), 30, s.NV(), s.vKnots.data(), 2, 0, 0, p,
                                   nullptr, nullptr),
            kMathInvalid);
  // The v direction claims 3 knots, fewer than the 4 that order 2 requires.
  EXPECT_EQ(MathEvalRationalBSplineSurface(s.Poles(), s.NU(), s.uKnots.data(), 3, 3, s.vKnots.data(), 2, 0, 0, p,
                                           nullptr, nullptr),
            kMathInvalid);
  // Each row holds two poles of four doubles, so indices 3 and 7 are their weights.
  for (auto& row : s.rows) row[3] = row[7] = 0.0;
  EXPECT_EQ(MathEvalRationalBSplineSurface(s.Poles(), s.NU(), s.uKnots.data(), 3, s.NV(), s.vKnots.data(), 2, 0, 0, p,
                                           nullptr, nullptr),
            kMathInvalid);
}

// The descriptions are initialized by position in these tests, so moving a field would silently
// change what such an initializer means.
TEST(MathBSplineEval, SurfaceDescriptionFieldOrder) {
  EXPECT_LT(offsetof(MathBSplineSurfaceDesc, poles), offsetof(MathBSplineSurfaceDesc, uKnotCount));
  EXPECT_LT(offsetof(MathBSplineSurfaceDesc, uKnotCount), offsetof(MathBSplineSurfaceDesc, uKnots));
  EXPECT_LT(offsetof(MathBSplineSurfaceDesc, uKnots), offsetof(MathBSplineSurfaceDesc, vKnotCount));
  EXPECT_LT(offsetof(MathBSplineSurfaceDesc, vKnotCount), offsetof(MathBSplineSurfaceDesc, uOrder));
  EXPECT_LT(offsetof(MathBSplineSurfaceDesc, uOrder), offsetof(MathBSplineSurfaceDesc, vKnots));
  EXPECT_LT(offsetof(MathBSplineSurfaceDesc, vKnots), offsetof(MathBSplineSurfaceDesc, vOrder));
  EXPECT_LT(offsetof(MathBSplineCurveDesc, poles), offsetof(MathBSplineCurveDesc, knotCount));
  EXPECT_LT(offsetof(MathBSplineCurveDesc, knotCount), offsetof(MathBSplineCurveDesc, knots));
  EXPECT_LT(offsetof(MathBSplineCurveDesc, knots), offsetof(MathBSplineCurveDesc, order));
}

}  // namespace

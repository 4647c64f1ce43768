// The generic curve algorithms on curves defined here by their evaluators:
// projection (with the one-chord rule and the chords it skips), inversion,
// chordal subdivision (a straight line gives its two ends; the sample count
// is capped), chord ends, closedness at 1e-4, finite differences and the
// defaults of the base class.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "catv5/reader/CC5Curve.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A curve of a formula over [t0, t1]; counts its evaluations.
class Formula : public CC5Curve {
public:
  enum Kind { kLine, kCircle, kCubic, kFailing, kGap };
  Formula(Kind kind, double t0, double t1, double gap = 0.0) : kind_(kind), t0_(t0), t1_(t1), gap_(gap) {}
  int GetType() const override { return 0; }
  double GetStartParameter() override { return t0_; }
  double GetEndParameter() override { return t1_; }
  int Eval(double t, double P[3], double D1[3], double D2[3]) override {
    ++evaluations;
    double p[3] = {0, 0, 0}, d1[3] = {0, 0, 0}, d2[3] = {0, 0, 0};
    switch (kind_) {
      case kLine: p[0] = t; d1[0] = 1; break;
      case kCircle:  // radius 10 about the origin
        p[0] = 10 * std::cos(t); p[1] = 10 * std::sin(t);
        d1[0] = -10 * std::sin(t); d1[1] = 10 * std::cos(t);
        d2[0] = -p[0]; d2[1] = -p[1];
        break;
      case kCubic:
        p[0] = t; p[1] = t * t; p[2] = t * t * t;
        d1[0] = 7; d1[1] = 7; d1[2] = 7;  // a marker the estimates replace
        d2[0] = 7; d2[1] = 7; d2[2] = 7;
        break;
      case kFailing: return 0;
      case kGap:  // a unit circle whose end stops gap short of its start
        p[0] = std::cos(t); p[1] = std::sin(t); p[2] = t >= t1_ ? gap_ : 0.0;
        d1[0] = -std::sin(t); d1[1] = std::cos(t);
        break;
    }
    for (int k = 0; k < 3; ++k) {
      if (P != nullptr) P[k] = p[k];
      if (D1 != nullptr) D1[k] = d1[k];
      if (D2 != nullptr) D2[k] = d2[k];
    }
    return 1;
  }
  long evaluations = 0;

private:
  Kind kind_;
  double t0_, t1_, gap_;
};

TEST(CC5Curve, Defaults) {
  Formula f(Formula::kLine, 0, 1);
  double a = 0, b = 0, local = 0;
  EXPECT_EQ(f.GetParameterRange(&a, &b), 0);
  EXPECT_EQ(a, -1e7);
  EXPECT_EQ(b, 1e7);
  EXPECT_EQ(f.ScaleParameter(2.5, 0), 2.5);
  EXPECT_EQ(f.UnscaleParameter(2.5, 1), 2.5);
  EXPECT_EQ(f.GetSegmentCount(), 1);
  EXPECT_EQ(f.LocateSegment(0.75, &local), 1);
  EXPECT_EQ(local, 0.75);
  EXPECT_EQ(f.GetParameterFromSegment(0.5, 3), 0.5);
  EXPECT_EQ(f.ApplyIndexOffset(4), 4);
  EXPECT_EQ(f.IsEdge(), 0);
  EXPECT_EQ(f.IsParameterScaled(), 0);
  EXPECT_EQ(f.GetRecordIndex(), CC5Entity::kNoRecord);
}

TEST(CC5Curve, StraightLineGivesItsTwoEnds) {
  Formula f(Formula::kLine, 0, 10);
  int n = 0;
  double *points = nullptr, *params = nullptr;
  ASSERT_EQ(f.Subdivide(0, 10, &n, &points, &params, 1e6, 0.01), 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(params[0], 0.0);
  EXPECT_EQ(params[1], 10.0);
  EXPECT_EQ(points[3], 10.0);
  std::free(points);
  std::free(params);
}

// A long chord is shortened until it is at most maxChord long or its step is
// at most 0.1: a circle sampled with a tight tolerance.
TEST(CC5Curve, SubdivisionFollowsTheCurve) {
  Formula f(Formula::kCircle, 0, 2 * kPi);
  int n = 0;
  double *points = nullptr, *params = nullptr;
  ASSERT_EQ(f.Subdivide(0, 2 * kPi, &n, &points, &params, 1e6, 0.01), 0);
  EXPECT_GT(n, 10);
  for (int i = 0; i + 1 < n; ++i) EXPECT_LT(params[i], params[i + 1]);
  EXPECT_EQ(params[n - 1], 2 * kPi);
  std::free(points);
  std::free(params);
}

// Without the cap a walk of 1e5 parameter units in chords of at most 0.1 would
// need about a million samples: it stops at the cap and hands back nothing.
TEST(CC5Curve, SubdivisionStopsAtItsCap) {
  Formula f(Formula::kLine, 0, 1e5);
  int n = -7;
  double *points = nullptr, *params = nullptr;
  EXPECT_EQ(f.Subdivide(0, 1e5, &n, &points, &params, 1e-9, 0.01), kCC5CurveEvalFailed);
  EXPECT_EQ(n, -7);
  EXPECT_EQ(points, nullptr);
  EXPECT_EQ(params, nullptr);
  EXPECT_EQ(kCC5SubdivideMaxSamples, 256000);
}

TEST(CC5Curve, FailingEvaluator) {
  Formula f(Formula::kFailing, 0, 1);
  int n = 0;
  double *points = nullptr, *params = nullptr, t = 5, D1[3], D2[3];
  const double Q[3] = {0, 0, 0}, Pa[3] = {0, 0, 0};
  double Pb[3] = {1, 0, 0};
  EXPECT_EQ(f.Subdivide(0, 1, &n, &points, &params, 1e6, 0.1), kCC5CurveEvalFailed);
  EXPECT_EQ(points, nullptr);
  EXPECT_EQ(f.FindChordEnd(0, Pa, &t, Pb, 1e6, 0.1), kCC5CurveEvalFailed);
  EXPECT_EQ(f.IsClosed(), 0);
  EXPECT_EQ(f.IsTangentClosed(), 0);
  EXPECT_EQ(f.InvertPoint(Q, 0.5, &t, 1e-6), 0);
  EXPECT_EQ(f.EvalNumericDerivatives(0.5, nullptr, D1, D2), 0);
  EXPECT_EQ(f.ProjectPoint(Q, &t, 1e-6), 0);
  double P[3], d = 0;
  EXPECT_EQ(f.RefineProjection(1e-6, Q, 0.5, 0, 1, &t, P, &d), 0);
}

TEST(CC5Curve, ChordEnds) {
  Formula f(Formula::kCircle, 0, 2 * kPi);
  double Pa[3], Pb[3];
  f.Eval(0, Pa, nullptr, nullptr);
  // Ends less than 1e-5 apart: the whole chord.
  double tb = 1e-7;
  f.Eval(tb, Pb, nullptr, nullptr);
  EXPECT_EQ(f.FindChordEnd(0, Pa, &tb, Pb, 1e6, 1e-3), 1);
  EXPECT_EQ(tb, 1e-7);
  // A quarter turn deviates by far more than 0.01: shortened.
  tb = kPi / 2;
  f.Eval(tb, Pb, nullptr, nullptr);
  EXPECT_EQ(f.FindChordEnd(0, Pa, &tb, Pb, 1e6, 0.01), 0);
  EXPECT_GT(tb, 0.0);
  EXPECT_LT(tb, kPi / 2);
  double check[3];
  f.Eval(tb, check, nullptr, nullptr);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Pb[k], check[k]);
}

TEST(CC5Curve, ProjectionOntoACircle) {
  Formula f(Formula::kCircle, 0, 2 * kPi);
  // Within 0.1 of the curve: the best Newton foot.
  const double Q[3] = {0, 10.05, 0.02};
  double t = 0;
  EXPECT_EQ(f.ProjectPoint(Q, &t, 1e-6), 1);
  EXPECT_NEAR(t, kPi / 2, 1e-6);
  // Farther than 0.1 (but within 1 of a chord): Newton ends on its step
  // rule, no best is near enough, and nothing is found.
  const double far[3] = {0, 10.5, 0.2};
  EXPECT_EQ(f.ProjectPoint(far, &t, 1e-6), 0);
  // A point on the curve.
  const double on[3] = {10 * std::cos(2.0), 10 * std::sin(2.0), 0};
  EXPECT_EQ(f.ProjectPointInRange(on, 0, 2 * kPi, &t, 1e-6), 1);
  EXPECT_NEAR(t, 2.0, 1e-7);
}

// The centre lies about 10 from every chord's line, farther than 10 s: no
// chord is refined and nothing is found.
TEST(CC5Curve, PointFarFromEveryChordIsNotFound) {
  Formula f(Formula::kCircle, 0, 2 * kPi);
  const double Q[3] = {0, 0, 0};
  double t = -3;
  EXPECT_EQ(f.ProjectPoint(Q, &t, 1e-3), 0);
  EXPECT_EQ(t, -3);
}

// One chord: a point within tol of the line beyond its end, at least 0.1 from
// both ends, gets the unclamped foot.
TEST(CC5Curve, OneChordRuleGivesTheUnclampedFoot) {
  Formula f(Formula::kLine, 0, 10);
  const struct {
    double x, off;
    int result;
  } cases[] = {{12, 1e-5, 1}, {-3, 5e-4, 1}, {10.5, 0, 1}, {12, 0.01, 0}};
  for (const auto& k : cases) {
    const double Q[3] = {k.x, k.off, 0};
    double t = 99;
    EXPECT_EQ(f.ProjectPointInRange(Q, 0, 10, &t, 1e-3), k.result) << k.x << " " << k.off;
    if (k.result == 1) {
      EXPECT_NEAR(t, k.x, 1e-9);
    }
  }
}

TEST(CC5Curve, Inversion) {
  Formula line(Formula::kLine, 0, 10);
  const double on[3] = {3.25, 0, 0};
  double t = 0;
  EXPECT_EQ(line.InvertPoint(on, 0, &t, 1e-5), 1);
  EXPECT_NEAR(t, 3.25, 1e-5);
  // Off the curve: 0, with the best parameter still written.
  const double off[3] = {5, 1, 0};
  t = -1;
  EXPECT_EQ(line.InvertPoint(off, 0, &t, 1e-6), 0);
  EXPECT_NEAR(t, 5.0, 0.01);
  // No finite range: the default range does not clamp.
  const double beyond[3] = {2e7, 0, 0};
  EXPECT_EQ(line.InvertPoint(beyond, 1.99e7, &t, 1e-5), 1);
  EXPECT_NEAR(t, 2e7, 1e-5);
}

TEST(CC5Curve, Closedness) {
  const struct {
    double gap;
    int closed;
  } cases[] = {{0.0, 1}, {5e-5, 1}, {9e-5, 1}, {2e-4, 0}, {1e-3, 0}};
  for (const auto& k : cases) {
    Formula f(Formula::kGap, 0, 2 * kPi, k.gap);
    EXPECT_EQ(f.IsClosed(), k.closed) << k.gap;
    EXPECT_EQ(f.IsTangentClosed(), k.closed) << k.gap;
  }
  Formula open(Formula::kCircle, 0, kPi);
  EXPECT_EQ(open.IsClosed(), 0);
  Formula full(Formula::kCircle, 0, 2 * kPi);
  EXPECT_EQ(full.IsClosed(), 1);
}

TEST(CC5Curve, ChordParameterEstimate) {
  const double Pa[3] = {0, 0, 0}, Pb[3] = {2, 0, 0}, Q[3] = {3, 1, 0};
  double d = 0;
  EXPECT_DOUBLE_EQ(CC5Curve::EstimateChordParameter(1, Pa, 3, Pb, Q, &d), 4.0);
  EXPECT_DOUBLE_EQ(d, 1.0);
  // A span below 1e-12: ta and the distance to Pa.
  EXPECT_EQ(CC5Curve::EstimateChordParameter(1, Pa, 1, Pb, Q, &d), 1.0);
  EXPECT_DOUBLE_EQ(d, std::sqrt(10.0));
  // Coincident ends likewise.
  EXPECT_EQ(CC5Curve::EstimateChordParameter(1, Pa, 2, Pa, Q, &d), 1.0);
}

TEST(CC5Curve, FiniteDifferences) {
  Formula f(Formula::kCubic, 0, 1);
  double D1[3], D2[3];
  const double range[2] = {0, 1};
  // Central stencils inside, one-sided ones at the ends.
  for (double t : {0.5, 0.0, 1.0}) {
    EXPECT_EQ(f.EvalNumericDerivatives(t, range, D1, D2), 1) << t;
    EXPECT_NEAR(D1[0], 1.0, 1e-6) << t;
    EXPECT_NEAR(D1[1], 2 * t, 1e-5) << t;
    EXPECT_NEAR(D1[2], 3 * t * t, 1e-5) << t;
    EXPECT_NEAR(D2[0], 0.0, 1e-6) << t;
    EXPECT_NEAR(D2[1], 2.0, 1e-4) << t;
    EXPECT_NEAR(D2[2], 6 * t, 0.07) << t;
  }
  // A range of no length: no stencil fits, the evaluator's values stay.
  const double none[2] = {0.5, 0.5};
  EXPECT_EQ(f.EvalNumericDerivatives(0.5, none, D1, D2), 1);
  EXPECT_EQ(D1[0], 7.0);
  EXPECT_EQ(D2[2], 7.0);
  // Only the second derivative asked.
  EXPECT_EQ(f.EvalNumericDerivatives(0.5, range, nullptr, D2), 1);
  EXPECT_NEAR(D2[1], 2.0, 1e-4);
}

}  // namespace

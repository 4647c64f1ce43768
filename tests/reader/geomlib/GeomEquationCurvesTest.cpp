// Equation curves (155) built byte by byte: each function kind against values
// computed from its formula, ranges and critical parameters (increasing order
// for a negative frequency, the cosine's extremes inside a composition's
// image), the boxes of the curve, and the hostile records: truncations, trees
// past the depth limit, a frequency of zero or tiny or huge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/geomlib/GeomEquationCurves.h"
#include "reader/geomlib/GeomRecords.h"
#include "tests/reader/file/CgmRecordFixtures.h"
#include "tests/reader/geomlib/GeomRecordTable.h"

using test::Bytes;
using test::cgm::Out;
using test::geom::Table;

namespace {

constexpr double kPi = 3.141592653589793;

// Functions in the stream format of a level.
struct Fn {
  int level;
  Out Kind(int kind) const {
    Out o;
    if (level >= 23) o.U8(0xEE);  // the skipped byte
    if (level == 22 || level >= 24) o.U8(0x08).U16(static_cast<std::uint16_t>(kind));
    else o.U16(static_cast<std::uint16_t>(kind));
    return o;
  }
  Out& Count(Out& o, std::uint32_t n) const { return level >= 13 ? o.Masked(n) : o.U32(n); }
  Bytes Poly(std::vector<double> c) const {
    Out o = Kind(1);
    Count(o, static_cast<std::uint32_t>(c.size() - 1));
    for (double x : c) o.F64(x);
    o.F64(99);
    return o.b;
  }
  Bytes Cos(double p0, double p1, double p2, double p3) const {
    Out o = Kind(2);
    o.F64(p0).F64(p1).F64(p2).F64(p3);
    return o.b;
  }
  Bytes ArcTanCos(double p0, double p1, double p2, double p3, double p4) const {
    Out o = Kind(7);
    o.F64(p0).F64(p1).F64(p2).F64(p3).F64(p4);
    return o.b;
  }
  Bytes Pair(int kind, const Bytes& a, const Bytes& b) const {
    Out o = Kind(kind);
    o.Raw(a).Raw(b);
    return o.b;
  }
  Bytes Sum(const std::vector<double>& w, double c, const std::vector<Bytes>& terms) const {
    Out o = Kind(4);
    Count(o, static_cast<std::uint32_t>(w.size()));
    for (double x : w) o.F64(x);
    o.F64(c);
    for (const Bytes& t : terms) o.Raw(t);
    return o.b;
  }
  Bytes Empty(int kind) const { return Kind(kind).b; }
};

Bytes Curve(const Bytes& u, const Bytes& v, double t0 = 0, double t1 = 1) {
  Out o;
  o.F64(t0).F64(t1).F64(-5).F64(5).Raw(u).Raw(v);
  return o.b;
}

struct Value {
  double f, f1, f2;
};

// The functions of the cases, by formula.
Value PolyAt(double t) { return {1 + 2 * t + 3 * t * t, 2 + 6 * t, 6}; }
Value CosAt(double t) {  // 2 cos(3 t - 0.5) + 1
  return {2 * std::cos(3 * t - 0.5) + 1, -6 * std::sin(3 * t - 0.5), -18 * std::cos(3 * t - 0.5)};
}
Value AtcAt(double t) {  // 1.5 atan(2 cos(0.5 t + 0.25)) - 1
  const double phi = 0.5 * t + 0.25;
  const double h = 1e-4;
  auto f = [](double x) { return 1.5 * std::atan(2 * std::cos(0.5 * x + 0.25)) - 1; };
  (void)phi;
  return {f(t), (f(t + h) - f(t - h)) / (2 * h), (f(t + h) - 2 * f(t) + f(t - h)) / (h * h)};
}

}  // namespace

TEST(GeomEquationCurvesTest, EveryKindAgainstItsFormula) {
  for (int level : {12, 22, 23, 25}) {
    const Fn F{level};
    Table t(level);
    struct Case {
      Bytes function;
      std::function<Value(double)> expected;
      double tol;
    };
    const std::vector<Case> cases = {
        {F.Poly({1, 2, 3}), PolyAt, 1e-12},
        {F.Cos(2, 0.5, 3, 1), CosAt, 1e-12},
        {F.ArcTanCos(1.5, 2, 0.5, 0.25, -1), AtcAt, 1e-6},
        {F.Pair(3, F.Poly({1, 2, 3}), F.Cos(2, 0.5, 3, 1)),
         [](double x) {
           const Value n = PolyAt(x), d = CosAt(x);
           return Value{n.f / d.f, (d.f * n.f1 - n.f * d.f1) / (d.f * d.f),
                        (d.f * n.f2 - 2 * n.f1 * d.f1 - n.f * d.f2) / (d.f * d.f) + 2 * n.f * d.f1 * d.f1 / (d.f * d.f * d.f)};
         },
         1e-10},
        {F.Sum({0.5, 1e-11, -2}, 4, {F.Poly({1, 2, 3}), F.Cos(2, 0.5, 3, 1), F.Cos(2, 0.5, 3, 1)}),
         [](double x) {
           const Value p = PolyAt(x), c = CosAt(x);
           return Value{4 + 0.5 * p.f - 2 * c.f, 0.5 * p.f1 - 2 * c.f1, 0.5 * p.f2 - 2 * c.f2};
         },
         1e-12},
        {F.Pair(11, F.Cos(2, 0.5, 3, 1), F.Poly({1, 2, 3})),
         [](double x) {
           const Value g = PolyAt(x), c = CosAt(g.f);
           return Value{c.f, c.f1 * g.f1, g.f1 * g.f1 * c.f2 + c.f1 * g.f2};
         },
         1e-9},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
      const int i = t.Add(155, Curve(cases[k].function, F.Poly({0.5, -1})));
      ASSERT_EQ(CgmDecodeEdgeEquCurve(i, &t.c), 0) << level << " " << k;
      for (double x : {-0.4, 0.0, 0.3, 1.7}) {
        double P[2], D1[2], D2[2];
        ASSERT_EQ(CgmEvalEdgeEquCurve(i, x, P, D1, D2, &t.c), 0);
        const Value e = cases[k].expected(x);
        EXPECT_NEAR(P[0], e.f, cases[k].tol) << level << " " << k << " " << x;
        EXPECT_NEAR(D1[0], e.f1, cases[k].tol * 100) << level << " " << k << " " << x;
        EXPECT_NEAR(D2[0], e.f2, cases[k].tol * 1e4) << level << " " << k << " " << x;
        EXPECT_EQ(P[1], 0.5 - x);
        EXPECT_EQ(D1[1], -1.0);
        EXPECT_EQ(D2[1], 0.0);
      }
      // Each output is optional.
      double P[2] = {7, 7};
      EXPECT_EQ(CgmEvalEdgeEquCurve(i, 0.3, nullptr, nullptr, P, &t.c), 0);
      EXPECT_EQ(CgmGetEdgeEquCurveStartParam(i, &t.c), 0.0);
      EXPECT_EQ(CgmGetEdgeEquCurveEndParam(i, &t.c), 1.0);
      double a = 0, b = 0;
      EXPECT_EQ(CgmGetEdgeEquCurveParamRange(i, &a, &b, &t.c), 0);
      EXPECT_EQ(a, -5.0);
      EXPECT_EQ(b, 5.0);
    }
  }
}

TEST(GeomEquationCurvesTest, CriticalParametersAndRanges) {
  const Fn F{22};
  Table t(22);
  struct Case {
    Bytes function;
    double t1, t2;
    std::vector<double> critical;
    double min, max;
  };
  const double h = 1e-12;
  const std::vector<Case> cases = {
      // t_k = (k pi + 0.5) / 3.
      {F.Cos(2, 0.5, 3, 1), 0, 2, {0.5 / 3, (kPi + 0.5) / 3}, -1, 3},
      // p2 < 0: t_k = (k pi + 0.5) / -3, still increasing.
      {F.Cos(1, 0.5, -3, 0), 0, 2, {(-kPi + 0.5) / -3, (-2 * kPi + 0.5) / -3}, -1, 1},
      // Arctangent of a cosine: t_k = (k pi - 0.25) / 0.5.
      {F.ArcTanCos(1, 2, 0.5, 0.25, 0), 0, 7, {(kPi - 0.25) / 0.5}, -std::atan(2.0), std::atan(2 * std::cos(0.25))},
      // A polynomial: 1 - 4 t + t^2, vertex at 2.
      {F.Poly({1, -4, 1}), 0, 3, {2}, -3, 1},
      // A quotient takes its numerator's.
      {F.Pair(3, F.Cos(1, 0, 1, 0), F.Poly({2})), 0, 4, {kPi}, -0.5, 0.5},
      // A sum with one significant term takes that term's.
      {F.Sum({1e-11, 2}, 1, {F.Poly({0, 0, 1}), F.Cos(1, 0, 1, 0)}), 0, 4, {kPi}, -1, 3},
      // Two significant terms: none; the range comes from the ends only.
      {F.Sum({1, 1}, 0, {F.Cos(1, 0, 1, 0), F.Cos(1, 0, 2, 0)}), 0, 4, {}, 2 * std::cos(0.0) - 0 - 2,
       std::cos(4.0) + std::cos(8.0) > 2 ? 0 : 2},
      // cos(2 t + 1) as composition: the range holds the cosine's minimum at 2 t + 1 = pi.
      {F.Pair(11, F.Cos(1, 0, 1, 0), F.Poly({1, 2})), 0, 2, {}, -1, std::cos(1.0)},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const int i = t.Add(155, Curve(cases[k].function, F.Poly({0})));
    ASSERT_EQ(CgmDecodeEdgeEquCurve(i, &t.c), 0) << k;
    const CgmEdgeEquCurveData* d = CgmGetEdgeEquCurveData(i, &t.c);
    ASSERT_NE(d, nullptr);
    std::vector<double> found;
    const int n = CgmEquExtrema(d->Trees.Kinds[0], d->Trees.Trees[0], cases[k].t1, cases[k].t2, &found);
    ASSERT_EQ(std::max(n, 0), static_cast<int>(cases[k].critical.size())) << k;
    for (int j = 0; j < n; ++j) EXPECT_NEAR(found[j], cases[k].critical[j], 1e-12) << k;
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    ASSERT_EQ(CgmGetEdgeEquCurveBox(i, cases[k].t1, cases[k].t2, &umin, &umax, &vmin, &vmax, &t.c), 0) << k;
    if (k == 6) {
      // cos t + cos 2t over [0, 4]: ends 2 and cos 4 + cos 8.
      EXPECT_NEAR(umax, 2.0, h);
      EXPECT_NEAR(umin, std::cos(4.0) + std::cos(8.0), h);
    } else {
      EXPECT_NEAR(umin, cases[k].min, 1e-12) << k;
      EXPECT_NEAR(umax, cases[k].max, 1e-12) << k;
    }
    EXPECT_EQ(vmin, 0.0);
    EXPECT_EQ(vmax, 0.0);
  }
  // A composition term inside a sum: the solutions of G(t) = x for the
  // outer's critical x, then the inner's own. cos(t^2) over (0, 3): t^2 = pi at sqrt(pi).
  const int i = t.Add(155, Curve(F.Sum({1}, 0, {F.Pair(11, F.Cos(1, 0, 1, 0), F.Poly({0, 0, 1}))}), F.Poly({0})));
  ASSERT_EQ(CgmDecodeEdgeEquCurve(i, &t.c), 0);
  const CgmEdgeEquCurveData* d = CgmGetEdgeEquCurveData(i, &t.c);
  std::vector<double> found;
  // (the inner's own vertex at 0 is not inside, nor are the negative solutions).
  ASSERT_EQ(CgmEquExtrema(d->Trees.Kinds[0], d->Trees.Trees[0], 0, 3, &found), 2);
  std::sort(found.begin(), found.end());
  EXPECT_NEAR(found[0], std::sqrt(kPi), 1e-9);
  EXPECT_NEAR(found[1], std::sqrt(2 * kPi), 1e-9);
  // t^2 - 1 = 3 at t = -2 and 2.
  const int p = t.Add(155, Curve(F.Poly({-1, 0, 1}), F.Poly({0})));
  ASSERT_EQ(CgmDecodeEdgeEquCurve(p, &t.c), 0);
  std::vector<double> roots;
  ASSERT_EQ(CgmEquSolvePolynomial(CgmGetEdgeEquCurveData(p, &t.c)->Trees.Trees[0], 3, &roots), 2);
  std::sort(roots.begin(), roots.end());
  EXPECT_NEAR(roots[0], -2, 1e-12);
  EXPECT_NEAR(roots[1], 2, 1e-12);
}

TEST(GeomEquationCurvesTest, FailingKindsAndWeightlessSums) {
  const Fn F{24};
  Table t(24);
  // A sum whose weights are all at most 1e-10 gives its constant and 0x80000001.
  const int s = t.Add(155, Curve(F.Sum({1e-10, -1e-11}, 3.5, {F.Poly({1}), F.Poly({2})}), F.Poly({0})));
  ASSERT_EQ(CgmDecodeEdgeEquCurve(s, &t.c), 0);
  const CgmEdgeEquCurveData* d = CgmGetEdgeEquCurveData(s, &t.c);
  double f = 0;
  EXPECT_EQ(CgmEquEval(d->Trees.Kinds[0], d->Trees.Trees[0], 0.5, &f, nullptr, nullptr), kCgmInvalid);
  EXPECT_EQ(f, 3.5);
  // Kinds without data decode to nothing and do not evaluate; an invalid u
  // kind stops the curve before v.
  for (int kind : {5, 6, 8, 9, 10, 12, -3}) {
    const int i = t.Add(155, Curve(F.Empty(kind), F.Poly({1})));
    ASSERT_EQ(CgmDecodeEdgeEquCurve(i, &t.c), 0) << kind;
    double P[2] = {9, 9};
    EXPECT_EQ(CgmEvalEdgeEquCurve(i, 0.5, P, nullptr, nullptr, &t.c), kCgmInvalid);
    EXPECT_EQ(P[1], 9.0);
    double a, b, c, e;
    EXPECT_EQ(CgmGetEdgeEquCurveBox(i, 0, 1, &a, &b, &c, &e, &t.c), kCgmInvalid);
  }
  // A v kind without data: the curve's result is v's.
  const int v = t.Add(155, Curve(F.Poly({1}), F.Empty(6)));
  ASSERT_EQ(CgmDecodeEdgeEquCurve(v, &t.c), 0);
  double P[2];
  EXPECT_EQ(CgmEvalEdgeEquCurve(v, 0.5, P, nullptr, nullptr, &t.c), kCgmInvalid);
  EXPECT_EQ(P[0], 1.0);
  // Wrong types.
  const int other = t.Add(200, Bytes{});
  EXPECT_EQ(CgmEvalEdgeEquCurve(other, 0, P, nullptr, nullptr, &t.c), -1);
  EXPECT_EQ(CgmGetEdgeEquCurveBox(other, 0, 1, P, P, P, P, &t.c), -1);
  EXPECT_EQ(CgmGetEdgeEquCurveStartParam(other, &t.c), 0.0);
  EXPECT_EQ(CgmGetEdgeEquCurveParamRange(other, P, P, &t.c), 0);
}

TEST(GeomEquationCurvesTest, HostileRecords) {
  for (int level : {12, 22, 23}) {
    const Fn F{level};
    Table t(level);
    // Truncations.
    const Bytes good = Curve(F.Sum({1, 2}, 0, {F.Pair(3, F.Poly({1, 2}), F.Cos(1, 2, 3, 4)), F.ArcTanCos(1, 2, 3, 4, 5)}),
                             F.Pair(11, F.Cos(1, 0, 1, 0), F.Poly({1, 2})));
    const int i = t.Add(155, good);
    ASSERT_EQ(CgmDecodeEdgeEquCurve(i, &t.c), 0);
    for (std::size_t n = 0; n < good.size(); ++n) {
      t.Cut(i, n);
      EXPECT_EQ(CgmDecodeEdgeEquCurve(i, &t.c), -1) << level << " " << n;
      EXPECT_EQ(t.At(i).Data, nullptr);
    }
    // Nesting: 63 quotients under the curve decode, 64 exceed the limit.
    for (int depth : {63, 64, 1000}) {
      Bytes f = F.Poly({1});
      for (int k = 0; k < depth; ++k) f = F.Pair(k % 2 == 0 ? 3 : 11, f, F.Poly({2}));
      const int j = t.Add(155, Curve(f, F.Poly({0})));
      EXPECT_EQ(CgmDecodeEdgeEquCurve(j, &t.c), depth < kCgmEquMaxDepth ? 0 : -1) << depth;
    }
    // Counts beyond the payload.
    for (std::uint32_t n : {0x7FFFFFFFu, 0xFFFFFFFEu, 1000000u}) {
      Out poly = F.Kind(1);
      F.Count(poly, n).F64(1).F64(2);
      Out sum = F.Kind(4);
      F.Count(sum, n).F64(1).F64(2);
      for (const Bytes& fn : {poly.b, sum.b}) {
        const int j = t.Add(155, Curve(fn, F.Poly({0})));
        EXPECT_EQ(CgmDecodeEdgeEquCurve(j, &t.c), -1) << n;
        EXPECT_EQ(t.At(j).Data, nullptr);
      }
    }
  }
}

TEST(GeomEquationCurvesTest, PeriodicSearchIsBounded) {
  const Fn F{22};
  Table t(22);
  struct Case {
    double p2;
    double t1, t2;
    int most;  // the count is at most this
  };
  for (const Case& k : {Case{0.0, 0, 10, 0}, Case{1e-320, 0, 10, 0}, Case{-0.0, -5, 5, 0}, Case{1e-300, -1e300, 1e300, 2},
                        Case{1e6, 0, 1e6, kCgmEquMaxCritical}, Case{3, 1e300, 1e301, kCgmEquMaxCritical},
                        Case{3, 5, 1, 0}, Case{NAN, 0, 1, 0}, Case{3, 0, INFINITY, 0}}) {
    for (int kind : {2, 7}) {
      const Bytes fn = kind == 2 ? F.Cos(1, 0.25, k.p2, 0) : F.ArcTanCos(1, 1, k.p2, 0.25, 0);
      const int i = t.Add(155, Curve(fn, F.Poly({0})));
      ASSERT_EQ(CgmDecodeEdgeEquCurve(i, &t.c), 0);
      const CgmEdgeEquCurveData* d = CgmGetEdgeEquCurveData(i, &t.c);
      std::vector<double> found;
      const int n = CgmEquExtrema(kind, d->Trees.Trees[0], k.t1, k.t2, &found);
      EXPECT_LE(n, k.most) << k.p2;
      for (std::size_t j = 1; j < found.size(); ++j) EXPECT_LT(found[j - 1], found[j]);
      for (double x : found) {
        EXPECT_GT(x, k.t1);
        EXPECT_LT(x, k.t2);
      }
    }
  }
  // A capped list still gives the right range of a cosine: its first extremes repeat.
  const int i = t.Add(155, Curve(F.Cos(2, 0, 1e6, 1), F.Poly({0})));
  ASSERT_EQ(CgmDecodeEdgeEquCurve(i, &t.c), 0);
  double a = 0, b = 0, c = 0, e = 0;
  ASSERT_EQ(CgmGetEdgeEquCurveBox(i, 0.1, 1e4, &a, &b, &c, &e, &t.c), 0);
  EXPECT_NEAR(a, -1, 1e-9);
  EXPECT_NEAR(b, 3, 1e-9);
}

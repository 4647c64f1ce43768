// The closed-form solvers of both families: roots and their order, the
// degeneracy thresholds of each single-degree solver, the quartic and cubic
// near-degenerate cases where the families differ, and higher degrees through
// the general finder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "reader/geomlib/MathPolySolve.h"
#include "reader/geomlib/MathPolynomial.h"

namespace {

using Solver = int (*)(int, const double*, MathComplex*);

struct Root {
  double re;
  double im;
};

void ExpectRoots(Solver solve, const std::vector<double>& c, const std::vector<Root>& expected, double tol,
                 const char* what) {
  std::vector<MathComplex> roots(c.size() + 2, MathComplex{99, 99});
  const int count = solve(static_cast<int>(c.size()) - 1, c.data(), roots.data());
  ASSERT_EQ(count, static_cast<int>(expected.size())) << what;
  for (int i = 0; i < count; ++i) {
    EXPECT_NEAR(roots[i].re, expected[i].re, tol) << what << " root " << i;
    EXPECT_NEAR(roots[i].im, expected[i].im, tol) << what << " root " << i;
  }
}

const Solver kFamilies[2] = {MathSolvePolynomial, MathSolveNormalizedPolynomial};

TEST(MathPolySolve, RootsInTheirOrderInBothFamilies) {
  const double h = std::sqrt(0.75);
  struct Case {
    const char* what;
    std::vector<double> c;
    std::vector<Root> roots;
  };
  const std::vector<Case> cases = {
      {"t - 4", {-4, 1}, {{4, 0}}},
      {"t^2 + 1", {1, 0, 1}, {{0, 1}, {0, -1}}},
      {"t^2 - 2t + 1", {1, -2, 1}, {{1, 0}, {1, 0}}},
      {"t^2 - 3t + 2", {2, -3, 1}, {{2, 0}, {1, 0}}},
      {"(t-1)(t-2)(t-3)", {-6, 11, -6, 1}, {{1, 0}, {2, 0}, {3, 0}}},
      {"(t+1)(t-2)(t+3)", {-6, -5, 2, 1}, {{1 - 2, 0}, {2, 0}, {-3, 0}}},
      {"t^3 - 1", {-1, 0, 0, 1}, {{1, 0}, {-0.5, h}, {-0.5, -h}}},
      {"t^4 - 5t^2 + 4", {4, 0, -5, 0, 1}, {{1, 0}, {-1, 0}, {2, 0}, {-2, 0}}},
  };
  for (const Case& k : cases) {
    for (Solver solve : kFamilies) ExpectRoots(solve, k.c, k.roots, 1e-12, k.what);
  }
}

TEST(MathPolySolve, QuarticWithCubicTermThroughTheResolvent) {
  // (t - 1)(t + 2)(t - 3)(t + 4) = t^4 + 2t^3 - 13t^2 - 14t + 24: q is not 0.
  for (Solver solve : kFamilies) {
    std::vector<MathComplex> roots(4);
    ASSERT_EQ(solve(4, std::vector<double>{24, -14, -13, 2, 1}.data(), roots.data()), 4);
    std::vector<double> found;
    for (const MathComplex& r : roots) {
      EXPECT_EQ(r.im, 0.0);
      found.push_back(r.re);
    }
    std::sort(found.begin(), found.end());
    const double expected[4] = {-4, -2, 1, 3};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(found[i], expected[i], 1e-12);
  }
  // (t^2 + 1)(t^2 + 2t + 5): two complex pairs.
  std::vector<MathComplex> roots(4);
  ASSERT_EQ(MathSolveQuartic(std::vector<double>{5, 2, 6, 2, 1}.data(), roots.data()), 4);
  int pairs = 0;
  for (const MathComplex& r : roots) {
    const bool i = std::fabs(r.re) < 1e-12 && std::fabs(std::fabs(r.im) - 1) < 1e-12;
    const bool other = std::fabs(r.re + 1) < 1e-12 && std::fabs(std::fabs(r.im) - 2) < 1e-12;
    pairs += i || other;
  }
  EXPECT_EQ(pairs, 4);
}

TEST(MathPolySolve, AllZeroCoefficientsGiveNoRoots) {
  for (Solver solve : kFamilies) {
    for (int n = 0; n <= 6; ++n) {
      std::vector<double> c(n + 1, 0.0);
      c[0] = 1e-16;
      std::vector<MathComplex> roots(n + 1);
      EXPECT_EQ(solve(n, c.data(), roots.data()), 0) << n;
    }
  }
}

TEST(MathPolySolve, SingleDegreeThresholds) {
  using One = int (*)(const double*, MathComplex*);
  struct Case {
    const char* what;
    One solve;
    std::vector<double> c;
    int count;
  };
  const std::vector<Case> cases = {
      {"A linear below 1e-14", MathSolveLinear, {1, 0.99e-14}, 0},
      {"A linear at 1e-14", MathSolveLinear, {1, 1e-14}, 1},
      {"A quadratic below 1e-14: linear", MathSolveQuadratic, {-2, 1, 0.99e-14}, 1},
      {"A quadratic at 1e-14", MathSolveQuadratic, {-2, 1, 1e-14}, 2},
      {"A cubic below 1e-15: quadratic", MathSolveCubic, {2, -3, 1, 0.99e-15}, 2},
      {"A cubic at 1e-15: general finder", MathSolveCubic, {2, -3, 1, 1e-15}, 3},
      {"A cubic at 1e-9: Cardano", MathSolveCubic, {2, -3, 1, 1e-9}, 3},
      {"A quartic below 1e-6: cubic", MathSolveQuartic, {-6, 11, -6, 1, 0.99e-6}, 3},
      {"A quartic at 1e-6", MathSolveQuartic, {-6, 11, -6, 1, 1e-6}, 4},
      {"B linear below 1e-30", MathSolveNormalizedLinear, {1, 0.99e-30}, 0},
      {"B linear at 1e-30", MathSolveNormalizedLinear, {1, 1e-30}, 1},
      {"B quadratic below 1e-14: repeated", MathSolveNormalizedQuadratic, {-2, 1, 0.99e-14}, 2},
      {"B quadratic, no root at all", MathSolveNormalizedQuadratic, {1, 0, 0}, 0},
      {"B cubic below 1e-11: repeated", MathSolveNormalizedCubic, {2, -3, 1, 0.99e-11}, 3},
      {"B cubic at 1e-11: Cardano", MathSolveNormalizedCubic, {2, -3, 1, 3.0000001e-11}, 3},
      {"B quartic below 1e-9: repeated", MathSolveNormalizedQuartic, {-6, 11, -6, 1, 0.99e-9 * 11}, 4},
      {"B quartic at 1e-9", MathSolveNormalizedQuartic, {-6, 11, -6, 1, 1.01e-9 * 11}, 4},
  };
  for (const Case& k : cases) {
    std::vector<MathComplex> roots(5, MathComplex{99, 99});
    EXPECT_EQ(k.solve(k.c.data(), roots.data()), k.count) << k.what;
  }
}

TEST(MathPolySolve, FamilyBRepeatsTheLastRootOfTheLowerDegree) {
  // Quadratic 2 - 3t + t^2 with a cubic term of 1e-12: roots 2, 1, then 1 again.
  const std::vector<double> c = {2, -3, 1, 1e-12};
  std::vector<MathComplex> roots(3);
  ASSERT_EQ(MathSolveNormalizedCubic(c.data(), roots.data()), 3);
  EXPECT_EQ(roots[0].re, 2.0);
  EXPECT_EQ(roots[1].re, 1.0);
  EXPECT_EQ(roots[2].re, 1.0);
  // Linear 1 - t/2 (t = 2) with a quadratic term of 1e-16: 2, 2.
  ASSERT_EQ(MathSolveNormalizedQuadratic(std::vector<double>{1, -0.5, 1e-16}.data(), roots.data()), 2);
  EXPECT_EQ(roots[0].re, 2.0);
  EXPECT_EQ(roots[1].re, 2.0);
}

TEST(MathPolySolve, CubicWithATinyLeadingTermDiffersBetweenFamilies) {
  // Leading coefficient 1e-12 of the largest: family A hands it to the general
  // finder (three roots, one near -1e12 / 3 * 3), family B solves the quadratic.
  const std::vector<double> c = {6, -9, 3, 3e-12};
  std::vector<MathComplex> a(3), b(3);
  ASSERT_EQ(MathSolvePolynomial(3, c.data(), a.data()), 3);
  std::vector<double> re;
  for (const MathComplex& r : a) re.push_back(r.re);
  std::sort(re.begin(), re.end());
  EXPECT_NEAR(re[0] / -1e12, 1.0, 1e-9);
  EXPECT_NEAR(re[1], 1.0, 1e-9);
  EXPECT_NEAR(re[2], 2.0, 1e-9);
  ASSERT_EQ(MathSolveNormalizedPolynomial(3, c.data(), b.data()), 3);
  EXPECT_NEAR(b[0].re, 2.0, 1e-15);
  EXPECT_NEAR(b[1].re, 1.0, 1e-15);
  EXPECT_EQ(b[2].re, b[1].re);
}

TEST(MathPolySolve, QuarticWithLeadingCoefficient1e7) {
  // (t - 1)(t - 2)(t - 3) plus 1e-7 of the largest coefficient (11) as t^4.
  const std::vector<double> c = {-6, 11, -6, 1, 11e-7};
  std::vector<MathComplex> a(4), b(4);
  ASSERT_EQ(MathSolvePolynomial(4, c.data(), a.data()), 3);
  EXPECT_NEAR(a[0].re, 1.0, 1e-12);
  EXPECT_NEAR(a[1].re, 2.0, 1e-12);
  EXPECT_NEAR(a[2].re, 3.0, 1e-12);
  // Family B takes it as a quartic: four roots, one of them far out (the
  // closed form keeps little accuracy with a root near -9e5).
  ASSERT_EQ(MathSolveNormalizedPolynomial(4, c.data(), b.data()), 4);
  double smallest = 0;
  for (const MathComplex& r : b) smallest = std::fmin(smallest, r.re);
  EXPECT_LT(smallest, -5e5);
}

TEST(MathPolySolve, HigherDegreesGoToTheGeneralFinder) {
  // (t - 1)(t - 2)(t - 3)(t - 4)(t - 5) and its scaled copy in family B.
  const std::vector<double> c = {-120, 274, -225, 85, -15, 1};
  for (Solver solve : kFamilies) {
    std::vector<MathComplex> roots(5);
    ASSERT_EQ(solve(5, c.data(), roots.data()), 5);
    std::vector<double> re;
    for (const MathComplex& r : roots) {
      EXPECT_NEAR(r.im, 0.0, 1e-9);
      re.push_back(r.re);
    }
    std::sort(re.begin(), re.end());
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(re[i], i + 1.0, 1e-8);
  }
  // A polynomial the finder refuses (only the constant after the zero
  // leading terms) reports no roots.
  const std::vector<double> constant = {3, 0, 0, 0, 0, 0};
  std::vector<MathComplex> roots(5, MathComplex{99, 99});
  EXPECT_EQ(MathSolvePolynomial(5, constant.data(), roots.data()), 0);
  EXPECT_EQ(MathSolveNormalizedPolynomial(5, constant.data(), roots.data()), 0);
  EXPECT_EQ(roots[0].re, 99.0);
}

TEST(MathPolySolve, NormalizeCoefficients) {
  double c[3] = {2, -4, 1};
  EXPECT_EQ(MathNormalizeCoefficients(2, c), 2);
  EXPECT_EQ(c[0], 0.5);
  EXPECT_EQ(c[1], -1.0);
  EXPECT_EQ(c[2], 0.25);
  double tiny[2] = {1e-16, -0.5e-15};
  EXPECT_EQ(MathNormalizeCoefficients(1, tiny), 0);
  EXPECT_EQ(tiny[0], 1e-16);
  EXPECT_EQ(tiny[1], -0.5e-15);
}

TEST(MathPolySolve, CallerCoefficientsStayUnchanged) {
  const std::vector<double> c = {-6, 11, -6, 2};
  std::vector<double> copy = c;
  std::vector<MathComplex> roots(3);
  MathSolvePolynomial(3, copy.data(), roots.data());
  MathSolveNormalizedPolynomial(3, copy.data(), roots.data());
  EXPECT_EQ(copy, c);
}

}  // namespace

namespace {

// Random polynomials of degree 0 to 9, with zero, tiny and huge coefficients:
// every solver returns, writes no more roots than the degree, and the ranges
// hold the end values.
TEST(MathPolySolve, RandomPolynomialsStayWithinTheirBuffers) {
  std::uint64_t state = 12345;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  const double scales[5] = {0.0, 1e-13, 1.0, 1e6, 1e-7};
  for (int round = 0; round < 3000; ++round) {
    const int n = round % 10;
    std::vector<double> c(n + 1);
    for (double& v : c) v = (next() - 0.5) * scales[static_cast<int>(next() * 5)];
    for (Solver solve : kFamilies) {
      std::vector<MathComplex> roots(n + 1, MathComplex{99, 99});
      const int count = solve(n, c.data(), roots.data());
      EXPECT_GE(count, 0);
      EXPECT_LE(count, std::max(n, 0)) << round;
      EXPECT_EQ(roots[n].re, 99.0) << round;
    }
    double min = 0, max = 0;
    ASSERT_EQ(MathGetPolynomialRange(c.data(), n, -2, 3, &min, &max), 0);
    const double a = MathEvalPolynomial(c.data(), n, -2), b = MathEvalPolynomial(c.data(), n, 3);
    EXPECT_LE(min, std::min(a, b));
    EXPECT_GE(max, std::max(a, b));
  }
}

}  // namespace

// The general complex root finder and its complex arithmetic: roots against
// hand-computed ones, the check codes, conjugate pairs of real polynomials,
// the division floors, and two threads finding roots at once.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <thread>
#include <vector>

#include "reader/geomlib/MathPolyRoots.h"

namespace {

using Complex = std::complex<double>;

// Builds polynomials from known roots, runs the complex root finder on them and compares what
// comes back without relying on the order of the roots. Find wraps the call with its own copy of
// the coefficients, work space and marked output, and ExpectRootSet pairs found roots with
// expected ones. Coefficients run from the lowest power up throughout. The remaining tests
// exercise the check codes, deflation and complex arithmetic directly, and repeat the search from
// two threads.
constexpr double kEps = 2.220446049250313e-16;

// Coefficients (lowest power first) of the monic polynomial with these roots.
std::vector<MathComplex> FromRoots(const std::vector<Complex>& roots) {
  // The product starts as the constant 1 and is multiplied by (z - r) for each root. Roots 1 and 2
  // take it from {1} to {-1, 1} and then to {2, -3, 1}.
  std::vector<Complex> c{1.0};
  for (const Complex& r : roots) {
    std::vector<Complex> next(c.size() + 1, 0.0);
    for (std::size_t i = 0; i < c.size(); ++i) {
      // Multiplying by z moves a coefficient up one place, and multiplying by -r keeps it in
      // place.
      next[i + 1] += c[i];
      next[i] -= r * c[i];
    }
    c = next;
  }
  std::vector<MathComplex> out;
  for (const Complex& v : c) out.push_back(MathComplex{v.real(), v.imag()});
  return out;
}

struct Found {
  int result = -1;
  int n = 0;
  double err = -1.0;
  std::vector<MathComplex> roots;
};

// The coefficients are taken by value because the finder rescales them in place. The degree goes
// in through f.n, which afterwards holds the number of roots. Root slots still at 99 were never
// written.
Found Find(std::vector<MathComplex> c, int n, unsigned char flag) {
  Found f;
  std::vector<MathComplex> work(c.size() + 1);
  f.roots.assign(c.size() + 1, MathComplex{99.0, 99.0});
  f.n = n;
  f.result = MathFindComplexPolynomialRoots(c.data(), work.data(), &f.n, f.roots.data(), &f.err, flag);
  return f;
}

// Every expected root is matched by a distinct found root within tol.
void ExpectRootSet(const Found& f, const std::vector<Complex>& expected, double tol) {
  // The count is checked first, so the loop below stays within the expected roots. A failure here
  // leaves only this helper, not the calling test.
  ASSERT_EQ(f.n, static_cast<int>(expected.size()));
  std::vector<bool> used(expected.size(), false);
  for (int i = 0; i < f.n; ++i) {
    const Complex r{f.roots[i].re, f.roots[i].im};
    bool matched = false;
    for (std::size_t j = 0; j < expected.size(); ++j) {
      // Marking an expected root as used stops two found roots from claiming the same one, which
      // would hide a missing root.
      if (!used[j] && std::abs(r - expected[j]) < tol) {
        used[j] = matched = true;
        break;
      }
    }
    EXPECT_TRUE(matched) << "root " << i << " = (" << r.real() << ", " << r.imag() << ")";
  }
}

TEST(MathPolyRoots, CubeRootsOfUnity) {
  const Found f = Find({{-1, 0}, {0, 0}, {0, 0}, {1, 0}}, 3, kMathComplexCoefficients);
  EXPECT_EQ(f.result, 0);
  // This is the sine of 120 degrees, the imaginary part of the complex cube root.
  const double h = std::sqrt(0.75);
  ExpectRootSet(f, {{1.0, 0.0}, {-0.5, h}, {-0.5, -h}}, 1e-10);
}

TEST(MathPolyRoots, RealRootsOfLowDegrees) {
  struct Case {
    const char* what;
    std::vector<MathComplex> c;
    std::vector<Complex> roots;
  };
  const std::vector<Case> cases = {
      {"(t - 1)(t - 2)(t - 3)", {{-6, 0}, {11, 0}, {-6, 0}, {1, 0}}, {1.0, 2.0, 3.0}},
      {"t^4 - 5t^2 + 4", {{4, 0}, {0, 0}, {-5, 0}, {0, 0}, {1, 0}}, {1.0, -1.0, 2.0, -2.0}},
  };
  for (const Case& k : cases) {
    // Real coefficients are valid input in both modes, so both must find the same set.
    for (unsigned char flag : {kMathRealCoefficients, kMathComplexCoefficients}) {
      const Found f = Find(k.c, static_cast<int>(k.c.size()) - 1, flag);
      EXPECT_EQ(f.result, 0) << k.what;
      ExpectRootSet(f, k.roots, 1e-12);
    }
  }
}

TEST(MathPolyRoots, FourZerosOfZToTheFourth) {
  const Found f = Find({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}}, 4, kMathComplexCoefficients);
  EXPECT_EQ(f.result, 0);
  ASSERT_EQ(f.n, 4);
  // The zeros must be exact, with no tolerance for an iteration that merely comes close.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.roots[i].re, 0.0);
    EXPECT_EQ(f.roots[i].im, 0.0);
  }
}

TEST(MathPolyRoots, ZeroRootSplitOffThenQuadraticFormula) {
  // 2z^3 - 2z: the zero root on top, 1 and -1 from the formula, unpolished.
  const Found f = Find({{0, 0}, {-2, 0}, {0, 0}, {2, 0}}, 3, kMathComplexCoefficients);
  EXPECT_EQ(f.result, 0);
  ASSERT_EQ(f.n, 3);
  // The zero root takes the last slot, index 2, and the two roots of the remaining quadratic fill
  // the slots below it.
  EXPECT_EQ(f.roots[2].re, 0.0);
  EXPECT_EQ(f.roots[2].im, 0.0);
  EXPECT_EQ(f.roots[0].re, 1.0);
  EXPECT_EQ(f.roots[0].im, 0.0);
  EXPECT_EQ(f.roots[1].re, -1.0);
  EXPECT_EQ(f.roots[1].im, 0.0);
  EXPECT_EQ(f.err, kEps);
}

TEST(MathPolyRoots, DoubleRootOfAQuadratic) {
  // The polynomial is (z + 1)^2. Its discriminant is 0, so both roots come out as exactly -1.
  const Found f = Find({{1, 0}, {2, 0}, {1, 0}}, 2, kMathRealCoefficients);
  EXPECT_EQ(f.result, 0);
  ASSERT_EQ(f.n, 2);
  EXPECT_EQ(f.roots[0].re, -1.0);
  EXPECT_EQ(f.roots[1].re, -1.0);
}

TEST(MathPolyRoots, VanishingLeadingCoefficientLowersTheDegree) {
  // (z - 1)(z - 2)(z - 3)(z - 4) given as degree 5 with c[5] = 0.
  std::vector<MathComplex> c = FromRoots({1.0, 2.0, 3.0, 4.0});
  // The finder has to lower the degree from 5 to 4, and the root count is checked against the four
  // expected roots.
  c.push_back({0, 0});
  const Found f = Find(c, 5, kMathRealCoefficients);
  EXPECT_EQ(f.result, 0);
  ExpectRootSet(f, {1.0, 2.0, 3.0, 4.0}, 1e-10);
}

TEST(MathPolyRoots, CheckCodes) {
  struct Case {
    const char* what;
    std::vector<MathComplex> c;
    int n;
    int result;
    int nAfter;
  };
  const std::vector<Case> cases = {
      {"negative degree", {{1, 0}}, -1, 1, -1},
      {"all coefficients 0", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 3, 2, 3},
      {"only the constant", {{5, 0}, {0, 0}, {0, 0}, {0, 0}}, 3, 3, 3},
      {"degree 0", {{5, 0}}, 0, 0, 0},
      {"degree 0, constant 0", {{0, 0}}, 0, 0, 0},
  };
  // Code 1 stands for a negative degree, 2 for all coefficients zero and 3 for a constant given
  // with a higher degree. Degree 0 succeeds with no roots, whatever the constant, and the degree
  // is left as passed in each case.
  for (const Case& k : cases) {
    const Found f = Find(k.c, k.n, kMathComplexCoefficients);
    EXPECT_EQ(f.result, k.result) << k.what;
    EXPECT_EQ(f.n, k.nAfter) << k.what;
    EXPECT_EQ(f.roots[0].re, 99.0) << k.what << ": no root written";
    // The check alone gives the same code.
    if (k.n != 0) {
      int reduced = -7;
      int n = k.n;
      std::vector<MathComplex> roots(4, MathComplex{99, 99});
      EXPECT_EQ(MathCheckComplexPolynomial(k.c.data(), &reduced, &n, roots.data()), k.result) << k.what;
      // The reduced degree keeps its -7 when the check fails.
      EXPECT_EQ(reduced, -7) << k.what;
    }
  }
}

TEST(MathPolyRoots, RealPolynomialGivesConjugatePairsAndExactRealRoots) {
  // (z^2 + 1)(z - 2)(z^2 - 2z + 5): roots 2, +-i, 1 +- 2i.
  const std::vector<Complex> expected = {2.0, {0, 1}, {0, -1}, {1, 2}, {1, -2}};
  const Found f = Find(FromRoots(expected), 5, kMathRealCoefficients);
  EXPECT_EQ(f.result, 0);
  ExpectRootSet(f, expected, 1e-10);
  for (int i = 0; i < f.n; ++i) {
    // The threshold only decides which roots count as real; those must then have an imaginary part
    // of exactly 0.
    if (std::fabs(f.roots[i].im) < 1e-6) {
      EXPECT_EQ(f.roots[i].im, 0.0) << "a real root is exactly real";
      continue;
    }
    // Its conjugate stands next to it.
    const bool below = i > 0 && f.roots[i - 1].re == f.roots[i].re && f.roots[i - 1].im == -f.roots[i].im;
    // The partner may stand before or after, and both parts must match exactly, not just within a
    // tolerance.
    const bool above = i + 1 < f.n && f.roots[i + 1].re == f.roots[i].re && f.roots[i + 1].im == -f.roots[i].im;
    EXPECT_TRUE(below || above) << "root " << i;
  }
}

TEST(MathPolyRoots, DegreeSevenFromKnownRoots) {
  const std::vector<Complex> expected = {1.0, -2.0, 3.0, 0.5, -1.5, 2.5, -3.5};
  for (unsigned char flag : {kMathRealCoefficients, kMathComplexCoefficients}) {
    const Found f = Find(FromRoots(expected), 7, flag);
    EXPECT_EQ(f.result, 0);
    ExpectRootSet(f, expected, 1e-8);
    // The reported error has to be small as well, not only the distance to the known roots.
    EXPECT_LT(f.err, 1e-8);
  }
  // Complex coefficients: roots off the real axis without conjugates.
  const std::vector<Complex> complexRoots = {{1, 1}, {-2, 0.5}, {0, -3}, {2, 2}, {-1, -1}, {0.5, 0}, {3, -1}};
  const Found f = Find(FromRoots(complexRoots), 7, kMathComplexCoefficients);
  EXPECT_EQ(f.result, 0);
  ExpectRootSet(f, complexRoots, 1e-8);
}

TEST(MathPolyRoots, CallerCoefficientsHoldTheScaledPolynomial) {
  std::vector<MathComplex> c = FromRoots({1.0, 2.0, 3.0});
  // The coefficients become -24, 44, -24 and 4. The finder divides by the leading one, so the
  // array afterwards reads -6, 11, -6, 1.
  for (MathComplex& v : c) v = MathComplexScale(4.0, v);
  std::vector<MathComplex> work(4), roots(3);
  int n = 3;
  double err = 0;
  ASSERT_EQ(MathFindComplexPolynomialRoots(c.data(), work.data(), &n, roots.data(), &err, kMathRealCoefficients), 0);
  EXPECT_EQ(c[3].re, 1.0);
  EXPECT_EQ(c[0].re, -6.0);
}

TEST(MathPolyRoots, ComplexDivisionFloors) {
  const MathComplex q = MathComplexDivide({1, 0}, {0, 0});
  // A zero divisor is replaced by the floor 1e-19, which gives a large finite quotient instead of
  // infinity.
  EXPECT_DOUBLE_EQ(q.re, 1e19);
  EXPECT_EQ(q.im, 0.0);
  // The second branch has the floor 1e-20: (0, 1) / (0, 1e-30).
  const MathComplex r = MathComplexDivide({0, 1}, {0, 1e-30});
  EXPECT_DOUBLE_EQ(r.re, 1.0 / 1e-20);
  // By hand, (1 + 2i)(3 - 4i) / 25 = (11 + 2i) / 25.
  const MathComplex s = MathComplexDivide({1, 2}, {3, 4});
  EXPECT_NEAR(s.re, 0.44, 1e-15);
  EXPECT_NEAR(s.im, 0.08, 1e-15);
  // Here the real part of the divisor is the larger one, so this quotient takes the other branch:
  // (1 + 2i)(4 + 3i) / 25 = (-2 + 11i) / 25.
  const MathComplex t = MathComplexDivide({1, 2}, {4, -3});
  EXPECT_NEAR(t.re, -0.08, 1e-15);
  EXPECT_NEAR(t.im, 0.44, 1e-15);
}

TEST(MathPolyRoots, ComplexArithmetic) {
  EXPECT_EQ(MathComplexAbs({3, 4}), 5.0);
  EXPECT_EQ(MathComplexAbs({0, -2}), 2.0);
  // Squaring 1e300 would overflow, so the length has to be computed with scaling.
  EXPECT_EQ(MathComplexAbs({1e300, 1e300}), 1e300 * std::sqrt(2.0));
  const MathComplex a = MathComplexSqrt({3, 4});
  EXPECT_EQ(a.re, 2.0);
  EXPECT_EQ(a.im, 1.0);
  // The root with a non-negative real part is expected; for -3 - 4i below that is 1 - 2i, with the
  // sign of the imaginary part kept.
  const MathComplex b = MathComplexSqrt({-4, 0});
  EXPECT_EQ(b.re, 0.0);
  EXPECT_EQ(b.im, 2.0);
  const MathComplex c = MathComplexSqrt({-3, -4});
  EXPECT_EQ(c.re, 1.0);
  EXPECT_EQ(c.im, -2.0);
  const MathComplex z = MathComplexSqrt({0, 0});
  EXPECT_EQ(z.re, 0.0);
  EXPECT_EQ(z.im, 0.0);
  const MathComplex m = MathComplexMultiply({1, 2}, {3, 4});
  EXPECT_EQ(m.re, -5.0);
  EXPECT_EQ(m.im, 10.0);
  EXPECT_EQ(MathComplexAddReal(2, {1, 3}).re, 3.0);
  EXPECT_EQ(MathComplexConjugate({1, 3}).im, -3.0);
  EXPECT_EQ(MathComplexArg({0, 2}), M_PI / 2);
  EXPECT_EQ(MathComplexArg({0, -2}), -M_PI / 2);
  // The angle of zero is defined as 0 rather than left to chance.
  EXPECT_EQ(MathComplexArg({0, 0}), 0.0);
  EXPECT_EQ(MathComplexArg({-1, 0}), M_PI);
  MathComplex v, d;
  const MathComplex poly[3] = {{1, 0}, {2, 0}, {3, 0}};
  MathEvalComplexPolynomial(poly, 2, &v, &d, {1, 1}, true);
  // 1 + 2z + 3z^2 at 1 + i: 3 + 8i; derivative 2 + 6z = 8 + 6i.
  EXPECT_EQ(v.re, 3.0);
  EXPECT_EQ(v.im, 8.0);
  EXPECT_EQ(d.re, 8.0);
  EXPECT_EQ(d.im, 6.0);
}

TEST(MathPolyRoots, DeflationByARootAndByAConjugatePair) {
  // (z - 2)(z^2 + 1) = z^3 - 2z^2 + z - 2 divided by z - 2.
  std::vector<MathComplex> w = {{-2, 0}, {1, 0}, {-2, 0}, {1, 0}};
  std::vector<MathComplex> roots(3);
  // The root to divide out is read from the slot just below the degree, index 2 for degree 3.
  roots[2] = {2, 0};
  // The return value is the number of roots removed. The quotient z^2 + 1 lies one place up, in
  // w[1] to w[3], as 1, 0, 1.
  EXPECT_EQ(MathDeflateRoot(w.data(), 3, roots.data(), kMathRealCoefficients), 1);
  EXPECT_EQ(w[1].re, 1.0);
  EXPECT_EQ(w[2].re, 0.0);
  EXPECT_EQ(w[3].re, 1.0);
  // The same divided by the pair +-i.
  std::vector<MathComplex> p = {{-2, 0}, {1, 0}, {-2, 0}, {1, 0}};
  roots[2] = {0, 1};
  // With real coefficients a non-real root takes its conjugate along, so two roots go at once. The
  // quotient z - 2 starts at p[2], and the conjugate is stored in roots[1].
  EXPECT_EQ(MathDeflateRoot(p.data(), 3, roots.data(), kMathRealCoefficients), 2);
  EXPECT_EQ(roots[1].im, -1.0);
  EXPECT_EQ(p[2].re, -2.0);
  EXPECT_EQ(p[3].re, 1.0);
}

TEST(MathPolyRoots, TwoThreadsFindTheSameRoots) {
  const std::vector<MathComplex> seven = FromRoots({1.0, -2.0, 3.0, 0.5, -1.5, 2.5, -3.5});
  const std::vector<MathComplex> other = FromRoots({{1, 1}, {-2, 0.5}, {0, -3}, {2, 2}, {-1, -1}});
  const Found alone7 = Find(seven, 7, kMathRealCoefficients);
  const Found alone5 = Find(other, 5, kMathComplexCoefficients);
  // Each thread writes only its own element, and distinct elements of a bool array can be written
  // concurrently without a lock.
  bool same[2] = {true, true};
  auto run = [&](int which) {
    for (int round = 0; round < 300; ++round) {
      const Found& alone = which == 0 ? alone7 : alone5;
      const Found f = which == 0 ? Find(seven, 7, kMathRealCoefficients) : Find(other, 5, kMathComplexCoefficients);
      // The results must equal those of the single-threaded run exactly; any state shared between
      // the two searches could show up as a difference.
      if (f.n != alone.n || f.err != alone.err) same[which] = false;
      for (int i = 0; i < f.n; ++i) {
        if (f.roots[i].re != alone.roots[i].re || f.roots[i].im != alone.roots[i].im) same[which] = false;
      }
    }
  };
  std::thread a(run, 0);
  std::thread b(run, 1);
  a.join();
  b.join();
  // The flags are read only after both joins, when neither thread can still write them.
  EXPECT_TRUE(same[0]);
  EXPECT_TRUE(same[1]);
}

}  // namespace

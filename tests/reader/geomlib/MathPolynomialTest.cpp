// Power-basis polynomials: Horner evaluation, the arithmetic, and the range
// and extremum searches over an interval.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reader/geomlib/MathPolySolve.h"
#include "reader/geomlib/MathPolynomial.h"
#include "reader/geomlib/MathStatus.h"

namespace {

TEST(MathPolynomial, Evaluation) {
  const double c[4] = {1, -2, 0, 3};  // 1 - 2t + 3t^3
  EXPECT_EQ(MathEvalPolynomial(c, 3, 2.0), 21.0);
  // The second argument is the degree, not the number of coefficients: degree 0 reads only c[0],
  // and degree -1 stands for the empty polynomial, whose value is 0.
  EXPECT_EQ(MathEvalPolynomial(c, 0, 2.0), 1.0);
  EXPECT_EQ(MathEvalPolynomial(c, -1, 2.0), 0.0);
  // Both polynomials share one degree argument, so the denominator is padded with a zero up to
  // t^3. At t = 2 it gives 5 under a numerator of 1 - 4 + 24 = 21.
  const double den[4] = {1, 0, 1, 0};  // 1 + t^2
  EXPECT_EQ(MathEvalRationalPolynomial(c, den, 3, 2.0), 21.0 / 5.0);
  // The samples leave out t = -1, a root of 1 - 2t + 3t^3, where the quotient would be 0/0.
  for (double t : {-3.0, -0.5, 0.0, 0.7, 4.0}) EXPECT_EQ(MathEvalRationalPolynomial(c, c, 3, t), 1.0) << t;
}

TEST(MathPolynomial, Arithmetic) {
  const double a[3] = {1, 2, 3};  // 1 + 2t + 3t^2
  const double b[2] = {-1, 1};    // t - 1
  int d = -5;
  std::vector<double> out;
  ASSERT_EQ(MathDifferentiatePolynomial(2, a, &d, &out), 0);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(out, (std::vector<double>{2, 6}));
  // A constant differentiates to the empty polynomial: degree -1 and no coefficients, the form
  // that evaluation takes as 0.
  ASSERT_EQ(MathDifferentiatePolynomial(0, a, &d, &out), 0);
  EXPECT_EQ(d, -1);
  EXPECT_TRUE(out.empty());
  ASSERT_EQ(MathMultiplyPolynomials(2, a, 1, b, &d, &out), 0);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(out, (std::vector<double>{-1, -1, -1, 3}));
  ASSERT_EQ(MathAddPolynomials(2, a, 1, b, &d, &out), 0);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(out, (std::vector<double>{0, 3, 3}));
  // The first operand is the shorter one here. Its missing t^2 coefficient counts as 0, so the
  // result ends in 0 - 3 = -3.
  ASSERT_EQ(MathSubtractPolynomials(1, b, 2, a, &d, &out), 0);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(out, (std::vector<double>{-2, -1, -3}));
}

// Coefficients run from the constant term upwards and the degree is their count less one. The ends
// a and b may come in either order.
struct RangeCase {
  const char* what;
  std::vector<double> c;
  double a, b;
  double min, max;
};

TEST(MathPolynomial, Ranges) {
  // A range comes from the end values and the turning points inside the interval. For t^4 - 2t^2
  // on [-2, 0.5], the end -2 gives 8 and the turning point -1 gives -1, while the one at 1 lies
  // outside.
  const std::vector<RangeCase> cases = {
      {"t^2 - 2t on [0, 3]", {0, -2, 1}, 0, 3, -1, 3},
      {"t^2 - 2t on [1, 3]: the turning point is an end", {0, -2, 1}, 1, 3, -1, 3},
      {"t^3 - 3t on [-1.5, 1.5]", {0, -3, 0, 1}, -1.5, 1.5, -2, 2},
      {"t^3 on [-1, 1]: a double root of the derivative", {0, 0, 0, 1}, -1, 1, -1, 1},
      {"t^4 - 2t^2 on [-2, 0.5]", {0, 0, -2, 0, 1}, -2, 0.5, -1, 8},
      {"a constant", {4}, -1, 1, 4, 4},
      {"a line on a reversed interval", {1, 2}, 3, -1, -1, 7},
  };
  for (const RangeCase& k : cases) {
    double min = 0, max = 0;
    EXPECT_EQ(MathGetPolynomialRange(k.c.data(), static_cast<int>(k.c.size()) - 1, k.a, k.b, &min, &max), 0);
    EXPECT_NEAR(min, k.min, 1e-12) << k.what;
    EXPECT_NEAR(max, k.max, 1e-12) << k.what;
  }
}

TEST(MathPolynomial, RangeUsesBothSolverFamilies) {
  // p' = 1e-7 t^4 + t^3 - t: family A drops the quartic term and finds 0 and
  // +-1; family B also finds the far root near -1e7, where p is about 5e26.
  const double delta = 1e-7;
  // Each coefficient is the matching one of p' divided by its new power. Near t = -1e7 the last
  // two terms give 0.25e28 - 0.2e28 = 5e26.
  const double c[6] = {0, 0, -0.5, 0, 0.25, delta / 5};
  const double derivative[5] = {0, -1, 0, 1, delta};
  MathComplex roots[4];
  EXPECT_EQ(MathSolvePolynomial(4, derivative, roots), 3);
  double min = 0, max = 0;
  ASSERT_EQ(MathGetPolynomialRange(c, 5, -1.5e7, 2, &min, &max), 0);
  // Family A's candidates alone give a maximum of about 2 (at t = 2).
  EXPECT_NEAR(max / 5e26, 1.0, 1e-2);
  // At the start of the interval the t^5 term outweighs the t^4 term, about -1.52e28 against
  // 1.27e28, so the minimum is the end value itself, unrounded.
  EXPECT_EQ(min, MathEvalPolynomial(c, 5, -1.5e7));
}

TEST(MathPolynomial, Extrema) {
  // The stale entry must be gone after the first call, since the results replace the contents of
  // the vector.
  std::vector<double> at{99};
  const double cubic[4] = {0, -3, 0, 1};  // turning points -1 and 1
  ASSERT_EQ(MathFindPolynomialExtrema(cubic, 3, -2, 2, &at), 2);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(std::fmin(at[0], at[1]), -1.0, 1e-12);
  EXPECT_NEAR(std::fmax(at[0], at[1]), 1.0, 1e-12);
  // A turning point on an end of the interval is not reported: -1 is the start here, which leaves
  // only 1.
  ASSERT_EQ(MathFindPolynomialExtrema(cubic, 3, -1, 2, &at), 1);
  EXPECT_NEAR(at[0], 1.0, 1e-12);
  // (t - 1)(t - 2)(t - 4) has its turning points at (7 +- sqrt 7) / 3.
  const double shifted[4] = {-8, 14, -7, 1};
  ASSERT_EQ(MathFindPolynomialExtrema(shifted, 3, 0, 5, &at), 2);
  EXPECT_NEAR(std::fmin(at[0], at[1]), (7 - std::sqrt(7.0)) / 3, 1e-12);
  EXPECT_NEAR(std::fmax(at[0], at[1]), (7 + std::sqrt(7.0)) / 3, 1e-12);
  const double line[2] = {1, 2};
  EXPECT_EQ(MathFindPolynomialExtrema(line, 1, -5, 5, &at), 0);
  EXPECT_TRUE(at.empty());
  const double constant[1] = {3};
  EXPECT_EQ(MathFindPolynomialExtrema(constant, 0, -5, 5, &at), 0);
}

TEST(MathPolynomial, RationalRangeAndExtrema) {
  // t / (1 + t^2): -1/2 at t = -1, 1/2 at t = 1.
  const double num[3] = {0, 1, 0};
  const double den[3] = {1, 0, 1};
  double min = 0, max = 0;
  ASSERT_EQ(MathGetRationalPolynomialRange(num, den, 2, -3, 3, &min, &max), 0);
  EXPECT_NEAR(min, -0.5, 1e-12);
  EXPECT_NEAR(max, 0.5, 1e-12);
  // The derivative's numerator is 1 - t^2, with no root inside [0, 0.5], so the ends decide: 0 and
  // 0.5 / 1.25 = 0.4.
  ASSERT_EQ(MathGetRationalPolynomialRange(num, den, 2, 0, 0.5, &min, &max), 0);
  EXPECT_EQ(min, 0.0);
  EXPECT_EQ(max, 0.4);
  std::vector<double> at;
  ASSERT_EQ(MathFindRationalPolynomialExtrema(num, den, 2, -3, 3, &at), 2);
  EXPECT_NEAR(std::fmin(at[0], at[1]), -1.0, 1e-12);
  EXPECT_NEAR(std::fmax(at[0], at[1]), 1.0, 1e-12);
  EXPECT_EQ(MathFindRationalPolynomialExtrema(num, den, 2, 2, 3, &at), 0);
  // 1 / t on [0, 1]: the denominator vanishes at the start.
  const double one[2] = {1, 0};
  const double t[2] = {0, 1};
  EXPECT_EQ(MathGetRationalPolynomialRange(one, t, 1, 0, 1, &min, &max), kMathInvalid);
  ASSERT_EQ(MathGetRationalPolynomialRange(one, t, 1, 0.5, 2, &min, &max), 0);
  EXPECT_EQ(min, 0.5);
  EXPECT_EQ(max, 2.0);
}

TEST(MathPolynomial, HighDegreeRangeOnTheHeap) {
  // t^40 on [-1, 1]: the derivative's roots are all 0.
  std::vector<double> c(41, 0.0);
  c[40] = 1.0;
  double min = 5, max = 5;
  ASSERT_EQ(MathGetPolynomialRange(c.data(), 40, -1, 1, &min, &max), 0);
  EXPECT_NEAR(min, 0.0, 1e-12);
  // Both ends evaluate to exactly 1, so no tolerance is needed, unlike the minimum, which depends
  // on computed roots.
  EXPECT_EQ(max, 1.0);
}

}  // namespace

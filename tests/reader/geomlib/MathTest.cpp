// The geometry library's numerics against values worked out by hand:
// polynomial and quintic patches, quintics, the linear solver, matrix
// inversion, vector functions, five-point derivatives, inverse hyperbolic
// functions, collinearity and the patch helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reader/file/V5FileValues.h"
#include "reader/geomlib/MathLinear.h"
#include "reader/geomlib/MathPatch.h"
#include "reader/geomlib/MathVector.h"

namespace {

// |got - expected| <= tolerance * max(1, |expected|).
void Near(double got, double expected, double tolerance, const char* what) {
  EXPECT_LE(std::fabs(got - expected), tolerance * std::max(1.0, std::fabs(expected))) << what << ": " << got
                                                                                           << " vs " << expected;
}

void Near3(const double* got, std::vector<double> expected, double tolerance, const char* what) {
  for (int k = 0; k < 3; ++k) Near(got[k], expected[k], tolerance, what);
}

}  // namespace

TEST(MathPatchTest, PolynomialPatchAgainstHandValues) {
  // Tolerance 1e-12 relative. nu = 3, nv = 2:
  // x = 1 + 2u + 3u^2 + 4v + 5uv + 6u^2 v, y = uv, z = 7, at (0.5, 2).
  const double x[6] = {1, 2, 3, 4, 5, 6}, y[6] = {0, 0, 0, 0, 1, 0}, z[6] = {7, 0, 0, 0, 0, 0};
  double p[3], pu[3], pv[3], puu[3], puv[3], pvv[3];
  ASSERT_EQ(MathEvalPolynomialPatch(3, 2, x, y, z, 0.5, 2.0, p, pu, pv, puu, puv, pvv), 0);
  Near3(p, {18.75, 1.0, 7.0}, 1e-12, "P");
  Near3(pu, {27.0, 2.0, 0.0}, 1e-12, "Pu");
  Near3(pv, {8.0, 0.5, 0.0}, 1e-12, "Pv");
  Near3(puu, {30.0, 0.0, 0.0}, 1e-12, "Puu");
  Near3(puv, {11.0, 1.0, 0.0}, 1e-12, "Puv");
  Near3(pvv, {0.0, 0.0, 0.0}, 1e-12, "Pvv");
  // At (0, 0): the constant, the u and the v coefficient.
  ASSERT_EQ(MathEvalPolynomialPatch(3, 2, x, y, z, 0.0, 0.0, p, pu, pv, nullptr, nullptr, nullptr), 0);
  Near3(p, {1.0, 0.0, 7.0}, 1e-12, "P0");
  Near3(pu, {2.0, 0.0, 0.0}, 1e-12, "Pu0");
  Near3(pv, {4.0, 0.0, 0.0}, 1e-12, "Pv0");
  // Bilinear: no second derivatives in u or v, Puv the uv coefficient.
  const double b[4] = {1, 2, 3, 4};
  ASSERT_EQ(MathEvalPolynomialPatch(2, 2, b, b, b, 0.3, 0.7, nullptr, nullptr, nullptr, puu, puv, pvv), 0);
  Near3(puu, {0, 0, 0}, 1e-12, "bilinear Puu");
  Near3(pvv, {0, 0, 0}, 1e-12, "bilinear Pvv");
  Near3(puv, {4, 4, 4}, 1e-12, "bilinear Puv");
  // Order 1 in u (the tables still get their two entries): x = 1 + 2v.
  const double c1[2] = {1, 2}, zero2[2] = {0, 0};
  ASSERT_EQ(MathEvalPolynomialPatch(1, 2, c1, zero2, zero2, 0.5, 0.25, p, pu, pv, puu, nullptr, nullptr), 0);
  Near3(p, {1.5, 0, 0}, 1e-12, "order 1 P");
  Near3(pu, {0, 0, 0}, 1e-12, "order 1 Pu");
  Near3(pv, {2, 0, 0}, 1e-12, "order 1 Pv");
}

TEST(MathPatchTest, QuinticPatchAgainstHandValues) {
  // Tolerance 1e-12 relative. x = u^5 v^5 + 2 u^2 v^3, y = v, z = u, at (0.5, -1).
  double x[36] = {}, y[36] = {}, z[36] = {};
  x[35] = 1.0;
  x[3 * 6 + 2] = 2.0;
  y[6] = 1.0;
  z[1] = 1.0;
  double p[3], pu[3], pv[3], puu[3], puv[3], pvv[3];
  ASSERT_EQ(MathEvalQuinticPatch(x, y, z, 0.5, -1.0, p, pu, pv, puu, puv, pvv), 0);
  Near3(p, {-0.53125, -1.0, 0.5}, 1e-12, "P");
  Near3(pu, {-2.3125, 0.0, 1.0}, 1e-12, "Pu");
  Near3(pv, {1.65625, 1.0, 0.0}, 1e-12, "Pv");
  Near3(puu, {-6.5, 0.0, 0.0}, 1e-12, "Puu");
  Near3(puv, {7.5625, 0.0, 0.0}, 1e-12, "Puv");
  Near3(pvv, {-3.625, 0.0, 0.0}, 1e-12, "Pvv");
  // The general patch of orders 6 gives the same on any coefficients.
  for (int k = 0; k < 36; ++k) {
    x[k] = std::sin(k + 1.0);
    y[k] = std::cos(3.0 * k);
    z[k] = 1.0 / (k + 1.0);
  }
  double q[6][3];
  ASSERT_EQ(MathEvalPolynomialPatch(6, 6, x, y, z, 0.3, -0.8, q[0], q[1], q[2], q[3], q[4], q[5]), 0);
  ASSERT_EQ(MathEvalQuinticPatch(x, y, z, 0.3, -0.8, p, pu, pv, puu, puv, pvv), 0);
  const double* fast[6] = {p, pu, pv, puu, puv, pvv};
  for (int o = 0; o < 6; ++o) Near3(fast[o], {q[o][0], q[o][1], q[o][2]}, 1e-12, "same as orders 6");
}

TEST(MathPatchTest, QuinticAndQuinticCurve) {
  // Tolerance 1e-12 relative. c = (1, -2, 3, -4, 5, -6) at t = 0.5: value
  // 0.375, first derivative -1.375, second -6 (the analytic derivatives).
  const double c[6] = {1, -2, 3, -4, 5, -6};
  double value = 0, d1 = 0, d2 = 0;
  ASSERT_EQ(MathEvalQuintic(c, 0.5, &value, &d1, &d2), 0);
  Near(value, 0.375, 1e-12, "value");
  Near(d1, -1.375, 1e-12, "d1");
  Near(d2, -6.0, 1e-12, "d2");
  ASSERT_EQ(MathEvalQuintic(c, 0.5, nullptr, nullptr, &d2), 0);
  Near(d2, -6.0, 1e-12, "d2 alone");
  const double t5[6] = {0, 0, 0, 0, 0, 1}, one[6] = {1, 0, 0, 0, 0, 0};
  double p[3], v1[3], v2[3];
  ASSERT_EQ(MathEvalQuinticCurve(c, t5, one, 2.0, p, v1, v2), 0);
  // t^5 at 2: 32, 80, 160.
  Near3(p, {1 - 4 + 12 - 32 + 80 - 192, 32.0, 1.0}, 1e-12, "P");
  Near3(v1, {-2 + 12 - 48 + 160 - 480, 80.0, 0.0}, 1e-12, "D1");
  Near3(v2, {6 - 48 + 240 - 960, 160.0, 0.0}, 1e-12, "D2");
}

TEST(MathLinearTest, SolvesKnownSystems) {
  // Tolerance 1e-12. 3 x 3: 2x + y - z = 8, -3x - y + 2z = -11, -2x + y + 2z = -3
  // has (2, 3, -1).
  double a[3][3] = {{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}};
  double b[3][1] = {{8}, {-11}, {-3}};
  double* rows[3] = {a[0], a[1], a[2]};
  double* rhs[3] = {b[0], b[1], b[2]};
  ASSERT_EQ(MathSolveLinearSystem(rows, 3, rhs, 1), 0);
  Near(b[0][0], 2.0, 1e-12, "x");
  Near(b[1][0], 3.0, 1e-12, "y");
  Near(b[2][0], -1.0, 1e-12, "z");
  // A now holds the inverse: A0 * inverse = I.
  const double a0[3][3] = {{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += a0[i][k] * a[k][j];
      Near(s, i == j ? 1.0 : 0.0, 1e-12, "A A^-1");
    }
  }
  // 6 x 6 with the solution (1, -2, 3, -4, 5, -6) and its double (second column).
  double m[6][6], r[6][2];
  double m0[6][6];
  const double solution[6] = {1, -2, 3, -4, 5, -6};
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) m[i][j] = m0[i][j] = (i == j ? 1.0 : 0.0) + 1.0 / (i + 2 * j + 1) + ((i + j) % 3);
  }
  for (int i = 0; i < 6; ++i) {
    r[i][0] = 0;
    for (int j = 0; j < 6; ++j) r[i][0] += m0[i][j] * solution[j];
    r[i][1] = 2 * r[i][0];
  }
  double* mrows[6];
  double* rrows[6];
  for (int i = 0; i < 6; ++i) {
    mrows[i] = m[i];
    rrows[i] = r[i];
  }
  ASSERT_EQ(MathSolveLinearSystem(mrows, 6, rrows, 2), 0);
  for (int i = 0; i < 6; ++i) {
    Near(r[i][0], solution[i], 1e-12, "6x6");
    Near(r[i][1], 2 * solution[i], 1e-12, "6x6 second");
  }
  // 2 x 2 with its largest element off the diagonal: x + 5y = 11, 2x + y = 4.
  double s[2][2] = {{1, 5}, {2, 1}}, t[2][1] = {{11}, {4}};
  double* srows[2] = {s[0], s[1]};
  double* trows[2] = {t[0], t[1]};
  ASSERT_EQ(MathSolveLinearSystem(srows, 2, trows, 1), 0);
  Near(t[0][0], 1.0, 1e-12, "2x2 x");
  Near(t[1][0], 2.0, 1e-12, "2x2 y");
  // Identity: B unchanged, A the identity.
  double e[2][2] = {{1, 0}, {0, 1}}, f[2][1] = {{3}, {4}};
  double* erows[2] = {e[0], e[1]};
  double* frows[2] = {f[0], f[1]};
  ASSERT_EQ(MathSolveLinearSystem(erows, 2, frows, 1), 0);
  EXPECT_EQ(f[0][0], 3.0);
  EXPECT_EQ(f[1][0], 4.0);
  EXPECT_EQ(e[0][0], 1.0);
  EXPECT_EQ(e[0][1], 0.0);
}

TEST(MathLinearTest, SingularSystems) {
  double dependent[3][3] = {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}, b[3][1] = {{1}, {2}, {3}};
  double* rows[3] = {dependent[0], dependent[1], dependent[2]};
  double* rhs[3] = {b[0], b[1], b[2]};
  EXPECT_EQ(MathSolveLinearSystem(rows, 3, rhs, 1), kV5FileInvalid);
  double zeroRow[2][2] = {{1, 2}, {0, 0}}, c[2][1] = {{1}, {1}};
  double* zrows[2] = {zeroRow[0], zeroRow[1]};
  double* crows[2] = {c[0], c[1]};
  EXPECT_EQ(MathSolveLinearSystem(zrows, 2, crows, 1), kV5FileInvalid);
  // A pivot below 1e-40 counts as zero.
  double tiny[1][1] = {{1e-41}}, d[1][1] = {{1}};
  double* trow[1] = {tiny[0]};
  double* drow[1] = {d[0]};
  EXPECT_EQ(MathSolveLinearSystem(trow, 1, drow, 1), kV5FileInvalid);
}

TEST(MathVectorTest, InvertMatrix) {
  // Tolerance 1e-12: A A^-1 = I for a 4 x 4 whose largest elements sit off the diagonal.
  const double a[16] = {1, 7, 2, 0.5, 4, 1, 9, 3, 2, 3, 1, 8, 6, 0.25, 5, 1};
  double inverse[16];
  ASSERT_EQ(MathInvertMatrix(4, a, inverse), 0);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[4 * i + k] * inverse[4 * k + j];
      Near(s, i == j ? 1.0 : 0.0, 1e-12, "A A^-1");
    }
  }
  const double singular[9] = {1, 2, 3, 2, 4, 6, 0, 1, 1};
  double out[9];
  EXPECT_EQ(MathInvertMatrix(3, singular, out), 5);
  // Orders outside 1..40 would overrun the 40 x 40 work matrix.
  EXPECT_EQ(MathInvertMatrix(0, a, inverse), 5);
  EXPECT_EQ(MathInvertMatrix(-3, a, inverse), 5);
  std::vector<double> big(41 * 41, 1.0), bigOut(41 * 41);
  EXPECT_EQ(MathInvertMatrix(41, big.data(), bigOut.data()), 5);
  std::vector<double> identity(40 * 40, 0.0), identityOut(40 * 40);
  for (int k = 0; k < 40; ++k) identity[41 * std::size_t(k)] = 2.0;
  ASSERT_EQ(MathInvertMatrix(40, identity.data(), identityOut.data()), 0);
  EXPECT_EQ(identityOut[41 * 39], 0.5);
}

TEST(MathVectorTest, VectorFunctions) {
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, minusZ[3] = {0, 0, -1};
  const double v[3] = {3, 4, 0}, minusV[3] = {-3, -4, 0}, zero[3] = {0, 0, 0};
  double la = -1, lb = -1;
  EXPECT_EQ(MathComputeVectorAngle(v, v, &la, &lb), 0.0);
  EXPECT_EQ(la, 5.0);
  EXPECT_EQ(MathComputeVectorAngle(v, minusV, nullptr, nullptr), M_PI);
  EXPECT_EQ(MathComputeVectorAngle(v, zero, &la, &lb), 0.0);
  EXPECT_EQ(la, 5.0);
  EXPECT_EQ(lb, 0.0);
  Near(MathComputeVectorAngle(x, y, nullptr, nullptr), M_PI / 2, 1e-15, "right angle");
  Near(MathComputeVectorAngleFromDot(x, y, nullptr, nullptr), M_PI / 2, 1e-15, "right angle by dot");
  EXPECT_EQ(MathComputeVectorAngleFromDot(v, minusV, nullptr, nullptr), M_PI);
  EXPECT_EQ(MathIsRightHanded(x, y, z), 1);
  EXPECT_EQ(MathIsRightHanded(x, y, minusZ), 0);
  const double nan3[3] = {NAN, 0, 0};
  EXPECT_EQ(MathIsRightHanded(nan3, y, z), 1);
  const double small[3] = {3e-7, -3e-7, 3e-7}, notSmall[3] = {4e-7, -4e-7, 4e-7};
  EXPECT_EQ(MathIsSmallVector(small), 1);
  EXPECT_EQ(MathIsSmallVector(notSmall), 0);
  EXPECT_EQ(MathIsNullVector(v, 7.5), 1);
  EXPECT_EQ(MathIsNullVector(v, 7.0), 0);
  double a = 1e-12, b = 0, c = 0;
  EXPECT_EQ(MathNormalizeComponents(a, b, c), -1);
  EXPECT_EQ(a, 1e-12);
  a = 3, b = 0, c = 4;
  EXPECT_EQ(MathNormalizeComponents(a, b, c), 0);
  EXPECT_EQ(a, 0.6);
  EXPECT_EQ(c, 0.8);
  const double p[3] = {1, 2, 3}, q[3] = {4, 6, 15};
  EXPECT_EQ(MathComputeDistance(3, p, q), 13.0);
  EXPECT_EQ(MathComputeDistance(0, p, q), 0.0);
  EXPECT_EQ(MathComputeDistance(2, p, q), 5.0);
  const double o[3] = {0, 0, 1}, d[3] = {2, 0, 0}, point[3] = {5, 3, 5};
  double foot[3];
  EXPECT_EQ(MathProjectPointOnLine(point, o, d, foot), 0);
  Near3(foot, {5, 0, 1}, 1e-15, "projection");
  const double a0[3] = {0, 0, 0};
  Near(MathComputePointLineDistance(point, a0, x), std::sqrt(34.0), 1e-15, "distance to the x axis");
  // f = t^2, g = t + 1 at t = 1: q = 1/2, q' = 3/4, q'' = 2/(t+1)^3 = 1/4.
  double f = 0, f1 = 0, f2 = 0;
  MathComputeQuotientDerivatives(1, 2, 2, 2, 1, 0, &f, &f1, &f2);
  Near(f, 0.5, 1e-15, "q");
  Near(f1, 0.75, 1e-15, "q'");
  Near(f2, 0.25, 1e-15, "q''");
  double cross[3];
  EXPECT_EQ(MathComputeCrossProduct(x, y, cross), 0);
  Near3(cross, {0, 0, 1}, 0, "x cross y");
  double alias[3] = {1, 2, 3};
  MathComputeCrossProduct(alias, z, alias);  // output over an input
  Near3(alias, {2, -1, 0}, 0, "in place");
}

TEST(MathVectorTest, FivePointDerivativesAndInverseHyperbolics) {
  // f = x^4 - 2x^3 + x at 1.3 with h = 0.01: f' = 4x^3 - 6x^2 + 1 = -0.352
  // exactly (the formula is exact for quartics); tolerance 1e-9.
  const auto f = [](double t) { return t * t * t * t - 2 * t * t * t + t; };
  const double h = 0.01, at = 1.3;
  Near(MathFivePointDerivativeScalar(h, f(at - 2 * h), f(at - h), f(at + h), f(at + 2 * h)), -0.352, 1e-9, "quartic");
  const double m2[3] = {f(at - 2 * h), 0.8 * 0.8 * 0.8, 0}, m1[3] = {f(at - h), 0.9 * 0.9 * 0.9, 0};
  const double p1[3] = {f(at + h), 1.1 * 1.1 * 1.1, 0}, p2[3] = {f(at + 2 * h), 1.2 * 1.2 * 1.2, 0};
  double d[3];
  // Second coordinate: x^3 at 1 with h = 0.1 gives 3.
  const double cube[4] = {0.8 * 0.8 * 0.8, 0.9 * 0.9 * 0.9, 1.1 * 1.1 * 1.1, 1.2 * 1.2 * 1.2};
  Near(MathFivePointDerivativeScalar(0.1, cube[0], cube[1], cube[2], cube[3]), 3.0, 1e-12, "cube");
  ASSERT_EQ(MathFivePointDerivative(h, m2, m1, p1, p2, d), 0);
  Near(d[0], -0.352, 1e-9, "vector quartic");
  // Tolerance 1e-15 relative against the standard library.
  for (double t : {0.5, 1.0, 2.0, 10.0, 123.456}) {
    EXPECT_LE(std::fabs(MathComputeAsinh(t) - std::asinh(t)), 1e-15 * std::fabs(std::asinh(t))) << t;
  }
  for (double t : {0.5, 0.75, 0.9, -0.6}) {
    EXPECT_LE(std::fabs(MathComputeAtanh(t) - std::atanh(t)), 1e-15 * std::fabs(std::atanh(t))) << t;
  }
}

TEST(MathVectorTest, Collinearity) {
  const double none[1] = {0};
  EXPECT_EQ(MathArePointsCollinear(0, none, 3), 1);
  EXPECT_EQ(MathArePointsCollinear(1, none, 1), 1);
  const double two[6] = {0, 0, 0, 1, 2, 3};
  EXPECT_EQ(MathArePointsCollinear(2, two, 3), 1);
  const double twoSame[6] = {1, 2, 3, 1, 2, 3};
  EXPECT_EQ(MathArePointsCollinear(2, twoSame, 3), 0);
  const double plane[6] = {0, 0, 1, 1.0000001, 2, 2};
  EXPECT_EQ(MathArePointsCollinear(3, plane, 2), 0);  // cross term about 7.1e-8 above 1e-8
  const double space[9] = {0, 0, 0, 1, 1.0000001, 0, 2, 2, 0};
  EXPECT_EQ(MathArePointsCollinear(3, space, 3), 1);  // sum below 1e-4
  const double same[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(MathArePointsCollinear(3, same, 3), 0);
  const double bent[12] = {0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 0, 0};
  EXPECT_EQ(MathArePointsCollinear(4, bent, 3), 0);
}

TEST(MathPatchTest, GridInterpolationOffsetAndQuinticFit) {
  // Tolerance 1e-12. The grid of x = u, y = v, z = uv at (i, j) / 1: the
  // bilinear coefficients come back.
  const double grid[12] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1};  // point i nv + j at (i, j)
  double coefficients[12];
  ASSERT_EQ(MathInterpolateGridPatch(2, 2, grid, coefficients), 0);
  const double expected[12] = {0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int k = 0; k < 12; ++k) Near(coefficients[k], expected[k], 1e-12, "bilinear");
  // A planar 3 x 4 grid is reproduced at the grid parameters.
  std::vector<double> planar;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      const double s = i / 2.0, t = j / 3.0;
      planar.insert(planar.end(), {1 + 2 * s, 3 * t - 1, 0.5 * s + 0.25 * t});
    }
  }
  std::vector<double> c(3 * 12);
  ASSERT_EQ(MathInterpolateGridPatch(3, 4, planar.data(), c.data()), 0);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      double p[3];
      MathEvalPolynomialPatch(3, 4, c.data(), c.data() + 12, c.data() + 24, i / 2.0, j / 3.0, p, nullptr, nullptr,
                              nullptr, nullptr, nullptr);
      const double* g = planar.data() + 3 * (i * 4 + j);
      Near3(p, {g[0], g[1], g[2]}, 1e-12, "planar grid");
    }
  }
  // The plane z = 0 (x = u, y = v) offset by 2 along its normal (0, 0, 1).
  const double px[4] = {0, 1, 0, 0}, py[4] = {0, 0, 1, 0}, pz[4] = {0, 0, 0, 0};
  double offset[12];
  ASSERT_EQ(MathOffsetPolynomialPatch(2.0, 2, 2, px, py, pz, offset), 0);
  const double shifted[12] = {0, 1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0};
  for (int k = 0; k < 12; ++k) Near(offset[k], shifted[k], 1e-12, "offset plane");
  // One-wide grids divide by zero: refused.
  EXPECT_EQ(MathInterpolateGridPatch(1, 3, grid, coefficients), -1);
  EXPECT_EQ(MathOffsetPolynomialPatch(1.0, 2, 1, px, py, pz, offset), -1);
  // Quintic fit: 1 + s^5 and 2s sampled at s = i/5.
  double samples[12];
  for (int i = 0; i < 6; ++i) {
    const double s = i / 5.0;
    samples[2 * i] = 1 + s * s * s * s * s;
    samples[2 * i + 1] = 2 * s;
  }
  double fit[12];
  ASSERT_EQ(MathFitQuinticToSamples(samples, fit, 2), 0);
  const double coefficientsOfFit[12] = {1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0};
  for (int k = 0; k < 12; ++k) Near(fit[k], coefficientsOfFit[k], 1e-12, "quintic fit");
}

/*
 * Evaluates polynomial patches and curves in power form and builds such patches from points.
 * Coefficients are kept per coordinate, with the power of u running fastest.
 * MathOffsetPolynomialPatch samples a patch with MathEvalPolynomialPatch, moves the samples along
 * the normals and hands the grid to MathInterpolateGridPatch. That function and
 * MathFitQuinticToSamples set up a matrix of parameter powers and leave the solving to
 * MathSolveLinearSystem.
 */
#include "reader/geomlib/MathPatch.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "reader/geomlib/MathLinear.h"
#include "reader/geomlib/MathVector.h"

namespace {

void Clear(double* out) {
  if (out != nullptr) out[0] = out[1] = out[2] = 0.0;
}

void Add(double* out, double w, const double* x, const double* y, const double* z, int at) {
  // A null output is skipped here and in Clear, which lets callers ask for only the derivatives
  // they need.
  if (out == nullptr) return;
  out[0] += w * x[at];
  out[1] += w * y[at];
  out[2] += w * z[at];
}

}  // namespace

int MathEvalPolynomialPatch(int nu, int nv, const double* x, const double* y, const double* z, double u, double v,
                            double p[3], double pu[3], double pv[3], double puu[3], double puv[3], double pvv[3]) {
  // The power tables always hold their first two entries, also for order 1.
  const std::size_t lu = static_cast<std::size_t>(std::max(nu, 2)), lv = static_cast<std::size_t>(std::max(nv, 2));
  // A single buffer holds both tables, the powers of u first and those of v from lu on.
  std::vector<double> powers(lu + lv);
  double* tu = powers.data();
  double* tv = powers.data() + lu;
  tu[0] = 1.0;
  tu[1] = u;
  for (int i = 2; i < nu; ++i) tu[i] = tu[i - 1] * u;
  tv[0] = 1.0;
  tv[1] = v;
  for (int j = 2; j < nv; ++j) tv[j] = tv[j - 1] * v;
  for (double* out : {p, pu, pv, puu, puv, pvv}) Clear(out);
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      const int at = j * nu + i;
      Add(p, tu[i] * tv[j], x, y, z, at);
      // The index tests drop the terms whose derivative is zero and also keep tu[i - 1] and the
      // like from reading before the table. For i = 3 the second derivative has the factor 3 * 2 =
      // 6.
      if (i >= 1) Add(pu, i * tu[i - 1] * tv[j], x, y, z, at);
      if (j >= 1) Add(pv, j * tu[i] * tv[j - 1], x, y, z, at);
      if (i >= 2) Add(puu, i * (i - 1) * tu[i - 2] * tv[j], x, y, z, at);
      if (i >= 1 && j >= 1) Add(puv, i * j * tu[i - 1] * tv[j - 1], x, y, z, at);
      if (j >= 2) Add(pvv, j * (j - 1) * tu[i] * tv[j - 2], x, y, z, at);
    }
  }
  return 0;
}

int MathEvalQuinticPatch(const double* x, const double* y, const double* z, double u, double v, double p[3],
                         double pu[3], double pv[3], double puu[3], double puv[3], double pvv[3]) {
  const double u2 = u * u, u3 = u2 * u, u4 = u3 * u, u5 = u4 * u;
  const double v2 = v * v, v3 = v2 * v, v4 = v3 * v, v5 = v4 * v;
  const double tv[6] = {1.0, v, v2, v3, v4, v5};
  for (double* out : {p, pu, pv, puu, puv, pvv}) Clear(out);
  const double* c[3] = {x, y, z};
  for (int k = 0; k < 3; ++k) {
    for (int j = 0; j < 6; ++j) {
      // Row j holds the six coefficients that multiply v to the power j. Evaluating the row in u
      // first leaves a polynomial in v, whose derivatives are then taken through j and j - 1.
      const double* a = c[k] + 6 * j;
      // The row's polynomial in u and its two derivatives, unrolled.
      const double f = a[0] + a[1] * u + a[2] * u2 + a[3] * u3 + a[4] * u4 + a[5] * u5;
      const double fu = a[1] + 2.0 * a[2] * u + 3.0 * a[3] * u2 + 4.0 * a[4] * u3 + 5.0 * a[5] * u4;
      const double fuu = 2.0 * a[2] + 6.0 * a[3] * u + 12.0 * a[4] * u2 + 20.0 * a[5] * u3;
      if (p != nullptr) p[k] += f * tv[j];
      if (pu != nullptr) pu[k] += fu * tv[j];
      if (puu != nullptr) puu[k] += fuu * tv[j];
      if (j >= 1) {
        if (pv != nullptr) pv[k] += j * f * tv[j - 1];
        if (puv != nullptr) puv[k] += j * fu * tv[j - 1];
      }
      if (j >= 2 && pvv != nullptr) pvv[k] += j * (j - 1) * f * tv[j - 2];
    }
  }
  return 0;
}

int MathEvalQuintic(const double c[6], double t, double* value, double* d1, double* d2) {
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
  if (value != nullptr) *value = c[0] + c[1] * t + c[2] * t2 + c[3] * t3 + c[4] * t4 + c[5] * t5;
  if (d1 != nullptr) *d1 = c[1] + 2.0 * c[2] * t + 3.0 * c[3] * t2 + 4.0 * c[4] * t3 + 5.0 * c[5] * t4;
  if (d2 != nullptr) *d2 = 2.0 * c[2] + 6.0 * c[3] * t + 12.0 * c[4] * t2 + 20.0 * c[5] * t3;
  return 0;
}

int MathEvalQuinticCurve(const double x[6], const double y[6], const double z[6], double t, double p[3], double d1[3],
                         double d2[3]) {
  const double* c[3] = {x, y, z};
  for (int k = 0; k < 3; ++k) {
    // Null outputs are passed on as null, since &p[k] must not be formed from a null p.
    MathEvalQuintic(c[k], t, p != nullptr ? &p[k] : nullptr, d1 != nullptr ? &d1[k] : nullptr,
                    d2 != nullptr ? &d2[k] : nullptr);
  }
  return 0;
}

int MathInterpolateGridPatch(int nu, int nv, const double* grid, double* coefficients) {
  // The grid parameters divide by nu - 1 and nv - 1.
  if (nu < 2 || nv < 2) return -1;
  // One unknown per grid point, so the matrix has n * n entries: a 4 by 4 grid gives n = 16 and
  // 256 doubles.
  const int n = nu * nv;
  std::vector<double> matrix, rhs;
  std::vector<double*> rows, rhsRows;
  try {
    matrix.assign(std::size_t(n) * n, 0.0);
    rhs.assign(std::size_t(n) * 3, 0.0);
    rows.resize(std::size_t(n));
    rhsRows.resize(std::size_t(n));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  const double du = 1.0 / (nu - 1), dv = 1.0 / (nv - 1);
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      // Grid points run with j fastest, whereas the matrix columns run with a, the power of u,
      // fastest. Swapping either order would mix up the two directions.
      const int r = i * nv + j;
      double* row = matrix.data() + std::size_t(r) * n;
      rows[r] = row;
      rhsRows[r] = rhs.data() + std::size_t(r) * 3;
      for (int k = 0; k < 3; ++k) rhsRows[r][k] = grid[3 * std::size_t(r) + k];
      const double s = i * du, t = j * dv;
      double tb = 1.0;
      for (int b = 0; b < nv; ++b) {
        // Starting the powers at 1 makes the constant term 1 at parameter 0 as well.
        double sa = 1.0;
        for (int a = 0; a < nu; ++a) {
          row[b * nu + a] = sa * tb;
          sa *= s;
        }
        tb *= t;
      }
    }
  }
  // A singular system leaves what the elimination reached; callers get the
  // coefficients as they stand.
  MathSolveLinearSystem(rows.data(), n, rhsRows.data(), 3);
  for (int r = 0; r < n; ++r) {
    // The solution has one row per coefficient and is turned into three blocks of n: x, then y,
    // then z. This is the layout the patch evaluators take, with y at coefficients + n.
    for (int k = 0; k < 3; ++k) coefficients[std::size_t(k) * n + r] = rhsRows[r][k];
  }
  return 0;
}

int MathOffsetPolynomialPatch(double distance, int nu, int nv, const double* x, const double* y, const double* z,
                              double* coefficients) {
  if (nu < 2 || nv < 2) return -1;
  std::vector<double> grid;
  try {
    grid.assign(std::size_t(nu) * nv * 3, 0.0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  const double du = 1.0 / (nu - 1), dv = 1.0 / (nv - 1);
  double s = 0.0;
  // The samples sit at the parameters MathInterpolateGridPatch assumes, evenly spaced over 0 .. 1.
  // The result has the orders of the input and follows the offset at these samples; between them
  // it is an interpolation.
  for (int i = 0; i < nu; ++i, s += du) {
    double t = 0.0;
    for (int j = 0; j < nv; ++j, t += dv) {
      double p[3], su[3], sv[3];
      MathEvalPolynomialPatch(nu, nv, x, y, z, s, t, p, su, sv, nullptr, nullptr, nullptr);
      if (MathIsSmallVector(su) != 0) {
        // Where an edge shrinks to a point the derivative along it vanishes and gives no normal.
        // It is taken again a little further inside the patch, first 1e-11 away and then ten times
        // further each time, until it is large enough or the step reaches about 0.01. The sign
        // keeps the step inside 0 .. 1, and p stays the point at the original parameters.
        double delta = t <= 0.5 ? 1e-12 : -1e-12;
        do {
          delta *= 10.0;
          MathEvalPolynomialPatch(nu, nv, x, y, z, s, t + delta, nullptr, su, nullptr, nullptr, nullptr, nullptr);
        } while (MathIsSmallVector(su) != 0 && std::fabs(delta) < 0.01);
      }
      // The same for the v derivative, with the step taken in s instead.
      if (MathIsSmallVector(sv) != 0) {
        double delta = s <= 0.5 ? 1e-12 : -1e-12;
        do {
          delta *= 10.0;
          MathEvalPolynomialPatch(nu, nv, x, y, z, s + delta, t, nullptr, nullptr, sv, nullptr, nullptr, nullptr);
        } while (MathIsSmallVector(sv) != 0 && std::fabs(delta) < 0.01);
      }
      double normal[3];
      MathComputeCrossProduct(su, sv, normal);
      MathNormalizeComponents(normal[0], normal[1], normal[2]);
      double* out = grid.data() + 3 * (std::size_t(i) * nv + j);
      for (int k = 0; k < 3; ++k) out[k] = p[k] + distance * normal[k];
    }
  }
  return MathInterpolateGridPatch(nu, nv, grid.data(), coefficients);
}

int MathFitQuinticToSamples(const double* samples, double* coefficients, int m) {
  if (m < 0) return -1;
  double matrix[6][6];
  double* rows[6];
  std::vector<double> rhs;
  try {
    // m = 0 still gets one column, so the row pointers below have storage to point into; the
    // solver then has no right-hand side to work on.
    rhs.assign(std::size_t(6) * (m > 0 ? m : 1), 0.0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  double* rhsRows[6];
  for (int i = 0; i < 6; ++i) {
    // The six samples of a column are taken at 0, 0.2, 0.4, 0.6, 0.8 and 1, as many as a quintic
    // has coefficients, so the curve passes through them instead of averaging.
    const double s = i / 5.0;
    double power = 1.0;
    for (int k = 0; k < 6; ++k) {
      matrix[i][k] = power;
      power *= s;
    }
    rows[i] = matrix[i];
    rhsRows[i] = rhs.data() + std::size_t(i) * (m > 0 ? m : 1);
    for (int j = 0; j < m; ++j) rhsRows[i][j] = samples[std::size_t(i) * m + j];
  }
  MathSolveLinearSystem(rows, 6, rhsRows, m);
  for (int j = 0; j < m; ++j) {
    // Samples come as six rows of m values; coefficients leave as m groups of six, ready for
    // MathEvalQuintic.
    for (int k = 0; k < 6; ++k) coefficients[6 * std::size_t(j) + k] = rhsRows[k][j];
  }
  return 0;
}

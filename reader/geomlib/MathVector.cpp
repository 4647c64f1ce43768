/*
 * Computes angles, distances, projections, quotient derivatives, matrix inverses and simple
 * geometric tests on plain arrays of doubles. The functions keep no state between calls and write
 * into storage the caller provides, so they can be called in any order. Length and Dot carry the
 * angle and line functions, while the cross product carries the handedness and collinearity tests.
 * Divisors such as the step h, the denominator g or the squared length of a line direction are not
 * tested, so they must be non-zero on entry.
 */
#include "reader/geomlib/MathVector.h"

#include <cmath>
#include <cstring>

namespace {

double Length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

constexpr int kMaxInvertOrder = 40;

}  // namespace

double MathComputeVectorAngle(const double a[3], const double b[3], double* lengthA, double* lengthB) {
  const double la = Length(a);
  const double lb = Length(b);
  if (lengthA != nullptr) *lengthA = la;
  if (lengthB != nullptr) *lengthB = lb;
  if (la == 0.0 || lb == 0.0) return 0.0;
  const double d = ((a[0] / la) * (b[0] / lb) + 0.0 + (a[1] / la) * (b[1] / lb)) + (a[2] / la) * (b[2] / lb);
  // Rounding can push the cosine of parallel vectors slightly past 1 or -1, where acos would give
  // a NaN, so both ends are answered directly.
  if (d >= 1.0) return 0.0;
  if (d <= -1.0) return M_PI;
  return std::acos(d);
}

double MathComputeVectorAngleFromDot(const double a[3], const double b[3], double* lengthA, double* lengthB) {
  const double la = Length(a);
  const double lb = Length(b);
  if (lengthA != nullptr) *lengthA = la;
  if (lengthB != nullptr) *lengthB = lb;
  const double e = Dot(a, b);
  // The tiny addend keeps the division below defined when a length is zero. The dot product is
  // then 0 and the result acos(0), pi/2, where MathComputeVectorAngle gives 0. For lengths near 1
  // it vanishes in rounding.
  const double g = la * lb + 1e-100;
  if (std::fabs(e) > g) return e >= 0.0 ? 0.0 : M_PI;
  return std::acos(e / g);
}

int MathIsRightHanded(const double a[3], const double b[3], const double c[3]) {
  double n[3];
  MathComputeCrossProduct(a, b, n);
  const double d = n[0] * c[0] + n[1] * c[1] + n[2] * c[2];
  return d < 0.0 ? 0 : 1;  // a NaN compares false
}

int MathIsSmallVector(const double v[3]) { return MathIsNullVector(v, 1e-6); }

int MathIsNullVector(const double v[3], double tolerance) {
  return std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]) < tolerance ? 1 : 0;
}

int MathNormalizeComponents(double& x, double& y, double& z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length < 1e-11) return -1;
  x /= length;
  y /= length;
  z /= length;
  return 0;
}

double MathComputeDistance(int n, const double* a, const double* b) {
  if (n <= 0) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += (b[i] - a[i]) * (b[i] - a[i]);
  return std::sqrt(sum);
}

double MathComputePointLineDistance(const double p[3], const double a[3], const double b[3]) {
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double w[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  // Position of the foot along the line, 0 at a and 1 at b. It is not clamped, so the foot may lie
  // outside the segment.
  const double s = Dot(w, u) / Dot(u, u);
  const double f[3] = {a[0] + s * u[0], a[1] + s * u[1], a[2] + s * u[2]};
  return MathComputeDistance(3, f, p);
}

int MathProjectPointOnLine(const double p[3], const double o[3], const double d[3], double q[3]) {
  const double w[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
  // Dividing by d . d lets d have any non-zero length: with o = 0, d = (2, 0, 0) and p = (3, 1,
  // 0), s = 6 / 4 = 1.5 and q = (3, 0, 0).
  const double s = Dot(w, d) / Dot(d, d);
  for (int i = 0; i < 3; ++i) q[i] = o[i] + s * d[i];
  return 0;
}

void MathComputeQuotientDerivatives(double f, double f1, double f2, double g, double g1, double g2, double* q,
                                    double* q1, double* q2) {
  const double g2nd = g * g;
  if (q != nullptr) *q = f / g;
  if (q1 != nullptr) *q1 = (f1 * g - f * g1) / g2nd;
  // Second derivative of the quotient. For f = x * x and g = x at x = 2 the terms are (4 - 8 - 0)
  // / 4 = -1 and 2 * 4 / 8 = 1, together 0, as expected for x.
  if (q2 != nullptr) *q2 = (f2 * g - 2.0 * f1 * g1 - f * g2) / g2nd + 2.0 * f * g1 * g1 / (g2nd * g);
}

// Gauss-Jordan inversion by exchange steps in a copy of the input. Output is written after the
// last step, so it may be the input array, and a result of 5 leaves it unchanged.
int MathInvertMatrix(int n, const double* input, double* output) {
  // The work matrix holds 40 x 40 values: a larger order would overrun it.
  if (n <= 0 || n > kMaxInvertOrder) return 5;
  double work[kMaxInvertOrder][kMaxInvertOrder];
  bool used[kMaxInvertOrder] = {};
  int pivotColumn[kMaxInvertOrder];
  for (int r = 0; r < n; ++r) std::memcpy(work[r], input + std::size_t(r) * n, sizeof(double) * std::size_t(n));
  for (int r = 0; r < n; ++r) {
    int p = -1;
    double best = 0.0;
    for (int c = 0; c < n; ++c) {
      if (!used[c] && std::fabs(work[r][c]) > best) {
        best = std::fabs(work[r][c]);
        p = c;
      }
    }
    // The row has no non-zero entry left in an unused column, so the matrix is singular. The test
    // is against exact zero; a nearly singular matrix passes.
    if (p < 0) return 5;
    // Gauss-Jordan exchange step on (r, p).
    const double inverse = 1.0 / work[r][p];
    for (int c = 0; c < n; ++c) {
      if (c != p) work[r][c] *= inverse;
    }
    for (int i = 0; i < n; ++i) {
      if (i == r) continue;
      const double factor = work[i][p];
      if (factor == 0.0) continue;
      // Row r must already be scaled here, and column p is left out because it receives its own
      // value once the row is done.
      for (int c = 0; c < n; ++c) {
        if (c != p) work[i][c] -= factor * work[r][c];
      }
      work[i][p] = -factor * inverse;
    }
    work[r][p] = inverse;
    used[p] = true;
    pivotColumn[r] = p;
  }
  // Row r of the exchanged matrix belongs to variable pivotColumn[r]: put rows
  // and columns back.
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) output[std::size_t(pivotColumn[r]) * n + c] = 0.0;
  }
  for (int r = 0; r < n; ++r) {
    // Undoes the pivot choice. For rows (0, 2) and (1, 0) the pivot columns are 1 and 0, and the
    // output rows become (0, 1) and (0.5, 0).
    for (int c = 0; c < n; ++c) output[std::size_t(pivotColumn[r]) * n + c] = work[r][pivotColumn[c]];
  }
  return 0;
}

double MathComputeAsinh(double x) { return std::log(std::sqrt(x * x + 1.0) + x); }

double MathComputeAtanh(double x) { return 0.5 * std::log((1.0 + x) / (1.0 - x)); }

int MathComputeCrossProduct(const double a[3], const double b[3], double c[3]) {
  // The products go to locals first, so c may be the same array as a or b.
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  c[0] = x;
  c[1] = y;
  c[2] = z;
  return 0;
}

int MathFivePointDerivative(double h, const double fm2[3], const double fm1[3], const double fp1[3],
                            const double fp2[3], double d[3]) {
  const double scale = 1.0 / (12.0 * h);
  for (int i = 0; i < 3; ++i) d[i] = (fm2[i] - 8.0 * fm1[i] + 8.0 * fp1[i] - fp2[i]) * scale;
  return 0;
}

double MathFivePointDerivativeScalar(double h, double fm2, double fm1, double fp1, double fp2) {
  return (fm2 - 8.0 * fm1 + 8.0 * fp1 - fp2) / (12.0 * h);
}

int MathArePointsCollinear(int n, const double* points, int dim) {
  // Fewer than two points cannot name a last one: collinear before any read.
  if (n < 2) return 1;
  const double* p0 = points;
  const double* last = points + std::size_t(n - 1) * dim;
  const double* middle = points + std::size_t(n / 2) * dim;
  double dir[3] = {0.0, 0.0, 0.0};
  const int used = dim < 3 ? dim : 3;
  double sumA = 0.0, sumB = 0.0;
  for (int i = 0; i < used; ++i) {
    sumA += std::fabs(last[i] - p0[i]);
    sumB += std::fabs(middle[i] - p0[i]);
  }
  // The direction is taken towards the farther of the middle and last points. For (0, 0), (4, 0),
  // (0, 0) the last point coincides with the first, and the middle one gives the direction.
  const double* to = sumB > sumA ? middle : last;
  double length = 0.0;
  for (int i = 0; i < dim; ++i) length += (to[i] - p0[i]) * (to[i] - p0[i]);
  length = std::sqrt(length);
  if (length < 1e-16) return 0;
  for (int i = 0; i < used; ++i) dir[i] = (to[i] - p0[i]) / length;
  for (int k = 1; k < n; ++k) {
    const double* p = points + std::size_t(k) * dim;
    double q[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < used; ++i) q[i] = p[i] - p0[i];
    // As dir has unit length, the cross product measures how far the point is off the line, in the
    // units of the coordinates. The tolerance is 1e-4 for three coordinates and 1e-8 otherwise.
    if (dim == 3) {
      double c[3];
      MathComputeCrossProduct(q, dir, c);
      if (std::fabs(c[0]) + std::fabs(c[1]) + std::fabs(c[2]) > 1e-4) return 0;
    } else if (std::fabs(q[0] * dir[1] - q[1] * dir[0]) > 1e-8) {
      return 0;
    }
  }
  return 1;
}

/*
 * Holds a 4x4 matrix in row-major order and applies it to column vectors, so the translation sits
 * in the fourth column. Set, Multiply and SetProduct change the object, while the transform
 * methods overwrite the caller's vector. Inverse and Transpose write to a separate output.
 */
#include "reader/geometry/CC5Matrix44.h"

#include <cmath>
#include <cstring>

// Starts as identity. The constructors that take three rows or columns delegate here and rely on
// it for the last row, 0 0 0 1.
CC5Matrix44::CC5Matrix44() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}

CC5Matrix44::CC5Matrix44(const double v[16]) { Set(v); }

CC5Matrix44::CC5Matrix44(const float v[16]) {
  // Widens element by element, since a memcpy would misread floats as doubles. Index 7 lands in
  // m[1][3].
  for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = static_cast<double>(v[k]);
}

CC5Matrix44::CC5Matrix44(const double r0[3], const double r1[3], const double r2[3], const double t[3]) : CC5Matrix44() {
  const double* rows[3] = {r0, r1, r2};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m[r][c] = rows[r][c];
    m[r][3] = t[r];
  }
}

// Takes the vectors as columns, where the previous constructor takes rows. The unused int is what
// tells the two signatures apart.
CC5Matrix44::CC5Matrix44(const double a[3], const double b[3], const double c[3], const double t[3], int)
    : CC5Matrix44() {
  for (int r = 0; r < 3; ++r) {
    m[r][0] = a[r];
    m[r][1] = b[r];
    m[r][2] = c[r];
    m[r][3] = t[r];
  }
}

CC5Matrix44::CC5Matrix44(double m00, double m01, double m02, double m03, double m10, double m11, double m12, double m13,
                         double m20, double m21, double m22, double m23)
    : CC5Matrix44() {
  const double v[12] = {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23};
  for (int k = 0; k < 12; ++k) m[k / 4][k % 4] = v[k];
}

void CC5Matrix44::CopyTo(double out[16]) const { std::memcpy(out, m, sizeof m); }

void CC5Matrix44::Set(const double v[16]) { std::memcpy(m, v, sizeof m); }

int CC5Matrix44::IsEqual(const CC5Matrix44& b) const {
  double total = 0.0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) total += std::fabs(m[r][c] - b.m[r][c]);
  // The limit applies to the sum of differences: 16 entries each off by 1e-7 total 1.6e-6 and
  // count as unequal.
  return total < 1e-6 ? 1 : 0;
}

// Computes this * b, so b acts first on a vector. The temporary lets b be this same object.
void CC5Matrix44::Multiply(const CC5Matrix44& b) {
  double t[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += m[r][k] * b.m[k][c];
      t[r][c] = s;
    }
  std::memcpy(m, t, sizeof m);
}

void CC5Matrix44::SetProduct(const double a[16], const CC5Matrix44& b) {
  // Overwrites this matrix before b is read, so b must be a different object.
  Set(a);
  Multiply(b);
}

double CC5Matrix44::Minor2(int r1, int r2, int c1, int c2) const {
  return m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
}

double CC5Matrix44::Minor3(int r1, int r2, int r3, int c1, int c2, int c3) const {
  // Expands along row r3, the third row, which gives the signs + - +.
  return m[r3][c1] * Minor2(r1, r2, c2, c3) - m[r3][c2] * Minor2(r1, r2, c1, c3) + m[r3][c3] * Minor2(r1, r2, c1, c2);
}

double CC5Matrix44::Determinant() const {
  return m[0][0] * Minor3(1, 2, 3, 1, 2, 3) - m[0][1] * Minor3(1, 2, 3, 0, 2, 3) + m[0][2] * Minor3(1, 2, 3, 0, 1, 3) -
         m[0][3] * Minor3(1, 2, 3, 0, 1, 2);
}

// Gauss-Jordan elimination with full pivoting, done in a copy so that out may be this matrix.
CC5Matrix44& CC5Matrix44::Inverse(CC5Matrix44& out) const {
  double a[4][4];
  std::memcpy(a, m, sizeof a);
  int used[4] = {0, 0, 0, 0};
  int rows[4] = {0, 0, 0, 0};
  int columns[4] = {0, 0, 0, 0};
  for (int pass = 0; pass < 4; ++pass) {
    double largest = 0.0;
    int pr = 0, pc = 0;
    for (int j = 0; j < 4; ++j) {
      if (used[j] == 1) continue;
      for (int k = 0; k < 4; ++k) {
        if (used[k] != 0) continue;
        // Accepting equality lets a zero entry in an unused row and column be chosen, so a
        // singular matrix reaches the zero test below instead of falling back on index 0.
        if (std::fabs(a[j][k]) >= largest) {
          largest = std::fabs(a[j][k]);
          pr = j;
          pc = k;
        }
      }
    }
    ++used[pc];
    // Moves the pivot onto the diagonal, so that one used[] index covers both its row and its
    // column.
    if (pr != pc)
      for (int c = 0; c < 4; ++c) {
        const double t = a[pr][c];
        a[pr][c] = a[pc][c];
        a[pc][c] = t;
      }
    rows[pass] = pr;
    columns[pass] = pc;
    // The largest remaining entry is zero, so the matrix is singular; out receives the partly
    // reduced array, not an inverse.
    if (a[pc][pc] == 0.0) {
      out.Set(&a[0][0]);
      return out;
    }
    const double pivot = a[pc][pc];
    // The inverse grows in the same array: a pivot of 4 becomes 1, then 0.25 after the division.
    a[pc][pc] = 1.0;
    for (int c = 0; c < 4; ++c) a[pc][c] /= pivot;
    for (int r = 0; r < 4; ++r) {
      if (r == pc) continue;
      const double f = a[r][pc];
      a[r][pc] = 0.0;
      for (int c = 0; c < 4; ++c) a[r][c] -= a[pc][c] * f;
    }
  }
  // Row swaps made on the matrix are undone as column swaps on the inverse, last one first.
  for (int pass = 3; pass >= 0; --pass) {
    if (rows[pass] == columns[pass]) continue;
    for (int r = 0; r < 4; ++r) {
      const double t = a[r][rows[pass]];
      a[r][rows[pass]] = a[r][columns[pass]];
      a[r][columns[pass]] = t;
    }
  }
  out.Set(&a[0][0]);
  return out;
}

double* CC5Matrix44::Transpose(double out[16]) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[4 * c + r] = m[r][c];
  return out;
}

void CC5Matrix44::TransformDirection(double v[3]) const {
  double t[3];
  for (int r = 0; r < 3; ++r) t[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
  for (int r = 0; r < 3; ++r) v[r] = t[r];
}

void CC5Matrix44::TransformDirectionNormalized(double v[3]) const {
  TransformDirection(v);
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A vector shorter than 1e-8 stays transformed but unscaled, avoiding a division by almost zero.
  if (length >= 1e-8)
    for (int r = 0; r < 3; ++r) v[r] /= length;
}

void CC5Matrix44::TransformPoint(double p[3]) const {
  double t[4];
  for (int r = 0; r < 4; ++r) t[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3];
  // With a last row of 0 0 0 1 the divisor is 1; with 0 0 0 2 the coordinates are halved.
  const bool divide = std::fabs(t[3]) > 1e-8;
  for (int r = 0; r < 3; ++r) p[r] = divide ? t[r] / t[3] : t[r];
}

void CC5Matrix44::TransformVector4(double v[4]) const {
  double t[4];
  for (int r = 0; r < 4; ++r) t[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2] + m[r][3] * v[3];
  for (int r = 0; r < 4; ++r) v[r] = t[r];
}

void CC5Matrix44::Translate(double p[3]) const {
  // Adds the fourth column only; rotation and scale are ignored.
  for (int r = 0; r < 3; ++r) p[r] += m[r][3];
}

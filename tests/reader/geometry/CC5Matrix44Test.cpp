// The 4x4 transformation matrix: constructors, comparison at 1e-6 in total,
// products, determinant, the Gauss-Jordan inverse (with the partly reduced
// copy of a singular matrix), transpose and the point and direction maps.
#include <gtest/gtest.h>

#include "reader/geometry/CC5Matrix44.h"

namespace {

// The tolerance is absolute, and the default of 1e-15 lets through only rounding of a few units in
// the last place near 1. A tol of 0 demands the exact value.
void ExpectPoint(const double* p, double x, double y, double z, double tol = 1e-15) {
  EXPECT_NEAR(p[0], x, tol);
  EXPECT_NEAR(p[1], y, tol);
  EXPECT_NEAR(p[2], z, tol);
}

TEST(CC5Matrix44, FrameExample) {
  // The axes are a quarter turn about Z, so the point (1, 0, 0) turns to (0, 1, 0) and then moves
  // by O to (1, 3, 3).
  const double X[3] = {0, 1, 0}, Y[3] = {-1, 0, 0}, Z[3] = {0, 0, 1}, O[3] = {1, 2, 3};
  const CC5Matrix44 frame(X, Y, Z, O, 0);
  double p[3] = {1, 0, 0};
  frame.TransformPoint(p);
  ExpectPoint(p, 1, 3, 3);
  EXPECT_DOUBLE_EQ(frame.Determinant(), 1.0);
  EXPECT_EQ(frame.IsMirror(), 0);
  // Columns hold the axes, column 3 the origin; row 3 is (0, 0, 0, 1).
  const double want[16] = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
  double got[16];
  frame.CopyTo(got);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(got[k], want[k]) << k;
  // A direction takes the rotation alone: the same (1, 0, 0) ends at (0, 1, 0), without the
  // origin. Translate is the other half and adds just the origin.
  double d[3] = {1, 0, 0};
  frame.TransformDirection(d);
  ExpectPoint(d, 0, 1, 0);
  double q[3] = {0, 0, 0};
  frame.Translate(q);
  ExpectPoint(q, 1, 2, 3);
}

TEST(CC5Matrix44, Constructors) {
  const double r0[3] = {1, 2, 3}, r1[3] = {4, 5, 6}, r2[3] = {7, 8, 9}, t[3] = {10, 11, 12};
  const CC5Matrix44 rows(r0, r1, r2, t);
  // The twelve numbers run row by row, so each fourth one (10, 11, 12) is a translation part; row
  // 3 is not passed and comes out as (0, 0, 0, 1).
  const CC5Matrix44 twelve(1, 2, 3, 10, 4, 5, 6, 11, 7, 8, 9, 12);
  const double v[16] = {1, 2, 3, 10, 4, 5, 6, 11, 7, 8, 9, 12, 0, 0, 0, 1};
  const float f[16] = {1, 2, 3, 10, 4, 5, 6, 11, 7, 8, 9, 12, 0, 0, 0, 1};
  EXPECT_EQ(rows.IsEqual(twelve), 1);
  EXPECT_EQ(rows.IsEqual(CC5Matrix44(v)), 1);
  EXPECT_EQ(rows.IsEqual(CC5Matrix44(f)), 1);
  EXPECT_EQ(rows.Element(1, 3), 11.0);
  EXPECT_EQ(rows.Element(3, 3), 1.0);
  const CC5Matrix44 identity;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(identity.Element(r, c), r == c ? 1.0 : 0.0);
}

TEST(CC5Matrix44, EqualWithinOneMillionthInTotal) {
  // The differences are summed over the cells and the bound is strict: one cell at 1e-6 already
  // differs, four at 2.4e-7 total 9.6e-7 and are equal, four at 2.6e-7 total 1.04e-6 and are not.
  const struct {
    double delta;
    int cells;
    int equal;
  } cases[] = {{1e-7, 1, 1}, {1e-6, 1, 0}, {2.4e-7, 4, 1}, {2.6e-7, 4, 0}, {0.0, 16, 1}};
  for (const auto& k : cases) {
    // Off-diagonal cells first, where the sum is exact.
    static const int kOrder[16] = {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 0, 5, 10, 15};
    CC5Matrix44 m;
    for (int c = 0; c < k.cells; ++c) m.Element(kOrder[c] / 4, kOrder[c] % 4) += k.delta;
    EXPECT_EQ(CC5Matrix44().IsEqual(m), k.equal) << k.delta << " x" << k.cells;
    EXPECT_EQ(CC5Matrix44().IsDifferent(m), 1 - k.equal);
  }
}

TEST(CC5Matrix44, ProductsDeterminantTranspose) {
  const CC5Matrix44 a(1, 2, 0, 1, 0, 1, 0, 2, 3, 0, 1, 3);
  const CC5Matrix44 b(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0);
  CC5Matrix44 ab = a;
  // Multiply puts its argument on the right: b = diag(2, 3, 4) scales the columns of a and leaves
  // its translation (1, 2, 3). The opposite order would scale the rows and give the translation
  // (2, 6, 12).
  ab.Multiply(b);
  const CC5Matrix44 want(2, 6, 0, 1, 0, 3, 0, 2, 6, 0, 4, 3);
  EXPECT_EQ(ab.IsEqual(want), 1);
  double av[16];
  a.CopyTo(av);
  CC5Matrix44 p;
  // SetProduct takes the left factor as 16 raw doubles in row order, the layout CopyTo writes.
  p.SetProduct(av, b);
  EXPECT_EQ(p.IsEqual(want), 1);
  // Row 3 is (0, 0, 0, 1): the determinant of rows (1 2 0), (0 1 0), (3 0 1), 1.
  EXPECT_DOUBLE_EQ(a.Determinant(), 1.0);
  EXPECT_DOUBLE_EQ(b.Determinant(), 24.0);
  EXPECT_DOUBLE_EQ(a.Minor2(0, 1, 0, 1), 1.0);
  EXPECT_DOUBLE_EQ(a.Minor3(0, 1, 2, 0, 1, 2), 1.0);
  const CC5Matrix44 mirror(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0);
  EXPECT_EQ(mirror.IsMirror(), 1);
  double t[16];
  a.Transpose(t);
  // Entry 4r + c of the output is cell (c, r) of a: t[4] is a(0, 1) = 2, and t[12] is the X
  // translation a(0, 3) = 1, now in row 3.
  EXPECT_EQ(t[1], 0.0);
  EXPECT_EQ(t[4], 2.0);
  EXPECT_EQ(t[12], 1.0);
  EXPECT_EQ(t[3], 0.0);
}

TEST(CC5Matrix44, InverseOfARegularMatrix) {
  // The upper 3x3 block has determinant 2 * 12 - 1 * (-1) = 25, so the matrix is far from
  // singular.
  const CC5Matrix44 a(2, 1, 0, 1, 0, 3, 1, -2, 1, 0, 4, 5);
  CC5Matrix44 inverse;
  EXPECT_EQ(&a.Inverse(inverse), &inverse);
  CC5Matrix44 product = a;
  product.Multiply(inverse);
  EXPECT_EQ(product.IsEqual(CC5Matrix44()), 1);
}

// diag(2, 2, 2, 0): the passes pivot on (2, 2), (1, 1) and (0, 0), each
// replaced by 1/2, then find the zero at (3, 3) and hand back the copy so far.
TEST(CC5Matrix44, SingularInverseGivesThePartlyReducedCopy) {
  const CC5Matrix44 a(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0);
  CC5Matrix44 b = a;
  // The constructor sets cell (3, 3) to 1, so it has to be cleared here to make the matrix
  // singular.
  b.Element(3, 3) = 0.0;
  CC5Matrix44 out;
  b.Inverse(out);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(out.Element(r, c), r == c && r < 3 ? 0.5 : 0.0) << r << c;
  // A zero row too.
  CC5Matrix44 z;
  for (int c = 0; c < 4; ++c) z.Element(1, c) = 0.0;
  CC5Matrix44 zi;
  z.Inverse(zi);
  CC5Matrix44 check = z;
  // With row 1 of z all zero, row 1 of the product is zero whatever Inverse left in zi, so the
  // product cannot be the identity.
  check.Multiply(zi);
  EXPECT_EQ(check.IsEqual(CC5Matrix44()), 0);
}

TEST(CC5Matrix44, PointsDirectionsAndVectors) {
  // Row 3 (0, 0, 0, 0): W = 0 leaves X, Y, Z undivided.
  double v[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 0};
  const CC5Matrix44 flat(v);
  double p[3] = {1, 1, 1};
  flat.TransformPoint(p);
  ExpectPoint(p, 2, 3, 4);
  // Now W = 2, and TransformPoint divides (2, 3, 4) by it.
  v[15] = 2.0;
  const CC5Matrix44 half(v);
  double q[3] = {1, 1, 1};
  half.TransformPoint(q);
  ExpectPoint(q, 1, 1.5, 2);
  double w[4] = {1, 1, 1, 1};
  // The four-component map keeps W as a result and does not divide: X stays 2 beside W = 2.
  half.TransformVector4(w);
  EXPECT_EQ(w[0], 2.0);
  EXPECT_EQ(w[3], 2.0);
  // (1, 1, 0) maps to (3, 4, 0), whose length 5 gives (0.6, 0.8, 0).
  const CC5Matrix44 scale(3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0);
  double d[3] = {1, 1, 0};
  scale.TransformDirectionNormalized(d);
  ExpectPoint(d, 0.6, 0.8, 0);
  // A result shorter than 1e-8 stays as it is.
  double tiny[3] = {0, 0, 1};
  // The third column is zero, so the result has length 0 and a division by it would give NaN.
  scale.TransformDirectionNormalized(tiny);
  ExpectPoint(tiny, 0, 0, 0);
  const CC5Matrix44 small(1e-9, 0, 0, 0, 0, 1e-9, 0, 0, 0, 0, 1e-9, 0);
  double s[3] = {1, 0, 0};
  small.TransformDirectionNormalized(s);
  ExpectPoint(s, 1e-9, 0, 0, 0);
}

}  // namespace

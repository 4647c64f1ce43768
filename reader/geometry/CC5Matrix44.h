// A homogeneous 4x4 transformation in double precision, row-major: a point
// (x, y, z) is the column (x, y, z, 1) and column 3 is the translation. The
// analytic surfaces map their local coordinates to model space with one.
#pragma once

class CC5Matrix44 {
public:
  // The identity.
  CC5Matrix44();
  // The sixteen values in row-major order.
  explicit CC5Matrix44(const double v[16]);
  explicit CC5Matrix44(const float v[16]);
  // Rows 0 to 2 with t[0], t[1], t[2] as their fourth elements.
  CC5Matrix44(const double r0[3], const double r1[3], const double r2[3], const double t[3]);
  // Columns 0 to 2 are a, b, c and column 3 is t: a local (x, y, z) maps to
  // t + x a + y b + z c. The last argument only tells this form apart.
  CC5Matrix44(const double a[3], const double b[3], const double c[3], const double t[3], int columns);
  // Rows 0 to 2 element by element.
  CC5Matrix44(double m00, double m01, double m02, double m03, double m10, double m11, double m12, double m13,
              double m20, double m21, double m22, double m23);

  // No range check: rows and columns 0 to 3.
  double& Element(int row, int column) { return m[row][column]; }
  double Element(int row, int column) const { return m[row][column]; }
  void CopyTo(double out[16]) const;
  void Set(const double v[16]);
  // 1 when the elements differ by less than 1e-6 in total.
  int IsEqual(const CC5Matrix44& b) const;
  int IsDifferent(const CC5Matrix44& b) const { return IsEqual(b) == 0 ? 1 : 0; }
  // this = this x b.
  void Multiply(const CC5Matrix44& b);
  // this = A x b with A built from the sixteen values.
  void SetProduct(const double a[16], const CC5Matrix44& b);
  double Minor2(int r1, int r2, int c1, int c2) const;
  // The 3x3 determinant of those rows and columns, expanded along row r3.
  double Minor3(int r1, int r2, int r3, int c1, int c2, int c3) const;
  double Determinant() const;
  int IsMirror() const { return Determinant() < 0.0 ? 1 : 0; }
  // Gauss-Jordan with full pivoting; a singular matrix gives the partly
  // reduced working copy. Returns out.
  CC5Matrix44& Inverse(CC5Matrix44& out) const;
  double* Transpose(double out[16]) const;
  // v = the upper-left 3x3 block times v.
  void TransformDirection(double v[3]) const;
  // The same, then divided by its length when that is at least 1e-8.
  void TransformDirectionNormalized(double v[3]) const;
  // M (x, y, z, 1), divided by W when |W| > 1e-8.
  void TransformPoint(double p[3]) const;
  void TransformVector4(double v[4]) const;
  // p + the translation column.
  void Translate(double p[3]) const;

private:
  double m[4][4];
};

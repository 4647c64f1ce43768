// Small functions on 3-vectors and points (arrays of three doubles): angles,
// handedness, small and null tests, normalisation, distances, projection, the
// cross product, the derivatives of a quotient, matrix inversion, inverse
// hyperbolic functions, five-point derivatives and a collinearity test.
#pragma once

// Angle between a and b in [0, pi]; the lengths go to the outputs given (null:
// not wanted). A zero vector gives 0.
double MathComputeVectorAngle(const double a[3], const double b[3], double* lengthA, double* lengthB);
// The same through the plain dot product over the product of the lengths.
double MathComputeVectorAngleFromDot(const double a[3], const double b[3], double* lengthA, double* lengthB);
// 1 when (a x b) . c >= 0 (a NaN counts as right-handed), else 0.
int MathIsRightHanded(const double a[3], const double b[3], const double c[3]);
// 1 when |x| + |y| + |z| < 1e-6, else 0.
int MathIsSmallVector(const double v[3]);
// 1 when |x| + |y| + |z| < tolerance, else 0.
int MathIsNullVector(const double v[3], double tolerance);
// 0 and the components divided by the length; -1 and nothing changed for a
// length below 1e-11.
int MathNormalizeComponents(double& x, double& y, double& z);
// Euclidean distance of two points of n coordinates; 0 for n <= 0.
double MathComputeDistance(int n, const double* a, const double* b);
// Distance from p to the line through a and b (a != b).
double MathComputePointLineDistance(const double p[3], const double a[3], const double b[3]);
// q, the foot of the perpendicular from p on the line o + s d (d not zero); 0.
int MathProjectPointOnLine(const double p[3], const double o[3], const double d[3], double q[3]);
// Value, first and second derivative of f / g.
void MathComputeQuotientDerivatives(double f, double f1, double f2, double g, double g1, double g2, double* q,
                                    double* q1, double* q2);
// Inverse of an n x n matrix (row after row): 0; 5 for a singular matrix and
// for n outside 1..40.
int MathInvertMatrix(int n, const double* input, double* output);

double MathComputeAsinh(double x);
double MathComputeAtanh(double x);
// c = a x b; 0.
int MathComputeCrossProduct(const double a[3], const double b[3], double c[3]);
// d = (f(x-2h) - 8 f(x-h) + 8 f(x+h) - f(x+2h)) / (12 h), per coordinate; 0.
int MathFivePointDerivative(double h, const double fm2[3], const double fm1[3], const double fp1[3],
                            const double fp2[3], double d[3]);
double MathFivePointDerivativeScalar(double h, double fm2, double fm1, double fp1, double fp2);
// 1 when the n points (dim doubles each, consecutive) lie on one line, else 0;
// fewer than 2 points are collinear.
int MathArePointsCollinear(int n, const double* points, int dim);

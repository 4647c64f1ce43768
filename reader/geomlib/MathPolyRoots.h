// Roots of polynomials with complex coefficients of any degree: zero roots
// split off, Muller's method on the deflated polynomial, Newton polish on the
// undeflated one, then the linear or quadratic formula for the last roots.
// Also the complex arithmetic the finder is built on. Coefficients are lowest
// power first. The iteration state lives in each call: calls may overlap.
#pragma once

struct MathComplex {
  double re;
  double im;
};

MathComplex MathComplexMake(double re, double im);
MathComplex MathComplexConjugate(MathComplex z);
MathComplex MathComplexAdd(MathComplex a, MathComplex b);
MathComplex MathComplexSubtract(MathComplex a, MathComplex b);
// (x + re, im).
MathComplex MathComplexAddReal(double x, MathComplex z);
MathComplex MathComplexScale(double s, MathComplex z);
MathComplex MathComplexMultiply(MathComplex a, MathComplex b);
// Smith's method with floors: a divisor of modulus 0 gives a large finite
// quotient, (1, 0) / (0, 0) = (1e19, 0).
MathComplex MathComplexDivide(MathComplex a, MathComplex b);
// Modulus without intermediate overflow.
double MathComplexAbs(MathComplex z);
// Principal square root.
MathComplex MathComplexSqrt(MathComplex z);
double MathComplexArg(MathComplex z);

// Flag of the finder: 0 for real coefficients (conjugate pairs deflated
// together, near-real roots made real), 1 for complex ones.
inline constexpr unsigned char kMathRealCoefficients = 0;
inline constexpr unsigned char kMathComplexCoefficients = 1;

// All roots of c[0..*n] into roots (room for *n); work holds *n + 1 entries.
// 0 with *n the number of roots written (the degree once zero leading
// coefficients are dropped); 1 negative degree, 2 all coefficients 0, 3 only
// the constant non-zero (those leave *n and roots alone; a given degree of 0
// gives 0 with *n = 0). *err gets the largest relative error bound. The
// caller's c holds the scaled polynomial afterwards.
int MathFindComplexPolynomialRoots(MathComplex* c, MathComplex* work, int* n, MathComplex* roots, double* err,
                                   unsigned char flag);
// Reduced degree (non-zero roots) into *reduced, the degree without zero
// leading coefficients into *n, the zero roots at the top of roots; 0 to 3 as
// above.
int MathCheckComplexPolynomial(const MathComplex* c, int* reduced, int* n, MathComplex* roots);
// False when degree 1 or 2 was solved into roots, true otherwise.
bool MathSolveComplexLinearOrQuadratic(const MathComplex* c, int degree, MathComplex* roots);
void MathSolveComplexQuadratic(const MathComplex* c, MathComplex* roots);
// Divides c[0..n] by the modulus of c[n].
void MathScaleComplexPolynomial(MathComplex* c, int n);
MathComplex MathMullerFindRoot(const MathComplex* c, int degree);
MathComplex MathNewtonPolishRoot(const MathComplex* c, int degree, MathComplex start, double* err, unsigned char flag);
// Divides work[0..degree] by the root roots[degree - 1] (or by it and its
// conjugate, written to roots[degree - 2]); the number of roots taken out.
int MathDeflateRoot(MathComplex* work, int degree, MathComplex* roots, unsigned char flag);
// Horner's scheme; the derivative too when withDerivative (derivative may
// then not be null).
void MathEvalComplexPolynomial(const MathComplex* c, int degree, MathComplex* value, MathComplex* derivative,
                               MathComplex z, bool withDerivative);

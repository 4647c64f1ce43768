// Scalar polynomials in the power basis, c[0..n] lowest power first: Horner
// evaluation of a polynomial and of a quotient of two, the arithmetic that
// builds derivatives of quotients, and the range and extremum searches over
// an interval, which take the real roots of the derivative from both
// closed-form solver families. Results of the arithmetic are owned vectors.
#pragma once

#include <vector>

// p(t); 0 for a negative degree.
double MathEvalPolynomial(const double* c, int n, double t);
// num(t) / den(t) in one Horner pass; no guard against a zero denominator.
double MathEvalRationalPolynomial(const double* num, const double* den, int n, double t);

// Degree n - 1 and n coefficients (i + 1) c[i + 1]. 0; 0x80000001 when memory
// runs out. A negative degree stands for the zero polynomial (no entries).
int MathDifferentiatePolynomial(int n, const double* c, int* degree, std::vector<double>* out);
// The Cauchy product, degree m + n (-1 when either is the zero polynomial).
int MathMultiplyPolynomials(int m, const double* a, int n, const double* b, int* degree, std::vector<double>* out);
// a + b and a - b, degree max(m, n).
int MathAddPolynomials(int m, const double* a, int n, const double* b, int* degree, std::vector<double>* out);
int MathSubtractPolynomials(int m, const double* a, int n, const double* b, int* degree, std::vector<double>* out);

// Minimum and maximum of p over [a, b]: 0. A degree below 1 takes the
// values at a and b only.
int MathGetPolynomialRange(const double* c, int n, double a, double b, double* min, double* max);
// The same for num / den; 0, or 0x80000001 when the denominator vanishes at
// a point the search evaluates or memory runs out (min and max then hold what
// was found before).
int MathGetRationalPolynomialRange(const double* num, const double* den, int n, double a, double b, double* min,
                                   double* max);
// The real roots of p' strictly inside (a, b), in the solver's order, into
// out (sized to their number); the number. 0 for a degree below 1;
// 0x80000001 when memory runs out.
int MathFindPolynomialExtrema(const double* c, int n, double a, double b, std::vector<double>* out);
int MathFindRationalPolynomialExtrema(const double* num, const double* den, int n, double a, double b,
                                      std::vector<double>* out);

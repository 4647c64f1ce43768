// All roots of real polynomials of low degree in closed form (linear and
// quadratic formulas, Cardano with the trigonometric form, Ferrari through a
// resolvent cubic); other degrees go to the general complex root finder.
// Two families with the same interface: family A scales by the largest
// coefficient and drops a vanishing leading term, family B tests a normalised
// copy with its own thresholds and repeats a root in place of the lost one.
// Coefficients c[0..n] lowest power first; roots need room for n entries
// (real roots have an imaginary part of exactly 0); the result is the number
// of roots written.
#pragma once

#include "reader/geomlib/MathPolyRoots.h"

// Family A.
int MathSolvePolynomial(int n, const double* c, MathComplex* roots);
int MathSolveLinear(const double* c, MathComplex* roots);
int MathSolveQuadratic(const double* c, MathComplex* roots);
int MathSolveCubic(const double* c, MathComplex* roots);
int MathSolveQuartic(const double* c, MathComplex* roots);

// Family B.
int MathSolveNormalizedPolynomial(int n, const double* c, MathComplex* roots);
int MathSolveNormalizedLinear(const double* c, MathComplex* roots);
int MathSolveNormalizedQuadratic(const double* c, MathComplex* roots);
int MathSolveNormalizedCubic(const double* c, MathComplex* roots);
int MathSolveNormalizedQuartic(const double* c, MathComplex* roots);
// Divides c[0..n] in place by its largest absolute value and returns n; 0
// (array unchanged) when that value is below 1e-15.
int MathNormalizeCoefficients(int n, double* c);

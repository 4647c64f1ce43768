// Polynomials in the power basis: patches given by coefficient grids for x, y
// and z, quintics and quintic curves, with their derivatives; and the patch
// helpers built on them: grid interpolation, patch offset and the quintic fit
// through six samples. Each output may be null, and what is null is not
// computed.
#pragma once

// Patch of orders nu x nv; the coefficient of u^i v^j at j nu + i in X, Y
// and Z. 0.
int MathEvalPolynomialPatch(int nu, int nv, const double* x, const double* y, const double* z, double u, double v,
                            double p[3], double pu[3], double pv[3], double puu[3], double puv[3], double pvv[3]);
// The same for nu = nv = 6 (36 coefficients each), without allocation; 0.
int MathEvalQuinticPatch(const double* x, const double* y, const double* z, double u, double v, double p[3],
                         double pu[3], double pv[3], double puu[3], double puv[3], double pvv[3]);
// c[0] + c[1] t + ... + c[5] t^5 with its first and second derivatives; 0.
int MathEvalQuintic(const double c[6], double t, double* value, double* d1, double* d2);
// Three quintics at once; 0.
int MathEvalQuinticCurve(const double x[6], const double y[6], const double z[6], double t, double p[3], double d1[3],
                         double d2[3]);

// Coefficients (x block, y block, z block of nu nv each, index b nu + a) of
// the patch through a grid of nu x nv points (point i nv + j at i/(nu-1),
// j/(nv-1)): 0; -1 for orders below 2 or no memory.
int MathInterpolateGridPatch(int nu, int nv, const double* grid, double* coefficients);
// The patch at the given distance along the unit normal, as coefficients in
// the same layout: 0; -1 for orders below 2 or no memory.
int MathOffsetPolynomialPatch(double distance, int nu, int nv, const double* x, const double* y, const double* z,
                              double* coefficients);
// Quintic coefficients of m columns of 6 samples (row i at s = i/5): column j
// gives coefficients 6 j to 6 j + 5. 0; -1 when memory runs out.
int MathFitQuinticToSamples(const double* samples, double* coefficients, int m);

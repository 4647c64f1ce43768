// Hermite segment coefficients: the cubic through two points with their first
// derivatives and the quintic through two points with first and second
// derivatives, as polynomials in the normalised parameter (t - t0) / h, or
// (the local form) in t - t0.
#pragma once

// c0 = p0, c1 = h d0, c2 = 3 p1 - 3 p0 - 2 h d0 - h d1, c3 = 2 p0 - 2 p1 + h d0 + h d1; 0.
int MathComputeCubicHermiteCoefficients(double t0, double t1, double p0, double p1, double d0, double d1, double c[4]);
// Six coefficients with the end second derivatives a0, a1; 0.
int MathComputeQuinticHermiteCoefficients(double t0, double t1, double p0, double p1, double d0, double d1, double a0,
                                          double a1, double c[6]);
// The same with c_k divided by h^k (k = 1 to 5); 0.
int MathComputeQuinticHermiteLocalCoefficients(double t0, double t1, double p0, double p1, double d0, double d1,
                                               double a0, double a1, double c[6]);

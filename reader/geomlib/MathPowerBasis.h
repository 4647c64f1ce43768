// B-spline spans converted to polynomials in the power basis of the local
// parameter (the parameter minus the knot that opens the span): the basis
// functions of a span by the Cox-de Boor recursion on polynomials, then
// plain curves (x, y, z coefficients), rational curves (homogeneous X, Y, Z, W
// with the weight multiplied in) and surfaces, one span or all spans. Knot
// vectors are full; orders 1..29. Results are owned vectors; every function
// gives 0, or 0x80000001 for a refused request (order, span or segment out of
// range, no non-empty span) or memory that cannot be obtained.
#pragma once

#include <vector>

// Basis functions N(i0 .. s) of order k on span s, i0 = max(s - k + 1, 0),
// row r (k coefficients, increasing powers) for N(i0 + r); rows up to
// min(s + 1, n - 1) - 1. The knots are taken as given (shifted by the caller).
int MathComputeSpanBasisPolynomials(int n, const double* knots, int k, int s, std::vector<double>* table);
// k coefficients of span s: 3 doubles each (plain), 4 (rational, homogeneous).
int MathConvertCurveSpan(const double* poles, int n, const double* knots, int k, int s,
                         std::vector<double>* coefficients);
int MathConvertRationalCurveSpan(const double* poles, int n, const double* knots, int k, int s,
                                 std::vector<double>* coefficients);
// ku by kv coefficients of the span pair, entry (j, l) at (j * kv + l) * 3
// (4 for the rational form), multiplying (u - U[su])^j (v - V[sv])^l.
int MathConvertSurfaceSpan(const double* const* poles, int nU, const double* uKnots, int ku, int su, int nV,
                           const double* vKnots, int kv, int sv, std::vector<double>* coefficients);
int MathConvertRationalSurfaceSpan(const double* const* poles, int nU, const double* uKnots, int ku, int su, int nV,
                                   const double* vKnots, int kv, int sv, std::vector<double>* coefficients);
// The span holding t (the span search's), converted in powers of t - U[s].
int MathGetBSplineSegmentPolynomial(const double* poles, int n, const double* knots, int k, double t,
                                    std::vector<double>* coefficients);
int MathGetRationalBSplineSegmentPolynomial(const double* poles, int n, const double* knots, int k, double t,
                                            std::vector<double>* coefficients);
// Every non-empty span: *m spans, m + 1 breakpoints, span i's k coefficients
// (3 doubles each) at i * k * 3.
int MathConvertBSplineCurve(const double* poles, int n, const double* knots, int k, int* m,
                            std::vector<double>* breakpoints, std::vector<double>* coefficients);
// Every span pair: the grid holds mU rows of mV tables of ku * kv * 3 doubles.
int MathConvertBSplineSurface(const double* const* poles, int nU, const double* uKnots, int ku, int nV,
                              const double* vKnots, int kv, int* mU, std::vector<double>* uBreakpoints, int* mV,
                              std::vector<double>* vBreakpoints, std::vector<double>* grid);
// Segments firstU..lastU and firstV..lastV only (counted from 1), with the
// complete breakpoint arrays.
int MathConvertBSplineSurfacePart(const double* const* poles, int nU, const double* uKnots, int ku, int nV,
                                  const double* vKnots, int kv, int* mU, std::vector<double>* uBreakpoints, int* mV,
                                  std::vector<double>* vBreakpoints, int firstU, int lastU, int firstV, int lastV,
                                  std::vector<double>* grid);

// The conversions into a caller's buffer (k * 3 or k * 4, ku * kv * 3 or 4
// doubles), with the knots read as U[i] - shift: the same numbers as
// converting on a shifted copy, without the copy.
int MathConvertCurveSpanTo(const double* poles, int n, const double* knots, double shift, int k, int s, bool rational,
                           double* coefficients);
int MathConvertSurfaceSpanTo(const double* const* poles, int nU, const double* uKnots, double uShift, int ku, int su,
                             int nV, const double* vKnots, double vShift, int kv, int sv, bool rational,
                             double* coefficients);

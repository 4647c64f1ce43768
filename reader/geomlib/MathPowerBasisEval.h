// B-splines evaluated through the power basis of the span that holds the
// parameter: at one parameter (the span converted in a stack buffer), or at a
// list of parameters, where each span is converted once, when the first
// parameter in it needs it. Rational B-splines are evaluated in homogeneous
// coordinates and turned into the Euclidean point and derivatives by the
// quotient rule. Outputs may be null; curves write 3 doubles per P, D1, D2
// (per parameter in the list forms), surfaces 3 for P, 6 for D1 (Su, Sv) and
// 9 for D2 (Suu, Suv, Svv). Results: 0; -2 from the rational forms when no
// output is asked for; 0x80000001 for a refused request (order outside
// 1..29, no non-empty span, a parameter of a list in no span, a weight of
// zero where a point is formed) or memory that cannot be obtained.
#pragma once

// Segments in powers of the local parameter; k coefficients of 3 (plain) or
// 4 (homogeneous) doubles. Homogeneous outputs are 4 doubles per derivative
// (surfaces: D1 the u then the v partials, D2 the uu, uv, vv partials).
int MathEvalCurveSegment(int k, const double* coefficients, double t, double* P, double* D1, double* D2);
int MathEvalHomogeneousCurveSegment(int k, const double* coefficients, double t, double* P, double* D1, double* D2);
// ku by kv coefficients, entry (i, l) at (i * kv + l) * 3 (or 4): the u power
// i and the v power l.
int MathEvalSurfaceSegment(int ku, int kv, const double* coefficients, double u, double v, double* P, double* D1,
                           double* D2);
int MathEvalHomogeneousSurfaceSegment(int ku, int kv, const double* coefficients, double u, double v, double* P,
                                      double* D1, double* D2);
// Quotient rule; the inputs an output needs must be given. 0x80000001 for W = 0.
int MathHomogeneousToCurveDerivs(const double* P, const double* D1, const double* D2, double* outP, double* outD1,
                                 double* outD2);
int MathHomogeneousToSurfaceDerivs(const double* P, const double* D1, const double* D2, double* outP, double* outD1,
                                   double* outD2);

int MathEvalBSplineCurveBySegment(const double* poles, int n, const double* knots, int k, double t, double* P,
                                  double* D1, double* D2);
int MathEvalBSplineCurveAtParams(const double* poles, int n, const double* knots, int k, int count, const double* t,
                                 double* P, double* D1, double* D2);
int MathEvalBSplineSurfaceBySegment(const double* const* poles, int nU, const double* uKnots, int ku, int nV,
                                    const double* vKnots, int kv, double u, double v, double* P, double* D1,
                                    double* D2);
int MathEvalBSplineSurfaceAtParams(const double* const* poles, int nU, const double* uKnots, int ku, int nV,
                                   const double* vKnots, int kv, int count, const double* u, const double* v, double* P,
                                   double* D1, double* D2);
int MathEvalRationalBSplineCurveBySegment(const double* poles, int n, const double* knots, int k, double t, double* P,
                                          double* D1, double* D2);
int MathEvalRationalBSplineCurveAtParams(const double* poles, int n, const double* knots, int k, int count,
                                         const double* t, double* P, double* D1, double* D2);
int MathEvalRationalBSplineSurfaceBySegment(const double* const* poles, int nU, const double* uKnots, int ku, int nV,
                                            const double* vKnots, int kv, double u, double v, double* P, double* D1,
                                            double* D2);
int MathEvalRationalBSplineSurfaceAtParams(const double* const* poles, int nU, const double* uKnots, int ku, int nV,
                                           const double* vKnots, int kv, int count, const double* u, const double* v,
                                           double* P, double* D1, double* D2);

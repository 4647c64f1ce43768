// Plain and rational B-spline curves and surfaces evaluated with their
// derivatives from the derivatives of the basis functions (the triangular
// table of basis values and knot differences); rational ones through the
// quotient (Leibniz) rule on the basis functions. Knot vectors are full (each
// value repeated by its multiplicity, count = poles + order). Plain poles are
// (x, y, z); rational poles (x, y, z, w) with Euclidean coordinates and the
// weight. Surface poles are rows, one per u index, of poles over v. Work
// tables are sized from the order and live on the stack: an evaluation takes
// no heap memory (a surface of high orders asking for high derivatives
// excepted, whose product table may not fit the stack buffer).
//
// Refused with 0x80000001: an order outside 1..29, a derivative order outside
// 0..5, fewer knots than twice the order, no non-empty span among those the
// poles cover, a weight sum of zero.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

inline constexpr int kMathMaxOrder = 29;
inline constexpr int kMathMaxDerivative = 5;

struct MathBSplineCurveDesc {
  const double* poles;
  int knotCount;
  const double* knots;
  int order;
};

struct MathBSplineSurfaceDesc {
  const double* const* poles;
  int uKnotCount;
  const double* uKnots;
  int vKnotCount;
  int uOrder;
  const double* vKnots;
  int vOrder;
};

// Derivatives by k in u and l in v: (rows + 1) by (columns + 1) points of
// three doubles, zero-filled, entry (k, l) at Points[(k * (columns + 1) + l) * 3].
struct MathPointGrid {
  int rows = 0;
  int columns = 0;
  std::vector<double> points;
  double* At(int k, int l) { return points.data() + (static_cast<std::size_t>(k) * (columns + 1) + l) * 3; }
};
std::unique_ptr<MathPointGrid> MathAllocPointGrid(int rows, int columns);
void MathFreePointGrid(std::unique_ptr<MathPointGrid>* grid);

// Entry points: the outputs may each be null; the derivative order computed is
// 2 with D2, else 1 with D1, else 0. Curves: P, D1, D2 three doubles each; 0.
int MathEvalBSplineCurve(const double* poles, int knotCount, const double* knots, int order, double t, double* P,
                         double* D1, double* D2);
int MathEvalRationalBSplineCurve(const double* poles, int knotCount, const double* knots, int order, double t,
                                 double* P, double* D1, double* D2);
// Surfaces: P three doubles, D1 (Su, Sv) six, D2 (Suu, Suv, Svv) nine. 0; 1
// (plain) or -1 (rational) when scratch memory runs out, nothing written.
int MathEvalBSplineSurface(const double* const* poles, int uKnotCount, const double* uKnots, int uOrder,
                           int vKnotCount, const double* vKnots, int vOrder, double u, double v, double* P, double* D1,
                           double* D2);
int MathEvalRationalBSplineSurface(const double* const* poles, int uKnotCount, const double* uKnots, int uOrder,
                                   int vKnotCount, const double* vKnots, int vOrder, double u, double v, double* P,
                                   double* D1, double* D2);

// ck: d + 1 points, ck[k] the k-th derivative. 0.
int MathComputeBSplineCurveDerivs(const MathBSplineCurveDesc& curve, double t, int d, double* ck);
int MathComputeRationalBSplineCurveDerivs(const MathBSplineCurveDesc& curve, double t, int d, double* ck);
// grid: du + 1 rows of dv + 1 points (the layout of MathAllocPointGrid(du, dv)),
// entry (k, l) the derivative of order k in u and l in v. With triangular set
// and du = dv only the entries with k + l <= du are computed (and cleared).
// 0; 1 (plain) or -1 (rational) when scratch memory runs out.
int MathComputeBSplineSurfaceDerivs(const MathBSplineSurfaceDesc& surface, double u, double v, int triangular, int du,
                                    int dv, double* grid);
int MathComputeRationalBSplineSurfaceDerivs(const MathBSplineSurfaceDesc& surface, double u, double v, int triangular,
                                            int du, int dv, double* grid);

// Doubles the product table of MathComputeBSplineSurfaceBasisProducts holds.
std::size_t MathBasisProductTableSize(int uOrder, int vOrder, int du, int dv);
// table (k, l, i, j) at [((k * (dv + 1) + l) * uOrder + i) * vOrder + j]:
// Nu^(k)(su - p + i) Nv^(l)(sv - q + j), with the spans written to uSpan and
// vSpan. The rational form turns the products into the derivatives of the
// rational basis functions. 0.
int MathComputeBSplineSurfaceBasisProducts(const MathBSplineSurfaceDesc& surface, double u, double v, int triangular,
                                           int du, int dv, double* table, int* uSpan, int* vSpan);
int MathComputeRationalSurfaceBasisProducts(const MathBSplineSurfaceDesc& surface, double u, double v, int triangular,
                                            int du, int dv, double* table, int* uSpan, int* vSpan);

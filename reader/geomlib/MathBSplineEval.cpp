/*
 * Evaluates plain and rational B-spline curves and surfaces, with their derivatives, at one
 * parameter position. CoveredSpan first picks the knot span, BasisDerivs fills the basis functions
 * and their derivatives there, and CurveDerivs or SurfaceProducts goes on from that table. For
 * rational input the basis functions themselves are made rational, so the closing sum over the
 * poles has the same form for both kinds. SurfaceDerivs sums the product table that
 * SurfaceProducts built, and EvalCurve and EvalSurface copy the results into separate outputs. The
 * exported evaluators only fix the rational flag; the sole object shared between calls is the
 * constant binomial table.
 */
#include "reader/geomlib/MathBSplineEval.h"

#include <cstring>

#include "reader/geomlib/MathKnots.h"
#include "reader/geomlib/MathStatus.h"

namespace {

// One row more than the highest derivative order, since row 0 holds the function values.
constexpr int kRows = kMathMaxDerivative + 1;
// Product tables up to this many doubles stay on the stack (a bicubic asking
// for second derivatives needs 144).
constexpr std::size_t kStackProducts = 2048;

using DerivTable = double[kRows][kMathMaxOrder];

// The span whose poles s - p .. s exist and that is not empty: the span
// search's answer, moved into the range the poles cover (extrapolating the
// first or last piece of a vector that is not clamped); 0x80000001 for none.
int CoveredSpan(int n, const double* knots, int order, double t) {
  // With 2 * order knots there are at least as many poles as the order, so the range p .. last
  // holds one span or more. A cubic with 8 knots has order 4, p = 3 and last = 3: a single
  // candidate.
  if (order < 1 || order > kMathMaxOrder || knots == nullptr || n < 2 * order) return kMathInvalid;
  const int p = order - 1;
  const int last = n - order - 1;
  int s = MathFindKnotSpan(n, knots, t);
  // Below the range the walk goes forward, above it backward, so the nearest non-empty span is
  // used and its polynomial piece is extended to t.
  if (s < p) {
    s = p;
    while (s <= last && !(knots[s] < knots[s + 1])) ++s;
  } else if (s > last) {
    s = last;
    while (s >= p && !(knots[s] < knots[s + 1])) --s;
  }
  // This also refuses an empty span that the search returned inside the range. With non-decreasing
  // knots, each difference BasisDerivs divides by contains the chosen span, so a positive length
  // here keeps those divisors above zero.
  if (s < p || s > last || !(knots[s] < knots[s + 1])) return kMathInvalid;
  return s;
}

// Basis functions N(s-p .. s) and their derivatives up to d at t into
// ders[k][j]; rows above the degree are zero.
void BasisDerivs(const double* knots, int s, double t, int p, int d, DerivTable& ders) {
  // One array holds two tables: column j has the basis values of degree j on and above the
  // diagonal, and below it lie the knot differences they were divided by, which the derivatives
  // need again. Nothing is checked here; d, the order and the span must already be in range.
  double ndu[kMathMaxOrder][kMathMaxOrder];
  double left[kMathMaxOrder + 1];
  double right[kMathMaxOrder + 1];
  double a[2][kMathMaxOrder];
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    // Distances from t to the knots on either side of it. For p = 1, knots 0, 0, 1, 1, s = 1 and t
    // = 0.25 they are 0.25 and 0.75, and the two basis values come out as 0.75 and 0.25.
    left[j] = t - knots[s + 1 - j];
    right[j] = knots[s + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      ndu[j][r] = right[r + 1] + left[j - r];
      const double temp = ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;
      // The left share of the quotient belongs to the next function, so it is carried into the
      // next pass; what remains after the last pass is the function on the diagonal.
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  for (int k = 0; k <= d; ++k) {
    for (int j = 0; j <= p; ++j) ders[k][j] = 0.0;
  }
  for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
  // Stopping at the degree leaves the higher rows at zero and keeps pk from going negative.
  const int top = d < p ? d : p;
  for (int r = 0; r <= p; ++r) {
    // The two rows of a take turns: s1 holds the coefficients of order k - 1 and s2 receives those
    // of order k. They restart from the single coefficient 1 for each function r.
    int s1 = 0;
    int s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= top; ++k) {
      double value = 0.0;
      const int rk = r - k;
      const int pk = p - k;
      if (r >= k) {
        a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
        value = a[s2][0] * ndu[rk][pk];
      }
      // These bounds keep rk + j within 0 .. pk, the functions of degree pk that exist. The first
      // and last coefficients have only one predecessor and are handled by the two conditions
      // around the loop.
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = r - 1 <= pk ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        value += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
        value += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = value;
      const int swap = s1;
      s1 = s2;
      s2 = swap;
    }
  }
  // The degree factors were left out above. For order k the product is p (p - 1) ... (p - k + 1),
  // so 3, 6, 6 for a cubic. In the linear example the first derivatives are -1 and 1.
  double factor = p;
  for (int k = 1; k <= top; ++k) {
    for (int j = 0; j <= p; ++j) ders[k][j] *= factor;
    factor *= p - k;
  }
}

// Binomial coefficients up to row 5.
struct Binomials {
  int value[kRows][kRows] = {};
  Binomials() {
    for (int k = 0; k < kRows; ++k) {
      // The ends of a row are set first and the inner entries add two neighbours of the row above:
      // row 4 becomes 1, 4, 6, 4, 1.
      value[k][0] = value[k][k] = 1;
      for (int i = 1; i < k; ++i) value[k][i] = value[k - 1][i - 1] + value[k - 1][i];
    }
  }
};
const Binomials kBinomial;

bool ValidDerivative(int d) { return d >= 0 && d <= kMathMaxDerivative; }

// Curve derivatives; rational poles carry their weight as the fourth double.
int CurveDerivs(const MathBSplineCurveDesc& curve, double t, int d, double* ck, bool rational) {
  // Every refusal, including the zero weight sum further down, comes before ck is written, so a
  // failed call leaves it unchanged.
  if (!ValidDerivative(d) || curve.poles == nullptr || ck == nullptr) return kMathInvalid;
  const int s = CoveredSpan(curve.knotCount, curve.knots, curve.order, t);
  if (s == kMathInvalid) return kMathInvalid;
  const int p = curve.order - 1;
  DerivTable ders;
  BasisDerivs(curve.knots, s, t, p, d, ders);
  const int stride = rational ? 4 : 3;
  // Only the p + 1 poles from s - p to s act on the span.
  const double* first = curve.poles + static_cast<std::size_t>(s - p) * stride;
  if (rational) {
    double w[kRows];
    for (int k = 0; k <= d; ++k) {
      // w[k] is the k-th derivative of the weighted sum of basis functions, the denominator of the
      // rational form.
      w[k] = 0.0;
      for (int j = 0; j <= p; ++j) w[k] += ders[k][j] * first[j * 4 + 3];
    }
    if (w[0] == 0.0) return kMathInvalid;
    for (int j = 0; j <= p; ++j) {
      for (int k = 0; k <= d; ++k) {
        // k has to rise: ders[k][j] is still the plain derivative here, while the rows k - i below
        // it are already rational. Order 1 gives (N' * weight - w[1] * R) / w[0]. The weight is
        // now part of the basis function, so the poles are summed without it.
        double v = ders[k][j] * first[j * 4 + 3];
        for (int i = 1; i <= k; ++i) v -= kBinomial.value[k][i] * w[i] * ders[k - i][j];
        ders[k][j] = v / w[0];
      }
    }
  }
  for (int k = 0; k <= d; ++k) {
    double x = 0.0, y = 0.0, z = 0.0;
    for (int j = 0; j <= p; ++j) {
      const double* pole = first + j * stride;
      x += ders[k][j] * pole[0];
      y += ders[k][j] * pole[1];
      z += ders[k][j] * pole[2];
    }
    ck[3 * k] = x;
    ck[3 * k + 1] = y;
    ck[3 * k + 2] = z;
  }
  return 0;
}

// With du = dv = 2 and the flag set, (1, 2), (2, 1) and (2, 2) are left out and six of nine
// entries remain. When du and dv differ the flag has no effect.
bool InTriangle(int triangular, int du, int dv, int k, int l) { return !(triangular != 0 && du == dv) || k + l <= du; }

// The cast on k widens the whole product to size_t. For a bicubic with dv = 2, one step in l is 16
// doubles and one step in k is 48.
std::size_t ProductIndex(int k, int l, int i, int j, int dv, int uOrder, int vOrder) {
  return ((static_cast<std::size_t>(k) * (dv + 1) + l) * uOrder + i) * vOrder + j;
}

int SurfaceProducts(const MathBSplineSurfaceDesc& surface, double u, double v, int triangular, int du, int dv,
                    double* table, int* uSpan, int* vSpan, bool rational) {
  if (!ValidDerivative(du) || !ValidDerivative(dv) || surface.poles == nullptr || table == nullptr) return kMathInvalid;
  const int su = CoveredSpan(surface.uKnotCount, surface.uKnots, surface.uOrder, u);
  const int sv = CoveredSpan(surface.vKnotCount, surface.vKnots, surface.vOrder, v);
  if (su == kMathInvalid || sv == kMathInvalid) return kMathInvalid;
  const int p = surface.uOrder - 1;
  const int q = surface.vOrder - 1;
  DerivTable nu, nv;
  BasisDerivs(surface.uKnots, su, u, p, du, nu);
  BasisDerivs(surface.vKnots, sv, v, q, dv, nv);
  for (int k = 0; k <= du; ++k) {
    for (int l = 0; l <= dv; ++l) {
      // Skipped entries are not written, so the table keeps there whatever the caller had in it.
      if (!InTriangle(triangular, du, dv, k, l)) continue;
      for (int i = 0; i <= p; ++i) {
        for (int j = 0; j <= q; ++j) table[ProductIndex(k, l, i, j, dv, p + 1, q + 1)] = nu[k][i] * nv[l][j];
      }
    }
  }
  if (rational) {
    // Derivatives of the weight sum for order k in u and l in v, computed in full even when the
    // table is triangular.
    double w[kRows][kRows];
    for (int k = 0; k <= du; ++k) {
      for (int l = 0; l <= dv; ++l) {
        double sum = 0.0;
        for (int i = 0; i <= p; ++i) {
          const double* row = surface.poles[su - p + i] + static_cast<std::size_t>(sv - q) * 4;
          for (int j = 0; j <= q; ++j) sum += nu[k][i] * nv[l][j] * row[j * 4 + 3];
        }
        w[k][l] = sum;
      }
    }
    // By now the table already holds the plain products, but the spans have not been reported.
    if (w[0][0] == 0.0) return kMathInvalid;
    for (int i = 0; i <= p; ++i) {
      const double* row = surface.poles[su - p + i] + static_cast<std::size_t>(sv - q) * 4;
      for (int j = 0; j <= q; ++j) {
        const double weight = row[j * 4 + 3];
        auto r = [&](int k, int l) -> double& { return table[ProductIndex(k, l, i, j, dv, p + 1, q + 1)]; };
        for (int k = 0; k <= du; ++k) {
          for (int l = 0; l <= dv; ++l) {
            if (!InTriangle(triangular, du, dv, k, l)) continue;
            // The plain product is formed again from nu and nv because the table entry is being
            // replaced by the rational one. The terms subtracted read only entries with no higher
            // k and l and at least one of them lower; the loop order has finished those, and they
            // lie inside the triangle whenever (k, l) does.
            double value = nu[k][i] * nv[l][j] * weight;
            for (int m = 1; m <= l; ++m) value -= kBinomial.value[l][m] * w[0][m] * r(k, l - m);
            for (int n = 1; n <= k; ++n) {
              double inner = w[n][0] * r(k - n, l);
              for (int m = 1; m <= l; ++m) inner += kBinomial.value[l][m] * w[n][m] * r(k - n, l - m);
              value -= kBinomial.value[k][n] * inner;
            }
            r(k, l) = value / w[0][0];
          }
        }
      }
    }
  }
  if (uSpan != nullptr) *uSpan = su;
  if (vSpan != nullptr) *vSpan = sv;
  return 0;
}

int SurfaceDerivs(const MathBSplineSurfaceDesc& surface, double u, double v, int triangular, int du, int dv,
                  double* grid, bool rational) {
  const int failure = rational ? -1 : 1;
  if (!ValidDerivative(du) || !ValidDerivative(dv) || grid == nullptr) return kMathInvalid;
  // The orders are checked before they set the size of the table, which SurfaceProducts would
  // otherwise do only after the allocation.
  if (surface.uOrder < 1 || surface.uOrder > kMathMaxOrder || surface.vOrder < 1 || surface.vOrder > kMathMaxOrder) {
    return kMathInvalid;
  }
  const std::size_t size = MathBasisProductTableSize(surface.uOrder, surface.vOrder, du, dv);
  double stack[kStackProducts];
  std::vector<double> heap;
  double* table = stack;
  // At du = dv = 5, orders 7 by 8 need 2016 doubles and stay on the stack, while 8 by 8 need 2304
  // and go to the heap.
  if (size > kStackProducts) {
    try {
      heap.resize(size);
    } catch (...) {
      return failure;
    }
    table = heap.data();
  }
  int su = 0, sv = 0;
  const int status = SurfaceProducts(surface, u, v, triangular, du, dv, table, &su, &sv, rational);
  if (status != 0) return status;
  const int p = surface.uOrder - 1;
  const int q = surface.vOrder - 1;
  const int stride = rational ? 4 : 3;
  for (int k = 0; k <= du; ++k) {
    for (int l = 0; l <= dv; ++l) {
      // Must be the same test SurfaceProducts applied, since the skipped part of the table was
      // never filled. The matching grid points are left as the caller had them.
      if (!InTriangle(triangular, du, dv, k, l)) continue;
      double x = 0.0, y = 0.0, z = 0.0;
      for (int i = 0; i <= p; ++i) {
        const double* row = surface.poles[su - p + i] + static_cast<std::size_t>(sv - q) * stride;
        for (int j = 0; j <= q; ++j) {
          const double f = table[ProductIndex(k, l, i, j, dv, p + 1, q + 1)];
          x += f * row[j * stride];
          y += f * row[j * stride + 1];
          z += f * row[j * stride + 2];
        }
      }
      double* out = grid + (static_cast<std::size_t>(k) * (dv + 1) + l) * 3;
      out[0] = x;
      out[1] = y;
      out[2] = z;
    }
  }
  return 0;
}

int EvalCurve(const double* poles, int knotCount, const double* knots, int order, double t, double* P, double* D1,
              double* D2, bool rational) {
  const int d = D2 != nullptr ? 2 : D1 != nullptr ? 1 : 0;
  // Room for three points, the most that d = 2 yields. Working in a local buffer lets any output
  // be null and leaves all of them unwritten on failure.
  double ck[9] = {};
  const MathBSplineCurveDesc curve{poles, knotCount, knots, order};
  const int status = CurveDerivs(curve, t, d, ck, rational);
  if (status != 0) return status;
  if (P != nullptr) std::memcpy(P, ck, 3 * sizeof(double));
  if (D1 != nullptr) std::memcpy(D1, ck + 3, 3 * sizeof(double));
  if (D2 != nullptr) std::memcpy(D2, ck + 6, 3 * sizeof(double));
  return 0;
}

int EvalSurface(const double* const* poles, int uKnotCount, const double* uKnots, int uOrder, int vKnotCount,
                const double* vKnots, int vOrder, double u, double v, double* P, double* D1, double* D2,
                bool rational) {
  const int d = D2 != nullptr ? 2 : D1 != nullptr ? 1 : 0;
  double grid[9 * 3] = {};
  // The values follow the member order of the struct, where vKnotCount stands before uOrder. Both
  // are int, so swapping them would still compile.
  const MathBSplineSurfaceDesc surface{poles, uKnotCount, uKnots, vKnotCount, uOrder, vKnots, vOrder};
  // Equal orders make the triangular flag effective: for d = 2 this yields P, Su, Sv, Suu, Suv and
  // Svv and skips the higher mixed ones.
  const int status = SurfaceDerivs(surface, u, v, 1, d, d, grid, rational);
  if (status != 0) return status;
  // Rows are d + 1 points wide, not always 3, so the offset depends on which outputs were asked
  // for.
  auto at = [&](int k, int l) { return grid + (k * (d + 1) + l) * 3; };
  if (P != nullptr) std::memcpy(P, at(0, 0), 3 * sizeof(double));
  if (D1 != nullptr) {
    std::memcpy(D1, at(1, 0), 3 * sizeof(double));
    std::memcpy(D1 + 3, at(0, 1), 3 * sizeof(double));
  }
  if (D2 != nullptr) {
    std::memcpy(D2, at(2, 0), 3 * sizeof(double));
    std::memcpy(D2 + 3, at(1, 1), 3 * sizeof(double));
    std::memcpy(D2 + 6, at(0, 2), 3 * sizeof(double));
  }
  return 0;
}

}  // namespace

std::unique_ptr<MathPointGrid> MathAllocPointGrid(int rows, int columns) {
  if (rows < 0 || columns < 0) return nullptr;
  try {
    auto grid = std::make_unique<MathPointGrid>();
    grid->rows = rows;
    grid->columns = columns;
    // rows and columns are the highest indices, not counts: (2, 2) gives 3 * 3 points, 27 doubles.
    grid->points.assign((static_cast<std::size_t>(rows) + 1) * (static_cast<std::size_t>(columns) + 1) * 3, 0.0);
    return grid;
  } catch (...) {
    return nullptr;
  }
}

void MathFreePointGrid(std::unique_ptr<MathPointGrid>* grid) {
  // The holder is null afterwards, so releasing it a second time does nothing.
  if (grid != nullptr) grid->reset();
}

int MathEvalBSplineCurve(const double* poles, int knotCount, const double* knots, int order, double t, double* P,
                         double* D1, double* D2) {
  return EvalCurve(poles, knotCount, knots, order, t, P, D1, D2, false);
}

int MathEvalRationalBSplineCurve(const double* poles, int knotCount, const double* knots, int order, double t,
                                 double* P, double* D1, double* D2) {
  return EvalCurve(poles, knotCount, knots, order, t, P, D1, D2, true);
}

int MathEvalBSplineSurface(const double* const* poles, int uKnotCount, const double* uKnots, int uOrder,
                           int vKnotCount, const double* vKnots, int vOrder, double u, double v, double* P, double* D1,
                           double* D2) {
  return EvalSurface(poles, uKnotCount, uKnots, uOrder, vKnotCount, vKnots, vOrder, u, v, P, D1, D2, false);
}

int MathEvalRationalBSplineSurface(const double* const* poles, int uKnotCount, const double* uKnots, int uOrder,
                                   int vKnotCount, const double* vKnots, int vOrder, double u, double v, double* P,
                                   double* D1, double* D2) {
  return EvalSurface(poles, uKnotCount, uKnots, uOrder, vKnotCount, vKnots, vOrder, u, v, P, D1, D2, true);
}

int MathComputeBSplineCurveDerivs(const MathBSplineCurveDesc& curve, double t, int d, double* ck) {
  return CurveDerivs(curve, t, d, ck, false);
}

int MathComputeRationalBSplineCurveDerivs(const MathBSplineCurveDesc& curve, double t, int d, double* ck) {
  return CurveDerivs(curve, t, d, ck, true);
}

int MathComputeBSplineSurfaceDerivs(const MathBSplineSurfaceDesc& surface, double u, double v, int triangular, int du,
                                    int dv, double* grid) {
  return SurfaceDerivs(surface, u, v, triangular, du, dv, grid, false);
}

int MathComputeRationalBSplineSurfaceDerivs(const MathBSplineSurfaceDesc& surface, double u, double v, int triangular,
                                            int du, int dv, double* grid) {
  return SurfaceDerivs(surface, u, v, triangular, du, dv, grid, true);
}

std::size_t MathBasisProductTableSize(int uOrder, int vOrder, int du, int dv) {
  // Returns 0 for arguments that describe no table; the upper limits on order and derivative are
  // not checked here.
  if (uOrder < 1 || vOrder < 1 || du < 0 || dv < 0) return 0;
  return (static_cast<std::size_t>(du) + 1) * (static_cast<std::size_t>(dv) + 1) * static_cast<std::size_t>(uOrder) *
         static_cast<std::size_t>(vOrder);
}

int MathComputeBSplineSurfaceBasisProducts(const MathBSplineSurfaceDesc& surface, double u, double v, int triangular,
                                           int du, int dv, double* table, int* uSpan, int* vSpan) {
  // The caller's table must hold MathBasisProductTableSize doubles for these orders, even with the
  // triangular flag, since the layout does not shrink.
  return SurfaceProducts(surface, u, v, triangular, du, dv, table, uSpan, vSpan, false);
}

int MathComputeRationalSurfaceBasisProducts(const MathBSplineSurfaceDesc& surface, double u, double v, int triangular,
                                            int du, int dv, double* table, int* uSpan, int* vSpan) {
  return SurfaceProducts(surface, u, v, triangular, du, dv, table, uSpan, vSpan, true);
}

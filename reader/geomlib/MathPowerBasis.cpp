/*
 * Turns spans of B-spline curves and surfaces into power-basis coefficients. ComputeBasis builds
 * the basis functions of one span as polynomials in the parameter minus a shift; the two SpanTo
 * functions combine the poles with those rows in a caller's buffer. The remaining conversions pick
 * spans and shifts, size an owned vector and call them: shift 0 keeps the parameter of the knot
 * vector, while the opening knot of the span gives a local parameter starting at 0. Throughout, n
 * counts the knots, so order k goes with n - k poles.
 */
#include "reader/geomlib/MathPowerBasis.h"

#include <algorithm>
#include <cstring>

#include "reader/geomlib/MathBSplineEval.h"
#include "reader/geomlib/MathKnots.h"
#include "reader/geomlib/MathStatus.h"

namespace {

// Knot differences up to this size count as zero, which drops the term instead of dividing by it.
constexpr double kKnotEquality = 1e-17;
// One row more than the order: the recursion also reads the row after span s, which stays zero.
constexpr int kMaxRows = kMathMaxOrder + 1;

// Basis rows of a span: row r holds N(first + r) as k coefficients.
struct SpanBasis {
  double rows[kMaxRows][kMathMaxOrder];
  int first = 0;
  int count = 0;  // rows handed out: first .. min(s + 1, n - 1) - 1
};

// With s at most n - 2 the closing knot knots[s + 1] exists. The bound on k protects the
// fixed-size rows and has to be checked before ComputeBasis runs.
bool ValidSpan(int n, int k, int s) { return k >= 1 && k <= kMathMaxOrder && n >= 2 && s >= 0 && s <= n - 2; }

// Cox-de Boor on polynomials in t - shift.
void ComputeBasis(int n, const double* knots, double shift, int k, int s, SpanBasis& basis) {
  // Every knot is read through this shift, so the resulting powers are of t - shift and the knots
  // need no copy.
  auto u = [&](int i) { return knots[i] - shift; };
  const int first = std::max(s - k + 1, 0);
  const int lastWork = std::min(s + 1, n - 1);
  for (int i = first; i <= lastWork; ++i) {
    for (int j = 0; j < k; ++j) basis.rows[i - first][j] = 0.0;
  }
  // Order 1: the only function that is not zero on span s is the constant 1 of row s.
  basis.rows[s - first][0] = 1.0;
  // A separate buffer is needed because entry j also uses entry j - 1 of the old row.
  double fresh[kMathMaxOrder];
  for (int r = 1; r < k; ++r) {
    // Limits i so that knots[i + r + 1], read below, stays within the n knots.
    const int end = std::min(s + 1, n - r - 1);
    // Rows are updated in rising i, so row i + 1 still holds the previous order when row i needs
    // it. With knots {0, 0, 1, 1}, k = 2, s = 1 and shift 0, row 0 becomes {1, -1}, that is 1 - t,
    // and row 1 becomes {0, 1}, that is t.
    for (int i = std::max(s - r, 0); i < end; ++i) {
      const double* own = basis.rows[i - first];
      const double* next = basis.rows[i + 1 - first];
      for (int j = 0; j < k; ++j) fresh[j] = 0.0;
      const double d1 = u(i + r) - u(i);
      if (d1 > kKnotEquality) {
        // (t - U[i]) / d1 times N(i): the powers move one up, the top drops.
        const double a = u(i);
        for (int j = 0; j < k; ++j) fresh[j] += ((j > 0 ? own[j - 1] : 0.0) - a * own[j]) / d1;
      }
      const double d2 = u(i + r + 1) - u(i + 1);
      if (d2 > kKnotEquality) {
        const double b = u(i + r + 1);
        for (int j = 0; j < k; ++j) fresh[j] += (b * next[j] - (j > 0 ? next[j - 1] : 0.0)) / d2;
      }
      std::memcpy(basis.rows[i - first], fresh, sizeof(double) * k);
    }
  }
  basis.first = first;
  basis.count = std::min(s + 1, n - 1) - first;
}

// Poles first .. last of span s (those that exist).
void PoleRange(int n, int k, int s, int* first, int* last) {
  *first = std::max(s - k + 1, 0);
  *last = std::min(s + 1, n - k) - 1;
}

template <typename Vector>
int Resize(Vector* v, std::size_t size) {
  try {
    v->assign(size, 0.0);
  } catch (...) {
    return kMathInvalid;
  }
  return 0;
}

int ConvertCurve(const double* poles, int n, const double* knots, double shift, int k, int s, bool rational,
                 std::vector<double>* out) {
  if (!ValidSpan(n, k, s)) return kMathInvalid;
  if (Resize(out, static_cast<std::size_t>(k) * (rational ? 4 : 3)) != 0) return kMathInvalid;
  return MathConvertCurveSpanTo(poles, n, knots, shift, k, s, rational, out->data());
}

int ConvertSurface(const double* const* poles, int nU, const double* uKnots, double uShift, int ku, int su, int nV,
                   const double* vKnots, double vShift, int kv, int sv, bool rational, std::vector<double>* out) {
  const int c = rational ? 4 : 3;
  if (!ValidSpan(nU, ku, su) || !ValidSpan(nV, kv, sv)) return kMathInvalid;
  if (Resize(out, static_cast<std::size_t>(ku) * kv * c) != 0) return kMathInvalid;
  return MathConvertSurfaceSpanTo(poles, nU, uKnots, uShift, ku, su, nV, vKnots, vShift, kv, sv, rational,
                                  out->data());
}

int SegmentPolynomial(const double* poles, int n, const double* knots, int k, double t, bool rational,
                      std::vector<double>* out) {
  const int s = MathFindKnotSpan(n, knots, t);
  if (s == kMathInvalid) return kMathInvalid;
  // Shifting by the span's opening knot gives powers of t - knots[s]; an evaluation must subtract
  // the same knot.
  return ConvertCurve(poles, n, knots, knots[s], k, s, rational, out);
}

// Breakpoints of a span list: the knot opening each span, then the knot
// closing the last.
int Breakpoints(const double* knots, const std::vector<int>& spans, std::vector<double>* out) {
  try {
    out->resize(spans.size() + 1);
  } catch (...) {
    return kMathInvalid;
  }
  // The list must not be empty because of back() below; callers refuse a count of 0 first. For
  // knots {0, 0, 1, 1, 2, 2} and spans {1, 3} the result is {0, 1, 2}.
  for (std::size_t i = 0; i < spans.size(); ++i) (*out)[i] = knots[spans[i]];
  (*out)[spans.size()] = knots[spans.back() + 1];
  return 0;
}

// Shared by the complete and the partial surface conversion. The grid covers just the requested
// segments, while the breakpoints and *mU, *mV describe the complete surface. The two counts are
// written on success only, though the vectors may already have changed when a later step fails.
int SurfaceSegments(const double* const* poles, int nU, const double* uKnots, int ku, int nV, const double* vKnots,
                    int kv, int* mU, std::vector<double>* uBreakpoints, int* mV, std::vector<double>* vBreakpoints,
                    int firstU, int lastU, int firstV, int lastV, bool whole, std::vector<double>* grid) {
  if (ku < 1 || ku > kMathMaxOrder || kv < 1 || kv > kMathMaxOrder) return kMathInvalid;
  std::vector<int> uSpans, vSpans;
  const int mu = MathListKnotSpans(nU, uKnots, &uSpans);
  const int mv = MathListKnotSpans(nV, vKnots, &vSpans);
  if (mu <= 0 || mv <= 0) return kMathInvalid;
  if (whole) {
    firstU = firstV = 1;
    lastU = mu;
    lastV = mv;
  }
  if (firstU < 1 || lastU > mu || firstU > lastU || firstV < 1 || lastV > mv || firstV > lastV) return kMathInvalid;
  if (Breakpoints(uKnots, uSpans, uBreakpoints) != 0 || Breakpoints(vKnots, vSpans, vBreakpoints) != 0) {
    return kMathInvalid;
  }
  const std::size_t cell = static_cast<std::size_t>(ku) * kv * 3;
  const std::size_t rows = static_cast<std::size_t>(lastU - firstU + 1);
  const std::size_t columns = static_cast<std::size_t>(lastV - firstV + 1);
  if (Resize(grid, rows * columns * cell) != 0) return kMathInvalid;
  for (std::size_t a = 0; a < rows; ++a) {
    for (std::size_t b = 0; b < columns; ++b) {
      // Segment numbers start at 1, list positions at 0. With firstU = 2, firstV = 1, four columns
      // and ku = kv = 4, the segment pair (3, 2) has a = b = 1 and starts at (1 * 4 + 1) * 48 =
      // 240.
      const int su = uSpans[firstU - 1 + a];
      const int sv = vSpans[firstV - 1 + b];
      const int status = MathConvertSurfaceSpanTo(poles, nU, uKnots, uKnots[su], ku, su, nV, vKnots, vKnots[sv], kv,
                                                  sv, false, grid->data() + (a * columns + b) * cell);
      if (status != 0) return status;
    }
  }
  *mU = mu;
  *mV = mv;
  return 0;
}

}  // namespace

int MathConvertCurveSpanTo(const double* poles, int n, const double* knots, double shift, int k, int s, bool rational,
                           double* coefficients) {
  if (!ValidSpan(n, k, s) || poles == nullptr || knots == nullptr || coefficients == nullptr) return kMathInvalid;
  SpanBasis basis;
  ComputeBasis(n, knots, shift, k, s, basis);
  const int c = rational ? 4 : 3;
  std::fill(coefficients, coefficients + static_cast<std::size_t>(k) * c, 0.0);
  int first, last;
  PoleRange(n, k, s, &first, &last);
  // Near the ends of the knot vector fewer than k poles may exist; the sum then takes those that
  // do.
  for (int i = first; i <= last; ++i) {
    const double* row = basis.rows[i - basis.first];
    const double* pole = poles + static_cast<std::size_t>(i) * (rational ? 4 : 3);
    for (int j = 0; j < k; ++j) {
      double* out = coefficients + j * c;
      if (rational) {
        // The stored poles carry plain x, y, z and a separate weight. With rows 1 - t and t, a
        // pole x = 2 of weight 1 and a pole x = 4 of weight 3 give X = 2 + 10t and W = 1 + 2t.
        const double f = row[j] * pole[3];
        out[0] += f * pole[0];
        out[1] += f * pole[1];
        out[2] += f * pole[2];
        out[3] += f;
      } else {
        out[0] += row[j] * pole[0];
        out[1] += row[j] * pole[1];
        out[2] += row[j] * pole[2];
      }
    }
  }
  return 0;
}

int MathConvertSurfaceSpanTo(const double* const* poles, int nU, const double* uKnots, double uShift, int ku, int su,
                             int nV, const double* vKnots, double vShift, int kv, int sv, bool rational,
                             double* coefficients) {
  if (!ValidSpan(nU, ku, su) || !ValidSpan(nV, kv, sv) || poles == nullptr || uKnots == nullptr ||
      vKnots == nullptr || coefficients == nullptr) {
    return kMathInvalid;
  }
  SpanBasis uBasis, vBasis;
  ComputeBasis(nU, uKnots, uShift, ku, su, uBasis);
  ComputeBasis(nV, vKnots, vShift, kv, sv, vBasis);
  const int c = rational ? 4 : 3;
  const int stride = rational ? 4 : 3;
  int uFirst, uLast, vFirst, vLast;
  PoleRange(nU, ku, su, &uFirst, &uLast);
  PoleRange(nV, kv, sv, &vFirst, &vLast);
  // T[j][m]: the u powers summed over the u poles, for each v pole m.
  double t[kMathMaxOrder][kMathMaxOrder][4] = {};
  // The double sum is split, u poles first into t and v poles after that, so the u sum is not
  // repeated for each v power.
  for (int i = uFirst; i <= uLast; ++i) {
    const double* row = uBasis.rows[i - uBasis.first];
    for (int m = vFirst; m <= vLast; ++m) {
      const double* pole = poles[i] + static_cast<std::size_t>(m) * stride;
      const double w = rational ? pole[3] : 1.0;
      for (int j = 0; j < ku; ++j) {
        double* cell = t[j][m - vFirst];
        cell[0] += row[j] * w * pole[0];
        cell[1] += row[j] * w * pole[1];
        cell[2] += row[j] * w * pole[2];
        if (rational) cell[3] += row[j] * w;
      }
    }
  }
  std::fill(coefficients, coefficients + static_cast<std::size_t>(ku) * kv * c, 0.0);
  for (int j = 0; j < ku; ++j) {
    for (int m = vFirst; m <= vLast; ++m) {
      const double* row = vBasis.rows[m - vBasis.first];
      const double* cell = t[j][m - vFirst];
      for (int l = 0; l < kv; ++l) {
        // The u power is the outer index and the v power the inner one; SurfaceSegment in the
        // evaluation code reads the table with the same formula.
        double* out = coefficients + (static_cast<std::size_t>(j) * kv + l) * c;
        for (int e = 0; e < c; ++e) out[e] += cell[e] * row[l];
      }
    }
  }
  return 0;
}

int MathComputeSpanBasisPolynomials(int n, const double* knots, int k, int s, std::vector<double>* table) {
  if (!ValidSpan(n, k, s) || knots == nullptr) return kMathInvalid;
  SpanBasis basis;
  ComputeBasis(n, knots, 0.0, k, s, basis);
  if (Resize(table, static_cast<std::size_t>(basis.count) * k) != 0) return kMathInvalid;
  // Rows lie kMathMaxOrder apart in the work array but k apart in the table, so they are copied
  // one by one.
  for (int r = 0; r < basis.count; ++r) std::memcpy(table->data() + static_cast<std::size_t>(r) * k, basis.rows[r], sizeof(double) * k);
  return 0;
}

// The powers are of t itself, not of a local parameter, unless the given knots are already
// shifted.
int MathConvertCurveSpan(const double* poles, int n, const double* knots, int k, int s,
                         std::vector<double>* coefficients) {
  return ConvertCurve(poles, n, knots, 0.0, k, s, false, coefficients);
}

int MathConvertRationalCurveSpan(const double* poles, int n, const double* knots, int k, int s,
                                 std::vector<double>* coefficients) {
  return ConvertCurve(poles, n, knots, 0.0, k, s, true, coefficients);
}

// As for curves, both shifts are 0: the powers are of u and v as the given knot vectors measure
// them.
int MathConvertSurfaceSpan(const double* const* poles, int nU, const double* uKnots, int ku, int su, int nV,
                           const double* vKnots, int kv, int sv, std::vector<double>* coefficients) {
  return ConvertSurface(poles, nU, uKnots, 0.0, ku, su, nV, vKnots, 0.0, kv, sv, false, coefficients);
}

int MathConvertRationalSurfaceSpan(const double* const* poles, int nU, const double* uKnots, int ku, int su, int nV,
                                   const double* vKnots, int kv, int sv, std::vector<double>* coefficients) {
  return ConvertSurface(poles, nU, uKnots, 0.0, ku, su, nV, vKnots, 0.0, kv, sv, true, coefficients);
}

int MathGetBSplineSegmentPolynomial(const double* poles, int n, const double* knots, int k, double t,
                                    std::vector<double>* coefficients) {
  return SegmentPolynomial(poles, n, knots, k, t, false, coefficients);
}

int MathGetRationalBSplineSegmentPolynomial(const double* poles, int n, const double* knots, int k, double t,
                                            std::vector<double>* coefficients) {
  return SegmentPolynomial(poles, n, knots, k, t, true, coefficients);
}

int MathConvertBSplineCurve(const double* poles, int n, const double* knots, int k, int* m,
                            std::vector<double>* breakpoints, std::vector<double>* coefficients) {
  if (k < 1 || k > kMathMaxOrder) return kMathInvalid;
  std::vector<int> spans;
  const int count = MathListKnotSpans(n, knots, &spans);
  if (count <= 0) return kMathInvalid;
  if (Breakpoints(knots, spans, breakpoints) != 0) return kMathInvalid;
  const std::size_t cell = static_cast<std::size_t>(k) * 3;
  if (Resize(coefficients, spans.size() * cell) != 0) return kMathInvalid;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const int s = spans[i];
    // Each span has its own local parameter, 0 at the breakpoint that opens it; empty spans are
    // not in the list and take no cell.
    const int status = MathConvertCurveSpanTo(poles, n, knots, knots[s], k, s, false, coefficients->data() + i * cell);
    if (status != 0) return status;
  }
  *m = count;
  return 0;
}

int MathConvertBSplineSurface(const double* const* poles, int nU, const double* uKnots, int ku, int nV,
                              const double* vKnots, int kv, int* mU, std::vector<double>* uBreakpoints, int* mV,
                              std::vector<double>* vBreakpoints, std::vector<double>* grid) {
  return SurfaceSegments(poles, nU, uKnots, ku, nV, vKnots, kv, mU, uBreakpoints, mV, vBreakpoints, 0, 0, 0, 0, true,
                         grid);
}

int MathConvertBSplineSurfacePart(const double* const* poles, int nU, const double* uKnots, int ku, int nV,
                                  const double* vKnots, int kv, int* mU, std::vector<double>* uBreakpoints, int* mV,
                                  std::vector<double>* vBreakpoints, int firstU, int lastU, int firstV, int lastV,
                                  std::vector<double>* grid) {
  return SurfaceSegments(poles, nU, uKnots, ku, nV, vKnots, kv, mU, uBreakpoints, mV, vBreakpoints, firstU, lastU,
                         firstV, lastV, false, grid);
}

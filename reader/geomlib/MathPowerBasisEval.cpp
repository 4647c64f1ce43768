/*
 * Evaluates points and first and second derivatives from power-basis coefficients, and uses that
 * to evaluate B-splines. A B-spline call finds the span of its parameter, converts that span with
 * the opening knot as shift, and evaluates at the parameter minus the same knot; both steps must
 * agree on that knot. Rational input runs through four homogeneous components and is divided by
 * the weight at the end. The batch forms locate all parameters before evaluating and convert each
 * span they meet once. A null output pointer skips that result, but a rational B-spline call with
 * no output at all is refused.
 */
#include "reader/geomlib/MathPowerBasisEval.h"

#include <vector>

#include "reader/geomlib/MathBSplineEval.h"
#include "reader/geomlib/MathKnots.h"
#include "reader/geomlib/MathPowerBasis.h"
#include "reader/geomlib/MathStatus.h"

namespace {

// Status of the rational B-spline forms when no output is asked for; the plain forms return 0 in
// that case if the rest succeeds.
constexpr int kRefusedOutputs = -2;

bool ValidOrder(int k) { return k >= 1 && k <= kMathMaxOrder; }

// Powers 1, t, t^2 .. t^(k-1); room for at least two entries.
void Powers(int k, double t, double* pw) {
  // The second entry is written even for k = 1, which is why callers reserve kMathMaxOrder + 1
  // entries.
  pw[0] = 1.0;
  pw[1] = t;
  for (int i = 2; i < k; ++i) pw[i] = pw[i - 1] * t;
}

int CurveSegment(int k, int c, const double* a, double t, double* P, double* D1, double* D2) {
  if (!ValidOrder(k) || a == nullptr) return kMathInvalid;
  double pw[kMathMaxOrder + 1];
  Powers(k, t, pw);
  // Component e of power i lies at a[i * c + e], c being 3 or 4. For 1 + 2t + 3t^2 at t = 2 the
  // sums come to p = 17, d1 = 14 and d2 = 6.
  for (int e = 0; e < c; ++e) {
    double p = 0.0, d1 = 0.0, d2 = 0.0;
    for (int i = 0; i < k; ++i) {
      const double ai = a[i * c + e];
      p += ai * pw[i];
      // The guards keep the index into pw from going negative; for k = 1 both derivatives are
      // stored as 0.
      if (i >= 1) d1 += i * ai * pw[i - 1];
      if (i >= 2) d2 += i * (i - 1) * ai * pw[i - 2];
    }
    if (P != nullptr) P[e] = p;
    if (D1 != nullptr) D1[e] = d1;
    if (D2 != nullptr) D2[e] = d2;
  }
  return 0;
}

int SurfaceSegment(int ku, int kv, int c, const double* a, double u, double v, double* P, double* D1, double* D2) {
  if (!ValidOrder(ku) || !ValidOrder(kv) || a == nullptr) return kMathInvalid;
  double pu[kMathMaxOrder + 1], pv[kMathMaxOrder + 1];
  Powers(ku, u, pu);
  Powers(kv, v, pv);
  for (int e = 0; e < c; ++e) {
    double p = 0.0, su = 0.0, sv = 0.0, suu = 0.0, suv = 0.0, svv = 0.0;
    for (int i = 0; i < ku; ++i) {
      for (int l = 0; l < kv; ++l) {
        const double x = a[(i * kv + l) * c + e];
        // A single term u^2 v with coefficient 1 at u = 3, v = 2 gives p = 18, su = 12, sv = 9,
        // suu = 4, suv = 6 and svv = 0.
        p += x * pu[i] * pv[l];
        if (i >= 1) su += i * x * pu[i - 1] * pv[l];
        if (l >= 1) sv += l * x * pu[i] * pv[l - 1];
        if (i >= 2) suu += i * (i - 1) * x * pu[i - 2] * pv[l];
        if (i >= 1 && l >= 1) suv += i * l * x * pu[i - 1] * pv[l - 1];
        if (l >= 2) svv += l * (l - 1) * x * pu[i] * pv[l - 2];
      }
    }
    if (P != nullptr) P[e] = p;
    // D1 holds the u derivative, then the v derivative, c values each; D2 holds uu, uv and vv the
    // same way.
    if (D1 != nullptr) {
      D1[e] = su;
      D1[c + e] = sv;
    }
    if (D2 != nullptr) {
      D2[e] = suu;
      D2[c + e] = suv;
      D2[2 * c + e] = svv;
    }
  }
  return 0;
}

// The span of t for the single-parameter forms: the span search's, which must
// not be empty.
int SegmentSpan(int n, const double* knots, int k, double t) {
  if (!ValidOrder(k) || knots == nullptr) return kMathInvalid;
  const int s = MathFindKnotSpan(n, knots, t);
  // The span must have positive length. The negated comparison also refuses NaN knots.
  if (s == kMathInvalid || !(knots[s] < knots[s + 1])) return kMathInvalid;
  return s;
}

bool NoOutput(const double* P, const double* D1, const double* D2) {
  return P == nullptr && D1 == nullptr && D2 == nullptr;
}

// Evaluates a converted curve segment at the local parameter into the
// outputs, through the homogeneous conversion when rational.
int CurveOutputs(int k, const double* coefficients, double local, bool rational, double* P, double* D1, double* D2) {
  if (!rational) return CurveSegment(k, 3, coefficients, local, P, D1, D2);
  double hp[4], hd1[4], hd2[4];
  // Second derivatives of a quotient need the first ones too, so hd1 is filled even when only D2
  // is wanted. Arrays left unfilled are not read by the conversion.
  const int status = CurveSegment(k, 4, coefficients, local, hp, D1 != nullptr || D2 != nullptr ? hd1 : nullptr,
                                  D2 != nullptr ? hd2 : nullptr);
  if (status != 0) return status;
  return MathHomogeneousToCurveDerivs(hp, hd1, hd2, P, D1, D2);
}

int SurfaceOutputs(int ku, int kv, const double* coefficients, double u, double v, bool rational, double* P,
                   double* D1, double* D2) {
  if (!rational) return SurfaceSegment(ku, kv, 3, coefficients, u, v, P, D1, D2);
  double hp[4], hd1[8], hd2[12];
  const int status = SurfaceSegment(ku, kv, 4, coefficients, u, v, hp,
                                    D1 != nullptr || D2 != nullptr ? hd1 : nullptr, D2 != nullptr ? hd2 : nullptr);
  if (status != 0) return status;
  return MathHomogeneousToSurfaceDerivs(hp, hd1, hd2, P, D1, D2);
}

int CurveBySegment(const double* poles, int n, const double* knots, int k, double t, double* P, double* D1,
                   double* D2, bool rational) {
  // Tested before the order, knots and parameter, so this status wins over kMathInvalid when both
  // apply.
  if (rational && NoOutput(P, D1, D2)) return kRefusedOutputs;
  const int s = SegmentSpan(n, knots, k, t);
  if (s == kMathInvalid) return kMathInvalid;
  double coefficients[kMathMaxOrder * 4];
  const int status = MathConvertCurveSpanTo(poles, n, knots, knots[s], k, s, rational, coefficients);
  if (status != 0) return status;
  return CurveOutputs(k, coefficients, t - knots[s], rational, P, D1, D2);
}

int SurfaceBySegment(const double* const* poles, int nU, const double* uKnots, int ku, int nV, const double* vKnots,
                     int kv, double u, double v, double* P, double* D1, double* D2, bool rational) {
  if (rational && NoOutput(P, D1, D2)) return kRefusedOutputs;
  const int su = SegmentSpan(nU, uKnots, ku, u);
  const int sv = SegmentSpan(nV, vKnots, kv, v);
  if (su == kMathInvalid || sv == kMathInvalid) return kMathInvalid;
  double coefficients[kMathMaxOrder * kMathMaxOrder * 4];
  const int status = MathConvertSurfaceSpanTo(poles, nU, uKnots, uKnots[su], ku, su, nV, vKnots, vKnots[sv], kv, sv,
                                              rational, coefficients);
  if (status != 0) return status;
  return SurfaceOutputs(ku, kv, coefficients, u - uKnots[su], v - vKnots[sv], rational, P, D1, D2);
}

// Positions in the span list of every parameter; false when one lies in no span.
bool Locate(const double* knots, const std::vector<int>& spans, int count, const double* t, std::vector<int>* at) {
  // This may throw, so callers run it inside their try block. The entries are positions in the
  // span list, not knot indices.
  at->resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int p = MathLocateSpanInList(knots, static_cast<int>(spans.size()), spans.data(), t[i]);
    if (p == kMathInvalid) return false;
    (*at)[i] = p;
  }
  return true;
}

// Null stays null, so an output that was not asked for is skipped for each parameter; adding an
// offset to it would make it look wanted.
double* Slot(std::size_t i, std::size_t stride, double* base) { return base == nullptr ? nullptr : base + i * stride; }

int CurveAtParams(const double* poles, int n, const double* knots, int k, int count, const double* t, double* P,
                  double* D1, double* D2, bool rational) {
  if (rational && NoOutput(P, D1, D2)) return kRefusedOutputs;
  // A count of 0 is accepted with a null t, yet the knots must still hold a non-empty span.
  if (!ValidOrder(k) || knots == nullptr || count < 0 || (count > 0 && t == nullptr)) return kMathInvalid;
  try {
    std::vector<int> spans;
    const int m = MathListKnotSpans(n, knots, &spans);
    if (m <= 0) return kMathInvalid;
    std::vector<int> at;
    // One parameter outside every span refuses the whole batch before anything is written.
    if (!Locate(knots, spans, count, t, &at)) return kMathInvalid;
    // Span i's coefficients start at slot[i] once converted.
    const std::size_t cell = static_cast<std::size_t>(k) * (rational ? 4 : 3);
    // Offsets are kept, not pointers, because growing the cache may move it. Parameters at list
    // positions 2, 2, 0 give slot[2] = 0 and slot[0] = cell, so two conversions serve three
    // points.
    std::vector<std::ptrdiff_t> slot(spans.size(), -1);
    std::vector<double> cache;
    for (int i = 0; i < count; ++i) {
      const int p = at[i];
      const int s = spans[p];
      if (slot[p] < 0) {
        slot[p] = static_cast<std::ptrdiff_t>(cache.size());
        cache.resize(cache.size() + cell);
        const int status = MathConvertCurveSpanTo(poles, n, knots, knots[s], k, s, rational, cache.data() + slot[p]);
        if (status != 0) return status;
      }
      // Results go to index i, so the output keeps the order of the input. A failure here, such as
      // a zero weight, leaves the results of earlier parameters in place.
      const int status = CurveOutputs(k, cache.data() + slot[p], t[i] - knots[s], rational, Slot(i, 3, P),
                                      Slot(i, 3, D1), Slot(i, 3, D2));
      if (status != 0) return status;
    }
  } catch (...) {
    return kMathInvalid;
  }
  return 0;
}

int SurfaceAtParams(const double* const* poles, int nU, const double* uKnots, int ku, int nV, const double* vKnots,
                    int kv, int count, const double* u, const double* v, double* P, double* D1, double* D2,
                    bool rational) {
  if (rational && NoOutput(P, D1, D2)) return kRefusedOutputs;
  if (!ValidOrder(ku) || !ValidOrder(kv) || uKnots == nullptr || vKnots == nullptr || count < 0 ||
      (count > 0 && (u == nullptr || v == nullptr))) {
    return kMathInvalid;
  }
  try {
    std::vector<int> uSpans, vSpans;
    const int mu = MathListKnotSpans(nU, uKnots, &uSpans);
    const int mv = MathListKnotSpans(nV, vKnots, &vSpans);
    if (mu <= 0 || mv <= 0) return kMathInvalid;
    std::vector<int> atU, atV;
    if (!Locate(uKnots, uSpans, count, u, &atU) || !Locate(vKnots, vSpans, count, v, &atV)) return kMathInvalid;
    const std::size_t cell = static_cast<std::size_t>(ku) * kv * (rational ? 4 : 3);
    std::vector<std::ptrdiff_t> slot(static_cast<std::size_t>(mu) * mv, -1);
    std::vector<double> cache;
    for (int i = 0; i < count; ++i) {
      const int su = uSpans[atU[i]];
      const int sv = vSpans[atV[i]];
      // Pairs are numbered row by row: with mv = 4, positions 2 and 1 give 9.
      const std::size_t pair = static_cast<std::size_t>(atU[i]) * mv + atV[i];
      if (slot[pair] < 0) {
        slot[pair] = static_cast<std::ptrdiff_t>(cache.size());
        cache.resize(cache.size() + cell);
        const int status = MathConvertSurfaceSpanTo(poles, nU, uKnots, uKnots[su], ku, su, nV, vKnots, vKnots[sv], kv,
                                                    sv, rational, cache.data() + slot[pair]);
        if (status != 0) return status;
      }
      // Strides follow the output sizes: a point takes 3 doubles, the two first derivatives 6, the
      // three second derivatives 9.
      const int status = SurfaceOutputs(ku, kv, cache.data() + slot[pair], u[i] - uKnots[su], v[i] - vKnots[sv],
                                        rational, Slot(i, 3, P), Slot(i, 6, D1), Slot(i, 9, D2));
      if (status != 0) return status;
    }
  } catch (...) {
    return kMathInvalid;
  }
  return 0;
}

}  // namespace

int MathEvalCurveSegment(int k, const double* coefficients, double t, double* P, double* D1, double* D2) {
  return CurveSegment(k, 3, coefficients, t, P, D1, D2);
}

int MathEvalHomogeneousCurveSegment(int k, const double* coefficients, double t, double* P, double* D1, double* D2) {
  return CurveSegment(k, 4, coefficients, t, P, D1, D2);
}

int MathEvalSurfaceSegment(int ku, int kv, const double* coefficients, double u, double v, double* P, double* D1,
                           double* D2) {
  return SurfaceSegment(ku, kv, 3, coefficients, u, v, P, D1, D2);
}

// The results are not divided by the weight. D1 needs room for 8 doubles and D2 for 12, laid out
// as MathHomogeneousToSurfaceDerivs reads them.
int MathEvalHomogeneousSurfaceSegment(int ku, int kv, const double* coefficients, double u, double v, double* P,
                                      double* D1, double* D2) {
  return SurfaceSegment(ku, kv, 4, coefficients, u, v, P, D1, D2);
}

int MathHomogeneousToCurveDerivs(const double* P, const double* D1, const double* D2, double* outP, double* outD1,
                                 double* outD2) {
  // D1 is required even when just outD2 is wanted, since the second derivative uses it. Nothing is
  // written when the call is refused.
  if (P == nullptr || ((outD1 != nullptr || outD2 != nullptr) && D1 == nullptr) || (outD2 != nullptr && D2 == nullptr)) {
    return kMathInvalid;
  }
  const double w = P[3];
  if (w == 0.0) return kMathInvalid;
  const double w2 = w * w;
  for (int e = 0; e < 3; ++e) {
    const double x = P[e];
    if (outP != nullptr) outP[e] = x / w;
    // The quotient rule on x / w. For x = 2 + 10t and w = 1 + 2t at t = 0 the point is 2, the
    // first derivative 10 - 4 = 6 and the second -40 + 16 = -24.
    if (outD1 != nullptr) outD1[e] = (D1[e] * w - D1[3] * x) / w2;
    if (outD2 != nullptr) {
      // D1[e] is read again here, after outD1[e] was stored, so the two must not be the same array
      // when second derivatives are wanted.
      outD2[e] = D2[e] / w - (2.0 * D1[e] * D1[3] + x * D2[3]) / w2 + 2.0 * x * D1[3] * D1[3] / (w2 * w);
    }
  }
  return 0;
}

int MathHomogeneousToSurfaceDerivs(const double* P, const double* D1, const double* D2, double* outP, double* outD1,
                                   double* outD2) {
  if (P == nullptr || ((outD1 != nullptr || outD2 != nullptr) && D1 == nullptr) || (outD2 != nullptr && D2 == nullptr)) {
    return kMathInvalid;
  }
  const double w = P[3];
  if (w == 0.0) return kMathInvalid;
  const double w2 = w * w;
  const double w3 = w2 * w;
  for (int e = 0; e < 3; ++e) {
    const double x = P[e];
    if (outP != nullptr) outP[e] = x / w;
    if (outD1 == nullptr && outD2 == nullptr) continue;
    // Inputs are four doubles apart, outputs three: storing outD1[3] over D1[3] would destroy wu
    // for the next component, so input and output arrays must be separate.
    const double xu = D1[e], wu = D1[3], xv = D1[4 + e], wv = D1[7];
    if (outD1 != nullptr) {
      outD1[e] = (xu * w - wu * x) / w2;
      outD1[3 + e] = (xv * w - wv * x) / w2;
    }
    if (outD2 != nullptr) {
      const double xuu = D2[e], wuu = D2[3], xuv = D2[4 + e], wuv = D2[7], xvv = D2[8 + e], wvv = D2[11];
      outD2[e] = xuu / w - (2.0 * xu * wu + x * wuu) / w2 + 2.0 * x * wu * wu / w3;
      // The mixed derivative has two cross products, one for each order of differentiation. For x
      // = u v and w = 1 + u at u = v = 1 it is 1/2 - 1/4 + 0 = 1/4.
      outD2[3 + e] = xuv / w - (xu * wv + xv * wu + x * wuv) / w2 + 2.0 * x * wu * wv / w3;
      outD2[6 + e] = xvv / w - (2.0 * xv * wv + x * wvv) / w2 + 2.0 * x * wv * wv / w3;
    }
  }
  return 0;
}

// Poles are three doubles each. The span is converted anew on each call; for many parameters the
// AtParams form reuses conversions.
int MathEvalBSplineCurveBySegment(const double* poles, int n, const double* knots, int k, double t, double* P,
                                  double* D1, double* D2) {
  return CurveBySegment(poles, n, knots, k, t, P, D1, D2, false);
}

int MathEvalBSplineCurveAtParams(const double* poles, int n, const double* knots, int k, int count, const double* t,
                                 double* P, double* D1, double* D2) {
  return CurveAtParams(poles, n, knots, k, count, t, P, D1, D2, false);
}

// poles[i] is the row for u index i, with its v poles stored one after another.
int MathEvalBSplineSurfaceBySegment(const double* const* poles, int nU, const double* uKnots, int ku, int nV,
                                    const double* vKnots, int kv, double u, double v, double* P, double* D1,
                                    double* D2) {
  return SurfaceBySegment(poles, nU, uKnots, ku, nV, vKnots, kv, u, v, P, D1, D2, false);
}

// u[i] and v[i] form a pair, so count points are evaluated, not a grid.
int MathEvalBSplineSurfaceAtParams(const double* const* poles, int nU, const double* uKnots, int ku, int nV,
                                   const double* vKnots, int kv, int count, const double* u, const double* v, double* P,
                                   double* D1, double* D2) {
  return SurfaceAtParams(poles, nU, uKnots, ku, nV, vKnots, kv, count, u, v, P, D1, D2, false);
}

// Poles are four doubles each, x, y, z and a weight that is not yet multiplied in; the outputs are
// ordinary three-component values.
int MathEvalRationalBSplineCurveBySegment(const double* poles, int n, const double* knots, int k, double t, double* P,
                                          double* D1, double* D2) {
  return CurveBySegment(poles, n, knots, k, t, P, D1, D2, true);
}

int MathEvalRationalBSplineCurveAtParams(const double* poles, int n, const double* knots, int k, int count,
                                         const double* t, double* P, double* D1, double* D2) {
  return CurveAtParams(poles, n, knots, k, count, t, P, D1, D2, true);
}

int MathEvalRationalBSplineSurfaceBySegment(const double* const* poles, int nU, const double* uKnots, int ku, int nV,
                                            const double* vKnots, int kv, double u, double v, double* P, double* D1,
                                            double* D2) {
  return SurfaceBySegment(poles, nU, uKnots, ku, nV, vKnots, kv, u, v, P, D1, D2, true);
}

int MathEvalRationalBSplineSurfaceAtParams(const double* const* poles, int nU, const double* uKnots, int ku, int nV,
                                           const double* vKnots, int kv, int count, const double* u, const double* v,
                                           double* P, double* D1, double* D2) {
  return SurfaceAtParams(poles, nU, uKnots, ku, nV, vKnots, kv, count, u, v, P, D1, D2, true);
}

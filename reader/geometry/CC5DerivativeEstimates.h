// The estimates of one finite-difference derivative, kept in fixed storage:
// each estimate after the first gets its change from the one before (the
// first counts 1.0), the one with the smallest change so far is the best (a
// later equal change wins), the loop stops once a change below 1e-4 is at
// least twice the best, and the result is the best averaged with the one
// before it (the first alone when it is the best).
#pragma once

#include <cmath>

template <int Dim, int Max>
struct CC5DerivativeEstimates {
  double d[Max][Dim];
  int n = 0;
  int best = 0;
  double bestChange = 0.0;

  // False when the loop stops here.
  bool Add(const double* v) {
    double change = 1.0;
    for (int k = 0; k < Dim; ++k) d[n][k] = v[k];
    if (n > 0) {
      double s = 0.0;
      for (int k = 0; k < Dim; ++k) s += (d[n][k] - d[n - 1][k]) * (d[n][k] - d[n - 1][k]);
      change = std::sqrt(s);
    }
    if (n == 0 || change <= bestChange) {
      best = n;
      bestChange = change;
    }
    ++n;
    return !(n > 1 && change < 1e-4 && change >= 2.0 * bestChange) && n < Max;
  }
  void Result(double* out) const {
    if (n == 0) return;
    for (int k = 0; k < Dim; ++k) out[k] = best == 0 ? d[0][k] : (d[best - 1][k] + d[best][k]) / 2.0;
  }
};

// Finite-difference first and second derivatives at t of a curve of Dim
// coordinates whose parameter stays within [r0, r1]; P is its point at t and
// eval(t, out) answers 1 when it evaluated. D1 stays as it is when an
// evaluation fails; D2 when a second-derivative evaluation fails. Null
// outputs are not estimated.
template <int Dim, class Eval>
void CC5EstimateCurveDerivatives(Eval eval, double t, double r0, double r1, const double* P, double* D1,
                                 double* D2) {
  const double span = r1 - r0;
  auto in = [&](double v) { return v >= r0 && v <= r1; };
  if (D1 != nullptr) {
    CC5DerivativeEstimates<Dim, 40> e;
    const double h0 = span <= 0.001 ? 0.1 * span : 0.001;
    const int kind = in(t - h0) && in(t + h0) ? 0 : (in(t - h0) ? 1 : (in(t + h0) ? 2 : 3));
    bool failed = false;
    for (double h = h0; kind != 3 && h > 1e-8; h /= 10.0) {
      double a[Dim], b[Dim], d[Dim];
      const double ta = kind == 2 ? t : t - h;
      const double tb = kind == 1 ? t : t + h;
      if (eval(ta, a) != 1 || eval(tb, b) != 1) {
        failed = true;
        break;
      }
      for (int k = 0; k < Dim; ++k) d[k] = (b[k] - a[k]) / (tb - ta);
      if (!e.Add(d)) break;
    }
    if (!failed) e.Result(D1);
  }
  if (D2 != nullptr) {
    CC5DerivativeEstimates<Dim, 40> e;
    const double h0 = span <= 0.02 ? 0.1 * span : 0.01;
    const int kind = in(t - 2 * h0) && in(t + 2 * h0) ? 0 : (in(t - 2 * h0) ? 1 : (in(t + 2 * h0) ? 2 : 3));
    for (double h = h0; kind != 3 && h > 1e-5; h *= 0.316227766) {
      double a[Dim], b[Dim], c[Dim], d[Dim];
      int r = 1;
      if (kind == 0) {
        r = eval(t + 2 * h, a) == 1 && eval(t - 2 * h, c) == 1 ? 1 : 0;
        for (int k = 0; r == 1 && k < Dim; ++k) d[k] = (a[k] - 2 * P[k] + c[k]) / (4 * h * h);
      } else {
        const double sign = kind == 1 ? -1.0 : 1.0;
        r = eval(t + sign * h, b) == 1 && eval(t + sign * 2 * h, c) == 1 ? 1 : 0;
        for (int k = 0; r == 1 && k < Dim; ++k) d[k] = (P[k] - 2 * b[k] + c[k]) / (h * h);
      }
      if (r != 1) return;
      if (!e.Add(d)) break;
    }
    e.Result(D2);
  }
}

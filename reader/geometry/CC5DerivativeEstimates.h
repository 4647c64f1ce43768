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

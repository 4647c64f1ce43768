/*
 * Computes the power coefficients of cubic and quintic Hermite segments from end values and
 * derivatives. The local quintic form runs the normalised one first and then rescales its result.
 */
#include "reader/geomlib/MathHermite.h"

int MathComputeCubicHermiteCoefficients(double t0, double t1, double p0, double p1, double d0, double d1, double c[4]) {
  const double h = t1 - t0;
  c[0] = p0;
  c[1] = h * d0;
  c[2] = 3 * p1 - 3 * p0 - 2 * h * d0 - h * d1;
  c[3] = 2 * p0 - 2 * p1 + h * d0 + h * d1;
  return 0;
}

int MathComputeQuinticHermiteCoefficients(double t0, double t1, double p0, double p1, double d0, double d1, double a0,
                                          double a1, double c[6]) {
  const double h = t1 - t0;
  const double h2 = h * h;
  c[0] = p0;
  c[1] = h * d0;
  c[2] = h2 * a0 / 2;
  c[3] = 10 * p1 - 10 * p0 - 6 * h * d0 - 4 * h * d1 - 1.5 * h2 * a0 + 0.5 * h2 * a1;
  c[4] = 15 * p0 - 15 * p1 + 8 * h * d0 + 7 * h * d1 + 1.5 * h2 * a0 - h2 * a1;
  // At parameter 1 the polynomial is the sum of its coefficients, so the last one is what is still
  // missing to p1.
  c[5] = p1 - c[0] - c[1] - c[2] - c[3] - c[4];
  return 0;
}

int MathComputeQuinticHermiteLocalCoefficients(double t0, double t1, double p0, double p1, double d0, double d1,
                                               double a0, double a1, double c[6]) {
  MathComputeQuinticHermiteCoefficients(t0, t1, p0, p1, d0, d1, a0, a1, c);
  const double h = t1 - t0;
  double power = 1.0;
  for (int k = 1; k <= 5; ++k) {
    // Needs t0 and t1 to differ. With h = 2, c[3] is divided by 8; c[0] stays.
    power *= h;
    c[k] /= power;
  }
  return 0;
}

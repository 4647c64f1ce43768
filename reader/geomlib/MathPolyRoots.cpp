/*
 * Finds the roots of a complex polynomial one at a time. The check trims zero leading coefficients
 * and writes the zero roots, scaling makes the leading modulus 1, and a copy goes to the work
 * array. While the degree is above 2, a Muller search on the shrinking work copy gives a start,
 * Newton refines it on the full scaled polynomial, and deflation divides it out of the copy. Roots
 * fill their array from the top down, so the one or two left for the closed formula land at the
 * bottom. The complex helpers return values and keep no state.
 */
#include "reader/geomlib/MathPolyRoots.h"

#include <cmath>
#include <numbers>

namespace {

// The spacing of doubles at 1, 2^-52. The Muller tolerance below is 1e5 times this and the noise
// tolerance 100 times.
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kMullerEpsilon = 2.220446049250313e-11;
constexpr double kNoiseTolerance = 2.220446049250313e-14;
// Starting value for the best residual. The Muller search compares it with squared moduli, the
// Newton polish with plain ones.
constexpr double kHuge = 1e36;
constexpr int kMullerEvaluations = 150;
constexpr int kNoiseLimit = 21;
constexpr int kOverflowHalvings = 999;

// The iteration state of one Muller search: kept on the caller's stack.
struct MullerState {
  MathComplex x0, x1, x2;
  MathComplex f0, f1, f2;
  MathComplex h1, h2, q2;
  int iterations;
};

MathComplex Value(const MathComplex* c, int degree, MathComplex z) {
  MathComplex v;
  MathEvalComplexPolynomial(c, degree, &v, nullptr, z, false);
  return v;
}

// Unit vector at an angle of k radians. Because pi is irrational, different integers k give
// different directions, so repeated turns do not fall back on an earlier one.
MathComplex UnitAt(int k) { return MathComplexMake(std::cos(static_cast<double>(k)), std::sin(static_cast<double>(k))); }

// Linear formula, or the quadratic formula for degree 2.
void SolveLowDegree(const MathComplex* q, int degree, MathComplex* roots) {
  // The degree must be 1 or 2; any other value goes to the quadratic, which reads q[0] to q[2].
  if (degree == 1) {
    roots[0] = MathComplexDivide(MathComplexScale(-1.0, q[0]), q[1]);
  } else {
    MathSolveComplexQuadratic(q, roots);
  }
}

}  // namespace

MathComplex MathComplexMake(double re, double im) { return MathComplex{re, im}; }
MathComplex MathComplexConjugate(MathComplex z) { return MathComplex{z.re, -z.im}; }
MathComplex MathComplexAdd(MathComplex a, MathComplex b) { return MathComplex{a.re + b.re, a.im + b.im}; }
MathComplex MathComplexSubtract(MathComplex a, MathComplex b) { return MathComplex{a.re - b.re, a.im - b.im}; }
MathComplex MathComplexAddReal(double x, MathComplex z) { return MathComplex{x + z.re, z.im}; }
MathComplex MathComplexScale(double s, MathComplex z) { return MathComplex{s * z.re, s * z.im}; }

MathComplex MathComplexMultiply(MathComplex a, MathComplex b) {
  return MathComplex{a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
}

MathComplex MathComplexDivide(MathComplex a, MathComplex b) {
  // Dividing by the larger part of b keeps |r| at most 1, so no square of b is formed. For (1, 2)
  // / (3, 4) the second branch runs: r = 0.75, w = 4 + 2.25 = 6.25, giving (2.75 / 6.25, 0.5 /
  // 6.25) = (0.44, 0.08). A zero divisor takes the first branch.
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    const double r = b.im / (std::fabs(b.re) < 1e-20 ? 1e-20 : b.re);
    double w = b.re + r * b.im;
    if (std::fabs(w) < 1e-20) w = 1e-19;
    return MathComplex{(a.re + r * a.im) / w, (a.im - r * a.re) / w};
  }
  const double r = b.re / (std::fabs(b.im) < 1e-20 ? 1e-20 : b.im);
  double w = b.im + r * b.re;
  if (std::fabs(w) < 1e-20) w = 1e-20;
  return MathComplex{(r * a.re + a.im) / w, (r * a.im - a.re) / w};
}

double MathComplexAbs(MathComplex z) {
  const double x = std::fabs(z.re);
  const double y = std::fabs(z.im);
  // These two returns also keep 0 / 0 out of the ratio. Otherwise the larger part is factored out:
  // (3, 4) gives ratio 0.75 and 4 * 1.25 = 5.
  if (x == 0.0) return y;
  if (y == 0.0) return x;
  const double large = x > y ? x : y;
  const double small = x > y ? y : x;
  const double ratio = small / large;
  return large * std::sqrt(1.0 + ratio * ratio);
}

MathComplex MathComplexSqrt(MathComplex z) {
  // Without this return, x / x below would be 0 / 0.
  if (z.re == 0.0 && z.im == 0.0) return MathComplex{0.0, 0.0};
  const double x = std::fabs(z.re);
  const double y = std::fabs(z.im);
  double w;
  // w is sqrt((|z| + |re|) / 2) with the larger part taken out of the root. It is the size of the
  // real part for re >= 0 and of the imaginary part otherwise; the other part follows from im / (2
  // w). For (-3, 4): r = 0.75, w = 2 * 1 = 2, and the root is (4 / 4, 2) = (1, 2).
  if (x >= y) {
    const double r = y / x;
    w = std::sqrt(x) * std::sqrt((1.0 + std::sqrt(1.0 + r * r)) / 2.0);
  } else {
    const double r = x / y;
    w = std::sqrt(y) * std::sqrt((r + std::sqrt(1.0 + r * r)) / 2.0);
  }
  if (z.re >= 0.0) return MathComplex{w, z.im / (2.0 * w)};
  const double v = z.im >= 0.0 ? w : -w;
  return MathComplex{z.im / (2.0 * v), v};
}

double MathComplexArg(MathComplex z) {
  // Handling re = 0 apart also keeps a negative zero from atan2, which would return pi for (-0,
  // +0) instead of 0.
  if (z.re == 0.0) {
    if (z.im > 0.0) return std::numbers::pi / 2.0;
    if (z.im < 0.0) return -std::numbers::pi / 2.0;
    return 0.0;
  }
  return std::atan2(z.im, z.re);
}

void MathEvalComplexPolynomial(const MathComplex* c, int degree, MathComplex* value, MathComplex* derivative,
                               MathComplex z, bool withDerivative) {
  MathComplex v{0.0, 0.0};
  MathComplex d{0.0, 0.0};
  for (int i = degree; i >= 0; --i) {
    // The derivative must be advanced first, as it needs the value from the previous step. For 1 +
    // 2z + 3z^2 at z = 2, v runs 3, 8, 17 while d runs 0, 3, 14.
    if (withDerivative) d = MathComplexAdd(MathComplexMultiply(d, z), v);
    v = MathComplexAdd(MathComplexMultiply(v, z), c[i]);
  }
  *value = v;
  if (withDerivative) *derivative = d;
}

int MathCheckComplexPolynomial(const MathComplex* c, int* reduced, int* n, MathComplex* roots) {
  if (*n < 0) return 1;
  // Only coefficients that are exactly 0 count as absent; a tiny leading one keeps the degree up.
  int top = -1;
  for (int i = *n; i >= 0; --i) {
    if (MathComplexAbs(c[i]) != 0.0) {
      top = i;
      break;
    }
  }
  if (top < 0) return 2;
  if (top == 0) return 3;
  *n = top;
  int zeros = 0;
  while (zeros < top && MathComplexAbs(c[zeros]) == 0.0) ++zeros;
  // For {0, 0, 5, 1, 0} with *n = 4, top is 3 and zeros is 2: roots[2] and roots[1] become 0, *n
  // becomes 3 and *reduced 1, leaving roots[0] for the root -5.
  for (int i = 0; i < zeros; ++i) roots[top - 1 - i] = MathComplex{0.0, 0.0};
  *reduced = top - zeros;
  return 0;
}

void MathSolveComplexQuadratic(const MathComplex* c, MathComplex* roots) {
  const MathComplex d =
      MathComplexSubtract(MathComplexMultiply(c[1], c[1]), MathComplexScale(4.0, MathComplexMultiply(c[2], c[0])));
  const MathComplex s = MathComplexSqrt(d);
  const MathComplex twoA = MathComplexScale(2.0, c[2]);
  const MathComplex minusB = MathComplexScale(-1.0, c[1]);
  // The root with the plus sign comes first: 2 - 3z + z^2 has d = 1 and gives 2, then 1.
  roots[0] = MathComplexDivide(MathComplexAdd(minusB, s), twoA);
  roots[1] = MathComplexDivide(MathComplexSubtract(minusB, s), twoA);
}

bool MathSolveComplexLinearOrQuadratic(const MathComplex* c, int degree, MathComplex* roots) {
  if (degree != 1 && degree != 2) return true;
  SolveLowDegree(c, degree, roots);
  return false;
}

void MathScaleComplexPolynomial(MathComplex* c, int n) {
  // c[n] must not be 0; in the finder the check has already made sure of that. Only the modulus of
  // the leading coefficient becomes 1, its phase stays, and the roots do not move.
  const double factor = 1.0 / MathComplexAbs(c[n]);
  if (factor == 1.0) return;
  for (int i = 0; i <= n; ++i) c[i] = MathComplexScale(factor, c[i]);
}

MathComplex MathMullerFindRoot(const MathComplex* c, int degree) {
  // Above this bound, about 1.3e150, a value is no longer squared. The limit below, about 146, is
  // the decimal exponent allowed for |x|^degree; at degree 20 it lets |x| reach about 2e7.
  const double bound = std::sqrt(1.7976931348623157e308) / 10000.0;
  const double overflow = std::log10(bound) - 4.0;
  MullerState st{};
  double best = kHuge;
  double previous = kHuge;
  double current = kHuge;
  bool converged = false;
  int noise = 0;
  const double half = 1.0 / std::sqrt(2.0);
  // The search starts from 0 and two opposite points of the unit circle, which makes the first
  // step ratio q2 = -2. h1 serves only for this ratio; afterwards q2 is carried along as the ratio
  // of the last two steps.
  st.x0 = MathComplex{0.0, 0.0};
  st.x1 = MathComplex{-half, -half};
  st.x2 = MathComplex{half, half};
  st.h1 = MathComplexSubtract(st.x1, st.x0);
  st.h2 = MathComplexSubtract(st.x2, st.x1);
  st.q2 = MathComplexDivide(st.h2, st.h1);
  MathComplex root = st.x2;
  st.iterations = 0;
  st.f0 = Value(c, degree, st.x0);
  st.f1 = Value(c, degree, st.x1);
  st.f2 = Value(c, degree, st.x2);
  for (int pass = 0; pass < 2; ++pass) {
    do {
      // The parabola through the three points and its root nearest x2.
      const MathComplex one{1.0, 0.0};
      const MathComplex onePlusQ = MathComplexAdd(one, st.q2);
      // a, b and cc are the parabola's coefficients in units of the last step h2, so its root is
      // directly the ratio q2 of the next step to the last one.
      const MathComplex a = MathComplexMultiply(
          st.q2, MathComplexAdd(MathComplexSubtract(st.f2, MathComplexMultiply(onePlusQ, st.f1)),
                                MathComplexMultiply(st.q2, st.f0)));
      const MathComplex f21 = MathComplexSubtract(st.f2, st.f1);
      const MathComplex b = MathComplexAdd(
          MathComplexMultiply(st.q2, MathComplexAdd(MathComplexMultiply(st.q2, MathComplexSubtract(st.f0, st.f1)),
                                                    MathComplexScale(2.0, f21))),
          f21);
      const MathComplex cc = MathComplexMultiply(onePlusQ, st.f2);
      const MathComplex disc =
          MathComplexSubtract(MathComplexMultiply(b, b), MathComplexScale(4.0, MathComplexMultiply(a, cc)));
      const MathComplex root2 = MathComplexSqrt(disc);
      const MathComplex n1 = MathComplexSubtract(b, root2);
      const MathComplex n2 = MathComplexAdd(b, root2);
      const MathComplex minus2c = MathComplexScale(-2.0, cc);
      // The denominator of larger modulus gives the shorter step and avoids cancellation. When
      // both vanish, as with three equal values, there is no root to follow, and the last step is
      // turned at unchanged length.
      if (MathComplexAbs(n1) > MathComplexAbs(n2) && MathComplexAbs(n1) > kEpsilon) {
        st.q2 = MathComplexDivide(minus2c, n1);
      } else if (MathComplexAbs(n2) > kEpsilon) {
        st.q2 = MathComplexDivide(minus2c, n2);
      } else {
        st.q2 = UnitAt(st.iterations);
      }
      // The step, limited in growth.
      st.x0 = st.x1;
      st.x1 = st.x2;
      const double lastStep = MathComplexAbs(st.h2);
      st.h2 = MathComplexMultiply(st.h2, st.q2);
      const double step = MathComplexAbs(st.h2);
      if (step > 1000.0 * lastStep) {
        const double factor = 1000.0 / step;
        st.h2 = MathComplexScale(factor, st.h2);
        st.q2 = MathComplexScale(factor, st.q2);
      }
      st.x2 = MathComplexAdd(st.x1, st.h2);
      st.f0 = st.f1;
      st.f1 = st.f2;
      previous = current;
      // The value at the new point, halving the step against overflow and
      // against a value that grows too fast.
      for (;;) {
        for (int h = 0; h < kOverflowHalvings; ++h) {
          const double modulus = MathComplexAbs(st.x2);
          // Inside the unit circle powers cannot overflow, so only moduli above 1 are tested.
          if (!(modulus > 1.0 && std::fabs(degree * std::log10(modulus)) > overflow)) break;
          // h2 is halved before it is subtracted: x2 = x1 + h goes back by h / 2 and ends at x1 +
          // h / 2. q2 is halved too, to stay the ratio of the steps.
          st.h2 = MathComplexScale(0.5, st.h2);
          st.q2 = MathComplexScale(0.5, st.q2);
          st.x2 = MathComplexSubtract(st.x2, st.h2);
        }
        st.f2 = Value(c, degree, st.x2);
        const double sum = std::fabs(st.f2.re) + std::fabs(st.f2.im);
        // Normally the squared modulus. Past the bound the sum of the parts is used instead,
        // because the square could overflow.
        current = sum > bound ? sum : st.f2.re * st.f2.re + st.f2.im * st.f2.im;
        ++st.iterations;
        // A hundredfold squared value is a tenfold modulus. Each retry costs one evaluation from
        // the same budget, so the limit on iterations also ends this loop.
        if (current > 100.0 * previous && MathComplexAbs(st.q2) > kMullerEpsilon &&
            st.iterations < kMullerEvaluations) {
          st.q2 = MathComplexScale(0.5, st.q2);
          st.h2 = MathComplexScale(0.5, st.h2);
          st.x2 = MathComplexSubtract(st.x2, st.h2);
          continue;
        }
        break;
      }
      // Slow change: widen the step or turn it; else keep the best point.
      if (current >= 0.99 * previous && current <= 1.01 * previous) {
        if (MathComplexAbs(st.h2) < 0.01) {
          st.q2 = MathComplexScale(2.0, st.q2);
          st.h2 = MathComplexScale(2.0, st.h2);
        } else {
          st.q2 = UnitAt(st.iterations);
          st.h2 = MathComplexMultiply(st.h2, st.q2);
        }
      } else if (current < best) {
        best = current;
        root = st.x2;
        noise = 0;
        // Convergence needs both a small residual and a small relative step; a small residual
        // alone could come from a flat stretch.
        if (std::sqrt(current) < kMullerEpsilon &&
            MathComplexAbs(MathComplexDivide(MathComplexSubtract(st.x2, st.x1), st.x2)) < kMullerEpsilon) {
          converged = true;
        }
      }
      double r = MathComplexAbs(root);
      if (r < 1e-20) r = 1e-20;
      // Counts points whose modulus agrees with that of the best one. A new best counts itself,
      // since root is then x2, so the count goes from 0 to 1 at once. Only a new best resets it,
      // so the matches need not be consecutive.
      if (std::fabs((MathComplexAbs(root) - MathComplexAbs(st.x2)) / r) < kNoiseTolerance) ++noise;
    } while (st.iterations <= kMullerEvaluations && !converged && noise < kNoiseLimit);
    // An exact zero needs no second search, and there are at most two.
    if (pass > 0 || best <= 0.0) break;
    // Accept the best point when its value is small against the slope there;
    // otherwise search once more from the restart points.
    MathComplex f, g;
    MathEvalComplexPolynomial(c, degree, &f, &g, root, true);
    // |f| / (|f'| |root|) is the length of a Newton step relative to the root. A slope of 0 leaves
    // this undecided and leads to the second search.
    const double slope = MathComplexAbs(g) * MathComplexAbs(root);
    if (slope != 0.0 && MathComplexAbs(f) / slope <= 1e-5) break;
    // best and root carry over, so the second search can replace the first result only by a point
    // of smaller value.
    st.x0 = MathComplex{1.0, 0.0};
    st.x1 = MathComplex{-1.0, 0.0};
    st.x2 = MathComplex{0.0, 0.0};
    st.f0 = Value(c, degree, st.x0);
    st.f1 = Value(c, degree, st.x1);
    st.f2 = Value(c, degree, st.x2);
    st.iterations = 0;
    converged = false;
    noise = 0;
  }
  return root;
}

MathComplex MathNewtonPolishRoot(const MathComplex* c, int degree, MathComplex start, double* err, unsigned char flag) {
  double best = kHuge;
  MathComplex x = start;
  MathComplex xmin = start;
  // Length 1 lets the first Newton step be anything below 5.
  MathComplex step{1.0, 0.0};
  int noise = 0;
  for (int iteration = 0; iteration < 50; ++iteration) {
    MathComplex f, g;
    MathEvalComplexPolynomial(c, degree, &f, &g, x, true);
    const double fa = MathComplexAbs(f);
    if (fa < best) {
      best = fa;
      xmin = x;
      noise = 0;
    }
    if (MathComplexAbs(g) != 0.0) {
      const MathComplex t = MathComplexDivide(f, g);
      // A step at least five times as long as the last is refused, and the last one is repeated.
      // The same happens where the derivative is 0, which moves x off a stationary point.
      if (MathComplexAbs(t) < 5.0 * MathComplexAbs(step)) step = t;
    }
    const double m = MathComplexAbs(xmin);
    // Stops when the step no longer changes the root, or at the twentieth iteration after the last
    // improvement. The point returned is the one with the smallest residual, not the last one
    // reached.
    if (m != 0.0 && (MathComplexAbs(step) / m < kEpsilon || noise == 20)) break;
    x = MathComplexSubtract(x, step);
    ++noise;
  }
  // Deflation tells a conjugate pair by a non-zero imaginary part. Without this rounding, a real
  // root with an imaginary part of 1e-12 would be taken out as a pair.
  if (flag == kMathRealCoefficients && std::fabs(xmin.im) < std::sqrt(kEpsilon)) xmin.im = 0.0;
  // The error is the last step relative to the root, or its plain length when the root is 0.
  const double m = MathComplexAbs(xmin);
  *err = m != 0.0 ? MathComplexAbs(step) / m : MathComplexAbs(step);
  return xmin;
}

int MathDeflateRoot(MathComplex* work, int degree, MathComplex* roots, unsigned char flag) {
  const int m = degree;
  const MathComplex r = roots[m - 1];
  // Divides by z^2 - s z - t, the real factor of the pair, so only real parts change. The degree
  // must be at least 2. For r = i and {-1, 1, -1, 1}: s = 0, t = -1, and work[2..3] = {-1, 1} is
  // the quotient z - 1.
  if (r.im != 0.0 && flag == kMathRealCoefficients) {
    roots[m - 2] = MathComplexConjugate(r);
    const double s = 2.0 * r.re;
    const double t = -(r.re * r.re + r.im * r.im);
    work[m - 1].re += s * work[m].re;
    for (int k = m - 2; k >= 2; --k) work[k].re += s * work[k + 1].re + t * work[k + 2].re;
    return 2;
  }
  // The quotient stays at the top, in work[1..degree], and work[0] is left as it was; the caller
  // moves its pointer up by the count returned. {2, -3, 1} with r = 2 becomes {2, -1, 1}: quotient
  // z - 1.
  for (int k = m - 1; k >= 1; --k) {
    if (flag == kMathRealCoefficients) {
      work[k].re += r.re * work[k + 1].re;
    } else {
      work[k] = MathComplexAdd(work[k], MathComplexMultiply(r, work[k + 1]));
    }
  }
  return 1;
}

int MathFindComplexPolynomialRoots(MathComplex* c, MathComplex* work, int* n, MathComplex* roots, double* err,
                                   unsigned char flag) {
  *err = 0.0;
  const int given = *n;
  int m = 0;
  const int check = MathCheckComplexPolynomial(c, &m, n, roots);
  if (check != 0) {
    // A constant has no roots, so a given degree of 0 is a success whatever its coefficient.
    if (given == 0) {
      *n = 0;
      return 0;
    }
    return check;
  }
  const int zeros = *n - m;
  if (m == 0) return 0;
  // Skipping the low zero coefficients divides by z^zeros. The zero roots already sit above
  // roots[m - 1].
  MathComplex* q = c + zeros;
  if (m <= 2) {
    SolveLowDegree(q, m, roots);
    *err = kEpsilon;
    return 0;
  }
  MathScaleComplexPolynomial(q, m);
  // Deflation overwrites this copy, while q stays whole for the polish, so rounding from one
  // deflation does not build up in the roots found later.
  for (int i = 0; i <= m; ++i) work[i] = q[i];
  const int d = m;
  MathComplex* w = work;
  double e = 0.0;
  while (m > 2) {
    MathComplex x = MathMullerFindRoot(w, m);
    // Polishing comes before deflation, so the work copy is divided by the refined root.
    x = MathNewtonPolishRoot(q, d, x, &e, flag);
    roots[m - 1] = x;
    if (e > *err) *err = e;
    const int taken = MathDeflateRoot(w, m, roots, flag);
    m -= taken;
    // m and w move together, so w[0..m] is again the whole quotient. A pair taken from degree 5
    // leaves m = 3 and w two entries further on.
    w += taken;
  }
  // m is 2 here, or 1 when a conjugate pair was taken out of degree 3.
  SolveLowDegree(w, m, roots);
  if (m == 2) {
    roots[1] = MathNewtonPolishRoot(q, d, roots[1], &e, flag);
    if (e > *err) *err = e;
  }
  roots[0] = MathNewtonPolishRoot(q, d, roots[0], &e, flag);
  if (e > *err) *err = e;
  *n = d + zeros;
  return 0;
}

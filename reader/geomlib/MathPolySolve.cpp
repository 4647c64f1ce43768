/*
 * Finds the complex roots of polynomials with real coefficients, lowest power first. Degrees 1 to
 * 4 use closed formulas; higher ones are copied into complex form and passed to the general
 * finder. There are two families, and both entry points scale a copy by its largest coefficient
 * first. The plain family drops to a lower degree when the leading coefficient is tiny and then
 * returns fewer roots. The normalized one judges that coefficient relative to the largest and
 * repeats the last root to keep the count. A return of 0 covers no roots as well as a failed
 * allocation.
 */
#include "reader/geomlib/MathPolySolve.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Degrees up to this one are solved on the stack; higher ones use the heap.
constexpr int kStackDegree = 32;

// The general finder on real coefficients, with the degree written back as
// the number of roots; 0 roots when the finder refuses the polynomial.
int SolveGeneral(int n, const double* c, MathComplex* roots) {
  // roots needs room for n entries.
  if (n < 0) return 0;
  MathComplex stack[2 * (kStackDegree + 1)];
  std::vector<MathComplex> heap;
  MathComplex* coefficients = stack;
  if (n > kStackDegree) {
    try {
      heap.resize(2 * (static_cast<std::size_t>(n) + 1));
    } catch (...) {
      return 0;
    }
    coefficients = heap.data();
  }
  // One buffer serves both arrays: n + 1 coefficients, then the n + 1 work entries the finder
  // needs.
  MathComplex* work = coefficients + n + 1;
  for (int i = 0; i <= n; ++i) coefficients[i] = MathComplex{c[i], 0.0};
  int degree = n;
  double err = 0.0;
  // With the complex flag no conjugate pairs are formed and small imaginary parts are not cleared,
  // so a real root may come back with a tiny one. The degree returned is below n when leading
  // coefficients are exactly 0.
  if (MathFindComplexPolynomialRoots(coefficients, work, &degree, roots, &err, kMathComplexCoefficients) != 0) {
    return 0;
  }
  return degree;
}

double LargestAbs(int n, const double* c) {
  double m = 0.0;
  // std::fmax returns the other operand when one is a NaN, so a NaN coefficient does not show in
  // the result.
  for (int i = 0; i <= n; ++i) m = std::fmax(m, std::fabs(c[i]));
  return m;
}

// The normalised leading coefficient of c[0..n], 0 when all vanish.
double NormalizedLeading(int n, const double* c) {
  // Five entries limit n to 4. Scaling the copy leaves the caller's coefficients untouched; the
  // formulas go on to use those.
  double copy[5];
  for (int i = 0; i <= n; ++i) copy[i] = c[i];
  if (MathNormalizeCoefficients(n, copy) == 0) return 0.0;
  return copy[n];
}

void SolveQuadraticFormula(const double* c, MathComplex* roots) {
  // c[2] must not be 0. {2, -3, 1} gives d = 1 and the roots 2 and 1; {5, 2, 1} gives d = -16 and
  // the pair (-1, 2), (-1, -2). A double root is written twice.
  const double d = c[1] * c[1] - 4.0 * c[2] * c[0];
  if (d >= 0.0) {
    const double s = std::sqrt(d);
    roots[0] = MathComplex{(s - c[1]) / (2.0 * c[2]), 0.0};
    roots[1] = MathComplex{-(c[1] + s) / (2.0 * c[2]), 0.0};
  } else {
    const double re = -c[1] / (2.0 * c[2]);
    const double im = std::sqrt(std::fabs(d)) / (2.0 * c[2]);
    roots[0] = MathComplex{re, im};
    roots[1] = MathComplex{re, -im};
  }
}

void SolveCardano(const double* c, MathComplex* roots) {
  const double a = c[2] / c[3];
  const double b = c[1] / c[3];
  const double cc = c[0] / c[3];
  // Substituting x = t - a / 3 leaves t^3 - 3 q t + 2 r = 0. The sign of d = r^2 - q^3 then
  // separates one real root with a conjugate pair (d > 0) from three distinct real roots (d < 0).
  const double q = (a * a - 3.0 * b) / 9.0;
  const double r = (2.0 * a * a * a - 9.0 * a * b + 27.0 * cc) / 54.0;
  const double d = r * r - q * q * q;
  const double third = a / 3.0;
  if (d >= 0.0) {
    // Adding |r| and sqrt(d) avoids cancellation; the sign returns with big. The product of big
    // and small is q. For x^3 - 1: q = 0, r = -0.5, d = 0.25, so s = 1, big = 1, small = 0, and
    // the roots are 1 and (-0.5, +-0.866).
    const double s = std::pow(std::fabs(r) + std::sqrt(d), 1.0 / 3.0);
    double big = 0.0;
    double small = 0.0;
    // s is 0 only when q and r are 0: a triple root at -a / 3, where q / big would be 0 / 0.
    if (s != 0.0) {
      big = r > 0.0 ? -s : s;
      small = q / big;
    }
    const double re = -(big + small) / 2.0 - third;
    const double im = std::sqrt(0.75) * (big - small);
    roots[0] = MathComplex{big + small - third, 0.0};
    roots[1] = MathComplex{re, im};
    roots[2] = MathComplex{re, -im};
    return;
  }
  // d < 0 implies q > 0, so sqrt(q) is real. For {-6, 11, -6, 1}: q = 1/3, r = 0, theta = pi / 6,
  // m = -1.1547, w = 1 and third = -2, hence x1 = 1, x2 = 3, x3 = 2, stored as 1, 2, 3.
  const double theta = r == 0.0 ? std::numbers::pi / 6.0 : std::atan2(std::sqrt(-d), std::fabs(r)) / 3.0;
  const double m = r < 0.0 ? 2.0 * std::sqrt(q) : -2.0 * std::sqrt(q);
  const double w = -m * std::sqrt(0.75) * std::sin(theta) - m * std::cos(theta) / 2.0;
  const double x1 = m * std::cos(theta) - third;
  const double x2 = w - third;
  const double x3 = -w - m * std::cos(theta) - third;
  // Largest magnitude last, smallest first.
  double rest;
  // x3 lies between x1 and x2, so it cannot have the largest magnitude and competes only for
  // second place.
  if (std::fabs(x1) >= std::fabs(x2)) {
    roots[2] = MathComplex{x1, 0.0};
    rest = x2;
  } else {
    roots[2] = MathComplex{x2, 0.0};
    rest = x1;
  }
  if (std::fabs(rest) >= std::fabs(x3)) {
    roots[1] = MathComplex{rest, 0.0};
    roots[0] = MathComplex{x3, 0.0};
  } else {
    roots[1] = MathComplex{x3, 0.0};
    roots[0] = MathComplex{rest, 0.0};
  }
}

using CubicSolver = int (*)(const double*, MathComplex*);
using QuadraticSolver = int (*)(const double*, MathComplex*);

// Ferrari's method; the cubic and quadratic solvers are those of the family.
int SolveFerrari(const double* c, MathComplex* roots, CubicSolver cubic, QuadraticSolver quadratic, bool familyB) {
  // Family A looks at the first three resolvent roots, family B at those reported.
  const double a3 = c[3] / c[4];
  const double a2 = c[2] / c[4];
  const double a1 = c[1] / c[4];
  const double a0 = c[0] / c[4];
  // The shift x = y - s removes the cubic term and leaves y^4 + p y^2 + q y + r, to be split into
  // (y^2 + m y + r / k)(y^2 - m y + k).
  const double s = a3 / 4.0;
  const double p = a2 - 3.0 * a3 * a3 / 8.0;
  const double q = a3 * a3 * a3 / 8.0 - a2 * a3 / 2.0 + a1;
  const double r = a0 - a1 * a3 / 4.0 + a2 * a3 * a3 / 16.0 - 3.0 * a3 * a3 * a3 * a3 / 256.0;
  double m = 0.0;
  double k = 0.0;
  bool factored = false;
  if (q != 0.0) {
    // A root z > 0 of this cubic gives m^2 = 4 z. The constant term is negative for q != 0, so a
    // positive real root exists. The caller's roots array doubles as scratch space here and is
    // overwritten below.
    const double resolvent[4] = {-q * q / 64.0, (p * p / 4.0 - r) / 4.0, p / 2.0, 1.0};
    int count = cubic(resolvent, roots);
    if (!familyB && count > 3) count = 3;
    for (int i = 0; i < count; ++i) {
      // An exact comparison works for the closed formula, which writes 0.0 as the imaginary part
      // of its real roots.
      if (roots[i].im == 0.0 && roots[i].re > 0.0) {
        const double z = roots[i].re;
        m = std::sqrt(4.0 * z);
        // The sign of m is chosen so that q / m has the sign of p + 4 z. The two then add up
        // without cancellation, and k cannot vanish for lack of one.
        const bool sameSign = (p + 4.0 * z >= 0.0 && q >= 0.0) || (p + 4.0 * z < 0.0 && q < 0.0);
        if (!sameSign) m = -m;
        k = (q / m + p + 4.0 * z) / 2.0;
        factored = true;
        break;
      }
    }
  }
  if (!factored) {
    // Reached for q = 0, or when no resolvent root was usable. e < 0 means r > p^2 / 4, so sqrt(r)
    // is real. Otherwise k is the root of k^2 - p k + r of larger magnitude: y^4 - 5 y^2 + 4 has e
    // = 0.5625, k = -2.5 - 1.5 = -4 and r / k = -1, giving y = +-1 and +-2.
    const double e = (p * p / 4.0 - r) / 4.0;
    if (e < 0.0) {
      k = std::sqrt(r);
      m = 2.0 * k - p > 0.0 ? std::sqrt(2.0 * k - p) : 0.0;
    } else {
      m = 0.0;
      k = p / 2.0 > 0.0 ? p / 2.0 + 2.0 * std::sqrt(e) : p / 2.0 - 2.0 * std::sqrt(e);
    }
    // Keeps r / k below from dividing by 0; the quartic is then taken as (x + s)^4.
    if (k == 0.0) {
      for (int i = 0; i < 4; ++i) roots[i] = MathComplex{-s, 0.0};
      return 4;
    }
  }
  const double first[3] = {r / k, m, 1.0};
  const double second[3] = {k, -m, 1.0};
  const int n1 = quadratic(first, roots);
  // The second pair is written right after however many roots the first call gave.
  const int n2 = quadratic(second, roots + n1);
  const int total = n1 + n2;
  for (int i = 0; i < total; ++i) roots[i].re -= s;
  return total;
}

}  // namespace

int MathSolveLinear(const double* c, MathComplex* roots) {
  // This limit is absolute, so it suits coefficients scaled to a largest magnitude of 1, as
  // MathSolvePolynomial passes them.
  if (std::fabs(c[1]) < 1e-14) return 0;
  roots[0] = MathComplex{-c[0] / c[1], 0.0};
  return 1;
}

int MathSolveQuadratic(const double* c, MathComplex* roots) {
  if (std::fabs(c[2]) < 1e-14) return MathSolveLinear(c, roots);
  SolveQuadraticFormula(c, roots);
  return 2;
}

int MathSolveCubic(const double* c, MathComplex* roots) {
  const double lead = std::fabs(c[3]);
  if (lead < 1e-15) return MathSolveQuadratic(c, roots);
  // Between 1e-15 and 1e-9 the cubic term still counts, but dividing by it would ruin the formula:
  // with c[3] = 1e-12 and c[2] = 1, a is 1e12 and its cube 1e36 swamps the smaller roots. The
  // finder takes these cases.
  if (lead < 1e-9) return SolveGeneral(3, c, roots);
  SolveCardano(c, roots);
  return 3;
}

int MathSolveQuartic(const double* c, MathComplex* roots) {
  // Below this limit the fourth root is dropped and at most three come back.
  if (std::fabs(c[4]) < 1e-6) return MathSolveCubic(c, roots);
  return SolveFerrari(c, roots, MathSolveCubic, MathSolveQuadratic, false);
}

int MathSolvePolynomial(int n, const double* c, MathComplex* roots) {
  if (n < 0) return 0;
  const double largest = LargestAbs(n, c);
  // A polynomial this small counts as zero and has no roots.
  if (largest < 1e-15) return 0;
  if (n >= 1 && n <= 4) {
    double copy[5];
    // Scaling leaves the roots alone but makes the limits of the solvers relative. {-4e-15, 2e-15}
    // would be refused by MathSolveLinear as it stands; as {-1, 0.5} it gives 2.
    for (int i = 0; i <= n; ++i) copy[i] = c[i] / largest;
    switch (n) {
      case 1: return MathSolveLinear(copy, roots);
      case 2: return MathSolveQuadratic(copy, roots);
      case 3: return MathSolveCubic(copy, roots);
      default: return MathSolveQuartic(copy, roots);
    }
  }
  // Degree 0 comes here too, and the finder reports 0 roots for it. Above degree 4 a tiny leading
  // coefficient is kept; only exact zeros are dropped.
  if (n <= kStackDegree) {
    double copy[kStackDegree + 1];
    for (int i = 0; i <= n; ++i) copy[i] = c[i] / largest;
    return SolveGeneral(n, copy, roots);
  }
  std::vector<double> copy;
  try {
    copy.assign(c, c + n + 1);
  } catch (...) {
    return 0;
  }
  for (double& v : copy) v /= largest;
  return SolveGeneral(n, copy.data(), roots);
}

int MathNormalizeCoefficients(int n, double* c) {
  if (n < 0) return 0;
  const double largest = LargestAbs(n, c);
  // Below the limit c is left unchanged. Otherwise the largest magnitude becomes 1: {2, -8, 4}
  // turns into {0.25, -1, 0.5}. For n = 0 the result is 0 even after scaling.
  if (largest < 1e-15) return 0;
  for (int i = 0; i <= n; ++i) c[i] /= largest;
  return n;
}

int MathSolveNormalizedLinear(const double* c, MathComplex* roots) {
  if (std::fabs(NormalizedLeading(1, c)) < 1e-30) return 0;
  // The unscaled coefficients serve as well, since the common factor cancels in the quotient.
  roots[0] = MathComplex{-c[0] / c[1], 0.0};
  return 1;
}

int MathSolveNormalizedQuadratic(const double* c, MathComplex* roots) {
  if (std::fabs(NormalizedLeading(2, c)) < 1e-14) {
    if (MathSolveNormalizedLinear(c, roots) == 0) return 0;
    // Repeating the root keeps the count at 2: {-6, 2, 0} gives 3 twice. Callers must not read the
    // repetition as a double root.
    roots[1] = roots[0];
    return 2;
  }
  SolveQuadraticFormula(c, roots);
  return 2;
}

int MathSolveNormalizedCubic(const double* c, MathComplex* roots) {
  if (std::fabs(NormalizedLeading(3, c)) < 1e-11) {
    if (MathSolveNormalizedQuadratic(c, roots) == 0) return 0;
    // The last root of the quadratic is repeated: {2, -3, 1, 0} gives 2, 1, 1.
    roots[2] = roots[1];
    return 3;
  }
  SolveCardano(c, roots);
  return 3;
}

int MathSolveNormalizedQuartic(const double* c, MathComplex* roots) {
  if (std::fabs(NormalizedLeading(4, c)) < 1e-9) {
    if (MathSolveNormalizedCubic(c, roots) == 0) return 0;
    // The repetition can chain: with c[4], c[3] and c[2] all 0, the single linear root fills the
    // four entries.
    roots[3] = roots[2];
    return 4;
  }
  return SolveFerrari(c, roots, MathSolveNormalizedCubic, MathSolveNormalizedQuadratic, true);
}

int MathSolveNormalizedPolynomial(int n, const double* c, MathComplex* roots) {
  if (n < 0) return 0;
  if (n >= 1 && n <= 4) {
    double copy[5];
    for (int i = 0; i <= n; ++i) copy[i] = c[i];
    // The solvers below normalize again for their tests, which changes nothing here because the
    // largest magnitude is already 1.
    if (MathNormalizeCoefficients(n, copy) == 0) return 0;
    switch (n) {
      case 1: return MathSolveNormalizedLinear(copy, roots);
      case 2: return MathSolveNormalizedQuadratic(copy, roots);
      case 3: return MathSolveNormalizedCubic(copy, roots);
      default: return MathSolveNormalizedQuartic(copy, roots);
    }
  }
  // Checked before copying, so the normalization below cannot refuse and its result need not be
  // looked at.
  if (LargestAbs(n, c) < 1e-15) return 0;
  if (n <= kStackDegree) {
    double copy[kStackDegree + 1];
    for (int i = 0; i <= n; ++i) copy[i] = c[i];
    MathNormalizeCoefficients(n, copy);
    return SolveGeneral(n, copy, roots);
  }
  std::vector<double> copy;
  try {
    copy.assign(c, c + n + 1);
  } catch (...) {
    return 0;
  }
  MathNormalizeCoefficients(n, copy.data());
  return SolveGeneral(n, copy.data(), roots);
}

/*
 * Evaluates polynomials and quotients by Horner's scheme and searches an interval for extreme
 * values by way of the derivative's roots. The range searches start from the values at both ends,
 * then let each root inside the interval widen the pair; the extremum searches keep the accepted
 * root positions instead. For quotients, the numerator of the derivative is first built with the
 * differentiate, multiply and subtract routines, and its zeros are searched. Allocation failures
 * of the vectors used here are caught and come back as kMathInvalid.
 */
#include "reader/geomlib/MathPolynomial.h"

#include <algorithm>
#include <cmath>

#include "reader/geomlib/MathPolySolve.h"
#include "reader/geomlib/MathStatus.h"

namespace {

// A root counts as real below this imaginary part.
constexpr double kRealness = 1e-12;
// Derivatives up to this degree are solved in stack buffers.
constexpr int kStackDegree = 32;

// Widens the pair by one value. The else is enough because callers start with min equal to max, so
// a value below min cannot also exceed max; a NaN fails both tests and changes nothing.
void Update(double v, double* min, double* max) {
  if (*min > v) {
    *min = v;
  } else if (v > *max) {
    *max = v;
  }
}

// Buffers for a derivative of degree d and its roots: on the stack for the
// usual degrees, on the heap beyond.
struct RootBuffers {
  double stackCoefficients[kStackDegree + 1];
  MathComplex stackRoots[kStackDegree + 1];
  std::vector<double> heapCoefficients;
  std::vector<MathComplex> heapRoots;
  // These point into the object itself, so a copied RootBuffers would still refer to the source's
  // arrays; keep it where it was declared.
  double* coefficients = stackCoefficients;
  MathComplex* roots = stackRoots;

  bool Reserve(int d) {
    if (d <= kStackDegree) return true;
    try {
      heapCoefficients.resize(static_cast<std::size_t>(d) + 1);
      heapRoots.resize(static_cast<std::size_t>(d) + 1);
    } catch (...) {
      return false;
    }
    coefficients = heapCoefficients.data();
    roots = heapRoots.data();
    return true;
  }
};

// Numerator of (num / den)' = num' den - num den', with its degree.
int QuotientDerivative(const double* num, const double* den, int n, int* degree, std::vector<double>* out) {
  int dn = 0, dd = 0, d1 = 0, d2 = 0;
  std::vector<double> numPrime, denPrime, first, second;
  if (MathDifferentiatePolynomial(n, num, &dn, &numPrime) != 0 || MathDifferentiatePolynomial(n, den, &dd, &denPrime) != 0 ||
      MathMultiplyPolynomials(dn, numPrime.data(), n, den, &d1, &first) != 0 ||
      MathMultiplyPolynomials(n, num, dd, denPrime.data(), &d2, &second) != 0) {
    return kMathInvalid;
  }
  // Both products have degree 2n - 1 and the same top coefficient n num[n] den[n], so the leading
  // term cancels while the degree stays. For t / (1 + t) the result is {1, 0} with degree 1.
  return MathSubtractPolynomials(d1, first.data(), d2, second.data(), degree, out);
}

// num(t) / den(t); false where the denominator vanishes.
bool RationalValue(const double* num, const double* den, int n, double t, double* value) {
  if (MathEvalPolynomial(den, n, t) == 0.0) return false;
  *value = MathEvalRationalPolynomial(num, den, n, t);
  return true;
}

// Real parts of the roots strictly inside (a, b) with a small imaginary part.
bool Candidate(const MathComplex& root, double a, double b) {
  // The ends are excluded because the range searches evaluate them separately; a NaN root fails
  // the comparisons and is dropped.
  return a < root.re && root.re < b && std::fabs(root.im) < kRealness;
}

}  // namespace

double MathEvalPolynomial(const double* c, int n, double t) {
  double v = 0.0;
  // For c = {1, 2, 3} and t = 2, v runs through 3, 8 and 17.
  for (int i = n; i >= 0; --i) v = v * t + c[i];
  return v;
}

// One degree serves both arrays, so the shorter polynomial must be padded with zeros up to n.
double MathEvalRationalPolynomial(const double* num, const double* den, int n, double t) {
  double p = 0.0;
  double q = 0.0;
  for (int i = n; i >= 0; --i) {
    p = p * t + num[i];
    q = q * t + den[i];
  }
  return p / q;
}

int MathDifferentiatePolynomial(int n, const double* c, int* degree, std::vector<double>* out) {
  try {
    // The output is resized before c is read, so c must not point into the same vector.
    out->assign(static_cast<std::size_t>(std::max(n, 0)), 0.0);
  } catch (...) {
    return kMathInvalid;
  }
  for (int i = 0; i < n; ++i) (*out)[i] = (i + 1) * c[i + 1];
  *degree = n - 1;
  return 0;
}

int MathMultiplyPolynomials(int m, const double* a, int n, const double* b, int* degree, std::vector<double>* out) {
  const int d = m < 0 || n < 0 ? -1 : m + n;
  try {
    // Zero filling matters, since the products are summed into place: (1 + 2t)(3 + t) gives {3, 7,
    // 2}.
    out->assign(static_cast<std::size_t>(d + 1), 0.0);
  } catch (...) {
    return kMathInvalid;
  }
  if (d >= 0) {
    for (int i = 0; i <= m; ++i) {
      for (int j = 0; j <= n; ++j) (*out)[i + j] += a[i] * b[j];
    }
  }
  *degree = d;
  return 0;
}

namespace {

int Combine(int m, const double* a, int n, const double* b, double sign, int* degree, std::vector<double>* out) {
  // The degree is not lowered when leading terms cancel; an operand of negative degree skips its
  // loop and adds nothing.
  const int d = std::max(m, n);
  try {
    out->assign(static_cast<std::size_t>(std::max(d + 1, 0)), 0.0);
  } catch (...) {
    return kMathInvalid;
  }
  for (int i = 0; i <= m; ++i) (*out)[i] += a[i];
  for (int i = 0; i <= n; ++i) (*out)[i] += sign * b[i];
  *degree = d;
  return 0;
}

}  // namespace

int MathAddPolynomials(int m, const double* a, int n, const double* b, int* degree, std::vector<double>* out) {
  return Combine(m, a, n, b, 1.0, degree, out);
}

int MathSubtractPolynomials(int m, const double* a, int n, const double* b, int* degree, std::vector<double>* out) {
  return Combine(m, a, n, b, -1.0, degree, out);
}

int MathGetPolynomialRange(const double* c, int n, double a, double b, double* min, double* max) {
  *min = *max = MathEvalPolynomial(c, n, a);
  Update(MathEvalPolynomial(c, n, b), min, max);
  if (n < 1) return 0;
  RootBuffers buffers;
  if (!buffers.Reserve(n - 1)) return kMathInvalid;
  for (int i = 1; i <= n; ++i) buffers.coefficients[i - 1] = i * c[i];
  // Both solver families: near their thresholds each may find what the
  // other misses.
  int count = MathSolvePolynomial(n - 1, buffers.coefficients, buffers.roots);
  // Roots found twice do no harm, as an evaluation can only widen the pair. For t^2 on [-1, 2] the
  // ends give 1 and 4, and the root 0 lowers the minimum to 0.
  for (int i = 0; i < count; ++i) {
    if (Candidate(buffers.roots[i], a, b)) Update(MathEvalPolynomial(c, n, buffers.roots[i].re), min, max);
  }
  // The coefficients are still the derivative's, but this call reuses the root buffer, so the
  // first pass had to be evaluated before it.
  count = MathSolveNormalizedPolynomial(n - 1, buffers.coefficients, buffers.roots);
  for (int i = 0; i < count; ++i) {
    if (Candidate(buffers.roots[i], a, b)) Update(MathEvalPolynomial(c, n, buffers.roots[i].re), min, max);
  }
  return 0;
}

int MathGetRationalPolynomialRange(const double* num, const double* den, int n, double a, double b, double* min,
                                   double* max) {
  double value = 0.0;
  *min = *max = 0.0;
  if (!RationalValue(num, den, n, a, &value)) return kMathInvalid;
  *min = *max = value;
  if (!RationalValue(num, den, n, b, &value)) return kMathInvalid;
  Update(value, min, max);
  if (n < 1) return 0;
  int degree = 0;
  std::vector<double> derivative;
  std::vector<MathComplex> roots;
  if (QuotientDerivative(num, den, n, &degree, &derivative) != 0) return kMathInvalid;
  try {
    roots.resize(static_cast<std::size_t>(std::max(degree, 1)));
  } catch (...) {
    return kMathInvalid;
  }
  const int count = MathSolvePolynomial(degree, derivative.data(), roots.data());
  for (int i = 0; i < count; ++i) {
    if (!Candidate(roots[i], a, b)) continue;
    if (!RationalValue(num, den, n, roots[i].re, &value)) return kMathInvalid;
    Update(value, min, max);
  }
  return 0;
}

int MathFindPolynomialExtrema(const double* c, int n, double a, double b, std::vector<double>* out) {
  out->clear();
  if (n < 1) return 0;
  RootBuffers buffers;
  if (!buffers.Reserve(n - 1)) return kMathInvalid;
  for (int i = 1; i <= n; ++i) buffers.coefficients[i - 1] = i * c[i];
  const int count = MathSolvePolynomial(n - 1, buffers.coefficients, buffers.roots);
  try {
    for (int i = 0; i < count; ++i) {
      // Only position and imaginary part are tested, not a change of sign, so a level inflection
      // such as that of t^3 at 0 can be listed too.
      if (Candidate(buffers.roots[i], a, b)) out->push_back(buffers.roots[i].re);
    }
  } catch (...) {
    out->clear();
    return kMathInvalid;
  }
  return static_cast<int>(out->size());
}

int MathFindRationalPolynomialExtrema(const double* num, const double* den, int n, double a, double b,
                                      std::vector<double>* out) {
  out->clear();
  if (n < 1) return 0;
  int degree = 0;
  std::vector<double> derivative;
  std::vector<MathComplex> roots;
  if (QuotientDerivative(num, den, n, &degree, &derivative) != 0) return kMathInvalid;
  try {
    roots.resize(static_cast<std::size_t>(std::max(degree, 1)));
    const int count = MathSolvePolynomial(degree, derivative.data(), roots.data());
    for (int i = 0; i < count; ++i) {
      if (Candidate(roots[i], a, b)) out->push_back(roots[i].re);
    }
  } catch (...) {
    // A half-filled list is dropped, so a failure hands out no partial result.
    out->clear();
    return kMathInvalid;
  }
  return static_cast<int>(out->size());
}

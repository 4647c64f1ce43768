/*
 * Finds knot spans by bisection, either in a whole knot vector or in a list of its non-empty
 * spans. Knots must be in non-decreasing order.
 */
#include "reader/geomlib/MathKnots.h"

#include <cmath>

namespace {

constexpr double kKnotEquality = 1e-17;
constexpr double kSpanWidening = 1e-11;

bool Equal(double a, double b) { return std::fabs(a - b) <= kKnotEquality; }

}  // namespace

int MathFindKnotSpan(int n, const double* knots, double t) {
  if (n < 2) return kMathInvalid;
  int lo = -1;
  for (int i = 1; i < n; ++i) {
    if (!Equal(knots[i], knots[0])) {
      // lo becomes the last copy of the first value and hi below the first copy of the last value.
      // For 0, 0, 0, 1, 2, 2, 2 they are 2 and 4, so the non-empty spans are 2 and 3.
      lo = i - 1;
      break;
    }
  }
  // A vector of one value repeated has only the span 0.
  if (lo < 0) return 0;
  int hi = n - 2;
  for (int i = n - 2; i >= 0; --i) {
    if (!Equal(knots[i], knots[n - 1])) {
      hi = i + 1;
      break;
    }
  }
  const int lo0 = lo;
  const int hi0 = hi;
  int mid = hi0;
  while (lo <= hi) {
    mid = lo + (hi - lo) / 2;
    if (knots[mid] > t) {
      hi = mid - 1;
    } else if (mid + 1 >= n) {
      // At or past a last knot that is not repeated: the last span (the
      // knot after it does not exist).
      return n - 2;
    } else if (t > knots[mid + 1]) {
      lo = mid + 1;
    } else {
      break;
    }
  }
  if (mid <= lo0) return lo0;
  if (mid >= hi0) return hi0 - 1;
  // On a repeated interior knot: the span that begins at it.
  for (int j = mid + 1; j <= hi0 + 1 && j < n; ++j) {
    if (!Equal(knots[j], knots[mid])) return j - 1;
  }
  return hi0 < n - 1 ? hi0 : n - 2;
}

int MathListKnotSpans(int n, const double* knots, std::vector<int>* list) {
  list->clear();
  if (n < 2) return 0;
  try {
    list->reserve(static_cast<std::size_t>(n));
    double previous = knots[0];
    for (int i = 1; i < n; ++i) {
      if (std::fabs(knots[i] - previous) > kKnotEquality) {
        // Index i - 1 is the last copy of the previous value, the one that opens the span: 0, 0,
        // 1, 1, 2 gives 1 and 3.
        list->push_back(i - 1);
        previous = knots[i];
      }
    }
    list->shrink_to_fit();
  } catch (...) {
    list->clear();
    return kMathInvalid;
  }
  return static_cast<int>(list->size());
}

int MathLocateSpanInList(const double* knots, int m, const int* list, double t) {
  if (m < 1) return kMathInvalid;
  int lo = 0;
  int hi = m - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int s = list[mid];
    // Near a knot shared by two listed spans both may match, and the first one probed wins.
    if (knots[s] - kSpanWidening > t) {
      hi = mid - 1;
    } else if (t < knots[s + 1] + kSpanWidening) {
      return mid;
    } else {
      lo = mid + 1;
    }
  }
  // Parameters outside the listed range go to the first or last position.
  if (knots[list[0]] >= t) return 0;
  if (t >= knots[list[m - 1] + 1]) return m - 1;
  return kMathInvalid;
}

/*
 * Solves a dense system by Gauss-Jordan elimination, building the inverse in place of the matrix.
 * Each step picks a pivot, moves it to the diagonal by a row swap and clears its column; the
 * column order is restored at the end.
 */
#include "reader/geomlib/MathLinear.h"

#include <cmath>
#include <utility>
#include <vector>

#include "reader/file/V5FileValues.h"

int MathSolveLinearSystem(double** a, int n, double** b, int m) {
  if (n < 0 || m < 0 || (n > 0 && a == nullptr) || (m > 0 && n > 0 && b == nullptr)) return kV5FileInvalid;
  std::vector<int> uses(static_cast<std::size_t>(n), 0), rows(static_cast<std::size_t>(n)), columns(static_cast<std::size_t>(n));
  for (int step = 0; step < n; ++step) {
    double best = 0.0;
    int row = 0, column = 0;
    // Largest element among the rows and columns not pivoted yet; on ties the
    // last one found wins.
    for (int j = 0; j < n; ++j) {
      // uses marks columns already pivoted; their rows are finished too, because the swap puts
      // each pivot on the diagonal.
      if (uses[j] == 1) continue;
      for (int k = 0; k < n; ++k) {
        if (uses[k] == 0) {
          if (std::fabs(a[j][k]) >= best) {
            best = std::fabs(a[j][k]);
            row = j;
            column = k;
          }
        } else if (uses[k] > 1) {
          return kV5FileInvalid;
        }
      }
    }
    ++uses[column];
    if (row != column) {
      for (int k = 0; k < n; ++k) std::swap(a[row][k], a[column][k]);
      for (int k = 0; k < m; ++k) std::swap(b[row][k], b[column][k]);
    }
    rows[step] = row;
    columns[step] = column;
    if (std::fabs(a[column][column]) < 1e-40) return kV5FileInvalid;
    const double inverse = 1.0 / a[column][column];
    // Writing 1 before scaling leaves the inverse's entry in the pivot's place: a 1 by 1 matrix of
    // 4 becomes 0.25.
    a[column][column] = 1.0;
    for (int k = 0; k < n; ++k) a[column][k] *= inverse;
    for (int k = 0; k < m; ++k) b[column][k] *= inverse;
    for (int j = 0; j < n; ++j) {
      if (j == column) continue;
      const double factor = a[j][column];
      a[j][column] = 0.0;
      for (int k = 0; k < n; ++k) a[j][k] -= a[column][k] * factor;
      for (int k = 0; k < m; ++k) b[j][k] -= b[column][k] * factor;
    }
  }
  // Row swaps on the matrix appear as column swaps in its inverse, so they are undone in reverse
  // order.
  for (int step = n - 1; step >= 0; --step) {
    if (rows[step] == columns[step]) continue;
    for (int j = 0; j < n; ++j) std::swap(a[j][rows[step]], a[j][columns[step]]);
  }
  return 0;
}

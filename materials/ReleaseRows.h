// Values of the material objects that change with the release index, kept as
// tables: rows of (last release index of the range, value) in ascending order.
#pragma once

#include <span>

namespace catv5::materials {

template <typename T>
struct ReleaseRow {
  int last;
  T value;
};

template <typename T>
using ReleaseRows = std::span<const ReleaseRow<T>>;

// The value of the range that holds the release index; the last row's value
// above the last range, a default value for an empty table.
template <typename T>
T ForRelease(ReleaseRows<T> rows, int releaseIndex) {
  for (const ReleaseRow<T>& row : rows) {
    if (releaseIndex <= row.last) return row.value;
  }
  return rows.empty() ? T{} : rows.back().value;
}

}  // namespace catv5::materials

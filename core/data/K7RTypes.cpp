/*
 * Sets the starting values of display properties and parameter values, and releases the arrays a
 * parameter value owns.
 */
#include "catv5/K7RTypes.h"

#include <cstdlib>

K7RDisplayProp::K7RDisplayProp()
    : material(nullptr), visibility(1), transparency(-1), red(-1), green(-1), blue(-1),
      lineThickness(-1), lineType(-1) {}

K7RParamVal::K7RParamVal()
    : count(0), type(0), intValues(nullptr), realValues(nullptr), stringValues(nullptr) {}

// The arrays and strings come from the host's malloc.
K7RParamVal::~K7RParamVal() {
  type = 0;
  std::free(intValues);
  intValues = nullptr;
  std::free(realValues);
  realValues = nullptr;
  if (stringValues != nullptr) {
    // Each string is its own block and is freed before the table; the count is needed here, so it
    // is reset last.
    for (int i = 0; i < count; ++i) std::free(stringValues[i]);
    std::free(stringValues);
    stringValues = nullptr;
  }
  count = 0;
}

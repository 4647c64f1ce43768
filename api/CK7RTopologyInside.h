// Internals of the topology handles that the tests reach: where a point on an
// edge curve lies on the edge curve and on each of its p-curves.
#pragma once

#include <vector>

#include "catv5/K7RTypes.h"

class CCatiaV5File;

namespace catv5::handles {

// Segment numbers and parameters of the point at one end of an edge curve's
// ranges: entry 0 for the edge curve, entry i + 1 for p-curve i. A line or an
// arc has one segment; on a spline or NURBS the parameter is located in the
// knot list.
struct PointOnEdgeCurve {
  std::vector<unsigned> segments;
  std::vector<double> parameters;
};

// False when a p-curve id names no p-curve of the document. firstRange is the
// edge curve's range (first p-curve), secondRange that of the other p-curves,
// null when the edge curve holds none (then the first range serves).
bool LocatePointOnEdgeCurve(const CCatiaV5File& document, int count, const int* pcurveIds, const double* firstRange,
                            const double* secondRange, K7RParamType whichEnd, PointOnEdgeCurve& point);

}  // namespace catv5::handles

#include "reader/geometry/CC5GeometryMakers.h"

#include <cstring>
#include <new>

#include "reader/geometry/CC5AnalyticCurves.h"
#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "reader/geometry/CC5SegmentedCurves.h"

namespace {

template <class T>
CC5Entity* Make(std::int32_t recordIndex, std::int32_t, CC5Entity* parent) {
  return new (std::nothrow) T(recordIndex, parent);
}

struct MakerRow {
  const char* name;
  CC5EntityMaker maker;
};

constexpr MakerRow kMakers[] = {
    {"CC5Line", Make<CC5Line>},
    {"CC5Arc", Make<CC5Arc>},
    {"CC5Ellipse", Make<CC5Ellipse>},
    {"CC5Spiral", Make<CC5Spiral>},
    {"CC5Helix", Make<CC5Helix>},
    {"CC5PolynomialCurve", Make<CC5PolynomialCurve>},
    {"CC5BSplineCurve", Make<CC5BSplineCurve>},
    {"CC5Plane", Make<CC5Plane>},
    {"CC5Cylinder", Make<CC5Cylinder>},
    {"CC5Cone", Make<CC5Cone>},
    {"CC5Sphere", Make<CC5Sphere>},
    {"CC5Torus", Make<CC5Torus>},
};

}  // namespace

CC5EntityMaker CC5FindGeometryMaker(const char* className) {
  if (className == nullptr) return nullptr;
  for (const MakerRow& row : kMakers)
    if (std::strcmp(row.name, className) == 0) return row.maker;
  return nullptr;
}

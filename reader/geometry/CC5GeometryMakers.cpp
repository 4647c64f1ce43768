/*
 * Maps a class name to the function that builds that curve or surface from a record index and a
 * parent. One template supplies the functions, a constant table pairs them with names, and the
 * lookup walks the table.
 */
#include "reader/geometry/CC5GeometryMakers.h"

#include <cstring>
#include <new>

#include "reader/geometry/CC5AnalyticCurves.h"
#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "reader/geometry/CC5SegmentedCurves.h"
#include "catv5/reader/CC5EdgeCurves.h"
#include "reader/geometry/CC5KnotSurfaces.h"
#include "reader/geometry/CC5ProcCurve.h"
#include "reader/geometry/CC5ProxySurfaces.h"
#include "reader/geometry/CC5SweptSurfaces.h"
#include "reader/geometry/CC5TransformedSurfaces.h"

namespace {

// The second index has no name because these classes are built without it; it stays in the
// signature so that the function fits CC5EntityMaker. A failed allocation passes null to Created
// instead of throwing.
template <class T>
CC5Entity* Make(std::int32_t recordIndex, std::int32_t, CC5Entity* parent) {
  return CC5Entity::Created(new (std::nothrow) T(recordIndex, parent));
}

struct MakerRow {
  const char* name;
  CC5EntityMaker maker;
};

// A new class needs its header above and a row here. The name is a plain string that the compiler
// does not compare with the type beside it, so the two must be kept equal by hand.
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
    {"CC5ProcCurve", Make<CC5ProcCurve>},
    {"CC5EdgeLine", Make<CC5EdgeLine>},
    {"CC5EdgeArc", Make<CC5EdgeArc>},
    {"CC5EdgeEllipse", Make<CC5EdgeEllipse>},
    {"CC5EdgeParabola", Make<CC5EdgeParabola>},
    {"CC5EdgeHyperbola", Make<CC5EdgeHyperbola>},
    {"CC5EdgeEquCurve", Make<CC5EdgeEquCurve>},
    {"CC5EdgePolynomialCurve", Make<CC5EdgePolynomialCurve>},
    {"CC5EdgeBSplineCurve", Make<CC5EdgeBSplineCurve>},
    {"CC5Extrude", Make<CC5Extrude>},
    {"CC5Revolve", Make<CC5Revolve>},
    {"CC5Sweep", Make<CC5Sweep>},
    {"CC5OffsetSurface", Make<CC5OffsetSurface>},
    {"CC5ProcOffsetSurface", Make<CC5ProcOffsetSurface>},
    {"CC5FilletCR", Make<CC5FilletCR>},
    {"CC5BSplineSurface", Make<CC5BSplineSurface>},
    {"CC5Fillet", Make<CC5Fillet>},
    {"CC5DraftSurface", Make<CC5DraftSurface>},
    {"CC5RuleSurface", Make<CC5RuleSurface>},
    {"CC5ChamferSurface", Make<CC5ChamferSurface>},
    {"CC5NonLinTrfSurface", Make<CC5NonLinTrfSurface>},
    {"CC5LinTrfSurface", Make<CC5LinTrfSurface>},
    {"CC5SpecSurface", Make<CC5SpecSurface>},
};

}  // namespace

// The match is exact, including case. Null covers both a null name and one without a row, so
// callers must test the result before they call it.
CC5EntityMaker CC5FindGeometryMaker(const char* className) {
  if (className == nullptr) return nullptr;
  for (const MakerRow& row : kMakers)
    if (std::strcmp(row.name, className) == 0) return row.maker;
  return nullptr;
}

/*
 * Maps class names to functions that create the matching topology entity, so that a factory can
 * pick a class by its name at run time. Two templates supply these functions, one for entities
 * built from a single record and one for segments, which also need a curve record; a constant
 * table pairs them with the names, and the lookup searches it.
 */
#include "reader/geometry/CC5TopologyMakers.h"

#include <cstring>
#include <new>

#include "catv5/reader/CC5CurveSegment.h"
#include "catv5/reader/CC5Topology.h"

namespace {

// The second index is unnamed and ignored; it is there so that these makers share the
// CC5EntityMaker signature with the segment makers. A failed allocation reaches Created as null.
template <class T>
CC5Entity* Make(std::int32_t recordIndex, std::int32_t, CC5Entity* parent) {
  return CC5Entity::Created(new (std::nothrow) T(recordIndex, parent));
}

// Segments keep the curve record beside their edge record.
template <class T>
CC5Entity* MakeSegment(std::int32_t recordIndex, std::int32_t curveRecordIndex, CC5Entity* parent) {
  return CC5Entity::Created(new (std::nothrow) T(recordIndex, curveRecordIndex, parent));
}

struct MakerRow {
  const char* name;
  CC5EntityMaker maker;
};

// A class without a row here cannot be found by name. Segments need MakeSegment, whose constructor
// call passes the curve record; the other rows, CC5Solid and CC5Skin included, use Make.
constexpr MakerRow kMakers[] = {
    {"CC5PlanarFace", Make<CC5PlanarFace>},       {"CC5CylindricalFace", Make<CC5CylindricalFace>},
    {"CC5ConicalFace", Make<CC5ConicalFace>},     {"CC5SphericalFace", Make<CC5SphericalFace>},
    {"CC5ToricFace", Make<CC5ToricFace>},         {"CC5ExtrudeFace", Make<CC5ExtrudeFace>},
    {"CC5RevolveFace", Make<CC5RevolveFace>},     {"CC5SweepFace", Make<CC5SweepFace>},
    {"CC5OffsetFace", Make<CC5OffsetFace>},       {"CC5ProcOffsetFace", Make<CC5ProcOffsetFace>},
    {"CC5FilletCRFace", Make<CC5FilletCRFace>},   {"CC5BSplineFace", Make<CC5BSplineFace>},
    {"CC5FilletFace", Make<CC5FilletFace>},       {"CC5DraftFace", Make<CC5DraftFace>},
    {"CC5RuleFace", Make<CC5RuleFace>},           {"CC5ChamferFace", Make<CC5ChamferFace>},
    {"CC5NonLinTrfFace", Make<CC5NonLinTrfFace>}, {"CC5LinTrfFace", Make<CC5LinTrfFace>},
    {"CC5SpecFace", Make<CC5SpecFace>},
    {"CC5LineSegment", MakeSegment<CC5LineSegment>},
    {"CC5ArcSegment", MakeSegment<CC5ArcSegment>},
    {"CC5EllipseSegment", MakeSegment<CC5EllipseSegment>},
    {"CC5SpiralSegment", MakeSegment<CC5SpiralSegment>},
    {"CC5HelixSegment", MakeSegment<CC5HelixSegment>},
    {"CC5ProcCurveSegment", MakeSegment<CC5ProcCurveSegment>},
    {"CC5PolynomialCurveSegment", MakeSegment<CC5PolynomialCurveSegment>},
    {"CC5BSplineCurveSegment", MakeSegment<CC5BSplineCurveSegment>},
    {"CC5EdgeLineSegment", MakeSegment<CC5EdgeLineSegment>},
    {"CC5EdgeArcSegment", MakeSegment<CC5EdgeArcSegment>},
    {"CC5EdgeEllipseSegment", MakeSegment<CC5EdgeEllipseSegment>},
    {"CC5EdgeParabolaSegment", MakeSegment<CC5EdgeParabolaSegment>},
    {"CC5EdgeHyperbolaSegment", MakeSegment<CC5EdgeHyperbolaSegment>},
    {"CC5EdgeEquCurveSegment", MakeSegment<CC5EdgeEquCurveSegment>},
    {"CC5EdgePolynomialCurveSegment", MakeSegment<CC5EdgePolynomialCurveSegment>},
    {"CC5EdgeBSplineCurveSegment", MakeSegment<CC5EdgeBSplineCurveSegment>},
    {"CC5Solid", Make<CC5Solid>},
    {"CC5Skin", Make<CC5Skin>},
};

}  // namespace

// Names must match exactly, including case. A null name gives null, like an unknown one, so the
// caller has to test the result before calling it.
CC5EntityMaker CC5FindTopologyMaker(const char* className) {
  if (className == nullptr) return nullptr;
  for (const MakerRow& row : kMakers)
    if (std::strcmp(row.name, className) == 0) return row.maker;
  return nullptr;
}

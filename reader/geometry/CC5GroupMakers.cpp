/*
 * Resolves a class name to a function that builds that class, by a linear search through a fixed
 * table. The lookup creates nothing itself; the caller runs the maker it gets back.
 */
#include "reader/geometry/CC5GroupMakers.h"

#include <cstring>
#include <new>

#include "catv5/reader/CC5Axis.h"
#include "reader/geometry/CC5CloudsInside.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Points.h"

namespace {

template <class T>
CC5Entity* Make(std::int32_t recordIndex, std::int32_t, CC5Entity* parent) {
  // A failed nothrow allocation yields null instead of throwing, and that null is passed to
  // Created like any other result.
  return CC5Entity::Created(new (std::nothrow) T(recordIndex, parent));
}

struct MakerRow {
  const char* name;
  CC5EntityMaker maker;
};

constexpr MakerRow kMakers[] = {
    {"CC5PointGroup", Make<CC5PointGroup>},
    {"CC5CurveGroup", Make<CC5CurveGroup>},
    {"CC5SurfaceGroup", Make<CC5SurfaceGroup>},
    {"CC5SolidGroup", Make<CC5SolidGroup>},
    {"CC5CompoundGroup", Make<CC5CompoundGroup>},
    {"CC5CompositeCurve", Make<CC5CompositeCurve>},
    {"CC5Point", Make<CC5Point>},
    {"CC5PointOnSurface", Make<CC5PointOnSurface>},
    {"CC5Axis", Make<CC5Axis>},
    {"CC5CloudBody", Make<CC5CloudBody>},
    {"CC5Cloud", Make<CC5Cloud>},
};

}  // namespace

CC5EntityMaker CC5FindGroupMaker(const char* className) {
  if (className == nullptr) return nullptr;
  // The match is exact and case-sensitive, so "cc5point" finds nothing.
  for (const MakerRow& row : kMakers)
    if (std::strcmp(row.name, className) == 0) return row.maker;
  return nullptr;
}

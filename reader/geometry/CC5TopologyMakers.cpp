#include "reader/geometry/CC5TopologyMakers.h"

#include <cstring>
#include <new>

#include "reader/geometry/CC5Topology.h"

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
};

}  // namespace

CC5EntityMaker CC5FindTopologyMaker(const char* className) {
  if (className == nullptr) return nullptr;
  for (const MakerRow& row : kMakers)
    if (std::strcmp(row.name, className) == 0) return row.maker;
  return nullptr;
}

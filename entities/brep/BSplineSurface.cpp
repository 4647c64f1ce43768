#include "entities/brep/BSplineSurface.h"

#include <cstdint>

#include "core/document/CatiaV5File.h"
#include "part/CatV5Part.h"

namespace {

// Control points in one direction: sum of multiplicities - degree - 1, in 64
// bits so that no sum of caller values can overflow.
std::int64_t ControlPointsAlong(int degree, const std::vector<int>& multiplicities) {
  std::int64_t sum = 0;
  for (int m : multiplicities) sum += m;
  return sum - degree - 1;
}

void EmitF64s(RecordSink& sink, const std::vector<double>& values) {
  for (double value : values) sink.F64(value);
}

}  // namespace

CBSplineSurface::CBSplineSurface() : CBRepEntity(kTypeBSplineSurface), m_data(std::make_unique<SurfaceData>()) {}

CBSplineSurface::~CBSplineSurface() = default;

int CBSplineSurface::CreateEntity(int uDegree, int uKnotCount, const double* uKnots, const int* uMultiplicities,
                                  int vDegree, int vKnotCount, const double* vKnots, const int* vMultiplicities,
                                  int controlCount, const K7RVector* controlPoints, const double* weights) {
  if (uDegree < 1 || vDegree < 1) return kErrDegree;
  // Two knots at least: the parameter limits read the last two.
  if (uKnotCount < 2 || vKnotCount < 2) return kErrKnotCount;
  if (controlCount < 1) return kErrControlCount;
  if (uKnots == nullptr || uMultiplicities == nullptr || vKnots == nullptr || vMultiplicities == nullptr ||
      controlPoints == nullptr) {
    return kErrBSplineSurfaceData;
  }
  if (!m_data) m_data = std::make_unique<SurfaceData>();

  SurfaceData& d = *m_data;
  d.uDegree = uDegree;
  d.uKnotCount = uKnotCount;
  d.uKnots.assign(uKnots, uKnots + uKnotCount);
  d.uMultiplicities.assign(uMultiplicities, uMultiplicities + uKnotCount);
  d.vDegree = vDegree;
  d.vKnotCount = vKnotCount;
  d.vKnots.assign(vKnots, vKnots + vKnotCount);
  d.vMultiplicities.assign(vMultiplicities, vMultiplicities + vKnotCount);
  d.rational = weights != nullptr ? 1 : 0;
  d.uPatchRange[0] = 1;
  d.uPatchRange[1] = static_cast<std::uint16_t>(uKnotCount - 1);
  d.vPatchRange[0] = 1;
  d.vPatchRange[1] = static_cast<std::uint16_t>(vKnotCount - 1);
  d.parameterLimits[0] = 0.0;
  d.parameterLimits[1] = uKnots[uKnotCount - 1] - uKnots[uKnotCount - 2];
  d.parameterLimits[2] = 0.0;
  d.parameterLimits[3] = vKnots[vKnotCount - 1] - vKnots[vKnotCount - 2];

  // A direction without a positive number of control points fits no count, even
  // when two negative factors would multiply to it.
  const std::int64_t uPoints = ControlPointsAlong(uDegree, d.uMultiplicities);
  const std::int64_t vPoints = ControlPointsAlong(vDegree, d.vMultiplicities);
  if (uPoints < 1 || vPoints < 1 || uPoints > controlCount || vPoints > controlCount ||
      uPoints * vPoints != controlCount) {
    return kErrBSplineSurfaceData;
  }
  const std::int64_t uEndLimit = static_cast<std::int64_t>(uDegree) + 1;
  const std::int64_t vEndLimit = static_cast<std::int64_t>(vDegree) + 1;
  if (d.uMultiplicities.front() > uEndLimit || d.uMultiplicities.back() > uEndLimit ||
      d.vMultiplicities.front() > vEndLimit || d.vMultiplicities.back() > vEndLimit) {
    return kErrBSplineSurfaceData;
  }
  if (Part() == nullptr) return kErrNoPart;

  d.controlCount = controlCount;
  d.controlPoints.assign(controlPoints, controlPoints + controlCount);
  if (weights != nullptr) d.weights.assign(weights, weights + controlCount);
  else d.weights.clear();

  const int id = Build();
  Enter(id);
  // The shell builder rolls back every entity from the first surface since its last build.
  if (Part()->m_buildStartRecorded == 0) {
    Part()->m_buildStartId = id;
    Part()->m_buildStartRecorded = 1;
  }
  return id;
}

int CBSplineSurface::Build() {
  // Three tags: the record carries the middle one.
  SkipTag();
  const int id = LayOutDataObject();
  SkipTag();
  return id;
}

void CBSplineSurface::EmitBody(std::size_t /*object*/, RecordSink& sink) const {
  if (!m_data) return;
  const int r = Release();
  if (r <= 9 || r == 11) EmitLayoutA(sink);
  else EmitLayoutB(sink);
}

void CBSplineSurface::EmitLayoutA(RecordSink& sink) const {
  const SurfaceData& d = *m_data;
  const int r = Release();
  // The count 0 of references, written only before index 11.
  if (r < 11) sink.Count(0);

  auto direction = [&](int degree, const std::vector<double>& knots, const std::vector<int>& multiplicities) {
    sink.U32(static_cast<std::uint32_t>(degree));
    if (r < 11) {
      sink.U32(0);
      sink.U32(0);
    }
    sink.U32(static_cast<std::uint32_t>(knots.size()));
    if (r < 11) sink.U32(0);
    else sink.U8(4);
    EmitF64s(sink, knots);
    if (r == 11) sink.U8(0);
    for (int m : multiplicities) sink.U32(static_cast<std::uint32_t>(m));
  };
  direction(d.uDegree, d.uKnots, d.uMultiplicities);
  direction(d.vDegree, d.vKnots, d.vMultiplicities);

  sink.U16(d.rational);
  for (const K7RVector& p : d.controlPoints) {
    sink.F64(p.x);
    sink.F64(p.y);
    sink.F64(p.z);
  }
  if (d.rational != 0) EmitF64s(sink, d.weights);

  sink.U16(d.uPatchRange[0]);
  sink.U16(d.uPatchRange[1]);
  sink.U16(d.vPatchRange[0]);
  sink.U16(d.vPatchRange[1]);
  for (double limit : d.parameterLimits) sink.F64(limit);

  sink.F64(1.0);
  sink.F64(0.0);
  sink.F64(1.0);
  sink.F64(0.0);
  sink.U32(0);
  for (int i = 0; i < 9; ++i) sink.F64(0.0);
  if (r == 11) {
    sink.U16(0xFFFE);
    sink.U16(0xFFFE);
  }
}

void CBSplineSurface::EmitLayoutB(RecordSink& sink) const {
  const SurfaceData& d = *m_data;
  const int r = Release();
  if (r == 10) sink.Count(0);

  auto direction = [&](int degree, const std::vector<double>& knots, const std::vector<int>& multiplicities) {
    sink.U8(0x10);
    sink.U32(static_cast<std::uint32_t>(degree));
    if (r == 10) {
      sink.U8(1);
      sink.U8(1);
    }
    sink.U8(0x10);
    sink.U32(static_cast<std::uint32_t>(knots.size()));
    sink.U8(r == 10 ? 1 : 4);
    EmitF64s(sink, knots);
    if (r == 12) sink.U8(0);
    for (int m : multiplicities) {
      sink.U8(0x10);
      sink.U32(static_cast<std::uint32_t>(m));
    }
  };
  direction(d.uDegree, d.uKnots, d.uMultiplicities);
  direction(d.vDegree, d.vKnots, d.vMultiplicities);

  sink.U8(8);
  sink.U16(d.rational);
  for (const K7RVector& p : d.controlPoints) {
    sink.F64(p.x);
    sink.F64(p.y);
    sink.F64(p.z);
  }
  if (d.rational != 0) {
    // Row by row (one row per u control point); from index 16 each row opens with a 0.
    const std::int64_t rows = ControlPointsAlong(d.uDegree, d.uMultiplicities);
    const std::int64_t perRow = ControlPointsAlong(d.vDegree, d.vMultiplicities);
    const std::int64_t available = static_cast<std::int64_t>(d.weights.size());
    for (std::int64_t row = 0; row < rows; ++row) {
      if (r >= 16) sink.U8(0);
      for (std::int64_t j = 0; j < perRow; ++j) {
        const std::int64_t k = row * perRow + j;
        sink.F64(k < available ? d.weights[static_cast<std::size_t>(k)] : 0.0);
      }
    }
  }

  for (std::uint16_t patch : {d.uPatchRange[0], d.uPatchRange[1], d.vPatchRange[0], d.vPatchRange[1]}) {
    sink.U8(8);
    sink.U16(patch);
  }
  for (double limit : d.parameterLimits) sink.F64(limit);

  sink.F64(1.0);
  sink.F64(0.0);
  sink.F64(1.0);
  sink.F64(0.0);
  sink.U8(1);
  sink.U8(1);
  sink.U8(1);
  for (int i = 0; i < 8; ++i) sink.F64(0.0);
  sink.U16(1);
  sink.U16(1);
  sink.U8(7);
  sink.U8(7);
}

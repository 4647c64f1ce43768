/*
 * Stores four kinds of curve lying on a surface (line, arc, spline and NURBS) and writes each
 * one's bytes for the release being exported. CreateEntity checks the arguments, copies them into
 * a new data block and hands that to Store, whose result it returns. EmitBody later turns the
 * block into the record body, or writes nothing if the block is gone. The release index r decides
 * which fields appear, in what order and with which marker bytes, so a change meant for one
 * release must leave the branches of the others alone.
 */
#include "entities/brep/PCurves.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "part/CatV5Part.h"

namespace {

// A patch number given as a double, truncated toward zero; NaN and values
// outside the i32 range are clamped so the conversion stays defined.
std::int32_t TruncatePatch(double value) {
  // NaN is tested first: it fails both comparisons below and would reach the cast, which is
  // undefined for it. Otherwise 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// The U8 0x10 that precedes a fixed-width value at some releases.
void FixedMark(RecordSink& sink, bool present) {
  if (present) sink.U8(0x10);
}

// Every p-curve body starts with the reference from the curve (tag `tag`) to
// its support surface.
void PCurveBodyStart(RecordSink& sink, int r, int tag, int surfaceId) {
  if (r < 11) sink.U8(0x81);
  sink.Ref(r, tag, surfaceId);
}

// Degree, knot count, the knots and their multiplicities of a spline or NURBS
// p-curve; whether the release marks its fixed-width values.
bool EmitKnotList(RecordSink& sink, int r, int degreeValue, const std::vector<double>& knots,
                  const std::vector<std::int32_t>& multiplicities) {
  const auto k = static_cast<std::uint32_t>(knots.size());
  const auto degree = static_cast<std::uint32_t>(degreeValue);
  // Up to the first knot this head takes 20 bytes for index 9 and below, 13 for 10, 9 for 11 and
  // 11 from 12 on. The one knot count also stands for the multiplicities, so both lists must have
  // the same length.
  if (r <= 9) {
    sink.U32(degree);
    sink.U32(0);
    sink.U32(0);
    sink.U32(k);
    sink.U32(0);
  } else if (r == 10) {
    sink.U8(0x10);
    sink.U32(degree);
    sink.U8(1);
    sink.U8(1);
    sink.U8(0x10);
    sink.U32(k);
    sink.U8(1);
  } else if (r == 11) {
    sink.U32(degree);
    sink.U32(k);
    sink.U8(4);
  } else {
    sink.U8(0x10);
    sink.U32(degree);
    sink.U8(0x10);
    sink.U32(k);
    sink.U8(4);
  }
  for (double knot : knots) sink.F64(knot);
  if (r == 11 || r == 12) sink.U8(0);
  // Index 11 is unmarked although 10 and 12 are marked, so this cannot be shortened to r >= 10.
  // The result is returned so that a caller can mark its own count the same way.
  const bool marked = r == 10 || r >= 12;
  for (std::int32_t m : multiplicities) {
    FixedMark(sink, marked);
    sink.U32(static_cast<std::uint32_t>(m));
  }
  return marked;
}

// A null source is allowed and leaves the target with the values its data block started with.
void CopyPair(double* to, const double* from) {
  if (from == nullptr) return;
  to[0] = from[0];
  to[1] = from[1];
}

}  // namespace

// Returns the 1-based span that holds t and sets local to the distance from that span's first
// knot; the knots must ascend. With knots 0, 2, 5, t = 3 gives span 2 and local 1. A t on an inner
// knot belongs to the span that starts there, so t = 2 gives span 2 and local 0. A t below the
// first knot gives span 1 and local 0.
unsigned LocateKnotParameter(const std::vector<double>& knots, double t, double& local) {
  const std::size_t k = knots.size();
  if (k < 2) {
    local = 0.0;
    return 1;
  }
  for (std::size_t j = 1; j < k; ++j) {
    if (knots[j] > t) {
      const double offset = t - knots[j - 1];
      local = offset < 0.0 ? 0.0 : offset;
      return static_cast<unsigned>(j);
    }
  }
  // Reached when t is at or past the last knot: the result is the end of the last span. With knots
  // 0, 2, 5, both t = 5 and t = 9 give span 2 and local 3.
  local = knots[k - 1] - knots[k - 2];
  return static_cast<unsigned>(k - 1);
}

// Gives the same span and local value as locating the first or last knot: for knots 0, 2, 5 the
// start is span 1, local 0 and the end is span 2, local 3. The result is 0 in both cases.
int KnotEndSpan(const std::vector<double>& knots, bool atEnd, double& local, unsigned& span) {
  const std::size_t k = knots.size();
  if (!atEnd || k < 2) {
    span = 1;
    local = 0.0;
    return 0;
  }
  span = static_cast<unsigned>(k - 1);
  local = knots[k - 1] - knots[k - 2];
  return 0;
}

// ---------------------------------------------------------------------------
// CEdgeLine

CEdgeLine::CEdgeLine() : CPCurve(kTypeEdgeLine, 150, 24) {}
CEdgeLine::~CEdgeLine() = default;

int CEdgeLine::CreateEntity(int surfaceId, const double* origin, const double* direction, const double* limits,
                            double scale) {
  if (Part() == nullptr) return kErrNoPart;
  if (!IsSurface(surfaceId)) return kErrNotSurface;
  auto data = std::make_unique<Data>();
  data->surfaceId = surfaceId;
  CopyPair(data->origin, origin);
  CopyPair(data->direction, direction);
  CopyPair(data->limits, limits);
  data->scale = scale;
  return Store(std::move(data));
}

void CEdgeLine::EmitBody(std::size_t, RecordSink& sink) const {
  if (m_data == nullptr) return;
  const Data& d = *m_data;
  const int r = Release();
  PCurveBodyStart(sink, r, m_geometryId, d.surfaceId);
  if (r == 10 || r == 12) sink.U8(1);
  else if (r == 11) sink.U16(0);
  else if (r >= 13) sink.U8(0);
  // The limits stand before the origin from index 13 on and after the direction below it. This
  // test and the r < 13 test further down must stay complementary, or the limits would be written
  // twice or not at all.
  if (r >= 13) {
    sink.F64(d.limits[0]);
    sink.F64(d.limits[1]);
  }
  sink.F64(d.origin[0]);
  sink.F64(d.origin[1]);
  if (r < 8) {
    for (std::uint8_t byte : {0xCD, 0xF8, 0xCE, 0xFE, 0xCD, 0xF8, 0xCE, 0xFE}) sink.U8(byte);
  }
  sink.F64(d.direction[0]);
  sink.F64(d.direction[1]);
  if (r < 13) {
    sink.F64(d.limits[0]);
    sink.F64(d.limits[1]);
  }
  if (r < 8) sink.F64(d.scale);
}

// ---------------------------------------------------------------------------
// CEdgeArc

CEdgeArc::CEdgeArc() : CPCurve(kTypeEdgeArc, 151, 25) {}
CEdgeArc::~CEdgeArc() = default;

int CEdgeArc::CreateEntity(int surfaceId, K7RLimit center, K7RLimit uvPatches, double radius, K7RLimit angles,
                           double scale) {
  if (Part() == nullptr) return kErrNoPart;
  if (!IsSurface(surfaceId)) return kErrNotSurface;
  if (radius < 0.001) return kErrDegenerateArc;
  // The angle difference times the radius is the arc's length. With radius 2, a sweep of 0.02
  // gives 0.04 and is refused, while 0.03 gives 0.06 and passes.
  if (std::fabs(angles.first - angles.second) * radius < 0.058) return kErrDegenerateArc;
  auto data = std::make_unique<Data>();
  data->surfaceId = surfaceId;
  data->onBSplineSurface = IsRegisteredAs(surfaceId, kTypeBSplineSurface);
  data->center[0] = center.first;
  data->center[1] = center.second;
  data->uvPatches[0] = TruncatePatch(uvPatches.first);
  data->uvPatches[1] = TruncatePatch(uvPatches.second);
  data->radius = radius;
  // The ends are kept as lengths along the circle, not as angles: radius 2 and angles 0 to pi/2
  // are stored as 0 and about 3.1416.
  data->start = angles.first * radius;
  data->end = angles.second * radius;
  data->scale = scale;
  return Store(std::move(data));
}

void CEdgeArc::EmitBody(std::size_t, RecordSink& sink) const {
  if (m_data == nullptr) return;
  const Data& d = *m_data;
  const int r = Release();
  PCurveBodyStart(sink, r, m_geometryId, d.surfaceId);
  sink.F64(d.center[0]);
  sink.F64(d.center[1]);
  // Below index 11 the patch numbers are written for every surface, from 11 on only for a B-spline
  // surface; that is why CreateEntity records the surface's kind.
  if (r < 11 || d.onBSplineSurface) {
    for (std::int32_t patch : d.uvPatches) {
      FixedMark(sink, r == 10 || r >= 12);
      sink.U32(static_cast<std::uint32_t>(patch));
    }
  }
  sink.F64(d.radius);
  sink.F64(d.start);
  sink.F64(d.end);
  if (r >= 11) sink.U8(0);
  sink.F64(d.scale);
  // This is the arc's middle minus half the circumference, the lower end of a full turn centred on
  // the arc. For radius 2, start 0 and end 3.1416 it is 1.5708 - 6.2832 = -4.7124.
  if (r >= 10) sink.F64((d.start + d.end - 2.0 * std::numbers::pi * d.radius) / 2.0);
}

// ---------------------------------------------------------------------------
// CEdgeSpline

CEdgeSpline::CEdgeSpline() : CKnotPCurve(kTypeEdgeSpline, 160, 32) {}
CEdgeSpline::~CEdgeSpline() = default;

int CEdgeSpline::CreateEntity(int surfaceId, int degree, int knotCount, const double* knots,
                              const int* multiplicities, int pointCount, const double* pointU, const double* pointV,
                              const double* tangentU, const double* tangentV) {
  if (const int refused = CheckKnots(degree, knotCount); refused != 0) return refused;
  // A negative count has to be refused here, since the cast to size_t below would make it huge. A
  // count of 0 is accepted, and the four point arrays may then be null.
  if (knots == nullptr || multiplicities == nullptr || pointCount < 0) return kErrSplineData;
  if (pointCount > 0 && (pointU == nullptr || pointV == nullptr || tangentU == nullptr || tangentV == nullptr))
    return kErrSplineData;
  if (!IsSurface(surfaceId)) return kErrNotSurface;
  auto data = std::make_unique<Data>();
  SetKnots(*data, surfaceId, degree, knotCount, knots, multiplicities);
  const auto p = static_cast<std::size_t>(pointCount);
  if (p > 0) {
    data->pointU.assign(pointU, pointU + p);
    data->pointV.assign(pointV, pointV + p);
    data->tangentU.assign(tangentU, tangentU + p);
    data->tangentV.assign(tangentV, tangentV + p);
  }
  return Store(std::move(data));
}

void CEdgeSpline::EmitBody(std::size_t, RecordSink& sink) const {
  if (m_data == nullptr) return;
  const Data& d = *m_data;
  const int r = Release();
  const auto p = static_cast<std::uint32_t>(d.pointU.size());
  PCurveBodyStart(sink, r, m_geometryId, d.surfaceId);
  const bool marked = EmitKnotList(sink, r, d.degree, d.knots, d.multiplicities);
  // The point count.
  if (marked) {
    sink.U8(8);
    sink.U16(static_cast<std::uint16_t>(p));
    sink.U8(1);
  } else {
    sink.U32(p);
  }
  // The values go out list by list, not point by point: three points give three u, three v, then
  // the tangents in the same order. The one count written above serves all four lists.
  for (const std::vector<double>* values : {&d.pointU, &d.pointV, &d.tangentU, &d.tangentV}) {
    for (double v : *values) sink.F64(v);
  }
  if (marked) sink.U8(1);
  else sink.U16(0);
  // A spline has no limits of its own, so its whole knot range is written: knots 0, 2, 5 give 0
  // and 5.
  sink.F64(d.knots.empty() ? 0.0 : d.knots.front());
  sink.F64(d.knots.empty() ? 0.0 : d.knots.back());
  if (marked) sink.U8(7);
  else if (r == 11) sink.U16(0xFFFE);
}

// ---------------------------------------------------------------------------
// CEdgeNURBS

CEdgeNURBS::CEdgeNURBS() : CKnotPCurve(kTypeEdgeNURBS, 170, 33) {}
CEdgeNURBS::~CEdgeNURBS() = default;

int CEdgeNURBS::CreateEntity(int surfaceId, int degree, int knotCount, const double* knots,
                             const int* multiplicities, int controlCount, const K7RLimit* controlPoints,
                             const double* weights, const K7RLimit& limits) {
  if (const int refused = CheckKnots(degree, knotCount); refused != 0) return refused;
  if (knots == nullptr || multiplicities == nullptr || controlCount < 0) return kErrNurbsData;
  if (controlCount > 0 && controlPoints == nullptr) return kErrNurbsData;
  if (!IsSurface(surfaceId)) return kErrNotSurface;
  std::int64_t sum = 0;
  for (int i = 0; i < knotCount; ++i) sum += multiplicities[i];
  // The multiplicities and the degree fix the number of control points: degree 3 with
  // multiplicities 4, 1, 4 needs 9 - 3 - 1 = 5. The sum is 64 bits wide so that large
  // multiplicities cannot overflow it.
  if (sum - degree - 1 != controlCount) return kErrNurbsData;

  auto data = std::make_unique<Data>();
  SetKnots(*data, surfaceId, degree, knotCount, knots, multiplicities);
  data->rational = weights != nullptr ? 1 : 0;
  const auto c = static_cast<std::size_t>(controlCount);
  if (c > 0) {
    data->controlPoints.assign(controlPoints, controlPoints + c);
    if (weights != nullptr) data->weights.assign(weights, weights + c);
  }
  double local = 0.0;
  // The search runs on the stored knots, so SetKnots must come first. Both calls write to the same
  // local variable, so the start value has to be saved before the end is located.
  data->startSpan = static_cast<std::uint16_t>(LocateKnotParameter(data->knots, limits.first, local));
  data->startLocal = local;
  data->endSpan = static_cast<std::uint16_t>(LocateKnotParameter(data->knots, limits.second, local));
  data->endLocal = local;
  return Store(std::move(data));
}

void CEdgeNURBS::EmitBody(std::size_t, RecordSink& sink) const {
  if (m_data == nullptr) return;
  const Data& d = *m_data;
  const int r = Release();
  PCurveBodyStart(sink, r, m_geometryId, d.surfaceId);
  // The located limits: in front from index 13 on, after the weights before.
  auto limitValues = [&] {
    sink.F64(d.startLocal);
    sink.F64(d.endLocal);
    sink.F64(1.0);
    sink.F64(0.0);
  };
  // From index 13 on the rational flag shrinks to one byte and moves to the front together with
  // the spans and limits.
  if (r >= 13) {
    sink.U8(static_cast<std::uint8_t>(d.rational));
    sink.U8(8);
    sink.U16(d.startSpan);
    sink.U8(8);
    sink.U16(d.endSpan);
    limitValues();
  }
  // The rational flag (in front from index 13 on), then the knot list.
  if (r <= 9 || r == 11) {
    sink.U16(d.rational);
  } else if (r <= 12) {
    sink.U8(8);
    sink.U16(d.rational);
  }
  EmitKnotList(sink, r, d.degree, d.knots, d.multiplicities);
  // No count precedes the control points; it follows from the degree and multiplicities just
  // written, through the relation checked in CreateEntity. Unlike the spline's lists, these go out
  // as u, v pairs.
  for (const K7RLimit& point : d.controlPoints) {
    sink.F64(point.first);
    sink.F64(point.second);
  }
  if (d.rational != 0) {
    for (double w : d.weights) sink.F64(w);
  }
  if (r < 13) {
    const bool markedSpans = r == 10 || r == 12;
    if (markedSpans) sink.U8(8);
    sink.U16(d.startSpan);
    if (markedSpans) sink.U8(8);
    sink.U16(d.endSpan);
    limitValues();
    sink.U8(0);
    if (markedSpans) sink.U8(7);
    else if (r == 11) sink.U16(0xFFFE);
  }
}

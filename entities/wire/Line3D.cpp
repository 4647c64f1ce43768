/*
 * Creates bounded and infinite lines and supplies the parameters written as their curve object.
 * Each CreateEntity fills the data block, checks it, stores reference block 1 and hands over to
 * CreateAndWrite; Build emits the feature, lays out the geometry objects and sets up the object
 * record. Parameters derives origin, direction and range, and the result is kept in m_parameters,
 * which the CLineCurve emitters read. That copy outlives the data block, so the line can still
 * report its parameters after ReleaseData.
 */
#include "entities/wire/Line3D.h"

#include <cmath>
#include <string>

#include "core/document/CatiaV5File.h"
#include "journal/JournalFormat.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::wire;

namespace {

const WireFeatureClass kLineClass = {
    "GSMLine",
    "Line.",
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000911000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D900013DA8000C00000000000000000000044DB3C640",
    0xE1,
    kTypeLine,
    CCatV5Part::kLineCounter,
};

// The line object follows twelve unused numbers.
constexpr int kNumbersBeforeCurve = 12;

constexpr const char* kMemberJournalType = "CK7RCompositeCurve::CK7RLine3D";

}  // namespace

CLine3D::CLine3D() : CLineCurve(kTypeLine), m_data(std::make_unique<LineData>()) {}

CLine3D::CLine3D(const K7RVector& start, const K7RVector& end, CCatiaV5File* document)
    : CLineCurve(kTypeLine), m_data(std::make_unique<LineData>()) {
  BindDocument(document);
  m_data->start = {start.x, start.y, start.z};
  m_data->end = {end.x, end.y, end.z};
  if (document != nullptr && document->m_journalOn) {
    std::string body = "<StPt>";
    catv5::journal::AppendVector(body, start);
    body += "</StPt><EdPt>";
    catv5::journal::AppendVector(body, end);
    body += "</EdPt>";
    // A member line gets no geometry id, so the record carries -1 in its place.
    catv5::journal::WriteRecord(document, kMemberJournalType, -1, catv5::journal::EntityNameLine(nullptr), body);
  }
}

CLine3D::~CLine3D() = default;

int CLine3D::CreateEntity(const K7RVector& start, const K7RVector& end, const char* name) {
  if (m_createdFlag || m_data == nullptr) return kErrSecondCreation;
  LineData& data = *m_data;
  data.start = {start.x, start.y, start.z};
  data.end = {end.x, end.y, end.z};
  data.infinite = 0;
  if (data.start == data.end) return kErrSameEnds;
  m_parameters = Parameters();
  // A length that underflows to zero or is not finite would put Inf or NaN
  // into the direction.
  const double length = m_parameters.endParameter;
  // Ends 1e-200 apart differ, yet their squared distance underflows to 0; ends 1e200 apart
  // overflow to infinity. The negated comparison also rejects NaN, for which length > 0.0 is
  // false.
  if (!(length > 0.0) || !std::isfinite(length)) return kErrDegenerateLine;
  const auto& o = m_parameters.origin;
  const auto& d = m_parameters.direction;
  SetReferenceGeometry(1, {o[0], o[1], o[2], d[0], d[1], d[2]});
  return StoreAndCreate(name);
}

int CLine3D::CreateEntity(const K7RVector& point, const K7RVector& direction, K7R_InfiniteLineType type,
                          const char* name) {
  if (m_createdFlag || m_data == nullptr) return kErrSecondCreation;
  LineData& data = *m_data;
  data.start = {point.x, point.y, point.z};
  data.end = {kInfiniteEnd, kInfiniteEnd, kInfiniteEnd};
  data.infinite = 1;
  data.infiniteType = type;
  if (data.start == data.end) return kErrSameEnds;
  // A zero (or non-finite) direction gives a line of no direction.
  const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  if (!(length > 0.0) || !std::isfinite(length)) return kErrDegenerateLine;
  // Parameters reads an infinite line's direction back from this block, so the block must be
  // stored before the call below. The segment overload needs the opposite order, since its block
  // is filled from the computed parameters.
  SetReferenceGeometry(1, {point.x, point.y, point.z, direction.x, direction.y, direction.z});
  m_parameters = Parameters();
  return StoreAndCreate(name);
}

int CLine3D::StoreAndCreate(const char* name) {
  if (name != nullptr) m_data->name = name;
  return CreateAndWrite();
}

LineParameters CLine3D::Parameters() const {
  LineParameters p;
  if (m_data == nullptr) return m_parameters;
  const LineData& data = *m_data;
  p.origin = data.start;
  p.scale = 1.0;
  if (data.infinite == 0) {
    const double dx = data.end[0] - data.start[0];
    const double dy = data.end[1] - data.start[1];
    const double dz = data.end[2] - data.start[2];
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // From (0, 0, 0) to (3, 4, 0) the length is 5, the direction (0.6, 0.8, 0) and the range 0 to
    // 5, so the parameter measures distance along the segment.
    p.direction = {dx / length, dy / length, dz / length};
    p.startParameter = 0.0;
    p.endParameter = length;
  } else {
    const std::array<double, 6>* reference = ReferenceGeometry(1);
    if (reference != nullptr) p.direction = {(*reference)[3], (*reference)[4], (*reference)[5]};
    const double half = InfiniteLineHalfRange(Release());
    p.startParameter = data.infiniteType == K7R_INFINITELINE_ONEDIRECTION ? 0.0 : -half;
    p.endParameter = half;
  }
  return p;
}

int CLine3D::GetLineParameters(LineParameters& out) const {
  // Recomputing also serves a member line, whose constructor fills the data block but leaves
  // m_parameters at its defaults.
  out = Parameters();
  return 0;
}

int CLine3D::Build() {
  // Built once, on a part of a known release.
  if (m_data == nullptr || Part() == nullptr || catv5::features::FindReleaseTraits(Release()) == nullptr) {
    return m_geometryId;
  }
  m_parameters = Parameters();
  m_specObjectId = EmitGenerativeShapeFeature(kLineClass, m_data->name);
  const EdgeLayout layout = {kNumbersBeforeCurve, kTypeLineCurve, kFormatCurve,
                             m_data->infinite ? kFormatInfiniteEdge : kFormatTopology, CurveDomainForm::EndOnly};
  m_geometryId = LayOutSingleEdge(layout);
  // The record's node numbers are counted from m_geometryId, so the layout has to assign it first.
  InitSingleEdgeRecord();
  return m_geometryId;
}

void CLine3D::ReleaseData() { m_data.reset(); }

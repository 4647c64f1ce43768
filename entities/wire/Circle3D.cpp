/*
 * Creates circles and arcs from a centre, a plane and two angles in degrees, and adds axis lines
 * through a finished circle. CreateEntity tests the input, turns the angles into arc lengths
 * through Fill and ends in the inherited CreateAndWrite. Build emits the feature first, then the
 * geometry, then the object record. SetAxisLine needs a created circle, since it reads the stored
 * centre and directions and hands on the feature id that Build sets.
 */
#include "entities/wire/Circle3D.h"

#include <cmath>
#include <string>

#include "catv5/K7RDataClasses.h"
#include "core/document/CatiaV5File.h"
#include "entities/wire/AxisLine.h"
#include "journal/JournalFormat.h"
#include "part/features/FeatureTemplates.h"

namespace {

const WireFeatureClass kCircleClass = {
    "GSMCircle",
    "Circle.",
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000918000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D900016036000C00000000000000000000044DB3C640",
    1,
    kTypeCircle,
    CCatV5Part::kCircleCounter,
};

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kMinRadius = 0.001;
// Smallest span in degrees times the radius.
constexpr double kMinSpanTimesRadius = 0.058;
constexpr double kFullTurn = 360.0;
constexpr double kFullTurnTolerance = 1.0e-10;
// The curve object's header is the five-byte form from this release index on.
constexpr int kCompactCurveHeaderFrom = 13;
// The fourteenth value is written from this release index on.
constexpr int kCentredRangeFrom = 1;

// Keeps the sign of the angle: 90 degrees at radius 10 gives about 15.708, -90 degrees gives
// -15.708.
double ArcLength(double angle, double radius) { return angle * kPi / 180.0 * radius; }

K7RVector Cross(const K7RVector& a, const K7RVector& b) {
  return K7RVector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A reference direction within this of perpendicular to the circle's normal.
constexpr double kPerpendicularTolerance = 1.0e-5;
enum AxisType : int { kNormalToCircle = 0, kAlongReference = 1, kNormalToReference = 2 };

const char* AxisTypeWord(int type) {
  if (type == kNormalToCircle) return "NORMAL_TO_CIRCLE";
  if (type == kAlongReference) return "ALIGNED_WITH_REFERENCE_DIRECTION";
  return "NORMAL_TO_REFERENCE_DIRECTION";
}

}  // namespace

CCircle3D::CCircle3D() : CConicCurve3D(kTypeCircle) {}

CCircle3D::CCircle3D(const K7RVector& centre, const K7RPlane& plane, double radius, double startAngle,
                     double endAngle, CCatiaV5File* document, CCatV5Part* part)
    : CConicCurve3D(kTypeCircle) {
  // The part wins over the document when both are given. The journal test below looks at document
  // alone, so a null document means no record even with a part.
  BindDocument(part != nullptr ? static_cast<CCatiaV5File*>(part) : document);
  m_workPartFlag = 0;
  Fill(centre, plane, radius, startAngle, endAngle);
  if (document == nullptr || document->m_journalOn == 0) return;
  namespace journal = catv5::journal;
  std::string body = MemberJournalFrame(m_data.centre, m_data.u, m_data.v);
  journal::AppendRealElement(body, "Rad", m_data.radius);
  journal::AppendRealElement(body, "StAn", m_data.s);
  journal::AppendRealElement(body, "EdAn", m_data.e);
  journal::WriteRecord(document, "CK7RCompositeCurve::CK7RCircle3D", -1, journal::EntityNameLine(nullptr), body);
}

CCircle3D::~CCircle3D() = default;

void CCircle3D::Fill(const K7RVector& centre, const K7RPlane& plane, double radius, double startAngle,
                     double endAngle) {
  m_data.centre = centre;
  m_data.u = plane.u;
  m_data.v = plane.v;
  m_data.radius = radius;
  // The angles keep their order and are not reduced to one turn, so s may be greater than e.
  m_data.s = ArcLength(startAngle, radius);
  m_data.e = ArcLength(endAngle, radius);
  m_data.scale = 1.0;
}

int CCircle3D::CreateEntity(const K7RVector& centre, const K7RPlane& plane, double radius, double startAngle,
                            double endAngle, const char* name) {
  if (m_createdFlag) return kErrSecondCreation;
  // The span ignores direction and does not wrap: 350 to 10 counts as 340 degrees, not 20. At
  // radius 10 a span of 0.005 degrees gives 0.05 and is refused, being under 0.058.
  const double span = std::fabs(startAngle - endAngle);
  // Written as "not at least" so that a NaN radius or angle is refused too.
  if (!(radius >= kMinRadius) || !(span * radius >= kMinSpanTimesRadius) || !std::isfinite(span * radius)) {
    // An infinite radius gets past both minimums and is caught by the finite test. Nothing has
    // been stored at this point.
    return kErrCircleTooSmall;
  }
  const K7RVector normal = Cross(plane.u, plane.v);
  SetReferenceGeometry(0, {centre.x, centre.y, centre.z, 0.0, 0.0, 0.0});
  SetReferenceGeometry(1, {centre.x, centre.y, centre.z, normal.x, normal.y, normal.z});
  Fill(centre, plane, radius, startAngle, endAngle);
  // Either direction counts: 0 to 360 and 270 to -90 both set the flag, which Build passes to
  // LayOutConic.
  m_fullCircle = std::fabs(span - kFullTurn) < kFullTurnTolerance ? 1 : 0;
  if (name != nullptr) m_data.name = name;
  return CreateAndWrite();
}

int CCircle3D::Build() {
  if (Part() == nullptr || catv5::features::FindReleaseTraits(Release()) == nullptr) return m_geometryId;
  m_specObjectId = EmitGenerativeShapeFeature(kCircleClass, m_data.name);
  m_geometryId = LayOutConic(m_fullCircle != 0, m_data.s, m_data.e);
  InitConicObjectRecord();
  return m_geometryId;
}

void CCircle3D::EmitCurveValues(RecordSink& sink) const {
  const CircleData& d = m_data;
  for (double value : {d.centre.x, d.centre.y, d.centre.z, d.u.x, d.u.y, d.u.z, d.v.x, d.v.y, d.v.z, d.radius, d.s,
                       d.e, d.scale}) {
    sink.F64(value);
  }
  // The start of a full turn centred on the arc, as a length. Radius 10 from 0 to 90 degrees has s
  // = 0 and e = 15.708, giving (15.708 - 62.832) / 2 = -23.562; a turn from there ends at 39.270,
  // with the arc's middle, 7.854, halfway. A circle from 0 to 360 gives 0.
  if (Release() >= kCentredRangeFrom) sink.F64(((d.e + d.s) - d.radius * kTwoPi) * 0.5);
}

bool CCircle3D::CompactCurveHeader() const { return Release() >= kCompactCurveHeaderFrom; }

// Centre and directions must stay, because SetAxisLine reads them after the write.
void CCircle3D::ReleaseData() { m_data.name.reset(); }

int CCircle3D::SetAxisLine(const K7RAxisLine* axis, const char* name) {
  // The axis line refers to the circle's feature: none before the circle is created.
  if (!m_createdFlag) return kErrWireNoPart;
  const K7RAxisLine defaults;
  const K7RAxisLine& given = axis != nullptr ? *axis : defaults;
  const K7RVector n = Cross(m_data.u, m_data.v);
  const K7RVector d{given.directionX, given.directionY, given.directionZ};
  K7RVector direction = n;
  if (given.axisType != kNormalToCircle) {
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero or non-finite reference direction has no unit direction.
    if (!(length > 0.0) || !std::isfinite(length)) return kErrAxisDirection;
    if (!(std::fabs(n.x * d.x + n.y * d.y + n.z * d.z) <= kPerpendicularTolerance)) return kErrAxisDirection;
    const K7RVector unit{d.x / length, d.y / length, d.z / length};
    // With n = (0, 0, 1) and unit = (1, 0, 0) the cross product is (0, 1, 0): in the circle's
    // plane, a quarter turn from the reference.
    direction = given.axisType == kNormalToReference ? Cross(n, unit) : unit;
  }
  auto* line = new CAxisLine();
  line->BindToBody(m_document, m_bodyId, m_workPartFlag != 0);
  const int id = line->CreateEntity(m_data.centre, direction, m_specObjectId, axis, name);
  // A refused line is deleted and its code passed on before the journal is touched.
  if (id <= 0) {
    delete line;
    return id;
  }
  if (m_document != nullptr && m_document->m_journalOn != 0) {
    namespace journal = catv5::journal;
    std::string body = "<COMPONENTS>";
    // Records the reference vector as given, neither normalised nor replaced by the final
    // direction.
    journal::AppendVector(body, d);
    body += "</COMPONENTS>";
    journal::AppendRgbElement(body, "COLOR", given.red, given.green, given.blue);
    journal::AppendIntElement(body, "LAYER", given.layer);
    if (given.visibility == 0) journal::AppendWordElement(body, "VISIBILITY", "HIDDEN");
    journal::AppendWordElement(body, "TYPE", AxisTypeWord(given.axisType));
    journal::WriteRecord(m_document, "CK7RCircle3DAxisLine", m_geometryId, journal::EntityNameLine(name), body);
  }
  return id;
}

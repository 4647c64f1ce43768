/*
 * Builds an ellipse or elliptical arc, either as a feature of its own or as a member of a
 * composite curve. For a feature, CreateEntity checks the arguments, stores them through Fill and
 * calls CreateAndWrite; Build emits the feature, the geometry layout and the object record. The
 * member constructor stores the same data and may journal it, but does not run CheckArguments, so
 * its caller has to supply valid values. Angles arrive in degrees and are kept as scaled
 * parameters, which the journal and the curve object both receive.
 */
#include "entities/wire/Ellipse3D.h"

#include <cmath>
#include <string>

#include "core/document/CatiaV5File.h"
#include "journal/JournalFormat.h"
#include "part/features/FeatureTemplates.h"

namespace {

// The class key of the "GSMMonoDim" features.
constexpr int kMonoDimClassKey = 4;

const WireFeatureClass kEllipseClass = {
    "GSMMonoDim",
    "Ellipse.",
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000904000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D900011468000C0000000000000000000004D940FA36",
    1,
    kMonoDimClassKey,
    CCatV5Part::kEllipseCounter,
};

constexpr catv5::wire::CurveTypeCode kTypeEllipseCurve = {102, 16};

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFullTurn = 360.0;
constexpr double kFullTurnTolerance = 1.0e-10;
constexpr double kMinRadius = 0.001;
// Smallest distance of the start point from the centre times the sweep in degrees.
constexpr double kMinStartTimesSweep = 0.05729;
// The fifteenth value is written from this release index on.
constexpr int kCentredRangeFrom = 1;

double Scaled(double angle, double length) { return angle * kPi / 180.0 * length; }

K7RVector Cross(const K7RVector& a, const K7RVector& b) {
  return K7RVector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

CEllipse3D::CEllipse3D() : CConicCurve3D(kTypeEllipse) {}

CEllipse3D::CEllipse3D(const K7RVector& centre, const K7RVector& u, const K7RVector& v, double a, double b,
                       double startAngle, double endAngle, CCatiaV5File* document, CCatV5Part* part)
    : CConicCurve3D(kTypeEllipse) {
  // The part takes precedence for binding, while the journal record below still goes to `document`
  // and is skipped when that is null.
  BindDocument(part != nullptr ? static_cast<CCatiaV5File*>(part) : document);
  m_workPartFlag = 0;
  Fill(centre, u, v, a, b, startAngle, endAngle);
  if (document == nullptr || document->m_journalOn == 0) return;
  namespace journal = catv5::journal;
  std::string body = MemberJournalFrame(m_data.centre, m_data.u, m_data.v);
  // The member record's own element names (not those of the standalone ellipse's record).
  journal::AppendRealElement(body, "MajRad", m_data.a);
  journal::AppendRealElement(body, "MinRad", m_data.b);
  // These are the scaled parameters from Fill, not degrees.
  journal::AppendRealElement(body, "StAn", m_data.s);
  journal::AppendRealElement(body, "EdAn", m_data.e);
  journal::WriteRecord(document, "CK7RCompositeCurve::CK7REllipse3D", -1, journal::EntityNameLine(nullptr), body);
}

CEllipse3D::~CEllipse3D() = default;

void CEllipse3D::Fill(const K7RVector& centre, const K7RVector& u, const K7RVector& v, double a, double b,
                      double startAngle, double endAngle) {
  // Parameters are radians times this length. With a = 4 and b = 3 the length is 5, so 90 degrees
  // becomes 7.854 and a full turn 31.416. EmitCurveValues computes the same length again, so the
  // two must change together.
  const double length = std::sqrt(a * a + b * b);
  m_data.centre = centre;
  m_data.u = u;
  m_data.v = v;
  m_data.a = a;
  m_data.b = b;
  m_data.s = Scaled(startAngle, length);
  m_data.e = Scaled(endAngle, length);
  m_data.scale = 1.0;
}

int CEllipse3D::CheckArguments(const K7RVector& u, const K7RVector& v, double a, double b, double startAngle,
                               double endAngle) {
  // Each test is written as "not within" so that NaN values are refused too.
  if (!(startAngle >= 0.0 && startAngle < kFullTurn)) return kErrStartAngle;
  if (!(startAngle < endAngle && endAngle <= startAngle + kFullTurn)) return kErrEndAngle;
  // As b may not exceed a, testing a for infinity covers b as well.
  if (!(b <= a && a >= kMinRadius && b >= kMinRadius) || !std::isfinite(a)) return kErrRadii;
  const double ts = startAngle * kPi / 180.0;
  const double ca = a * std::cos(ts);
  const double sb = b * std::sin(ts);
  const K7RVector offset{ca * u.x + sb * v.x, ca * u.y + sb * v.y, ca * u.z + sb * v.z};
  const double distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
  // With a start point at distance 1, a sweep of 0.05 degrees is refused and 0.06 accepted. Zero
  // or non-finite direction vectors are refused here too, since they spoil the distance.
  const double product = distance * std::fabs(startAngle - endAngle);
  if (!(product >= kMinStartTimesSweep) || !std::isfinite(product)) return kErrTooShort;
  return 0;
}

int CEllipse3D::CreateEntity(const K7RVector& centre, const K7RVector& u, const K7RVector& v, double a, double b,
                             double startAngle, double endAngle, const char* name) {
  // This and the argument check come before anything is stored, so a refused call leaves m_data
  // unchanged.
  if (m_createdFlag) return kErrSecondCreation;
  const int check = CheckArguments(u, v, a, b, startAngle, endAngle);
  if (check != 0) return check;
  // The order u, v sets the side the normal points to: x and y axes give +z.
  const K7RVector normal = Cross(u, v);
  SetReferenceGeometry(0, {centre.x, centre.y, centre.z, 0.0, 0.0, 0.0});
  SetReferenceGeometry(1, {centre.x, centre.y, centre.z, normal.x, normal.y, normal.z});
  Fill(centre, u, v, a, b, startAngle, endAngle);
  // Angles of 30 and 390 count as a whole ellipse; the tolerance absorbs rounding in the
  // difference.
  m_fullEllipse = std::fabs(std::fabs(startAngle - endAngle) - kFullTurn) < kFullTurnTolerance ? 1 : 0;
  if (name != nullptr) m_data.name = name;
  return CreateAndWrite();
}

int CEllipse3D::Build() {
  // Without a part or known release traits, nothing is emitted and the id is returned as it
  // stands.
  if (Part() == nullptr || catv5::features::FindReleaseTraits(Release()) == nullptr) return m_geometryId;
  m_specObjectId = EmitGenerativeShapeFeature(kEllipseClass, m_data.name, WireFeatureForm::MonoDim);
  // Must be assigned before InitConicObjectRecord, which derives its object numbers from
  // m_geometryId.
  m_geometryId = LayOutConic(m_fullEllipse != 0, m_data.s, m_data.e);
  InitConicObjectRecord();
  return m_geometryId;
}

void CEllipse3D::EmitCurveValues(RecordSink& sink) const {
  const EllipseData& d = m_data;
  for (double value : {d.centre.x, d.centre.y, d.centre.z, d.u.x, d.u.y, d.u.z, d.v.x, d.v.y, d.v.z, d.a, d.b, d.s,
                       d.e, d.scale}) {
    sink.F64(value);
  }
  // Start of a full-turn range centred on the middle of the arc. For a = 4, b = 3 and 0 to 90
  // degrees: (7.854 - 31.416) * 0.5 = -11.781. A whole ellipse from 0 gives about 0.
  if (Release() >= kCentredRangeFrom) sink.F64(((d.s + d.e) - kTwoPi * std::sqrt(d.a * d.a + d.b * d.b)) * 0.5);
}

catv5::wire::CurveTypeCode CEllipse3D::CurveType() const { return kTypeEllipseCurve; }

void CEllipse3D::ReleaseData() { m_data.name.reset(); }

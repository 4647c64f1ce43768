#include "entities/brep/AnalyticSurfaces.h"

#include <cmath>
#include <numbers>

#include "core/document/CatiaV5File.h"
#include "entities/AttributeCodes.h"
#include "entities/brep/Bodies.h"
#include "part/CatV5Part.h"

namespace {

constexpr int kErrCylinder = -5024;
constexpr int kErrCone = -5025;
constexpr int kErrSphere = -5026;
constexpr int kErrTorus = -5027;
constexpr int kErrSelectionSet = -8102;
// Below this radius a standalone cone is built up to its apex.
constexpr double kApexRadius = 1e-14;

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// The checks are written as "fails unless", so that a NaN fails them too.
bool AtLeast(double value, double limit) { return value >= limit; }

// The sweep checks of the cylinder and the sphere (widths in degrees).
bool SweepFits(double radius, double start, double end, double minRadius, double minDegrees,
               double minDegreeLength) {
  const double width = std::fabs(end - start) * kDegreesPerRadian;
  return AtLeast(radius, minRadius) && AtLeast(width, minDegrees) && AtLeast(width * radius, minDegreeLength) &&
         !(start > end);
}

K7RVector Scaled(const K7RVector& v, double factor) { return {v.x * factor, v.y * factor, v.z * factor}; }

void EmitVector(RecordSink& sink, const K7RVector& v) {
  sink.F64(v.x);
  sink.F64(v.y);
  sink.F64(v.z);
}

// The placement of the cone, the sphere and the torus: the origin and the three axis vectors.
void EmitFrame(RecordSink& sink, const K7RVector& origin, const K7RVector& xVector, const K7RVector& yVector,
               const K7RVector& zVector) {
  EmitVector(sink, origin);
  EmitVector(sink, xVector);
  EmitVector(sink, yVector);
  EmitVector(sink, zVector);
}

}  // namespace

// ----- common part -----

CAnalyticSurface::CAnalyticSurface(int typeCode, std::uint16_t typeWordUpToR9, std::uint16_t typeWordFromR10)
    : CBRepEntity(typeCode), m_typeWordUpToR9(typeWordUpToR9), m_typeWordFromR10(typeWordFromR10) {}
CAnalyticSurface::~CAnalyticSurface() = default;

void CAnalyticSurface::BindToBody(CCatiaV5File* document, int bodyId) {
  BindDocument(document);
  m_bodyId = bodyId;
  m_styleFlag = 0;
}

int CAnalyticSurface::Register(bool standalone) {
  if (m_styleFlag) {
    // A standalone surface never goes into a part body: the work-part style opens a geometrical set.
    if (standalone && m_document->GetCurrentBody() == catv5::attributes::kPartBodyKind) {
      K7RBodyProp properties;
      properties.bodyType = 0;
      const int body = m_document->CreateCurrentBody(&properties, 0);
      if (body > 0) m_document->SetCurrentBody(body);
    }
    m_bodyId = m_document->m_currentBodyId;
  }
  const int id = Build();
  Enter(id);
  return id;
}

int CAnalyticSurface::RecordPending(int result) {
  // The shell builder rolls back every entity from the first support surface since its last build.
  if (result > 0 && Part()->m_buildStartRecorded == 0) {
    Part()->m_buildStartId = result;
    Part()->m_buildStartRecorded = 1;
  }
  return result;
}

void CAnalyticSurface::BeginConstruction() {
  Part()->m_internalConstruction = 1;
  Part()->m_buildStartRecorded = 0;
  Part()->m_buildStartId = 0;
  Part()->m_buildStartTagCount = 0;
  Part()->m_buildStartObjectCount = 0;
}

int CAnalyticSurface::EndConstruction(int result) {
  Part()->m_internalConstruction = 0;
  // The sheet body is written: nothing of the construction can be rolled back,
  // so a later shell build starts from its own first support surface.
  Part()->m_buildStartRecorded = 0;
  Part()->m_buildStartId = 0;
  Part()->m_buildStartTagCount = 0;
  Part()->m_buildStartObjectCount = 0;
  m_geometryId = result;
  return result;
}

int CAnalyticSurface::Build() {
  SkipTag();
  const int id = LayOutOneObject(m_typeWordUpToR9, m_typeWordFromR10, [&](int) { PushCount(0); });
  SkipTag();
  return id;
}

void CAnalyticSurface::EmitLead(RecordSink& sink) const {
  if (Release() <= 10) sink.Piece();
  else sink.SkipPiece();
}

CSheetBody* CAnalyticSurface::OwningSheet() const {
  CCatV5Entity* entity = m_document != nullptr ? m_document->FindEntity(m_geometryId) : nullptr;
  return entity != nullptr && entity->m_typeCode == kTypeSheetBody ? static_cast<CSheetBody*>(entity) : nullptr;
}

int CAnalyticSurface::SetColor(const K7RColor& colour) {
  CSheetBody* sheet = OwningSheet();
  return sheet != nullptr ? sheet->SetColor(colour) : kErrNoPart;
}

int CAnalyticSurface::SetEdgeLineThickness(const int& thickness) {
  CSheetBody* sheet = OwningSheet();
  return sheet != nullptr ? sheet->SetEdgeLineThickness(thickness) : kErrNoPart;
}

int CAnalyticSurface::SetEdgeLineType(const int& lineType) {
  CSheetBody* sheet = OwningSheet();
  return sheet != nullptr ? sheet->SetEdgeLineType(lineType) : kErrNoPart;
}

int CAnalyticSurface::SetLayer(int layer, const char* name) {
  CSheetBody* sheet = OwningSheet();
  return sheet != nullptr ? sheet->SetLayer(layer, name) : kErrNoPart;
}

int CAnalyticSurface::SetMaterial(K7RMaterial* material) {
  CSheetBody* sheet = OwningSheet();
  return sheet != nullptr ? sheet->SetMaterial(material) : kErrNoPart;
}

int CAnalyticSurface::SetPublication(const char* name) {
  CSheetBody* sheet = OwningSheet();
  return sheet != nullptr ? sheet->SetPublication(name) : kErrNoPart;
}

int CAnalyticSurface::SetVisibility(K7RVisibility visibility) {
  CSheetBody* sheet = OwningSheet();
  return sheet != nullptr ? sheet->SetVisibility(visibility) : kErrNoPart;
}

int CAnalyticSurface::AddToSelectionSet(const int& setId) {
  if (Part() == nullptr) return kErrNoPart;
  if (setId < 1 || setId > Part()->m_selectionSetCount) return kErrSelectionSet;
  CSheetBody* sheet = OwningSheet();
  return sheet != nullptr ? sheet->AddToSelectionSet(setId) : kErrNoPart;
}

// ----- cylinder -----

CCylindricalSurface::CCylindricalSurface() : CAnalyticSurfaceWith(kTypeCylindricalSurface, 201, 40) {}
CCylindricalSurface::~CCylindricalSurface() = default;

int CCylindricalSurface::CreateEntity(const K7RPlane& plane, double radius, double startSweepAngle,
                                      double endSweepAngle, double startLength, double endLength, bool standalone,
                                      const char* entityName) {
  if (!SweepFits(radius, startSweepAngle, endSweepAngle, 0.001, 0.1, 0.01) || startSweepAngle < 0.0 ||
      endSweepAngle < 0.0 || !(endLength - startLength > 0.0)) {
    return kErrCylinder;
  }
  if (Part() == nullptr) return kErrNoPart;
  m_data = std::make_unique<CylinderData>();
  m_data->plane = plane;
  m_data->radius = radius;
  m_data->uStart = radius * startSweepAngle;
  m_data->uEnd = radius * endSweepAngle;
  return Complete(standalone, entityName, m_data->name, [&] {
    return BuildsThroughPartHandle() ? BuildSheetBodyInPart(startLength, endLength)
                                     : BuildSheetBody(startLength, endLength);
  });
}

void CCylindricalSurface::EmitBody(std::size_t, RecordSink& sink) const {
  if (!m_data) return;
  const CylinderData& d = *m_data;
  const int r = Release();
  EmitLead(sink);
  EmitVector(sink, d.plane.origin);
  if (r >= 11) sink.U8(0);
  EmitVector(sink, d.plane.u);
  EmitVector(sink, d.plane.v);
  sink.F64(d.radius);
  sink.F64(d.uStart);
  sink.F64(d.uEnd);
  sink.F64(-1000000.0);
  sink.F64(1000000.0);
  if (r >= 11) sink.U8(0);
  sink.F64(1.0);
  sink.F64(1.0);
  if (r >= 10) sink.F64(((d.uEnd + d.uStart) - d.radius * kTwoPi) * 0.5);
}

// ----- cone -----

CConicalSurface::CConicalSurface() : CAnalyticSurfaceWith(kTypeConicalSurface, 202, 41) {}
CConicalSurface::~CConicalSurface() = default;

int CConicalSurface::CreateEntity(const K7RVector& origin, const K7RVector& xVector, const K7RVector& yVector,
                                  const K7RVector& zVector, double slantAngle, double radius, double startSweepAngle,
                                  double endSweepAngle, double startLength, double endLength, bool standalone,
                                  const char* entityName) {
  const double width = std::fabs(endSweepAngle - startSweepAngle) * kDegreesPerRadian;
  if (!AtLeast(radius, 0.0) || !AtLeast(width, 0.01) || startSweepAngle > endSweepAngle || startSweepAngle < 0.0 ||
      endSweepAngle < 0.0 || !(std::fabs(90.0 - slantAngle * kDegreesPerRadian) < 90.0)) {
    return kErrCone;
  }
  if (Part() == nullptr) return kErrNoPart;
  m_data = std::make_unique<ConeData>();
  ConeData& d = *m_data;
  d.origin = origin;
  d.xVector = xVector;
  d.yVector = yVector;
  d.zVector = zVector;
  d.halfAngle = kHalfPi - slantAngle;
  d.radius = radius;
  d.startLength = startLength;
  d.endLength = endLength;
  d.startSweepAngle = startSweepAngle;
  d.endSweepAngle = endSweepAngle;
  return Complete(standalone, entityName, d.name, [&] {
    if (radius < kApexRadius) return BuildApexSheetBody();
    return BuildsThroughPartHandle() ? BuildSheetBodyInPart() : BuildSheetBody();
  });
}

void CConicalSurface::EmitBody(std::size_t, RecordSink& sink) const {
  if (!m_data) return;
  const ConeData& d = *m_data;
  EmitLead(sink);
  EmitFrame(sink, d.origin, d.xVector, d.yVector, d.zVector);
  sink.F64(d.halfAngle);
  sink.F64(d.radius);
  sink.F64(d.startSweepAngle);
  sink.F64(d.endSweepAngle);
  sink.F64(d.startLength);
  sink.F64(d.endLength);
  sink.F64(1.0);
  sink.F64(1.0);
  sink.F64(0.0);
  sink.F64(0.0);
  sink.F64(kTwoPi);
}

// ----- sphere -----

CSphericalSurface::CSphericalSurface() : CAnalyticSurfaceWith(kTypeSphericalSurface, 203, 42) {}
CSphericalSurface::~CSphericalSurface() = default;

int CSphericalSurface::CreateEntity(const K7RVector& center, const K7RVector& xVector, const K7RVector& yVector,
                                    const K7RVector& zVector, double radius, double startSweepAngle,
                                    double endSweepAngle, double startGenAngle, double endGenAngle, bool standalone,
                                    const char* entityName) {
  if (!SweepFits(radius, startSweepAngle, endSweepAngle, 0.001, 0.1, 0.01)) return kErrSphere;
  if (Part() == nullptr) return kErrNoPart;
  m_data = std::make_unique<SphereData>();
  SphereData& d = *m_data;
  d.center = center;
  d.xVector = Scaled(xVector, radius);
  d.yVector = Scaled(yVector, radius);
  d.zVector = Scaled(zVector, radius);
  d.radius = radius;
  d.startSweepAngle = startSweepAngle;
  d.endSweepAngle = endSweepAngle;
  d.startGenAngle = startGenAngle;
  d.endGenAngle = endGenAngle;
  return Complete(standalone, entityName, d.name,
                  [&] { return BuildsThroughPartHandle() ? BuildSheetBodyInPart() : BuildSheetBody(); });
}

void CSphericalSurface::EmitBody(std::size_t, RecordSink& sink) const {
  if (!m_data) return;
  const SphereData& d = *m_data;
  EmitLead(sink);
  EmitFrame(sink, d.center, d.xVector, d.yVector, d.zVector);
  sink.F64(d.radius);
  sink.F64(d.startSweepAngle);
  sink.F64(d.endSweepAngle);
  sink.F64(d.startGenAngle);
  sink.F64(d.endGenAngle);
  sink.F64(d.radius);
  if (Release() >= 10) sink.F64(((d.endSweepAngle + d.startSweepAngle) - kTwoPi) * d.radius * 0.5);
}

// ----- torus -----

CToroidalSurface::CToroidalSurface() : CAnalyticSurfaceWith(kTypeToroidalSurface, 204, 43) {}
CToroidalSurface::~CToroidalSurface() = default;

int CToroidalSurface::CreateEntity(const K7RVector& origin, const K7RVector& xVector, const K7RVector& yVector,
                                   const K7RVector& zVector, double radius, double genRadius,
                                   double startSweepAngle, double endSweepAngle, double startGenAngle,
                                   double endGenAngle, bool standalone, const char* entityName, bool corePart) {
  // Widths in radians here.
  const double sweep = std::fabs(endSweepAngle - startSweepAngle);
  const double generating = std::fabs(endGenAngle - startGenAngle);
  if (!AtLeast(radius, 0.000101) || !AtLeast(sweep, 0.0001) || !AtLeast(sweep * radius, 0.001) ||
      startSweepAngle > endSweepAngle || !AtLeast(genRadius, 0.001) || !AtLeast(generating, 0.00001) ||
      !AtLeast(generating * genRadius, 0.001)) {
    return kErrTorus;
  }
  if (Part() == nullptr) return kErrNoPart;
  m_data = std::make_unique<TorusData>();
  TorusData& d = *m_data;
  d.origin = origin;
  d.xVector = xVector;
  d.yVector = yVector;
  d.zVector = zVector;
  d.radius = radius;
  d.genRadius = genRadius;
  d.startSweepAngle = startSweepAngle;
  d.endSweepAngle = endSweepAngle;
  const double uMid = (startSweepAngle + endSweepAngle) / 2.0;
  d.uMin = uMid - kPi;
  d.uMax = uMid + kPi;
  d.startGenAngle = startGenAngle;
  d.endGenAngle = endGenAngle;
  if (genRadius <= radius) {
    const double vMid = (startGenAngle + endGenAngle) / 2.0;
    d.vMin = vMid - kPi;
    d.vMax = vMid + kPi;
  } else {
    // The generating circle crosses the axis: the v range stops where it meets it.
    const double t = std::acos(-radius / genRadius);
    d.vMin = corePart ? t : -t;
    d.vMax = corePart ? kTwoPi - t : t;
  }
  d.radiusCopy = radius;
  d.genRadiusCopy = genRadius;
  d.tail = 0.0;
  return Complete(standalone, entityName, d.name,
                  [&] { return BuildsThroughPartHandle() ? BuildSheetBodyInPart() : BuildSheetBody(); });
}

void CToroidalSurface::EmitBody(std::size_t, RecordSink& sink) const {
  if (!m_data) return;
  const TorusData& d = *m_data;
  EmitLead(sink);
  EmitFrame(sink, d.origin, d.xVector, d.yVector, d.zVector);
  sink.F64(d.radius);
  sink.F64(d.genRadius);
  sink.F64(d.startSweepAngle);
  sink.F64(d.endSweepAngle);
  sink.F64(d.uMin);
  sink.F64(d.uMax);
  sink.F64(d.startGenAngle);
  sink.F64(d.endGenAngle);
  sink.F64(d.vMin);
  sink.F64(d.vMax);
  sink.F64(d.radiusCopy);
  sink.F64(d.genRadiusCopy);
  sink.F64(d.tail);
}

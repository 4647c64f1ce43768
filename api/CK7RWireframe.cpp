// Wireframe handles: each forwards to one internal wireframe entity, adds the
// checks of its style, the cleaned entity name, the journal record of the
// creation and the trace lines of the work-part style.
#include "catv5/CK7RWireframe.h"

#include <optional>
#include <string>
#include <type_traits>

#include "api/CK7RSurfaceSupport.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/reader/CC5Manager.h"
#include "entities/wire/BSplineCurve.h"
#include "entities/wire/Circle3D.h"
#include "entities/wire/CompositeCurve3D.h"
#include "entities/wire/Ellipse3D.h"
#include "entities/wire/Line3D.h"
#include "entities/wire/Point3D.h"
#include "journal/LogFile.h"

using namespace catv5::handles;
using catv5::surfaces::ForwardAttribute;
using catv5::surfaces::TraceReal;
using catv5::surfaces::TraceVector;

namespace {

// Axis lines need a document of release index 2 or later.
constexpr int kErrAxisLineRelease = -6220;
constexpr int kFirstAxisLineRelease = 2;

// The wrappers trace for entities of the work-part style (and bound points).
bool Traced(const CWireEntity& entity) { return entity.m_workPartFlag != 0; }

// A new internal entity bound to the part of a part handle and a body; none
// for anything but a part handle with a document.
template <typename Internal>
std::shared_ptr<CK7RInternalSlot> BoundSlot(void* partHandle, int bodyId, bool keepWorkPartFlag) {
  CK7RCATPartInside* handle = PartHandleOf(partHandle);
  if (handle == nullptr || handle->m_document == nullptr) return nullptr;
  auto* entity = new Internal();
  entity->BindToBody(handle->m_document, bodyId, keepWorkPartFlag);
  return catv5::handles::AdoptSlot(entity, entity->Document());
}

// A bound entity's body id names a body of its part: the feature joins that
// body's feature list and links to its spec object.
bool BodyKnown(const CWireEntity& entity) {
  const CCatV5Part* part = entity.Part();
  return part != nullptr && entity.BodyId() >= 1 && entity.BodyId() <= part->GetBodyCount();
}

// The options of one CreateEntity variant.
struct CreateOptions {
  const char* firstTraceLine;  // "CK7RLine3D::CreateEntity(InfinteLine)"
  bool journalCleanedName;     // the point journals the host's name
};

// The CreateEntity flow shared by the point, line, circle, B-spline and
// ellipse handles. `trace` writes the argument lines, `create(entity, name)`
// calls the internal CreateEntity with the cleaned name, `journal(result,
// document, name)` writes the journal record.
template <typename Internal, typename Trace, typename Create, typename Journal>
int CreateWire(std::shared_ptr<CK7RInternalSlot>& slot, const CreateOptions& options, const char* name, Trace trace,
               Create create, Journal journal) {
  const bool workPartStyle = !HandleStyle();
  if (workPartStyle) {
    if (GetTraceLog() != nullptr) {
      TraceLine("%s\n", options.firstTraceLine);
      trace();
      TraceLine("EntityName: %s\n", TraceText(name));
    }
    CCatiaV5File* work = WorkDocument();
    if (work == nullptr || IsCgr(work)) {
      TraceReturn(kErrNoEntity);
      if (JournalsHostCall(work)) journal(kErrNoEntity, work, name);
      return kErrNoEntity;
    }
    // Every call makes a new entity; one the handle held and no document took is freed.
    slot = NewSlot<Internal>(nullptr);
  } else {
    Internal* bound = LiveEntity<Internal>(slot);
    if (bound == nullptr) return kErrNoEntity;
    if (bound->m_createdFlag) return kErrCreatedTwice;
    // A body id outside the part's bodies would be written as a link to no body.
    if (!BodyKnown(*bound)) {
      slot.reset();
      return kErrNoEntity;
    }
  }

  Internal* entity = LiveEntity<Internal>(slot);
  const std::optional<std::string> cleaned = CleanName(name);
  const int result = create(*entity, NameOrNull(cleaned));
  slot->TakeOverIfRegistered(result);
  CCatiaV5File* document = entity->Document();
  if (JournalsHostCall(document)) journal(result, document, options.journalCleanedName ? NameOrNull(cleaned) : name);
  if (workPartStyle) TraceReturn(result);
  if (result < 0) slot.reset();
  return result;
}

// The attribute wrappers every wireframe handle shares; `className` starts
// their first trace line.
template <typename Internal>
int AddToSelectionSetOf(const std::shared_ptr<CK7RInternalSlot>& slot, const char* className, const int& setId) {
  return ForwardAttribute<Internal>(
      slot, Traced, [&](Internal& e) { return e.AddToSelectionSet(setId); },
      [&] { TraceLine("%s::AddToSelectionSet\n", className); });
}

// The ellipse and composite-curve handles clear the session's last error first.
template <typename Internal>
constexpr bool kClearsLastError = std::is_same_v<Internal, CEllipse3D> || std::is_same_v<Internal, CCompositeCurve3D>;

// The annotation's title keeps the handles' own spellings ("FLagNote", "GeometericalTolerance").
template <typename Internal, typename Annotation>
int SetAnnotationOf(const std::shared_ptr<CK7RInternalSlot>& slot, const char* className, const char* title,
                    Annotation* annotation) {
  if constexpr (kClearsLastError<Internal>) CC5SetLastError(0);
  return ForwardAttribute<Internal>(
      slot, Traced, [&](Internal& e) { return e.SetAnnotation(annotation); },
      [&] { TraceLine("%s::SetAnnotation - %s\n", className, title); });
}

template <typename Internal>
int SetColorOf(const std::shared_ptr<CK7RInternalSlot>& slot, const char* className, const K7RColor& colour) {
  return ForwardAttribute<Internal>(
      slot, Traced, [&](Internal& e) { return e.SetColor(colour); },
      [&] {
        TraceLine("%s::SetColor\n", className);
        TraceLine("Color: %d %d %d\n", colour.red, colour.green, colour.blue);
      });
}

template <typename Internal>
int SetCurveLineThicknessOf(const std::shared_ptr<CK7RInternalSlot>& slot, const char* className,
                            const int& thickness) {
  return ForwardAttribute<Internal>(
      slot, Traced, [&](Internal& e) { return e.SetCurveLineThickness(thickness); },
      [&] {
        TraceLine("%s::SetCurveLineThickness\n", className);
        TraceLine("LineThickness: %d \n", thickness);
      });
}

template <typename Internal>
int SetCurveLineTypeOf(const std::shared_ptr<CK7RInternalSlot>& slot, const char* className, const int& lineType) {
  return ForwardAttribute<Internal>(
      slot, Traced, [&](Internal& e) { return e.SetCurveLineType(lineType); },
      [&] {
        TraceLine("%s::SetCurveLineType\n", className);
        TraceLine("LineType: %d \n", lineType);
      });
}

template <typename Internal>
int SetLayerOf(const std::shared_ptr<CK7RInternalSlot>& slot, const char* className, int layer,
               const char* layerName) {
  return ForwardAttribute<Internal>(
      slot, Traced, [&](Internal& e) { return e.SetLayer(layer, layerName); },
      [&] {
        TraceLine("%s::SetLayer\n", className);
        TraceLine("Layer: %d\n", layer);
      });
}

// No trace lines.
template <typename Internal>
int SetMaterialOf(const std::shared_ptr<CK7RInternalSlot>& slot, K7RMaterial* material) {
  Internal* entity = LiveEntity<Internal>(slot);
  return entity != nullptr ? entity->SetMaterial(material) : kErrNoEntity;
}

template <typename Internal>
int SetPublicationOf(const std::shared_ptr<CK7RInternalSlot>& slot, const char* className, const char* name) {
  return ForwardAttribute<Internal>(
      slot, Traced,
      [&](Internal& e) { return PublicationNameRefused(name) ? kErrPublicationName : e.SetPublication(name); },
      [&] { TraceLine("%s::SetPublication - Pub Name : %s \n", className, TraceText(name)); });
}

template <typename Internal>
int SetVisibilityOf(const std::shared_ptr<CK7RInternalSlot>& slot, const char* className, K7RVisibility visibility) {
  return ForwardAttribute<Internal>(
      slot, Traced, [&](Internal& e) { return e.SetVisibility(visibility); },
      [&] {
        TraceLine("%s::SetVisibility\n", className);
        TraceLine("Visibility: %d\n", static_cast<int>(visibility));
      });
}

void TraceCurveKnots(int degree, int knotCount, const double* knots, const int* multiplicities) {
  TraceLine("Degree: %d\n", degree);
  TraceLine("NumberOfKnots: %d\n", knotCount);
  // Lists are traced only as far as the host gave their arrays.
  if (knots == nullptr || multiplicities == nullptr) return;
  for (int i = 0; i < knotCount; ++i) TraceLine("\t%14.8f\t%d\n", knots[i], multiplicities[i]);
}

void TraceControlPoints(int count, const K7RVector* points, const double* weights) {
  TraceLine("Rational: %d\n", weights != nullptr ? 1 : 0);
  TraceLine("NumberOfCtrlPoints: %d\n", count);
  if (points == nullptr) return;
  for (int i = 0; i < count; ++i) {
    const K7RVector& p = points[i];
    if (weights != nullptr)
      TraceLine("\t%14.8f %14.8f %14.8f %14.8f\n", p.x, p.y, p.z, weights[i]);
    else
      TraceLine("\t%14.8f %14.8f %14.8f\n", p.x, p.y, p.z);
  }
}

}  // namespace

// The handle frame of each class with its 3D annotation operations.
#define CATV5_WIRE_HANDLE(Class, Internal, keepWorkPartFlag)                                            \
  Class::Class() = default;                                                                             \
  Class::Class(void* partHandle, int bodyId)                                                            \
      : m_slot(BoundSlot<Internal>(partHandle, bodyId, keepWorkPartFlag)) {}                            \
  Class::Class(const Class&) = default;                                                                 \
  Class& Class::operator=(const Class&) = default;                                                      \
  Class::~Class() = default;                                                                            \
  int Class::SetAnnotation(K7RDrwDatumElement* a) {                                                    \
    return SetAnnotationOf<Internal>(m_slot, #Class, "DatumElement", a);                                \
  }                                                                                                     \
  int Class::SetAnnotation(K7RDrwDatumTarget* a) {                                                     \
    return SetAnnotationOf<Internal>(m_slot, #Class, "DatumTarget", a);                                 \
  }                                                                                                     \
  int Class::SetAnnotation(K7RDrwFlagNote* a) {                                                        \
    return SetAnnotationOf<Internal>(m_slot, #Class, "FLagNote", a);                                    \
  }                                                                                                     \
  int Class::SetAnnotation(K7RDrwGeometricalTolerance* a) {                                            \
    return SetAnnotationOf<Internal>(m_slot, #Class, "GeometericalTolerance", a);                       \
  }                                                                                                     \
  int Class::SetAnnotation(K7RDrwRoughness* a) {                                                       \
    return SetAnnotationOf<Internal>(m_slot, #Class, "Roughness", a);                                   \
  }                                                                                                     \
  int Class::SetAnnotation(K7RDrwText* a) { return SetAnnotationOf<Internal>(m_slot, #Class, "Text", a); } \
  int Class::AddToSelectionSet(const int& setId) {                                                      \
    return AddToSelectionSetOf<Internal>(m_slot, #Class, setId);                                        \
  }                                                                                                     \
  int Class::SetLayer(int layer, const char* layerName) {                                               \
    return SetLayerOf<Internal>(m_slot, #Class, layer, layerName);                                      \
  }                                                                                                     \
  int Class::SetPublication(const char* name) {                                                         \
    return SetPublicationOf<Internal>(m_slot, #Class, name);                                            \
  }                                                                                                     \
  int Class::SetVisibility(K7RVisibility visibility) {                                                  \
    return SetVisibilityOf<Internal>(m_slot, #Class, visibility);                                       \
  }

// The curve attributes of every handle but the point's.
#define CATV5_CURVE_ATTRIBUTES(Class, Internal)                                                         \
  int Class::SetCurveLineThickness(const int& thickness) {                                              \
    return SetCurveLineThicknessOf<Internal>(m_slot, #Class, thickness);                                \
  }                                                                                                     \
  int Class::SetCurveLineType(const int& lineType) {                                                    \
    return SetCurveLineTypeOf<Internal>(m_slot, #Class, lineType);                                      \
  }                                                                                                     \
  int Class::SetMaterial(K7RMaterial* material) { return SetMaterialOf<Internal>(m_slot, material); }

CATV5_WIRE_HANDLE(CK7RPoint3D, CPoint3D, true)
CATV5_WIRE_HANDLE(CK7RLine3D, CLine3D, false)
CATV5_WIRE_HANDLE(CK7RCircle3D, CCircle3D, false)
CATV5_WIRE_HANDLE(CK7RBSpline3D, CBSpline, false)
CATV5_WIRE_HANDLE(CK7REllipse3D, CEllipse3D, false)
CATV5_WIRE_HANDLE(CK7RCompositeCurve, CCompositeCurve3D, false)
CATV5_CURVE_ATTRIBUTES(CK7RLine3D, CLine3D)
CATV5_CURVE_ATTRIBUTES(CK7RCircle3D, CCircle3D)
CATV5_CURVE_ATTRIBUTES(CK7RBSpline3D, CBSpline)
CATV5_CURVE_ATTRIBUTES(CK7REllipse3D, CEllipse3D)
CATV5_CURVE_ATTRIBUTES(CK7RCompositeCurve, CCompositeCurve3D)
#undef CATV5_CURVE_ATTRIBUTES
#undef CATV5_WIRE_HANDLE

// ----- point -----

int CK7RPoint3D::CreateEntity(const K7RVector& point, const char* name) {
  auto trace = [&] { TraceVector("Point", point); };
  auto create = [&](CPoint3D& p, const char* cleaned) { return p.CreateEntity(point, cleaned); };
  auto journal = [&](int result, CCatiaV5File* document, const char* journalName) {
    CLogFile::Point3D(point, journalName, result, document);
  };
  return CreateWire<CPoint3D>(m_slot, {"CK7RPoint3D::CreateEntity", false}, name, trace, create, journal);
}

int CK7RPoint3D::SetColor(const K7RColor& colour) { return SetColorOf<CPoint3D>(m_slot, "CK7RPoint3D", colour); }

// ----- line -----

int CK7RLine3D::CreateEntity(const K7RVector& startPoint, const K7RVector& endPoint, const char* name) {
  auto trace = [&] {
    TraceVector("StartPoint", startPoint);
    TraceVector("EndPoint", endPoint);
  };
  auto create = [&](CLine3D& l, const char* cleaned) { return l.CreateEntity(startPoint, endPoint, cleaned); };
  auto journal = [&](int result, CCatiaV5File* document, const char* journalName) {
    CLogFile::Line3D(startPoint, endPoint, journalName, result, document, false, K7R_INFINITELINE_BOTHDIRECTION);
  };
  return CreateWire<CLine3D>(m_slot, {"CK7RLine3D::CreateEntity", true}, name, trace, create, journal);
}

int CK7RLine3D::CreateEntity(const K7RVector& point, const K7RVector& direction, K7R_InfiniteLineType lineType,
                             const char* name) {
  auto trace = [&] {
    TraceVector("StartPoint", point);
    TraceVector("Direction", direction);
    TraceLine("K7R_InfiniteLineType: %d\n", static_cast<int>(lineType));
  };
  auto create = [&](CLine3D& l, const char* cleaned) { return l.CreateEntity(point, direction, lineType, cleaned); };
  auto journal = [&](int result, CCatiaV5File* document, const char* journalName) {
    CLogFile::Line3D(point, direction, journalName, result, document, true, lineType);
  };
  return CreateWire<CLine3D>(m_slot, {"CK7RLine3D::CreateEntity(InfinteLine)", true}, name, trace, create, journal);
}

int CK7RLine3D::SetColor(const K7RColor& colour) { return SetColorOf<CLine3D>(m_slot, "CK7RLine3D", colour); }

// ----- circle -----

int CK7RCircle3D::CreateEntity(const K7RVector& centre, const K7RPlane& plane, double radius, double startAngle,
                               double endAngle, const char* name) {
  auto trace = [&] {
    TraceVector("Center", centre);
    TraceVector("OriginOfPlane", plane.origin);
    TraceVector("UVecerOfPlane", plane.u);
    TraceVector("VVecerOfPlane", plane.v);
    TraceReal("Radius", radius);
    TraceReal("StartAngle", startAngle);
    TraceReal("EndAngle", endAngle);
  };
  auto create = [&](CCircle3D& c, const char* cleaned) {
    return c.CreateEntity(centre, plane, radius, startAngle, endAngle, cleaned);
  };
  auto journal = [&](int result, CCatiaV5File* document, const char* journalName) {
    CLogFile::Circle3D(centre, plane, radius, startAngle, endAngle, journalName, result, document);
  };
  return CreateWire<CCircle3D>(m_slot, {"CK7RCircle3D::CreateEntity", true}, name, trace, create, journal);
}

int CK7RCircle3D::SetAxisLine(K7RAxisLine* axisLine) {
  CCircle3D* circle = LiveEntity<CCircle3D>(m_slot);
  if (circle == nullptr) return kErrNoEntity;
  const CCatiaV5File* document = circle->Document();
  if (document != nullptr && document->m_releaseIndex < kFirstAxisLineRelease) return kErrAxisLineRelease;
  if (axisLine == nullptr) return kErrNoEntity;
  const std::optional<std::string> cleaned = CleanName(axisLine->name);
  int result = circle->SetAxisLine(axisLine, NameOrNull(cleaned));
  // The axis line's own entity id stays inside: the host learns success only.
  if (result > 0) result = 0;
  if (Traced(*circle) && GetTraceLog() != nullptr) {
    TraceLine("CK7RCircle3D::SetAxisLine\n");
    TraceReturn(result);
  }
  return result;
}

int CK7RCircle3D::SetColor(const K7RColor& colour) { return SetColorOf<CCircle3D>(m_slot, "CK7RCircle3D", colour); }

// ----- B-spline curve -----

int CK7RBSpline3D::CreateEntity(int degree, int knotCount, double* knots, int* multiplicities,
                                int controlPointCount, K7RVector* controlPoints, double* weights, const char* name) {
  auto trace = [&] {
    TraceCurveKnots(degree, knotCount, knots, multiplicities);
    TraceControlPoints(controlPointCount, controlPoints, weights);
  };
  auto create = [&](CBSpline& b, const char* cleaned) {
    return b.CreateEntity(degree, knotCount, knots, multiplicities, controlPointCount, controlPoints, weights,
                          cleaned);
  };
  auto journal = [&](int result, CCatiaV5File* document, const char* journalName) {
    CLogFile::BSpline(degree, knotCount, knots, multiplicities, controlPointCount, controlPoints, weights,
                      journalName, result, document);
  };
  return CreateWire<CBSpline>(m_slot, {"CK7RBSpline3D::CreateEntity", true}, name, trace, create, journal);
}

int CK7RBSpline3D::SetColor(K7RColor colour) { return SetColorOf<CBSpline>(m_slot, "CK7RBSpline3D", colour); }

// ----- ellipse -----

int CK7REllipse3D::CreateEntity(const K7RVector& centre, const K7RVector& u, const K7RVector& v, double majorRadius,
                                double minorRadius, double startAngle, double endAngle, const char* name) {
  auto trace = [&] {
    TraceVector("Center", centre);
    TraceVector("UVectorOfPlane", u);
    TraceVector("VVectorOfPlane", v);
    TraceReal("Major Radius", majorRadius);
    TraceReal("Minor Radius", minorRadius);
    TraceReal("StartAngle", startAngle);
    TraceReal("EndAngle", endAngle);
  };
  auto create = [&](CEllipse3D& e, const char* cleaned) {
    return e.CreateEntity(centre, u, v, majorRadius, minorRadius, startAngle, endAngle, cleaned);
  };
  auto journal = [&](int result, CCatiaV5File* document, const char* journalName) {
    CLogFile::Ellipse3D(centre, u, v, majorRadius, minorRadius, startAngle, endAngle, journalName, result, document);
  };
  return CreateWire<CEllipse3D>(m_slot, {"CK7REllipse3D::CreateEntity", true}, name, trace, create, journal);
}

int CK7REllipse3D::SetColor(const K7RColor& colour) { return SetColorOf<CEllipse3D>(m_slot, "CK7REllipse3D", colour); }

// ----- composite curve -----

namespace {

// The handle's composite curve, a new empty one of the work part when it has none.
CCompositeCurve3D& CompositeOf(std::shared_ptr<CK7RInternalSlot>& slot) {
  CCompositeCurve3D* curve = LiveEntity<CCompositeCurve3D>(slot);
  if (curve == nullptr) {
    slot = NewSlot<CCompositeCurve3D>(nullptr);
    curve = LiveEntity<CCompositeCurve3D>(slot);
  }
  return *curve;
}

}  // namespace

int CK7RCompositeCurve::AddLineData(const K7RVector& start, const K7RVector& end) {
  return CompositeOf(m_slot).AddLineData(start, end);
}

int CK7RCompositeCurve::AddCircleData(const K7RVector& centre, const K7RPlane& plane, double radius,
                                      double startAngle, double endAngle) {
  return CompositeOf(m_slot).AddCircleData(centre, plane, radius, startAngle, endAngle);
}

int CK7RCompositeCurve::AddEllipseData(const K7RVector& centre, const K7RVector& u, const K7RVector& v,
                                       double majorRadius, double minorRadius, double startAngle, double endAngle) {
  return CompositeOf(m_slot).AddEllipseData(centre, u, v, majorRadius, minorRadius, startAngle, endAngle);
}

int CK7RCompositeCurve::AddBSplineData(int degree, int knotCount, double* knots, int* multiplicities,
                                       int controlPointCount, K7RVector* controlPoints, double* weights) {
  return CompositeOf(m_slot).AddBSplineData(degree, knotCount, knots, multiplicities, controlPointCount,
                                            controlPoints, weights);
}

int CK7RCompositeCurve::CreateEntity(const char* name, bool closed) {
  CCompositeCurve3D* curve = LiveEntity<CCompositeCurve3D>(m_slot);
  if (curve == nullptr) return kErrNoEntity;
  // One creation per entity in either style: the handle keeps a created curve
  // for its attribute calls, and a second build would register it twice.
  if (curve->m_createdFlag) return kErrCreatedTwice;
  if (!HandleStyle()) {
    // A CGR work part holds no features.
    CCatiaV5File* work = WorkDocument();
    if (work == nullptr || IsCgr(work)) {
      if (JournalsHostCall(work)) CLogFile::CompositeCurve3D(name, closed, kErrNoEntity, work);
      m_slot.reset();
      return kErrNoEntity;
    }
  }
  // A curve bound to a part handle keeps the body it was given (none for one
  // made after a dropped curve in the handle style); only the work-part
  // style's own curves take the current body.
  if ((HandleStyle() || curve->m_workPartFlag == 0) && !BodyKnown(*curve)) {
    m_slot.reset();
    return kErrNoEntity;
  }
  const std::optional<std::string> cleaned = CleanName(name);
  // In the work-part style the entity creates and selects a geometrical set
  // when the current body is a part body.
  const int result = curve->CreateEntity(NameOrNull(cleaned), closed);
  m_slot->TakeOverIfRegistered(result);
  CCatiaV5File* document = curve->Document();
  if (JournalsHostCall(document)) CLogFile::CompositeCurve3D(name, closed, result, document);
  if (result < 0) m_slot.reset();
  return result;
}

int CK7RCompositeCurve::SetColor(const K7RColor& colour) {
  return SetColorOf<CCompositeCurve3D>(m_slot, "CK7RCompositeCurve", colour);
}

// Handles of the planar and the B-spline surface. A planar surface is a support
// plane, or with the datum flag a standalone plane feature whose attributes act
// on the plane's own records; the B-spline surface is a support only.
#include "catv5/CK7RSurfaces.h"

#include "api/CK7RSurfaceSupport.h"
#include "entities/brep/BSplineSurface.h"
#include "entities/brep/PlanarSurface.h"
#include "journal/LogFile.h"

using namespace catv5::surfaces;

namespace {

// The class names go into CreateOptions and head the "::CreateEntity" trace line; the attribute
// wrappers below spell the class name out in their own trace strings.
constexpr const char* kPlane = "CK7RPlanarSurface";
constexpr const char* kBSpline = "CK7RBSplineSurface";

// What the handle passes for the unbounded support: scale 1 and a range of
// plus and minus 1000000 in u and in v.
constexpr double kPlaneScale = 1.0;
// One range serves both directions: CreateEntity passes it twice, first for u and then for v, to
// the internal call and to the journal alike, so the record matches what was built.
constexpr K7RLimit kPlaneLimits{-1000000.0, 1000000.0};

// The wrappers trace only for a plane of the work-part style.
bool Traced(const CPlanarSurface& plane) { return plane.m_trace != 0; }

}  // namespace

// ----- planar surface -----

CK7RPlanarSurface::CK7RPlanarSurface() = default;

// The slot stays empty when the part handle or its document is missing, and a handle-style
// CreateEntity then returns kErrNoEntity. The body id is not checked here; that waits until
// CreateEntity knows whether a datum plane is wanted.
CK7RPlanarSurface::CK7RPlanarSurface(void* partHandle, int bodyId)
    : m_slot(BoundSlot<CPlanarSurface>(partHandle, [bodyId](CPlanarSurface& s, CK7RCATPartInside& handle) {
        s.BindToBody(handle.m_document, bodyId);
      })) {}

// Copies share one slot, so attribute calls through either handle reach the same plane. A later
// work-part CreateEntity, or a failed one, replaces or empties only the slot pointer of the handle
// it was called on.
CK7RPlanarSurface::CK7RPlanarSurface(const CK7RPlanarSurface&) = default;
CK7RPlanarSurface& CK7RPlanarSurface::operator=(const CK7RPlanarSurface&) = default;
CK7RPlanarSurface::~CK7RPlanarSurface() = default;

// The four lambdas supply the plane's part of CreateThroughHandle, which decides their order and
// whether they run. In the handle style a second call on the same surface gives kErrCreatedTwice,
// and a datum plane with a refused body gives -12001 and empties the slot, so the call after that
// finds no entity. In the work-part style each call that finds a usable work document makes
// another plane.
int CK7RPlanarSurface::CreateEntity(const K7RVector& origin, const K7RVector& uVector, const K7RVector& vVector,
                                    bool datumPlanFlag, const char* entityName) {
  // Runs before the work document is checked, so the arguments are in the trace even when the call
  // is then refused.
  auto trace = [&] {
    TraceVector("Origin", origin);
    TraceVector("UVector", uVector);
    TraceVector("VVector", vVector);
    TraceLine("DatumPlanFlag: %d\n", datumPlanFlag ? 1 : 0);
    TraceLine("EntityName: %s\n", TraceText(entityName));
  };
  // The name here is the cleaned one, not entityName, which the trace shows as the host gave it.
  auto create = [&](CPlanarSurface& s, const char* name) {
    return s.CreateEntity(origin, uVector, vVector, kPlaneScale, kPlaneScale, kPlaneLimits, kPlaneLimits, datumPlanFlag,
                          name);
  };
  // No record for the planes of the part's own constructions.
  auto journal = [&](int result, CCatiaV5File* document, const char* name) {
    // CreateThroughHandle has already tested for a document with its journal on; this narrows it
    // further. Failed results are recorded too, but the handle-style refusals before the internal
    // call are not.
    if (!catv5::handles::JournalsHostCall(document)) return;
    CLogFile::PlanarSurface(origin, uVector, vVector, kPlaneScale, kPlaneScale, kPlaneLimits, kPlaneLimits,
                            datumPlanFlag, name, result, document);
  };
  // Read only for a datum plane in the handle style. A holding body of 0 fails
  // BodyTakesStandalone, as ids run from 1 to the body count.
  auto bodyOf = [](const CPlanarSurface& s) { return s.m_holdingBody; };
  return CreateThroughHandle<CPlanarSurface>(m_slot, {kPlane, datumPlanFlag, true}, trace, bodyOf, entityName, create,
                                             journal);
}

int CK7RPlanarSurface::AddToSelectionSet(const int& setId) {
  return ForwardAttribute<CPlanarSurface>(
      m_slot, Traced, [&](CPlanarSurface& s) { return s.AddToSelectionSet(setId); },
      [] { TraceLine("CK7RPlanarSurface::AddToSelectionSet\n"); });
}

int CK7RPlanarSurface::SetColor(const K7RColor& color) {
  return ForwardAttribute<CPlanarSurface>(
      m_slot, Traced, [&](CPlanarSurface& s) { return s.SetColor(color); },
      [&] {
        TraceLine("CK7RPlanarSurface::SetColor\n");
        TraceLine("Color: %d %d %d\n", color.red, color.green, color.blue);
      });
}

// The curve-line operations keep the edge-line trace lines.
int CK7RPlanarSurface::SetCurveLineThickness(const int& thickness) {
  return ForwardAttribute<CPlanarSurface>(
      m_slot, Traced, [&](CPlanarSurface& s) { return s.SetCurveLineThickness(thickness); },
      [&] {
        TraceLine("CK7RPlanarSurface::SetEdgeLineThickness\n");
        TraceLine("SetEdgeLineThickness: %d\n", thickness);
      });
}

int CK7RPlanarSurface::SetCurveLineType(const int& lineType) {
  return ForwardAttribute<CPlanarSurface>(
      m_slot, Traced, [&](CPlanarSurface& s) { return s.SetCurveLineType(lineType); },
      [&] {
        TraceLine("CK7RPlanarSurface::SetEdgeLineType\n");
        TraceLine("SetEdgeLineType: %d\n", lineType);
      });
}

int CK7RPlanarSurface::SetLayer(int layer, const char* layerName) {
  // The layer name reaches the internal call but not the trace, which shows the number alone.
  return ForwardAttribute<CPlanarSurface>(
      m_slot, Traced, [&](CPlanarSurface& s) { return s.SetLayer(layer, layerName); },
      [&] {
        TraceLine("CK7RPlanarSurface::SetLayer\n");
        TraceLine("Layer: %d\n", layer);
      });
}

int CK7RPlanarSurface::SetPublication(const char* publicationName) {
  return ForwardAttribute<CPlanarSurface>(
      m_slot, Traced,
      [&](CPlanarSurface& s) {
        // The name is tested inside the call, so a missing entity is reported before a bad name,
        // and a refused name still gets its trace lines with kErrPublicationName as the result.
        return catv5::handles::PublicationNameRefused(publicationName) ? kErrPublicationName
                                                                       : s.SetPublication(publicationName);
      },
      [&] { TraceLine("CK7RPlanarSurface::SetPublication - Pub Name : %s \n", TraceText(publicationName)); });
}

int CK7RPlanarSurface::SetVisibility(K7RVisibility visibility) {
  return ForwardAttribute<CPlanarSurface>(
      m_slot, Traced, [&](CPlanarSurface& s) { return s.SetVisibility(visibility); },
      [&] {
        TraceLine("CK7RPlanarSurface::SetVisibility\n");
        TraceLine("Visibility: %d\n", static_cast<int>(visibility));
      });
}

// ----- B-spline surface -----

CK7RBSplineSurface::CK7RBSplineSurface() = default;

// No body id is taken, since this surface is only ever a support and skips the body check.
CK7RBSplineSurface::CK7RBSplineSurface(void* partHandle)
    : m_slot(BoundSlot<CBSplineSurface>(
          partHandle, [](CBSplineSurface& s, CK7RCATPartInside& handle) { s.BindDocument(handle.m_document); })) {}

CK7RBSplineSurface::CK7RBSplineSurface(const CK7RBSplineSurface&) = default;
CK7RBSplineSurface& CK7RBSplineSurface::operator=(const CK7RBSplineSurface&) = default;
CK7RBSplineSurface::~CK7RBSplineSurface() = default;

// The arrays are passed on as given, with no length check here. Each knot and multiplicity array
// must hold its knot count of entries, and the weights, if given, one per control point.
int CK7RBSplineSurface::CreateEntity(int uDegree, int uKnotCount, double* uKnots, int* uMultiplicities, int vDegree,
                                     int vKnotCount, double* vKnots, int* vMultiplicities, int controlPointCount,
                                     K7RVector* controlPoints, double* weights) {
  // Lists are traced only as far as the host gave their arrays.
  auto traceKnots = [](const char* degreeLabel, int degree, const char* countLabel, int count, const double* knots,
                       const int* multiplicities) {
    TraceLine("%s: %d\n", degreeLabel, degree);
    TraceLine("%s: %d\n", countLabel, count);
    // With a count of 3 but no multiplicities, the degree and count lines are written and the
    // three rows are left out.
    if (knots == nullptr || multiplicities == nullptr) return;
    for (int i = 0; i < count; ++i) TraceLine("\t%14.8f\t%d\n", knots[i], multiplicities[i]);
  };
  auto trace = [&] {
    traceKnots("U_Degree", uDegree, "NumberOfUKnots", uKnotCount, uKnots, uMultiplicities);
    traceKnots("V_Degree", vDegree, "NumberOfVKnots", vKnotCount, vKnots, vMultiplicities);
    TraceLine("Rational: %d\n", weights != nullptr ? 1 : 0);
    TraceLine("NumberOfCtrlPoints: %d\n", controlPointCount);
    if (controlPoints == nullptr) return;
    for (int i = 0; i < controlPointCount; ++i) {
      const K7RVector& p = controlPoints[i];
      // Weights add a fourth column; without them the surface is traced as "Rational: 0" with
      // three columns.
      if (weights != nullptr)
        TraceLine("\t%14.8f %14.8f %14.8f %14.8f\n", p.x, p.y, p.z, weights[i]);
      else
        TraceLine("\t%14.8f %14.8f %14.8f\n", p.x, p.y, p.z);
    }
  };
  auto create = [&](CBSplineSurface& s, const char*) {
    return s.CreateEntity(uDegree, uKnotCount, uKnots, uMultiplicities, vDegree, vKnotCount, vKnots, vMultiplicities,
                          controlPointCount, controlPoints, weights);
  };
  // Unlike the plane, there is no JournalsHostCall test, so the journal switch of the document
  // alone decides.
  auto journal = [&](int result, CCatiaV5File* document, const char*) {
    CLogFile::BSplineSurf(uDegree, uKnotCount, uKnots, uMultiplicities, vDegree, vKnotCount, vKnots, vMultiplicities,
                          controlPointCount, controlPoints, weights, result, document);
  };
  // Needed only to fill the template parameter: needsBody is false below, so the body check stops
  // before calling it.
  auto noBody = [](const CBSplineSurface&) { return 0; };
  return CreateThroughHandle<CBSplineSurface>(m_slot, {kBSpline, false, false}, trace, noBody, nullptr, create,
                                              journal);
}

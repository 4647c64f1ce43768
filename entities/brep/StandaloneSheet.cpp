// The one-face sheet body of a standalone analytic surface: one face on the
// surface bounded by its parameter limits, built bottom-up through the exported
// topology handles as a host would.
#include <array>
#include <optional>
#include <string>

#include "catv5/CK7RBodies.h"
#include "catv5/CK7RDocuments.h"
#include "catv5/CK7RTopology.h"
#include "entities/brep/AnalyticSurfaces.h"
#include "part/CatV5Part.h"

namespace {

// The part handle's factory types of the handles a construction uses.
enum FactoryType : int {
  kEdgeLineType = 12,
  kEdgeCurveType = 16,
  kPOECType = 17,
  kLoopType = 18,
  kFaceType = 19,
  kShellType = 20,
  kSheetBodyType = 23,
};
constexpr int kNoBody = -1;
constexpr int kNoHandle = -1;

// A straight p-curve in the surface's (u, v) space: origin + t x direction, t over the limits.
struct SheetPCurve {
  K7RLimit origin;
  K7RLimit direction;
  K7RLimit limits;
};

// One construction: its p-curves in creation order, the loop (1-based p-curve
// numbers and the sense of each), the face and shell orientations.
struct SheetPlan {
  int pcurveCount = 4;
  std::array<SheetPCurve, 4> pcurves{};
  std::array<int, 4> loopOrder{};
  std::array<bool, 4> senses{};
  bool faceOrientation = true;
  bool shellOrientation = true;
};

// Makes the handles of one style: plain local objects (work-part style), or
// handles of the part handle's factory, removed again after their one call.
class HandleSource {
public:
  explicit HandleSource(CK7RCATPart* partHandle) : partHandle_(partHandle) {}

  // The result of `call(handle)` on a new handle of class H; a factory refusal
  // is passed on as the result.
  template <typename H, typename Call>
  int With(int factoryType, int bodyId, Call call) const {
    if (partHandle_ == nullptr) {
      H handle;
      return call(handle);
    }
    CK7REntity* entity = nullptr;
    const int status = partHandle_->CreateK7REntity(factoryType, entity, bodyId);
    auto* handle = dynamic_cast<H*>(entity);
    const int result = status < 0 ? status : handle != nullptr ? call(*handle) : kNoHandle;
    if (entity != nullptr) partHandle_->RemoveEntity(entity);
    return result;
  }

private:
  CK7RCATPart* partHandle_;
};

// The p-curves with their edge curves and the points at both ends, in the
// plan's order. No result is tested: a negative code goes on as an id.
struct Boundary {
  std::array<int, 4> pcurves{};
  std::array<int, 4> edgeCurves{};
  std::array<int, 4> starts{};
  std::array<int, 4> ends{};
};

Boundary BuildBoundary(const HandleSource& handles, int surfaceId, const SheetPlan& plan) {
  Boundary b;
  const auto count = static_cast<std::size_t>(plan.pcurveCount);
  for (std::size_t i = 0; i < count; ++i) {
    const SheetPCurve& p = plan.pcurves[i];
    b.pcurves[i] = handles.With<CK7REdgeLine>(kEdgeLineType, kNoBody, [&](CK7REdgeLine& h) {
      return h.CreateEntity(surfaceId, p.origin, p.direction, p.limits, 1.0);
    });
  }
  for (std::size_t i = 0; i < count; ++i) {
    int pcurve = b.pcurves[i];
    b.edgeCurves[i] = handles.With<CK7REdgeCurve>(kEdgeCurveType, kNoBody, [&](CK7REdgeCurve& h) {
      return h.CreateEntity(1, &pcurve, plan.pcurves[i].limits, K7RLimit{0.0, 0.0}, 0.0, 0.0);
    });
    const int curve = b.edgeCurves[i];
    b.starts[i] = handles.With<CK7RPOEC>(kPOECType, kNoBody,
                                         [&](CK7RPOEC& h) { return h.CreateEntity(curve, K7R_START_PARAM); });
    b.ends[i] = handles.With<CK7RPOEC>(kPOECType, kNoBody,
                                       [&](CK7RPOEC& h) { return h.CreateEntity(curve, K7R_END_PARAM); });
  }
  return b;
}

// The sheet body of one shell with the surface's name (null: the default name).
int BuildSheet(const HandleSource& handles, int bodyId, int shell, const std::optional<std::string>& name) {
  return handles.With<CK7RSheetBody>(kSheetBodyType, bodyId, [&](CK7RSheetBody& h) {
    return h.CreateEntity(1, &shell, nullptr, name ? name->c_str() : nullptr);
  });
}

// The new topology method: loop, face and shell of the one face, then the sheet body.
int BuildOneFaceSheet(const HandleSource& handles, int surfaceId, int bodyId, const SheetPlan& plan,
                      const std::optional<std::string>& name) {
  const Boundary b = BuildBoundary(handles, surfaceId, plan);
  std::array<int, 4> loopPCurves{};
  bool senses[4] = {};
  for (std::size_t i = 0; i < static_cast<std::size_t>(plan.pcurveCount); ++i) {
    loopPCurves[i] = b.pcurves[static_cast<std::size_t>(plan.loopOrder[i] - 1)];
    senses[i] = plan.senses[i];
  }
  int loop = handles.With<CK7RLoop>(kLoopType, kNoBody, [&](CK7RLoop& h) {
    return h.CreateEntity(plan.pcurveCount, loopPCurves.data(), true, senses);
  });
  int face = handles.With<CK7RFace>(kFaceType, kNoBody,
                                    [&](CK7RFace& h) { return h.CreateEntity(1, &loop, plan.faceOrientation); });
  bool orientation = plan.shellOrientation;
  const int shell = handles.With<CK7RShell>(kShellType, kNoBody,
                                            [&](CK7RShell& h) { return h.CreateEntity(1, &face, &orientation, false); });
  return BuildSheet(handles, bodyId, shell, name);
}

// The work-part cylinder: vertices and edges of its own, the old-method loop,
// face and shell, then the sheet body. Creating vertices switches the document
// to the old topology method.
int BuildOldMethodSheet(int surfaceId, int bodyId, const SheetPlan& plan, const std::optional<std::string>& name) {
  const HandleSource handles(nullptr);
  Boundary b = BuildBoundary(handles, surfaceId, plan);
  auto vertex = [](int first, int second) {
    int points[2] = {first, second};
    CK7RVertex h;
    return h.CreateEntity(2, points);
  };
  const int v1 = vertex(b.ends[3], b.ends[0]);
  const int v2 = vertex(b.starts[0], b.ends[1]);
  const int v3 = vertex(b.starts[1], b.starts[2]);
  const int v4 = vertex(b.ends[2], b.starts[3]);
  auto edge = [](int curve, int first, int second) {
    CK7REdge h;
    return h.CreateEntity(curve, first, second);
  };
  int edges[4] = {edge(b.edgeCurves[0], v2, v1), edge(b.edgeCurves[1], v3, v2), edge(b.edgeCurves[2], v3, v4),
                  edge(b.edgeCurves[3], v4, v1)};
  bool firstSenses[4] = {false, false, true, true};
  bool secondSenses[4] = {false, false, true, true};
  int loop = 0;
  {
    CK7RLoop h;
    loop = h.CreateEntity(4, b.pcurves.data(), edges, surfaceId, true, true, firstSenses, secondSenses);
  }
  int face = 0;
  {
    CK7RFace h;
    face = h.CreateEntity(surfaceId, 1, &loop, true);
  }
  bool orientation = true;
  int shell = 0;
  {
    CK7RShell h;
    shell = h.CreateEntity(1, &face, &orientation);
  }
  return BuildSheet(handles, bodyId, shell, name);
}

SheetPCurve Line(double u, double v, double du, double dv, double t0, double t1) {
  return {{u, v}, {du, dv}, {t0, t1}};
}

// The face is ustart..uend x vstart..vend; v of the cylinder is its length.
SheetPlan CylinderPlan(double uStart, double uEnd, double startLength, double endLength) {
  SheetPlan plan;
  plan.pcurves = {Line(0, endLength, 1, 0, uStart, uEnd), Line(uStart, startLength, 0, 1, 0, endLength - startLength),
                  Line(0, startLength, 1, 0, uStart, uEnd), Line(uEnd, startLength, 0, 1, 0, endLength - startLength)};
  plan.loopOrder = {1, 2, 3, 4};
  plan.senses = {false, false, true, true};
  return plan;
}

// u is the sweep angle, v the length.
SheetPlan ConePlan(const ConeData& d) {
  const double as = d.startSweepAngle, ae = d.endSweepAngle, ls = d.startLength, le = d.endLength;
  SheetPlan plan;
  plan.pcurves = {Line(as, ls, 1, 0, 0, ae - as), Line(ae, ls, 0, 1, 0, le - ls), Line(as, le, 1, 0, 0, ae - as),
                  Line(as, le, 0, -1, 0, le - ls)};
  plan.loopOrder = {1, 2, 3, 4};
  plan.senses = {true, true, false, true};
  return plan;
}

// v = 0 is the apex, where the side v = 0 shrinks to a point: three p-curves.
SheetPlan ApexConePlan(const ConeData& d) {
  const double as = d.startSweepAngle, ae = d.endSweepAngle, le = d.endLength;
  SheetPlan plan;
  plan.pcurveCount = 3;
  plan.pcurves = {Line(ae, 0, 0, 1, 0, le), Line(as, le, 1, 0, 0, ae - as), Line(as, 0, 0, 1, 0, le), SheetPCurve{}};
  plan.loopOrder = {1, 2, 3, 0};
  plan.senses = {true, false, false, false};
  return plan;
}

// u and v are the radius times the sweep and the generating angle.
SheetPlan SpherePlan(const SphereData& d) {
  const double r = d.radius;
  const double u0 = r * d.startSweepAngle, u1 = r * d.endSweepAngle;
  const double w0 = r * d.startGenAngle, w1 = r * d.endGenAngle;
  SheetPlan plan;
  plan.pcurves = {Line(0, w0, 1, 0, u0, u1), Line(u1, 0, 0, 1, w0, w1), Line(u1, w1, -1, 0, 0, u1 - u0),
                  Line(u0, w1, 0, -1, 0, w1 - w0)};
  plan.loopOrder = {1, 2, 3, 4};
  plan.senses = {true, true, true, true};
  return plan;
}

// u is the major radius times the sweep angle, v the generating radius times
// the generating angle; the loop runs clockwise, face and shell reversed.
SheetPlan TorusPlan(const TorusData& d) {
  const double u0 = d.radius * d.startSweepAngle, u1 = d.radius * d.endSweepAngle;
  const double w0 = d.genRadius * d.startGenAngle, w1 = d.genRadius * d.endGenAngle;
  SheetPlan plan;
  plan.pcurves = {Line(0, w0, 1, 0, u0, u1), Line(0, w1, 1, 0, u0, u1), Line(u0, 0, 0, 1, w0, w1),
                  Line(u1, 0, 0, 1, w0, w1)};
  plan.loopOrder = {1, 3, 2, 4};
  plan.senses = {false, true, true, false};
  plan.faceOrientation = false;
  plan.shellOrientation = false;
  return plan;
}

}  // namespace

// Every construction reads what it needs from the data block first: creating
// the sheet body writes the surface's record, which frees the block and the name.

int CCylindricalSurface::BuildSheetBody(double startLength, double endLength) {
  const SheetPlan plan = CylinderPlan(m_data->uStart, m_data->uEnd, startLength, endLength);
  const std::optional<std::string> name = m_data->name;
  const int surfaceId = m_geometryId;
  BeginConstruction();
  return EndConstruction(BuildOldMethodSheet(surfaceId, m_bodyId, plan, name));
}

int CCylindricalSurface::BuildSheetBodyInPart(double startLength, double endLength) {
  const SheetPlan plan = CylinderPlan(m_data->uStart, m_data->uEnd, startLength, endLength);
  const std::optional<std::string> name = m_data->name;
  const int surfaceId = m_geometryId;
  BeginConstruction();
  return EndConstruction(BuildOneFaceSheet(HandleSource(m_partHandle), surfaceId, m_bodyId, plan, name));
}

int CConicalSurface::BuildSheetBody() {
  const SheetPlan plan = ConePlan(*m_data);
  const std::optional<std::string> name = m_data->name;
  const int surfaceId = m_geometryId;
  BeginConstruction();
  return EndConstruction(BuildOneFaceSheet(HandleSource(nullptr), surfaceId, m_bodyId, plan, name));
}

int CConicalSurface::BuildSheetBodyInPart() {
  const SheetPlan plan = ConePlan(*m_data);
  const std::optional<std::string> name = m_data->name;
  const int surfaceId = m_geometryId;
  BeginConstruction();
  return EndConstruction(BuildOneFaceSheet(HandleSource(m_partHandle), surfaceId, m_bodyId, plan, name));
}

int CConicalSurface::BuildApexSheetBody() {
  const SheetPlan plan = ApexConePlan(*m_data);
  const std::optional<std::string> name = m_data->name;
  const int surfaceId = m_geometryId;
  const HandleSource handles(BuildsThroughPartHandle() ? m_partHandle : nullptr);
  BeginConstruction();
  return EndConstruction(BuildOneFaceSheet(handles, surfaceId, m_bodyId, plan, name));
}

int CSphericalSurface::BuildSheetBody() {
  const SheetPlan plan = SpherePlan(*m_data);
  const std::optional<std::string> name = m_data->name;
  const int surfaceId = m_geometryId;
  BeginConstruction();
  return EndConstruction(BuildOneFaceSheet(HandleSource(nullptr), surfaceId, m_bodyId, plan, name));
}

int CSphericalSurface::BuildSheetBodyInPart() {
  const SheetPlan plan = SpherePlan(*m_data);
  const std::optional<std::string> name = m_data->name;
  const int surfaceId = m_geometryId;
  BeginConstruction();
  return EndConstruction(BuildOneFaceSheet(HandleSource(m_partHandle), surfaceId, m_bodyId, plan, name));
}

int CToroidalSurface::BuildSheetBody() {
  const SheetPlan plan = TorusPlan(*m_data);
  const std::optional<std::string> name = m_data->name;
  const int surfaceId = m_geometryId;
  BeginConstruction();
  return EndConstruction(BuildOneFaceSheet(HandleSource(nullptr), surfaceId, m_bodyId, plan, name));
}

int CToroidalSurface::BuildSheetBodyInPart() {
  const SheetPlan plan = TorusPlan(*m_data);
  const std::optional<std::string> name = m_data->name;
  const int surfaceId = m_geometryId;
  BeginConstruction();
  return EndConstruction(BuildOneFaceSheet(HandleSource(m_partHandle), surfaceId, m_bodyId, plan, name));
}

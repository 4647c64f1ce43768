/*
 * Creates the boundary topology of a part, from p-curves through edge curves, points, loops and
 * faces to shells, volumes and lumps, behind handles that hold their internal entity in a shared
 * slot. In handle style a call works on the entity bound by the part handle; in work-part style it
 * starts from the current work document. CreateCommon runs the usual steps of trace, creation,
 * journal and hand-over, and several methods spell out a variant. Ids returned by one call feed
 * the next. The old face and shell methods also need an earlier vertex call, which sets a flag on
 * the part.
 */
#include "catv5/CK7RTopology.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "api/CK7REntityFrame.h"
#include "api/CK7RTopologyInside.h"
#include "core/util/KnownTypeCast.h"
#include "entities/brep/EdgeCurve.h"
#include "entities/brep/PCurves.h"
#include "entities/brep/Topology.h"
#include "journal/LogFile.h"
#include "part/CatV5Part.h"

using namespace catv5::handles;

namespace {

// The created flag of each internal class (the byte a handle-style CreateEntity sets).
template <typename Internal>
std::uint8_t& CreatedFlag(Internal& entity) {
  // Serves the internal classes that keep the flag in m_created. A class that stores it elsewhere
  // needs its own specialization, as the edge curve and the face have. Returning a reference lets
  // callers both test and set the flag.
  return entity.m_created;
}
template <>
std::uint8_t& CreatedFlag(CEdgeCurve& entity) {
  // Byte 0 of the edge curve is its work-part flag, so the created flag is byte 1. The face
  // already uses bytes 0 and 1 and keeps its created flag in byte 2.
  return entity.m_handleFlags[1];
}
template <>
std::uint8_t& CreatedFlag(CFace& entity) {
  return entity.m_handleFlags[2];
}

// The internal face's held byte and work-part flag.
constexpr int kFaceHeld = 0;
constexpr int kFaceWorkPart = 1;
// The edge curve's work-part flag.
constexpr int kEdgeCurveWorkPart = 0;

// Callers test the result for null, and then either answer kErrNoEntity or skip the step that
// needs a part.
CCatV5Part* PartOf(CCatiaV5File* document) { return catv5::KnownTypeCast<CCatV5Part>(document); }

// How a creation of the common sequence goes on after its style steps.
struct Begun {
  // Set when the call is settled already (refusal or second creation).
  bool done = false;
  // Meaningful only when done is set; it is then the error code to return.
  int result = 0;
};

// Steps 1 and 2 of the common creation sequence: the handle-style created
// flag, or the work-part trace lines, the CGR refusal (journalled through
// `journal(result, document)` when `journalled(document)`) and a new internal
// entity in the slot.
template <typename Internal, typename Trace, typename Journal, typename Journalled>
Begun BeginCreation(std::shared_ptr<CK7RInternalSlot>& slot, Trace trace, Journal journal, Journalled journalled) {
  if (HandleStyle()) {
    Internal* entity = LiveEntity<Internal>(slot);
    if (entity == nullptr) return {true, kErrNoEntity};
    // The flag is set before the internal creation runs, and nothing in this sequence clears it. A
    // creation that fails therefore still uses up a bound handle, and a second try gives
    // kErrCreatedTwice.
    if (CreatedFlag(*entity) != 0) return {true, kErrCreatedTwice};
    CreatedFlag(*entity) = 1;
    return {};
  }
  // Traced ahead of the document test, so that a refused call still shows its arguments in the
  // log.
  if (GetTraceLog() != nullptr) trace();
  CCatiaV5File* work = WorkDocument();
  if (work == nullptr || IsCgr(work)) {
    TraceReturn(kErrNoEntity);
    // The work document can be null here, so a journalled predicate has to cope with null, as the
    // ungated one in CreateCommon does.
    if (journalled(work)) journal(kErrNoEntity, work);
    return {true, kErrNoEntity};
  }
  // This handle drops its share of whatever the slot held before. Copies made earlier keep the old
  // slot and do not see the new entity.
  slot = NewSlot<Internal>(work);
  return {};
}

// The whole common sequence: `create(entity)` is the internal call, `gated`
// tells whether the record also waits for the part's internal-geometry flag.
template <typename Internal, typename Trace, typename Create, typename Journal>
int CreateCommon(std::shared_ptr<CK7RInternalSlot>& slot, bool gated, Trace trace, Create create, Journal journal) {
  // One predicate serves both the refusal in BeginCreation and the record below, so the two follow
  // the same rule. Without gating, the document's own journal switch decides.
  auto journalled = [gated](const CCatiaV5File* document) {
    return gated ? JournalsHostCall(document) : (document != nullptr && document->m_journalOn != 0);
  };
  const bool workPartStyle = !HandleStyle();
  const Begun begun = BeginCreation<Internal>(slot, trace, journal, journalled);
  if (begun.done) return begun.result;
  Internal* entity = LiveEntity<Internal>(slot);
  const int result = create(*entity);
  // Taken from the entity, which works for both styles: in handle style no work document was
  // fetched.
  CCatiaV5File* document = entity->Document();
  if (journalled(document)) journal(result, document);
  if (workPartStyle) TraceReturn(result);
  // The slot learns the result last, after the journal and the trace. An entity that no document
  // took over stays with the slot and goes with the last handle.
  slot->TakeOverIfRegistered(result);
  return result;
}

void TraceLimitLine(const char* label, const K7RLimit& limit) {
  // Eight decimals in a field of 14: the pair 0.5 and 2 prints as 0.50000000 and 2.00000000,
  // padded on the left.
  TraceLine("%s: %14.8f %14.8f\n", label, limit.first, limit.second);
}

// Segment number and local parameter of a global parameter on the p-curve of
// the id (lines and arcs have one segment); false for an id that names no
// p-curve. The type comes from the document's index: only a spline or a NURBS
// curve is read itself.
bool LocateOnPCurve(const CCatiaV5File& document, int pcurveId, double t, unsigned& segment, double& local) {
  switch (document.EntityTypeOf(pcurveId)) {
    // A line or an arc is settled from its type alone, without fetching the entity. A parameter of
    // 0.75 stays 0.75 in segment 1.
    case kTypeEdgeLine:
    case kTypeEdgeArc:
      segment = 1;
      local = t;
      return true;
    case kTypeEdgeSpline:
      // The case label has checked the type, which is what permits the static_cast. An id whose
      // type is indexed but whose entity is not found gives false.
      if (auto* spline = static_cast<CEdgeSpline*>(document.FindEntity(pcurveId))) {
        segment = spline->LocateParameter(t, local);
        return true;
      }
      return false;
    case kTypeEdgeNURBS:
      if (auto* nurbs = static_cast<CEdgeNURBS*>(document.FindEntity(pcurveId))) {
        segment = nurbs->LocateParameter(t, local);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

// Both lists get count + 1 entries: entry 0 repeats the first p-curve, and entry i + 1 belongs to
// p-curve i. Two edge lines with ranges 0 to 1 and 2 to 5, asked for the end, give segments 1, 1,
// 1 and parameters 1, 1, 5.
bool catv5::handles::LocatePointOnEdgeCurve(const CCatiaV5File& document, int count, const int* pcurveIds,
                                            const double* firstRange, const double* secondRange,
                                            K7RParamType whichEnd, PointOnEdgeCurve& point) {
  // A negative count is refused before it is turned into a size. A count of zero passes even with
  // null ids and leaves one default entry, segment 1 and parameter 0.
  if (count < 0 || (count > 0 && pcurveIds == nullptr)) return false;
  // assign also clears old contents, which matters because CK7RPOEC hands in the same object from
  // call to call.
  point.segments.assign(static_cast<std::size_t>(count) + 1, 1u);
  point.parameters.assign(static_cast<std::size_t>(count) + 1, 0.0);
  for (int i = 0; i < count; ++i) {
    // The p-curves after the first use the second range; without one, the first range serves them
    // too.
    const double* range = (i == 0 || secondRange == nullptr) ? firstRange : secondRange;
    double t = 0.0;
    // With no range, or a whichEnd that is neither start nor end, t stays 0.
    if (range != nullptr && whichEnd == K7R_START_PARAM) t = range[0];
    if (range != nullptr && whichEnd == K7R_END_PARAM) t = range[1];
    unsigned segment = 1;
    double local = 0.0;
    // On failure the lists are left partly filled, so a caller must not use them after false.
    if (!LocateOnPCurve(document, pcurveIds[i], t, segment, local)) return false;
    if (i == 0) {
      point.segments[0] = segment;
      point.parameters[0] = local;
    }
    point.segments[static_cast<std::size_t>(i) + 1] = segment;
    point.parameters[static_cast<std::size_t>(i) + 1] = local;
  }
  return true;
}

// ---- p-curves ----

#define CATV5_BOUND_HANDLE(Class, Internal)                                  \
  Class::Class() = default;                                                  \
  Class::Class(void* partHandle) : m_slot(SlotOfPartHandle<Internal>(partHandle)) {} \
  Class::Class(const Class&) = default;                                      \
  Class& Class::operator=(const Class&) = default;                           \
  Class::~Class() = default;

// Each line gives one handle class its constructors, copy operations and destructor. CK7REdgeCurve
// and CK7RFace are written out by hand, because their part-handle constructors also clear a flag
// byte.
CATV5_BOUND_HANDLE(CK7REdgeLine, CEdgeLine)
CATV5_BOUND_HANDLE(CK7REdgeArc, CEdgeArc)
CATV5_BOUND_HANDLE(CK7REdgeSpline, CEdgeSpline)
CATV5_BOUND_HANDLE(CK7REdgeNURBS, CEdgeNURBS)
CATV5_BOUND_HANDLE(CK7RPOEC, CPOEC)
CATV5_BOUND_HANDLE(CK7RLoop, CLoop)
CATV5_BOUND_HANDLE(CK7RShell, CShell)
CATV5_BOUND_HANDLE(CK7RVolume, CVolume)
CATV5_BOUND_HANDLE(CK7RLump, CLump)
#undef CATV5_BOUND_HANDLE

int CK7REdgeLine::CreateEntity(int surfaceId, const K7RLimit& origin, const K7RLimit& direction,
                               const K7RLimit& limits, double scale) {
  // The record is gated here and for the edge curve. The arc, spline and NURBS methods pass false
  // and follow the document's journal switch alone.
  return CreateCommon<CEdgeLine>(
      m_slot, true,
      [&] {
        TraceLine("CK7REdgeLine::CreateEntity\n");
        TraceLine("SurfID: %d\n", surfaceId);
        TraceLimitLine("Origin", origin);
        TraceLimitLine("Direction", direction);
        TraceLimitLine("Limits", limits);
        TraceLine("Scale: %14.8f\n", scale);
      },
      [&](CEdgeLine& line) {
        const double o[2] = {origin.first, origin.second};
        const double d[2] = {direction.first, direction.second};
        const double l[2] = {limits.first, limits.second};
        return line.CreateEntity(surfaceId, o, d, l, scale);
      },
      [&](int result, CCatiaV5File* document) {
        CLogFile::EdgeLine(surfaceId, origin, direction, limits, scale, result, document);
      });
}

int CK7REdgeArc::CreateEntity(int surfaceId, K7RLimit centre, K7RLimit uvPatches, double radius, K7RLimit angles,
                              double scale) {
  return CreateCommon<CEdgeArc>(
      m_slot, false,
      [&] {
        TraceLine("CK7REdgeArc::CreateEntity\n");
        TraceLine("SurfID: %d\n", surfaceId);
        TraceLimitLine("Center", centre);
        // Patch numbers are whole numbers held as doubles; out-of-range values print 0.
        auto whole = [](double v) { return v > -2147483648.0 && v < 2147483648.0 ? static_cast<int>(v) : 0; };
        // A patch value of 2.9 prints 2, and a NaN fails both comparisons and prints 0. The range
        // is tested first because converting a double that does not fit an int is undefined in
        // C++.
        TraceLine("UVPatches: %d %d\n", whole(uvPatches.first), whole(uvPatches.second));
        TraceLine("Radius: %14.8f\n", radius);
        TraceLine("StartAngle: %14.8f\n", angles.first);
        TraceLine("EndAngle: %14.8f\n", angles.second);
        TraceLine("Scale: %14.8f\n", scale);
      },
      [&](CEdgeArc& arc) { return arc.CreateEntity(surfaceId, centre, uvPatches, radius, angles, scale); },
      [&](int result, CCatiaV5File* document) {
        CLogFile::EdgeArc(surfaceId, centre, uvPatches, radius, angles, scale, result, document);
      });
}

int CK7REdgeSpline::CreateEntity(int surfaceId, int degree, int knotCount, double* knots, int* multiplicities,
                                 int pointCount, double* pointU, double* pointV, double* tangentU,
                                 double* tangentV) {
  return CreateCommon<CEdgeSpline>(
      m_slot, false,
      [&] {
        TraceLine("CK7REdgeSpline::CreateEntity\n");
        TraceLine("SurfID: %d\n", surfaceId);
        TraceLine("Degree: %d\n", degree);
        TraceLine("NumberOfKnots: %d\n", knotCount);
        // The trace reads the arrays before the internal call has seen them, so null pointers must
        // be caught here. The count is still printed.
        if (knots != nullptr && multiplicities != nullptr) {
          for (int i = 0; i < knotCount; ++i) TraceLine("\t%14.8f\t%d\n", knots[i], multiplicities[i]);
        }
        TraceLine("NumberOfPoints: %d\n", pointCount);
        if (pointU != nullptr && pointV != nullptr && tangentU != nullptr && tangentV != nullptr) {
          for (int i = 0; i < pointCount; ++i) {
            TraceLine("\t%14.8f %14.8f %14.8f %14.8f\n", pointU[i], pointV[i], tangentU[i], tangentV[i]);
          }
        }
      },
      [&](CEdgeSpline& spline) {
        return spline.CreateEntity(surfaceId, degree, knotCount, knots, multiplicities, pointCount, pointU, pointV,
                                   tangentU, tangentV);
      },
      [&](int result, CCatiaV5File* document) {
        CLogFile::EdgeSpline(surfaceId, degree, knotCount, knots, multiplicities, pointCount, pointU, pointV,
                             tangentU, tangentV, result, document);
      });
}

int CK7REdgeNURBS::CreateEntity(int surfaceId, int degree, int knotCount, double* knots, int* multiplicities,
                                int controlPointCount, K7RLimit* controlPoints, const K7RLimit& limits,
                                double* weights) {
  return CreateCommon<CEdgeNURBS>(
      m_slot, false,
      [&] {
        TraceLine("CK7REdgeNURBS::CreateEntity\n");
        TraceLine("SurfID: %d\n", surfaceId);
        TraceLine("Degree: %d\n", degree);
        TraceLine("NumberOfKnots: %d\n", knotCount);
        if (knots != nullptr && multiplicities != nullptr) {
          for (int i = 0; i < knotCount; ++i) TraceLine("\t%14.8f\t%d\n", knots[i], multiplicities[i]);
        }
        // Null weights mean a non-rational curve. The rows below then have two columns instead of
        // three, and this line tells a reader of the log which form to expect.
        TraceLine("Rational: %d\n", weights != nullptr ? 1 : 0);
        TraceLine("NumberOfCtrlPoints: %d\n", controlPointCount);
        if (controlPoints != nullptr) {
          for (int i = 0; i < controlPointCount; ++i) {
            if (weights != nullptr) {
              TraceLine("\t%14.8f %14.8f %14.8f\n", controlPoints[i].first, controlPoints[i].second, weights[i]);
            } else {
              TraceLine("\t%14.8f %14.8f\n", controlPoints[i].first, controlPoints[i].second);
            }
          }
        }
        TraceLine("Limits: %14.8f\t%14.8f\n", limits.first, limits.second);
      },
      [&](CEdgeNURBS& nurbs) {
        // The weights come before the limits here, the reverse of the public parameter order. The
        // journal call has the same reversed order.
        return nurbs.CreateEntity(surfaceId, degree, knotCount, knots, multiplicities, controlPointCount,
                                  controlPoints, weights, limits);
      },
      [&](int result, CCatiaV5File* document) {
        CLogFile::EdgeNURBS(surfaceId, degree, knotCount, knots, multiplicities, controlPointCount, controlPoints,
                            weights, limits, result, document);
      });
}

// ---- edge curve ----

CK7REdgeCurve::CK7REdgeCurve() = default;
CK7REdgeCurve::CK7REdgeCurve(void* partHandle) : m_slot(SlotOfPartHandle<CEdgeCurve>(partHandle)) {
  // The slot may hold no curve, hence the test. A bound curve is marked as not being of the
  // work-part style.
  if (auto* curve = LiveEntity<CEdgeCurve>(m_slot)) curve->m_handleFlags[kEdgeCurveWorkPart] = 0;
}
CK7REdgeCurve::CK7REdgeCurve(const CK7REdgeCurve&) = default;
CK7REdgeCurve& CK7REdgeCurve::operator=(const CK7REdgeCurve&) = default;
CK7REdgeCurve::~CK7REdgeCurve() = default;

int CK7REdgeCurve::CreateEntity(int pcurveCount, int* pcurveIds, const K7RLimit& firstRange,
                                const K7RLimit& secondRange, double gap, double localTolerance) {
  // The edge curve's record is journalled with no leading id.
  constexpr int kNoLeadingId = -1;
  constexpr int kNoAxisLine = -1;
  return CreateCommon<CEdgeCurve>(
      m_slot, true,
      [&] {
        TraceLine("CK7REdgeCurve::CreateEntity\n");
        TraceLine("NumberOfPCurve: %d\n", pcurveCount);
        TraceIds(pcurveIds, pcurveCount);
        TraceLimitLine("LimitOFCurve1", firstRange);
        TraceLimitLine("LimitOFCurve2", secondRange);
        TraceLine("Gap: %14.8f\n", gap);
        TraceLine("LocalTolerance: %14.8f\n", localTolerance);
      },
      [&](CEdgeCurve& curve) {
        // Refused inside the creation step and not ahead of CreateCommon, so the refusal passes
        // through the same trace and journal steps as any other result.
        if (pcurveCount == 0) return kErrNoEntity;
        const double first[2] = {firstRange.first, firstRange.second};
        const double second[2] = {secondRange.first, secondRange.second};
        // One p-curve gives form 0; two or more give form 5.
        const int form = pcurveCount > 1 ? 5 : 0;
        // The first range is passed twice, once beside the second range and once more after the
        // gap.
        return curve.CreateEntity(pcurveCount, pcurveIds, form, 1, first, second, gap, first, localTolerance,
                                  kNoAxisLine);
      },
      [&](int result, CCatiaV5File* document) {
        CLogFile::EdgeCurve(pcurveCount, pcurveIds, firstRange, secondRange, gap, localTolerance, result, document,
                            kNoLeadingId);
      });
}

// ---- point on an edge curve ----

int CK7RPOEC::CreateEntity(int edgeCurveId, K7RParamType whichEnd) {
  // Spelled out rather than run through CreateCommon, because the edge curve has to be read
  // between the start of the creation and the internal call.
  const bool workPartStyle = !HandleStyle();
  auto journal = [edgeCurveId](int result, CCatiaV5File* document) {
    if (JournalsHostCall(document)) CLogFile::POEC(edgeCurveId, result, document);
  };
  const Begun begun = BeginCreation<CPOEC>(
      m_slot,
      [&] {
        TraceLine("CK7RPOEC::CreateEntity\n");
        TraceLine("EdgeCurveID: %d\n", edgeCurveId);
        TraceLine("VertexType: %d\n", static_cast<int>(whichEnd));
      },
      journal, [](const CCatiaV5File* document) { return JournalsHostCall(document); });
  if (begun.done) return begun.result;

  CPOEC* point = LiveEntity<CPOEC>(m_slot);
  CCatiaV5File* document = point->Document();
  // A refusal before the internal call drops the handle's point.
  auto refuse = [&](int result, bool traced) {
    // The variable point must not be used after this line. The journal relies on the document
    // pointer fetched beforehand.
    m_slot.reset();
    journal(result, document);
    if (workPartStyle && traced) TraceReturn(result);
    return result;
  };
  CCatV5Entity* named = document != nullptr ? document->FindEntity(edgeCurveId) : nullptr;
  // An unknown id goes to the journal step but leaves no return line in the trace, which is what
  // the false says. The two refusals further down do trace theirs.
  if (named == nullptr) return refuse(kErrNoEntity, false);
  // Only an edge curve has p-curves to read.
  if (named->m_typeCode != kTypeEdgeCurve) return refuse(kErrNotEdgeCurve, true);

  int count = 0;
  const int* ids = nullptr;
  const double* firstRange = nullptr;
  const double* secondRange = nullptr;
  static_cast<CEdgeCurve*>(named)->ViewPCurves(count, ids, firstRange, secondRange);

  // Reused from call to call: its two short lists keep their room.
  thread_local PointOnEdgeCurve located;
  if (!LocatePointOnEdgeCurve(*document, count, ids, firstRange, secondRange, whichEnd, located)) {
    return refuse(kErrNoEntity, true);
  }
  // The number of ids and the length of the two lists differ by one, because entry 0 is the extra
  // copy of the first p-curve. Two p-curves thus mean 2 and 3.
  const int result = point->CreateEntity(edgeCurveId, count, ids, count + 1, located.parameters.data(),
                                         located.segments.data());
  journal(result, document);
  if (workPartStyle) TraceReturn(result);
  m_slot->TakeOverIfRegistered(result);
  return result;
}

// ---- edge and vertex (old method) ----

CK7REdge::CK7REdge() = default;
CK7REdge::CK7REdge(const CK7REdge&) = default;
CK7REdge& CK7REdge::operator=(const CK7REdge&) = default;
CK7REdge::~CK7REdge() = default;

// Builds the edge directly, without a slot, trace lines or a journal record of its own.
int CK7REdge::CreateEntity(int edgeCurveId, int firstVertexId, int secondVertexId) {
  // The old method builds on the work part, which handle style does not have.
  if (HandleStyle()) return kErrNoEntity;
  CCatiaV5File* work = WorkDocument();
  if (work == nullptr) return kErrNoEntity;
  auto edge = std::make_unique<CEdge>();
  edge->BindDocument(work);
  const int result = edge->CreateEntity(edgeCurveId, firstVertexId, secondVertexId);
  // The unique_ptr lets go only when the document holds this very object under the returned id.
  // Letting go on a positive result alone could leak an unregistered edge, and keeping a
  // registered one would delete it under the document.
  if (result > 0 && work->FindEntity(result) == edge.get()) edge.release();
  return result;
}

CK7RVertex::CK7RVertex() = default;
CK7RVertex::CK7RVertex(const CK7RVertex&) = default;
CK7RVertex& CK7RVertex::operator=(const CK7RVertex&) = default;
CK7RVertex::~CK7RVertex() = default;

int CK7RVertex::CreateEntity(int poecCount, int* poecIds) {
  if (HandleStyle()) return kErrNoEntity;
  TraceLine("CK7RVertex::CreateEntity\n");
  TraceLine("NumberOfPOECs: %d\n", poecCount);
  TraceIds(poecIds, poecCount);
  CCatiaV5File* work = WorkDocument();
  if (work == nullptr || IsCgr(work)) {
    TraceReturn(kErrNoEntity);
    return kErrNoEntity;
  }
  // The old face and shell methods refuse a part on which this flag is 0, so a vertex call has to
  // come before them. It is set ahead of the creation and not taken back here when the vertex is
  // refused.
  if (CCatV5Part* part = PartOf(work)) part->m_oldTopologyMethod = 1;
  auto vertex = std::make_unique<CVertex>();
  vertex->BindDocument(work);
  const int result = vertex->CreateEntity(poecCount, poecIds);
  // The same ownership test as for the edge; a vertex that fails it is destroyed when this method
  // returns.
  if (result > 0 && work->FindEntity(result) == vertex.get()) vertex.release();
  TraceReturn(result);
  return result;
}

// ---- loops ----

int CK7RLoop::CreateEntity(int edgeCount, int* pcurveIds, int* edgeIds, int surfaceId, bool orientationOfLoop,
                           bool loopFlag, bool* firstOrientations, bool* secondOrientations) {
  // The old method takes a new slot on the work document whatever the style, without a look at the
  // created flag of the former loop.
  m_slot = NewSlot<CLoop>(WorkDocument());
  CLoop* loop = LiveEntity<CLoop>(m_slot);
  const int result = loop != nullptr ? loop->CreateEntity(edgeCount, pcurveIds, edgeIds, surfaceId, orientationOfLoop,
                                                          loopFlag, firstOrientations, secondOrientations)
                                     : kErrNoEntity;
  // Traced after the internal call, with arguments and result in one block. Lines that the
  // creation writes itself come before it.
  if (GetTraceLog() != nullptr) {
    TraceLine("CK7RLoop::CreateEntity--OldMethod\n");
    TraceLine("NumberOfEdges: %d\n", edgeCount);
    if (pcurveIds != nullptr && edgeIds != nullptr && firstOrientations != nullptr && secondOrientations != nullptr) {
      for (int i = 0; i < edgeCount; ++i) {
        TraceLine("\t%d %d %d %d\n", pcurveIds[i], edgeIds[i], firstOrientations[i] ? 1 : 0,
                  secondOrientations[i] ? 1 : 0);
      }
    }
    TraceLine("SurfaceID: %d\n", surfaceId);
    TraceLine("OrientationOfLoop: %d\n", orientationOfLoop ? 1 : 0);
    TraceLine("LoopFlag: %d\n", loopFlag ? 1 : 0);
    TraceReturn(result);
  }
  m_slot->TakeOverIfRegistered(result);
  return result;
}

// Stores a LoopRecord in the part instead of building the CLoop. The returned id is the key by
// which the newer CK7RFace::CreateEntity asks the part for that record.
int CK7RLoop::CreateEntity(int pcurveCount, int* pcurveIds, bool loopFlag, bool* orientations) {
  const bool workPartStyle = !HandleStyle();
  CCatiaV5File* document = nullptr;
  if (workPartStyle) {
    document = WorkDocument();
  } else {
    CLoop* loop = LiveEntity<CLoop>(m_slot);
    if (loop == nullptr) return kErrNoEntity;
    // The flag is set before the arguments are checked, so a call refused for a bad count also
    // uses up a bound handle.
    if (loop->m_created != 0) return kErrCreatedTwice;
    loop->m_created = 1;
    document = loop->Document();
  }
  CCatV5Part* part = PartOf(document);

  int result = kErrNoEntity;
  if (part == nullptr) {
    result = kErrNoEntity;
  } else if (pcurveCount < 1 || pcurveIds == nullptr || orientations == nullptr) {
    // A loop without p-curves would leave the shell builder no support surface to read.
    result = kErrLoopEdgeCount;
  } else {
    auto record = std::make_unique<LoopRecord>();
    const auto count = static_cast<std::size_t>(pcurveCount);
    // The ids are copied, so the caller may free or reuse its array after the call.
    record->pcurveIds.assign(pcurveIds, pcurveIds + count);
    record->loopFlag = loopFlag ? 1 : 0;
    record->orientations.reserve(count);
    for (std::size_t i = 0; i < count; ++i) record->orientations.push_back(orientations[i] ? 1 : 0);
    bool allOwned = true;
    for (int pcurve : record->pcurveIds) {
      // A negative lookup means the part does not know this p-curve. One such id refuses the whole
      // loop, and result keeps its starting value kErrNoEntity.
      if (part->LookupPCurve(pcurve) < 0) {
        allOwned = false;
        break;
      }
    }
    if (allOwned) {
      // The id is taken after the tests, so a refused loop uses up no number. With the counter at
      // 41 the loop becomes 42. Faces draw from the same counter.
      result = ++part->m_lastEdgeCurveOrPointId;
      part->AddLoop(result, std::move(record));
    }
  }

  if (JournalsHostCall(document)) CLogFile::Loop(pcurveCount, pcurveIds, loopFlag, orientations, result, document);
  if (workPartStyle && GetTraceLog() != nullptr) {
    TraceLine("CK7RLoop::CreateEntity\n");
    TraceLine("NumberOfPCurves: %d\n", pcurveCount);
    if (pcurveIds != nullptr && orientations != nullptr) {
      for (int i = 0; i < pcurveCount; ++i) TraceLine("\t%d %d\n", pcurveIds[i], orientations[i] ? 1 : 0);
    }
    TraceLine("LoopFlag: %d\n", loopFlag ? 1 : 0);
    TraceReturn(result);
  }
  // The record stands for the loop: a work-part handle keeps no internal loop;
  // a bound one keeps its (unbuilt) loop so that a second call is refused.
  if (workPartStyle) m_slot.reset();
  return result;
}

// ---- faces ----

CK7RFace::CK7RFace() = default;
CK7RFace::CK7RFace(void* partHandle) : m_slot(SlotOfPartHandle<CFace>(partHandle)) {
  if (auto* face = LiveEntity<CFace>(m_slot)) face->m_handleFlags[kFaceWorkPart] = 0;
}
CK7RFace::CK7RFace(const CK7RFace&) = default;
CK7RFace& CK7RFace::operator=(const CK7RFace&) = default;
// The slot frees a face that no document took over when its last handle goes.
CK7RFace::~CK7RFace() = default;

int CK7RFace::CreateEntity(int surfaceId, int loopCount, int* loopIds, bool orientationOfFace) {
  TraceLine("CK7RFace::CreateEntity--OldMethod\n");
  TraceLine("SurfID: %d\n", surfaceId);
  TraceLine("NumberOfLoops: %d\n", loopCount);
  TraceIds(loopIds, loopCount);
  TraceLine("OrientationOfFace: %d\n", orientationOfFace ? 1 : 0);
  CCatiaV5File* work = WorkDocument();
  CCatV5Part* part = PartOf(work);
  // The last condition demands that CK7RVertex::CreateEntity has set the flag on this part. No
  // slot has been touched yet, so a refused handle keeps what it had.
  if (work == nullptr || IsCgr(work) || part == nullptr || part->m_oldTopologyMethod == 0) {
    TraceReturn(kErrNoEntity);
    return kErrNoEntity;
  }
  m_slot = NewSlot<CFace>(work);
  CFace* face = LiveEntity<CFace>(m_slot);
  face->m_handleFlags[kFaceHeld] = 1;
  const int result = face->CreateEntity(surfaceId, loopCount, loopIds, orientationOfFace, false);
  TraceReturn(result);
  m_slot->TakeOverIfRegistered(result);
  return result;
}

int CK7RFace::CreateEntity(int loopCount, int* loopIds, bool orientationOfFace) {
  const bool workPartStyle = !HandleStyle();
  if (workPartStyle) {
    // The work-part handle's face is never built; it only carries the document.
    m_slot = NewSlot<CFace>(WorkDocument());
  } else {
    CFace* face = LiveEntity<CFace>(m_slot);
    if (face == nullptr) return kErrNoEntity;
    // Tested and set before the loops are examined: a bound handle gets one attempt, even if that
    // ends in kErrNotLoop.
    if (CreatedFlag(*face) != 0) return kErrCreatedTwice;
    CreatedFlag(*face) = 1;
  }
  if (workPartStyle && GetTraceLog() != nullptr) {
    TraceLine("CK7RFace::CreateEntity\n");
    TraceLine("NumberOfLoops: %d\n", loopCount);
    TraceIds(loopIds, loopCount);
    TraceLine("OrientationOfFace: %d\n", orientationOfFace ? 1 : 0);
  }
  CFace* face = LiveEntity<CFace>(m_slot);
  CCatiaV5File* document = face != nullptr ? face->Document() : nullptr;
  CCatV5Part* part = PartOf(document);

  int result = kErrNoEntity;
  if (part == nullptr) {
    result = kErrNoEntity;
  } else if (loopCount < 1) {
    result = kErrLoopCount;
  } else {
    // This method owns the record until AddFace takes it, so a refusal frees it on return. The
    // loop pointers in it are borrowed from the part, to which CK7RLoop::CreateEntity moved the
    // loop records.
    auto record = std::make_unique<K7RGEOMFace>(orientationOfFace);
    const auto count = static_cast<std::size_t>(loopCount);
    record->loops.reserve(count);
    // Null ids skip the loop altogether and leave the list empty, which the size test below turns
    // into kErrNotLoop.
    for (std::size_t i = 0; i < count && loopIds != nullptr; ++i) {
      LoopRecord* loop = part->GetLoop(loopIds[i]);
      if (loop == nullptr) break;
      record->loops.push_back(loop);
    }
    // Three ids with the second unknown give a list of one, and 1 against 3 refuses the face.
    if (record->loops.size() != count) {
      result = kErrNotLoop;
    } else {
      // Every loop is known: only now do the loops take the face's id.
      const int faceId = part->m_lastEdgeCurveOrPointId + 1;
      for (std::size_t i = 0; i < count; ++i) part->AddLoopFace(loopIds[i], faceId);
      // With the counter at 42 the face becomes 43, and both counters end at 43. A loop moves only
      // this first counter.
      part->m_lastEdgeCurveOrPointId = faceId;
      part->AddFace(faceId, std::move(record));
      part->m_lastEdgeCurveId = faceId;
      result = faceId;
    }
  }
  if (JournalsHostCall(document)) CLogFile::Face(loopCount, loopIds, orientationOfFace, result, document);
  if (workPartStyle) TraceReturn(result);
  return result;
}

// The 3D annotations of faces and edge curves are with their other attributes
// (CK7RTopologyAttributes.cpp).

// ---- shell (old method) ----

int CK7RShell::CreateEntity(int faceCount, int* faceIds, bool* orientations) {
  TraceLine("CK7RShell::CreateEntityOldMethod\n");
  TraceLine("NumberOfFaces: %d\n", faceCount);
  if (faceIds != nullptr && orientations != nullptr) {
    for (int i = 0; i < faceCount; ++i) TraceLine("\t%d\t%d\n", faceIds[i], orientations[i] ? 1 : 0);
  }
  CCatiaV5File* work = WorkDocument();
  CCatV5Part* part = PartOf(work);
  // The same condition as in the old face method: without an earlier vertex call on this part the
  // shell is refused.
  if (work == nullptr || IsCgr(work) || part == nullptr || part->m_oldTopologyMethod == 0) {
    TraceReturn(kErrNoEntity);
    return kErrNoEntity;
  }
  // The old method's shell kind.
  constexpr int kOldMethodShell = -2;
  std::vector<std::uint8_t> bytes;
  // The internal call takes the orientations as bytes, so each bool is written out as 1 or 0. The
  // vector has to live until that call returns, since it gets a pointer to the data.
  if (orientations != nullptr && faceCount > 0) {
    bytes.reserve(static_cast<std::size_t>(faceCount));
    for (int i = 0; i < faceCount; ++i) bytes.push_back(orientations[i] ? 1 : 0);
  }
  m_slot = NewSlot<CShell>(work);
  CShell* shell = LiveEntity<CShell>(m_slot);
  const int result =
      shell->CreateEntity(faceCount, faceIds, orientations != nullptr ? bytes.data() : nullptr, kOldMethodShell);
  TraceReturn(result);
  m_slot->TakeOverIfRegistered(result);
  return result;
}

// ---- volume and lump ----

int CK7RVolume::CreateEntity(int shellCount, int* shellIds) {
  return CreateCommon<CVolume>(
      m_slot, false,
      [&] {
        TraceLine("CK7RVolume::CreateEntity\n");
        TraceLine("NumberOfShells: %d\n", shellCount);
        TraceIds(shellIds, shellCount);
      },
      [&](CVolume& volume) { return volume.CreateEntity(shellCount, shellIds); },
      [&](int result, CCatiaV5File* document) { CLogFile::Volume(shellCount, shellIds, result, document); });
}

// Follows the common sequence by hand, with two differences: the trace is written in one block
// once the result is known, and a refused lump is dropped from the slot.
int CK7RLump::CreateEntity(int volumeId) {
  const bool workPartStyle = !HandleStyle();
  auto trace = [volumeId](int result) {
    if (GetTraceLog() == nullptr) return;
    TraceLine("CK7RLump::CreateEntity\n");
    TraceLine("VolumeID: %d\n", volumeId);
    TraceReturn(result);
  };
  if (workPartStyle) {
    CCatiaV5File* work = WorkDocument();
    if (work == nullptr || IsCgr(work)) {
      // Without a document there is no journal to write to. A CGR document gets its refusal
      // recorded if its journal is on.
      if (work != nullptr && work->m_journalOn != 0) CLogFile::Lump(volumeId, kErrNoEntity, work);
      trace(kErrNoEntity);
      return kErrNoEntity;
    }
    m_slot = NewSlot<CLump>(work);
  } else {
    CLump* lump = LiveEntity<CLump>(m_slot);
    if (lump == nullptr) return kErrNoEntity;
    if (lump->m_created != 0) return kErrCreatedTwice;
    lump->m_created = 1;
  }
  CLump* lump = LiveEntity<CLump>(m_slot);
  const int result = lump->CreateEntity(volumeId);
  CCatiaV5File* document = lump->Document();
  if (document != nullptr && document->m_journalOn != 0) CLogFile::Lump(volumeId, result, document);
  if (workPartStyle) trace(result);
  // The hand-over has to precede the reset below, because it goes through m_slot. A result of 0 is
  // not negative and leaves the lump in the slot.
  m_slot->TakeOverIfRegistered(result);
  // A refused lump is dropped; the handle then has no internal entity.
  if (result < 0) m_slot.reset();
  return result;
}

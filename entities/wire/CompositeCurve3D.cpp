/*
 * Collects member curves one at a time, then lays the chain out as linked objects: a curve, a
 * domain and two end points per member, shared vertices at the joints, one edge per member, a wire
 * and a top object. The Add methods test and store; CreateEntity applies the limits of the whole
 * chain before it passes on to CreateAndWrite. Build describes the members, has LayOutGeometry
 * number and link the objects, and registers the edges and end vertices. EmitBody finds the
 * payload of an object through the plan that LayOutGeometry recorded, so plan, shapes and members
 * must stay in step until ReleaseData drops the plan.
 */
#include "entities/wire/CompositeCurve3D.h"

#include <cmath>
#include <new>

#include "core/document/CatiaV5File.h"
#include "entities/wire/BSplineCurve.h"
#include "entities/wire/Circle3D.h"
#include "entities/wire/Ellipse3D.h"
#include "entities/wire/Line3D.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::wire;

namespace {

// The composite curve shares the B-spline curve's counter and type.
const WireFeatureClass kCompositeClass = {
    "GSMMonoDim",
    "Curve.",
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000904000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D900011468000C0000000000000000000004D940FA36",
    1,
    kTypeBSpline,
    CCatV5Part::kBSplineCounter,
};

constexpr double kMinRadius = 0.001;
// Smallest sweep in degrees times radius of a circle member.
constexpr double kMinCircleSpan = 0.058;
// Tested in CreateEntity, where a shorter chain is refused for good, and again in Build, which can
// be called directly.
constexpr int kMinMembers = 2;

}  // namespace

CCompositeCurve3D::CCompositeCurve3D() : CWireEntity(kTypeCompositeCurve) {}
CCompositeCurve3D::~CCompositeCurve3D() = default;

int CCompositeCurve3D::AddLineData(const K7RVector& start, const K7RVector& end) {
  // The segment's unit direction divides by the length: refuse what has none.
  const double dx = end.x - start.x;
  const double dy = end.y - start.y;
  const double dz = end.z - start.z;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The negated comparison also catches NaN, and the second test catches a length that overflowed
  // to infinity. Squares that underflow count as zero length: a lone dx of 1e-200 gives 0 and is
  // refused.
  if (!(length > 0.0) || !std::isfinite(length)) return kErrDegenerate;
  // The member is handed m_document at this point, not when the curve is created.
  m_members.push_back(std::make_unique<CLine3D>(start, end, m_document));
  return 0;
}

int CCompositeCurve3D::AddCircleData(const K7RVector& centre, const K7RPlane& plane, double radius,
                                     double startAngle, double endAngle) {
  // Written as "not at least" so that NaN values are refused too.
  const double span = std::fabs(startAngle - endAngle) * radius;
  // The span test weighs sweep against radius: a sweep of 0.05 degrees fails at radius 1 (0.05)
  // but passes at radius 2 (0.1). The order of the angles does not matter, since span is an
  // absolute value. An infinite radius ends here too, as an infinite or NaN span.
  if (!(radius >= kMinRadius) || !(span >= kMinCircleSpan) || !std::isfinite(span)) return kErrCircleTooSmall;
  m_members.push_back(std::make_unique<CCircle3D>(centre, plane, radius, startAngle, endAngle, m_document, Part()));
  return 0;
}

int CCompositeCurve3D::AddEllipseData(const K7RVector& centre, const K7RVector& u, const K7RVector& v, double a,
                                      double b, double startAngle, double endAngle) {
  // The standalone ellipse's tests, with its constants.
  const int check = CEllipse3D::CheckArguments(u, v, a, b, startAngle, endAngle);
  if (check != 0) return check;
  m_members.push_back(
      std::make_unique<CEllipse3D>(centre, u, v, a, b, startAngle, endAngle, m_document, Part()));
  return 0;
}

int CCompositeCurve3D::AddBSplineData(int degree, int knotCount, const double* knots, const int* multiplicities,
                                      int pointCount, const K7RVector* points, const double* weights) {
  // The standalone tests, the pole count included: the segment writer writes
  // the poles copied, so the counts must agree.
  const int check = CBSpline::CheckInput(degree, knotCount, knots, multiplicities, pointCount, points);
  if (check != 0) return check;
  m_members.push_back(std::make_unique<CBSpline>(degree, knotCount, knots, multiplicities, pointCount, points,
                                                 weights, m_document));
  return 0;
}

// The refusals differ in what they leave behind. Too few members is final, while the node limit
// keeps the members and sets no flag, so the call can be repeated: 65,534 members make 65,536
// nodes when open and are refused, but pass when closed.
int CCompositeCurve3D::CreateEntity(const char* name, bool closed) {
  // The Add methods do not look at m_released, so members added after the final refusal are stored
  // but still stopped here.
  if (m_createdFlag || m_released) return kErrSecondCreation;
  if (m_members.size() < static_cast<std::size_t>(kMinMembers)) {
    m_members.clear();
    m_members.shrink_to_fit();
    m_released = true;
    return kErrTooFewMembers;
  }
  // Before V5R20 the curve's scope counts its nodes (an edge per member and,
  // when open, the two end vertices) in 16 bits: a longer chain is refused
  // before anything is written.
  const std::size_t nodes = m_members.size() + (closed ? 0 : 2);
  // Release() is an index, not the release number: up to 9 means before V5R20. Without a part the
  // limit is not applied and the call goes on.
  if (Part() != nullptr && Release() <= 9 && nodes > kMaxNodesBeforeR20) return kErrNodeCountLimit;
  // A null name leaves m_name without a value, which differs from storing an empty string.
  if (name != nullptr) m_name = name;
  m_closed = closed;
  return CreateAndWrite();
}

int CCompositeCurve3D::Build() {
  if (m_members.size() < static_cast<std::size_t>(kMinMembers) || Part() == nullptr ||
      catv5::features::FindReleaseTraits(Release()) == nullptr) {
    // Returns the id as it stands, before any shape, feature or object is made.
    return m_geometryId;
  }
  // Shapes share the index of their member. They are kept after Build because EmitBody reads them
  // again.
  m_shapes.assign(m_members.size(), SegmentShape());
  for (std::size_t i = 0; i < m_members.size(); ++i) DescribeSegment(*m_members[i], m_shapes[i]);
  m_specObjectId = EmitGenerativeShapeFeature(kCompositeClass, m_name, WireFeatureForm::MonoDim);
  // Must run before the nodes are gathered: it fills m_edgeNumbers and, for an open curve, the two
  // end vertex numbers.
  m_geometryId = LayOutGeometry();
  // One sub-record per edge, then (open curves) the two end vertices, each
  // named by its position.
  std::vector<BRepNodeRecord> nodes;
  nodes.reserve(m_edgeNumbers.size() + 2);
  // The position is the list size before the push, plus one. An open chain of 3 members gets edges
  // 1 to 3, first vertex 4 and last vertex 5.
  auto add = [&nodes](int cell) {
    nodes.push_back(BRepNodeRecord{"", static_cast<std::uint32_t>(cell), static_cast<std::uint32_t>(nodes.size() + 1)});
  };
  for (int edge : m_edgeNumbers) add(edge);
  // Inner vertices are not registered. The total must agree with the node count that CreateEntity
  // tests.
  if (!m_closed) {
    add(m_firstVertex);
    add(m_lastVertex);
  }
  InitObjectRecord(std::move(nodes));
  SetObjectRecordFlagUnbounded();
  return m_geometryId;
}

// Works in two passes: all numbers are taken first, then the objects are laid out in the same
// order. A vertex links to its point, which is laid out after it, so that number has to be known
// in advance.
int CCompositeCurve3D::LayOutGeometry() {
  const CurveLinkRules& rules = CurveLinks(Release());
  const int n = static_cast<int>(m_members.size());
  // In a closed chain the last member ends at vertex 0, so there is no extra vertex: 3 members
  // have 3 vertices closed and 4 open.
  const int vertices = m_closed ? n : n + 1;
  SkipTag();
  // Numbers in layout order: segments, vertex and point pairs, edges, wire, top.
  std::vector<int> segment(static_cast<std::size_t>(n) * kSegmentObjectCount);
  for (int& number : segment) number = TakeTag();
  std::vector<int> vertex(static_cast<std::size_t>(vertices));
  std::vector<int> point(static_cast<std::size_t>(vertices));
  for (int j = 0; j < vertices; ++j) {
    vertex[static_cast<std::size_t>(j)] = TakeTag();
    point[static_cast<std::size_t>(j)] = TakeTag();
  }
  m_edgeNumbers.assign(static_cast<std::size_t>(n), 0);
  for (int& number : m_edgeNumbers) number = TakeTag();
  const int wire = TakeTag();
  const int top = TakeTag();
  // For a closed curve both numbers keep their initial -1.
  if (!m_closed) {
    m_firstVertex = vertex.front();
    m_lastVertex = vertex.back();
  }
  auto seg = [&](int member, int object) {
    return segment[static_cast<std::size_t>(member) * kSegmentObjectCount + static_cast<std::size_t>(object)];
  };

  m_plan.clear();
  m_plan.reserve(segment.size() + 2 * static_cast<std::size_t>(vertices) + static_cast<std::size_t>(n) + 2);
  // Finishes one object. The caller notes the size of EncodedValues() in first, pushes the count
  // and links, and then calls this; a push made before first is taken would be missing from the
  // object's pieces. A domain with its count and one link has 2 pieces.
  auto lay = [&](Role role, int index, int segmentObject, int own, std::uint16_t typeOld, std::uint16_t typeNew,
                 std::uint8_t format, std::size_t first) {
    // Each plan entry is paired with one LayOutObject call, which keeps the plan index equal to
    // the object index that EmitBody receives.
    m_plan.push_back(PlannedObject{role, index, segmentObject, static_cast<std::uint32_t>(EncodedValues().size() - first)});
    LayOutObject(first, typeOld, typeNew, own, format);
  };

  for (int i = 0; i < n; ++i) {
    const SegmentShape& shape = m_shapes[static_cast<std::size_t>(i)];
    for (int object = 0; object < kSegmentObjectCount; ++object) {
      const int own = seg(i, object);
      const std::size_t first = EncodedValues().size();
      // These defaults serve the start and end points, which share the default case below; the
      // curve and the domain override what differs.
      CurveTypeCode type = kTypePointOnCurve;
      std::uint8_t format = kFormatTopology;
      switch (object) {
        case kSegmentCurve:
          if (rules.optionalCounts) PushCount(0);
          type = shape.curveType;
          format = shape.curveFormat;
          break;
        case kSegmentDomain:
          PushCount(1);
          PushRef(own, seg(i, kSegmentCurve));
          type = kTypeCurveDomain;
          break;
        default:
          PushCount(2);
          PushRef(own, seg(i, kSegmentDomain));
          PushRef(own, seg(i, kSegmentCurve));
          break;
      }
      lay(Role::Segment, i, object, own, type.upToR9, type.fromR10, format, first);
    }
  }
  for (int j = 0; j < vertices; ++j) {
    std::size_t first = EncodedValues().size();
    const int ownVertex = vertex[static_cast<std::size_t>(j)];
    const int ownPoint = point[static_cast<std::size_t>(j)];
    if (rules.optionalCounts) PushCount(1);
    PushRef(ownVertex, ownPoint);
    lay(Role::Vertex, j, 0, ownVertex, kTypeVertex.upToR9, kTypeVertex.fromR10, kFormatTopology, first);
    first = EncodedValues().size();
    // The point of vertex j links the start of the member after it and the end
    // of the member before it; vertex 0 of a closed curve joins the last member.
    const bool hasNext = j < n;
    const bool hasPrevious = j > 0 || m_closed;
    const int previous = j > 0 ? j - 1 : n - 1;
    // The count must match the links pushed next. For 3 members the points have 1, 2, 2, 1 links
    // when open and 2, 2, 2 when closed.
    PushCount((hasNext ? 1 : 0) + (hasPrevious ? 1 : 0));
    if (hasNext) PushRef(ownPoint, seg(j, kSegmentStart));
    if (hasPrevious) PushRef(ownPoint, seg(previous, kSegmentEnd));
    lay(Role::VertexPoint, j, 0, ownPoint, kTypePointObject.upToR9, kTypePointObject.fromR10, kFormatTopology, first);
  }
  for (int i = 0; i < n; ++i) {
    const std::size_t first = EncodedValues().size();
    const int own = m_edgeNumbers[static_cast<std::size_t>(i)];
    if (rules.optionalCounts) PushCount(kEdgeLinkCount);
    if (rules.edgeDomainLink) PushRef(own, seg(i, kSegmentDomain));
    PushRef(own, vertex[static_cast<std::size_t>(i)]);
    // The remainder matters only for a closed chain: with 3 members, edge 2 ends at vertex 3 % 3 =
    // 0, while the open chain has 4 vertices and gives 3 % 4 = 3.
    PushRef(own, vertex[static_cast<std::size_t>((i + 1) % vertices)]);
    PushRef(own, seg(i, kSegmentStart));
    PushRef(own, seg(i, kSegmentEnd));
    lay(Role::Edge, i, 0, own, kTypeEdge.upToR9, kTypeEdge.fromR10, kFormatTopology, first);
  }
  {
    const std::size_t first = EncodedValues().size();
    PushCount(n);
    // Edges are linked in member order, which is what fixes the sequence of the chain.
    for (int edge : m_edgeNumbers) PushRef(wire, edge);
    lay(Role::Wire, 0, 0, wire, kTypeWire.upToR9, kTypeWire.fromR10, kFormatTopology, first);
  }
  {
    const std::size_t first = EncodedValues().size();
    PushCount(1);
    PushRef(top, wire);
    lay(Role::Top, 0, 0, top, kTypeTop.upToR9, kTypeTop.fromR10, kFormatCurve, first);
  }
  return top;
}

// Valid only between LayOutGeometry and ReleaseData, since object indexes m_plan without a range
// test.
void CCompositeCurve3D::EmitBody(std::size_t object, RecordSink& sink) const {
  const PlannedObject& planned = m_plan[object];
  // One piece is announced for each value pushed at layout, ahead of the payload.
  for (std::uint32_t i = 0; i < planned.pieces; ++i) sink.Piece();
  const int r = Release();
  switch (planned.role) {
    case Role::Segment: {
      const auto member = static_cast<std::size_t>(planned.index);
      EmitSegmentPayload(*m_members[member], m_shapes[member], planned.segment, r, sink);
      break;
    }
    case Role::Vertex: EmitVertexTail(sink); break;
    // A vertex point consists of its links alone, so nothing follows the pieces.
    case Role::VertexPoint: break;
    case Role::Edge: EmitEdgeTail(sink); break;
    case Role::Wire: EmitWireTailCompact(sink, r, static_cast<int>(m_members.size())); break;
    case Role::Top: EmitTopTail(sink, r); break;
  }
}

void CCompositeCurve3D::ReleaseData() {
  // Clearing alone would keep the capacity. Edge and vertex numbers are untouched, so their
  // getters still answer afterwards.
  m_plan.clear();
  m_plan.shrink_to_fit();
}

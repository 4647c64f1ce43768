/*
 * Numbers, links and emits the geometry objects of a curve with one edge, leaving the curve itself
 * to derived classes. LayOutSingleEdge takes the object numbers, pushes link counts and links and
 * returns the geometry id, which the derived class must store before InitSingleEdgeRecord uses it.
 * EmitBody writes an object's pieces followed by its own tail, asking the virtual methods for the
 * curve, the range and the end points. CLineCurve answers these from m_parameters, which must be
 * filled before emission.
 */
#include "entities/wire/SingleEdgeCurve.h"

#include <string>
#include <vector>

using namespace catv5::wire;

namespace {

// Type code and second format byte of the objects after the curve.
struct EdgeObjectRow {
  CurveTypeCode type;
  std::uint8_t format;
};
// Rows are indexed by Object and must keep its order. LayOutSingleEdge replaces the curve's
// placeholder row and the edge's format with the values in EdgeLayout.
constexpr EdgeObjectRow kTopologyRows[CSingleEdgeCurve::kObjectCount] = {
    {{0, 0}, 0},  // the curve: the class's own
    {kTypeTop, kFormatCurve},
    {kTypeWire, kFormatTopology},
    {kTypeCurveDomain, kFormatTopology},
    {kTypePointOnCurve, kFormatTopology},
    {kTypePointOnCurve, kFormatTopology},
    {kTypePointObject, kFormatTopology},
    {kTypePointObject, kFormatTopology},
    {kTypeVertex, kFormatTopology},
    {kTypeVertex, kFormatTopology},
    {kTypeEdge, kFormatTopology},  // or the class's own
};

}  // namespace

CSingleEdgeCurve::CSingleEdgeCurve(int typeCode) : CWireEntity(typeCode) {}
CSingleEdgeCurve::~CSingleEdgeCurve() = default;

int CSingleEdgeCurve::LayOutSingleEdge(const EdgeLayout& layout) {
  const CurveLinkRules& rules = CurveLinks(Release());
  m_domainForm = layout.domain;
  for (int i = 0; i < layout.skipBefore; ++i) SkipTag();
  int number[kObjectCount];
  number[kCurve] = TakeTag();
  number[kTop] = TakeTag();
  SkipTag();
  // The numbers are taken before any link is pushed, since links also point forward: the top
  // object names the wire and the wire names the edge.
  for (std::size_t object = kWire; object < kObjectCount; ++object) number[object] = TakeTag();

  for (std::size_t object = 0; object < kObjectCount; ++object) {
    const int own = number[object];
    const std::size_t first = EncodedValues().size();
    auto links = [&](std::initializer_list<std::size_t> targets) {
      for (std::size_t target : targets) PushRef(own, number[target]);
    };
    CurveTypeCode type = kTopologyRows[object].type;
    std::uint8_t format = kTopologyRows[object].format;
    switch (object) {
      case kCurve:
        if (rules.optionalCounts) PushCount(0);
        type = layout.curveType;
        format = layout.curveFormat;
        break;
      case kTop: PushCount(1); links({kWire}); break;
      case kWire: PushCount(1); links({kEdge}); break;
      case kDomain: PushCount(1); links({kCurve}); break;
      case kStartOnCurve:
      case kEndOnCurve: PushCount(2); links({kDomain, kCurve}); break;
      case kStartPoint: PushCount(1); links({kStartOnCurve}); break;
      case kEndPoint: PushCount(1); links({kEndOnCurve}); break;
      case kStartVertex:
        if (rules.optionalCounts) PushCount(1);
        links({kStartPoint});
        break;
      case kEndVertex:
        if (rules.optionalCounts) PushCount(1);
        links({kEndPoint});
        break;
      case kEdge:
        if (rules.optionalCounts) PushCount(kEdgeLinkCount);
        if (rules.edgeDomainLink) links({kDomain});
        links({kStartVertex, kEndVertex, kStartOnCurve, kEndOnCurve});
        format = layout.edgeFormat;
        break;
      default: break;
    }
    LayOutObject(first, type.upToR9, type.fromR10, own, format);
  }
  return number[kTop];
}

// Counts what LayOutSingleEdge pushes for the object, and has to change together with it. A point
// on curve has a count and two links, so 3; an edge has four fixed links plus, depending on the
// release, a count and a domain link.
int CSingleEdgeCurve::PieceCount(std::size_t object, int releaseIndex) {
  const CurveLinkRules& rules = CurveLinks(releaseIndex);
  const int optional = rules.optionalCounts ? 1 : 0;
  switch (object) {
    case kCurve: return optional;
    case kTop:
    case kWire:
    case kDomain:
    case kStartPoint:
    case kEndPoint: return 2;
    case kStartOnCurve:
    case kEndOnCurve: return 3;
    case kStartVertex:
    case kEndVertex: return optional + 1;
    case kEdge: return optional + (rules.edgeDomainLink ? 1 : 0) + kEdgeOtherLinks;
    default: return 0;
  }
}

void CSingleEdgeCurve::EmitBody(std::size_t object, RecordSink& sink) const {
  const int r = Release();
  for (int i = PieceCount(object, r); i > 0; --i) sink.Piece();
  switch (object) {
    case kCurve: EmitCurve(sink); break;
    case kTop: EmitTopTail(sink, r); break;
    case kWire: EmitWireTail(sink, r, 1); break;
    case kDomain: {
      double t0 = 0.0;
      double t1 = 0.0;
      DomainRange(t0, t1);
      EmitCurveDomain(sink, r, t0, t1, m_domainForm);
      break;
    }
    case kStartOnCurve:
    case kEndOnCurve: {
      const CurvePoint point = object == kStartOnCurve ? StartPoint() : EndPoint();
      EmitPointOnCurve(sink, r, point.t, point.span, point.form);
      break;
    }
    case kStartVertex:
    case kEndVertex: EmitVertexTail(sink); break;
    case kEdge: EmitEdgeTail(sink); break;
    // The point objects of the two vertices end up here: they hold nothing beyond their pieces.
    default: break;
  }
}

void CSingleEdgeCurve::InitSingleEdgeRecord(const char* classHex) {
  // The geometry id is the top object's number; the edge is 10 after it and the
  // vertices 8 and 9.
  const auto g = static_cast<std::uint32_t>(m_geometryId);
  // With the curve at 112 the top object is 113, the wire 115, the vertices 121 and 122 and the
  // edge 123; the number passed over after the top object is counted in these distances.
  std::vector<BRepNodeRecord> nodes = {
      BRepNodeRecord{"", g + 10},
      BRepNodeRecord{kNodeText2, g + 8},
      BRepNodeRecord{kNodeText3, g + 9},
  };
  InitObjectRecord(std::move(nodes), classHex);
}

void CLineCurve::EmitCurve(RecordSink& sink) const {
  const LineParameters& p = m_parameters;
  for (double v : p.origin) sink.F64(v);
  for (double v : p.direction) sink.F64(v);
  sink.F64(p.scale);
  sink.F64(p.startParameter);
  sink.F64(p.endParameter);
}

void CLineCurve::DomainRange(double& t0, double& t1) const {
  // A segment of length 5 has the range 0 to 5, and StartPoint and EndPoint return the same two
  // values, so the points on curve sit at the ends of the domain.
  t0 = m_parameters.startParameter;
  t1 = m_parameters.endParameter;
}

CSingleEdgeCurve::CurvePoint CLineCurve::StartPoint() const {
  return {m_parameters.startParameter, 1, catv5::wire::SpanForm::Short};
}

CSingleEdgeCurve::CurvePoint CLineCurve::EndPoint() const {
  return {m_parameters.endParameter, 1, catv5::wire::SpanForm::Short};
}

/*
 * Lays out and writes the linked geometry objects of a conic, driven by one constant table for
 * arcs and one for whole curves. A row fixes an object's role and links, and its index is the
 * object's number offset from the top object. LayOutConic stores the range, reserves the numbers
 * and pushes counts and links; EmitBody later writes those pieces again object by object and
 * appends the payload of the role. Both read the same row, chosen by m_whole, so LayOutConic has
 * to run before EmitBody, WriteOwnHeader and InitConicObjectRecord.
 */
#include "entities/wire/ConicCurve3D.h"

#include <algorithm>
#include <iterator>

#include "core/document/CatiaV5File.h"
#include "journal/JournalFormat.h"
#include "part/CatV5Part.h"

using namespace catv5::wire;

namespace {

// Selects the type code in LayOutConic and the payload in EmitBody. A new role needs a case in
// both switches: without one, LayOutConic would give it the point-on-curve type.
enum class Role : std::uint8_t { Top, Wire, Edge, Domain, Curve, Vertex, Point, PointOnCurve };
// Which parameter a point on curve stands at.
enum class At : std::uint8_t { None, Start, End, Middle };

// One object of a layout. Only the first linkCount entries of links count; the unused ones are
// zero, which is also the index of the top object.
struct ConicObjectRow {
  Role role;
  At at;
  int linkCount;
  int links[5];  // object indexes
};

// Arc: edge 2 between the vertices 5 (start) and 8 (end).
constexpr ConicObjectRow kArc[] = {
    {Role::Top, At::None, 1, {1}},
    {Role::Wire, At::None, 1, {2}},
    {Role::Edge, At::None, 5, {3, 5, 8, 7, 10}},
    {Role::Domain, At::None, 1, {4}},
    {Role::Curve, At::None, 0, {}},
    {Role::Vertex, At::None, 1, {6}},
    {Role::Point, At::None, 1, {7}},
    {Role::PointOnCurve, At::Start, 2, {3, 4}},
    {Role::Vertex, At::None, 1, {9}},
    {Role::Point, At::None, 1, {10}},
    {Role::PointOnCurve, At::End, 2, {3, 4}},
};
// Whole curve: edges 2 and 12 meeting at the vertices 5 (start and end) and 9 (middle).
constexpr ConicObjectRow kWhole[] = {
    {Role::Top, At::None, 1, {1}},
    {Role::Wire, At::None, 2, {12, 2}},
    {Role::Edge, At::None, 5, {3, 5, 9, 7, 11}},
    {Role::Domain, At::None, 1, {4}},
    {Role::Curve, At::None, 0, {}},
    {Role::Vertex, At::None, 1, {6}},
    {Role::Point, At::None, 2, {8, 7}},
    {Role::PointOnCurve, At::Start, 2, {3, 4}},
    {Role::PointOnCurve, At::End, 2, {3, 4}},
    {Role::Vertex, At::None, 1, {10}},
    {Role::Point, At::None, 1, {11}},
    {Role::PointOnCurve, At::Middle, 2, {3, 4}},
    {Role::Edge, At::None, 5, {3, 9, 5, 11, 8}},
};

constexpr int kUnusedNumbers = 12;
constexpr const char* kConicRecordClass = "75CD9A41A07A0300";
// The five-byte header of a curve object: tag, format byte, type byte, length byte, the byte 5.
constexpr std::uint8_t kCompactHeaderTag = 0xB2;
constexpr std::uint8_t kCompactHeaderLast = 5;
// WriteOwnHeader must write exactly this many bytes, because LayOutConic corrects m_recordLength
// by this size.
constexpr int kCompactHeaderSize = 5;
constexpr std::uint32_t kSegment = 1;

// Does no range check: `object` must be below ObjectCount for the same `whole`.
const ConicObjectRow& RowOf(bool whole, std::size_t object) { return whole ? kWhole[object] : kArc[object]; }
std::size_t ObjectCount(bool whole) { return whole ? std::size(kWhole) : std::size(kArc); }

}  // namespace

CConicCurve3D::CConicCurve3D(int typeCode) : CWireEntity(typeCode) {}

std::string CConicCurve3D::MemberJournalFrame(const K7RVector& centre, const K7RVector& u, const K7RVector& v) {
  std::string body = "<Cent>";
  catv5::journal::AppendVector(body, centre);
  body += "</Cent><u>";
  catv5::journal::AppendVector(body, u);
  body += "</u><v>";
  catv5::journal::AppendVector(body, v);
  body += "</v>";
  return body;
}

int CConicCurve3D::LayOutConic(bool whole, double s, double e) {
  m_whole = whole;
  m_start = s;
  m_end = e;
  const int r = Release();
  const CurveLinkRules& rules = CurveLinks(r);
  for (int i = 0; i < kUnusedNumbers; ++i) SkipTag();
  const std::size_t count = ObjectCount(whole);
  // The numbers of the whole table are reserved before a link is pushed, since links point
  // forward: the top object already refers to first + 1. Computing numbers as first + index relies
  // on TakeTag counting up by one.
  const int first = TakeTag();
  for (std::size_t i = 1; i < count; ++i) TakeTag();
  m_pieceCounts.assign(count, 0);
  for (std::size_t object = 0; object < count; ++object) {
    const ConicObjectRow& row = RowOf(whole, object);
    const int own = first + static_cast<int>(object);
    const std::size_t firstPiece = EncodedValues().size();
    // Curve, vertex and edge objects write their count only while the release keeps optional counts.
    const bool optional = row.role == Role::Curve || row.role == Role::Vertex || row.role == Role::Edge;
    if (!optional || rules.optionalCounts) PushCount(row.linkCount);
    for (int l = 0; l < row.linkCount; ++l) {
      // linkCount still says five when this link is dropped, so a release without it must drop the
      // optional counts too, as index 11 does.
      if (row.role == Role::Edge && l == 0 && !rules.edgeDomainLink) continue;
      PushRef(own, first + row.links[l]);
    }
    // Measured rather than taken from linkCount, because the release decides what was pushed. With
    // one piece per push, an edge has six at index 0, four at 11 and five at 12.
    m_pieceCounts[object] = static_cast<std::uint8_t>(EncodedValues().size() - firstPiece);
    const CurveTypeCode type = [&] {
      switch (row.role) {
        case Role::Top: return kTypeTop;
        case Role::Wire: return kTypeWire;
        case Role::Edge: return kTypeEdge;
        case Role::Domain: return kTypeCurveDomain;
        case Role::Curve: return CurveType();
        case Role::Vertex: return kTypeVertex;
        case Role::Point: return kTypePointObject;
        case Role::PointOnCurve: break;
      }
      return kTypePointOnCurve;
    }();
    LayOutObject(firstPiece, type.upToR9, type.fromR10, own, kFormatTopology);
    if (row.role == Role::Curve && CompactCurveHeader()) {
      m_recordLength -= GeometryHeaderSize(r) - kCompactHeaderSize;
    }
  }
  return first;
}

// Needs m_geometryId set to the result of LayOutConic. With id 100 an arc names edge 102 and
// vertices 105 and 108, a whole curve the edges 102 and 112. The offsets must match the row
// positions in kArc and kWhole.
void CConicCurve3D::InitConicObjectRecord() {
  const auto at = [this](int offset) { return static_cast<std::uint32_t>(m_geometryId + offset); };
  if (m_whole) {
    InitObjectRecord({BRepNodeRecord{kNodeText1, at(kFirstEdgeOffset)},
                      BRepNodeRecord{kNodeText2, at(kSecondEdgeOffset)}},
                     kConicRecordClass);
  } else {
    InitObjectRecord({BRepNodeRecord{"", at(kFirstEdgeOffset)},
                      BRepNodeRecord{kNodeText2, at(kStartVertexOffset)},
                      BRepNodeRecord{kNodeText3, at(kEndVertexOffset)}},
                     kConicRecordClass);
  }
}

void CConicCurve3D::EmitBody(std::size_t object, RecordSink& sink) const {
  if (object >= m_pieceCounts.size()) return;
  const ConicObjectRow& row = RowOf(m_whole, object);
  const int r = Release();
  for (std::uint8_t i = 0; i < m_pieceCounts[object]; ++i) sink.Piece();
  switch (row.role) {
    case Role::Top: EmitTopTail(sink, r); break;
    // The links of a wire row are its edges, so linkCount is the edge count: 1 for an arc, 2 for a
    // whole curve.
    case Role::Wire: EmitWireTail(sink, r, row.linkCount); break;
    case Role::Edge: EmitEdgeTail(sink); break;
    case Role::Domain: EmitCurveDomain(sink, r, m_start, m_end, CurveDomainForm::EndOnly); break;
    case Role::Curve: EmitCurveValues(sink); break;
    case Role::Vertex: EmitVertexTail(sink); break;
    case Role::Point: break;
    case Role::PointOnCurve: {
      double t = m_start;
      if (row.at == At::End) t = m_end;
      // Where the two edges of a whole curve meet: the range [2, 10] gives 8 * 0.5 + 2 = 6.
      if (row.at == At::Middle) t = (m_end - m_start) * 0.5 + m_start;
      EmitPointOnCurve(sink, r, t, kSegment, SpanForm::Short);
      break;
    }
  }
}

// Returning false writes nothing and leaves the header to the caller. Type value and length go out
// as single bytes here, so both must stay below 256 for a class that turns on the compact header.
bool CConicCurve3D::WriteOwnHeader(std::size_t object, const EntityRecordHeader& header, RecordSink& sink) {
  if (object >= m_pieceCounts.size() || RowOf(m_whole, object).role != Role::Curve || !CompactCurveHeader()) {
    return false;
  }
  sink.U8(kCompactHeaderTag);
  sink.U8(header.bytes[1]);
  sink.U8(static_cast<std::uint8_t>(header.value));
  sink.U8(static_cast<std::uint8_t>(header.length));
  sink.U8(kCompactHeaderLast);
  // The object still counts as the last one written.
  m_document->m_geometryTag = static_cast<int>(header.tag);
  return true;
}

// The wire node of a CGR scene graph: a bag with a point set of the loose
// points and an edge set of the polylines, each a length-prefixed record
// staged in the document's temporary stream.
#include <climits>
#include <string>

#include "cgr/CatV5CGR.h"
#include "cgr/RepCollection.h"
#include "cgr/SceneNodes.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"

using cgrscene::AppendF32;
using cgrscene::PickHex;
using cgrscene::ReleaseHexRow;

namespace {

// From this release index the length code is a constant.
constexpr int kConstantLengthRelease = 4;

// PickHex takes the first row whose inclusive range holds the index, so index 3 gets the second
// row. An index in no row would get the last one, so a new range has to leave no gap.
constexpr ReleaseHexRow kWireHeader[] = {
    {0, 0, "6200000000300404FDFF0000000100"},
    {1, 3, "6200000000000404FDFF0000000100"},
    {4, INT_MAX, "6200000404FDFF0000000100"},
};
constexpr ReleaseHexRow kPointSetLead[] = {
    {0, 3, "00000000200404FDFF0000000100"},
    {4, INT_MAX, "00200404FDFF0000000100"},
};
constexpr ReleaseHexRow kPointSetKind[] = {
    {0, 0, "00000000FFFF0000015400000000000001"},
    {1, 1, "86000000FFFF0200015400000000000001"},
    {2, INT_MAX, "74000000FFFF0200015400000000000001"},
};
constexpr ReleaseHexRow kEdgeSetLead[] = {
    {0, 3, "00000000300404FDFF0000000100"},
    {4, INT_MAX, "00300404FDFF0000000100"},
};
constexpr ReleaseHexRow kEdgeSetParameters[] = {
    {0, 0, "FFFF0200000000CDCC4C3EDB0F493FA5D4685300000404FDFF000000000002"},
    {1, INT_MAX, "FFFF0200CDCC4C3EDB0F493FA5D46853"},
};
constexpr ReleaseHexRow kEdgeSetTag[] = {
    {0, 0, "67"},
    {1, INT_MAX, "78"},
};

// The code is negative and stored modulo 2^32. Below index 4 a body of 100 bytes gives -105,
// written as 97FFFFFF; from index 4 the body length plays no part and -5 is written as FBFFFFFF.
std::uint32_t WireLengthCode(std::int64_t bodyLength, int release) {
  if (release >= kConstantLengthRelease) return static_cast<std::uint32_t>(-5);
  return static_cast<std::uint32_t>(-5 - bodyLength);
}

// The second value is 0 here, while the node head written through SphereRecordText carries 11.0 in
// that place.
void AppendBodySphere(const K7RBoundingSphere& sphere, std::string& text) {
  AppendF32(sphere.radius, text);
  AppendF32(0.0f, text);
  AppendF32(sphere.centerX, text);
  AppendF32(sphere.centerY, text);
  AppendF32(sphere.centerZ, text);
}

// Fourth colour byte, blue, green, red.
void AppendColourQuad(const K7RWireTessInside& wire, std::string& text) {
  AppendHexByte(wire.m_colour[3], text);
  AppendHexByte(wire.m_colour[0], text);
  AppendHexByte(wire.m_colour[1], text);
  AppendHexByte(wire.m_colour[2], text);
}

// Point i of an edge given by coordinates; the origin when the edge has fewer.
void AppendEdgePoint(const EdgeTessRecord& edge, std::size_t i, std::string& text) {
  for (std::size_t k = 0; k < 3; ++k) {
    // Checked per coordinate, so a short list yields zeros instead of a read past its end. Point 1
    // reads elements 3, 4 and 5.
    const std::size_t at = 3 * i + k;
    AppendF32(at < edge.coordinates.size() ? edge.coordinates[at] : 0.0f, text);
  }
}

// Taken from pointCount, not from the size of the coordinates, since CopyEdgeTess leaves a spare
// zero behind them. A negative count gives 0.
std::size_t EdgePointCount(const EdgeTessRecord& edge) {
  return edge.pointCount > 0 ? static_cast<std::size_t>(edge.pointCount) : 0;
}

std::string PointSetBody(const K7RWireTessInside& wire, int release, bool edgeSetFollows) {
  std::string body(PickHex(kPointSetLead, release));
  AppendBodySphere(wire.m_sphere, body);
  body += PickHex(kPointSetKind, release);
  const std::size_t points = wire.m_points.size() / 3;
  AppendHexByte(static_cast<std::uint8_t>(points), body);
  // The coordinates are held as doubles and narrowed to four bytes each for the record.
  for (double value : wire.m_points) AppendF32(static_cast<float>(value), body);
  body += "000504FF";
  AppendColourQuad(wire, body);
  // This byte belongs between the two sets, so the flag must agree with whether the caller goes on
  // to write an edge set.
  if (edgeSetFollows) body += "00";
  return body;
}

std::string EdgeSetBody(const K7RWireTessInside& wire, int release) {
  std::string body(PickHex(kEdgeSetLead, release));
  AppendBodySphere(wire.m_sphere, body);
  AppendHexU32(128, body);
  body += PickHex(kEdgeSetParameters, release);
  AppendHexByte(static_cast<std::uint8_t>(wire.m_edges.size()), body);
  // Each edge takes the next number in steps of 24: three edges get 138, 162 and 186.
  std::uint32_t number = 138;
  for (const auto& edge : wire.m_edges) {
    if (release == 0) body += "52";
    AppendHexU32(number, body);
    number += 24;
    body += "02003336FF";
    const std::size_t points = EdgePointCount(*edge);
    AppendHexU32(static_cast<std::uint32_t>(points), body);
    body += "01";
    for (std::size_t i = 0; i < points; ++i) AppendEdgePoint(*edge, i, body);
    body += "001404FFFF";
    for (int k = 1; k < 4; ++k) AppendHexByte(edge->colour[k], body);
  }
  body += "FF";
  // Two entries for each edge, its first and its last point, as the loop below writes them: three
  // edges give 6.
  AppendHexU32(static_cast<std::uint32_t>(2 * wire.m_edges.size()), body);
  for (const auto& edge : wire.m_edges) {
    const std::size_t points = EdgePointCount(*edge);
    body += "CB00000000000501";
    AppendEdgePoint(*edge, 0, body);
    body += "CA00000000000501";
    // The test keeps 0 - 1 from wrapping to a huge index. An edge of one point names that point as
    // both ends.
    AppendEdgePoint(*edge, points > 0 ? points - 1 : 0, body);
  }
  if (release == 0) body += "000000000008";
  body += "000404F9";
  AppendColourQuad(wire, body);
  return body;
}

}  // namespace

// The temporary stream is a member of CCatV5CGR, hence the cast; on another kind of document the
// node is refused with -1. WriteLeaf takes a negative result as failure and ends the walk, with
// bytes already written left in the output.
int CCatiaV5File::WriteWireNode(K7RWireTessInside* wire) {
  auto* cgr = dynamic_cast<CCatV5CGR*>(this);
  if (wire == nullptr || cgr == nullptr) return -1;
  const int release = m_releaseIndex;
  // The flag decides, not the number of points: a wire marked present with an empty list still
  // gets a point set, with count 0.
  const bool points = wire->m_pointsPresent != 0;
  const bool edges = !wire->m_edges.empty();

  std::string head;
  if (wire->IsInstanced() == 1) {
    // -1 means no index yet. Once set, the index stays on the wire, and instance nodes that refer
    // to it write the same number.
    if (wire->SharedIndex() == -1) wire->SetSharedIndex(m_repTree.sharedIndexCounter++);
    head = "01FF";
    AppendHexU32(static_cast<std::uint32_t>(wire->SharedIndex()), head);
  } else {
    head = "00";
  }
  head += PickHex(kWireHeader, release);
  SphereRecordText(head, &wire->m_sphere);
  cgrscene::AppendNestedLevelWords(release, head);
  head += "010000FF";
  // The child count has to equal the number of records written below, so both use the same two
  // flags.
  AppendHexU32(static_cast<std::uint32_t>((points ? 1 : 0) + (edges ? 1 : 0)), head);
  head += "00";

  std::int64_t count = 0;
  if (!cgrscene::WriteHex(*this, head, count)) return -1;
  // Each record rewinds the one temporary stream, so the point set must be copied to the output
  // before the edge set is staged.
  if (points && !cgrscene::WriteStagedRecord(*this, cgr->m_tempStream, "64", WireLengthCode,
                                             PointSetBody(*wire, release, edges), count)) {
    return -1;
  }
  if (edges && !cgrscene::WriteStagedRecord(*this, cgr->m_tempStream, PickHex(kEdgeSetTag, release), WireLengthCode,
                                            EdgeSetBody(*wire, release), count)) {
    return -1;
  }
  // The sum is kept in 64 bits; a node too long for the int result is reported as a failure.
  return count > INT_MAX ? -1 : static_cast<int>(count);
}

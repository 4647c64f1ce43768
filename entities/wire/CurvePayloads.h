// Payloads of the geometry objects that the curve entities share (top, wire,
// curve-domain, point-on-curve, vertex and edge objects), and which link
// counts and links a release writes. The entity pushes its links with
// PushCount/PushRef as CurveLinks says, and its EmitBody writes the pushed
// pieces followed by these payloads.
#pragma once

#include <cstdint>

#include "entities/GeometryEntity.h"

namespace catv5::wire {

// Which optional link counts and links a release index writes.
struct CurveLinkRules {
  // Link count of the curve object, of each vertex object and of each edge
  // object: release index 0 to 10 only.
  bool optionalCounts;
  // The edge object's link to the curve domain: every release but index 11.
  bool edgeDomainLink;
};
// The rules of a release index (0 to 18; others take the last row's).
const CurveLinkRules& CurveLinks(int releaseIndex);

// Links of an edge object besides the optional domain link.
inline constexpr int kEdgeOtherLinks = 4;
// The edge object's link count when it is written (domain link included).
inline constexpr int kEdgeLinkCount = kEdgeOtherLinks + 1;

// What the curve-domain object writes from release index 13: only the end
// parameter after 0x0F 0x85 (lines, circles, ellipses, B-splines, segments),
// or both after 0x0F 0x84 (axis lines and axis directions).
enum class CurveDomainForm : std::uint8_t { EndOnly, BothEnds };

// How a point on curve writes its span number in the short forms (release
// index 10, 12 and 13 on): the byte 0x05, or 0x10 and the span as u32 (the
// end point of a B-spline). Other releases write the span as u32.
enum class SpanForm : std::uint8_t { Short, Fixed };

// Top object after its link: u32 1, u16 0, u8 1 (index 0 to 9 and 11), or
// u8 5, u8 0, u16 20 (10 and 12 on).
void EmitTopTail(RecordSink& sink, int releaseIndex);

// Wire object after its links, for `edges` edge links: u8 0x80 + edges, then
// 2 x edges words 1, then u16 1, u16 3 (index 0 to 9 and 11) or u8 5, u8 13.
void EmitWireTail(RecordSink& sink, int releaseIndex, int edges);

// Curve-domain object after its link, for the range [t0, t1].
void EmitCurveDomain(RecordSink& sink, int releaseIndex, double t0, double t1, CurveDomainForm form);

// Point-on-curve object after its links, at parameter t of span `span`.
void EmitPointOnCurve(RecordSink& sink, int releaseIndex, double t, std::uint32_t span, SpanForm form);

// Vertex object after its link: u8 0.
void EmitVertexTail(RecordSink& sink);
// Edge object after its links: u8 0x21.
void EmitEdgeTail(RecordSink& sink);

// Half the parameter range of an unbounded line (infinite lines, axis lines):
// 1e6 up to release index 3, 1e7 from 4.
double InfiniteLineHalfRange(int releaseIndex);

// Second format bytes of the curve objects.
inline constexpr std::uint8_t kFormatCurve = 19;     // line curve, top object
inline constexpr std::uint8_t kFormatTopology = 3;   // the other objects
inline constexpr std::uint8_t kFormatInfiniteEdge = 131;

// Geometry type codes, release index 0 to 9 / from 10.
struct CurveTypeCode {
  std::uint16_t upToR9;
  std::uint16_t fromR10;
};
inline constexpr CurveTypeCode kTypeTop = {500, 91};
inline constexpr CurveTypeCode kTypeWire = {502, 92};
inline constexpr CurveTypeCode kTypeEdge = {511, 94};
inline constexpr CurveTypeCode kTypeVertex = {510, 93};
inline constexpr CurveTypeCode kTypePointObject = {13, 5};
inline constexpr CurveTypeCode kTypePointOnCurve = {14, 6};
inline constexpr CurveTypeCode kTypeCurveDomain = {192, 36};
inline constexpr CurveTypeCode kTypeLineCurve = {100, 14};
inline constexpr CurveTypeCode kTypeCircleCurve = {101, 15};
inline constexpr CurveTypeCode kTypeBSplineCurve = {130, 22};

// Texts of the vertex and edge sub-records of the curve object records.
inline constexpr const char* kNodeText1 = "0100000031";
inline constexpr const char* kNodeText2 = "0100000032";
inline constexpr const char* kNodeText3 = "0100000033";

}  // namespace catv5::wire

// ----- Added for the composite curve (wire objects of any edge count) -----
namespace catv5::wire {
// The wire object's tail for `edges` edge links with the count as a full
// compact integer (several bytes from 128 edges on); as EmitWireTail otherwise.
void EmitWireTailCompact(RecordSink& sink, int releaseIndex, int edges);
}  // namespace catv5::wire

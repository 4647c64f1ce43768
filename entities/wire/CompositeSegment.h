// The four geometry objects that each member of a composite curve contributes
// (curve, curve domain, points on curve at its start and end): what each member
// kind writes for them. The composite curve lays the objects out and pushes
// their links; these describe and write the payloads.
#pragma once

#include <cstdint>

#include "entities/wire/CurvePayloads.h"

class CWireEntity;

namespace catv5::wire {

// The segment objects in layout order.
enum SegmentObject : int { kSegmentCurve, kSegmentDomain, kSegmentStart, kSegmentEnd, kSegmentObjectCount };

// A point on the member's curve: parameter, span and how the short forms write the span.
struct SegmentPoint {
  double t = 0.0;
  std::uint32_t span = 1;
  SpanForm form = SpanForm::Short;
};

// What the layout and the writer need of a member.
struct SegmentShape {
  CurveTypeCode curveType{0, 0};
  std::uint8_t curveFormat = kFormatTopology;
  double p0 = 0.0;  // curve-domain range
  double p1 = 0.0;
  SegmentPoint start;
  SegmentPoint end;
};

// The shape of a member (line, circle, ellipse or B-spline by its type code);
// false for any other entity or a member without data.
bool DescribeSegment(const CWireEntity& member, SegmentShape& shape);

// The curve object's payload after its optional link count.
void EmitSegmentCurve(const CWireEntity& member, int releaseIndex, RecordSink& sink);

// Writes the payload of segment object `object` after its links.
void EmitSegmentPayload(const CWireEntity& member, const SegmentShape& shape, int object, int releaseIndex,
                        RecordSink& sink);

}  // namespace catv5::wire

/*
 * Turns line, circle, ellipse and B-spline members into the segment objects of a composite curve.
 * DescribeSegment reduces a member to its curve type, parameter range and end points without
 * writing anything. EmitSegmentPayload later writes one object at a time, taking the curve from
 * the member through EmitSegmentCurve and the domain and end points from the shape, so both
 * arguments must belong to the same member. The two switches on m_typeCode have to cover the same
 * types.
 */
#include "entities/wire/CompositeSegment.h"

#include <cmath>

#include "entities/wire/BSplineCurve.h"
#include "entities/wire/Circle3D.h"
#include "entities/wire/Ellipse3D.h"
#include "entities/wire/Line3D.h"

namespace catv5::wire {

namespace {

constexpr CurveTypeCode kTypeEllipseSegment = {102, 16};
constexpr double kTwoPi = 6.283185307179586;
// The circle's and the ellipse's centred range value is written from this index on.
constexpr int kCentredRangeFrom = 10;

// Length of a line member's chord.
double LineLength(const LineData& d) {
  // Used for both the description and the payload, so the end of the domain equals the length
  // written with the line.
  const double dx = d.end[0] - d.start[0];
  const double dy = d.end[1] - d.start[1];
  const double dz = d.end[2] - d.start[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// The type code alone decides the cast, so it must match the real class of the member. Every false
// return comes before a field is set and leaves the shape at its defaults.
bool DescribeSegment(const CWireEntity& member, SegmentShape& shape) {
  shape = SegmentShape();
  switch (member.m_typeCode) {
    case kTypeLine: {
      const LineData* d = static_cast<const CLine3D&>(member).GetData();
      if (d == nullptr) return false;
      const double length = LineLength(*d);
      shape.curveType = kTypeLineCurve;
      shape.curveFormat = kFormatCurve;
      // The direction is written as a unit vector, so the parameter is the distance from the
      // start: a line from (0,0,0) to (3,4,0) runs from 0 to 5.
      shape.p0 = 0.0;
      shape.p1 = length;
      shape.start = {0.0, 1, SpanForm::Short};
      shape.end = {length, 1, SpanForm::Short};
      return true;
    }
    case kTypeCircle: {
      const CircleData& d = static_cast<const CCircle3D&>(member).GetData();
      // Only the line sets curveFormat; the other types keep the default of SegmentShape.
      shape.curveType = kTypeCircleCurve;
      shape.p0 = d.s;
      shape.p1 = d.e;
      shape.start = {d.s, 1, SpanForm::Short};
      shape.end = {d.e, 1, SpanForm::Short};
      return true;
    }
    case kTypeEllipse: {
      const EllipseData& d = static_cast<const CEllipse3D&>(member).GetData();
      shape.curveType = kTypeEllipseSegment;
      shape.p0 = d.s;
      shape.p1 = d.e;
      shape.start = {d.s, 1, SpanForm::Short};
      shape.end = {d.e, 1, SpanForm::Short};
      return true;
    }
    case kTypeBSpline: {
      const BSplineData* d = static_cast<const CBSpline&>(member).GetData();
      // The knots must be tested first, because front() and back() are undefined on an empty
      // vector.
      if (d == nullptr || d->knots.empty()) return false;
      shape.curveType = kTypeBSplineCurve;
      shape.p0 = d->knots.front();
      shape.p1 = d->knots.back();
      // Unlike the other types, whose span is 1, the ends carry their own span number and a
      // separate value, while p0 and p1 take the whole knot range.
      shape.start = {d->startLocal, d->firstSegment, SpanForm::Short};
      // The end point lies in the last span; the short forms write that span in full.
      shape.end = {d->endLocal, d->lastSegment, SpanForm::Fixed};
      return true;
    }
    default: return false;
  }
}

void EmitSegmentCurve(const CWireEntity& member, int r, RecordSink& sink) {
  switch (member.m_typeCode) {
    case kTypeLine: {
      const LineData& d = *static_cast<const CLine3D&>(member).GetData();
      // The composite curve refuses members of zero length: the division is safe.
      const double length = LineLength(d);
      for (double v : d.start) sink.F64(v);
      for (int i = 0; i < 3; ++i) sink.F64((d.end[static_cast<std::size_t>(i)] - d.start[static_cast<std::size_t>(i)]) / length);
      sink.F64(1.0);
      sink.F64(0.0);
      sink.F64(length);
      break;
    }
    case kTypeCircle: {
      const CircleData& d = static_cast<const CCircle3D&>(member).GetData();
      for (double v : {d.centre.x, d.centre.y, d.centre.z, d.u.x, d.u.y, d.u.z, d.v.x, d.v.y, d.v.z, d.radius, d.s,
                       d.e, 1.0}) {
        sink.F64(v);
      }
      // The middle of the range less half a turn, which is where a full turn centred on the arc
      // begins. With radius 1, s = 0 and e = 3.1416 this gives -1.5708; a full circle from 0 gives
      // 0.
      if (r >= kCentredRangeFrom) sink.F64(((d.s + d.e) - kTwoPi * d.radius) * 0.5);
      break;
    }
    case kTypeEllipse: {
      const EllipseData& d = static_cast<const CEllipse3D&>(member).GetData();
      for (double v : {d.centre.x, d.centre.y, d.centre.z, d.u.x, d.u.y, d.u.z, d.v.x, d.v.y, d.v.z, d.a, d.b, d.s,
                       d.e, 1.0}) {
        sink.F64(v);
      }
      // A segment writes the centred range value only from index 10 (the standalone ellipse from 1).
      if (r >= kCentredRangeFrom) sink.F64(((d.s + d.e) - kTwoPi * std::sqrt(d.a * d.a + d.b * d.b)) * 0.5);
      break;
    }
    case kTypeBSpline:
      CBSpline::EmitCurvePayload(*static_cast<const CBSpline&>(member).GetData(), r, sink,
                                 BSplinePayloadForm::Segment);
      break;
    default: break;
  }
}

// The object number comes from the layout plan; a number outside the four kinds writes nothing.
void EmitSegmentPayload(const CWireEntity& member, const SegmentShape& shape, int object, int r, RecordSink& sink) {
  switch (object) {
    case kSegmentCurve: EmitSegmentCurve(member, r, sink); break;
    case kSegmentDomain: EmitCurveDomain(sink, r, shape.p0, shape.p1, CurveDomainForm::EndOnly); break;
    case kSegmentStart: EmitPointOnCurve(sink, r, shape.start.t, shape.start.span, shape.start.form); break;
    case kSegmentEnd: EmitPointOnCurve(sink, r, shape.end.t, shape.end.span, shape.end.form); break;
    default: break;
  }
}

}  // namespace catv5::wire

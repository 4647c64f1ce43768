// The CGR document's view-plane and annotation records. Both check the call's
// preconditions again and write the failed one's code with an empty body.
#include <cstdint>
#include <span>
#include <string>

#include "catv5/K7RTessellation.h"
#include "core/document/CatiaV5File.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"

using namespace catv5::journal;

namespace {

// These codes take the place of the entity id in a record whose body stays empty, so a reader of
// the journal finds the reason for the failure where the id would be.
constexpr int kErrNoViewPlane = -5302;
constexpr int kErrNoAnnotation = -5303;
constexpr int kErrViewPlaneId = -5304;
constexpr int kErrCgrRelease = -6220;
// CGR releases below this index hold no annotations.
constexpr int kCgrAnnotationRelease = 4;

// Reads the document without a null check, so both callers return on a null document first.
bool BeforeAnnotationRelease(const CCatiaV5File* document) {
  return document->m_cgrReleaseIndex < kCgrAnnotationRelease;
}

// Takes the common primitive base, so one function serves rectangles, polylines, arrows, frame
// shapes and the annotation's own primitives.
void AppendRgb(std::string& out, const K7RCGRGraphicPrimitive& primitive) {
  AppendRgbElement(out, "Color", primitive.red, primitive.green, primitive.blue);
}

// The x, y values of a polyline's points; empty without points or an array.
std::span<const float> PolylinePoints(const K7RCGR2DPolyLine& line) {
  // Each point is an x, y pair, so 3 points give a span of 6 floats. The count is widened before
  // it is doubled, which keeps a large one from overflowing int. The span only refers to the
  // line's array and must not outlive it.
  if (line.points == nullptr || line.pointCount < 1) return {};
  return {line.points, 2 * static_cast<std::size_t>(line.pointCount)};
}

void AppendSphere(std::string& out, const K7RBoundingSphere& sphere) {
  out += "<BodyBoundingSphereData>";
  AppendFloatElement(out, "Radius", sphere.radius);
  AppendFloatElement(out, "X", sphere.centerX);
  AppendFloatElement(out, "Y", sphere.centerY);
  AppendFloatElement(out, "Z", sphere.centerZ);
  out += "</BodyBoundingSphereData>";
}

// The arrow's six values in the record's order (angle, directions, points, size)
// with the size and symbol tags of the record.
void AppendArrowValues(std::string& out, const K7RCGRArrowSymbol& arrow, const char* sizeTag, const char* symbolTag) {
  AppendFloatElement(out, "Angle", arrow.angle);
  AppendFloatElement(out, "Direction1", arrow.directionX);
  AppendFloatElement(out, "Direction2", arrow.directionY);
  AppendFloatElement(out, "Point1", arrow.pointX);
  AppendFloatElement(out, "Point2", arrow.pointY);
  AppendFloatElement(out, sizeTag, arrow.size);
  AppendIntElement(out, symbolTag, arrow.symbolType);
}

void AppendViewPlaneBody(std::string& out, const K7RCGRViewPlane& plane) {
  out += "<AnnotViewPlaneData>";
  AppendWordElement(out, "IsAxisLines", YesNoWord(plane.axisLinesFlag));
  AppendWordElement(out, "IsViewFrame", YesNoWord(plane.viewFrameFlag));
  AppendFloatListElement(out, "TransMatrix1", plane.firstTransformation);
  AppendFloatListElement(out, "TransMatrix2", plane.secondTransformation);
  // Arrow i and axis line i belong to the same pass, so the output alternates between them: arrow
  // 0, axis 0, arrow 1, axis 1 and so on.
  for (int i = 0; i < 3; ++i) {
    out += "<ArrowSymbolDetails>";
    AppendArrowValues(out, plane.arrows[i], "Size", "Symbol");
    out += "</ArrowSymbolDetails>";
    // Only a flag of exactly 1 adds the axis lines; with any other value the three arrows follow
    // each other directly.
    if (plane.axisLinesFlag != 1) continue;
    const K7RCGR2DPolyLine& axis = plane.axisLines[i];
    out += "<AxisLineData>";
    AppendIntElement(out, "LineType", axis.lineType);
    // The stored count is written even when the points element is then left out for want of an
    // array or a positive count.
    AppendIntElement(out, "nPoints", axis.pointCount);
    if (const auto points = PolylinePoints(axis); !points.empty()) AppendFloatListElement(out, "Points", points);
    out += "</AxisLineData>";
  }
  const K7RCGR2DRectangle& frame = plane.frameRectangle;
  const float bottomLeft[] = {frame.bottomLeftX, frame.bottomLeftY};
  const float topRight[] = {frame.topRightX, frame.topRightY};
  out += "<RectFrame>";
  AppendFloatListElement(out, "BottomLeft", bottomLeft);
  AppendFloatListElement(out, "TopRight", topRight);
  AppendRgb(out, frame);
  out += "</RectFrame>";
  AppendSphere(out, plane.boundingSphere);
  out += "</AnnotViewPlaneData>";
}

// Line and arrow are written for every leader, even when the line has no points. The arrow's
// colour does not depend on them, unlike the line's.
void AppendLeader(std::string& out, const K7RCGRLeader& leader) {
  out += "<LineData>";
  AppendIntElement(out, "LineType", leader.line.lineType);
  AppendIntElement(out, "numNBPoints", leader.line.pointCount);
  // The line's colour goes only with its points.
  if (const auto points = PolylinePoints(leader.line); !points.empty()) {
    AppendFloatListElement(out, "Points", points);
    AppendRgb(out, leader.line);
  }
  out += "</LineData><ArrowSymbolData>";
  AppendArrowValues(out, leader.arrow, "Size_in_mm", "SymbolType");
  AppendRgb(out, leader.arrow);
  out += "</ArrowSymbolData>";
}

void AppendAnnotationBody(std::string& out, const K7RCGRAnnotation& annotation) {
  out += "<AnnotationData>";
  // numGPS is the stored count. Null entries are skipped below, so fewer GraphicPrimiData elements
  // than this number may follow.
  AppendIntElement(out, "numGPS", annotation.primitiveCount);
  if (annotation.primitives != nullptr) {
    for (int i = 0; i < annotation.primitiveCount; ++i) {
      const K7RCGRGraphicPrimitive* primitive = annotation.primitives[i];
      if (primitive == nullptr) continue;
      out += "<GraphicPrimiData>";
      AppendRgb(out, *primitive);
      out += "</GraphicPrimiData>";
    }
  }
  AppendIntElement(out, "Annottype", annotation.annotationType);
  AppendSphere(out, annotation.boundingSphere);
  AppendFloatListElement(out, "Transform", annotation.transformation);
  const K7RCGRFrame& frame = annotation.frame;
  // A frame without shapes leaves out the whole FrameData element instead of writing a zero count;
  // the leaders below are handled the same way.
  if (frame.shapeCount >= 1) {
    out += "<FrameData>";
    AppendIntElement(out, "numShape", frame.shapeCount);
    // Absent shapes (or an absent shape array) have no colour to write.
    if (frame.shapes != nullptr) {
      for (int i = 0; i < frame.shapeCount; ++i) {
        if (frame.shapes[i] != nullptr) AppendRgb(out, *frame.shapes[i]);
      }
    }
    out += "</FrameData>";
  }
  if (annotation.leaderCount >= 1) {
    out += "<LeaderData>";
    AppendIntElement(out, "numLeader", annotation.leaderCount);
    if (annotation.leaders != nullptr) {
      for (int i = 0; i < annotation.leaderCount; ++i) AppendLeader(out, annotation.leaders[i]);
    }
    out += "</LeaderData>";
  }
  AppendIntElement(out, "ViewPlaneID", annotation.viewPlaneId);
  out += "</AnnotationData>";
}

}  // namespace

void CLogFile::CGRAnnotViewPlane(const K7RCGRViewPlane* viewPlane, int eid, CCatiaV5File* document) {
  if (document == nullptr) return;
  std::string body;
  // The null test comes before the release test, so a missing plane in an old release is reported
  // as -5302. CGRAnnotation tests in the opposite order and reports -6220 for a missing annotation
  // there.
  if (viewPlane == nullptr) {
    eid = kErrNoViewPlane;
  } else if (BeforeAnnotationRelease(document)) {
    eid = kErrCgrRelease;
  } else {
    AppendViewPlaneBody(body, *viewPlane);
  }
  WriteRecord(document, "K7RCGRViewPlane", eid, "", body);
}

void CLogFile::CGRAnnotation(const K7RCGRAnnotation* annotation, int eid, CCatiaV5File* document) {
  if (document == nullptr) return;
  std::string body;
  if (BeforeAnnotationRelease(document)) {
    eid = kErrCgrRelease;
  } else if (annotation == nullptr) {
    // This test has to stay ahead of the next one, which reads the annotation's view plane id.
    eid = kErrNoAnnotation;
  } else if (annotation->viewPlaneId < 1 || annotation->viewPlaneId > document->m_cgrViewPlaneCounter) {
    eid = kErrViewPlaneId;
  } else {
    AppendAnnotationBody(body, *annotation);
  }
  WriteRecord(document, "K7RCGRAnnotation", eid, "", body);
}

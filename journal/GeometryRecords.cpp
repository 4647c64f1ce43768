// Journal records of the wireframe and surface creations: points, lines,
// circles, ellipses, B-spline curves, composite curves, axis systems and the
// planar, cylindrical, conical, spherical, toroidal and B-spline surfaces.
#include "catv5/K7RTypes.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"
#include "journal/RecordHelpers.h"

using namespace catv5::journal;

namespace {

// Returns a new vector and leaves the argument alone, so the caller's unit axis stays unit length.
// (0, 1, 0) with a factor of 5 becomes (0, 5, 0); a factor of 0 collapses it to the zero vector.
K7RVector Scaled(const K7RVector& vector, double factor) {
  return {vector.x * factor, vector.y * factor, vector.z * factor};
}

// "<Kn>" knots "</Kn>" and "<Mult>" multiplicities "</Mult>".
void AppendKnots(std::string& out, int knotCount, const double* knots, const int* multiplicities) {
  // Both arrays are read with the same knotCount, so multiplicities needs one entry for each
  // distinct knot, not one for each repeated knot. Knots 0 and 1 with multiplicities 4 and 4 give
  // two reals under Kn and "4,4" under Mult.
  out += "<Kn>";
  AppendRealList(out, Values(knots, knotCount));
  out += "</Kn><Mult>";
  AppendIntList(out, Values(multiplicities, knotCount));
  out += "</Mult>";
}

// "<nCtPt>", the points' coordinates, "<Rat>" and, for rational data, the weights.
void AppendControlPoints(std::string& out, int count, const K7RVector* points, const double* weights) {
  // The count is written as passed, ahead of the list, so a reader knows how many triples follow.
  AppendIntElement(out, "nCtPt", count);
  out += "<CtPt>";
  bool first = true;
  // The coordinates form one flat list without a mark between points. The points (1,2,3) and
  // (4,5,6) give six numbers with five commas, which a reader has to regroup in threes. The comma
  // goes in before each point but the first, since AppendVector adds none at its own ends.
  for (const K7RVector& point : Values(points, count)) {
    if (!first) out += ',';
    first = false;
    AppendVector(out, point);
  }
  out += "</CtPt>";
  // Rat depends on the pointer alone: weights that all equal 1 still count as rational and are
  // written out. With Rat 0 there is no Wght element at all, so Rat has to come first to tell a
  // reader whether to expect one.
  AppendIntElement(out, "Rat", weights != nullptr ? 1 : 0);
  if (weights != nullptr) {
    out += "<Wght>";
    // There is one weight for each control point, so this array must hold as many entries as the
    // points array.
    AppendRealList(out, Values(weights, count));
    out += "</Wght>";
  }
}

// The three axes of a local frame under the given tags.
void AppendAxes(std::string& out, const char* const tags[3], const K7RVector& x, const K7RVector& y,
                const K7RVector& z) {
  // The tags are matched to the axes by position, so the array handed in must list its names in x,
  // y, z order.
  AppendVectorElement(out, tags[0], x);
  AppendVectorElement(out, tags[1], y);
  AppendVectorElement(out, tags[2], z);
}

// Shared by the conical, spherical and toroidal records. AxisSystem passes its own set of tags to
// AppendAxes, so a change here leaves that record as it is.
constexpr const char* kLowerAxes[3] = {"x", "y", "z"};

}  // namespace

// The shape that the other creations follow: the fields are gathered in body, the name travels
// separately as the extra text, and WriteRecord hands both over in one call.
void CLogFile::Point3D(const K7RVector& point, const char* name, int eid, CCatiaV5File* document) {
  std::string body;
  AppendVectorElement(body, "Coord", point);
  WriteRecord(document, "CK7RPoint3D", eid, EntityNameLine(name), body);
}

// The meaning of secondVector depends on the infinite flag: an end point for a bounded line, a
// direction for an infinite one. The tag, EdPt or Dir, is what tells the two apart in the record.
void CLogFile::Line3D(const K7RVector& firstPoint, const K7RVector& secondVector, const char* name, int eid,
                      CCatiaV5File* document, bool infinite, K7R_InfiniteLineType lineType) {
  std::string body;
  AppendVectorElement(body, "StPt", firstPoint);
  if (!infinite) {
    AppendVectorElement(body, "EdPt", secondVector);
  } else {
    AppendVectorElement(body, "Dir", secondVector);
    // The line type is written only on this branch; for a bounded line the argument is ignored.
    AppendWordElement(body, "K7R_InfiniteLineType", InfiniteLineWord(lineType));
  }
  WriteRecord(document, "CK7RLine3D", eid, EntityNameLine(name), body);
}

// The centre comes from its own argument. Of the plane only u and v are used, so plane.origin has
// no influence on the record.
void CLogFile::Circle3D(const K7RVector& centre, const K7RPlane& plane, double radius, double startAngle,
                        double endAngle, const char* name, int eid, CCatiaV5File* document) {
  // The angles (degrees) are recorded as arc lengths from the U direction.
  const double startPosition = startAngle * 3.141592653589793 / 180 * radius;
  // The degrees become radians first and are then multiplied by the radius. An end angle of 90
  // with a radius of 10 gives about 15.707963, a quarter of the circumference. A radius of 0 gives
  // 0 for both ends whatever the angles.
  const double endPosition = endAngle * 3.141592653589793 / 180 * radius;
  std::string body;
  AppendVectorElement(body, "Cent", centre);
  AppendVectorElement(body, "u", plane.u);
  AppendVectorElement(body, "v", plane.v);
  AppendRealElement(body, "Rad", radius);
  // The tags read like angles, but the values are the lengths computed above. To get the angle
  // back, a reader divides by Rad, which is why the radius belongs in the same record.
  AppendRealElement(body, "StAn", startPosition);
  AppendRealElement(body, "EdAn", endPosition);
  WriteRecord(document, "CK7RCircle3D", eid, EntityNameLine(name), body);
}

// Unlike Circle3D, this record takes the angles exactly as passed, with neither a unit conversion
// nor a multiplication by a radius.
void CLogFile::Ellipse3D(const K7RVector& centre, const K7RVector& uDirection, const K7RVector& vDirection,
                         double majorRadius, double minorRadius, double startAngle, double endAngle,
                         const char* name, int eid, CCatiaV5File* document) {
  std::string body;
  AppendVectorElement(body, "Cent", centre);
  AppendVectorElement(body, "u", uDirection);
  AppendVectorElement(body, "v", vDirection);
  AppendRealElement(body, "MajorRad", majorRadius);
  AppendRealElement(body, "MinorRad", minorRadius);
  AppendRealElement(body, "StAn", startAngle);
  AppendRealElement(body, "EdAn", endAngle);
  WriteRecord(document, "CK7REllipse3D", eid, EntityNameLine(name), body);
}

// Knot and control point counts are independent: knotCount covers knots and multiplicities,
// controlPointCount covers the points and the weights. Null weights mark a non-rational curve.
void CLogFile::BSpline(int degree, int knotCount, const double* knots, const int* multiplicities,
                       int controlPointCount, const K7RVector* controlPoints, const double* weights,
                       const char* name, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "Deg", degree);
  AppendIntElement(body, "nKn", knotCount);
  AppendKnots(body, knotCount, knots, multiplicities);
  AppendControlPoints(body, controlPointCount, controlPoints, weights);
  WriteRecord(document, "CK7RBSpline3D", eid, EntityNameLine(name), body);
}

// Records the closed state and the name, and nothing about the curves that make up the composite.
void CLogFile::CompositeCurve3D(const char* name, bool closed, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "IsClosed", closed ? 1 : 0);
  WriteRecord(document, "CK7RCompositeCurve", eid, EntityNameLine(name), body);
}

void CLogFile::AxisSystem(K7RVector origin, K7RVector xDirection, K7RVector yDirection, K7RVector zDirection,
                          const char* name, int eid, CCatiaV5File* document) {
  // These names differ from kLowerAxes and belong to this record alone. The array is static
  // constexpr, so the pointers exist before the first call and need no setup.
  static constexpr const char* kTags[3] = {"XDir", "YDir", "ZDir"};
  std::string body;
  AppendVectorElement(body, "Or", origin);
  AppendAxes(body, kTags, xDirection, yDirection, zDirection);
  WriteRecord(document, "CK7RAxisSystem", eid, EntityNameLine(name), body);
}

// Writes two direction vectors and no normal. The scales are separate fields and are not
// multiplied into the directions or the limits.
void CLogFile::PlanarSurface(const K7RVector& origin, const K7RVector& uDirection, const K7RVector& vDirection,
                             double uScale, double vScale, const K7RLimit& uLimits, const K7RLimit& vLimits,
                             bool standalone, const char* name, int eid, CCatiaV5File* document) {
  std::string body;
  AppendVectorElement(body, "Org", origin);
  AppendVectorElement(body, "uvec", uDirection);
  AppendVectorElement(body, "vvec", vDirection);
  AppendRealElement(body, "usl", uScale);
  AppendRealElement(body, "vsl", vScale);
  // Despite a tag that looks like a single maximum, the element holds both values of the limit,
  // first and then second, joined by a comma. Limits of 0 and 25 appear as two reals.
  AppendLimitElement(body, "umx", uLimits);
  AppendLimitElement(body, "vmx", vLimits);
  AppendIntElement(body, "SA", standalone ? 1 : 0);
  WriteRecord(document, "CK7RPlanarSurface", eid, EntityNameLine(name), body);
}

void CLogFile::CylindricalSurface(const K7RPlane& plane, double radius, double startAngle, double endAngle,
                                  double startLength, double endLength, bool standalone, const char* name,
                                  int eid, CCatiaV5File* document) {
  // The frame is nested in a PLN element, which keeps its Org, u and v apart from the cylinder's
  // own fields. The string starts with the opening tag, so the closing one below must stay paired
  // with it.
  std::string body = "<PLN>";
  AppendVectorElement(body, "Org", plane.origin);
  AppendVectorElement(body, "u", plane.u);
  AppendVectorElement(body, "v", plane.v);
  body += "</PLN>";
  AppendRealElement(body, "Rad", radius);
  // The angles are multiplied by the radius without the degree conversion that Circle3D makes, so
  // the product is an arc length when they come in radians. A radius of 10 and an angle of
  // 1.5707963 give about 15.707963.
  AppendRealElement(body, "StAn", radius * startAngle);
  AppendRealElement(body, "EdAn", radius * endAngle);
  // The flag stands between the angles and the lengths here, whereas the conical record puts it
  // last. The order of fields is particular to each record.
  AppendIntElement(body, "SA", standalone ? 1 : 0);
  AppendRealElement(body, "StLen", startLength);
  AppendRealElement(body, "EdLen", endLength);
  WriteRecord(document, "CK7RCylindricalSurface", eid, EntityNameLine(name), body);
}

// The sweep angles go out unchanged here; they are not turned into arc lengths as in
// CylindricalSurface.
void CLogFile::ConicalSurface(const K7RVector& origin, const K7RVector& xDirection, const K7RVector& yDirection,
                              const K7RVector& zDirection, double slantAngle, double radius, double startAngle,
                              double endAngle, double startLength, double endLength, bool standalone,
                              const char* name, int eid, CCatiaV5File* document) {
  std::string body;
  AppendVectorElement(body, "Org", origin);
  AppendAxes(body, kLowerAxes, xDirection, yDirection, zDirection);
  // Writes the complement of the slant angle, pi/2 minus the argument, so the argument has to be
  // in radians. A slant of 0.5235988 (30 degrees) is recorded as about 1.0471976 (60 degrees).
  AppendRealElement(body, "CnAn", 1.5707963267948966 - slantAngle);
  AppendRealElement(body, "Rad", radius);
  AppendRealElement(body, "StAn", startAngle);
  AppendRealElement(body, "EdAn", endAngle);
  AppendRealElement(body, "StLen", startLength);
  AppendRealElement(body, "EdLen", endLength);
  AppendIntElement(body, "SA", standalone ? 1 : 0);
  WriteRecord(document, "CK7RConicalSurface", eid, EntityNameLine(name), body);
}

void CLogFile::SphericalSurface(const K7RVector& centre, const K7RVector& xDirection, const K7RVector& yDirection,
                                const K7RVector& zDirection, double radius, double startSweepAngle,
                                double endSweepAngle, double startGeneratorAngle, double endGeneratorAngle,
                                bool standalone, const char* name, int eid, CCatiaV5File* document) {
  std::string body;
  AppendVectorElement(body, "Cen", centre);
  // Each axis is stretched by the radius before it is written, which the conical and toroidal
  // records do not do. For unit axes and a radius of 5, x goes out as (5, 0, 0), so the length of
  // a recorded axis equals Rad.
  AppendAxes(body, kLowerAxes, Scaled(xDirection, radius), Scaled(yDirection, radius), Scaled(zDirection, radius));
  AppendRealElement(body, "Rad", radius);
  AppendRealElement(body, "SwAnSt", startSweepAngle);
  AppendRealElement(body, "SwAnEd", endSweepAngle);
  AppendRealElement(body, "StCrv", startGeneratorAngle);
  AppendRealElement(body, "EdCrv", endGeneratorAngle);
  AppendIntElement(body, "SA", standalone ? 1 : 0);
  WriteRecord(document, "CK7RSphericalSurface", eid, EntityNameLine(name), body);
}

void CLogFile::ToroidalSurface(const K7RVector& origin, const K7RVector& xDirection, const K7RVector& yDirection,
                               const K7RVector& zDirection, double radius, double generatorRadius,
                               double startSweepAngle, double endSweepAngle, double startGeneratorAngle,
                               double endGeneratorAngle, bool standalone, const char* name, bool corePart,
                               int eid, CCatiaV5File* document) {
  std::string body;
  AppendVectorElement(body, "Org", origin);
  AppendAxes(body, kLowerAxes, xDirection, yDirection, zDirection);
  // TR takes radius and GR takes generatorRadius. Both are plain doubles next to each other in the
  // parameter list, so swapping them would compile without complaint.
  AppendRealElement(body, "TR", radius);
  AppendRealElement(body, "GR", generatorRadius);
  AppendRealElement(body, "SwAnSt", startSweepAngle);
  AppendRealElement(body, "SwAnEd", endSweepAngle);
  AppendRealElement(body, "GStAng", startGeneratorAngle);
  AppendRealElement(body, "GEdAng", endGeneratorAngle);
  AppendIntElement(body, "SA", standalone ? 1 : 0);
  // A second flag that the other surface records lack.
  AppendIntElement(body, "CorePart", corePart ? 1 : 0);
  WriteRecord(document, "CK7RToroidalSurface", eid, EntityNameLine(name), body);
}

void CLogFile::BSplineSurf(int uDegree, int uKnotCount, const double* uKnots, const int* uMultiplicities,
                           int vDegree, int vKnotCount, const double* vKnots, const int* vMultiplicities,
                           int controlPointCount, const K7RVector* controlPoints, const double* weights, int eid,
                           CCatiaV5File* document) {
  // The U direction is finished, with degree, knot count and knots, before V begins. Both blocks
  // use the same inner tags, so only the enclosing UDir and VDir tell them apart.
  std::string body = "<UDir>";
  AppendIntElement(body, "Deg", uDegree);
  AppendIntElement(body, "nKn", uKnotCount);
  AppendKnots(body, uKnotCount, uKnots, uMultiplicities);
  body += "</UDir><VDir>";
  AppendIntElement(body, "Deg", vDegree);
  AppendIntElement(body, "nKn", vKnotCount);
  AppendKnots(body, vKnotCount, vKnots, vMultiplicities);
  body += "</VDir>";
  // The count is the total for the whole net, not for one direction. With clamped cubic knots of
  // multiplicities 4 and 4 in both directions there are 4 by 4 points, so 16 is passed.
  AppendControlPoints(body, controlPointCount, controlPoints, weights);
  // A B-spline surface has no name argument, so the extra text is empty and no EN line is
  // produced, not even the "Default" one.
  WriteRecord(document, "CK7RBSplineSurface", eid, "", body);
}

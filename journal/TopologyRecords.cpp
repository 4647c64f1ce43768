// Journal records of the topology creations: p-curves (line, arc, spline and
// NURBS edges), edge curves, points on edge curves, loops, faces, shells,
// volumes, lumps and solid bodies.
#include <vector>

#include "catv5/K7RTypes.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"
#include "journal/RecordHelpers.h"

using namespace catv5::journal;

namespace {

// Turns topology creation calls into journal records: a method builds its body from short tagged
// elements in a local string, then passes it to WriteRecord with the record name and the entity's
// eid. Counts are written as the host gave them, while a null array gives an empty list, so the
// two can disagree. The records refer to each other by number, from p-curves through loops, faces,
// shells, volumes and lumps up to the solid body. One helper at the end places a curve parameter
// on a knot sequence for the NURBS record.
void AppendIdListElement(std::string& out, const char* tag, int count, const int* ids) {
  out += '<';
  out += tag;
  out += '>';
  AppendIntList(out, Values(ids, count));
  out += "</";
  out += tag;
  out += '>';
}

void AppendRealListElement(std::string& out, const char* tag, int count, const double* values) {
  out += '<';
  out += tag;
  out += '>';
  AppendRealList(out, Values(values, count));
  out += "</";
  out += tag;
  out += '>';
}

// Flags as 0 or 1 joined by ",".
void AppendFlagListElement(std::string& out, const char* tag, int count, const bool* flags) {
  out += '<';
  out += tag;
  out += '>';
  // The comma goes before every flag but the first, so true, false, true becomes 1,0,1 with
  // nothing trailing.
  bool first = true;
  for (bool flag : Values(flags, count)) {
    if (!first) out += ',';
    first = false;
    out += flag ? '1' : '0';
  }
  out += "</";
  out += tag;
  out += '>';
}

// Surface, degree, knot count, knots and multiplicities of a spline p-curve.
void AppendSplineHead(std::string& out, int surfaceId, int degree, int knotCount, const double* knots,
                      const int* multiplicities) {
  AppendIntElement(out, "Surf", surfaceId);
  AppendIntElement(out, "Deg", degree);
  AppendIntElement(out, "nKn", knotCount);
  AppendRealListElement(out, "Kn", knotCount, knots);
  // The multiplicities run parallel to the knots and are read with the same count, so both arrays
  // need knotCount entries.
  AppendIdListElement(out, "Mults", knotCount, multiplicities);
}

}  // namespace

void CLogFile::EdgeLine(int surfaceId, const K7RLimit& origin, const K7RLimit& direction, const K7RLimit& limits,
                        double scale, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "Surf", surfaceId);
  AppendLimitElement(body, "Org", origin);
  AppendLimitElement(body, "Dir", direction);
  AppendLimitElement(body, "Dist", limits);
  AppendRealElement(body, "Scl", scale);
  WriteRecord(document, "CK7REdgeLine", eid, "", body);
}

void CLogFile::EdgeArc(int surfaceId, K7RLimit centre, K7RLimit patches, double radius, K7RLimit angles,
                       double scale, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "Surf", surfaceId);
  AppendLimitElement(body, "Cent", centre);
  AppendLimitElement(body, "UV", patches);
  AppendRealElement(body, "Rad", radius);
  // The angles are written multiplied by the radius: radius 10 with angles 0 and 1.5 gives 0 and
  // 15. Whoever reads the record has to divide by Rad to get the angles back.
  AppendLimitElement(body, "Ang", K7RLimit{angles.first * radius, angles.second * radius});
  AppendRealElement(body, "Scl", scale);
  WriteRecord(document, "CK7REdgeArc", eid, "", body);
}

void CLogFile::EdgeSpline(int surfaceId, int degree, int knotCount, const double* knots, const int* multiplicities,
                          int pointCount, const double* pointU, const double* pointV, const double* tangentU,
                          const double* tangentV, int eid, CCatiaV5File* document) {
  std::string body;
  AppendSplineHead(body, surfaceId, degree, knotCount, knots, multiplicities);
  AppendIntElement(body, "nCtPt", pointCount);
  // One count governs four parallel arrays, with U and V in separate lists. The NURBS record
  // differs: it joins U and V in one list.
  AppendRealListElement(body, "Pt_U", pointCount, pointU);
  AppendRealListElement(body, "Pt_V", pointCount, pointV);
  AppendRealListElement(body, "Tan_U", pointCount, tangentU);
  AppendRealListElement(body, "Tan_V", pointCount, tangentV);
  WriteRecord(document, "CK7REdgeSpline", eid, "", body);
}

void CLogFile::EdgeNURBS(int surfaceId, int degree, int knotCount, const double* knots, const int* multiplicities,
                         int controlPointCount, const K7RLimit* controlPoints, const double* weights,
                         const K7RLimit& limits, int eid, CCatiaV5File* document) {
  std::string body;
  AppendSplineHead(body, surfaceId, degree, knotCount, knots, multiplicities);
  AppendIntElement(body, "nCtPt", controlPointCount);
  body += "<CtPt>";
  bool first = true;
  // The pairs are joined into one flat list: points (0, 0) and (1, 2) become the four numbers
  // 0,0,1,2, so the list holds twice as many numbers as nCtPt says.
  for (const K7RLimit& point : Values(controlPoints, controlPointCount)) {
    if (!first) body += ',';
    first = false;
    AppendLimit(body, point);
  }
  body += "</CtPt>";
  // The weights pointer alone decides this flag. When it is set, one weight per control point is
  // read; when it is null the Wght element is absent.
  AppendIntElement(body, "Rat", weights != nullptr ? 1 : 0);
  if (weights != nullptr) AppendRealListElement(body, "Wght", controlPointCount, weights);

  // Where the two limits fall on the knot sequence; segment numbers are kept
  // as int (no 16-bit wrap) and written as doubles.
  double firstLocal = 0.0;
  double secondLocal = 0.0;
  // Knots 0, 1, 3 with limits 0.5 and 2 give segments 1 and 2 at local values 0.5 and 1, so limSeg
  // holds 1 and 2 and lmts holds 0.5 and 1.
  const int firstSegment = tmpGetSegmentAndParamFromGlobalParam(limits.first, &firstLocal, knotCount, knots);
  const int secondSegment = tmpGetSegmentAndParamFromGlobalParam(limits.second, &secondLocal, knotCount, knots);
  AppendLimitElement(body, "limSeg", K7RLimit{static_cast<double>(firstSegment), static_cast<double>(secondSegment)});
  AppendLimitElement(body, "lmts", K7RLimit{firstLocal, secondLocal});
  WriteRecord(document, "CK7REdgeNURBS", eid, "", body);
}

void CLogFile::EdgeCurve(int pCurveCount, const int* pCurveIds, const K7RLimit& firstLimits,
                         const K7RLimit& secondLimits, double gap, double tolerance, int eid,
                         CCatiaV5File* document, int leadingPCurveId) {
  std::string body;
  // A leading id of 0 or less means there is none, and the given list is written unchanged.
  if (leadingPCurveId >= 1) {
    // The leading p-curve is listed before the given ones.
    AppendIntElement(body, "nP", pCurveCount + 1);
    // Leading id 12 with given ids 7 and 9 is written as nP 3 and PC 12,7,9. The ids are copied
    // because the host's array is const and has no room for one more.
    std::vector<int> ids{leadingPCurveId};
    for (int id : Values(pCurveIds, pCurveCount)) ids.push_back(id);
    AppendIdListElement(body, "PC", static_cast<int>(ids.size()), ids.data());
  } else {
    AppendIntElement(body, "nP", pCurveCount);
    AppendIdListElement(body, "PC", pCurveCount, pCurveIds);
  }
  AppendLimitElement(body, "CL1", firstLimits);
  AppendLimitElement(body, "CL2", secondLimits);
  AppendRealElement(body, "Gap", gap);
  AppendRealElement(body, "Tol", tolerance);
  WriteRecord(document, "CK7REdgeCurve", eid, "", body);
}

void CLogFile::POEC(int edgeCurveId, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "EC", edgeCurveId);
  WriteRecord(document, "CK7RPOEC", eid, "", body);
}

void CLogFile::Loop(int pCurveCount, const int* pCurveIds, bool loopFlag, const bool* edgeOrientations, int eid,
                    CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "nPs", pCurveCount);
  AppendIdListElement(body, "PC", pCurveCount, pCurveIds);
  AppendIntElement(body, "LF", loopFlag ? 1 : 0);
  // There is one orientation per p-curve, in the order of the PC list, so the array must hold
  // pCurveCount flags.
  AppendFlagListElement(body, "EOr", pCurveCount, edgeOrientations);
  WriteRecord(document, "CK7RLoop", eid, "", body);
}

void CLogFile::Face(int loopCount, const int* loopIds, bool orientation, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "nLs", loopCount);
  AppendIdListElement(body, "Ls", loopCount, loopIds);
  // In this record FOr is a single flag for the face. The shell record uses the same tag for a
  // list with one flag per face, so the record name decides how to read it.
  AppendIntElement(body, "FOr", orientation ? 1 : 0);
  WriteRecord(document, "CK7RFace", eid, "", body);
}

void CLogFile::Shell(int faceCount, const int* faceIds, const bool* faceOrientations, bool solid, int eid,
                     CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "nF", faceCount);
  AppendIdListElement(body, "Face", faceCount, faceIds);
  AppendFlagListElement(body, "FOr", faceCount, faceOrientations);
  AppendIntElement(body, "Sld", solid ? 1 : 0);
  WriteRecord(document, "CK7RShell", eid, "", body);
}

void CLogFile::Volume(int shellCount, const int* shellIds, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "nShells", shellCount);
  AppendIdListElement(body, "ShellID", shellCount, shellIds);
  WriteRecord(document, "CK7RVolume", eid, "", body);
}

void CLogFile::Lump(int volumeId, int eid, CCatiaV5File* document) {
  std::string body;
  AppendIntElement(body, "Vol", volumeId);
  WriteRecord(document, "CK7RLump", eid, "", body);
}

void CLogFile::Body(int lumpCount, const int* lumpIds, const K7RVector& boxMinimum, const K7RVector& boxMaximum,
                    const char* name, int eid, CCatiaV5File* document) {
  // A box is recorded when any corner coordinate differs from 0.0; a NaN
  // compares unequal and so counts as given.
  const double corners[] = {boxMinimum.x, boxMinimum.y, boxMinimum.z, boxMaximum.x, boxMaximum.y, boxMaximum.z};
  bool boxGiven = false;
  // One coordinate is enough: corners (0, 0, 0) and (0, 0, 5) count as a box. Two corners at the
  // origin look the same as no box, so Bnd is 0 and the BB element is left out.
  for (double value : corners) boxGiven = boxGiven || value != 0.0;
  std::string body;
  AppendIntElement(body, "nLps", lumpCount);
  AppendIdListElement(body, "Lump", lumpCount, lumpIds);
  AppendIntElement(body, "Bnd", boxGiven ? 1 : 0);
  if (boxGiven) {
    body += "<BB>";
    AppendVectorElement(body, "Min", boxMinimum);
    AppendVectorElement(body, "Max", boxMaximum);
    body += "</BB>";
  }
  // The name travels in the separate line argument of WriteRecord, not among the body's elements.
  WriteRecord(document, "CK7RSolidBody", eid, EntityNameLine(name), body);
}

int CLogFile::tmpGetSegmentAndParamFromGlobalParam(double globalParameter, double* localParameter, int knotCount,
                                                   const double* knots) {
  double local = 0.0;
  int segment = 1;
  // Fewer than two knots hold no segment: segment 1 at local 0, reading nothing.
  if (knots != nullptr && knotCount >= 2) {
    // The result starts as the end of the last segment, which is what remains when no knot exceeds
    // the parameter. With knots 0, 1, 3 a parameter of 3 or more gives segment 2 at local 2.
    segment = knotCount - 1;
    local = knots[knotCount - 1] - knots[knotCount - 2];
    for (int i = 1; i < knotCount; ++i) {
      // The search needs ascending knots. The comparison is strict, so a parameter on an inner
      // knot belongs to the segment that starts there: with knots 0, 1, 3 the value 1 gives
      // segment 2 at local 0. Repeated knots are passed over in the same way: with 0, 0, 1 the
      // value 0 gives segment 2.
      if (knots[i] > globalParameter) {
        local = globalParameter - knots[i - 1];
        // Only a parameter below the first knot gets here with a negative distance; it is held at
        // the start of segment 1.
        if (local < 0.0) local = 0.0;
        segment = i;
        break;
      }
    }
  }
  // A caller that needs only the segment may pass null.
  if (localParameter != nullptr) *localParameter = local;
  return segment;
}

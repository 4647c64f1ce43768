// A curve segment: one bounded part of a curve, an edge of a face loop or a
// member of a composite curve. It knows its edge record (its own record) and
// the record of the curve it lies on, and finds where on that curve it starts
// and ends from the vertex points of the edge.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Curve.h"
#include "catv5/reader/CC5Entity.h"

class CC5Curve;
class CC5PointOnCurve;

// How an end's parameter was found: 0 none, 1 two candidates (the loop
// decides), 2 best candidate, 3 inversion, 4 negated mapped parameter, 5
// extended range, 6 last projection, 7 within tolerance, 8 near end, 9 stored.
struct SegmentEndRecord {
  std::int32_t startVertex;
  std::int32_t endVertex;
  double startUV[2];
  double endUV[2];
  std::int32_t startCode;
  std::int32_t endCode;
  double startParameter;
  double startAlternative;
  double endParameter;
  double endAlternative;
  double startAlternativeUV[2];
  double endAlternativeUV[2];
};

class CATV5_API CC5CurveSegment : public CC5Entity {
public:
  CC5CurveSegment(std::int32_t edgeRecordIndex, std::int32_t curveRecordIndex, CC5Entity* owner);
  CC5CurveSegment();

  int GetColor(int rgb[3], int* found) override;
  int GetLayer() override;
  int GetVisualColor(int rgb[3], int* found) override;
  // A new curve entity of the segment's class, owned by the segment (the
  // caller deletes it), or null.
  virtual CC5Curve* CreateCurve();
  virtual int IsEdgeSegment() const { return 0; }
  // The point halfway between the vertex parameters: the evaluation's
  // result, 0 when the vertex points lie on different curves.
  virtual int GetMidPoint(double P[3]);
  // Snaps the range onto the curve's ends and moves it by a period to agree
  // with the segment's orientation: 1, or 0 when a vertex cannot be had.
  virtual int NormalizeParameterRange(double* start, double* end);
  // The (u, v) box of an edge segment between its end parameters.
  virtual int GetUVBox(double* umin, double* umax, double* vmin, double* vmax);

  std::int32_t GetCurveRecordIndex() const { return m_curveRecordIndex; }
  int GetIndex() const { return m_index; }
  void SetIndex(int index) { m_index = index; }
  // -1 without child list, 0 for a missing record.
  int GetStartVertexRecord() const;
  int GetEndVertexRecord() const;

  bool HasDirectCurve() const;
  // A new curve entity of the edge record's own curve, without owner.
  CC5Curve* CreateEdgeCurve();
  bool IsStoredCurveEdgeCurve() const;
  // True when the fourth owner up is a body.
  bool IsInBody() const;

  int GetStartPoint(double P[3]);
  int GetEndPoint(double P[3]);
  // The larger vertex tolerance, -1e38 without both vertex points.
  double GetTolerance();
  int GetLoopSense() const;

  double GetStartParameter();
  double GetEndParameter();
  // Fills a zeroed record: 1 both ends found, 0 not, -1 when a vertex point
  // of a segment without direct curve has no parameter.
  int ComputeEndRecord(SegmentEndRecord* record);
  // On a loop, kind 1: curve sense reversed, 2: edge sense reversed, others:
  // the two differ. A composite curve's member of kind 3: by its two signs;
  // otherwise start after end.
  bool IsReversed(int kind);
  // a > b; false for a null segment.
  bool IsAfter(double a, double b) const { return m_document != nullptr && a > b; }

  // The report feature and the persistent identifier come with the
  // attribution of cells to features, not read yet: 0, and false with null.
  // The feature that produced a wireframe segment of a sketch group (the
  // report members 58 and 59 of its feature list); 0 when none.
  std::int32_t FindReportFeature() const;
  // The report feature's element name when there is one, else the entity's
  // feature name; a new text the caller frees.
  char* GetFeatureName() const;
  bool GetPersistentID(CC5Object** id) const;

private:
  // The vertex point on child 3 (start) or 4 (end), or null.
  CC5PointOnCurve* MakeVertexPoint(bool end);
  int GetVertexPoint(bool end, double P[3]);
  // One end's parameter with its code; the curve in hand may be replaced.
  double FindEndParameter(bool end, CC5Curve** curve, int* code, double* alternative, bool forRecord);

  std::int32_t m_curveRecordIndex;
  int m_index = -1;
};

// One segment class per curve record type: type id 1000 + that type.
template <int CurveType, int Edge>
class CATV5_API CC5CurveSegmentOn : public CC5CurveSegment {
public:
  using CC5CurveSegment::CC5CurveSegment;
  int GetType() const override { return CurveType + 1000; }
  int IsEdgeSegment() const override { return Edge; }
};

using CC5LineSegment = CC5CurveSegmentOn<100, 0>;
using CC5ArcSegment = CC5CurveSegmentOn<101, 0>;
using CC5EllipseSegment = CC5CurveSegmentOn<102, 0>;
using CC5SpiralSegment = CC5CurveSegmentOn<105, 0>;
using CC5HelixSegment = CC5CurveSegmentOn<106, 0>;
using CC5ProcCurveSegment = CC5CurveSegmentOn<110, 0>;
using CC5PolynomialCurveSegment = CC5CurveSegmentOn<120, 0>;
using CC5BSplineCurveSegment = CC5CurveSegmentOn<130, 0>;
using CC5EdgeLineSegment = CC5CurveSegmentOn<150, 1>;
using CC5EdgeArcSegment = CC5CurveSegmentOn<151, 1>;
using CC5EdgeEllipseSegment = CC5CurveSegmentOn<152, 1>;
using CC5EdgeParabolaSegment = CC5CurveSegmentOn<153, 1>;
using CC5EdgeHyperbolaSegment = CC5CurveSegmentOn<154, 1>;
using CC5EdgeEquCurveSegment = CC5CurveSegmentOn<155, 1>;
using CC5EdgePolynomialCurveSegment = CC5CurveSegmentOn<160, 1>;

// Clamps the range into the curve's bounds before the common normalisation.
class CATV5_API CC5EdgeBSplineCurveSegment : public CC5CurveSegmentOn<170, 1> {
public:
  using CC5CurveSegmentOn<170, 1>::CC5CurveSegmentOn;
  int NormalizeParameterRange(double* start, double* end) override;
};

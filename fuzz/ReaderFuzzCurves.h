// Queries of the piecewise curve records for the geometry rounds of the
// reader's fuzz entry: every segment, copy, evaluation and box query on one
// record index, whatever its type.
#pragma once

#include <vector>

#include "reader/geomlib/GeomBSplineCurve.h"
#include "reader/geomlib/GeomHermite.h"

namespace catv5::fuzz {

inline void QueryCurves(int i, const V5FileContext* c) {
  double t = 0, local = 0, P[3], D1[3], D2[3], box[4];
  std::vector<double> a, b, w;
  for (int edge = 0; edge < 2; ++edge) {
    const int segments = edge ? CgmGetEdgeBSplineCurveSegmentCount(i, c) : CgmGetBSplineCurveSegmentCount(i, c);
    if (edge) {
      CgmGetEdgeBSplineCurveDegree(i, c);
      CgmGetEdgeBSplineCurveStartParam(i, &t, c);
      CgmGetEdgeBSplineCurveEndParam(i, &t, c);
      CgmLocateEdgeBSplineCurveSegment(i, t + 1, &local, c);
      CgmGetEdgeBSplineCurveParamFromSegment(i, local, segments, c);
      CgmApplyEdgeBSplineCurveIndexOffset(i, 1, c);
      CgmCopyEdgeBSplineCurveKnots(i, &a, c);
      CgmCopyEdgeBSplineCurvePoles(i, &a, c);
      CgmCopyEdgeBSplineCurveWeights(i, &a, c);
      CgmEvalEdgeBSplineCurve(i, t, P, D1, D2, c);
      for (int s = 0; s <= segments + 1 && s < 8; ++s) CgmGetEdgeBSplineCurveSegmentPolynomial(i, s, &a, &b, &w, c);
      CgmGetEdgeBSplineCurveStartParam(i, &local, c);
      if (segments < 64) CgmGetEdgeBSplineCurveBox(i, local, t, &box[0], &box[1], &box[2], &box[3], c);
    } else {
      CgmGetBSplineCurveDegree(i, c);
      CgmGetBSplineCurveStartParam(i, &t, c);
      CgmEvalBSplineCurve(i, t, P, D1, D2, c);
      CgmGetBSplineCurveEndParam(i, &t, c);
      CgmEvalBSplineCurve(i, t + 1, P, D1, D2, c);
      CgmLocateBSplineCurveSegment(i, t + 1, &local, c);
      CgmGetBSplineCurveParamFromSegment(i, local, segments, c);
      CgmApplyBSplineCurveIndexOffset(i, 1, c);
      CgmCopyBSplineCurveKnots(i, &a, c);
      CgmCopyBSplineCurvePoles(i, &a, c);
      CgmCopyBSplineCurveWeights(i, &a, c);
    }
  }
  double coefficients[6];
  const int hermite = CgmGetPolynomialCurveSegmentCount(i, c);
  for (int s = 0; s <= hermite + 1 && s < 8; ++s) {
    CgmGetPolynomialCurveXCoefficients(i, s, coefficients, c);
    CgmGetEdgePolynomialCurveUCoefficients(i, s, coefficients, c);
  }
  CgmGetPolynomialCurveDegree(i, c);
  CgmGetPolynomialCurveStartParam(i, &t, c);
  CgmEvalPolynomialCurve(i, t, P, D1, D2, c);
  CgmGetPolynomialCurveEndParam(i, &t, c);
  CgmEvalPolynomialCurve(i, t + 1, P, D1, D2, c);
  CgmLocatePolynomialCurveSegment(i, t, &local, c);
  CgmGetPolynomialCurveParamFromSegment(i, local, hermite, c);
  CgmApplyPolynomialCurveIndexOffset(i, 1, c);
  const int edge = CgmGetEdgePolynomialCurveSegmentCount(i, c);
  CgmGetEdgePolynomialCurveDegree(i, c);
  CgmGetEdgePolynomialCurveStartParam(i, &local, c);
  CgmGetEdgePolynomialCurveEndParam(i, &t, c);
  CgmLocateEdgePolynomialCurveSegment(i, t + 1, nullptr, c);
  CgmGetEdgePolynomialCurveParamFromSegment(i, 0.5, edge, c);
  CgmApplyEdgePolynomialCurveIndexOffset(i, 1, c);
  if (edge < 64) CgmGetEdgePolynomialCurveBox(i, local, t, &box[0], &box[1], &box[2], &box[3], c);
}

}  // namespace catv5::fuzz

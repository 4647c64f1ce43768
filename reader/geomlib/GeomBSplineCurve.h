// B-spline curves in space (130) and in a surface's (u, v) space (170): the
// decoders expand the stored distinct knots and multiplicities into the full
// knot vector and the evaluation poles the B-spline evaluators take; the
// queries answer segments, knots, copies, evaluation and the (u, v) box.
#pragma once

#include <cstdint>
#include <vector>

#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmGeometryDecoders.h"

struct V5FileContext;

inline constexpr std::int32_t kCgmTypeBSplineCurve = 130;
inline constexpr std::int32_t kCgmTypeEdgeBSplineCurve = 170;

// Decoded structure of both types: the six owned arrays first (distinct
// knots, multiplicities, poles, weights or null, full knots, evaluation
// poles), then the values.
struct CgmBSplineCurveData {
  CgmOwnedArrays<6> Owned;
  std::int32_t Degree;
  std::int32_t Extras[2];
  std::int32_t KnotCount;    // distinct knots n
  std::int32_t IndexOffset;
  std::int16_t Rational;
  std::int32_t PoleCount;    // c = K - degree - 1
  std::uint16_t Values16[2];  // g1, g2
  double Values[4];           // e0 .. e3
  std::uint8_t Flag;
  std::int32_t FullKnotCount;  // K
  int Dimension;               // 3 (130) or 2 (170)

  const double* Knots() const { return static_cast<const double*>(Owned.Arrays[0]); }
  const std::int32_t* Multiplicities() const { return static_cast<const std::int32_t*>(Owned.Arrays[1]); }
  const double* Poles() const { return static_cast<const double*>(Owned.Arrays[2]); }
  const double* Weights() const { return static_cast<const double*>(Owned.Arrays[3]); }
  const double* FullKnots() const { return static_cast<const double*>(Owned.Arrays[4]); }
  const double* EvalPoles() const { return static_cast<const double*>(Owned.Arrays[5]); }
};

// The decoded structure of a record of type 130 or 170, or null.
const CgmBSplineCurveData* CgmGetBSplineCurveData(int index, std::int32_t type, const V5FileContext* context);

// Type 130.
int CgmGetBSplineCurveDegree(int index, const V5FileContext* context);
int CgmGetBSplineCurveSegmentCount(int index, const V5FileContext* context);
int CgmGetBSplineCurveStartParam(int index, double* t, const V5FileContext* context);
int CgmGetBSplineCurveEndParam(int index, double* t, const V5FileContext* context);
double CgmGetBSplineCurveParamFromSegment(int index, double local, int segment, const V5FileContext* context);
int CgmLocateBSplineCurveSegment(int index, double t, double* local, const V5FileContext* context);
int CgmApplyBSplineCurveIndexOffset(int index, int value, const V5FileContext* context);
int CgmGetBSplineCurveKnotCount(int index, const V5FileContext* context);
int CgmGetBSplineCurveKnots(int index, const double** knots, const V5FileContext* context);
int CgmCopyBSplineCurveKnots(int index, std::vector<double>* out, const V5FileContext* context);
int CgmCopyBSplineCurvePoles(int index, std::vector<double>* out, const V5FileContext* context);
int CgmCopyBSplineCurveWeights(int index, std::vector<double>* out, const V5FileContext* context);
int CgmIsBSplineCurveRational(int index, const V5FileContext* context);
int CgmEvalBSplineCurve(int index, double t, double* P, double* D1, double* D2, const V5FileContext* context);

// Type 170: points and derivatives are (u, v) pairs.
int CgmGetEdgeBSplineCurveDegree(int index, const V5FileContext* context);
int CgmGetEdgeBSplineCurveSegmentCount(int index, const V5FileContext* context);
int CgmGetEdgeBSplineCurveStartParam(int index, double* t, const V5FileContext* context);
int CgmGetEdgeBSplineCurveEndParam(int index, double* t, const V5FileContext* context);
double CgmGetEdgeBSplineCurveParamFromSegment(int index, double local, int segment, const V5FileContext* context);
int CgmLocateEdgeBSplineCurveSegment(int index, double t, double* local, const V5FileContext* context);
int CgmApplyEdgeBSplineCurveIndexOffset(int index, int value, const V5FileContext* context);
int CgmGetEdgeBSplineCurveKnotCount(int index, const V5FileContext* context);
int CgmGetEdgeBSplineCurveKnots(int index, const double** knots, const V5FileContext* context);
int CgmCopyEdgeBSplineCurveKnots(int index, std::vector<double>* out, const V5FileContext* context);
int CgmCopyEdgeBSplineCurvePoles(int index, std::vector<double>* out, const V5FileContext* context);
int CgmCopyEdgeBSplineCurveWeights(int index, std::vector<double>* out, const V5FileContext* context);
int CgmIsEdgeBSplineCurveRational(int index, const V5FileContext* context);
// t clamped to the knot vector first.
int CgmEvalEdgeBSplineCurve(int index, double t, double* P, double* D1, double* D2, const V5FileContext* context);
// Segment i (from 1) in powers of the local parameter: degree + 1 coefficients
// of u, of v and (rational) of the weight, homogeneous; w cleared for a plain
// curve. The coefficient count, or 0x80000001.
int CgmGetEdgeBSplineCurveSegmentPolynomial(int index, int segment, std::vector<double>* u, std::vector<double>* v,
                                            std::vector<double>* w, const V5FileContext* context);
// Ranges of u and v over [t1, t2]: 0; -1 wrong type; 0x80000001 when a
// segment cannot be converted or a weight vanishes.
int CgmGetEdgeBSplineCurveBox(int index, double t1, double t2, double* umin, double* umax, double* vmin, double* vmax,
                              const V5FileContext* context);

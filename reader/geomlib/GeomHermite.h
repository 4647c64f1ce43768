// Piecewise Hermite curves in space (120) and in a surface's (u, v) space
// (160): knots, and at each point a value with its first and, optionally,
// second derivative per coordinate; each segment is the cubic or quintic
// Hermite polynomial through its end data.
#pragma once

#include <cstdint>

#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmGeometryDecoders.h"

struct V5FileContext;

inline constexpr std::int32_t kCgmTypePolynomialCurve = 120;
inline constexpr std::int32_t kCgmTypeEdgePolynomialCurve = 160;

// Decoded structure of both types: eleven owned arrays first (knots,
// multiplicities, then per coordinate the values, the first derivatives and
// the second derivatives, null when absent; a (u, v) curve uses the first
// eight: knots, multiplicities, u, v, du, dv, ddu, ddv), then the values.
struct CgmHermiteCurveData {
  CgmOwnedArrays<11> Owned;
  std::int32_t Degree;        // a stored degree below 3 raised to 3
  std::int32_t StoredDegree;
  std::int32_t Extras[2];
  std::int32_t KnotCount;
  std::int32_t IndexOffset;
  std::int16_t PointCount;
  std::uint16_t Extra16;      // type 160 only
  std::int16_t SecondFlag;
  double Start;
  double End;
  int Dimension;              // 3 (120) or 2 (160)
  std::uint8_t Ascending;     // knots never decrease: the segment is found by bisection

  const double* Knots() const { return static_cast<const double*>(Owned.Arrays[0]); }
  const std::int32_t* Multiplicities() const { return static_cast<const std::int32_t*>(Owned.Arrays[1]); }
  // Values (order 0), first (1) or second (2) derivatives of a coordinate, or null.
  const double* Channel(int order, int coordinate) const {
    return static_cast<const double*>(Owned.Arrays[2 + order * Dimension + coordinate]);
  }
};

const CgmHermiteCurveData* CgmGetHermiteCurveData(int index, std::int32_t type, const V5FileContext* context);

// Type 120.
int CgmGetPolynomialCurveDegree(int index, const V5FileContext* context);
int CgmGetPolynomialCurveSegmentCount(int index, const V5FileContext* context);
int CgmGetPolynomialCurveStartParam(int index, double* t, const V5FileContext* context);
int CgmGetPolynomialCurveEndParam(int index, double* t, const V5FileContext* context);
double CgmGetPolynomialCurveParamFromSegment(int index, double local, int segment, const V5FileContext* context);
// Past the last knot: the last segment, local = t - its start knot.
int CgmLocatePolynomialCurveSegment(int index, double t, double* local, const V5FileContext* context);
int CgmApplyPolynomialCurveIndexOffset(int index, int value, const V5FileContext* context);
// degree + 1 coefficients (at most 6) of segment i in powers of t - knot[i-1]:
// 0; -1 wrong type; 0x80000001 for a segment out of range or of zero length.
int CgmGetPolynomialCurveXCoefficients(int index, int segment, double* c, const V5FileContext* context);
int CgmGetPolynomialCurveYCoefficients(int index, int segment, double* c, const V5FileContext* context);
int CgmGetPolynomialCurveZCoefficients(int index, int segment, double* c, const V5FileContext* context);
// 0; -1 wrong type; 0x80000001 when the curve has no segment to evaluate.
int CgmEvalPolynomialCurve(int index, double t, double* P, double* D1, double* D2, const V5FileContext* context);

// Type 160.
int CgmGetEdgePolynomialCurveDegree(int index, const V5FileContext* context);
int CgmGetEdgePolynomialCurveSegmentCount(int index, const V5FileContext* context);
int CgmGetEdgePolynomialCurveStartParam(int index, double* t, const V5FileContext* context);
int CgmGetEdgePolynomialCurveEndParam(int index, double* t, const V5FileContext* context);
double CgmGetEdgePolynomialCurveParamFromSegment(int index, double local, int segment, const V5FileContext* context);
// Past the last knot: the last segment, local = its full length.
int CgmLocateEdgePolynomialCurveSegment(int index, double t, double* local, const V5FileContext* context);
int CgmApplyEdgePolynomialCurveIndexOffset(int index, int value, const V5FileContext* context);
// As the space curve's; also -1 for a degree above 5.
int CgmGetEdgePolynomialCurveUCoefficients(int index, int segment, double* c, const V5FileContext* context);
int CgmGetEdgePolynomialCurveVCoefficients(int index, int segment, double* c, const V5FileContext* context);
// 0; -1 wrong type or degree above 5; 0x80000001 for a segment that cannot be formed.
int CgmGetEdgePolynomialCurveBox(int index, double t1, double t2, double* umin, double* umax, double* vmin,
                                 double* vmax, const V5FileContext* context);

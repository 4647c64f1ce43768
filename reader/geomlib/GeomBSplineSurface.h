// B-spline surfaces (231), plain or rational: the decoder reads every stream
// layout of the record (by level and stream option word), the compressed
// poles (parallelogram prediction with a bit-packed correction) and the coded
// weight rows; the queries answer degrees, segments, limits, knot vectors,
// copies of poles and weights, and evaluation with derivatives.
#pragma once

#include <cstdint>
#include <vector>

#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmGeometryDecoders.h"

struct V5FileContext;

inline constexpr std::int32_t kCgmTypeBSplineSurface = 231;

// One direction of the surface: the header, the distinct knots with their
// multiplicities, the expanded knot vector and the end trim.
struct CgmBSplineSurfaceDirection {
  std::int32_t Degree;
  std::int32_t Reserved[2];
  std::int32_t KnotCount;     // distinct knots
  std::int32_t IndexOffset;
  std::int32_t KnotVectorLength;
  std::int32_t PoleCount;     // knot vector length - degree - 1
  std::uint16_t StartSegment, EndSegment;
  double StartLocal, EndLocal;
  std::int16_t EndTrim;
  std::int16_t RangeCode;
};

// Decoded structure: the nine owned arrays (u knots, u multiplicities, v
// knots, v multiplicities, poles, weights or null, u knot vector, v knot
// vector, extra block or null), then the pole rows (Count = nU rows, each nV
// poles of 3 or 4 doubles), then the values.
struct CgmBSplineSurfaceData {
  CgmSurfaceArrays Owned;
  CgmBSplineSurfaceDirection U, V;
  std::uint16_t RationalKind;  // 0 plain, 100 weights all 1, else rational
  double Auxiliary[4];
  std::uint16_t ExtraKind;

  const double* UKnots() const { return static_cast<const double*>(Owned.Arrays[0]); }
  const std::int32_t* UMultiplicities() const { return static_cast<const std::int32_t*>(Owned.Arrays[1]); }
  const double* VKnots() const { return static_cast<const double*>(Owned.Arrays[2]); }
  const std::int32_t* VMultiplicities() const { return static_cast<const std::int32_t*>(Owned.Arrays[3]); }
  const double* Poles() const { return static_cast<const double*>(Owned.Arrays[4]); }
  const double* Weights() const { return static_cast<const double*>(Owned.Arrays[5]); }
  const double* UKnotVector() const { return static_cast<const double*>(Owned.Arrays[6]); }
  const double* VKnotVector() const { return static_cast<const double*>(Owned.Arrays[7]); }
  const double* const* Rows() const { return reinterpret_cast<const double* const*>(Owned.List); }
  std::int64_t PoleCount() const { return std::int64_t{U.PoleCount} * V.PoleCount; }
};

// The stream option words that select the compressed pole layout.
inline constexpr unsigned kCgmBSplineWordA = 0x75F5;
inline constexpr unsigned kCgmBSplineWordB = 0x77F5;
inline constexpr unsigned kCgmBSplineWordC = 0xF506;
inline constexpr unsigned kCgmBSplineWordD = 0xF508;

const CgmBSplineSurfaceData* CgmGetBSplineSurfaceData(int index, const V5FileContext* context);

int CgmEvalBSplineSurface(int index, double u, double v, double* P, double* Pu, double* Pv, double* Puu, double* Puv,
                          double* Pvv, const V5FileContext* context);
int CgmGetBSplineSurfaceUDegree(int index, const V5FileContext* context);
int CgmGetBSplineSurfaceVDegree(int index, const V5FileContext* context);
int CgmGetBSplineSurfaceUSegmentCount(int index, const V5FileContext* context);
int CgmGetBSplineSurfaceVSegmentCount(int index, const V5FileContext* context);
int CgmGetBSplineSurfaceUMin(int index, double* out, const V5FileContext* context);
int CgmGetBSplineSurfaceUMax(int index, double* out, const V5FileContext* context);
int CgmGetBSplineSurfaceVMin(int index, double* out, const V5FileContext* context);
int CgmGetBSplineSurfaceVMax(int index, double* out, const V5FileContext* context);
// Segment from 1 with the local parameter raised to 0 below the first knot and
// the full last segment at or past the last knot.
int CgmLocateBSplineSurfaceUSegment(int index, double u, double* local, const V5FileContext* context);
int CgmLocateBSplineSurfaceVSegment(int index, double v, double* local, const V5FileContext* context);
double CgmGetBSplineSurfaceUParamFromSegment(int index, double local, int segment, const V5FileContext* context);
double CgmGetBSplineSurfaceVParamFromSegment(int index, double local, int segment, const V5FileContext* context);
int CgmApplyBSplineSurfaceUIndexOffset(int index, int value, const V5FileContext* context);
int CgmApplyBSplineSurfaceVIndexOffset(int index, int value, const V5FileContext* context);
int CgmGetBSplineSurfaceLimits(int index, double* uMin, double* uMax, double* vMin, double* vMax,
                               const V5FileContext* context);
// -1 also when the index offset or the end trim is outside the distinct knots.
int CgmGetBSplineSurfaceUTrimmedRange(int index, double* start, double* end, const V5FileContext* context);
int CgmGetBSplineSurfaceVTrimmedRange(int index, double* start, double* end, const V5FileContext* context);
int CgmGetBSplineSurfaceURangeCode(int index, const V5FileContext* context);
int CgmGetBSplineSurfaceVRangeCode(int index, const V5FileContext* context);
int CgmGetBSplineSurfaceUKnotVector(int index, const double** out, const V5FileContext* context);
int CgmGetBSplineSurfaceVKnotVector(int index, const double** out, const V5FileContext* context);
int CgmCopyBSplineSurfaceUKnotVector(int index, std::vector<double>* out, const V5FileContext* context);
int CgmCopyBSplineSurfaceVKnotVector(int index, std::vector<double>* out, const V5FileContext* context);
int CgmGetBSplineSurfaceUKnotVectorLength(int index, const V5FileContext* context);
int CgmGetBSplineSurfaceVKnotVectorLength(int index, const V5FileContext* context);
int CgmCopyBSplineSurfacePoles(int index, std::vector<double>* out, const V5FileContext* context);
int CgmCopyBSplineSurfaceWeights(int index, std::vector<double>* out, const V5FileContext* context);
int CgmGetBSplineSurfaceRationalKind(int index, const V5FileContext* context);

// The pieces of the compressed pole layout, for the tests and the bench.
// a - b + c in the truncating sum of expanded doubles.
double CgmPredictPoleCoordinate(double a, double b, double c);
// Decodes the B bytes of a compressed pole block (the first row, the first
// column, then the bit stream) into nU nV poles of 3 doubles with the
// context's byte order: true, or false when the block ends too soon.
bool CgmDecodeCompressedPoles(const unsigned char* block, std::size_t size, std::int64_t nU, std::int64_t nV,
                              double* poles, const V5FileContext* context);

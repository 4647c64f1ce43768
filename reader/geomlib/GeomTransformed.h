// Surfaces transformed from an underlying surface: the linear (affine) one,
// type 246, and the non-linear one, type 245, which maps through an affine
// map, a wrap of one coordinate around an axis and a second affine map. Their
// decoders, bounds as (segment, local parameter) pairs, maps and the
// transforms of points and derivatives.
#pragma once

#include <cstdint>

#include "reader/geomlib/GeomRecords.h"

struct V5FileContext;

inline constexpr CgmRecordType kCgmTypeNonLinTrfSurface = 245;
inline constexpr CgmRecordType kCgmTypeLinTrfSurface = 246;

// The bounds on the underlying surface shared by both types.
struct CgmTrfSurfaceBounds {
  double ULocalStart, VLocalStart, ULocalEnd, VLocalEnd;
  std::int32_t USegmentStart, VSegmentStart, USegmentEnd, VSegmentEnd;
};

// An affine map: a 3 x 3 matrix column after column (0-8), then the translation (9-11).
struct CgmLinTrfSurfaceData {
  CgmTrfSurfaceBounds Bounds;
  double Map[12];
};

// The law coefficients come first so that the release walks them; the first
// coefficient is the wrap factor (0 when the law is empty).
struct CgmNonLinTrfSurfaceData {
  double* Law;  // malloc, LawSize doubles, or null
  CgmTrfSurfaceBounds Bounds;
  double Parameter;
  std::int32_t LawKind;
  std::int32_t LawSize;
  double Factor;
  std::int32_t FirstMapKind;
  double FirstMap[12];
  std::int32_t SecondMapKind;
  double SecondMap[12];
  double Reserved[4];
  std::int32_t CopySegments[4];
};

// 0; -1 for a short payload or no memory (then no structure is left).
int CgmDecodeLinTrfSurface(int index, V5FileContext* context);
int CgmDecodeNonLinTrfSurface(int index, V5FileContext* context);
// The dispatch table's decoder of types 245 and 246.
int CgmDecodeTransformedSurface(int index, V5FileContext* context);

// Bounds: the stored segment and local parameter; 0; -1 for a missing record
// or another type; 0x80000001 when the record carries no structure.
int CgmGetLinTrfSurfaceUMin(int index, std::int32_t* segment, double* local, const V5FileContext* context);
int CgmGetLinTrfSurfaceVMin(int index, std::int32_t* segment, double* local, const V5FileContext* context);
int CgmGetLinTrfSurfaceUMax(int index, std::int32_t* segment, double* local, const V5FileContext* context);
int CgmGetLinTrfSurfaceVMax(int index, std::int32_t* segment, double* local, const V5FileContext* context);
int CgmGetNonLinTrfSurfaceUMin(int index, std::int32_t* segment, double* local, const V5FileContext* context);
int CgmGetNonLinTrfSurfaceVMin(int index, std::int32_t* segment, double* local, const V5FileContext* context);
int CgmGetNonLinTrfSurfaceUMax(int index, std::int32_t* segment, double* local, const V5FileContext* context);
int CgmGetNonLinTrfSurfaceVMax(int index, std::int32_t* segment, double* local, const V5FileContext* context);

// These answer 0 on every way out and write nothing on another type (or
// without a structure).
int CgmCopyLinTrfSurfaceTransform(int index, double out[12], const V5FileContext* context);
int CgmGetNonLinTrfSurfaceParameter(int index, double* out, const V5FileContext* context);
int CgmGetNonLinTrfSurfaceFactor(int index, double* out, const V5FileContext* context);
int CgmGetNonLinTrfSurfaceLawKind(int index, std::int32_t* out, const V5FileContext* context);
int CgmCopyNonLinTrfSurfaceFirstMap(int index, double out[12], const V5FileContext* context);
int CgmCopyNonLinTrfSurfaceSecondMap(int index, double out[12], const V5FileContext* context);

// Transforms: 0, and nothing written for a missing record, another type or no structure.
// Type 246: points map to M p + t, derivatives to M d.
int CgmTransformLinTrfPoint(int index, const double p[3], double out[3], const V5FileContext* context);
int CgmTransformLinTrfFirstDerivative(int index, const double d[3], double out[3], const V5FileContext* context);
int CgmTransformLinTrfSecondDerivative(int index, const double d[3], double out[3], const V5FileContext* context);
// Type 245: f(p) = B(r) with q = A(p), w = k q.y and r = (q.x cos w, q.x sin w, q.z).
int CgmTransformNonLinTrfPoint(int index, const double p[3], double out[3], const V5FileContext* context);
int CgmTransformNonLinTrfFirstDerivative(int index, const double p[3], const double d[3], double out[3],
                                         const V5FileContext* context);
int CgmTransformNonLinTrfSecondDerivative(int index, const double p[3], const double d[3], const double dd[3],
                                          double out[3], const V5FileContext* context);
int CgmTransformNonLinTrfMixedDerivative(int index, const double p[3], const double du[3], const double dv[3],
                                         const double duv[3], double out[3], const V5FileContext* context);

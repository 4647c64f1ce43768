// Procedural curves (type 110): an offset of the base curve (the record's
// child) along a direction computed at each point (kinds 1 and 2) or its image
// under an affine map (kind 3). The decoder, the getters, the offset direction
// and the point transform.
#pragma once

#include <cstdint>

#include "reader/geomlib/GeomRecords.h"

struct V5FileContext;

inline constexpr CgmRecordType kCgmTypeProcCurve = 110;

// Kind data: kind 1 the distance and the axis (and two more doubles when
// stored), kind 2 the distance, axis, centre C, X, Y, revolution axis W (and
// two more), kind 3 a 3 x 3 matrix by columns and a translation, other kinds
// 4 doubles. The array comes first so that the release walks it.
struct CgmProcCurveData {
  double* KindData;  // malloc, KindDataSize doubles (unread ones 0)
  double Start, End;
  std::int32_t Kind;
  std::int32_t KindDataSize;
};

// 0; -1 for a short payload or no memory (then no structure is left).
int CgmDecodeProcCurve(int index, V5FileContext* context);

// Getters: 0; -1 for a missing record or another type; 0x80000001 when the
// record carries no structure.
int CgmGetProcCurveStartParam(int index, double* t, const V5FileContext* context);
int CgmGetProcCurveEndParam(int index, double* t, const V5FileContext* context);
// The kind; -1 for a missing record or another type.
int CgmGetProcCurveKind(int index, const V5FileContext* context);
// Write 0 first, then the distance or the axis for kinds other than 3; -1 for kind 3.
int CgmGetProcCurveDistance(int index, double* d, const V5FileContext* context);
int CgmGetProcCurveAxis(int index, double axis[3], const V5FileContext* context);
// Kind 3: q = M p + T; 0. -1 for other kinds.
int CgmTransformProcCurvePoint(int index, const double p[3], double q[3], const V5FileContext* context);
// The unit offset direction at base point P with tangent T: 0, 1 (opposite to
// the revolution's direction) or 2 (opposite, frame left-handed, reversed);
// -1 for kind 3.
int CgmGetProcCurveOffsetDirection(int index, const double P[3], const double T[3], double N[3],
                                   const V5FileContext* context);

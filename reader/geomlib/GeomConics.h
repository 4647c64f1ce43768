// Parabolas (type 153) and hyperbolas (type 154) in the (u, v) space of a
// support surface: their decoders, values, limits and the converters between
// the stored parameter and the curve's own.
#pragma once

#include "reader/geomlib/GeomRecords.h"

struct V5FileContext;

inline constexpr CgmRecordType kCgmTypeEdgeParabola = 153;
inline constexpr CgmRecordType kCgmTypeEdgeHyperbola = 154;

struct CgmEdgeParabolaData {
  double Origin[2], XAxis[2], YAxis[2];
  double FocalParam, StoredStart, StoredEnd;
};

struct CgmEdgeHyperbolaData {
  double Centre[2], XAxis[2], YAxis[2];
  double XRadius, YRadius, StoredStart, StoredEnd;
};

// 0; -1 for a short payload.
int CgmDecodeEdgeParabola(int index, V5FileContext* context);
int CgmDecodeEdgeHyperbola(int index, V5FileContext* context);
// The dispatch table's decoder of types 153 and 154.
int CgmDecodeEdgeParabolaOrHyperbola(int index, V5FileContext* context);

// Getters: 0; -1 for a missing record or another type; 0x80000001 when the
// record carries no structure. The converters ignore the flag and give 0.0
// on another type.
int CgmGetEdgeParabolaOrigin(int index, double out[2], const V5FileContext* context);
int CgmGetEdgeParabolaXAxis(int index, double out[2], const V5FileContext* context);
int CgmGetEdgeParabolaYAxis(int index, double out[2], const V5FileContext* context);
int CgmGetEdgeParabolaFocalParam(int index, double* p, const V5FileContext* context);
double CgmScaleEdgeParabolaParam(int index, double t, int flag, const V5FileContext* context);
double CgmUnscaleEdgeParabolaParam(int index, double s, int flag, const V5FileContext* context);
int CgmGetEdgeParabolaStartParam(int index, double* t, const V5FileContext* context);
int CgmGetEdgeParabolaEndParam(int index, double* t, const V5FileContext* context);

// 0 on every way out: on another type (or without a structure) it writes nothing.
int CgmGetEdgeHyperbolaCentre(int index, double out[2], const V5FileContext* context);
int CgmGetEdgeHyperbolaXAxis(int index, double out[2], const V5FileContext* context);
int CgmGetEdgeHyperbolaYAxis(int index, double out[2], const V5FileContext* context);
int CgmGetEdgeHyperbolaXRadius(int index, double* a, const V5FileContext* context);
int CgmGetEdgeHyperbolaYRadius(int index, double* b, const V5FileContext* context);
double CgmScaleEdgeHyperbolaParam(int index, double t, int flag, const V5FileContext* context);
double CgmUnscaleEdgeHyperbolaParam(int index, double s, int flag, const V5FileContext* context);
int CgmGetEdgeHyperbolaStartParam(int index, double* t, const V5FileContext* context);
int CgmGetEdgeHyperbolaEndParam(int index, double* t, const V5FileContext* context);

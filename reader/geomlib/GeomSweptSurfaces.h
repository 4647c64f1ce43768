// Extruded surfaces (210), surfaces of revolution (211), offset surfaces
// (214) and procedural offset surfaces (215): decoders, values, the u and v
// converters and the limit getters that follow the sign of the u factor.
#pragma once

#include <cstdint>

#include "reader/geomlib/GeomRecords.h"

struct V5FileContext;

inline constexpr CgmRecordType kCgmTypeExtrude = 210;
inline constexpr CgmRecordType kCgmTypeRevolve = 211;
inline constexpr CgmRecordType kCgmTypeOffsetSurface = 214;
inline constexpr CgmRecordType kCgmTypeProcOffsetSurface = 215;

struct CgmExtrudeData {
  double Direction[3];
  double VMin, VMax;
  double A, B;    // u factor and offset
  double E1, E2;  // stored u limits
  std::int32_t M1, M2;
};

struct CgmRevolveData {
  double Origin[3], XAxis[3], YAxis[3], ZAxis[3];
  double S1, S2;  // stored v limits
  double E1, E2;  // stored u limits
  std::int32_t M1, M2;
  double P, Q, Ku, Uo;
  std::int32_t KeptInt;
  double KeptDouble;
};

struct CgmOffsetSurfaceData {
  double Distance;
  std::int16_t Kept;
  double Limits[4];
};

struct CgmProcOffsetSurfaceData {
  double Distance, UMin, VMin, UMax, VMax;
};

int CgmDecodeExtrude(int index, V5FileContext* context);
int CgmDecodeRevolve(int index, V5FileContext* context);
int CgmDecodeOffsetSurface(int index, V5FileContext* context);
int CgmDecodeProcOffsetSurface(int index, V5FileContext* context);
// The dispatch table's decoders of types 210-211 and 214-215.
int CgmDecodeSweptSurface(int index, V5FileContext* context);
int CgmDecodeOffsetSurfaces(int index, V5FileContext* context);

int CgmGetExtrudeDirection(int index, double out[3], const V5FileContext* context);
int CgmGetExtrudeVMin(int index, double* out, const V5FileContext* context);
int CgmGetExtrudeVMax(int index, double* out, const V5FileContext* context);
double CgmScaleExtrudeU(int index, double u, int flag, const V5FileContext* context);
double CgmUnscaleExtrudeU(int index, double s, int flag, const V5FileContext* context);
// The limit and its integer, swapped for a negative u factor; 0 and nothing written on another type.
int CgmGetExtrudeUMin(int index, double* out, const V5FileContext* context);
int CgmGetExtrudeUMax(int index, double* out, const V5FileContext* context);
// 1 unless the u factor is at least 0 (a factor that is not a number counts as reversed).
int CgmIsExtrudeReversed(int index, const V5FileContext* context);

int CgmGetRevolveOrigin(int index, double out[3], const V5FileContext* context);
int CgmGetRevolveXAxis(int index, double out[3], const V5FileContext* context);
int CgmGetRevolveYAxis(int index, double out[3], const V5FileContext* context);
int CgmGetRevolveZAxis(int index, double out[3], const V5FileContext* context);
double CgmGetRevolveVMin(int index, const V5FileContext* context);
double CgmGetRevolveVMax(int index, const V5FileContext* context);
double CgmGetRevolveVScale(int index, const V5FileContext* context);  // -1.0 on another type
double CgmScaleRevolveU(int index, double u, int flag, const V5FileContext* context);
double CgmUnscaleRevolveU(int index, double s, int flag, const V5FileContext* context);
double CgmScaleRevolveV(int index, double v, int flag, const V5FileContext* context);
double CgmUnscaleRevolveV(int index, double s, int flag, const V5FileContext* context);
int CgmGetRevolveUMin(int index, double* out, const V5FileContext* context);
int CgmGetRevolveUMax(int index, double* out, const V5FileContext* context);
int CgmIsRevolveReversed(int index, const V5FileContext* context);

// 0 on every way out: on another type they write nothing.
int CgmGetOffsetSurfaceDistance(int index, double* out, const V5FileContext* context);
int CgmGetOffsetSurfaceFirstLimit(int index, double* out, const V5FileContext* context);
int CgmGetOffsetSurfaceSecondLimit(int index, double* out, const V5FileContext* context);
int CgmGetOffsetSurfaceThirdLimit(int index, double* out, const V5FileContext* context);
int CgmGetOffsetSurfaceFourthLimit(int index, double* out, const V5FileContext* context);
// The record's second child and its type; -1 when there is none.
int CgmGetOffsetSurfaceBase(int index, const V5FileContext* context);
int CgmGetOffsetSurfaceBaseType(int index, const V5FileContext* context);

int CgmGetProcOffsetSurfaceDistance(int index, double* out, const V5FileContext* context);
int CgmGetProcOffsetSurfaceUMin(int index, double* out, const V5FileContext* context);
int CgmGetProcOffsetSurfaceVMin(int index, double* out, const V5FileContext* context);
int CgmGetProcOffsetSurfaceUMax(int index, double* out, const V5FileContext* context);
int CgmGetProcOffsetSurfaceVMax(int index, double* out, const V5FileContext* context);

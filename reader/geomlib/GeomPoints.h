// Free points (type 10) and points on a surface (type 12): decoders and getters.
#pragma once

#include "reader/geomlib/GeomRecords.h"

struct V5FileContext;

inline constexpr CgmRecordType kCgmTypePoint = 10;
inline constexpr CgmRecordType kCgmTypePointOnSurface = 12;

struct CgmPointData {
  double Xyz[3];
};

struct CgmPointOnSurfaceData {
  double U, V;
};

int CgmDecodePoint(int index, V5FileContext* context);
int CgmDecodePointOnSurface(int index, V5FileContext* context);

// 0, or -1 for a missing record, another type or no structure.
int CgmGetPointCoordinates(int index, double out[3], const V5FileContext* context);
int CgmGetPointOnSurfaceParams(int index, double* u, double* v, const V5FileContext* context);

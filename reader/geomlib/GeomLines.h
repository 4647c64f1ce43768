// Lines, circle arcs and ellipses in space (types 100-102) and in the (u, v)
// space of a support surface (edge forms, types 150-152): their decoders,
// values, limits and parameter converters.
#pragma once

#include <cstdint>

#include "reader/file/CgmGeometryDecoders.h"
#include "reader/geomlib/GeomRecords.h"

struct V5FileContext;

inline constexpr CgmRecordType kCgmTypeLine = 100;
inline constexpr CgmRecordType kCgmTypeArc = 101;
inline constexpr CgmRecordType kCgmTypeEllipse = 102;
inline constexpr CgmRecordType kCgmTypeEdgeLine = 150;
inline constexpr CgmRecordType kCgmTypeEdgeArc = 151;
inline constexpr CgmRecordType kCgmTypeEdgeEllipse = 152;

struct CgmLineData {
  double Origin[3], Direction[3];
  double Scale, Start, End;
};

struct CgmArcData {
  double Centre[3], XAxis[3], YAxis[3];
  double Radius, StoredStart, StoredEnd, Factor;
};

struct CgmEllipseData {
  double Centre[3], XAxis[3], YAxis[3];
  double XRadius, YRadius, StoredStart, StoredEnd, Factor;
};

struct CgmEdgeLineData {
  double Uo, Vo;
  unsigned char Raw[8];  // copied unconverted from the old long form
  double Du, Dv, Start, End, Scale;
};

struct CgmEdgeArcData {
  double Centre[2];
  std::int32_t Flags[2];
  double Radius, StoredStart, StoredEnd, Factor;
};

struct CgmEdgeEllipseData {
  double Centre[2];
  std::int32_t Flags[2];
  double FirstRadius, SecondRadius, AxisAngle, StoredStart, StoredEnd, Factor;
};

// The decoders of each type are named with the dispatch table's ones in
// CgmGeometryDecoders.h; the dispatch table's decoders of types 100-102 and 150-152:
int CgmDecodeSpaceConic(int index, V5FileContext* context);
int CgmDecodeEdgeConic(int index, V5FileContext* context);

// Getters: 0, or -1 for a missing record, another type or no structure.
int CgmGetLineOrigin(int index, double out[3], const V5FileContext* context);
int CgmGetLineDirection(int index, double out[3], const V5FileContext* context);  // s D
int CgmGetLineStartParam(int index, double* out, const V5FileContext* context);
int CgmGetLineEndParam(int index, double* out, const V5FileContext* context);

int CgmGetArcCentre(int index, double out[3], const V5FileContext* context);
int CgmGetArcXAxis(int index, double out[3], const V5FileContext* context);
int CgmGetArcYAxis(int index, double out[3], const V5FileContext* context);
int CgmGetArcRadius(int index, double* out, const V5FileContext* context);
int CgmGetArcStartParam(int index, double* out, const V5FileContext* context);
int CgmGetArcEndParam(int index, double* out, const V5FileContext* context);
// The converters ignore the flag; -1e38 on another type.
double CgmScaleArcParam(int index, double t, int flag, const V5FileContext* context);
double CgmUnscaleArcParam(int index, double s, int flag, const V5FileContext* context);

int CgmGetEllipseCentre(int index, double out[3], const V5FileContext* context);
int CgmGetEllipseXAxis(int index, double out[3], const V5FileContext* context);
int CgmGetEllipseYAxis(int index, double out[3], const V5FileContext* context);
int CgmGetEllipseXRadius(int index, double* out, const V5FileContext* context);
int CgmGetEllipseYRadius(int index, double* out, const V5FileContext* context);
int CgmGetEllipseStartParam(int index, double* out, const V5FileContext* context);
int CgmGetEllipseEndParam(int index, double* out, const V5FileContext* context);
// 0.0 on another type.
double CgmScaleEllipseParam(int index, double t, int flag, const V5FileContext* context);
double CgmUnscaleEllipseParam(int index, double s, int flag, const V5FileContext* context);

int CgmGetEdgeLineOrigin(int index, double out[2], const V5FileContext* context);
int CgmGetEdgeLineDirection(int index, double out[2], const V5FileContext* context);  // (du s, dv s)
int CgmGetEdgeLineStartParam(int index, double* out, const V5FileContext* context);
int CgmGetEdgeLineEndParam(int index, double* out, const V5FileContext* context);

int CgmGetEdgeArcCentre(int index, double out[2], const V5FileContext* context);
int CgmGetEdgeArcRadius(int index, double* out, const V5FileContext* context);
int CgmGetEdgeArcFlags(int index, std::int32_t out[2], const V5FileContext* context);
int CgmGetEdgeArcStartParam(int index, double* out, const V5FileContext* context);
int CgmGetEdgeArcEndParam(int index, double* out, const V5FileContext* context);
// -1e38 on another type.
double CgmScaleEdgeArcParam(int index, double t, int flag, const V5FileContext* context);
double CgmUnscaleEdgeArcParam(int index, double s, int flag, const V5FileContext* context);

int CgmGetEdgeEllipseCentre(int index, double out[2], const V5FileContext* context);
int CgmGetEdgeEllipseFirstRadius(int index, double* out, const V5FileContext* context);
int CgmGetEdgeEllipseSecondRadius(int index, double* out, const V5FileContext* context);
int CgmGetEdgeEllipseAxisAngle(int index, double* out, const V5FileContext* context);
// 0 on every way out: on another type it writes nothing.
int CgmGetEdgeEllipseFlags(int index, std::int32_t out[2], const V5FileContext* context);
int CgmGetEdgeEllipseStartParam(int index, double* out, const V5FileContext* context);
int CgmGetEdgeEllipseEndParam(int index, double* out, const V5FileContext* context);
// 0.0 on another type.
double CgmScaleEdgeEllipseParam(int index, double t, int flag, const V5FileContext* context);
double CgmUnscaleEdgeEllipseParam(int index, double s, int flag, const V5FileContext* context);

// Ruled surfaces (243): two rails, each a piecewise quintic given at every
// knot by its point and first and second derivatives; at a rail parameter u
// the surface is the segment from the first rail's point to the second's, run
// through by v from the ruling start to the ruling end.
#pragma once

#include <cstdint>
#include <vector>

#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmGeometryDecoders.h"
#include "reader/geomlib/GeomFillets.h"

struct V5FileContext;

inline constexpr std::int32_t kCgmTypeRuleSurface = 243;

struct CgmRuleSurfaceData {
  // knots, multiplicities, 6 values, 6 first and 6 second derivatives.
  CgmOwnedArrays<20> Owned;
  CgmChannelHeader Head;
  double ReservedDoubles[2];
  double VMin, VMax;
  double RulingStart, RulingEnd;

  const double* Knots() const { return static_cast<const double*>(Owned.Arrays[0]); }
};

int CgmDecodeRuleSurface(int index, V5FileContext* context);
const CgmRuleSurfaceData* CgmGetRuleSurfaceData(int index, const V5FileContext* context);
// 0; -1 wrong type; 0x80000001 for equal ruling bounds or a result that is not a number.
int CgmEvalRuleSurface(int index, double u, double v, double* P, double* Pu, double* Pv, double* Puu, double* Puv,
                       double* Pvv, const V5FileContext* context);
int CgmGetRuleSurfaceUMin(int index, double* out, const V5FileContext* context);
int CgmGetRuleSurfaceUMax(int index, double* out, const V5FileContext* context);
int CgmGetRuleSurfaceVMin(int index, double* out, const V5FileContext* context);
int CgmGetRuleSurfaceVMax(int index, double* out, const V5FileContext* context);
int CgmGetRuleSurfaceRulingStart(int index, double* out, const V5FileContext* context);
int CgmGetRuleSurfaceRulingEnd(int index, double* out, const V5FileContext* context);
int CgmGetRuleSurfaceSegmentCount(int index, const V5FileContext* context);
int CgmLocateRuleSurfaceSegment(int index, double u, double* local, const V5FileContext* context);
double CgmGetRuleSurfaceParamFromSegment(int index, double local, int segment, const V5FileContext* context);
int CgmApplyRuleSurfaceIndexOffset(int index, int value, const V5FileContext* context);
int CgmGetRuleSurfaceKnotVectorLength(int index, const V5FileContext* context);
int CgmCopyRuleSurfaceKnotVector(int index, std::vector<double>* out, const V5FileContext* context);
// Segment i from 1 to N - 1; -1 also for a segment outside.
int CgmGetRuleSurfaceRail1Coefficients(int index, int segment, double x[6], double y[6], double z[6],
                                       const V5FileContext* context);
int CgmGetRuleSurfaceRail2Coefficients(int index, int segment, double x[6], double y[6], double z[6],
                                       const V5FileContext* context);

// Spirals (type 105) and helices (type 106): the analytic helix (no
// children), the helix driven by three polynomial laws (radius, height and
// angle) and the spiral driven by a radius law and an angle law, with their
// evaluation, ranges and derived values.
#pragma once

#include <cstdint>

#include "reader/geomlib/GeomRecords.h"

struct V5FileContext;

// d0-d2 origin, d3-d5 axis, d6-d8 the start point of an analytic helix or the
// reference direction, d9-d11 pitch, start and end parameter of an analytic
// helix or the spiral's scales, d12 the analytic helix's radial rise per turn;
// E the spiral's scaled parameter interval (records with children only).
struct CgmSpiralHelixData {
  std::int32_t Lead;
  double D[13];
  std::int32_t Sense;
  std::int32_t HasInterval;
  double E[2];
};

int CgmDecodeSpiralHelix(int index, V5FileContext* context);
const CgmSpiralHelixData* CgmGetSpiralHelixData(int index, const V5FileContext* context);

// Helix queries: 0, or -1 (nothing written) for a missing record, a record of
// the wrong kind, a start point on the axis, a zero parameter interval or a
// law that cannot be evaluated. Null outputs are not computed.
int CgmEvalHelix(int index, double t, double* P, double* D1, double* D2, const V5FileContext* context);
int CgmGetHelixStartParam(int index, double* out, const V5FileContext* context);
int CgmGetHelixEndParam(int index, double* out, const V5FileContext* context);
int CgmGetHelixAxis(int index, double origin[3], double direction[3], const V5FileContext* context);
int CgmGetHelixSense(int index, std::int32_t* out, const V5FileContext* context);
int CgmGetHelixStartPoint(int index, double out[3], const V5FileContext* context);
int CgmGetHelixPitch(int index, double* out, const V5FileContext* context);
int CgmGetHelixEndPitch(int index, double* out, const V5FileContext* context);
int CgmGetHelixTaperAngle(int index, double* out, const V5FileContext* context);
int CgmGetHelixStartAngle(int index, double* out, const V5FileContext* context);
int CgmGetHelixEndAngle(int index, double* out, const V5FileContext* context);
int CgmGetHelixEndHeight(int index, double* out, const V5FileContext* context);
int CgmGetHelixEndTurns(int index, double* out, const V5FileContext* context);
int CgmEvalHelixHeight(int index, double t, double* h, double* h1, double* h2, const V5FileContext* context);
int CgmEvalHelixRadius(int index, double t, double* r, double* r1, double* r2, const V5FileContext* context);
int CgmEvalHelixAngle(int index, double t, double* a, double* a1, double* a2, const V5FileContext* context);

// Spiral queries: 0, or -1 (nothing written) as for the helix.
int CgmEvalSpiral(int index, double theta, double* P, double* D1, double* D2, const V5FileContext* context);
int CgmGetSpiralOrigin(int index, double out[3], const V5FileContext* context);     // 105 and 106
int CgmGetSpiralAxis(int index, double out[3], const V5FileContext* context);       // 105 and 106
int CgmGetSpiralReference(int index, double out[3], const V5FileContext* context);  // 105 and 106
int CgmGetSpiralSense(int index, std::int32_t* out, const V5FileContext* context);  // 105 and 106
int CgmGetSpiralScales(int index, double* sx, double* sy, double* sz, const V5FileContext* context);
int CgmGetSpiralStartAngle(int index, double* out, const V5FileContext* context);
int CgmGetSpiralEndAngle(int index, double* out, const V5FileContext* context);
int CgmGetSpiralStartRadius(int index, double* out, const V5FileContext* context);
int CgmGetSpiralEndRadius(int index, double* out, const V5FileContext* context);
// The angle to the scaled parameter (flag 0) or an angle length to a scaled
// length (flag set), and back: 0.0 for another type or a spiral without its
// laws; -1.0 for a zero angle or parameter interval.
double CgmScaleSpiralParam(int index, double theta, int flag, const V5FileContext* context);
double CgmUnscaleSpiralParam(int index, double s, int flag, const V5FileContext* context);
// 1 for a spiral with its radius and angle laws (type 105, at least three
// children, children 0 and 2 of type 301), else 0.
int CgmCheckSpiralLimits(int index, const V5FileContext* context);

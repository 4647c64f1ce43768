// The fuzz rounds of the B-spline surface, fillet, ruled, draft, chamfer and
// spec surface records and of the equation curves: every query and
// evaluation on a record, and one record of these types whose type, level,
// byte order, stream option word and payload come from the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/ReaderFuzzOneRecord.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomBSplineSurface.h"
#include "reader/geomlib/GeomEquationCurves.h"
#include "reader/geomlib/GeomFillets.h"
#include "reader/geomlib/GeomRuled.h"
#include "reader/geomlib/GeomSpecSurfaces.h"

namespace catv5::fuzz {

inline void QuerySurfaces(int i, const V5FileContext* c) {
  // Records of other types answer every one of these as a wrong type: only
  // the first query is asked of them.
  const CgmRecord* record = CgmGetRecord(i, c);
  const CgmRecordType type = record != nullptr ? record->Type : -1;
  if (type != 155 && type != 216 && type != 231 && (type < 241 || type > 244) && type != 251) {
    double none[3];
    CgmEvalBSplineSurface(i, 0, 0, none, none, none, none, none, none, c);
    return;
  }
  double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3], a = 0, b = 0, e = 0, f = 0;
  std::vector<double> out;
  const double* own = nullptr;
  double x[6], y[6], z[6];
  const double params[] = {-1.0, 0.0, 0.25, 0.5, 1.0, 3.0};
  // B-spline surface.
  CgmGetBSplineSurfaceLimits(i, &a, &b, &e, &f, c);
  for (double u : params) {
    for (double v : params) CgmEvalBSplineSurface(i, u, v, P, Pu, Pv, Puu, Puv, Pvv, c);
    CgmLocateBSplineSurfaceUSegment(i, u, &a, c);
    CgmLocateBSplineSurfaceVSegment(i, u, &a, c);
  }
  for (int s = -1; s < 4; ++s) {
    CgmGetBSplineSurfaceUParamFromSegment(i, 0.5, s, c);
    CgmGetBSplineSurfaceVParamFromSegment(i, 0.5, s, c);
  }
  CgmGetBSplineSurfaceUTrimmedRange(i, &a, &b, c);
  CgmGetBSplineSurfaceVTrimmedRange(i, &a, &b, c);
  CgmGetBSplineSurfaceUKnotVector(i, &own, c);
  CgmCopyBSplineSurfaceVKnotVector(i, &out, c);
  CgmCopyBSplineSurfacePoles(i, &out, c);
  CgmCopyBSplineSurfaceWeights(i, &out, c);
  CgmGetBSplineSurfaceUMin(i, &a, c);
  CgmGetBSplineSurfaceVMax(i, &a, c);
  // Fillets and ruled surfaces.
  for (double u : params) {
    for (double v : params) {
      CgmEvalFilletCR(i, u, v, P, Pu, Pv, Puu, Puv, Pvv, c);
      CgmEvalRuleSurface(i, u, v, P, Pu, Pv, Puu, Puv, Pvv, c);
    }
    CgmClassifyFilletCRSection(i, u, 1e-3, c);
    CgmLocateFilletCRSegment(i, u, &a, c);
    CgmLocateRuleSurfaceSegment(i, u, &a, c);
  }
  for (int s = -1; s < 4; ++s) {
    CgmGetFilletCRAngleCoefficients(i, s, x, c);
    CgmGetFilletCRStartCoefficients(i, s, x, y, z, c);
    CgmGetRuleSurfaceRail2Coefficients(i, s, x, y, z, c);
    CgmGetFilletCRParamFromSegment(i, 0.5, s, c);
  }
  CgmCopyFilletCRKnotVector(i, &out, c);
  CgmCopyRuleSurfaceKnotVector(i, &out, c);
  CgmGetFilletValue(i, &a, c);
  CgmGetFilletCRUMax(i, &a, c);
  CgmGetRuleSurfaceRulingEnd(i, &a, c);
  // Equation curves.
  for (double t : params) CgmEvalEdgeEquCurve(i, t, P, Pu, Pv, c);
  CgmGetEdgeEquCurveBox(i, -2.0, 7.0, &a, &b, &e, &f, c);
  CgmGetEdgeEquCurveBox(i, 0.0, 1e6, &a, &b, &e, &f, c);
  CgmGetEdgeEquCurveParamRange(i, &a, &b, c);
  const CgmEdgeEquCurveData* d = CgmGetEdgeEquCurveData(i, c);
  if (d != nullptr) {
    for (int k = 0; k < 2; ++k) CgmEquExtrema(d->Trees.Kinds[k], d->Trees.Trees[k], -5.0, 5.0, &out);
  }
}

// Input: a type selector, the level, the swap flag, a word selector, then the payload.
inline void SurfaceRecordRound(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  static const CgmRecordType types[] = {155, 216, 231, 241, 242, 243, 244, 251};
  static const unsigned words[] = {0, 0x75F5, 0x77F5, 0xF506, 0xF508};
  const CgmRecordType type = types[data[0] % 8];
  V5FileContext context;
  V5FileInitContext(&context, 0);
  context.CgmLevel = data[1] % 31;
  context.SwapBytes = data[2] & 1;
  context.ModellerVersion = static_cast<std::uint16_t>(words[data[3] % 5]);
  if (!SetOneRecord(&context, type, data + 4, size - 4, 1)) return;
  const CgmDecoder decode = CgmFindDispatchRow(type)->Decode;
  if (decode != nullptr) decode(0, &context);
  QuerySurfaces(0, &context);
  V5FileFreeContext(&context);
}

}  // namespace catv5::fuzz

// The getters, converters, offset direction and transforms of the procedural
// curves, the parabolas and hyperbolas in (u, v) and the transformed
// surfaces, asked of one record index.
#pragma once

#include <cstdint>

#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomConics.h"
#include "reader/geomlib/GeomProcedural.h"
#include "reader/geomlib/GeomTransformed.h"

namespace catv5::fuzz {

// Called by QueryRecord for every index it is given, whatever the record's type. v and m are
// reused as outputs from call to call, so their sizes must fit the largest result written to them:
// three values for a vector, twelve for a transform or map.
inline void QueryGeomTransforms(int i, const V5FileContext* c) {
  double x = 0, uv[2], v[3], m[12];
  // Fixed inputs for the point and derivative calls. No component is zero, so each column of a
  // linear map contributes to the result.
  const double p[3] = {1.0, -2.0, 0.5}, d[3] = {0.25, 1.0, -1.0}, dd[3] = {-0.5, 0.125, 2.0};
  CgmGetProcCurveStartParam(i, &x, c);
  CgmGetProcCurveEndParam(i, &x, c);
  CgmGetProcCurveKind(i, c);
  CgmGetProcCurveDistance(i, &x, c);
  CgmGetProcCurveAxis(i, v, c);
  CgmTransformProcCurvePoint(i, p, v, c);
  CgmGetProcCurveOffsetDirection(i, p, d, v, c);
  CgmGetEdgeParabolaOrigin(i, uv, c);
  CgmGetEdgeParabolaFocalParam(i, &x, c);
  CgmGetEdgeParabolaStartParam(i, &x, c);
  CgmGetEdgeParabolaEndParam(i, &x, c);
  CgmGetEdgeHyperbolaCentre(i, uv, c);
  CgmGetEdgeHyperbolaXRadius(i, &x, c);
  CgmGetEdgeHyperbolaStartParam(i, &x, c);
  CgmGetEdgeHyperbolaEndParam(i, &x, c);
  using Conv = double (*)(int, double, int, const V5FileContext*);
  const Conv converters[] = {CgmScaleEdgeParabolaParam, CgmUnscaleEdgeParabolaParam, CgmScaleEdgeHyperbolaParam,
                             CgmUnscaleEdgeHyperbolaParam};
  for (Conv f : converters) f(i, 1.5, 0, c);
  std::int32_t segment = 0, kind = 0;
  CgmGetLinTrfSurfaceUMin(i, &segment, &x, c);
  CgmGetLinTrfSurfaceVMax(i, &segment, &x, c);
  CgmCopyLinTrfSurfaceTransform(i, m, c);
  CgmTransformLinTrfPoint(i, p, v, c);
  // A linear map carries a second derivative over without the point or the first derivative, so
  // one input vector is enough here.
  CgmTransformLinTrfSecondDerivative(i, d, v, c);
  CgmGetNonLinTrfSurfaceVMin(i, &segment, &x, c);
  CgmGetNonLinTrfSurfaceUMax(i, &segment, &x, c);
  CgmGetNonLinTrfSurfaceParameter(i, &x, c);
  CgmGetNonLinTrfSurfaceFactor(i, &x, c);
  CgmGetNonLinTrfSurfaceLawKind(i, &kind, c);
  CgmCopyNonLinTrfSurfaceFirstMap(i, m, c);
  CgmCopyNonLinTrfSurfaceSecondMap(i, m, c);
  CgmTransformNonLinTrfPoint(i, p, v, c);
  CgmTransformNonLinTrfFirstDerivative(i, p, d, v, c);
  // By the chain rule the second derivative through a non-linear map depends on the point and the
  // first derivative as well, hence p and d beside dd. The mixed one needs another vector, and p
  // is passed again to fill it.
  CgmTransformNonLinTrfSecondDerivative(i, p, d, dd, v, c);
  CgmTransformNonLinTrfMixedDerivative(i, p, d, dd, p, v, c);
}

}  // namespace catv5::fuzz

/*
 * Decodes free points and points on a surface through one shared template, and copies their
 * coordinates or (u, v) pair back out of the decoded structure.
 */
#include "reader/geomlib/GeomPoints.h"

#include "reader/geomlib/GeomDecodeSupport.h"

int CgmDecodePoint(int index, V5FileContext* context) {
  return CgmDecodeDoubles<CgmPointData>(index, kCgmTypePoint, context);
}

int CgmDecodePointOnSurface(int index, V5FileContext* context) {
  return CgmDecodeDoubles<CgmPointOnSurfaceData>(index, kCgmTypePointOnSurface, context);
}

int CgmGetPointCoordinates(int index, double out[3], const V5FileContext* context) {
  const auto* p = CgmDecodedAs<CgmPointData>(index, kCgmTypePoint, context);
  // The caller's array is left untouched when there is no decoded point.
  if (p == nullptr) return -1;
  CgmCopy3(out, p->Xyz);
  return 0;
}

int CgmGetPointOnSurfaceParams(int index, double* u, double* v, const V5FileContext* context) {
  const auto* p = CgmDecodedAs<CgmPointOnSurfaceData>(index, kCgmTypePointOnSurface, context);
  if (p == nullptr) return -1;
  *u = p->U;
  *v = p->V;
  return 0;
}

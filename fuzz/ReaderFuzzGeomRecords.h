// The getters, converters and skin queries of the point, line, conic,
// analytic surface and topology records, asked of one record index.
#pragma once

#include <cstdint>

#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomPoints.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "reader/geomlib/GeomTopology.h"

namespace catv5::fuzz {

// Asks its getters without testing the record's type first, so each also meets records of other
// kinds, and the indexes -1 and RecordCount when ExerciseGeometry walks the table. The outputs
// share a few locals, are overwritten from call to call and are not read.
inline void QueryGeomRecord(int i, const V5FileContext* c) {
  double v[3], x = 0, y = 0;
  std::int32_t flags[2];
  const double ab[2] = {0.5, -0.5};
  CgmGetPointCoordinates(i, v, c);
  CgmGetPointOnSurfaceParams(i, &x, &y, c);
  CgmGetLineOrigin(i, v, c);
  CgmGetLineDirection(i, v, c);
  CgmGetArcStartParam(i, &x, c);
  CgmGetEllipseEndParam(i, &x, c);
  CgmGetEdgeLineDirection(i, v, c);
  CgmGetEdgeArcFlags(i, flags, c);
  CgmGetEdgeEllipseFlags(i, flags, c);
  CgmGetEdgeEllipseStartParam(i, &x, c);
  CgmGetPlaneDirection(i, ab, v, c);
  CgmGetCylinderUMin(i, &x, c);
  CgmGetConeVMax(i, &x, c);
  CgmGetSphereZAxis(i, v, c);
  CgmGetTorusVMin(i, &x, c);
  CgmGetTorusMajorRadius(i, &x, c);
  using Conv = double (*)(int, double, int, const V5FileContext*);
  const Conv converters[] = {CgmScaleArcParam,   CgmUnscaleArcParam,  CgmScaleEllipseParam, CgmUnscaleEllipseParam,
                             CgmScaleEdgeArcParam, CgmUnscaleEdgeEllipseParam, CgmScalePlaneU, CgmUnscalePlaneV,
                             CgmScaleCylinderU,  CgmUnscaleCylinderV, CgmScaleConeV,        CgmUnscaleConeV,
                             CgmScaleSphereU,    CgmUnscaleSphereV,   CgmScaleTorusU,       CgmUnscaleTorusV};
  for (Conv f : converters) f(i, 1.5, 0, c);
  CgmIsPlaneParamScaled(i, c);
  CgmIsConeParamScaled(i, c);
  int flag = 0;
  // Records is read directly here, so the index and the slot are tested first. Index -1, index
  // RecordCount and an empty slot all give 0 children and skip the skin queries.
  const int children = i >= 0 && i < c->RecordCount && c->Records[i] != nullptr ? c->Records[i]->ChildCount : 0;
  // Zero is excluded because Children[0] is read next, and 4096 bounds the array, which gets one
  // int per child.
  if (children > 0 && children <= 4096) {
    CgmIsSkinFaceReversed(i, c->Records[i]->Children[0], &flag, c);
    int* reversals = new int[static_cast<std::size_t>(children)];
    CgmGetSkinFaceReversals(i, reversals, c);
    delete[] reversals;
  }
}

}  // namespace catv5::fuzz

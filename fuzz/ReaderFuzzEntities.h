// The curve and surface entities of an opened part on arbitrary bytes: every
// curve (100-170) and surface (200-251) record is created through the part's
// factories and evaluated at its bounds and middle with derivatives, with its
// segment, closedness, inversion and parameter-map queries; every record also
// goes through the face and loop record queries. Edge curves are also asked
// through their support, and derived surfaces for their base or profile.
#pragma once

#include <string>

#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Curve.h"
#include "catv5/reader/CC5Surface.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "catv5/reader/CC5Edge.h"
#include "reader/geometry/CC5ProxySurfaces.h"
#include "reader/geometry/CC5SweptSurfaces.h"

namespace catv5::fuzz {

inline void CurveEntityRound(CC5Curve* c) {
  double P[3], D1[3], D2[3], local = 0.0, r0 = 0.0, r1 = 0.0;
  const double t0 = c->GetStartParameter(), t1 = c->GetEndParameter();
  for (double t : {t0, (t0 + t1) / 2.0, t1}) {
    c->Eval(t, P, D1, D2);
    c->LocateSegment(t, &local);
    c->ScaleParameter(t, 0);
    c->UnscaleParameter(t, 1);
  }
  c->GetParameterRange(&r0, &r1);
  c->GetSegmentCount();
  c->GetParameterFromSegment(0.0, 1);
  c->ApplyIndexOffset(1);
  c->IsClosed();
  c->IsTangentClosed();
  c->EvalNumericDerivatives((t0 + t1) / 2.0, nullptr, D1, D2);
  double t = 0.0;
  if (c->Eval((t0 + t1) / 2.0, P, nullptr, nullptr) == 1) c->InvertPoint(P, t0, &t, 1e-6);
}

// An edge curve through its support: the 2-D values, the (u, v) box, the
// supports of every mode and the projection of its middle point.
inline void EdgeCurveRound(CC5Edge* e) {
  const double t0 = e->GetStartParameter(), t1 = e->GetEndParameter();
  double uv[2], d1[2], d2[2], a = 0, b = 0, c = 0, d = 0, P[3], t = 0.0;
  for (double x : {t0, (t0 + t1) / 2.0, t1}) e->Eval2D(x, uv, d1, d2);
  e->GetUVBounds(t0, t1, &a, &b, &c, &d);
  e->EvalNumericDerivatives2D((t0 + t1) / 2.0, nullptr, d1, d2);
  e->IsSupportParameterScaled();
  delete e->GetSupportSurface(0);
  delete e->GetSupportSurface(1);
  if (e->Eval((t0 + t1) / 2.0, P, nullptr, nullptr) == 1) e->ProjectPoint(P, &t, 1e-6);
}

// The surfaces made from another record: their base or profile, their ranges
// and segments.
inline void DerivedSurfaceRound(CC5Surface* s) {
  double a = 0, b = 0, local = 0;
  s->GetUParameterRange(&a, &b);
  s->GetVParameterRange(&a, &b);
  s->GetUSegmentCount();
  s->LocateUSegment((s->GetUStartParameter() + s->GetUEndParameter()) / 2.0, &local);
  s->GetVParameterFromSegment(0.0, s->ApplyVIndexOffset(1));
  if (auto* proxy = dynamic_cast<CC5DummySurface*>(s)) delete proxy->GetBaseSurface();
  if (auto* swept = dynamic_cast<CC5SweptSurface*>(s)) delete swept->GetProfileCurve();
}

inline void SurfaceEntityRound(CC5Surface* s) {
  double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3], a = 0, b = 0, c = 0, d = 0;
  const double u0 = s->GetUStartParameter(), u1 = s->GetUEndParameter();
  const double v0 = s->GetVStartParameter(), v1 = s->GetVEndParameter();
  for (double u : {u0, (u0 + u1) / 2.0, u1})
    for (double v : {v0, (v0 + v1) / 2.0, v1}) s->Eval(u, v, P, Pu, Pv, Puu, Puv, Pvv, 0);
  s->IsClosedInU();
  s->IsClosedInV();
  s->IsParameterScaled();
  s->GetParameterMap(&a, &b, &c, &d);
  s->EvalNumericDerivatives((u0 + u1) / 2.0, (v0 + v1) / 2.0, nullptr, Pu, Pv, Puu, Puv, Pvv);
}

inline void FaceLoopQueries(int i, const V5FileContext* c) {
  int out = 0, senses[8];
  double a = 0, b = 0, e = 0, f = 0;
  CgmGetFaceSurfaceType(i, c);
  CgmGetSecondChildSurfaceType(i, c);
  CgmGetFirstChildType(i, c);
  CgmGetFaceOrientation(i, c);
  CgmTestRecordFlags(i, c);
  const int n = CgmGetLoopEdgeCount(i, c);
  for (int k = -1; k <= n && k < 8; ++k) {
    CgmGetLoopCurveType(i, k, c);
    CgmGetLoopEdgeSense(i, CgmGetLoopEdge(i, k, c), k, &out, c);
    CgmGetLoopCurveSense(i, CgmGetLoopEdge(i, 0, c), k, &out, c);
  }
  CgmGetLoopCurveSenses(i, senses, 8, c);
  CgmGetLoopEdgeSenses(i, senses, 8, c);
  CgmIsLoopSignNegative(i, c);
  CgmIsLoopSecondSignNegative(i, c);
  CgmGetLoopBox(i, &a, &b, &e, &f, c);
}

inline void EntitiesRound(const std::string& path) {
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  int type = -3;
  CC5SetLastError(0);
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  const V5FileContext* c = part.GetFileContext();
  for (int i = 0; i < c->RecordCount; ++i) {
    const CgmRecord* r = CgmGetRecord(i, c);
    if (r == nullptr) continue;
    FaceLoopQueries(i, c);
    if (r->Type >= 100 && r->Type <= 170) {
      if (CC5Entity* e = part.CreateCurve(r->Type, i, nullptr)) {
        CurveEntityRound(static_cast<CC5Curve*>(e));
        if (auto* edge = dynamic_cast<CC5Edge*>(e)) EdgeCurveRound(edge);
        delete e;
      }
    } else if (r->Type >= 200 && r->Type <= 251) {
      if (CC5Entity* e = part.CreateSurface(r->Type, i, nullptr)) {
        SurfaceEntityRound(static_cast<CC5Surface*>(e));
        if (r->Type >= 210) DerivedSurfaceRound(static_cast<CC5Surface*>(e));
        delete e;
      }
    }
  }
  CC5SetLastError(0);
}

}  // namespace catv5::fuzz

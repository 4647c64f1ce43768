/*
 * Evaluates surfaces that are defined through another one: an offset along the normal, a linear
 * and a non-linear transformation. Each evaluation borrows the shared base surface under a nesting
 * guard, asks it at the same (u, v) and then moves or maps the result. Outputs are zeroed first,
 * null outputs are skipped, and 1 means success. The limits of the transformed surfaces are stored
 * per segment and converted by the base, while the offset unscales its own.
 */
#include "reader/geometry/CC5TransformedSurfaces.h"

#include <cmath>
#include <cstring>

#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "catv5/reader/CC5Curve.h"
#include "reader/geometry/CC5NestingGuard.h"
#include "reader/geometry/CC5SweptSurfaces.h"
#include "reader/geomlib/GeomSweptSurfaces.h"
#include "reader/geomlib/GeomTransformed.h"
#include "reader/geomlib/MathVector.h"

namespace {

constexpr int kBSplineType = 231;
constexpr int kFilletCRType = 216;

// The guard must stay declared before the surface: members are initialised in that order, and the
// surface's initialiser asks the guard. The surface is null when the nesting is too deep or there
// is no base. It is shared, so it is not deleted here.
struct Base {
  explicit Base(CC5DummySurface* s) : surface(guard.TooDeep() ? nullptr : s->SharedBase()) {}
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;
  CC5NestingGuard guard;
  CC5Surface* surface;
};

void Clear(double* P, double* Pu, double* Pv, double* Puu, double* Puv, double* Pvv) {
  for (double* o : {P, Pu, Pv, Puu, Puv, Pvv})
    if (o != nullptr) o[0] = o[1] = o[2] = 0.0;
}

void Copy(const double from[3], double* to) {
  if (to != nullptr) std::memcpy(to, from, 3 * sizeof(double));
}

// A getter reports success with 0; after any other status the value is discarded, even if the
// getter wrote one.
double Stored(int (*get)(int, double*, const V5FileContext*), int index, const V5FileContext* c) {
  double v = kCC5NoParameter;
  return get(index, &v, c) == 0 ? v : kCC5NoParameter;
}

// Normalises n in place: false below a length of 1e-11.
bool Normalise(double n[3]) { return MathNormalizeComponents(n[0], n[1], n[2]) == 0; }

}  // namespace

// Procedural offset.
double CC5ProcOffsetSurface::GetOffsetDistance() {
  return Stored(CgmGetProcOffsetSurfaceDistance, GetRecordIndex(), Context());
}
double CC5ProcOffsetSurface::GetUStartParameter() {
  return UnscaleUParameter(Stored(CgmGetProcOffsetSurfaceUMin, GetRecordIndex(), Context()), 0);
}
double CC5ProcOffsetSurface::GetUEndParameter() {
  return UnscaleUParameter(Stored(CgmGetProcOffsetSurfaceUMax, GetRecordIndex(), Context()), 0);
}
double CC5ProcOffsetSurface::GetVStartParameter() {
  return UnscaleVParameter(Stored(CgmGetProcOffsetSurfaceVMin, GetRecordIndex(), Context()), 0);
}
double CC5ProcOffsetSurface::GetVEndParameter() {
  return UnscaleVParameter(Stored(CgmGetProcOffsetSurfaceVMax, GetRecordIndex(), Context()), 0);
}

// The point is B + d N, with B on the base and N the unit normal along Bu x Bv. Most of the work
// is finding N where a first derivative vanishes, as at a pole.
int CC5ProcOffsetSurface::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3],
                               double Puv[3], double Pvv[3], int guard) {
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  double B[3], Bu[3], Bv[3];
  int r = 0;
  {
    // Ends with this block, so the guard is released before the numeric derivatives below work on
    // this surface again.
    Base base(this);
    CC5Surface* s = base.surface;
    if (s == nullptr) return 0;
    const int baseType = s->GetType();
    // The length below which a derivative counts as null, tighter for a B-spline base.
    const double tol = baseType == kBSplineType ? 3e-6 : 1e-4;
    // The second derivatives go straight into the caller's arrays and are the base's own at this
    // stage.
    r = s->Eval(u, v, B, Bu, Bv, Puu, Puv, Pvv, guard);
    if (r != 1) {
      Clear(P, Pu, Pv, Puu, Puv, Pvv);
      return r;
    }
    const double us = GetUStartParameter(), ue = GetUEndParameter();
    const double vs = GetVStartParameter(), ve = GetVEndParameter();
    const bool fillet = baseType == kFilletCRType;
    if (fillet) r = s->EvalNumericDerivatives(u, v, nullptr, Bu, Bv, nullptr, nullptr, nullptr);
    // The base's first derivatives at (a, b), through the finite differences
    // over a circular-section fillet.
    auto derivatives = [&](double a, double b, double* du, double* dv, int g) {
      if (fillet) return s->EvalNumericDerivatives(a, b, nullptr, du, dv, nullptr, nullptr, nullptr) == 1;
      return s->Eval(a, b, nullptr, du, dv, nullptr, nullptr, nullptr, g) == 1;
    };
    if (P != nullptr) {
      const double d = GetOffsetDistance();
      if (d == kCC5NoParameter) return 0;
      double N[3] = {0, 0, 0};
      bool retried = false;
      if (MathIsNullVector(Bu, tol) == 1) {
        // Bu is taken slightly inside the surface instead: the sign points towards the middle of
        // the v range, and the step grows tenfold from 1e-11 until Bu is no longer null or the
        // step reaches about 0.01.
        double delta = v > (vs + ve) / 2.0 ? -1e-12 : 1e-12;
        do {
          delta *= 10.0;
          derivatives(u, v + delta, Bu, nullptr, 0);
        } while (MathIsNullVector(Bu, tol) == 1 && std::fabs(delta) < 0.01);
        // Where Bu vanishes, Bu x Bv gives no normal, so two v tangents are crossed, one here and
        // one 5% of the u range further in. For u from 0 to 6, u = 1 is paired with 1.3 and u = 5
        // with 4.7.
        const double shifted = u > (us + ue) / 2.0 ? u - 0.05 * (ue - us) : u + 0.05 * (ue - us);
        double Bv2[3] = {0, 0, 0};
        derivatives(shifted, v, nullptr, Bv2, guard);
        MathComputeCrossProduct(Bv, Bv2, N);
        retried = true;
      }
      // The same with u and v exchanged, for a point where Bv vanishes.
      if (MathIsNullVector(Bv, tol) == 1) {
        double delta = u > (us + ue) / 2.0 ? -1e-12 : 1e-12;
        do {
          delta *= 10.0;
          derivatives(u + delta, v, nullptr, Bv, 0);
        } while (MathIsNullVector(Bv, tol) == 1 && std::fabs(delta) < 0.01);
        const double shifted = v > (vs + ve) / 2.0 ? v - 0.05 * (ve - vs) : v + 0.05 * (ve - vs);
        double Bu2[3] = {0, 0, 0};
        derivatives(u, shifted, Bu2, nullptr, guard);
        MathComputeCrossProduct(Bu2, Bu, N);
        retried = true;
      }
      // A normal made of two like tangents has a sign that depends on the side of the shift. The
      // stepped Bu x Bv supplies the right one: N = (0, 0, -2) against M = (0, 0, 0.001) has a
      // negative product and is turned round.
      double M[3];
      MathComputeCrossProduct(Bu, Bv, M);
      if (!retried)
        Copy(M, N);
      else if (N[0] * M[0] + N[1] * M[1] + N[2] * M[2] < 0.0)
        for (double& x : N) x = -x;
      bool unit = Normalise(N);
      // Steps into the surface until the normal can be normalised, first in
      // v, then in u.
      for (int dir = 0; !unit && dir < 2; ++dir) {
        const double mid = dir == 0 ? (vs + ve) / 2.0 : (us + ue) / 2.0;
        const double at = dir == 0 ? v : u;
        double delta = at > mid ? -1e-5 : 1e-5;
        while (!unit && std::fabs(delta) < 0.01) {
          delta *= 10.0;
          if (!(dir == 0 ? derivatives(u, v + delta, Bu, Bv, 0) : derivatives(u + delta, v, Bu, Bv, 0))) continue;
          // Steps of 1e-4, 1e-3 and 1e-2 are tried. A normal is accepted early only if the
          // derivative that the step is meant to restore is no longer null.
          if (MathIsNullVector(dir == 0 ? Bu : Bv, tol) == 0 || std::fabs(delta) >= 0.01) {
            MathComputeCrossProduct(Bu, Bv, N);
            unit = Normalise(N);
          }
        }
      }
      // A normal that cannot be normalised gives no point rather than a wrong one.
      if (!unit) {
        Clear(P, Pu, Pv, Puu, Puv, Pvv);
        return 0;
      }
      for (int k = 0; k < 3; ++k) P[k] = B[k] + d * N[k];
    }
  }
  // Under this guard value the base's derivatives stand in for those of the offset, and no further
  // finite differences are started. Otherwise the offset itself is differenced, which replaces the
  // base's second derivatives.
  if (guard == kCC5NumericGuard) {
    Copy(Bu, Pu);
    Copy(Bv, Pv);
  } else {
    EvalNumericDerivatives(u, v, nullptr, Pu, Pv, Puu, Puv, Pvv);
  }
  return r;
}

// Transformed surfaces.
double CC5TransformedSurface::BoundOn(CC5Surface* base, int which, int* segment) {
  // which is 0 or 1 for the u limits and 2 or 3 for the v limits. The stored pair of segment and
  // local value becomes a base parameter and is then unscaled; only v segments pass through
  // ApplyVIndexOffset. The raw segment goes back to the caller.
  std::int32_t k = 0;
  double t = kCC5NoParameter;
  if (LimitFunction(which)(GetRecordIndex(), &k, &t, Context()) != 0) t = kCC5NoParameter;
  *segment = k;
  if (which < 2) return base->UnscaleUParameter(base->GetUParameterFromSegment(t, k), 0);
  return base->UnscaleVParameter(base->GetVParameterFromSegment(t, base->ApplyVIndexOffset(k)), 0);
}

double CC5TransformedSurface::Bound(int which) {
  Base base(this);
  if (base.surface == nullptr) return kCC5NoParameter;
  int segment = 0;
  return BoundOn(base.surface, which, &segment);
}

CC5TransformedSurface::Limit CC5LinTrfSurface::LimitFunction(int which) const {
  // The order is that of which in BoundOn: u minimum, u maximum, v minimum, v maximum.
  constexpr Limit kLimits[4] = {CgmGetLinTrfSurfaceUMin, CgmGetLinTrfSurfaceUMax, CgmGetLinTrfSurfaceVMin,
                                CgmGetLinTrfSurfaceVMax};
  return kLimits[which];
}

int CC5LinTrfSurface::GetTransformation(double out[12]) {
  if (CgmGetRecordType(GetRecordIndex(), Context()) != 246) return 0;
  return CgmCopyLinTrfSurfaceTransform(GetRecordIndex(), out, Context()) == 0 ? 1 : 0;
}

int CC5LinTrfSurface::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3],
                           double Pvv[3], int guard) {
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  const int i = GetRecordIndex();
  const V5FileContext* c = Context();
  if (CgmGetRecordType(i, c) != 246) return 0;
  double l[6][3];
  double* out[6] = {P, Pu, Pv, Puu, Puv, Pvv};
  double* local[6];
  // Only the requested outputs are asked of the base, into local arrays, so a failing base leaves
  // the caller's arrays at zero.
  for (int k = 0; k < 6; ++k) local[k] = out[k] != nullptr ? l[k] : nullptr;
  {
    Base base(this);
    if (base.surface == nullptr) return 0;
    const int r = base.surface->Eval(u, v, local[0], local[1], local[2], local[3], local[4], local[5], guard);
    if (r != 1) return r;
  }
  if (P != nullptr) CgmTransformLinTrfPoint(i, l[0], P, c);
  for (int k = 1; k < 3; ++k)
    if (out[k] != nullptr) CgmTransformLinTrfFirstDerivative(i, l[k], out[k], c);
  for (int k = 3; k < 6; ++k)
    if (out[k] != nullptr) CgmTransformLinTrfSecondDerivative(i, l[k], out[k], c);
  return 1;
}

CC5TransformedSurface::Limit CC5NonLinTrfSurface::LimitFunction(int which) const {
  constexpr Limit kLimits[4] = {CgmGetNonLinTrfSurfaceUMin, CgmGetNonLinTrfSurfaceUMax, CgmGetNonLinTrfSurfaceVMin,
                                CgmGetNonLinTrfSurfaceVMax};
  return kLimits[which];
}

// Differs from the general bound for u limits over an extrusion whose profile has type 160: the
// value is taken once more through the profile, with the same stored segment.
double CC5NonLinTrfSurface::Bound(int which) {
  Base base(this);
  if (base.surface == nullptr) return kCC5NoParameter;
  int segment = 0;
  double result = BoundOn(base.surface, which, &segment);
  if (which < 2 && base.surface->GetType() == 210) {
    // The cast holds because type 210 is CC5Extrude, a swept surface. The profile is a new object
    // and is deleted here.
    CC5Curve* profile = static_cast<CC5SweptSurface*>(base.surface)->GetProfileCurve();
    if (profile != nullptr && profile->GetType() == 160) result = profile->GetParameterFromSegment(result, segment);
    delete profile;
  }
  return result;
}

int CC5NonLinTrfSurface::GetAngleFactor(double* out) {
  if (CgmGetRecordType(GetRecordIndex(), Context()) != 245) return 0;
  return CgmGetNonLinTrfSurfaceFactor(GetRecordIndex(), out, Context()) == 0 ? 1 : 0;
}
int CC5NonLinTrfSurface::GetFirstMap(double out[12]) {
  if (CgmGetRecordType(GetRecordIndex(), Context()) != 245) return 0;
  return CgmCopyNonLinTrfSurfaceFirstMap(GetRecordIndex(), out, Context()) == 0 ? 1 : 0;
}
int CC5NonLinTrfSurface::GetSecondMap(double out[12]) {
  if (CgmGetRecordType(GetRecordIndex(), Context()) != 245) return 0;
  return CgmCopyNonLinTrfSurfaceSecondMap(GetRecordIndex(), out, Context()) == 0 ? 1 : 0;
}

int CC5NonLinTrfSurface::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3],
                              double Puv[3], double Pvv[3], int guard) {
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  const int i = GetRecordIndex();
  const V5FileContext* c = Context();
  if (CgmGetRecordType(i, c) != 245) return 0;
  // The chain rule needs first derivatives for the second ones, so a request for Puv alone still
  // makes the base compute Bu, Bv and Buv. B is always computed, as the map's derivatives depend
  // on the point.
  const bool du = Pu != nullptr || Puu != nullptr || Puv != nullptr;
  const bool dv = Pv != nullptr || Pvv != nullptr || Puv != nullptr;
  double B[3], Bu[3], Bv[3], Buu[3], Buv[3], Bvv[3];
  {
    Base base(this);
    if (base.surface == nullptr) return 0;
    const int r = base.surface->Eval(u, v, B, du ? Bu : nullptr, dv ? Bv : nullptr, Puu != nullptr ? Buu : nullptr,
                                     Puv != nullptr ? Buv : nullptr, Pvv != nullptr ? Bvv : nullptr, guard);
    if (r != 1) return r;
  }
  if (P != nullptr) CgmTransformNonLinTrfPoint(i, B, P, c);
  if (Pu != nullptr) CgmTransformNonLinTrfFirstDerivative(i, B, Bu, Pu, c);
  if (Pv != nullptr) CgmTransformNonLinTrfFirstDerivative(i, B, Bv, Pv, c);
  if (Puu != nullptr) CgmTransformNonLinTrfSecondDerivative(i, B, Bu, Buu, Puu, c);
  if (Pvv != nullptr) CgmTransformNonLinTrfSecondDerivative(i, B, Bv, Bvv, Pvv, c);
  if (Puv != nullptr) CgmTransformNonLinTrfMixedDerivative(i, B, Bu, Bv, Buv, Puv, c);
  return 1;
}

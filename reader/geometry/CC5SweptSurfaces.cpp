/*
 * Evaluates extruded and revolved surfaces from a profile curve and a few vectors in the surface
 * record. A query builds its own Profile, which creates the curve from the record, and deletes it
 * at the end of the scope. The shared base class handles u through that curve, asking the derived
 * class through ULimit and UScale which library functions fit its record type. The derived classes
 * handle v, and their Eval combines profile point and derivatives with the direction or the axis.
 */
#include "reader/geometry/CC5SweptSurfaces.h"

#include <cmath>

#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmNavigation.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Curve.h"
#include "reader/geometry/CC5NestingGuard.h"
#include "reader/geomlib/GeomSweptSurfaces.h"
#include "reader/geomlib/MathVector.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The profile of one query, deleted when it is answered.
struct Profile {
  // The guard is declared first because this initializer reads it, and it outlives the delete in
  // the destructor. A null curve means either too much nesting or no usable profile, and callers
  // treat both alike.
  explicit Profile(CC5SweptSurface* s) : curve(guard.TooDeep() ? nullptr : s->GetProfileCurve()) {}
  ~Profile() { delete curve; }
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
  CC5NestingGuard guard;
  CC5Curve* curve;
};

using VectorGetter = int (*)(int, double*, const V5FileContext*);

// Checks the record type before reading, and writes out only on success, so a record of another
// type gives 0 and leaves out as it was.
int Vector(VectorGetter get, int index, int type, double out[3], const V5FileContext* c) {
  if (CgmGetRecordType(index, c) != type) return 0;
  double v[3] = {0, 0, 0};
  if (get(index, v, c) != 0) return 0;
  for (int k = 0; k < 3; ++k) out[k] = v[k];
  return 1;
}

void Clear(double* P, double* Pu, double* Pv, double* Puu, double* Puv, double* Pvv) {
  for (double* o : {P, Pu, Pv, Puu, Puv, Pvv})
    if (o != nullptr) o[0] = o[1] = o[2] = 0.0;
}

void Set(double* out, const double v[3]) {
  if (out != nullptr)
    for (int k = 0; k < 3; ++k) out[k] = v[k];
}

}  // namespace

CC5Curve* CC5SweptSurface::GetProfileCurve() {
  CC5PartInside* part = m_document;
  if (part == nullptr) return nullptr;
  const V5FileContext* c = part->GetFileContext();
  const CgmRecord* r = CgmGetRecord(GetRecordIndex(), c);
  // Confirms that the record has children before the edge lookups below.
  if (r == nullptr || r->Children == nullptr || r->ChildCount < 1) return nullptr;
  const int type = CgmGetEdgeCurveType(GetRecordIndex(), c);
  const int child = CgmGetEdgeCurve(GetRecordIndex(), c);
  if (type < 100 || type > 170 || child < 0) return nullptr;
  // The new curve gets this surface as its owner argument, but the caller has to delete it, as
  // Profile does.
  CC5Entity* made = part->CreateCurve(type, child, this);
  auto* curve = dynamic_cast<CC5Curve*>(made);
  if (curve == nullptr) delete made;
  return curve;
}

double CC5SweptSurface::ScaleUParameter(double u, int order) {
  Profile p(this);
  if (p.curve == nullptr) return kCC5NoParameter;
  // The profile's scaling comes first and the surface record's second. UnscaleUParameter applies
  // the inverses in the opposite order; changing one without the other breaks the round trip.
  return UScale(false)(GetRecordIndex(), p.curve->ScaleParameter(u, order), order, Context());
}

double CC5SweptSurface::UnscaleUParameter(double u, int order) {
  Profile p(this);
  if (p.curve == nullptr) return kCC5NoParameter;
  return p.curve->UnscaleParameter(UScale(true)(GetRecordIndex(), u, order, Context()), order);
}

// Turns a stored limit into a u value in four steps: the record gives a segment number and a local
// parameter, the profile shifts the number, converts the pair to its own parameter, and the result
// is unscaled with order 0. UnscaleUParameter opens a second Profile while this one is alive, so
// two curves and two guards exist at once.
double CC5SweptSurface::UBound(bool start) {
  Profile p(this);
  if (p.curve == nullptr) return kCC5NoParameter;
  double local = kCC5NoParameter;
  const int segment = ULimit(start)(GetRecordIndex(), &local, Context());
  const int shifted = p.curve->ApplyIndexOffset(segment);
  return UnscaleUParameter(p.curve->GetParameterFromSegment(local, shifted), 0);
}

double CC5SweptSurface::GetUStartParameter() { return UBound(true); }
double CC5SweptSurface::GetUEndParameter() { return UBound(false); }

int CC5SweptSurface::IsClosedInU() {
  Profile p(this);
  return p.curve != nullptr ? p.curve->IsClosed() : 0;
}

int CC5SweptSurface::IsParameterScaled() {
  Profile p(this);
  return p.curve != nullptr ? p.curve->IsParameterScaled() : 0;
}

// Reports the profile's own range, without the limits of the surface record that UBound reads.
int CC5SweptSurface::GetUParameterRange(double* umin, double* umax) {
  *umin = -1e7;
  *umax = 1e7;
  Profile p(this);
  return p.curve != nullptr ? p.curve->GetParameterRange(umin, umax) : 0;
}

// Extrusion.
CC5SweptSurface::Limit CC5Extrude::ULimit(bool start) const { return start ? CgmGetExtrudeUMin : CgmGetExtrudeUMax; }
CC5SweptSurface::Scale CC5Extrude::UScale(bool unscale) const {
  return unscale ? CgmUnscaleExtrudeU : CgmScaleExtrudeU;
}
int CC5Extrude::GetDirection(double out[3]) {
  return Vector(CgmGetExtrudeDirection, GetRecordIndex(), 210, out, Context());
}
double CC5Extrude::GetVStartParameter() {
  double v = kCC5NoParameter;
  return CgmGetExtrudeVMin(GetRecordIndex(), &v, Context()) == 0 ? v : kCC5NoParameter;
}
double CC5Extrude::GetVEndParameter() {
  double v = kCC5NoParameter;
  return CgmGetExtrudeVMax(GetRecordIndex(), &v, Context()) == 0 ? v : kCC5NoParameter;
}
// Computes C(u) + v * D. With C = (1, 0, 0), D = (0, 0, 1) and v = 5 the point is (1, 0, 5). D is
// used as stored, so v counts in lengths of D.
int CC5Extrude::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3],
                     double Pvv[3], int) {
  // Also the final answer for Puv and Pvv, which are zero on an extrusion and are not written
  // again.
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  double D[3], C[3], C1[3], C2[3];
  {
    Profile p(this);
    if (p.curve == nullptr || GetDirection(D) != 1) return 0;
    // C1 and C2 are requested only when Pu or Puu is, and the loop below reads them under the same
    // conditions; otherwise they are uninitialized.
    const int r = p.curve->Eval(u, C, Pu != nullptr ? C1 : nullptr, Puu != nullptr ? C2 : nullptr);
    if (r != 1) return r;
  }
  for (int k = 0; k < 3; ++k) {
    if (P != nullptr) P[k] = C[k] + v * D[k];
    if (Pu != nullptr) Pu[k] = C1[k];
    if (Pv != nullptr) Pv[k] = D[k];
    if (Puu != nullptr) Puu[k] = C2[k];
  }
  return 1;
}

// Revolution.
CC5SweptSurface::Limit CC5Revolve::ULimit(bool start) const { return start ? CgmGetRevolveUMin : CgmGetRevolveUMax; }
CC5SweptSurface::Scale CC5Revolve::UScale(bool unscale) const {
  return unscale ? CgmUnscaleRevolveU : CgmScaleRevolveU;
}
double CC5Revolve::ScaleVParameter(double v, int order) {
  return CgmScaleRevolveV(GetRecordIndex(), v, order, Context());
}
double CC5Revolve::UnscaleVParameter(double v, int order) {
  return CgmUnscaleRevolveV(GetRecordIndex(), v, order, Context());
}
double CC5Revolve::GetVStartParameter() { return CgmGetRevolveVMin(GetRecordIndex(), Context()); }
double CC5Revolve::GetVEndParameter() { return CgmGetRevolveVMax(GetRecordIndex(), Context()); }
int CC5Revolve::IsClosedInV() {
  // Closed means one full turn in radians within 1e-6: 0 to 6.2831853 gives 1, 0 to 3.14 gives 0.
  return std::fabs(GetVEndParameter() - GetVStartParameter() - kTwoPi) < 1e-6 ? 1 : 0;
}
int CC5Revolve::GetAxisOrigin(double out[3]) {
  return Vector(CgmGetRevolveOrigin, GetRecordIndex(), 211, out, Context());
}
int CC5Revolve::GetAxisDirection(double out[3]) {
  return Vector(CgmGetRevolveZAxis, GetRecordIndex(), 211, out, Context());
}
int CC5Revolve::GetXAxis(double out[3]) { return Vector(CgmGetRevolveXAxis, GetRecordIndex(), 211, out, Context()); }
int CC5Revolve::GetYAxis(double out[3]) { return Vector(CgmGetRevolveYAxis, GetRecordIndex(), 211, out, Context()); }
double CC5Revolve::GetVScaleFactor() { return CgmGetRevolveVScale(GetRecordIndex(), Context()); }
// 0 means a frame that is not right-handed or one that could not be read.
int CC5Revolve::IsFrameRightHanded() {
  double X[3], Y[3], a[3];
  if (GetXAxis(X) != 1 || GetYAxis(Y) != 1 || GetAxisDirection(a) != 1) return 0;
  return MathIsRightHanded(X, Y, a);
}
// Turns the profile point about the axis by the angle v. For the z axis through the origin, a
// right-handed frame, C = (2, 0, 3) and v a quarter turn, c = 0 and s = 1: the cross product gives
// (0, 2, 0), the axis part (0, 0, 3), and the point is (0, 2, 3).
int CC5Revolve::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3],
                     double Pvv[3], int) {
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  double A[3], a[3], X[3], Y[3], C[3], C1[3] = {0, 0, 0}, C2[3] = {0, 0, 0};
  // Puv turns the profile's first derivative as well, so C1 is needed even when Pu is null.
  const bool first = Pu != nullptr || Puv != nullptr;
  {
    Profile p(this);
    if (p.curve == nullptr || GetAxisOrigin(A) != 1 || GetAxisDirection(a) != 1 || GetXAxis(X) != 1 ||
        GetYAxis(Y) != 1)
      return 0;
    const int r = p.curve->Eval(u, C, first ? C1 : nullptr, Puu != nullptr ? C2 : nullptr);
    if (r != 1) return r;
  }
  // A frame that is not right-handed reverses the turn. X and Y have no other part in the result.
  const double sigma = MathIsRightHanded(X, Y, a) == 1 ? 1.0 : -1.0;
  const double s = std::sin(sigma * v), c = std::cos(sigma * v);
  // R w, R' w and R'' w: cI + sK + (1 - c) aa^T and its angle derivatives.
  auto turn = [&](const double w[3], double ci, double sk, double aa, double out[3]) {
    double k[3];
    MathComputeCrossProduct(a, w, k);
    const double d = a[0] * w[0] + a[1] * w[1] + a[2] * w[2];
    for (int j = 0; j < 3; ++j) out[j] = ci * w[j] + sk * k[j] + aa * d * a[j];
  };
  // The turn works relative to the axis origin, so P adds A back, while derivatives are directions
  // and do not.
  const double W[3] = {C[0] - A[0], C[1] - A[1], C[2] - A[2]};
  double out[3];
  if (P != nullptr) {
    turn(W, c, s, 1.0 - c, out);
    for (int j = 0; j < 3; ++j) P[j] = out[j] + A[j];
  }
  if (Pu != nullptr) {
    turn(C1, c, s, 1.0 - c, out);
    Set(Pu, out);
  }
  if (Pv != nullptr) {
    turn(W, -s, c, s, out);
    // The angle is sigma * v, so one derivative in v brings one factor sigma.
    for (int j = 0; j < 3; ++j) Pv[j] = sigma * out[j];
  }
  if (Puu != nullptr) {
    turn(C2, c, s, 1.0 - c, out);
    Set(Puu, out);
  }
  if (Puv != nullptr) {
    turn(C1, -s, c, s, out);
    for (int j = 0; j < 3; ++j) Puv[j] = sigma * out[j];
  }
  if (Pvv != nullptr) {
    // The weights are the second angle derivatives of c, s and 1 - c. Two derivatives in v give
    // sigma * sigma = 1, so no factor is applied.
    turn(W, -c, -s, c, out);
    Set(Pvv, out);
  }
  return 1;
}

/*
 * Answers queries on B-spline, circular-section fillet and ruled surfaces by passing the record
 * index and file context to Cgm functions, keeping no geometry here. Where a Cgm function returns
 * a status, 0 means success; the file-local helpers turn that into 1 for success, and into a
 * sentinel, zeros or a null array on failure. Bounds go through Bound, arrays through HandOut and
 * per-segment coefficients through Channel. Nothing is cached, so a repeated query calls the Cgm
 * layer again. The fillet departs from the pattern in Eval, where derivatives normally come from
 * EvalNumericDerivatives.
 */
#include "reader/geometry/CC5KnotSurfaces.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "reader/documents/C5PartInside.h"
#include "catv5/reader/CC5Curve.h"
#include "reader/geomlib/GeomBSplineSurface.h"
#include "reader/geomlib/GeomFillets.h"
#include "reader/geomlib/GeomRuled.h"
#include "reader/geomlib/MathVector.h"

namespace {

using Getter = int (*)(int, double*, const V5FileContext*);
using Evaluator = int (*)(int, double, double, double*, double*, double*, double*, double*, double*,
                          const V5FileContext*);

double Bound(Getter get, int index, const V5FileContext* c) {
  double v = kCC5NoParameter;
  // The status decides, not v: a value written by a getter that then reports failure is dropped in
  // favour of kCC5NoParameter.
  return get(index, &v, c) == 0 ? v : kCC5NoParameter;
}

void Ordered(double a, double b, double* lo, double* hi) {
  *lo = a < b ? a : b;
  *hi = a < b ? b : a;
}

// Zeroes the outputs the caller asked for. A null pointer means that output is not wanted and is
// skipped.
void Clear(double* P, double* Pu, double* Pv, double* Puu, double* Puv, double* Pvv) {
  for (double* o : {P, Pu, Pv, Puu, Puv, Pvv})
    if (o != nullptr) o[0] = o[1] = o[2] = 0.0;
}

// Inverts the status, so an evaluator's 0 becomes 1 here and any other code becomes 0.
int Evaluate(Evaluator eval, int index, double u, double v, double* P, double* Pu, double* Pv, double* Puu,
             double* Puv, double* Pvv, const V5FileContext* c) {
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  if (eval(index, u, v, P, Pu, Pv, Puu, Puv, Pvv, c) == 0) return 1;
  // A failing evaluator may have filled some outputs already; clearing again means the caller sees
  // zeros and no partial result.
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  return 0;
}

// The vector has to stay a reference. Callers fill it in the call that produces the count
// argument, within the same argument list, so a by-value parameter could be copied while still
// empty.
int HandOut(const std::vector<double>& values, int count, double** out) {
  *out = nullptr;
  if (count <= 0 || values.empty()) return 0;
  // The block is sized from the vector, while the number returned is the count the Cgm function
  // reported. It must come from malloc because callers release it with free.
  auto* copy = static_cast<double*>(std::malloc(values.size() * sizeof(double)));
  if (copy == nullptr) return 0;
  std::memcpy(copy, values.data(), values.size() * sizeof(double));
  *out = copy;
  return count;
}

// Two points of the surface less than 1e-4 apart; false when one does not evaluate.
bool Meet(CC5Surface* s, double ua, double va, double ub, double vb) {
  // Only the points are requested; the null derivative pointers are skipped by Evaluate. A failed
  // evaluation counts as not meeting, so a surface that cannot be evaluated at its corners is
  // reported as open.
  double a[3], b[3];
  if (s->Eval(ua, va, a, nullptr, nullptr, nullptr, nullptr, nullptr, 0) != 1 ||
      s->Eval(ub, vb, b, nullptr, nullptr, nullptr, nullptr, nullptr, 0) != 1)
    return false;
  return MathComputeDistance(3, a, b) < 1e-4;
}

using Coefficients = int (*)(int, int, double*, double*, double*, const V5FileContext*);

// Reads one segment's six coefficients for each of the three coordinates, all or nothing: the
// local arrays keep x, y and z untouched when the getter fails.
int Channel(Coefficients get, int index, int segment, double x[6], double y[6], double z[6], const V5FileContext* c) {
  double a[6], b[6], d[6];
  if (get(index, segment, a, b, d, c) != 0) return 0;
  // The size is taken from the local array, 6 doubles. The parameter x is really a pointer, so
  // sizeof x would give only the size of a pointer.
  std::memcpy(x, a, sizeof a);
  std::memcpy(y, b, sizeof b);
  std::memcpy(z, d, sizeof d);
  return 1;
}

}  // namespace

// B-spline surface.
int CC5BSplineSurface::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3],
                            double Puv[3], double Pvv[3], int) {
  // The guard parameter is left unnamed because the derivatives come straight from the evaluator
  // and no differencing takes place.
  return Evaluate(CgmEvalBSplineSurface, GetRecordIndex(), u, v, P, Pu, Pv, Puu, Puv, Pvv, Context());
}
int CC5BSplineSurface::GetUSegmentCount() { return CgmGetBSplineSurfaceUSegmentCount(GetRecordIndex(), Context()); }
int CC5BSplineSurface::GetVSegmentCount() { return CgmGetBSplineSurfaceVSegmentCount(GetRecordIndex(), Context()); }
double CC5BSplineSurface::GetUStartParameter() { return Bound(CgmGetBSplineSurfaceUMin, GetRecordIndex(), Context()); }
double CC5BSplineSurface::GetUEndParameter() { return Bound(CgmGetBSplineSurfaceUMax, GetRecordIndex(), Context()); }
double CC5BSplineSurface::GetVStartParameter() { return Bound(CgmGetBSplineSurfaceVMin, GetRecordIndex(), Context()); }
double CC5BSplineSurface::GetVEndParameter() { return Bound(CgmGetBSplineSurfaceVMax, GetRecordIndex(), Context()); }
// Compares corners only. With u from 0 to 1 and v from 0 to 2 it tests (0,0) against (1,0) and
// (0,2) against (1,2); a gap between the edges at v = 1 would go unnoticed.
int CC5BSplineSurface::IsClosedInU() {
  const double ua = GetUStartParameter(), ub = GetUEndParameter();
  const double va = GetVStartParameter(), vb = GetVEndParameter();
  return Meet(this, ua, va, ub, va) && Meet(this, ua, vb, ub, vb) ? 1 : 0;
}
// The same corner test with the roles swapped: the two v bounds are compared at each of the two u
// bounds.
int CC5BSplineSurface::IsClosedInV() {
  const double ua = GetUStartParameter(), ub = GetUEndParameter();
  const double va = GetVStartParameter(), vb = GetVEndParameter();
  return Meet(this, ua, va, ua, vb) && Meet(this, ub, va, ub, vb) ? 1 : 0;
}
int CC5BSplineSurface::LocateUSegment(double u, double* localU) {
  return CgmLocateBSplineSurfaceUSegment(GetRecordIndex(), u, localU, Context());
}
double CC5BSplineSurface::GetUParameterFromSegment(double localU, int segment) {
  return CgmGetBSplineSurfaceUParamFromSegment(GetRecordIndex(), localU, segment, Context());
}
int CC5BSplineSurface::LocateVSegment(double v, double* localV) {
  return CgmLocateBSplineSurfaceVSegment(GetRecordIndex(), v, localV, Context());
}
double CC5BSplineSurface::GetVParameterFromSegment(double localV, int segment) {
  return CgmGetBSplineSurfaceVParamFromSegment(GetRecordIndex(), localV, segment, Context());
}
int CC5BSplineSurface::ApplyUIndexOffset(int index) {
  return CgmApplyBSplineSurfaceUIndexOffset(GetRecordIndex(), index, Context());
}
int CC5BSplineSurface::ApplyVIndexOffset(int index) {
  return CgmApplyBSplineSurfaceVIndexOffset(GetRecordIndex(), index, Context());
}
// Returns 1 whatever the bounds are. A bound that could not be read still takes part in the
// ordering, so kCC5NoParameter then turns up in one of the outputs.
int CC5BSplineSurface::GetUParameterRange(double* umin, double* umax) {
  Ordered(GetUStartParameter(), GetUEndParameter(), umin, umax);
  return 1;
}
int CC5BSplineSurface::GetVParameterRange(double* vmin, double* vmax) {
  Ordered(GetVStartParameter(), GetVEndParameter(), vmin, vmax);
  return 1;
}
int CC5BSplineSurface::GetUDegree() { return CgmGetBSplineSurfaceUDegree(GetRecordIndex(), Context()); }
int CC5BSplineSurface::GetVDegree() { return CgmGetBSplineSurfaceVDegree(GetRecordIndex(), Context()); }
int CC5BSplineSurface::GetUKnotCount() { return CgmGetBSplineSurfaceUKnotVectorLength(GetRecordIndex(), Context()); }
int CC5BSplineSurface::GetVKnotCount() { return CgmGetBSplineSurfaceVKnotVectorLength(GetRecordIndex(), Context()); }
int CC5BSplineSurface::IsRational() {
  // Zero and negative results both count as not rational.
  return CgmGetBSplineSurfaceRationalKind(GetRecordIndex(), Context()) > 0 ? 1 : 0;
}
int CC5BSplineSurface::GetUKnots(double** out) {
  std::vector<double> v;
  return HandOut(v, CgmCopyBSplineSurfaceUKnotVector(GetRecordIndex(), &v, Context()), out);
}
int CC5BSplineSurface::GetVKnots(double** out) {
  std::vector<double> v;
  return HandOut(v, CgmCopyBSplineSurfaceVKnotVector(GetRecordIndex(), &v, Context()), out);
}
int CC5BSplineSurface::GetControlPoints(double** out) {
  std::vector<double> v;
  return HandOut(v, CgmCopyBSplineSurfacePoles(GetRecordIndex(), &v, Context()), out);
}
int CC5BSplineSurface::GetWeights(double** out) {
  std::vector<double> v;
  return HandOut(v, CgmCopyBSplineSurfaceWeights(GetRecordIndex(), &v, Context()), out);
}
int CC5BSplineSurface::GetLimits(double out[4]) {
  return CgmGetBSplineSurfaceLimits(GetRecordIndex(), &out[0], &out[1], &out[2], &out[3], Context()) == 0 ? 1 : 0;
}
// Fills whatever can be read and returns true only if all four reads succeeded. On false some
// outputs may still have been written, so the result must be checked before any of them is used.
bool CC5BSplineSurface::GetKnotInfo(int codes[2], double uSpan[2], double vSpan[2]) {
  codes[0] = CgmGetBSplineSurfaceURangeCode(GetRecordIndex(), Context());
  codes[1] = CgmGetBSplineSurfaceVRangeCode(GetRecordIndex(), Context());
  // Both ranges are read into named flags before the test. Written inside the && chain, the v call
  // would be skipped whenever an earlier condition failed, leaving vSpan unset.
  const bool u = CgmGetBSplineSurfaceUTrimmedRange(GetRecordIndex(), &uSpan[0], &uSpan[1], Context()) == 0;
  const bool v = CgmGetBSplineSurfaceVTrimmedRange(GetRecordIndex(), &vSpan[0], &vSpan[1], Context()) == 0;
  // A range code of -2 is treated as a failed read; other codes, negative ones included, are
  // accepted.
  return codes[0] != -2 && codes[1] != -2 && u && v;
}

// Fillet with a circular section.
int CC5FilletCR::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3],
                      double Pvv[3], int guard) {
  Clear(P, Pu, Pv, Puu, Puv, Pvv);
  // The guarded branch takes derivatives from the record and never reaches EvalNumericDerivatives,
  // so an evaluation made with this guard cannot start another round of differencing.
  const bool numeric = guard == kCC5NumericGuard;
  int r = 0;
  if (numeric) {
    r = CgmEvalFilletCR(GetRecordIndex(), u, v, P, Pu, Pv, Puu, Puv, Pvv, Context());
  } else {
    // Gives the evaluator somewhere to put the point when the caller passed a null P, for instance
    // when only derivatives are wanted. The status then still tells whether (u, v) can be
    // evaluated.
    double local[3];
    r = CgmEvalFilletCR(GetRecordIndex(), u, v, P != nullptr ? P : local, nullptr, nullptr, nullptr, nullptr, nullptr,
                        Context());
  }
  if (r != 0) {
    Clear(P, Pu, Pv, Puu, Puv, Pvv);
    return 0;
  }
  // P is passed as null because the record's point is already in place. The return value therefore
  // depends on the point evaluation alone.
  if (!numeric) EvalNumericDerivatives(u, v, nullptr, Pu, Pv, Puu, Puv, Pvv);
  return 1;
}
double CC5FilletCR::GetUStartParameter() { return Bound(CgmGetFilletCRUMin, GetRecordIndex(), Context()); }
double CC5FilletCR::GetUEndParameter() { return Bound(CgmGetFilletCRUMax, GetRecordIndex(), Context()); }
double CC5FilletCR::GetVStartParameter() { return Bound(CgmGetFilletCRVMin, GetRecordIndex(), Context()); }
double CC5FilletCR::GetVEndParameter() { return Bound(CgmGetFilletCRVMax, GetRecordIndex(), Context()); }
int CC5FilletCR::LocateUSegment(double u, double* localU) {
  return CgmLocateFilletCRSegment(GetRecordIndex(), u, localU, Context());
}
double CC5FilletCR::GetUParameterFromSegment(double localU, int segment) {
  return CgmGetFilletCRParamFromSegment(GetRecordIndex(), localU, segment, Context());
}
int CC5FilletCR::ApplyUIndexOffset(int index) { return CgmApplyFilletCRIndexOffset(GetRecordIndex(), index, Context()); }
int CC5FilletCR::GetUParameterRange(double* umin, double* umax) {
  // Ordering has to come before the widening. Bounds read as 5 and 2 become 2 and 5, then 1 and 6;
  // widened in their stored order they would give 4 and 3.
  Ordered(GetUStartParameter(), GetUEndParameter(), umin, umax);
  *umin -= 1.0;
  *umax += 1.0;
  return 1;
}
// GetUSegmentCount is not overridden in this class, so loops over the spine's pieces must take
// their limit from here.
int CC5FilletCR::GetSpineSegmentCount() { return CgmGetFilletCRSegmentCount(GetRecordIndex(), Context()); }
// Spine and u lookups are one and the same, so a segment number and local value from either can be
// used with both parameter functions.
int CC5FilletCR::LocateSpineSegment(double u, double* localU) { return LocateUSegment(u, localU); }
double CC5FilletCR::GetSpineParameterFromSegment(double localU, int segment) {
  return GetUParameterFromSegment(localU, segment);
}
// Six coefficients make one degree-five polynomial, here for a single scalar rather than three
// coordinates. As in Channel, c keeps its old contents when the read fails.
int CC5FilletCR::GetSegmentCoefficients(int segment, double c[6]) {
  double a[6];
  if (CgmGetFilletCRAngleCoefficients(GetRecordIndex(), segment, a, Context()) != 0) return 0;
  std::memcpy(c, a, sizeof a);
  return 1;
}
int CC5FilletCR::GetSegmentCoefficientsA(int segment, double x[6], double y[6], double z[6]) {
  return Channel(CgmGetFilletCRStartCoefficients, GetRecordIndex(), segment, x, y, z, Context());
}
int CC5FilletCR::GetSegmentCoefficientsB(int segment, double x[6], double y[6], double z[6]) {
  return Channel(CgmGetFilletCRCentreCoefficients, GetRecordIndex(), segment, x, y, z, Context());
}
int CC5FilletCR::GetSegmentCoefficientsC(int segment, double x[6], double y[6], double z[6]) {
  return Channel(CgmGetFilletCREndCoefficients, GetRecordIndex(), segment, x, y, z, Context());
}
int CC5FilletCR::GetPackedDataCount() { return CgmGetFilletCRKnotVectorLength(GetRecordIndex(), Context()); }
int CC5FilletCR::GetPackedData(double** out) {
  std::vector<double> v;
  // On success the caller owns the array; on failure the count is 0 and *out is null, so freeing
  // it is harmless either way.
  return HandOut(v, CgmCopyFilletCRKnotVector(GetRecordIndex(), &v, Context()), out);
}

double CC5FilletCR::GetStoredValue() {
  double v = 0.0;
  // A stored length of 0.0 and a failed read give the same result.
  return CgmGetFilletCRSectionLength(GetRecordIndex(), &v, Context()) == 0 ? v : 0.0;
}

bool CC5FilletCR::HasFlag() { return CgmGetFilletCRKind(GetRecordIndex(), Context()) == 1; }

// Ruled surface.
int CC5RuleSurface::Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3],
                         double Pvv[3], int) {
  // Unlike the fillet, the derivatives come from the record evaluator whatever guard is passed, so
  // the guard is ignored.
  return Evaluate(CgmEvalRuleSurface, GetRecordIndex(), u, v, P, Pu, Pv, Puu, Puv, Pvv, Context());
}
double CC5RuleSurface::GetUStartParameter() { return Bound(CgmGetRuleSurfaceUMin, GetRecordIndex(), Context()); }
double CC5RuleSurface::GetUEndParameter() { return Bound(CgmGetRuleSurfaceUMax, GetRecordIndex(), Context()); }
double CC5RuleSurface::GetVStartParameter() { return Bound(CgmGetRuleSurfaceVMin, GetRecordIndex(), Context()); }
double CC5RuleSurface::GetVEndParameter() { return Bound(CgmGetRuleSurfaceVMax, GetRecordIndex(), Context()); }
int CC5RuleSurface::LocateUSegment(double u, double* localU) {
  return CgmLocateRuleSurfaceSegment(GetRecordIndex(), u, localU, Context());
}
double CC5RuleSurface::GetUParameterFromSegment(double localU, int segment) {
  return CgmGetRuleSurfaceParamFromSegment(GetRecordIndex(), localU, segment, Context());
}
int CC5RuleSurface::ApplyUIndexOffset(int index) {
  return CgmApplyRuleSurfaceIndexOffset(GetRecordIndex(), index, Context());
}
// The bounds are only ordered, not widened by 1.0 as the fillet's are. Code that handles both
// classes must not assume the same margin.
int CC5RuleSurface::GetUParameterRange(double* umin, double* umax) {
  Ordered(GetUStartParameter(), GetUEndParameter(), umin, umax);
  return 1;
}
int CC5RuleSurface::GetSpineSegmentCount() { return CgmGetRuleSurfaceSegmentCount(GetRecordIndex(), Context()); }
int CC5RuleSurface::LocateSpineSegment(double u, double* localU) { return LocateUSegment(u, localU); }
double CC5RuleSurface::GetSpineParameterFromSegment(double localU, int segment) {
  return GetUParameterFromSegment(localU, segment);
}
// A and B are the two rails, read for the same segment number; there is no third set as on the
// fillet.
int CC5RuleSurface::GetSegmentCoefficientsA(int segment, double x[6], double y[6], double z[6]) {
  return Channel(CgmGetRuleSurfaceRail1Coefficients, GetRecordIndex(), segment, x, y, z, Context());
}
int CC5RuleSurface::GetSegmentCoefficientsB(int segment, double x[6], double y[6], double z[6]) {
  return Channel(CgmGetRuleSurfaceRail2Coefficients, GetRecordIndex(), segment, x, y, z, Context());
}
int CC5RuleSurface::GetPackedDataCount() { return CgmGetRuleSurfaceKnotVectorLength(GetRecordIndex(), Context()); }
int CC5RuleSurface::GetPackedData(double** out) {
  std::vector<double> v;
  return HandOut(v, CgmCopyRuleSurfaceKnotVector(GetRecordIndex(), &v, Context()), out);
}
// Reads one end of the ruling, its partner being GetStoredValueB. The values are returned as
// stored, without ordering, so A may be larger than B.
double CC5RuleSurface::GetStoredValueA() {
  double v = 0.0;
  return CgmGetRuleSurfaceRulingStart(GetRecordIndex(), &v, Context()) == 0 ? v : 0.0;
}
double CC5RuleSurface::GetStoredValueB() {
  double v = 0.0;
  return CgmGetRuleSurfaceRulingEnd(GetRecordIndex(), &v, Context()) == 0 ? v : 0.0;
}

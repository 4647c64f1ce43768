/*
 * Evaluates a curve defined by a base curve and a stored rule: the base point is moved by a
 * distance along a direction, or sent through a stored map. EvalPoint holds that rule, and both
 * derivatives are estimated from repeated calls to it. Parameter and segment queries are passed to
 * the base curve unchanged, so the two curves share one parameterization. Base curves are created
 * per call through a helper that also counts the nesting depth; once the depth limit is passed
 * there is no base curve and the query gives its failure answer.
 */
#include "reader/geometry/CC5ProcCurve.h"

#include <cmath>

#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmNavigation.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "reader/geometry/CC5DerivativeEstimates.h"
#include "catv5/reader/CC5Edge.h"
#include "reader/geometry/CC5NestingGuard.h"
#include "reader/geomlib/GeomProcedural.h"
#include "reader/geomlib/MathVector.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

constexpr int kNoIndex = static_cast<int>(0x80000001u);

// The base curve of a question, deleted when the question is answered.
struct Base {
  // The guard must stay declared before the curve: members are built in declaration order, so the
  // level is counted before TooDeep is asked and before the base is created. Levels 1 to 12 get a
  // curve, level 13 gets null.
  explicit Base(CC5ProcCurve* owner) : curve(guard.TooDeep() ? nullptr : owner->CreateBaseCurve()) {}
  ~Base() { delete curve; }
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;
  CC5NestingGuard guard;
  CC5Curve* curve;
};

double Sum1(const double v[3]) { return std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]); }

// The unit in-plane normal T x (U x V) of a base edge curve on a plane.
bool InPlaneNormal(CC5ProcCurve* owner, const double T[3], double out[3]) {
  // Works only for a base that is an edge on a surface of type 200. For T = (1, 0, 0), U = (1, 0,
  // 0) and V = (0, 1, 0), W is (0, 0, 1) and the result (0, -1, 0).
  Base base(owner);
  if (base.curve == nullptr || base.curve->IsEdge() != 1) return false;
  auto* edge = dynamic_cast<CC5Edge*>(base.curve);
  CC5Surface* support = edge != nullptr ? edge->GetSupportSurface(2) : nullptr;
  // The type test is what permits the static_cast to CC5Plane below.
  if (support == nullptr || support->GetType() != 200) return false;
  auto* plane = static_cast<CC5Plane*>(support);
  double U[3], V[3], W[3];
  if (plane->GetUDirection(U) != 1 || plane->GetVDirection(V) != 1) return false;
  MathComputeCrossProduct(U, V, W);
  MathComputeCrossProduct(T, W, out);
  MathNormalizeComponents(out[0], out[1], out[2]);
  return true;
}

}  // namespace

CC5Curve* CC5ProcCurve::CreateBaseCurve() {
  CC5PartInside* part = m_document;
  if (part == nullptr) return nullptr;
  const V5FileContext* c = part->GetFileContext();
  const CgmRecord* r = CgmGetRecord(GetRecordIndex(), c);
  if (r == nullptr || r->Children == nullptr || r->ChildCount < 1) return nullptr;
  const int type = CgmGetEdgeCurveType(GetRecordIndex(), c);
  const int child = CgmGetEdgeCurve(GetRecordIndex(), c);
  // A type outside 100 to 170 or a negative child index means there is no curve record to build
  // from.
  if (type < 100 || type > 170 || child < 0) return nullptr;
  CC5Entity* made = part->CreateCurve(type, child, GetOwner());
  auto* curve = dynamic_cast<CC5Curve*>(made);
  // CreateCurve hands back a general entity; one that is no curve is deleted here, because the
  // caller sees only null.
  if (curve == nullptr) delete made;
  return curve;
}

int CC5ProcCurve::GetReferenceDirection(double out[3]) {
  double v[3] = {0, 0, 0};
  if (CgmGetProcCurveAxis(GetRecordIndex(), v, Context()) != 0) return 0;
  for (int k = 0; k < 3; ++k) out[k] = v[k];
  return 1;
}

int CC5ProcCurve::EvalPoint(double t, double P[3]) {
  if (P == nullptr) return 1;
  P[0] = P[1] = P[2] = 0.0;
  const V5FileContext* c = Context();
  const int kind = CgmGetProcCurveKind(GetRecordIndex(), c);
  if (kind < 0) return 0;
  double PB[3], DB[3];
  {
    // The inner block deletes the base and gives its nesting level back before InPlaneNormal
    // creates a base of its own. Kind 3 needs no tangent, so none is requested.
    Base base(this);
    if (base.curve == nullptr) return 0;
    const int r = base.curve->Eval(t, PB, kind == 3 ? nullptr : DB, nullptr);
    if (r != 1) return r;
  }
  if (kind == 3) return CgmTransformProcCurvePoint(GetRecordIndex(), PB, P, c) == 0 ? 1 : 0;
  double d = 0.0;
  if (CgmGetProcCurveDistance(GetRecordIndex(), &d, c) != 0) return 0;
  double T[3] = {DB[0], DB[1], DB[2]};
  const double length = std::sqrt(T[0] * T[0] + T[1] * T[1] + T[2] * T[2]);
  // A tangent shorter than 1e-11 is left as it is, which avoids dividing by zero.
  if (!(length < 1e-11))
    for (double& x : T) x /= length;
  double N[3] = {0, 0, 0};
  const int code = CgmGetProcCurveOffsetDirection(GetRecordIndex(), PB, T, N, c);
  // A direction of practically zero length is replaced by the in-plane normal. If there is none
  // either, N stays near zero and the result is practically the base point.
  if (Sum1(N) < 1e-6) {
    double M[3];
    if (InPlaneNormal(this, T, M))
      for (int k = 0; k < 3; ++k) N[k] = M[k];
  } else if (code == 1) {
    double M[3], start = 0.0, end = 0.0;
    if (InPlaneNormal(this, T, M)) {
      // The sum is near zero only when N is opposite to M. For t strictly between the stored start
      // and end, N is then reversed: M = (0, 1, 0) and N = (0, -1, 0) give N = (0, 1, 0), so a
      // base point (5, 0, 0) with d = 2 moves to (5, 2, 0), not (5, -2, 0).
      const double against[3] = {M[0] + N[0], M[1] + N[1], M[2] + N[2]};
      if (Sum1(against) <= 1e-6 && CgmGetProcCurveStartParam(GetRecordIndex(), &start, c) == 0 &&
          CgmGetProcCurveEndParam(GetRecordIndex(), &end, c) == 0 && start < t && t < end)
        for (double& x : N) x = -x;
    }
  }
  for (int k = 0; k < 3; ++k) P[k] = PB[k] + d * N[k];
  return 1;
}

// Feeds difference quotients with shrinking steps to the estimator until it refuses one or the
// step reaches about 1e-8. Any failed point evaluation ends the call with that status and leaves
// D1 at zero.
int CC5ProcCurve::EvalFirstDerivative(double t, double D1[3]) {
  D1[0] = D1[1] = D1[2] = 0.0;
  double t0 = 0.0, t1 = 0.0, P[3];
  GetParameterRange(&t0, &t1);
  const int first = EvalPoint(t, P);
  if (first != 1) return first;
  CC5DerivativeEstimates<3, 40> e;
  // The first step is a tenth of the range but at most 0.01: a range of 0.05 starts at 0.005, a
  // range of 1 at 0.01. An empty or tiny range returns 0.
  const double h0 = std::fmin(0.1 * (t1 - t0), 0.01);
  if (!(h0 > 1e-8)) return 0;
  int result = first;
  for (double h = h0; h > 1e-8; h /= 10.0) {
    double a[3], b[3], d[3];
    double ta = t, tb = t;
    // Central differences are used where both sides fit in the range, otherwise a one-sided one.
    // At t = t0 only tb moves, so the quotient is (b - P) / h.
    if (t - h >= t0 && t + h <= t1) {
      ta = t - h;
      tb = t + h;
    } else if (t + h <= t1) {
      tb = t + h;
    } else if (t - h >= t0) {
      ta = t - h;
    } else {
      return 0;
    }
    if (ta != t && (result = EvalPoint(ta, a)) != 1) return result;
    if (tb != t && (result = EvalPoint(tb, b)) != 1) return result;
    const double* pa = ta != t ? a : P;
    const double* pb = tb != t ? b : P;
    for (int k = 0; k < 3; ++k) d[k] = (pb[k] - pa[k]) / (tb - ta);
    if (!e.Add(d)) break;
  }
  e.Result(D1);
  return result;
}

int CC5ProcCurve::EvalSecondDerivative(double t, double D2[3]) {
  D2[0] = D2[1] = D2[2] = 0.0;
  double t0 = 0.0, t1 = 0.0, P[3];
  GetParameterRange(&t0, &t1);
  const int first = EvalPoint(t, P);
  if (first != 1) return first;
  CC5DerivativeEstimates<3, 40> e;
  const double h0 = std::fmin(0.1 * (t1 - t0), 0.01);
  // The smallest step is larger than for the first derivative because the quotient divides by the
  // square of the step, which magnifies rounding errors.
  if (!(h0 > 1e-5)) return 0;
  int result = first;
  // Each pass multiplies h by about the square root of 0.1, so two passes shrink it tenfold.
  for (double h = h0; h > 1e-5; h *= 0.316227766) {
    double a[3], b[3], d[3];
    if (t - 2 * h >= t0 && t + 2 * h <= t1) {
      if ((result = EvalPoint(t + 2 * h, a)) != 1 || (result = EvalPoint(t - 2 * h, b)) != 1) return result;
      // The samples lie 2h from t, so the divisor is (2h) squared. For the curve t * t at t = 0
      // and h = 0.01 this is (0.0004 + 0.0004) / 0.0004 = 2.
      for (int k = 0; k < 3; ++k) d[k] = (a[k] - 2 * P[k] + b[k]) / (4 * h * h);
    } else if (t + 2 * h <= t1 || t - 2 * h >= t0) {
      const double sign = t + 2 * h <= t1 ? 1.0 : -1.0;
      if ((result = EvalPoint(t + sign * 2 * h, a)) != 1 || (result = EvalPoint(t + sign * h, b)) != 1)
        return result;
      // One-sided form with samples at h and 2h on the side that fits; the sign cancels in a
      // second difference, so one formula serves both directions.
      for (int k = 0; k < 3; ++k) d[k] = (a[k] - 2 * b[k] + P[k]) / (h * h);
    } else {
      return 0;
    }
    if (!e.Add(d)) break;
  }
  e.Result(D2);
  return result;
}

int CC5ProcCurve::Eval(double t, double P[3], double D1[3], double D2[3]) {
  // Outputs are cleared first, and a later one is still computed when an earlier one has failed.
  CC5ClearOutputs(P, D1, D2);
  int result = 0;
  if (P != nullptr) result = EvalPoint(t, P);
  if (D1 != nullptr) result = EvalFirstDerivative(t, D1);
  if (D2 != nullptr) result = EvalSecondDerivative(t, D2);
  return result;
}

double CC5ProcCurve::ScaleParameter(double t, int order) {
  Base base(this);
  // The answer is computed before the local Base is destroyed, so the forwarding methods can
  // return straight from the temporary curve.
  return base.curve != nullptr ? base.curve->ScaleParameter(t, order) : kCC5NoParameter;
}
double CC5ProcCurve::UnscaleParameter(double s, int order) {
  Base base(this);
  return base.curve != nullptr ? base.curve->UnscaleParameter(s, order) : kCC5NoParameter;
}
int CC5ProcCurve::GetSegmentCount() {
  Base base(this);
  return base.curve != nullptr ? base.curve->GetSegmentCount() : kNoIndex;
}
double CC5ProcCurve::GetStartParameter() {
  Base base(this);
  return base.curve != nullptr ? base.curve->GetStartParameter() : kCC5ProcCurveNoBound;
}
double CC5ProcCurve::GetEndParameter() {
  Base base(this);
  return base.curve != nullptr ? base.curve->GetEndParameter() : kCC5ProcCurveNoBound;
}
int CC5ProcCurve::LocateSegment(double t, double* localT) {
  Base base(this);
  return base.curve != nullptr ? base.curve->LocateSegment(t, localT) : kNoIndex;
}
double CC5ProcCurve::GetParameterFromSegment(double localT, int segment) {
  Base base(this);
  return base.curve != nullptr ? base.curve->GetParameterFromSegment(localT, segment) : kCC5NoParameter;
}
int CC5ProcCurve::ApplyIndexOffset(int index) {
  Base base(this);
  return base.curve != nullptr ? base.curve->ApplyIndexOffset(index) : kNoIndex;
}
int CC5ProcCurve::IsParameterScaled() {
  Base base(this);
  return base.curve != nullptr ? base.curve->IsParameterScaled() : 0;
}
// The wide default range is written before forwarding, so the derivative methods, which ignore the
// result, have bounds to work with even without a base.
int CC5ProcCurve::GetParameterRange(double* t0, double* t1) {
  *t0 = -1e7;
  *t1 = 1e7;
  Base base(this);
  return base.curve != nullptr ? base.curve->GetParameterRange(t0, t1) : 0;
}

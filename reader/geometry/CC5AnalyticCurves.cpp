/*
 * Evaluates lines, arcs, ellipses, spirals and helices straight from their file records. Nothing
 * is cached: each call passes the record index and context to a Cgm function, so a curve is only
 * usable while its context is. Those functions report success as 0, and the helpers turn that into
 * the 1 of the class methods or into a "no parameter" value. Lines and conics are computed here
 * from origin, axes and radii, while spirals and helices leave the formula to the record
 * functions. Each Eval clears its outputs before it reads anything.
 */
#include "reader/geometry/CC5AnalyticCurves.h"

#include <cmath>

#include "reader/documents/C5PartInside.h"
#include "catv5/reader/CC5CurveSegment.h"
#include "reader/geomlib/GeomHelix.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

using Getter = int (*)(int, double*, const V5FileContext*);

// The status decides, not v: a getter that wrote something and then failed still yields
// kCC5NoParameter.
double Value(Getter get, int index, const V5FileContext* context) {
  double v = kCC5NoParameter;
  return get(index, &v, context) == 0 ? v : kCC5NoParameter;
}

// Reads into a local array first, so out keeps its old contents when the getter fails.
int Vector(int (*get)(int, double*, const V5FileContext*), int index, double out[3], const V5FileContext* context) {
  double v[3] = {0, 0, 0};
  if (get(index, v, context) != 0) return 0;
  for (int k = 0; k < 3; ++k) out[k] = v[k];
  return 1;
}

// P = C + a cos t X + b sin t Y with its derivatives.
void Conic(double t, const double C[3], const double X[3], const double Y[3], double a, double b, double P[3],
           double D1[3], double D2[3]) {
  // t is in radians and null outputs are skipped. With a = 2, b = 1 and t = 0 the point is C + 2X,
  // D1 is Y and D2 is -2X; D2 is always the offset from the centre, negated.
  const double c = std::cos(t), s = std::sin(t);
  for (int k = 0; k < 3; ++k) {
    if (P != nullptr) P[k] = C[k] + a * c * X[k] + b * s * Y[k];
    if (D1 != nullptr) D1[k] = -a * s * X[k] + b * c * Y[k];
    if (D2 != nullptr) D2[k] = -(a * c * X[k] + b * s * Y[k]);
  }
}

// A record function's outputs: 1 when it returned 0; zeroed outputs otherwise.
int Forwarded(int status, double* P, double* D1, double* D2) {
  if (status == 0) return 1;
  CC5ClearOutputs(P, D1, D2);
  return 0;
}

}  // namespace

int CC5Line::Eval(double t, double P[3], double D1[3], double D2[3]) {
  CC5ClearOutputs(P, D1, D2);
  const V5FileContext* c = Context();
  double O[3], D[3];
  if (CgmGetLineOrigin(GetRecordIndex(), O, c) != 0 || CgmGetLineDirection(GetRecordIndex(), D, c) != 0) return 0;
  for (int k = 0; k < 3; ++k) {
    // D is used as stored, so t counts lengths of D and the first derivative is D itself. The
    // second derivative is constant zero and stays as cleared.
    if (P != nullptr) P[k] = O[k] + t * D[k];
    if (D1 != nullptr) D1[k] = D[k];
  }
  return 1;
}

int CC5Line::ProjectPoint(const double Q[3], double* t, double tol) {
  const V5FileContext* c = Context();
  double O[3], D[3];
  if (CgmGetLineOrigin(GetRecordIndex(), O, c) != 0 || CgmGetLineDirection(GetRecordIndex(), D, c) != 0) return 0;
  const double dd = D[0] * D[0] + D[1] * D[1] + D[2] * D[2];
  // Written as a negated comparison so that a NaN direction is refused along with a zero one,
  // before the division.
  if (!(dd > 0.0)) return 0;
  // Dividing by the squared length gives the parameter Eval uses even when D is not a unit vector:
  // D = (2,0,0) and Q - O = (4,0,0) give 8 / 4 = 2.
  const double s = ((Q[0] - O[0]) * D[0] + (Q[1] - O[1]) * D[1] + (Q[2] - O[2]) * D[2]) / dd;
  double e = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double f = O[k] + s * D[k] - Q[k];
    e += f * f;
  }
  *t = s;
  // By now *t is set even if the point is too far away, so a result of 0 can still come with a
  // valid foot parameter. Only an unreadable record or a zero direction leaves *t untouched.
  return std::sqrt(e) <= tol ? 1 : 0;
}

double CC5Line::GetStartParameter() { return Value(CgmGetLineStartParam, GetRecordIndex(), Context()); }
double CC5Line::GetEndParameter() { return Value(CgmGetLineEndParam, GetRecordIndex(), Context()); }

// The producing feature is asked first, and the segment's extent counts only if that feature
// exists and belongs to family 0. A long line without such a feature therefore gives 0.
int CC5Line::GetLineKind() const {
  if (m_document == nullptr) return 0;
  const int index = m_document->GetObjectFeatureIndex(GetTopOwner()->GetRecordTag());
  const CC5SpecObject* feature = CC5SpecBlock::GetFeatureById(m_document->GetSpecBlock(), index);
  if (feature == nullptr || CC5SpecObject::GetTypeFamily(feature) != 0) return 0;
  const int code = CC5SpecObject::GetTypeCode(feature);
  if (code == 156) return 1;  // "GSMAxisLine"
  if (code == 187) return 2;  // "GSMAxisExplicit"
  // The cast also gives null for a missing owner or one that is not a curve segment, and both end
  // as kind 0.
  auto* segment = dynamic_cast<CC5CurveSegment*>(GetOwner());
  if (segment == nullptr) return 0;
  const double start = segment->GetStartParameter();
  const double end = segment->GetEndParameter();
  // Has to come before the size test, since the missing-parameter value -1e38 would otherwise pass
  // as a far end. Doubles of that size lie much further apart than 1e-10, so this amounts to an
  // exact comparison.
  if (std::fabs(start + 1e38) <= 1e-10 || std::fabs(end + 1e38) <= 1e-10) return 0;
  // Example: start -2e6 and end 10 give one far end, kind 3; -2e6 and 2e6 give two, kind 4.
  const int far = (std::fabs(start) >= 1e6 ? 1 : 0) + (std::fabs(end) >= 1e6 ? 1 : 0);
  return far == 0 ? 0 : far + 2;
}

int CC5Arc::Eval(double t, double P[3], double D1[3], double D2[3]) {
  CC5ClearOutputs(P, D1, D2);
  const V5FileContext* c = Context();
  const int i = GetRecordIndex();
  double r = 0.0, C[3], X[3], Y[3];
  if (CgmGetArcRadius(i, &r, c) != 0 || CgmGetArcCentre(i, C, c) != 0 || CgmGetArcXAxis(i, X, c) != 0 ||
      CgmGetArcYAxis(i, Y, c) != 0)
    return 0;
  // A circle is the conic with equal radii. The arrays have no initial values, so this may run
  // only after all four reads succeeded.
  Conic(t, C, X, Y, r, r, P, D1, D2);
  return 1;
}

// The record function does the whole conversion; Eval does not call it and takes t as a plain
// angle.
double CC5Arc::ScaleParameter(double t, int order) { return CgmScaleArcParam(GetRecordIndex(), t, order, Context()); }
double CC5Arc::UnscaleParameter(double s, int order) {
  return CgmUnscaleArcParam(GetRecordIndex(), s, order, Context());
}
double CC5Arc::GetStartParameter() { return Value(CgmGetArcStartParam, GetRecordIndex(), Context()); }
double CC5Arc::GetEndParameter() { return Value(CgmGetArcEndParam, GetRecordIndex(), Context()); }

int CC5Ellipse::Eval(double t, double P[3], double D1[3], double D2[3]) {
  CC5ClearOutputs(P, D1, D2);
  const V5FileContext* c = Context();
  const int i = GetRecordIndex();
  double a = 0.0, b = 0.0, C[3], X[3], Y[3];
  if (CgmGetEllipseXRadius(i, &a, c) != 0 || CgmGetEllipseYRadius(i, &b, c) != 0 || CgmGetEllipseCentre(i, C, c) != 0 ||
      CgmGetEllipseXAxis(i, X, c) != 0 || CgmGetEllipseYAxis(i, Y, c) != 0)
    return 0;
  // a belongs to X and b to Y. Exchanging them would draw a different ellipse, not just shift the
  // parameter.
  Conic(t, C, X, Y, a, b, P, D1, D2);
  return 1;
}

double CC5Ellipse::ScaleParameter(double t, int order) {
  return CgmScaleEllipseParam(GetRecordIndex(), t, order, Context());
}
double CC5Ellipse::UnscaleParameter(double s, int order) {
  return CgmUnscaleEllipseParam(GetRecordIndex(), s, order, Context());
}
double CC5Ellipse::GetStartParameter() { return Value(CgmGetEllipseStartParam, GetRecordIndex(), Context()); }
double CC5Ellipse::GetEndParameter() { return Value(CgmGetEllipseEndParam, GetRecordIndex(), Context()); }

int CC5Spiral::Eval(double t, double P[3], double D1[3], double D2[3]) {
  CC5ClearOutputs(P, D1, D2);
  // P, D1 and D2 are passed twice: once to be filled, once to be zeroed if the status is not 0.
  return Forwarded(CgmEvalSpiral(GetRecordIndex(), t, P, D1, D2, Context()), P, D1, D2);
}
double CC5Spiral::ScaleParameter(double t, int order) {
  return CgmScaleSpiralParam(GetRecordIndex(), t, order, Context());
}
double CC5Spiral::UnscaleParameter(double s, int order) {
  return CgmUnscaleSpiralParam(GetRecordIndex(), s, order, Context());
}
// The record's angle limits serve as the parameter range, so t on a spiral is an angle.
double CC5Spiral::GetStartParameter() { return Value(CgmGetSpiralStartAngle, GetRecordIndex(), Context()); }
double CC5Spiral::GetEndParameter() { return Value(CgmGetSpiralEndAngle, GetRecordIndex(), Context()); }
int CC5Spiral::GetCentre(double out[3]) { return Vector(CgmGetSpiralOrigin, GetRecordIndex(), out, Context()); }
int CC5Spiral::GetAxis(double out[3]) { return Vector(CgmGetSpiralAxis, GetRecordIndex(), out, Context()); }
int CC5Spiral::GetReferenceDirection(double out[3]) {
  return Vector(CgmGetSpiralReference, GetRecordIndex(), out, Context());
}
double CC5Spiral::GetStartRadius() { return Value(CgmGetSpiralStartRadius, GetRecordIndex(), Context()); }
double CC5Spiral::GetEndRadius() { return Value(CgmGetSpiralEndRadius, GetRecordIndex(), Context()); }

int CC5Helix::Eval(double t, double P[3], double D1[3], double D2[3]) {
  CC5ClearOutputs(P, D1, D2);
  return Forwarded(CgmEvalHelix(GetRecordIndex(), t, P, D1, D2, Context()), P, D1, D2);
}
double CC5Helix::GetStartParameter() { return Value(CgmGetHelixStartParam, GetRecordIndex(), Context()); }
double CC5Helix::GetEndParameter() { return Value(CgmGetHelixEndParam, GetRecordIndex(), Context()); }
// Unlike Eval, the three law functions clear nothing on failure, so the values count only when the
// result is 1.
int CC5Helix::EvalHeight(double t, double* h, double* h1, double* h2) {
  return CgmEvalHelixHeight(GetRecordIndex(), t, h, h1, h2, Context()) == 0 ? 1 : 0;
}
int CC5Helix::EvalRadius(double t, double* r, double* r1, double* r2) {
  return CgmEvalHelixRadius(GetRecordIndex(), t, r, r1, r2, Context()) == 0 ? 1 : 0;
}
int CC5Helix::EvalAngle(double t, double* a, double* a1, double* a2) {
  return CgmEvalHelixAngle(GetRecordIndex(), t, a, a1, a2, Context()) == 0 ? 1 : 0;
}
// Writes directly into the caller's arrays without the local copy that Vector makes; do not rely
// on them after a 0.
int CC5Helix::GetAxis(double origin[3], double direction[3]) {
  return CgmGetHelixAxis(GetRecordIndex(), origin, direction, Context()) == 0 ? 1 : 0;
}
int CC5Helix::GetStartPoint(double out[3]) { return Vector(CgmGetHelixStartPoint, GetRecordIndex(), out, Context()); }
double CC5Helix::GetPitch() { return Value(CgmGetHelixPitch, GetRecordIndex(), Context()); }
double CC5Helix::GetEndPitch() { return Value(CgmGetHelixEndPitch, GetRecordIndex(), Context()); }
double CC5Helix::GetTaperAngle() { return Value(CgmGetHelixTaperAngle, GetRecordIndex(), Context()); }
double CC5Helix::GetStartAngle() { return Value(CgmGetHelixStartAngle, GetRecordIndex(), Context()); }
double CC5Helix::GetEndAngle() { return Value(CgmGetHelixEndAngle, GetRecordIndex(), Context()); }
double CC5Helix::GetEndHeight() { return Value(CgmGetHelixEndHeight, GetRecordIndex(), Context()); }
double CC5Helix::GetEndTurns() { return Value(CgmGetHelixEndTurns, GetRecordIndex(), Context()); }
std::int32_t CC5Helix::GetOrientation() {
  std::int32_t v = 0;
  // As a signed number the failure code is -2147483647, so test for it before using the sign as a
  // sense.
  return CgmGetHelixSense(GetRecordIndex(), &v, Context()) == 0 ? v : static_cast<std::int32_t>(0x80000001u);
}

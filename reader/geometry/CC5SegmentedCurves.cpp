/*
 * Answers curve queries for polynomial and B-spline records by calling the matching library
 * function with the curve's record index and file context. The library functions used through the
 * helpers and for evaluation report success as 0, while the methods here report it as 1, so the
 * helpers at the top do that translation and supply the fallback values. Nothing is cached: a call
 * reads the record again. Arrays go out as malloc copies that belong to the caller.
 */
#include "reader/geometry/CC5SegmentedCurves.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "reader/geomlib/GeomBSplineCurve.h"
#include "reader/geomlib/GeomHermite.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

using Getter = int (*)(int, double*, const V5FileContext*);

// Turns a status-and-output getter into a plain return value; any status but 0 gives
// kCC5NoParameter, even if the getter wrote to v.
double Bound(Getter get, int index, const V5FileContext* context) {
  double v = kCC5NoParameter;
  return get(index, &v, context) == 0 ? v : kCC5NoParameter;
}

// Sorts two bounds, so a record that runs backwards still gives an increasing range: 5 and 2 come
// out as t0 = 2 and t1 = 5.
void Ordered(double a, double b, double* t0, double* t1) {
  *t0 = a < b ? a : b;
  *t1 = a < b ? b : a;
}

// Copies the whole vector but returns the count it was given, and the two may differ: four control
// points are 12 doubles copied and a result of 4. The output is nulled first, so the early returns
// leave null and 0.
int HandOut(const std::vector<double>& values, int count, double** out) {
  *out = nullptr;
  if (count <= 0 || values.empty()) return 0;
  // Must stay malloc, because the caller releases the array with free.
  auto* copy = static_cast<double*>(std::malloc(values.size() * sizeof(double)));
  if (copy == nullptr) return 0;
  std::memcpy(copy, values.data(), values.size() * sizeof(double));
  *out = copy;
  return count;
}

int Coefficients(int (*get)(int, int, double*, const V5FileContext*), int index, int segment, double* out,
                 const V5FileContext* context) {
  // Reading into a local array leaves out untouched when the getter fails, and a coefficient the
  // getter does not write reads as 0.
  double c[6] = {0, 0, 0, 0, 0, 0};
  if (get(index, segment, c, context) != 0) return 0;
  // A degree of 3 copies four values, so out needs degree + 1 slots; the second loop limit stops
  // at the six that c holds.
  const int n = CgmGetPolynomialCurveDegree(index, context) + 1;
  for (int k = 0; k < n && k < 6; ++k) out[k] = c[k];
  return 1;
}

}  // namespace

int CC5PolynomialCurve::Eval(double t, double P[3], double D1[3], double D2[3]) {
  CC5ClearOutputs(P, D1, D2);
  if (CgmEvalPolynomialCurve(GetRecordIndex(), t, P, D1, D2, Context()) == 0) return 1;
  // Cleared a second time so that a failed evaluation cannot leave half-written values beside the
  // result 0.
  CC5ClearOutputs(P, D1, D2);
  return 0;
}
int CC5PolynomialCurve::GetSegmentCount() { return CgmGetPolynomialCurveSegmentCount(GetRecordIndex(), Context()); }
double CC5PolynomialCurve::GetStartParameter() {
  return Bound(CgmGetPolynomialCurveStartParam, GetRecordIndex(), Context());
}
double CC5PolynomialCurve::GetEndParameter() {
  return Bound(CgmGetPolynomialCurveEndParam, GetRecordIndex(), Context());
}
int CC5PolynomialCurve::LocateSegment(double t, double* localT) {
  return CgmLocatePolynomialCurveSegment(GetRecordIndex(), t, localT, Context());
}
double CC5PolynomialCurve::GetParameterFromSegment(double localT, int segment) {
  return CgmGetPolynomialCurveParamFromSegment(GetRecordIndex(), localT, segment, Context());
}
int CC5PolynomialCurve::ApplyIndexOffset(int index) {
  return CgmApplyPolynomialCurveIndexOffset(GetRecordIndex(), index, Context());
}
int CC5PolynomialCurve::GetParameterRange(double* t0, double* t1) {
  // Asks for local parameter 0 in segment 0 and in the segment one past the count: with three
  // segments, those numbered 0 and 4. Both calls go through GetParameterFromSegment, so a change
  // to its numbering moves this range too.
  Ordered(GetParameterFromSegment(0.0, 0), GetParameterFromSegment(0.0, GetSegmentCount() + 1), t0, t1);
  return 1;
}
int CC5PolynomialCurve::GetDegree() { return CgmGetPolynomialCurveDegree(GetRecordIndex(), Context()); }
int CC5PolynomialCurve::GetXCoefficients(int segment, double* out) {
  return Coefficients(CgmGetPolynomialCurveXCoefficients, GetRecordIndex(), segment, out, Context());
}
int CC5PolynomialCurve::GetYCoefficients(int segment, double* out) {
  return Coefficients(CgmGetPolynomialCurveYCoefficients, GetRecordIndex(), segment, out, Context());
}
int CC5PolynomialCurve::GetZCoefficients(int segment, double* out) {
  return Coefficients(CgmGetPolynomialCurveZCoefficients, GetRecordIndex(), segment, out, Context());
}

int CC5BSplineCurve::Eval(double t, double P[3], double D1[3], double D2[3]) {
  CC5ClearOutputs(P, D1, D2);
  if (CgmEvalBSplineCurve(GetRecordIndex(), t, P, D1, D2, Context()) == 0) return 1;
  CC5ClearOutputs(P, D1, D2);
  return 0;
}
int CC5BSplineCurve::GetSegmentCount() { return CgmGetBSplineCurveSegmentCount(GetRecordIndex(), Context()); }
double CC5BSplineCurve::GetStartParameter() { return Bound(CgmGetBSplineCurveStartParam, GetRecordIndex(), Context()); }
double CC5BSplineCurve::GetEndParameter() { return Bound(CgmGetBSplineCurveEndParam, GetRecordIndex(), Context()); }
int CC5BSplineCurve::LocateSegment(double t, double* localT) {
  return CgmLocateBSplineCurveSegment(GetRecordIndex(), t, localT, Context());
}
double CC5BSplineCurve::GetParameterFromSegment(double localT, int segment) {
  return CgmGetBSplineCurveParamFromSegment(GetRecordIndex(), localT, segment, Context());
}
int CC5BSplineCurve::ApplyIndexOffset(int index) {
  return CgmApplyBSplineCurveIndexOffset(GetRecordIndex(), index, Context());
}
int CC5BSplineCurve::GetParameterRange(double* t0, double* t1) {
  // Uses the start and end getters, unlike the polynomial curve, which goes through segment
  // numbers.
  Ordered(GetStartParameter(), GetEndParameter(), t0, t1);
  return 1;
}
int CC5BSplineCurve::GetDegree() { return CgmGetBSplineCurveDegree(GetRecordIndex(), Context()); }
int CC5BSplineCurve::GetKnotCount() { return CgmGetBSplineCurveKnotCount(GetRecordIndex(), Context()); }
// Reduces any non-zero answer to 1, so callers may compare with 1.
int CC5BSplineCurve::IsRational() { return CgmIsBSplineCurveRational(GetRecordIndex(), Context()) != 0 ? 1 : 0; }
int CC5BSplineCurve::GetKnots(double** out) {
  std::vector<double> v;
  // The copy call fills v while the arguments are evaluated. HandOut takes v by reference, so it
  // sees the filled vector whatever the evaluation order; passing v by value would break that.
  return HandOut(v, CgmCopyBSplineCurveKnots(GetRecordIndex(), &v, Context()), out);
}
int CC5BSplineCurve::GetControlPoints(double** out) {
  std::vector<double> v;
  return HandOut(v, CgmCopyBSplineCurvePoles(GetRecordIndex(), &v, Context()), out);
}
int CC5BSplineCurve::GetWeights(double** out) {
  std::vector<double> v;
  return HandOut(v, CgmCopyBSplineCurveWeights(GetRecordIndex(), &v, Context()), out);
}

/*
 * Evaluates curves that lie in the (u, v) parameter plane of a support surface: lines, conics,
 * equation curves, polynomials and B-splines. An evaluation reads a CGM record by index, works out
 * a point and two derivatives in the record's raw units, and passes them through the support's
 * unscaling before they leave. Box queries take one of two ways: lines and conics widen the box of
 * their end points by interior extrema, while the other curves ask the record for its own box.
 * Evaluations and box queries answer 1 on success and 0 on failure, and the outputs then hold
 * zeros or kCC5NoParameter.
 */
#include "catv5/reader/CC5EdgeCurves.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "reader/geomlib/GeomBSplineCurve.h"
#include "reader/geomlib/GeomConics.h"
#include "reader/geomlib/GeomEquationCurves.h"
#include "reader/geomlib/GeomHermite.h"
#include "reader/geomlib/GeomLines.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using Getter = int (*)(int, double*, const V5FileContext*);

// Zeroes whichever of the three output pairs the caller supplied; null marks a pair that was not
// asked for. The Eval2D methods call it before their first check, so an early return leaves zeros
// instead of stale values.
void Clear2(double* a, double* b, double* c) {
  for (double* o : {a, b, c})
    if (o != nullptr) o[0] = o[1] = 0.0;
}

// n doubles of a record of the given type: false when the record is not of
// that type or the getter fails (some getters answer 0 on every way out).
bool Read(int type, Getter get, int index, double* out, int n, const V5FileContext* c) {
  if (CgmGetRecordType(index, c) != type) return false;
  // The getter writes into this local pair, so out keeps its old content when the read fails. n
  // may be at most 2, the size of the buffer; a scalar such as a radius passes n = 1 and the
  // second slot is dropped.
  double v[2] = {0.0, 0.0};
  if (get(index, v, c) != 0) return false;
  for (int k = 0; k < n; ++k) out[k] = v[k];
  return true;
}

// Reads one parameter and turns a failing getter into kCC5NoParameter, so that value is what a
// caller has to test for. v starts with the same value, which covers a getter that answers 0
// without writing.
double Bound(Getter get, int index, const V5FileContext* c) {
  double v = kCC5NoParameter;
  return get(index, &v, c) == 0 ? v : kCC5NoParameter;
}

// Puts two parameters in rising order whatever the direction of the record: 5 and 2 come out as t0
// = 2 and t1 = 5.
void Ordered(double a, double b, double* t0, double* t1) {
  *t0 = a < b ? a : b;
  *t1 = a < b ? b : a;
}

// The raw record values of a point and its derivatives leave through the
// support's unscaling.
void Unscaled(CC5Surface* s, const double p[2], const double d1[2], const double d2[2], double* uv, double* D1,
              double* D2) {
  // The last argument is the derivative order: 0 for a position, 1 and 2 for the derivatives. Each
  // coordinate has its own conversion, and a null output is skipped.
  if (uv != nullptr) {
    uv[0] = s->UnscaleUParameter(p[0], 0);
    uv[1] = s->UnscaleVParameter(p[1], 0);
  }
  if (D1 != nullptr) {
    D1[0] = s->UnscaleUParameter(d1[0], 1);
    D1[1] = s->UnscaleVParameter(d1[1], 1);
  }
  if (D2 != nullptr) {
    D2[0] = s->UnscaleUParameter(d2[0], 2);
    D2[1] = s->UnscaleVParameter(d2[1], 2);
  }
}

// The box of two end points, widened by the points of interior extrema: each
// extremum parameter widens only its own coordinate.
struct Box {
  // These zeros do not mean an empty box. Start must run before Widen, or the origin would be
  // counted as a point of the curve.
  double uMin = 0, uMax = 0, vMin = 0, vMax = 0;
  void Start(const double a[2], const double b[2]) {
    // fmin and fmax return the other operand when one of them is NaN, so a NaN at one end does not
    // displace the number from the other end.
    uMin = std::fmin(a[0], b[0]);
    uMax = std::fmax(a[0], b[0]);
    vMin = std::fmin(a[1], b[1]);
    vMax = std::fmax(a[1], b[1]);
  }
  // Coordinate 0 is u and any other value is v. The other coordinate of the visited point needs no
  // look, because its own extrema and the two end points already bound it.
  void Widen(int coordinate, double value) {
    if (coordinate == 0) {
      uMin = std::fmin(uMin, value);
      uMax = std::fmax(uMax, value);
    } else {
      vMin = std::fmin(vMin, value);
      vMax = std::fmax(vMax, value);
    }
  }
  void Write(double* a, double* b, double* c, double* d) const {
    *a = uMin;
    *b = uMax;
    *c = vMin;
    *d = vMax;
  }
};

// Marks all four bounds as absent. It runs ahead of the checks that can fail, so a caller that
// gets 0 does not find a partly filled box.
void PresetBox(double* a, double* b, double* c, double* d) { *a = *b = *c = *d = kCC5NoParameter; }

// The box of a line or conic between t0 and t1; the extremum parameters of
// each coordinate are those `extrema` gives.
template <class Curve, class Extrema>
int ConicBox(Curve* curve, double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax,
             Extrema extrema) {
  PresetBox(uMin, uMax, vMin, vMax);
  // Eval2D returns values that are already unscaled, so this box is in the support's units and
  // needs no conversion at the end, unlike the one in RecordBox.
  double a[2], b[2];
  if (curve->Eval2D(t0, a, nullptr, nullptr) != 1 || curve->Eval2D(t1, b, nullptr, nullptr) != 1) return 0;
  Box box;
  box.Start(a, b);
  // A visit cannot stop the loop that calls it, so a failed evaluation is remembered here and the
  // whole box is given up afterwards. Carrying on without one extremum could give a box that is
  // too small.
  bool ok = true;
  // extrema receives this visitor and calls it with a coordinate and a parameter for each interior
  // extremum it finds.
  extrema([&](int coordinate, double t) {
    double p[2];
    if (curve->Eval2D(t, p, nullptr, nullptr) != 1) {
      ok = false;
      return;
    }
    box.Widen(coordinate, p[coordinate]);
  });
  if (!ok) return 0;
  box.Write(uMin, uMax, vMin, vMax);
  return 1;
}

// The parameters tau + k pi strictly inside (t0, t1), starting from the first
// above t0: the values repeat every 2 pi, so two consecutive ones cover them.
template <class Visit>
void PeriodicExtrema(double tau, double t0, double t1, int coordinate, Visit visit) {
  // With tau = pi/2, t0 = 0 and t1 = 2 pi, the floor gives -1, so t starts at pi/2 (1.571) and the
  // loop visits that and 3 pi/2 (4.712).
  double t = tau + (std::floor((t0 - tau) / kPi) + 1.0) * kPi;
  // Rounding in the division can leave the first candidate on t0 or just below it; one more step
  // of pi brings it inside.
  if (!(t > t0)) t += kPi;
  // The interval must rise. With t1 <= t0 the loop makes no visit, and the box then holds just the
  // two end points.
  for (int n = 0; n < 2 && t < t1; ++n, t += kPi)
    if (t > t0) visit(coordinate, t);
}

// The record's own box for [t0, t1], each bound unscaled with order 0.
int RecordBox(CC5Edge* curve, int (*box)(int, double, double, double*, double*, double*, double*,
                                         const V5FileContext*),
              const V5FileContext* c, double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) {
  PresetBox(uMin, uMax, vMin, vMax);
  CC5Surface* s = curve->GetSupportSurface(2);
  if (s == nullptr) return 0;
  // The record's bounds stay in these locals until the call has succeeded, so the preset values
  // survive a failure. They come in the order u min, u max, v min, v max; the letter c is left out
  // because it already names the file context.
  double a = 0, b = 0, d = 0, e = 0;
  if (box(curve->GetRecordIndex(), t0, t1, &a, &b, &d, &e, c) != 0) return 0;
  *uMin = s->UnscaleUParameter(a, 0);
  *uMax = s->UnscaleUParameter(b, 0);
  *vMin = s->UnscaleVParameter(d, 0);
  *vMax = s->UnscaleVParameter(e, 0);
  return 1;
}

// The centre of an arc or ellipse placed through a new support: its local
// pair taken through the support's index offsets and segments.
int PlaceCentre(CC5Edge* curve, int type, Getter centre,
                int (*segments)(int, std::int32_t*, const V5FileContext*), const V5FileContext* c, double out[2]) {
  const int index = curve->GetRecordIndex();
  double local[2];
  std::int32_t seg[2] = {0, 0};
  // The second getter fills seg with the u and v segment numbers. Both reads must succeed, since a
  // local pair says nothing about the position without the segments it counts from.
  if (!Read(type, centre, index, local, 2, c) || segments(index, seg, c) != 0) return 0;
  // The surface obtained with argument 1 is deleted at the end of this function, whereas the code
  // here that asks with argument 2 does not delete what it gets. A new return placed after the
  // null test would have to delete s as well.
  CC5Surface* s = curve->GetSupportSurface(1);
  if (s == nullptr) return 0;
  out[0] = s->GetUParameterFromSegment(local[0], s->ApplyUIndexOffset(seg[0]));
  out[1] = s->GetVParameterFromSegment(local[1], s->ApplyVIndexOffset(seg[1]));
  delete s;
  return 1;
}

int Degree(int index, const V5FileContext* c) { return CgmGetEdgePolynomialCurveDegree(index, c); }

// Copies a vector into malloc memory that the caller releases with free. The whole vector is
// copied whatever count says, and count is merely handed back. An empty result or a failed
// allocation gives a null pointer and 0.
int HandOut(const std::vector<double>& values, int count, double** out) {
  *out = nullptr;
  if (count <= 0 || values.empty()) return 0;
  auto* copy = static_cast<double*>(std::malloc(values.size() * sizeof(double)));
  if (copy == nullptr) return 0;
  std::memcpy(copy, values.data(), values.size() * sizeof(double));
  *out = copy;
  return count;
}

}  // namespace

// Line.
double CC5EdgeLine::GetStartParameter() { return Bound(CgmGetEdgeLineStartParam, GetRecordIndex(), Context()); }
double CC5EdgeLine::GetEndParameter() { return Bound(CgmGetEdgeLineEndParam, GetRecordIndex(), Context()); }
int CC5EdgeLine::Eval(double t, double P[3], double D1[3], double D2[3]) { return Compose(t, P, D1, D2, false); }
int CC5EdgeLine::Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) {
  Clear2(uv, D1uv, D2uv);
  CC5Surface* s = GetSupportSurface(2);
  double O[2], D[2];
  if (s == nullptr || !Read(150, CgmGetEdgeLineOrigin, GetRecordIndex(), O, 2, Context()) ||
      !Read(150, CgmGetEdgeLineDirection, GetRecordIndex(), D, 2, Context()))
    return 0;
  // D is not brought to unit length, so t counts in lengths of D: with O = (1, 2), D = (2, 0) and
  // t = 3 the raw point is (7, 2). D is therefore also the first derivative, and the second is
  // zero.
  const double p[2] = {O[0] + t * D[0], O[1] + t * D[1]};
  const double zero[2] = {0.0, 0.0};
  Unscaled(s, p, D, zero, uv, D1uv, D2uv);
  return 1;
}
int CC5EdgeLine::GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) {
  // A straight line takes its extreme u and v at its ends, so the extrema callback visits nothing.
  return ConicBox(this, t0, t1, uMin, uMax, vMin, vMax, [](auto) {});
}
int CC5EdgeLine::ProjectPoint(const double Q[3], double* t, double tol) {
  CC5Surface* s = GetSupportSurface(2);
  // The closed form below needs a plane (type 200), where a straight parameter line stays straight
  // in space. Other supports, or none, go to the base class, and the test must come before the
  // cast to CC5Plane.
  if (s == nullptr || s->GetType() != 200) return CC5Curve::ProjectPoint(Q, t, tol);
  auto* plane = static_cast<CC5Plane*>(s);
  double O[2], D[2], P0[3], V[3];
  if (!Read(150, CgmGetEdgeLineOrigin, GetRecordIndex(), O, 2, Context()) ||
      !Read(150, CgmGetEdgeLineDirection, GetRecordIndex(), D, 2, Context()) ||
      plane->Eval(O[0], O[1], P0, nullptr, nullptr, nullptr, nullptr, nullptr, 0) != 1 ||
      plane->MapParameterDirection(D, V) != 1)
    return 0;
  // The foot of the perpendicular is at t = (Q - P0).V / V.V; the division is needed because V
  // need not have unit length. With P0 = (0, 0, 0), V = (2, 0, 0) and Q = (3, 1, 0), w is 6, vv is
  // 4 and t is 1.5, at a distance of 1 from Q.
  const double vv = V[0] * V[0] + V[1] * V[1] + V[2] * V[2];
  double w = 0.0, d2 = 0.0;
  for (int k = 0; k < 3; ++k) w += (Q[k] - P0[k]) * V[k];
  // A line of no length projects onto its origin.
  *t = vv > 0.0 ? w / vv : 0.0;
  // The parameter is not clamped to the edge's start and end. It is also written when the distance
  // exceeds tol and the answer is 0, so a caller can still read the nearest parameter of the
  // unbounded line.
  for (int k = 0; k < 3; ++k) {
    const double e = P0[k] + *t * V[k] - Q[k];
    d2 += e * e;
  }
  return std::sqrt(d2) <= tol ? 1 : 0;
}

// Arc.
double CC5EdgeArc::ScaleParameter(double t, int order) {
  return CgmScaleEdgeArcParam(GetRecordIndex(), t, order, Context());
}
double CC5EdgeArc::UnscaleParameter(double s, int order) {
  return CgmUnscaleEdgeArcParam(GetRecordIndex(), s, order, Context());
}
double CC5EdgeArc::GetStartParameter() { return Bound(CgmGetEdgeArcStartParam, GetRecordIndex(), Context()); }
double CC5EdgeArc::GetEndParameter() { return Bound(CgmGetEdgeArcEndParam, GetRecordIndex(), Context()); }
int CC5EdgeArc::GetCentre(double out[2]) {
  return PlaceCentre(this, 151, CgmGetEdgeArcCentre, CgmGetEdgeArcFlags, Context(), out);
}
int CC5EdgeArc::Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) {
  Clear2(uv, D1uv, D2uv);
  CC5Surface* s = GetSupportSurface(2);
  double C[2], r = 0.0;
  if (s == nullptr || GetCentre(C) != 1 || !Read(151, CgmGetEdgeArcRadius, GetRecordIndex(), &r, 1, Context()))
    return 0;
  // t is an angle in radians from the u axis. With C = (1, 1), r = 2 and t = pi/2 the raw point is
  // (1, 3), the first derivative (-2, 0) and the second (0, -2).
  const double c = std::cos(t), n = std::sin(t);
  const double p[2] = {C[0] + r * c, C[1] + r * n};
  const double d1[2] = {-r * n, r * c};
  const double d2[2] = {-r * c, -r * n};
  Unscaled(s, p, d1, d2, uv, D1uv, D2uv);
  return 1;
}
int CC5EdgeArc::GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) {
  return ConicBox(this, t0, t1, uMin, uMax, vMin, vMax, [&](auto visit) {
    // u follows the cosine and turns at multiples of pi; v follows the sine and turns a quarter
    // circle later. For [0, pi] just v has an interior extremum, at pi/2, since the turns of u
    // fall on the ends and are already in the box.
    PeriodicExtrema(0.0, t0, t1, 0, visit);
    PeriodicExtrema(kPi / 2.0, t0, t1, 1, visit);
  });
}

// Ellipse.
double CC5EdgeEllipse::ScaleParameter(double t, int order) {
  return CgmScaleEdgeEllipseParam(GetRecordIndex(), t, order, Context());
}
double CC5EdgeEllipse::UnscaleParameter(double s, int order) {
  return CgmUnscaleEdgeEllipseParam(GetRecordIndex(), s, order, Context());
}
double CC5EdgeEllipse::GetStartParameter() {
  return Bound(CgmGetEdgeEllipseStartParam, GetRecordIndex(), Context());
}
double CC5EdgeEllipse::GetEndParameter() { return Bound(CgmGetEdgeEllipseEndParam, GetRecordIndex(), Context()); }
int CC5EdgeEllipse::GetCentre(double out[2]) {
  return PlaceCentre(this, 152, CgmGetEdgeEllipseCentre, CgmGetEdgeEllipseFlags, Context(), out);
}
int CC5EdgeEllipse::Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) {
  Clear2(uv, D1uv, D2uv);
  CC5Surface* s = GetSupportSurface(2);
  const int i = GetRecordIndex();
  double C[2], a = 0.0, b = 0.0, th = 0.0;
  if (s == nullptr || GetCentre(C) != 1 || !Read(152, CgmGetEdgeEllipseFirstRadius, i, &a, 1, Context()) ||
      !Read(152, CgmGetEdgeEllipseSecondRadius, i, &b, 1, Context()) ||
      !Read(152, CgmGetEdgeEllipseAxisAngle, i, &th, 1, Context()))
    return 0;
  const double ct = std::cos(th), st = std::sin(th), c = std::cos(t), n = std::sin(t);
  // Turns a pair from the ellipse's own axes by the angle th into the u, v axes; th = pi/2 takes
  // (1, 0) to (0, 1).
  auto rotate = [&](double x, double y, double out[2]) {
    out[0] = x * ct - y * st;
    out[1] = x * st + y * ct;
  };
  double p[2], d1[2], d2[2];
  // The centre is added after the turn, or it would be rotated too. The derivatives are directions
  // and do not take it.
  rotate(a * c, b * n, p);
  p[0] += C[0];
  p[1] += C[1];
  rotate(-a * n, b * c, d1);
  rotate(-a * c, -b * n, d2);
  Unscaled(s, p, d1, d2, uv, D1uv, D2uv);
  return 1;
}
int CC5EdgeEllipse::GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) {
  const int i = GetRecordIndex();
  double a = 0.0, b = 0.0, th = 0.0;
  if (!Read(152, CgmGetEdgeEllipseFirstRadius, i, &a, 1, Context()) ||
      !Read(152, CgmGetEdgeEllipseSecondRadius, i, &b, 1, Context()) ||
      !Read(152, CgmGetEdgeEllipseAxisAngle, i, &th, 1, Context())) {
    // ConicBox has not run at this point, so the bounds are preset here to give the same result as
    // its own failures.
    PresetBox(uMin, uMax, vMin, vMax);
    return 0;
  }
  // u has zero slope where tan t = -b sin th / (a cos th), and v where tan t = b cos th / (a sin
  // th). atan2 takes numerator and denominator apart, so nothing is divided by zero: with positive
  // radii and th = 0 the results are 0 and pi/2, the same as for an arc.
  const double tauU = std::atan2(-b * std::sin(th), a * std::cos(th));
  const double tauV = std::atan2(b * std::cos(th), a * std::sin(th));
  return ConicBox(this, t0, t1, uMin, uMax, vMin, vMax, [&](auto visit) {
    PeriodicExtrema(tauU, t0, t1, 0, visit);
    PeriodicExtrema(tauV, t0, t1, 1, visit);
  });
}

// Parabola.
double CC5EdgeParabola::ScaleParameter(double t, int order) {
  return CgmScaleEdgeParabolaParam(GetRecordIndex(), t, order, Context());
}
double CC5EdgeParabola::UnscaleParameter(double s, int order) {
  return CgmUnscaleEdgeParabolaParam(GetRecordIndex(), s, order, Context());
}
double CC5EdgeParabola::GetStartParameter() {
  return Bound(CgmGetEdgeParabolaStartParam, GetRecordIndex(), Context());
}
double CC5EdgeParabola::GetEndParameter() { return Bound(CgmGetEdgeParabolaEndParam, GetRecordIndex(), Context()); }

namespace {

// Raw values of the curve S + t^2 / (2 p) A + t B. The fields are complete just when ReadParabola
// returns true, because it stops at the first read that fails.
struct ParabolaValues {
  double S[2], A[2], B[2], p;
};

bool ReadParabola(int i, const V5FileContext* c, ParabolaValues* v) {
  return Read(153, CgmGetEdgeParabolaOrigin, i, v->S, 2, c) && Read(153, CgmGetEdgeParabolaXAxis, i, v->A, 2, c) &&
         Read(153, CgmGetEdgeParabolaYAxis, i, v->B, 2, c) && Read(153, CgmGetEdgeParabolaFocalParam, i, &v->p, 1, c);
}

// Raw values of the curve C + a cosh t A + b sinh t B. This is a single branch: cosh t is at least
// 1, so with a positive a the curve stays on the side that A points to.
struct HyperbolaValues {
  double C[2], A[2], B[2], a, b;
};

bool ReadHyperbola(int i, const V5FileContext* c, HyperbolaValues* v) {
  return Read(154, CgmGetEdgeHyperbolaCentre, i, v->C, 2, c) && Read(154, CgmGetEdgeHyperbolaXAxis, i, v->A, 2, c) &&
         Read(154, CgmGetEdgeHyperbolaYAxis, i, v->B, 2, c) && Read(154, CgmGetEdgeHyperbolaXRadius, i, &v->a, 1, c) &&
         Read(154, CgmGetEdgeHyperbolaYRadius, i, &v->b, 1, c);
}

}  // namespace

int CC5EdgeParabola::Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) {
  Clear2(uv, D1uv, D2uv);
  CC5Surface* s = GetSupportSurface(2);
  ParabolaValues v;
  if (s == nullptr || !ReadParabola(GetRecordIndex(), Context(), &v)) return 0;
  double p[2], d1[2], d2[2];
  for (int k = 0; k < 2; ++k) {
    // With S = (0, 0), A = (1, 0), B = (0, 1), p = 2 and t = 4 the point is (4, 4), the first
    // derivative (2, 1) and the second (0.5, 0).
    p[k] = v.S[k] + (t * t / (2.0 * v.p)) * v.A[k] + t * v.B[k];
    d1[k] = (t / v.p) * v.A[k] + v.B[k];
    d2[k] = (1.0 / v.p) * v.A[k];
  }
  Unscaled(s, p, d1, d2, uv, D1uv, D2uv);
  return 1;
}
int CC5EdgeParabola::GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) {
  ParabolaValues v;
  if (!ReadParabola(GetRecordIndex(), Context(), &v)) {
    PresetBox(uMin, uMax, vMin, vMax);
    return 0;
  }
  return ConicBox(this, t0, t1, uMin, uMax, vMin, vMax, [&](auto visit) {
    for (int k = 0; k < 2; ++k) {
      // The slope (t / p) A + B is zero at t = -B p / A. Without a share of A the coordinate is
      // linear in t and its ends suffice, so it is skipped, which also keeps A from being a zero
      // divisor. The negated comparison skips a NaN too.
      if (!(std::fabs(v.A[k]) > 1e-100)) continue;
      const double t = -(v.B[k] * v.p) / v.A[k];
      // The comparison is strict because both ends are in the box from the start.
      if (t0 < t && t < t1) visit(k, t);
    }
  });
}

// Hyperbola.
double CC5EdgeHyperbola::ScaleParameter(double t, int order) {
  return CgmScaleEdgeHyperbolaParam(GetRecordIndex(), t, order, Context());
}
double CC5EdgeHyperbola::UnscaleParameter(double s, int order) {
  return CgmUnscaleEdgeHyperbolaParam(GetRecordIndex(), s, order, Context());
}
double CC5EdgeHyperbola::GetStartParameter() {
  return Bound(CgmGetEdgeHyperbolaStartParam, GetRecordIndex(), Context());
}
double CC5EdgeHyperbola::GetEndParameter() {
  return Bound(CgmGetEdgeHyperbolaEndParam, GetRecordIndex(), Context());
}
int CC5EdgeHyperbola::Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) {
  Clear2(uv, D1uv, D2uv);
  CC5Surface* s = GetSupportSurface(2);
  HyperbolaValues v;
  if (s == nullptr || !ReadHyperbola(GetRecordIndex(), Context(), &v)) return 0;
  const double ch = std::cosh(t), sh = std::sinh(t);
  double p[2], d1[2], d2[2];
  for (int k = 0; k < 2; ++k) {
    p[k] = v.C[k] + v.a * ch * v.A[k] + v.b * sh * v.B[k];
    d1[k] = v.a * sh * v.A[k] + v.b * ch * v.B[k];
    // cosh and sinh return to themselves after two differentiations, so this is the point without
    // its centre.
    d2[k] = v.a * ch * v.A[k] + v.b * sh * v.B[k];
  }
  Unscaled(s, p, d1, d2, uv, D1uv, D2uv);
  return 1;
}
int CC5EdgeHyperbola::GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) {
  HyperbolaValues v;
  if (!ReadHyperbola(GetRecordIndex(), Context(), &v)) {
    PresetBox(uMin, uMax, vMin, vMax);
    return 0;
  }
  return ConicBox(this, t0, t1, uMin, uMax, vMin, vMax, [&](auto visit) {
    for (int k = 0; k < 2; ++k) {
      // The slope vanishes where tanh t = -(b B) / (a A), and tanh stays strictly between -1 and
      // 1. An extremum therefore exists just when |b B| < |a A|, compared here as squares; this
      // also rules out a zero divisor. With a A = 2 and b B = 1, t is atanh(-0.5), about -0.549.
      if (!(v.b * v.b * v.B[k] * v.B[k] < v.a * v.a * v.A[k] * v.A[k])) continue;
      const double t = std::atanh(-(v.B[k] * v.b) / (v.A[k] * v.a));
      if (t0 < t && t < t1) visit(k, t);
    }
  });
}

// Equation curve.
double CC5EdgeEquCurve::GetStartParameter() { return CgmGetEdgeEquCurveStartParam(GetRecordIndex(), Context()); }
double CC5EdgeEquCurve::GetEndParameter() { return CgmGetEdgeEquCurveEndParam(GetRecordIndex(), Context()); }
int CC5EdgeEquCurve::GetParameterRange(double* t0, double* t1) {
  double a = 0.0, b = 0.0;
  CgmGetEdgeEquCurveParamRange(GetRecordIndex(), &a, &b, Context());
  Ordered(a, b, t0, t1);
  return 1;
}
int CC5EdgeEquCurve::Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) {
  Clear2(uv, D1uv, D2uv);
  CC5Surface* s = GetSupportSurface(2);
  if (s == nullptr) return 0;
  double p[2] = {0, 0}, d1[2] = {0, 0}, d2[2] = {0, 0};
  // A derivative that the caller did not ask for is passed on as null. Its local pair then stays
  // zero, and Unscaled drops it because the matching output is null.
  if (CgmEvalEdgeEquCurve(GetRecordIndex(), t, p, D1uv != nullptr ? d1 : nullptr, D2uv != nullptr ? d2 : nullptr,
                          Context()) != 0)
    return 0;
  Unscaled(s, p, d1, d2, uv, D1uv, D2uv);
  return 1;
}
int CC5EdgeEquCurve::GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) {
  return RecordBox(this, CgmGetEdgeEquCurveBox, Context(), t0, t1, uMin, uMax, vMin, vMax);
}

// Polynomial curve.
int CC5EdgePolynomialCurve::GetSegmentCount() {
  return CgmGetEdgePolynomialCurveSegmentCount(GetRecordIndex(), Context());
}
double CC5EdgePolynomialCurve::GetStartParameter() {
  return Bound(CgmGetEdgePolynomialCurveStartParam, GetRecordIndex(), Context());
}
double CC5EdgePolynomialCurve::GetEndParameter() {
  return Bound(CgmGetEdgePolynomialCurveEndParam, GetRecordIndex(), Context());
}
// Splits a curve parameter into a segment number, which is returned, and a parameter local to that
// segment. GetParameterFromSegment goes the other way.
int CC5EdgePolynomialCurve::LocateSegment(double t, double* localT) {
  return CgmLocateEdgePolynomialCurveSegment(GetRecordIndex(), t, localT, Context());
}
double CC5EdgePolynomialCurve::GetParameterFromSegment(double localT, int segment) {
  return CgmGetEdgePolynomialCurveParamFromSegment(GetRecordIndex(), localT, segment, Context());
}
int CC5EdgePolynomialCurve::ApplyIndexOffset(int index) {
  return CgmApplyEdgePolynomialCurveIndexOffset(GetRecordIndex(), index, Context());
}
int CC5EdgePolynomialCurve::GetParameterRange(double* t0, double* t1) {
  Ordered(GetParameterFromSegment(0.0, 0), GetParameterFromSegment(0.0, GetSegmentCount() + 1), t0, t1);
  return 1;
}
int CC5EdgePolynomialCurve::GetDegree() { return Degree(GetRecordIndex(), Context()); }
int CC5EdgePolynomialCurve::Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) {
  Clear2(uv, D1uv, D2uv);
  const int n = GetDegree();
  // This bound keeps k inside the six-entry coefficient arrays below. If
  // kCC5EdgePolynomialMaxDegree is raised above 5, the arrays must grow with it.
  if (n < 0 || n + 1 > kCC5EdgePolynomialMaxDegree + 1) return 0;
  CC5Surface* s = GetSupportSurface(2);
  if (s == nullptr) return 0;
  double local = 0.0;
  // The coefficients belong to one segment and are powers of its local parameter, so local and not
  // t goes into the sum below.
  const int segment = LocateSegment(t, &local);
  double cu[6] = {0, 0, 0, 0, 0, 0}, cv[6] = {0, 0, 0, 0, 0, 0};
  if (CgmGetEdgePolynomialCurveUCoefficients(GetRecordIndex(), segment, cu, Context()) != 0 ||
      CgmGetEdgePolynomialCurveVCoefficients(GetRecordIndex(), segment, cv, Context()) != 0)
    return 0;
  double p[2] = {0, 0}, d1[2] = {0, 0}, d2[2] = {0, 0};
  const double* c[2] = {cu, cv};
  for (int j = 0; j < 2; ++j) {
    // The powers are carried from term to term, so one pass gives the value and both derivatives.
    // The lower powers can start at 0 because the factors k and k (k - 1) cancel those terms. With
    // coefficients 1, 2, 3 and local = 2 the value is 17, the first derivative 14 and the second
    // 6.
    double power = 1.0, below = 0.0, below2 = 0.0;  // s^k, s^(k-1), s^(k-2)
    for (int k = 0; k <= n; ++k) {
      p[j] += c[j][k] * power;
      d1[j] += k * c[j][k] * below;
      d2[j] += k * (k - 1) * c[j][k] * below2;
      // The order of these three lines matters: each variable must hand on its old value before it
      // takes the next power.
      below2 = below;
      below = power;
      power *= local;
    }
  }
  Unscaled(s, p, d1, d2, uv, D1uv, D2uv);
  return 1;
}
int CC5EdgePolynomialCurve::GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin,
                                        double* vMax) {
  return RecordBox(this, CgmGetEdgePolynomialCurveBox, Context(), t0, t1, uMin, uMax, vMin, vMax);
}

// B-spline curve.
int CC5EdgeBSplineCurve::GetSegmentCount() { return CgmGetEdgeBSplineCurveSegmentCount(GetRecordIndex(), Context()); }
double CC5EdgeBSplineCurve::GetStartParameter() {
  return Bound(CgmGetEdgeBSplineCurveStartParam, GetRecordIndex(), Context());
}
double CC5EdgeBSplineCurve::GetEndParameter() {
  return Bound(CgmGetEdgeBSplineCurveEndParam, GetRecordIndex(), Context());
}
int CC5EdgeBSplineCurve::LocateSegment(double t, double* localT) {
  return CgmLocateEdgeBSplineCurveSegment(GetRecordIndex(), t, localT, Context());
}
double CC5EdgeBSplineCurve::GetParameterFromSegment(double localT, int segment) {
  return CgmGetEdgeBSplineCurveParamFromSegment(GetRecordIndex(), localT, segment, Context());
}
int CC5EdgeBSplineCurve::ApplyIndexOffset(int index) {
  return CgmApplyEdgeBSplineCurveIndexOffset(GetRecordIndex(), index, Context());
}
int CC5EdgeBSplineCurve::GetParameterRange(double* t0, double* t1) {
  Ordered(GetStartParameter(), GetEndParameter(), t0, t1);
  return 1;
}
int CC5EdgeBSplineCurve::Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) {
  Clear2(uv, D1uv, D2uv);
  CC5Surface* s = GetSupportSurface(2);
  if (s == nullptr) return 0;
  double p[2] = {0, 0}, d1[2] = {0, 0}, d2[2] = {0, 0};
  if (CgmEvalEdgeBSplineCurve(GetRecordIndex(), t, p, D1uv != nullptr ? d1 : nullptr,
                              D2uv != nullptr ? d2 : nullptr, Context()) != 0)
    return 0;
  Unscaled(s, p, d1, d2, uv, D1uv, D2uv);
  return 1;
}
int CC5EdgeBSplineCurve::GetUVBounds(double t0, double t1, double* uMin, double* uMax, double* vMin, double* vMax) {
  return RecordBox(this, CgmGetEdgeBSplineCurveBox, Context(), t0, t1, uMin, uMax, vMin, vMax);
}
int CC5EdgeBSplineCurve::GetDegree() { return CgmGetEdgeBSplineCurveDegree(GetRecordIndex(), Context()); }
int CC5EdgeBSplineCurve::GetKnotCount() { return CgmGetEdgeBSplineCurveKnotCount(GetRecordIndex(), Context()); }
int CC5EdgeBSplineCurve::IsRational() {
  return CgmIsEdgeBSplineCurveRational(GetRecordIndex(), Context()) != 0 ? 1 : 0;
}
int CC5EdgeBSplineCurve::GetKnots(double** out) {
  std::vector<double> v;
  // v is bound by reference and the record call is an argument, so v is filled before the body of
  // HandOut reads it. The same holds for the control points and the weights.
  return HandOut(v, CgmCopyEdgeBSplineCurveKnots(GetRecordIndex(), &v, Context()), out);
}
int CC5EdgeBSplineCurve::GetControlPoints(double** out) {
  std::vector<double> v;
  return HandOut(v, CgmCopyEdgeBSplineCurvePoles(GetRecordIndex(), &v, Context()), out);
}
int CC5EdgeBSplineCurve::GetWeights(double** out) {
  std::vector<double> v;
  return HandOut(v, CgmCopyEdgeBSplineCurveWeights(GetRecordIndex(), &v, Context()), out);
}

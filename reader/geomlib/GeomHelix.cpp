/*
 * Evaluates three kinds of curve kept in one structure: the helix with a closed form, the helix
 * steered by three laws, and the spiral with two linear laws. CgmDecodeSpiralHelix has to fill the
 * record first, since the value queries reach it through CgmGetSpiralHelixData. Record type, child
 * count and child types then pick the branch on each call; nothing is cached, so the analytic
 * frame or the laws are worked out anew each time. The evaluators build their results in locals
 * and write them after a finite check, so a failed evaluation leaves the caller's arrays
 * untouched.
 */
#include "reader/geomlib/GeomHelix.h"

#include <cmath>
#include <numbers>

#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomCurvePoints.h"
#include "reader/geomlib/GeomDecodeSupport.h"
#include "reader/geomlib/GeomLaws.h"
#include "reader/geomlib/MathVector.h"

using catv5::reader::CgmCursor;

namespace {

constexpr CgmRecordType kSpiral = 105;
constexpr CgmRecordType kHelix = 106;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Yields the record only when its data is decoded too, so one null test by the caller covers both
// the record and *d.
const CgmRecord* RecordOf(int index, const V5FileContext* c, const CgmSpiralHelixData** d) {
  *d = CgmGetSpiralHelixData(index, c);
  return *d != nullptr ? CgmGetRecord(index, c) : nullptr;
}

// Gives -1 for a missing child list, a position past the end or a child without a record. No type
// compared below is -1, so IsLawHelix and IsSpiral need no extra tests.
int ChildType(const CgmRecord* r, int k, const V5FileContext* c) {
  if (r->Children == nullptr || k >= r->ChildCount) return -1;
  const CgmRecord* child = CgmGetRecord(r->Children[k], c);
  return child != nullptr ? child->Type : -1;
}

// Children decide the kind of a type 106 record: none makes it analytic, three leading ones of
// type 304 make it law-driven, and anything else matches neither test, so CgmEvalHelix refuses it.
bool IsAnalyticHelix(const CgmRecord* r) { return r->Type == kHelix && r->ChildCount == 0; }

bool IsLawHelix(const CgmRecord* r, const V5FileContext* c) {
  return r->Type == kHelix && r->ChildCount >= 3 && ChildType(r, 0, c) == 304 && ChildType(r, 1, c) == 304 &&
         ChildType(r, 2, c) == 304;
}

// Child 0 is the radius law and child 2 the angle law. Child 1 goes untested because no spiral
// computation here reads it.
bool IsSpiral(const CgmRecord* r, const V5FileContext* c) {
  return r->Type == kSpiral && r->ChildCount >= 3 && ChildType(r, 0, c) == 301 && ChildType(r, 2, c) == 301;
}

void Copy3(double* out, const double* v) {
  if (out != nullptr) CgmCopy3(out, v);
}

bool Finite(double v) { return std::isfinite(v); }

// The analytic helix's frame and rates.
struct Analytic {
  // H is the foot of the stored start point on the axis, Er the unit vector from H to that point,
  // and Et completes the turning plane with the stored sense applied.
  double H[3], Er[3], Et[3], A[3];
  // R0 is the radius at angle zero. Theta0 and Theta1 bound the angle, while Kh and Kr are the
  // height and radius gained per radian.
  double R0, P, Rise, Theta0, Theta1, Kh, Kr;

  // Both lines pass through angle zero, where the radius is R0 and the height 0. With R0 = 5, Rise
  // = 2 and P = 10, one full turn gives radius 7 and height 10, whatever Theta0 is.
  double RadiusAt(double theta) const { return Rise * Theta0 / kTwoPi + R0 + Kr * (theta - Theta0); }
  double HeightAt(double theta) const { return P * Theta0 / kTwoPi + Kh * (theta - Theta0); }
};

// False for a start point on the axis, a zero axis or a zero interval.
bool AnalyticOf(const CgmSpiralHelixData* d, Analytic* a) {
  // Callers test IsAnalyticHelix first: in a law-driven record the slots from 6 hold a reference
  // direction instead of a point.
  const double* o = d->D;
  CgmCopy3(a->A, d->D + 3);
  if (a->A[0] == 0.0 && a->A[1] == 0.0 && a->A[2] == 0.0) return false;
  MathProjectPointOnLine(d->D + 6, o, a->A, a->H);
  double r[3] = {d->D[6] - a->H[0], d->D[7] - a->H[1], d->D[8] - a->H[2]};
  a->R0 = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  // The negated comparison refuses a NaN radius along with zero; the divisions by R0 below depend
  // on it.
  if (!(a->R0 > 0.0) || !Finite(a->R0)) return false;
  for (int k = 0; k < 3; ++k) a->Er[k] = r[k] / a->R0;
  double t[3];
  // The axis is not normalised, so the length of Et and the height term both scale with the stored
  // length of A; they are true to scale for a unit axis.
  MathComputeCrossProduct(a->A, a->Er, t);
  for (int k = 0; k < 3; ++k) a->Et[k] = d->Sense * t[k];
  a->P = d->D[9];
  // tan(atan(d12 / d9)) * d9 is the radial rise per turn, d12.
  const double alpha = std::atan(d->D[12] / d->D[9]);
  a->Rise = std::tan(alpha) * a->P;
  // The stored limits are lengths along the circle of radius R0, so dividing turns them into
  // angles: with R0 = 5, a stored 31.416 is about 2 pi, one turn.
  a->Theta0 = d->D[10] / a->R0;
  a->Theta1 = d->D[11] / a->R0;
  if (a->Theta1 == a->Theta0) return false;
  const double span = a->Theta1 - a->Theta0;
  // P and Rise are amounts per turn, so apart from rounding these quotients come to P / 2 pi and
  // Rise / 2 pi.
  a->Kh = (a->P * a->Theta1 / kTwoPi - a->P * a->Theta0 / kTwoPi) / span;
  a->Kr = ((a->Rise * a->Theta1 / kTwoPi + a->R0) - (a->Rise * a->Theta0 / kTwoPi + a->R0)) / span;
  // A pitch and a radial rise that are both zero make 0/0 above, and the resulting NaN is refused
  // here.
  return Finite(a->Kh) && Finite(a->Kr) && Finite(a->Rise);
}

struct LawValues {
  double v[3][3];  // law (radius, height, angle) by derivative order
};

bool EvalLaws(const CgmRecord* r, double t, LawValues* out, const V5FileContext* c) {
  for (int k = 0; k < 3; ++k) {
    // One failing law ends the evaluation with some rows already filled, so callers must drop the
    // values on false.
    if (CgmEvalLaw304(r->Children[k], t, &out->v[k][0], &out->v[k][1], &out->v[k][2], nullptr, c) != 0) return false;
  }
  return true;
}

bool AllFinite(const double* v, int n) {
  for (int k = 0; k < n; ++k) {
    if (!Finite(v[k])) return false;
  }
  return true;
}

void Write3(double* out, const double* v) {
  if (out != nullptr) CgmCopy3(out, v);
}

// Since theta = t / R0, the first derivative by t carries a factor 1 / R0 and the second its
// square.
int EvalAnalytic(const CgmSpiralHelixData* d, double t, double* P, double* D1, double* D2) {
  Analytic a{};
  if (!AnalyticOf(d, &a)) return -1;
  const double theta = t / a.R0;
  const double R = a.RadiusAt(theta), h = a.HeightAt(theta);
  const double cs = std::cos(theta), sn = std::sin(theta);
  double p[3], d1[3], d2[3];
  for (int k = 0; k < 3; ++k) {
    p[k] = a.H[k] + R * cs * a.Er[k] + R * sn * a.Et[k] + h * a.A[k];
    // The radius itself changes at rate Kr, which brings in the Kr terms by the product rule.
    // Height is linear in theta, so the axis has no part in d2.
    d1[k] = ((a.Kr * cs - R * sn) * a.Er[k] + (R * cs + a.Kr * sn) * a.Et[k] + a.Kh * a.A[k]) / a.R0;
    d2[k] = (-(2 * a.Kr * sn + R * cs) * a.Er[k] + (2 * a.Kr * cs - R * sn) * a.Et[k]) / (a.R0 * a.R0);
  }
  // The three results stand or fall together: a derivative that is not finite fails the call even
  // when the caller passed null for it.
  if (!AllFinite(p, 3) || !AllFinite(d1, 3) || !AllFinite(d2, 3)) return -1;
  Write3(P, p);
  Write3(D1, d1);
  Write3(D2, d2);
  return 0;
}

// Here t goes straight into the laws, and the stored origin is the base point instead of a
// projected foot.
int EvalLawDriven(const CgmRecord* r, const CgmSpiralHelixData* d, double t, double* P, double* D1, double* D2,
                  const V5FileContext* c) {
  LawValues l{};
  if (!EvalLaws(r, t, &l, c)) return -1;
  const double* o = d->D;
  const double* A = d->D + 3;
  const double* X = d->D + 6;
  double Y[3];
  MathComputeCrossProduct(A, X, Y);
  for (double& y : Y) y *= d->Sense;
  const double rr = l.v[0][0], r1 = l.v[0][1], r2 = l.v[0][2];
  const double h = l.v[1][0], h1 = l.v[1][1], h2 = l.v[1][2];
  const double th = l.v[2][0], t1 = l.v[2][1], t2 = l.v[2][2];
  const double cs = std::cos(th), sn = std::sin(th);
  double p[3], d1[3], d2[3];
  for (int k = 0; k < 3; ++k) {
    p[k] = o[k] + rr * cs * X[k] + rr * sn * Y[k] + h * A[k];
    // Radius and angle both vary with t, hence the chain rule. With radius 2, r1 = 0, t1 = 3 and
    // th = 0, the derivative is 0 along X and 6 along Y.
    d1[k] = (r1 * cs - rr * t1 * sn) * X[k] + (rr * t1 * cs + r1 * sn) * Y[k] + h1 * A[k];
    d2[k] = (r2 * cs - 2 * r1 * t1 * sn - rr * (t1 * t1 * cs + t2 * sn)) * X[k] +
            (rr * (t2 * cs - t1 * t1 * sn) + 2 * r1 * t1 * cs + r2 * sn) * Y[k] + h2 * A[k];
  }
  if (!AllFinite(p, 3) || !AllFinite(d1, 3) || !AllFinite(d2, 3)) return -1;
  Write3(P, p);
  Write3(D1, d1);
  Write3(D2, d2);
  return 0;
}

// The law-driven helix's start (parent 1) or end (parent 2) parameter.
bool LawParam(const CgmRecord* r, int parent, double* t, const V5FileContext* c) {
  // This kind takes its limits from points on a curve among its parents, so a start needs at least
  // two parents and an end three.
  if (r->Parents == nullptr || parent >= r->ParentCount) return false;
  return CgmGetPointOnCurveParam(r->Parents[parent], t, c) != kCgmInvalid;
}

// A value of a helix: from the analytic form or from the laws at the start or end.
template <class AnalyticValue, class LawValue>
int HelixValue(int index, double* out, bool atEnd, AnalyticValue analytic, LawValue law, const V5FileContext* c) {
  // The analytic callback sees the raw data and the frame, the other one the laws at the chosen
  // end. atEnd matters for the laws only; an analytic callback picks its own limit.
  const CgmSpiralHelixData* d = nullptr;
  const CgmRecord* r = RecordOf(index, c, &d);
  if (r == nullptr) return -1;
  double v = 0.0;
  if (IsAnalyticHelix(r)) {
    Analytic a{};
    if (!AnalyticOf(d, &a)) return -1;
    v = analytic(d, a);
  } else if (IsLawHelix(r, c)) {
    double t = 0.0;
    LawValues l{};
    if (!LawParam(r, atEnd ? 2 : 1, &t, c) || !EvalLaws(r, t, &l, c)) return -1;
    v = law(l);
  } else {
    return -1;
  }
  // Catches the callbacks' divisions, such as a pitch where the angle law stands still and the
  // quotient is infinite.
  if (!Finite(v)) return -1;
  *out = v;
  return 0;
}

// The analytic helix's height (0), radius (1) or angle (2) at t.
int HelixChannel(int index, int channel, double t, double* v0, double* v1, double* v2, const V5FileContext* c) {
  const CgmSpiralHelixData* d = nullptr;
  const CgmRecord* r = RecordOf(index, c, &d);
  if (r == nullptr) return -1;
  // The second derivative keeps this zero in the analytic form, whose three channels are linear in
  // t.
  double v[3] = {0, 0, 0};
  if (IsAnalyticHelix(r)) {
    Analytic a{};
    if (!AnalyticOf(d, &a)) return -1;
    const double theta = t / a.R0;
    if (channel == 0) {
      v[0] = a.HeightAt(theta);
      v[1] = a.Kh / a.R0;
    } else if (channel == 1) {
      v[0] = a.RadiusAt(theta);
      v[1] = a.Kr / a.R0;
    } else {
      v[0] = theta;
      v[1] = 1.0 / a.R0;
    }
  } else if (IsLawHelix(r, c)) {
    LawValues l{};
    if (!EvalLaws(r, t, &l, c)) return -1;
    // Channel numbers and law order differ: height is channel 0 but law 1, radius is channel 1 but
    // law 0, and angle is 2 in both.
    const int law = channel == 0 ? 1 : (channel == 1 ? 0 : 2);
    for (int k = 0; k < 3; ++k) v[k] = l.v[law][k];
  } else {
    return -1;
  }
  if (!AllFinite(v, 3)) return -1;
  if (v0 != nullptr) *v0 = v[0];
  if (v1 != nullptr) *v1 = v[1];
  if (v2 != nullptr) *v2 = v[2];
  return 0;
}

// A spiral's law values: the start and end of child k (a type-301 law).
bool SpiralLaw(const CgmRecord* r, int k, double* start, double* end, const V5FileContext* c) {
  // Indexes Children unchecked, so the record must come from SpiralOf, which ensures at least
  // three children.
  const CgmLaw301Data* law = CgmGetLaw301Data(r->Children[k], c);
  if (law == nullptr) return false;
  *start = law->Values[0];
  *end = law->Values[1];
  return true;
}

const CgmRecord* SpiralOf(int index, const V5FileContext* c, const CgmSpiralHelixData** d) {
  const CgmRecord* r = RecordOf(index, c, d);
  return r != nullptr && IsSpiral(r, c) ? r : nullptr;
}

int SpiralLawValue(int index, int child, bool end, double* out, const V5FileContext* c) {
  const CgmSpiralHelixData* d = nullptr;
  const CgmRecord* r = SpiralOf(index, c, &d);
  double a = 0.0, b = 0.0;
  if (r == nullptr || !SpiralLaw(r, child, &a, &b, c)) return -1;
  *out = end ? b : a;
  return 0;
}

int FrameVector(int index, int first, double* out, const V5FileContext* c) {
  const CgmSpiralHelixData* d = CgmGetSpiralHelixData(index, c);
  if (d == nullptr) return -1;
  CgmCopy3(out, d->D + first);
  return 0;
}

// The angle interval and the scaled interval of a spiral; false without them.
bool SpiralIntervals(int index, double* t0, double* t1, double* e0, double* e1, const V5FileContext* c) {
  const CgmSpiralHelixData* d = nullptr;
  const CgmRecord* r = SpiralOf(index, c, &d);
  // Without the interval flag, E holds just the zeros left by the decoder, so the flag is tested
  // before E is used.
  if (r == nullptr || d->HasInterval == 0 || !SpiralLaw(r, 2, t0, t1, c)) return false;
  *e0 = d->E[0];
  *e1 = d->E[1];
  return true;
}

}  // namespace

int CgmDecodeSpiralHelix(int index, V5FileContext* context) {
  CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || (record->Type != kSpiral && record->Type != kHelix)) return -1;
  CgmCursor in(nullptr, 0, context);
  record = CgmBeginDecode(index, record->Type, context, &in);
  if (record == nullptr) return -1;
  CgmSpiralHelixData d{};
  // The reads follow the payload order, and the first failure stops them before anything is
  // attached to the record.
  if (!in.Integer(&d.Lead) || !in.FixedDoubles<13>(d.D) || !in.Integer(&d.Sense)) return -1;
  // Only records with children carry the two further doubles; an analytic helix keeps HasInterval
  // and E at zero.
  if (record->ChildCount > 0) {
    if (!in.FixedDoubles<2>(d.E)) return -1;
    d.HasInterval = 1;
  }
  return CgmAttachCopy(record, d);
}

const CgmSpiralHelixData* CgmGetSpiralHelixData(int index, const V5FileContext* context) {
  const CgmRecord* record = CgmGetRecord(index, context);
  if (record == nullptr || (record->Type != kSpiral && record->Type != kHelix)) return nullptr;
  return static_cast<const CgmSpiralHelixData*>(record->Data);
}

// For the analytic helix t is a length on the circle of radius R0; for the law-driven one it is
// the laws' own parameter.
int CgmEvalHelix(int index, double t, double* P, double* D1, double* D2, const V5FileContext* context) {
  const CgmSpiralHelixData* d = nullptr;
  const CgmRecord* r = RecordOf(index, context, &d);
  if (r == nullptr) return -1;
  if (IsAnalyticHelix(r)) return EvalAnalytic(d, t, P, D1, D2);
  if (IsLawHelix(r, context)) return EvalLawDriven(r, d, t, P, D1, D2, context);
  return -1;
}

int CgmGetHelixStartParam(int index, double* out, const V5FileContext* context) {
  const CgmSpiralHelixData* d = nullptr;
  const CgmRecord* r = RecordOf(index, context, &d);
  if (r == nullptr) return -1;
  double t = 0.0;
  if (IsAnalyticHelix(r)) t = d->D[10];
  else if (!IsLawHelix(r, context) || !LawParam(r, 1, &t, context)) return -1;
  *out = t;
  return 0;
}

int CgmGetHelixEndParam(int index, double* out, const V5FileContext* context) {
  const CgmSpiralHelixData* d = nullptr;
  const CgmRecord* r = RecordOf(index, context, &d);
  if (r == nullptr) return -1;
  double t = 0.0;
  if (IsAnalyticHelix(r)) t = d->D[11];
  else if (!IsLawHelix(r, context) || !LawParam(r, 2, &t, context)) return -1;
  *out = t;
  return 0;
}

int CgmGetHelixAxis(int index, double origin[3], double direction[3], const V5FileContext* context) {
  const CgmSpiralHelixData* d = nullptr;
  const CgmRecord* r = RecordOf(index, context, &d);
  // A law-driven helix gets -1 here; CgmGetSpiralOrigin and CgmGetSpiralAxis do return its frame.
  if (r == nullptr || !(IsAnalyticHelix(r) || (r->Type == kSpiral && r->ChildCount > 0))) return -1;
  Copy3(origin, d->D);
  Copy3(direction, d->D + 3);
  return 0;
}

int CgmGetHelixSense(int index, std::int32_t* out, const V5FileContext* context) {
  const CgmSpiralHelixData* d = nullptr;
  const CgmRecord* r = RecordOf(index, context, &d);
  if (r == nullptr || !(IsAnalyticHelix(r) || (r->Type == kSpiral && r->ChildCount > 0))) return -1;
  *out = d->Sense;
  return 0;
}

int CgmGetHelixStartPoint(int index, double out[3], const V5FileContext* context) {
  const CgmSpiralHelixData* d = nullptr;
  const CgmRecord* r = RecordOf(index, context, &d);
  if (r == nullptr) return -1;
  if (IsAnalyticHelix(r)) {
    CgmCopy3(out, d->D + 6);
    return 0;
  }
  double t = 0.0;
  if (!IsLawHelix(r, context) || !LawParam(r, 1, &t, context)) return -1;
  return EvalLawDriven(r, d, t, out, nullptr, nullptr, context);
}

int CgmGetHelixPitch(int index, double* out, const V5FileContext* context) {
  // From the laws, pitch is the height gained per turn, 2 pi * (dh/dt) / (dtheta/dt): rates of 0.5
  // and pi / 4 give 4.
  return HelixValue(
      index, out, false, [](const CgmSpiralHelixData* d, const Analytic&) { return d->D[9]; },
      [](const LawValues& l) { return kTwoPi * l.v[1][1] / l.v[2][1]; }, context);
}

int CgmGetHelixEndPitch(int index, double* out, const V5FileContext* context) {
  // The closed form has a single pitch, so slot 9 answers for both ends; with laws the value
  // belongs to the end parameter and may differ from the start.
  return HelixValue(
      index, out, true, [](const CgmSpiralHelixData* d, const Analytic&) { return d->D[9]; },
      [](const LawValues& l) { return kTwoPi * l.v[1][1] / l.v[2][1]; }, context);
}

int CgmGetHelixTaperAngle(int index, double* out, const V5FileContext* context) {
  // Radius gain over height gain, so equal gains give pi / 4. With laws, a height at rest and a
  // changing radius still give plus or minus pi / 2, while both at rest give NaN and so -1.
  return HelixValue(
      index, out, false, [](const CgmSpiralHelixData* d, const Analytic&) { return std::atan(d->D[12] / d->D[9]); },
      [](const LawValues& l) { return std::atan(l.v[0][1] / l.v[1][1]); }, context);
}

int CgmGetHelixStartAngle(int index, double* out, const V5FileContext* context) {
  return HelixValue(
      index, out, false, [](const CgmSpiralHelixData*, const Analytic& a) { return a.Theta0; },
      [](const LawValues& l) { return l.v[2][0]; }, context);
}

int CgmGetHelixEndAngle(int index, double* out, const V5FileContext* context) {
  return HelixValue(
      index, out, true, [](const CgmSpiralHelixData*, const Analytic& a) { return a.Theta1; },
      [](const LawValues& l) { return l.v[2][0]; }, context);
}

int CgmGetHelixEndHeight(int index, double* out, const V5FileContext* context) {
  // Height counts from angle zero: pitch 10 and an end angle of 4 pi give 20, even if the helix
  // starts at 2 pi.
  return HelixValue(
      index, out, true, [](const CgmSpiralHelixData*, const Analytic& a) { return a.P * a.Theta1 / kTwoPi; },
      [](const LawValues& l) { return l.v[1][0]; }, context);
}

int CgmGetHelixEndTurns(int index, double* out, const V5FileContext* context) {
  // Turns count from angle zero as well, not from the start angle.
  return HelixValue(
      index, out, true, [](const CgmSpiralHelixData*, const Analytic& a) { return a.Theta1 / kTwoPi; },
      [](const LawValues& l) { return l.v[2][0] / kTwoPi; }, context);
}

int CgmEvalHelixHeight(int index, double t, double* h, double* h1, double* h2, const V5FileContext* context) {
  return HelixChannel(index, 0, t, h, h1, h2, context);
}

int CgmEvalHelixRadius(int index, double t, double* r, double* r1, double* r2, const V5FileContext* context) {
  return HelixChannel(index, 1, t, r, r1, r2, context);
}

int CgmEvalHelixAngle(int index, double t, double* a, double* a1, double* a2, const V5FileContext* context) {
  return HelixChannel(index, 2, t, a, a1, a2, context);
}

int CgmEvalSpiral(int index, double theta, double* P, double* D1, double* D2, const V5FileContext* context) {
  const CgmSpiralHelixData* d = nullptr;
  const CgmRecord* r = SpiralOf(index, context, &d);
  double r0 = 0, r1 = 0, t0 = 0, t1 = 0;
  if (r == nullptr || !SpiralLaw(r, 0, &r0, &r1, context) || !SpiralLaw(r, 2, &t0, &t1, context) || t1 == t0)
    return -1;
  const double k = (r1 - r0) / (t1 - t0);
  // The radius runs linearly between the limits and is not clamped outside them. From 2 to 6 over
  // the angles 0 to 4 pi, theta = 2 pi gives 4.
  const double rr = r0 + k * (theta - t0);
  const double* o = d->D;
  const double* A = d->D + 3;
  const double* X = d->D + 6;
  const double* S = d->D + 9;
  double Y[3];
  MathComputeCrossProduct(A, X, Y);
  for (double& y : Y) y *= d->Sense;
  const double cs = std::cos(theta), sn = std::sin(theta);
  double p[3], d1[3], d2[3];
  for (int j = 0; j < 3; ++j) {
    // S scales the coordinate components after the frame is applied and leaves the origin alone,
    // so with unequal scales the distance from o is no longer rr.
    p[j] = o[j] + S[j] * (rr * cs * X[j] + rr * sn * Y[j]);
    d1[j] = S[j] * ((k * cs - rr * sn) * X[j] + (rr * cs + k * sn) * Y[j]);
    d2[j] = S[j] * (-(2 * k * sn + rr * cs) * X[j] + (2 * k * cs - rr * sn) * Y[j]);
  }
  if (!AllFinite(p, 3) || !AllFinite(d1, 3) || !AllFinite(d2, 3)) return -1;
  Write3(P, p);
  Write3(D1, d1);
  Write3(D2, d2);
  return 0;
}

int CgmGetSpiralOrigin(int index, double out[3], const V5FileContext* context) {
  return FrameVector(index, 0, out, context);
}

int CgmGetSpiralAxis(int index, double out[3], const V5FileContext* context) {
  return FrameVector(index, 3, out, context);
}

int CgmGetSpiralReference(int index, double out[3], const V5FileContext* context) {
  // For an analytic helix these three doubles are its start point, not a direction.
  return FrameVector(index, 6, out, context);
}

int CgmGetSpiralSense(int index, std::int32_t* out, const V5FileContext* context) {
  const CgmSpiralHelixData* d = CgmGetSpiralHelixData(index, context);
  if (d == nullptr) return -1;
  *out = d->Sense;
  return 0;
}

int CgmGetSpiralScales(int index, double* sx, double* sy, double* sz, const V5FileContext* context) {
  // Restricted to spirals, because a helix keeps its pitch and parameter limits in the same slots.
  const CgmSpiralHelixData* d = CgmDecodedAs<CgmSpiralHelixData>(index, kSpiral, context);
  if (d == nullptr) return -1;
  *sx = d->D[9];
  *sy = d->D[10];
  *sz = d->D[11];
  return 0;
}

int CgmGetSpiralStartAngle(int index, double* out, const V5FileContext* context) {
  return SpiralLawValue(index, 2, false, out, context);
}

int CgmGetSpiralEndAngle(int index, double* out, const V5FileContext* context) {
  return SpiralLawValue(index, 2, true, out, context);
}

int CgmGetSpiralStartRadius(int index, double* out, const V5FileContext* context) {
  return SpiralLawValue(index, 0, false, out, context);
}

int CgmGetSpiralEndRadius(int index, double* out, const V5FileContext* context) {
  return SpiralLawValue(index, 0, true, out, context);
}

double CgmScaleSpiralParam(int index, double theta, int flag, const V5FileContext* context) {
  double t0 = 0, t1 = 0, e0 = 0, e1 = 0;
  if (!SpiralIntervals(index, &t0, &t1, &e0, &e1, context)) return 0.0;
  if (t1 == t0) return -1.0;
  // A position is shifted by both starts, a length only scaled. With angles 1 to 3 and parameters
  // 10 to 20, angle 2 gives 15, while an angle length of 1 gives 5.
  return flag == 0 ? e0 + (e1 - e0) * (theta - t0) / (t1 - t0) : (e1 - e0) * theta / (t1 - t0);
}

double CgmUnscaleSpiralParam(int index, double s, int flag, const V5FileContext* context) {
  double t0 = 0, t1 = 0, e0 = 0, e1 = 0;
  if (!SpiralIntervals(index, &t0, &t1, &e0, &e1, context)) return 0.0;
  if (e1 == e0) return -1.0;
  // Inverts CgmScaleSpiralParam for the same flag: with those intervals, 15 goes back to 2 and a
  // length of 5 back to 1.
  return flag == 0 ? t0 + (s - e0) * (t1 - t0) / (e1 - e0) : (t1 - t0) * s / (e1 - e0);
}

// Looks at the record and its children only, so it can answer before the spiral is decoded.
int CgmCheckSpiralLimits(int index, const V5FileContext* context) {
  const CgmRecord* r = CgmGetRecord(index, context);
  return r != nullptr && IsSpiral(r, context) ? 1 : 0;
}

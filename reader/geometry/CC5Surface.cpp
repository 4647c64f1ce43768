/*
 * Supplies the default behaviour of a surface and two numeric tools built on its virtual methods.
 * The defaults describe one open, unscaled segment in both directions, and derived surfaces
 * override what differs. GetParameterMap samples the scaling methods to find whether they amount
 * to a linear map. EvalNumericDerivatives replaces derivatives by finite differences, calling Eval
 * at points near the requested one and collecting the quotients for shrinking steps in an
 * estimates object.
 */
#include "catv5/reader/CC5Surface.h"

#include <cmath>
#include <cstring>

#include "reader/documents/C5PartInside.h"
#include "reader/geometry/CC5DerivativeEstimates.h"

namespace {

using Estimates = CC5DerivativeEstimates<3, 24>;

}  // namespace

// Null without a document, so code that uses the context has to allow for that.
const V5FileContext* CC5Surface::Context() const {
  return m_document != nullptr ? m_document->GetFileContext() : nullptr;
}

double CC5Surface::ScaleUParameter(double u, int) { return u; }
double CC5Surface::UnscaleUParameter(double u, int) { return u; }
double CC5Surface::ScaleVParameter(double v, int) { return v; }
double CC5Surface::UnscaleVParameter(double v, int) { return v; }
int CC5Surface::GetUSegmentCount() { return 1; }
int CC5Surface::GetVSegmentCount() { return 1; }
int CC5Surface::IsClosedInU() { return 0; }
int CC5Surface::IsClosedInV() { return 0; }
// The single segment is number 1 and its local parameter equals the global one, so
// GetUParameterFromSegment undoes this by returning its input. An override of one needs a matching
// override of the other.
int CC5Surface::LocateUSegment(double u, double* localU) {
  *localU = u;
  return 1;
}
double CC5Surface::GetUParameterFromSegment(double localU, int) { return localU; }
int CC5Surface::LocateVSegment(double v, double* localV) {
  *localV = v;
  return 1;
}
double CC5Surface::GetVParameterFromSegment(double localV, int) { return localV; }
int CC5Surface::IsParameterScaled() { return 0; }
int CC5Surface::ApplyUIndexOffset(int index) { return index; }
int CC5Surface::ApplyVIndexOffset(int index) { return index; }
int CC5Surface::GetUParameterRange(double* umin, double* umax) {
  *umin = -1e7;
  *umax = 1e7;
  return 0;
}
int CC5Surface::GetVParameterRange(double* vmin, double* vmax) {
  *vmin = -1e7;
  *vmax = 1e7;
  return 0;
}

// Fits u = au * scaled + bu from the two ends, and v likewise. The result is 0 for no change, 1
// for a pure shift, 2 for one common factor, 3 for different factors and 4 when the map is not
// linear. If u runs 0 to 10 and scales to 0 to 1 while v is unscaled, au = 10, av = 1 and the
// result is 3. The outputs are written even for 4.
int CC5Surface::GetParameterMap(double* au, double* bu, double* av, double* bv) {
  const double ua = GetUStartParameter(), ub = GetUEndParameter();
  const double va = GetVStartParameter(), vb = GetVEndParameter();
  const double sua = ScaleUParameter(ua, 0), sub = ScaleUParameter(ub, 0);
  const double tva = ScaleVParameter(va, 0), tvb = ScaleVParameter(vb, 0);
  *au = (ub - ua) / (sub - sua);
  *bu = ua - *au * sua;
  *av = (vb - va) / (tvb - tva);
  *bv = va - *av * tva;
  // The ends fit by construction, so the check uses the points at one, two and three quarters of
  // the interval.
  for (int k = 1; k <= 3; ++k) {
    const double u = ua + k * (ub - ua) / 4.0;
    const double v = va + k * (vb - va) / 4.0;
    // A NaN (an empty interval) fails the test as well.
    if (!(std::fabs(u - *au * ScaleUParameter(u, 0) - *bu) <= 1e-8) ||
        !(std::fabs(v - *av * ScaleVParameter(v, 0) - *bv) <= 1e-8))
      return 4;
  }
  const bool unitU = std::fabs(*au - 1.0) < 1e-8, unitV = std::fabs(*av - 1.0) < 1e-8;
  if (unitU && unitV && std::fabs(*bu) < 1e-8 && std::fabs(*bv) < 1e-8) return 0;
  if (unitU && unitV) return 1;
  return std::fabs(*au - *av) < 1e-8 ? 2 : 3;
}

// Needs u and v inside the box, given as umin, umax, vmin, vmax; a null box means the surface's
// own ranges.
int CC5Surface::EvalNumericDerivatives(double u, double v, const double box[4], double Pu[3], double Pv[3],
                                       double Puu[3], double Puv[3], double Pvv[3]) {
  if (Pu == nullptr && Pv == nullptr && Puu == nullptr && Puv == nullptr && Pvv == nullptr) return 1;
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  if (box != nullptr) {
    umin = box[0];
    umax = box[1];
    vmin = box[2];
    vmax = box[3];
  } else {
    GetUParameterRange(&umin, &umax);
    GetVParameterRange(&vmin, &vmax);
  }
  double P[3];
  // Stores the surface's own derivatives first, and they remain wherever a later sample fails. P
  // is also the middle value of the second differences. A result other than 1 is returned at once.
  const int first = Eval(u, v, P, Pu, Pv, Puu, Puv, Pvv, kCC5NumericGuard);
  if (first != 1) return first;
  auto at = [&](double a, double b, double out[3]) {
    return Eval(a, b, out, nullptr, nullptr, nullptr, nullptr, nullptr, kCC5NumericGuard) == 1;
  };
  // First derivatives: dir 0 in u, 1 in v.
  for (int dir = 0; dir < 2; ++dir) {
    double* out = dir == 0 ? Pu : Pv;
    if (out == nullptr) continue;
    const double lo = dir == 0 ? umin : vmin, hi = dir == 0 ? umax : vmax, x = dir == 0 ? u : v;
    // The step is 0.01, or a tenth of a short interval: a length of 0.005 starts at 0.0005.
    const double h0 = hi - lo <= 0.01 ? 0.1 * (hi - lo) : 0.01;
    // 0 is a central difference, 1 looks backward, 2 forward and 3 means neither side has room. On
    // 0 to 1 with x = 0.995, x + 0.01 passes the end, so 1 is chosen. Later steps are smaller, so
    // the choice stays valid.
    const int kind = x - h0 >= lo && x + h0 <= hi ? 0 : (x - h0 >= lo ? 1 : (x + h0 <= hi ? 2 : 3));
    Estimates e;
    bool failed = false;
    for (double h = h0; kind != 3 && h > 1e-8; h /= 10.0) {
      const double xa = kind == 2 ? x : x - h, xb = kind == 1 ? x : x + h;
      double a[3], b[3], d[3];
      if (!(dir == 0 ? at(xa, v, a) && at(xb, v, b) : at(u, xa, a) && at(u, xb, b))) {
        failed = true;
        break;
      }
      for (int k = 0; k < 3; ++k) d[k] = (b[k] - a[k]) / (xb - xa);
      if (!e.Add(d)) break;
    }
    if (!failed) e.Result(out);
  }
  // Second derivatives in one direction.
  for (int dir = 0; dir < 2; ++dir) {
    double* out = dir == 0 ? Puu : Pvv;
    if (out == nullptr) continue;
    const double lo = dir == 0 ? umin : vmin, hi = dir == 0 ? umax : vmax, x = dir == 0 ? u : v;
    const double h0 = hi - lo <= 0.2 ? 0.1 * (hi - lo) : 0.1;
    const int kind =
        x - 2 * h0 >= lo && x + 2 * h0 <= hi ? 0 : (x - 2 * h0 >= lo ? 1 : (x + 2 * h0 <= hi ? 2 : 3));
    Estimates e;
    bool failed = false;
    // The factor is 1 over the square root of 10, so h * h, the divisor, shrinks tenfold per
    // round.
    for (double h = h0; kind != 3 && h > 1e-5; h *= 0.316227766) {
      double a[3], b[3], d[3];
      const double s = kind == 1 ? -1.0 : 1.0;
      // The central form samples 2h to both sides, hence 4 * h * h below; the one-sided form
      // samples h and 2h on one side. For x * x at 1 with h = 0.1 forward, (1 - 2 * 1.21 + 1.44) /
      // 0.01 = 2.
      const double x1 = kind == 0 ? x + 2 * h : x + s * h, x2 = kind == 0 ? x - 2 * h : x + s * 2 * h;
      if (!(dir == 0 ? at(x1, v, a) && at(x2, v, b) : at(u, x1, a) && at(u, x2, b))) {
        failed = true;
        break;
      }
      for (int k = 0; k < 3; ++k)
        d[k] = kind == 0 ? (a[k] - 2 * P[k] + b[k]) / (4 * h * h) : (P[k] - 2 * a[k] + b[k]) / (h * h);
      if (!e.Add(d)) break;
    }
    if (!failed) e.Result(out);
  }
  if (Puv != nullptr) {
    double h = 0.1;
    if (umax - umin <= 0.1) h = 0.1 * (umax - umin);
    if (vmax - vmin <= h) h = 0.1 * (vmax - vmin);
    double cu = u, cv = v;
    // Moves the centre one step inward when the four-point pattern would cross a border: on 0 to 1
    // with u = 0.03 and h = 0.1, cu becomes 0.13.
    if (cu - h < umin) cu = u + h; else if (cu + h > umax) cu = u - h;
    if (cv - h < vmin) cv = v + h; else if (cv + h > vmax) cv = v - h;
    const bool fits = cu - h >= umin && cu + h <= umax && cv - h >= vmin && cv + h <= vmax;
    Estimates e;
    bool failed = false;
    for (; fits && h > 1e-5; h *= 0.316227766) {
      double a[3], b[3], c[3], d[3], r[3];
      if (!at(cu + h, cv + h, a) || !at(cu + h, cv - h, b) || !at(cu - h, cv + h, c) || !at(cu - h, cv - h, d)) {
        failed = true;
        break;
      }
      for (int k = 0; k < 3; ++k) r[k] = (a[k] - b[k] - c[k] + d[k]) / (4 * h * h);
      if (!e.Add(r)) break;
    }
    if (!failed) e.Result(Puv);
  }
  return 1;
}

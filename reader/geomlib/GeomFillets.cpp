/*
 * Reads fillet records and evaluates the surface as a cross-section that moves along a spine. At a
 * parameter u, BuildFrame interpolates ten quintic channels into two end points, a centre and an
 * angle; Measure turns them into radii and a measured angle, and CgmChooseFilletSection picks a
 * straight, circular or elliptic form, along which v / SectionLength places the point. The
 * straight and circular forms spell out their derivatives, while the elliptic ones run one set of
 * templates twice, on doubles for the point and on jets for the derivatives. The getters look the
 * decoded record up again on each call and rely on what the reader has enforced: two knots or more
 * and arrays of full length.
 */
#include "reader/geomlib/GeomFillets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "reader/file/V5FileContext.h"
#include "reader/geomlib/GeomDecodeSupport.h"
#include "reader/geomlib/GeomRecords.h"
#include "reader/geomlib/MathBSplineEval.h"
#include "reader/geomlib/MathHermite.h"
#include "reader/geomlib/MathPatch.h"
#include "reader/geomlib/MathStatus.h"
#include "reader/geomlib/MathVector.h"

using catv5::reader::CgmCursor;

namespace {

constexpr double kPi = 3.141592653589793;
// Channels 0 to 2 are the start point, 3 to 5 the end point, 6 to 8 the centre and 9 the angle.
// The array slots follow from this count: knots in 0, multiplicities in 1, then ten values, ten
// first and ten second derivatives in 2 to 31. Slot 32 is left for the optional points.
constexpr int kFilletChannels = 10;

// A count of zero or below still asks for one element, so a null result means that memory ran out
// and not that the array is empty.
template <typename T>
T* NewArray(std::int64_t count) {
  return static_cast<T*>(std::calloc(static_cast<std::size_t>(count > 0 ? count : 1), sizeof(T)));
}

// A value with its first and second derivatives in u and v.
struct Jet {
  double f = 0, u = 0, v = 0, uu = 0, uv = 0, vv = 0;
};

Jet Constant(double x) { return Jet{x, 0, 0, 0, 0, 0}; }
Jet operator+(const Jet& a, const Jet& b) { return {a.f + b.f, a.u + b.u, a.v + b.v, a.uu + b.uu, a.uv + b.uv, a.vv + b.vv}; }
Jet operator-(const Jet& a, const Jet& b) { return {a.f - b.f, a.u - b.u, a.v - b.v, a.uu - b.uu, a.uv - b.uv, a.vv - b.vv}; }
Jet operator-(const Jet& a) { return {-a.f, -a.u, -a.v, -a.uu, -a.uv, -a.vv}; }
// Product rule up to second order. With a = u and b = v at (2, 3) the result is f = 6, u = 3, v =
// 2, uv = 1 and uu = vv = 0.
Jet operator*(const Jet& a, const Jet& b) {
  return {a.f * b.f,
          a.u * b.f + a.f * b.u,
          a.v * b.f + a.f * b.v,
          a.uu * b.f + 2 * a.u * b.u + a.f * b.uu,
          a.uv * b.f + a.u * b.v + a.v * b.u + a.f * b.uv,
          a.vv * b.f + 2 * a.v * b.v + a.f * b.vv};
}
Jet operator*(double k, const Jet& a) { return {k * a.f, k * a.u, k * a.v, k * a.uu, k * a.uv, k * a.vv}; }
Jet operator+(const Jet& a, double k) { return {a.f + k, a.u, a.v, a.uu, a.uv, a.vv}; }
Jet operator-(double k, const Jet& a) { return {k - a.f, -a.u, -a.v, -a.uu, -a.uv, -a.vv}; }
// h(a) with h(a.f) = value and the derivatives d1, d2 of h there.
Jet Chain(const Jet& a, double value, double d1, double d2) {
  return {value,
          d1 * a.u,
          d1 * a.v,
          d2 * a.u * a.u + d1 * a.uu,
          d2 * a.u * a.v + d1 * a.uv,
          d2 * a.v * a.v + d1 * a.vv};
}
// Nothing tests for a zero value here. The infinities or NaNs it gives are stopped at the end of
// CgmEvalFilletCR if they reach a requested output.
Jet Inverse(const Jet& a) { return Chain(a, 1 / a.f, -1 / (a.f * a.f), 2 / (a.f * a.f * a.f)); }
Jet operator/(const Jet& a, const Jet& b) {
  Jet q = a * Inverse(b);
  // a * (1 / b) rounds twice; dividing again gives the jet the same value as the plain double
  // division.
  q.f = a.f / b.f;
  return q;
}
Jet Sqrt(const Jet& a) {
  const double r = std::sqrt(a.f);
  // A zero argument has no derivative: its derivative parts are taken as 0.
  if (r == 0) return Constant(0);
  // The derivatives are 1 / (2r) and -1 / (4r^3), the cube being written as r * a.f. For a.f = 4
  // they are 0.25 and -0.03125.
  return Chain(a, r, 0.5 / r, -0.25 / (r * a.f));
}
Jet Sin(const Jet& a) { return Chain(a, std::sin(a.f), std::cos(a.f), -std::sin(a.f)); }
Jet Cos(const Jet& a) { return Chain(a, std::cos(a.f), -std::sin(a.f), -std::cos(a.f)); }
Jet Atan(const Jet& a) {
  const double q = 1 + a.f * a.f;
  return Chain(a, std::atan(a.f), 1 / q, -2 * a.f / (q * q));
}
// atan2(y, x): the derivatives of atan(y / x), the value of atan2.
Jet Atan2(const Jet& y, const Jet& x) {
  // The two forms differ by a constant, so their derivatives agree. Dividing by the larger
  // argument keeps the quotient within -1 to 1 and copes with x = 0. With both arguments zero the
  // derivative parts are NaN.
  Jet r = std::fabs(x.f) >= std::fabs(y.f) ? Atan(y / x) : -Atan(x / y);
  r.f = std::atan2(y.f, x.f);
  return r;
}
Jet Fabs(const Jet& a) { return a.f < 0 ? -a : a; }

// These double overloads share their names with the jet functions so that one template body serves
// both types. Val drops the derivatives, which lets branches compare plain values.
double Val(double x) { return x; }
double Val(const Jet& x) { return x.f; }
double Sqrt(double x) { return std::sqrt(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Atan(double x) { return std::atan(x); }
double Atan2(double y, double x) { return std::atan2(y, x); }
double Fabs(double x) { return std::fabs(x); }
double Inverse(double x) { return 1 / x; }

template <class T>
void Cross(const T a[3], const T b[3], T out[3]) {
  // The components go through locals so that out may be the same array as a or b.
  const T x = a[1] * b[2] - a[2] * b[1];
  const T y = a[2] * b[0] - a[0] * b[2];
  const T z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

bool Normalize(double v[3]) { return MathNormalizeComponents(v[0], v[1], v[2]) == 0; }
// Returns false and leaves v as it was when the length is below 1e-11, since dividing by it would
// blow up the derivatives.
bool Normalize(Jet v[3]) {
  const Jet length = Sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length.f < 1e-11) return false;
  for (int k = 0; k < 3; ++k) v[k] = v[k] / length;
  return true;
}

// The section data at a spine parameter: values and three u-derivatives of
// the point channels (C, P1, P2), two of the angle.
struct Frame {
  double p[9][4];  // channel (start x y z, end x y z, centre x y z) by derivative order
  double s[3];
  void Point(int first, int order, double out[3]) const {
    for (int j = 0; j < 3; ++j) out[j] = p[first + j][order];
  }
};

// Horner evaluation with c[k] the coefficient of h^k. The derivatives are taken in h but used as
// u-derivatives, so h has to advance at the same rate as u. With c[3] = 1 and the rest 0, h = 2
// gives 8, 12, 12 and 6.
void EvalChannel(const double c[6], double h, double out[4]) {
  out[0] = ((((c[5] * h + c[4]) * h + c[3]) * h + c[2]) * h + c[1]) * h + c[0];
  out[1] = (((5 * c[5] * h + 4 * c[4]) * h + 3 * c[3]) * h + 2 * c[2]) * h + c[1];
  out[2] = ((20 * c[5] * h + 12 * c[4]) * h + 6 * c[3]) * h + 2 * c[2];
  out[3] = (60 * c[5] * h + 24 * c[4]) * h + 6 * c[3];
}

// The segment found here is 1-based, as CgmChannelCoefficients expects. The angle goes through a
// separate evaluator because two derivatives are enough for it, while the centre needs three.
void BuildFrame(const CgmFilletCRData* d, double u, Frame* frame) {
  double local = 0;
  const int segment = CgmLocateSegment(d->Knots(), d->Head.KnotCount, u, &local);
  const void* const* arrays = d->Owned.Arrays;
  double c[6];
  for (int k = 0; k < 9; ++k) {
    CgmChannelCoefficients(arrays, kFilletChannels, k, segment, c);
    EvalChannel(c, local, frame->p[k]);
  }
  CgmChannelCoefficients(arrays, kFilletChannels, 9, segment, c);
  MathEvalQuintic(c, local, &frame->s[0], &frame->s[1], &frame->s[2]);
}

struct Out6 {
  double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
};

// v = 0 gives the start point and v = L the end point. L must not be zero, which CgmEvalFilletCR
// checks before it calls any form.
void Linear(const Frame& f, double v, double L, Out6* o) {
  const double t = v / L;
  for (int j = 0; j < 3; ++j) {
    const double p1 = f.p[j][0], p2 = f.p[3 + j][0];
    o->P[j] = p1 + (p2 - p1) * t;
    o->Pu[j] = f.p[j][1] + (f.p[3 + j][1] - f.p[j][1]) * t;
    o->Pv[j] = (p2 - p1) / L;
    o->Puu[j] = f.p[j][2] + (f.p[3 + j][2] - f.p[j][2]) * t;
    o->Puv[j] = (f.p[3 + j][1] - f.p[j][1]) / L;
    o->Pvv[j] = 0;
  }
}

// The section plane's normal: a x b, or C' when that vanishes (or when asked),
// normalised and reversed for a negative angle.
template <class T>
void SectionNormal(const T a[3], const T b[3], const T cd[3], T s, bool useTangent, T n[3]) {
  Cross(a, b, n);
  // The cross product vanishes when a and b are in line, for example at a half turn, and then it
  // fixes no plane. The centre's direction of travel stands in as the normal.
  if (useTangent || std::fabs(Val(n[0])) + std::fabs(Val(n[1])) + std::fabs(Val(n[2])) < 1e-11) {
    for (int j = 0; j < 3; ++j) n[j] = cd[j];
  }
  Normalize(n);
  if (Val(s) < 0) {
    for (int j = 0; j < 3; ++j) n[j] = -n[j];
  }
}

void Circular(const Frame& f, double s, double theta, double v, double L, Out6* o) {
  // Beyond 1e-7 the measured angle replaces the stored one, so that the arc reaches the direction
  // of b at v = L. This matters when an elliptic form falls back here, as the two angles may then
  // differ. The rates s1 and s2 still come from the stored channel.
  if (std::fabs(s) > 1e-7) s = theta;
  const double s1 = f.s[1], s2 = f.s[2];
  const double phi = s * v / L, phiU = s1 * v / L, phiUU = s2 * v / L, phiV = s / L, phiUV = s1 / L;
  double a[3], b[3], cd[3], au[3], auu[3];
  for (int j = 0; j < 3; ++j) {
    a[j] = f.p[j][0] - f.p[6 + j][0];
    b[j] = f.p[3 + j][0] - f.p[6 + j][0];
    cd[j] = f.p[6 + j][1];
    au[j] = f.p[j][1] - f.p[6 + j][1];
    auu[j] = f.p[j][2] - f.p[6 + j][2];
  }
  double n[3], w[3], nau[3], nauu[3];
  SectionNormal<double>(a, b, cd, s, s <= 1e-8, n);
  // w is a turned by a quarter turn in the section plane, so the point is C + cos(phi) a +
  // sin(phi) w. With a = (1, 0, 0) and b = (0, 1, 0), n is (0, 0, 1) and w is (0, 1, 0); v = L / 2
  // then gives C + (0.707, 0.707, 0).
  Cross<double>(n, a, w);
  Cross<double>(n, au, nau);
  Cross<double>(n, auu, nauu);
  const double x = std::cos(phi), y = std::sin(phi);
  for (int j = 0; j < 3; ++j) {
    const double e1 = a[j], e2 = w[j];
    o->P[j] = f.p[6 + j][0] + x * e1 + y * e2;
    o->Pu[j] = f.p[6 + j][1] + x * au[j] + y * nau[j] + phiU * (-y * e1 + x * e2);
    o->Pv[j] = phiV * (-y * e1 + x * e2);
    o->Puu[j] = f.p[6 + j][2] + x * auu[j] + y * nauu[j] + 2 * phiU * (-y * au[j] + x * nau[j]) -
                (phiU * phiU * x + phiUU * y) * e1 + (phiUU * x - phiU * phiU * y) * e2;
    o->Puv[j] = phiV * (-y * au[j] + x * nau[j]) - (phiU * phiV * x + phiUV * y) * e1 +
                (phiUV * x - phiU * phiV * y) * e2;
    // phi is linear in v, so no term in its second v-derivative appears and the result points from
    // the arc back to the centre.
    o->Pvv[j] = -phiV * phiV * (x * e1 + y * e2);
  }
}

// The section's inputs in the scalar type of the evaluation: doubles for the
// point, jets in (u, v) for its exact derivatives.
template <class T>
struct Section {
  T C[3], a[3], b[3], cd[3];
  // theta is the angle measured between a and b, s the angle stored in the record, and phi the
  // part s * v / L swept so far.
  T ra, rb, theta, s, phi;
};

// None means that P has been written. Another value names the form to use instead: Ellipse
// resolves Axis, and EvalEllipse handles Circular and Linear.
enum class Fallback { None, Circular, Linear, Axis };

template <class T>
Fallback AxisEllipse(const Section<T>& in, T P[3]) {
  // k divides by sin(s), so an angle whose sine vanishes is handed to the circular form.
  if (std::fabs(std::sin(Val(in.s))) < 1e-16) return Fallback::Circular;
  // The semi-axes are ra along a and k across it. k is chosen so that at phi = s the height k *
  // sin(s) equals rb * sin(theta), the height of the end point. With ra = 2, rb = 3 and both
  // angles pi/2, k is 3 and the section ends at (0, 3) in the (e1, e2) plane.
  const T k = in.rb * Sin(in.theta) / Sin(in.s);
  T n[3], e1[3] = {in.a[0], in.a[1], in.a[2]}, e2[3];
  SectionNormal<T>(in.a, in.b, in.cd, in.s, false, n);
  Normalize(e1);
  Cross<T>(n, e1, e2);
  const T x = in.ra * Cos(in.phi), y = k * Sin(in.phi);
  for (int j = 0; j < 3; ++j) P[j] = in.C[j] + x * e1[j] + y * e2[j];
  return Fallback::None;
}

template <class T>
struct Candidate {
  // One possible ellipse: alpha and beta are its semi-axes, psi the tilt of the alpha axis from
  // e1, and phi0 the phase at which it passes the start point. lambda is twice the smaller
  // eigenvalue of its matrix and must be positive for the curve to be an ellipse.
  T lambda, alpha, beta, psi, phi0;
};

template <class T>
Candidate<T> MakeCandidate(T K, T A, T D, T B, T h2, T ra) {
  Candidate<T> r;
  // The conic is A x^2 + 2K x y + M y^2 = 1 in the (e1, e2) plane. A = 1 / ra^2 puts the start
  // point (ra, 0) on it, and this M puts the end point (c, h) on it for the given K.
  const T M = (D - K * B) / h2;
  const T q = Sqrt((A - M) * (A - M) + 4.0 * (K * K));
  // (A + M) - q and (A + M) + q are twice the eigenvalues, hence the 2 in both roots; alpha is the
  // longer semi-axis. A lambda of zero or below makes alpha infinite or NaN, which is harmless as
  // long as the selection looks at lambda before the errors.
  r.lambda = (A + M) - q;
  r.alpha = Sqrt(2.0 * Inverse(r.lambda));
  r.beta = Sqrt(2.0 * Inverse((A + M) + q));
  T delta = A - M;
  const bool mAbove = Val(M) > Val(A);
  // Keeps the quotient below from becoming 0 / 0 when A equals M and K is 0. The sign of the nudge
  // agrees with the branch chosen by mAbove.
  if (std::fabs(Val(delta)) <= 1e-11) delta = delta + (mAbove ? -1e-40 : 1e-40);
  const T angle = Atan(2.0 * K / delta);
  // The arctangent gives the axis direction only up to a quarter turn. When M is not above A, the
  // added pi, halved, turns psi onto the axis of the smaller eigenvalue, the one alpha belongs to.
  r.psi = 0.5 * (mAbove ? angle : angle + kPi);
  // Solves alpha * cos(phi0) = ra * cos(psi) and beta * sin(phi0) = ra * sin(psi), so that phi = 0
  // lands on the start point.
  r.phi0 = Atan2(Sin(r.psi) * ra / r.beta, Cos(r.psi) * ra / r.alpha);
  return r;
}

template <class T>
Fallback GeneralEllipse(const Section<T>& in, T P[3]) {
  const T c = in.rb * Cos(in.theta);
  if (std::fabs(Val(c)) <= 1e-16) return Fallback::Axis;
  // h2 is the squared part of b across a; the absolute value absorbs a rounding result just below
  // zero. When it vanishes, a and b are in line and the divisions by h and h2 below are
  // impossible.
  const T h2 = Fabs(in.rb * in.rb - c * c);
  if (Val(h2) <= 1e-15) return Fallback::Circular;
  T n[3], e1[3] = {in.a[0], in.a[1], in.a[2]}, e2[3];
  SectionNormal<T>(in.a, in.b, in.cd, in.s, false, n);
  Normalize(e1);
  Cross<T>(n, e1, e2);
  const T h = Sqrt(h2);
  const T A = Inverse(in.ra * in.ra);
  const T B = 2.0 * (c * h);
  // This is 1 - (c / ra)^2 in factored form, which loses fewer digits when c is close to ra in
  // size.
  const T D = (1.0 - c / in.ra) * (c / in.ra + 1.0);
  // K is fixed by the phase between the two end points: K1 makes its cosine cos(s), K2 makes it
  // -cos(s). Both conics pass through both points, so the right one has to be selected afterwards.
  const T K1 = (in.ra * Cos(in.s) - c) / (in.ra * in.ra * h);
  const T K2 = -((in.ra * Cos(in.s) + c) / (in.ra * in.ra * h));
  const Candidate<T> one = MakeCandidate<T>(K1, A, D, B, h2, in.ra);
  const Candidate<T> two = MakeCandidate<T>(K2, A, D, B, h2, in.ra);
  // Compares the end point with the ellipse at phi = s, both in the ellipse's own axes. With ra =
  // rb = 1 and theta = s = pi/3, the first candidate is the unit circle with error 0. The second
  // has semi-axes 1.732 and 0.577 and error 1.366, so the first is taken. Plain values are used in
  // the jet run too.
  auto error = [&](const Candidate<T>& k) {
    const double rb = Val(in.rb), theta = Val(in.theta), s = Val(in.s);
    const double psi = Val(k.psi), phi0 = Val(k.phi0);
    return std::fabs(rb * std::sin(theta - psi) - Val(k.beta) * std::sin(s - phi0)) +
           std::fabs(rb * std::cos(theta - psi) - Val(k.alpha) * std::cos(s - phi0));
  };
  const int choice = CgmSelectEllipseSolution(Val(one.lambda), Val(two.lambda), error(one), error(two));
  if (choice == 0) return Fallback::Linear;
  const Candidate<T>& k = choice == 1 ? one : two;
  // The phase is shifted so that phi = 0 is the start point; the lines below then turn the point
  // from the ellipse's axes back to e1 and e2.
  const T tau = in.phi - k.phi0;
  const T X = k.alpha * Cos(tau), Y = k.beta * Sin(tau);
  const T x = X * Cos(k.psi) - Y * Sin(k.psi);
  const T y = X * Sin(k.psi) + Y * Cos(k.psi);
  for (int j = 0; j < 3; ++j) P[j] = in.C[j] + x * e1[j] + y * e2[j];
  return Fallback::None;
}

Jet operator/(const Jet& a, double k) { return (1 / k) * a; }

template <class T>
Fallback Ellipse(bool axis, const Section<T>& in, T P[3]) {
  // Axis is resolved here, so callers see None, Circular or Linear.
  if (axis) return AxisEllipse(in, P);
  const Fallback f = GeneralEllipse(in, P);
  return f == Fallback::Axis ? AxisEllipse(in, P) : f;
}

// The stored and the geometric data at u, with theta replaced by s when both
// radii vanish at a straight angle.
struct Geometry {
  double a[3], b[3];
  double ra, rb, theta, s;
};

Geometry Measure(const Frame& f) {
  Geometry g;
  for (int j = 0; j < 3; ++j) {
    g.a[j] = f.p[j][0] - f.p[6 + j][0];
    g.b[j] = f.p[3 + j][0] - f.p[6 + j][0];
  }
  g.theta = MathComputeVectorAngle(g.a, g.b, &g.ra, &g.rb);
  g.s = f.s[0];
  // Without radii there is no direction to measure. EvalEllipse recognises this replacement by
  // theta being equal to s, so the two conditions have to change together.
  if (g.ra < 1e-11 && g.rb < 1e-11 && std::fabs(g.theta - kPi) <= 1e-11) g.theta = g.s;
  return g;
}

// A channel as a jet in u.
Jet ChannelJet(const double d[4], int first) { return Jet{d[first], d[first + 1], 0, d[first + 2], 0, 0}; }

int EvalEllipse(const Frame& f, const Geometry& g, bool axis, double v, double L, Out6* o) {
  Section<double> plain;
  Section<Jet> jets;
  // v itself as a variable: its v-derivative is 1 and the others are 0.
  const Jet vJet{v, 0, 1, 0, 0, 0};
  for (int j = 0; j < 3; ++j) {
    plain.C[j] = f.p[6 + j][0];
    plain.a[j] = g.a[j];
    plain.b[j] = g.b[j];
    plain.cd[j] = f.p[6 + j][1];
    jets.C[j] = ChannelJet(f.p[6 + j], 0);
    jets.a[j] = ChannelJet(f.p[j], 0) - jets.C[j];
    jets.b[j] = ChannelJet(f.p[3 + j], 0) - jets.C[j];
    // Starting at order 1 gives the jet of C' from C', C'' and C'''. This is what the third
    // derivatives in Frame are kept for.
    jets.cd[j] = ChannelJet(f.p[6 + j], 1);
  }
  plain.ra = g.ra;
  plain.rb = g.rb;
  plain.theta = g.theta;
  plain.s = g.s;
  plain.phi = g.s * v / L;
  jets.ra = Sqrt(jets.a[0] * jets.a[0] + jets.a[1] * jets.a[1] + jets.a[2] * jets.a[2]);
  jets.rb = Sqrt(jets.b[0] * jets.b[0] + jets.b[1] * jets.b[1] + jets.b[2] * jets.b[2]);
  // The values are overwritten with the measured ones, here and for theta below, so that both runs
  // branch on the same numbers; the jets add just the derivatives.
  jets.ra.f = g.ra;
  jets.rb.f = g.rb;
  jets.s = Jet{f.s[0], f.s[1], 0, f.s[2], 0, 0};
  // The radii are zero here, so the arctangent below would divide zero by zero in its derivatives.
  // The stored angle supplies them instead.
  if (g.theta == g.s && !(g.ra >= 1e-11 || g.rb >= 1e-11)) {
    jets.theta = jets.s;
  } else {
    Jet n[3];
    Cross<Jet>(jets.a, jets.b, n);
    const Jet sine = Sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const Jet cosine = jets.a[0] * jets.b[0] + jets.a[1] * jets.b[1] + jets.a[2] * jets.b[2];
    jets.theta = Atan2(sine, cosine);
  }
  jets.theta.f = g.theta;
  // With s = 1, s' = 0.5, L = 2 and v = 1, phi is 0.5, its v-derivative 0.5, and its u and mixed
  // derivatives 0.25 each.
  jets.phi = jets.s * vJet / L;
  double P[3];
  Jet J[3];
  const Fallback plainResult = Ellipse<double>(axis, plain, P);
  const Fallback jetResult = Ellipse<Jet>(axis, jets, J);
  // The double run decides on the fallback, and both fallback forms fill all six outputs
  // themselves. If it succeeds but the jet run does not, there are no derivatives to return and
  // the call fails.
  if (plainResult == Fallback::Circular) {
    Circular(f, g.s, g.theta, v, L, o);
    return 0;
  }
  if (plainResult == Fallback::Linear) {
    Linear(f, v, L, o);
    return 0;
  }
  if (jetResult != Fallback::None) return kCgmInvalid;
  for (int j = 0; j < 3; ++j) {
    o->P[j] = P[j];
    o->Pu[j] = J[j].u;
    o->Pv[j] = J[j].v;
    o->Puu[j] = J[j].uu;
    o->Puv[j] = J[j].uv;
    o->Pvv[j] = J[j].vv;
  }
  return 0;
}

bool ReadIntegerField(CgmCursor& in, std::int32_t* out) { return in.Integer(out); }

// The cast is unchecked: T must be the structure that the decoder of this record type attaches.
template <class T>
const T* As(int index, std::int32_t type, const V5FileContext* c) {
  return static_cast<const T*>(CgmGetDecoded(index, type, c));
}

int Out1(double value, double* out) {
  if (out != nullptr) *out = value;
  return 0;
}

// first is the channel of the x coordinate: 0 for the start point, 3 for the end point, 6 for the
// centre. Segments run from 1 to KnotCount - 1.
int PointCoefficients(int index, int first, int segment, double x[6], double y[6], double z[6],
                      const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  if (d == nullptr || segment < 1 || segment >= d->Head.KnotCount) return -1;
  CgmChannelCoefficients(d->Owned.Arrays, kFilletChannels, first, segment, x);
  CgmChannelCoefficients(d->Owned.Arrays, kFilletChannels, first + 1, segment, y);
  CgmChannelCoefficients(d->Owned.Arrays, kFilletChannels, first + 2, segment, z);
  return 0;
}

bool Finite(const double* v, int n) {
  for (int k = 0; k < n; ++k) {
    if (!std::isfinite(v[k])) return false;
  }
  return true;
}

}  // namespace

// Reads the part of a record laid out as knots, multiplicities and channels. On failure the blocks
// allocated so far stay in arrays, and the caller has to release them.
bool CgmReadChannelRecord(CgmCursor& in, CgmChannelHeader* h, int channels, void** arrays, const V5FileContext* c) {
  const int level = c->CgmLevel;
  if (!ReadIntegerField(in, &h->Header) || !in.Integer(&h->Degree) || !CgmReadPiecewiseExtras(in, h->Reserved, c) ||
      !in.Integer(&h->KnotCount))
    return false;
  bool uniform = false;
  if (in.Left() < 1 || !CgmReadPiecewiseHeader(in, &h->IndexOffset, &uniform, c)) return false;
  const std::int64_t n = h->KnotCount;
  // Locate needs a segment: two knots at least; the knots and every channel
  // must fit in what is left before anything is allocated.
  if (n < 2 || !in.Fits(n, 8 * (1 + 3 * static_cast<std::size_t>(channels)))) return false;
  auto* knots = NewArray<double>(n);
  arrays[0] = knots;
  if (knots == nullptr || !in.Doubles(knots, n)) return false;
  // At these two levels a flag byte follows the knots and overrides the one from the header. It
  // must be consumed, or the reads after it would be out of step.
  if (level == 23 || level == 24) {
    std::uint8_t flag = 0;
    if (!in.Byte(&flag)) return false;
    uniform = flag != 0;
  }
  auto* mults = NewArray<std::int32_t>(n);
  arrays[1] = mults;
  if (mults == nullptr) return false;
  // Uniform records store no multiplicities; they are derived from the degree and the knot count,
  // so nothing is read for them.
  if (uniform) {
    CgmUniformMultiplicities(h->Degree, static_cast<int>(n), mults);
  } else {
    for (std::int64_t k = 0; k < n; ++k) {
      if (!in.Integer(&mults[k])) return false;
    }
  }
  // A knot repeated past the highest order anything evaluates would only size
  // a huge knot vector for the copy.
  for (std::int64_t k = 0; k < n; ++k) {
    if (mults[k] < 0 || mults[k] > kMathMaxOrder) return false;
  }
  const int blocks = 3 * channels;
  // The multiplicities may have used up bytes since the first size test, so the channel data is
  // tested again before its blocks are allocated.
  if (!in.Fits(n * blocks, 8)) return false;
  for (int k = 0; k < blocks; ++k) {
    arrays[2 + k] = NewArray<double>(n);
    if (arrays[2 + k] == nullptr) return false;
  }
  // The record runs through the channels fastest, then the knots, then the derivative order, while
  // memory holds one array per channel and order. With ten channels, the first derivative of
  // channel 9 goes to slot 2 + 10 + 9 = 21.
  for (int order = 0; order < 3; ++order) {
    for (std::int64_t i = 0; i < n; ++i) {
      for (int ch = 0; ch < channels; ++ch) {
        if (!in.Double(static_cast<double*>(arrays[2 + order * channels + ch]) + i)) return false;
      }
    }
  }
  return true;
}

// Segment i lies between knots i - 1 and i, so the segment must be from 1 to the knot count less
// one. Nothing checks that here. Value, first and second derivative at both knots give the six
// conditions for a quintic.
void CgmChannelCoefficients(const void* const* arrays, int channels, int channel, int segment, double c[6]) {
  const auto* t = static_cast<const double*>(arrays[0]);
  const auto* p = static_cast<const double*>(arrays[2 + channel]);
  const auto* d = static_cast<const double*>(arrays[2 + channels + channel]);
  const auto* a = static_cast<const double*>(arrays[2 + 2 * channels + channel]);
  const int i = segment;
  MathComputeQuinticHermiteLocalCoefficients(t[i - 1], t[i], p[i - 1], p[i], d[i - 1], d[i], a[i - 1], a[i], c);
}

int CgmChannelKnotVectorLength(const void* const* arrays, int knotCount) {
  const auto* m = static_cast<const std::int32_t*>(arrays[1]);
  std::int64_t total = 0;
  for (int k = 0; k < knotCount; ++k) total += m[k];
  return static_cast<int>(total);
}

// Writes each knot as often as its multiplicity says: multiplicities 6, 3, 6 give 15 entries, and
// a multiplicity of 0 leaves its knot out. Returns the number of entries, or -1 with an emptied
// vector when memory runs out.
int CgmCopyChannelKnotVector(const void* const* arrays, int knotCount, std::vector<double>* out) {
  if (out == nullptr) return -1;
  const auto* t = static_cast<const double*>(arrays[0]);
  const auto* m = static_cast<const std::int32_t*>(arrays[1]);
  try {
    out->clear();
    out->reserve(static_cast<std::size_t>(CgmChannelKnotVectorLength(arrays, knotCount)));
    for (int k = 0; k < knotCount; ++k) out->insert(out->end(), static_cast<std::size_t>(m[k]), t[k]);
  } catch (...) {
    out->clear();
    return -1;
  }
  return static_cast<int>(out->size());
}

int CgmDecodeFilletCR(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeFilletCR, context, &in);
  if (record == nullptr) return -1;
  auto* d = static_cast<CgmFilletCRData*>(CgmNewDecoded(sizeof(CgmFilletCRData)));
  if (d == nullptr) return -1;
  std::uint16_t kind = 0;
  double five[5];
  // The order of the operands is the order of the fields in the record, and reading stops at the
  // first one that fails. Reordering them would misread the rest.
  bool ok = CgmReadChannelRecord(in, &d->Head, kFilletChannels, d->Owned.Arrays, context) && in.FixedDoubles<5>(five) &&
            in.Integer(&d->TrailerInteger) && in.FixedDoubles<2>(d->TrailerDoubles) && in.Short(&kind) &&
            in.Byte(&d->PointArrayFlag);
  if (ok) {
    d->ReservedDoubles[0] = five[0];
    d->ReservedDoubles[1] = five[1];
    d->VMin = five[2];
    d->VMax = five[3];
    d->SectionLength = five[4];
    d->Kind = static_cast<std::int16_t>(kind);
  }
  // The optional block holds three doubles per knot. Its size is tested against the remaining
  // bytes before the allocation.
  if (ok && d->PointArrayFlag == 1) {
    const std::int64_t n = 3 * std::int64_t{d->Head.KnotCount};
    ok = in.Fits(n, 8);
    if (ok) {
      auto* points = NewArray<double>(n);
      d->Owned.Arrays[32] = points;
      ok = points != nullptr && in.Doubles(points, n);
    }
  }
  // A partly filled structure is discarded as a whole; the record is attached to further down only
  // after every read has succeeded.
  if (!ok) {
    CgmDiscardDecoded(kCgmTypeFilletCR, d);
    return -1;
  }
  CgmAttachDecoded(record, d);
  return 0;
}

int CgmDecodeFillet(int index, V5FileContext* context) {
  CgmCursor in(nullptr, 0, context);
  CgmRecord* record = CgmBeginDecode(index, kCgmTypeFillet, context, &in);
  if (record == nullptr) return -1;
  CgmFilletData d{};
  if (!in.Short(&d.Code1) || !in.Short(&d.ValueFlag)) return -1;
  // The value is present in the record only when the flag is 1. Otherwise it stays 0 and
  // CgmGetFilletValue refuses to return it.
  if (d.ValueFlag == 1 && !in.Double(&d.Value)) return -1;
  if (!in.Short(&d.Code2) || !in.Short(&d.Code3) || !in.Double(&d.SecondValue) || !in.Short(&d.Code4) ||
      !in.Short(&d.Code5))
    return -1;
  return CgmAttachCopy(record, d);
}

const CgmFilletCRData* CgmGetFilletCRData(int index, const V5FileContext* c) {
  return As<CgmFilletCRData>(index, kCgmTypeFilletCR, c);
}

// The order of the tests matters: vanishing angles and radii go first because the curved forms
// divide by them, and a quarter circle must be seen as circular before the pi/2 test. With ra = 5
// and rb = 7, s = pi/2 gives the axis form, and s = theta = 1.2 the general ellipse.
int CgmChooseFilletSection(double s, double theta, double ra, double rb) {
  if ((std::fabs(s) <= 1e-5 && theta < 0.001) || theta <= 1e-7 || ra < 1e-14 || rb < 1e-14) return kCgmSectionLinear;
  if (std::fabs(theta - s) <= 1e-12 && std::fabs(ra - rb) <= 1e-12) return kCgmSectionCircular;
  if (std::fabs(std::fabs(s) - kPi / 2) <= 1e-7) return kCgmSectionAxisEllipse;
  return kCgmSectionEllipse;
}

// A candidate with a lambda of zero or below is no ellipse, so the other wins without its error
// being looked at. 0 means that neither is usable. When both are, the smaller error decides and a
// tie goes to the first: lambdas -0.5 and 2 give 2.
int CgmSelectEllipseSolution(double lambda1, double lambda2, double error1, double error2) {
  if (lambda1 <= 0 && lambda2 > 1e-30) return 2;
  if (lambda2 <= 0 && lambda1 > 1e-30) return 1;
  if (lambda1 <= 1e-30 && lambda2 <= 1e-30) return 0;
  return error2 < error1 ? 2 : 1;
}

// Each output may be null. Returns -1 without a decoded record and kCgmInvalid when the section
// cannot be evaluated.
int CgmEvalFilletCR(int index, double u, double v, double* P, double* Pu, double* Pv, double* Puu, double* Puv,
                    double* Pvv, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  if (d == nullptr) return -1;
  const double L = d->SectionLength;
  // A zero section length has no section parameter.
  if (L == 0 || !std::isfinite(L)) return kCgmInvalid;
  Frame f;
  BuildFrame(d, u, &f);
  const Geometry g = Measure(f);
  Out6 o;
  int result = 0;
  switch (CgmChooseFilletSection(g.s, g.theta, g.ra, g.rb)) {
    case kCgmSectionLinear: Linear(f, v, L, &o); break;
    case kCgmSectionCircular: Circular(f, g.s, g.theta, v, L, &o); break;
    case kCgmSectionAxisEllipse: result = EvalEllipse(f, g, true, v, L, &o); break;
    default: result = EvalEllipse(f, g, false, v, L, &o); break;
  }
  if (result != 0) return result;
  double* outs[6] = {P, Pu, Pv, Puu, Puv, Pvv};
  const double* from[6] = {o.P, o.Pu, o.Pv, o.Puu, o.Puv, o.Pvv};
  // The requested outputs are tested in a pass of their own before any is written, so a failed
  // call leaves the caller's arrays untouched.
  for (int k = 0; k < 6; ++k) {
    if (outs[k] != nullptr && !Finite(from[k], 3)) return kCgmInvalid;
  }
  for (int k = 0; k < 6; ++k) {
    if (outs[k] != nullptr) CgmCopy3(outs[k], from[k]);
  }
  return 0;
}

// Uses the same steps as the evaluator and so names the form it starts from; an elliptic form may
// still fall back to the circular or straight one during evaluation.
int CgmGetFilletCRSectionAt(int index, double u, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  if (d == nullptr) return -1;
  Frame f;
  BuildFrame(d, u, &f);
  const Geometry g = Measure(f);
  return CgmChooseFilletSection(g.s, g.theta, g.ra, g.rb);
}

// The range in u is that of the first and last knot. Like the other range getters, it returns -1
// and leaves out alone when there is no record.
int CgmGetFilletCRUMin(int index, double* out, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  return d != nullptr ? Out1(d->Knots()[0], out) : -1;
}
int CgmGetFilletCRUMax(int index, double* out, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  return d != nullptr ? Out1(d->Knots()[d->Head.KnotCount - 1], out) : -1;
}
int CgmGetFilletCRVMin(int index, double* out, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  return d != nullptr ? Out1(d->VMin, out) : -1;
}
int CgmGetFilletCRVMax(int index, double* out, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  return d != nullptr ? Out1(d->VMax, out) : -1;
}
int CgmGetFilletCRSectionLength(int index, double* out, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  return d != nullptr ? Out1(d->SectionLength, out) : -1;
}
// Without a record this gives 0, not -1, and so do the segment lookup and the index offset below.
int CgmGetFilletCRSegmentCount(int index, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  return d != nullptr ? d->Head.KnotCount - 1 : 0;
}
int CgmLocateFilletCRSegment(int index, double u, double* local, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  return d != nullptr ? CgmLocateSegment(d->Knots(), d->Head.KnotCount, u, local) : 0;
}
// The 0.0 returned without a record can also be a real parameter, so a caller that needs to tell
// them apart must check the record first.
double CgmGetFilletCRParamFromSegment(int index, double local, int segment, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  return d != nullptr ? CgmSegmentParameter(d->Knots(), d->Head.KnotCount, local, segment) : 0.0;
}
int CgmApplyFilletCRIndexOffset(int index, int value, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  return d != nullptr ? CgmApplyIndexOffset(value, d->Head.IndexOffset) : 0;
}
int CgmGetFilletCRKnotVectorLength(int index, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  return d != nullptr ? CgmChannelKnotVectorLength(d->Owned.Arrays, d->Head.KnotCount) : -1;
}
int CgmCopyFilletCRKnotVector(int index, std::vector<double>* out, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  return d != nullptr ? CgmCopyChannelKnotVector(d->Owned.Arrays, d->Head.KnotCount, out) : -1;
}
int CgmGetFilletCRAngleCoefficients(int index, int segment, double coefficients[6], const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  if (d == nullptr || segment < 1 || segment >= d->Head.KnotCount) return -1;
  CgmChannelCoefficients(d->Owned.Arrays, kFilletChannels, 9, segment, coefficients);
  return 0;
}
int CgmGetFilletCRCentreCoefficients(int index, int segment, double x[6], double y[6], double z[6],
                                     const V5FileContext* c) {
  return PointCoefficients(index, 6, segment, x, y, z, c);
}
int CgmGetFilletCREndCoefficients(int index, int segment, double x[6], double y[6], double z[6],
                                  const V5FileContext* c) {
  return PointCoefficients(index, 3, segment, x, y, z, c);
}
int CgmGetFilletCRStartCoefficients(int index, int segment, double x[6], double y[6], double z[6],
                                    const V5FileContext* c) {
  return PointCoefficients(index, 0, segment, x, y, z, c);
}
int CgmGetFilletCRKind(int index, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  return d != nullptr ? d->Kind : 0;
}
int CgmClassifyFilletCRSection(int index, double u, double tolerance, const V5FileContext* c) {
  const CgmFilletCRData* d = CgmGetFilletCRData(index, c);
  if (d == nullptr) return -1;
  Frame f;
  BuildFrame(d, u, &f);
  const Geometry g = Measure(f);
  // The angles are compared with a hundredth of the tolerance and the distance between the end
  // points with the full one: 0.01 means 0.0001 radians and 0.01 in length. The first match wins,
  // so a vanishing angle is reported ahead of coinciding end points.
  if (g.s < tolerance / 100) return 2;
  if (g.theta < tolerance / 100) return 3;
  double p1[3], p2[3];
  f.Point(0, 0, p1);
  f.Point(3, 0, p2);
  if (MathComputeDistance(3, p1, p2) < tolerance) return 1;
  return 0;
}

int CgmGetFilletValue(int index, double* out, const V5FileContext* c) {
  const CgmFilletData* d = As<CgmFilletData>(index, kCgmTypeFillet, c);
  // A missing record and a record without a value give the same result.
  if (d == nullptr || d->ValueFlag != 1) return kCgmInvalid;
  if (out != nullptr) *out = d->Value;
  return 0;
}

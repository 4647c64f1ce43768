// Extrusions and revolutions of a line profile over records set by hand: the
// extrusion's derivatives (Pv = D as stored, no second derivatives), the
// revolution's handedness (a left-handed frame turns the other way), its
// closure in v at 1e-6, the u bounds through the stored (segment, local)
// limits and the sign of the u factor, and the answers without a profile.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "catv5/reader/CC5Curve.h"
#include "reader/geometry/CC5SweptSurfaces.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomSweptSurfaces.h"
#include "tests/reader/geometry/EntityTable.h"

using test::geometry::EntityTable;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The line (1, 0, 0) + t (0, 0.5, 1) for t in [-1, 4].
int AddLine(EntityTable& e) { return e.Add(100, CgmLineData{{1, 0, 0}, {0, 0.5, 1}, 1.0, -1.0, 4.0}); }

std::unique_ptr<CC5Surface> Surface(EntityTable& e, int type, int record) {
  return std::unique_ptr<CC5Surface>(static_cast<CC5Surface*>(e.Part().CreateSurface(type, record, nullptr)));
}

void Expect3(const double* got, const double* want, double tol, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " [" << k << "]";
}

CgmExtrudeData Extrude(double factor, double offset) {
  CgmExtrudeData d{};
  d.Direction[0] = 0.0;
  d.Direction[1] = 3.0;
  d.Direction[2] = 0.0;
  d.VMin = -2.0;
  d.VMax = 5.0;
  d.A = factor;
  d.B = offset;
  d.E1 = 0.25;
  d.E2 = 1.5;
  d.M1 = 1;
  d.M2 = 1;
  return d;
}

TEST(SweptSurfaces, ExtrusionOfALine) {
  EntityTable e;
  const int line = AddLine(e);
  auto s = Surface(e, 210, e.Add(210, Extrude(1.0, 0.0), {line}));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetType(), 210);
  double P[3], Pu[3], Pv[3], Puu[3] = {9, 9, 9}, Puv[3] = {9, 9, 9}, Pvv[3] = {9, 9, 9};
  ASSERT_EQ(s->Eval(2.0, 0.5, P, Pu, Pv, Puu, Puv, Pvv, 0), 1);
  const double wantP[3] = {1.0, 1.0 + 1.5, 2.0};
  const double wantPu[3] = {0.0, 0.5, 1.0};
  const double D[3] = {0.0, 3.0, 0.0};
  const double zero[3] = {0, 0, 0};
  Expect3(P, wantP, 1e-15, "P");
  Expect3(Pu, wantPu, 1e-15, "Pu");
  Expect3(Pv, D, 0.0, "Pv");
  Expect3(Puu, zero, 0.0, "Puu");
  Expect3(Puv, zero, 0.0, "Puv");
  Expect3(Pvv, zero, 0.0, "Pvv");
  EXPECT_EQ(s->GetVStartParameter(), -2.0);
  EXPECT_EQ(s->GetVEndParameter(), 5.0);
  EXPECT_EQ(s->IsClosedInV(), 0);
  // The line profile knows no range.
  double u0 = 0, u1 = 0;
  EXPECT_EQ(s->GetUParameterRange(&u0, &u1), 0);
  EXPECT_EQ(u0, -1e7);
  EXPECT_EQ(u1, 1e7);
  double d[3];
  EXPECT_EQ(static_cast<CC5Extrude*>(s.get())->GetDirection(d), 1);
  Expect3(d, D, 0.0, "direction");
}

TEST(SweptSurfaces, UBoundsFollowTheSignOfTheUFactor) {
  EntityTable e;
  const int line = AddLine(e);
  struct Row {
    double factor, offset;
    double start, end;
  };
  // Unscaled u = (sign(f) g + t) f of the chosen stored limit.
  const Row rows[] = {{2.0, 0.5, (0.5 + 0.25) * 2.0, (0.5 + 1.5) * 2.0},
                      {-2.0, 0.5, (-0.5 + 1.5) * -2.0, (-0.5 + 0.25) * -2.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.factor);
    auto s = Surface(e, 210, e.Add(210, Extrude(row.factor, row.offset), {line}));
    EXPECT_DOUBLE_EQ(s->GetUStartParameter(), row.start);
    EXPECT_DOUBLE_EQ(s->GetUEndParameter(), row.end);
    // Scaling and unscaling in u are inverse through the profile's.
    EXPECT_DOUBLE_EQ(s->ScaleUParameter(s->UnscaleUParameter(0.7, 0), 0), 0.7);
  }
}

CgmRevolveData Revolve(bool rightHanded, double v0, double v1) {
  CgmRevolveData d{};
  const double X[3] = {1, 0, 0}, Y[3] = {0, rightHanded ? 1.0 : -1.0, 0}, Z[3] = {0, 0, 1};
  for (int k = 0; k < 3; ++k) {
    d.XAxis[k] = X[k];
    d.YAxis[k] = Y[k];
    d.ZAxis[k] = Z[k];
    d.Origin[k] = 0.0;
  }
  d.S1 = v0;
  d.S2 = v1;
  d.E1 = 0.0;
  d.E2 = 3.0;
  d.M1 = d.M2 = 1;
  d.P = d.Q = 1.0;
  d.Ku = 1.0;
  d.Uo = 0.0;
  return d;
}

TEST(SweptSurfaces, RevolutionTurnsByTheFramesHandedness) {
  EntityTable e;
  const int line = AddLine(e);
  auto right = Surface(e, 211, e.Add(211, Revolve(true, 0, kTwoPi), {line}));
  auto left = Surface(e, 211, e.Add(211, Revolve(false, 0, kTwoPi), {line}));
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(static_cast<CC5Revolve*>(right.get())->IsFrameRightHanded(), 1);
  EXPECT_EQ(static_cast<CC5Revolve*>(left.get())->IsFrameRightHanded(), 0);
  const double u = 1.5, v = 0.7;
  double R[6][3], L[6][3];
  ASSERT_EQ(right->Eval(u, -v, R[0], R[1], R[2], R[3], R[4], R[5], 0), 1);
  ASSERT_EQ(left->Eval(u, v, L[0], L[1], L[2], L[3], L[4], L[5], 0), 1);
  // P(u, v) on the left equals P(u, -v) on the right; Pv and Puv change sign.
  const double sign[6] = {1, 1, -1, 1, -1, 1};
  const char* names[6] = {"P", "Pu", "Pv", "Puu", "Puv", "Pvv"};
  for (int k = 0; k < 6; ++k) {
    const double want[3] = {sign[k] * R[k][0], sign[k] * R[k][1], sign[k] * R[k][2]};
    Expect3(L[k], want, 1e-14, names[k]);
  }
  // About Z: the profile point (1, 0.75, 1.5) turned by v.
  double P[3];
  ASSERT_EQ(right->Eval(u, v, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
  const double want[3] = {std::cos(v) - 0.75 * std::sin(v), std::sin(v) + 0.75 * std::cos(v), 1.5};
  Expect3(P, want, 1e-14, "turned");
  // The exact derivatives against finite differences.
  double N[5][3];
  ASSERT_EQ(right->Eval(u, v, nullptr, R[1], R[2], R[3], R[4], R[5], 0), 1);
  ASSERT_EQ(right->EvalNumericDerivatives(u, v, nullptr, N[0], N[1], N[2], N[3], N[4]), 1);
  for (int k = 0; k < 5; ++k) Expect3(N[k], R[k + 1], k < 2 ? 1e-6 : 1e-4, names[k + 1]);
}

TEST(SweptSurfaces, RevolutionClosesInVAtOneMillionth) {
  EntityTable e;
  const int line = AddLine(e);
  const struct {
    double span;
    int closed;
  } rows[] = {{kTwoPi, 1}, {kTwoPi + 5e-7, 1}, {kTwoPi - 5e-7, 1}, {kTwoPi + 2e-6, 0}, {3.0, 0}};
  for (const auto& row : rows) {
    auto s = Surface(e, 211, e.Add(211, Revolve(true, 0.5, 0.5 + row.span), {line}));
    EXPECT_EQ(s->IsClosedInV(), row.closed) << row.span;
    EXPECT_DOUBLE_EQ(s->GetVStartParameter(), 0.5);
  }
  // A record of another type: v bounds 0.0, not closed.
  auto wrong = Surface(e, 211, line);
  EXPECT_EQ(wrong->GetVStartParameter(), 0.0);
  EXPECT_EQ(wrong->GetVEndParameter(), 0.0);
  EXPECT_EQ(wrong->IsClosedInV(), 0);
}

TEST(SweptSurfaces, WithoutProfile) {
  EntityTable e;
  for (int type : {210, 211}) {
    SCOPED_TRACE(type);
    const int r = type == 210 ? e.Add(210, Extrude(1.0, 0.0)) : e.Add(211, Revolve(true, 0, 1));
    auto s = Surface(e, type, r);
    double P[3] = {9, 9, 9};
    EXPECT_EQ(s->Eval(0, 0, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(P[0], 0.0);
    EXPECT_EQ(s->GetUStartParameter(), -1e38);
    EXPECT_EQ(s->GetUEndParameter(), -1e38);
    EXPECT_EQ(s->ScaleUParameter(1.0, 0), -1e38);
    EXPECT_EQ(s->UnscaleUParameter(1.0, 0), -1e38);
    EXPECT_EQ(s->IsClosedInU(), 0);
    EXPECT_EQ(s->IsParameterScaled(), 0);
    double u0 = 0, u1 = 0;
    EXPECT_EQ(s->GetUParameterRange(&u0, &u1), 0);
    EXPECT_EQ(u0, -1e7);
    EXPECT_EQ(u1, 1e7);
    EXPECT_EQ(static_cast<CC5SweptSurface*>(s.get())->GetProfileCurve(), nullptr);
  }
  // An extrusion record of another type has no v bounds.
  auto wrong = Surface(e, 210, e.Add(211, Revolve(true, 0, 1)));
  EXPECT_EQ(wrong->GetVStartParameter(), -1e38);
}

}  // namespace

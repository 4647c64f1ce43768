// Planes, cylinders, cones, spheres and tori made by the part's surface
// factory over records set by hand: the closed formulas with exact
// derivatives, the bounds (a plane's are +-1e6), the 2 pi closure test, the
// cone's apex, the sphere's normalised axes, the torus's ordered v bounds,
// the parameter-map codes, and what a record of another type answers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "tests/reader/geometry/EntityTable.h"

using test::geometry::EntityTable;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 6.283185307179586;

// The tight default suits the closed formulas; estimates by finite differences pass a wider
// tolerance.
void Expect3(const double* got, double x, double y, double z, double tol = 1e-14) {
  EXPECT_NEAR(got[0], x, tol);
  EXPECT_NEAR(got[1], y, tol);
  EXPECT_NEAR(got[2], z, tol);
}

// The caller owns the surface. The tests declare the table before the surface, so the table is
// destroyed last. The cast is unchecked, so the type has to be one for which the factory makes a
// surface.
std::unique_ptr<CC5Surface> Surface(EntityTable& e, int type, int record) {
  return std::unique_ptr<CC5Surface>(static_cast<CC5Surface*>(e.Part().CreateSurface(type, record, nullptr)));
}

// Y is (0, 0, 1), so v runs along the world z axis. The stored limits of +-5 differ from the +-1e6
// the plane reports, which shows that its bounds do not come from the record.
CgmPlaneData Plane(double ku, double kv) {
  return CgmPlaneData{{1, 2, 3}, {1, 0, 0}, {0, 0, 1}, ku, kv, -5, 5, -5, 5};
}

TEST(AnalyticSurfaces, PlaneEvaluationAndBounds) {
  EntityTable e;
  const int r = e.Add(200, Plane(2, 2));
  auto s = Surface(e, 200, r);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetType(), 200);
  double P[3], Pu[3], Pv[3], Puu[3] = {9, 9, 9}, Puv[3] = {9, 9, 9}, Pvv[3] = {9, 9, 9};
  // The scale factors do not enter the evaluation.
  EXPECT_EQ(s->Eval(2, 3, P, Pu, Pv, Puu, Puv, Pvv, 0), 1);
  // (1, 2, 3) + 2 (1, 0, 0) + 3 (0, 0, 1) = (3, 2, 6). Factors of 2 entering the sum would give
  // (5, 2, 9).
  Expect3(P, 3, 2, 6);
  Expect3(Pu, 1, 0, 0);
  Expect3(Pv, 0, 0, 1);
  Expect3(Puu, 0, 0, 0);
  Expect3(Puv, 0, 0, 0);
  Expect3(Pvv, 0, 0, 0);
  EXPECT_EQ(s->GetUStartParameter(), -1e6);
  EXPECT_EQ(s->GetUEndParameter(), 1e6);
  EXPECT_EQ(s->GetVStartParameter(), -1e6);
  EXPECT_EQ(s->GetVEndParameter(), 1e6);
  EXPECT_EQ(s->IsClosedInU(), 0);
  EXPECT_EQ(s->IsClosedInV(), 0);
  auto* plane = static_cast<CC5Plane*>(s.get());
  const double d[2] = {2, -1};
  double out[3];
  // A direction maps without the origin: 2 X - Y = (2, 0, -1).
  EXPECT_EQ(plane->MapParameterDirection(d, out), 1);
  Expect3(out, 2, 0, -1);
  EXPECT_EQ(plane->GetOrigin(out), 1);
  Expect3(out, 1, 2, 3);
}

// The plane reports scaled parameters when a factor differs from 1 by more than 1e-8.
TEST(AnalyticSurfaces, PlaneScaledParameters) {
  // 5e-9 and 2e-8 lie on either side of the tolerance, above and below 1, and one factor out of
  // range is enough.
  const struct {
    double ku, kv;
    int scaled;
  } cases[] = {{1, 1, 0}, {1 + 5e-9, 1, 0}, {1 + 2e-8, 1, 1}, {1, 1 - 2e-8, 1}, {2, 2, 1}, {2, 3, 1}};
  for (const auto& k : cases) {
    EntityTable e;
    auto s = Surface(e, 200, e.Add(200, Plane(k.ku, k.kv)));
    EXPECT_EQ(s->IsParameterScaled(), k.scaled) << k.ku << " " << k.kv;
  }
}

// Codes: 0 identity, 1 shift, 2 the same scale, 3 different scales, 4 not linear.
TEST(AnalyticSurfaces, ParameterMapCodes) {
  const struct {
    double ku, kv;
    int code;
    double au, av;
  } cases[] = {{1, 1, 0, 1, 1}, {2, 2, 2, 2, 2}, {2, 3, 3, 2, 3}, {0.5, 0.5, 2, 0.5, 0.5}};
  for (const auto& k : cases) {
    EntityTable e;
    auto s = Surface(e, 200, e.Add(200, Plane(k.ku, k.kv)));
    double au = 0, bu = 0, av = 0, bv = 0;
    EXPECT_EQ(s->GetParameterMap(&au, &bu, &av, &bv), k.code) << k.ku << " " << k.kv;
    EXPECT_NEAR(au, k.au, 1e-12);
    EXPECT_NEAR(av, k.av, 1e-12);
    EXPECT_NEAR(bu, 0.0, 1e-6);
    EXPECT_NEAR(bv, 0.0, 1e-6);
  }
}

// A surface with a simple formula and no record. It overrides just enough to run the base class's
// GetParameterMap and EvalNumericDerivatives and counts the evaluations they make.
class Mapped : public CC5Surface {
public:
  enum Kind { kIdentity, kShift, kSquare };
  explicit Mapped(Kind kind) : kind_(kind) {}
  int GetType() const override { return 0; }
  // The square is applied to u alone; v stays as it is, so the code for a map that is not linear
  // has to come from the u direction.
  double ScaleUParameter(double u, int) override {
    return kind_ == kIdentity ? u : (kind_ == kShift ? u - 3.0 : u * u);
  }
  double ScaleVParameter(double v, int) override { return kind_ == kShift ? v + 1.0 : v; }
  int Eval(double u, double v, double P[3], double Pu[3], double Pv[3], double Puu[3], double Puv[3], double Pvv[3],
           int guard) override {
    ++evaluations;
    // Evaluations made while estimating derivatives have to carry the guard value; the
    // finite-difference test expects this count to stay 0.
    if (guard != kCC5NumericGuard) ++unguarded;
    // P = (u, v, u^2 v); the derivative outputs get a marker the estimates replace.
    const double p[3] = {u, v, u * u * v};
    for (int k = 0; k < 3; ++k) {
      if (P != nullptr) P[k] = p[k];
      for (double* o : {Pu, Pv, Puu, Puv, Pvv})
        if (o != nullptr) o[k] = 7.0;
    }
    return 1;
  }
  double GetUStartParameter() override { return 1; }
  double GetUEndParameter() override { return 2; }
  double GetVStartParameter() override { return 0; }
  double GetVEndParameter() override { return 4; }
  int evaluations = 0;
  int unguarded = 0;

private:
  Kind kind_;
};

TEST(AnalyticSurfaces, ParameterMapOfTheBase) {
  // The map leads back from scaled to own parameters, u = au s + bu. The shift scales u to u - 3,
  // so bu = 3, and v to v + 1, so bv = -1. The square takes the bounds 1 and 2 to 1 and 4; the
  // line through the ends has slope (2 - 1) / (4 - 1) = 1/3 and offset 1 - 1/3 = 2/3, which is
  // still reported along with code 4.
  const struct {
    Mapped::Kind kind;
    int code;
    double au, bu, av, bv;
  } cases[] = {{Mapped::kIdentity, 0, 1, 0, 1, 0}, {Mapped::kShift, 1, 1, 3, 1, -1}, {Mapped::kSquare, 4, 1.0 / 3, 2.0 / 3, 1, 0}};
  for (const auto& k : cases) {
    Mapped m(k.kind);
    double au = 0, bu = 0, av = 0, bv = 0;
    EXPECT_EQ(m.GetParameterMap(&au, &bu, &av, &bv), k.code);
    EXPECT_NEAR(au, k.au, 1e-12);
    EXPECT_NEAR(bu, k.bu, 1e-12);
    EXPECT_NEAR(av, k.av, 1e-12);
    EXPECT_NEAR(bv, k.bv, 1e-12);
  }
}

TEST(AnalyticSurfaces, FiniteDifferences) {
  Mapped m(Mapped::kIdentity);
  // No output asked: 1 without evaluating.
  EXPECT_EQ(m.EvalNumericDerivatives(1.5, 2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(m.evaluations, 0);
  double Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
  // The box is u from 1 to 2 and v from 0 to 4, with the point well inside it, so there is room
  // for steps on both sides.
  const double box[4] = {1, 2, 0, 4};
  EXPECT_EQ(m.EvalNumericDerivatives(1.5, 2, box, Pu, Pv, Puu, Puv, Pvv), 1);
  // An upper limit on the cost of all five derivatives together, not an exact count.
  EXPECT_LE(m.evaluations, 93);
  EXPECT_EQ(m.unguarded, 0);
  Expect3(Pu, 1, 0, 6, 1e-6);     // (1, 0, 2uv)
  Expect3(Pv, 0, 1, 2.25, 1e-6);  // (0, 1, u^2)
  // At u = 1.5, v = 2 this is 2v = 4. Second differences divide by the square of the step, which
  // magnifies rounding errors, hence the wider tolerance.
  Expect3(Puu, 0, 0, 4, 1e-4);    // (0, 0, 2v)
  Expect3(Pvv, 0, 0, 0, 1e-4);
  Expect3(Puv, 0, 0, 3, 1e-4);  // (0, 0, 2u)
  // A box smaller than every step: the evaluation's own values stay.
  const double tiny[4] = {1.5, 1.5, 2, 2};
  EXPECT_EQ(m.EvalNumericDerivatives(1.5, 2, tiny, Pu, Pv, Puu, Puv, Pvv), 1);
  // The call still answers 1, so the result does not tell a caller whether the values were
  // estimated or are those of the plain evaluation.
  Expect3(Pu, 7, 7, 7);
  Expect3(Puv, 7, 7, 7);
  // The default ranges (+-1e7) never limit the stencils.
  Mapped n(Mapped::kIdentity);
  EXPECT_EQ(n.EvalNumericDerivatives(1.5, 2, nullptr, Pu, nullptr, nullptr, nullptr, nullptr), 1);
  Expect3(Pu, 1, 0, 6, 1e-6);
}

TEST(AnalyticSurfaces, Cylinder) {
  EntityTable e;
  // Stored u limits [0, 2 pi] with u factor equal to the radius give [0, 2 pi].
  const int r = e.Add(201, CgmCylinderData{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.0, 0, 2 * kPi, -3, 5, 2.0, 1.0});
  auto s = Surface(e, 201, r);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetType(), 201);
  double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
  // Z = X x Y = (1, 0, 0); local (r cos u, r sin u, v).
  EXPECT_EQ(s->Eval(kPi / 2, 1.5, P, Pu, Pv, Puu, Puv, Pvv, 0), 1);
  // At u = pi/2 the local point is (0, 2, 1.5): (1, 0, 0) + 2 (0, 0, 1) + 1.5 (1, 0, 0) = (2.5, 0,
  // 2).
  Expect3(P, 2.5, 0, 2);
  Expect3(Pu, 0, -2, 0);
  Expect3(Pv, 1, 0, 0);
  Expect3(Puu, 0, 0, -2);
  Expect3(Puv, 0, 0, 0);
  Expect3(Pvv, 0, 0, 0);
  EXPECT_DOUBLE_EQ(s->GetUStartParameter(), 0.0);
  EXPECT_DOUBLE_EQ(s->GetUEndParameter(), 2 * kPi);
  EXPECT_DOUBLE_EQ(s->GetVStartParameter(), -3.0);
  EXPECT_DOUBLE_EQ(s->GetVEndParameter(), 5.0);
  EXPECT_EQ(s->IsClosedInU(), 1);
  EXPECT_EQ(s->IsClosedInV(), 0);
  // The u factor is 2 and still counts as unscaled, because it equals the radius. A plane with a
  // factor of 2 does count as scaled.
  EXPECT_EQ(s->IsParameterScaled(), 0);
}

TEST(AnalyticSurfaces, FullTurnTest) {
  // The span is what counts, not where it starts, and it has to be positive: from 2 pi down to 0
  // is no full turn. Two bounds of -1e38, as a record of another type gives, have a span of 0 and
  // so never read as closed.
  const struct {
    double start, end;
    int full;
  } cases[] = {{0, kTwoPi, 1}, {1, 1 + kTwoPi, 1}, {0, kTwoPi + 5e-9, 1}, {0, kTwoPi - 5e-9, 1},
               {0, kTwoPi + 2e-8, 0}, {0, kPi, 0}, {-1e38, -1e38, 0}, {kTwoPi, 0, 0}};
  for (const auto& k : cases) EXPECT_EQ(CC5IsFullTurn(k.start, k.end), k.full) << k.start << " " << k.end;
}

// The radius is r0 + sin(alpha) v along the generator: 0 at the apex
// v = -r0 / sin(alpha), where Pu vanishes.
TEST(AnalyticSurfaces, ConeApex) {
  EntityTable e;
  const double alpha = 0.5, r0 = 3.0;
  // The record holds the angle as pi/2 - alpha, while GetHalfAngle below gives alpha back.
  CgmConeData d{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2 - alpha, r0, 0, 2 * kPi, -10, 10, 1, 1, 0, {0, 0}};
  const int r = e.Add(202, d);
  auto s = Surface(e, 202, r);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetType(), 202);
  // -3 / sin(0.5) is about -6.257, inside the stored v limits of -10 and 10, so the apex is a
  // point of the bounded surface.
  const double apex = -r0 / std::sin(alpha);
  double P[3], Pu[3], Pv[3], Puv[3];
  EXPECT_EQ(s->Eval(1.0, apex, P, Pu, Pv, nullptr, Puv, nullptr, 0), 1);
  Expect3(P, 0, 0, std::cos(alpha) * apex, 1e-14);
  Expect3(Pu, 0, 0, 0, 1e-14);
  // Only Pu vanishes at the apex. Pv keeps unit length along the generator and Puv is not zero,
  // but Pu x Pv gives no normal there.
  Expect3(Pv, std::sin(alpha) * std::cos(1.0), std::sin(alpha) * std::sin(1.0), std::cos(alpha));
  Expect3(Puv, -std::sin(alpha) * std::sin(1.0), std::sin(alpha) * std::cos(1.0), 0);
  EXPECT_EQ(s->Eval(0.0, 0.0, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
  Expect3(P, r0, 0, 0);
  auto* cone = static_cast<CC5Cone*>(s.get());
  EXPECT_DOUBLE_EQ(cone->GetHalfAngle(), alpha);
  EXPECT_EQ(cone->IsFrameRightHanded(), 1);
  EXPECT_EQ(s->IsClosedInU(), 1);
  EXPECT_EQ(s->IsClosedInV(), 0);
  EXPECT_EQ(s->IsParameterScaled(), 0);
  // The v functions pass the order: the geometry library's pair applies the
  // offset to values only (scale v f + o, unscale (s - o) / f).
  d.VOffset = 2.0;
  d.Kv = 4.0;
  const int shifted = e.Add(202, d);
  auto t = Surface(e, 202, shifted);
  EXPECT_EQ(t->IsParameterScaled(), 1);
  // For a value 1 * 4 + 2 = 6; for a first derivative the offset drops out and 4 is left. The
  // unscaling pair undoes both: (6 - 2) / 4 = 1 and 4 / 4 = 1.
  EXPECT_DOUBLE_EQ(t->ScaleVParameter(1.0, 0), 6.0);
  EXPECT_DOUBLE_EQ(t->ScaleVParameter(1.0, 1), 4.0);
  EXPECT_DOUBLE_EQ(t->UnscaleVParameter(6.0, 0), 1.0);
  EXPECT_DOUBLE_EQ(t->UnscaleVParameter(4.0, 1), 1.0);
}

TEST(AnalyticSurfaces, SphereAxesNormalisedAndClosure) {
  // Running from pole to pole does not close the sphere in v; that takes a span of 2 pi, the same
  // test as for u.
  const struct {
    double v0, v1;
    int closedV;
  } cases[] = {{-kPi / 2, kPi / 2, 0}, {0, kPi / 2, 0}, {0, kTwoPi, 1}};
  for (const auto& k : cases) {
    EntityTable e;
    // Axes of length 2, 3 and 4: read normalised.
    const int r = e.Add(203, CgmSphereData{{1, 1, 1}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4}, 2.0, 0, kTwoPi, k.v0, k.v1, 1});
    auto s = Surface(e, 203, r);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->IsClosedInU(), 1);
    EXPECT_EQ(s->IsClosedInV(), k.closedV) << k.v0 << " " << k.v1;
    double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
    const double u = 0.3, v = 0.4, cu = std::cos(u), su = std::sin(u), cv = std::cos(v), sv = std::sin(v);
    EXPECT_EQ(s->Eval(u, v, P, Pu, Pv, Puu, Puv, Pvv, 0), 1);
    // With the stored X axis of length 2 the x offset would double, from about 1.76 to 3.52, so
    // these values hold only for unit axes.
    Expect3(P, 1 + 2 * cv * cu, 1 + 2 * cv * su, 1 + 2 * sv);
    Expect3(Pu, -2 * cv * su, 2 * cv * cu, 0);
    Expect3(Pv, -2 * sv * cu, -2 * sv * su, 2 * cv);
    Expect3(Puu, -2 * cv * cu, -2 * cv * su, 0);
    Expect3(Puv, 2 * sv * su, -2 * sv * cu, 0);
    Expect3(Pvv, -2 * cv * cu, -2 * cv * su, -2 * sv);
    double x[3];
    EXPECT_EQ(static_cast<CC5Sphere*>(s.get())->GetZAxis(x), 1);
    Expect3(x, 0, 0, 1);
  }
}

TEST(AnalyticSurfaces, TorusOrderedVBounds) {
  EntityTable e;
  // Fields not set below stay zero, which puts the centre at the origin.
  CgmTorusData d{};
  const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
  for (int k = 0; k < 3; ++k) {
    d.XAxis[k] = X[k];
    d.YAxis[k] = Y[k];
    d.ZAxis[k] = Z[k];
  }
  d.MajorRadius = 5;
  d.MinorRadius = 1;
  d.UMin = 0;
  d.UMax = kTwoPi;
  // The larger v limit is stored first. The bounds come out in order and with the offset taken
  // off: 1 - 0.5 = 0.5 and 3 - 0.5 = 2.5.
  d.S1 = 3.0;
  d.S2 = 1.0;
  d.VOffset = 0.5;
  d.Ku = 1;
  d.Kv = 1;
  auto s = Surface(e, 204, e.Add(204, d));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetType(), 204);
  EXPECT_DOUBLE_EQ(s->GetVStartParameter(), 0.5);
  EXPECT_DOUBLE_EQ(s->GetVEndParameter(), 2.5);
  EXPECT_EQ(s->IsClosedInU(), 1);
  EXPECT_EQ(s->IsClosedInV(), 0);
  double P[3], Pv[3], Pvv[3];
  EXPECT_EQ(s->Eval(kPi / 2, kPi, P, nullptr, Pv, nullptr, nullptr, Pvv, 0), 1);
  // At v = pi the point is on the inner side of the tube, 5 + cos(pi) = 4 from the axis, and u =
  // pi/2 turns it onto Y. Pvv points away from the axis, towards the centre of the tube.
  Expect3(P, 0, 4, 0);
  Expect3(Pv, 0, 0, -1);
  Expect3(Pvv, 0, 1, 0);
}

// A record of another type: 0 with zeroed outputs; bounds -1e38, never closed.
TEST(AnalyticSurfaces, RecordOfAnotherType) {
  EntityTable e;
  const int line = e.AddBare(100);
  for (int type : {200, 201, 202, 203, 204}) {
    auto s = Surface(e, type, line);
    ASSERT_NE(s, nullptr);
    // The outputs start at 5 so that the zeros must have been written by the failing call; those
    // passed as null are skipped.
    double P[3] = {5, 5, 5}, Pu[3] = {5, 5, 5}, Pvv[3] = {5, 5, 5};
    EXPECT_EQ(s->Eval(0.1, 0.2, P, Pu, nullptr, nullptr, nullptr, Pvv, 0), 0) << type;
    Expect3(P, 0, 0, 0);
    Expect3(Pu, 0, 0, 0);
    Expect3(Pvv, 0, 0, 0);
    EXPECT_EQ(s->IsClosedInU(), 0);
    EXPECT_EQ(s->IsClosedInV(), 0);
    // The plane is left out because its bounds are the constants +-1e6 and not the stored limits.
    if (type != 200) {
      EXPECT_EQ(s->GetUStartParameter(), -1e38) << type;
      EXPECT_EQ(s->GetVEndParameter(), -1e38) << type;
    }
    double Pd[3];
    // A failing evaluation is passed on as 0, unlike a box too small for the steps, which still
    // answers 1.
    EXPECT_EQ(s->EvalNumericDerivatives(0.1, 0.2, nullptr, Pd, nullptr, nullptr, nullptr, nullptr), 0);
  }
}

}  // namespace

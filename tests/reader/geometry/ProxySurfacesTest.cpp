// Proxy surfaces over records set by hand: the stored-approximation proxies
// evaluate as their first child (through 247 and 239 children and a proxy
// over a proxy), the fallback answers without a base, the traversal rules,
// the procedural offset at a pole and away from it with its guard rule, a
// normal that cannot be normalised, and the linear and non-linear
// transformations with their bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "reader/geometry/CC5ProxySurfaces.h"
#include "reader/geometry/CC5TransformedSurfaces.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "reader/geomlib/GeomSweptSurfaces.h"
#include "reader/geomlib/GeomTransformed.h"
#include "tests/reader/geometry/EntityTable.h"

using test::geometry::EntityTable;

namespace {

constexpr double kPi = std::numbers::pi;

std::unique_ptr<CC5Surface> Surface(EntityTable& e, int type, int record) {
  return std::unique_ptr<CC5Surface>(static_cast<CC5Surface*>(e.Part().CreateSurface(type, record, nullptr)));
}

void Expect3(const double* got, const double* want, double tol, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " [" << k << "]";
}

int AddPlane(EntityTable& e) {
  return e.Add(200, CgmPlaneData{{1, 2, 3}, {1, 0, 0}, {0, 0, 1}, 2.0, 1.0, -5, 5, -5, 5});
}

TEST(ProxySurfaces, StoredApproximationsEvaluateAsTheirBase) {
  EntityTable e;
  const int plane = AddPlane(e);
  const int through247 = e.AddBare(247, {plane});
  const int through239 = e.AddBare(239, {plane});
  struct Row {
    int type, record, baseType;
  };
  const Row rows[] = {{212, e.AddBare(212, {plane}), 200},      {214, e.AddBare(214, {plane}), 200},
                      {241, e.AddBare(241, {plane}), 200},      {242, e.AddBare(242, {plane}), 200},
                      {244, e.AddBare(244, {plane}), 200},      {251, e.AddBare(251, {plane}), 200},
                      {214, e.AddBare(214, {through247}), 212}, {214, e.AddBare(214, {through239}), 251}};
  auto p = Surface(e, 200, plane);
  double want[6][3];
  ASSERT_EQ(p->Eval(0.5, -1.5, want[0], want[1], want[2], want[3], want[4], want[5], 0), 1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    auto s = Surface(e, row.type, row.record);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetType(), row.type);
    std::unique_ptr<CC5Surface> base(static_cast<CC5DummySurface*>(s.get())->GetBaseSurface());
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetType(), row.baseType);
    double got[6][3];
    ASSERT_EQ(s->Eval(0.5, -1.5, got[0], got[1], got[2], got[3], got[4], got[5], 0), 1);
    for (int k = 0; k < 6; ++k) Expect3(got[k], want[k], 0.0, "output " + std::to_string(k));
    EXPECT_EQ(s->GetUStartParameter(), -1e6);
    EXPECT_EQ(s->UnscaleUParameter(1.5, 0), 3.0);
    EXPECT_EQ(s->IsParameterScaled(), 1);
    // The parameter map runs on the proxy through the forwarded operations.
    double au, bu, av, bv;
    EXPECT_EQ(s->GetParameterMap(&au, &bu, &av, &bv), p->GetParameterMap(&au, &bu, &av, &bv));
  }
}

// The base is made once per proxy and kept: every query after the first goes
// to the same surface; a chain of proxies that comes back to itself stops at
// the nesting bound instead of making bases without end.
TEST(ProxySurfaces, TheBaseIsMadeOnceAndKept) {
  EntityTable e;
  const int plane = AddPlane(e);
  auto s = Surface(e, 214, e.AddBare(214, {plane}));
  ASSERT_NE(s, nullptr);
  auto* proxy = static_cast<CC5DummySurface*>(s.get());
  double P[3];
  ASSERT_EQ(s->Eval(0.5, -1.5, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
  CC5Surface* base = proxy->SharedBase();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetType(), 200);
  for (int k = 0; k < 100; ++k) ASSERT_EQ(s->Eval(0.01 * k, 0.0, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
  EXPECT_EQ(proxy->SharedBase(), base);
  // GetBaseSurface still hands out a new surface of the caller's.
  std::unique_ptr<CC5Surface> own(proxy->GetBaseSurface());
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own.get(), base);

  // An offset proxy that is its own base.
  const int next = e.t.c.RecordCount;
  const int a = e.AddBare(214, {next});
  ASSERT_EQ(a, next);
  auto loop = Surface(e, 214, a);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->Eval(0, 0, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(loop->Eval(0, 0, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
}

TEST(ProxySurfaces, FallbacksWithoutBase) {
  EntityTable e;
  const int bare = e.AddBare(214);
  const int overCurve = e.AddBare(214, {e.AddBare(100)});
  for (int record : {bare, overCurve}) {
    auto s = Surface(e, 214, record);
    ASSERT_NE(s, nullptr);
    double P[3] = {9, 9, 9};
    EXPECT_EQ(s->Eval(0, 0, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(P[0], 0.0);
    EXPECT_EQ(s->Traverse(), 0);
    for (double value : {s->ScaleUParameter(2, 0), s->UnscaleUParameter(2, 0), s->ScaleVParameter(2, 0),
                         s->UnscaleVParameter(2, 0), s->GetUStartParameter(), s->GetUEndParameter(),
                         s->GetVStartParameter(), s->GetVEndParameter(), s->GetUParameterFromSegment(2, 1),
                         s->GetVParameterFromSegment(2, 1)})
      EXPECT_EQ(value, 0.0);
    EXPECT_EQ(s->GetUSegmentCount(), 0);
    EXPECT_EQ(s->GetVSegmentCount(), 0);
    EXPECT_EQ(s->IsClosedInU(), 0);
    EXPECT_EQ(s->IsClosedInV(), 0);
    EXPECT_EQ(s->IsParameterScaled(), 0);
    double local = 7.0;
    EXPECT_EQ(s->LocateUSegment(1.0, &local), 0);
    EXPECT_EQ(s->LocateVSegment(1.0, &local), 0);
    EXPECT_EQ(local, 7.0);
    EXPECT_EQ(s->ApplyUIndexOffset(5), 5);
    EXPECT_EQ(s->ApplyVIndexOffset(6), 6);
    double a = 0, b = 0;
    EXPECT_EQ(s->GetUParameterRange(&a, &b), 0);
    EXPECT_EQ(a, -1e7);
    EXPECT_EQ(b, 1e7);
    EXPECT_EQ(s->GetVParameterRange(&a, &b), 0);
    EXPECT_EQ(static_cast<CC5DummySurface*>(s.get())->GetBaseSurface(), nullptr);
  }
  // The computing proxies answer -1e38 for their bounds without a base.
  auto lin = Surface(e, 246, e.Add(246, CgmLinTrfSurfaceData{}));
  EXPECT_EQ(lin->GetUStartParameter(), -1e38);
  EXPECT_EQ(lin->GetVEndParameter(), -1e38);
  EXPECT_EQ(lin->GetUSegmentCount(), 1);
}

TEST(ProxySurfaces, TraversalRules) {
  EntityTable e;
  const int plane = AddPlane(e);
  // No attached object: a stored approximation answers 0, a computing proxy 1.
  auto sweep = Surface(e, 212, e.AddBare(212, {plane}));
  EXPECT_EQ(sweep->Traverse(), 0);
  auto offset = Surface(e, 215, e.Add(215, CgmProcOffsetSurfaceData{1.0, -1, -1, 1, 1}, {plane}));
  EXPECT_EQ(offset->Traverse(), 1);
}

CgmSphereData Sphere() {
  return CgmSphereData{{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.0, 0, 2 * kPi, -kPi / 2, kPi / 2, 1.0};
}

TEST(ProxySurfaces, ProceduralOffsetAtAPoleAndAwayFromIt) {
  EntityTable e;
  const int sphere = e.Add(203, Sphere());
  auto s = Surface(e, 215, e.Add(215, CgmProcOffsetSurfaceData{0.5, 0, -kPi / 2, 2 * kPi, kPi / 2}, {sphere}));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetType(), 215);
  EXPECT_DOUBLE_EQ(static_cast<CC5ProcOffsetSurface*>(s.get())->GetOffsetDistance(), 0.5);
  EXPECT_DOUBLE_EQ(s->GetVEndParameter(), kPi / 2);
  EXPECT_EQ(s->GetUSegmentCount(), 1);
  // At the north pole Bu vanishes; the normal found nearby points outwards.
  for (double u : {0.3, 4.0}) {
    double P[3];
    ASSERT_EQ(s->Eval(u, kPi / 2, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
    const double north[3] = {1, 1, 1 + 2.5};
    Expect3(P, north, 1e-9, "north pole");
    ASSERT_EQ(s->Eval(u, -kPi / 2, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
    const double south[3] = {1, 1, 1 - 2.5};
    Expect3(P, south, 1e-9, "south pole");
  }
  // Elsewhere: the sphere of radius 2.5; an ordinary call gets its finite
  // differences, the guard the base's derivatives.
  auto base = Surface(e, 203, sphere);
  const double u = 0.8, v = 0.4;
  double P[3], Pu[3], Pv[3], B[3], Bu[3], Bv[3];
  ASSERT_EQ(s->Eval(u, v, P, Pu, Pv, nullptr, nullptr, nullptr, 0), 1);
  ASSERT_EQ(base->Eval(u, v, B, Bu, Bv, nullptr, nullptr, nullptr, 0), 1);
  double want[3], wantU[3], wantV[3];
  for (int k = 0; k < 3; ++k) {
    want[k] = 1.0 + (B[k] - 1.0) * 1.25;
    wantU[k] = Bu[k] * 1.25;
    wantV[k] = Bv[k] * 1.25;
  }
  Expect3(P, want, 1e-12, "P");
  Expect3(Pu, wantU, 1e-6, "Pu");
  Expect3(Pv, wantV, 1e-6, "Pv");
  ASSERT_EQ(s->Eval(u, v, P, Pu, Pv, nullptr, nullptr, nullptr, kCC5NumericGuard), 1);
  Expect3(Pu, Bu, 0.0, "guarded Pu");
  Expect3(Pv, Bv, 0.0, "guarded Pv");
}

TEST(ProxySurfaces, ANormalThatCannotBeNormalisedGivesNoPoint) {
  EntityTable e;
  // U and V along one line: Bu x Bv vanishes everywhere.
  const int flat = e.Add(200, CgmPlaneData{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 1.0, 1.0, -5, 5, -5, 5});
  auto s = Surface(e, 215, e.Add(215, CgmProcOffsetSurfaceData{1.0, -1, -1, 1, 1}, {flat}));
  double P[3] = {9, 9, 9};
  EXPECT_EQ(s->Eval(0.2, 0.3, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(P[0], 0.0);
}

CgmTrfSurfaceBounds Bounds() {
  return CgmTrfSurfaceBounds{0.5, -1.0, 1.5, 2.0, 1, 1, 1, 1};
}

TEST(ProxySurfaces, LinearTransformationOfAPlane) {
  EntityTable e;
  const int plane = AddPlane(e);
  CgmLinTrfSurfaceData shift{Bounds(), {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30}};
  CgmLinTrfSurfaceData turn{Bounds(), {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0}};
  auto p = Surface(e, 200, plane);
  auto moved = Surface(e, 246, e.Add(246, shift, {plane}));
  auto turned = Surface(e, 246, e.Add(246, turn, {plane}));
  double B[3], Bu[3], Bv[3], P[3], Pu[3], Pv[3];
  ASSERT_EQ(p->Eval(0.5, 1.0, B, Bu, Bv, nullptr, nullptr, nullptr, 0), 1);
  // A pure translation moves P and leaves the derivatives.
  ASSERT_EQ(moved->Eval(0.5, 1.0, P, Pu, Pv, nullptr, nullptr, nullptr, 0), 1);
  const double wantP[3] = {B[0] + 10, B[1] + 20, B[2] + 30};
  Expect3(P, wantP, 0.0, "P");
  Expect3(Pu, Bu, 0.0, "Pu");
  Expect3(Pv, Bv, 0.0, "Pv");
  // A quarter turn about Z: (x, y, z) -> (-y, x, z).
  ASSERT_EQ(turned->Eval(0.5, 1.0, P, Pu, nullptr, nullptr, nullptr, nullptr, 0), 1);
  const double wantTurned[3] = {-B[1], B[0], B[2]};
  const double wantTurnedU[3] = {-Bu[1], Bu[0], Bu[2]};
  Expect3(P, wantTurned, 0.0, "turned P");
  Expect3(Pu, wantTurnedU, 0.0, "turned Pu");
  // The bounds: the stored local parameters through the plane's unscaling (u factor 2).
  EXPECT_DOUBLE_EQ(moved->GetUStartParameter(), 1.0);
  EXPECT_DOUBLE_EQ(moved->GetUEndParameter(), 3.0);
  EXPECT_DOUBLE_EQ(moved->GetVStartParameter(), -1.0);
  EXPECT_DOUBLE_EQ(moved->GetVEndParameter(), 2.0);
  double map[12];
  EXPECT_EQ(static_cast<CC5LinTrfSurface*>(moved.get())->GetTransformation(map), 1);
  EXPECT_EQ(map[9], 10.0);
}

TEST(ProxySurfaces, NonLinearTransformationDerivativesAgree) {
  EntityTable e;
  const int plane = AddPlane(e);
  CgmNonLinTrfSurfaceData d{};
  d.Bounds = Bounds();
  d.Factor = 0.3;
  d.FirstMapKind = d.SecondMapKind = 1;
  const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  for (int k = 0; k < 12; ++k) d.FirstMap[k] = d.SecondMap[k] = identity[k];
  auto s = Surface(e, 245, e.Add(245, d, {plane}));
  ASSERT_NE(s, nullptr);
  const double u = 0.4, v = 1.2;
  double P[3], D[5][3], N[5][3];
  ASSERT_EQ(s->Eval(u, v, P, D[0], D[1], D[2], D[3], D[4], 0), 1);
  ASSERT_EQ(s->EvalNumericDerivatives(u, v, nullptr, N[0], N[1], N[2], N[3], N[4]), 1);
  for (int k = 0; k < 5; ++k) Expect3(D[k], N[k], k < 2 ? 1e-6 : 1e-4, "derivative " + std::to_string(k));
  double k = 0.0;
  EXPECT_EQ(static_cast<CC5NonLinTrfSurface*>(s.get())->GetAngleFactor(&k), 1);
  EXPECT_EQ(k, 0.3);
}

}  // namespace

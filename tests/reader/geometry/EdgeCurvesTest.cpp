// Edge curves made by the part's curve factory over records set by hand: the
// composition with the support surface against finite differences, the
// support shared through the object cache, the unscaling of the 2-D values,
// the (u, v) boxes with their interior extrema, the closed-form projection of
// an edge line on a plane, and what a curve without support answers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "reader/features/FeatureInterpretationContext.h"
#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "catv5/reader/CC5EdgeCurves.h"
#include "reader/geomlib/GeomConics.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "tests/reader/geometry/EntityTable.h"

using test::geometry::EntityTable;

namespace {

constexpr double kPi = std::numbers::pi;

std::unique_ptr<CC5Edge> Edge(EntityTable& e, int type, int record) {
  return std::unique_ptr<CC5Edge>(static_cast<CC5Edge*>(e.Part().CreateCurve(type, record, nullptr)));
}

// A plane through (1, 2, 3) spanned by X and Z with parameter factors ku, kv.
int AddPlane(EntityTable& e, double ku = 1.0, double kv = 1.0) {
  return e.Add(200, CgmPlaneData{{1, 2, 3}, {1, 0, 0}, {0, 0, 1}, ku, kv, -5, 5, -5, 5});
}

// A cylinder of radius 2 about Z through the origin; its u unscaling divides by the radius.
int AddCylinder(EntityTable& e) {
  return e.Add(201, CgmCylinderData{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2.0, 0, 2 * kPi, -3, 3, 1.0, 1.0});
}

int AddArc(EntityTable& e, int support, double cu, double cv, double r, double t0, double t1) {
  CgmEdgeArcData a{};
  a.Centre[0] = cu;
  a.Centre[1] = cv;
  a.Flags[0] = a.Flags[1] = 1;
  a.Radius = r;
  a.StoredStart = t0 * r;
  a.StoredEnd = t1 * r;
  a.Factor = 1.0;
  return e.Add(151, a, {support});
}

int AddLine(EntityTable& e, int support, double uo, double vo, double du, double dv) {
  CgmEdgeLineData l{};
  l.Uo = uo;
  l.Vo = vo;
  l.Du = du;
  l.Dv = dv;
  l.Start = 0.0;
  l.End = 1.0;
  l.Scale = 1.0;
  return e.Add(150, l, {support});
}

void ExpectNear3(const double* got, const double* want, double tol, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " [" << k << "]";
}

TEST(EdgeCurves, CompositionAgreesWithFiniteDifferences) {
  EntityTable e;
  const int cylinder = AddCylinder(e);
  const int plane = AddPlane(e, 2.0, 0.5);
  struct Row {
    const char* what;
    int support;
    int type;
    double t;
  };
  // An arc in the cylinder's (stored) parameter space winds around it and
  // climbs; on the scaled plane the factors enter the derivatives.
  const int onCylinder = AddArc(e, cylinder, 3.0, 0.0, 1.5, 0.2, 2.5);
  const int onPlane = AddArc(e, plane, 0.5, -0.5, 2.0, 0.1, 3.0);
  const int lineOnCylinder = AddLine(e, cylinder, 1.0, -1.0, 2.0, 1.5);
  const Row rows[] = {{"arc on cylinder", onCylinder, 151, 1.1},
                      {"arc on scaled plane", onPlane, 151, 2.0},
                      {"line on cylinder", lineOnCylinder, 150, 0.4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto c = Edge(e, row.type, row.support);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->IsEdge(), 1);
    double P[3], D1[3], D2[3];
    ASSERT_EQ(c->Eval(row.t, P, D1, D2), 1);
    const double range[2] = {row.t - 0.5, row.t + 0.5};
    double N1[3], N2[3];
    ASSERT_EQ(c->EvalNumericDerivatives(row.t, range, N1, N2), 1);
    ExpectNear3(D1, N1, 1e-6, "D1");
    ExpectNear3(D2, N2, 1e-4, "D2");
    // The point is the support's point at the unscaled (u, v).
    double uv[2];
    ASSERT_EQ(c->Eval2D(row.t, uv, nullptr, nullptr), 1);
    double S[3];
    ASSERT_EQ(c->GetSupportSurface(2)->Eval(uv[0], uv[1], S, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
    ExpectNear3(P, S, 1e-15, "P");
  }
}

TEST(EdgeCurves, TwoDimensionalValuesLeaveUnscaled) {
  EntityTable e;
  const int plane = AddPlane(e, 2.0, 3.0);
  auto c = Edge(e, 151, AddArc(e, plane, 1.0, 1.0, 0.5, 0.0, kPi));
  double uv[2], d1[2], d2[2];
  ASSERT_EQ(c->Eval2D(0.0, uv, d1, d2), 1);
  // (1 + 0.5, 1) scaled by (2, 3); D1 = (0, 0.5) and D2 = (-0.5, 0) likewise.
  EXPECT_DOUBLE_EQ(uv[0], 3.0);
  EXPECT_DOUBLE_EQ(uv[1], 3.0);
  EXPECT_DOUBLE_EQ(d1[0], 0.0);
  EXPECT_DOUBLE_EQ(d1[1], 1.5);
  EXPECT_DOUBLE_EQ(d2[0], -1.0);
  EXPECT_NEAR(d2[1], 0.0, 1e-16);
  EXPECT_EQ(c->IsSupportParameterScaled(), 1);
  double P[3];
  ASSERT_EQ(c->Eval(0.0, P, nullptr, nullptr), 1);
  EXPECT_DOUBLE_EQ(P[0], 1.0 + 3.0);
  EXPECT_DOUBLE_EQ(P[1], 2.0);
  EXPECT_DOUBLE_EQ(P[2], 3.0 + 3.0);
}

TEST(EdgeCurves, SupportIsSharedThroughTheObjectCache) {
  EntityTable e;
  const int cylinder = AddCylinder(e);
  const int a = AddArc(e, cylinder, 0.0, 0.0, 1.0, 0.0, 1.0);
  const int b = AddLine(e, cylinder, 0.0, 0.0, 1.0, 1.0);
  CC5Surface* shared = nullptr;
  {
    auto first = Edge(e, 151, a);
    auto second = Edge(e, 150, b);
    shared = first->GetSupportSurface(2);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(second->GetSupportSurface(2), shared);
    EXPECT_EQ(shared->GetOwner(), nullptr);
    EXPECT_EQ(shared->GetRecordIndex(), cylinder);
    EXPECT_EQ(e.Part().GetFeatureContext()->FindCachedObject(cylinder, 0), shared);
    // Modes 0 and 1 hand out new surfaces, owned by nobody, for the caller.
    for (int mode : {0, 1}) {
      std::unique_ptr<CC5Surface> own(first->GetSupportSurface(mode));
      ASSERT_NE(own, nullptr);
      EXPECT_NE(own.get(), shared);
      EXPECT_EQ(own->GetType(), 201);
      EXPECT_EQ(own->GetOwner(), nullptr);
    }
  }
  // The edge curves are gone; the cached support lives on and evaluates.
  double P[3];
  EXPECT_EQ(shared->Eval(0.0, 1.0, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
  auto again = Edge(e, 151, a);
  EXPECT_EQ(again->GetSupportSurface(2), shared);
}

// An entity of the loop's type id, so that an edge curve two owners below
// it stands on the loop's owner, the face.
class LoopStandIn : public CC5Entity {
public:
  LoopStandIn(CC5Entity* face) : CC5Entity(0, face) {}
  int GetType() const override { return kCC5LoopType; }
};

class FaceStandIn : public CC5Entity {
public:
  FaceStandIn(int record, CC5Entity* part) : CC5Entity(record, part) {}
  int GetType() const override { return 1201; }
};

TEST(EdgeCurves, AnEdgeCurveUnderAFaceCachesUnderTheFacesSurface) {
  EntityTable e;
  const int cylinder = AddCylinder(e);
  const int face = e.AddBare(512, {cylinder});
  const int a = AddArc(e, cylinder, 0.0, 0.0, 1.0, 0.0, 1.0);
  FaceStandIn f(face, &e.Part());
  LoopStandIn loop(&f);
  LoopStandIn segment(&loop);  // stands for the curve segment between loop and curve
  std::unique_ptr<CC5Curve> c(static_cast<CC5Curve*>(e.Part().CreateCurve(151, a, &segment)));
  auto* edge = static_cast<CC5Edge*>(c.get());
  // An ownerless entry under the key is released before the face's own is made.
  auto standalone = Edge(e, 151, a);
  CC5Surface* ownerless = standalone->GetSupportSurface(2);
  ASSERT_NE(ownerless, nullptr);
  CC5Surface* s = edge->GetSupportSurface(2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetOwner(), &f);
  EXPECT_EQ(edge->GetSupportSurface(2), s);
  EXPECT_EQ(e.Part().GetFeatureContext()->FindCachedObject(cylinder, 0), nullptr);
  EXPECT_EQ(e.Part().GetFeatureContext()->FindCachedObject(cylinder, face), s);
  std::unique_ptr<CC5Surface> own(edge->GetSupportSurface(0));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetOwner(), &f);
  double P[3];
  EXPECT_EQ(c->Eval(0.5, P, nullptr, nullptr), 1);
  // An edge curve of the face goes first: the cached surface stays for the next one.
  {
    std::unique_ptr<CC5Curve> second(static_cast<CC5Curve*>(e.Part().CreateCurve(151, a, &segment)));
    EXPECT_EQ(static_cast<CC5Edge*>(second.get())->GetSupportSurface(2), s);
  }
  EXPECT_EQ(e.Part().GetFeatureContext()->FindCachedObject(cylinder, face), s);
  EXPECT_EQ(c->Eval(0.5, P, nullptr, nullptr), 1);
  // Then the face goes before its last edge curve: what was cached under its
  // surface goes with it, as the face's destructor does, and the edge curve,
  // which keeps no pointer to it, is deleted afterwards.
  e.Part().GetFeatureContext()->SetCachedObject(cylinder, nullptr);
  EXPECT_EQ(e.Part().GetFeatureContext()->FindCachedObject(cylinder, face), nullptr);
  c.reset();
}

// Counts the derivative requests the composition makes of the 2-D curve.
class SpyEdge : public CC5EdgeArc {
public:
  using CC5EdgeArc::CC5EdgeArc;
  int Eval2D(double t, double uv[2], double D1uv[2], double D2uv[2]) override {
    if (D1uv != nullptr) ++firstAsked;
    if (D2uv != nullptr) ++secondAsked;
    return CC5EdgeArc::Eval2D(t, uv, D1uv, D2uv);
  }
  int firstAsked = 0, secondAsked = 0;
};

TEST(EdgeCurves, PointOnlyEvaluationAsksNoDerivatives) {
  EntityTable e;
  const int a = AddArc(e, AddCylinder(e), 0.0, 0.0, 1.0, 0.0, 1.0);
  SpyEdge spy(a, &e.Part());
  spy.SetOwner(nullptr);
  double P[3], D1[3], D2[3];
  ASSERT_EQ(spy.Eval(0.3, P, nullptr, nullptr), 1);
  EXPECT_EQ(spy.firstAsked, 0);
  EXPECT_EQ(spy.secondAsked, 0);
  ASSERT_EQ(spy.Eval(0.3, P, D1, nullptr), 1);
  EXPECT_EQ(spy.firstAsked, 1);
  EXPECT_EQ(spy.secondAsked, 0);
  ASSERT_EQ(spy.Eval(0.3, nullptr, nullptr, D2), 1);
  EXPECT_EQ(spy.firstAsked, 2);
  EXPECT_EQ(spy.secondAsked, 1);
}

TEST(EdgeCurves, BoxesTakeTheInteriorExtrema) {
  EntityTable e;
  const int plane = AddPlane(e);
  const int arc = AddArc(e, plane, 1.0, 2.0, 0.5, 0.0, 1.0);
  CgmEdgeEllipseData el{};
  el.Centre[0] = 0.0;
  el.Centre[1] = 0.0;
  el.Flags[0] = el.Flags[1] = 1;
  el.FirstRadius = 2.0;
  el.SecondRadius = 1.0;
  el.AxisAngle = kPi / 2.0;  // the major axis along v
  el.Factor = 1.0;
  const int ellipse = e.Add(152, el, {plane});
  // S + t^2 / (2p) A + t B with A = (0, 1) (no u component) and B = (1, 0).
  const int parabola = e.Add(153, CgmEdgeParabolaData{{0, 0}, {0, 1}, {1, 0}, 0.5, -1, 1}, {plane});
  // C + a cosh t A + b sinh t B.
  const int hyperbola = e.Add(154, CgmEdgeHyperbolaData{{0, 0}, {1, 0}, {1, 1}, 1.0, 1.0, -1, 1}, {plane});
  const int hyperbolaV = e.Add(154, CgmEdgeHyperbolaData{{0, 0}, {1, 0}, {-1, 1}, 2.0, 0.5, -1, 1}, {plane});
  struct Row {
    const char* what;
    int type, record;
    double t0, t1;
    double box[4];
  };
  const double s = std::sin(0.3);
  const Row rows[] = {
      // Over (pi/2 - 0.3, pi + 0.3) the arc passes u = Cu - r at pi and v = Cv + r at pi/2.
      {"arc through pi", 151, arc, kPi / 2 - 0.3, kPi + 0.3, {1.0 - 0.5, 1.0 + 0.5 * s, 2.0 - 0.5 * s, 2.5}},
      // Inside (0, pi/2) only the end points count.
      {"arc in the first quadrant", 151, arc, 0.2, 1.2,
       {1.0 + 0.5 * std::cos(1.2), 1.0 + 0.5 * std::cos(0.2), 2.0 + 0.5 * std::sin(0.2), 2.0 + 0.5 * std::sin(1.2)}},
      // The turned ellipse: u = -sin t, v = 2 cos t; u is extremal at pi/2, v at 0.
      {"ellipse", 152, ellipse, -0.3, kPi / 2 + 0.3, {-1.0, s, -2.0 * s, 2.0}},
      // u = t, v = t^2: no u extremum, v's at t = 0.
      {"parabola", 153, parabola, -1.0, 0.5, {-1.0, 0.5, 0.0, 1.0}},
      // u = cosh t + sinh t = e^t has none (b |Bu| = a |Au|), v = sinh t none.
      {"hyperbola", 154, hyperbola, -0.5, 0.5, {std::exp(-0.5), std::exp(0.5), std::sinh(-0.5), std::sinh(0.5)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto curve = Edge(e, row.type, row.record);
    double b[4];
    ASSERT_EQ(curve->GetUVBounds(row.t0, row.t1, &b[0], &b[1], &b[2], &b[3]), 1);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(b[k], row.box[k], 1e-14) << k;
  }
  // u = 2 cosh t - 0.5 sinh t: b^2 Bu^2 = 0.25 < a^2 Au^2 = 4, so u has its
  // minimum inside at atanh(0.25); v = 0.5 sinh t has none.
  auto h = Edge(e, 154, hyperbolaV);
  double b[4];
  ASSERT_EQ(h->GetUVBounds(-1.0, 1.0, &b[0], &b[1], &b[2], &b[3]), 1);
  const double tu = std::atanh(0.25);
  EXPECT_NEAR(b[0], 2 * std::cosh(tu) - 0.5 * std::sinh(tu), 1e-14);
  EXPECT_NEAR(b[1], 2 * std::cosh(-1.0) - 0.5 * std::sinh(-1.0), 1e-14);
  EXPECT_NEAR(b[2], 0.5 * std::sinh(-1.0), 1e-14);
  EXPECT_NEAR(b[3], 0.5 * std::sinh(1.0), 1e-14);
}

TEST(EdgeCurves, LineOnAPlaneProjectsInClosedFormOverTheStoredLine) {
  EntityTable e;
  const int plane = AddPlane(e, 2.0, 1.0);
  auto line = Edge(e, 150, AddLine(e, plane, 1.0, 0.0, 1.0, 1.0));
  // Eval unscales: u = 2 (1 + t), v = t, so P(t) = (1 + 2 + 2t, 2, 3 + t).
  double P[3];
  ASSERT_EQ(line->Eval(1.0, P, nullptr, nullptr), 1);
  EXPECT_DOUBLE_EQ(P[0], 5.0);
  EXPECT_DOUBLE_EQ(P[2], 4.0);
  // The projection takes the stored line as plane parameters: P0 = (2, 2, 3),
  // V = (1, 0, 1); Q = (4, 2, 5) lies on it at t = 2, unclamped.
  const double Q[3] = {4.0, 2.0, 5.0};
  double t = 0.0;
  EXPECT_EQ(line->ProjectPoint(Q, &t, 1e-9), 1);
  EXPECT_DOUBLE_EQ(t, 2.0);
  const double off[3] = {4.0, 3.0, 5.0};
  EXPECT_EQ(line->ProjectPoint(off, &t, 1e-9), 0);
  EXPECT_DOUBLE_EQ(t, 2.0);
}

TEST(EdgeCurves, WithoutSupportNothingEvaluates) {
  EntityTable e;
  const int bare = e.Add(151, CgmEdgeArcData{{0, 0}, {1, 1}, 1.0, 0.0, 1.0, 1.0});
  const int onMissing = e.Add(151, CgmEdgeArcData{{0, 0}, {1, 1}, 1.0, 0.0, 1.0, 1.0}, {77});
  for (int record : {bare, onMissing}) {
    auto c = Edge(e, 151, record);
    EXPECT_EQ(c->GetSupportSurface(2), nullptr);
    EXPECT_EQ(c->GetSupportSurface(1), nullptr);
    double P[3] = {9, 9, 9}, D1[3] = {9, 9, 9}, uv[2] = {9, 9};
    EXPECT_EQ(c->Eval(0.5, P, D1, nullptr), 0);
    EXPECT_EQ(P[0], 0.0);
    EXPECT_EQ(D1[2], 0.0);
    EXPECT_EQ(c->Eval2D(0.5, uv, nullptr, nullptr), 0);
    EXPECT_EQ(uv[0], 0.0);
    EXPECT_EQ(c->IsSupportParameterScaled(), 0);
    double b[4];
    EXPECT_EQ(c->GetUVBounds(0, 1, &b[0], &b[1], &b[2], &b[3]), 0);
  }
  // An edge curve made on a record of another type reads nothing.
  auto wrong = Edge(e, 150, AddPlane(e));
  EXPECT_EQ(wrong->GetStartParameter(), -1e38);
  double P[3];
  EXPECT_EQ(wrong->Eval(0.0, P, nullptr, nullptr), 0);
}

}  // namespace

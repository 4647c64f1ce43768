// Lines, arcs, ellipses, spirals and helices made by the part's curve factory
// over records set by hand: the closed formulas (an arc at t = 0 gives
// C + r X with D1 = r Y), the line's unclamped projection, bounds and scaling
// from the record functions, the spiral or helix choice, and what a record of
// another type answers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "reader/geometry/CC5AnalyticCurves.h"
#include "reader/geomlib/GeomLines.h"
#include "tests/reader/geometry/EntityTable.h"

using test::geometry::EntityTable;

namespace {

constexpr double kPi = std::numbers::pi;

void Expect3(const double* got, double x, double y, double z, double tol = 1e-14) {
  EXPECT_NEAR(got[0], x, tol);
  EXPECT_NEAR(got[1], y, tol);
  EXPECT_NEAR(got[2], z, tol);
}

std::unique_ptr<CC5Curve> Curve(EntityTable& e, int type, int record) {
  return std::unique_ptr<CC5Curve>(static_cast<CC5Curve*>(e.Part().CreateCurve(type, record, nullptr)));
}

TEST(AnalyticCurves, Line) {
  EntityTable e;
  // Direction (1, 0, 0) times length factor 2: t runs at twice the length.
  const int r = e.Add(100, CgmLineData{{1, 2, 3}, {1, 0, 0}, 2.0, -1.0, 4.0});
  auto line = Curve(e, 100, r);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetType(), 100);
  double P[3], D1[3], D2[3] = {9, 9, 9};
  EXPECT_EQ(line->Eval(1.5, P, D1, D2), 1);
  Expect3(P, 4, 2, 3);
  Expect3(D1, 2, 0, 0);
  Expect3(D2, 0, 0, 0);
  EXPECT_EQ(line->GetStartParameter(), -1.0);
  EXPECT_EQ(line->GetEndParameter(), 4.0);
  // Beyond the bounds, unclamped; the result tells whether Q lies on the line.
  const struct {
    double q[3];
    double t;
    int result;
  } cases[] = {{{21, 2, 3}, 10.0, 1}, {{-9, 2, 3}, -5.0, 1}, {{3, 2.5, 3}, 1.0, 0}, {{3, 2, 3 + 1e-7}, 1.0, 1}};
  for (const auto& k : cases) {
    double t = 0;
    EXPECT_EQ(line->ProjectPoint(k.q, &t, 1e-6), k.result) << k.t;
    EXPECT_NEAR(t, k.t, 1e-12);
  }
  EXPECT_EQ(line->IsClosed(), 0);
}

TEST(AnalyticCurves, ArcExamples) {
  EntityTable e;
  // Radius 2; stored limits 0 and 2 pi r with factor 1 give [0, 2 pi].
  const int r = e.Add(101, CgmArcData{{1, 2, 3}, {1, 0, 0}, {0, 1, 0}, 2.0, 0.0, 4 * kPi, 1.0});
  auto arc = Curve(e, 101, r);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->GetType(), 101);
  double P[3], D1[3], D2[3];
  EXPECT_EQ(arc->Eval(0, P, D1, D2), 1);
  Expect3(P, 3, 2, 3);   // C + r X
  Expect3(D1, 0, 2, 0);  // r Y
  Expect3(D2, -2, 0, 0);
  EXPECT_EQ(arc->Eval(kPi / 2, P, nullptr, nullptr), 1);
  Expect3(P, 1, 4, 3);  // C + r Y
  EXPECT_DOUBLE_EQ(arc->GetStartParameter(), 0.0);
  EXPECT_DOUBLE_EQ(arc->GetEndParameter(), 2 * kPi);
  EXPECT_DOUBLE_EQ(arc->ScaleParameter(1.0, 0), 2.0);
  EXPECT_DOUBLE_EQ(arc->UnscaleParameter(2.0, 1), 1.0);
  EXPECT_EQ(arc->IsClosed(), 1);
  EXPECT_EQ(arc->IsTangentClosed(), 1);
  // Projection through the generic algorithms.
  const double Q[3] = {1, 4.05, 3};
  double t = 0;
  EXPECT_EQ(arc->ProjectPoint(Q, &t, 1e-6), 1);
  EXPECT_NEAR(t, kPi / 2, 1e-6);
}

TEST(AnalyticCurves, Ellipse) {
  EntityTable e;
  const double a = 3, b = 1, len = std::sqrt(a * a + b * b);
  const int r = e.Add(102, CgmEllipseData{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, a, b, 0.0, kPi * len, 1.0});
  auto ellipse = Curve(e, 102, r);
  ASSERT_NE(ellipse, nullptr);
  EXPECT_EQ(ellipse->GetType(), 102);
  double P[3], D1[3], D2[3];
  EXPECT_EQ(ellipse->Eval(0, P, D1, D2), 1);
  Expect3(P, 0, 3, 1);
  Expect3(D1, -1, 0, 0);
  Expect3(D2, 0, -3, 0);
  EXPECT_EQ(ellipse->Eval(kPi / 2, P, D1, nullptr), 1);
  Expect3(P, -1, 0, 1);
  Expect3(D1, 0, -3, 0);
  EXPECT_DOUBLE_EQ(ellipse->GetEndParameter(), kPi);
  EXPECT_DOUBLE_EQ(ellipse->ScaleParameter(1.0, 0), len);
  EXPECT_DOUBLE_EQ(ellipse->UnscaleParameter(len, 0), 1.0);
}

// A record of another type: the evaluators answer 0 with zeroed outputs, the
// bounds -1e38, the arc's scaling -1e38 and the ellipse's 0.
TEST(AnalyticCurves, RecordOfAnotherType) {
  EntityTable e;
  const int plane = e.AddBare(200);
  for (int type : {100, 101, 102, 105, 106}) {
    auto c = Curve(e, type, plane);
    ASSERT_NE(c, nullptr) << type;
    double P[3] = {5, 5, 5}, D1[3] = {5, 5, 5}, D2[3] = {5, 5, 5};
    EXPECT_EQ(c->Eval(0.5, P, D1, D2), 0) << type;
    Expect3(P, 0, 0, 0);
    Expect3(D1, 0, 0, 0);
    Expect3(D2, 0, 0, 0);
    EXPECT_EQ(c->GetStartParameter(), -1e38) << type;
    EXPECT_EQ(c->GetEndParameter(), -1e38) << type;
    EXPECT_EQ(c->IsClosed(), 0);
  }
  EXPECT_EQ(Curve(e, 101, plane)->ScaleParameter(1.0, 0), -1e38);
  EXPECT_EQ(Curve(e, 101, plane)->UnscaleParameter(1.0, 0), -1e38);
  EXPECT_EQ(Curve(e, 102, plane)->ScaleParameter(1.0, 0), 0.0);
  EXPECT_EQ(Curve(e, 102, plane)->UnscaleParameter(1.0, 0), 0.0);
  auto line = Curve(e, 100, plane);
  double t = 7;
  const double Q[3] = {0, 0, 0};
  EXPECT_EQ(line->ProjectPoint(Q, &t, 1e-6), 0);
  // Beyond the table.
  auto missing = Curve(e, 101, 40);
  double P[3];
  EXPECT_EQ(missing->Eval(0, P, nullptr, nullptr), 0);
}

// Type 105: a spiral only with three children whose 0 and 2 are limit
// records (301); otherwise a helix that reports 106.
TEST(AnalyticCurves, SpiralOrHelix) {
  EntityTable e;
  const int limit = e.AddBare(301);
  const int point = e.AddBare(10);
  const struct {
    std::vector<int> children;
    int type;
  } cases[] = {{{limit, point, limit}, 105},
               {{limit, point}, 106},
               {{}, 106},
               {{point, point, limit}, 106},
               {{limit, point, point}, 106},
               {{limit, point, limit, point}, 105}};
  for (const auto& k : cases) {
    const int r = e.AddBare(105, k.children);
    auto c = Curve(e, 105, r);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetType(), k.type) << k.children.size();
    // Nothing decoded: the evaluation fails cleanly.
    double P[3] = {1, 1, 1};
    EXPECT_EQ(c->Eval(0, P, nullptr, nullptr), 0);
    Expect3(P, 0, 0, 0);
  }
  const int helix = e.AddBare(106);
  auto h = Curve(e, 106, helix);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->GetType(), 106);
  auto* typed = static_cast<CC5Helix*>(h.get());
  EXPECT_EQ(typed->GetPitch(), -1e38);
  EXPECT_EQ(typed->GetOrientation(), static_cast<std::int32_t>(0x80000001u));
  double o[3] = {4, 4, 4};
  EXPECT_EQ(typed->GetStartPoint(o), 0);
  EXPECT_EQ(o[0], 4.0);
}

}  // namespace

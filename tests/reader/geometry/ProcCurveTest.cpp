// Procedural curves over records set by hand: the affine image with
// finite-difference derivatives, one-sided stencils at the ends of the base's
// range, the step limits (no first derivative below a span of 1e-7, no second
// below 1e-4), the offset along T x R, the in-plane normal of a base edge curve
// on a plane when the direction is null, the flip only strictly inside the
// record's interval, and the answers without a base curve.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "reader/geometry/CC5ProcCurve.h"
#include "reader/geomlib/GeomHermite.h"
#include "reader/geomlib/GeomLines.h"
#include "reader/geomlib/GeomProcedural.h"
#include "reader/geomlib/GeomSurfaces.h"
#include "tests/reader/geometry/EntityTable.h"

using test::Bytes;
using test::geom::Out;
using test::geometry::EntityTable;

namespace {

// A level-21 cubic Hermite record of the straight line x = t over the knots.
int AddStraightPolynomial(EntityTable& e, const std::vector<double>& knots) {
  Out o;
  o.U32(3).U32(0).U32(0).U32(static_cast<std::uint32_t>(knots.size())).U32(0);
  for (double t : knots) o.F64(t);
  for (std::size_t k = 0; k < knots.size(); ++k) o.U32(k == 0 || k + 1 == knots.size() ? 4 : 1);
  o.U16(static_cast<std::uint32_t>(knots.size()));
  // Values of x, y, z, then their slopes.
  for (int a = 0; a < 6; ++a)
    for (double t : knots) o.F64(a == 0 ? t : (a == 3 ? 1.0 : 0.0));
  o.U16(0).F64(knots.front()).F64(knots.back());
  const int r = e.t.Add(120, o.b);
  EXPECT_EQ(CgmDecodePolynomialCurve(r, &e.t.c), 0);
  return r;
}

int AddProc(EntityTable& e, int kind, const std::vector<double>& data, double start, double end, int base) {
  CgmProcCurveData p{};
  p.KindData = static_cast<double*>(std::calloc(data.size(), sizeof(double)));
  for (std::size_t k = 0; k < data.size(); ++k) p.KindData[k] = data[k];
  p.KindDataSize = static_cast<std::int32_t>(data.size());
  p.Kind = kind;
  p.Start = start;
  p.End = end;
  return e.Add(110, p, {base});
}

std::unique_ptr<CC5Curve> Curve(EntityTable& e, int record) {
  return std::unique_ptr<CC5Curve>(static_cast<CC5Curve*>(e.Part().CreateCurve(110, record, nullptr)));
}

void Expect3(const double* got, double x, double y, double z, double tol) {
  EXPECT_NEAR(got[0], x, tol);
  EXPECT_NEAR(got[1], y, tol);
  EXPECT_NEAR(got[2], z, tol);
}

TEST(ProcCurve, AffineImageWithFiniteDifferences) {
  EntityTable e;
  const int base = AddStraightPolynomial(e, {1.0, 3.0, 7.0});
  // Columns (0, 1, 0), (-1, 0, 0), (0, 0, 1), translation (1, 2, 3): (t, 0, 0) -> (1, t + 2, 3).
  auto c = Curve(e, AddProc(e, 3, {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3}, 0, 0, base));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetType(), 110);
  EXPECT_EQ(c->IsEdge(), 0);
  // Inside, at the start (forward only) and next to the end (backward only).
  for (double t : {4.0, 1.0, 6.995, 7.0}) {
    SCOPED_TRACE(t);
    double P[3], D1[3], D2[3];
    ASSERT_EQ(c->Eval(t, P, D1, D2), 1);
    Expect3(P, 1.0, t + 2.0, 3.0, 1e-12);
    Expect3(D1, 0.0, 1.0, 0.0, 1e-7);
    Expect3(D2, 0.0, 0.0, 0.0, 1e-4);
  }
  // Parameter questions go to the base.
  EXPECT_EQ(c->GetStartParameter(), 1.0);
  EXPECT_EQ(c->GetEndParameter(), 7.0);
  EXPECT_EQ(c->GetSegmentCount(), 2);
  double local = 0.0;
  EXPECT_EQ(c->LocateSegment(3.5, &local), 2);
  EXPECT_DOUBLE_EQ(local, 0.5);
  double t0 = 0, t1 = 0;
  EXPECT_EQ(c->GetParameterRange(&t0, &t1), 1);
  EXPECT_EQ(t0, 1.0);
  EXPECT_EQ(t1, 7.0);
  // No output asked: 0.
  EXPECT_EQ(c->Eval(2.0, nullptr, nullptr, nullptr), 0);
}

TEST(ProcCurve, StepLimitsOfTheFiniteDifferences) {
  EntityTable e;
  const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const std::vector<double> map(identity, identity + 12);
  struct Row {
    double span;
    int first, second;
  };
  // h = min(0.1 span, 0.01): D1 needs h > 1e-8, D2 h > 1e-5.
  const Row rows[] = {{5e-8, 0, 0}, {2e-7, 1, 0}, {5e-5, 1, 0}, {2e-4, 1, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.span);
    auto c = Curve(e, AddProc(e, 3, map, 0, 0, AddStraightPolynomial(e, {1.0, 1.0 + row.span})));
    const double t = 1.0 + row.span / 2.0;
    double P[3], D1[3], D2[3];
    EXPECT_EQ(c->Eval(t, P, nullptr, nullptr), 1);
    EXPECT_EQ(c->Eval(t, nullptr, D1, nullptr), row.first);
    EXPECT_EQ(c->Eval(t, nullptr, nullptr, D2), row.second);
    // The result is that of the last output computed.
    EXPECT_EQ(c->Eval(t, P, D1, D2), row.second);
  }
}

TEST(ProcCurve, OffsetAlongTangentCrossReference) {
  EntityTable e;
  const int base = AddStraightPolynomial(e, {0.0, 4.0});
  // Kind 1, distance 2, reference (0, 0, 1): N = (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
  auto c = Curve(e, AddProc(e, 1, {2.0, 0, 0, 1}, 0, 4, base));
  double P[3], D1[3];
  ASSERT_EQ(c->Eval(1.5, P, D1, nullptr), 1);
  Expect3(P, 1.5, -2.0, 0.0, 1e-12);
  Expect3(D1, 1.0, 0.0, 0.0, 1e-7);
  double R[3];
  EXPECT_EQ(static_cast<CC5ProcCurve*>(c.get())->GetReferenceDirection(R), 1);
  Expect3(R, 0, 0, 1, 0);
}

// An edge line on the plane z = 0 ... spanned by X and Z: the in-plane normal
// of a tangent T is T x (U x V) = T x (0, -1, 0).
struct PlaneLine {
  int plane, line;
};

PlaneLine AddLineOnPlane(EntityTable& e) {
  const int plane = e.Add(200, CgmPlaneData{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0, 1.0, -5, 5, -5, 5});
  CgmEdgeLineData l{};
  l.Uo = 0.0;
  l.Vo = 1.0;
  l.Du = 1.0;
  l.Dv = 0.0;
  l.Start = 0.0;
  l.End = 2.0;
  l.Scale = 1.0;
  return {plane, e.Add(150, l, {plane})};
}

TEST(ProcCurve, NullDirectionTakesTheInPlaneNormal) {
  EntityTable e;
  const PlaneLine pl = AddLineOnPlane(e);
  // The base runs (t, 0, 1) with T = (1, 0, 0); T x (0, -1, 0) = (0, 0, -1).
  auto c = Curve(e, AddProc(e, 1, {0.5, 0, 0, 0}, 0, 2, pl.line));
  double P[3];
  ASSERT_EQ(c->Eval(1.0, P, nullptr, nullptr), 1);
  Expect3(P, 1.0, 0.0, 0.5, 1e-12);
}

TEST(ProcCurve, FlipsOnlyStrictlyInsideTheInterval) {
  EntityTable e;
  const PlaneLine pl = AddLineOnPlane(e);
  // Kind 2 with reference (0, 1, 0): N = T x R = (0, 0, 1). Axis point 0,
  // axis (0, 0, -1): W = (0, 0, -1) = -N, and the frame X = (1, 0, 0),
  // Y = (0, -1, 0), A is right-handed: code 1. N points against the in-plane
  // normal (0, 0, -1), so it turns inside (0, 2) only.
  const std::vector<double> data = {0.5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0, -1};
  auto c = Curve(e, AddProc(e, 2, data, 0.0, 2.0, pl.line));
  double P[3];
  ASSERT_EQ(c->Eval(1.0, P, nullptr, nullptr), 1);
  Expect3(P, 1.0, 0.0, 0.5, 1e-12);
  ASSERT_EQ(c->Eval(2.0, P, nullptr, nullptr), 1);
  Expect3(P, 2.0, 0.0, 1.5, 1e-12);
}

TEST(ProcCurve, WithoutBaseCurve) {
  EntityTable e;
  CgmProcCurveData bare{};
  bare.Kind = 1;
  const int plane = e.Add(200, CgmPlaneData{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0, 1.0, -5, 5, -5, 5});
  // Without children, and over a child that is no curve.
  for (int record : {e.Add(110, bare), AddProc(e, 1, {1, 0, 0, 1}, 0, 1, plane)}) {
    auto c = Curve(e, record);
    double P[3] = {9, 9, 9}, D1[3] = {9, 9, 9};
    EXPECT_EQ(c->Eval(0.5, P, nullptr, nullptr), 0);
    EXPECT_EQ(P[0], 0.0);
    EXPECT_EQ(c->Eval(0.5, nullptr, D1, nullptr), 0);
    EXPECT_EQ(D1[1], 0.0);
    EXPECT_EQ(c->GetStartParameter(), -2147483647.0);
    EXPECT_EQ(c->GetEndParameter(), -2147483647.0);
    EXPECT_EQ(c->ScaleParameter(1.0, 0), -1e38);
    EXPECT_EQ(c->UnscaleParameter(1.0, 0), -1e38);
    EXPECT_EQ(c->GetParameterFromSegment(0.0, 1), -1e38);
    EXPECT_EQ(c->GetSegmentCount(), static_cast<int>(0x80000001u));
    double local = 7.0;
    EXPECT_EQ(c->LocateSegment(0.5, &local), static_cast<int>(0x80000001u));
    EXPECT_EQ(c->ApplyIndexOffset(3), static_cast<int>(0x80000001u));
    EXPECT_EQ(c->IsParameterScaled(), 0);
    double t0 = 0, t1 = 0;
    EXPECT_EQ(c->GetParameterRange(&t0, &t1), 0);
    EXPECT_EQ(t0, -1e7);
    EXPECT_EQ(t1, 1e7);
  }
}

// A procedural curve whose base is itself ends at the nesting depth.
TEST(ProcCurve, ABaseThatLeadsBackToItselfFails) {
  EntityTable e;
  CgmProcCurveData p{};
  p.KindData = static_cast<double*>(std::calloc(12, sizeof(double)));
  p.KindDataSize = 12;
  p.Kind = 3;
  const int r = e.Add(110, p, {0});
  e.t.At(r).Children[0] = r;
  auto c = Curve(e, r);
  double P[3];
  EXPECT_EQ(c->Eval(0.5, P, nullptr, nullptr), 0);
  EXPECT_EQ(c->GetStartParameter(), -2147483647.0);
}

}  // namespace

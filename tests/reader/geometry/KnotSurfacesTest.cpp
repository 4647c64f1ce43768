// B-spline, circular-fillet and ruled surfaces: a fillet record built byte by
// byte gives its point from the record and its derivatives by finite
// differences (the record's own only under the finite-difference guard), its
// u range widened by 1.0 and one u segment beside its spine segments; our
// writer's B-spline surfaces, read back at release index 10, are closed in u
// only when their end rows meet at both v bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmRecords.h"
#include "reader/geometry/CC5KnotSurfaces.h"
#include "reader/geomlib/GeomFillets.h"
#include "tests/SessionSupport.h"
#include "tests/reader/geometry/EntityTable.h"

using test::Bytes;
using test::geom::Out;
using test::geometry::EntityTable;

namespace {

constexpr double kPi = std::numbers::pi;

// A level-21 quintic channel record of a circular fillet of radius 3 between
// the planes y = 0 and x = 0 along z(u) = 2u + u^2: start (3, 0, z), end
// (0, 3, z), centre (3, 3, z), a quarter turn.
Bytes FilletRecord(const std::vector<double>& knots, std::uint16_t kind = 1, double sectionLength = 2.0) {
  Out o;
  o.U32(77).U32(5).U32(0).U32(0).U32(static_cast<std::uint32_t>(knots.size())).U32(0);
  for (double k : knots) o.F64(k);
  for (std::size_t k = 0; k < knots.size(); ++k) o.U32(k == 0 || k + 1 == knots.size() ? 6 : 1);
  const double points[3][3] = {{3, 0, 0}, {0, 3, 0}, {3, 3, 0}};
  for (int order = 0; order < 3; ++order)
    for (double u : knots) {
      for (const auto& p : points) {
        o.F64(order == 0 ? p[0] : 0.0).F64(order == 0 ? p[1] : 0.0);
        o.F64(order == 0 ? p[2] + 2 * u + u * u : order == 1 ? 2 + 2 * u : 2.0);
      }
      o.F64(order == 0 ? kPi / 2 : 0.0);
    }
  o.F64(0).F64(0).F64(0).F64(2.0).F64(sectionLength);  // reserved doubles, v min, v max, section length
  o.U32(3);
  o.F64(0).F64(0);
  o.U16(kind);
  o.U8(0);
  return o.b;
}

TEST(KnotSurfaces, FilletDerivativesComeFromFiniteDifferences) {
  EntityTable e;
  const int r = e.t.Add(216, FilletRecord({0.0, 0.5, 2.0}));
  ASSERT_EQ(CgmDecodeFilletCR(r, &e.t.c), 0);
  std::unique_ptr<CC5FilletCR> s(static_cast<CC5FilletCR*>(e.Part().CreateSurface(216, r, nullptr)));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetType(), 216);
  const double u = 1.0, v = 0.7;
  double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
  ASSERT_EQ(s->Eval(u, v, P, Pu, Pv, Puu, Puv, Pvv, 0), 1);
  double R[3], Ru[3], Rv[3], Ruu[3], Ruv[3], Rvv[3];
  ASSERT_EQ(CgmEvalFilletCR(r, u, v, R, Ru, Rv, Ruu, Ruv, Rvv, e.Context()), 0);
  // The point is the record's; the derivatives are estimates close to its own, not equal to them.
  bool differs = false;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(P[k], R[k]);
    EXPECT_NEAR(Pu[k], Ru[k], 1e-6);
    EXPECT_NEAR(Pv[k], Rv[k], 1e-6);
    EXPECT_NEAR(Puu[k], Ruu[k], 1e-3);
    differs = differs || Pu[k] != Ru[k] || Pv[k] != Rv[k];
  }
  EXPECT_TRUE(differs);
  // Under the guard the record answers its own derivatives.
  ASSERT_EQ(s->Eval(u, v, P, Pu, Pv, Puu, Puv, Pvv, kCC5NumericGuard), 1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Pu[k], Ru[k]);
    EXPECT_EQ(Pvv[k], Rvv[k]);
  }
  double u0 = 0, u1 = 0;
  EXPECT_EQ(s->GetUParameterRange(&u0, &u1), 1);
  EXPECT_EQ(u0, -1.0);
  EXPECT_EQ(u1, 3.0);
  EXPECT_EQ(s->GetVParameterRange(&u0, &u1), 0);
  EXPECT_EQ(s->GetUSegmentCount(), 1);
  EXPECT_EQ(s->GetVSegmentCount(), 1);
  EXPECT_EQ(s->GetSpineSegmentCount(), 2);
  double local = 0.0;
  EXPECT_EQ(s->LocateSpineSegment(1.0, &local), 2);
  EXPECT_DOUBLE_EQ(local, 0.5);
  EXPECT_DOUBLE_EQ(s->GetSpineParameterFromSegment(0.25, 2), 0.75);
  EXPECT_EQ(s->IsClosedInU(), 0);
  EXPECT_EQ(s->IsParameterScaled(), 0);
  // Near the u start the first-derivative stencil is still central: the range is widened.
  ASSERT_EQ(s->Eval(0.0, v, P, Pu, nullptr, nullptr, nullptr, nullptr, 0), 1);
  ASSERT_EQ(CgmEvalFilletCR(r, 0.0, v, R, Ru, nullptr, nullptr, nullptr, nullptr, e.Context()), 0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(Pu[k], Ru[k], 1e-6);
}

// The stored value is the record's section length; the flag is its kind 1.
TEST(KnotSurfaces, FilletStoredValueAndFlag) {
  struct Case {
    std::uint16_t kind;
    double length;
    bool flag;
  };
  const Case cases[] = {{1, 2.0, true}, {0, 1.5, false}, {2, 0.25, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EntityTable e;
    const int r = e.t.Add(216, FilletRecord({0.0, 0.5, 2.0}, c.kind, c.length));
    ASSERT_EQ(CgmDecodeFilletCR(r, &e.t.c), 0);
    std::unique_ptr<CC5FilletCR> s(static_cast<CC5FilletCR*>(e.Part().CreateSurface(216, r, nullptr)));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetStoredValue(), c.length);
    EXPECT_EQ(s->HasFlag(), c.flag);
  }
  // A record of another type answers neither.
  EntityTable e;
  const int r = e.AddBare(200);
  std::unique_ptr<CC5FilletCR> s(static_cast<CC5FilletCR*>(e.Part().CreateSurface(216, r, nullptr)));
  EXPECT_EQ(s->GetStoredValue(), 0.0);
  EXPECT_FALSE(s->HasFlag());
}

TEST(KnotSurfaces, RecordOfAnotherTypeDoesNotEvaluate) {
  EntityTable e;
  const int r = e.AddBare(200);
  for (int type : {216, 231, 243}) {
    std::unique_ptr<CC5Surface> s(static_cast<CC5Surface*>(e.Part().CreateSurface(type, r, nullptr)));
    double P[3] = {9, 9, 9};
    EXPECT_EQ(s->Eval(0, 0, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0) << type;
    EXPECT_EQ(P[0], 0.0);
    EXPECT_EQ(s->GetUStartParameter(), -1e38) << type;
    EXPECT_EQ(s->GetVEndParameter(), -1e38) << type;
  }
}

class KnotSurfacesRoundTrip : public test::SessionTest {};

TEST_F(KnotSurfacesRoundTrip, BSplineClosedInUOnlyWhenBothEndRowsMeet) {
  const std::string path = out.File("bspline-closure-r10.CATPart");
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)), 0);
  std::string writable = path;
  ASSERT_GT(module->CreateV5File(writable.data(), false), 0);
  // Bilinear: 5 poles around a square in u (the last on the first), 2 rows in v.
  double uKnots[] = {0, 1, 2, 3, 4}, vKnots[] = {0, 1};
  int uMults[] = {2, 1, 1, 1, 2}, vMults[] = {2, 2};
  const K7RVector ring[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
  for (double gap : {0.0, 0.5}) {
    std::vector<K7RVector> poles;
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 2; ++j) {
        K7RVector p = ring[i];
        p.z = j;
        // The second surface's last pole of the upper row moves off the first.
        if (i == 4 && j == 1) p.x += gap;
        poles.push_back(p);
      }
    ASSERT_GE(CK7RBSplineSurface().CreateEntity(1, 5, uKnots, uMults, 1, 2, vKnots, vMults, 10, poles.data(), nullptr),
              0);
  }
  ASSERT_EQ(module->CloseV5File(0), 1);
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, nullptr, 0);
  ASSERT_EQ(type, 0);
  const V5FileContext* c = part.GetFileContext();
  std::vector<int> closed;
  for (int i = 0; i < c->RecordCount; ++i) {
    if (c->Records[i]->Type != 231) continue;
    std::unique_ptr<CC5BSplineSurface> s(static_cast<CC5BSplineSurface*>(part.CreateSurface(231, i, nullptr)));
    ASSERT_NE(s, nullptr);
    double P[3];
    ASSERT_EQ(s->Eval(s->GetUStartParameter(), s->GetVStartParameter(), P, nullptr, nullptr, nullptr, nullptr,
                      nullptr, 0),
              1);
    EXPECT_NEAR(std::hypot(P[0], P[1], P[2]), 0.0, 1e-12);
    closed.push_back(s->IsClosedInU());
    EXPECT_EQ(s->IsClosedInV(), 0);
    double a = 0, b = 0;
    EXPECT_EQ(s->GetUParameterRange(&a, &b), 1);
    EXPECT_LT(a, b);
    EXPECT_EQ(s->GetUSegmentCount(), 4);
    EXPECT_EQ(s->GetVSegmentCount(), 1);
  }
  EXPECT_EQ(closed, (std::vector<int>{1, 0}));
}

}  // namespace

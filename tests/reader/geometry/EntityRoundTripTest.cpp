// Our writer's lines, circles, ellipses, B-spline curves and analytic sheets,
// written at release index 10 and read back through the part document: the
// entities the factories make evaluate at their stored parameters to the
// written geometry within 1e-9, their exact derivatives agree with finite
// differences, a B-spline curve evaluates as the geometry library's
// evaluator does, and the faces and loops answer their record queries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/geometry/CC5AnalyticCurves.h"
#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "reader/geometry/CC5SegmentedCurves.h"
#include "reader/geometry/CgmFaceLoop.h"
#include "reader/geomlib/GeomBSplineCurve.h"
#include "tests/SessionSupport.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-9;
// Circle and ellipse limits go to the writer in degrees, while sheet limits are in radians; this
// factor is applied only to the expected arc points.
constexpr double kDegree = kPi / 180.0;
const K7RVector kX{1.0, 0.0, 0.0};
const K7RVector kY{0.0, 1.0, 0.0};
const K7RVector kZ{0.0, 0.0, 1.0};
const K7RVector kOrigin{1.0, -2.0, 0.5};

// Knots are distinct values with their multiplicities beside them, and empty weights mean a
// non-rational curve. The multiplicities must sum to poles + degree + 1: the cubic has 4 + 1 + 4 =
// 9 = 5 + 3 + 1.
struct Spline {
  int degree;
  std::vector<double> knots;
  std::vector<int> mults;
  std::vector<K7RVector> poles;
  std::vector<double> weights;
};

// One table serves both the writer and the checks, so the two cannot drift apart. A new entry must
// differ from the others in pole count or in the x, y of its second pole, have end multiplicities
// of degree + 1, and contain 0.4 in its knot range, because the curve test relies on all three.
const std::vector<Spline>& Splines() {
  static const std::vector<Spline> splines = {
      {3, {0.0, 0.3, 1.0}, {4, 1, 4}, {{0, 0, 0}, {1, 2, 0.1}, {2, 3, 1}, {3, 1, 2}, {4, 0, 0.7}}, {}},
      {2, {0.0, 1.0}, {3, 3}, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {1.0, std::sqrt(0.5), 1.0}},
  };
  return splines;
}

void ExpectNear3(const double* got, const double* want, double tol, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " [" << k << "]";
}

// P = O + a X + b Y + c Z with the writer's frame.
void Local(double a, double b, double c, double out[3]) {
  // The frame axes are the world axes, so the frame reduces to a shift by the origin. Turning kX,
  // kY or kZ would make these sums wrong.
  out[0] = kOrigin.x + a;
  out[1] = kOrigin.y + b;
  out[2] = kOrigin.z + c;
}

class EntityRoundTripTest : public test::SessionTest {
protected:
  // Writes every entity into one file, closes it and opens it again through the reader. A failure
  // at any stage gives null, so each test asserts the pointer before using it.
  std::unique_ptr<CC5PartInside> WriteAndOpen() {
    const std::string path = out.File("entities-r10.CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    if (module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)) != 0) return nullptr;
    // The writer gets its own mutable copy of the name, which leaves the original path intact for
    // reopening the file.
    std::string writable = path;
    if (module->CreateV5File(writable.data(), false) <= 0) return nullptr;
    // The results are gathered with &=, which does not short-circuit: after one failed entity the
    // others are still written, and the outcome is judged once at the close.
    bool made = CK7RCylindricalSurface().CreateEntity(K7RPlane{kOrigin, kX, kY}, 2.0, 0.25, 1.5, 1.0, 3.0, true,
                                                      "Drum") >= 0;
    made &= CK7RConicalSurface().CreateEntity(kOrigin, kX, kY, kZ, 0.5, 3.0, 0.5, 2.5, 1.0, 4.0, true, "Cone") >= 0;
    made &= CK7RSphericalSurface().CreateEntity(kOrigin, kX, kY, kZ, 2.0, 0.0, 2.0, -1.0, 1.0, true, "Ball") >= 0;
    made &= CK7RToroidalSurface().CreateEntity(kOrigin, kX, kY, kZ, 5.0, 1.0, 1.0, 2.0, -0.5, 1.5, true, "Ring",
                                               false) >= 0;
    made &= CK7RLine3D().CreateEntity(K7RVector{1, 2, 3}, K7RVector{4, 6, 3}, "Segment") >= 0;
    // The plane's first axis is y and its second is z, so 0 degrees points along +y and the angle
    // grows towards +z.
    made &= CK7RCircle3D().CreateEntity(K7RVector{1, 1, 1}, K7RPlane{K7RVector{1, 1, 1}, kY, kZ}, 3.0, 30.0, 200.0,
                                        "Arc") >= 0;
    made &= CK7REllipse3D().CreateEntity(K7RVector{-1, 0, 2}, kX, kY, 4.0, 1.5, 0.0, 270.0, "Oval") >= 0;
    for (const Spline& s : Splines()) {
      // The creation call takes pointers into the vectors, so it works on a copy and the shared
      // table stays constant.
      Spline w = s;
      made &= CK7RBSpline3D().CreateEntity(w.degree, static_cast<int>(w.knots.size()), w.knots.data(), w.mults.data(),
                                           static_cast<int>(w.poles.size()), w.poles.data(),
                                           w.weights.empty() ? nullptr : w.weights.data(), "Spline") >= 0;
    }
    // The close stands first in the condition so that it also runs when an entity failed; with the
    // operands swapped, a failure would leave the file open.
    if (module->CloseV5File(0) != 1 || !made) return nullptr;
    // The start value is not 0, so the check below passes only if the constructor really sets the
    // type to 0.
    int type = -3;
    auto part = std::make_unique<CC5PartInside>(path.c_str(), nullptr, &type, nullptr, 0);
    if (type != 0 || part->LoadFailed()) return nullptr;
    return part;
  }
};

// Groups record indexes by type, in ascending order. Looking up an absent type through operator[]
// yields an empty list, so a loop over it does nothing; the tests therefore also check sizes or
// count their matches.
std::map<int, std::vector<int>> ByType(const V5FileContext* c) {
  std::map<int, std::vector<int>> byType;
  for (int i = 0; i < c->RecordCount; ++i) byType[c->Records[i]->Type].push_back(i);
  return byType;
}

// The exact derivatives against the finite differences of the base class.
void ExpectDerivativesAgree(CC5Surface* s, double u, double v) {
  // The ASSERT checks here leave only this helper, not the calling test. Second derivatives get
  // the looser bound, 1e-3 against 1e-5, because differencing twice loses more digits.
  double P[3], Pu[3], Pv[3], Puu[3], Puv[3], Pvv[3];
  ASSERT_EQ(s->Eval(u, v, P, Pu, Pv, Puu, Puv, Pvv, 0), 1);
  double Nu[3], Nv[3], Nuu[3], Nuv[3], Nvv[3];
  ASSERT_EQ(s->EvalNumericDerivatives(u, v, nullptr, Nu, Nv, Nuu, Nuv, Nvv), 1);
  ExpectNear3(Nu, Pu, 1e-5, "Pu");
  ExpectNear3(Nv, Pv, 1e-5, "Pv");
  ExpectNear3(Nuu, Puu, 1e-3, "Puu");
  ExpectNear3(Nuv, Puv, 1e-3, "Puv");
  ExpectNear3(Nvv, Pvv, 1e-3, "Pvv");
}

TEST_F(EntityRoundTripTest, AnalyticSheetsEvaluateAsWritten) {
  auto part = WriteAndOpen();
  ASSERT_NE(part, nullptr);
  const V5FileContext* c = part->GetFileContext();
  auto byType = ByType(c);
  struct Row {
    int type;
    double u0, u1, v0, v1;  // the written limits
    // A plain function pointer is enough because the lambdas capture nothing and reach the frame
    // through Local.
    void (*at)(double u, double v, double out[3]);
    // False only for the cylinder: its reported v limits are not compared, though it is still
    // evaluated at the written v values.
    bool vBox;  // the v limits are the surface's own
  };
  const Row rows[] = {
      {201, 0.25, 1.5, 1.0, 3.0,
       [](double u, double v, double o[3]) { Local(2 * std::cos(u), 2 * std::sin(u), v, o); }, false},
      {202, 0.5, 2.5, 1.0, 4.0,
       [](double u, double v, double o[3]) {
         // The half angle is 0.5 radians and v runs along the slanted line, so the radius grows by
         // sin and the height by cos. At v = 1 the radius is about 3.479 and the height above the
         // origin about 0.878.
         const double rho = 3.0 + std::sin(0.5) * v;
         Local(rho * std::cos(u), rho * std::sin(u), std::cos(0.5) * v, o);
       },
       true},
      {203, 0.0, 2.0, -1.0, 1.0,
       [](double u, double v, double o[3]) {
         // Here v is the latitude: the ring at v has radius 2 cos v and height 2 sin v, so v = 0
         // is the equator.
         Local(2 * std::cos(v) * std::cos(u), 2 * std::cos(v) * std::sin(u), 2 * std::sin(v), o);
       },
       true},
      {204, 1.0, 2.0, -0.5, 1.5,
       [](double u, double v, double o[3]) {
         // The tube radius is 1 and so does not appear as a factor: v = 0 lies on the outer rim,
         // at radius 6.
         const double rho = 5.0 + std::cos(v);
         Local(rho * std::cos(u), rho * std::sin(u), std::sin(v), o);
       },
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("type " + std::to_string(row.type));
    // The writer makes one sheet of each kind, so the single index of this type is the record to
    // test.
    ASSERT_EQ(byType[row.type].size(), 1u);
    std::unique_ptr<CC5Surface> s(
        static_cast<CC5Surface*>(part->CreateSurface(row.type, byType[row.type][0], nullptr)));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetType(), row.type);
    EXPECT_NEAR(s->GetUStartParameter(), row.u0, kTol);
    EXPECT_NEAR(s->GetUEndParameter(), row.u1, kTol);
    if (row.vBox) {
      EXPECT_NEAR(s->GetVStartParameter(), row.v0, kTol);
      EXPECT_NEAR(s->GetVEndParameter(), row.v1, kTol);
    }
    // The widest written u span is 2 radians, well short of a full turn, so none of the sheets may
    // report itself closed.
    EXPECT_EQ(s->IsClosedInU(), 0);
    // Three values each way give nine points: the corners, the middles of the sides and the
    // centre.
    for (double u : {row.u0, (row.u0 + row.u1) / 2, row.u1})
      for (double v : {row.v0, (row.v0 + row.v1) / 2, row.v1}) {
        double P[3], want[3];
        ASSERT_EQ(s->Eval(u, v, P, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
        row.at(u, v, want);
        ExpectNear3(P, want, kTol, "P at " + std::to_string(u) + ", " + std::to_string(v));
      }
    ExpectDerivativesAgree(s.get(), (row.u0 + row.u1) / 2, (row.v0 + row.v1) / 2);
    // The one face on the surface and its loops.
    int faces = 0;
    for (int f : byType[512]) {
      // A face's first child is its surface record, which ties the face to this row; faces on the
      // other sheets are passed over.
      if (CgmGetFirstChild(f, c) != byType[row.type][0]) continue;
      ++faces;
      EXPECT_EQ(CgmGetFaceSurfaceType(f, c), row.type);
      const int o = CgmGetFaceOrientation(f, c);
      EXPECT_TRUE(o == 1 || o == -1) << o;
      // Starts at 1 because child 0 is the surface; the children after it are the loops.
      for (int k = 1; k < CgmGetChildCount(f, c); ++k) {
        const int loop = CgmGetChild(f, k, c);
        const int n = CgmGetLoopEdgeCount(loop, c);
        EXPECT_GE(n, 1);
        // Zero is not a valid sense, so an entry the bulk query leaves unfilled shows up when it
        // is compared with the single-edge query below.
        std::vector<int> senses(static_cast<std::size_t>(n), 0);
        EXPECT_EQ(CgmGetLoopEdgeSenses(loop, senses.data(), n, c), 0);
        for (int i = 0; i < n; ++i) {
          EXPECT_NE(CgmGetLoopCurveType(loop, i, c), static_cast<int>(0x80000001u)) << i;
          int sense = 0;
          EXPECT_EQ(CgmGetLoopEdgeSense(loop, CgmGetLoopEdge(loop, i, c), i, &sense, c), 0);
          EXPECT_TRUE(sense == 1 || sense == -1) << sense;
          EXPECT_EQ(senses[static_cast<std::size_t>(i)], sense);
        }
      }
    }
    EXPECT_EQ(faces, 1);
  }
}

TEST_F(EntityRoundTripTest, CurvesEvaluateAsWritten) {
  auto part = WriteAndOpen();
  ASSERT_NE(part, nullptr);
  const V5FileContext* c = part->GetFileContext();
  auto byType = ByType(c);
  auto curve = [&](int type, int record) {
    return std::unique_ptr<CC5Curve>(static_cast<CC5Curve*>(part->CreateCurve(type, record, nullptr)));
  };
  // The segment from (1, 2, 3) to (4, 6, 3).
  int segments = 0;
  for (int i : byType[100]) {
    auto line = curve(100, i);
    double a[3], b[3];
    ASSERT_EQ(line->Eval(line->GetStartParameter(), a, nullptr, nullptr), 1);
    ASSERT_EQ(line->Eval(line->GetEndParameter(), b, nullptr, nullptr), 1);
    const double want0[3] = {1, 2, 3}, want1[3] = {4, 6, 3};
    // Lines of type 100 other than the written segment are skipped by start x and end y; the count
    // afterwards proves that exactly one matched.
    if (std::fabs(a[0] - 1) > kTol || std::fabs(b[1] - 6) > kTol) continue;
    ++segments;
    ExpectNear3(a, want0, kTol, "line start");
    ExpectNear3(b, want1, kTol, "line end");
    double t = 0;
    // This point is the start plus twice (3, 4, 0), one full length past the end. The projection
    // must follow the infinite line: clamping to the segment would return (4, 6, 3).
    const double beyond[3] = {7, 10, 3};
    EXPECT_EQ(line->ProjectPoint(beyond, &t, 1e-9), 1);
    double p[3];
    line->Eval(t, p, nullptr, nullptr);
    ExpectNear3(p, beyond, kTol, "projected");
  }
  EXPECT_EQ(segments, 1);
  // The arc of radius 3 about (1, 1, 1) in the (y, z) plane from 30 to 200 degrees.
  int arcs = 0;
  // There is no filter here, unlike for the lines: any other record of type 101 would fail the
  // comparisons and the count.
  for (int i : byType[101]) {
    auto arc = curve(101, i);
    double a[3], m[3], b[3];
    ASSERT_EQ(arc->Eval(arc->GetStartParameter(), a, nullptr, nullptr), 1);
    ASSERT_EQ(arc->Eval((arc->GetStartParameter() + arc->GetEndParameter()) / 2, m, nullptr, nullptr), 1);
    ASSERT_EQ(arc->Eval(arc->GetEndParameter(), b, nullptr, nullptr), 1);
    ++arcs;
    const double want0[3] = {1, 1 + 3 * std::cos(30 * kDegree), 1 + 3 * std::sin(30 * kDegree)};
    const double want1[3] = {1, 1 + 3 * std::cos(200 * kDegree), 1 + 3 * std::sin(200 * kDegree)};
    // The middle parameter must fall at the middle angle, (30 + 200) / 2 = 115 degrees, which
    // holds only if the parameter is linear in the angle.
    const double want2[3] = {1, 1 + 3 * std::cos(115 * kDegree), 1 + 3 * std::sin(115 * kDegree)};
    ExpectNear3(a, want0, kTol, "arc start");
    ExpectNear3(b, want1, kTol, "arc end");
    ExpectNear3(m, want2, kTol, "arc middle");
    EXPECT_EQ(arc->IsClosed(), 0);
  }
  EXPECT_EQ(arcs, 1);
  // The ellipse of radii 4 and 1.5 about (-1, 0, 2) from 0 to 270 degrees.
  ASSERT_EQ(byType[102].size(), 1u);
  {
    auto ellipse = curve(102, byType[102][0]);
    double a[3], b[3], D1[3];
    ASSERT_EQ(ellipse->Eval(ellipse->GetStartParameter(), a, D1, nullptr), 1);
    ASSERT_EQ(ellipse->Eval(ellipse->GetEndParameter(), b, nullptr, nullptr), 1);
    // At 0 degrees x is -1 + 4 = 3; at 270 degrees only the second radius counts, giving y = -1.5.
    const double want0[3] = {3, 0, 2}, want1[3] = {-1, -1.5, 2};
    ExpectNear3(a, want0, kTol, "ellipse start");
    ExpectNear3(b, want1, kTol, "ellipse end");
    double N1[3];
    ASSERT_EQ(ellipse->EvalNumericDerivatives(1.0, nullptr, N1, nullptr), 1);
    // D1 still holds the derivative at the start, so it is evaluated again at the parameter used
    // for the numeric one.
    ellipse->Eval(1.0, a, D1, nullptr);
    ExpectNear3(N1, D1, 1e-6, "ellipse D1");
  }
  // The B-splines: the written poles, knots and weights, evaluated as the
  // geometry library evaluates them.
  ASSERT_EQ(byType[130].size(), Splines().size());
  int matched = 0;
  for (int i : byType[130]) {
    std::unique_ptr<CC5BSplineCurve> b(static_cast<CC5BSplineCurve*>(part->CreateCurve(130, i, nullptr)));
    double* poles = nullptr;
    // The poles arrive as a flat x, y, z array that the caller must free, so entries 3 and 4 are x
    // and y of the second pole.
    const int n = b->GetControlPoints(&poles);
    const Spline* w = nullptr;
    for (const Spline& s : Splines())
      if (n == static_cast<int>(s.poles.size()) && poles[3] == s.poles[1].x && poles[4] == s.poles[1].y) w = &s;
    ASSERT_NE(w, nullptr);
    ++matched;
    for (std::size_t k = 0; k < w->poles.size(); ++k) {
      // Exact equality is intended: the coordinates must come back as the same doubles, with no
      // rounding on the way.
      EXPECT_EQ(poles[3 * k], w->poles[k].x);
      EXPECT_EQ(poles[3 * k + 1], w->poles[k].y);
      EXPECT_EQ(poles[3 * k + 2], w->poles[k].z);
    }
    std::free(poles);
    // The full knot vector: each written knot repeated by its multiplicity
    // (control points = knot count - degree - 1).
    std::vector<double> full;
    // For the cubic this gives 0, 0, 0, 0, 0.3, 1, 1, 1, 1: nine knots, and 9 - 3 - 1 = 5 poles.
    for (std::size_t k = 0; k < w->knots.size(); ++k) full.insert(full.end(), w->mults[k], w->knots[k]);
    EXPECT_EQ(static_cast<int>(full.size()) - w->degree - 1, static_cast<int>(w->poles.size()));
    double* knots = nullptr;
    const int knotCount = b->GetKnots(&knots);
    EXPECT_EQ(knotCount, static_cast<int>(full.size()));
    // The loop is bounded by both lengths because a failed count check above does not stop the
    // test.
    for (int k = 0; k < knotCount && k < static_cast<int>(full.size()); ++k) EXPECT_EQ(knots[k], full[k]);
    std::free(knots);
    // A non-rational curve must report 0 weights; the pointer then need not be set, and freeing
    // null does nothing.
    double* weights = nullptr;
    EXPECT_EQ(b->GetWeights(&weights), static_cast<int>(w->weights.size()));
    for (std::size_t k = 0; k < w->weights.size(); ++k) EXPECT_EQ(weights[k], w->weights[k]);
    std::free(weights);
    EXPECT_EQ(b->IsRational(), w->weights.empty() ? 0 : 1);
    EXPECT_EQ(b->GetDegree(), w->degree);
    double t0 = 0, t1 = 0;
    EXPECT_EQ(b->GetParameterRange(&t0, &t1), 1);
    EXPECT_EQ(t0, w->knots.front());
    EXPECT_EQ(t1, w->knots.back());
    EXPECT_EQ(b->GetSegmentCount(), static_cast<int>(w->knots.size()) - 1);
    // Eleven even samples; on the cubic k = 3 lands on the inner knot 0.3. The two evaluators
    // signal success differently, 1 for the entity and 0 for the library, and their results must
    // match exactly.
    for (int k = 0; k <= 10; ++k) {
      const double t = t0 + (t1 - t0) * k / 10.0;
      double P[3], D1[3], D2[3], Q[3], E1[3], E2[3];
      ASSERT_EQ(b->Eval(t, P, D1, D2), 1);
      ASSERT_EQ(CgmEvalBSplineCurve(i, t, Q, E1, E2, c), 0);
      for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(P[j], Q[j]);
        EXPECT_EQ(D1[j], E1[j]);
        EXPECT_EQ(D2[j], E2[j]);
      }
    }
    // End knots repeated degree + 1 times make the curve start at its first pole and finish at its
    // last.
    double a[3];
    b->Eval(t0, a, nullptr, nullptr);
    const double first[3] = {w->poles.front().x, w->poles.front().y, w->poles.front().z};
    ExpectNear3(a, first, kTol, "first pole");
    b->Eval(t1, a, nullptr, nullptr);
    const double last[3] = {w->poles.back().x, w->poles.back().y, w->poles.back().z};
    ExpectNear3(a, last, kTol, "last pole");
    // A point on the curve projects back to its parameter.
    double on[3], t = 0;
    // The parameter 0.4 lies inside both splines' range of 0 to 1 and is not a knot of either.
    b->Eval(0.4, on, nullptr, nullptr);
    EXPECT_EQ(b->ProjectPoint(on, &t, 1e-7), 1);
    EXPECT_NEAR(t, 0.4, 1e-6);
  }
  EXPECT_EQ(matched, static_cast<int>(Splines().size()));
}

}  // namespace

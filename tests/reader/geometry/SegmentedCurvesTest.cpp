// Polynomial curves over their knots (three knots are two segments; the middle
// knot starts segment 2; past the end, the last segment), their parameter
// range, and what polynomial and B-spline curves answer for a record of
// another type.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "reader/geometry/CC5SegmentedCurves.h"
#include "reader/geomlib/GeomHermite.h"
#include "tests/reader/geometry/EntityTable.h"

using test::Bytes;
using test::geom::Out;
using test::geometry::EntityTable;

namespace {

// A level-21 cubic record through the knots, values and slopes 0.
Bytes Record(const std::vector<double>& knots) {
  // The knot count is written twice, as 32 bits near the start and as 16 bits after the per-knot
  // integers; both come from the same vector, so they agree with the doubles written.
  Out o;
  o.U32(3).U32(0).U32(0).U32(static_cast<std::uint32_t>(knots.size())).U32(0);
  for (double t : knots) o.F64(t);
  // The first and last knot take 4 and an inner one 1: the knots 1, 3, 7 give 4, 1, 4.
  for (std::size_t k = 0; k < knots.size(); ++k) o.U32(k == 0 || k + 1 == knots.size() ? 4 : 1);
  o.U16(static_cast<std::uint32_t>(knots.size()));
  for (int a = 0; a < 6; ++a) {
    for (std::size_t k = 0; k < knots.size(); ++k) o.F64(0.0);
  }
  o.U16(0).F64(knots.front()).F64(knots.back());
  return o.b;
}

TEST(SegmentedCurves, PolynomialSegments) {
  EntityTable e;
  const int r = e.t.Add(120, Record({1.0, 3.0, 7.0}));
  // Asserted so that a record the decoder rejects stops the test here rather than showing up as
  // wrong curve answers.
  ASSERT_EQ(CgmDecodePolynomialCurve(r, &e.t.c), 0);
  std::unique_ptr<CC5Curve> c(static_cast<CC5Curve*>(e.Part().CreateCurve(120, r, nullptr)));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetType(), 120);
  EXPECT_EQ(c->GetSegmentCount(), 2);
  const struct {
    double t;
    int segment;
    double local;
  } cases[] = {{1.0, 1, 0.0}, {2.0, 1, 1.0}, {3.0, 2, 0.0}, {5.5, 2, 2.5}, {7.0, 2, 4.0}, {9.0, 2, 6.0}};
  // The local value is t minus the knot that starts the segment: 5.5 gives 5.5 - 3 = 2.5 in
  // segment 2, and 9 gives 9 - 3 = 6, so it is not cut off at the segment's length of 4.
  for (const auto& k : cases) {
    double local = -1;
    EXPECT_EQ(c->LocateSegment(k.t, &local), k.segment) << k.t;
    EXPECT_DOUBLE_EQ(local, k.local) << k.t;
  }
  EXPECT_DOUBLE_EQ(c->GetParameterFromSegment(0.5, 2), 3.5);
  // Valid segment numbers are 1 and 2 here; 0 answers the first knot and 3 the last.
  EXPECT_DOUBLE_EQ(c->GetParameterFromSegment(0.0, 0), 1.0);
  EXPECT_DOUBLE_EQ(c->GetParameterFromSegment(0.0, 3), 7.0);
  double t0 = 0, t1 = 0;
  EXPECT_EQ(c->GetParameterRange(&t0, &t1), 1);
  EXPECT_EQ(t0, 1.0);
  EXPECT_EQ(t1, 7.0);
  EXPECT_EQ(c->GetStartParameter(), 1.0);
  EXPECT_EQ(c->GetEndParameter(), 7.0);
  double P[3] = {5, 5, 5}, D1[3], D2[3];
  EXPECT_EQ(c->Eval(2.0, P, D1, D2), 1);
  EXPECT_EQ(P[0], 0.0);
  EXPECT_EQ(static_cast<CC5PolynomialCurve*>(c.get())->GetDegree(), 3);
  double coefficients[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_EQ(static_cast<CC5PolynomialCurve*>(c.get())->GetXCoefficients(1, coefficients), 1);
  EXPECT_EQ(coefficients[0], 0.0);
  EXPECT_EQ(static_cast<CC5PolynomialCurve*>(c.get())->GetXCoefficients(5, coefficients), 0);
}

TEST(SegmentedCurves, RecordOfAnotherType) {
  EntityTable e;
  const int plane = e.AddBare(200);
  for (int type : {120, 130}) {
    // Creation succeeds even though the record is a plane; the mismatch shows only in what the
    // curve answers.
    std::unique_ptr<CC5Curve> c(static_cast<CC5Curve*>(e.Part().CreateCurve(type, plane, nullptr)));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetStartParameter(), -1e38) << type;
    EXPECT_EQ(c->GetEndParameter(), -1e38) << type;
    EXPECT_EQ(c->GetSegmentCount(), 0) << type;
    // LocateSegment leaves its output alone when it finds no segment, unlike Eval below, which
    // sets the point to 0.
    double local = 4;
    EXPECT_EQ(c->LocateSegment(0.5, &local), 0) << type;
    EXPECT_EQ(local, 4.0);
    EXPECT_EQ(c->ApplyIndexOffset(3), 0) << type;
    EXPECT_EQ(c->GetParameterFromSegment(0.5, 1), 0.0) << type;
    double P[3] = {5, 5, 5};
    EXPECT_EQ(c->Eval(0.5, P, nullptr, nullptr), 0) << type;
    EXPECT_EQ(P[0], 0.0);
  }
  std::unique_ptr<CC5BSplineCurve> b(static_cast<CC5BSplineCurve*>(e.Part().CreateCurve(130, plane, nullptr)));
  // A non-null preset that is never dereferenced: it shows that GetKnots itself stores null when
  // it answers 0.
  double* knots = reinterpret_cast<double*>(1);
  EXPECT_EQ(b->GetKnots(&knots), 0);
  EXPECT_EQ(knots, nullptr);
  EXPECT_EQ(b->GetDegree(), 0);
  EXPECT_EQ(b->IsRational(), 0);
}

}  // namespace

// B-spline curve records (130 in space, 170 in (u, v)) built byte by byte at
// every stream level: decoding, the expanded knots and poles, the segment,
// copy, evaluation and box queries, and the records that must be refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/geomlib/GeomBSplineCurve.h"
#include "reader/geomlib/GeomRecords.h"
#include "tests/reader/file/CgmRecordFixtures.h"

using test::Bytes;
using test::cgm::Ctx;
using test::cgm::Out;

namespace {

// Stored type codes from level 22 on.
int Code(int type, int level) {
  if (level < 22) return type;
  return type == 130 ? 22 : 33;
}

// A curve as the writer of a record would give it.
struct Curve {
  int degree = 3;
  std::vector<double> knots = {0.0, 0.5, 1.0};
  std::vector<std::int32_t> mults = {4, 1, 4};
  std::vector<double> poles;    // dimension doubles each
  std::vector<double> weights;  // empty: plain
  std::int32_t offset = 0;
  bool storeOffset = true;      // write the index offset (a flag byte says so from 23 on)
  bool uniform = false;         // the multiplicities are the uniform ones and are not written
  std::uint16_t g[2] = {3, 4};
  double e[4] = {0.25, 0.5, 2.0, 0.75};
  int gByte = 0;                // level 25 and on, type 170: the flags of absent values
  bool closingByte = true;      // type 130: the last flag byte
};

using test::cgm::Int;
// A 16-bit value by the width of the level: a compact short (the three-byte
// form) at 22 and from 24 on, two bytes otherwise.
Out& Short(Out& o, int level, std::uint16_t v) {
  if (level == 22 || level >= 24) return o.U8(0x08).U16(v);
  return o.U16(v);
}

void Head(Out& o, const Curve& k, int level) {
  Int(o, level, k.degree);
  if (level == 22) o.Compact(11).Compact(12);
  if (level < 22) o.U32(11).U32(12);
  Int(o, level, static_cast<std::int32_t>(k.knots.size()));
  if (level >= 25) {
    o.U8((k.storeOffset ? 0 : 4) | (k.uniform ? 8 : 0));
  } else if (level >= 23) {
    o.U8(k.storeOffset ? 0 : 1);
  }
  if (k.storeOffset || level <= 22) Int(o, level, k.offset);
  for (double t : k.knots) o.F64(t);
  if (level == 23 || level == 24) o.U8(k.uniform ? 1 : 0);
  if (!k.uniform || level < 23) {
    for (std::int32_t m : k.mults) Int(o, level, m);
  }
}

Bytes Body130(const Curve& k, int level) {
  Out o;
  Head(o, k, level);
  Short(o, level, k.weights.empty() ? 0 : 1);
  for (double p : k.poles) o.F64(p);
  for (double w : k.weights) o.F64(w);
  Short(o, level, k.g[0]);
  Short(o, level, k.g[1]);
  for (double e : k.e) o.F64(e);
  if (k.closingByte) o.U8(0x5A);
  return o.b;
}

Bytes Body170(const Curve& k, int level) {
  Out o;
  const bool rational = !k.weights.empty();
  if (level >= 25) {
    const int g = k.gByte | (rational ? 1 : 0);
    o.U8(g);
    if ((g & 2) == 0) Short(o, level, k.g[0]);
    if ((g & 4) == 0) Short(o, level, k.g[1]);
    if ((g & 8) == 0) o.F64(k.e[0]);
    if ((g & 128) == 0) o.F64(k.e[1]);
    if ((g & 16) == 0) o.F64(k.e[2]).F64(k.e[3]);
  } else {
    Short(o, level, rational ? 1 : 0);
  }
  Head(o, k, level);
  for (double p : k.poles) o.F64(p);
  for (double w : k.weights) o.F64(w);
  if (level < 25) {
    Short(o, level, k.g[0]);
    Short(o, level, k.g[1]);
    for (double e : k.e) o.F64(e);
  }
  return o.b;
}

// One record of the type with the body, parsed and linked.
int LoadOne(Ctx& x, int type, const Bytes& body, int level) {
  test::cgm::Stream s;
  s.level = level;
  test::cgm::Record r;
  r.code = Code(type, level);
  // The space curve has no references; the plane curve names its support
  // surface (tag 99, of no record here).
  r.tag = 100;
  Out refs;
  if (level <= 22) refs.U8(0x80);
  if (type == 170) {
    if (level <= 22) refs.Masked(99);
    else refs.Compact(1);
  }
  r.payload = refs.b;
  r.payload.insert(r.payload.end(), body.begin(), body.end());
  r.wideSize = level >= 22 && r.payload.size() > 0xFF;
  s.records.push_back(r);
  const int parsed = x.Parse(test::cgm::Build(s));
  return parsed != 0 ? parsed : V5FileLinkCgmRecords(&x.c);
}

// Poles of a cubic in space, five of them.
Curve Cubic() {
  Curve k;
  k.poles = {0, 0, 0, 1, 2, 0, 2, 3, 1, 3, 1, 2, 4, 0, 0};
  return k;
}

Curve PlaneCubic() {
  Curve k;
  k.poles = {0, 0, 1, 2, 2, 3, 3, 1, 4, 0};
  return k;
}

const int kLevels[] = {12, 21, 22, 23, 24, 25, 30};

}  // namespace

TEST(GeomBSplineCurveTest, SpaceCurveAtEveryLevel) {
  struct Layout {
    bool storeOffset;
    bool uniform;
    std::int32_t offset;
  };
  const Layout layouts[] = {{true, false, 7}, {false, false, 0}, {false, true, 0}, {true, true, -2}};
  for (int level : kLevels) {
    for (const Layout& l : layouts) {
      // No flag byte below 23: the offset is always stored and the multiplicities always written.
      if (level < 23 && (!l.storeOffset || l.uniform)) continue;
      Curve k = Cubic();
      k.storeOffset = l.storeOffset;
      k.uniform = l.uniform;
      k.offset = l.offset;
      Ctx x;
      ASSERT_EQ(LoadOne(x, 130, Body130(k, level), level), 0) << level;
      ASSERT_EQ(CgmDecodeRecords(&x.c), 0) << level;
      const auto* d = CgmGetBSplineCurveData(0, 130, &x.c);
      ASSERT_NE(d, nullptr) << level;
      // Multiplicities (4, 1, 4) of a cubic: K = 9, c = 5, two segments.
      EXPECT_EQ(CgmGetBSplineCurveDegree(0, &x.c), 3);
      EXPECT_EQ(CgmGetBSplineCurveKnotCount(0, &x.c), 9);
      EXPECT_EQ(d->PoleCount, 5);
      EXPECT_EQ(CgmGetBSplineCurveSegmentCount(0, &x.c), 2);
      EXPECT_EQ(CgmApplyBSplineCurveIndexOffset(0, 3, &x.c), 3 + l.offset) << level;
      EXPECT_EQ(d->Extras[0], level <= 22 ? 11 : 0);
      EXPECT_EQ(d->Values16[0], 3);
      EXPECT_EQ(d->Values16[1], 4);
      EXPECT_EQ(d->Values[2], 2.0);
      EXPECT_EQ(d->Flag, 0x5A);
      const double* knots = nullptr;
      EXPECT_EQ(CgmGetBSplineCurveKnots(0, &knots, &x.c), 9);
      std::vector<double> copy;
      EXPECT_EQ(CgmCopyBSplineCurveKnots(0, &copy, &x.c), 9);
      EXPECT_EQ(copy, (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
      EXPECT_EQ(std::vector<double>(knots, knots + 9), copy);
      EXPECT_EQ(CgmCopyBSplineCurvePoles(0, &copy, &x.c), 5);
      EXPECT_EQ(copy, k.poles);
      // A plain curve: no weights, null and 0.
      copy = {1.0};
      EXPECT_EQ(CgmCopyBSplineCurveWeights(0, &copy, &x.c), 0);
      EXPECT_TRUE(copy.empty());
      EXPECT_EQ(d->Weights(), nullptr);
      EXPECT_EQ(CgmIsBSplineCurveRational(0, &x.c), 0);
      double t = -1;
      EXPECT_EQ(CgmGetBSplineCurveStartParam(0, &t, &x.c), 0);
      EXPECT_EQ(t, 0.0);
      EXPECT_EQ(CgmGetBSplineCurveEndParam(0, &t, &x.c), 0);
      EXPECT_EQ(t, 1.0);
      // Clamped ends evaluate to the end poles.
      double P[3], D1[3], D2[3];
      ASSERT_EQ(CgmEvalBSplineCurve(0, 0.0, P, D1, D2, &x.c), 0);
      EXPECT_EQ(std::vector<double>(P, P + 3), (std::vector<double>{0, 0, 0}));
      ASSERT_EQ(CgmEvalBSplineCurve(0, 1.0, P, nullptr, nullptr, &x.c), 0);
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(P[j], k.poles[12 + j], 1e-15);
    }
  }
}

TEST(GeomBSplineCurveTest, SegmentsAndLocate) {
  Ctx x;
  Curve k = Cubic();
  ASSERT_EQ(LoadOne(x, 130, Body130(k, 24), 24), 0);
  ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
  double local = -1;
  EXPECT_EQ(CgmLocateBSplineCurveSegment(0, 0.25, &local, &x.c), 1);
  EXPECT_EQ(local, 0.25);
  EXPECT_EQ(CgmLocateBSplineCurveSegment(0, 0.5, &local, &x.c), 2);
  EXPECT_EQ(local, 0.0);
  // Past the last knot: the last segment, local from its start.
  EXPECT_EQ(CgmLocateBSplineCurveSegment(0, 2.0, &local, &x.c), 2);
  EXPECT_EQ(local, 1.5);
  EXPECT_EQ(CgmGetBSplineCurveParamFromSegment(0, 0.25, 2, &x.c), 0.75);
  EXPECT_EQ(CgmGetBSplineCurveParamFromSegment(0, 0.25, 0, &x.c), 0.0);
  EXPECT_EQ(CgmGetBSplineCurveParamFromSegment(0, 0.25, 3, &x.c), 1.0);
  // The space curve passes a t beyond the end to the evaluator unchanged.
  double P[3], Q[3];
  ASSERT_EQ(CgmEvalBSplineCurve(0, 1.0, P, nullptr, nullptr, &x.c), 0);
  ASSERT_EQ(CgmEvalBSplineCurve(0, 1.5, Q, nullptr, nullptr, &x.c), 0);
  EXPECT_NE(std::vector<double>(P, P + 3), std::vector<double>(Q, Q + 3));
}

TEST(GeomBSplineCurveTest, RationalQuarterCircle) {
  // A quarter of the unit circle: poles (1,0), (1,1), (0,1), weights 1, √2/2, 1.
  const double h = std::sqrt(0.5);
  for (int level : kLevels) {
    Curve k;
    k.degree = 2;
    k.knots = {0.0, 1.0};
    k.mults = {3, 3};
    k.poles = {1, 0, 0, 1, 1, 0, 0, 1, 0};
    k.weights = {1.0, h, 1.0};
    Ctx x;
    ASSERT_EQ(LoadOne(x, 130, Body130(k, level), level), 0);
    ASSERT_EQ(CgmDecodeRecords(&x.c), 0) << level;
    EXPECT_EQ(CgmIsBSplineCurveRational(0, &x.c), 1);
    std::vector<double> w;
    EXPECT_EQ(CgmCopyBSplineCurveWeights(0, &w, &x.c), 3);
    EXPECT_EQ(w, k.weights);
    for (double t = 0; t <= 1.0; t += 0.125) {
      double P[3], D1[3];
      ASSERT_EQ(CgmEvalBSplineCurve(0, t, P, D1, nullptr, &x.c), 0);
      EXPECT_NEAR(std::hypot(P[0], P[1]), 1.0, 1e-12) << t;
      EXPECT_NEAR(P[0] * D1[0] + P[1] * D1[1], 0.0, 1e-12) << t;
    }
  }
}

TEST(GeomBSplineCurveTest, PlaneCurveAtEveryLevel) {
  for (int level : kLevels) {
    Curve k = PlaneCubic();
    k.offset = 2;
    Ctx x;
    ASSERT_EQ(LoadOne(x, 170, Body170(k, level), level), 0);
    ASSERT_EQ(CgmDecodeRecords(&x.c), 0) << level;
    const auto* d = CgmGetBSplineCurveData(0, 170, &x.c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(CgmGetEdgeBSplineCurveDegree(0, &x.c), 3);
    EXPECT_EQ(CgmGetEdgeBSplineCurveKnotCount(0, &x.c), 9);
    EXPECT_EQ(CgmGetEdgeBSplineCurveSegmentCount(0, &x.c), 2);
    EXPECT_EQ(CgmApplyEdgeBSplineCurveIndexOffset(0, 1, &x.c), 3);
    EXPECT_EQ(d->Values16[0], 3);
    EXPECT_EQ(d->Values16[1], 4);
    EXPECT_EQ(std::vector<double>(d->Values, d->Values + 4), (std::vector<double>{0.25, 0.5, 2.0, 0.75}));
    std::vector<double> copy;
    EXPECT_EQ(CgmCopyEdgeBSplineCurvePoles(0, &copy, &x.c), 5);
    EXPECT_EQ(copy, k.poles);
    EXPECT_EQ(CgmCopyEdgeBSplineCurveWeights(0, &copy, &x.c), 0);
    double P[2], D1[2], D2[2], Q[2];
    ASSERT_EQ(CgmEvalEdgeBSplineCurve(0, 1.0, P, D1, D2, &x.c), 0);
    EXPECT_NEAR(P[0], 4.0, 1e-15);
    EXPECT_NEAR(P[1], 0.0, 1e-15);
    // Beyond the end the plane curve is clamped to its last knot.
    ASSERT_EQ(CgmEvalEdgeBSplineCurve(0, 3.0, Q, nullptr, nullptr, &x.c), 0);
    EXPECT_EQ(Q[0], P[0]);
    EXPECT_EQ(Q[1], P[1]);
    ASSERT_EQ(CgmEvalEdgeBSplineCurve(0, -3.0, Q, nullptr, nullptr, &x.c), 0);
    EXPECT_EQ(Q[0], 0.0);
    EXPECT_EQ(Q[1], 0.0);
    double t = 0;
    EXPECT_EQ(CgmGetEdgeBSplineCurveEndParam(0, &t, &x.c), 0);
    EXPECT_EQ(t, 1.0);
  }
}

TEST(GeomBSplineCurveTest, FlagByteDefaults) {
  // G = 0x9F: rational, and g1 = g2 = 1, e0 = e1 = 0, e2 = 1, e3 = 0 with nothing read.
  Curve k = PlaneCubic();
  k.weights = {1, 2, 1, 2, 1};
  k.gByte = 0x9F;
  Ctx x;
  const Bytes body = Body170(k, 25);
  ASSERT_EQ(LoadOne(x, 170, body, 25), 0);
  ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
  const auto* d = CgmGetBSplineCurveData(0, 170, &x.c);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(CgmIsEdgeBSplineCurveRational(0, &x.c), 1);
  EXPECT_EQ(d->Values16[0], 1);
  EXPECT_EQ(d->Values16[1], 1);
  EXPECT_EQ(std::vector<double>(d->Values, d->Values + 4), (std::vector<double>{0, 0, 1.0, 0}));
  std::vector<double> w;
  EXPECT_EQ(CgmCopyEdgeBSplineCurveWeights(0, &w, &x.c), 5);
  EXPECT_EQ(w, k.weights);
  // Each bit alone skips its field.
  const struct {
    int g;
    std::uint16_t g1, g2;
    double e[4];
  } singles[] = {{2, 1, 4, {0.25, 0.5, 2.0, 0.75}},
                 {4, 3, 1, {0.25, 0.5, 2.0, 0.75}},
                 {8, 3, 4, {0, 0.5, 2.0, 0.75}},
                 {16, 3, 4, {0.25, 0.5, 1.0, 0}},
                 {128, 3, 4, {0.25, 0, 2.0, 0.75}}};
  for (const auto& s : singles) {
    Curve one = PlaneCubic();
    one.gByte = s.g;
    Ctx y;
    ASSERT_EQ(LoadOne(y, 170, Body170(one, 26), 26), 0);
    ASSERT_EQ(CgmDecodeRecords(&y.c), 0) << s.g;
    const auto* e = CgmGetBSplineCurveData(0, 170, &y.c);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Rational, 0);
    EXPECT_EQ(e->Values16[0], s.g1) << s.g;
    EXPECT_EQ(e->Values16[1], s.g2) << s.g;
    EXPECT_EQ(std::vector<double>(e->Values, e->Values + 4), std::vector<double>(s.e, s.e + 4)) << s.g;
  }
}

TEST(GeomBSplineCurveTest, DegreeTwoUniformAndClosingByte) {
  // Degree 2 uniform: multiplicities 3, 0, 3; the interior 0 adds no knot.
  Curve k;
  k.degree = 2;
  k.knots = {0.0, 0.5, 1.0};
  k.mults = {3, 0, 3};
  k.uniform = true;
  k.storeOffset = false;
  k.poles = {0, 0, 0, 1, 1, 0, 2, 0, 0};
  k.closingByte = false;
  Ctx x;
  ASSERT_EQ(LoadOne(x, 130, Body130(k, 25), 25), 0);
  ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
  const auto* d = CgmGetBSplineCurveData(0, 130, &x.c);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(std::vector<std::int32_t>(d->Multiplicities(), d->Multiplicities() + 3),
            (std::vector<std::int32_t>{3, 0, 3}));
  EXPECT_EQ(CgmGetBSplineCurveKnotCount(0, &x.c), 6);
  EXPECT_EQ(d->PoleCount, 3);
  EXPECT_EQ(d->Flag, 0);  // no closing byte: kept 0
  double P[3];
  ASSERT_EQ(CgmEvalBSplineCurve(0, 0.5, P, nullptr, nullptr, &x.c), 0);
  EXPECT_NEAR(P[0], 1.0, 1e-15);
  EXPECT_NEAR(P[1], 0.5, 1e-15);
}

TEST(GeomBSplineCurveTest, RefusedRecordsAndTruncations) {
  struct Bad {
    const char* what;
    int degree;
    std::vector<double> knots;
    std::vector<std::int32_t> mults;
    bool uniform;
    int poles;
  };
  const Bad bads[] = {
      {"degree 0", 0, {0, 1}, {1, 1}, false, 1},
      {"degree 29", 29, {0, 1}, {30, 30}, false, 30},
      {"degree 1 uniform, interior -1", 1, {0, 0.5, 1}, {2, -1, 2}, true, 2},
      {"negative multiplicity", 3, {0, 0.5, 1}, {4, -1, 4}, false, 4},
      {"too few poles", 3, {0, 1}, {2, 2}, false, 0},
      {"one knot", 3, {0}, {8}, false, 4},
      {"no non-empty span", 3, {0, 0}, {4, 4}, false, 4},
      {"more poles than the payload", 3, {0, 1}, {400, 400}, false, 2},
  };
  for (const Bad& b : bads) {
    for (int type : {130, 170}) {
      Curve k;
      k.degree = b.degree;
      k.knots = b.knots;
      k.mults = b.mults;
      k.uniform = b.uniform;
      k.storeOffset = !b.uniform;
      k.poles.assign(static_cast<std::size_t>(b.poles) * (type == 130 ? 3 : 2), 1.0);
      Ctx x;
      ASSERT_EQ(LoadOne(x, type, type == 130 ? Body130(k, 25) : Body170(k, 25), 25), 0);
      EXPECT_EQ(CgmDecodeRecords(&x.c), -1) << b.what << " " << type;
      EXPECT_EQ(x.At(0).Data, nullptr) << b.what;
    }
  }
  // A huge knot count is refused before anything is allocated.
  for (int level : {21, 25}) {
    Out o;
    Int(o, level, 3);
    if (level < 22) o.U32(0).U32(0);
    Int(o, level, 0x7FFFFFFF);
    if (level >= 25) o.U8(4);
    else Int(o, level, 0);
    o.F64(0).F64(1);
    Ctx x;
    ASSERT_EQ(LoadOne(x, 130, o.b, level), 0);
    EXPECT_EQ(CgmDecodeRecords(&x.c), -1);
  }
  // Every cut of a good record is refused and leaves no structure; the
  // space curve's closing byte alone may be missing.
  for (int level : kLevels) {
    for (int type : {130, 170}) {
      Curve k = type == 130 ? Cubic() : PlaneCubic();
      k.weights = {1, 2, 1, 2, 1};
      const Bytes body = type == 130 ? Body130(k, level) : Body170(k, level);
      for (std::size_t cut = 0; cut < body.size(); ++cut) {
        Ctx x;
        ASSERT_EQ(LoadOne(x, type, body, level), 0);
        test::cgm::Truncate(x.c.Records[0], cut);
        const int expected = type == 130 && cut + 1 == body.size() ? 0 : -1;
        EXPECT_EQ(CgmDecodeRecords(&x.c), expected) << type << " level " << level << " cut " << cut;
        if (expected != 0) {
          EXPECT_EQ(x.At(0).Data, nullptr);
        }
      }
    }
  }
}

TEST(GeomBSplineCurveTest, WrongTypeAndMissingStructure) {
  Ctx x;
  ASSERT_EQ(LoadOne(x, 170, Body170(PlaneCubic(), 22), 22), 0);
  // Not decoded yet: the structure is missing.
  double t = 5, P[3] = {9, 9, 9};
  EXPECT_EQ(CgmGetEdgeBSplineCurveDegree(0, &x.c), kCgmInvalid);
  EXPECT_EQ(CgmEvalEdgeBSplineCurve(0, 0.5, P, nullptr, nullptr, &x.c), kCgmInvalid);
  ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
  // Queries of the space curve on a plane curve.
  EXPECT_EQ(CgmGetBSplineCurveDegree(0, &x.c), 0);
  EXPECT_EQ(CgmGetBSplineCurveSegmentCount(0, &x.c), 0);
  EXPECT_EQ(CgmGetBSplineCurveStartParam(0, &t, &x.c), 0);
  EXPECT_EQ(t, 5);
  EXPECT_EQ(CgmGetBSplineCurveParamFromSegment(0, 0.1, 1, &x.c), 0.0);
  EXPECT_EQ(CgmLocateBSplineCurveSegment(0, 0.1, nullptr, &x.c), 0);
  EXPECT_EQ(CgmApplyBSplineCurveIndexOffset(0, 4, &x.c), 0);
  EXPECT_EQ(CgmGetBSplineCurveKnotCount(0, &x.c), 0);
  std::vector<double> copy;
  EXPECT_EQ(CgmCopyBSplineCurvePoles(0, &copy, &x.c), 0);
  EXPECT_EQ(CgmIsBSplineCurveRational(0, &x.c), 0);
  EXPECT_EQ(CgmEvalBSplineCurve(0, 0.5, P, nullptr, nullptr, &x.c), kCgmInvalid);
  EXPECT_EQ(P[0], 9);
  // And the other way round: the plane curve's start on a missing record is -1.
  EXPECT_EQ(CgmGetEdgeBSplineCurveStartParam(3, &t, &x.c), -1);
  EXPECT_EQ(CgmGetEdgeBSplineCurveBox(3, 0, 1, nullptr, nullptr, nullptr, nullptr, &x.c), -1);
  EXPECT_EQ(CgmGetEdgeBSplineCurveSegmentPolynomial(0, 3, &copy, &copy, &copy, &x.c), kCgmInvalid);
}

TEST(GeomBSplineCurveTest, SegmentPolynomialsAndBox) {
  for (bool rational : {false, true}) {
    Curve k = PlaneCubic();
    if (rational) k.weights = {1, 0.5, 2, 0.75, 1};
    Ctx x;
    ASSERT_EQ(LoadOne(x, 170, Body170(k, 24), 24), 0);
    ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
    // Each segment's polynomials give the evaluated points.
    for (int i = 1; i <= 2; ++i) {
      std::vector<double> u, v, w = {7};
      ASSERT_EQ(CgmGetEdgeBSplineCurveSegmentPolynomial(0, i, &u, &v, &w, &x.c), 4);
      EXPECT_EQ(w.size(), rational ? 4u : 0u);
      for (double s = 0; s <= 0.5; s += 0.125) {
        double P[2];
        ASSERT_EQ(CgmEvalEdgeBSplineCurve(0, 0.5 * (i - 1) + s, P, nullptr, nullptr, &x.c), 0);
        double pu = 0, pv = 0, pw = 0;
        for (int j = 3; j >= 0; --j) {
          pu = pu * s + u[j];
          pv = pv * s + v[j];
          pw = pw * s + (rational ? w[j] : 0.0);
        }
        if (rational) {
          pu /= pw;
          pv /= pw;
        }
        EXPECT_NEAR(pu, P[0], 1e-12);
        EXPECT_NEAR(pv, P[1], 1e-12);
      }
    }
    // The box over [0.1, 0.9] holds every sampled point and touches the extremes.
    double box[4];
    ASSERT_EQ(CgmGetEdgeBSplineCurveBox(0, 0.1, 0.9, &box[0], &box[1], &box[2], &box[3], &x.c), 0);
    double seen[4] = {1e9, -1e9, 1e9, -1e9};
    for (int n = 0; n <= 8000; ++n) {
      double P[2];
      ASSERT_EQ(CgmEvalEdgeBSplineCurve(0, 0.1 + 0.8 * n / 8000.0, P, nullptr, nullptr, &x.c), 0);
      EXPECT_GE(P[0], box[0] - 1e-12);
      EXPECT_LE(P[0], box[1] + 1e-12);
      EXPECT_GE(P[1], box[2] - 1e-12);
      EXPECT_LE(P[1], box[3] + 1e-12);
      seen[0] = std::min(seen[0], P[0]);
      seen[1] = std::max(seen[1], P[0]);
      seen[2] = std::min(seen[2], P[1]);
      seen[3] = std::max(seen[3], P[1]);
    }
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(box[j], seen[j], 1e-6) << j << " rational " << rational;
  }
}

TEST(GeomBSplineCurveTest, DispatchRows) {
  EXPECT_EQ(CgmFindDispatchRow(130)->Decode, &CgmDecodeBSplineCurve);
  EXPECT_EQ(CgmFindDispatchRow(170)->Decode, &CgmDecodeEdgeBSplineCurve);
}

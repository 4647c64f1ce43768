// The segment objects of composite curve members: each kind's curve object
// per release, the curve-domain links and the B-spline segment's rational flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "catv5/K7RTypes.h"
#include "entities/wire/CompositeCurve3D.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

using test::RecordBytes;

class CompositeSegmentTest : public test::BRepTest {
protected:
  bool Contains(const test::Bytes& written, const test::Bytes& part) {
    return std::search(written.begin(), written.end(), part.begin(), part.end()) != written.end();
  }
};

TEST_F(CompositeSegmentTest, CircleAndEllipseCurveObjectsPerRelease) {
  // Circle r 2 over 30-120 degrees: s = 1.0471975511965976, e = 4.1887902047863905,
  // centred value -3.6651914291880923. Ellipse a 4, b 3 (sqrt(a^2 + b^2) = 5) over
  // 0-90 degrees: s = 0, e = 7.853981633974483, centred value -11.780972450961723.
  const double s = 1.0471975511965976;
  const double e = 4.1887902047863905;
  const double ee = 7.853981633974483;
  for (int r : {0, 6, 7, 10, 11, 12, 16, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    auto* curve = new CCompositeCurve3D();
    // The plane's origin is far from the centre: the centre argument is written.
    const K7RPlane plane{{100, 100, 100}, {1, 0, 0}, {0, 1, 0}};
    ASSERT_EQ(curve->AddCircleData({1, 2, 3}, plane, 2.0, 30.0, 120.0), 0);
    ASSERT_EQ(curve->AddEllipseData({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4.0, 3.0, 0.0, 90.0), 0);
    ASSERT_GT(curve->CreateEntity(nullptr, false), 0);
    const test::Bytes written = Flush();

    RecordBytes circle;
    if (r <= 10) circle.U8(0x80);
    circle.F64(1).F64(2).F64(3).F64(1).F64(0).F64(0).F64(0).F64(1).F64(0).F64(2.0).F64(s).F64(e).F64(1.0);
    if (r >= 10) circle.F64(-3.6651914291880923);
    RecordBytes circleObject = test::RecordHeader(r, 101, 15, static_cast<std::uint32_t>(circle.bytes().size()),
                                                  116, test::LastTemplateTag(r));
    circleObject.Append(circle);
    EXPECT_TRUE(Contains(written, circleObject));

    // The ellipse segment writes its fifteenth value only from index 10.
    RecordBytes ellipse;
    if (r <= 10) ellipse.U8(0x80);
    ellipse.F64(0).F64(0).F64(0).F64(1).F64(0).F64(0).F64(0).F64(1).F64(0).F64(4.0).F64(3.0).F64(0.0).F64(ee).F64(1.0);
    if (r >= 10) ellipse.F64(-11.780972450961723);
    RecordBytes ellipseObject = test::RecordHeader(r, 102, 16, static_cast<std::uint32_t>(ellipse.bytes().size()),
                                                   120, 119);
    ellipseObject.Append(ellipse);
    EXPECT_TRUE(Contains(written, ellipseObject));
  }
}

TEST_F(CompositeSegmentTest, EllipseDomainAtTwelveLinksByTheFixedOne) {
  ASSERT_NE(NewPart(12), nullptr);
  auto* curve = new CCompositeCurve3D();
  ASSERT_EQ(curve->AddLineData({0, 0, 0}, {1, 0, 0}), 0);
  ASSERT_EQ(curve->AddEllipseData({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4.0, 3.0, 0.0, 90.0), 0);
  ASSERT_GT(curve->CreateEntity(nullptr, false), 0);
  const test::Bytes written = Flush();
  RecordBytes domain;
  domain.U8(0x81).Fixed(1).U8(0x0F).F64(0.0).F64(7.853981633974483);
  RecordBytes object = test::RecordHeader(12, 192, 36, static_cast<std::uint32_t>(domain.bytes().size()), 121, 120);
  object.Append(domain);
  EXPECT_TRUE(Contains(written, object));
}

TEST_F(CompositeSegmentTest, RationalSplineSegmentWritesItsFlagAndWeights) {
  const double knots[] = {0.0, 1.0};
  const int mult[] = {3, 3};
  const K7RVector poles[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  const double weights[] = {1.0, 0.5, 1.0};
  for (int r : {7, 13}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    auto* curve = new CCompositeCurve3D();
    ASSERT_EQ(curve->AddBSplineData(2, 2, knots, mult, 3, poles, weights), 0);
    ASSERT_EQ(curve->AddLineData({2, 0, 0}, {3, 0, 0}), 0);
    ASSERT_GT(curve->CreateEntity(nullptr, false), 0);
    const test::Bytes written = Flush();
    // From index 13 the segment writes u8 8 and the 16-bit flag (the standalone curve the byte 5).
    RecordBytes flag;
    if (r >= 13) flag.Fixed(3).Fixed(3).U8(8).U16(1);
    else flag.U32(3).U32(3).U16(1);
    RecordBytes tail;
    tail.Append(flag);
    for (const K7RVector& p : poles) tail.F64(p.x).F64(p.y).F64(p.z);
    for (double w : weights) tail.F64(w);
    EXPECT_TRUE(Contains(written, tail));
  }
}

}  // namespace

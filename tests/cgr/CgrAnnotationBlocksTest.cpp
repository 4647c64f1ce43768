// The scene-graph blocks of CGR annotations and view planes and the records of
// their 2D primitives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cgr/CgrAnnotations.h"
#include "core/text/Base64.h"
#include "tests/cgr/CgrAnnotationTestSupport.h"

namespace {

using test::AnnotatedCgr;

// The colour part of a record for red 1, green 2, blue 3.
constexpr const char* kColour = "001C04FFFF030201";

std::string Record(const K7RCGRGraphicPrimitive& p, int release, int& size) {
  std::string hex;
  size = AppendGraphicPrimitiveRecord(p, hex, release);
  return hex;
}

float* Points(std::initializer_list<float> values) {
  auto* points = static_cast<float*>(std::malloc(values.size() * sizeof(float)));
  std::size_t i = 0;
  for (float v : values) points[i++] = v;
  return points;
}

TEST(CgrAnnotationBlocksTest, PrimitiveRecords) {
  int size = 0;
  K7RCGR2DPolyLine line;
  line.red = 1, line.green = 2, line.blue = 3;
  line.lineType = 2;
  line.pointCount = 2;
  line.points = Points({0.0f, 0.0f, 1.0f, 0.0f});
  const std::string lineHex = std::string("81000000000000FF0200000002") + "00000000000000000000803F00000000";
  EXPECT_EQ(Record(line, 7, size), lineHex + kColour);
  EXPECT_EQ(size, 37);
  EXPECT_EQ(Record(line, 8, size), lineHex + "00" + kColour);  // one more zero byte from release index 8
  EXPECT_EQ(size, 37);

  K7RCGR2DRectangle rect;
  rect.red = 1, rect.green = 2, rect.blue = 3;
  rect.bottomLeftX = 1.0f;
  rect.topRightX = 2.0f;
  rect.topRightY = 0.5f;
  EXPECT_EQ(Record(rect, 5, size), std::string("8400000000000000") + "000000400000003F" + "0000803F00000000" + kColour);
  EXPECT_EQ(size, 32);

  K7RCGR2DPolygon polygon;
  polygon.red = 1, polygon.green = 2, polygon.blue = 3;
  polygon.pointCount = 1;
  polygon.points = Points({1.0f, 2.0f});
  EXPECT_EQ(Record(polygon, 5, size), std::string("8300000000000000FF01000000") + "0000803F00000040" + kColour);
  EXPECT_EQ(size, 28);  // the counted size is one byte short of the 29 written

  // From release index 9 a zero count before the points and a zero kind byte after them.
  EXPECT_EQ(Record(polygon, 8, size), std::string("8300000000000000FF01000000") + "0000803F00000040" + kColour);
  EXPECT_EQ(Record(polygon, 9, size),
            std::string("830000000000000000FF01000000") + "0000803F00000040" + "00" + kColour);
  EXPECT_EQ(Record(polygon, 18, size),
            std::string("830000000000000000FF01000000") + "0000803F00000040" + "00" + kColour);

  K7RCGR2DArcCircle circle;
  circle.red = 1, circle.green = 2, circle.blue = 3;
  // Centre 0, 0, radius 1, angles 0 and 2pi (as float), cos 0 = 1, sin 0 = 0.
  EXPECT_EQ(Record(circle, 5, size), std::string("79000000000000") + "0000000000000000" + "0000000000000000" +
                                         "000000000000F03F" + "0000000000000000" + "00000060FB211940" + "0000" +
                                         "000000000000F03F" + "0000000000000000" + kColour);
  EXPECT_EQ(size, 73);

  K7RCGR2DArcEllipse ellipse;
  EXPECT_EQ(Record(ellipse, 5, size).size(), 2u * 89);
  EXPECT_EQ(size, 89);

  K7RCGRArrowSymbol arrow;
  arrow.red = 1, arrow.green = 2, arrow.blue = 3;
  arrow.pointX = 1.0f;
  arrow.symbolType = 3;
  // Size 2.0 and angle 22.5 by default.
  EXPECT_EQ(Record(arrow, 5, size), std::string("8800000000000001") + "0000803F00000000" + "00000040" + "03" + kColour);
  EXPECT_EQ(size, 0);
  arrow.symbolType = 30;
  arrow.directionY = 1.0f;
  EXPECT_EQ(Record(arrow, 5, size), std::string("8700000000000001") + "0000803F00000000" + "00000040" + "1E" +
                                        "000000000000803F" + "0000B441" + kColour);

  // A primitive whose kind names another class is left out.
  K7RCGR2DRectangle wrong;
  wrong.kind = 0;
  EXPECT_EQ(Record(wrong, 5, size), "");
  EXPECT_EQ(size, 0);
}

TEST(CgrAnnotationBlocksTest, GeometricTextRecord) {
  int size = 0;
  K7RCGR2DGeometricText bare;
  const struct {
    int release;
    std::size_t bytes;
  } sizes[] = {{4, 242}, {5, 242}, {6, 243}, {7, 244}, {18, 244}};
  for (const auto& c : sizes) {
    const std::string hex = Record(bare, c.release, size);
    EXPECT_EQ(size, 242);  // 231 + 9 for "Monos.pfb" + 2 for one space
    EXPECT_EQ(hex.size(), 2 * c.bytes) << c.release;
    EXPECT_EQ(hex.substr(0, 44), "69FF090000004D6F6E6F732E706662FF010000002000") << c.release;
  }
  std::unique_ptr<K7RCGR2DGeometricText> named(AnnotatedCgr::Text("Ab", "F"));
  const std::string hex = Record(*named, 5, size);
  EXPECT_EQ(size, 231 + 1 + 4);
  EXPECT_EQ(hex.substr(0, 32), "69FF0100000046FF0200000041006200");
  // A text in one of the nine symbol fonts has no closing block of 28 bytes:
  // the record ends with the last float (0) and the colour.
  for (const char* font : {"SYM1.font", "SYM2.font", "SYM3.font", "SYM4.font", "SSS1.font", "SSS2.font", "SSS3.font",
                           "SSS4.font", "SYM2_Italic.font"}) {
    std::unique_ptr<K7RCGR2DGeometricText> symbol(AnnotatedCgr::Text("Ab", font));
    const int fontLength = static_cast<int>(std::strlen(font));
    for (int release : {4, 7, 18}) {
      const std::string record = Record(*symbol, release, size);
      const int bytes = 231 + fontLength + 4 - 28 + (release >= 6 ? 1 : 0) + (release >= 7 ? 1 : 0);
      EXPECT_EQ(record.size(), 2u * static_cast<std::size_t>(bytes)) << font << release;
      EXPECT_EQ(size, 231 + fontLength + 4 - 28) << font;
      EXPECT_EQ(record.substr(record.size() - 32), std::string("DB0FC93F00000000") + "001C04FFFFFFFFFF") << font;
    }
  }
  // Names compare exactly: another case keeps the block.
  std::unique_ptr<K7RCGR2DGeometricText> plain(AnnotatedCgr::Text("Ab", "sym1.font"));
  const std::string plainRecord = Record(*plain, 5, size);
  EXPECT_EQ(size, 231 + 9 + 4);
  EXPECT_EQ(plainRecord.substr(plainRecord.size() - 48, 32), "8C253F3D00000000000000008C253F3D");
  // A text outside the Basic Multilingual Plane cannot be written: one space.
  std::unique_ptr<K7RCGR2DGeometricText> emoji(AnnotatedCgr::Text("\xF0\x9F\x98\x80"));
  EXPECT_EQ(Record(*emoji, 5, size).substr(0, 44), "69FF090000004D6F6E6F732E706662FF010000002000");
  EXPECT_EQ(size, 242);
}

TEST(CgrAnnotationBlocksTest, AnnotationBlockSizes) {
  // An annotation with no primitives, frame shapes or leaders: 500 node bytes at
  // release index 4, 3 more for the origin and 3 more at the end from 5.
  const struct {
    int release;
    std::size_t bytes;
  } cases[] = {{4, 1 + 500}, {5, 1 + 506}, {6, 1 + 506}};
  for (const auto& c : cases) {
    AnnotatedCgr cgr(c.release);
    cgr.Add(1, 1, 1);
    cgr.AddPlane(1);
    CCGRAnnotMainDataStream4Block block;
    ASSERT_EQ(block.BuildContent(cgr.document, 0), 0);
    EXPECT_EQ(block.m_content.size(), 2 * c.bytes) << c.release;
    EXPECT_EQ(block.m_content.substr(0, 22), "016200000404FDFF000000") << c.release;
    // Child count 0 right after the identity matrix.
    EXPECT_NE(block.m_content.find("0000803FFF0000000000"), std::string::npos);
  }
  // From release index 7: the head, one annotation, 0xFF and the zero fill, in Base64.
  AnnotatedCgr cgr(7);
  cgr.Add(3, 1, 1);
  CCGRAnnotMainDataStream4Block block;
  ASSERT_EQ(block.BuildContent(cgr.document, 3), 0);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(catv5::text::Base64Decode(block.m_content, bytes));
  // 18 head bytes, 503 node bytes and 0xFF: 522, a multiple of 3 without zero fill.
  ASSERT_EQ(bytes.size(), 522u);
  EXPECT_EQ(bytes.back(), 0xFF);
}

TEST(CgrAnnotationBlocksTest, GroupSizesFollowTheBytesWritten) {
  AnnotatedCgr cgr(4);
  auto* rect = new K7RCGR2DRectangle();
  auto* polygon = new K7RCGR2DPolygon();
  polygon->pointCount = 1;
  polygon->points = Points({0.0f, 0.0f});
  cgr.Add(1, 1, 1, {rect});
  cgr.Add(2, 1, 1, {polygon});
  CCGRAnnotMainDataStream4Block block;
  ASSERT_EQ(block.BuildContent(cgr.document, 0), 0);
  // Rectangle group: 41 + 32 = 73, complemented 0xFFFFFFB6; polygon group: 41 + 29 written = 70.
  EXPECT_NE(block.m_content.find("71FFB6FFFFFF00000404FDFF0000000200000000BF"), std::string::npos);
  EXPECT_NE(block.m_content.find("71FFB9FFFFFF00000404FDFF0000000200000000BF"), std::string::npos);
  EXPECT_EQ(block.m_content.substr(0, 2), "02");
}

TEST(CgrAnnotationBlocksTest, LeadersAndFrames) {
  AnnotatedCgr cgr(8);
  K7RCGRAnnotation& a = cgr.Add(1, 1, 1);
  a.leaderCount = 1;
  a.leaders = new K7RCGRLeader[1];
  a.leaders[0].line.pointCount = 2;
  a.leaders[0].line.points = Points({0.0f, 0.0f, 1.0f, 1.0f});
  a.frame.shapeCount = 1;
  a.frame.shapes = static_cast<K7RCGRGraphicPrimitive**>(std::malloc(sizeof(void*)));
  a.frame.shapes[0] = new K7RCGR2DRectangle();
  CCGRAnnotMainDataStream4Block block;
  ASSERT_EQ(block.BuildContent(cgr.document, 1), 0);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(catv5::text::Base64Decode(block.m_content, bytes));
  std::string hex;
  for (std::uint8_t b : bytes) {
    static const char* digits = "0123456789ABCDEF";
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  // One child (the frame group) and the frame group's size 41 + 32.
  EXPECT_NE(hex.find("FF0100000000" "71FFB6FFFFFF00000404FDFF0000000100000000C01CAE72"), std::string::npos);
  // The leader: -(8 x 2 + 88) = -104, two points, the extra zero byte of release index 8.
  EXPECT_NE(hex.find("71FF98FFFFFF00000404FDFF0000000300" "8B4121C1A7BA91416EB146C1885898BF00000000" "02"
                     "81000000000000" "0200" "00000000000000000000803F0000803F" "00" "001C04FFFFFFFFFF"
                     "8800000000000001"),
            std::string::npos);
}

TEST(CgrAnnotationBlocksTest, ViewPlaneBlock) {
  const struct {
    unsigned char frame;
    unsigned char axes;
    std::size_t bytes;
  } cases[] = {{0, 0, 1 + 372}, {1, 0, 1 + 372 + 88}, {0, 1, 1 + 372 + 267 + 39}, {1, 1, 1 + 372 + 355}};
  for (const auto& c : cases) {
    AnnotatedCgr cgr(4);
    K7RCGRViewPlane& v = cgr.AddPlane(1);
    v.viewFrameFlag = c.frame;
    v.axisLinesFlag = c.axes;
    CCGRAnnotMainDataStream5Block block;
    ASSERT_EQ(block.BuildContent(cgr.document, 0), 0);
    EXPECT_EQ(block.m_content.size(), 2 * c.bytes) << int(c.frame) << int(c.axes);
    // Axes without a frame: an empty frame group (39 bytes) keeps child 0.
    const std::string children = std::string("FF0") + char('0' + (c.frame | c.axes) + 2 * c.axes) + "00000000";
    EXPECT_NE(block.m_content.find("F041000000000000F04100000000" "00" + children), std::string::npos);
    // The second node's one child is the third axis: no child without axes.
    const std::string secondChildren = std::string("FF0") + char('0' + c.axes) + "00000000";
    EXPECT_NE(block.m_content.find("0000000000002041000000000000000000000000" "00" + secondChildren), std::string::npos);
  }
  AnnotatedCgr cgr(10);
  cgr.AddPlane(4);
  CCGRAnnotMainDataStream5Block block;
  ASSERT_EQ(block.BuildContent(cgr.document, 4), 0);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(catv5::text::Base64Decode(block.m_content, bytes));
  EXPECT_EQ(bytes.size() % 3, 0u);
  EXPECT_EQ(block.m_content.substr(0, 16), "VjVTY2VuZUdyYXBo");  // "V5SceneGraph"
  // Below release index 4 nothing is built.
  AnnotatedCgr old(3);
  old.AddPlane(1);
  EXPECT_EQ(block.BuildContent(old.document, 1), 0);
  EXPECT_TRUE(block.m_content.empty());
}

std::string HexOf(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (std::uint8_t b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

// The view plane block's hex: as built below release index 7, decoded from
// Base64 from 7 on.
std::string ViewBlockHex(AnnotatedCgr& cgr, int key) {
  CCGRAnnotMainDataStream5Block block;
  EXPECT_EQ(block.BuildContent(cgr.document, key), 0);
  if (cgr.document.m_cgrReleaseIndex < 7) return block.m_content;
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(catv5::text::Base64Decode(block.m_content, bytes));
  return HexOf(bytes);
}

// The view frame is a group of one polygon through the frame rectangle's four
// corners (bottom left, bottom right, top right, top left), 86 bytes after
// "71FF" as the group size says; from release index 9 the polygon has the zero
// count and kind byte of the polygon records. Axes: the polyline with its zero
// byte from release index 8, then an arrow record (0x87) with the direction
// and angle only for symbol types 14 to 17 and 30 to 32.
TEST(CgrAnnotationBlocksTest, ViewFrameAndAxes) {
  const std::string corners = std::string("0000803F00000040") + "0000404000000040" + "0000404000008040" +
                              "0000803F00008040";  // (1, 2), (3, 2), (3, 4), (1, 4)
  const std::string groupHead = std::string("00000404FDFF0000000200") + "000000BF0000003F000000BF0000003F00000000" + "01";
  for (int r = 4; r <= 18; ++r) {
    SCOPED_TRACE(r);
    AnnotatedCgr cgr(r);
    K7RCGRViewPlane& v = cgr.AddPlane(1);
    v.frameRectangle.bottomLeftX = 1;
    v.frameRectangle.bottomLeftY = 2;
    v.frameRectangle.topRightX = 3;
    v.frameRectangle.topRightY = 4;
    const int symbols[3] = {3, 14, 32};
    for (int axis = 0; axis < 3; ++axis) {
      v.axisLines[axis].pointCount = 1;
      v.axisLines[axis].points = Points({0.5f, 1.0f});
      v.axisLines[axis].lineType = 1;
      v.arrows[axis].pointX = 1.0f;
      v.arrows[axis].directionY = 1.0f;
      v.arrows[axis].symbolType = symbols[axis];
    }
    const std::string hex = ViewBlockHex(cgr, 1);
    const std::string frame = r < 9 ? "71FFA9FFFFFF" + groupHead + "83000000000000" + "00" + "04" + corners
                                    : "71FFA7FFFFFF" + groupHead + "83000000000000" + "0000" + "04" + corners + "00";
    EXPECT_NE(hex.find("FF0300000000" + frame + "00040CFBFF000000" "00" "71FF90FFFFFF"), std::string::npos);
    EXPECT_EQ(hex.find("84000000000000"), std::string::npos);
    const std::string line = std::string("81000000000000") + "FF01000000" + "01" + "0000003F0000803F" +
                             (r >= 8 ? "00" : "") + "002404F5FF000000";
    const std::string arrowHead = std::string("8700000000000001") + "0000803F00000000" + "00000040";
    const std::string direction = std::string("000000000000803F") + "0000B441";
    const std::string axisEnd = "002404F5FF00000000";
    EXPECT_NE(hex.find(line + arrowHead + "03" + axisEnd), std::string::npos);
    EXPECT_NE(hex.find(line + arrowHead + "0E" + direction + axisEnd), std::string::npos);
    EXPECT_NE(hex.find(line + arrowHead + "20" + direction + axisEnd), std::string::npos);
    // Without the frame: three children, the first an empty frame group of
    // 4 + 33 bytes after "71FF" (~37 = DAFFFFFF), no primitive in it.
    v.viewFrameFlag = 0;
    const std::string axesOnly = ViewBlockHex(cgr, 1);
    EXPECT_NE(axesOnly.find("FF0300000000" "71FFDAFFFFFF" + groupHead.substr(0, groupHead.size() - 2) + "00" "00" +
                            "71FF90FFFFFF"),
              std::string::npos);
    EXPECT_EQ(axesOnly.find("83000000000000"), std::string::npos);
  }
}

}  // namespace

// Scene-graph blocks of CGR annotations and annotation view planes, and the
// records of their 2D primitives. Built as hex text; from release index 7 each
// block is one annotation's or view plane's, turned into Base64 for the XML.
#include <bit>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "catv5/K7RTessellation.h"
#include "cgr/CgrAnnotations.h"
#include "cgr/CgrContainers.h"
#include "core/containers/HexBuilder.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "core/session/TraceLog.h"
#include "core/text/Base64.h"
#include "core/platform/PathHelpers.h"

namespace {

// The head of a block embedded in the XML: "V5SceneGraph", 0x01, 0xFF.
constexpr const char* kEmbeddedHead = "56355363656E65477261706801FF";
constexpr const char* kOneFloat = "0000803F";
constexpr const char* kHalfPi = "DB0FC93F";

void F(HexBuilder& h, float value) { h.U32(std::bit_cast<std::uint32_t>(value)); }
void D(HexBuilder& h, double value) { h.U64(std::bit_cast<std::uint64_t>(value)); }
// Always 0xFF and the 32-bit value.
void CountFF32(HexBuilder& h, std::uint32_t value) { h.U8(0xFF).U32(value); }
// One byte below 255, else 0xFF and the 32-bit value.
void Count8Or32(HexBuilder& h, std::uint32_t value) {
  if (value < 255) h.U8(value);
  else CountFF32(h, value);
}
std::uint32_t NonNegative(int value) { return value > 0 ? static_cast<std::uint32_t>(value) : 0; }

void Sphere(HexBuilder& h, const K7RBoundingSphere& s) {
  F(h, s.radius);
  h.Zeros(4);
  F(h, s.centerX);
  F(h, s.centerY);
  F(h, s.centerZ);
}

// Rows 1 to 3 with a zero fourth value, then row 4 with 1.0.
void Matrix(HexBuilder& h, const float* m) {
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) F(h, m[row * 4 + col]);
    h.Zeros(4);
  }
  for (int col = 0; col < 3; ++col) F(h, m[12 + col]);
  h.Hex(kOneFloat);
}

void Identity(HexBuilder& h) {
  h.U8(0x01);
  for (int i = 0; i < 16; ++i) F(h, i % 5 == 0 ? 1.0f : 0.0f);
}

void Colour(HexBuilder& h, const K7RCGRGraphicPrimitive& p) {
  h.Hex("001C04FF").U8(0xFF).U8(NonNegative(p.blue)).U8(NonNegative(p.green)).U8(NonNegative(p.red));
}

// Row 4 of a view plane's first matrix (its origin); zeros for a missing plane.
void Origin(HexBuilder& h, const K7RCGRViewPlane* plane, int release) {
  for (int col = 0; col < 3; ++col) F(h, plane != nullptr ? plane->firstTransformation[12 + col] : 0.0f);
  if (release >= 5) h.Zeros(3);
}

// Point count written for a point array: 0 when the array is missing.
std::uint32_t PointCount(int count, const float* points) { return points != nullptr ? NonNegative(count) : 0; }

void Points(HexBuilder& h, std::uint32_t count, const float* points) {
  for (std::uint32_t i = 0; i < 2 * count; ++i) F(h, points[i]);
}

bool LongArrow(int symbolType) {
  switch (symbolType) {
    case 14: case 15: case 16: case 17: case 30: case 31:
      return true;
    default:
      return false;
  }
}

// Symbol types whose arrow record (0x87) goes on with the direction and the
// angle; for the others the record ends at the symbol byte.
bool ArrowRecordHasDirection(int symbolType) { return LongArrow(symbolType) || symbolType == 32; }

void ArrowTail(HexBuilder& h, const K7RCGRArrowSymbol& a) {
  F(h, a.directionX);
  F(h, a.directionY);
  F(h, a.angle);
}

// An arrow symbol without its colour: the long form for the symbols with a
// direction, else the short form.
void Arrow(HexBuilder& h, const K7RCGRArrowSymbol& a, bool longForm) {
  h.U8(longForm ? 0x87 : 0x88).Hex("00000000000001");
  F(h, a.pointX);
  F(h, a.pointY);
  F(h, a.size);
  h.U8(static_cast<std::uint32_t>(a.symbolType));
  if (longForm) ArrowTail(h, a);
}

// Texts in these fonts have no closing block of 28 bytes.
bool SymbolFont(const char* name) {
  static constexpr std::string_view kFonts[] = {"SYM1.font", "SYM2.font", "SYM3.font", "SYM4.font", "SSS1.font",
                                                "SSS2.font", "SSS3.font", "SSS4.font", "SYM2_Italic.font"};
  if (name == nullptr) return false;
  for (std::string_view font : kFonts)
    if (font == name) return true;
  return false;
}

void GeometricText(HexBuilder& h, const K7RCGR2DGeometricText& t, int release, int& fontLength, int& units) {
  h.U8(0x69);
  if (t.fontName != nullptr) {
    const std::string_view font(t.fontName);
    fontLength = static_cast<int>(font.size());
    CountFF32(h, static_cast<std::uint32_t>(font.size()));
    h.Text(font);
  } else {
    fontLength = 9;
    h.Hex("FF09000000").Text("Monos.pfb");
  }
  char16_t* wide = nullptr;
  const int count = t.text != nullptr ? catv5::reader::V5FileUtf8ToUtf16(t.text, &wide) : -1;
  if (count >= 0 && wide != nullptr) {
    units = count;
    CountFF32(h, static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) h.U16(wide[i]);
  } else {
    // No text, or one outside the Basic Multilingual Plane or ill-formed: one space.
    if (t.text != nullptr) TraceLine("CGR annotation text not convertible, written as one space\n");
    units = 1;
    h.Hex("FF010000002000");
  }
  catv5::reader::FreeConverted(wide);
  h.Hex("0000").Hex("00000000");
  F(h, t.furtherValues[1]);
  F(h, t.characterHeight);
  h.Hex("A941A53B").Hex("0000").Hex("A941A53B0000000000000000A941A53B").Hex("00000000").Hex("0000").Hex("0000");
  F(h, t.positionX);
  F(h, t.positionY);
  F(h, t.furtherValues[0]);
  F(h, t.furtherValues[2]);
  h.Hex(kHalfPi).Hex("A941A53B").Hex("A941A53B").Hex("0300");
  if (release >= 6) h.U8(0);
  if (release >= 7) h.U8(0);
  h.Hex("0100").Hex("D6F329B4A7BA914118A085BF14BF674000000000");
  for (float v : t.frame) F(h, v);
  F(h, t.frame[0]);
  F(h, t.frame[1]);
  h.Hex("18A085BF08EFA43F0000604014BF674090479540");
  F(h, t.positionX);
  F(h, t.positionY);
  F(h, t.positionX);
  F(h, t.positionY);
  h.Hex("00000000").Hex(kHalfPi);
  F(h, t.lastValue);
  if (SymbolFont(t.fontName)) return;
  h.Hex("8C253F3D8C253F3D8C253F3D").Hex("8C253F3D00000000000000008C253F3D");
}

// One record; its counted size, or -1 when the primitive's kind and class disagree.
int PrimitiveRecord(const K7RCGRGraphicPrimitive& p, HexBuilder& h, int release) {
  switch (p.kind) {
    case 0: {
      const auto* line = dynamic_cast<const K7RCGR2DPolyLine*>(&p);
      if (line == nullptr) return -1;
      const std::uint32_t n = PointCount(line->pointCount, line->points);
      h.U8(0x81).Zeros(6);
      CountFF32(h, n);
      h.U8(static_cast<std::uint32_t>(line->lineType));
      Points(h, n, line->points);
      if (release >= 8) h.U8(0);
      Colour(h, p);
      return static_cast<int>(21 + 8 * n);
    }
    case 1: {
      const auto* arc = dynamic_cast<const K7RCGR2DArcCircle*>(&p);
      if (arc == nullptr) return -1;
      h.U8(0x79).Zeros(6);
      for (float v : {arc->centerX, arc->centerY, arc->radius, arc->startAngle, arc->endAngle}) D(h, v);
      h.U8(0).U8(0);
      D(h, std::cos(static_cast<double>(arc->startAngle)));
      D(h, std::sin(static_cast<double>(arc->startAngle)));
      Colour(h, p);
      return 73;
    }
    case 2: {
      const auto* arc = dynamic_cast<const K7RCGR2DArcEllipse*>(&p);
      if (arc == nullptr) return -1;
      h.U8(0x80).Zeros(6);
      for (float v : {arc->centerX, arc->centerY, arc->firstRadius, arc->secondRadius, arc->startAngle, arc->endAngle})
        D(h, v);
      h.Zeros(8).U8(0).U8(0);
      D(h, std::cos(static_cast<double>(arc->startAngle)));
      D(h, std::sin(static_cast<double>(arc->startAngle)));
      Colour(h, p);
      return 89;
    }
    case 3: {
      const auto* polygon = dynamic_cast<const K7RCGR2DPolygon*>(&p);
      if (polygon == nullptr) return -1;
      const std::uint32_t n = PointCount(polygon->pointCount, polygon->points);
      // From release index 9 a count before the points and a kind byte after
      // them announce ints that follow the points: both 0, none follow.
      h.U8(0x83).Zeros(6).U8(0);
      if (release >= 9) h.U8(0);
      CountFF32(h, n);
      Points(h, n, polygon->points);
      if (release >= 9) h.U8(0);
      Colour(h, p);
      return static_cast<int>(20 + 8 * n);
    }
    case 4: {
      const auto* rect = dynamic_cast<const K7RCGR2DRectangle*>(&p);
      if (rect == nullptr) return -1;
      h.U8(0x84).Zeros(6).U8(0);
      F(h, rect->topRightX);
      F(h, rect->topRightY);
      F(h, rect->bottomLeftX);
      F(h, rect->bottomLeftY);
      Colour(h, p);
      return 32;
    }
    case 5: {
      const auto* text = dynamic_cast<const K7RCGR2DGeometricText*>(&p);
      if (text == nullptr) return -1;
      int fontLength = 0;
      int units = 0;
      GeometricText(h, *text, release, fontLength, units);
      Colour(h, p);
      return 231 + fontLength + 2 * units - (SymbolFont(text->fontName) ? 28 : 0);
    }
    case 6: {
      const auto* arrow = dynamic_cast<const K7RCGRArrowSymbol*>(&p);
      if (arrow == nullptr) return -1;
      Arrow(h, *arrow, LongArrow(arrow->symbolType));
      Colour(h, p);
      return 0;
    }
    default:
      return -1;
  }
}

// A primitive group: "71FF", the complement of its size G, the group head, the
// member count and the records, "00". G is counted from the bytes written
// after "71FF", so it matches the group as a reader finds it.
void PrimitiveGroup(HexBuilder& h, const char* head, K7RCGRGraphicPrimitive* const* members, int count, int release) {
  HexBuilder records;
  std::uint32_t written = 0;
  for (int i = 0; i < count; ++i) {
    if (members[i] == nullptr) continue;
    HexBuilder one;
    if (PrimitiveRecord(*members[i], one, release) < 0) continue;  // kind and class disagree: left out
    records.Hex(one.Str());
    ++written;
  }
  HexBuilder body;
  body.Hex(head);
  CountFF32(body, written);
  body.Hex(records.Str()).U8(0);
  const auto size = static_cast<std::uint32_t>(4 + body.ByteCount());
  h.Hex("71FF").U32(~size).Hex(body.Str());
}

bool HasMembers(int count, K7RCGRGraphicPrimitive* const* members) { return count > 0 && members != nullptr; }

const K7RCGRViewPlane* PlaneOf(const CCatiaV5File& document, int key) {
  const auto it = document.m_cgrViewPlanes.find(key);
  return it != document.m_cgrViewPlanes.end() ? it->second.get() : nullptr;
}

void AnnotationNode(HexBuilder& h, const CCatiaV5File& document, const K7RCGRAnnotation& a, int release) {
  h.Hex("6200").Hex("00").Hex("0404FDFF000000").Hex("03").Hex("00");
  Sphere(h, a.boundingSphere);
  h.Hex("00000000FF03000000").Hex("FF02000000").Hex("0089").Hex("00000404FDFF0000000100");
  Sphere(h, a.boundingSphere);
  h.Hex("00000000FFFF000001");
  Matrix(h, a.transformation);
  h.Hex("FF01000000").Hex("00").Hex("70").Hex("00000404FDFF0000000100");
  F(h, 0.0f);
  F(h, 0.0f);
  F(h, 0.0f);
  F(h, 1000000.0f);
  h.Hex("00000000");
  Identity(h);
  const bool primitives = HasMembers(a.primitiveCount, a.primitives);
  const bool frame = HasMembers(a.frame.shapeCount, a.frame.shapes);
  CountFF32(h, (primitives ? 1u : 0u) + (frame ? 1u : 0u));
  h.U8(0);
  if (primitives)
    PrimitiveGroup(h, "00000404FDFF0000000200000000BF0000003F000000BF0000003F00000000", a.primitives,
                   a.primitiveCount, release);
  if (frame)
    PrimitiveGroup(h, "00000404FDFF0000000100000000C01CAE7241442C4CC08069DB4000000000", a.frame.shapes,
                   a.frame.shapeCount, release);
  Origin(h, PlaneOf(document, a.viewPlaneId), release);
  h.Hex("0089").Hex("00000404FDFF000000").Hex("03").Hex("00");
  Sphere(h, a.boundingSphere);
  h.Hex("00000000FFFF000001");
  Matrix(h, a.transformation);
  h.Hex("FF0100000000").Hex("7000000404FDFF000000").Hex("03").Hex("00");
  F(h, 1000000.0f);
  F(h, 0.0f);
  F(h, 0.0f);
  F(h, 0.0f);
  h.Hex("00000000");
  Identity(h);
  const std::uint32_t leaders = a.leaders != nullptr ? NonNegative(a.leaderCount) : 0;
  CountFF32(h, leaders);
  h.U8(0);
  for (std::uint32_t i = 0; i < leaders; ++i) {
    const K7RCGRLeader& leader = a.leaders[i];
    const std::uint32_t n = PointCount(leader.line.pointCount, leader.line.points);
    const bool longArrow = LongArrow(leader.arrow.symbolType);
    h.Hex("71FF").U32(static_cast<std::uint32_t>(-static_cast<std::int64_t>(8 * n + (longArrow ? 100 : 88))));
    h.Hex("00000404FDFF000000").Hex("03").Hex("00").Hex("8B4121C1A7BA91416EB146C1885898BF00000000").Hex("02");
    h.U8(0x81).Zeros(6);
    Count8Or32(h, n);
    h.U8(static_cast<std::uint32_t>(leader.line.lineType));
    Points(h, n, leader.line.points);
    if (release >= 8) h.U8(0);
    Colour(h, leader.line);
    Arrow(h, leader.arrow, longArrow);
    Colour(h, leader.line);
    h.U8(0);
  }
  h.Zeros(12);
  if (release == 5 || release == 6) h.Zeros(3);
}

// An axis: its polyline (with the polyline's extra zero byte from release
// index 8) and its arrow, always an arrow record (0x87), with the direction
// only for the symbol types that carry one.
void Axis(HexBuilder& h, const K7RCGR2DPolyLine& line, const K7RCGRArrowSymbol& arrow, int release) {
  const std::uint32_t n = PointCount(line.pointCount, line.points);
  h.Hex("71FF90FFFFFF").Hex("00002404F5FF0000000100").Hex("000000000000F04100000000000000000000000002");
  h.U8(0x81).Zeros(6);
  CountFF32(h, n);
  h.U8(static_cast<std::uint32_t>(line.lineType));
  Points(h, n, line.points);
  if (release >= 8) h.U8(0);
  h.Hex("002404F5FF000000");
  h.U8(0x87).Hex("00000000000001");
  F(h, arrow.pointX);
  F(h, arrow.pointY);
  F(h, arrow.size);
  h.U8(static_cast<std::uint32_t>(arrow.symbolType));
  if (ArrowRecordHasDirection(arrow.symbolType)) ArrowTail(h, arrow);
  h.Hex("002404F5FF00000000");
}

// The view frame: a group holding one polygon record through the frame
// rectangle's four corners, bottom left first, counter-clockwise. Below
// release index 9 the group is 86 bytes after "71FF".
void FrameGroup(HexBuilder& h, const K7RCGR2DRectangle& r, int release) {
  HexBuilder body;
  body.Hex("00000404FDFF0000000200").Hex("000000BF0000003F000000BF0000003F00000000").U8(1);
  body.U8(0x83).Zeros(6).U8(0);
  if (release >= 9) body.U8(0);  // as in the polygon records
  body.U8(4);
  for (float value : {r.bottomLeftX, r.bottomLeftY, r.topRightX, r.bottomLeftY, r.topRightX, r.topRightY,
                      r.bottomLeftX, r.topRightY})
    F(body, value);
  if (release >= 9) body.U8(0);
  body.Hex("00040CFBFF000000").U8(0);
  h.Hex("71FF").U32(~static_cast<std::uint32_t>(4 + body.ByteCount())).Hex(body.Str());
}

// A frame group without primitives: it holds the frame's place, child 0 of
// the view's first node, when the view has axes but no frame, so that the
// first two axes stand at children 1 and 2, where a reader looks for them.
void EmptyFrameGroup(HexBuilder& h) {
  HexBuilder body;
  body.Hex("00000404FDFF0000000200").Hex("000000BF0000003F000000BF0000003F00000000").U8(0);
  body.U8(0);
  h.Hex("71FF").U32(~static_cast<std::uint32_t>(4 + body.ByteCount())).Hex(body.Str());
}

void ViewPlaneNode(HexBuilder& h, const K7RCGRViewPlane& v, int release) {
  h.Hex("6200").Hex("00").Hex("0404FDFF000000").Hex("03").Hex("00");
  Sphere(h, v.boundingSphere);
  h.Hex("00000000FFFF000000").Hex("FF02000000").Hex("0089").Hex("00000404FDFF0000000300");
  Sphere(h, v.boundingSphere);
  h.Hex("00000000FFFF000001");
  Matrix(h, v.firstTransformation);
  h.Hex("FF01000000").Hex("00").Hex("70").Hex("00000404FDFF0000000300");
  h.Hex("000000000000F041000000000000F04100000000").Hex("00");
  const bool frame = v.viewFrameFlag != 0;
  const bool axes = v.axisLinesFlag != 0;
  CountFF32(h, (frame || axes ? 1u : 0u) + (axes ? 2u : 0u));
  h.U8(0);
  if (frame) {
    FrameGroup(h, v.frameRectangle, release);
  } else if (axes) {
    EmptyFrameGroup(h);
  }
  if (axes)
    for (int axis = 0; axis < 2; ++axis) Axis(h, v.axisLines[axis], v.arrows[axis], release);
  Origin(h, &v, release);
  h.Hex("0089").Hex("00000404FDFF0000000100");
  Sphere(h, v.boundingSphere);
  h.Hex("00000000FFFF000001");
  Matrix(h, v.secondTransformation);
  h.Hex("FF01000000").Hex("00").Hex("70").Hex("00000404FDFF0000000100");
  // The third axis is this node's only child; without axes the count is 0,
  // so that no child record is announced that does not follow.
  h.Hex("0000000000002041000000000000000000000000").Hex("00");
  CountFF32(h, axes ? 1u : 0u);
  h.U8(0);
  if (axes) Axis(h, v.axisLines[2], v.arrows[2], release);
  Origin(h, &v, release);
}

void EmbeddedHead(HexBuilder& h, int release) { h.Hex(kEmbeddedHead).U32(CgrReleaseStamp(release)); }

// 0xFF and zero bytes up to a multiple of 3 bytes, then the Base64 text.
std::string EmbeddedText(HexBuilder& h) {
  h.U8(0xFF);
  while (h.ByteCount() % 3 != 0) h.U8(0);
  std::vector<std::uint8_t> bytes(h.ByteCount());
  HexToBytes(h.Str(), bytes.data(), bytes.size());
  std::string text;
  catv5::text::AppendBase64(bytes.data(), bytes.size(), text);
  return text;
}

}  // namespace

int AppendGraphicPrimitiveRecord(const K7RCGRGraphicPrimitive& primitive, std::string& hex, int release) {
  HexBuilder h;
  const int size = PrimitiveRecord(primitive, h, release);
  if (size < 0) return 0;
  hex.append(h.Str());
  return size;
}

int CCGRAnnotMainDataStream4Block::BuildContent(const CCatiaV5File& document, int key) {
  m_content.clear();
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r < 4) return 0;
  HexBuilder h;
  if (r <= 6) {
    Count8Or32(h, static_cast<std::uint32_t>(document.m_cgrAnnotations.size()));
    for (const auto& [number, annotation] : document.m_cgrAnnotations)
      if (annotation) AnnotationNode(h, document, *annotation, r);
    m_content = h.Take();
    return 0;
  }
  EmbeddedHead(h, r);
  const auto it = document.m_cgrAnnotations.find(key);
  if (it != document.m_cgrAnnotations.end() && it->second) AnnotationNode(h, document, *it->second, r);
  m_content = EmbeddedText(h);
  return 0;
}

int CCGRAnnotMainDataStream5Block::BuildContent(const CCatiaV5File& document, int key) {
  m_content.clear();
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r < 4) return 0;
  HexBuilder h;
  if (r <= 6) {
    Count8Or32(h, static_cast<std::uint32_t>(document.m_cgrViewPlanes.size()));
    for (const auto& [number, plane] : document.m_cgrViewPlanes)
      if (plane) ViewPlaneNode(h, *plane, r);
    m_content = h.Take();
    return 0;
  }
  EmbeddedHead(h, r);
  const K7RCGRViewPlane* plane = PlaneOf(document, key);
  if (plane != nullptr) ViewPlaneNode(h, *plane, r);
  m_content = EmbeddedText(h);
  return 0;
}

namespace {

// Release index 4 to 6: the block of every annotation or view plane is a
// stream of its own.
template <class Block>
int BuildBlockStream(Block& block, CCatiaV5File& document, int number) {
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r < 4 || r > 6) return 0;
  if (block.BuildContent(std::as_const(document), 0) != 0) return -1;
  document.RegisterCgrStream(number, &block);
  return 0;
}

}  // namespace

int CCGRAnnotMainDataStream4Block::BuildContent(CCatiaV5File& document) {
  return BuildBlockStream(*this, document, kCgrAnnotBlock4);
}

int CCGRAnnotMainDataStream5Block::BuildContent(CCatiaV5File& document) {
  return BuildBlockStream(*this, document, kCgrAnnotBlock5);
}

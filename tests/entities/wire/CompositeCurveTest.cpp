// The composite curve entity and its segment objects: the "GSMMonoDim" feature
// named from the counter it shares with B-spline curves, the 7n + 4 (open) or
// 7n + 2 (closed) geometry objects per release, the object record, and the
// member checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "catv5/K7RTypes.h"
#include "entities/wire/BSplineCurve.h"
#include "entities/wire/CompositeCurve3D.h"
#include "part/SpecObjectRecords.h"
#include "tests/entities/brep/BRepFixture.h"

namespace {

using test::RecordBytes;

// Knots (2.0, 2.3, 3.0), multiplicities (3, 1, 3), degree 2, four poles.
const double kKnots[] = {2.0, 2.3, 3.0};
// The multiplicities add up to 7, which is degree 2 + 1 + the four poles. Changing the degree, the
// knots or the poles means changing these together, and the spans and records expected below with
// them.
const int kMult[] = {3, 1, 3};
// The first pole (3, 4, 0) is the end of the line member, so the two members touch there. The last
// pole (6, 4, 1) is away from the line's start, so the closed variant is closed by its links and
// not by its coordinates.
const K7RVector kPoles[] = {{3, 4, 0}, {4, 5, 0}, {5, 5, 1}, {6, 4, 1}};

class CompositeCurveTest : public test::BRepTest {
protected:
  // A line (0,0,0)-(3,4,0) of length 5 and the B-spline above.
  CCompositeCurve3D* MakeLineAndSpline(bool closed, const char* name = nullptr) {
    // The order of the two Add calls fixes the numbering: the line takes 116 to 119 and the spline
    // 120 to 123. After a successful creation the part can find the curve by its number and the
    // tests no longer delete it; only a refused curve is deleted here.
    auto* curve = new CCompositeCurve3D();
    EXPECT_EQ(curve->AddLineData({0, 0, 0}, {3, 4, 0}), 0);
    EXPECT_EQ(curve->AddBSplineData(2, 3, kKnots, kMult, 4, kPoles, nullptr), 0);
    const int id = curve->CreateEntity(name, closed);
    EXPECT_GT(id, 0);
    if (id <= 0) {
      delete curve;
      return nullptr;
    }
    return curve;
  }
  // Object ids count from 1 while the vector counts from 0. An id of 0 or below would index
  // outside the vector, so pass only the id of a curve that was created.
  SpecObjectEntry& Entry(int objectId) { return *part->m_partSpecObjects[static_cast<std::size_t>(objectId) - 1]; }
};

// A link at release r: compact absolute up to 10, fixed relative from 11.
void Link(RecordBytes& b, int r, int own, int target) {
  // The relative form is own minus target, so a link to a later object is negative: vertex 124 to
  // its point 125 gives -1. In the compact form target 118 is the single byte 0xF6, while 130
  // becomes 0x08 0x82. One byte after 0x08 holds targets up to 255; the highest number used here
  // is 133.
  if (r > 10) b.Fixed(own - target);
  else if (target < 128) b.U8(0x80 | target);
  else b.U8(0x08).U8(target);
}

// The parameter range of a member, as it follows the link to the curve. Up to 12 both ends are
// written; from 13 only p1 is, even for the spline, whose range starts at 2.0 and not at zero.
RecordBytes Domain(int r, double p0, double p1) {
  RecordBytes b;
  if (r == 0) b.U32(1).U16(0).F64(p0).F64(p1).F64(0.0).U32(0);
  else if (r <= 9) b.U8(0x81).U16(0).F64(p0).F64(p1).F64(0.0).U32(0);
  else if (r == 10) b.U8(0x81).U8(1).F64(p0).F64(p1).F64(0.0).U8(1);
  else if (r <= 12) b.U8(0x0F).F64(p0).F64(p1);
  else b.U8(0x0F).U8(0x85).F64(p1);
  return b;
}

// K: the byte 5, or (B-spline end point) 0x10 and the u32 span.
RecordBytes OnCurve(int r, double p, int span, bool fixedK) {
  // The callers set fixedK just for the end point of the spline, the one point with span 2. All
  // the other points lie in span 1, and their short form is the byte 5 with no span number.
  RecordBytes b;
  auto k = [&]() {
    if (fixedK) b.Fixed(span);
    else b.U8(5);
  };
  if (r == 0) b.U32(2);
  if (r >= 1 && r <= 10) b.U8(0x82);
  // From 13 the parameter and its span are written once. Earlier releases repeat the pair, which
  // is why the loop below runs twice with the same values.
  if (r >= 13) {
    b.U8(0x80).F64(p);
    k();
    return b;
  }
  for (int i = 0; i < 2; ++i) {
    b.F64(p);
    if (r == 10 || r == 12) k();
    else b.U32(span);
  }
  return b;
}

// The curve object's body for the spline. Release 11 does not lie between its neighbours: it
// writes plain words like 9 and below, whereas 10 and 12 onwards share the forms with a leading
// byte. Conditions on r therefore have to name 11 and cannot be a simple threshold.
RecordBytes SplineSegment(int r) {
  RecordBytes b;
  if (r <= 9) b.U32(2).U32(0).U32(0).U32(3).U32(0);
  else if (r == 10) b.Fixed(2).U8(1).U8(1).Fixed(3).U8(1);
  else if (r == 11) b.U32(2).U32(3).U8(4);
  else b.Fixed(2).Fixed(3).U8(4);
  for (double k : kKnots) b.F64(k);
  // Only 11 and 12 have this byte between knots and multiplicities; leaving it out would shift
  // everything after it.
  if (r == 11 || r == 12) b.U8(0);
  for (int m : kMult) {
    if (r <= 9 || r == 11) b.U32(m);
    else b.Fixed(m);
  }
  if (r == 10 || r >= 12) b.U8(8);
  b.U16(0);  // not rational
  for (const K7RVector& p : kPoles) b.F64(p.x).F64(p.y).F64(p.z);
  if (r <= 9 || r == 11) b.U16(1).U16(2);
  else b.U8(8).U16(1).U8(8).U16(2);
  // The last knot span runs from 2.3 to 3.0. Its length stays written as 3.0 - 2.3 because the
  // comparison is byte for byte: the subtraction gives a double slightly above 0.7, not the one
  // the literal 0.7 gives.
  b.F64(0.0).F64(3.0 - 2.3).F64(1.0).F64(0.0).U8(0);
  if (r == 11) b.U16(0xFFFE);
  else if (r >= 10) b.U8(7);
  return b;
}

// The objects of the line-and-spline curve made right after set-up (115 is
// passed over, last written tag 114).
test::Bytes ExpectedObjects(int r, bool closed) {
  // Up to 10 a list of links has its count in front even where the object type fixes the number,
  // as with the 0x85 of an edge. Later releases drop those counts but keep the ones of lists whose
  // length varies, such as the wire's edges.
  const bool counts = r <= 10;
  const bool shortTail = r == 10 || r >= 12;
  RecordBytes all;
  std::uint32_t last = test::LastTemplateTag(r);
  auto object = [&](int oldType, int newType, const RecordBytes& body, std::uint32_t tag, int format) {
    all.Append(test::RecordHeader(r, oldType, newType, static_cast<std::uint32_t>(body.bytes().size()), tag, last,
                                  format));
    all.Append(body);
    last = tag;
  };
  // Segments: line 116-119, B-spline 120-123.
  RecordBytes line;
  if (counts) line.U8(0x80);
  // Start point, unit direction (3, 4, 0) / 5 = (0.6, 0.8, 0), and at the end the length 5.
  line.F64(0).F64(0).F64(0).F64(0.6).F64(0.8).F64(0).F64(1.0).F64(0.0).F64(5.0);
  // Of all the objects of the curve, only this first one and the closing top object take format
  // 0x13; the others take 0x03.
  object(100, 14, line, 116, 0x13);
  const double ranges[2][2] = {{0.0, 5.0}, {2.0, 3.0}};
  for (int m = 0; m < 2; ++m) {
    // A member owns four numbers in a row: curve c, domain c + 1, start point c + 2 and end point
    // c + 3. The links below are all computed from this.
    const int c = 116 + 4 * m;
    if (m == 1) {
      RecordBytes spline;
      if (counts) spline.U8(0x80);
      spline.Append(SplineSegment(r));
      object(130, 22, spline, 120, 0x03);
    }
    RecordBytes domain;
    domain.U8(0x81);
    Link(domain, r, c + 1, c);
    domain.Append(Domain(r, ranges[m][0], ranges[m][1]));
    object(192, 36, domain, static_cast<std::uint32_t>(c + 1), 0x03);
    for (int end = 0; end < 2; ++end) {
      const int own = c + 2 + end;
      RecordBytes p;
      p.U8(0x82);
      Link(p, r, own, c + 1);
      Link(p, r, own, c);
      // An end parameter is measured from the start of its span. The line has one span, so its end
      // is 5.0; the spline ends in its second span, so it is 3.0 - 2.3, although its domain says
      // 3.0.
      const double t = end == 0 ? 0.0 : (m == 0 ? 5.0 : 3.0 - 2.3);
      p.Append(OnCurve(r, t, end == 1 && m == 1 ? 2 : 1, end == 1 && m == 1));
      object(14, 6, p, static_cast<std::uint32_t>(own), 0x03);
    }
  }
  // Vertices with their points: open 124/125, 126/127, 128/129; closed 124/125, 126/127.
  const int vertices = closed ? 2 : 3;
  // A vertex point lists the curve ends that meet in it, the start of the following member before
  // the end of the preceding one. Closing the curve joins the spline's end 123 to the line's start
  // 118, which saves a vertex and its point: 16 objects instead of 18.
  const std::vector<std::vector<int>> pointLinks =
      closed ? std::vector<std::vector<int>>{{118, 123}, {122, 119}}
             : std::vector<std::vector<int>>{{118}, {122, 119}, {123}};
  for (int j = 0; j < vertices; ++j) {
    const int v = 124 + 2 * j;
    RecordBytes vertex;
    if (counts) vertex.U8(0x81);
    Link(vertex, r, v, v + 1);
    vertex.U8(0);
    object(510, 93, vertex, static_cast<std::uint32_t>(v), 0x03);
    RecordBytes point;
    point.U8(0x80 + static_cast<int>(pointLinks[static_cast<std::size_t>(j)].size()));
    for (int target : pointLinks[static_cast<std::size_t>(j)]) Link(point, r, v + 1, target);
    object(13, 5, point, static_cast<std::uint32_t>(v + 1), 0x03);
  }
  // The edges follow the vertices, so they are 130 and 131 on the open curve and 128 and 129 on
  // the closed one.
  const int firstEdge = 124 + 2 * vertices;
  for (int m = 0; m < 2; ++m) {
    const int own = firstEdge + m;
    const int c = 116 + 4 * m;
    RecordBytes edge;
    if (counts) edge.U8(0x85);
    // Release 11 leaves out the edge's link to the domain and has four links where the others have
    // five.
    if (r != 11) Link(edge, r, own, c + 1);
    Link(edge, r, own, 124 + 2 * m);
    // The modulo closes the loop. For the second edge (1 + 1) % 2 = 0 leads back to vertex 124 on
    // a closed curve, while (1 + 1) % 3 = 2 gives the end vertex 128 on an open one.
    Link(edge, r, own, 124 + 2 * ((m + 1) % vertices));
    Link(edge, r, own, c + 2);
    Link(edge, r, own, c + 3);
    edge.U8(0x21);
    object(511, 94, edge, static_cast<std::uint32_t>(own), 0x03);
  }
  const int wireNumber = firstEdge + 2;
  RecordBytes wire;
  wire.U8(0x82);
  Link(wire, r, wireNumber, firstEdge);
  Link(wire, r, wireNumber, firstEdge + 1);
  // Two words for each edge, after the edge count is given a second time.
  wire.U8(0x82).U16(1).U16(1).U16(1).U16(1);
  if (shortTail) wire.U8(5).U8(13);
  else wire.U16(1).U16(3);
  object(502, 92, wire, static_cast<std::uint32_t>(wireNumber), 0x03);
  RecordBytes top;
  top.U8(0x81);
  Link(top, r, wireNumber + 1, wireNumber);
  if (shortTail) top.U8(5).U8(0).U16(20);
  else top.U32(1).U16(0).U8(1);
  object(500, 91, top, static_cast<std::uint32_t>(wireNumber + 1), 0x13);
  return all.bytes();
}

// The releases are picked on both sides of the changes at 1, 10, 11, 12 and 13. Each case needs a
// fresh part, since the expected bytes hold absolute numbers starting at 116.
TEST_F(CompositeCurveTest, GeometryObjectsOpenAndClosedPerRelease) {
  for (bool closed : {false, true}) {
    for (int r : {0, 6, 7, 10, 11, 12, 13, 16, 18}) {
      SCOPED_TRACE(std::string(closed ? "closed " : "open ") + std::to_string(r));
      Restart();
      ASSERT_NE(NewPart(r), nullptr);
      const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
      CCompositeCurve3D* curve = MakeLineAndSpline(closed);
      ASSERT_NE(curve, nullptr);
      const test::Bytes expected = ExpectedObjects(r, closed);
      EXPECT_EQ(Flush(), expected);
      // The record length covers all the objects of the curve together, not just the last one.
      EXPECT_EQ(curve->m_recordLength, static_cast<int>(expected.size()));
      const int count = closed ? 16 : 18;
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects + count);
      // The curve is known by its top object, the last one numbered: 133 when open, 131 when
      // closed. The next free tag is one higher.
      EXPECT_EQ(curve->m_geometryId, 115 + count);
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 116 + count);
      EXPECT_EQ(curve->FirstVertexNumber(), closed ? -1 : 124);
      EXPECT_EQ(curve->LastVertexNumber(), closed ? -1 : 128);
      EXPECT_EQ(part->FindEntity(curve->m_geometryId), curve);
    }
  }
}

TEST_F(CompositeCurveTest, ObjectRecordPerRelease) {
  for (int r : {0, 1, 2, 6, 7, 10, 11, 13, 14, 16, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    // The part already has records in both streams, so their sizes are noted first and only what
    // the curve appends is compared.
    const test::Bytes before1 = test::StreamBytes(part->m_objectStream1);
    const test::Bytes before2 = test::StreamBytes(part->m_objectStream2);
    CCompositeCurve3D* curve = MakeLineAndSpline(false);
    ASSERT_NE(curve, nullptr);
    // Set from index 2 on, with no upper bound.
    const int flag = r >= 2 ? 1 : 0;
    // The first B-rep map id after the default planes and the fixed closing records.
    const std::uint32_t s = r >= 16 ? 23 : r >= 14 ? 21 : 20;
    RecordBytes header;
    // The length counts the bytes after this field. Four node ids and 28 other bytes make 44 up to
    // release 9; at 10 the wider node count and a trailing word make 48, and from 11 four more
    // bytes make 52.
    header.U16(2).U32(s).U32(4 * 4 + 28 + (r == 10 ? 4 : 0) + (r >= 11 ? 8 : 0)).U8(0);
    header.Raw({0x3F, 0xD9, 0x63, 0x41, 0x60, 0xC0, 0x07, 0x00}).U16(4).U32(curve->m_specObjectId).U8(flag);
    if (r <= 9) header.U16(4);
    else header.U32(4);
    header.U32(s + 1).U32(s + 2).U32(s + 3).U32(s + 4).U16(0).U16(1).U16(4).U32(133);
    if (r >= 10) header.U16(0);
    if (r >= 11) header.U32(0);
    RecordBytes nodes;
    // The nodes name both edges first and then the two end vertices. The inner vertex 126 has no
    // node.
    const int objects[] = {130, 131, 124, 128};
    for (int k = 1; k <= 4; ++k) {
      // Again the bytes after the length field: 27 up to release 9, 28 with the trailing byte from
      // 10, and 29 from 14, where the flag takes two bytes.
      const int length = 22 + 5 + (r >= 10 ? 1 : 0) + (r >= 14 ? 1 : 0);
      nodes.U16(3).U32(s + static_cast<std::uint32_t>(k)).U32(length).U32(s).U16(0).U8(0).U16(5);
      nodes.U32(1).U8('0' + k);
      nodes.U16(0);
      if (r <= 13) nodes.U8(flag);
      else nodes.U16(flag);
      nodes.U16(0).U16(1).U16(4).U32(objects[k - 1]);
      if (r >= 10) nodes.U8(0);
    }
    const test::Bytes all1 = test::StreamBytes(part->m_objectStream1);
    const test::Bytes all2 = test::StreamBytes(part->m_objectStream2);
    EXPECT_EQ(test::Bytes(all1.begin() + static_cast<std::ptrdiff_t>(before1.size()), all1.end()), header.bytes());
    EXPECT_EQ(test::Bytes(all2.begin() + static_cast<std::ptrdiff_t>(before2.size()), all2.end()), nodes.bytes());
  }
}

// The spline made first uses up number 1, so the unnamed composite curve becomes "Curve.2". A name
// given by the caller is taken as it stands, with no number added.
TEST_F(CompositeCurveTest, NameSharesTheSplineCounter) {
  ASSERT_NE(NewPart(11), nullptr);
  const double knots[] = {0.0, 1.0};
  const int mult[] = {4, 4};
  const K7RVector poles[4] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
  auto* spline = new CBSpline();
  ASSERT_GT(spline->CreateEntity(3, 2, knots, mult, 4, poles, nullptr, nullptr), 0);
  CCompositeCurve3D* curve = MakeLineAndSpline(false);
  ASSERT_NE(curve, nullptr);
  const SpecObjectRecord& h = *Entry(curve->m_specObjectId).Header;
  EXPECT_EQ(h.TypeName, "GSMMonoDim");
  EXPECT_EQ(h.HeaderFlags, 1);
  EXPECT_EQ(h.Attributes[3].Name, "_AlgorithmConfiguration");
  EXPECT_EQ(h.Attributes[4].Text, "Curve.2");
  EXPECT_EQ(part->m_wireCounters[CCatV5Part::kBSplineCounter], 2);
  CCompositeCurve3D* named = MakeLineAndSpline(true, "C");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(Entry(named->m_specObjectId).Header->Attributes[4].Text, "C");
}

// Three members give 7 x 3 + 4 = 25 objects. The arc starts at the line's end (1, 0, 0) and stops
// at (2, 1, 0), but the ellipse starts at (3, 3, 0); the gap does not change the count.
TEST_F(CompositeCurveTest, ThreeMembersMakeTwentyFiveObjects) {
  ASSERT_NE(NewPart(12), nullptr);
  const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
  auto* curve = new CCompositeCurve3D();
  ASSERT_EQ(curve->AddLineData({0, 0, 0}, {1, 0, 0}), 0);
  const K7RPlane plane{{100, 100, 100}, {1, 0, 0}, {0, 1, 0}};
  ASSERT_EQ(curve->AddCircleData({1, 1, 0}, plane, 1.0, 270.0, 360.0), 0);
  ASSERT_EQ(curve->AddEllipseData({1, 3, 0}, {1, 0, 0}, {0, 1, 0}, 2.0, 1.0, 0.0, 90.0), 0);
  ASSERT_GT(curve->CreateEntity(nullptr, false), 0);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects + 25);
  const test::Bytes written = Flush();
  // The wire object (the one before the last) ends in 0x83, six words 1, then 5 and 13;
  // the top object's body is its count, its link and 5, 0, 20.
  RecordBytes tail;
  tail.U8(0x83).U16(1).U16(1).U16(1).U16(1).U16(1).U16(1).U8(5).U8(13);
  RecordBytes topBody;
  topBody.U8(0x81).Fixed(1).U8(5).U8(0).U16(20);
  const test::Bytes& t = tail.bytes();
  const test::Bytes& b = topBody.bytes();
  // Keeps the iterator arithmetic below inside the buffer if too little was written.
  ASSERT_GT(written.size(), t.size() + b.size());
  EXPECT_EQ(test::Bytes(written.end() - static_cast<std::ptrdiff_t>(b.size()), written.end()), b);
  EXPECT_NE(std::search(written.begin(), written.end(), t.begin(), t.end()), written.end());
  EXPECT_EQ(curve->EdgeNumbers().size(), 3u);
}

TEST_F(CompositeCurveTest, MemberChecksAndTooFewMembers) {
  ASSERT_NE(NewPart(11), nullptr);
  const K7RPlane plane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const double oneKnot[] = {0.0};
  const int oneMult[] = {4};
  const double knots[] = {0.0, 1.0};
  const int mult[] = {4, 4};
  const K7RVector poles[5] = {};
  CCompositeCurve3D curve;
  struct Case {
    const char* what;
    int code;
    int got;
  };
  // The calls run while the table is being filled, all on the same curve. A refused member must
  // leave nothing behind, which the member count of 0 after the loop confirms.
  const Case cases[] = {
      {"circle radius", -5022, curve.AddCircleData({0, 0, 0}, plane, 0.0005, 0, 90)},
      // 1 degree x 0.05 = 0.05 < 0.058 (degrees, not radians).
      {"circle span", -5022, curve.AddCircleData({0, 0, 0}, plane, 0.05, 0, 1)},
      {"ellipse start", -5030, curve.AddEllipseData({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1, 360, 370)},
      {"ellipse end", -5031, curve.AddEllipseData({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1, 10, 10)},
      {"ellipse radii", -5032, curve.AddEllipseData({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 2, 0, 90)},
      // Start point 0.01 from the centre x 1 degree < 0.05729.
      {"ellipse short", -5033, curve.AddEllipseData({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.01, 0.005, 0, 1)},
      {"spline degree", -5012, curve.AddBSplineData(0, 2, knots, mult, 4, poles, nullptr)},
      {"spline no knot", -5013, curve.AddBSplineData(3, 0, knots, mult, 4, poles, nullptr)},
      // A single knot has no last span to measure.
      {"spline one knot", -5013, curve.AddBSplineData(3, 1, oneKnot, oneMult, 4, poles, nullptr)},
      {"spline points", -5014, curve.AddBSplineData(3, 2, knots, mult, 0, poles, nullptr)},
      // Multiplicities adding up to more than degree + 1 + the point count.
      {"spline counts", -5020, curve.AddBSplineData(3, 2, knots, mult, 5, poles, nullptr)},
      // A line of zero length has no direction to write.
      {"line zero length", -5022, curve.AddLineData({1, 2, 3}, {1, 2, 3})},
      {"line NaN", -5022, curve.AddLineData({0, 0, 0}, {std::nan(""), 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.code);
  }
  EXPECT_EQ(curve.MemberCount(), 0u);
  ASSERT_EQ(curve.AddLineData({0, 0, 0}, {1, 0, 0}), 0);
  const std::size_t specObjects = part->m_partSpecObjects.size();
  const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
  // One member (the refused ones do not count): refused, the member released.
  EXPECT_EQ(curve.CreateEntity("X", false), CCompositeCurve3D::kErrTooFewMembers);
  EXPECT_EQ(curve.MemberCount(), 0u);
  EXPECT_EQ(part->m_partSpecObjects.size(), specObjects);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
  EXPECT_EQ(curve.AddLineData({0, 0, 0}, {1, 0, 0}), 0);
  // The refused first attempt already counts as the creation. The curve holds a single member
  // again, yet the code returned is the one for a second creation and not the one for too few
  // members.
  EXPECT_EQ(curve.CreateEntity("X", false), CCompositeCurve3D::kErrSecondCreation);
}

TEST_F(CompositeCurveTest, MembersThatDoNotTouchAreWrittenUnchanged) {
  ASSERT_NE(NewPart(13), nullptr);
  auto* curve = new CCompositeCurve3D();
  ASSERT_EQ(curve->AddLineData({0, 0, 0}, {1, 0, 0}), 0);
  ASSERT_EQ(curve->AddLineData({5, 5, 5}, {5, 6, 5}), 0);
  ASSERT_GT(curve->CreateEntity(nullptr, false), 0);
  const test::Bytes written = Flush();
  // The second line's curve object keeps its own start point.
  RecordBytes second;
  // Start (5, 5, 5), direction (0, 1, 0) and length 1: the start is not pulled to the first line's
  // end (1, 0, 0).
  second.F64(5).F64(5).F64(5).F64(0).F64(1).F64(0).F64(1.0).F64(0.0).F64(1.0);
  EXPECT_NE(std::search(written.begin(), written.end(), second.bytes().begin(), second.bytes().end()),
            written.end());
}

TEST_F(CompositeCurveTest, ManyMembersTakeTheLongCompactForms) {
  for (int r : {7, 12}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
    auto* curve = new CCompositeCurve3D();
    for (int i = 0; i < 300; ++i) ASSERT_EQ(curve->AddLineData({double(i), 0, 0}, {double(i + 1), 0, 0}), 0);
    const int id = curve->CreateEntity(nullptr, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects + 7 * 300 + 4);
    const test::Bytes written = Flush();
    // The wire payload starts with the compact 300 (0x18, 0x2C, 0x01) and 600 words 1.
    RecordBytes wire;
    // 300 is 0x012C, written low byte first after 0x18. The bytes searched for begin at the count
    // that stands directly before the words, two words for each member.
    wire.U8(0x18).U8(0x2C).U8(0x01);
    for (int i = 0; i < 600; ++i) wire.U16(1);
    if (r >= 12) wire.U8(5).U8(13);
    else wire.U16(1).U16(3);
    EXPECT_NE(std::search(written.begin(), written.end(), wire.bytes().begin(), wire.bytes().end()), written.end());
    EXPECT_EQ(module->CloseV5File(0), 1);
    part = nullptr;
  }
}

// Open and closed curves with the same name "C" go into one part, so a repeated name must not stop
// the creation or the saving. Only success is checked here, not the bytes.
TEST_F(CompositeCurveTest, PartWithCompositeCurvesSavesForEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    ASSERT_NE(MakeLineAndSpline(false, "C"), nullptr);
    ASSERT_NE(MakeLineAndSpline(true, "C"), nullptr);
    EXPECT_EQ(module->CloseV5File(0), 1);
    part = nullptr;
  }
}

}  // namespace

// Before V5R20 (release index 9 and below) the curve's scope counts its nodes
// (one per edge, and the two end vertices of an open curve) in 16 bits: a chain
// that would need more than 65,535 is refused with the face and edge limit's
// code and writes nothing; at V5R20 the count has room.
TEST_F(CompositeCurveTest, MoreNodesThanSixteenBitsCountAreRefusedBeforeR20) {
  struct Case {
    int release;
    int members;
    bool closed;
    bool refused;
  };
  // Nodes are members + 2 when open and members alone when closed. 65,534 open members need 65,536
  // and are refused, 65,533 need 65,535 and just fit; closed, the limit lies between 65,535 and
  // 65,536 members. Release 10 accepts the 65,536 nodes that release 9 refuses.
  const Case cases[] = {
      {0, 65534, false, true},  {9, 65534, false, true}, {9, 65536, true, true},
      {9, 65533, false, false}, {9, 65535, true, false}, {10, 65534, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "release " << c.release << ", " << c.members << " members");
    Restart();
    ASSERT_NE(NewPart(c.release), nullptr);
    const std::size_t specObjects = part->m_partSpecObjects.size();
    const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
    const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
    auto* curve = new CCompositeCurve3D();
    for (int i = 0; i < c.members; ++i) {
      ASSERT_EQ(curve->AddLineData({double(i), 0, 0}, {double(i + 1), 0, 1}), 0);
    }
    const int id = curve->CreateEntity("Long", c.closed);
    if (c.refused) {
      EXPECT_EQ(id, -11000);
      // Unchanged records, tags and object counts show that the limit is tested before anything is
      // numbered or added, so a refusal needs no undoing in the part.
      EXPECT_EQ(part->m_partSpecObjects.size(), specObjects);
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects);
      // A refused curve still belongs to the caller.
      delete curve;
    } else {
      EXPECT_GT(id, 0);
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects + 7 * c.members + (c.closed ? 2 : 4));
      if (id <= 0) delete curve;
    }
    part = nullptr;
  }
}

// The B-spline curve entity on a work part: its "GSMMonoDim" feature, its
// eleven geometry objects in "cgm" per release, its object record, the
// refusals in check order and the member constructor of composite curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "catv5/K7RTypes.h"
#include "entities/wire/BSplineCurve.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/journal/JournalTestSupport.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using setup_test::Rows;
using test::RecordBytes;

// Degree 2, knots (0, 0.5, 1, 3), multiplicities (3, 1, 2, 3): 6 poles.
struct Curve {
  int degree = 2;
  std::vector<double> knots = {0.0, 0.5, 1.0, 3.0};
  std::vector<int> mult = {3, 1, 2, 3};
  std::vector<K7RVector> points = {{0, 0, 0}, {1, 2, 0}, {2, 3, 1}, {3, 3, 2}, {4, 1, 2}, {5, 0, 0}};
  std::vector<double> weights;  // empty: not rational
};

class BSplineCurveTest : public test::BRepTest {
protected:
  CBSpline* Make(const Curve& c, const char* name = nullptr) {
    auto* curve = new CBSpline();
    const int id = curve->CreateEntity(c.degree, static_cast<int>(c.knots.size()), c.knots.data(), c.mult.data(),
                                       static_cast<int>(c.points.size()), c.points.data(),
                                       c.weights.empty() ? nullptr : c.weights.data(), name);
    EXPECT_GT(id, 0);
    if (id <= 0) {
      delete curve;
      return nullptr;
    }
    return curve;
  }
  SpecObjectEntry& Entry(int objectId) { return *part->m_partSpecObjects[static_cast<std::size_t>(objectId) - 1]; }
};

// The curve object's payload after its count, as the release's row lists it.
RecordBytes CurvePayload(int r, const Curve& c) {
  const bool rational = !c.weights.empty();
  const int k = static_cast<int>(c.knots.size());
  RecordBytes b;
  if (r <= 9) b.U32(c.degree).U32(0).U32(0).U32(k).U32(0);
  else if (r == 10) b.Fixed(c.degree).U8(1).U8(1).Fixed(k).U8(1);
  else if (r == 11) b.U32(c.degree).U32(k).U8(4);
  else b.Fixed(c.degree).Fixed(k).U8(4);
  for (double v : c.knots) b.F64(v);
  if (r == 11 || r == 12) b.U8(0);
  for (int m : c.mult) {
    if (r <= 9 || r == 11) b.U32(m);
    else b.Fixed(m);
  }
  if (r <= 9 || r == 11) b.U16(rational ? 1 : 0);
  else if (r >= 13) b.U8(rational ? 5 : 1);
  else b.U8(8).U16(rational ? 1 : 0);
  for (const K7RVector& p : c.points) b.F64(p.x).F64(p.y).F64(p.z);
  for (double w : c.weights) b.F64(w);
  const double endLocal = c.knots[k - 1] - c.knots[k - 2];
  if (r <= 9 || r == 11) b.U16(1).U16(k - 1);
  else b.U8(8).U16(1).U8(8).U16(k - 1);
  b.F64(0.0).F64(endLocal).F64(1.0).F64(0.0).U8(0);
  if (r == 11) b.U16(0xFFFE);
  else if (r >= 10) b.U8(7);
  return b;
}

// The eleven objects of a curve made right after set-up: N = 115 is passed
// over, O1 116, O2 117, 118 unused, O3 to O11 119 to 127 (last tag 114).
test::Bytes ExpectedObjects(int r, const Curve& c) {
  const bool counts = r <= 10;
  const bool shortTail = r == 10 || r >= 12;
  const int k = static_cast<int>(c.knots.size());
  const double endLocal = c.knots[k - 1] - c.knots[k - 2];
  auto link = [r](RecordBytes& b, int own, int target) {
    if (r <= 10) b.U8(0x80 | target);
    else b.Fixed(own - target);
  };
  RecordBytes curve;
  if (counts) curve.U8(0x80);
  curve.Append(CurvePayload(r, c));
  RecordBytes top;
  top.U8(0x81);
  link(top, 117, 119);
  if (shortTail) top.U8(5).U8(0).U16(20);
  else top.U32(1).U16(0).U8(1);
  RecordBytes wire;
  wire.U8(0x81);
  link(wire, 119, 127);
  wire.U8(0x81).U16(1).U16(1);
  if (shortTail) wire.U8(5).U8(13);
  else wire.U16(1).U16(3);
  RecordBytes domain;
  domain.U8(0x81);
  link(domain, 120, 116);
  const double t0 = c.knots.front();
  const double t1 = c.knots.back();
  if (r == 0) domain.U32(1).U16(0).F64(t0).F64(t1).F64(0.0).U32(0);
  else if (r <= 9) domain.U8(0x81).U16(0).F64(t0).F64(t1).F64(0.0).U32(0);
  else if (r == 10) domain.U8(0x81).U8(1).F64(t0).F64(t1).F64(0.0).U8(1);
  else if (r <= 12) domain.U8(0x0F).F64(t0).F64(t1);
  else domain.U8(0x0F).U8(0x85).F64(t1);
  auto onCurve = [&](int own, double p, int span, bool end) {
    RecordBytes b;
    b.U8(0x82);
    link(b, own, 120);
    link(b, own, 116);
    auto shortSpan = [&]() {
      if (end) b.Fixed(span);
      else b.U8(5);
    };
    const int times = r >= 13 ? 1 : 2;
    if (r == 0) b.U32(2);
    else if (r <= 10) b.U8(0x82);
    else if (r >= 13) b.U8(0x80);
    for (int i = 0; i < times; ++i) {
      b.F64(p);
      if (r == 10 || r >= 12) shortSpan();
      else b.U32(span);
    }
    return b;
  };
  const RecordBytes start = onCurve(121, 0.0, 1, false);
  const RecordBytes end = onCurve(122, endLocal, k - 1, true);
  auto pointObject = [&](int own, int target) {
    RecordBytes b;
    b.U8(0x81);
    link(b, own, target);
    return b;
  };
  auto vertex = [&](int own, int target) {
    RecordBytes b;
    if (counts) b.U8(0x81);
    link(b, own, target);
    b.U8(0);
    return b;
  };
  RecordBytes edge;
  if (counts) edge.U8(0x85);
  if (r != 11) link(edge, 127, 120);
  link(edge, 127, 125);
  link(edge, 127, 126);
  link(edge, 127, 121);
  link(edge, 127, 122);
  edge.U8(0x21);

  RecordBytes all;
  std::uint32_t last = test::LastTemplateTag(r);
  auto object = [&](int oldType, int newType, const test::Bytes& body, std::uint32_t tag, int format) {
    all.Append(test::RecordHeader(r, oldType, newType, static_cast<std::uint32_t>(body.size()), tag, last, format));
    all.Append(body);
    last = tag;
  };
  object(130, 22, curve, 116, 0x03);
  object(500, 91, top, 117, 0x13);
  object(502, 92, wire, 119, 0x03);
  object(192, 36, domain, 120, 0x03);
  object(14, 6, start, 121, 0x03);
  object(14, 6, end, 122, 0x03);
  object(13, 5, pointObject(123, 121), 123, 0x03);
  object(13, 5, pointObject(124, 122), 124, 0x03);
  object(510, 93, vertex(125, 123), 125, 0x03);
  object(510, 93, vertex(126, 124), 126, 0x03);
  object(511, 94, edge, 127, 0x03);
  return all.bytes();
}

TEST_F(BSplineCurveTest, GeometryObjectsPerRelease) {
  Curve rational;
  rational.weights = {1.0, 0.5, 2.0, 1.0, 0.25, 1.0};
  Curve bezier;  // degree 3, knots (0, 1), multiplicities (4, 4): 4 poles, one segment
  bezier.degree = 3;
  bezier.knots = {0.0, 1.0};
  bezier.mult = {4, 4};
  bezier.points = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
  struct Case {
    const char* what;
    const Curve* curve;
  };
  const Curve plain;
  const Case cases[] = {{"plain", &plain}, {"rational", &rational}, {"bezier", &bezier}};
  for (const Case& c : cases) {
    for (int r : {0, 6, 7, 10, 11, 12, 13, 16, 18}) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(r));
      Restart();
      ASSERT_NE(NewPart(r), nullptr);
      const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
      CBSpline* curve = Make(*c.curve);
      ASSERT_NE(curve, nullptr);
      const test::Bytes written = Flush();
      const test::Bytes expected = ExpectedObjects(r, *c.curve);
      EXPECT_EQ(written, expected);
      EXPECT_EQ(curve->m_recordLength, static_cast<int>(expected.size()));
      EXPECT_EQ(curve->m_geometryId, 117);
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 128);
      EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects + 11);
      EXPECT_EQ(curve->GetData(), nullptr);
      EXPECT_EQ(part->FindEntity(117), curve);
    }
  }
}

TEST_F(BSplineCurveTest, WorkedExampleValues) {
  // End local parameter 3 - 1 = 2.0, segments 1 to 3, domain [0, 3]; at index
  // 13 the end point carries 2.0 then 0x10 and the u32 3.
  ASSERT_NE(NewPart(13), nullptr);
  ASSERT_NE(Make(Curve()), nullptr);
  const test::Bytes written = Flush();
  RecordBytes endPoint;
  endPoint.U8(0x80).F64(2.0).Fixed(3);
  RecordBytes domain;
  domain.U8(0x0F).U8(0x85).F64(3.0);
  auto contains = [&](const test::Bytes& part) {
    return std::search(written.begin(), written.end(), part.begin(), part.end()) != written.end();
  };
  EXPECT_TRUE(contains(endPoint));
  EXPECT_TRUE(contains(domain));
}

TEST_F(BSplineCurveTest, FeaturePerRelease) {
  for (int r : {0, 6, 7, 8, 10, 11, 13, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    CBSpline* curve = Make(Curve());
    ASSERT_NE(curve, nullptr);
    // No configuration object follows the feature.
    EXPECT_EQ(part->m_partSpecObjects.size(), static_cast<std::size_t>(curve->m_specObjectId));
    SpecObjectEntry& entry = Entry(curve->m_specObjectId);
    const SpecObjectRecord& h = *entry.Header;
    EXPECT_EQ(h.TypeName, "GSMMonoDim");
    const std::string shortDescriptor =
        "2E0000001103809BE8250000584B36FA40D80008119E0700000005000904000000000C000000000000000000000400000000";
    const std::string longDescriptor =
        "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D900011468000C0000000000000"
        "000000004D940FA36";
    EXPECT_EQ(h.TypeDescriptor, r >= 13 ? longDescriptor : shortDescriptor + (r < 11 ? "88" : ""));
    EXPECT_EQ(h.HeaderFlags, 1);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(Rows(h.Attributes),
              (std::vector<std::string>{"VisuGraph|8020180000E8C01C|8001000020FE", "Activity|D76BE9D41704|FEFE",
                                        "NewActivity|D76DE9D40804|FEFE", "_AlgorithmConfiguration|8023180000E8E00A|FEFE",
                                        "MMAlias|8025180000E8C012|FE",
                                        "FromExternalSpecification|D4CAE9D41A04|FEFEFE"}));
    EXPECT_EQ(h.Attributes[4].Text, "Spline.1");
    const SpecObjectData& data = *entry.Data;
    EXPECT_TRUE(data.Attributes.empty());
    if (r < 8) EXPECT_EQ(data.ClassSlot, static_cast<std::uint32_t>(part->GetClassSlot(4)));
    else EXPECT_EQ(data.ClassSlot, 82u);
    EXPECT_EQ(data.Path.size() >= 2 && data.Path.substr(data.Path.size() - 2) == "FE", r < 7);
    std::vector<std::string> properties;
    for (const auto& p : entry.Properties) properties.push_back(p.Name.value_or("?"));
    const std::vector<std::string> late = {"FromArtToShape", "VPGlobal"};
    const std::vector<std::string> early = {"CreationDate", "Identifier", "OwnerName", "FromArtToShape", "VPGlobal"};
    EXPECT_EQ(properties, r <= 6 ? early : late);
    EXPECT_EQ(entry.Properties[entry.Properties.size() - 2].Value, "8382");
  }
}

TEST_F(BSplineCurveTest, NamesAndReferenceGeometry) {
  ASSERT_NE(NewPart(11), nullptr);
  CBSpline* a = Make(Curve());
  CBSpline* b = Make(Curve(), "S");
  CBSpline* c = Make(Curve());
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(Entry(a->m_specObjectId).Header->Attributes[4].Text, "Spline.1");
  EXPECT_EQ(Entry(b->m_specObjectId).Header->Attributes[4].Text, "S");
  EXPECT_EQ(Entry(c->m_specObjectId).Header->Attributes[4].Text, "Spline.3");
  EXPECT_EQ(part->m_wireCounters[CCatV5Part::kBSplineCounter], 3);
  const std::array<std::array<double, 6>, 3> blocks = {
      {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1.0}, {0, 0, 0, 0, -1.0, 0}}};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(a->ReferenceGeometry(i), nullptr);
    EXPECT_EQ(*a->ReferenceGeometry(i), blocks[static_cast<std::size_t>(i)]);
  }
}

TEST_F(BSplineCurveTest, ObjectRecordPerRelease) {
  for (int r : {0, 6, 7, 10, 11, 13, 14, 16, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    const test::Bytes before1 = test::StreamBytes(part->m_objectStream1);
    const test::Bytes before2 = test::StreamBytes(part->m_objectStream2);
    CBSpline* curve = Make(Curve());
    ASSERT_NE(curve, nullptr);
    const int flag = r >= 2 && r < 14 ? 1 : 0;
    // The first B-rep map id after the default planes and the fixed closing records.
    const std::uint32_t s = r >= 16 ? 23 : r >= 14 ? 21 : 20;
    RecordBytes header;
    header.U16(2).U32(s).U32(r <= 9 ? 40 : (r == 10 ? 44 : 48)).U8(0);
    header.Raw({0x42, 0xEE, 0xA2, 0x41, 0xA0, 0x4A, 0x0B, 0x00}).U16(4).U32(curve->m_specObjectId).U8(flag);
    if (r <= 9) header.U16(3);
    else header.U32(3);
    header.U32(s + 1).U32(s + 2).U32(s + 3).U16(0).U16(1).U16(4).U32(117);
    if (r >= 10) header.U16(0);
    if (r >= 11) header.U32(0);
    RecordBytes nodes;
    const int base = r <= 9 ? 22 : (r <= 13 ? 23 : 24);
    struct Node {
      int number;
      std::vector<int> text;
      int object;
    };
    const int first = static_cast<int>(s);
    const Node list[] = {{first + 1, {}, 127}, {first + 2, {1, 0, 0, 0, 0x32}, 125}, {first + 3, {1, 0, 0, 0, 0x33}, 126}};
    for (const Node& n : list) {
      // Field 7 is the text's byte count.
      const int textBytes = static_cast<int>(n.text.size());
      nodes.U16(3).U32(n.number).U32(base + textBytes).U32(s).U16(0).U8(0).U16(textBytes);
      for (int v : n.text) nodes.U8(v);
      nodes.U16(0);
      if (r <= 13) nodes.U8(flag);
      else nodes.U16(flag);
      nodes.U16(0).U16(1).U16(4).U32(n.object);
      if (r >= 10) nodes.U8(0);
    }
    const test::Bytes all1 = test::StreamBytes(part->m_objectStream1);
    const test::Bytes all2 = test::StreamBytes(part->m_objectStream2);
    EXPECT_EQ(test::Bytes(all1.begin() + static_cast<std::ptrdiff_t>(before1.size()), all1.end()), header.bytes());
    EXPECT_EQ(test::Bytes(all2.begin() + static_cast<std::ptrdiff_t>(before2.size()), all2.end()), nodes.bytes());
  }
}

TEST_F(BSplineCurveTest, RefusalsInCheckOrder) {
  ASSERT_NE(NewPart(11), nullptr);
  const double knots[] = {0.0, 1.0};
  const int mult[] = {4, 4};
  const int tooHigh[] = {5, 4};
  const K7RVector points[5] = {};
  struct Case {
    const char* what;
    int degree, knotCount;
    const double* knots;
    const int* mult;
    int pointCount;
    int expected;
  };
  const Case cases[] = {
      {"degree 0 before the other tests", 0, 0, knots, mult, 0, CBSpline::kErrDegree},
      {"no knot", 3, 0, knots, mult, 0, CBSpline::kErrKnotCount},
      // A single knot has no last span: refused before any parameter is read.
      {"one knot", 3, 1, knots, mult, 4, CBSpline::kErrKnotCount},
      {"no point", 3, 2, knots, mult, 0, CBSpline::kErrPointCount},
      {"count mismatch", 3, 2, knots, mult, 5, CBSpline::kErrMultiplicities},
      // Five poles add up, but the first multiplicity exceeds degree + 1.
      {"end multiplicity", 3, 2, knots, tooHigh, 5, CBSpline::kErrMultiplicities},
      {"null knots", 3, 2, nullptr, mult, 4, CBSpline::kErrKnotCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t objects = part->m_partSpecObjects.size();
    const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
    CBSpline curve;
    EXPECT_EQ(curve.CreateEntity(c.degree, c.knotCount, c.knots, c.mult, c.pointCount, points, nullptr, "X"),
              c.expected);
    EXPECT_EQ(part->m_partSpecObjects.size(), objects);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
    EXPECT_EQ(part->m_wireCounters[CCatV5Part::kBSplineCounter], 0);
  }
  CBSpline* made = Make(Curve());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->CreateEntity(3, 2, knots, mult, 4, points, nullptr, nullptr), CBSpline::kErrSecondCreation);
}

TEST_F(BSplineCurveTest, MemberKeepsItsDataAndIsNotRegistered) {
  ASSERT_NE(NewPart(11), nullptr);
  const Curve c;
  const double weights[6] = {1, 2, 3, 4, 5, 6};
  const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
  CBSpline member(c.degree, 4, c.knots.data(), c.mult.data(), 6, c.points.data(), weights, part);
  const BSplineData* d = member.GetData();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->poleCount, 6);
  EXPECT_EQ(d->rational, 1);
  EXPECT_EQ(d->lastSegment, 3);
  EXPECT_EQ(d->endLocal, 2.0);
  EXPECT_EQ(d->poles.size(), 18u);
  EXPECT_EQ(d->weights.size(), 6u);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
  EXPECT_EQ(part->m_wireCounters[CCatV5Part::kBSplineCounter], 0);
}

TEST_F(BSplineCurveTest, MemberJournalRecord) {
  ASSERT_NE(NewPart(11), nullptr);
  std::string journal = out.File("spline.xml");
  ASSERT_EQ(module->CreateV5LogFile(journal.data()), 0);
  const test::Bytes before = test::StreamBytes(part->m_journalStream);
  const int n = part->m_journalRecordCounter;
  const double knots[] = {0.0, 1.0};
  const int mult[] = {3, 3};
  const K7RVector poles[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  const double weights[] = {1.0, 0.5, 1.0};
  CBSpline member(2, 2, knots, mult, 3, poles, weights, part);
  const test::Bytes after = test::StreamBytes(part->m_journalStream);
  const std::string added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
  EXPECT_EQ(added, test::Record(n + 1, "CK7RCompositeCurve::CK7RBSpline3D", -1, "<EN>Default</EN>",
                                "<Deg>2</Deg><nKn>2</nKn><Kn>0.0000000000000000,1.0000000000000000</Kn>"
                                "<Mult>3,3</Mult><nCtPt>3</nCtPt>"
                                "<CtPt>0.0000000000000000,0.0000000000000000,0.0000000000000000,"
                                "1.0000000000000000,1.0000000000000000,0.0000000000000000,"
                                "2.0000000000000000,0.0000000000000000,0.0000000000000000</CtPt>"
                                "<Rat>1</Rat><Wght>1.0000000000000000,0.5000000000000000,1.0000000000000000</Wght>"));
}

TEST_F(BSplineCurveTest, PartWithCurvesSavesForEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    ASSERT_NE(Make(Curve(), "S"), nullptr);
    ASSERT_NE(Make(Curve(), "S"), nullptr);
    EXPECT_EQ(module->CloseV5File(0), 1);
    part = nullptr;
  }
}

}  // namespace

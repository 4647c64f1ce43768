// The line entity: its "GSMLine" feature, its eleven geometry objects in "cgm",
// its object record, infinite lines and the refused lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "catv5/K7RTypes.h"
#include "entities/wire/Line3D.h"
#include "part/SpecStream.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/entities/wire/SingleEdgeExpectation.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using test::RecordBytes;
using wire_test::ExpectedLine;
using wire_test::LineExpectation;

// Type descriptor expected for the first line of a part below release 13. Under release 11 the
// header test appends "88" to it; at release 11 it stands as it is.
constexpr const char* kLineShort =
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000911000000000C000000000000000000000400000000";
constexpr const char* kLineLong =
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D900013DA8000C00000000000000000000044DB3C640";

// The values sit on both sides of the steps the tests branch on: 6 and 7 for the property count,
// 10 and 11 for the record lengths, 16 and 18 for the long descriptor and the wider node flag.
// Release 0 has its own last property value.
const int kReleases[] = {0, 6, 7, 10, 11, 16, 18};

class Line3DTest : public test::BRepTest {
protected:
  // Hands back the raw pointer after a positive id, and nothing here deletes it from then on. A
  // refused line is deleted at once and null is returned, so callers assert on the result before
  // using it.
  CLine3D* Segment(const K7RVector& a, const K7RVector& b, const char* name = nullptr) {
    auto* line = new CLine3D();
    const int id = line->CreateEntity(a, b, name);
    EXPECT_GT(id, 0);
    if (id <= 0) {
      delete line;
      return nullptr;
    }
    return line;
  }
  // Object ids count from 1 and the vector from 0. An id of 0 would wrap to a huge index, so pass
  // the id of an object that has been created.
  SpecObjectEntry& Entry(int objectId) { return *part->m_partSpecObjects[static_cast<std::size_t>(objectId) - 1]; }
};

TEST_F(Line3DTest, SegmentGeometryObjectsPerRelease) {
  // (1, 2, 3) -> (4, 6, 3): direction (0.6, 0.8, 0), range [0, 5].
  const LineExpectation e = {{1, 2, 3, 0.6, 0.8, 0, 1.0, 0.0, 5.0}, 0.0, 5.0, 0x03, false};
  for (int r : kReleases) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    Flush();
    // The counters have to be read before the line is made, because creation moves them and the
    // expected bytes are built from the old values.
    const int n = part->m_geometryNumbers[CCatV5Part::kNextTag];
    const int last = part->m_geometryTag;
    const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
    CLine3D* line = Segment({1, 2, 3}, {4, 6, 3});
    ASSERT_NE(line, nullptr);
    const test::Bytes expected = ExpectedLine(r, n, last, e);
    EXPECT_EQ(Flush(), expected);
    EXPECT_EQ(line->m_recordLength, static_cast<int>(expected.size()));
    // The line is known by one of its inner objects, not by the first. With n = 115 its id would
    // be 128 and the next free tag 139: eleven objects use up 24 tags, so tags can't be derived
    // from the object count.
    EXPECT_EQ(line->m_geometryId, n + 13);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], n + 24);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects + 11);
    EXPECT_EQ(part->FindEntity(n + 13), line);
    // A line written to the part keeps no point data of its own; a member line, tested further
    // down, does.
    EXPECT_EQ(line->GetData(), nullptr);
    // The start and the unit direction stay for the annotations.
    ASSERT_NE(line->ReferenceGeometry(1), nullptr);
    EXPECT_EQ(*line->ReferenceGeometry(1), (std::array<double, 6>{1, 2, 3, 0.6, 0.8, 0}));
  }
}

TEST_F(Line3DTest, PayloadLengthsAtRelease13) {
  ASSERT_NE(NewPart(13), nullptr);
  CLine3D* line = Segment({0, 0, 0}, {1, 0, 0});
  ASSERT_NE(line, nullptr);
  (void)line;
  // O1 72 bytes, O4 16 and O11 26: the whole line is 11 headers of 12 bytes and
  // 72 + 10 + 13 + 16 + 21 + 21 + 6 + 6 + 6 + 6 + 26 bytes.
  const test::Bytes written = Flush();
  // That is 132 header bytes and 203 payload bytes, 335 together.
  EXPECT_EQ(written.size(), 11u * 12u + 72 + 10 + 13 + 16 + 21 + 21 + 6 + 6 + 6 + 6 + 26);
}

TEST_F(Line3DTest, InfiniteLinesRangeDirectionAndEdgeFormat) {
  struct Case {
    int release;
    K7R_InfiniteLineType type;
    double t0;
    double t1;
  };
  // The second vector of an infinite line is a direction, not an end point. The bound steps from
  // 1e6 at release 3 to 1e7 at release 4, and a line in one direction starts at 0. The cast value
  // 7 gets the range of both directions. The edge format 131 is 0x83, the segment's 0x03 with the
  // top bit set.
  const Case cases[] = {{3, K7R_INFINITELINE_ONEDIRECTION, 0.0, 1.0e6},
                        {4, K7R_INFINITELINE_BOTHDIRECTION, -1.0e7, 1.0e7},
                        {0, K7R_INFINITELINE_BOTHDIRECTION, -1.0e6, 1.0e6},
                        {11, K7R_INFINITELINE_ONEDIRECTION, 0.0, 1.0e7},
                        {16, static_cast<K7R_InfiniteLineType>(7), -1.0e7, 1.0e7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    Restart();
    ASSERT_NE(NewPart(c.release), nullptr);
    Flush();
    const int n = part->m_geometryNumbers[CCatV5Part::kNextTag];
    const int last = part->m_geometryTag;
    auto* line = new CLine3D();
    ASSERT_GT(line->CreateEntity(K7RVector{1, 1, 1}, K7RVector{0, 0, 2}, c.type, nullptr), 0);
    // The direction is written unnormalised.
    const LineExpectation e = {{1, 1, 1, 0, 0, 2, 1.0, c.t0, c.t1}, c.t0, c.t1, 131, false};
    EXPECT_EQ(Flush(), ExpectedLine(c.release, n, last, e));
    EXPECT_EQ(*line->ReferenceGeometry(1), (std::array<double, 6>{1, 1, 1, 0, 0, 2}));
    LineParameters p;
    EXPECT_EQ(line->GetLineParameters(p), 0);
    EXPECT_EQ(p.startParameter, c.t0);
    EXPECT_EQ(p.endParameter, c.t1);
  }
}

TEST_F(Line3DTest, ObjectRecordPerRelease) {
  for (int r : kReleases) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    // Both streams already hold records from the part's set-up, so their contents are kept here
    // and the comparison below starts at the old sizes.
    const test::Bytes before1 = test::StreamBytes(part->m_objectStream1);
    const test::Bytes before2 = test::StreamBytes(part->m_objectStream2);
    const int record = part->m_geometryNumbers[CCatV5Part::kBRepMapId];
    CLine3D* line = Segment({0, 0, 0}, {0, 3, 4});
    ASSERT_NE(line, nullptr);
    const int g = line->m_geometryId;
    const int flag = r >= 2 && r < 14 ? 1 : 0;

    RecordBytes header;
    // The length counts from the zero byte right after it: 1 + 8 + 2 + 4 + 1 + 2 + 12 + 6 + 4 =
    // 40. Release 10 widens the count of 3 by two bytes and adds a two-byte zero, giving 44;
    // release 11 adds four more, giving 48.
    header.U16(2).U32(record).U32(r <= 9 ? 40 : (r == 10 ? 44 : 48)).U8(0);
    header.Raw({0x3F, 0xD9, 0x63, 0x41, 0x60, 0xC0, 0x07, 0x00}).U16(4).U32(line->m_specObjectId).U8(flag);
    if (r <= 9) header.U16(3);
    else header.U32(3);
    header.U32(record + 1).U32(record + 2).U32(record + 3).U16(0).U16(1).U16(4).U32(g);
    if (r >= 10) header.U16(0);
    if (r >= 11) header.U32(0);

    RecordBytes nodes;
    // One extra byte is the closing zero from release 10; the second comes from the flag, which
    // grows to two bytes from release 14.
    const int extra = r <= 9 ? 0 : (r <= 13 ? 1 : 2);
    struct Node {
      int object;
      std::vector<int> text;
    };
    // Order matters: record numbers follow this list and not the geometry tags, so record + 1
    // belongs to g + 10 and record + 2 to g + 8.
    const Node list[] = {{g + 10, {}}, {g + 8, {0x01, 0, 0, 0, 0x32}}, {g + 9, {0x01, 0, 0, 0, 0x33}}};
    int number = record + 1;
    for (const Node& node : list) {
      // The length leaves out the first ten bytes, which are the kind, the number and the length
      // itself. A node with five text bytes at release 16 has 22 + 5 + 2 = 29.
      nodes.U16(3).U32(number++).U32(22 + static_cast<int>(node.text.size()) + extra).U32(record);
      nodes.U16(0).U8(0).U16(static_cast<int>(node.text.size()));
      for (int v : node.text) nodes.U8(v);
      nodes.U16(0);
      if (r <= 13) nodes.U8(flag);
      else nodes.U16(flag);
      nodes.U16(0).U16(1).U16(4).U32(node.object);
      if (r >= 10) nodes.U8(0);
    }
    const test::Bytes all1 = test::StreamBytes(part->m_objectStream1);
    const test::Bytes all2 = test::StreamBytes(part->m_objectStream2);
    EXPECT_EQ(test::Bytes(all1.begin() + static_cast<std::ptrdiff_t>(before1.size()), all1.end()), header.bytes());
    EXPECT_EQ(test::Bytes(all2.begin() + static_cast<std::ptrdiff_t>(before2.size()), all2.end()), nodes.bytes());
    // Four ids are used: one for the header and three for its nodes.
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kBRepMapId], record + 4);
  }
}

TEST_F(Line3DTest, FeatureHeaderDescriptorNamesAndConfiguration) {
  for (int r : kReleases) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    // The work part's first line goes into a new geometrical set, made just before it.
    const int objectId = static_cast<int>(part->m_partSpecObjects.size()) + 2;
    CLine3D* first = Segment({0, 0, 0}, {1, 0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_specObjectId, objectId);
    const SpecObjectRecord& h = *Entry(objectId).Header;
    EXPECT_EQ(h.TypeName, "GSMLine");
    EXPECT_EQ(h.ClassTag, "808B2A0000");
    EXPECT_EQ(h.HeaderFlags, 0xE1);
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    // The first line of a part spells its type out, which is why a fresh part is needed for each
    // release.
    EXPECT_EQ(h.TypeDescriptor, r >= 13 ? kLineLong : std::string(kLineShort) + (r < 11 ? "88" : ""));
    EXPECT_EQ(h.TypeCatalogue, 7u);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.SecondTypeName, r >= 9 ? std::optional<std::string>("GSMLine") : std::nullopt);
    EXPECT_EQ(setup_test::Rows(h.Attributes),
              (std::vector<std::string>{"Type|801C180000E8D41C|9FFE", "TypeObject|808A2A0000E8D41A|FEFE",
                                        "VisuGraph|8020180000E8C01C|8001000020FE", "Activity|D76BE9D41704|FEFE",
                                        "NewActivity|D76DE9D40804|FEFE", "MMAlias|8025180000E8C012|FE",
                                        "FromExternalSpecification|D4CAE9D41A04|FEFEFE"}));
    EXPECT_EQ(h.Attributes[5].Text, "Line.1");
    const SpecObjectEntry& entry = Entry(objectId);
    // Below release 8 the slot is looked up in the part, under 2 for lines where the point tests
    // use 1. From release 8 it is the fixed value 82.
    EXPECT_EQ(entry.Data->ClassSlot, r >= 8 ? 82u : static_cast<std::uint32_t>(part->GetClassSlot(2)));
    ASSERT_EQ(entry.Data->Attributes.size(), 1u);
    EXPECT_EQ(entry.Data->Attributes[0].TypeCode, part->EncodeIntHex(objectId + 1) + "FE");
    EXPECT_EQ(entry.Properties.back().Value, r == 0 ? "8EE9842200" : "8EEA84C4FF00");
    // The property checked above is last in both layouts, so back() finds it whether there are
    // five entries or one.
    EXPECT_EQ(entry.Properties.size(), r <= 6 ? 5u : 1u);
    // The configuration object follows the feature.
    EXPECT_EQ(part->m_partSpecObjects.size(), static_cast<std::size_t>(objectId + 1));

    // Later lines refer to the type; repeated user names take "_2", "_3".
    struct Named {
      const char* name;
      const char* alias;
    };
    // The default number counts named lines too: Line.1 and three lines called Edge come first, so
    // the unnamed one becomes Line.5.
    const Named named[] = {{"Edge", "Edge"}, {"Edge", "Edge_2"}, {"Edge", "Edge_3"}, {nullptr, "Line.5"}};
    double y = 1.0;
    for (const Named& n : named) {
      // y starts at 1 because a line from the origin to the origin would be refused.
      CLine3D* line = Segment({0, 0, 0}, {0, y++, 0}, n.name);
      ASSERT_NE(line, nullptr);
      const SpecObjectRecord& later = *Entry(line->m_specObjectId).Header;
      EXPECT_EQ(later.DescriptorMode, 0xFD);
      EXPECT_EQ(later.Attributes[5].Text, n.alias);
    }
  }
}

TEST_F(Line3DTest, RefusedLinesBuildNothing) {
  ASSERT_NE(NewPart(13), nullptr);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    bool infinite;
    K7RVector a;
    K7RVector b;
    int expected;
  };
  // Equal ends and a zero direction give different errors: the first is kErrSameEnds, the second
  // kErrDegenerateLine. An infinite line from (1e7, 1e7, 1e7) is refused with kErrSameEnds
  // although its direction is valid. In the underflow case 1e-200 squared is 1e-400, below the
  // smallest double.
  const Case cases[] = {
      {false, {1, 2, 3}, {1, 2, 3}, CLine3D::kErrSameEnds},
      // The length underflows to zero: no division by it.
      {false, {0, 0, 0}, {1e-200, 0, 0}, CLine3D::kErrDegenerateLine},
      {false, {0, 0, 0}, {inf, 0, 0}, CLine3D::kErrDegenerateLine},
      {false, {nan, 0, 0}, {1, 0, 0}, CLine3D::kErrDegenerateLine},
      {true, {1e7, 1e7, 1e7}, {1, 0, 0}, CLine3D::kErrSameEnds},
      {true, {0, 0, 0}, {0, 0, 0}, CLine3D::kErrDegenerateLine},
      {true, {0, 0, 0}, {nan, 0, 0}, CLine3D::kErrDegenerateLine},
  };
  const std::size_t objects = part->m_partSpecObjects.size();
  const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
  for (const Case& c : cases) {
    // A new local object for each case keeps a result from depending on what an earlier refusal
    // left behind.
    CLine3D line;
    const int result = c.infinite ? line.CreateEntity(c.a, c.b, K7R_INFINITELINE_BOTHDIRECTION, "x")
                                  : line.CreateEntity(c.a, c.b, "x");
    EXPECT_EQ(result, c.expected);
  }
  // An unchanged count also shows that no geometrical set was made for a line that was then
  // refused.
  EXPECT_EQ(part->m_partSpecObjects.size(), objects);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
  EXPECT_TRUE(Flush().empty());

  CLine3D* line = Segment({0, 0, 0}, {1, 0, 0});
  ASSERT_NE(line, nullptr);
  // The ends are valid and distinct, so the refusal can come only from the line having been
  // created already.
  EXPECT_EQ(line->CreateEntity(K7RVector{0, 0, 0}, K7RVector{2, 0, 0}, nullptr), CLine3D::kErrSecondCreation);
}

TEST_F(Line3DTest, MemberLineKeepsItsPointsAndIsNotWritten) {
  ASSERT_NE(NewPart(13), nullptr);
  const int next = part->m_geometryNumbers[CCatV5Part::kNextTag];
  CLine3D member(K7RVector{1, 2, 3}, K7RVector{4, 6, 3}, part);
  ASSERT_NE(member.GetData(), nullptr);
  EXPECT_EQ(member.GetData()->start, (std::array<double, 3>{1, 2, 3}));
  EXPECT_EQ(member.GetData()->end, (std::array<double, 3>{4, 6, 3}));
  EXPECT_EQ(member.GetData()->infinite, 0);
  LineParameters p;
  member.GetLineParameters(p);
  // Exact comparison works because 3.0 / 5.0 rounds to the same double as the literal 0.6.
  // Multiplying 3 by 0.2 instead gives 0.6000000000000001 and would fail here.
  EXPECT_EQ(p.direction, (std::array<double, 3>{0.6, 0.8, 0.0}));
  EXPECT_EQ(p.endParameter, 5.0);
  EXPECT_EQ(member.ReferenceGeometry(1), nullptr);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], next);
}

TEST_F(Line3DTest, MemberLineJournalsItsPoints) {
  ASSERT_NE(NewPart(11), nullptr);
  std::string journal = out.File("member.xml");
  ASSERT_EQ(module->CreateV5LogFile(journal.data()), 0);
  // Taken after the journal is opened, so whatever opening it writes is not counted as the line's
  // text.
  const test::Bytes before = test::StreamBytes(part->m_journalStream);
  CLine3D member(K7RVector{1, 2.5, -3}, K7RVector{4, 6, 3}, part);
  const test::Bytes after = test::StreamBytes(part->m_journalStream);
  const std::string added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
  const std::string body =
      "Type = \"CK7RCompositeCurve::CK7RLine3D\">\n<EID>-1</EID>\n<EN>Default</EN>\n"
      "<StPt>1.0000000000000000,2.5000000000000000,-3.0000000000000000</StPt>"
      "<EdPt>4.0000000000000000,6.0000000000000000,3.0000000000000000</EdPt>";
  // A search rather than an equality test, since the constructor's entry has text around this
  // body. The id -1 and the name Default are what a line without a created entity journals.
  EXPECT_NE(added.find(body), std::string::npos) << added;
}

}  // namespace

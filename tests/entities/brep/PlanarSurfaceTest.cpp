// Planar surfaces: the type-14 support plane's record across releases, and the
// standalone named plane: its 33 geometry objects, B-rep map scope and nodes,
// feature object, configuration, attributes and journal records, and how it
// writes what was queued before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "entities/brep/PlanarSurface.h"
#include "part/FilterRecord.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/journal/JournalTestSupport.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using test::Bytes;
using test::RecordBytes;
using test::StreamBytes;

constexpr double kB = 1000000.0;
// These components have exact binary forms, which lets records be compared byte by byte. The v
// axis is not of unit length, so a plane that normalised it would fail.
const K7RVector kOrigin{1.5, -2.25, 3.0};
const K7RVector kU{1.0, 0.0, 0.0};
const K7RVector kV{0.0, 0.5, 0.25};

// The compact form of a value: one byte 0x80 | v below 128, else a tag byte
// flagging the non-zero bytes, then those bytes.
RecordBytes& Compact(RecordBytes& b, std::int64_t v) {
  // The tag byte below is at most 0x78, so the top bit alone tells the one-byte form from the
  // tagged one.
  if (v >= 0 && v < 128) return b.U8(0x80 | static_cast<int>(v));
  const auto u = static_cast<std::uint32_t>(v);
  int tag = 0;
  for (int k = 0; k < 4; ++k) {
    // 1000 is 0x3E8: both low bytes are non-zero, so the tag is 0x18 and E8 03 follow, three bytes
    // in all. 1024 is 0x400: its low byte is zero and is skipped, leaving 0x10 and 04, two bytes.
    if ((u >> (8 * k)) & 0xFF) tag |= 0x08 << k;
  }
  b.U8(tag);
  for (int k = 0; k < 4; ++k) {
    if ((u >> (8 * k)) & 0xFF) b.U8(static_cast<int>((u >> (8 * k)) & 0xFF));
  }
  return b;
}

// The plane's body (object 1 of both kinds) with the handle's factors and limits.
Bytes PlaneBody(int r) {
  RecordBytes b;
  auto vec = [&](const K7RVector& v) { b.F64(v.x).F64(v.y).F64(v.z); };
  auto limits = [&] { b.F64(-kB).F64(kB).F64(-kB).F64(kB); };
  // From release 13 two lead bytes and 13 doubles make 106 bytes; the two factors are no longer
  // written.
  if (r >= 13) {
    b.U8(0x84).U8(0);
    vec(kOrigin);
    vec(kU);
    vec(kV);
    limits();
    return b.bytes();
  }
  // Below release 13 there are 15 doubles, 120 bytes. Release 10 and earlier add a lead byte, and
  // releases 8, 9, 11 and 12 add a zero after the origin, so 8 and 9 reach 122 bytes and the
  // others 121.
  if (r <= 10) b.U8(0x80);
  vec(kOrigin);
  if (r == 8 || r == 9 || r == 11 || r == 12) b.U8(0);
  vec(kU);
  vec(kV);
  b.F64(1.0).F64(1.0);
  limits();
  return b.bytes();
}

class PlanarSurfaceTest : public test::BRepTest {
protected:
  void SetUp() override {
    catv5::platform::SetClock(&clock_);
    test::BRepTest::SetUp();
  }
  void TearDown() override {
    test::BRepTest::TearDown();
    catv5::platform::SetClock(nullptr);
  }

  // A plane the part owns once created.
  CPlanarSurface* NewPlane(bool named, const char* name = nullptr, int boundBody = 0) {
    auto* plane = new CPlanarSurface();
    // Binding has to come before creation, since CreateEntity settles which body holds a named
    // plane.
    if (boundBody > 0) plane->BindToBody(part, boundBody);
    const K7RLimit limits{-kB, kB};
    if (plane->CreateEntity(kOrigin, kU, kV, 1.0, 1.0, limits, limits, named, name) < 0) {
      // A plane whose creation failed is still the caller's to delete. After success the tests
      // must not delete it, because the part owns it.
      delete plane;
      return nullptr;
    }
    return plane;
  }
  SpecObjectEntry& Entry(int id) { return *part->m_partSpecObjects.at(static_cast<std::size_t>(id) - 1); }
  std::string Property(int id, const char* name) {
    for (const SpecPropertyRecord& p : Entry(id).Properties) {
      if (p.Name == name) return p.Value;
    }
    return "<none>";
  }
  // Index 5 is the place of "MMAlias" in the plane's attribute list, which
  // FeatureObjectAndConfiguration checks.
  std::string Alias(int id) { return Entry(id).Header->Attributes.at(5).Text.value_or("<none>"); }

  setup_test::FixedClock clock_;
};

// ----- type 14 -----

TEST_F(PlanarSurfaceTest, PlaneRecordByRelease) {
  // The lengths are spelled out by release instead of being taken from PlaneBody, so the table
  // also checks that helper.
  const int lengths[19] = {121, 121, 121, 121, 121, 121, 121, 121, 122, 122, 121, 121, 121,
                           106, 106, 106, 106, 106, 106};
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
    CPlanarSurface* plane = NewPlane(false);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->m_geometryId, 116);
    EXPECT_EQ(plane->m_typeCode, 14);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 117);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects + 1);
    // The record length counts the header as well as the body, and is known before anything has
    // been written.
    EXPECT_EQ(plane->m_recordLength, GeometryHeaderSize(r) + lengths[r]);
    // Nothing is written before the next body.
    EXPECT_TRUE(StreamBytes(part->m_geometryStream).empty());
    const Bytes body = PlaneBody(r);
    ASSERT_EQ(body.size(), static_cast<std::size_t>(lengths[r]));
    // The header names the previously written tag too. For the first plane of a new part that is
    // the template's last tag.
    RecordBytes expected = test::RecordHeader(r, 200, 39, lengths[r], 116, test::LastTemplateTag(r));
    expected.Append(body);
    EXPECT_EQ(Flush(), expected.bytes());
  }
}

TEST_F(PlanarSurfaceTest, WorkedExampleAtRelease11) {
  ASSERT_NE(NewPart(11), nullptr);
  CPlanarSurface* plane = NewPlane(false);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->m_geometryId, 116);
  const Bytes written = Flush();
  // Among these 12 bytes, 0x27 is 39, 0x79 is the body length 121, and the last four hold 116 - 99
  // = 17, low byte first.
  const Bytes head(written.begin(), written.begin() + 12);
  // The tag as the difference from the template's last tag, 99 from V5R21
  // (the CATIA-saved parts' default-plane records carry the tags 1 to 99).
  EXPECT_EQ(head, (Bytes{0xA9, 0x03, 0x27, 0x79, 0x00, 0x00, 0x00, 0x10, 116 - 99, 0x00, 0x00, 0x00}));
}

TEST_F(PlanarSurfaceTest, SupportPlaneHasNoFeatureAndRefusesAttributes) {
  ASSERT_NE(NewPart(7), nullptr);
  // With one set counted, the refusal of set 1 further down comes from the plane and not from an
  // unknown set number.
  part->m_selectionSetCount = 1;
  const std::size_t objects = part->m_partSpecObjects.size();
  CPlanarSurface* plane = NewPlane(false, "ignored");
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->m_specObjectId, 0);
  EXPECT_EQ(part->m_partSpecObjects.size(), objects);
  EXPECT_EQ(plane->GetGeometryIdText(), nullptr);
  EXPECT_EQ(plane->GetSpecIdText(), nullptr);
  // The first support surface since the last build is where a roll-back starts.
  EXPECT_EQ(part->m_buildStartRecorded, 1);
  EXPECT_EQ(part->m_buildStartId, 116);

  // These values are all ones a named plane would take, so the -1 tells of the missing feature
  // object and not of a bad argument.
  EXPECT_EQ(plane->SetColor({1, 2, 3}), -1);
  EXPECT_EQ(plane->SetCurveLineThickness(2), -1);
  EXPECT_EQ(plane->SetCurveLineType(2), -1);
  EXPECT_EQ(plane->SetLayer(5, nullptr), -1);
  EXPECT_EQ(plane->SetVisibility(K7R_HIDE), -1);
  // A plane without a feature object is neither published nor filed in a set.
  EXPECT_EQ(plane->SetPublication("P"), -1);
  EXPECT_EQ(plane->AddToSelectionSet(1), -1);
  EXPECT_TRUE(part->m_publications.empty());
  EXPECT_TRUE(part->m_selectionSetMembers.empty());
  // A refused call must not mark its attribute as set; the sum is zero only if none of the three
  // flags was raised.
  EXPECT_EQ(plane->m_colourSet + plane->m_layerSet + plane->m_visibilitySet, 0);
}

TEST_F(PlanarSurfaceTest, DataBlockFreedAfterWritingUnlessKept) {
  ASSERT_NE(NewPart(5), nullptr);
  CPlanarSurface* plane = NewPlane(false);
  ASSERT_NE(plane, nullptr);
  ASSERT_NE(plane->GetSurfaceData(), nullptr);
  EXPECT_EQ(plane->GetSurfaceData()->origin.y, -2.25);
  EXPECT_EQ(plane->GetSurfaceData()->vAxis.z, 0.25);
  Discard();
  EXPECT_EQ(plane->GetSurfaceData(), nullptr);

  // The flag is raised before the second plane is made and the first has already lost its data, so
  // only the second shows its effect.
  part->m_keepEdgeData = 1;
  CPlanarSurface* kept = NewPlane(false);
  ASSERT_NE(kept, nullptr);
  Discard();
  EXPECT_NE(kept->GetSurfaceData(), nullptr);
}

// ----- named plane: geometry -----

// The 33 records of a named plane whose objects have the tags t + 1 .. t + 33,
// written from the object table and body layouts, and the last written tag after them.
Bytes NamedPlaneRecords(int r, int t, int lastWritten) {
  RecordBytes out;
  int previous = lastWritten;
  // The body is built first because the header in front of it needs its length. Numbers k and x
  // count within the plane, and adding t turns them into tags.
  auto object = [&](int k, int word9, int word10, int pair, auto body) {
    RecordBytes b;
    const int own = t + k;
    auto ref = [&](int x) {
      // Before release 11 a reference is the target's tag in compact form, so its size varies with
      // the tag. From 11 on it is the distance back from the object's own tag, in five bytes.
      if (r < 11) Compact(b, t + x);
      else b.Fixed(own - (t + x));
    };
    body(b, ref);
    out.Append(test::RecordHeader(r, word9, word10, static_cast<std::uint32_t>(b.bytes().size()),
                                  static_cast<std::uint32_t>(own), static_cast<std::uint32_t>(previous), pair));
    out.Append(b.bytes());
    // This moves on only after the header is built, since each header carries the tag of the
    // record before it.
    previous = own;
  };
  object(1, 200, 39, 0x03, [&](RecordBytes& b, auto) { b.Append(PlaneBody(r)); });
  const double ou[4] = {0, kB, 0, -kB}, ov[4] = {-kB, 0, kB, 0};
  const double du[4] = {1, 0, -1, 0}, dv[4] = {0, 1, 0, -1};
  for (int i = 0; i < 4; ++i) {
    object(2 + i, 150, 24, 0x03, [&](RecordBytes& b, auto ref) {
      if (r < 11) b.U8(0x81);
      ref(1);
      if (r == 10 || r == 12) b.U8(1);
      if (r == 11) b.U16(0);
      if (r >= 13) b.U8(0).F64(-kB).F64(kB);
      b.F64(ou[i]).F64(ov[i]);
      if (r < 8) b.Raw({0xCD, 0xF8, 0xCE, 0xFE, 0xCD, 0xF8, 0xCE, 0xFE});
      b.F64(du[i]).F64(dv[i]);
      // The limits stand after the direction up to release 12, and before the origin from 13 on.
      if (r < 13) b.F64(-kB).F64(kB);
      if (r < 8) b.F64(1.0);
    });
  }
  for (int i = 0; i < 4; ++i) {
    // Each side takes three numbers, a curve and its two end points. The curves are therefore 6,
    // 9, 12 and 15, and the lines they refer to are 2 to 5.
    const int curve = 6 + 3 * i, line = 2 + i;
    object(curve, 192, 36, 0x03, [&](RecordBytes& b, auto ref) {
      b.U8(0x81);
      ref(line);
      if (r == 0) b.U32(1).U16(0);
      else if (r <= 9) b.U8(0x81).U16(0);
      else if (r == 10) b.U8(0x81).U8(1);
      else b.U8(0x0F);
      if (r >= 13) b.U8(0x84);
      b.F64(-kB).F64(kB);
      if (r < 11) b.F64(0.0);
      if (r <= 9) b.U32(0);
      if (r == 10) b.U8(1);
    });
    for (double p : {-kB, kB}) {
      // The end at -kB takes the number after the curve and the end at kB the one after that. The
      // corner and edge references below rely on this order.
      object(curve + (p < 0 ? 1 : 2), 14, 6, 0x03, [&](RecordBytes& b, auto ref) {
        b.U8(0x82);
        ref(curve);
        ref(line);
        if (r == 0) b.U32(2).F64(p).U32(1).F64(p).U32(1);
        else if (r <= 9) b.U8(0x82).F64(p).U32(1).F64(p).U32(1);
        else if (r == 10) b.U8(0x82).F64(p).U8(5).F64(p).U8(5);
        else if (r == 11) b.F64(p).U32(1).F64(p).U32(1);
        else if (r == 12) b.F64(p).U8(5).F64(p).U8(5);
        else b.U8(0x80).F64(p).U8(5);
      });
    }
  }
  // Each corner joins the end of one side to the start of the next: 8 ends side 1 and 10 starts
  // side 2. The first corner pairs 7, the start of side 1, with 17, the end of side 4.
  const int points[4][2] = {{7, 17}, {8, 10}, {11, 13}, {14, 16}};
  for (int j = 0; j < 4; ++j) {
    object(18 + 2 * j, 13, 5, 0x03, [&](RecordBytes& b, auto ref) {
      b.U8(0x82);
      ref(points[j][0]);
      ref(points[j][1]);
    });
    // Corner records alternate: an even number joins the two end points, and the odd number after
    // it refers back to that record. Edges use the odd ones, 19 to 25.
    object(19 + 2 * j, 510, 93, 0x03, [&](RecordBytes& b, auto ref) {
      if (r < 11) b.U8(0x81);
      ref(18 + 2 * j);
      b.U8(0);
    });
  }
  const int vertices[4] = {19, 21, 23, 25};
  for (int i = 0; i < 4; ++i) {
    object(26 + i, 511, 94, 0x03, [&](RecordBytes& b, auto ref) {
      if (r < 11) b.U8(0x85);
      // Release 11 alone leaves out the reference to the edge's curve; release 12 writes it again.
      if (r != 11) ref(6 + 3 * i);
      ref(vertices[i]);
      // The modulo closes the ring: edge 4 runs from vertex 25 back to vertex 19.
      ref(vertices[(i + 1) % 4]);
      ref(7 + 3 * i);
      ref(8 + 3 * i);
      b.U8(0x21);
    });
  }
  object(30, 521, 98, 0x03, [&](RecordBytes& b, auto ref) {
    // 0x89 is 0x80 plus 9, the number of references that follow: four pairs of a line and its
    // edge, then the plane.
    b.U8(0x89);
    for (int i = 0; i < 4; ++i) {
      ref(2 + i);
      ref(26 + i);
    }
    ref(1);
    b.U8(0x84);
    if (r <= 9) {
      b.U16(1).U16(1).U16(0xFFFF);
      for (int i = 0; i < 4; ++i) b.U16(1).U16(1).U16(1);
      b.U16(0);
    } else if (r == 10) {
      b.U8(5).U8(5).U8(3);
      for (int i = 0; i < 4; ++i) b.U16(1).U16(1).U16(1);
      b.U8(1);
    } else {
      b.U8(0x41).U8(0xFF).U8(0x0F);
      if (r == 11) b.U16(0);
      else b.U8(1);
    }
  });
  object(31, 512, 95, 0x83, [&](RecordBytes& b, auto ref) {
    b.U8(0x82);
    // From here to the end the records form a chain: 31 refers to the plane and to 30, 32 refers
    // to 31, and 33 refers to 32. That makes 33 the last tag, the one the handle reports as its
    // geometry number.
    ref(1);
    ref(30);
    if (r <= 9 || r == 11) b.U16(1);
    else b.U8(5);
  });
  object(32, 520, 97, 0x03, [&](RecordBytes& b, auto ref) {
    b.U8(0x81);
    ref(31);
    if (r < 11) b.U8(0x81);
    if (r >= 18) b.U8(0);
    if (r <= 9) b.U16(3).U16(1).U16(0xFFFF);
    else if (r == 10) b.U8(13).U16(1).U8(3);
    else if (r == 11) b.U8(0x13).U16(0xFFFF);
    else b.U8(0x13).U8(3);
  });
  object(33, 500, 91, 0x13, [&](RecordBytes& b, auto ref) {
    b.U8(0x81);
    ref(32);
    if (r <= 9 || r == 11) b.U32(1).U16(0).U8(1);
    else b.U8(5).U8(0).U16(20);
  });
  return out.bytes();
}

// Nothing is added to the fixture; the class only gives the named-plane tests a suite of their
// own.
class NamedPlaneTest : public PlanarSurfaceTest {};

TEST_F(NamedPlaneTest, RecordsTagsAndCountsByRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    const int objects = part->m_geometryNumbers[CCatV5Part::kObjectCount];
    CPlanarSurface* plane = NewPlane(true);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->m_typeCode, 20);
    // The handle takes the tag of the last of the 33 objects, 115 + 33 = 148, not that of the
    // plane record itself, which is 116.
    EXPECT_EQ(plane->m_geometryId, 148);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 149);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], objects + 33);
    // Written at once: the stream holds the 33 records and nothing is left queued.
    const Bytes written = StreamBytes(part->m_geometryStream);
    EXPECT_EQ(written, NamedPlaneRecords(r, 115, test::LastTemplateTag(r)));
    // For a named plane the record length covers all 33 records with their headers, not just one.
    EXPECT_EQ(static_cast<std::size_t>(plane->m_recordLength), written.size());
    // An equal size after the flush shows that the plane was not also left in the queue to be
    // written a second time.
    EXPECT_TRUE(Flush().size() == written.size());
    EXPECT_EQ(plane->GetSurfaceData(), nullptr);
  }
}

TEST_F(NamedPlaneTest, EdgeAtRelease11LeavesOutItsCurve) {
  ASSERT_NE(NewPart(11), nullptr);
  ASSERT_NE(NewPlane(true), nullptr);
  const Bytes written = StreamBytes(part->m_geometryStream);
  // Edge 1 (tag 141) follows the records of objects 1 to 25; its body is 21 bytes.
  const Bytes all = NamedPlaneRecords(11, 115, test::LastTemplateTag(11));
  ASSERT_EQ(written, all);
  // The tags are worked out by hand: 134 and 136 are the vertices 19 and 21, and 122 and 123 the
  // end points 7 and 8. Four references of five bytes and one more byte give the length 21. This
  // checks NamedPlaneRecords itself, which could otherwise share a mistake with the code under
  // test.
  RecordBytes edge = test::RecordHeader(11, 511, 94, 21, 141, 140);
  edge.Fixed(141 - 134).Fixed(141 - 136).Fixed(141 - 122).Fixed(141 - 123).U8(0x21);
  const Bytes& e = edge.bytes();
  EXPECT_NE(std::search(written.begin(), written.end(), e.begin(), e.end()), written.end());
}

TEST_F(NamedPlaneTest, ScopeAndNodeRecords) {
  for (int r : {0, 2, 9, 10, 11, 13, 14, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    // Read before the plane is created, b becomes the scope's own number and b + 1 to b + 5 those
    // of its nodes, which is why the counter moves by 6.
    const int b = part->m_geometryNumbers[CCatV5Part::kBRepMapId];
    const int nodes = part->m_geometryNumbers[CCatV5Part::kNodeTotal];
    const Bytes scopesBefore = StreamBytes(part->m_objectStream1);
    const Bytes nodesBefore = StreamBytes(part->m_objectStream2);
    CPlanarSurface* plane = NewPlane(true);
    ASSERT_NE(plane, nullptr);
    const int n = plane->m_specObjectId;
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kBRepMapId], b + 6);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNodeTotal], nodes + 5);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kScopeTotal], 1);

    const int flag = r >= 2 && r <= 13 ? 1 : 0;
    RecordBytes scope;
    // The length counts the bytes after its own field. It is 48 up to release 9. Release 10 widens
    // the node count by two bytes and adds a two-byte zero, giving 52, and from 11 four more zero
    // bytes give 56.
    scope.U16(2).U32(b).U32(r <= 9 ? 48 : (r == 10 ? 52 : 56)).U8(0);
    scope.Raw({0x98, 0x99, 0xA5, 0x41, 0x50, 0xF2, 0x0D, 0x00}).U16(4).U32(n).U8(flag);
    if (r <= 9) scope.U16(5);
    else scope.U32(5);
    for (int i = 1; i <= 5; ++i) scope.U32(b + i);
    scope.U16(0).U16(1).U16(4).U32(148);
    if (r >= 10) scope.U16(0);
    if (r >= 11) scope.U32(0);
    Bytes scopes = StreamBytes(part->m_objectStream1);
    // The stream may already hold earlier records, so only what lies past its former size is
    // compared.
    EXPECT_EQ(Bytes(scopes.begin() + static_cast<std::ptrdiff_t>(scopesBefore.size()), scopes.end()), scope.bytes());

    RecordBytes node;
    // 146 is object 31 and 141 to 144 are the four edges, objects 26 to 29, counted from 115.
    const int cells[5] = {146, 141, 142, 143, 144};
    for (int i = 0; i < 5; ++i) {
      const int length = i == 0 ? 0 : 5;
      // The fixed part takes 22 bytes up to release 9. The closing zero byte from release 10 makes
      // 23, and the wider flag from 14 makes 24. The five extra bytes belong to the edge nodes
      // only; the first node has none.
      node.U16(3).U32(b + 1 + i).U32(length + (r <= 9 ? 22 : (r <= 13 ? 23 : 24))).U32(b).U16(0).U8(0);
      node.U16(length);
      if (i > 0) node.Raw({0x01, 0x00, 0x00, 0x00, 0x30 + i});
      node.U16(0);
      if (r <= 13) node.U8(flag);
      else node.U16(flag);
      node.U16(0).U16(1).U16(4).U32(cells[i]);
      if (r >= 10) node.U8(0);
    }
    Bytes nodeBytes = StreamBytes(part->m_objectStream2);
    EXPECT_EQ(Bytes(nodeBytes.begin() + static_cast<std::ptrdiff_t>(nodesBefore.size()), nodeBytes.end()),
              node.bytes());
  }
}

TEST_F(NamedPlaneTest, BodyLengthsFollowTheCompactSizeOfTags) {
  ASSERT_NE(NewPart(0), nullptr);
  // T = 1000: the plane is tag 1001 (three compact bytes), vertex point 4 tag 1024 (two).
  part->m_geometryNumbers[CCatV5Part::kNextTag] = 1000;
  CPlanarSurface* plane = NewPlane(true);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->m_geometryId, 1033);
  const Bytes written = StreamBytes(part->m_geometryStream);
  EXPECT_EQ(written, NamedPlaneRecords(0, 1000, 114));
  // Walk the 13-byte headers: tag -> body length.
  std::map<std::uint32_t, std::uint32_t> lengths;
  // The bound makes sure a whole header is present before its length, at offset 5, and its tag, at
  // offset 9, are read low byte first.
  for (std::size_t at = 0; at + 13 <= written.size();) {
    std::uint32_t length = 0, tag = 0;
    for (int i = 0; i < 4; ++i) {
      length |= static_cast<std::uint32_t>(written[at + 5 + i]) << (8 * i);
      tag |= static_cast<std::uint32_t>(written[at + 9 + i]) << (8 * i);
    }
    lengths[tag] = length;
    at += 13 + length;
  }
  // Repeated tags would collapse in the map, so 33 entries also mean 33 different tags.
  ASSERT_EQ(lengths.size(), 33u);
  // A line body at release 0 has 65 bytes besides its reference to tag 1001, which takes three,
  // hence 68.
  for (std::uint32_t line = 1002; line <= 1005; ++line) EXPECT_EQ(lengths[line], 68u);
  // Object 25 refers to 1024 in two bytes and object 19 to 1018 in three. With one byte on either
  // side of the reference, the bodies are 4 and 5 bytes long.
  EXPECT_EQ(lengths[1025], 4u);
  EXPECT_EQ(lengths[1019], 5u);
}

// ----- named plane: feature object -----

TEST_F(NamedPlaneTest, FeatureObjectAndConfiguration) {
  // The list includes the releases next to the changes checked below: the properties between 6 and
  // 7, the class slot and path between 7 and 8, and the second type name between 8 and 9.
  for (int r : {0, 1, 3, 6, 7, 8, 9, 12, 13, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    const int bodies = part->GetBodyCount();
    // The next free number goes to the geometrical set, which is opened first. The plane is then n
    // + 1 and its configuration n + 2.
    const int n = static_cast<int>(part->m_partSpecObjects.size()) + 1;
    CPlanarSurface* plane = NewPlane(true);
    ASSERT_NE(plane, nullptr);
    // The part body was current: a geometrical set was opened for the plane, made
    // current, and is the holding body; its object comes before the plane's.
    EXPECT_EQ(part->GetBodyCount(), bodies + 1);
    EXPECT_EQ(part->m_currentBodyId, part->GetBodyCount());
    EXPECT_EQ(plane->m_holdingBody, part->m_currentBodyId);
    const int set = part->GetBodyObjectId(plane->m_holdingBody);
    EXPECT_EQ(set, n);
    const int id = plane->m_specObjectId;
    EXPECT_EQ(id, n + 1);

    const SpecObjectRecord& h = *Entry(id).Header;
    EXPECT_EQ(h.Kind, 0);
    EXPECT_EQ(h.TypeName, "GSMPlane");
    EXPECT_EQ(h.ClassTag, "808B2A0000");
    // A constant can be expected here only because the fixture installed a fixed clock.
    EXPECT_EQ(h.Stamp1, part->EncodeIntHex(0x5f3a1b2c));
    EXPECT_EQ(h.Stamp2, h.Stamp1);
    EXPECT_EQ(h.SecondTypeName, r >= 9 ? std::optional<std::string>("GSMPlane") : std::nullopt);
    EXPECT_EQ(h.TypeFlagsA, 0);
    EXPECT_EQ(h.TypeFlagsB, 0);
    const int xyz = part->FindPartSpecObjectName("xyzplane");
    // The name must be found before its number is used; otherwise the comparisons that follow
    // would only match one failed lookup with another.
    ASSERT_GT(xyz, 0);
    EXPECT_EQ(h.DescriptorMode, 0xFD);
    EXPECT_EQ(h.TypeDescriptor, part->EncodeIntHex(xyz));
    EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(xyz));
    EXPECT_EQ(h.HeaderFlags, 17);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.ObjectId, static_cast<std::uint32_t>(id));
    EXPECT_GE(part->FindPartSpecName("GSMPlane"), 0);

    // The order matters as well as the content, because other code here reaches the alias by its
    // index.
    const char* attributes[7][3] = {
        {"VisuGraph", "8020180000E8C01C", "8001000020FE"},
        {"TypeObject", "808A2A0000E8D41A", "FEFE"},
        {"Activity", "D76BE9D41704", "FEFE"},
        {"NewActivity", "D76DE9D40804", "FEFE"},
        {"_AlgorithmConfiguration", "8023180000E8E00A", "FEFE"},
        {"MMAlias", "8025180000E8C012", "FE"},
        {"FromExternalSpecification", "D4CAE9D41A04", "FEFEFE"},
    };
    ASSERT_EQ(h.Attributes.size(), 7u);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(h.Attributes[i].Name, attributes[i][0]);
      EXPECT_EQ(h.Attributes[i].TypeCode, attributes[i][1]);
      EXPECT_EQ(h.Attributes[i].Value, attributes[i][2]);
    }
    EXPECT_EQ(Alias(id), "Plane.1");

    const SpecObjectData& d = *Entry(id).Data;
    const std::string holder = part->EncodeIntHex(set);
    const std::string tail = part->EncodeLengthHex(part->FindPartSpecName("CATPart1"));
    EXPECT_EQ(d.ClassSlot, r <= 7 ? 36u : 82u);
    // From release 8 the path begins with the number of "xyzplane"; up to 7 it starts directly
    // with the holding set.
    EXPECT_EQ(d.Path, (r <= 7 ? "" : part->EncodeIntHex(xyz)) + holder + tail);
    ASSERT_EQ(d.Attributes.size(), 1u);
    EXPECT_EQ(d.Attributes[0].Name, "TypeObject");
    // This points forward to the configuration, which takes the number right after the plane's, so
    // no object may be created between the two.
    EXPECT_EQ(d.Attributes[0].TypeCode, part->EncodeIntHex(id + 1) + "FE");

    std::vector<std::pair<std::string, std::string>> properties;
    for (const SpecPropertyRecord& p : Entry(id).Properties) properties.emplace_back(p.Name.value_or(""), p.Value);
    const std::string stamp = r == 0 || r == 3 ? "81" : "8F";
    if (r <= 6) {
      EXPECT_EQ(Entry(id).PropertyCount, 0x86);
      EXPECT_EQ(properties, (std::vector<std::pair<std::string, std::string>>{
                                {"CreationDate", "81"}, {"Identifier", stamp}, {"OwnerName", stamp},
                                {"FromArtToShape", "8382"}, {"VPGlobal", r == 0 ? "8EE9842200" : "8EEA84C4FF00"}}));
    } else {
      // From release 7 the dates, identifier and owner are gone, and "VPGlobal" is the only
      // property left.
      EXPECT_EQ(properties, (std::vector<std::pair<std::string, std::string>>{{"VPGlobal", "8EEA84C4FF00"}}));
    }

    // The configuration is the next object and names the plane.
    ASSERT_EQ(part->m_partSpecObjects.size(), static_cast<std::size_t>(id + 1));
    const SpecObjectRecord& c = *Entry(id + 1).Header;
    EXPECT_EQ(c.TypeName, "GSMInternal");
    EXPECT_EQ(c.ClassTag, "808A2A0000");
    EXPECT_EQ(c.Attributes.at(0).TypeCode, "8019180000E8E01A");
    EXPECT_EQ(c.Attributes.at(1).TypeCode, "801B180000E8E00A");
    // The set lists the plane.
    const auto& list = part->m_bodyFeatureLists.at(static_cast<std::size_t>(plane->m_holdingBody) - 1);
    EXPECT_NE(std::find(list.begin(), list.end(), id), list.end());
    EXPECT_EQ(plane->m_show, 1);
  }
}

TEST_F(NamedPlaneTest, AliasesAndSecondPlaneInTheSameSet) {
  ASSERT_NE(NewPart(9), nullptr);
  CPlanarSurface* a = NewPlane(true);
  CPlanarSurface* b = NewPlane(true);
  CPlanarSurface* c = NewPlane(true, "Datum");
  CPlanarSurface* d = NewPlane(true, "Datum");
  CPlanarSurface* e = NewPlane(true, "Datum");
  ASSERT_TRUE(a && b && c && d && e);
  EXPECT_EQ(Alias(a->m_specObjectId), "Plane.1");
  EXPECT_EQ(Alias(b->m_specObjectId), "Plane.2");
  EXPECT_EQ(Alias(c->m_specObjectId), "Datum");
  EXPECT_EQ(Alias(d->m_specObjectId), "Datum_2");
  EXPECT_EQ(Alias(e->m_specObjectId), "Datum_3");
  EXPECT_EQ(a->m_holdingBody, b->m_holdingBody);
  EXPECT_EQ(e->m_holdingBody, a->m_holdingBody);
  EXPECT_EQ(Entry(b->m_specObjectId).Header->InstanceNumber, 2u);
  // The instance number counts planes whether or not they were given a name: the third "Datum" is
  // the fifth plane.
  EXPECT_EQ(Entry(e->m_specObjectId).Header->InstanceNumber, 5u);
  // Each plane's 33 tags follow the previous plane's, one skipped between.
  EXPECT_EQ(b->m_geometryId, a->m_geometryId + 34);
  char* text = a->GetGeometryIdText();
  char* spec = a->GetSpecIdText();
  ASSERT_TRUE(text && spec);
  // 148 is 0x94, and the text gives the four bytes low byte first.
  EXPECT_STREQ(text, "94000000");
  // Shifting by 24 bits puts the low byte first as well, which matches the text only while the
  // object number is below 256.
  EXPECT_EQ(std::strtoul(spec, nullptr, 16), static_cast<unsigned long>(a->m_specObjectId) << 24);
  // Both texts are allocated for the caller, who has to release them with free.
  std::free(text);
  std::free(spec);
}

TEST_F(NamedPlaneTest, HandleStyleUsesTheBoundSet) {
  ASSERT_NE(NewPart(12), nullptr);
  K7RBodyProp properties;
  properties.bodyType = 0;
  const int set = module->CreateCurrentBody(&properties, 0);
  ASSERT_GT(set, 0);
  // The part body is made current again on purpose. An unbound plane would open a new set in that
  // case, so the unchanged body count below shows that the binding was followed.
  module->SetCurrentBody(1);
  const int bodies = part->GetBodyCount();
  CPlanarSurface* plane = NewPlane(true, nullptr, set);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(part->GetBodyCount(), bodies);
  EXPECT_EQ(plane->m_holdingBody, set);
  EXPECT_EQ(part->m_currentBodyId, 1);
  EXPECT_EQ(plane->m_trace, 0);
}

TEST_F(NamedPlaneTest, LineProperty) {
  for (int r : {4, 11}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    CPlanarSurface* plane = NewPlane(true);
    ASSERT_NE(plane, nullptr);
    const int id = plane->m_specObjectId;
    // The count is taken before the first attribute, so that three calls can be shown to add one
    // property and not three.
    const std::uint8_t count = Entry(id).PropertyCount;
    EXPECT_EQ(plane->SetColor({10, 20, 30}), 0);
    // The byte after 84 adds up what is present: 01 for the colour, 08 for the line type, 10 for
    // the thickness, so all three give 19. The second byte is E8 plus the number of value bytes,
    // from E9 for one to ED for five.
    EXPECT_EQ(Property(id, "VPLine"), "8EEB84010A141E");
    EXPECT_EQ(plane->SetCurveLineThickness(2), 0);
    EXPECT_EQ(Property(id, "VPLine"), "8EEC84110A141E02");
    EXPECT_EQ(plane->SetCurveLineType(3), 0);
    // The line type was set last but is written before the thickness: 03, then 02.
    EXPECT_EQ(Property(id, "VPLine"), "8EED84190A141E0302");
    // One property, after "VPGlobal", counted once.
    const auto& properties = Entry(id).Properties;
    EXPECT_EQ(properties.back().Name, "VPLine");
    EXPECT_EQ(properties[properties.size() - 2].Name, "VPGlobal");
    EXPECT_EQ(Entry(id).PropertyCount, count + 1);
  }
  // Any order ends with the values in the order colour, line type, thickness.
  CPlanarSurface* other = NewPlane(true);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->SetCurveLineType(7), 0);
  EXPECT_EQ(Property(other->m_specObjectId, "VPLine"), "8EE9840807");
  EXPECT_EQ(other->SetCurveLineThickness(55), 0);
  // 55 is 0x37 and the largest thickness accepted; AttributeCodes shows 56 refused.
  EXPECT_EQ(Property(other->m_specObjectId, "VPLine"), "8EEA841807" "37");
  EXPECT_EQ(other->SetColor({255, 0, 1}), 0);
  EXPECT_EQ(Property(other->m_specObjectId, "VPLine"), "8EED8419FF00010737");
}

TEST_F(NamedPlaneTest, AttributeCodes) {
  ASSERT_NE(NewPart(8), nullptr);
  CPlanarSurface* plane = NewPlane(true);
  ASSERT_NE(plane, nullptr);
  // A value out of range does not use up the attribute: the valid colour after these two is still
  // taken. Once it is set, even the same colour again is refused, with a different code.
  EXPECT_EQ(plane->SetColor({256, 0, 0}), -5008);
  EXPECT_EQ(plane->SetColor({0, -1, 0}), -5008);
  EXPECT_EQ(plane->SetColor({1, 2, 3}), 0);
  EXPECT_EQ(plane->SetColor({1, 2, 3}), -5009);
  EXPECT_EQ(plane->SetCurveLineThickness(56), -8003);
  EXPECT_EQ(plane->SetCurveLineThickness(0), -8003);
  EXPECT_EQ(plane->SetCurveLineThickness(1), 0);
  // Thickness and line type give one code both for a bad value and for a second setting, unlike
  // colour, layer and visibility.
  EXPECT_EQ(plane->SetCurveLineThickness(2), -8003);
  EXPECT_EQ(plane->SetCurveLineType(8), -8002);
  EXPECT_EQ(plane->SetCurveLineType(0), -8002);
  EXPECT_EQ(plane->SetCurveLineType(7), 0);
  EXPECT_EQ(plane->SetCurveLineType(1), -8002);
  // Layers run from 0 to 999. A number outside gives -1, while a second layer gives -5015.
  EXPECT_EQ(plane->SetLayer(1000, nullptr), -1);
  EXPECT_EQ(plane->SetLayer(-1, nullptr), -1);
  EXPECT_EQ(plane->SetLayer(2, nullptr), 0);
  EXPECT_EQ(plane->SetLayer(3, nullptr), -5015);
  EXPECT_EQ(plane->SetVisibility(static_cast<K7RVisibility>(2)), -5010);
  EXPECT_EQ(plane->SetVisibility(K7R_SHOW), 0);
  EXPECT_EQ(plane->SetVisibility(K7R_HIDE), -5011);
  // The hide was refused because visibility had already been set, so the plane must still be
  // shown.
  EXPECT_EQ(plane->m_show, 1);
}

TEST_F(NamedPlaneTest, LayerAndVisibilityRewriteGlobal) {
  struct Case {
    int release;
    bool hideFirst;
    int layer;
    const char* hidden;  // after SetVisibility(HIDE), or null
    const char* layered;
  };
  // The layer's low byte is the second of the last three bytes, and its next two bits are the top
  // bits of the first. 300 is 0x12C, giving 2C and 40; 999 is 0x3E7, giving E7 and C0. Hiding adds
  // 09 to the first byte, so C4 becomes CD, and hidden on layer 300 reads 4D 2C 00.
  const Case cases[] = {
      {7, false, 5, nullptr, "8EEA84040500"},
      {7, true, 300, "8EEA84CDFF00", "8EEA844D2C00"},
      // The first release's short form becomes the long form first.
      {0, false, 5, nullptr, "8EEA84040500"},
      {0, true, 300, "8EE9842B00", "8EEA844D2C00"},
      {3, false, 999, nullptr, "8EEA84C4E700"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("release " + std::to_string(c.release) + " layer " + std::to_string(c.layer));
    Restart();
    ASSERT_NE(NewPart(c.release), nullptr);
    CPlanarSurface* plane = NewPlane(true);
    ASSERT_NE(plane, nullptr);
    const int id = plane->m_specObjectId;
    if (c.hideFirst) {
      // Hiding comes before the layer, so the expected value shows that rewriting the layer keeps
      // the hidden state.
      EXPECT_EQ(plane->SetVisibility(K7R_HIDE), 0);
      EXPECT_EQ(plane->m_show, 0);
      EXPECT_EQ(Property(id, "VPGlobal"), c.hidden);
    }
    EXPECT_EQ(plane->SetLayer(c.layer, nullptr), 0);
    EXPECT_EQ(Property(id, "VPGlobal"), c.layered);
  }
}

TEST_F(NamedPlaneTest, LayersZeroAndOneAddNoLayerObject) {
  ASSERT_NE(NewPart(10), nullptr);
  const std::size_t layers = part->m_layers.size();
  CPlanarSurface* a = NewPlane(true);
  CPlanarSurface* b = NewPlane(true);
  CPlanarSurface* c = NewPlane(true);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->SetLayer(0, "zero"), 0);
  EXPECT_EQ(b->SetLayer(1, nullptr), 0);
  EXPECT_EQ(Property(a->m_specObjectId, "VPGlobal"), "8EEA84040000");
  EXPECT_EQ(Property(b->m_specObjectId, "VPGlobal"), "8EEA84040100");
  // Both calls succeed and change "VPGlobal", yet the layer table must not grow, not even for the
  // layer that was given a name.
  EXPECT_EQ(part->m_layers.size(), layers);
  EXPECT_EQ(c->SetLayer(42, "Planes\tA"), 0);
  ASSERT_EQ(part->m_layers.size(), layers + 1);
}

TEST_F(NamedPlaneTest, PublicationAndSelectionSet) {
  ASSERT_NE(NewPart(11), nullptr);
  CPlanarSurface* a = NewPlane(true);
  CPlanarSurface* b = NewPlane(true);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->SetPublication(nullptr), -8201);
  EXPECT_EQ(a->SetPublication(""), -8201);
  // An empty, a missing and an overlong name share one code, and none of the three uses up the
  // plane's single publication.
  EXPECT_EQ(a->SetPublication(std::string(256, 'x').c_str()), -8201);
  EXPECT_EQ(a->SetPublication("Pub\tA"), 0);
  ASSERT_EQ(part->m_publications.size(), 1u);
  const PublicationRecord& record = part->m_publications[0];
  EXPECT_EQ(record.kind, 1);
  EXPECT_EQ(record.objectId, a->m_specObjectId);
  EXPECT_EQ(record.bodyId, 0);
  EXPECT_EQ(record.name, "Pub A");
  // The tab in the first name was stored as a space. Treated the same way, the newline would give
  // "Pub A" again, which is already taken by the other plane.
  EXPECT_EQ(b->SetPublication("Pub\nA"), -8201);
  EXPECT_EQ(a->SetPublication("Other"), -8203);
  EXPECT_EQ(part->m_publications.size(), 1u);

  // No set exists yet, so even number 1 is refused. Afterwards 0 and 2 test both sides of the only
  // valid number.
  EXPECT_EQ(a->AddToSelectionSet(1), -8102);
  ASSERT_GE(module->CreateSelectionSet("Planes"), 0);
  ASSERT_EQ(part->m_selectionSetCount, 1);
  EXPECT_EQ(a->AddToSelectionSet(0), -8102);
  EXPECT_EQ(a->AddToSelectionSet(2), -8102);
  const int members = part->m_selectionSetMemberCount;
  EXPECT_EQ(a->AddToSelectionSet(1), 0);
  // A plane can be in a set once; the repeat must leave the member count as it was.
  EXPECT_EQ(a->AddToSelectionSet(1), -8102);
  EXPECT_EQ(part->m_selectionSetMemberCount, members + 1);
  auto range = part->m_selectionSetMembers.equal_range(1);
  ASSERT_EQ(std::distance(range.first, range.second), 1);
  const auto& words = range.first->second.words;
  EXPECT_EQ(words[0], 1);
  EXPECT_EQ(words[1], a->m_specObjectId);
  // Unlike the face and edge members of a body, a plane's member does name its holding body's
  // object in word 2.
  EXPECT_EQ(words[2], part->GetBodyObjectId(a->m_holdingBody));
}

TEST_F(NamedPlaneTest, JournalRecords) {
  ASSERT_NE(NewPart(7), nullptr);
  // The string is kept mutable because its data() is passed on as a plain character pointer.
  std::string journal = out.File("planes.xml");
  ASSERT_EQ(module->CreateV5LogFile(journal.data()), 0);
  ASSERT_GE(module->CreateSelectionSet("S"), 0);
  CPlanarSurface* plane = NewPlane(true);
  ASSERT_NE(plane, nullptr);
  const int id = plane->m_geometryId;
  // Creating the set and the plane may already have written to the journal, so the stream and the
  // counter are noted here and only what follows is compared.
  const Bytes before = StreamBytes(part->m_journalStream);
  const int n = part->m_journalRecordCounter;

  EXPECT_EQ(plane->SetColor({10, 20, 30}), 0);
  EXPECT_EQ(plane->SetCurveLineThickness(4), 0);
  EXPECT_EQ(plane->SetCurveLineType(2), 0);
  EXPECT_EQ(plane->SetLayer(12, nullptr), 0);
  EXPECT_EQ(plane->SetVisibility(K7R_HIDE), 0);
  // The name holds characters that XML reserves, which must come out escaped, and a control
  // character, which must leave no trace in the journal.
  EXPECT_EQ(plane->SetPublication("a<b&\"c\x01"), 0);
  EXPECT_EQ(plane->AddToSelectionSet(1), 0);
  // Refused calls leave no record.
  EXPECT_EQ(plane->SetColor({1, 1, 1}), -5009);
  EXPECT_EQ(plane->AddToSelectionSet(1), -8102);

  const Bytes after = StreamBytes(part->m_journalStream);
  // Seven accepted calls give the records n + 1 to n + 7 in the order they were made; a record
  // from a refused call would make this text longer.
  const std::string added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
  const std::string expected =
      test::Record(n + 1, "CK7RPlanarSurfaceCOLOR", id, "", "<COLOR>10,20,30</COLOR>") +
      test::Record(n + 2, "CK7RPlanarSurfaceLineThickness", id, "", "<LineThickness>4</LineThickness>") +
      test::Record(n + 3, "CK7RPlanarSurfaceLineType", id, "", "<LineType>2</LineType>") +
      test::Record(n + 4, "CK7RPlanarSurfaceLAYER", id, "", "<LAYER>12</LAYER>") +
      test::Record(n + 5, "CK7RPlanarSurfaceVISIBILITY", id, "", "<VISIBILITY>HIDDEN</VISIBILITY>") +
      test::Record(n + 6, "CK7RPlanarSurfacePublication", id, "", "<PubName>a&lt;b&amp;&quot;c</PubName>") +
      test::Record(n + 7, "CK7RPlanarSurfaceSelectionSet", id, "", "<SSID>1</SSID>");
  EXPECT_EQ(added, expected);
}

// ----- named plane and the write queue -----

TEST_F(NamedPlaneTest, QueuedEntitiesAreWrittenFirst) {
  ASSERT_NE(NewPart(12), nullptr);
  CPlanarSurface* support = NewPlane(false);
  ASSERT_NE(support, nullptr);
  ASSERT_EQ(support->m_geometryId, 116);
  CPlanarSurface* named = NewPlane(true);
  ASSERT_NE(named, nullptr);
  // The support plane took 116 and 117 is skipped, so the 33 objects carry 118 to 150.
  EXPECT_EQ(named->m_geometryId, 117 + 33);
  // The support's record (tag 116), then the plane's 33 (tags 118 to 150).
  RecordBytes expected = test::RecordHeader(12, 200, 39, 121, 116, test::LastTemplateTag(12));
  // The named plane's first header has to name 116, the support's tag, as the one written before
  // it. This holds only if the queue is emptied ahead of the plane's own records.
  expected.Append(PlaneBody(12)).Append(NamedPlaneRecords(12, 117, 116));
  EXPECT_EQ(StreamBytes(part->m_geometryStream), expected.bytes());
  // Both count as written; a body creation adds nothing of theirs.
  EXPECT_TRUE(Flush().size() == expected.bytes().size());
  EXPECT_TRUE(part->m_writeQueue.TakeUnwritten().empty());
  // What is written stays: a failed shell build no longer rolls it back.
  EXPECT_EQ(part->m_buildStartRecorded, 0);
  // With no recorded start the reset has nothing to roll back to, so both planes stay findable and
  // the tag counter keeps its value.
  part->ResetShellBuilder();
  EXPECT_EQ(part->FindEntity(116), support);
  EXPECT_EQ(part->FindEntity(150), named);
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 151);
}

TEST_F(NamedPlaneTest, PartWithPlanesIsWritten) {
  // Between releases 9, 10 and 11 the record layouts change twice; 0 and 18 are the first and last
  // releases used in these tests.
  for (int r : {0, 9, 10, 11, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    ASSERT_NE(NewPlane(false), nullptr);
    CPlanarSurface* named = NewPlane(true, "Datum");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->SetColor({1, 2, 3}), 0);
    EXPECT_EQ(named->SetLayer(7, nullptr), 0);
    // A support plane after the named plane is written at close.
    ASSERT_NE(NewPlane(false), nullptr);
    // Here only the result of closing is checked; the bytes themselves are compared in the tests
    // above.
    EXPECT_EQ(module->CloseV5File(0), 1);
  }
}

}  // namespace

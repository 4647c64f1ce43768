// The point entity on a work part: its "GSMPoint" feature and configuration
// object, its five geometry objects in "cgm", its object record in "mfb1" and
// "mfb2", feature names and the geometrical set it goes into.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "catv5/K7RTypes.h"
#include "entities/wire/Point3D.h"
#include "part/SpecStream.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using setup_test::Rows;
using test::RecordBytes;

// Type descriptor for releases below 13, extended by "88" under release 11 in the feature test.
// The type table test also turns it into bytes, so it must keep an even number of hex digits.
constexpr const char* kPointShort =
    "2E0000001103809BE8250000584B36FA40D80008119E070000000500090A000000000C000000000000000000000400000000";
constexpr const char* kPointLong =
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D9000122E8000C0000000000000000000004D940FA36";

// A clock the test moves: set-up runs at kSetupTime, the points an hour later.
constexpr std::time_t kSetupTime = 0x5F3A1B2C;
// Time stands still until a test sets now, which makes stamps and hour links predictable.
class SettableClock : public catv5::platform::Clock {
public:
  std::time_t Now() override { return now; }
  // Goes up by one with each call, so two calls never give the same value within a test.
  std::uint32_t Milliseconds() override { return ms_++; }
  std::tm LocalTime(std::time_t) override { return {}; }
  std::time_t now = kSetupTime;

private:
  std::uint32_t ms_ = 5;
};

// Compact integer of a small value (0..79).
std::string Small(int v) {
  // The value is offset by 0x81 and written as two hex digits: 7 gives 0x88 and "88", 79 gives
  // 0xD0 and "D0". A value above 126 would index past the sixteen digits.
  static const char* digits = "0123456789ABCDEF";
  const int b = 0x81 + v;
  return {digits[b >> 4], digits[b & 15]};
}

// Reads two digits at a time. A single digit left at the end is dropped, an empty text gives no
// bytes, and a pair that doesn't start with a hex digit makes stoi throw.
test::Bytes HexBytes(const std::string& hex) {
  test::Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

class WireframeFrameTest : public test::BRepTest {
protected:
  void SetUp() override {
    // The clock goes in before the base set-up, so that anything stamped there already uses the
    // fixed time.
    catv5::platform::SetClock(&clock);
    test::BRepTest::SetUp();
  }
  void TearDown() override {
    test::BRepTest::TearDown();
    // The clock is a member of the fixture, so it has to be taken out before the fixture is
    // destroyed; otherwise the platform would keep a dangling pointer. The base tear-down runs
    // first and can still ask for the time.
    catv5::platform::SetClock(nullptr);
  }

  // A new part of the release whose points are made one hour after its set-up.
  CCatV5Part* PartAt(int release) {
    // Set back on each call, because a test that loops over releases leaves the clock an hour or
    // more ahead.
    clock.now = kSetupTime;
    CCatV5Part* p = NewPart(release);
    clock.now = kSetupTime + 3600;
    return p;
  }

  // A point created on the work part; the point stays owned by the part.
  CPoint3D* MakePoint(double x, double y, double z, const char* name = nullptr) {
    // The point is deleted here only when creation is refused; the caller then gets null and must
    // check for it.
    auto* point = new CPoint3D();
    const int id = point->CreateEntity(K7RVector{x, y, z}, name);
    EXPECT_GT(id, 0);
    if (id <= 0) {
      delete point;
      return nullptr;
    }
    return point;
  }

  SpecObjectEntry& Entry(int objectId) { return *part->m_partSpecObjects[static_cast<std::size_t>(objectId) - 1]; }

  SettableClock clock;
};

// Adds nothing to the base: tests under either name run with the same clock and helpers.
class Point3DTest : public WireframeFrameTest {};

// ----- feature -----

TEST_F(WireframeFrameTest, PointFeatureHeaderDescriptorAndStampPerRelease) {
  for (int r : {0, 6, 7, 8, 9, 10, 11, 12, 13, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(PartAt(r), nullptr);
    // A current geometrical set made in the set-up hour: the point is the first
    // object of its hour and needs no new set.
    clock.now = kSetupTime;
    K7RBodyProp set;
    set.bodyType = 0;
    const int body = module->CreateCurrentBody(&set, 0);
    ASSERT_GT(body, 0);
    ASSERT_EQ(module->SetCurrentBody(body), 0);
    clock.now = kSetupTime + 3600;
    // With a set already current the point takes the next id directly. Without one, a new set
    // would come first and the point would be one further on.
    const int objectId = static_cast<int>(part->m_partSpecObjects.size()) + 1;
    CPoint3D* point = MakePoint(1.0, 2.0, 3.0);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->m_specObjectId, objectId);
    EXPECT_EQ(point->BodyId(), body);
    const SpecObjectRecord& h = *Entry(objectId).Header;
    EXPECT_EQ(h.Kind, 0);
    EXPECT_EQ(h.TypeName, "GSMPoint");
    EXPECT_EQ(h.ClassTag, "808B2A0000");
    // 0x5F3A1B2C + 3600 = 0x5F3A293C.
    EXPECT_EQ(h.Stamp1, "803C293A5F");
    EXPECT_EQ(h.Stamp2, "803C293A5F");
    // The first object of its hour links in full.
    EXPECT_EQ(h.LinkField, "FE");
    EXPECT_EQ(h.LinkByte, 0xF6);
    // Here the time stands highest digit first, the opposite of the stamps above.
    EXPECT_EQ(h.LinkText, std::string("F04075B50000052C") + "5F3A293C" + "8E020000");
    EXPECT_EQ(h.TypeFlagsB, r >= 9 ? 8 : 0);
    EXPECT_EQ(h.SecondTypeName, r >= 9 ? std::optional<std::string>("GSMPoint") : std::nullopt);
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    const std::string descriptor = r >= 13 ? kPointLong : std::string(kPointShort) + (r < 11 ? "88" : "");
    EXPECT_EQ(h.TypeDescriptor, descriptor);
    EXPECT_EQ(h.TypeCatalogue, 7u);
    EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(part->FindPartSpecObjectName("GSMPoint")));
    EXPECT_EQ(h.HeaderFlags, 17);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.IdPrefix, 234);
    EXPECT_EQ(h.ObjectId, static_cast<std::uint32_t>(objectId));
    EXPECT_EQ(Rows(h.Attributes), (std::vector<std::string>{
                                      "Type|801C180000E8D41C|9FFE", "TypeObject|808A2A0000E8D41A|FEFE",
                                      "VisuGraph|8020180000E8C01C|8001000020FE", "Activity|D76BE9D41704|FEFE",
                                      "NewActivity|D76DE9D40804|FEFE", "MMAlias|8025180000E8C012|FE",
                                      "FromExternalSpecification|D4CAE9D41A04|FEFEFE"}));
    // Rows shows no text for the alias, the sixth attribute, so the name is checked on its own.
    EXPECT_EQ(h.Attributes[5].Text, "Point.1");
  }
}

TEST_F(WireframeFrameTest, SecondPointRefersToTheTypeAndReusesTheHourLink) {
  for (int r : {7, 11, 13}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(PartAt(r), nullptr);
    CPoint3D* first = MakePoint(0, 0, 0);
    // 25 seconds on is still the same hour, since 3164 + 25 = 3189 is below 3600. Adding 436 or
    // more would start a new hour and the second point would link in full.
    clock.now = kSetupTime + 3600 + 25;
    CPoint3D* second = MakePoint(1, 0, 0);
    ASSERT_TRUE(first && second);
    const SpecObjectRecord& a = *Entry(first->m_specObjectId).Header;
    const SpecObjectRecord& b = *Entry(second->m_specObjectId).Header;
    EXPECT_EQ(b.DescriptorMode, 0xFD);
    // The full descriptor is replaced by the compact id of the type name, which the first point
    // has put in the part's table.
    EXPECT_EQ(b.TypeDescriptor, Small(static_cast<int>(a.TypeNameId)));
    EXPECT_EQ(b.TypeCatalogue, 0u);
    EXPECT_EQ(b.TypeNameId, a.TypeNameId);
    EXPECT_EQ(b.InstanceNumber, 2u);
    // Seconds within the hour: 0x5F3A1B2C mod 3600 = 3164, plus 25 = 3189;
    // 3189 * 1000000 + 654 = 0xBE1449CE.
    EXPECT_EQ(b.LinkField, "80CE4914BE");
    EXPECT_TRUE(b.LinkText.empty());
    // Buckets are whole hours since the epoch. The counter is read after both points exist and
    // stands one past the number the second point took.
    const std::uint32_t bucket = static_cast<std::uint32_t>(kSetupTime + 3600 + 25) / 3600;
    EXPECT_EQ(b.LinkByte, part->m_linkBuckets[1][bucket] - 1);
    // The feature's configuration object follows it directly.
    EXPECT_EQ(second->m_specObjectId, first->m_specObjectId + 2);
  }
}

TEST_F(WireframeFrameTest, PointDataPartPropertiesAndConfigurationPerRelease) {
  for (int r : {0, 1, 3, 6, 7, 8, 11, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(PartAt(r), nullptr);
    CPoint3D* point = MakePoint(1, 2, 3);
    ASSERT_NE(point, nullptr);
    const int n = point->m_specObjectId;
    // Small also encodes n + 1, which has to stay within 79 for the two-digit form to hold.
    ASSERT_LT(n, 78);  // the small compact forms below
    SpecObjectEntry& entry = Entry(n);
    const SpecObjectData& data = *entry.Data;
    if (r < 8) {
      // Checked first, because a missing slot is -1 and the cast on the next line would turn it
      // into a large unsigned number.
      EXPECT_NE(part->GetClassSlot(1), -1);
      EXPECT_EQ(data.ClassSlot, static_cast<std::uint32_t>(part->GetClassSlot(1)));
    } else {
      EXPECT_EQ(data.ClassSlot, 82u);
    }
    const int bodyObject = part->m_bodies.at(point->BodyId()).specObjectId;
    const std::string tail = Small(bodyObject) + part->EncodeLengthHex(part->FindPartSpecName("CATPart1"));
    // The path runs from the set's object to the part's name. From release 8 the type name comes
    // in front of both.
    EXPECT_EQ(data.Path, r >= 8 ? Small(static_cast<int>(entry.Header->TypeNameId)) + tail : tail);
    EXPECT_EQ(Rows(data.Attributes), std::vector<std::string>{"TypeObject|" + Small(n + 1) + "FE|"});

    std::vector<std::string> properties;
    for (const auto& p : entry.Properties) properties.push_back(p.Name.value_or("?") + "|" + p.Value);
    // Releases 0 and 3 share one value while 1 and 6 have the other, so this can't be written as a
    // single threshold.
    const std::string stamp = r == 0 || r == 3 ? "81" : "8F";
    const std::string visu = r == 0 ? "8EE9842200" : "8EEA84C4FF00";
    if (r <= 6) {
      // 0x86 is the compact form of 5 (0x81 + 5), matching the five properties listed below.
      EXPECT_EQ(entry.PropertyCount, 0x86);
      EXPECT_EQ(properties, (std::vector<std::string>{"CreationDate|81", "Identifier|" + stamp, "OwnerName|" + stamp,
                                                      "FromArtToShape|8382", "VPGlobal|" + visu}));
    } else {
      EXPECT_EQ(properties, std::vector<std::string>{"VPGlobal|" + visu});
    }

    ASSERT_EQ(part->m_partSpecObjects.size(), static_cast<std::size_t>(n) + 1);
    const SpecObjectRecord& config = *Entry(n + 1).Header;
    EXPECT_EQ(config.TypeName, "GSMInternal");
    EXPECT_EQ(config.ClassTag, "808A2A0000");
    // These stamps and the link are fixed values: they stay the same at each release tested and
    // don't follow the test clock.
    EXPECT_EQ(config.Stamp1, "80E96A4749");
    EXPECT_EQ(config.Stamp2, "80E96A4749");
    EXPECT_EQ(config.LinkField, "802FD479A6");
    EXPECT_EQ(Rows(config.Attributes), (std::vector<std::string>{"Component|8019180000E8E01A|FEFE",
                                                                 "_AlgorithmConfiguration|801B180000E8E00A|FEFEFE"}));
    // Body ids count from 1 and the feature lists from 0. The list holds the spec object id, not
    // the geometry id.
    const auto& features = part->m_bodyFeatureLists.at(static_cast<std::size_t>(point->BodyId()) - 1);
    EXPECT_NE(std::find(features.begin(), features.end(), n), features.end());
    EXPECT_EQ(point->m_show, 1);
  }
}

TEST_F(WireframeFrameTest, FeatureNamesDefaultAndRepeatedUserNames) {
  ASSERT_NE(PartAt(11), nullptr);
  struct Case {
    const char* given;
    const char* name;
  };
  // The default number counts named points as well, so the fifth point is Point.5. A user name
  // that is taken gets the next free suffix; "X_2" was already made from the second "X", so asking
  // for it gives "X_2_2".
  const Case cases[] = {{nullptr, "Point.1"}, {nullptr, "Point.2"}, {"X", "X"},          {"X", "X_2"},
                        {nullptr, "Point.5"}, {"X", "X_3"},         {"", "Point.7"},     {"X_2", "X_2_2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPoint3D* point = MakePoint(0, 0, 0, c.given);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(Entry(point->m_specObjectId).Header->Attributes[5].Text, c.name);
    EXPECT_NE(part->FindFeatureName(c.name), -1);
  }
  EXPECT_EQ(part->m_wireCounters[CCatV5Part::kPointCounter], 8);
}

TEST_F(WireframeFrameTest, WorkPartPointsGoIntoOneNewGeometricalSet) {
  ASSERT_NE(PartAt(11), nullptr);
  const int partBody = part->m_currentBodyId;
  // GetCurrentBody tells the kind of body and m_currentBodyId tells which one. The kind goes from
  // 2 for the part's own body to 0 for a geometrical set, the bodyType used to create one by hand
  // above.
  ASSERT_EQ(part->GetCurrentBody(), 2);
  const int bodies = part->GetBodyCount();
  CPoint3D* a = MakePoint(0, 0, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(part->GetBodyCount(), bodies + 1);
  EXPECT_NE(part->m_currentBodyId, partBody);
  EXPECT_EQ(part->GetCurrentBody(), 0);
  EXPECT_EQ(a->BodyId(), part->m_currentBodyId);
  CPoint3D* b = MakePoint(1, 0, 0);
  ASSERT_NE(b, nullptr);
  // The set made for the first point is current by now, so the second point joins it and the count
  // stays.
  EXPECT_EQ(part->GetBodyCount(), bodies + 1);
  EXPECT_EQ(b->BodyId(), a->BodyId());
  // The feature's path names the set's object.
  const int setObject = part->m_bodies.at(a->BodyId()).specObjectId;
  // Two compact values of two digits each make up the first four characters. Release 11 is past
  // release 8, so the type name leads.
  EXPECT_EQ(Entry(a->m_specObjectId).Data->Path.substr(0, 4),
            Small(static_cast<int>(Entry(a->m_specObjectId).Header->TypeNameId)) + Small(setObject));
}

// ----- geometry objects -----

struct PointTails {
  std::vector<int> top;     // bytes after the top object's link
  std::vector<int> second;  // bytes after the second object's link
};

// The five objects of a point made at c = 115 right after set-up (last tag 114).
test::Bytes ExpectedPointObjects(int r, const PointTails& tails, double x, double y, double z) {
  // Through release 10, four of the objects carry an extra count byte in front; the point object
  // and the top object have theirs at all releases, which is why those are written without this
  // test.
  const bool counts = r <= 10;
  // Older releases store the target's tag with the top bit set, so 118 (0x76) becomes 0xF6; this
  // works for tags below 128. From release 11 the link is the distance own - target, which is -2
  // from 116 to 118.
  auto link = [r](int own, int target) {
    RecordBytes b;
    if (r <= 10) b.U8(0x80 | target);
    else b.Fixed(own - target);
    return b;
  };
  RecordBytes geometry;
  if (counts) geometry.U8(0x80);
  geometry.F64(x).F64(y).F64(z);
  RecordBytes top;
  // The links form a chain: 116 to 118, 118 to 120, 120 to 119 and 119 to the coordinates in 115.
  top.U8(0x81).Append(link(116, 118));
  for (int v : tails.top) top.U8(v);
  RecordBytes second;
  if (counts) second.U8(0x81);
  second.Append(link(118, 120));
  for (int v : tails.second) second.U8(v);
  RecordBytes pointObject;
  pointObject.U8(0x81).Append(link(119, 115));
  RecordBytes vertex;
  if (counts) vertex.U8(0x81);
  vertex.Append(link(120, 119)).U8(0);

  RecordBytes all;
  // The header holds the body's size, so a body must be complete before it is passed in.
  auto object = [&](int oldType, int newType, const test::Bytes& body, std::uint32_t tag, std::uint32_t last,
                    int format) {
    all.Append(test::RecordHeader(r, oldType, newType, static_cast<std::uint32_t>(body.size()), tag, last, format));
    all.Append(body);
  };
  // Each header also names the tag written before it; the first one refers back to the last object
  // of the template. Tag 117 is skipped.
  object(10, 2, geometry, 115, test::LastTemplateTag(r), 0x13);
  object(500, 91, top, 116, 115, 0x13);
  object(524, 100, second, 118, 116, 0x03);
  object(13, 5, pointObject, 119, 118, 0x03);
  object(510, 93, vertex, 120, 119, 0x03);
  return all.bytes();
}

TEST_F(Point3DTest, PointGeometryObjectsPerRelease) {
  // Tails: u32 1, u16 0, u8 1 | u32 1, u8 0, u16 FFFF | u8 16, u32 1, u8 0, u8 3.
  const std::vector<int> shortTop = {1, 0, 0, 0, 0, 0, 1};
  // All three tails are seven bytes long, so the choice of tail changes the contents of the top
  // object but not its length.
  const std::vector<int> midTop = {1, 0, 0, 0, 0, 0xFF, 0xFF};
  const std::vector<int> longTop = {16, 1, 0, 0, 0, 0, 3};
  struct Case {
    int release;
    PointTails tails;
  };
  // The tails don't change in one direction: release 11 returns to the middle form between 10 and
  // 12, which use the long one. A single release threshold would get one of them wrong.
  const Case cases[] = {
      {0, {shortTop, {3, 0}}},  {6, {shortTop, {3, 0}}},    {7, {midTop, {3, 0}}},   {9, {midTop, {3, 0}}},
      {10, {longTop, {3}}},     {11, {midTop, {0xFF, 0xFF}}}, {12, {longTop, {3}}},  {18, {longTop, {3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    Restart();
    ASSERT_NE(PartAt(c.release), nullptr);
    const int count = part->m_geometryNumbers[CCatV5Part::kObjectCount];
    CPoint3D* point = MakePoint(1.5, -2.0, 1e3);
    ASSERT_NE(point, nullptr);
    // Written at creation, and nothing is left for a later flush.
    const test::Bytes written = Flush();
    const test::Bytes expected = ExpectedPointObjects(c.release, c.tails, 1.5, -2.0, 1e3);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(point->m_recordLength, static_cast<int>(expected.size()));
    // The point's id is that of the top object, the second of the five.
    EXPECT_EQ(point->m_geometryId, 116);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 121);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], count + 5);
    // Up to release 10 the last tag stays where set-up left it; from release 11 it follows the
    // objects and ends on the last one.
    EXPECT_EQ(part->m_geometryTag, c.release >= 11 ? 120 : 114);
    EXPECT_TRUE(point->EncodedValues().empty());
    EXPECT_TRUE(point->RecordHeaders().empty());
    EXPECT_EQ(part->FindEntity(116), point);
  }
}

TEST_F(Point3DTest, TwoPointsTakeGeometryIdsSixApart) {
  ASSERT_NE(PartAt(11), nullptr);
  CPoint3D* a = MakePoint(0, 0, 0);
  CPoint3D* b = MakePoint(0, 0, 1);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->m_geometryId, 116);
  // The first point leaves 121 as the next tag. The second puts its coordinates there and its top
  // object at 122.
  EXPECT_EQ(b->m_geometryId, 122);
  const std::array<double, 6> reference = {0, 0, 1, 0, 0, 0};
  ASSERT_NE(b->ReferenceGeometry(0), nullptr);
  EXPECT_EQ(*b->ReferenceGeometry(0), reference);
  EXPECT_EQ(b->ReferenceGeometry(1), nullptr);
  char* text = b->GetGeometryIdText();
  // 122 is 0x7A, written as four bytes with the lowest first.
  EXPECT_STREQ(text, "7A000000");
  // The text belongs to the caller and comes from the C heap, so it is released with free and not
  // delete.
  std::free(text);
}

// ----- object record -----

TEST_F(WireframeFrameTest, PointObjectRecordPerRelease) {
  for (int r : {0, 1, 2, 9, 10, 11, 13, 14, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(PartAt(r), nullptr);
    const test::Bytes before1 = test::StreamBytes(part->m_objectStream1);
    const test::Bytes before2 = test::StreamBytes(part->m_objectStream2);
    CPoint3D* point = MakePoint(0, 0, 0);
    ASSERT_NE(point, nullptr);
    const int flag = r >= 2 && r < 14 ? 1 : 0;

    // The first B-rep map id after the default planes and the fixed closing records.
    const std::uint32_t s = r >= 16 ? 23 : r >= 14 ? 21 : 20;
    RecordBytes header;
    // Worked out as for a line, but with one child id of four bytes instead of three: 40 - 8 = 32,
    // then 36 and 40.
    header.U16(2).U32(s).U32(r <= 9 ? 32 : (r == 10 ? 36 : 40)).U8(0);
    header.Raw({0x3F, 0xD9, 0x63, 0x41, 0x60, 0xC0, 0x07, 0x00}).U16(4).U32(point->m_specObjectId).U8(flag);
    if (r <= 9) header.U16(1);
    else header.U32(1);
    header.U32(s + 1).U16(0).U16(1).U16(4).U32(116);
    if (r >= 10) header.U16(0);
    if (r >= 11) header.U32(0);

    RecordBytes node;
    // Without text the length is 22. The closing byte from release 10 makes it 23 and the two-byte
    // flag from release 14 makes it 24.
    node.U16(3).U32(s + 1).U32(r <= 9 ? 22 : (r <= 13 ? 23 : 24)).U32(s).U16(0).U8(0).U16(0).U16(0);
    if (r <= 13) node.U8(flag);
    else node.U16(flag);
    node.U16(0).U16(1).U16(4).U32(120);
    if (r >= 10) node.U8(0);

    const test::Bytes all1 = test::StreamBytes(part->m_objectStream1);
    const test::Bytes all2 = test::StreamBytes(part->m_objectStream2);
    // Set-up has already written to both streams, so only the bytes past the old size are
    // compared.
    EXPECT_EQ(test::Bytes(all1.begin() + static_cast<std::ptrdiff_t>(before1.size()), all1.end()), header.bytes());
    EXPECT_EQ(test::Bytes(all2.begin() + static_cast<std::ptrdiff_t>(before2.size()), all2.end()), node.bytes());
    // The point uses two ids, one for the header and one for its single node.
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kBRepMapId], static_cast<int>(s) + 2);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNodeTotal], 16);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kScopeTotal], 1);
  }
}

// ----- refusals -----

TEST_F(Point3DTest, PointOutsideAPartAndASecondCreationAreRefused) {
  // The session document is no CATPart: nothing is built.
  {
    CPoint3D point;
    EXPECT_EQ(point.CreateEntity(K7RVector{1, 2, 3}, "A"), kErrWireNoPart);
    // Object ids start at 1, so 0 means that no feature was made.
    EXPECT_EQ(point.m_specObjectId, 0);
  }
  ASSERT_NE(PartAt(11), nullptr);
  CPoint3D* point = MakePoint(0, 0, 0);
  ASSERT_NE(point, nullptr);
  const std::size_t objects = part->m_partSpecObjects.size();
  EXPECT_EQ(point->CreateEntity(K7RVector{1, 1, 1}, nullptr), CPoint3D::kErrSecondCreation);
  EXPECT_EQ(part->m_partSpecObjects.size(), objects);
  // Still the value a single point leaves behind, so the refused call took no tags.
  EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 121);
}

// ----- the part spec stream and the saved file -----

TEST_F(WireframeFrameTest, TypeTableCarriesOnePointRowFromRelease11) {
  ASSERT_NE(PartAt(11), nullptr);
  ASSERT_NE(MakePoint(0, 0, 0), nullptr);
  ASSERT_NE(MakePoint(1, 0, 0), nullptr);
  SpecStreamOptions options;
  // Has to match the release the part was made for, as the row searched for below is in that
  // release's form.
  options.releaseIndex = 11;
  std::vector<std::uint8_t> stream;
  ASSERT_GT(BuildSpecStream(*part, part->m_partSpecObjects, options, stream), 0);
  // Catalogue 7 (compact 88), 0xE5, the short descriptor, "E681".
  const test::Bytes row = HexBytes(std::string("88E5") + kPointShort + "E681");
  std::size_t rows = 0;
  // The search resumes one byte after each hit, so it would find overlapping rows too. The second
  // point refers to the type by its name id and adds no row of its own.
  for (auto it = stream.begin(); (it = std::search(it, stream.end(), row.begin(), row.end())) != stream.end(); ++it) {
    ++rows;
  }
  EXPECT_EQ(rows, 1u);
}

TEST_F(Point3DTest, PartWithPointsSavesForEveryRelease) {
  // Runs through all releases from 0 to 18, including those the other tests leave out. The
  // repeated name "P" brings the suffix handling into the saved file as well.
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(PartAt(r), nullptr);
    ASSERT_NE(MakePoint(0, 0, 0, "P"), nullptr);
    ASSERT_NE(MakePoint(1, 2, 3, "P"), nullptr);
    EXPECT_EQ(module->CloseV5File(0), 1);
    // The fixture's pointer is cleared because the part has just been closed and must not be used
    // again.
    part = nullptr;
  }
}

}  // namespace

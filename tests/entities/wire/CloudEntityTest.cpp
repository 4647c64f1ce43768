// Point clouds and cloud meshes on a work part: their "CLDGeom" features, the
// cloud link group, the three geometry objects in "cgm", the object record,
// the refusals that leave the document unchanged, and saved parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RDataClasses.h"
#include "entities/wire/CloudMesh.h"
#include "entities/wire/CloudOfPoints.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileStreams.h"
#include "tests/entities/brep/BRepFixture.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using catv5::wire::kErrCloudBodyRefused;
using catv5::wire::kErrCloudRefused;
using catv5::wire::kErrMeshRefused;
using setup_test::Rows;
using test::RecordBytes;

// First cloud feature's expected TypeDescriptor below release index 13. The feature test appends
// the compact link index to it below 11 and compares it bare at 11 and 12.
constexpr const char* kShortDescriptor =
    "2E000000110347C377F70000016B3C6922BB000000010700000005000902000000000C000000000000000000000400000000";
// Expected from release index 13 on, with nothing appended.
constexpr const char* kLongDescriptor =
    "3B000000110347C377F70000016B3C6922BB0000000114000000120002100000000000000A9849A6B3A000000520000C0000000000000000000004A0B3A649";
// The two link templates are compared as one vector with the part's link entries, so their order
// counts as well as their text.
constexpr const char* kLinkFirst =
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E00300000000223D0000003B01013B016F3B01003B01003B01"
    "003B01003B010D3B01473B01653B016E3B01653B01723B01693B01633B014C3B016F3B01633B01613B01743B01653B01253B01003B01003B0100"
    "3B01053B01443B016F3B01633B01493B01643B011D3B01003B01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B"
    "01103B01003B01433B016C3B016F3B01753B01643B01453B01643B01693B01743B016F3B01723B012E3B01663B01653B01613B0174";
constexpr const char* kLinkSecond =
    "9F2200000000220000000023010000002100002100009FE002000000002202000000E0030000000022450000003B01113B01033B01473B01C33B"
    "01773B01F73B01003B01003B01013B016B3B013C3B01693B01223B01BB3B01003B01003B01003B01013B01003B01003B01003B01003B01053B01"
    "433B01413B01543B01493B01413B01253B01003B01003B01003B01053B01443B016F3B01633B01493B01643B011D3B01003B01013B01043B0146"
    "3B01693B016C3B01653B01043B01663B01653B01613B01743B01103B01003B01433B016C3B016F3B01753B01643B01453B01643B01693B01743B"
    "016F3B01723B012E3B01663B01653B01613B0174";
// Tail of the "_AlgorithmConfiguration" row. Clouds and meshes share it; only the reference in
// front of it differs between them.
constexpr const char* kAlgorithmValue = "96814E0B26E6DD5DE5D311A7870004AC5BFA4C00010000FE";

// Host data over arrays the host classes own (malloc'd, as they free them).
struct HostPoints {
  // Takes a flat x, y, z list, three floats to a point, so nine floats make pointCount 3. The
  // caller hands the result to a host cloud or mesh that keeps the pointer.
  static K7RCloudPoints* Make(const std::vector<float>& xyz) {
    auto* p = new K7RCloudPoints();
    p->pointCount = static_cast<int>(xyz.size() / 3);
    p->coordinates = static_cast<float*>(std::malloc(xyz.size() * sizeof(float)));
    std::copy(xyz.begin(), xyz.end(), p->coordinates);
    // Extents that do not enclose the points: they are written as given.
    p->minX = -1.0; p->minY = -2.0; p->minZ = -3.0;
    p->maxX = 4.0; p->maxY = 5.0; p->maxZ = 6.0;
    return p;
  }
};

// Flags are one byte per point, and their number is not compared with the points. The protection
// byte defaults to 1; the payload test passes 0 and expects that byte in O3.
std::unique_ptr<K7RCloudBody> HostCloud(const std::vector<float>& xyz, const std::vector<unsigned char>& flags,
                                        unsigned char protection = 1) {
  auto cloud = std::make_unique<K7RCloudBody>();
  cloud->points = HostPoints::Make(xyz);
  cloud->activationFlags = static_cast<unsigned char*>(std::malloc(flags.size()));
  std::copy(flags.begin(), flags.end(), cloud->activationFlags);
  cloud->protection = protection;
  return cloud;
}

// Triangles are a flat list of point numbers counted from 1, three to a triangle. Nothing is
// checked here, so the refusal tests can pass numbers such as 0 or 4 on a three-point mesh.
std::unique_ptr<K7RCloudPolygon> HostMesh(const std::vector<float>& xyz, const std::vector<int>& triangles) {
  auto mesh = std::make_unique<K7RCloudPolygon>();
  mesh->points = HostPoints::Make(xyz);
  mesh->triangleCount = static_cast<int>(triangles.size() / 3);
  mesh->triangles = static_cast<int*>(std::malloc(triangles.size() * sizeof(int)));
  std::copy(triangles.begin(), triangles.end(), mesh->triangles);
  return mesh;
}

// The same six numbers HostPoints::Make sets, minimum corner first, 48 bytes in all. A change to
// one place must be made in the other.
RecordBytes Extents() {
  RecordBytes b;
  b.F64(-1.0).F64(-2.0).F64(-3.0).F64(4.0).F64(5.0).F64(6.0);
  return b;
}

// The bit pattern is copied, not converted: 1.5f must go out as 0x3FC00000, whereas a cast to an
// integer would write 1.
RecordBytes F32(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  RecordBytes b;
  b.U32(bits);
  return b;
}

// A count or number: preceded by the byte 16 at release index 10 and from 12.
void Counted(RecordBytes& b, int r, std::uint32_t v) {
  // Index 11 is the gap in the rule, so this cannot be shortened to "from 10". A number takes 5
  // bytes at 10 and from 12, and 4 bytes elsewhere.
  if (r == 10 || r >= 12) b.U8(16);
  b.U32(v);
}

// The three objects of a cloud made right after set-up: O1 115, O2 116, O3 117,
// the last written object 114.
struct Objects {
  // Payloads without headers. WithHeaders puts each payload's size into its header, so all three
  // must be complete before it is called.
  RecordBytes o1, o2, o3;
};

// Links of the three objects, compact below release index 11, fixed from 11.
void Links(Objects& o, int r) {
  // Links open each payload, so this must run on empty objects before anything else is appended. A
  // fixed link holds the object's own tag minus the target's: O1 to O2 is 115 - 116 = -1, and O3
  // to O2 is 117 - 116 = 1. A compact link holds the tag itself, 0x80 | 116 = 0xF4.
  const bool counts = r <= 10;
  o.o1.U8(0x82);
  if (r < 11) o.o1.U8(0x80 | 116).U8(0x80 | 117);
  else o.o1.Fixed(-1).Fixed(-2);
  // O2 links to nothing. Up to index 10 it still carries an empty count byte, and from 11 its
  // payload starts directly with the point count.
  if (counts) o.o2.U8(0x80);
  if (counts) o.o3.U8(0x81);
  if (r < 11) o.o3.U8(0x80 | 116);
  else o.o3.Fixed(1);
}

// O1 and O2 of a cloud or mesh with the points given.
void CloudAndPoints(Objects& o, int r, const std::vector<float>& xyz) {
  // O2 holds the count, the point numbers 1 to p, the count again, the coordinates and six fixed
  // doubles. For one point at index 9 with its link byte that is 1 + 4 + 4 + 4 + 12 + 48 = 73
  // bytes.
  const auto p = static_cast<std::uint32_t>(xyz.size() / 3);
  o.o1.F64(0.0).Append(Extents());
  Counted(o.o2, r, p);
  for (std::uint32_t i = 1; i <= p; ++i) Counted(o.o2, r, i);
  Counted(o.o2, r, p);
  for (float v : xyz) o.o2.Append(F32(v));
  o.o2.F64(1.0).F64(0.0).F64(0.0).F64(-1.0).F64(0.0).F64(0.0);
}

// Joins the three objects in tag order. The third object's type differs between clouds (401 or 74)
// and meshes (404 or 77), so both numbers come from the caller and RecordHeader gets them together
// with the release index.
test::Bytes WithHeaders(int r, const Objects& o, int thirdOld, int thirdNew) {
  RecordBytes all;
  // Below index 11, O2 and O3 both name 114, the last object before the cloud. From 11 each names
  // its direct predecessor, 115 for O2 and 116 for O3.
  const std::uint32_t last = r >= 11 ? 115 : 114;
  all.Append(test::RecordHeader(r, 400, 73, static_cast<std::uint32_t>(o.o1.bytes().size()), 115,
                                test::LastTemplateTag(r), 0x13));
  all.Append(o.o1);
  all.Append(test::RecordHeader(r, 420, 83, static_cast<std::uint32_t>(o.o2.bytes().size()), 116, last, 0x13));
  all.Append(o.o2);
  all.Append(test::RecordHeader(r, thirdOld, thirdNew, static_cast<std::uint32_t>(o.o3.bytes().size()), 117,
                                r >= 11 ? 116 : 114, 0x13));
  all.Append(o.o3);
  return all.bytes();
}

class CloudEntityTest : public test::BRepTest {
protected:
  // Object ids count from 1, so id 1 is element 0. The id must belong to an object of the part; it
  // is not checked here.
  SpecObjectEntry& Entry(int objectId) { return *part->m_partSpecObjects[static_cast<std::size_t>(objectId) - 1]; }

  // Deletes the entity only when creation fails. After success the part knows the pointer, as
  // FindEntity shows, and the tests use it without deleting it. The check is EXPECT because a
  // fatal assertion cannot be used in a function that returns a value, so callers assert on the
  // pointer themselves.
  CCloudOfPoints* MakeCloud(const K7RCloudBody* cloud, const char* name = nullptr) {
    auto* entity = new CCloudOfPoints();
    const int id = entity->CreateEntity(cloud, name);
    EXPECT_GT(id, 0);
    if (id <= 0) {
      delete entity;
      return nullptr;
    }
    return entity;
  }
  // Same contract as MakeCloud: null after a failed creation, otherwise an entity the caller does
  // not delete.
  CCloudMesh* MakeMesh(const K7RCloudPolygon* mesh, const char* name = nullptr) {
    auto* entity = new CCloudMesh();
    const int id = entity->CreateEntity(mesh, name);
    EXPECT_GT(id, 0);
    if (id <= 0) {
      delete entity;
      return nullptr;
    }
    return entity;
  }

  // What a refused creation must leave as it was.
  struct DocumentState {
    std::size_t objects, links, kinds;
    int nextTag, objectCount, clouds;
    std::size_t cgm;
    // Compares the members one by one, so a new member joins every refusal check by itself once
    // State() fills it.
    bool operator==(const DocumentState&) const = default;
  };
  // The values are matched to the members by position, so this list must keep the order of the
  // declaration. For the geometry stream only the length is taken.
  DocumentState State() {
    return {part->m_partSpecObjects.size(),
            part->m_linkEntries.size(),
            part->m_linkKinds.size(),
            part->m_geometryNumbers[CCatV5Part::kNextTag],
            part->m_geometryNumbers[CCatV5Part::kObjectCount],
            part->m_wireCounters[CCatV5Part::kCloudCounter],
            test::StreamBytes(part->m_geometryStream).size()};
  }
};

// ----- geometry objects -----

TEST_F(CloudEntityTest, OnePointCloudObjectsAndPayloadLengthsPerRelease) {
  // The payload lengths of a one-point cloud: index 9 is 59/73/60 and 13 is
  // 67/75/65; 10 adds the bytes 16 to compact links, 11 has neither.
  struct Case {
    int release;
    std::uint32_t o1, o2, o3;
  };
  // Worked for index 10: O2 holds three counted numbers for one point, so 73 becomes 76, and O3
  // holds two, so 60 becomes 62. O1 has none and stays at 59.
  const Case cases[] = {{0, 59, 73, 60}, {9, 59, 73, 60}, {10, 59, 76, 62},
                        {11, 67, 72, 63}, {13, 67, 75, 65}, {18, 67, 75, 65}};
  const std::vector<float> xyz = {1.5f, -2.0f, 1e3f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    // Each release starts over with a new part, which is why the ids 115 to 117 hold on every
    // pass.
    Restart();
    ASSERT_NE(NewPart(c.release), nullptr);
    const int r = c.release;
    // Read before the cloud is made, since the check below expects exactly three objects more.
    const int count = part->m_geometryNumbers[CCatV5Part::kObjectCount];
    auto host = HostCloud(xyz, {7}, 0);
    CCloudOfPoints* cloud = MakeCloud(host.get());
    ASSERT_NE(cloud, nullptr);
    Objects o;
    // Links come first in each payload, so this call must precede CloudAndPoints.
    Links(o, r);
    CloudAndPoints(o, r, xyz);
    o.o3.U8(0);  // protection
    // For a single point both numbers are 1. The host's flag byte 7 follows unchanged, then the
    // extents, which makes 2 + 1 + 4 + 4 + 1 + 48 = 60 bytes at index 9.
    Counted(o.o3, r, 1);
    Counted(o.o3, r, 1);
    o.o3.U8(7).Append(Extents());
    // The lengths are checked object by object before the joined bytes, so a mismatch can be
    // placed in the object it belongs to.
    EXPECT_EQ(o.o1.bytes().size(), c.o1);
    EXPECT_EQ(o.o2.bytes().size(), c.o2);
    EXPECT_EQ(o.o3.bytes().size(), c.o3);
    const test::Bytes expected = WithHeaders(r, o, 401, 74);
    EXPECT_EQ(Flush(), expected);
    // Counts all three objects with their headers, not just O1.
    EXPECT_EQ(cloud->m_recordLength, static_cast<int>(expected.size()));
    EXPECT_EQ(cloud->m_geometryId, 115);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kNextTag], 118);
    EXPECT_EQ(part->m_geometryNumbers[CCatV5Part::kObjectCount], count + 3);
    EXPECT_EQ(part->FindEntity(115), cloud);
    // The point data lives only until its geometry is written.
    EXPECT_EQ(cloud->Cloud(), nullptr);
    EXPECT_TRUE(cloud->EncodedValues().empty());
    EXPECT_TRUE(cloud->RecordHeaders().empty());
  }
}

TEST_F(CloudEntityTest, MeshObjectsCarryTrianglesAndNeighbours) {
  // Two triangles (1, 2, 3) and (3, 2, 4) share edge 2 of the first and edge 1
  // of the second: neighbours 0, 2, 0 and 1, 0, 0.
  const std::vector<float> xyz = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  // These four cover each pairing of link form and number form: 9 compact and plain, 10 compact
  // with the byte 16, 11 fixed and plain, 12 fixed with the byte 16.
  for (int r : {9, 10, 11, 12}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    auto host = HostMesh(xyz, {1, 2, 3, 3, 2, 4});
    CCloudMesh* mesh = MakeMesh(host.get());
    ASSERT_NE(mesh, nullptr);
    Objects o;
    Links(o, r);
    CloudAndPoints(o, r, xyz);
    o.o3.Raw({0, 1, 1, 1, 0});
    Counted(o.o3, r, 4);
    // Each point number is followed by one byte that is 5 for every point, hence the 5P in the
    // length below.
    for (std::uint32_t i = 1; i <= 4; ++i) {
      Counted(o.o3, r, i);
      o.o3.U8(5);
    }
    Counted(o.o3, r, 2);
    // Each triangle is written as its three point numbers followed by its three neighbours, not as
    // two separate lists. A neighbour is a triangle number from 1, and 0 marks an edge that no
    // other triangle shares.
    for (std::uint32_t v : {1u, 2u, 3u, 0u, 2u, 0u, 3u, 2u, 4u, 1u, 0u, 0u}) Counted(o.o3, r, v);
    o.o3.Append(Extents());
    // links + 61 + 5P + 24T, plus P + 6T + 2 at index 10 and from 12.
    const std::size_t links = r <= 10 ? 2 : 5;
    // The 61 is the 5 raw bytes, two counts of 4 and 48 bytes of extents. With P = 4 and T = 2 the
    // total is 2 + 61 + 20 + 48 = 131 at index 9 and 5 + 61 + 20 + 48 + 18 = 152 at index 12.
    EXPECT_EQ(o.o3.bytes().size(), links + 61 + 20 + 48 + (r == 10 || r >= 12 ? 4 + 12 + 2 : 0));
    EXPECT_EQ(Flush(), WithHeaders(r, o, 404, 77));
    // As with clouds, mesh data and neighbours are gone once the geometry is written, so nothing
    // may rely on them after Flush.
    EXPECT_EQ(mesh->Mesh(), nullptr);
    EXPECT_TRUE(mesh->Neighbours().empty());
  }
}

TEST_F(CloudEntityTest, SingleTriangleMeshAtRelease9) {
  ASSERT_NE(NewPart(9), nullptr);
  auto host = HostMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 2, 3});
  ASSERT_NE(MakeMesh(host.get()), nullptr);
  const test::Bytes written = Flush();
  // O3 is the last object: header of 13 bytes, payload 2 + 61 + 15 + 24 = 102.
  ASSERT_GT(written.size(), 13u + 102u);
  // Only the last header is compared, found by counting back 115 bytes from the end. The size
  // assertion before it keeps this unsigned subtraction from wrapping.
  const std::size_t third = written.size() - 102 - 13;
  EXPECT_EQ(test::Bytes(written.begin() + static_cast<std::ptrdiff_t>(third),
                        written.begin() + static_cast<std::ptrdiff_t>(third) + 13),
            test::RecordHeader(9, 404, 77, 102, 117, 114, 0x13).bytes());
}

// ----- feature -----

TEST_F(CloudEntityTest, FeatureHeaderAttributesDataAndPropertiesPerRelease) {
  // The list holds both sides of each switch checked below: 1 and 2, 6 and 7, 7 and 8, 8 and 9, 10
  // and 11, 12 and 13.
  for (int r : {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    // The part must start without links; otherwise the two entries and the index 12 expected below
    // would not be this cloud's doing.
    ASSERT_TRUE(part->m_linkEntries.empty());
    auto host = HostCloud({0, 0, 0}, {1});
    CCloudOfPoints* cloud = MakeCloud(host.get(), "Scan");
    ASSERT_NE(cloud, nullptr);
    // The first cloud of the document: link kind 2 and its two templates, index 2 + 10.
    EXPECT_EQ(part->m_linkKinds, std::vector<int>{2});
    EXPECT_EQ(part->m_linkEntries, (std::vector<std::string>{kLinkFirst, kLinkSecond}));
    EXPECT_EQ(catv5::wire::CloudLinkIndex(*part), 12);

    SpecObjectEntry& entry = Entry(cloud->m_specObjectId);
    const SpecObjectRecord& h = *entry.Header;
    EXPECT_EQ(h.TypeName, "CLDGeom");
    EXPECT_EQ(h.ClassTag, "808B2A0000");
    EXPECT_EQ(h.TypeFlagsB, r >= 9 ? 8 : 0);
    EXPECT_EQ(h.SecondTypeName, r >= 9 ? std::optional<std::string>("CLDGeom") : std::nullopt);
    EXPECT_EQ(h.HeaderFlags, 1);
    EXPECT_EQ(h.InstanceNumber, 1u);
    EXPECT_EQ(h.DescriptorMode, 0xE5);
    // Below index 11 the compact link index 12 (0x81 + 12 = 0x8D) follows the short descriptor.
    const std::string descriptor = r >= 13 ? kLongDescriptor : std::string(kShortDescriptor) + (r < 11 ? "8D" : "");
    EXPECT_EQ(h.TypeDescriptor, descriptor);
    EXPECT_EQ(h.TypeCatalogue, 12u);
    EXPECT_EQ(h.TypeNameId, static_cast<std::uint32_t>(part->FindPartSpecObjectName("CLDGeom")));

    std::vector<std::string> attributes;
    // Only releases 2 to 6 give a point cloud the icon and the algorithm rows. A mesh keeps them
    // from 2 on, as the mesh feature test shows.
    if (r >= 2 && r <= 6) {
      attributes = {"IconName|80C2170000E8C012|FE", std::string("_AlgorithmConfiguration|E2E5E8E00A|") + kAlgorithmValue};
    }
    attributes.push_back("FromExternalSpecification|D4CAE9D41A04|FEFE");
    attributes.push_back("MMAlias|8025180000E8C012|FEFE");
    // The rows are compared as a list, so the order of the attributes matters too.
    EXPECT_EQ(Rows(h.Attributes), attributes);
    if (r >= 2 && r <= 6) {
      EXPECT_EQ(h.Attributes[0].Text, "I_CloudImport");
    }
    EXPECT_EQ(h.Attributes.back().Text, "Scan");

    const SpecObjectData& d = *entry.Data;
    const std::string body = part->EncodeIntHex(part->GetBodyObjectId(cloud->BodyId()));
    const std::string partName = part->EncodeLengthHex(part->FindPartSpecName("CATPart1"));
    // The path changes twice: it ends in "FE" below 7, drops that at 7, and from 8 starts with the
    // id of the type name. The class slot is looked up in the part below 8 and is 82 from there.
    if (r < 8) {
      EXPECT_EQ(d.ClassSlot, static_cast<std::uint32_t>(part->GetClassSlot(37)));
      EXPECT_EQ(d.Path, body + partName + (r < 7 ? "FE" : ""));
    } else {
      EXPECT_EQ(d.ClassSlot, 82u);
      EXPECT_EQ(d.Path, part->EncodeIntHex(static_cast<int>(h.TypeNameId)) + body + partName);
    }
    EXPECT_TRUE(d.Attributes.empty());

    std::vector<std::string> properties;
    if (r < 7) {
      // Of the releases tested here, 0 and 3 write "81" for the identifier and the owner, while 1,
      // 2 and 6 write "8F".
      const std::string stamp = r == 0 || r == 3 ? "81" : "8F";
      properties = {"CreationDate|81", "Identifier|" + stamp, "OwnerName|" + stamp};
      // Three dated properties and the two added below make five, and 0x81 + 5 = 0x86, the same
      // compact form as the link index.
      EXPECT_EQ(entry.PropertyCount, 0x86);
    }
    properties.push_back(r == 0 ? "VPGlobal|8EE9842200" : "VPGlobal|8EEA84C4FF00");
    properties.push_back("FromArtToShape|8382");
    EXPECT_EQ(Rows(entry.Properties), properties);
    // The feature is in its body's feature list.
    const auto& features = part->m_bodyFeatureLists[static_cast<std::size_t>(cloud->BodyId()) - 1];
    // Body ids count from 1 like object ids. A new cloud goes to the end of its body's list.
    EXPECT_EQ(features.back(), cloud->m_specObjectId);
  }
}

TEST_F(CloudEntityTest, MeshFeatureCarriesIconFromRelease2) {
  // Index 7 matters here: a point cloud has lost its icon by then and a mesh has not.
  for (int r : {0, 1, 2, 6, 7, 13, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    auto host = HostMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 2, 3});
    CCloudMesh* mesh = MakeMesh(host.get());
    ASSERT_NE(mesh, nullptr);
    std::vector<std::string> attributes;
    if (r >= 2) {
      attributes = {"IconName|80C2170000E8C012|FE",
                    std::string("_AlgorithmConfiguration|8023180000E8E00A|") + kAlgorithmValue};
    }
    // No name: no "MMAlias" and no default name.
    attributes.push_back("FromExternalSpecification|D4CAE9D41A04|FEFEFE");
    // The type name is "CLDGeom" for meshes as well, so the two kinds differ in their attributes,
    // not in their type.
    const SpecObjectRecord& h = *Entry(mesh->m_specObjectId).Header;
    EXPECT_EQ(Rows(h.Attributes), attributes);
    EXPECT_EQ(h.TypeName, "CLDGeom");
  }
}

TEST_F(CloudEntityTest, LaterCloudsShareTypeLinksCounterAndNames) {
  ASSERT_NE(NewPart(11), nullptr);
  auto meshHost = HostMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 2, 3});
  auto a = HostCloud({0, 0, 0}, {1});
  auto b = HostCloud({1, 1, 1}, {0});
  // The mesh is made first on purpose: it takes the full type description and the name "Scan", and
  // the clouds after it must build on both.
  CCloudMesh* mesh = MakeMesh(meshHost.get(), "Scan");
  CCloudOfPoints* first = MakeCloud(a.get(), "Scan");
  CCloudOfPoints* second = MakeCloud(b.get(), "");
  ASSERT_TRUE(mesh && first && second);
  // One link group for the document.
  EXPECT_EQ(part->m_linkEntries.size(), 2u);
  EXPECT_EQ(part->m_linkKinds, std::vector<int>{2});
  const SpecObjectRecord& m = *Entry(mesh->m_specObjectId).Header;
  const SpecObjectRecord& c = *Entry(first->m_specObjectId).Header;
  const SpecObjectRecord& e = *Entry(second->m_specObjectId).Header;
  EXPECT_EQ(m.InstanceNumber, 1u);
  EXPECT_EQ(c.InstanceNumber, 2u);
  EXPECT_EQ(e.InstanceNumber, 3u);
  // Only the first feature of the type carries the full descriptor, with mode 0xE5. Later ones use
  // mode 0xFD, give just the id of the type name and leave the catalogue at 0.
  EXPECT_EQ(c.DescriptorMode, 0xFD);
  EXPECT_EQ(c.TypeDescriptor, part->EncodeIntHex(static_cast<int>(m.TypeNameId)));
  EXPECT_EQ(c.TypeCatalogue, 0u);
  EXPECT_EQ(c.TypeNameId, m.TypeNameId);
  // The repeated name takes "_2"; the empty one counts as none.
  EXPECT_EQ(m.Attributes.back().Text, "Scan");
  EXPECT_EQ(c.Attributes.back().Text, "Scan_2");
  EXPECT_EQ(Rows(e.Attributes), std::vector<std::string>{"FromExternalSpecification|D4CAE9D41A04|FEFEFE"});
  // Geometry ids three apart.
  EXPECT_EQ(first->m_geometryId, mesh->m_geometryId + 3);
  EXPECT_EQ(second->m_geometryId, first->m_geometryId + 3);
}

TEST_F(CloudEntityTest, WorkPartCloudsGoIntoOneNewGeometricalSet) {
  ASSERT_NE(NewPart(13), nullptr);
  // Kept before any cloud exists, because the first creation changes the current body.
  const int partBody = part->m_currentBodyId;
  auto a = HostCloud({0, 0, 0}, {1});
  auto b = HostMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 2, 3});
  CCloudOfPoints* cloud = MakeCloud(a.get());
  ASSERT_NE(cloud, nullptr);
  EXPECT_NE(part->m_currentBodyId, partBody);
  EXPECT_EQ(cloud->BodyId(), part->m_currentBodyId);
  CCloudMesh* mesh = MakeMesh(b.get());
  ASSERT_NE(mesh, nullptr);
  // The second creation must reuse the set made by the first, not add another one.
  EXPECT_EQ(mesh->BodyId(), cloud->BodyId());
}

// ----- object record -----

TEST_F(CloudEntityTest, ObjectRecordPerRelease) {
  for (int r : {0, 2, 9, 10, 11, 13, 14, 18}) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    // A new part already has bytes in both streams. Their lengths are kept so that only what the
    // cloud appends is compared.
    const test::Bytes before1 = test::StreamBytes(part->m_objectStream1);
    const test::Bytes before2 = test::StreamBytes(part->m_objectStream2);
    auto host = HostCloud({0, 0, 0}, {1});
    CCloudOfPoints* cloud = MakeCloud(host.get());
    ASSERT_NE(cloud, nullptr);
    // The flag is 1 for releases 2 to 13 and 0 outside that range, so 0 and 14 test its two edges.
    const int flag = r >= 2 && r < 14 ? 1 : 0;

    // The first B-rep map id after the default planes and the fixed closing records.
    const std::uint32_t s = r >= 16 ? 23 : r >= 14 ? 21 : 20;
    RecordBytes header;
    // The third field is the length of what follows it. Up to index 9 that is 32 bytes; index 10
    // widens one number to 32 bits and adds two bytes, giving 36, and index 11 adds four more,
    // giving 40.
    header.U16(2).U32(s).U32(r <= 9 ? 32 : (r == 10 ? 36 : 40)).U8(0);
    header.Raw({0x3F, 0xD9, 0x63, 0x41, 0x60, 0xC0, 0x07, 0x00}).U16(4).U32(cloud->m_specObjectId).U8(flag);
    if (r <= 9) header.U16(1);
    else header.U32(1);
    // The two records refer to each other: the header names sub-record s + 1, and the node names s
    // in return.
    header.U32(s + 1).U16(0).U16(1).U16(4).U32(115);
    if (r >= 10) header.U16(0);
    if (r >= 11) header.U32(0);

    // The sub-record stands for O1, the geometry id itself.
    RecordBytes node;
    // The length again counts only what follows it: 22 bytes up to index 9, one more from 10 for
    // the closing byte, and one more from 14, where the flag takes two bytes.
    node.U16(3).U32(s + 1).U32(r <= 9 ? 22 : (r <= 13 ? 23 : 24)).U32(s).U16(0).U8(0).U16(0).U16(0);
    if (r <= 13) node.U8(flag);
    else node.U16(flag);
    node.U16(0).U16(1).U16(4).U32(115);
    if (r >= 10) node.U8(0);

    const test::Bytes all1 = test::StreamBytes(part->m_objectStream1);
    const test::Bytes all2 = test::StreamBytes(part->m_objectStream2);
    EXPECT_EQ(test::Bytes(all1.begin() + static_cast<std::ptrdiff_t>(before1.size()), all1.end()), header.bytes());
    EXPECT_EQ(test::Bytes(all2.begin() + static_cast<std::ptrdiff_t>(before2.size()), all2.end()), node.bytes());
  }
}

// ----- refusals -----

TEST_F(CloudEntityTest, RefusedCloudsLeaveTheDocumentUnchanged) {
  ASSERT_NE(NewPart(13), nullptr);
  auto good = HostCloud({0, 0, 0}, {1});
  K7RCloudBody noPoints;
  auto noCoordinates = HostCloud({0, 0, 0}, {1});
  // The array is freed before the pointer is cleared, since nobody could reach it afterwards.
  std::free(noCoordinates->points->coordinates);
  noCoordinates->points->coordinates = nullptr;
  auto noFlags = HostCloud({0, 0, 0}, {1});
  std::free(noFlags->activationFlags);
  noFlags->activationFlags = nullptr;
  auto zero = HostCloud({0, 0, 0}, {1});
  zero->points->pointCount = 0;
  auto negative = HostCloud({0, 0, 0}, {1});
  negative->points->pointCount = -4;
  // The length fields hold no cloud of INT_MAX points; no point is read.
  auto huge = HostCloud({0, 0, 0}, {1});
  huge->points->pointCount = std::numeric_limits<int>::max();

  const DocumentState before = State();
  const std::vector<const K7RCloudBody*> refused = {nullptr,      &noPoints,      noCoordinates.get(), noFlags.get(),
                                                    zero.get(),   negative.get(), huge.get()};
  // One snapshot serves all the refusals, so a trace left by any of them would fail this pass and
  // the later ones.
  for (const K7RCloudBody* bad : refused) {
    // A refused entity may live on the stack, because the part has not taken it over. Successful
    // ones come from new in MakeCloud.
    CCloudOfPoints cloud;
    EXPECT_EQ(cloud.CreateEntity(bad, "A"), kErrCloudRefused);
    EXPECT_EQ(cloud.Cloud(), nullptr);
    EXPECT_EQ(State(), before);
  }
  // The count matches the one-point array again before the host object goes out of scope.
  huge->points->pointCount = 1;
  EXPECT_TRUE(part->m_linkEntries.empty());

  // A second creation of the same entity.
  CCloudOfPoints* cloud = MakeCloud(good.get());
  ASSERT_NE(cloud, nullptr);
  const DocumentState after = State();
  // The data is valid here, so the refusal can only come from the entity itself having been
  // created already.
  EXPECT_EQ(cloud->CreateEntity(good.get(), nullptr), CCloudEntity::kErrSecondCreation);
  EXPECT_EQ(State(), after);
}

TEST_F(CloudEntityTest, RefusedMeshesLeaveTheDocumentUnchanged) {
  ASSERT_NE(NewPart(9), nullptr);
  const std::vector<float> xyz = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // The first triangle is valid and the second is not, so a check of the first triangle alone
  // would let this mesh through. The allowed numbers are 1 to 3.
  auto indexZero = HostMesh(xyz, {1, 2, 3, 0, 1, 2});
  auto indexAbove = HostMesh(xyz, {1, 2, 4});
  auto noTriangles = HostMesh(xyz, {1, 2, 3});
  std::free(noTriangles->triangles);
  noTriangles->triangles = nullptr;
  auto zeroTriangles = HostMesh(xyz, {1, 2, 3});
  zeroTriangles->triangleCount = 0;
  auto noCoordinates = HostMesh(xyz, {1, 2, 3});
  std::free(noCoordinates->points->coordinates);
  noCoordinates->points->coordinates = nullptr;
  auto zeroPoints = HostMesh(xyz, {1, 2, 3});
  zeroPoints->points->pointCount = 0;
  // Carries a triangle but no points object. Its array comes from malloc, like the other host
  // arrays.
  K7RCloudPolygon noPoints;
  noPoints.triangleCount = 1;
  noPoints.triangles = static_cast<int*>(std::malloc(3 * sizeof(int)));
  noPoints.triangles[0] = noPoints.triangles[1] = noPoints.triangles[2] = 1;

  const DocumentState before = State();
  const std::vector<const K7RCloudPolygon*> refused = {nullptr,           indexZero.get(),     indexAbove.get(),
                                                       noTriangles.get(), zeroTriangles.get(), noCoordinates.get(),
                                                       zeroPoints.get(),  &noPoints};
  for (const K7RCloudPolygon* bad : refused) {
    CCloudMesh mesh;
    EXPECT_EQ(mesh.CreateEntity(bad, nullptr), kErrMeshRefused);
    EXPECT_EQ(mesh.Mesh(), nullptr);
    EXPECT_EQ(State(), before);
  }
}

TEST_F(CloudEntityTest, CloudsBeyondTheByteCountsAreRefused) {
  ASSERT_NE(NewPart(9), nullptr);
  const DocumentState before = State();
  // 130 million points: each object fits its 32-bit length field, the three
  // together (2.73e9 bytes) do not fit the entity's byte count. No point is read.
  auto cloud = HostCloud({0, 0, 0}, {1});
  // O2 takes 16 bytes per point (number and three floats) and O3 takes 5, so 21 * 130,000,000 =
  // 2.73e9. That is more than an int can hold, and the entity's record length is compared as an
  // int.
  cloud->points->pointCount = 130000000;
  auto mesh = HostMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 2, 3});
  mesh->points->pointCount = 130000000;
  {
    CCloudOfPoints entity;
    EXPECT_EQ(entity.CreateEntity(cloud.get(), nullptr), kErrCloudRefused);
    CCloudMesh meshEntity;
    EXPECT_EQ(meshEntity.CreateEntity(mesh.get(), nullptr), kErrMeshRefused);
  }
  EXPECT_EQ(State(), before);
  // The counts must match the arrays again, because these hosts are used below as valid ones.
  cloud->points->pointCount = 1;
  mesh->points->pointCount = 3;

  // A geometry stream near 4 GiB takes no further cloud; the position is put
  // back before anything is written.
  std::FILE* cgm = part->m_geometryStream;
  const long long at = ftello(cgm);
  // This is 128 bytes short of 4 GiB, and a one-point cloud at index 9 needs 192 payload bytes
  // before its headers. Seeking past the end does not make the file grow, so the state can still
  // compare equal.
  ASSERT_EQ(fseeko(cgm, 0xFFFFFF80LL, SEEK_SET), 0);
  {
    CCloudOfPoints entity;
    EXPECT_EQ(entity.CreateEntity(cloud.get(), nullptr), kErrCloudRefused);
    CCloudMesh meshEntity;
    EXPECT_EQ(meshEntity.CreateEntity(mesh.get(), nullptr), kErrMeshRefused);
  }
  ASSERT_EQ(fseeko(cgm, at, SEEK_SET), 0);
  EXPECT_EQ(State(), before);
  // The same cloud is accepted once the position is back, so the refusal came from the position
  // and not from the data.
  EXPECT_NE(MakeCloud(cloud.get()), nullptr);
}

TEST_F(CloudEntityTest, GivenBodyIdsMustNameABodyOfThePart) {
  ASSERT_NE(NewPart(13), nullptr);
  K7RBodyProp set;
  set.bodyType = 0;
  // Makes a real body, so that the ids tried below can lie just past it as well as below 1 and far
  // above.
  const int body = module->CreateCurrentBody(&set, 0);
  ASSERT_GT(body, 0);
  auto host = HostCloud({0, 0, 0}, {1});
  auto meshHost = HostMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 2, 3});
  const DocumentState before = State();
  for (int id : {-1, 0, body + 1, 1000}) {
    SCOPED_TRACE(id);
    CCloudOfPoints cloud;
    cloud.BindToBody(part, id, false);
    // Clouds and meshes share this error code, which is distinct from the ones for bad host data.
    EXPECT_EQ(cloud.CreateEntity(host.get(), "A"), kErrCloudBodyRefused);
    EXPECT_EQ(cloud.Cloud(), nullptr);
    CCloudMesh mesh;
    mesh.BindToBody(part, id, false);
    EXPECT_EQ(mesh.CreateEntity(meshHost.get(), "A"), kErrCloudBodyRefused);
    EXPECT_EQ(State(), before);
  }
  // A body of the part is taken as given, not replaced by the current one.
  auto* cloud = new CCloudOfPoints();
  cloud->BindToBody(part, body, false);
  ASSERT_GT(cloud->CreateEntity(host.get(), nullptr), 0);
  EXPECT_EQ(cloud->BodyId(), body);
  EXPECT_EQ(part->m_bodyFeatureLists[static_cast<std::size_t>(body) - 1].back(), cloud->m_specObjectId);
}

TEST_F(CloudEntityTest, OutsideAPartNothingIsBuilt) {
  // The session document is no CATPart.
  auto host = HostCloud({0, 0, 0}, {1});
  CCloudOfPoints cloud;
  EXPECT_EQ(cloud.CreateEntity(host.get(), nullptr), kErrWireNoPart);
  EXPECT_EQ(cloud.Cloud(), nullptr);
}

// ----- graphic attributes on the cloud features -----

TEST_F(CloudEntityTest, MeshTransparencyThenColourShareVPMesh) {
  ASSERT_NE(NewPart(11), nullptr);
  auto host = HostMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 2, 3});
  CCloudMesh* mesh = MakeMesh(host.get());
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->SetTransparency(55), 0);
  EXPECT_EQ(Rows(Entry(mesh->m_specObjectId).Properties),
            (std::vector<std::string>{"VPGlobal|8EEA84C4FF00", "FromArtToShape|8382", "VPMesh|8EE98402C8"}));
  // The colour goes into the property the transparency made: its bytes 010203 land in front of the
  // C8 already there, and no second "VPMesh" appears.
  ASSERT_EQ(mesh->SetColor(K7RColor{1, 2, 3}), 0);
  EXPECT_EQ(Rows(Entry(mesh->m_specObjectId).Properties),
            (std::vector<std::string>{"VPGlobal|8EEA84C4FF00", "FromArtToShape|8382", "VPMesh|8EEC8403010203C8"}));
}

TEST_F(CloudEntityTest, CloudColourLayerAndVisibility) {
  // Release index 5: the dated properties come first, "VPGlobal" stays found by name.
  ASSERT_NE(NewPart(5), nullptr);
  auto a = HostCloud({0, 0, 0}, {1});
  CCloudOfPoints* cloud = MakeCloud(a.get());
  ASSERT_NE(cloud, nullptr);
  ASSERT_EQ(cloud->SetColor(K7RColor{255, 0, 0}), 0);
  ASSERT_EQ(cloud->SetLayer(300, nullptr), 0);
  // The layer rewrites the existing "VPGlobal" in place, while the colour adds "VPMesh" at the
  // end.
  EXPECT_EQ(Rows(Entry(cloud->m_specObjectId).Properties),
            (std::vector<std::string>{"CreationDate|81", "Identifier|8F", "OwnerName|8F", "VPGlobal|8EEA84442C00",
                                      "FromArtToShape|8382", "VPMesh|8EEB8401FF0000"}));
  // Point clouds refuse transparency, unlike meshes.
  EXPECT_EQ(cloud->SetTransparency(10), -1);

  // Release index 0: hiding the short form, then layer 7.
  Restart();
  ASSERT_NE(NewPart(0), nullptr);
  auto b = HostCloud({0, 0, 0}, {1});
  CCloudOfPoints* hidden = MakeCloud(b.get());
  ASSERT_NE(hidden, nullptr);
  ASSERT_EQ(hidden->SetVisibility(K7R_HIDE), 0);
  // Element 3, because the three dated properties come before "VPGlobal" at this release.
  EXPECT_EQ(Entry(hidden->m_specObjectId).Properties[3].Value, "8EE9842B00");
  ASSERT_EQ(hidden->SetLayer(7, "Scans"), 0);
  // Setting the layer replaces the short form, 8EE9, with the longer one, 8EEA.
  EXPECT_EQ(Entry(hidden->m_specObjectId).Properties[3].Value, "8EEA840D0700");
}

TEST_F(CloudEntityTest, PublicationSelectionSetsAndNoMaterial) {
  ASSERT_NE(NewPart(12), nullptr);
  // Set directly to make sets 1 and 2 valid without creating them, so 3 is the first number out of
  // range.
  part->m_selectionSetCount = 2;
  auto a = HostCloud({0, 0, 0}, {1});
  auto b = HostMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 2, 3});
  CCloudOfPoints* cloud = MakeCloud(a.get());
  CCloudMesh* mesh = MakeMesh(b.get());
  ASSERT_TRUE(cloud && mesh);
  EXPECT_EQ(cloud->SetPublication("Scan"), 0);
  // A name already in use gives -8201. A feature that is already published gives -8203, even under
  // a new name.
  EXPECT_EQ(mesh->SetPublication("Scan"), -8201);
  EXPECT_EQ(cloud->SetPublication("Other"), -8203);
  // The two refused publications must not have added an entry after the cloud's.
  EXPECT_EQ(part->m_publications.back().objectId, cloud->m_specObjectId);
  EXPECT_EQ(mesh->AddToSelectionSet(2), 0);
  // A repeated member and an unknown set return the same code, so it alone does not tell them
  // apart.
  EXPECT_EQ(mesh->AddToSelectionSet(2), -8102);
  EXPECT_EQ(mesh->AddToSelectionSet(3), -8102);
  // The member names the mesh's body object.
  ASSERT_EQ(part->m_selectionSetMembers.count(2), 1u);
  const auto& words = part->m_selectionSetMembers.find(2)->second.words;
  EXPECT_EQ(words[0], 1);
  EXPECT_EQ(words[1], mesh->m_specObjectId);
  EXPECT_EQ(words[2], part->LookupBodyObjectId(mesh->BodyId()));
  // Clouds take no material.
  K7RMaterial material;
  EXPECT_EQ(cloud->SetMaterial(&material), -1);
  EXPECT_EQ(mesh->SetMaterial(&material), -1);
}

// ----- saved parts -----

TEST_F(CloudEntityTest, PartWithCloudsAndMeshesSavesForEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE(r);
    Restart();
    ASSERT_NE(NewPart(r), nullptr);
    auto a = HostCloud({0, 0, 0, 1, 2, 3}, {1, 0});
    // The mesh asks for the cloud's name again, so the repeated name is also saved in every
    // release.
    auto b = HostMesh({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {1, 2, 3, 3, 2, 4});
    ASSERT_NE(MakeCloud(a.get(), "C"), nullptr);
    ASSERT_NE(MakeMesh(b.get(), "C"), nullptr);
    EXPECT_EQ(module->CloseV5File(0), 1);
    // The document is closed at this point, so the pointer is cleared before Restart or the
    // fixture can use it.
    part = nullptr;
  }
}

TEST_F(CloudEntityTest, SavedCloudAndMeshReadBackThroughTheGeometryReader) {
  // Release index 10: a one-point cloud has the payloads 59/76/62 (compact
  // links and the bytes 16), the single-triangle mesh's third object
  // 2 + 61 + 15 + 24 + (3 + 6 + 2) = 113.
  ASSERT_NE(NewPart(10), nullptr);
  auto cloudHost = HostCloud({1, 2, 3}, {1});
  auto meshHost = HostMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 2, 3});
  ASSERT_NE(MakeCloud(cloudHost.get(), "C"), nullptr);
  ASSERT_NE(MakeMesh(meshHost.get(), "M"), nullptr);
  // Copied before the file is closed, as the part is not used after that.
  const std::string path = part->m_fileName;
  ASSERT_EQ(module->CloseV5File(0), 1);
  part = nullptr;

  // Closes the reader in its destructor, so that an assertion that leaves the test early still
  // releases it.
  struct Context {
    Context() { V5FileInitContext(&c, 0); }
    ~Context() { V5FileClose(&c); }
    V5FileContext c;
  } reader;
  V5FileContext& c = reader.c;
  ASSERT_EQ(V5FileOpen(path.c_str(), &c, 1), 0);
  V5FileLoadCgrContSize(&c);
  int stream = -1;
  // Stops at the first stream of that name. Without one the index stays -1 and the assertion below
  // ends the test.
  for (int s = 0; s < V5FileStreamCount(&c) && stream < 0; ++s) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(s, name, &c);
    if (std::strcmp(name, "CGMGeom") == 0) stream = s;
  }
  ASSERT_GE(stream, 0);
  unsigned char* bytes = nullptr;
  const int size = V5FileReadStream(stream, nullptr, &bytes, &c);
  ASSERT_GT(size, 0);
  EXPECT_EQ(V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), &c), 0);
  // Freed only after parsing. The linking and the checks below work on the records in the context.
  std::free(bytes);
  // Linking must follow parsing, because the children read below are record indices it resolves.
  ASSERT_EQ(V5FileLinkCgmRecords(&c), 0);
  ASSERT_EQ(c.Type400Count, 2);
  struct Expected {
    std::uint32_t tag;
    std::int32_t size, pointsSize, thirdType, thirdSize;
  };
  // The mesh has two points more than the cloud. Each adds 16 bytes to O2 for its number and
  // coordinates, and one more byte 16 in front of the number, so 76 + 32 + 2 = 110. Its first tag
  // is 115 + 3 = 118.
  const Expected expected[2] = {{115, 59, 76, 401, 62}, {118, 59, 76 + 2 * 16 + 2, 404, 113}};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const CgmRecord& cloud = *c.Records[c.Type400Records[k]];
    EXPECT_EQ(cloud.Tag, expected[k].tag);
    EXPECT_EQ(cloud.Size, expected[k].size);
    ASSERT_EQ(cloud.ChildCount, 2);
    // The children keep the order of the links in O1: points first, then the object that differs
    // between cloud and mesh.
    const CgmRecord& points = *c.Records[cloud.Children[0]];
    const CgmRecord& third = *c.Records[cloud.Children[1]];
    EXPECT_EQ(points.Tag, expected[k].tag + 1);
    EXPECT_EQ(points.Type, 420);
    EXPECT_EQ(points.Size, expected[k].pointsSize);
    EXPECT_EQ(third.Tag, expected[k].tag + 2);
    EXPECT_EQ(third.Type, expected[k].thirdType);
    EXPECT_EQ(third.Size, expected[k].thirdSize);
  }
}
}  // namespace

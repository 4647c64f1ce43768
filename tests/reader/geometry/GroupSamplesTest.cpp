// The groups, axis systems and clouds of the CATIA-saved parts and of our
// own files, through the part document and its feature context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catv5/CK7RAxisCloud.h"
#include "catv5/K7RDataClasses.h"
#include "catv5/catv5.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmAxis.h"
#include "reader/file/CgmClouds.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Axis.h"
#include "reader/geometry/CC5CloudsInside.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Points.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

// The group kind of a top-level record from its children's types, walked
// through the raw table: 1 points (524), 2 curves (502), 3 surfaces (520),
// 4 solids (525), 5 a mix, 0 none.
int KindByHand(const V5FileContext* c, int index) {
  // Both the argument and the entries of Children are indices into Records, so the walk needs no
  // call of the reader under test. The argument is a record number taken from Type500Records, not
  // a position in that table.
  const CgmRecord* r = c->Records[index];
  // Returning here for a childless record also keeps the read of Children[0] below within the
  // list.
  if (r->ChildCount < 1) return 0;
  const int first = c->Records[r->Children[0]]->Type;
  for (int k = 1; k < r->ChildCount; ++k)
    if (c->Records[r->Children[k]]->Type != first) return 5;
  // Reached only when all children share one type. Children 524, 524 give 1, while 524, 502 have
  // already returned 5. A uniform type outside the four cases gives 0, and CheckPart then expects
  // no group at all.
  switch (first) {
    case 524: return 1;
    case 502: return 2;
    case 520: return 3;
    case 525: return 4;
    default: return 0;
  }
}

// The class a child record of that type gets under a group (0: none, or a
// class whose reader is not there).
int ChildTypeByHand(const V5FileContext* c, int child) {
  const CgmRecord* r = c->Records[child];
  switch (r->Type) {
    case 502: return 1181;
    // The expected class depends on whether a maker is registered under that name, so the same
    // check holds in a build with the skin reader and in one without it.
    case 520: return CC5FindEntityMaker("CC5Skin") != nullptr ? 1300 : 0;
    case 525: return CC5FindEntityMaker("CC5Solid") != nullptr ? 1320 : 0;
    case 524: {
      // The child count decides before any point is looked at: a 524 record with two or more
      // children is expected as 1180, and only a smaller one is followed down to its point record.
      if (r->ChildCount >= 2) return 1180;
      // member (524) -> edge (510) -> vertex (13) -> point
      const CgmRecord* first = c->Records[r->Children[0]];
      const CgmRecord* second = c->Records[first->Children[0]];
      const int type = c->Records[second->Children[0]]->Type;
      // Type 14 is the one point type whose expected class number differs from its record type: it
      // becomes 11, and only if its maker is registered. Types 10 and 12 keep their own number.
      if (type == 14) return CC5FindEntityMaker("CC5PointOnCurve") != nullptr ? 11 : 0;
      return type == 10 || type == 12 ? type : 0;
    }
    default: return 0;
  }
}

// Tallies only what was really made: a child that comes back null is compared but not counted, and
// an axis system counts once its origin could be read.
struct Counts {
  int groups = 0, children = 0, axes = 0;
};

// Every top-level record: the group class and child count the reader gives
// against the record table, the feature context's group of the same index
// and its lookup by tag; every axis system orthonormal.
Counts CheckPart(CC5PartInside* part, const std::string& what) {
  Counts counts;
  const V5FileContext* c = part->GetFileContext();
  FeatureInterpretationContext* context = part->GetFeatureContext();
  for (int i = 0; i < c->Type500Count; ++i) {
    const int record = c->Type500Records[i];
    const int kind = KindByHand(c, record);
    std::unique_ptr<CC5Entity> made(CC5CreateGroupForRecord(record, part));
    if (kind == 0) {
      // A record of kind 0 must yield no object, and nothing further is checked for it.
      EXPECT_EQ(made, nullptr) << what << " record " << record;
      continue;
    }
    auto* g = dynamic_cast<CC5Group*>(made.get());
    EXPECT_NE(g, nullptr) << what << " record " << record;
    // ASSERT_NE cannot be used in a function that returns a value, so a failed expectation is
    // followed by an explicit skip before g is dereferenced.
    if (g == nullptr) continue;
    ++counts.groups;
    EXPECT_EQ(g->GetType(), kind) << what;
    EXPECT_EQ(g->GetChildCount(), c->Records[record]->ChildCount) << what;
    for (int k = 0; k < g->GetChildCount(); ++k) {
      // The caller deletes each child, although its GetOwner points back to the group. The inner
      // scope makes sure the child goes before the group does.
      std::unique_ptr<CC5Entity> child(g->GetChild(k));
      const int want = ChildTypeByHand(c, c->Records[record]->Children[k]);
      // A null child counts as type 0, which is what ChildTypeByHand returns when no class is
      // expected.
      EXPECT_EQ(child != nullptr ? child->GetType() : 0, want) << what << " record " << record << " child " << k;
      if (child != nullptr) {
        ++counts.children;
        EXPECT_EQ(child->GetOwner(), g);
        EXPECT_EQ(child->GetMode(), g->GetActivity());
      }
    }
    if (context != nullptr) {
      // CreateGroupEntity takes the position i within Type500Records, whereas
      // CC5CreateGroupForRecord above takes the record number stored there. Mixing the two would
      // compare different groups.
      std::unique_ptr<CC5Entity> same(context->CreateGroupEntity(i));
      EXPECT_EQ(same != nullptr ? same->GetType() : 0, kind) << what;
      CC5Entity* found = context->FindGroup(static_cast<std::int32_t>(c->Records[record]->Tag));
      EXPECT_NE(found, nullptr) << what;
      if (found != nullptr) {
        // The lookup by tag may give a different object from the one made above, so the two are
        // matched by record index and not by pointer.
        EXPECT_EQ(found->GetRecordIndex(), record);
      }
    }
  }
  for (int i = 0; i < V5FileGetTailRecordCount(c); ++i) {
    CC5Axis axis(CgmGetTailRecordIndex(i, c), part, nullptr);
    double o[3], x[3], y[3], z[3];
    if (axis.GetOrigin(o) != 1) continue;
    ++counts.axes;
    EXPECT_EQ(axis.GetXDirection(x), 1);
    EXPECT_EQ(axis.GetYDirection(y), 1);
    EXPECT_EQ(axis.GetZDirection(z), 1);
    const auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    // The tolerance leaves room for rounding in directions read from saved parts. The round trip
    // test below can compare exactly because its components are whole numbers.
    EXPECT_NEAR(dot(x, x), 1.0, 1e-9) << what;
    EXPECT_NEAR(dot(z, z), 1.0, 1e-9) << what;
    EXPECT_NEAR(dot(x, y), 0.0, 1e-9) << what;
    EXPECT_NEAR(dot(y, z), 0.0, 1e-9) << what;
    EXPECT_EQ(axis.GetType(), 9);
    // Starts at a value other than 0, so that the expectation of 0 below proves the call wrote to
    // it.
    int tag = 7;
    axis.GetFeatureTag(&tag);
    // An axis system with object id -1 must report the neutral values: tag 0, layer -1 and flag 0.
    // The one written by GroupRoundTrip has another id and skips this branch.
    if (axis.GetObjectId() == -1) {
      EXPECT_EQ(tag, 0);
      EXPECT_EQ(axis.GetLayer(), -1);
      EXPECT_EQ(axis.GetSeeBodyFlag(), 0);
    }
  }
  return counts;
}

}  // namespace

TEST(GroupSamples, KindsChildrenAndAxesOfSavedParts) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  int groups = 0;
  for (const char* name : test::kSavedParts) {
    const std::string path = root + "/" + name;
    SCOPED_TRACE(path);
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, nullptr, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    ASSERT_GT(part.GetFileContext()->RecordCount, 0);
    const Counts counts = CheckPart(&part, name);
    groups += counts.groups;
    EXPECT_GT(counts.groups, 0) << "every saved part shows at least one result";
  }
  // The sum over all parts, on top of the minimum of one group for each part inside the loop.
  EXPECT_GE(groups, 8);
}

namespace {

// Five xyz triples: the corners of the unit square at z = 0, then an apex above its centre. One
// third has no exact float form, so the read-back checks would notice a value that was recomputed
// in double.
const float kSquare[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 0.5f, 1.0f / 3.0f};
// Point numbers counted from 1, three to a triangle. The four triangles each join one side of the
// square to point 5, the apex.
const int kTriangles[] = {1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1, 5};
// One flag per point: points 1, 3 and 4 are active, 2 and 5 are not. With the apex off, the box of
// the active points is flat in z.
const unsigned char kFlags[5] = {1, 0, 1, 1, 0};

// Each call allocates a new set, so the cloud and the mesh share no memory. The coordinates come
// from malloc and must therefore be released with free, not delete.
K7RCloudPoints* Points() {
  auto* points = new K7RCloudPoints();
  points->pointCount = 5;
  points->coordinates = static_cast<float*>(std::malloc(sizeof kSquare));
  std::memcpy(points->coordinates, kSquare, sizeof kSquare);
  points->maxX = 1.0;
  points->maxY = 1.0;
  points->maxZ = 1.0;
  return points;
}

// Writes one point, one axis system, one cloud and one mesh through the session's module into its
// output directory. The test's expected counts and values follow from exactly these four entities.
class GroupRoundTrip : public test::SessionTest {
protected:
  std::string Write() {
    std::string path = out.File("groups-r10.CATPart");
    K7RBodyProp body;
    body.bodyType = 2;
    EXPECT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)), 0);
    EXPECT_GT(module->CreateV5File(path.data(), false), 0);
    EXPECT_GE(CK7RPoint3D().CreateEntity(K7RVector{1.5, -2.0, 3.25}, "P1"), 0);
    // The axes are turned a quarter about z and still right-handed: (0,1,0) x (-1,0,0) = (0,0,1).
    // An exchange of X and Y, or a fallback to the default directions, would show on reading.
    EXPECT_GE(CK7RAxisSystem().CreateEntity(K7RVector{10, 20, 30}, K7RVector{0, 1, 0}, K7RVector{-1, 0, 0},
                                            K7RVector{0, 0, 1}, "Axes", false),
              0);
    K7RCloudBody cloud;
    cloud.points = Points();
    cloud.activationFlags = static_cast<unsigned char*>(std::malloc(5));
    std::memcpy(cloud.activationFlags, kFlags, 5);
    EXPECT_GE(CK7RCloudOfPoint().CreateEntity(&cloud, "Cloud"), 0);
    K7RCloudPolygon mesh;
    mesh.points = Points();
    mesh.triangleCount = 4;
    mesh.triangles = static_cast<int*>(std::malloc(sizeof kTriangles));
    std::memcpy(mesh.triangles, kTriangles, sizeof kTriangles);
    EXPECT_GE(CK7RCloudMesh().CreateEntity(&mesh, "Mesh"), 0);
    // The file has to be closed before the path is handed back, since the test opens it for
    // reading at once.
    EXPECT_EQ(module->CloseV5File(0), 1);
    return path;
  }
};

}  // namespace

TEST_F(GroupRoundTrip, PointsAxesCloudsAndMeshesReadBackAtIndex10) {
  const std::string path = Write();
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, nullptr, 0);
  ASSERT_FALSE(part.LoadFailed());
  part.CompleteLoad();
  const V5FileContext* c = part.GetFileContext();
  CheckPart(&part, "ours");

  // The written point among the point children of the groups.
  bool pointFound = false;
  for (int i = 0; i < c->Type500Count; ++i) {
    std::unique_ptr<CC5Entity> made(CC5CreateGroupForRecord(c->Type500Records[i], &part));
    auto* g = dynamic_cast<CC5Group*>(made.get());
    for (int k = 0; g != nullptr && k < g->GetChildCount(); ++k) {
      std::unique_ptr<CC5Entity> child(g->GetChild(k));
      auto* p = dynamic_cast<CC5Point*>(child.get());
      double x = 0, y = 0, z = 0;
      // Exact comparison works because 1.5, -2.0 and 3.25 are all representable in binary without
      // rounding.
      if (p != nullptr && p->GetCoordinates(&x, &y, &z) == 1 && x == 1.5 && y == -2.0 && z == 3.25) pointFound = true;
    }
  }
  EXPECT_TRUE(pointFound);

  // The axis system as written.
  ASSERT_EQ(V5FileGetTailRecordCount(c), 1);
  CC5Axis axis(CgmGetTailRecordIndex(0, c), &part, nullptr);
  double o[3], x[3], y[3], z[3];
  ASSERT_EQ(axis.GetOrigin(o), 1);
  ASSERT_EQ(axis.GetXDirection(x), 1);
  ASSERT_EQ(axis.GetYDirection(y), 1);
  ASSERT_EQ(axis.GetZDirection(z), 1);
  EXPECT_EQ(std::vector<double>(o, o + 3), (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{-1, 0, 0}));
  EXPECT_EQ(std::vector<double>(z, z + 3), (std::vector<double>{0, 0, 1}));
  EXPECT_NE(axis.GetObjectId(), -1);

  // The cloud body: its points, its cloud's items and flags, the box of the
  // active points; the mesh body: its triangles through the vertex list.
  ASSERT_EQ(CgmGetCloudBodyCount(c), 2);
  int clouds = 0, meshes = 0;
  // The order of the two bodies is not assumed: each is told apart by its cloud's type, and the
  // totals after the loop require one of each.
  for (int b = 0; b < 2; ++b) {
    std::unique_ptr<CC5CloudBody> body(CC5CreateCloudBody(CgmGetCloudBodyRecord(b, c), &part));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), 400);
    int count = 0;
    double* xyz = nullptr;
    EXPECT_EQ(body->GetPoints(&count, &xyz), 1);
    ASSERT_EQ(count, 5);
    // The expected value is the float widened to double, so the last coordinate is 1.0f / 3.0f and
    // not the closer double 1.0 / 3.0.
    for (int k = 0; k < 15; ++k) EXPECT_EQ(xyz[k], static_cast<double>(kSquare[k])) << k;
    std::free(xyz);
    double p[3];
    // Points are numbered from 1: 5 is the last, and both 0 and 6 are refused with 13.
    EXPECT_EQ(body->GetPoint(5, p), 1);
    EXPECT_EQ(p[2], static_cast<double>(1.0f / 3.0f));
    EXPECT_EQ(body->GetPoint(6, p), 13);
    EXPECT_EQ(body->GetPoint(0, p), 13);
    CC5CloudPointSet* set = nullptr;
    EXPECT_EQ(body->GetPointSet(&set), 1);
    ASSERT_NE(set, nullptr);
    std::unique_ptr<CC5CloudPointSet> owned(set);
    EXPECT_EQ(set->GetType(), 420);
    ASSERT_EQ(body->GetCloudCount(), 1);
    std::unique_ptr<CC5Entity> cloud(body->GetCloud(0));
    ASSERT_NE(cloud, nullptr);
    if (cloud->GetType() == 401) {
      ++clouds;
      auto* items = static_cast<CC5CloudOfPointsInside*>(cloud.get());
      int n = 0;
      EXPECT_EQ(items->GetItemCount(&n), 1);
      EXPECT_EQ(n, 5);
      for (int k = 0; k < 5; ++k) {
        std::int32_t number = 0;
        EXPECT_EQ(items->GetItemPointNumber(k, &number), 1);
        // Items are indexed from 0 but name points from 1, so item 0 refers to point 1.
        EXPECT_EQ(number, k + 1);
        // Neither 0 nor 1, so a call that leaves the flag unwritten fails the comparison for each
        // item.
        unsigned char bit = 9;
        EXPECT_EQ(items->GetItemFlag0(k, &bit), 1);
        EXPECT_EQ(bit, kFlags[k]) << k;
        double q[3];
        EXPECT_EQ(items->GetItemPoint(k, q), 1);
        EXPECT_EQ(q[0], static_cast<double>(kSquare[3 * k]));
      }
      std::int32_t past = 0;
      EXPECT_EQ(items->GetItemPointNumber(5, &past), 3);
      std::int32_t* active = nullptr;
      // The return value is the number of active points, here 3 from the flags 1, 0, 1, 1, 0. It
      // is asserted because the next line reads three entries from the array, which the caller
      // then frees.
      ASSERT_EQ(set->GetActivePointNumbers(&active), 3);
      EXPECT_EQ(std::vector<std::int32_t>(active, active + 3), (std::vector<std::int32_t>{1, 3, 4}));
      std::free(active);
      EXPECT_EQ(set->GetFlagCount(), 5);
      std::int32_t* all = nullptr;
      EXPECT_EQ(set->GetCloudItems(&all), 5);
      std::free(all);
      EXPECT_FALSE(set->HasMeshes());
      // The box over points 1, 3 and 4 of the unit square.
      double box[6];
      body->GetBoundingBox(box);
      // The layout is the minimum corner followed by the maximum corner. The top z is 0 because
      // the apex is inactive; counting it would give one third.
      EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{0, 0, 0, 1, 1, 0}));
    } else {
      ASSERT_EQ(cloud->GetType(), 404);
      ++meshes;
      auto* mesh = static_cast<CC5CloudMesh*>(cloud.get());
      EXPECT_EQ(mesh->GetVertexCount(), 5);
      ASSERT_EQ(mesh->GetTriangleCount(), 4);
      std::int32_t t[3];
      // Triangles are indexed from 0, unlike the point numbers they hold. Index 3 is the last one,
      // entries 9 to 11 of kTriangles.
      EXPECT_EQ(mesh->GetTriangle(3, t), 1);
      EXPECT_EQ(std::vector<std::int32_t>(t, t + 3), (std::vector<std::int32_t>{4, 1, 5}));
      EXPECT_EQ(mesh->GetTriangle(4, t), 0);
      // The failed call must also clear the output, which still held 4 from the triangle read
      // before.
      EXPECT_EQ(t[0], 0);
      float f[3];
      EXPECT_EQ(mesh->GetPointF(5, f), 1);
      EXPECT_EQ(f[2], 1.0f / 3.0f);
      EXPECT_EQ(mesh->GetPointF(6, f), 0);
      EXPECT_TRUE(set->HasMeshes());
      std::int32_t* none = nullptr;
      EXPECT_EQ(set->GetCloudItems(&none), static_cast<int>(0x80000001u));  // no cloud of points
      EXPECT_EQ(none, nullptr);
    }
  }
  EXPECT_EQ(clouds, 1);
  EXPECT_EQ(meshes, 1);
}

namespace {

// The entity each feature of the part container shows, by type id (axis
// systems, cloud bodies and groups), released as the context asks.
std::map<int, int> EntitiesOfFeatures(CC5PartInside* part) {
  std::map<int, int> types;
  FeatureInterpretationContext* context = part->GetFeatureContext();
  CC5SpecBlock* block = part->GetSpecBlock();
  // An empty map makes the caller's expectations on the type counts fail, so a missing context or
  // block does not pass unnoticed.
  if (context == nullptr || block == nullptr) return types;
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(block); ++i) {
    const CC5SpecObject* f = CC5SpecBlock::GetFeature(block, i);
    CC5Entity* e = context->CreateEntityForObject(CC5SpecObject::GetTag(f));
    if (e == nullptr) continue;
    ++types[e->GetType()];
    if (e->GetType() == 9) {
      double o[3];
      EXPECT_EQ(static_cast<CC5Axis*>(e)->GetOrigin(o), 1);
    }
    if (e->GetType() == 400) {
      EXPECT_GE(static_cast<CC5CloudBody*>(e)->GetCloudCount(), 1);
    }
    // These entities go back through the context instead of being deleted, and only after the last
    // use of e.
    context->ReleaseFoundEntity(e);
  }
  return types;
}

}  // namespace

// The context's entity of a feature's top-level result: the axis system of
// the saved part that has one, the cloud bodies and groups of our own file.
TEST(GroupSamples, EntitiesForFeatures) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGeometry = 1;
  int type = -3;
  const std::string path = root + "/r28-cube-assembly/01_CATParts/Parameters.CATPart";
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  ASSERT_FALSE(part.LoadFailed());
  part.CompleteLoad();
  const std::map<int, int> types = EntitiesOfFeatures(&part);
  // On a std::map, count is 0 or 1 for a key. This asks that at least one feature shows an axis
  // system, not that exactly one does.
  EXPECT_EQ(types.count(9), 1u) << "the axis system";

  const std::string own = std::string(CATV5_FUZZ_CORPUS_DIR) + "/groups-clouds-r10.bin";
  int ownType = -3;
  CC5PartInside ours(own.c_str(), nullptr, &ownType, &options, 0);
  ASSERT_FALSE(ours.LoadFailed());
  ours.CompleteLoad();
  const std::map<int, int> ourTypes = EntitiesOfFeatures(&ours);
  EXPECT_GE(ourTypes.count(400), 1u) << "the cloud bodies";
  EXPECT_GE(ourTypes.count(1), 1u) << "the point group";
  if (FeatureInterpretationContext* context = ours.GetFeatureContext()) {
    EXPECT_EQ(context->FindPointOnCurve(12345), nullptr);
  }
}

// A point cloud and a mesh written into a CATPart at release index 10 (the
// index whose geometry records are real in our files) read back through the
// record table: the decoded points, flags, extents and triangles are the ones
// written, bit for bit.
#include <gtest/gtest.h>

#include "tests/reader/file/CgmPartLoad.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/CK7RAxisCloud.h"
#include "catv5/K7RDataClasses.h"
#include "reader/file/CgmClouds.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SessionSupport.h"

namespace {

// Five points as x, y, z triples: the corners of the unit square, then an apex above its centre.
// The apex height 1/3 has no finite binary form, so the exact comparisons below would show a value
// that had been rounded on its way through the file.
const std::vector<float> kSquare = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 0.5f, 1.0f / 3.0f};
// Point numbers count from 1. The four triangles are the sides of a pyramid and share point 5, the
// apex.
const int kTriangles[] = {1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1, 5};

// Allocates a fresh structure and a fresh buffer per call, so the cloud and the mesh share no
// memory. The extents are set by hand and not computed: maxZ is about 0.3 while the highest point
// is at 1/3, so a box that reads back as 0.1 + 0.2 came from these fields and not from the
// coordinates.
K7RCloudPoints* Points() {
  auto* points = new K7RCloudPoints();
  points->pointCount = 5;
  points->coordinates = static_cast<float*>(std::malloc(kSquare.size() * sizeof(float)));
  std::memcpy(points->coordinates, kSquare.data(), kSquare.size() * sizeof(float));
  points->minX = 0.0;
  points->minY = 0.0;
  points->minZ = 0.0;
  points->maxX = 1.0;
  points->maxY = 1.0;
  points->maxZ = 0.1 + 0.2;  // not a float: the extents are doubles
  return points;
}

class CgmCloudRoundTripTest : public test::SessionTest {};

}  // namespace

TEST_F(CgmCloudRoundTripTest, CloudAndMeshDecodeToWhatWasWritten) {
  std::string path = out.File("wire.CATPart");
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)), 0);
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  // One flag per point, in an uneven pattern, so that a shifted or reversed array would not
  // compare equal.
  const unsigned char flags[5] = {1, 0, 1, 1, 0};
  {
    // Both bodies go out of scope before CloseV5File, so closing the file cannot rely on them
    // still being there.
    K7RCloudBody cloud;
    cloud.points = Points();
    cloud.activationFlags = static_cast<unsigned char*>(std::malloc(5));
    std::memcpy(cloud.activationFlags, flags, 5);
    ASSERT_GE(CK7RCloudOfPoint().CreateEntity(&cloud, "Cloud"), 0);
    K7RCloudPolygon mesh;
    mesh.points = Points();
    mesh.triangleCount = 4;
    mesh.triangles = static_cast<int*>(std::malloc(sizeof kTriangles));
    std::memcpy(mesh.triangles, kTriangles, sizeof kTriangles);
    ASSERT_GE(CK7RCloudMesh().CreateEntity(&mesh, "Mesh"), 0);
  }
  ASSERT_EQ(module->CloseV5File(0), 1);

  V5FileContext c;
  ASSERT_TRUE(test::LoadPartGeometry(path, &c));
  // Release index 10, given to InitializeCATPart, comes back as geometry level 22.
  EXPECT_EQ(c.CgmLevel, 22);

  // The records are looked up by type because their positions in the table are not fixed by the
  // test. The cloud and the mesh bring a body (400) and a point set (420) of their own, hence two
  // of both.
  std::vector<int> bodies, pointSets, clouds, meshes;
  for (int i = 0; i < c.RecordCount; ++i) {
    switch (c.Records[i]->Type) {
      case 400: bodies.push_back(i); break;
      case 420: pointSets.push_back(i); break;
      case 401: clouds.push_back(i); break;
      case 404: meshes.push_back(i); break;
      default: break;
    }
  }
  ASSERT_EQ(bodies.size(), 2u);
  ASSERT_EQ(pointSets.size(), 2u);
  ASSERT_EQ(clouds.size(), 1u);
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(CgmGetCloudBodyCount(&c), 2);
  const double extents[6] = {0.0, 0.0, 0.0, 1.0, 1.0, 0.1 + 0.2};
  for (int i : bodies) {
    double box[6];
    ASSERT_EQ(CgmGetCloudBodyBox(i, box, &c), 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(box[k], extents[k]) << k;
    EXPECT_EQ(CgmFindCloudBodyByTag(c.Records[i]->Tag, &c), i);
  }
  for (int i : pointSets) {
    ASSERT_EQ(CgmGetPointSetCount(i, &c), 5);
    double* xyz = nullptr;
    // The result is the number of points, not of doubles: 5 points fill 15 values. The caller
    // frees the array.
    ASSERT_EQ(CgmGetPointSetCoordinates(i, &xyz, &c), 5);
    // Widening a float to double is exact, so plain equality holds here.
    for (int k = 0; k < 15; ++k) EXPECT_EQ(xyz[k], static_cast<double>(kSquare[k])) << k;
    std::free(xyz);
    std::int32_t* items = nullptr;
    ASSERT_EQ(CgmGetPointSetItems(i, &items, &c), 5);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(items[k], k + 1);
    std::free(items);
    float point[3];
    // Points are addressed from 1, so 5 is the last one and its z is kSquare[14].
    ASSERT_EQ(CgmGetPointSetPointF(i, 5, point, &c), 0);
    EXPECT_EQ(point[2], 1.0f / 3.0f);
  }
  // The cloud's flags: the activation flags, at the element positions.
  std::int16_t* kinds = nullptr;
  ASSERT_EQ(CgmGetCloudOfPointsKinds(clouds[0], &kinds, &c), 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(kinds[k], flags[k]) << k;
  std::free(kinds);
  std::int32_t* items = nullptr;
  ASSERT_EQ(CgmGetCloudOfPointsItems(clouds[0], &items, &c), 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(items[k], k + 1);
  std::free(items);
  const auto* cloud = static_cast<const CgmCloudOfPointsData*>(c.Records[clouds[0]]->Data);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(cloud->Box[k], extents[k]) << k;
  // The mesh: its points and triangles.
  EXPECT_EQ(CgmGetMeshVertexCount(meshes[0], &c), 5);
  ASSERT_EQ(CgmGetMeshTriangleCount(meshes[0], &c), 4);
  std::int32_t* triangles = nullptr;
  // This query returns 0 for success and not a count; the array length, 4 * 3 = 12, follows from
  // the triangle count read before.
  ASSERT_EQ(CgmGetMeshTriangles(meshes[0], &triangles, &c), 0);
  EXPECT_EQ(std::vector<std::int32_t>(triangles, triangles + 12), std::vector<std::int32_t>(kTriangles, kTriangles + 12));
  std::free(triangles);
  std::int32_t triple[3];
  // Triangles, unlike points, are addressed from 0, so 3 is the last of the four.
  ASSERT_EQ(CgmGetMeshTriangle(meshes[0], 3, triple, &c), 0);
  EXPECT_EQ(std::vector<std::int32_t>(triple, triple + 3), (std::vector<std::int32_t>{4, 1, 5}));
  // The point set that the mesh names, by the mesh's children.
  EXPECT_GE(CgmFindPointSetChild(meshes[0], &c), 0);
  V5FileClose(&c);
}

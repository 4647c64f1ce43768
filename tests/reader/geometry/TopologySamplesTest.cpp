// The topology of the CATIA-saved parts walked through the solid, body, skin,
// face and loop entities: face, loop and edge counts against the geometry
// library's own walk of each body record (the B-rep map's body, which finds
// skins, faces, loops and edges by record type), every edge of a closed
// solid used by exactly two loop entries, and the face colours.
#include <gtest/gtest.h>

#include <string>

#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "catv5/reader/CC5Topology.h"
#include "reader/geomlib/CC5MfBrpMap.h"
#include "tests/SamplesDir.h"
#include "tools/v5info/InfoTopology.h"

namespace {

CC5ReadOptions GraphicOptions() {
  CC5ReadOptions o;
  o.ReadGeometry = 1;
  o.ReadSpecifications = 1;
  o.ReadGraphicProperties = 1;
  return o;
}

TEST(TopologySamples, CountsMatchTheBodyRecordsAndEdgesCloseUp) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const CC5ReadOptions options = GraphicOptions();
  for (const char* name : test::kSavedParts) {
    SCOPED_TRACE(name);
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    ASSERT_FALSE(part.LoadFailed());
    const V5FileContext* c = part.GetFileContext();
    const std::vector<catv5::tools::InfoSolidRow> solids = catv5::tools::InfoCollectTopology(&part);
    int records = 0;
    for (int i = 0; i < c->RecordCount; ++i) records += CgmGetRecordType(i, c) == kCgmTypeSolid ? 1 : 0;
    EXPECT_EQ(static_cast<int>(solids.size()), records);
    for (const catv5::tools::InfoSolidRow& solid : solids) {
      EXPECT_EQ(static_cast<int>(solid.bodies.size()), CgmGetChildCount(solid.record, c));
      for (const catv5::tools::InfoBodyRow& body : solid.bodies) {
        const CC5MfBrpBody library(body.record, c);
        EXPECT_EQ(body.faces, static_cast<int>(CC5MfBrpBody::GetFaces(&library)->size())) << body.record;
        EXPECT_EQ(body.edges, static_cast<int>(CC5MfBrpBody::GetEdges(&library)->size())) << body.record;
        EXPECT_EQ(static_cast<int>(body.edgeUses.size()), CC5MfBrpBody::GetDistinctEdgeCount(&library));
        EXPECT_GT(body.faces, 0);
        // A closed solid: each edge bounds two faces.
        for (const auto& [edge, uses] : body.edgeUses) EXPECT_EQ(uses, 2) << "edge record " << edge;
        for (const catv5::tools::InfoFaceRow& face : body.faceRows) {
          EXPECT_GE(face.typeId, 1200);
          EXPECT_LE(face.typeId, 1251);
          EXPECT_GE(face.loops, 1);
          EXPECT_NE(face.orientation, -1);
        }
      }
    }
  }
}

// The cube parts' box: one solid, one body, six planar faces of one loop of
// four edges, twelve edges. The files' bytes hold no "VPMesh" text, so no
// feature gives the faces a mesh colour, and their V5R28 CGR keeps no scanned
// face colours (releases 14 and later): each face takes the default of a
// solid's face, 210, 210, 255, not found.
TEST(TopologySamples, CubeBoxAndDefaultColours) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const CC5ReadOptions options = GraphicOptions();
  for (const char* name : {"r28-cube/Cube.CATPart", "r28-cube-assembly/01_CATParts/Cube.CATPart",
                           "r28-cube-assembly/01_CATParts/Cube_part_2.CATPart"}) {
    SCOPED_TRACE(name);
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, &options, 0);
    ASSERT_EQ(type, 0);
    const std::vector<catv5::tools::InfoSolidRow> solids = catv5::tools::InfoCollectTopology(&part);
    ASSERT_EQ(solids.size(), 1u);
    ASSERT_EQ(solids[0].bodies.size(), 1u);
    const catv5::tools::InfoBodyRow& body = solids[0].bodies[0];
    EXPECT_EQ(body.skins, 1);
    EXPECT_EQ(body.faces, 6);
    EXPECT_EQ(body.loops, 6);
    EXPECT_EQ(body.edges, 24);
    EXPECT_EQ(body.edgeUses.size(), 12u);
    for (const catv5::tools::InfoFaceRow& face : body.faceRows) {
      EXPECT_EQ(face.typeId, 1200);
      // Four edges bound each square: a finite (u, v) box, a bounded face.
      EXPECT_EQ(face.boxResult, 1);
      EXPECT_EQ(face.bounded, 1);
      EXPECT_EQ(face.colorResult, 1);
      EXPECT_EQ(face.found, 0);
      EXPECT_EQ(face.rgb[0], 210);
      EXPECT_EQ(face.rgb[1], 210);
      EXPECT_EQ(face.rgb[2], 255);
    }
  }
}

TEST(TopologySamples, PartWithoutSolids) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const CC5ReadOptions options = GraphicOptions();
  int type = -3;
  CC5PartInside part((root + "/r28-cube-assembly/01_CATParts/Parameters.CATPart").c_str(), nullptr, &type, &options,
                     0);
  EXPECT_TRUE(catv5::tools::InfoCollectTopology(&part).empty());
}

}  // namespace

// Our writer's cube (v5demo's model: 6 faces, 12 edges, 8 vertices), written
// at release index 10 and read back through the part document: one solid of
// one body and one skin, six planar faces of one loop of four edges, each edge
// used by two loop entries, eight distinct vertices at the edges' ends.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmNavigation.h"
#include "tests/SessionSupport.h"
#include "tools/v5demo/SolidModels.h"
#include "tools/v5info/InfoTopology.h"

namespace {

class TopologyRoundTripTest : public test::SessionTest {};

TEST_F(TopologyRoundTripTest, CubeOfReleaseIndexTen) {
  const std::string path = out.File("cube.CATPart");
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10)), 0);
  std::string file = path;
  ASSERT_GT(module->CreateV5File(file.data(), false), 0);
  const v5demo::Written w = v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
  ASSERT_EQ(module->CloseV5File(0), 1);
  ASSERT_EQ(w.faceIds.size(), 6u);

  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  options.ReadGraphicProperties = 1;
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  ASSERT_EQ(type, 0);
  ASSERT_FALSE(part.LoadFailed());
  const std::vector<catv5::tools::InfoSolidRow> solids = catv5::tools::InfoCollectTopology(&part);
  ASSERT_EQ(solids.size(), 1u);
  ASSERT_EQ(solids[0].bodies.size(), 1u);
  const catv5::tools::InfoBodyRow& b = solids[0].bodies[0];
  EXPECT_EQ(b.skins, 1);
  EXPECT_EQ(b.faces, 6);
  EXPECT_EQ(b.loops, 6);
  EXPECT_EQ(b.edges, 24);
  ASSERT_EQ(b.edgeUses.size(), 12u);
  std::set<int> vertices;
  for (const auto& [edge, uses] : b.edgeUses) {
    EXPECT_EQ(uses, 2);
    int start = -1, end = -1;
    CgmGetEdgeStartVertex(edge, &start, part.GetFileContext());
    CgmGetEdgeEndVertex(edge, &end, part.GetFileContext());
    vertices.insert(start);
    vertices.insert(end);
  }
  EXPECT_EQ(vertices.size(), 8u);
  for (const catv5::tools::InfoFaceRow& f : b.faceRows) {
    EXPECT_EQ(f.typeId, 1200);
    EXPECT_EQ(f.loops, 1);
  }
}

}  // namespace

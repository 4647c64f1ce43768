// Persistent names on our writer's cube (release index 10), read back: every
// face and edge named by its node text(s) resolves back to exactly that cell.
#include <gtest/gtest.h>

#include <string>

#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "tests/SessionSupport.h"
#include "tests/reader/names/NameRoundTrip.h"
#include "tools/v5demo/SolidModels.h"

namespace {

class TopoNameResolutionRoundTrip : public test::SessionTest {};

TEST_F(TopoNameResolutionRoundTrip, CubeOfReleaseIndexTen) {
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
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  ASSERT_EQ(type, 0);
  const names_test::RoundTrip rt = names_test::RunRoundTrip(&part);
  for (const std::string& f : rt.failures) ADD_FAILURE() << f;
  // The cube's six faces and the faces of the three reference planes.
  EXPECT_EQ(rt.resolvedFaces.size(), 9u);
  EXPECT_EQ(rt.facesBack, rt.faces);
  EXPECT_EQ(rt.edgesBack, 12);
}

}  // namespace

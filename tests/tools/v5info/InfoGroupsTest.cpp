// v5info --tree's group listing on our writer's parts at release index 10.
// - A cube in the main body, the body given a material: the "Solid" (8/10)
//   under the body takes the body's application when its inheritance mode is
//   2, so the solid group lists the material's label and mode 2; modes 0 and
//   1 give the solid none.
// - Our writer's geometrical sets are "Open_body" sets (8/77): a set's
//   material reaches the features under it only from a "HybridBody" (8/106),
//   and its own application names the set, which is no group; so the
//   material block holds the set's application while no group lists one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tools/v5demo/SolidModels.h"
#include "tools/v5info/InfoGroups.h"

namespace {


int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

K7RMaterial* Material(const char* name, int inheritance) {
  auto* material = new K7RMaterial;
  material->name = test::MallocCopy(name);
  material->inheritanceMode = inheritance;
  auto* iso = new K7RIsotropicMaterial;
  iso->kind = 0;
  iso->youngModulus = 1.0e11;
  iso->poissonRatio = 0.34;
  iso->density = 8500.0;
  iso->shearModulus = 3.7e10;
  iso->thermalExpansion = 2.0e-5;
  material->analysis = iso;
  return material;
}

// The group listing of the part; applications (when given) = the material
// applications (20/2) in its material block.
std::string Groups(const std::string& path, int* applications = nullptr) {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 1;
  o.ReadMaterials = 1;
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
  if (type != 0 || part.LoadFailed()) return "not read";
  part.CompleteLoad();
  if (applications != nullptr) {
    *applications = 0;
    CC5SpecBlock* materials = CC5GetBlock(part.GetBlockHolder(), 8);
    for (int i = 0; i < CC5SpecBlock::GetFeatureCount(materials); ++i)
      *applications += CC5SpecObject::IsOfType(CC5SpecBlock::GetFeature(materials, i), 20, 2) ? 1 : 0;
  }
  return catv5::tools::InfoFormatGroups(&part);
}

class InfoGroups : public test::SessionTest {};

}  // namespace

TEST_F(InfoGroups, BodyMaterialOnTheSolidGroup) {
  const struct {
    int inheritance;
    bool listed;
  } cases[] = {{0, false}, {1, false}, {2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("inheritance " + std::to_string(c.inheritance));
    const std::string path = out.File("cube-material" + std::to_string(c.inheritance) + ".CATPart");
    K7RPartOpt options;
    options.outputPath = const_cast<char*>(path.c_str());
    options.release = static_cast<K7RV5Rx>(10);
    auto* main = new K7RBodyProp;
    main->bodyType = 2;
    main->material = Material("Steel_Gr", c.inheritance);
    options.defaultBodyProp = main;
    CK7RCATPart* handle = nullptr;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    v5demo::WriteSolid(v5demo::Handles(handle, 1), v5demo::Cube(), "Cube");
    ASSERT_EQ(module->CloseV5CATPart(handle), 1);
    const std::string text = Groups(path);
    const std::size_t solid = text.find(": solid group, ");
    ASSERT_NE(solid, std::string::npos) << text;
    const std::size_t next = text.find('\n', solid) + 1;
    const std::string line = "      material \"Steel_Gr\", inheritance 2\n";
    EXPECT_EQ(text.compare(next, line.size(), line) == 0, c.listed) << text;
    EXPECT_EQ(Occurrences(text, "material"), c.listed ? 1 : 0) << text;
  }
}

TEST_F(InfoGroups, SetMaterialReachesNoGroup) {
  for (int inheritance : {0, 1, 2}) {
    SCOPED_TRACE("inheritance " + std::to_string(inheritance));
    const std::string path = out.File("group-material" + std::to_string(inheritance) + ".CATPart");
    K7RPartOpt options;
    options.outputPath = const_cast<char*>(path.c_str());
    options.release = static_cast<K7RV5Rx>(10);
    CK7RCATPart* handle = nullptr;
    ASSERT_EQ(module->CreateV5CATPart(&options, handle), 0);
    K7RBodyProp set;
    set.bodyType = 0;
    set.material = Material("Brass_Gr", inheritance);
    const int setId = handle->CreateBody(&set, 0);
    ASSERT_GT(setId, 0);
    CK7RLine3D line(handle, setId);
    ASSERT_GT(line.CreateEntity({0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}, nullptr), 0);
    K7RBodyProp plain;
    plain.bodyType = 0;
    const int plainId = handle->CreateBody(&plain, 0);
    ASSERT_GT(plainId, 0);
    CK7RLine3D other(handle, plainId);
    ASSERT_GT(other.CreateEntity({0.0, 5.0, 0.0}, {10.0, 5.0, 0.0}, nullptr), 0);
    ASSERT_EQ(module->CloseV5CATPart(handle), 1);

    int applications = -1;
    const std::string text = Groups(path, &applications);
    EXPECT_NE(text.find("  groups: 5\n"), std::string::npos) << text;
    EXPECT_EQ(Occurrences(text, "curve group"), 2) << text;
    EXPECT_EQ(Occurrences(text, "material"), 0) << text;
    EXPECT_EQ(applications, 1);
  }
}

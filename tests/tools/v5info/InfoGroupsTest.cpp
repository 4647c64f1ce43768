// v5info --tree's group listing on our writer's part at release index 10. Our
// writer's geometrical sets are "Open_body" sets (8/77): a set's material
// reaches the features under it only from a "HybridBody" (8/106), and its own
// application names the set, which is no group; so the material block holds
// the set's application while no group lists a material.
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
#include "tools/v5info/InfoGroups.h"

namespace {

char* Copy(const char* text) {
  char* out = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(out, text);
  return out;
}

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class InfoGroups : public test::SessionTest {};

}  // namespace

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
    set.material = new K7RMaterial;
    set.material->name = Copy("Brass_Gr");
    set.material->inheritanceMode = inheritance;
    auto* iso = new K7RIsotropicMaterial;
    iso->kind = 0;
    iso->youngModulus = 1.0e11;
    iso->poissonRatio = 0.34;
    iso->density = 8500.0;
    iso->shearModulus = 3.7e10;
    iso->thermalExpansion = 2.0e-5;
    set.material->analysis = iso;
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

    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadGeometry = 1;
    o.ReadMaterials = 1;
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    ASSERT_EQ(type, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    const std::string text = catv5::tools::InfoFormatGroups(&part);
    EXPECT_NE(text.find("  groups: 5\n"), std::string::npos) << text;
    EXPECT_EQ(Occurrences(text, "curve group"), 2) << text;
    EXPECT_EQ(Occurrences(text, "material"), 0) << text;
    int applications = 0;
    CC5SpecBlock* materials = CC5GetBlock(part.GetBlockHolder(), 8);
    for (int i = 0; i < CC5SpecBlock::GetFeatureCount(materials); ++i)
      applications += CC5SpecObject::IsOfType(CC5SpecBlock::GetFeature(materials, i), 20, 2) ? 1 : 0;
    EXPECT_EQ(applications, 1);
  }
}

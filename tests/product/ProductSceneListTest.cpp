// The product's scene component list: empty without the scene switch, the root
// record as element 0 with it; the records and scene lists go with the document,
// and the switch leaves the written product unchanged.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "SessionSupport.h"
#include "product/ProductTestSupport.h"
#include "TestSupport.h"
#include "core/platform/Clock.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"

namespace {

// The same second and millisecond for every reading, so that two products
// written with one kept identifier carry the same times.
class ProductSceneListTest : public test::StillClockTest {
protected:
};

TEST_F(ProductSceneListTest, RootRecordOnlyWithTheSceneSwitch) {
  const std::string path = out.File("scene.CATProduct");
  {
    CCatV5Product product(path.c_str(), K7R_V5R20, false, false, nullptr, false);
    EXPECT_TRUE(product.m_sceneComponents.empty());
  }
  // An output that does not open leaves the list empty even with the switch.
  {
    CCatV5Product product(out.File("none/x.CATProduct").c_str(), K7R_V5R20, true, false, nullptr, false);
    EXPECT_EQ(product.m_errorState, -1);
    EXPECT_TRUE(product.m_sceneComponents.empty());
  }
  CCatV5Product product(path.c_str(), K7R_V5R20, true, false, nullptr, false);
  ASSERT_EQ(product.m_sceneComponents.size(), 1u);
  const SceneComponentRecord& root = *product.m_sceneComponents[0];
  EXPECT_EQ(root.firstObjectNumber, 2);
  EXPECT_EQ(root.secondObjectNumber, 3);
  EXPECT_EQ(root.thirdObjectNumber, -1);
  EXPECT_EQ(root.reserved, 0);
  EXPECT_EQ(root.description.path, path);
  EXPECT_FALSE(root.description.placement.has_value());
  EXPECT_EQ(root.description.parent, -1);
  EXPECT_EQ(root.description.level, 0);
  EXPECT_EQ(root.description.kind, 0);
  EXPECT_EQ(root.description.objectNumber, 0);
  EXPECT_EQ(root.description.descendantCount, 0);
  EXPECT_FALSE(root.description.partNumber.has_value());
  EXPECT_EQ(root.componentIndex, 0);
  EXPECT_EQ(root.red, -1);
  EXPECT_EQ(root.green, -1);
  EXPECT_EQ(root.blue, -1);
  EXPECT_EQ(root.visibility, 1);
  EXPECT_EQ(root.material, nullptr);
  EXPECT_EQ(root.transparency, -1);
  EXPECT_EQ(root.lineType, -1);
  EXPECT_EQ(root.lineThickness, -1);
  EXPECT_TRUE(root.children.empty());
  EXPECT_TRUE(root.subComponents.empty());
  EXPECT_TRUE(root.firstLevelNumbers.empty());
  EXPECT_EQ(product.m_sceneCounter, 0);
  EXPECT_EQ(product.m_sceneUserNameCounter, 0);
}

// Copies carry every field and the children; a move takes the children over.
TEST_F(ProductSceneListTest, SubComponentCopyAndMove) {
  SubComponentRecord source;
  EXPECT_EQ(source.transparency, -2);
  EXPECT_EQ(source.shown, -2);
  EXPECT_EQ(source.lineType, -2);
  EXPECT_EQ(source.lineThickness, -2);
  source.name = "Bolt.1";
  source.depth = 2;
  source.number = 4;
  source.children = {5, 6};
  SubComponentRecord copy = source;
  EXPECT_EQ(copy.name, "Bolt.1");
  EXPECT_EQ(copy.depth, 2);
  EXPECT_EQ(copy.number, 4);
  EXPECT_EQ(copy.children, source.children);
  SubComponentRecord moved = std::move(source);
  EXPECT_EQ(moved.children, (std::vector<int>{5, 6}));
  EXPECT_TRUE(source.children.empty());  // NOLINT(bugprone-use-after-move)
}

// A product whose scene records own descriptions, placements, sub-component
// copies and a material, with scene objects and names, is released whole (the
// sanitizer reports any leak).
TEST_F(ProductSceneListTest, DocumentReleasesTheSceneRecords) {
  auto product =
      std::make_unique<CCatV5Product>(out.File("s.CATProduct").c_str(), K7R_V5R12, true, false, nullptr, false);
  auto component = std::make_unique<SceneComponentRecord>();
  component->description.path = "Bolt";
  component->description.placement.emplace();
  component->description.partNumber = "Bolt";
  component->material = std::make_unique<K7RMaterial>();
  component->material->name = strdup("Iron");
  SubComponentRecord sub;
  sub.name = "Nut.1";
  sub.children = {2, 3};
  component->subComponents.push_back(sub);
  component->subComponents.push_back(std::move(sub));
  component->firstLevelNumbers = {1};
  product->m_sceneComponents[0]->children.push_back(1);
  product->m_sceneComponents.push_back(std::move(component));
  for (SpecObjectList* list : {&product->m_sceneObjects, &product->m_workSceneObjects, &product->m_newSceneObjects}) {
    list->push_back(std::make_unique<SpecObjectEntry>());
    list->back()->Header->TypeName = "Scene";
  }
  product->m_sceneUserNames.emplace("Scene.1", product->m_sceneUserNameCounter++);
  product->m_sceneNameUseCounts[7] = 1;
  product.reset();
}

// The product written with the scene switch is the one written without it,
// byte for byte: the second keeps the first's identifier, the clock stands still.
TEST_F(ProductSceneListTest, SceneSwitchLeavesTheFileUnchanged) {
  std::string path = out.File("same.CATProduct");
  test::Bytes written[2];
  for (int scenes = 0; scenes < 2; ++scenes) {
    ASSERT_EQ(module->InitializeCATProduct(K7R_V5R28), 0);
    SessionState().m_processScenes = scenes == 1;
    const int id = module->CreateV5File(path.data(), scenes == 1);
    ASSERT_GT(id, 0);
    const auto* product = dynamic_cast<const CCatV5Product*>(FindDocument(id));
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->m_sceneComponents.size(), static_cast<std::size_t>(scenes));
    ASSERT_EQ(module->CloseV5File(id), 1);
    written[scenes] = test::ReadBytes(path);
  }
  ASSERT_FALSE(written[0].empty());
  EXPECT_EQ(written[0], written[1]);
}

}  // namespace

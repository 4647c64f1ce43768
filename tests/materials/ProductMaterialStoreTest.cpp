// The material a host sets on a component or on the product: the refusals, the
// release rule of the analysis kinds, the once-rule, and the writer's copy with
// its name blanked and its rendering values bounded; the host's material is
// left as it was given.
#include <cstring>

#include "tests/materials/ProductMaterialFixture.h"

using namespace product_material_test;

namespace {

class ProductMaterialStoreTest : public ProductMaterialTest {
protected:
  std::unique_ptr<CCatV5Product> WithComponents(int release, int count) {
    auto product = NewProduct(release);
    product->m_componentCount = count;
    return product;
  }
};

TEST_F(ProductMaterialStoreTest, RefusedArguments) {
  auto product = WithComponents(4, 2);
  auto material = HostMaterial(0);
  EXPECT_EQ(product->SetComponentMaterial(1, nullptr), -1);
  EXPECT_EQ(product->SetComponentMaterial(0, material.get()), -1);
  EXPECT_EQ(product->SetComponentMaterial(3, material.get()), -1);
  EXPECT_EQ(product->SetComponentMaterial(-1, material.get()), -1);
  EXPECT_TRUE(product->m_componentMaterials.empty());
  // Through the module interface as well.
  CCatV5Module& module = *product;
  EXPECT_EQ(module.SetComponentMaterial(2, material.get()), 0);
  EXPECT_EQ(product->m_componentMaterials.count(2), 1u);
}

TEST_F(ProductMaterialStoreTest, ReleaseRuleOfTheAnalysisKinds) {
  // Index 0 allows isotropic only, 1 to 3 add orthotropic 2D, from 4 all six.
  struct Case {
    int release;
    int kind;
    int expected;
  };
  const Case cases[] = {
      {0, 0, 0},      {0, 1, -6101},  {1, 1, 0},     {3, 1, 0},     {3, 2, -6101}, {3, 5, -6101},
      {4, 2, 0},      {4, 5, 0},      {18, 3, 0},    {18, 4, 0},    {18, 6, -6101}, {18, -1, -6101},
      {0, -2, 0},  // no analysis record: the default isotropic one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " at " + std::to_string(c.release));
    auto product = WithComponents(c.release, 1);
    auto material = HostMaterial(c.kind);
    if (c.kind == 6 || c.kind == -1) {
      material->analysis = new K7RAnalysis();
      material->analysis->kind = c.kind;
    }
    EXPECT_EQ(product->SetComponentMaterial(1, material.get()), c.expected);
    EXPECT_EQ(product->m_componentMaterials.count(1), c.expected == 0 ? 1u : 0u);
  }
}

TEST_F(ProductMaterialStoreTest, OnceForEachComponent) {
  auto product = WithComponents(7, 2);
  auto first = HostMaterial(0, "First");
  auto second = HostMaterial(0, "Second");
  ASSERT_EQ(product->SetComponentMaterial(1, first.get()), 0);
  EXPECT_EQ(product->SetComponentMaterial(1, second.get()), -6102);
  EXPECT_STREQ(product->m_componentMaterials.at(1)->name, "First");
  EXPECT_EQ(product->SetComponentMaterial(2, second.get()), 0);
  // The release rule comes before the once-rule.
  auto fibre = HostMaterial(2);
  auto early = WithComponents(1, 1);
  ASSERT_EQ(early->SetComponentMaterial(1, first.get()), 0);
  EXPECT_EQ(early->SetComponentMaterial(1, fibre.get()), -6101);
  // The product's own material (index 0) is kept once too.
  EXPECT_FALSE(product->HasProductMaterial());
  EXPECT_EQ(product->StoreComponentMaterial(0, *first), 0);
  EXPECT_TRUE(product->HasProductMaterial());
  EXPECT_EQ(product->StoreComponentMaterial(0, *second), -6102);
}

TEST_F(ProductMaterialStoreTest, CopyIsBlankedAndBounded) {
  auto product = WithComponents(18, 1);
  auto material = HostMaterial(-2, "Cast\tiron\nA");
  K7RRendering& r = material->rendering;
  r.ambient = 1.5;
  r.diffuse = -0.2;
  r.specular = 2.0;
  r.roughness = -1.0;
  r.transparency = 1.1;
  r.reflectivity = 0.5;
  r.refraction = 0.5;
  r.diffuseRed = 300;
  r.ambientBlue = -1;
  r.specularGreen = 128;
  ASSERT_EQ(product->SetComponentMaterial(1, material.get()), 0);
  const K7RMaterial& copy = *product->m_componentMaterials.at(1);
  EXPECT_STREQ(copy.name, "Cast iron A");
  EXPECT_EQ(copy.inheritanceMode, 1);
  // No analysis record: the copy carries the default isotropic one, all zero.
  ASSERT_NE(copy.analysis, nullptr);
  EXPECT_EQ(copy.analysis->kind, 0);
  EXPECT_EQ(static_cast<const K7RIsotropicMaterial*>(copy.analysis)->youngModulus, 0.0);
  const K7RRendering& c = copy.rendering;
  EXPECT_EQ(c.ambient, 1.0);
  EXPECT_EQ(c.diffuse, 1.0);
  EXPECT_EQ(c.specular, 0.0);
  EXPECT_EQ(c.roughness, 0.0);
  EXPECT_EQ(c.transparency, 0.0);
  EXPECT_EQ(c.reflectivity, 0.5);
  EXPECT_EQ(c.refraction, 1.0);
  EXPECT_EQ(c.diffuseRed, 255);
  EXPECT_EQ(c.diffuseGreen, 255);
  EXPECT_EQ(c.diffuseBlue, 255);
  EXPECT_EQ(c.ambientRed, 255);
  EXPECT_EQ(c.ambientBlue, 255);
  EXPECT_EQ(c.specularGreen, 128);
  // The host's material is unchanged.
  EXPECT_STREQ(material->name, "Cast\tiron\nA");
  EXPECT_EQ(material->analysis, nullptr);
  EXPECT_EQ(material->rendering.ambient, 1.5);
  EXPECT_EQ(material->rendering.diffuseRed, 300);
}

TEST_F(ProductMaterialStoreTest, CopyKeepsTheAnalysisValuesAndDropsAnEmptyName) {
  auto product = WithComponents(18, 1);
  auto material = HostMaterial(4, "");
  auto* analysis = static_cast<K7ROrthotropicMaterial3D*>(material->analysis);
  analysis->youngModulus11 = 210000.0;
  analysis->shearStressLimit23 = 7.5;
  ASSERT_EQ(product->SetComponentMaterial(1, material.get()), 0);
  const K7RMaterial& copy = *product->m_componentMaterials.at(1);
  EXPECT_EQ(copy.name, nullptr);
  ASSERT_NE(copy.analysis, nullptr);
  ASSERT_NE(copy.analysis, material->analysis);
  const auto* copied = dynamic_cast<const K7ROrthotropicMaterial3D*>(copy.analysis);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->youngModulus11, 210000.0);
  EXPECT_EQ(copied->shearStressLimit23, 7.5);
}

}  // namespace

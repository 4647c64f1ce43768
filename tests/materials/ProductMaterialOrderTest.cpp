// The product's writing order: the parameters of each analysis kind by release
// index, a second material without a catalog, a material without an analysis
// record (or of a kind outside 0..5) ending with the drafting pattern, and the
// numbering of the spec build's material step.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/materials/ProductMaterialFixture.h"

using namespace product_material_test;

namespace {

class ProductMaterialOrderTest : public ProductMaterialTest {
protected:
  // The names of objects first .. last.
  static std::vector<std::string> Names(const CCatV5Product& product, int first, int last) {
    std::vector<std::string> names;
    for (int number = first; number <= last; ++number) names.push_back(NameOf(product, number));
    return names;
  }
  static bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
};

const std::vector<std::string> kGroupHead = {"NewMaterial", "RenderingMaterial", "DrwSpec"};
const std::vector<std::string> kGroupTail = {"PositionedMaterial", "PositionedMaterialExtension", "CATSpecXMan"};

TEST_F(ProductMaterialOrderTest, ParametersPerKindAndRelease) {
  const std::vector<std::string> orthotropicHead = {
      "SAMYoungModulus_11",          "SAMYoungModulus_22",      "SAMPoissonRatio_12",
      "SAMShearModulus_12",          "SAMShearModulus_1Z",      "SAMShearModulus_2Z",
      "SAMDensity",                  "SAMTensileStressLimit_X", "SAMCompressiveStressLimit_X",
      "SAMTensileStressLimit_Y",     "SAMCompressiveStressLimit_Y"};
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::string> orthotropic1 =
      join(orthotropicHead, {"SAMThermalExpansion_X", "SAMThermalExpansion_Y", "SAMShearModulus", "SAMShearStressLimit_12"});
  const std::vector<std::string> orthotropic2 =
      join(orthotropicHead, {"SAMThermalExpansion_X", "SAMThermalExpansion_Y", "SAMShearStressLimit_12"});
  const std::vector<std::string> orthotropic4 =
      join(orthotropicHead, {"SAMThermalExpansion_X", "SAMThermalExpansion_Y", "SAMTensileStrainLimit_X",
                             "SAMCompressiveStrainLimit_X", "SAMTensileStrainLimit_Y", "SAMCompressiveStrainLimit_Y",
                             "SAMShearStressLimit_12"});
  const std::vector<std::string> fibre = {
      "SAMYoungModulus_11",      "SAMYoungModulus_22",          "SAMPoissonRatio_12",      "SAMShearModulus_12",
      "SAMShearModulus_2Z",      "SAMDensity",                  "SAMThermalExpansion_X",   "SAMThermalExpansion_Y",
      "SAMTensileStressLimit_X", "SAMCompressiveStressLimit_X", "SAMTensileStressLimit_Y", "SAMCompressiveStressLimit_Y",
      "SAMShearStressLimit_12",  "SAMShearStressLimit_23"};
  const std::vector<std::string> honeycomb = {"SAMYoungModulus_33",     "SAMShearModulus_1Z",     "SAMShearModulus_2Z",
                                              "SAMDensity",             "SAMShearStressLimit_13", "SAMShearStressLimit_23",
                                              "SAMThermalExpansion_33"};
  const std::vector<std::string> orthotropic3D = {
      "SAMYoungModulus_11",      "SAMYoungModulus_22",          "SAMYoungModulus_33",      "SAMPoissonRatio_12",
      "SAMPoissonRatio_13",      "SAMPoissonRatio_23",          "SAMShearModulus_12",      "SAMShearModulus_13",
      "SAMShearModulus_23",      "SAMDensity",                  "SAMThermalExpansion_X",   "SAMThermalExpansion_Y",
      "SAMThermalExpansion_Z",   "SAMTensileStressLimit_X",     "SAMCompressiveStressLimit_X",
      "SAMTensileStressLimit_Y", "SAMCompressiveStressLimit_Y", "SAMShearStressLimit_12",  "SAMShearStressLimit_13",
      "SAMShearStressLimit_23"};
  const std::vector<std::string> anisotropic = {
      "SAMShearModulus_11",    "SAMShearModulus_12",    "SAMShearModulus_1Z",    "SAMShearModulus_22",
      "SAMShearModulus_2Z",    "SAMShearModulus_33",    "SAMDensity",            "SAMThermalExpansion_X",
      "SAMThermalExpansion_Y", "SAMThermalExpansion_Z", "SAMTensileStressLimit", "SAMCompressiveStressLimit",
      "SAMShearStressLimit"};
  struct Case {
    int kind;
    int r;
    const char* analysis;
    std::vector<std::string> parameters;
    const char* sonsCode;
  };
  const Case cases[] = {
      {1, 0, "SAMOrthotropicMaterial", {}, ""},
      {1, 1, "SAMOrthotropicMaterial", orthotropic1, "9081"},
      {1, 3, "SAMOrthotropicMaterial", orthotropic2, "8F81"},
      {1, 4, "SAMOrthotropicMaterial", orthotropic4, "9381"},
      {1, 18, "SAMOrthotropicMaterial", orthotropic4, "9381"},
      {2, 6, "SAMFiberMaterial", fibre, "8F81"},
      {3, 7, "SAMHoneyCombMaterial", honeycomb, "8881"},
      {4, 9, "SAMOrthotropic3DMaterial", orthotropic3D, "9581"},
      {5, 10, "SAMAnisotropicMaterial", anisotropic, "8E81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " at " + std::to_string(c.r));
    auto product = NewProduct(c.r);
    auto material = HostMaterial(c.kind);
    ASSERT_EQ(product->m_productStructure->WriteAnalysisMaterial(1, material.get()), 0);
    const int parameters = static_cast<int>(c.parameters.size());
    ASSERT_EQ(Count(*product), 1 + 3 + 2 + parameters + 3);
    EXPECT_EQ(NameOf(*product, 1), "catalogManager");
    EXPECT_EQ(Names(*product, 2, 4), kGroupHead);
    EXPECT_EQ(NameOf(*product, 5), c.analysis);
    EXPECT_EQ(NameOf(*product, 6), "Pattern");
    EXPECT_EQ(Names(*product, 7, 6 + parameters), c.parameters);
    EXPECT_EQ(Names(*product, 7 + parameters, 9 + parameters), kGroupTail);
    // The analysis object lists its sons from a + 2 = 7 (at R 0 the
    // orthotropic 2D object names 7 alone, under an empty type code).
    const SpecAttributeRecord& sons = Body(*product, 5).Attributes.at(0);
    EXPECT_EQ(sons.TypeCode, c.sonsCode);
    EXPECT_EQ(sons.Value.substr(0, 2), "88");
    // On the product only the orthotropic 2D object has a late kind (8).
    if (c.r >= 9) {
      EXPECT_EQ(Head(*product, 5).TypeFlagsB, c.kind == 1 ? 8 : 0);
    }
    EXPECT_EQ(product->m_materialLookupMisses, 0);
  }
}

TEST_F(ProductMaterialOrderTest, ThermalExpansionWritersAndValuesOfTheFields) {
  // The isotropic and the early orthotropic 2D thermal expansion are of
  // magnitude "Real" (the registered real literal, by id); from index 4 on the
  // orthotropic 2D one writes the INVERSE_TEMPRTRE literal's type record.
  for (int r : {1, 4}) {
    SCOPED_TRACE(r);
    auto product = NewProduct(r);
    auto material = HostMaterial(1);
    auto* analysis = static_cast<K7ROrthotropicMaterial2D*>(material->analysis);
    analysis->youngModulus11 = 1.0;
    analysis->yieldStrength = 18.0;       // field 18: "SAMShearModulus" at index 1
    analysis->shearStressLimit12 = 19.0;  // field 19: the last parameter
    ASSERT_EQ(product->m_productStructure->WriteAnalysisMaterial(1, material.get()), 0);
    // Objects 7.. are the parameters; the thermal expansions are the 12th and 13th.
    const SpecObjectRecord& thermal = Head(*product, 7 + 11);
    EXPECT_EQ(NameOf(*product, 7 + 11), "SAMThermalExpansion_X");
    if (r == 1) {
      EXPECT_EQ(thermal.DescriptorMode, 0xFD);
      EXPECT_EQ(thermal.TypeDescriptor.substr(0, 2),
                product->EncodeIntHex(product->FindProductMaterialTypeName("SAMPoissonRatio")));
      EXPECT_TRUE(EndsWith(thermal.TypeDescriptor, "FE858881FEE8"));
      EXPECT_EQ(NameOf(*product, 7 + 13), "SAMShearModulus");
      EXPECT_TRUE(EndsWith(Head(*product, 7 + 13).TypeDescriptor, "E60000000000003240"));
      EXPECT_TRUE(EndsWith(Head(*product, 7 + 14).TypeDescriptor, "E60000000000003340"));
    } else {
      EXPECT_EQ(thermal.DescriptorMode, 0xE5);
      EXPECT_EQ(thermal.TypeDescriptor,
                TypeRecord(kLiteralsDictionary, "41030000", "00000000") + "93" + "FE" + "849681" +
                    "11494E56455253455F54454D5052545245" + "E8");
      EXPECT_TRUE(EndsWith(Head(*product, 7 + 17).TypeDescriptor, "E60000000000003340"));
    }
    // The first parameter takes field 1.
    EXPECT_TRUE(EndsWith(Head(*product, 7).TypeDescriptor, "E7"));
  }
}

TEST_F(ProductMaterialOrderTest, SecondMaterialWritesNoCatalog) {
  auto product = NewProduct(4);
  auto first = HostMaterial(0);
  auto second = HostMaterial(2, "Carbon");
  CProductSPEC& spec = *product->m_productStructure;
  ASSERT_EQ(spec.WriteAnalysisMaterial(1, first.get()), 0);
  ASSERT_EQ(Count(*product), 14);
  ASSERT_EQ(spec.WriteAnalysisMaterial(12, second.get()), 0);
  // Feature 15 ... fibre 18, pattern 19, 14 parameters 20 to 33, 34 to 36.
  ASSERT_EQ(Count(*product), 14 + 22);
  EXPECT_EQ(NameOf(*product, 15), "NewMaterial");
  EXPECT_EQ(NameOf(*product, 18), "SAMFiberMaterial");
  EXPECT_EQ(NameOf(*product, 36), "CATSpecXMan");
  // The feature lists 16, 17, 18; the extension list names object 12 + 1.
  EXPECT_EQ(Body(*product, 15).Attributes.at(0).Value, "919293FE");
  EXPECT_EQ(Body(*product, 36).Path, std::string("F6") + kProductId + "8EFE");
  // Registered types are named by id the second time.
  EXPECT_EQ(Head(*product, 15).DescriptorMode, 0xFD);
  EXPECT_EQ(Head(*product, 36).DescriptorMode, 0xFD);
  const std::vector<std::string> strings = Strings(*product);
  EXPECT_EQ(std::count(strings.begin(), strings.end(), "catalogManager"), 1);
  // A second positioned material links its own feature, 15.
  EXPECT_NE(Value(*product, 34, "MaterialLink").find("00090F000000"), std::string::npos);
}

TEST_F(ProductMaterialOrderTest, NoAnalysisRecordEndsWithThePattern) {
  // A null record (and a kind outside 0..5) writes no analysis object, no
  // parameters, no positioned material and no extension list.
  for (int kind : {-1, 7}) {
    SCOPED_TRACE(kind);
    auto product = NewProduct(18);
    auto material = HostMaterial(0);
    delete material->analysis;
    material->analysis = nullptr;
    if (kind == 7) {
      material->analysis = new K7RAnalysis();
      material->analysis->kind = 7;
    }
    ASSERT_EQ(product->m_productStructure->WriteAnalysisMaterial(1, material.get()), 0);
    ASSERT_EQ(Count(*product), 5);
    EXPECT_EQ(Names(*product, 2, 5), (std::vector<std::string>{"NewMaterial", "RenderingMaterial", "DrwSpec", "Pattern"}));
    EXPECT_EQ(product->m_materialLookupMisses, 0);
  }
}

TEST_F(ProductMaterialOrderTest, Refusals) {
  auto product = NewProduct(7);
  CProductSPEC& spec = *product->m_productStructure;
  EXPECT_EQ(spec.WriteAnalysisMaterial(1, nullptr), -1);
  auto material = HostMaterial(0);
  EXPECT_EQ(spec.WriteAnalysisMaterial(-1, material.get()), -1);
  // An analysis record of another class than its kind says.
  auto wrong = HostMaterial(0);
  wrong->analysis->kind = 3;
  EXPECT_EQ(spec.WriteAnalysisMaterial(1, wrong.get()), -1);
  // A container of no product document.
  CProductSPEC alone("x.CATProduct");
  alone.m_document = nullptr;
  EXPECT_EQ(alone.WriteAnalysisMaterial(1, material.get()), -1);
  EXPECT_EQ(Count(*product), 0);
  EXPECT_EQ(product->m_hasMaterials, 0);
}

TEST_F(ProductMaterialOrderTest, NumberingOfTheSpecBuildStep) {
  struct Case {
    bool namedViews;
    int base;
  };
  // Without named views the base stays the product's (3); with them it is the
  // linked-document count (none) + 2.
  for (const Case& c : {Case{false, 3}, Case{true, 2}}) {
    SCOPED_TRACE(c.namedViews);
    auto product = NewProduct(9);
    product->m_hasCameras = c.namedViews ? 1 : 0;
    product->m_productStructure->m_componentObjectIndexes = {6, 12};
    ASSERT_EQ(product->StoreComponentMaterial(2, *HostMaterial(0, "Bolt")), 0);
    ASSERT_EQ(product->StoreComponentMaterial(0, *HostMaterial(0, "Paint")), 0);
    ASSERT_EQ(product->WriteComponentMaterials(), 0);
    EXPECT_EQ(product->ProductMaterialLinkBase(), c.base);
    // The product's own material literal: base + 5 + 5.
    EXPECT_EQ(product->m_productMaterialNumber, c.base + 10);
    // The product's material comes first (index 0) and names the root product
    // (object 2); component 2's names its instance, object 12 + 1.
    ASSERT_EQ(Count(*product), 27);
    EXPECT_EQ(Value(*product, 2, "Label"), IdHex(*product, "Paint") + "FE");
    EXPECT_EQ(Body(*product, 14).Path.substr(0, 2 + 2 + 32), product->EncodeIntHex(product->FindProductMaterialTypeName("CATSpecXMan")) + "F6" + kProductId);
    EXPECT_TRUE(EndsWith(Body(*product, 14).Path, "83"));
    EXPECT_TRUE(EndsWith(Body(*product, 27).Path, "8E"));
    // The catalog's links follow the base.
    EXPECT_EQ(Head(*product, 1).Attributes.at(0).Value.substr(14, 2), product->EncodeIntHex(c.base + 6));
  }
}

TEST_F(ProductMaterialOrderTest, SpecBuildStepWithoutMaterialsOrInstances) {
  auto product = NewProduct(9);
  EXPECT_EQ(product->WriteComponentMaterials(), 0);
  EXPECT_EQ(product->m_productMaterialNumber, -1);
  EXPECT_EQ(product->m_hasMaterials, 0);
  // A stored material of a component without an instance object ends the build.
  ASSERT_EQ(product->StoreComponentMaterial(1, *HostMaterial(0)), 0);
  EXPECT_EQ(product->WriteComponentMaterials(), -5604);
}

}  // namespace

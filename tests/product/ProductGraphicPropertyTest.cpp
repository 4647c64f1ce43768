// "VPAsm" and "VPGlobal": the graphic property values of the root product and
// of component objects in every release band, the sub-component update rules
// and the show states.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catv5/catv5.h"
#include "product/CatV5Product.h"
#include "product/ProductStructureContainer.h"
#include "tests/SessionSupport.h"

namespace {

constexpr const char* kShown = "8EEA84E7FF00";
constexpr const char* kHidden = "8EEA84EFFF00";
constexpr const char* kDefault = "8EEF843BFFFFFFFF010200";

class ProductGraphicPropertyTest : public test::SessionTest {
protected:
  // The fixed objects and a CATPart component: its instance is object 4 (index 3).
  void Start(int r) {
    product = std::make_unique<CCatV5Product>(out.File("p.CATProduct").c_str(), static_cast<K7RV5Rx>(r), false, false,
                                              nullptr, false);
    spec = std::make_unique<CProductSPEC>("D:\\cad\\Engine.CATProduct");
    spec->m_document = product.get();
    spec->m_document2 = product.get();
    ASSERT_EQ(spec->WriteCatalogManager(), 0);
    ASSERT_EQ(spec->WriteRootProduct(nullptr, {}), 0);
    ASSERT_EQ(spec->WriteRepresentationBag(), 0);
    ASSERT_GE(catv5::product::AddComponent(*spec, "D:\\cad\\Part1.CATPart", nullptr, nullptr, 1, 0, 0, nullptr, nullptr,
                                           false),
              0);
    ASSERT_EQ(spec->m_componentObjectIndexes.size(), 1u);
    ASSERT_EQ(spec->m_componentObjectIndexes[0], 3);
  }
  SpecObjectEntry& Object(int index) { return *spec->m_objects[static_cast<std::size_t>(index)]; }

  std::unique_ptr<CCatV5Product> product;
  std::unique_ptr<CProductSPEC> spec;
};

}  // namespace

// The root product gets a new "VPAsm" property, named by its text and counted.
TEST_F(ProductGraphicPropertyTest, RootProductAssemblyValues) {
  struct Case {
    K7RColor colour;
    int transparency, lineType, lineThickness;
    const char* value;
  };
  const Case cases[] = {
      {{255, 0, 0}, -1, -1, -1, "8EEF843BFF000000FFFF01"},
      {{-1, -1, -1}, 100, -1, -1, "8EEF843BFFFFFF9BFFFF02"},
      {{-1, -1, -1}, -1, 2, -1, "8EEF843BFFFFFF0002FF08"},
      {{-1, -1, -1}, -1, -1, 4, "8EEF843BFFFFFF00FF0410"},
      {{1, 2, 3}, 0, 7, 55, "8EEF843B010203FF07371B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Start(11);
    SpecObjectEntry& root = Object(1);
    const std::size_t before = root.Properties.size();
    const std::uint8_t count = root.PropertyCount;
    EXPECT_EQ(spec->SetAssemblyGraphicProperty(1, &c.colour, c.transparency, c.lineType, c.lineThickness), 0);
    ASSERT_EQ(root.Properties.size(), before + 1);
    EXPECT_EQ(root.PropertyCount, count + 1);
    EXPECT_EQ(root.Properties.back().Name.value_or(""), "VPAsm");
    EXPECT_EQ(root.Properties.back().Value, c.value);
    EXPECT_GE(product->FindPartSpecAttributeName("VPAsm"), 1);
  }
}

// A component object's "VPAsm" and "VPGlobal" sit at the positions of its
// release band; early releases write only the hidden state.
TEST_F(ProductGraphicPropertyTest, ComponentPropertiesByRelease) {
  struct Case {
    int r;
    std::size_t assembly, show;
    bool hideOnly;
  };
  for (const Case& c : {Case{0, 3, 4, true}, Case{3, 3, 4, true}, Case{4, 3, 4, false}, Case{7, 0, 1, false},
                        Case{9, 0, 1, false}, Case{11, 0, 1, false}, Case{18, 0, 1, false}}) {
    SCOPED_TRACE(c.r);
    Start(c.r);
    SpecObjectEntry& instance = Object(3);
    ASSERT_EQ(instance.Properties.size(), c.assembly + 2);
    EXPECT_EQ(instance.Properties[c.assembly].Value, kDefault);
    const K7RColor red{255, 0, 0};
    EXPECT_EQ(spec->SetAssemblyGraphicProperty(3, &red, -1, -1, -1), 0);
    EXPECT_EQ(instance.Properties[c.assembly].Value, "8EEF843BFF000000FFFF01");
    EXPECT_EQ(instance.Properties.size(), c.assembly + 2);

    EXPECT_EQ(spec->SetShowState(3, 1), 0);
    EXPECT_EQ(instance.Properties[c.show].Value, kShown);
    EXPECT_EQ(spec->SetShowState(3, 0), 0);
    EXPECT_EQ(instance.Properties[c.show].Value, kHidden);
    EXPECT_EQ(spec->SetShowState(3, 1), 0);
    // Early releases leave a shown state unwritten; later ones show for 1 only.
    EXPECT_EQ(instance.Properties[c.show].Value, c.hideOnly ? kHidden : kShown);
    if (!c.hideOnly) {
      EXPECT_EQ(spec->SetShowState(3, 2), 0);
      EXPECT_EQ(instance.Properties[c.show].Value, kHidden);
    }
    EXPECT_EQ(instance.Properties.size(), c.assembly + 2);
    // Only component objects have a show state.
    EXPECT_EQ(spec->SetShowState(4, 0), -1);
    EXPECT_EQ(spec->SetShowState(2, 0), -1);
  }
}

// Hiding for an early release adds "VPGlobal" to an object of four properties.
TEST_F(ProductGraphicPropertyTest, EarlyHideAddsAFifthProperty) {
  Start(2);
  SpecObjectEntry& instance = Object(3);
  ASSERT_EQ(instance.PropertyCount, 0x86);
  instance.Properties.pop_back();
  instance.PropertyCount = 0x85;
  EXPECT_EQ(spec->SetShowState(3, 1), 0);
  EXPECT_EQ(instance.Properties.size(), 4u);
  EXPECT_EQ(spec->SetShowState(3, 0), 0);
  ASSERT_EQ(instance.Properties.size(), 5u);
  EXPECT_EQ(instance.PropertyCount, 0x86);
  EXPECT_EQ(instance.Properties[4].Value, kHidden);
  EXPECT_EQ(static_cast<int>(instance.Properties[4].NameId), product->FindPartSpecAttributeName("VPGlobal"));
}

// The root's "VPGlobal" is appended once and then rewritten; shown for any s but 0.
TEST_F(ProductGraphicPropertyTest, RootShowState) {
  Start(11);
  SpecObjectEntry& root = Object(1);
  const std::size_t before = root.Properties.size();
  EXPECT_EQ(spec->SetShowState(0, 0), 0);
  ASSERT_EQ(root.Properties.size(), before + 1);
  EXPECT_EQ(root.Properties.back().Name.value_or(""), "VPGlobal");
  EXPECT_EQ(root.Properties.back().Value, kHidden);
  EXPECT_EQ(spec->SetShowState(0, 2), 0);
  EXPECT_EQ(root.Properties.size(), before + 1);
  EXPECT_EQ(root.Properties.back().Value, kShown);
}

// Sub-component updates: -2 keeps, -1 clears the flag and keeps the byte, a
// value writes and sets; old flags count only when they can be flags.
TEST_F(ProductGraphicPropertyTest, UpdateRules) {
  struct Case {
    const char* old;
    int red, green, blue, transparency, lineType, lineThickness;
    const char* value;
  };
  const Case cases[] = {
      {"8EEF843B0A141E9B03041B", -2, -2, -2, -2, -2, -2, "8EEF843B0A141E9B03041B"},
      {"8EEF843B0A141E9B03041B", -1, -1, -1, -2, -2, -2, "8EEF843B0A141E9B03041A"},
      {"8EEF843B0A141E9B03041B", -2, 0, 0, -1, -1, -1, "8EEF843B0A141E9B030401"},
      {"8EEF843B0A141E9B03041B", 1, 2, 3, 0, 0, 5, "8EEF843B010203FF03051B"},
      {"8EEF843BFFFFFF00FFFF00", -2, -2, -2, 255, 6, -2, "8EEF843BFFFFFF0006FF0A"},
      // Flag bytes above 27 or with the bit of value 4 are no flags.
      {"8EEF843B0A141E9B03041F", -2, -2, -2, -2, -2, -2, "8EEF843B0A141E9B030400"},
      {"8EEF843B0A141E9B030405", -2, -2, -2, -2, -2, -2, "8EEF843B0A141E9B030400"},
      // A value too short for its bytes: no flags, the bytes of an unset object.
      {"8EEF843B", -2, -2, -2, -2, 3, -2, "8EEF843BFFFFFFFF030208"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.old) + " -> " + c.value);
    Start(11);
    SpecObjectEntry& instance = Object(3);
    instance.Properties[0].Value = c.old;
    EXPECT_EQ(spec->UpdateAssemblyGraphicProperty(3, c.red, c.green, c.blue, c.transparency, c.lineType,
                                                  c.lineThickness),
              0);
    EXPECT_EQ(instance.Properties[0].Value, c.value);
    EXPECT_EQ(instance.Properties[1].Value, kShown);
  }
  EXPECT_EQ(spec->UpdateAssemblyGraphicProperty(99, 1, 1, 1, 1, 1, 1), -1);
}

// The sub-component show state rewrites every "VPGlobal", or appends one.
TEST_F(ProductGraphicPropertyTest, ComponentShowState) {
  Start(11);
  SpecObjectEntry& instance = Object(3);
  EXPECT_EQ(spec->SetComponentShowState(3, 0), 0);
  EXPECT_EQ(instance.Properties[1].Value, kHidden);
  EXPECT_EQ(spec->SetComponentShowState(3, 1), 0);
  EXPECT_EQ(instance.Properties[1].Value, kShown);
  EXPECT_EQ(instance.Properties.size(), 2u);
  SpecObjectEntry& bag = Object(4);
  const std::size_t before = bag.Properties.size();
  EXPECT_EQ(spec->SetComponentShowState(4, 7), 0);
  ASSERT_EQ(bag.Properties.size(), before + 1);
  EXPECT_EQ(bag.Properties.back().Value, kHidden);
  EXPECT_EQ(spec->SetComponentShowState(-1, 1), -1);
}

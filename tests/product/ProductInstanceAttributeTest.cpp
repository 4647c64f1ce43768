// Instance spec attributes: the name and level checks, the object each level
// targets by component kind, and the attribute declarations of every type on
// the root product and on component instances.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "product/CatV5Product.h"
#include "product/ProductStructureContainer.h"
#include "tests/SessionSupport.h"

namespace {

MerolinExtension::SPECAttributeType Attribute(const char* name, int kind = 0, int level = 0) {
  MerolinExtension::SPECAttributeType a{};
  a.name = const_cast<char*>(name);
  a.kind = kind;
  a.level = level;
  a.value.intValue = 5;
  return a;
}

class ProductInstanceAttributeTest : public test::SessionTest {
protected:
  void Start(int r) {
    product = std::make_unique<CCatV5Product>(out.File("p.CATProduct").c_str(), static_cast<K7RV5Rx>(r), false, false,
                                              nullptr, false);
    spec = std::make_unique<CProductSPEC>("D:\\cad\\Engine.CATProduct");
    spec->m_document = product.get();
    spec->m_document2 = product.get();
  }
  // The declaration of a kept attribute, built now.
  SpecAttributeRecord Make(int r, const MerolinExtension::SPECAttributeType& a) {
    InstanceAttributeRecord kept;
    CCatV5Product::CopyInstanceAttribute(a, kept);
    return spec->MakeInstanceAttribute(r, 2, kept);
  }
  std::string Ref(const char* text) {
    return product->EncodeLengthHex(product->FindProductStructureName(text)) + "FE";
  }

  std::unique_ptr<CCatV5Product> product;
  std::unique_ptr<CProductSPEC> spec;
};

}  // namespace

// The prefix must be whole; names are unique per object; a kind without a type
// code and a null name are refused; a refused call stores nothing.
TEST_F(ProductInstanceAttributeTest, NamesAndKinds) {
  Start(11);
  ASSERT_EQ(product->LinkExistingComponent("D:\\cad\\Part1.CATPart", nullptr, 0), 1);
  struct Case {
    const char* name;
    int kind;
    int component;
    int level;
    int result;
  };
  const Case cases[] = {
      {"_HWQ_PDM_Weight", 0, 1, 0, 0},   {"_HWQ_PDMWeight", 0, 1, 0, -11001}, {"HWQ_PDM_Weight", 0, 1, 0, -11001},
      {"_HWQ_PDM_Weight", 1, 1, 0, -11001}, {"_HWQ_PDM_Weight", 0, 0, 0, 0},  {"_HWQ_PDM_Weight", 0, 0, 1, -11000},
      {"_HWQ_PDM_Other", 3, 1, 0, -11001}, {"_HWQ_PDM_Other", 13, 1, 0, -11001}, {"_HWQ_PDM_Other", -1, 1, 0, -11001},
      {"_HWQ_PDM_Other", 12, 2, 0, -11000}, {"_HWQ_PDM_Other", 12, -1, 0, -11000}, {"_HWQ_PDM_Other", 12, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.kind));
    auto a = Attribute(c.name, c.kind, c.level);
    MerolinExtension::SPECAttributeList empty{0, nullptr};
    if (c.kind >= 10) a.value.list = &empty;
    EXPECT_EQ(product->AddInstanceSpecAttribute(c.component, &a), c.result);
  }
  EXPECT_EQ(product->AddInstanceSpecAttribute(1, nullptr), -11001);
  auto unnamed = Attribute(nullptr);
  EXPECT_EQ(product->AddInstanceSpecAttribute(1, &unnamed), -11001);
  ASSERT_EQ(product->m_instanceAttributes.size(), 2u);
  ASSERT_EQ(product->m_instanceAttributes.at(4).size(), 2u);
  EXPECT_EQ(product->m_instanceAttributes.at(4)[1]->kind, 12);
  EXPECT_EQ(product->m_instanceAttributes.at(2).size(), 1u);
}

// The object a level targets, by component kind, level and object number.
TEST_F(ProductInstanceAttributeTest, TargetObjects) {
  Start(11);
  struct Component {
    int kind, level, objectNumber, descendants;
  };
  const Component components[] = {
      {-1, 0, 5, 0},   // 1: top-level CATPart
      {-1, 1, 9, 0},   // 2: CATPart at level 1
      {1, 0, 8, 0},    // 3: top-level CGR
      {4, 2, 20, 0},   // 4: STEP at level 2
      {0, 0, 10, 3},   // 5: top-level CATProduct of 3 components
      {0, 1, 30, 2},   // 6: CATProduct at level 1
  };
  for (const Component& c : components) {
    ComponentRecord record;
    record.kind = c.kind;
    record.level = c.level;
    record.objectNumber = c.objectNumber;
    record.descendantCount = c.descendants;
    product->m_components.push_back(record);
  }
  product->m_componentCount = static_cast<int>(product->m_components.size());
  struct Case {
    int component, level, target;
  };
  const Case cases[] = {
      {1, 0, 4},       {1, 1, -11000},  {1, 5, -11000}, {1, 6, -11000}, {1, -1, -11000},
      {2, 0, 7},       {2, 1, -11000},  {2, 6, 10},     {2, 7, -11000},
      {3, 0, 4},       {3, 1, 7},       {3, 2, -11000}, {3, 5, -11000}, {3, 6, -11000},
      {4, 0, 14},      {4, 1, 17},      {4, 3, -11000}, {4, 6, 20},     {4, 7, 21},     {4, 8, -11000},
      {5, 0, 7},       {5, 1, -11000},  {5, 6, -11000},
      {6, 0, 25},      {6, 1, -11000},  {6, 6, 29},
      {7, 0, -11000},  {0, 0, 2},       {0, 1, -11000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.component) + " level " + std::to_string(c.level));
    EXPECT_EQ(product->InstanceAttributeTarget(c.component, c.level), c.target);
  }
}

// A product without components has no instance to carry an attribute.
TEST_F(ProductInstanceAttributeTest, NoComponents) {
  Start(11);
  auto a = Attribute("_HWQ_PDM_A");
  EXPECT_EQ(product->AddInstanceSpecAttribute(1, &a), -11000);
  EXPECT_TRUE(product->m_instanceAttributes.empty());
}

// The stored copy owns its values: changing the host's array later changes nothing.
TEST_F(ProductInstanceAttributeTest, StoredCopyIsDeep) {
  Start(11);
  ASSERT_EQ(product->LinkExistingComponent("D:\\cad\\Part1.CATPart", nullptr, 0), 1);
  double reals[3] = {1.5, 2.5, 3.5};
  MerolinExtension::SPECAttributeList list{3, reals};
  auto a = Attribute("_HWQ_PDM_Reals", 11);
  a.value.list = &list;
  ASSERT_EQ(product->AddInstanceSpecAttribute(1, &a), 0);
  reals[1] = 9.0;
  const InstanceAttributeRecord& kept = *product->m_instanceAttributes.at(4).at(0);
  EXPECT_EQ(kept.realList, (std::vector<double>{1.5, 2.5, 3.5}));
}

// Type codes and values of every kind; every value ends with "FE".
TEST_F(ProductInstanceAttributeTest, DeclarationsByKind) {
  Start(7);
  int ints[2] = {3, 7};
  double reals[3] = {0.0, 1.0, -1.0};
  MerolinExtension::SPECAttributeList intList{2, ints};
  MerolinExtension::SPECAttributeList realList{3, reals};

  auto integer = Attribute("_HWQ_PDM_I", 0);
  integer.value.intValue = 100;
  auto real = Attribute("_HWQ_PDM_R", 1);
  real.value.realValue = 2.5;
  auto integers = Attribute("_HWQ_PDM_IL", 10);
  integers.value.list = &intList;
  auto realsAttribute = Attribute("_HWQ_PDM_RL", 11);
  realsAttribute.value.list = &realList;

  struct Case {
    MerolinExtension::SPECAttributeType* attribute;
    const char* typeCode;
    std::string value;
  };
  const Case cases[] = {
      {&integer, "DCECE8001C", "D164FE"},
      {&real, "80CE1A0000E8C007", "E60000000000000440FE"},
      {&integers, "DCE0E8E018", "8381" "84E8016F81" "88E8016F81" "FE"},
      {&realsAttribute, "83E8E007", "8481" "E8E7E9" "FE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeCode);
    const SpecAttributeRecord a = Make(7, *c.attribute);
    EXPECT_EQ(a.Name.value_or(""), c.attribute->name);
    EXPECT_EQ(a.TypeCode, c.typeCode);
    EXPECT_EQ(a.Value, c.value);
  }
  // Before index 7 no "81" follows the integers of a list.
  EXPECT_EQ(Make(6, integers).Value, "8381" "84E8016F" "88E8016F" "FE");
  // A name given again is written by its number.
  const SpecAttributeRecord again = Make(7, integer);
  EXPECT_FALSE(again.Name.has_value());
  EXPECT_EQ(static_cast<int>(again.NameId), product->FindProductStructureName("_HWQ_PDM_I"));
}

// Strings: before index 7 a new string goes inline and later uses refer to it;
// from index 7 always by reference.
TEST_F(ProductInstanceAttributeTest, StringsByRelease) {
  Start(5);
  auto text = Attribute("_HWQ_PDM_S", 2);
  text.value.stringValue = const_cast<char*>("abc");
  SpecAttributeRecord first = Make(5, text);
  EXPECT_EQ(first.TypeCode, "DCF0E80112");
  EXPECT_EQ(first.Value, "04616263FE");
  EXPECT_EQ(Make(5, text).Value, Ref("abc"));

  const char* words[3] = {"abc", "de", "de"};
  MerolinExtension::SPECAttributeList list{3, const_cast<char**>(words)};
  auto strings = Attribute("_HWQ_PDM_SL", 12);
  strings.value.list = &list;
  const SpecAttributeRecord early = Make(5, strings);
  EXPECT_EQ(early.TypeCode, "803AD70100E8E012");
  const std::string abc = Ref("abc");
  const std::string de = Ref("de");
  EXPECT_EQ(early.Value, "8481" + abc.substr(0, abc.size() - 2) + "036465" + de.substr(0, de.size() - 2) + "FE");

  // A string of 49 characters goes in the long form.
  const std::string long49(49, 'x');
  text.value.stringValue = const_cast<char*>(long49.c_str());
  std::string bytes;
  for (int i = 0; i < 49; ++i) bytes += "78";
  EXPECT_EQ(Make(5, text).Value, "0031000000" + bytes + "FE");

  Start(7);
  text.value.stringValue = const_cast<char*>("abc");
  const SpecAttributeRecord late = Make(7, text);
  EXPECT_EQ(late.Value, Ref("abc"));
  const std::string lateList = Make(7, strings).Value;
  const std::string deRef = Ref("de");
  EXPECT_EQ(lateList, "8481" + Ref("abc").substr(0, 2) + deRef.substr(0, 2) + deRef.substr(0, 2) + "FE");
}

// Attributes kept for the root (object 2) follow its "_ViewsList"; those of a
// component's instance follow the instance's.
TEST_F(ProductInstanceAttributeTest, WrittenOnRootAndInstance) {
  for (int r : {0, 7, 18}) {
    SCOPED_TRACE(r);
    Start(r);
    ASSERT_EQ(product->LinkExistingComponent("D:\\cad\\Part1.CATPart", nullptr, 0), 1);
    auto root = Attribute("_HWQ_PDM_Root", 0);
    auto first = Attribute("_HWQ_PDM_First", 0);
    auto second = Attribute("_HWQ_PDM_Second", 1);
    second.value.realValue = 1.0;
    ASSERT_EQ(product->AddInstanceSpecAttribute(0, &root), 0);
    ASSERT_EQ(product->AddInstanceSpecAttribute(1, &first), 0);
    ASSERT_EQ(product->AddInstanceSpecAttribute(1, &second), 0);

    ASSERT_EQ(spec->WriteCatalogManager(), 0);
    ASSERT_EQ(spec->WriteRootProduct(nullptr, {}), 0);
    ASSERT_EQ(spec->WriteRepresentationBag(), 0);
    ASSERT_GE(catv5::product::AddComponent(*spec, "D:\\cad\\Part1.CATPart", nullptr, nullptr, 1, 0, 0, nullptr,
                                           nullptr, false),
              0);
    const auto& rootAttributes = spec->m_objects[1]->Header->Attributes;
    ASSERT_GE(rootAttributes.size(), 3u);
    EXPECT_EQ(rootAttributes[1].Name.value_or(""), "_HWQ_PDM_Root");
    EXPECT_EQ(rootAttributes[1].Value, "86FE");
    const auto& instance = spec->m_objects[3]->Header->Attributes;
    ASSERT_GE(instance.size(), 4u);
    EXPECT_EQ(instance[1].Name.value_or(""), "_HWQ_PDM_First");
    EXPECT_EQ(instance[1].TypeCode, "DCECE8001C");
    EXPECT_EQ(instance[2].Name.value_or(""), "_HWQ_PDM_Second");
    EXPECT_EQ(instance[2].Value, "E7FE");
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(spec->WriteComponentLinks(), 0);
    if (r < 7) {
      ASSERT_EQ(spec->CloseEmptyLinkTexts(), 0);
    }
    EXPECT_GT(spec->BuildStream(bytes), 0);
  }
}

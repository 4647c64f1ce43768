// A product under a fixed clock, ready for the product side of the material
// writer: its release index, a known identifier and material link base.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "catv5/CatiaV5Session.h"
#include "catv5/K7RMaterial.h"
#include "product/CatV5Product.h"
#include "product/ProductStructureContainer.h"
#include "tests/part/features/SetupFixture.h"

namespace product_material_test {

// The identifier the tests give the product.
inline constexpr const char* kProductId = "00112233445566778899AABBCCDDEEFF";
// Stamps of every time-stamped object: EncodeIntHex(0x5F3A1B2C).
inline constexpr const char* kStamp = "802C1B3A5F";
// The first time-stamped object's origin: the id text "0000000000001118", the
// time and the word 0x550A0000 as digits.
inline constexpr const char* kFullOrigin = "00000000000011185F3A1B2C550A0000";
// The material link base the tests set: links base + 6 = 9 (8A) ... base + 15 = 18 (93).
inline constexpr int kBase = 3;

// A new-type record: u32 46, 11 03, the dictionary id, u32 7, 05, 00 09, the
// type number (u32 text), 00 0C, ten zero bytes, 04, the trailer.
inline std::string TypeRecord(const std::string& dictionaryId, const std::string& number, const std::string& trailer) {
  return "2E0000001103" + dictionaryId + "07000000" + "05" + "0009" + number + "000C" + "00000000000000000000" + "04" +
         trailer;
}
inline constexpr const char* kObjectSpecsDictionary = "AC9606A2000001F53769F5C900000001";
inline constexpr const char* kMaterialDictionary = "690B9E1600001C2335DD39050004C6F9";
inline constexpr const char* kMaterialExtDictionary = "80A9235500001388388C53D800072D45";
inline constexpr const char* kAnalysisDictionary = "80926F310000263D38A3DB44000A0813";
inline constexpr const char* kDraftingDictionary = "5F9B5476000000DE35EFA7BF00000001";
inline constexpr const char* kLiteralsDictionary = "8086F01C00006EF135DAEBC0000B71B7";

class ProductMaterialTest : public setup_test::SetupTest {
protected:
  void SetUp() override {
    setup_test::SetupTest::SetUp();
    CCatiaV5Session::InitializeV5Session();
  }
  void TearDown() override {
    CCatiaV5Session::TerminateV5Session();
    setup_test::SetupTest::TearDown();
  }

  std::unique_ptr<CCatV5Product> NewProduct(int release) {
    const std::string path = out_.File("m" + std::to_string(++count_) + ".CATProduct");
    auto product =
        std::make_unique<CCatV5Product>(path.c_str(), static_cast<K7RV5Rx>(release), false, false, nullptr, false);
    EXPECT_EQ(product->m_errorState, 0);
    product->m_productIdentifier = kProductId;
    product->m_productLinkNumbers[1] = kBase;
    return product;
  }

  static const SpecObjectEntry& Object(const CCatV5Product& product, int number) {
    return *product.m_materialSpecObjects.at(static_cast<std::size_t>(number) - 1);
  }
  static const SpecObjectRecord& Head(const CCatV5Product& product, int number) {
    return *Object(product, number).Header;
  }
  static const SpecObjectData& Body(const CCatV5Product& product, int number) { return *Object(product, number).Data; }
  static int Count(const CCatV5Product& product) { return static_cast<int>(product.m_materialSpecObjects.size()); }

  // The product material string table in list order.
  static std::vector<std::string> Strings(const CCatV5Product& product) {
    std::vector<std::string> out;
    for (int i = 0; i < product.GetProductMaterialStringCount(); ++i) out.emplace_back(product.GetProductMaterialString(i));
    return out;
  }
  // A string id as its one-byte length form (ids below 254).
  static std::string IdHex(const CCatV5Product& product, const char* name) {
    const int id = product.FindProductMaterialString(name);
    EXPECT_GE(id, 52) << name;
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(id));
    return text;
  }
  // An attribute as "name|code|value", the name inline or "#id".
  static std::vector<std::string> Rows(const std::vector<SpecAttributeRecord>& attributes) {
    std::vector<std::string> rows;
    for (const auto& a : attributes) {
      rows.push_back((a.Name ? *a.Name : "#" + std::to_string(a.NameId)) + "|" + a.TypeCode + "|" + a.Value);
    }
    return rows;
  }
  // The attribute of that name (inline or by id).
  static const SpecAttributeRecord* Attribute(const CCatV5Product& product, const std::vector<SpecAttributeRecord>& list,
                                              const char* name) {
    const int id = product.FindProductMaterialString(name);
    for (const auto& a : list) {
      if ((a.Name && *a.Name == name) || (!a.Name && id >= 0 && a.NameId == static_cast<std::uint32_t>(id))) return &a;
    }
    return nullptr;
  }
  static std::string Code(const CCatV5Product& product, int number, const char* name) {
    const SpecAttributeRecord* a = Attribute(product, Head(product, number).Attributes, name);
    return a != nullptr ? a->TypeCode : "(none)";
  }
  static std::string Value(const CCatV5Product& product, int number, const char* name) {
    const SpecAttributeRecord* a = Attribute(product, Head(product, number).Attributes, name);
    return a != nullptr ? a->Value : "(none)";
  }
  // An object's name, inline or by id.
  static std::string NameOf(const CCatV5Product& product, int number) {
    const SpecObjectRecord& h = Head(product, number);
    if (h.TypeName) return *h.TypeName;
    const char* text = product.GetProductMaterialString(static_cast<int>(h.NameId) - 52);
    return text != nullptr ? text : "?";
  }
  // The catalog properties (R 0..6) by their attribute-name ids 1 to 3.
  static std::vector<std::string> PropertyRows(const SpecObjectEntry& entry) {
    std::vector<std::string> rows;
    for (const auto& p : entry.Properties) rows.push_back(std::to_string(p.NameId) + "|" + p.Value);
    return rows;
  }
  static std::vector<std::string> CatalogProperties(int release) {
    if (release > 6) return {};
    const std::string stamp = release == 0 || release == 3 ? "81" : "8F";
    return {"1|81", "2|" + stamp, "3|" + stamp};
  }
};

// A host material with an analysis record of the kind (or none), every
// property value 2.0 (written as E6 and 0000000000000040).
inline std::unique_ptr<K7RMaterial> HostMaterial(int kind, const char* name = "Steel") {
  auto material = std::make_unique<K7RMaterial>();
  if (name != nullptr) material->name = setup_test::HostText(name);
  material->inheritanceMode = 1;
  K7RAnalysis* analysis = nullptr;
  switch (kind) {
    case 0: {
      auto* a = new K7RIsotropicMaterial();
      a->youngModulus = a->poissonRatio = a->density = a->shearModulus = a->thermalExpansion = 2.0;
      analysis = a;
      break;
    }
    case 1: analysis = new K7ROrthotropicMaterial2D(); break;
    case 2: analysis = new K7RFiberMaterial(); break;
    case 3: analysis = new K7RHoneyCombMaterial(); break;
    case 4: analysis = new K7ROrthotropicMaterial3D(); break;
    case 5: analysis = new K7RAnIsotropicMaterial(); break;
    default: break;
  }
  if (analysis != nullptr) analysis->kind = kind;
  material->analysis = analysis;
  return material;
}

}  // namespace product_material_test

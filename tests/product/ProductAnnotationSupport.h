#pragma once
// Shared by the product annotation tests: products at a release index with or
// without their annotation set-up, a product made through the module, host
// leaders, the product's link texts, and the objects of its annotation lists
// read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "product/CatV5Product.h"
#include "product/ProductTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/annotations/AnnotationInspect.h"

namespace product_annotation_test {

// The document id every product of these tests keeps.
constexpr const char* kDocumentId = "0123456789abcdef0123456789abcdef";

// The spec link of a product drafting object to the feature numbered 7 (reference 5).
constexpr const char* kSpecLinkToFeature7 =
    "E53300000011036A678A5B00001E8C5A1000FA00000C5107000000050009050000000543415449410C00000000000000000000040000000081"
    "FE";

// The product's link from a feature to its drafting body numbered `body`.
inline std::string DraftingLink(std::uint32_t body) {
  return "82E53300000011036A678A5B00001E8C5A1000FA00000C5A07000000050009" + annotation_test::U32(body) +
         "0543415449410C0000000000000000000004ADE93544818102";
}

// The upper-case hex of the low byte of a value: a one-byte reference.
inline std::string Byte(int value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

// The bytes of a text of hex digits.
inline test::Bytes HexBytes(const std::string& hex) {
  test::Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// A product at the release index, its document id kept; no annotation step yet.
inline std::unique_ptr<CCatV5Product> NewProduct(const std::string& path, int release) {
  return std::make_unique<CCatV5Product>(path.c_str(), static_cast<K7RV5Rx>(release), false, true, kDocumentId,
                                         false);
}
// A product with its journal open beside it, for the intake's records; null
// when the journal does not open.
inline std::unique_ptr<CCatV5Product> JournaledProduct(const std::string& path, int release) {
  auto product = NewProduct(path, release);
  const int opened = product->OpenJournal(product.get(), (path + ".xml").c_str(), nullptr);
  EXPECT_EQ(opened, 0);
  return opened == 0 ? std::move(product) : nullptr;
}
// A product at the release index without a kept identifier; no annotation step yet.
inline std::unique_ptr<CCatV5Product> PlainProduct(const std::string& path, int release) {
  return std::make_unique<CCatV5Product>(path.c_str(), static_cast<K7RV5Rx>(release), false, false, nullptr, false);
}

// Host leaders of the given point counts, their coordinates zero.
inline void SetLeaders(K7RViewSet& viewSet, const std::vector<int>& points) {
  viewSet.leaders.leaderCount = static_cast<int>(points.size());
  viewSet.leaders.leaderArray = new K7RLeader[points.size()];
  for (std::size_t i = 0; i < points.size(); ++i) {
    K7RLeader& leader = viewSet.leaders.leaderArray[i];
    const auto n = static_cast<std::size_t>(points[i]);
    leader.pointCount = points[i];
    leader.firstCoordinates = static_cast<double*>(std::calloc(n, sizeof(double)));
    leader.secondCoordinates = static_cast<double*>(std::calloc(n, sizeof(double)));
  }
}
// `count` leaders of `points` points each.
inline void SetLeaders(K7RViewSet& viewSet, int count, int points) {
  SetLeaders(viewSet, std::vector<int>(static_cast<std::size_t>(count), points));
}

// A still-clock session with the product helpers of the annotation tests.
class ProductAnnotationTest : public test::StillClockTest {
 protected:
  // A product whose one-time objects exist: spec objects 1-5 (the set is 5),
  // drafting objects 1-2.
  std::unique_ptr<CCatV5Product> Product(int release) {
    auto product = NewProduct(out.File("p.CATProduct"), release);
    product->RunAnnotationSetup();
    return product;
  }
  // A work product of the module at the release, created at `path`: its id,
  // or 0 when the module refuses it.
  int CreateThroughModule(K7RV5Rx release, std::string path) {
    EXPECT_EQ(module->InitializeCATProduct(release), 0);
    const int id = module->CreateV5File(path.data(), false);
    EXPECT_GT(id, 0);
    return id > 0 ? id : 0;
  }
  // The same product handed each annotation (each taken: 0) and closed: the
  // close's result, 0 when the product was not created.
  template <typename... Annotations>
  int CloseThroughModule(K7RV5Rx release, const std::string& path, Annotations*... annotations) {
    const int id = CreateThroughModule(release, path);
    if (id == 0) return 0;
    ([&] { EXPECT_EQ(module->SetAnnotation(annotations), 0); }(), ...);
    return module->CloseV5File(id);
  }

  // The object numbered `number` (from 1) of a list.
  static const SpecObjectEntry& At(const SpecObjectList& list, std::size_t number) { return *list.at(number - 1); }
  // The type names of the objects of a list from `from` on.
  static std::vector<std::string> Types(const CCatV5Product& p, const SpecObjectList& list, std::size_t from) {
    std::vector<std::string> types;
    for (std::size_t i = from; i <= list.size(); ++i) types.push_back(annotation_test::TypeOf(p, At(list, i)));
    return types;
  }
  // "code|value" of the attribute named by text or string id; "absent" when none.
  static std::string Attribute(const SpecObjectEntry& e, const CCatV5Product& p, const char* name) {
    const int id = p.FindAnnotationString(name);
    for (const SpecAttributeRecord& a : e.Header->Attributes) {
      if (a.Name == name || (id > 0 && a.NameId == static_cast<std::uint32_t>(id))) return a.TypeCode + "|" + a.Value;
    }
    return "absent";
  }
  // "code|value" of the data-part attribute of the string id; "absent" when none.
  static std::string Link(const SpecObjectEntry& e, const CCatV5Product& p, const char* name) {
    const int id = p.FindAnnotationString(name);
    for (const SpecAttributeRecord& a : e.Data->Attributes) {
      if (id > 0 && a.NameId == static_cast<std::uint32_t>(id)) return a.TypeCode + "|" + a.Value;
    }
    return "absent";
  }
};

}  // namespace product_annotation_test

// The product side of the material writer: the product's material list and
// registries, and the links above the product's material link base.
#include <cstdint>

#include "core/session/TraceLog.h"
#include "materials/MaterialSkeleton.h"
#include "product/CatV5Product.h"

namespace catv5::materials {

namespace {

// Offsets from the product's material link base, by dictionary and by link.
constexpr int kDictionaryLinkOffsets[static_cast<int>(MaterialDictionary::kCount)] = {
    9,   // ObjectSpecs
    10,  // Material
    11,  // MaterialExtension
    12,  // AnalysisMaterial
    13,  // Drafting
    15,  // Literals
};
constexpr int kMaterialLinkOffsets[static_cast<int>(MaterialLink::kCount)] = {
    6,   // CatalogFirst
    7,   // CatalogSecond
    8,   // CatalogThird
    14,  // Unloadable
};

// The product's time-stamped objects and the id of its material container.
constexpr std::uint32_t kProductOriginWord = 0x550A0000u;
constexpr const char* kProductOriginIdText = "0000000000001118";
constexpr const char* kProductMaterialContainerId = "000000000000111846E91C3500000A53";

}  // namespace

CCatiaV5File& ProductMaterialTarget::Document() { return product_; }
SpecObjectList& ProductMaterialTarget::Objects() { return product_.m_materialSpecObjects; }
int ProductMaterialTarget::ReleaseIndex() const { return product_.m_productReleaseIndex; }
int ProductMaterialTarget::FindString(const char* text) const { return product_.FindProductMaterialString(text); }
void ProductMaterialTarget::AddString(const char* text) { product_.AddProductMaterialString(text); }
int ProductMaterialTarget::FindTypeName(const char* key) const { return product_.FindProductMaterialTypeName(key); }
void ProductMaterialTarget::AddTypeName(const char* key) { product_.AddProductMaterialTypeName(key); }
void ProductMaterialTarget::AddObjectName(const char* key) { product_.AddProductMaterialObjectName(key); }
int ProductMaterialTarget::FindAttributeName(const char* name) const {
  return product_.FindProductMaterialAttributeName(name);
}
void ProductMaterialTarget::AddAttributeName(const char* name) { product_.AddProductMaterialAttributeName(name); }
void ProductMaterialTarget::AddClassSlot(int key, int base) { product_.AddProductMaterialTag(key, base); }
int ProductMaterialTarget::FindClassSlot(int key) const { return product_.FindProductMaterialTag(key); }

int ProductMaterialTarget::LinkNumber(MaterialDictionary dictionary) {
  const int i = static_cast<int>(dictionary);
  if (i < 0 || i >= static_cast<int>(MaterialDictionary::kCount)) return -1;
  return product_.ProductMaterialLinkBase() + kDictionaryLinkOffsets[i];
}

int ProductMaterialTarget::LinkNumber(MaterialLink link) {
  const int i = static_cast<int>(link);
  if (i < 0 || i >= static_cast<int>(MaterialLink::kCount)) return -1;
  return product_.ProductMaterialLinkBase() + kMaterialLinkOffsets[i];
}

// A product's material links carry no use count.
void ProductMaterialTarget::CountTypeUse(MaterialDictionary) {}

std::uint32_t ProductMaterialTarget::OriginWord() const { return kProductOriginWord; }
const char* ProductMaterialTarget::OriginIdText() const { return kProductOriginIdText; }
const char* ProductMaterialTarget::MaterialContainerId() const { return kProductMaterialContainerId; }
std::string ProductMaterialTarget::DocumentIdText() const { return product_.m_productIdentifier; }

void ProductMaterialTarget::RecordMissingKey(const char* table, const char* key) {
  ++product_.m_materialLookupMisses;
  TraceLine("product material writer: \"%s\" missing from the %s, written as -1\n", TraceText(key), TraceText(table));
}

}  // namespace catv5::materials

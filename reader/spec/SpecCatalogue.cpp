/*
 * Leads from the raw bytes of a type descriptor to a type name: the identifier gives the family,
 * the family and the record give the code, and both give the name. A failed step can be passed on,
 * since the unknown family 37 has no type name.
 */
#include "reader/spec/SpecCatalogue.h"

#include <cstring>

int CC5CatalogueFindFamily(const unsigned char* identifier) {
  if (identifier == nullptr) return kCC5FamilyUnknown;
  for (int f = 0; f < kCC5CatalogueFamilies; ++f) {
    if (std::memcmp(kCC5CatalogueIdentifiers[f], identifier, kCC5CatalogueIdLength) == 0) return f;
  }
  return kCC5FamilyUnknown;
}

namespace {

// Key rows read from a CATIA-saved V5-6R2018 assembly whose objects carry
// their type's name: the mechanical-product constraint types, the product's
// geometry discipline, connections, connectors, connector families, the
// constraint set and the extension list.
constexpr CC5CatalogueKey kSavedFileKeys[] = {
    {8, 0x11EU, 0x1FU, 28},   // ConstraintASM
    {8, 0x11EU, 0x3AU, 55},   // CstAttr_Side
    {8, 0x11EU, 0x3BU, 56},   // CstAttr_Orientation
    {8, 0x11EU, 0x3CU, 57},   // CstAttr_Parallelism
    {10, 0x118U, 0x7U, 5},    // ASMGEOMETRY
    {10, 0x118U, 0xFU, 13},   // CONNECTION
    {10, 0x118U, 0x10U, 14},  // CONNECTOR
    {10, 0x118U, 0x11U, 15},  // CONNECTORSFAMILY
    {33, 0x17DU, 0x2C8U, 21}, // ASMCSTSET
    {20, 0x1272U, 0xCCA38U, 2}, // CATSpecXMan
};

}  // namespace

int CC5CatalogueFindCode(int family, std::uint32_t key1, std::uint32_t key2) {
  if (family < 0 || family > 35) return -1;
  for (int i = 0; i < kCC5CatalogueKeyCount; ++i) {
    const CC5CatalogueKey& row = kCC5CatalogueKeys[i];
    if (row.family == family && row.key1 == key1 && row.key2 == key2) return row.code;
  }
  // Searched only after the main key table, so a row there wins over one here with the same family
  // and keys.
  for (const CC5CatalogueKey& row : kSavedFileKeys) {
    if (row.family == family && row.key1 == key1 && row.key2 == key2) return row.code;
  }
  return -1;
}

const char* CC5CatalogueTypeName(int family, int code) {
  if (family < 0 || family >= kCC5CatalogueFamilies || code < 0 || code >= kCC5TypeCodeLimit) return nullptr;
  const CC5CatalogueFamilyNames& names = kCC5CatalogueTypeNames[family];
  // A code past the family's range gives null, while an unnamed code within it gives the
  // broken-object name below.
  if (code >= names.size) return nullptr;
  int low = 0;
  int high = names.count;
  // Finds the first entry whose code is not below the wanted one, which needs the names in
  // ascending order. With codes 2, 5, 9 and code 6, low ends at 2; entry 9 differs, so the
  // broken-object name is returned.
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (names.names[middle].code < code) low = middle + 1;
    else high = middle;
  }
  return low < names.count && names.names[low].code == code ? names.names[low].name : kCC5BrokenTypeName;
}

bool CC5CatalogueIdentifierIsEmpty(const unsigned char* record, int length) {
  if (record == nullptr) return true;
  for (int i = 2; i <= 17 && i < length; ++i) {
    if (record[i] != 0) return false;
  }
  return true;
}

int CC5CatalogueDescriptorFamily(const unsigned char* record, int length) {
  // One leading byte plus the 17 identifier bytes makes 18 the shortest usable record.
  if (record == nullptr || length < 1 + kCC5CatalogueIdLength) return kCC5FamilyUnknown;
  return CC5CatalogueFindFamily(record + 1);
}

namespace {
std::uint32_t BigEndian(const unsigned char* p) {
  // Bytes 00 00 01 1E give 0x11E. The casts come before the shifts because a top byte of 0x80 or
  // more would overflow a signed int.
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}
}  // namespace

int CC5CatalogueDescriptorCode(int family, const unsigned char* record, int length, int release) {
  if (record == nullptr) return -1;
  if (release < 23) {
    if (length < 29) return -1;
    std::uint32_t code = 0;
    // memcpy because offset 25 need not be aligned for a 32-bit read. The value is not
    // range-checked here; CC5CatalogueTypeName turns away codes outside its tables.
    std::memcpy(&code, record + 25, sizeof code);
    return static_cast<int>(code);
  }
  // The second key ends at byte 41, hence 42 bytes.
  if (length < 42) return -1;
  return CC5CatalogueFindCode(family, BigEndian(record + 30), BigEndian(record + 38));
}

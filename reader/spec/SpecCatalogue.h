// The feature catalogue tables: the 17-byte catalogue identifiers whose
// position is the type family, the key rows that give a type code from the two
// keys of a descriptor written by release 23 and later, and the type names of
// each family by code. The tables themselves are generated
// (tools/extract_feature_tables.py).
#pragma once

#include <cstdint>

inline constexpr int kCC5CatalogueFamilies = 37;
inline constexpr int kCC5CatalogueIdLength = 17;
inline constexpr int kCC5FamilyUnknown = 37;
inline constexpr int kCC5FamilyBroken = 38;
// Type codes reach 0..2100; names stop below 2100.
inline constexpr int kCC5TypeCodeLimit = 2100;
inline constexpr const char* kCC5BrokenTypeName = "CATSpecObject_Broken";

struct CC5CatalogueKey {
  int family;
  std::uint32_t key1;
  std::uint32_t key2;
  int code;
};

struct CC5CatalogueName {
  int code;
  const char* name;
};

// A family's codes 0..size-1; names lists the codes that have a name other
// than the broken-object name, by ascending code.
struct CC5CatalogueFamilyNames {
  int size;
  int count;
  const CC5CatalogueName* names;
};

extern const unsigned char kCC5CatalogueIdentifiers[kCC5CatalogueFamilies][kCC5CatalogueIdLength];
extern const CC5CatalogueKey kCC5CatalogueKeys[];
extern const int kCC5CatalogueKeyCount;
extern const CC5CatalogueFamilyNames kCC5CatalogueTypeNames[kCC5CatalogueFamilies];

// The family of a 17-byte catalogue identifier (the first equal entry), or 37.
int CC5CatalogueFindFamily(const unsigned char* identifier);
// The code of the family's first key row with both keys, or -1 (also for family 36 and above).
int CC5CatalogueFindCode(int family, std::uint32_t key1, std::uint32_t key2);
// The type name of (family, code): null for families 37 and 38 and outside
// the table, the broken-object name for an unnamed code inside a family's range.
const char* CC5CatalogueTypeName(int family, int code);

// From a type descriptor record: whether bytes 2..17 are all zero (the
// identifier then comes from the document's properties by the type reference
// number). Records shorter than 18 bytes count as all zero.
bool CC5CatalogueIdentifierIsEmpty(const unsigned char* record, int length);
// The family of the identifier at bytes 1..17 of the record, or 37.
int CC5CatalogueDescriptorFamily(const unsigned char* record, int length);
// The type code of a descriptor of a known family: below release 23 the
// little-endian value at bytes 25..28; from release 23 the key rows with the
// big-endian keys at bytes 30..33 and 38..41. -1 when the record is too short
// or nothing matches.
int CC5CatalogueDescriptorCode(int family, const unsigned char* record, int length, int release);

#include "reader/knowledge/CC5KnowledgeTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/SpecCatalogue.h"

namespace {

// A name's hash from its length and its first and last eight bytes: cheap to
// work out for the whole catalogue, and the catalogue names differ there.
std::uint32_t NameHash(const char* text, std::size_t n) {
  std::uint64_t head = 0, tail = 0;
  if (n >= 8) {
    std::memcpy(&head, text, 8);
    std::memcpy(&tail, text + n - 8, 8);
  } else if (n > 0) {
    std::memcpy(&head, text, n);
  }
  std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ n;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::uint32_t>(h >> 32);
}

// One family's names in an open-addressing table of positions in the
// catalogue's list (the first of equal names kept), built the first time the
// family is asked: a hash per name costs far less than sorting the names.
struct FamilyCodes {
  struct Slot {
    std::uint32_t hash;
    std::int32_t index;  // -1 for an empty slot
  };
  std::once_flag built;
  std::vector<Slot> slots;
  std::size_t mask = 0;
};

const FamilyCodes& Codes(int family) {
  // Kept to the end of the process: lookups may come from other statics' teardown.
  static FamilyCodes* const families = new FamilyCodes[kCC5CatalogueFamilies];
  FamilyCodes& f = families[family];
  std::call_once(f.built, [&f, family] {
    const CC5CatalogueFamilyNames& names = kCC5CatalogueTypeNames[family];
    if (names.count <= 0) return;
    std::size_t capacity = 16;
    while (capacity < 2 * static_cast<std::size_t>(names.count)) capacity *= 2;
    f.slots.assign(capacity, FamilyCodes::Slot{0, -1});
    f.mask = capacity - 1;
    for (int i = 0; i < names.count; ++i) {
      const char* name = names.names[i].name;
      if (name == nullptr) continue;
      const std::uint32_t hash = NameHash(name, std::strlen(name));
      for (std::size_t at = hash & f.mask;; at = (at + 1) & f.mask) {
        FamilyCodes::Slot& s = f.slots[at];
        if (s.index < 0) {
          s = {hash, i};
          break;
        }
        if (s.hash == hash && std::strcmp(names.names[s.index].name, name) == 0) break;
      }
    }
  });
  return f;
}

}  // namespace

int CC5KnowledgeTypeCode(const CC5SpecObject* o) {
  if (o == nullptr) return -1;
  const int code = CC5SpecObject::GetTypeCode(o);
  if (code >= 0) return code;
  const int family = CC5SpecObject::GetTypeFamily(o);
  const char* late = CC5SpecObject::GetLateType(o);
  if (family < 0 || family >= kCC5CatalogueFamilies || late == nullptr) return -1;
  const FamilyCodes& codes = Codes(family);
  if (codes.slots.empty()) return -1;
  const CC5CatalogueName* names = kCC5CatalogueTypeNames[family].names;
  const std::size_t n = std::strlen(late);
  const std::uint32_t hash = NameHash(late, n);
  for (std::size_t at = hash & codes.mask;; at = (at + 1) & codes.mask) {
    const FamilyCodes::Slot& s = codes.slots[at];
    if (s.index < 0) return -1;
    if (s.hash == hash && std::strcmp(names[s.index].name, late) == 0) return names[s.index].code;
  }
}

const char* CC5KnowledgeTypeName(const CC5SpecObject* o) {
  const char* name = CC5SpecObject::GetTypeName(o);
  if (name != nullptr) return name;
  const int code = CC5KnowledgeTypeCode(o);
  if (code < 0) return nullptr;
  return CC5CatalogueTypeName(CC5SpecObject::GetTypeFamily(o), code);
}

bool CC5IsKnowledgeType(const CC5SpecObject* o, int family, int code) {
  return o != nullptr && CC5SpecObject::GetTypeFamily(o) == family && CC5KnowledgeTypeCode(o) == code;
}

bool CC5IsKnowledgeGroup(const CC5SpecObject* o) {
  if (CC5SpecObject::GetTypeFamily(o) != 5) return false;
  const int code = CC5KnowledgeTypeCode(o);
  return code == kCC5KnowParameterSet || code == kCC5KnowListType;
}

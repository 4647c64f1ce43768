#include "reader/knowledge/CC5KnowledgeTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/SpecCatalogue.h"

namespace {

struct NamedCode {
  std::string_view name;
  int code;
};

// Names order by length first, then bytes: a lookup only needs some total
// order, and this one settles most comparisons without reading the texts.
bool Before(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return std::memcmp(a.data(), b.data(), a.size()) < 0;
}

// One family's (name, code) pairs, sorted by name (the first of equal names
// first), built from the catalogue table the first time the family is asked.
struct FamilyCodes {
  std::once_flag built;
  std::vector<NamedCode> entries;
};

const std::vector<NamedCode>& Codes(int family) {
  // Kept to the end of the process: lookups may come from other statics' teardown.
  static FamilyCodes* const families = new FamilyCodes[kCC5CatalogueFamilies];
  FamilyCodes& f = families[family];
  std::call_once(f.built, [&f, family] {
    const CC5CatalogueFamilyNames& names = kCC5CatalogueTypeNames[family];
    f.entries.reserve(static_cast<std::size_t>(names.count));
    for (int i = 0; i < names.count; ++i) f.entries.push_back({names.names[i].name, names.names[i].code});
    std::stable_sort(f.entries.begin(), f.entries.end(),
                     [](const NamedCode& a, const NamedCode& b) { return Before(a.name, b.name); });
  });
  return f.entries;
}

}  // namespace

int CC5KnowledgeTypeCode(const CC5SpecObject* o) {
  if (o == nullptr) return -1;
  const int code = CC5SpecObject::GetTypeCode(o);
  if (code >= 0) return code;
  const int family = CC5SpecObject::GetTypeFamily(o);
  const char* late = CC5SpecObject::GetLateType(o);
  if (family < 0 || family >= kCC5CatalogueFamilies || late == nullptr) return -1;
  const std::vector<NamedCode>& codes = Codes(family);
  const auto end = codes.end();
  const std::string_view name(late);
  const auto found =
      std::lower_bound(codes.begin(), end, name, [](const NamedCode& e, std::string_view n) { return Before(e.name, n); });
  return found != end && found->name == name ? found->code : -1;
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

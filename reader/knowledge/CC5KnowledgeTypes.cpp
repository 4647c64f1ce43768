#include "reader/knowledge/CC5KnowledgeTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/SpecCatalogue.h"

namespace {

struct NamedCode {
  std::string_view name;
  int code;
};

// Every family's (name, code) pairs in one flat array, sorted by name within
// each family (the first of equal names first), built once from the catalogue
// tables; first[f]..first[f + 1] is family f's range.
struct CodeTable {
  std::vector<NamedCode> entries;
  std::size_t first[kCC5CatalogueFamilies + 1] = {};
};

const CodeTable& Codes() {
  static const CodeTable* table = [] {
    auto* t = new CodeTable;
    std::size_t total = 0;
    for (int f = 0; f < kCC5CatalogueFamilies; ++f) total += static_cast<std::size_t>(kCC5CatalogueTypeNames[f].count);
    t->entries.reserve(total);
    for (int f = 0; f < kCC5CatalogueFamilies; ++f) {
      t->first[f] = t->entries.size();
      const CC5CatalogueFamilyNames& names = kCC5CatalogueTypeNames[f];
      for (int i = 0; i < names.count; ++i) t->entries.push_back({names.names[i].name, names.names[i].code});
      std::stable_sort(t->entries.begin() + static_cast<std::ptrdiff_t>(t->first[f]), t->entries.end(),
                       [](const NamedCode& a, const NamedCode& b) { return a.name < b.name; });
    }
    t->first[kCC5CatalogueFamilies] = t->entries.size();
    return t;
  }();
  return *table;
}

}  // namespace

int CC5KnowledgeTypeCode(const CC5SpecObject* o) {
  if (o == nullptr) return -1;
  const int code = CC5SpecObject::GetTypeCode(o);
  if (code >= 0) return code;
  const int family = CC5SpecObject::GetTypeFamily(o);
  const char* late = CC5SpecObject::GetLateType(o);
  if (family < 0 || family >= kCC5CatalogueFamilies || late == nullptr) return -1;
  const CodeTable& codes = Codes();
  const auto begin = codes.entries.begin() + static_cast<std::ptrdiff_t>(codes.first[family]);
  const auto end = codes.entries.begin() + static_cast<std::ptrdiff_t>(codes.first[family + 1]);
  const std::string_view name(late);
  const auto found = std::lower_bound(begin, end, name, [](const NamedCode& e, std::string_view n) { return e.name < n; });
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

#include "reader/knowledge/CC5KnowledgeTypes.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/SpecCatalogue.h"

namespace {

// Per family, name to code, built once from the catalogue tables.
const std::unordered_map<std::string_view, int>& CodesByName(int family) {
  static const auto* maps = [] {
    auto* m = new std::unordered_map<std::string_view, int>[kCC5CatalogueFamilies];
    for (int f = 0; f < kCC5CatalogueFamilies; ++f) {
      const CC5CatalogueFamilyNames& names = kCC5CatalogueTypeNames[f];
      for (int i = 0; i < names.count; ++i) m[f].emplace(names.names[i].name, names.names[i].code);
    }
    return m;
  }();
  return maps[family];
}

}  // namespace

int CC5KnowledgeTypeCode(const CC5SpecObject* o) {
  if (o == nullptr) return -1;
  const int code = CC5SpecObject::GetTypeCode(o);
  if (code >= 0) return code;
  const int family = CC5SpecObject::GetTypeFamily(o);
  const char* late = CC5SpecObject::GetLateType(o);
  if (family < 0 || family >= kCC5CatalogueFamilies || late == nullptr) return -1;
  const auto& codes = CodesByName(family);
  const auto found = codes.find(std::string_view(late));
  return found != codes.end() ? found->second : -1;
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

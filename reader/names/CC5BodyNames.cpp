/*
 * Picks localised names from constant tables: the object lookup gathers a type name and, for an
 * open body, its "_Type", and leaves the choice of table row to CC5GetLocalizedBodyTypeName.
 */
#include "reader/names/CC5BodyNames.h"

#include <cstring>

#include "reader/names/CC5NameTables.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

bool Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

bool CC5IsOpenBodyTypeName(const char* typeName) { return typeName != nullptr && Equal(typeName, "Open_body"); }

const char* CC5GetLocalizedBodyTypeName(const char* typeName, std::int32_t openBodyType, std::int32_t language) {
  if (typeName == nullptr) return nullptr;
  int row;
  if (Equal(typeName, "HybridBody") || Equal(typeName, "MechanicalTool")) {
    row = 0;
  } else if (CC5IsOpenBodyTypeName(typeName)) {
    row = openBodyType == 1 ? 1 : 2;
  } else {
    // Returned ahead of the language test, so an unlisted type name comes back even for language
    // 9.
    return typeName;
  }
  // The cast turns -1 into 4294967295, so one comparison rejects both ends before language becomes
  // an index.
  if (static_cast<std::uint32_t>(language) > 7u) return nullptr;
  return kCC5BodyNameTables[language][row];
}

const char* CC5GetLocalizedBodyName(const CC5SpecObject* object, std::int32_t language) {
  if (object == nullptr) return nullptr;
  const char* typeName = CC5SpecObject::GetTypeName(object);
  // Anything but 1 selects row 2, so an absent attribute gives the geometrical-set name.
  std::int32_t openBodyType = -1;
  if (CC5IsOpenBodyTypeName(typeName)) CC5SpecObject::GetAttributeInt(object, "_Type", &openBodyType);
  return CC5GetLocalizedBodyTypeName(typeName, openBodyType, language);
}

const char* CC5GetLocalizedConstraintName(std::int32_t language, std::int32_t type) {
  if (static_cast<std::uint32_t>(language) > 7u || static_cast<std::uint32_t>(type) > 21u) return nullptr;
  return kCC5ConstraintNameTables[type <= 19 ? language : 0][type];
}

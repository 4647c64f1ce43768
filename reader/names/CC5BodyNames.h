// Localised names of bodies, geometrical sets and constraint types, in the code
// page of their language as the other localised names (CC5Names.h).
#pragma once

#include <cstdint>

class CC5SpecObject;

// The name of a body or set by its type name: "HybridBody" and "MechanicalTool"
// give the main-body name of the language, "Open_body" the ordered-geometrical-
// set name when openBodyType (its "_Type" attribute) is 1 and the geometrical-set
// name otherwise; any other type name is handed back unchanged. Null for a null
// type name, and for the three table names in a language outside 0 to 7.
const char* CC5GetLocalizedBodyTypeName(const char* typeName, std::int32_t openBodyType, std::int32_t language);

// Whether the type name is "Open_body".
bool CC5IsOpenBodyTypeName(const char* typeName);

// The same for a spec object of the feature model: its catalogue type name, and
// for an "Open_body" its "_Type" (-1 when absent). Null for a null object.
const char* CC5GetLocalizedBodyName(const CC5SpecObject* object, std::int32_t language);

// The same for any object that answers GetTypeName() and GetAttributeInt(name, out)
// as members.
template <class SpecObject>
const char* CC5GetLocalizedBodyName(const SpecObject* object, std::int32_t language) {
  if (object == nullptr) return nullptr;
  const char* typeName = object->GetTypeName();
  std::int32_t openBodyType = -1;
  if (CC5IsOpenBodyTypeName(typeName)) object->GetAttributeInt("_Type", &openBodyType);
  return CC5GetLocalizedBodyTypeName(typeName, openBodyType, language);
}

// The name of constraint type 0 to 21 in a language 0 to 7; types 20 and 21
// show their English name in every language. Null outside those ranges.
const char* CC5GetLocalizedConstraintName(std::int32_t language, std::int32_t type);

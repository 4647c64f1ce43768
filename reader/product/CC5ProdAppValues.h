// The first value of a product-container object's attribute, as the product
// reader's passes read them: the value itself, its object list, its first
// string or its first integer.
#pragma once

#include <cstdint>

#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace cc5prodvalues {

inline const CC5SpecVal* Value(const CC5SpecObject* o, const char* name) {
  return CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
}

inline const CC5SpecValSpecObject* Objects(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = Value(o, name);
  return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
}

inline const char* FirstString(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = Value(o, name);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValString || CC5SpecVal::GetCount(v) < 1) return nullptr;
  return CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0);
}

inline bool FirstInt(const CC5SpecObject* o, const char* name, std::int32_t* out) {
  const CC5SpecVal* v = Value(o, name);
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt || CC5SpecVal::GetCount(v) < 1) return false;
  *out = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  return true;
}

}  // namespace cc5prodvalues

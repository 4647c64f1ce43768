// Attribute and type helpers shared by the feature-context files.
#pragma once

#include <cstdint>
#include <cstring>

#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace c5features {

inline int Family(const CC5SpecObject* o) { return CC5SpecObject::GetTypeFamily(o); }
inline int Code(const CC5SpecObject* o) { return CC5SpecObject::GetTypeCode(o); }
// Null answers false, so results of First and ListAt can be passed in without a check.
inline bool Is(const CC5SpecObject* o, int family, int code) { return o != nullptr && Family(o) == family && Code(o) == code; }
// Sets of type 8/77 are not bodies; IsBodyOrSet adds them.
inline bool IsBody(const CC5SpecObject* o) { return Is(o, 8, 62) || Is(o, 8, 106); }
inline bool IsBodyOrSet(const CC5SpecObject* o) { return IsBody(o) || Is(o, 8, 77); }
// Null is not broken, so loops that go on to use the object test for null separately.
inline bool IsBroken(const CC5SpecObject* o) { return o != nullptr && Family(o) == 38; }
inline bool SameText(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }
inline bool IsSketch(const CC5SpecObject* o) { return Is(o, 11, 2) || Is(o, 12, 7); }
// The four codes 73 to 76 count, both ends included.
inline bool IsTransformation(const CC5SpecObject* o) { return o != nullptr && Family(o) == 0 && Code(o) >= 73 && Code(o) <= 76; }

// Anything but an object list gives null; the kind must be known before the cast.
inline const CC5SpecValSpecObject* List(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject ? static_cast<const CC5SpecValSpecObject*>(v) : nullptr;
}
inline int ListCount(const CC5SpecValSpecObject* l) { return CC5SpecVal::GetCount(l); }
inline CC5SpecObject* ListAt(const CC5SpecValSpecObject* l, int i) { return CC5SpecValSpecObject::GetAt(l, i); }
// Takes the entry at index 0 and ignores further ones.
inline CC5SpecObject* First(const CC5SpecObject* o, const char* name) { return ListAt(List(o, name), 0); }
inline const CC5SpecValSpecObject* Features(const CC5SpecObject* o) { return List(o, "_FtrList"); }

// The first integer of the attribute; false when it has none.
inline bool Int(const CC5SpecObject* o, const char* name, std::int32_t* out) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  // On false the output is not written, so a value the caller set beforehand survives. Callers use
  // this for "VisuOnOff", where a preset 1 means shown.
  if (CC5SpecVal::GetKind(v) != kCC5SpecValInt || v->GetCount() < 1) return false;
  *out = CC5SpecValInt::GetAt(static_cast<const CC5SpecValInt*>(v), 0);
  return true;
}
inline std::int32_t IntOr(const CC5SpecObject* o, const char* name, std::int32_t otherwise) {
  std::int32_t v = otherwise;
  return Int(o, name, &v) ? v : otherwise;
}
// The first text of the attribute, as stored; null when none.
inline const char* Text(const CC5SpecObject* o, const char* name) {
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
  if (CC5SpecVal::GetKind(v) != kCC5SpecValString || v->GetCount() < 1) return nullptr;
  return CC5SpecValString::GetAt(static_cast<const CC5SpecValString*>(v), 0);
}
// Asks only whether the attribute exists, whatever its value.
inline bool Has(const CC5SpecObject* o, const char* name) { return CC5SpecObject::FindAttribute(o, name) != nullptr; }
// Without "_Type" the default 0 applies, so the set is not ordered; only the value 1 makes it so.
inline bool IsOrderedSet(const CC5SpecObject* o) { return Is(o, 8, 77) && IntOr(o, "_Type", 0) == 1; }
inline bool IsActive(const CC5SpecObject* o) { return CC5SpecObject::GetActivity(o) != 0; }

}  // namespace c5features

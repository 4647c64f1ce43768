// Small readers of attribute values shared by the annotation classes: each
// answers false (or null) for a missing attribute, a missing value, a value of
// another kind or an empty list.
#pragma once

#include <cstdint>
#include <cstring>

#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecDataBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace tps {

inline CC5SpecVal* Value(const CC5SpecObject* o, const char* name) {
  return CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(o, name));
}

inline const CC5SpecValInt* Ints(const CC5SpecObject* o, const char* name) {
  CC5SpecVal* v = Value(o, name);
  return CC5SpecVal::GetKind(v) == kCC5SpecValInt && v->GetCount() > 0 ? static_cast<const CC5SpecValInt*>(v)
                                                                         : nullptr;
}

inline const CC5SpecValDouble* Reals(const CC5SpecObject* o, const char* name) {
  CC5SpecVal* v = Value(o, name);
  return CC5SpecVal::GetKind(v) == kCC5SpecValDouble && v->GetCount() > 0
             ? static_cast<const CC5SpecValDouble*>(v)
             : nullptr;
}

inline const CC5SpecValString* Strings(const CC5SpecObject* o, const char* name) {
  CC5SpecVal* v = Value(o, name);
  return CC5SpecVal::GetKind(v) == kCC5SpecValString && v->GetCount() > 0
             ? static_cast<const CC5SpecValString*>(v)
             : nullptr;
}

inline const CC5SpecValSpecObject* Objects(const CC5SpecObject* o, const char* name) {
  CC5SpecVal* v = Value(o, name);
  return CC5SpecVal::GetKind(v) == kCC5SpecValSpecObject && v->GetCount() > 0
             ? static_cast<const CC5SpecValSpecObject*>(v)
             : nullptr;
}

inline bool FirstInt(const CC5SpecObject* o, const char* name, std::int32_t* out) {
  const CC5SpecValInt* v = Ints(o, name);
  if (v == nullptr) return false;
  *out = CC5SpecValInt::GetAt(v, 0);
  return true;
}

inline bool FirstReal(const CC5SpecObject* o, const char* name, double* out) {
  const CC5SpecValDouble* v = Reals(o, name);
  if (v == nullptr) return false;
  *out = CC5SpecValDouble::GetAt(v, 0);
  return true;
}

inline bool SameText(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

inline bool IsOf(const CC5SpecObject* o, int family, int code) {
  return o != nullptr && CC5SpecObject::GetTypeFamily(o) == family && CC5SpecObject::GetTypeCode(o) == code;
}

// The feature of the drawing container named by link tag 0 of the object's
// "AnnotBloc" (tag 0 without link tags); null without the block.
inline CC5SpecObject* DrawingAnnotationOf(const CC5SpecObject* feature, const CC5SpecBlock* drawing) {
  CC5SpecDataBlock* annot = CC5SpecObject::FindDataBlock(feature, "AnnotBloc");
  if (annot == nullptr) return nullptr;
  const std::int32_t tag = CC5SpecDataBlock::GetLinkTagCount(annot) > 0 ? CC5SpecDataBlock::GetLinkTag(annot, 0) : 0;
  return CC5SpecBlock::GetFeatureById(drawing, tag);
}

}  // namespace tps

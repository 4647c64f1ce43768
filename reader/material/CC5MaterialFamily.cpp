/*
 * Reads a material family's label and materials from its spec object, looking the attribute up
 * anew on each call. Count and access both go through MaterialList, so they turn away the same
 * families.
 */
#include "reader/material/CC5MaterialFamilyInside.h"

#include "catv5/reader/CC5MaterialFeature.h"
#include "reader/spec/CC5SpecAttribute.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecVal.h"

namespace {

const CC5SpecValSpecObject* MaterialList(const CC5SpecObject* family) {
  if (family == nullptr) return nullptr;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(family, "MaterialList"));
  if (CC5SpecVal::GetKind(v) != kCC5SpecValSpecObject) return nullptr;
  return static_cast<const CC5SpecValSpecObject*>(v);
}

}  // namespace

char* CC5MaterialFamilyInside::GetLabel() const {
  if (m_family == nullptr) return nullptr;
  const CC5SpecVal* v = CC5SpecAttribute::GetValue(CC5SpecObject::FindAttribute(m_family, "Label"));
  if (CC5SpecVal::GetKind(v) != kCC5SpecValString) return nullptr;
  return CC5SpecValString::GetCopyAt(static_cast<const CC5SpecValString*>(v), 0);
}

int CC5MaterialFamilyInside::GetMaterialCount(int* count) const {
  const CC5SpecValSpecObject* list = MaterialList(m_family);
  // A missing or wrong-kind list answers 0, while an empty list answers 1 with count 0.
  if (list == nullptr) return 0;
  *count = list->GetCount();
  return 1;
}

int CC5MaterialFamilyInside::GetMaterial(int index, CC5Material** material) const {
  const CC5SpecValSpecObject* list = MaterialList(m_family);
  if (list == nullptr) return 0;
  // The new material is given the object's tag and the block, not a pointer to the object.
  const std::int32_t tag = CC5SpecObject::GetTag(CC5SpecValSpecObject::GetAt(list, index));
  *material = new CC5MaterialFeature(nullptr, tag, m_container, 1);
  return 1;
}

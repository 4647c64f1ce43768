// The implementation classes and helpers behind catv5/reader/CC5MaterialFamily.h.
#pragma once

#include "catv5/reader/CC5MaterialFamily.h"

// Serves a family's label and materials through two pointers that it borrows from the open
// document and does not free.
class CC5Material;
class CC5SpecBlock;
class CC5SpecObject;

class CC5MaterialFamilyInside : public CC5MaterialFamily {
public:
  CC5MaterialFamilyInside(const CC5SpecObject* family, CC5SpecBlock* container)
      : m_container(container), m_family(family) {}
  // Without a family object the label is null and both material getters answer 0.
  CC5MaterialFamilyInside() = default;
  char* GetLabel() const override;
  int GetMaterialCount(int* count) const override;
  int GetMaterial(int index, CC5Material** material) const override;

private:
  CC5SpecBlock* m_container = nullptr;
  const CC5SpecObject* m_family = nullptr;
};

// A family of a material library: its label and its materials, read from the
// family object of the library's "CATMaterialCont" block. Both references
// belong to the open material document.
#pragma once

#include "catv5/reader/CC5Object.h"

class CC5Material;
class CC5SpecBlock;
class CC5SpecObject;

class CC5MaterialFamily : public CC5Object {
public:
  ~CC5MaterialFamily() override = default;
  // A new copy (malloc, freed by the caller) of the first "Label" string, or null.
  virtual char* GetLabel() const = 0;
  // 1 with the number of objects of "MaterialList"; 0 with count untouched.
  virtual int GetMaterialCount(int* count) const = 0;
  // 1 with a new material feature the caller deletes; 0 with out untouched.
  virtual int GetMaterial(int index, CC5Material** material) const = 0;
};

class CC5MaterialFamilyInside : public CC5MaterialFamily {
public:
  CC5MaterialFamilyInside(const CC5SpecObject* family, CC5SpecBlock* container)
      : m_container(container), m_family(family) {}
  CC5MaterialFamilyInside() = default;
  char* GetLabel() const override;
  int GetMaterialCount(int* count) const override;
  int GetMaterial(int index, CC5Material** material) const override;

private:
  CC5SpecBlock* m_container = nullptr;
  const CC5SpecObject* m_family = nullptr;
};

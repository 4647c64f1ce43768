// A family of a material library: its label and its materials, read from the
// family object of the library's "CATMaterialCont" block. Both references
// belong to the open material document.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5Material;

class CATV5_API CC5MaterialFamily : public CC5Object {
public:
  ~CC5MaterialFamily() override = default;
  // A new copy (malloc, freed by the caller) of the first "Label" string, or null.
  virtual char* GetLabel() const = 0;
  // 1 with the number of objects of "MaterialList"; 0 with count untouched.
  virtual int GetMaterialCount(int* count) const = 0;
  // 1 with a new material feature the caller deletes; 0 with out untouched.
  virtual int GetMaterial(int index, CC5Material** material) const = 0;
};

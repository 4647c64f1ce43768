// A material-library document (a CATMaterial file) as CC5OpenMaterialDocument
// hands it out: its material families, its materials by spec index and the
// identifier of its material container. The caller deletes the document;
// families and materials it hands out are new and the caller's, and must not
// outlive it.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5MaterialFamily.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "catv5/reader/CC5Object.h"

class CATV5_API CC5MaterialDocument : public CC5Object {
public:
  ~CC5MaterialDocument() override;
  // 1 with the number of families of the library's root; 0 without them.
  virtual int GetFamilyCount(int* count) = 0;
  // 1 with a new family (null for an index outside the count); 0 before
  // GetFamilyCount has found the root, or without family list.
  virtual int GetFamily(int index, CC5MaterialFamily** family) const = 0;
  // 4 when the library has no feature of that tag; else 1, with a new
  // material when the feature is a material (out untouched otherwise).
  virtual int GetMaterial(std::int32_t tag, CC5MaterialFeature** material) const = 0;
  // 1 with a new 17-byte text (malloc) holding the 16-byte identifier of the
  // material container; 0 with null otherwise.
  virtual int GetContainerIdentifier(char** text) const = 0;

protected:
  CC5MaterialDocument() = default;
};

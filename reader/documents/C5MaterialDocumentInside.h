// The reader's material-library document: its own file context, bound and
// opened when it is constructed, the parsed "CATMaterialCont" container and
// the document properties. It lists the families of the container's root and
// hands out families and materials.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5MaterialDocument.h"
#include "reader/file/V5FileContext.h"

class CC5Buffer;
class CC5DocProp;
class CC5MaterialFamilyInside;
class CC5SpecBlock;
class CC5SpecObject;

class CC5MaterialDocumentInside : public CC5MaterialDocument {
public:
  // Identifies a type of -3; binds the file (last error 2107 when it does not
  // open) and reads its containers (2013 when they cannot be read, 1006 when
  // "CATMaterialCont" does not parse, 4001 when the document properties
  // cannot be read).
  CC5MaterialDocumentInside(const char* path, int type, int mode);
  // An empty document.
  CC5MaterialDocumentInside();
  ~CC5MaterialDocumentInside() override;
  CC5MaterialDocumentInside(const CC5MaterialDocumentInside&) = delete;
  CC5MaterialDocumentInside& operator=(const CC5MaterialDocumentInside&) = delete;

  int GetType() const { return m_type; }
  int GetHandle() const { return m_handle; }
  void SetHandle(int handle) { m_handle = handle; }
  // 0 when the file opened and its structure was read, -1 otherwise.
  int GetStatus() const { return m_status; }
  const V5FileContext* GetFileContext() const { return &m_context; }
  CC5SpecBlock* GetMaterialBlock() const { return m_block; }
  // Takes a parsed material container over (documents put together from
  // their containers), deleting the one held before.
  void SetMaterialBlock(CC5SpecBlock* block);
  const CC5DocProp* GetDocProp() const { return m_docProp; }

  // Finds the catalogue root (family 6, code 3): 1 with the number of its
  // "FamilyList" objects; 0 without block, root or list.
  int GetFamilyCount(int* count) override;
  // A new family over the index-th "FamilyList" object: 1; 0 while the
  // count has not found the root or the list is missing.
  int GetFamily(int index, CC5MaterialFamily** family) const override;
  int GetFamily(int index, CC5MaterialFamilyInside** family) const;
  // 4 when the block has no feature of that tag; else 1, with a new material
  // when the feature is a "Material" (family 6, code 5).
  int GetMaterial(std::int32_t tag, CC5MaterialFeature** material) const override;
  // The 16-byte identifier of the "CATMaterialCont" entry of a CATMaterial
  // document as a new 17-byte text: 1; else 0.
  int GetContainerIdentifier(char** text) const override;

private:
  int ReadContainers(const char* path);
  V5FileContext m_context;
  int m_type = -1;
  int m_handle = 0;
  int m_status = -1;
  CC5SpecBlock* m_block = nullptr;
  const CC5SpecObject* m_root = nullptr;
  CC5DocProp* m_docProp = nullptr;
  CC5Buffer* m_propertyBuffer = nullptr;
};

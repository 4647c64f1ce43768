// The part of the product document reader that a product-structure node asks
// for, kept here as an interface until the product document reader exists: it
// answers with nothing unless a reader overrides it.
#pragma once

#include <cstdint>
#include <vector>

class CC5SpecObject;
class CC5ProdAsm;

// One entry of an object's "_Component" list, as the tag index walks it.
struct CC5ProdComponentEntry {
  std::int32_t tag = 0;
  const char* specName = nullptr;  // owned by the reader
  std::int32_t instanceNumber = -1;
};

class CC5ProdApp {
 public:
  virtual ~CC5ProdApp() = default;
  // A new text (malloc) naming the document's release, or null.
  virtual char* GetVersionText() const { return nullptr; }
  // The stored data of the document-property entry with that id (a first
  // byte, then 16 identifier bytes), or null when there is none.
  virtual const unsigned char* GetDocPropEntryData(int /*id*/) const { return nullptr; }
  // The 16 identifier bytes of the product container, or null.
  virtual const unsigned char* GetProductContainerId() const { return nullptr; }
  // The "_Component" object list of the object with that tag in the product
  // spec block: false when the object is absent or has no such list.
  virtual bool GetComponentList(int /*tag*/, std::vector<CC5ProdComponentEntry>& /*out*/) const { return false; }
  // Whether the instance object's first component has a "_BagRepsList" whose
  // first object carries "_Position".
  virtual bool HasFirstComponentPosition(const CC5SpecObject* /*instance*/) const { return false; }
  // Knowledge registration of a product child (kind 1 or 2) added to parent.
  virtual void RegisterChildKnowledge(CC5ProdAsm* /*parent*/, CC5ProdAsm* /*child*/) {}
};

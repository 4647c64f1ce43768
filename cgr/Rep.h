// Base of the CGR representations: the nodes of a CGR document's representation
// tree and the tessellation embedded in every visual record.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/document/RepTree.h"

class CCatiaV5File;

// Representation kinds.
enum CRepKind : int {
  kRepKindCollection = 0,
  kRepKindBody = 1,
  kRepKindWire = 2,
  kRepKindInstance = 3,
};

class CRep {
public:
  CRep(const CRep&) = delete;
  CRep& operator=(const CRep&) = delete;
  virtual ~CRep();

  int GetKind() const { return m_kind; }
  CCatiaV5File* Document() const { return m_document; }
  // 1 once an instance refers to this node.
  std::uint8_t IsInstanced() const { return m_instanced; }
  void SetInstanced(std::uint8_t instanced) { m_instanced = instanced; }
  // The id taken at construction in a rep-collection document; 0 otherwise.
  int RepId() const { return m_repId; }
  // -1 until the scene writer hands the node a shared index.
  int SharedIndex() const { return m_sharedIndex; }
  void SetSharedIndex(int index) { m_sharedIndex = index; }

protected:
  // A representation of the kind for the document (null: held by a visual
  // record or an internal entity, outside any tree). A node made for a
  // document belongs to it from here on, so it must be made with new: in a
  // rep-collection document it takes the next rep id and enters the rep map,
  // in any other document it is only kept for deletion.
  CRep(CCatiaV5File* document, int kind);

  int m_kind = kRepKindCollection;
  CCatiaV5File* m_document = nullptr;
  std::uint8_t m_instanced = 0;
  int m_sharedIndex = -1;
  int m_repId = 0;
};

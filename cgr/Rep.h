// Base of the CGR representations: the nodes of a CGR document's representation
// tree and the tessellation embedded in every visual record.
#pragma once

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

protected:
  // A representation of the kind for the document (null: held by a visual
  // record or an internal entity, outside any tree).
  CRep(CCatiaV5File* document, int kind);

  int m_kind = kRepKindCollection;
  CCatiaV5File* m_document = nullptr;
};

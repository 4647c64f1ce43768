// An element of an assembly constraint of a product: the component whose part
// holds it, the file path of that part, and the persistent name of the
// designated cells or the tag of the designated feature. On request it opens
// the part (once; a part already open is reused) and has the part resolve the
// element to an entity and its kind.
#pragma once

#include <cstdint>
#include <string>

#include "catv5/reader/CC5ConstraintElement.h"

class CC5Entity;
class CC5PartInside;
class CC5ProdAsm;
class CC5SpecObject;

class CC5ConstraintElementInside : public CC5ConstraintElement {
public:
  // Reads the element from its first "_ToConnectors" connector.
  CC5ConstraintElementInside(const CC5SpecObject* element, CC5ProdAsm* node, void* context);
  ~CC5ConstraintElementInside() override;
  CC5ConstraintElementInside(const CC5ConstraintElementInside&) = delete;
  CC5ConstraintElementInside& operator=(const CC5ConstraintElementInside&) = delete;

  // 0 with the path of the component's part when that part was found when
  // the product loaded; -1 otherwise.
  int GetFilePath(const char** path) const override;
  // The tag of the part component that holds the element; -1 otherwise.
  int GetComponentTag() const override;
  // 1 with the entity (the caller deletes it) and its kind when one was
  // found, 0 when not (kind 13), 23 when the file path is unknown. The read
  // options and the current handle are restored afterwards.
  int GetEntity(CC5Entity** entity, int* kind) override;

  std::int32_t GetTag() const { return m_tag; }
  const char* GetNameText() const { return m_nameText.empty() ? nullptr : m_nameText.c_str(); }
  // The name text's byte count (its tag bytes may hold zeros).
  std::size_t GetNameLength() const { return m_nameText.size(); }
  // The part document opened or found (null before GetEntity).
  CC5PartInside* GetDocument() const { return m_document; }

private:
  CC5ProdAsm* Component() const;
  std::string m_nameText;
  std::int32_t m_tag = -1;
  const CC5SpecObject* m_element;
  CC5ProdAsm* m_node;
  void* m_context;
  CC5PartInside* m_document = nullptr;
  bool m_ownsDocument = true;
};

// The kind of a resolved constraint entity by its type id: 0 point, 1 line,
// 2 circle, 3 plane, 4 and 12 spheres, 5 cylinder, 6 cone, 7 curve, 8
// extrusion, 9 other surface, 10 type 703, 11 cylinder or cone flagged by the
// name (character 29 or 31 "B"), 13 unsupported. A line segment (150) is a line
// when the face of its loop lies on a plane (loopSurface 200). A sphere (203)
// not told by characters 28 and 29 keeps the kind given.
int CC5ConstraintKind(int typeId, const char* name, int loopSurface, int kindBefore);

// The selection sets of a part: the factory lists them, a set tells its name
// and elements, an element the entities it designates. Factories, sets and
// elements handed out are new and the caller's; the entities an element
// gives stay the element's.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5Entity;
class CC5SelectionSet;
class CC5SelectionSetElement;

class CATV5_API CC5SelectionSetFactory : public CC5Object {
 public:
  ~CC5SelectionSetFactory() override;
  // 1 with the count when there is a set, else 0 with 0.
  virtual int GetSelectionSetCount(int* count) const = 0;
  // A new set: 1; 0 for an index outside 0..count-1.
  virtual int GetSelectionSet(int index, CC5SelectionSet** out) const = 0;

 protected:
  CC5SelectionSetFactory() = default;
};

class CATV5_API CC5SelectionSet : public CC5Object {
 public:
  ~CC5SelectionSet() override;
  // A new copy (malloc) of the set's name: 1 (null when the object is gone);
  // 0 for a set without tag.
  virtual int GetName(char** name) const = 0;
  virtual int GetElementCount(int* count) const = 0;
  // A new element: 1; 0 for an index outside the list or a missing object.
  virtual int GetElement(int index, CC5SelectionSetElement** out) const = 0;

 protected:
  CC5SelectionSet() = default;
};

class CATV5_API CC5SelectionSetElement : public CC5Object {
 public:
  ~CC5SelectionSetElement() override;
  // Always 1: the number of entities the element resolves to.
  virtual int GetEntityCount(int* count) = 0;
  // 0 for a negative index; else 1 with the entity (kept by the element) and
  // its record tag (both 0 when none).
  virtual int GetEntity(int index, std::int32_t* recordTag, CC5Entity** entity) = 0;

 protected:
  CC5SelectionSetElement() = default;
};

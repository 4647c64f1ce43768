// An element of an assembly constraint of a product: the file path of the
// part that holds it, the instance tag of that component and the entity it
// designates. Elements handed out are new and the caller's.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5Entity;

class CATV5_API CC5ConstraintElement : public CC5Object {
 public:
  ~CC5ConstraintElement() override;
  // 0 with the path (kept by the element) of the component's part; -1 otherwise.
  virtual int GetFilePath(const char** path) const = 0;
  // The instance tag of the part component that holds the element; -1 otherwise.
  virtual int GetComponentTag() const = 0;
  // 1 with a new entity (the caller deletes it) and its kind, 0 when none was
  // found, 23 when the file path cannot be determined; kind 13 first.
  virtual int GetEntity(CC5Entity** entity, int* kind) = 0;

 protected:
  CC5ConstraintElement() = default;
};

// The reader's owning list of objects, handed out where a query yields
// several objects at once. It owns every object in it; the caller deletes the
// collection.
#pragma once

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CATV5_API CC5ObjectCollection : public CC5Object {
 public:
  ~CC5ObjectCollection() override = default;
  // n = count; 1 when the count is not 0, else 0.
  virtual int GetCount(int& n) const = 0;
  // object = entry i (still owned by the collection): 1; 0 and null outside 0..count-1.
  virtual int GetObject(int i, CC5Object*& object) const = 0;
  // Copies the count entries into the caller's array (still owned here): 1;
  // 0 without an array or for a null target.
  virtual int CopyObjects(CC5Object** target) const = 0;

 protected:
  CC5ObjectCollection() = default;
};

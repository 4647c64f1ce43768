// The reader's owning list of objects, handed out where a query yields
// several objects at once. It owns the array and every object in it.
#pragma once

#include "catv5/reader/CC5Object.h"

class CC5ObjectCollection : public CC5Object {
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

class CC5ObjectCollectionInside : public CC5ObjectCollection {
 public:
  // Takes ownership of the array (new[], count entries) and of its objects.
  CC5ObjectCollectionInside(int count, CC5Object** objects);
  ~CC5ObjectCollectionInside() override;
  CC5ObjectCollectionInside(const CC5ObjectCollectionInside&) = delete;
  CC5ObjectCollectionInside& operator=(const CC5ObjectCollectionInside&) = delete;

  int GetCount(int& n) const override;
  int GetObject(int i, CC5Object*& object) const override;
  int CopyObjects(CC5Object** target) const override;

 private:
  int m_count = 0;
  CC5Object** m_objects = nullptr;
};

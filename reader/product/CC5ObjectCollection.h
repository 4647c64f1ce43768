// The reader's owning list of objects, handed out where a query yields
// several objects at once. It owns the array and every object in it.
#pragma once

#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5ObjectCollection.h"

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

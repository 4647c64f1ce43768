// The entities of a linked entity's collection, borrowed from it.
#pragma once

#include <vector>

#include "catv5/reader/CC5Entity.h"
#include "reader/product/CC5ObjectCollection.h"

namespace annot_test {

// Null entries where an object is no entity; empty for a null collection.
inline std::vector<CC5Entity*> CollectionEntities(CC5ObjectCollection* c) {
  std::vector<CC5Entity*> out;
  int n = 0;
  if (c == nullptr) return out;
  c->GetCount(n);
  for (int i = 0; i < n; ++i) {
    CC5Object* o = nullptr;
    c->GetObject(i, o);
    out.push_back(dynamic_cast<CC5Entity*>(o));
  }
  return out;
}

}  // namespace annot_test

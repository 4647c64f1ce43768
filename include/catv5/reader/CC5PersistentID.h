// A persistent identifier of a piece of a part's topology: one path of 32-bit
// ids, or one path per sub-element.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Object.h"

class CATV5_API CC5PersistentID : public CC5Object {
public:
  ~CC5PersistentID() override;
  // The ids of path `index` (0 .. GetPathCount() - 1): the count and a copy
  // held by the identifier, valid until the next call or its destruction.
  // False (count 0, ids null) for an empty path or an index outside the range.
  virtual bool GetIds(int index, int* count, std::int32_t** ids) = 0;
  // The number of paths: 1 for an identifier without sub-identifiers.
  virtual int GetPathCount() = 0;
};

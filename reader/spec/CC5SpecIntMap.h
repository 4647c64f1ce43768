// A sorted map of 32-bit keys to 32-bit values held as two parallel arrays:
// keys ascending and the values at the same positions. A key set again keeps
// its last value. Keys that arrive out of order wait in a tail that the next
// lookup sorts in with one pass, so filling the map never shifts per insert.
#pragma once

#include <cstdint>

#include "reader/spec/CC5SpecArray.h"

class CC5SpecIntMap {
public:
  void Set(std::int32_t key, std::int32_t value);
  // True with the value in out (when given) for a known key.
  bool Find(std::int32_t key, std::int32_t* value) const;
  int Count() const;
  // The i-th key and value in ascending key order; false outside the map.
  bool GetAt(int i, std::int32_t* key, std::int32_t* value) const;
  void Clear();

private:
  void Normalize() const;

  mutable CC5SpecArray<std::int32_t> m_keys;
  mutable CC5SpecArray<std::int32_t> m_values;
  // Number of leading entries that are sorted and unique.
  mutable int m_sorted = 0;
};

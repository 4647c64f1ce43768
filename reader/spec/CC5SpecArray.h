// The feature layer's growable array: the reader's object root over the shared
// value vector. It frees its storage, never the elements (owners free those).
#pragma once

#include "catv5/reader/CC5Object.h"
#include "core/util/CUtTValVector.h"

template <typename T>
class CC5SpecArray : public CC5Object, public CUtTValBaseVector<T> {
public:
  // Starts without storage (nothing allocated and freed again per array):
  // most arrays of a container stay small or empty. The first append reserves
  // a few slots and each growth doubles, so a list of one or two elements does
  // not take a hundred.
  CC5SpecArray() : CUtTValBaseVector<T>(CUtEmptyStart{}) { this->SetGrowth(kFirstSlots); }
  ~CC5SpecArray() override = default;

  // Element i by value, or the fallback when i is outside 0..count-1 (no
  // message: callers test indexes read from a file this way).
  T GetAt(int i, T fallback) const {
    if (i < 0 || static_cast<std::uint32_t>(i) >= this->m_count) return fallback;
    return this->m_data[i];
  }
  int Count() const { return static_cast<int>(this->m_count); }
  // Pointer to element i, valid until the next append; null outside the array.
  const T* At(int i) const {
    if (i < 0 || static_cast<std::uint32_t>(i) >= this->m_count) return nullptr;
    return this->m_data + i;
  }
  static constexpr std::uint32_t kFirstSlots = 4;

  // Empties the array and frees its storage.
  void Clear() {
    this->m_count = 0;
    this->resize(0);
  }
};

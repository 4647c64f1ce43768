// Values by id for a registry that is filled as ids are handed out (so mostly
// in rising order) and only emptied whole: the entries of rising ids stand in
// id order in blocks of a fixed size, found by a binary search, so a big table
// holds no hashed slot and no room of a growth (only the last block's). An id
// that comes below the highest one goes into an IdTable. Ids that step by more
// than one (an edge curve is followed by its two points) cost no room between them.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "core/document/IdTable.h"

template <typename V, std::size_t kBlockEntries = 128>
class RisingIdTable {
  static_assert(kBlockEntries > 0, "a block holds entries");

public:
  // The value of the id, null when the id has none.
  const V* Find(int id) const {
    if (const Entry* entry = FindRising(id)) return &entry->value;
    return others_.Find(id);
  }
  V* Find(int id) {
    if (Entry* entry = const_cast<Entry*>(FindRising(id))) return &entry->value;
    return others_.Find(id);
  }
  bool Contains(int id) const { return Find(id) != nullptr; }

  // An id already present keeps its value; true when the entry was added.
  bool Emplace(int id, V value) {
    // The ids of the other table all lie below the highest rising id.
    if (size_ == 0 || id > At(size_ - 1).id) {
      Append(id, std::move(value));
      return true;
    }
    if (FindRising(id) != nullptr) return false;
    return others_.Emplace(id, std::move(value));
  }

  std::size_t Size() const { return size_ + others_.Size(); }
  bool Empty() const { return Size() == 0; }
  // Empties the table and releases its memory.
  void Clear() {
    std::vector<std::unique_ptr<Entry[]>>().swap(blocks_);
    size_ = 0;
    others_.Clear();
  }

private:
  struct Entry {
    int id = 0;
    V value{};
  };

  const Entry& At(std::size_t i) const { return blocks_[i / kBlockEntries][i % kBlockEntries]; }

  const Entry* FindRising(int id) const {
    if (size_ == 0 || id < At(0).id || id > At(size_ - 1).id) return nullptr;
    // The first entry whose id is not below the id.
    std::size_t low = 0;
    std::size_t high = size_;
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (At(mid).id < id) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return low < size_ && At(low).id == id ? &At(low) : nullptr;
  }

  void Append(int id, V value) {
    if (size_ % kBlockEntries == 0) {
      // The block first: should the list then fail to grow, nothing has changed.
      auto block = std::make_unique<Entry[]>(kBlockEntries);
      blocks_.push_back(std::move(block));
    }
    Entry& entry = blocks_[size_ / kBlockEntries][size_ % kBlockEntries];
    entry.id = id;
    entry.value = std::move(value);
    ++size_;
  }

  std::vector<std::unique_ptr<Entry[]>> blocks_;
  std::size_t size_ = 0;
  RunIdTable<V> others_;
};

// Values by id in one open-addressed table (linear probing, no node per
// entry): the registries of a part that are only looked up, filled and
// emptied, never visited in order. With kRunBits above 0, runs of 2^kRunBits
// consecutive ids keep consecutive slots (only the run is hashed), so a walk
// over nearby ids touches a few cache lines instead of one per id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename V, int kRunBits = 0>
class IdTable {
  static_assert(kRunBits >= 0 && kRunBits <= 4, "runs fit the smallest table");

public:
  // The value of the id, null when the id has none.
  V* Find(int id) {
    const std::size_t slot = SlotOf(id);
    return slot == kNone ? nullptr : &slots_[slot].value;
  }
  const V* Find(int id) const {
    const std::size_t slot = SlotOf(id);
    return slot == kNone ? nullptr : &slots_[slot].value;
  }
  bool Contains(int id) const { return SlotOf(id) != kNone; }

  // The value of the id, a new V{} when the id had none.
  V& operator[](int id) { return slots_[Insert(id).first].value; }

  // An id already present keeps its value; true when the entry was added.
  bool Emplace(int id, V value) {
    const auto [slot, added] = Insert(id);
    if (added) slots_[slot].value = std::move(value);
    return added;
  }

  // Takes the id's entry out; true when there was one.
  bool Erase(int id) {
    std::size_t hole = SlotOf(id);
    if (hole == kNone) return false;
    // The entries after the hole that probed past it move back into it.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t next = (hole + 1) & mask; used_[next] != 0; next = (next + 1) & mask) {
      const std::size_t home = Home(slots_[next].id);
      const bool stays = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
      if (stays) continue;
      slots_[hole] = std::move(slots_[next]);
      hole = next;
    }
    slots_[hole] = Slot{};
    used_[hole] = 0;
    --size_;
    return true;
  }

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  // Empties the table and releases its memory.
  void Clear() {
    std::vector<Slot>().swap(slots_);
    std::vector<std::uint8_t>().swap(used_);
    size_ = 0;
  }

private:
  struct Slot {
    int id = 0;
    V value{};
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::size_t Home(int id) const {
    // Fibonacci hashing spreads the dense ids of a part (or their runs) over the table.
    const auto u = static_cast<std::uint32_t>(id);
    const std::uint64_t h = static_cast<std::uint64_t>(u >> kRunBits) * 0x9E3779B97F4A7C15ull;
    if constexpr (kRunBits == 0) {
      return static_cast<std::size_t>(h >> shift_);
    } else {
      constexpr std::uint32_t kRunMask = (1u << kRunBits) - 1;
      return static_cast<std::size_t>((h >> (shift_ + kRunBits)) << kRunBits) | (u & kRunMask);
    }
  }
  std::size_t SlotOf(int id) const {
    if (size_ == 0) return kNone;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Home(id); used_[slot] != 0; slot = (slot + 1) & mask) {
      if (slots_[slot].id == id) return slot;
    }
    return kNone;
  }
  // The slot of the id, and whether it was added.
  std::pair<std::size_t, bool> Insert(int id) {
    if (const std::size_t found = SlotOf(id); found != kNone) return {found, false};
    // At most half full.
    if (2 * (size_ + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = Home(id);
    while (used_[slot] != 0) slot = (slot + 1) & mask;
    used_[slot] = 1;
    slots_[slot].id = id;
    ++size_;
    return {slot, true};
  }
  void Grow() {
    const std::size_t capacity = slots_.empty() ? 16 : 2 * slots_.size();
    std::vector<Slot> old;
    old.swap(slots_);
    std::vector<std::uint8_t> oldUsed;
    oldUsed.swap(used_);
    slots_.resize(capacity);
    used_.assign(capacity, 0);
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < old.size(); ++i) {
      if (oldUsed[i] == 0) continue;
      std::size_t slot = Home(old[i].id);
      while (used_[slot] != 0) slot = (slot + 1) & mask;
      used_[slot] = 1;
      slots_[slot] = std::move(old[i]);
    }
  }

  std::vector<Slot> slots_;
  std::vector<std::uint8_t> used_;
  std::size_t size_ = 0;
  int shift_ = 64;
};

// The writer's registries: ids made one after another are mostly looked up one
// after another too (a face's edge curves, a loop's p-curves).
template <typename V>
using RunIdTable = IdTable<V, 3>;

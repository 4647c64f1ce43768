// Values by id in one open-addressed table (linear probing, no node per
// entry): the registries of a part that are only looked up, filled and
// emptied, never visited in order. With kRunBits above 0, runs of 2^kRunBits
// consecutive ids keep consecutive slots (only the run is hashed), so a walk
// over nearby ids touches a few cache lines instead of one per id. Such tables
// (the writer's registries) also fill up to three quarters and grow by half, so
// that a big part keeps about 1.6 slots per entry instead of about 2.7; the
// others stay at most half full and double.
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
    for (std::size_t next = Next(hole); used_[next] != 0; next = Next(next)) {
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
      // The run's place among the table's runs, from the hash's high bits.
      const std::uint64_t runs = slots_.size() >> kRunBits;
      const std::uint64_t run = ((h >> 32) * runs) >> 32;
      return static_cast<std::size_t>(run << kRunBits) | (u & kRunMask);
    }
  }
  // The slot after `slot`, round the table.
  std::size_t Next(std::size_t slot) const {
    if constexpr (kRunBits == 0) {
      return (slot + 1) & (slots_.size() - 1);
    } else {
      return slot + 1 == slots_.size() ? 0 : slot + 1;
    }
  }
  // Whether one more entry goes beyond the fill limit.
  bool Full() const {
    if constexpr (kRunBits == 0) {
      return 2 * (size_ + 1) > slots_.size();
    } else {
      return 4 * (size_ + 1) > 3 * slots_.size();
    }
  }
  std::size_t SlotOf(int id) const {
    if (size_ == 0) return kNone;
    for (std::size_t slot = Home(id); used_[slot] != 0; slot = Next(slot)) {
      if (slots_[slot].id == id) return slot;
    }
    return kNone;
  }
  // The slot of the id, and whether it was added.
  std::pair<std::size_t, bool> Insert(int id) {
    if (const std::size_t found = SlotOf(id); found != kNone) return {found, false};
    if (Full()) Grow();
    std::size_t slot = Home(id);
    while (used_[slot] != 0) slot = Next(slot);
    used_[slot] = 1;
    slots_[slot].id = id;
    ++size_;
    return {slot, true};
  }
  void Grow() {
    std::size_t capacity = slots_.empty() ? 16 : 2 * slots_.size();
    if constexpr (kRunBits > 0) {
      // Half as much again, in whole runs.
      constexpr std::size_t kRun = std::size_t{1} << kRunBits;
      if (!slots_.empty()) capacity = (slots_.size() + slots_.size() / 2 + kRun - 1) / kRun * kRun;
    }
    std::vector<Slot> old;
    old.swap(slots_);
    std::vector<std::uint8_t> oldUsed;
    oldUsed.swap(used_);
    slots_.resize(capacity);
    used_.assign(capacity, 0);
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    for (std::size_t i = 0; i < old.size(); ++i) {
      if (oldUsed[i] == 0) continue;
      std::size_t slot = Home(old[i].id);
      while (used_[slot] != 0) slot = Next(slot);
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

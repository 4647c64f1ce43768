// Values by id for ids that come mostly one after another, in any order (the
// registries a part fills as it hands out ids): the values stand in one flat
// list indexed from the lowest id, with a flag byte per id, while the ids span
// at most three times their count (or a first stretch of 4096). The first id
// that breaks this moves the entries into an IdTable once; the table stays
// hashed until it is cleared. Same calls as IdTable.
#pragma once

#include <cstddef>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/document/IdTable.h"

template <typename V>
class DenseIdTable {
public:
  // The value of the id, null when the id has none.
  V* Find(int id) {
    if (hashed_) return table_.Find(id);
    const std::size_t at = Offset(id);
    return at != kNone && used_[at] != 0 ? &values_[at] : nullptr;
  }
  const V* Find(int id) const {
    if (hashed_) return table_.Find(id);
    const std::size_t at = Offset(id);
    return at != kNone && used_[at] != 0 ? &values_[at] : nullptr;
  }
  bool Contains(int id) const { return Find(id) != nullptr; }

  // The value of the id, a new V{} when the id had none.
  V& operator[](int id) {
    if (!hashed_ && Place(id)) {
      const std::size_t at = static_cast<std::size_t>(std::int64_t{id} - base_);
      if (used_[at] == 0) {
        used_[at] = 1;
        ++size_;
      }
      return values_[at];
    }
    return table_[id];
  }

  // An id already present keeps its value; true when the entry was added.
  bool Emplace(int id, V value) {
    if (!hashed_ && Place(id)) {
      const std::size_t at = static_cast<std::size_t>(std::int64_t{id} - base_);
      if (used_[at] != 0) return false;
      used_[at] = 1;
      values_[at] = std::move(value);
      ++size_;
      return true;
    }
    return table_.Emplace(id, std::move(value));
  }

  // Takes the id's entry out; true when there was one.
  bool Erase(int id) {
    if (hashed_) return table_.Erase(id);
    const std::size_t at = Offset(id);
    if (at == kNone || used_[at] == 0) return false;
    used_[at] = 0;
    values_[at] = V{};
    --size_;
    return true;
  }

  std::size_t Size() const { return hashed_ ? table_.Size() : size_; }
  bool Empty() const { return Size() == 0; }
  // Empties the table and releases its memory; it is flat again.
  void Clear() {
    std::vector<V>().swap(values_);
    std::vector<std::uint8_t>().swap(used_);
    table_.Clear();
    size_ = 0;
    base_ = 0;
    hashed_ = false;
  }
  // Whether the entries have moved into the hashed table.
  bool Hashed() const { return hashed_; }

private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static constexpr std::int64_t kFirstStretch = 4096;
  static constexpr std::int64_t kSpanPerEntry = 3;

  // The id's place in the flat list, kNone when it is outside.
  std::size_t Offset(int id) const {
    const std::int64_t at = std::int64_t{id} - base_;
    return at >= 0 && at < static_cast<std::int64_t>(values_.size()) ? static_cast<std::size_t>(at) : kNone;
  }
  // Makes room for the id in the flat list; false when the table is hashed now.
  bool Place(int id) {
    if (size_ == 0 && Offset(id) == kNone) {
      values_.clear();
      used_.clear();
      base_ = id;
    }
    if (Offset(id) != kNone) return true;
    const std::int64_t low = std::min<std::int64_t>(id, base_);
    const std::int64_t high = values_.empty() ? std::int64_t{id}
                                              : std::max<std::int64_t>(id, base_ + std::int64_t(values_.size()) - 1);
    if (high - low + 1 > std::max<std::int64_t>(kFirstStretch, kSpanPerEntry * std::int64_t(size_ + 1))) {
      Hash();
      return false;
    }
    if (id >= base_) {
      const auto span = static_cast<std::size_t>(std::int64_t{id} - base_ + 1);
      // The flags first: should the values fail to grow, the ids beyond them stay outside.
      used_.resize(span, 0);
      values_.resize(span);
      return true;
    }
    // Room below as well, half the list's length again, so that falling ids
    // move the list seldom. Both lists are made before either is replaced.
    const std::int64_t grow = std::min<std::int64_t>(std::max<std::int64_t>(base_ - id, std::int64_t(values_.size() / 2)),
                                                     base_ - std::int64_t{INT_MIN});
    const auto shift = static_cast<std::size_t>(grow);
    std::vector<std::uint8_t> used(shift + values_.size(), 0);
    std::vector<V> values(shift + values_.size());
    std::copy(used_.begin(), used_.begin() + static_cast<std::ptrdiff_t>(values_.size()), used.begin() + static_cast<std::ptrdiff_t>(shift));
    std::move(values_.begin(), values_.end(), values.begin() + static_cast<std::ptrdiff_t>(shift));
    used_.swap(used);
    values_.swap(values);
    base_ -= grow;
    return true;
  }
  int IdAt(std::size_t i) const { return static_cast<int>(base_ + static_cast<std::int64_t>(i)); }
  // Moves every entry into the hashed table. The ids go in first, with empty
  // values: should that fail (an allocation), nothing has moved yet.
  void Hash() {
    RunIdTable<V> table;
    for (std::size_t i = 0; i < values_.size(); ++i) {
      if (used_[i] != 0) table[IdAt(i)];
    }
    for (std::size_t i = 0; i < values_.size(); ++i) {
      if (used_[i] != 0) *table.Find(IdAt(i)) = std::move(values_[i]);
    }
    table_ = std::move(table);
    std::vector<V>().swap(values_);
    std::vector<std::uint8_t>().swap(used_);
    size_ = 0;
    hashed_ = true;
  }

  std::vector<V> values_;
  std::vector<std::uint8_t> used_;
  std::int64_t base_ = 0;
  std::size_t size_ = 0;
  bool hashed_ = false;
  RunIdTable<V> table_;
};

// Item indexes by a 32-bit key, built once after the items are read. Keys that
// lie in a range at most a few times the item count (the usual node and scope
// ids and cell tags, often consecutive) go into a direct array, so lookups in
// key order walk memory in order; other keys go into an open-addressed table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/document/IdTable.h"
#include "core/util/CC5LargeArray.h"

class CC5MfBrpIndex {
public:
  // Indexes items 0..count-1 under keyOf(i); of items sharing a key the last
  // one is kept when lastWins, else the first. Keys for which skip(key) is
  // true are left out.
  template <typename KeyOf, typename Skip>
  void Build(std::size_t count, KeyOf keyOf, bool lastWins, Skip skip) {
    Clear();
    std::int64_t low = INT64_MAX, high = INT64_MIN;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::int32_t key = keyOf(i);
      if (skip(key)) continue;
      ++kept;
      if (key < low) low = key;
      if (key > high) high = key;
    }
    Fill(count, keyOf, lastWins, skip, low, high, kept);
  }
  // Every key kept, the least and greatest of them known (gathered as the
  // keys were), which saves a pass over them.
  template <typename KeyOf>
  void BuildInRange(std::size_t count, KeyOf keyOf, bool lastWins, std::int64_t low, std::int64_t high) {
    Clear();
    Fill(count, keyOf, lastWins, [](std::int32_t) { return false; }, low, high, count);
  }
  template <typename KeyOf>
  void Build(std::size_t count, KeyOf keyOf, bool lastWins) {
    Build(count, keyOf, lastWins, [](std::int32_t) { return false; });
  }

  // The item index of the key; -1 when absent.
  std::int32_t Find(std::int32_t key) const {
    if (m_dense) {
      const std::int64_t at = static_cast<std::int64_t>(key) - m_low;
      if (at < 0 || static_cast<std::uint64_t>(at) >= m_slots.size()) return -1;
      return m_slots[static_cast<std::size_t>(at)];
    }
    const std::int32_t* found = m_hashed.Find(key);
    return found != nullptr ? *found : -1;
  }

  void Clear() {
    CC5LargeVector<std::int32_t>().swap(m_slots);
    m_hashed.Clear();
    m_dense = false;
    m_low = 0;
  }

private:
  template <typename KeyOf, typename Skip>
  void Fill(std::size_t count, KeyOf keyOf, bool lastWins, Skip skip, std::int64_t low, std::int64_t high,
            std::size_t kept) {
    if (kept == 0) return;
    const auto range = static_cast<std::uint64_t>(high - low) + 1;
    m_dense = range <= 4 * static_cast<std::uint64_t>(kept) + 64;
    m_low = low;
    if (m_dense) m_slots.assign(static_cast<std::size_t>(range), -1);
    for (std::size_t i = 0; i < count; ++i) {
      const std::int32_t key = keyOf(i);
      if (skip(key)) continue;
      const auto value = static_cast<std::int32_t>(i);
      if (m_dense) {
        std::int32_t& slot = m_slots[static_cast<std::size_t>(key - m_low)];
        if (slot < 0 || lastWins) slot = value;
      } else if (lastWins) {
        m_hashed[key] = value;
      } else {
        m_hashed.Emplace(key, value);
      }
    }
  }

  bool m_dense = false;
  std::int64_t m_low = 0;
  CC5LargeVector<std::int32_t> m_slots;
  IdTable<std::int32_t> m_hashed;
};

/*
 * Maps integers to integers in two parallel arrays whose first m_sorted entries are in ascending
 * key order without duplicates. Set may append out of order, and the lookups call Normalize first,
 * which sorts and removes duplicates. Const calls can therefore rewrite the arrays, so concurrent
 * readers need a lock.
 */
#include "reader/spec/CC5SpecIntMap.h"

#include <algorithm>
#include <vector>

void CC5SpecIntMap::Set(std::int32_t key, std::int32_t value) {
  const int n = m_keys.Count();
  if (n == m_sorted) {
    if (n == 0 || key > m_keys.GetAt(n - 1, 0)) {
      m_keys.Append(key);
      m_values.Append(value);
      m_sorted = n + 1;
      return;
    }
    // A known key is replaced in place.
    const std::int32_t* first = m_keys.At(0);
    const std::int32_t* at = std::lower_bound(first, first + n, key);
    // The key is not above the last one here, so the search cannot end past the array and the read
    // is in range.
    if (*at == key) {
      m_values[static_cast<std::uint32_t>(at - first)] = value;
      return;
    }
  }
  // m_sorted stays behind the count, which tells Normalize there is work to do.
  m_keys.Append(key);
  m_values.Append(value);
}

void CC5SpecIntMap::Normalize() const {
  const int n = m_keys.Count();
  if (n == m_sorted) return;
  struct Entry {
    std::int32_t key;
    int order;
    std::int32_t value;
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) entries.push_back({m_keys.GetAt(i, 0), i, m_values.GetAt(i, 0)});
  // std::sort is not stable, so the order field keeps equal keys in the sequence they were set.
  // Setting 5 to 1, 3 to 2 and 5 to 3 leaves 3 with 2 and 5 with 3.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });
  int out = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The last value set for a key wins.
    if (i + 1 < entries.size() && entries[i + 1].key == entries[i].key) continue;
    m_keys[static_cast<std::uint32_t>(out)] = entries[i].key;
    m_values[static_cast<std::uint32_t>(out)] = entries[i].value;
    ++out;
  }
  while (m_keys.Count() > out) {
    m_keys.removeAt(static_cast<std::uint32_t>(m_keys.Count() - 1));
    m_values.removeAt(static_cast<std::uint32_t>(m_values.Count() - 1));
  }
  m_sorted = out;
}

bool CC5SpecIntMap::Find(std::int32_t key, std::int32_t* value) const {
  Normalize();
  const int n = m_keys.Count();
  if (n == 0) return false;
  const std::int32_t* first = m_keys.At(0);
  const std::int32_t* at = std::lower_bound(first, first + n, key);
  if (at == first + n || *at != key) return false;
  if (value != nullptr) *value = m_values.GetAt(static_cast<int>(at - first), 0);
  return true;
}

int CC5SpecIntMap::Count() const {
  Normalize();
  return m_keys.Count();
}

bool CC5SpecIntMap::GetAt(int i, std::int32_t* key, std::int32_t* value) const {
  Normalize();
  if (i < 0 || i >= m_keys.Count()) return false;
  if (key != nullptr) *key = m_keys.GetAt(i, 0);
  if (value != nullptr) *value = m_values.GetAt(i, 0);
  return true;
}

void CC5SpecIntMap::Clear() {
  m_keys.Clear();
  m_values.Clear();
  m_sorted = 0;
}

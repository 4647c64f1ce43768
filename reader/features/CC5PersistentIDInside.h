// The reader's persistent identifier: its own id path, a flag, and owned
// sub-identifiers (one per sub-element) when it names several paths.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/reader/CC5PersistentID.h"

class CC5PersistentIDInside : public CC5PersistentID {
public:
  explicit CC5PersistentIDInside(std::uint8_t flag);
  ~CC5PersistentIDInside() override;
  CC5PersistentIDInside(const CC5PersistentIDInside&) = delete;
  CC5PersistentIDInside& operator=(const CC5PersistentIDInside&) = delete;

  // Index 0 without sub-identifiers: the own ids; otherwise sub-identifier
  // `index`. The copy replaces (and frees) the one handed out before.
  bool GetIds(int index, int* count, std::int32_t** ids) override;
  int GetPathCount() override;

  std::uint8_t GetFlag() const { return m_flag; }
  void ClearFlag() { m_flag = 0; }
  // Filled by the creator.
  void AppendId(std::int32_t id) { m_ids.push_back(id); }
  int GetIdCount() const { return static_cast<int>(m_ids.size()); }
  // Takes the array (malloc) and the identifiers in it over: as many entries
  // as the path count set before.
  void SetPathCount(int n) { m_pathCount = n < 0 ? 0 : n; }
  void SetSubIdentifiers(CC5PersistentIDInside** array);
  CC5PersistentIDInside** GetSubIdentifiers() const { return m_subIds; }

private:
  std::vector<std::int32_t> m_ids;
  std::uint8_t m_flag = 0;
  int m_copyCount = 0;
  std::int32_t* m_copy = nullptr;
  int m_pathCount = 0;
  CC5PersistentIDInside** m_subIds = nullptr;
  int m_subCount = 0;  // entries of m_subIds
};

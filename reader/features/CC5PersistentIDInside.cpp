#include "reader/features/CC5PersistentIDInside.h"

#include <cstdlib>
#include <cstring>

CC5PersistentID::~CC5PersistentID() = default;

CC5PersistentIDInside::CC5PersistentIDInside(std::uint8_t flag) : m_flag(flag) {}

CC5PersistentIDInside::~CC5PersistentIDInside() {
  std::free(m_copy);
  m_copy = nullptr;
  if (m_subIds != nullptr) {
    for (int i = 0; i < m_subCount; ++i) {
      delete m_subIds[i];
      m_subIds[i] = nullptr;
    }
    std::free(m_subIds);
  }
}

// The old array is freed with the count it was handed over with: a path
// count set in between does not change how many identifiers it holds.
void CC5PersistentIDInside::SetSubIdentifiers(CC5PersistentIDInside** array) {
  if (m_subIds != nullptr && m_subIds != array) {
    for (int i = 0; i < m_subCount; ++i) delete m_subIds[i];
    std::free(m_subIds);
  }
  m_subIds = array;
  m_subCount = array != nullptr ? m_pathCount : 0;
}

int CC5PersistentIDInside::GetPathCount() { return m_pathCount > 0 && m_subIds != nullptr ? m_pathCount : 1; }

bool CC5PersistentIDInside::GetIds(int index, int* count, std::int32_t** ids) {
  if (count != nullptr) *count = 0;
  if (ids != nullptr) *ids = nullptr;
  const std::vector<std::int32_t>* source = nullptr;
  if (m_pathCount > 0 && m_subIds != nullptr) {
    // The index is checked here rather than trusted to the caller.
    if (index < 0 || index >= m_pathCount || index >= m_subCount || m_subIds[index] == nullptr) return false;
    source = &m_subIds[index]->m_ids;
  } else {
    if (index != 0) return false;
    source = &m_ids;
  }
  std::free(m_copy);
  m_copy = nullptr;
  m_copyCount = static_cast<int>(source->size());
  if (m_copyCount > 0) {
    m_copy = static_cast<std::int32_t*>(std::malloc(source->size() * sizeof(std::int32_t)));
    if (m_copy == nullptr) {
      m_copyCount = 0;
      return false;
    }
    std::memcpy(m_copy, source->data(), source->size() * sizeof(std::int32_t));
  }
  if (count != nullptr) *count = m_copyCount;
  if (ids != nullptr) *ids = m_copy;
  return m_copyCount != 0;
}

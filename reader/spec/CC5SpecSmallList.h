// A growable list of plain values (pointers, integers, byte groups) for the
// spec objects and attributes a block holds by the thousand: a pointer and
// two counts, no virtual table, nothing allocated until the first append.
// It frees its storage, never what the elements point at (owners do that).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

template <typename T>
class CC5SpecSmallList {
  static_assert(std::is_trivially_copyable_v<T>, "the list moves its values as bytes");

public:
  CC5SpecSmallList() = default;
  ~CC5SpecSmallList() {
    if (m_data != nullptr) std::free(m_data);
  }
  CC5SpecSmallList(const CC5SpecSmallList&) = delete;
  CC5SpecSmallList& operator=(const CC5SpecSmallList&) = delete;

  int Count() const { return static_cast<int>(m_count); }
  // Element i by value, or the fallback outside 0..count-1.
  T GetAt(int i, T fallback) const {
    return i >= 0 && static_cast<std::uint32_t>(i) < m_count ? m_data[i] : fallback;
  }
  // Pointer to element i, valid until the next append; null outside the list.
  const T* At(int i) const { return i >= 0 && static_cast<std::uint32_t>(i) < m_count ? m_data + i : nullptr; }
  // The first append makes room for four, each growth doubles; std::bad_alloc
  // when the room cannot be had.
  void Append(const T& value) {
    if (m_count == m_capacity) Grow();
    m_data[m_count++] = value;
  }

private:
  void Grow() {
    if (m_capacity > (UINT32_MAX >> 1) / sizeof(T)) throw std::bad_alloc();
    const std::uint32_t capacity = m_capacity == 0 ? 4 : 2 * m_capacity;
    void* grown = std::realloc(m_data, static_cast<std::size_t>(capacity) * sizeof(T));
    if (grown == nullptr) throw std::bad_alloc();
    m_data = static_cast<T*>(grown);
    m_capacity = capacity;
  }

  T* m_data = nullptr;
  std::uint32_t m_count = 0;
  std::uint32_t m_capacity = 0;
};

// A growable list of plain values (pointers, integers, byte groups) for the
// spec objects and attributes a block holds by the thousand: a pointer and
// two counts, no virtual table, nothing allocated for the first element (it
// sits where the pointer goes: most lists hold one). It frees its storage,
// never what the elements point at (owners do that).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

template <typename T>
class CC5SpecSmallList {
  static_assert(std::is_trivially_copyable_v<T>, "the list moves its values as bytes");
  static_assert(sizeof(T) <= sizeof(T*) && alignof(T) <= alignof(T*), "the first element takes the pointer's place");

public:
  CC5SpecSmallList() = default;
  ~CC5SpecSmallList() {
    if (m_capacity != 0) std::free(m_store.more);
  }
  CC5SpecSmallList(const CC5SpecSmallList&) = delete;
  CC5SpecSmallList& operator=(const CC5SpecSmallList&) = delete;

  int Count() const { return static_cast<int>(m_count); }
  // Whether the list holds nothing and no storage of its own (nothing to free).
  bool IsBare() const { return m_count == 0 && m_capacity == 0; }
  bool HasBuffer() const { return m_capacity != 0; }
  // Replaces element i (nothing outside 0..count-1).
  void SetAt(int i, const T& value) {
    if (i < 0 || static_cast<std::uint32_t>(i) >= m_count) return;
    if (m_capacity != 0) m_store.more[i] = value;
    else m_store.one = value;
  }
  // Element i by value, or the fallback outside 0..count-1.
  T GetAt(int i, T fallback) const {
    if (i < 0 || static_cast<std::uint32_t>(i) >= m_count) return fallback;
    return m_capacity != 0 ? m_store.more[i] : m_store.one;
  }
  // Pointer to element i, valid until the next append; null outside the list.
  const T* At(int i) const {
    if (i < 0 || static_cast<std::uint32_t>(i) >= m_count) return nullptr;
    return m_capacity != 0 ? m_store.more + i : &m_store.one;
  }
  // The second append makes room for four, each growth doubles; std::bad_alloc
  // when the room cannot be had.
  void Append(const T& value) {
    if (m_capacity == 0 && m_count == 0) {
      ::new (&m_store.one) T(value);
      m_count = 1;
      return;
    }
    if (m_count >= m_capacity) Grow();
    m_store.more[m_count++] = value;
  }

private:
  void Grow() {
    if (m_capacity > (UINT32_MAX >> 1) / sizeof(T)) throw std::bad_alloc();
    const std::uint32_t capacity = m_capacity == 0 ? 4 : 2 * m_capacity;
    if (m_capacity == 0) {
      // The inline element moves to the first buffer.
      auto* more = static_cast<T*>(std::malloc(static_cast<std::size_t>(capacity) * sizeof(T)));
      if (more == nullptr) throw std::bad_alloc();
      more[0] = m_store.one;
      m_store.more = more;
    } else {
      void* grown = std::realloc(m_store.more, static_cast<std::size_t>(capacity) * sizeof(T));
      if (grown == nullptr) throw std::bad_alloc();
      m_store.more = static_cast<T*>(grown);
    }
    m_capacity = capacity;
  }

  // The element itself while the list holds one without a buffer (capacity
  // 0), else the buffer.
  union Store {
    T* more;
    T one;
    Store() : more(nullptr) {}
  };
  Store m_store;
  std::uint32_t m_count = 0;
  std::uint32_t m_capacity = 0;
};

// The attributes of one spec object in their order, with a 32-bit key of each
// name stored beside them in the same buffer: a name lookup scans the
// contiguous keys and looks at an attribute only when its key matches, so a
// search over an object's attributes touches one or two cache lines instead of
// every attribute and its name. A parsed block packs the lists of all its
// objects into one array in object order (PackInto); a list that grows after
// that moves back into a buffer of its own. The list does not own the
// attributes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

class CC5SpecAttribute;

// The key of a name (FNV-1a); 0 stands for a nameless attribute, so a name
// that hashes to 0 takes 1.
constexpr std::uint32_t CC5SpecNameKey(const char* name) {
  if (name == nullptr) return 0;
  std::uint32_t h = 2166136261u;
  for (; *name != 0; ++name) h = (h ^ static_cast<unsigned char>(*name)) * 16777619u;
  return h == 0 ? 1 : h;
}

class CC5SpecAttributeList {
public:
  CC5SpecAttributeList() = default;
  CC5SpecAttributeList(const CC5SpecAttributeList&) = delete;
  CC5SpecAttributeList& operator=(const CC5SpecAttributeList&) = delete;
  ~CC5SpecAttributeList() {
    if (m_owned) std::free(m_items);
  }

  int Count() const { return static_cast<int>(m_count); }
  // Attribute i, null outside 0..count-1.
  CC5SpecAttribute* GetAt(int i) const {
    return i >= 0 && static_cast<std::uint32_t>(i) < m_count ? m_items[i] : nullptr;
  }
  std::uint32_t KeyAt(int i) const { return m_keys[i]; }
  const std::uint32_t* Keys() const { return m_keys; }
  void SetKey(int i, std::uint32_t key) { m_keys[i] = key; }
  // False (nothing appended) when the buffer cannot grow.
  bool Append(CC5SpecAttribute* a, std::uint32_t key) {
    if (m_count >= m_capacity && !Grow()) return false;
    m_items[m_count] = a;
    m_keys[m_count] = key;
    ++m_count;
    return true;
  }

  // The bytes a list of count entries takes packed: a multiple of 8.
  static std::size_t SizeFor(std::uint32_t count) {
    return (static_cast<std::size_t>(count) * (sizeof(CC5SpecAttribute*) + sizeof(std::uint32_t)) + 7) & ~std::size_t{7};
  }
  std::size_t PackedSize() const { return SizeFor(m_count); }
  // Moves the list to place (SizeFor(capacity) bytes, 8-aligned, not owned:
  // it must outlive the list or its growth past capacity), with room for
  // capacity entries; nothing when capacity is below the count.
  void MoveInto(unsigned char* place, std::uint32_t capacity) {
    if (capacity < m_count || capacity == 0) return;
    Relocate(reinterpret_cast<CC5SpecAttribute**>(place), capacity, false);
  }
  // Moves the list to place (PackedSize bytes, 8-aligned), which must outlive
  // the list or its next append. An empty list stays as it is.
  void PackInto(unsigned char* place) {
    if (m_count == 0) return;
    Relocate(reinterpret_cast<CC5SpecAttribute**>(place), m_count, false);
  }

private:
  // One buffer: capacity attribute pointers, then capacity keys; owned (malloc)
  // unless it was given (packed, or placed by MoveInto).
  bool Grow() {
    const std::uint32_t capacity = m_count < 4 ? 4 : 2 * m_count;
    auto* items = static_cast<CC5SpecAttribute**>(std::malloc(SizeFor(capacity)));
    if (items == nullptr) return false;
    Relocate(items, capacity, true);
    return true;
  }
  // The entries moved to the buffer at items with room for capacity; the
  // buffer held before is freed when it was owned.
  void Relocate(CC5SpecAttribute** items, std::uint32_t capacity, bool owned) {
    auto* keys = reinterpret_cast<std::uint32_t*>(items + capacity);
    if (m_count != 0) {
      std::memcpy(items, m_items, m_count * sizeof(CC5SpecAttribute*));
      std::memcpy(keys, m_keys, m_count * sizeof(std::uint32_t));
    }
    if (m_owned) std::free(m_items);
    m_items = items;
    m_keys = keys;
    m_capacity = capacity;
    m_owned = owned;
  }

  CC5SpecAttribute** m_items = nullptr;
  std::uint32_t* m_keys = nullptr;
  std::uint32_t m_count = 0;
  std::uint32_t m_capacity = 0;
  bool m_owned = false;
};

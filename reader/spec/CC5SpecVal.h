// Typed value lists of spec attributes and literals: integers, doubles, texts
// of the stream's string table, and spec objects of the block. Every helper
// takes the value as a pointer and answers a fixed empty value for null.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "reader/spec/CC5SpecArena.h"
#include "reader/spec/CC5SpecArray.h"

class CC5SpecObject;
struct V5FileContext;

// Kind codes of the values; 4 stands for no value.
inline constexpr int kCC5SpecValInt = 0;
inline constexpr int kCC5SpecValDouble = 1;
inline constexpr int kCC5SpecValString = 2;
inline constexpr int kCC5SpecValSpecObject = 3;
inline constexpr int kCC5SpecValNone = 4;

// The elements of a value: the first sits inside the value (most values hold
// one), more go to a buffer that doubles as it fills.
template <typename T>
class CC5SpecValItems {
  static_assert(std::is_trivially_copyable_v<T>);

public:
  CC5SpecValItems() = default;
  CC5SpecValItems(const CC5SpecValItems&) = delete;
  CC5SpecValItems& operator=(const CC5SpecValItems&) = delete;
  ~CC5SpecValItems() {
    if (m_more != nullptr) std::free(m_more);
  }

  int Count() const { return static_cast<int>(m_count); }
  bool HasBuffer() const { return m_more != nullptr; }
  // Element i, or the fallback outside 0..count-1.
  T GetAt(int i, T fallback) const {
    if (i < 0 || static_cast<std::uint32_t>(i) >= m_count) return fallback;
    return m_more != nullptr ? m_more[i] : m_first;
  }
  // Throws std::bad_alloc when the buffer cannot grow.
  void Append(T element) {
    if (m_count == 0 && m_more == nullptr) {
      m_first = element;
    } else {
      if (m_count >= m_capacity) Grow();
      m_more[m_count] = element;
    }
    ++m_count;
  }

private:
  void Grow() {
    const std::uint32_t capacity = m_capacity < 4 ? 4 : 2 * m_capacity;
    auto* more = static_cast<T*>(std::malloc(static_cast<std::size_t>(capacity) * sizeof(T)));
    if (more == nullptr) throw std::bad_alloc();
    if (m_more != nullptr) std::memcpy(more, m_more, m_count * sizeof(T));
    else if (m_count != 0) more[0] = m_first;
    std::free(m_more);
    m_more = more;
    m_capacity = capacity;
  }

  T m_first{};
  std::uint32_t m_count = 0;
  std::uint32_t m_capacity = 0;
  T* m_more = nullptr;
};

class CC5SpecVal {
public:
  virtual ~CC5SpecVal();
  // Values a block parses live in its arena; delete frees heap ones only.
  static void operator delete(CC5SpecVal* v, std::destroying_delete_t) { CC5SpecArenaDelete(v); }
  void MarkArenaOwned() { m_arenaOwned = 1; }
  bool IsArenaOwned() const { return m_arenaOwned != 0; }
  // Whether destroying the value can be left out: an arena value whose
  // elements never grew past the one kept inside it frees nothing.
  bool NeedsDestroying() const { return m_arenaOwned == 0 || m_heapItems != 0; }
  virtual int GetKind() const = 0;
  virtual int GetCount() const = 0;

  // Kind 4 and count 0 for a null value.
  static int GetKind(const CC5SpecVal* value) { return value != nullptr ? value->GetKind() : kCC5SpecValNone; }
  static int GetCount(const CC5SpecVal* value) { return value != nullptr ? value->GetCount() : 0; }

protected:
  CC5SpecVal() = default;
  // Set once the elements moved to a buffer of their own.
  std::uint8_t m_heapItems = 0;

private:
  std::uint8_t m_arenaOwned = 0;
};

class CC5SpecValInt : public CC5SpecVal {
public:
  int GetKind() const override { return kCC5SpecValInt; }
  int GetCount() const override { return m_values.Count(); }
  static void Append(CC5SpecValInt* value, std::int32_t element);
  // -1 for a null value or an index outside 0..count-1.
  static std::int32_t GetAt(const CC5SpecValInt* value, int i);

private:
  CC5SpecValItems<std::int32_t> m_values;
};

class CC5SpecValDouble : public CC5SpecVal {
public:
  int GetKind() const override { return kCC5SpecValDouble; }
  int GetCount() const override { return m_values.Count(); }
  static void Append(CC5SpecValDouble* value, double element);
  // -1.0 for a null value or an index outside 0..count-1.
  static double GetAt(const CC5SpecValDouble* value, int i);

private:
  CC5SpecValItems<double> m_values;
};

// Texts of the stream's string table (never freed here) and the document's
// file context, whose Latin-1 option the copies follow.
class CC5SpecValString : public CC5SpecVal {
public:
  explicit CC5SpecValString(const V5FileContext* context) : m_context(context) {}
  int GetKind() const override { return kCC5SpecValString; }
  int GetCount() const override { return m_values.Count(); }
  static void Append(CC5SpecValString* value, const char* text);
  // Text i as stored, null outside the list.
  static const char* GetAt(const CC5SpecValString* value, int i);
  // A new copy (malloc, the caller frees) of text i, folded to Latin-1 when the
  // context asks for it; null for a null value, an index outside the list, a
  // null or empty text, or no memory.
  static char* GetCopyAt(const CC5SpecValString* value, int i);
  const V5FileContext* GetFileContext() const { return m_context; }

private:
  const V5FileContext* m_context;
  CC5SpecValItems<const char*> m_values;
};

// Objects of the spec block (never freed here).
class CC5SpecValSpecObject : public CC5SpecVal {
public:
  int GetKind() const override { return kCC5SpecValSpecObject; }
  int GetCount() const override { return m_values.Count(); }
  static void Append(CC5SpecValSpecObject* value, CC5SpecObject* object);
  // Null for a null value, an index outside the list or a null element.
  static CC5SpecObject* GetAt(const CC5SpecValSpecObject* value, int i);

private:
  CC5SpecValItems<CC5SpecObject*> m_values;
};

// Uninitialised arrays the caller frees (free): null for a negative n or no memory.
double* CC5NewDoubleArray(int n);

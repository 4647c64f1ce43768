// Growable value vectors with checked element access, their appendable and
// ordered refinements, and a sorted map (int or typed keys) built from two of them.
// Access out of range does not throw: it writes a fixed message to standard
// output and the call goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <utility>

namespace catv5::util {
// Writes an out-of-range message to standard output, then a line end with flush.
inline void ReportOutOfRange(const char* message) { std::cout << message << std::endl; }
}  // namespace catv5::util

// Asks a vector to start without storage (its first append allocates).
struct CUtEmptyStart {};

template <typename T>
class CUtTValVector {
 public:
  CUtTValVector() : m_capacity(kInitialCapacity), m_data(new T[kInitialCapacity]), m_count(0),
                    m_growth(kInitialCapacity) {}
  explicit CUtTValVector(CUtEmptyStart) : m_capacity(0), m_data(nullptr), m_count(0), m_growth(kInitialCapacity) {}

  // A copy gets an array of the source's capacity with every slot copied.
  CUtTValVector(const CUtTValVector& other)
      : m_capacity(other.m_capacity), m_data(other.m_capacity ? new T[other.m_capacity] : nullptr),
        m_count(other.m_count), m_growth(other.m_growth) {
    for (std::uint32_t i = 0; i < m_capacity; ++i) m_data[i] = other.m_data[i];
  }

  CUtTValVector(CUtTValVector&& other) noexcept
      : m_capacity(other.m_capacity), m_data(other.m_data), m_count(other.m_count),
        m_growth(other.m_growth) {
    other.m_capacity = 0;
    other.m_data = nullptr;
    other.m_count = 0;
  }

  CUtTValVector& operator=(const CUtTValVector& other) {
    if (this != &other) {
      CUtTValVector copy(other);
      Swap(copy);
    }
    return *this;
  }

  CUtTValVector& operator=(CUtTValVector&& other) noexcept {
    if (this != &other) {
      CUtTValVector moved(std::move(other));
      Swap(moved);
    }
    return *this;
  }

  virtual ~CUtTValVector() { delete[] m_data; }

  std::uint32_t GetCount() const { return m_count; }
  std::uint32_t GetCapacity() const { return m_capacity; }
  std::uint32_t GetGrowth() const { return m_growth; }
  // Slots added when the vector is full; growth also doubles the capacity at
  // least, so appends stay amortised constant time.
  void SetGrowth(std::uint32_t growth) { m_growth = growth; }

  T operator()(std::uint32_t i) const {
    if (i >= m_count) {
      catv5::util::ReportOutOfRange("Out of range in T CUtTValVector::operator()(size_t)");
      return T();
    }
    return m_data[i];
  }

  T& operator()(std::uint32_t i) {
    if (i >= m_count) {
      catv5::util::ReportOutOfRange("Out of range in T& CUtTValVector::operator()(size_t)");
      return Spare();
    }
    return m_data[i];
  }

  T& operator[](std::uint32_t i) {
    if (i >= m_count) {
      catv5::util::ReportOutOfRange("Out of range in T& CUtTValVector::operator[](size_t)");
      return Spare();
    }
    return m_data[i];
  }

  // The last element by value.
  T Last() const {
    if (m_count == 0) {
      catv5::util::ReportOutOfRange("Out of range in T CUtTValVector::operator()(size_t)");
      return T();
    }
    return m_data[m_count - 1];
  }

  // New array of n slots keeping the first min(capacity, n) slots; nothing when
  // n is the capacity. Elements beyond n are dropped from the count.
  void resize(std::uint32_t n) {
    if (n == m_capacity) return;
    T* data = n ? new T[n] : nullptr;
    std::uint32_t kept = n < m_capacity ? n : m_capacity;
    for (std::uint32_t i = 0; i < kept; ++i) data[i] = std::move(m_data[i]);
    delete[] m_data;
    m_data = data;
    m_capacity = n;
    if (m_count > n) m_count = n;
  }

 protected:
  static constexpr std::uint32_t kInitialCapacity = 100;

  // Inserts at pos (appends, after the message, when pos is past the end).
  void InsertAt(std::uint32_t pos, const T& value) {
    T element(value);  // the value may live in this vector's array
    if (pos > m_count) {
      catv5::util::ReportOutOfRange("Out of range in CUtTValOrderedVector::insertAt(size_t,T)");
      pos = m_count;
    }
    if (m_count >= m_capacity) Grow();
    for (std::uint32_t i = m_count; i > pos; --i) m_data[i] = std::move(m_data[i - 1]);
    m_data[pos] = std::move(element);
    ++m_count;
  }

  // Removes element pos; out of range: the message and a default value.
  T RemoveAt(std::uint32_t pos, const char* message) {
    if (pos >= m_count) {
      catv5::util::ReportOutOfRange(message);
      return T();
    }
    T removed(std::move(m_data[pos]));
    for (std::uint32_t i = pos + 1; i < m_count; ++i) m_data[i - 1] = std::move(m_data[i]);
    --m_count;
    m_data[m_count] = T();
    return removed;
  }

  std::uint32_t m_capacity;
  T* m_data;
  std::uint32_t m_count;
  std::uint32_t m_growth;

 private:
  // Grows by the growth step, but at least doubles (and by one slot from zero).
  void Grow() {
    std::uint64_t step = m_growth > m_capacity ? m_growth : m_capacity;
    if (step == 0) step = 1;
    std::uint64_t target = static_cast<std::uint64_t>(m_capacity) + step;
    if (target > UINT32_MAX) target = UINT32_MAX;
    resize(static_cast<std::uint32_t>(target));
  }

  void Swap(CUtTValVector& other) noexcept {
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_data, other.m_data);
    std::swap(m_count, other.m_count);
    std::swap(m_growth, other.m_growth);
  }

  // Stands in for an element that does not exist, so that a caller writing
  // through an out-of-range reference touches no slot of the vector.
  static T& Spare() {
    static T spare;
    spare = T();
    return spare;
  }
};

// Appendable vector.
template <typename T>
class CUtTValBaseVector : public CUtTValVector<T> {
 public:
  CUtTValBaseVector() = default;
  explicit CUtTValBaseVector(CUtEmptyStart start) : CUtTValVector<T>(start) {}
  virtual void Append(const T& value) { this->InsertAt(this->m_count, value); }
  void insertAt(std::uint32_t pos, const T& value) { this->InsertAt(pos, value); }
  T removeAt(std::uint32_t pos) {
    return this->RemoveAt(pos, "Out of range in CUtTValBaseVector::removeAt(size_t)");
  }
};

// Vector with insertion, removal and searches; elements keep the order in
// which they were placed.
template <typename T>
class CUtTValOrderedVector : public CUtTValVector<T> {
 public:
  // Index of the first element equal to the value, or -1.
  virtual int IndexOf(const T& value) {
    for (std::uint32_t i = 0; i < this->m_count; ++i) {
      if (this->m_data[i] == value) return static_cast<int>(i);
    }
    return -1;
  }

  virtual void Append(const T& value) { this->InsertAt(this->m_count, value); }

  // Removes the first element equal to the value: 1, or 0 when there is none.
  virtual int Remove(const T& value) {
    int index = IndexOf(value);
    if (index < 0) return 0;
    removeAt(static_cast<std::uint32_t>(index));
    return 1;
  }

  // Removes every element equal to the value in one pass; returns how many.
  virtual int RemoveAll(const T& value) {
    std::uint32_t write = 0;
    for (std::uint32_t read = 0; read < this->m_count; ++read) {
      if (!(this->m_data[read] == value)) {
        if (write != read) this->m_data[write] = std::move(this->m_data[read]);
        ++write;
      }
    }
    std::uint32_t removed = this->m_count - write;
    for (std::uint32_t i = write; i < this->m_count; ++i) this->m_data[i] = T();
    this->m_count = write;
    return static_cast<int>(removed);
  }

  void insertAt(std::uint32_t pos, const T& value) { this->InsertAt(pos, value); }
  T removeAt(std::uint32_t pos) {
    return this->RemoveAt(pos, "Out of range in CUtTValOrderedVector::removeAt(size_t)");
  }

  // Index of the value in an ascending vector, or -1.
  int BinarySearch(const T& value) const {
    if (this->m_count == 0) return -1;
    std::int64_t low = 0;
    std::int64_t high = static_cast<std::int64_t>(this->m_count) - 1;
    while (low <= high) {
      std::int64_t middle = low + (high - low) / 2;
      const T& element = this->m_data[middle];
      if (element == value) return static_cast<int>(middle);
      if (element < value) low = middle + 1;
      else high = middle - 1;
    }
    return -1;
  }
};

namespace catv5::util {
// Key and value types of a map: one argument is the value of an int-keyed map,
// two are the key and the value.
template <typename First, typename Second>
struct MapTypes {
  using Key = First;
  using Value = Second;
};
template <typename First>
struct MapTypes<First, void> {
  using Key = int;
  using Value = First;
};
}  // namespace catv5::util

// Sorted map: ascending keys without duplicates, value i belonging to key i.
// CUtTValMap<V> has int keys; CUtTValMap<K, V> has keys of type K (ordered by
// its < and ==, as CUtString's byte order).
template <typename First, typename Second = void>
class CUtTValMap {
 public:
  using Key = typename catv5::util::MapTypes<First, Second>::Key;
  using Value = typename catv5::util::MapTypes<First, Second>::Value;

  // Appends a key greater than every key, inserts another new key at its place,
  // replaces the value of an existing key.
  void Set(const Key& key, const Value& value) {
    std::uint32_t count = m_keys.GetCount();
    if (count == 0 || key > m_keys[count - 1]) {
      m_keys.Append(key);
      m_values.Append(value);
      return;
    }
    std::uint32_t low = 0;
    std::uint32_t high = count;  // the position lies in [low, high]
    while (low < high) {
      std::uint32_t middle = low + (high - low) / 2;
      if (m_keys[middle] < key) low = middle + 1;
      else high = middle;
    }
    if (m_keys[low] == key) {
      m_values[low] = value;
      return;
    }
    m_keys.insertAt(low, key);
    m_values.insertAt(low, value);
  }

  // Copies the value of the key into `value` and returns 1; 0 when the key is
  // absent (the out argument is untouched).
  int Lookup(const Key& key, Value& value) const {
    int index = m_keys.BinarySearch(key);
    if (index < 0) return 0;
    value = m_values(static_cast<std::uint32_t>(index));
    return 1;
  }

  const CUtTValOrderedVector<Key>& GetKeys() const { return m_keys; }
  const CUtTValBaseVector<Value>& GetValues() const { return m_values; }

 private:
  CUtTValOrderedVector<Key> m_keys;
  CUtTValBaseVector<Value> m_values;
};

// New array of n elements, or null when n is negative. Released with delete[].
template <typename T>
T* CUtNewArray(int n) {
  if (n < 0) return nullptr;
  return new T[static_cast<std::size_t>(n)];
}

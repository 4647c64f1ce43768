// A growable, zero-terminated byte text built piece by piece (prefixes,
// separators, hexadecimal numbers of the reader's topological names), copied
// out when finished. The block comes from the C heap.
#pragma once

#include <cstdint>

class CUtCharBuffer {
 public:
  // Empty: no block, used length 0, capacity 0.
  CUtCharBuffer();
  // Empty with a block of n + 2 bytes taken at once, its first n + 1 bytes zero.
  explicit CUtCharBuffer(std::int32_t n);
  // A copy of the text (capacity its length + 2); null gives an empty buffer.
  explicit CUtCharBuffer(const char* text);
  ~CUtCharBuffer();
  CUtCharBuffer(const CUtCharBuffer&) = delete;
  CUtCharBuffer& operator=(const CUtCharBuffer&) = delete;

  // Without a block: capacity n + growth step and a block one byte larger,
  // holding the empty text. With a block, or for a negative n: nothing.
  void Reserve(std::int32_t n);
  // Appends the text, resizing the block to exactly the bytes needed when they
  // reach the capacity. 0, also for a null text (nothing changes); -1 when the
  // block cannot grow, the buffer then unchanged.
  std::int32_t Append(const char* text);
  // A new heap copy of the text, which the caller releases with free; null when
  // no block is held (or the heap has no room).
  char* Duplicate() const;

  std::int32_t GetLength() const { return m_length; }
  std::int32_t GetCapacity() const { return m_capacity; }
  std::uint16_t GetGrowthStep() const { return m_growthStep; }
  // The text, or null while no block is held.
  const char* GetText() const { return m_data; }

 private:
  std::uint16_t m_growthStep = 1;
  std::int32_t m_length = 0;
  std::int32_t m_capacity = 0;
  char* m_data = nullptr;
};

/*
 * Keeps a text and its terminating zero byte in one malloc block that grows as pieces are added.
 * The block comes either from Reserve, which the sizing constructors use, or from the first
 * Append, which also resizes it later. The used length leaves the terminator out, so appended text
 * is written over the old zero byte and brings its own.
 */
#include "reader/names/CUtCharBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "catv5/reader/CUtByteArray.h"

CUtCharBuffer::CUtCharBuffer() = default;

CUtCharBuffer::CUtCharBuffer(std::int32_t n) {
  Reserve(n);
  if (m_data != nullptr) std::memset(m_data, 0, static_cast<std::size_t>(n) + 1);
}

CUtCharBuffer::CUtCharBuffer(const char* text) {
  if (text == nullptr) return;
  const std::size_t k = std::strlen(text);
  // The capacity k + 2 must stay a 32-bit count.
  if (k > static_cast<std::size_t>(INT32_MAX) - 3) return;
  Reserve(static_cast<std::int32_t>(k) + 1);
  if (m_data == nullptr) return;
  std::memcpy(m_data, text, k + 1);
  m_length = static_cast<std::int32_t>(k);
}

CUtCharBuffer::~CUtCharBuffer() {
  std::free(m_data);
  m_data = nullptr;
  m_length = 0;
  m_capacity = 0;
  m_growthStep = 1;
}

void CUtCharBuffer::Reserve(std::int32_t n) {
  if (m_data != nullptr || n < 0 || n > INT32_MAX - 1 - m_growthStep) return;
  const std::int32_t capacity = n + m_growthStep;
  m_data = static_cast<char*>(std::malloc(static_cast<std::size_t>(capacity) + 1));
  if (m_data == nullptr) return;
  m_capacity = capacity;
  // A held block always holds a text, here the empty one.
  m_data[0] = '\0';
}

std::int32_t CUtCharBuffer::Append(const char* text) {
  if (text == nullptr) return 0;
  const std::size_t k = std::strlen(text);
  // Keeps the sum below, old length plus new text plus zero byte, within INT32_MAX.
  if (k > static_cast<std::size_t>(INT32_MAX - 1 - m_length)) return -1;
  const std::int32_t needed = m_length + 1 + static_cast<std::int32_t>(k);
  // A buffer made from "ab" has capacity 4 in a block of 5 bytes. Appending "c" needs 4, which
  // reaches the capacity, so the block becomes exactly 4 bytes.
  if (needed >= m_capacity) {
    // The text may lie in the block itself, which the reallocation moves.
    const auto at = reinterpret_cast<std::uintptr_t>(text);
    const auto block = reinterpret_cast<std::uintptr_t>(m_data);
    const bool inside = m_data != nullptr && at >= block && at - block <= static_cast<std::uintptr_t>(m_capacity);
    const std::size_t offset = inside ? static_cast<std::size_t>(at - block) : 0;
    // realloc of a null block allocates, so no Reserve is needed first. On failure the old block
    // stays valid and m_data still points to it.
    char* grown = static_cast<char*>(std::realloc(m_data, static_cast<std::size_t>(needed)));
    if (grown == nullptr) return -1;
    m_data = grown;
    m_capacity = needed;
    if (inside) text = m_data + offset;
  }
  // Appending the buffer's own text makes source and target share the terminator byte, which
  // memcpy does not allow.
  std::memmove(m_data + m_length, text, k + 1);
  m_length += static_cast<std::int32_t>(k);
  return 0;
}

char* CUtCharBuffer::Duplicate() const {
  if (m_data == nullptr) return nullptr;
  auto* copy = reinterpret_cast<char*>(CC5AllocBytes(m_length + 1));
  if (copy != nullptr) std::memcpy(copy, m_data, static_cast<std::size_t>(m_length) + 1);
  return copy;
}

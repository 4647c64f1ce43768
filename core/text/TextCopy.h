// A text copied into memory of its own, for the reader's objects that hand
// texts out or keep them past the caller's buffer.
#pragma once

#include <cstdlib>
#include <cstring>

namespace catv5::text {

// A std::malloc'd copy of a zero-terminated text (free it with std::free);
// null for a null text or when the allocation fails.
inline char* MallocTextCopy(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(std::malloc(n));
  if (copy != nullptr) std::memcpy(copy, text, n);
  return copy;
}

}  // namespace catv5::text

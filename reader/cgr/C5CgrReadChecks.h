// Bounds checks the CGR record readers share: counts against the bytes left
// (in 64 bits, before anything is allocated) and forward-only skips.
#pragma once

#include <cstdint>

#include "reader/cgr/C5CgrStream.h"

namespace cgrread {

inline std::uint64_t Left(const CC5CgrStream* s) {
  return s->GetOffset() <= s->GetLength() ? std::uint64_t{s->GetLength()} - s->GetOffset() : 0;
}

// The overflow failure of the stream (status text, document status, throw).
[[noreturn]] inline void Overflow(CC5CgrStream* s) {
  s->SetRecordEnd(s->GetOffset(), std::uint64_t{s->GetLength()} + 1);
  __builtin_unreachable();  // SetRecordEnd has thrown
}

// count items of at least `bytes` bytes each must fit in what is left.
inline void RequireItems(CC5CgrStream* s, std::uint64_t count, std::uint64_t bytes) {
  if (count != 0 && (bytes == 0 ? 0 : count) > Left(s) / (bytes == 0 ? 1 : bytes)) Overflow(s);
}

// A forward skip of n bytes; past the end the overflow failure.
inline void SkipForward(CC5CgrStream* s, std::uint64_t n) {
  if (n == 0) return;
  s->SetRecordEnd(s->GetOffset(), std::uint64_t{s->GetOffset()} + n);
}

// A 16-bit length S: S bytes skipped, none for -1; another negative S would
// step back over what was read and is the overflow failure.
inline void SkipShortLength(CC5CgrStream* s) {
  const short length = s->ReadShort();
  if (length == -1 || length == 0) return;
  if (length < 0) Overflow(s);
  SkipForward(s, static_cast<std::uint64_t>(length));
}

}  // namespace cgrread

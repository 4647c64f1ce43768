/*
 * Turns stored bytes into host values: numeric arrays with optional byte reversal, two
 * variable-length integer codes, and UTF-16 names that are measured, narrowed or compared. One
 * template does the bounds checks and reversal for the typed readers, and the compact decoders use
 * those readers for their wider forms, so the context's SwapBytes governs both. Readers and
 * decoders return a byte count by which a caller can advance. The only state kept between calls is
 * the message buffer of V5FileFormatMessage.
 */
#include "reader/file/V5FileValues.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/text/Utf.h"
#include "reader/file/V5FileContext.h"

namespace {

// With kV5OrderContext and no context, the bytes are taken as stored.
bool Reverse(int order, const V5FileContext* context) {
  if (order == kV5OrderReversed) return true;
  if (order == kV5OrderContext) return context != nullptr && context->SwapBytes != 0;
  return false;  // kV5OrderStored, and any other mode: as stored
}

// Converts count values of the given width; the size test is done in size_t
// as count > available / width so that no product can overflow.
template <typename T>
int ReadArray(const void* source, int count, T* out, int order, std::size_t available, const V5FileContext* context) {
  constexpr std::size_t width = sizeof(T);
  if (count < 0) return -1;
  // Tested before the pointers, so reading nothing succeeds even with null arguments.
  if (count == 0) return 0;
  if (source == nullptr || out == nullptr) return -1;
  // With 10 bytes available and 4-byte values, 10 / 4 = 2, so a count of 3 is refused.
  if (static_cast<std::size_t>(count) > available / width) return -1;
  // The byte count is the result: one that an int cannot hold is refused too.
  if (static_cast<std::size_t>(count) * width > static_cast<std::size_t>(std::numeric_limits<int>::max())) return -1;
  const bool reverse = Reverse(order, context);
  const auto* bytes = static_cast<const unsigned char*>(source);
  if (!reverse) {
    std::memcpy(out, bytes, static_cast<std::size_t>(count) * width);
    return static_cast<int>(static_cast<std::size_t>(count) * width);
  }
  for (int i = 0; i < count; ++i) {
    // Each value is reversed as plain bytes and then copied, so the source needs no alignment and
    // no half-reversed pattern ever sits in a float.
    unsigned char value[width];
    const unsigned char* at = bytes + static_cast<std::size_t>(i) * width;
    for (std::size_t k = 0; k < width; ++k) value[k] = reverse ? at[width - 1 - k] : at[k];
    std::memcpy(out + i, value, width);
  }
  return static_cast<int>(static_cast<std::size_t>(count) * width);
}

void SwapItems(void* buffer, int count, std::size_t width) {
  if (buffer == nullptr || count <= 0) return;
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (int i = 0; i < count; ++i) {
    unsigned char* at = bytes + static_cast<std::size_t>(i) * width;
    // Only half the width is visited, because going further would swap the bytes back: 01 02 03 04
    // becomes 04 03 02 01 in two exchanges.
    for (std::size_t k = 0; k < width / 2; ++k) {
      const unsigned char t = at[k];
      at[k] = at[width - 1 - k];
      at[width - 1 - k] = t;
    }
  }
}

// Bounds the scan of names that lack a terminator, counted in 16-bit units.
constexpr int kWideLimit = 40000;

}  // namespace

int V5FileReadInt16s(const void* source, int count, std::int16_t* out, int order, std::size_t available,
                     const V5FileContext* context) {
  return ReadArray(source, count, out, order, available, context);
}
int V5FileReadInt32s(const void* source, int count, std::int32_t* out, int order, std::size_t available,
                     const V5FileContext* context) {
  return ReadArray(source, count, out, order, available, context);
}
int V5FileReadFloats(const void* source, int count, float* out, int order, std::size_t available,
                     const V5FileContext* context) {
  return ReadArray(source, count, out, order, available, context);
}
int V5FileReadDoubles(const void* source, int count, double* out, int order, std::size_t available,
                      const V5FileContext* context) {
  return ReadArray(source, count, out, order, available, context);
}

// Needs eight readable bytes at source. They are reversed as one unit, so with SwapBytes set the
// two 32-bit halves also change places; byteCount is simply handed back.
int V5FileReadOrderedPair(const void* source, int byteCount, std::uint32_t* out, const V5FileContext* context) {
  if (source == nullptr || out == nullptr) return -1;
  unsigned char value[8];
  std::memcpy(value, source, 8);
  if (context != nullptr && context->SwapBytes != 0) SwapItems(value, 1, 8);
  std::memcpy(out, value, 8);
  return byteCount;
}

int V5FileDecodeCompactInt(const void* source, std::int32_t* out, std::size_t available, const V5FileContext* context) {
  if (source == nullptr || out == nullptr || available < 1) return -1;
  const auto* b = static_cast<const unsigned char*>(source);
  const unsigned char lead = b[0];
  std::uint32_t value = 0;
  int used = 1;
  // Bit 1 is masked out so that 4 and 6, 8 and 10, and so on share a case; it is applied at the
  // end as a complement. Bytes 06 05 give 5, then ~5 = -6, with 2 bytes used.
  switch (lead & ~2u) {
    case 4:
      if (available < 2) return -1;
      value = b[1];
      used = 2;
      break;
    case 8: {
      std::int16_t v = 0;
      if (V5FileReadInt16s(b + 1, 1, &v, kV5OrderContext, available - 1, context) < 0) return -1;
      // Going through uint16_t prevents sign extension: FFFF becomes 65535, not -1.
      value = static_cast<std::uint16_t>(v);
      used = 3;
      break;
    }
    case 12:
      // Little-endian in every byte order.
      if (available < 4) return -1;
      // Bytes 01 02 03 after the lead give 0x030201, or 197121.
      value = b[1] | (std::uint32_t{b[2]} << 8) | (std::uint32_t{b[3]} << 16);
      used = 4;
      break;
    case 16: {
      std::int32_t v = 0;
      if (V5FileReadInt32s(b + 1, 1, &v, kV5OrderContext, available - 1, context) < 0) return -1;
      value = static_cast<std::uint32_t>(v);
      used = 5;
      break;
    }
    default:
      // The lead byte holds the value itself: 20 gives 5, and 22 gives -6 after the complement.
      value = lead >> 2;
      break;
  }
  if (lead & 2u) value = ~value;
  *out = static_cast<std::int32_t>(value);
  return used;
}

int V5FileDecodeCompactShort(const void* source, std::uint16_t* out, std::size_t available,
                             const V5FileContext* context) {
  if (source == nullptr || out == nullptr || available < 1) return -1;
  const auto* b = static_cast<const unsigned char*>(source);
  const unsigned char lead = b[0];
  const unsigned high = lead >> 4;
  const unsigned low = lead & 0x0Fu;
  unsigned value = 0;
  int used = 1;
  // The low four bits choose the form and the high four supply multiples of 256. Bytes 24 10 (hex)
  // give 2 * 256 + 16 = 528; with lead 26 the complement makes it 65007.
  if (low == 4 || low == 6) {
    if (available < 2) return -1;
    value = high * 256u + b[1];
    used = 2;
  } else if (low == 8 || low == 10) {
    std::int16_t v = 0;
    if (V5FileReadInt16s(b + 1, 1, &v, kV5OrderContext, available - 1, context) < 0) return -1;
    // The sum wraps at 16 bits: FF00 with a high part of 1 gives 0.
    value = (static_cast<std::uint16_t>(v) + high * 256u) & 0xFFFFu;
    used = 3;
  } else {
    value = lead >> 2;
  }
  if (lead & 2u) value = ~value & 0xFFFFu;
  *out = static_cast<std::uint16_t>(value);
  return used;
}

int V5FileCopyBytes(void* destination, std::size_t destinationSize, const void* source, std::size_t available,
                    std::size_t count) {
  // This failure leaves the destination untouched, whereas the next one zeroes all of it, so
  // callers cannot count on zeros after -1.
  if (destination == nullptr || count > available) return -1;
  if (count > destinationSize || (source == nullptr && count != 0)) {
    std::memset(destination, 0, destinationSize);
    return -1;
  }
  if (count != 0) std::memcpy(destination, source, count);
  return 0;
}

// Tells equal from different only; the 1 carries no order and cannot serve for sorting.
int V5FileCompareNames(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return kV5FileInvalid;
  return std::strcmp(a, b) == 0 ? 0 : 1;
}

int V5FileSwapBytes16(void* buffer, int count) { SwapItems(buffer, count, 2); return 0; }
int V5FileSwapBytes32(void* buffer, int count) { SwapItems(buffer, count, 4); return 0; }
int V5FileSwapBytes64(void* buffer, int count) { SwapItems(buffer, count, 8); return 0; }

// Swapping twice restores the stored order and nothing records that it was done, so each buffer
// must pass through once.
int V5FileSwap16IfNeeded(void* buffer, int count, const V5FileContext* context) {
  if (context != nullptr && context->SwapBytes != 0) V5FileSwapBytes16(buffer, count);
  return 0;
}
int V5FileSwap32IfNeeded(void* buffer, int count, const V5FileContext* context) {
  if (context != nullptr && context->SwapBytes != 0) V5FileSwapBytes32(buffer, count);
  return 0;
}
int V5FileSwap64IfNeeded(void* buffer, int count, const V5FileContext* context) {
  if (context != nullptr && context->SwapBytes != 0) V5FileSwapBytes64(buffer, count);
  return 0;
}

int V5FileWideLength(const char16_t* text) { return V5FileWideLengthBounded(text, kWideLimit); }

int V5FileWideLengthBounded(const char16_t* text, std::size_t maxUnits) {
  if (text == nullptr) return 0;
  // The smaller limit applies, and reaching it returns the limit as the length, with no sign that
  // the terminator was not found.
  const std::size_t limit = maxUnits < static_cast<std::size_t>(kWideLimit) ? maxUnits : kWideLimit;
  std::size_t n = 0;
  while (n < limit && text[n] != 0) ++n;
  return static_cast<int>(n);
}

int V5FileNarrowName(const char16_t* text, char** out) {
  if (out == nullptr) return -1;
  *out = nullptr;
  if (text == nullptr) return -1;
  const int n = V5FileWideLength(text);
  auto* narrow = static_cast<char*>(std::malloc(static_cast<std::size_t>(n) + 1));
  if (narrow == nullptr) return -1;
  // Only the low byte survives: U+0141 becomes "A". A unit such as U+0100 becomes a zero byte
  // inside the text, so strlen can be shorter than the returned length.
  for (int i = 0; i < n; ++i) narrow[i] = static_cast<char>(text[i] & 0xFF);
  narrow[n] = '\0';
  *out = narrow;
  return n;
}

// Stops at the first unit whose low byte is zero, unlike V5FileNarrowName: "A", U+0100, "B" gives
// "A" here but three bytes there. Null text gives an empty string.
void V5FileNarrowNameInto(const char16_t* text, std::string& out) {
  int n = 0;
  while (text != nullptr && n < kWideLimit && (text[n] & 0xFF) != 0) ++n;
  out.resize(static_cast<std::size_t>(n));
  char* to = out.data();
  for (int i = 0; i < n; ++i) to[i] = static_cast<char>(text[i] & 0xFF);
}

bool V5FileNarrowNameIs(const char16_t* text, const char* wanted, bool fromSecond) {
  if (wanted == nullptr) return false;
  int i = 0;
  // Ends the name where V5FileNarrowNameInto would, so the comparison agrees with that result
  // without building a string.
  const auto more = [&] { return text != nullptr && i < kWideLimit && text[i] != 0 && (text[i] & 0xFF) != 0; };
  if (fromSecond) {
    // There must be a first unit to skip, so an empty name fails even against an empty wanted
    // text.
    if (!more()) return false;
    ++i;
  }
  for (const char* w = wanted;; ++w, ++i) {
    // Both texts have to end together; a mere prefix does not match.
    if (!more()) return *w == 0;
    if (*w == 0 || static_cast<unsigned char>(*w) != (text[i] & 0xFF)) return false;
  }
}

int V5FileUtf8Length(const char16_t* text) {
  if (text == nullptr) return -1;
  int n = 0;
  for (const char16_t* p = text; *p != 0; ++p) {
    const char16_t u = *p;
    // Surrogates are refused even in valid pairs, so three bytes per unit is the most counted
    // below. "A", U+00E9 and U+20AC total 1 + 2 + 3 = 6, terminator excluded.
    if ((u >= 0xD800 && u <= 0xDFFF) || u == 0xFFFE || u == 0xFFFF) return -1;
    n += u < 0x80 ? 1 : (u < 0x800 ? 2 : 3);
  }
  return n;
}

const char* V5FileFormatMessage(const char* format, ...) {
  // Shared by all calls: the next one overwrites the text, and threads must not format at the same
  // time. Longer messages are cut at 255 characters.
  static char buffer[256];
  if (format == nullptr) {
    buffer[0] = '\0';
    return buffer;
  }
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

int V5FileHostOrder16(void*, int) { return 0; }
int V5FileHostOrder32(void*, int) { return 0; }
int V5FileHostOrder64(void*, int) { return 0; }
int V5FileHostOrderFloat(void*, int) { return 0; }

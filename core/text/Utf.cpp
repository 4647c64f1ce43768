/*
 * Converts text between UTF-8, UTF-16 and UTF-32, tests UTF-8 for well-formedness, and opens or
 * removes files by UTF-8 path. The range conversions read one code point at a time, write it to
 * the target and store both positions back through the caller's pointers when they stop. Small
 * read and write helpers hold the encoding rules and advance a position only on success, so a
 * stopped conversion can resume at the same sequence. The zero-terminated conversions allocate
 * their own result and refuse surrogates. The file operations try a well-formed UTF-8 path first,
 * then the narrow call with the same bytes.
 */
#include "core/text/Utf.h"

#include <cstdlib>
#include <cstring>

#include "core/platform/Platform.h"
#include "core/platform/PathHelpers.h"

namespace catv5::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kHighFirst = 0xD800;
constexpr char32_t kHighLast = 0xDBFF;
constexpr char32_t kLowFirst = 0xDC00;
constexpr char32_t kLowLast = 0xDFFF;

constexpr bool IsSurrogate(char32_t c) { return c >= kHighFirst && c <= kLowLast; }

// Lead byte marks of sequences of 1 to 4 bytes.
constexpr unsigned char kLeadMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

// Bytes that the UTF-8 form of a code point takes; values above U+10FFFF are
// not encodable (0).
constexpr int Utf8Length(char32_t c) {
  // The limits follow the payload bits: 7 in one byte, 11 in two, 16 in three. Surrogates fall in
  // the three-byte range and are not refused here.
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return 3;
  if (c <= kMaxCodePoint) return 4;
  return 0;
}

// Writes the `length` bytes of the UTF-8 form of c (last byte first).
void PutUtf8(char32_t c, int length, unsigned char* out) {
  // Each pass takes the low six bits, so what is left for the lead byte fits beside its mark:
  // U+20AC gives AC, then 82, then E2.
  for (int i = length - 1; i > 0; --i) {
    out[i] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    c >>= 6;
  }
  out[0] = static_cast<unsigned char>(c | kLeadMark[length]);
}

// Code point of a well-formed sequence of `length` bytes.
char32_t GetUtf8(const unsigned char* bytes, int length) {
  static constexpr unsigned char kLeadBits[5] = {0x00, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = bytes[0] & kLeadBits[length];
  for (int i = 1; i < length; ++i) c = (c << 6) | (bytes[i] & 0x3F);
  return c;
}

// Shared body of the two UTF-16 sources: reads one code point, or gives the
// result that stops the conversion (0 when a value was read).
int ReadUtf16(const char16_t*& source, const char16_t* sourceEnd, int flags, char32_t& value) {
  char32_t c = *source;
  if (c >= kHighFirst && c <= kHighLast) {
    // A high surrogate at the very end may still get its partner from the caller's next chunk, so
    // it counts as exhausted in both modes.
    if (source + 1 >= sourceEnd) return kSourceExhausted;
    char32_t low = source[1];
    if (low >= kLowFirst && low <= kLowLast) {
      // Ten bits come from each half: D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000, which is
      // U+1F600.
      value = ((c - kHighFirst) << 10) + (low - kLowFirst) + 0x10000;
      source += 2;
      return kConversionOk;
    }
    if (flags == kStrictConversion) return kSourceIllegal;
  } else if (c >= kLowFirst && c <= kLowLast && flags == kStrictConversion) {
    return kSourceIllegal;
  }
  // In lenient mode an unpaired surrogate also gets here and is passed on as its own value.
  value = c;
  ++source;
  return kConversionOk;
}

// Reads one UTF-8 sequence; the result that stops the conversion, or 0.
int ReadUtf8(const unsigned char*& source, const unsigned char* sourceEnd, char32_t& value) {
  int length = Utf8TrailingBytes(*source) + 1;
  // Length is tested before form, which keeps the check below inside the source; a sequence cut
  // short is therefore reported as exhausted even when its bytes are already ill-formed.
  if (length > sourceEnd - source) return kSourceExhausted;
  if (!CheckUtf8Sequence(source, length)) return kSourceIllegal;
  value = GetUtf8(source, length);
  source += length;
  return kConversionOk;
}

// Writes c to a UTF-16 target as one unit or a pair. The value must already be
// a scalar value or U+FFFD.
int WriteUtf16(char32_t c, char16_t*& target, char16_t* targetEnd) {
  if (c < 0x10000) {
    if (target >= targetEnd) return kTargetExhausted;
    *target++ = static_cast<char16_t>(c);
    return kConversionOk;
  }
  // A pair is written whole or not at all, so a full target does not end in half a pair.
  if (targetEnd - target < 2) return kTargetExhausted;
  c -= 0x10000;
  *target++ = static_cast<char16_t>((c >> 10) + kHighFirst);
  *target++ = static_cast<char16_t>((c & 0x3FF) + kLowFirst);
  return kConversionOk;
}

// Substitutes U+FFFD for a value with no UTF-8 form, without telling the caller, and tests for
// room before the first byte so that target moves only by whole sequences.
int WriteUtf8(char32_t c, unsigned char*& target, unsigned char* targetEnd) {
  int length = Utf8Length(c);
  if (length == 0) {
    c = kReplacement;
    length = 3;
  }
  if (targetEnd - target < length) return kTargetExhausted;
  PutUtf8(c, length, target);
  target += length;
  return kConversionOk;
}

// Measures the text first, refusing it before anything is allocated, then encodes it into a block
// of that size. The extra zeroed byte from calloc is the terminator. On success the block is the
// caller's to free.
template <typename Unit>
int ConvertBmpToUtf8(const Unit* text, unsigned char** out) {
  if (text == nullptr || out == nullptr) return -1;
  std::size_t count = 0;
  for (const Unit* p = text; *p != 0; ++p) {
    // The cast brings both unit types to the same unsigned 16-bit value, so a unit needs at most
    // three bytes.
    char32_t c = static_cast<char16_t>(*p);
    if (IsSurrogate(c) || c == 0xFFFE || c == 0xFFFF) return -1;
    count += static_cast<std::size_t>(Utf8Length(c));
  }
  auto* result = static_cast<unsigned char*>(std::calloc(count + 1, 1));
  if (result == nullptr) return -1;
  unsigned char* target = result;
  for (const Unit* p = text; *p != 0; ++p) {
    char32_t c = static_cast<char16_t>(*p);
    int length = Utf8Length(c);
    PutUtf8(c, length, target);
    target += length;
  }
  *out = result;
  return static_cast<int>(count);
}

}  // namespace

// Classifies by range alone: a continuation byte gives 0 and leads above F4 still announce a
// length, so it takes CheckUtf8Sequence to reject them.
int Utf8TrailingBytes(unsigned char lead) {
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

bool CheckUtf8Sequence(const unsigned char* bytes, int length) {
  if (bytes == nullptr || length < 1 || length > 4) return false;
  unsigned char lead = bytes[0];
  // 80 to BF are continuation bytes, C0 and C1 could only start overlong forms, and F5 upwards
  // would pass U+10FFFF.
  if ((lead >= 0x80 && lead < 0xC2) || lead >= 0xF5) return false;
  if (Utf8TrailingBytes(lead) + 1 != length) return false;
  for (int i = 1; i < length; ++i) {
    if (bytes[i] < 0x80 || bytes[i] > 0xBF) return false;
  }
  if (length >= 2) {
    unsigned char second = bytes[1];
    // Four leads narrow the second byte: E0 and F0 to shut out overlong forms, ED to shut out
    // surrogates, F4 to stay within U+10FFFF. ED A0 80, for instance, would be U+D800 and fails.
    switch (lead) {
      case 0xE0: if (second < 0xA0) return false; break;
      case 0xED: if (second > 0x9F) return false; break;
      case 0xF0: if (second < 0x90) return false; break;
      case 0xF4: if (second > 0x8F) return false; break;
      default: break;
    }
  }
  return true;
}

bool CheckUtf8SequenceAt(const unsigned char* bytes, const unsigned char* end) {
  if (bytes == nullptr || end == nullptr || bytes >= end) return false;
  int length = Utf8TrailingBytes(*bytes) + 1;
  if (length > end - bytes) return false;
  return CheckUtf8Sequence(bytes, length);
}

bool IsWellFormedUtf8(const char* text) {
  if (text == nullptr) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + std::strlen(text);
  while (p < end) {
    if (!CheckUtf8SequenceAt(p, end)) return false;
    p += Utf8TrailingBytes(*p) + 1;
  }
  return true;
}

int ConvertRangeUtf16ToUtf32(const char16_t** sourceStart, const char16_t* sourceEnd,
                             char32_t** targetStart, char32_t* targetEnd, int flags) {
  int result = kConversionOk;
  const char16_t* source = *sourceStart;
  char32_t* target = *targetStart;
  while (source < sourceEnd) {
    const char16_t* start = source;
    char32_t c = 0;
    result = ReadUtf16(source, sourceEnd, flags, c);
    // Room is tested after the read, so a bad source is reported ahead of a full target.
    if (result == kConversionOk && target >= targetEnd) result = kTargetExhausted;
    if (result != kConversionOk) {
      // When the target is full, ReadUtf16 has already moved past the code point; going back lets
      // the caller continue with more room without losing it.
      source = start;
      break;
    }
    *target++ = c;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

int ConvertRangeUtf16ToUtf8(const char16_t** sourceStart, const char16_t* sourceEnd,
                            unsigned char** targetStart, unsigned char* targetEnd, int flags) {
  int result = kConversionOk;
  const char16_t* source = *sourceStart;
  unsigned char* target = *targetStart;
  while (source < sourceEnd) {
    const char16_t* start = source;
    char32_t c = 0;
    result = ReadUtf16(source, sourceEnd, flags, c);
    if (result == kConversionOk) result = WriteUtf8(c, target, targetEnd);
    if (result != kConversionOk) {
      source = start;
      break;
    }
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

int ConvertRangeUtf32ToUtf16(const char32_t** sourceStart, const char32_t* sourceEnd,
                             char16_t** targetStart, char16_t* targetEnd, int flags) {
  int result = kConversionOk;
  const char32_t* source = *sourceStart;
  char16_t* target = *targetStart;
  while (source < sourceEnd) {
    char32_t c = *source;
    // A surrogate stops the strict conversion with the source left on it, unlike a value above
    // U+10FFFF below.
    if (IsSurrogate(c)) {
      if (flags == kStrictConversion) {
        result = kSourceIllegal;
        break;
      }
      c = kReplacement;
    } else if (c > kMaxCodePoint) {
      if (flags == kStrictConversion) {
        // The value is skipped; the conversion goes on and reports it at the end.
        result = kSourceIllegal;
        ++source;
        continue;
      }
      c = kReplacement;
    }
    // The outcome goes into its own variable so that a good write does not erase an illegal value
    // reported earlier.
    int written = WriteUtf16(c, target, targetEnd);
    if (written != kConversionOk) {
      result = written;
      break;
    }
    ++source;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

int ConvertRangeUtf32ToUtf8(const char32_t** sourceStart, const char32_t* sourceEnd,
                            unsigned char** targetStart, unsigned char* targetEnd, int flags) {
  int result = kConversionOk;
  const char32_t* source = *sourceStart;
  unsigned char* target = *targetStart;
  while (source < sourceEnd) {
    char32_t c = *source;
    if (IsSurrogate(c) && flags == kStrictConversion) {
      result = kSourceIllegal;
      break;
    }
    int written = WriteUtf8(c, target, targetEnd);
    if (written != kConversionOk) {
      result = written;
      break;
    }
    // A value above U+10FFFF was written as U+FFFD; the conversion reports it.
    if (c > kMaxCodePoint) result = kSourceIllegal;
    ++source;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

int ConvertRangeUtf8ToUtf16(const unsigned char** sourceStart, const unsigned char* sourceEnd,
                            char16_t** targetStart, char16_t* targetEnd, int flags) {
  int result = kConversionOk;
  const unsigned char* source = *sourceStart;
  char16_t* target = *targetStart;
  while (source < sourceEnd) {
    const unsigned char* start = source;
    char32_t c = 0;
    // ReadUtf8 takes no flags, so ill-formed bytes stop the conversion in lenient mode too.
    result = ReadUtf8(source, sourceEnd, c);
    if (result == kConversionOk && (IsSurrogate(c) || c > kMaxCodePoint)) {
      if (flags == kStrictConversion) result = kSourceIllegal;
      else c = kReplacement;
    }
    if (result == kConversionOk) result = WriteUtf16(c, target, targetEnd);
    if (result != kConversionOk) {
      source = start;
      break;
    }
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

int ConvertRangeUtf8ToUtf32(const unsigned char** sourceStart, const unsigned char* sourceEnd,
                            char32_t** targetStart, char32_t* targetEnd, int flags) {
  int result = kConversionOk;
  const unsigned char* source = *sourceStart;
  char32_t* target = *targetStart;
  while (source < sourceEnd) {
    const unsigned char* start = source;
    char32_t c = 0;
    result = ReadUtf8(source, sourceEnd, c);
    if (result == kConversionOk) {
      if (IsSurrogate(c) && flags == kStrictConversion) result = kSourceIllegal;
      else if (c > kMaxCodePoint) {
        if (flags == kStrictConversion) result = kSourceIllegal;
        else c = kReplacement;
      }
    }
    if (result == kConversionOk && target >= targetEnd) result = kTargetExhausted;
    if (result != kConversionOk) {
      source = start;
      break;
    }
    *target++ = c;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

int ConvertUtf16ToUtf8(const char16_t* text, unsigned char** out) {
  return ConvertBmpToUtf8(text, out);
}

int ConvertUtf16ToUtf8(const unsigned short* text, unsigned char** out) {
  return ConvertBmpToUtf8(text, out);
}

// Returns at the first bad byte, so a count stands for a wholly accepted text; an empty text gives
// 0, not -1.
int ValidateUtf8(const unsigned char* text) {
  if (text == nullptr) return -1;
  int characters = 0;
  const unsigned char* p = text;
  while (*p != 0) {
    unsigned char lead = *p;
    int length;
    if (lead < 0x80) length = 1;
    else if (lead < 0xC2) return -1;  // continuation byte or overlong lead
    else if (lead < 0xE0) length = 2;
    else if (lead < 0xF0) length = 3;
    else return -1;                   // outside the Basic Multilingual Plane
    // Continuation bytes are tested one by one, so the terminator stops the
    // walk before anything past the text is read.
    for (int i = 1; i < length; ++i) {
      if (p[i] < 0x80 || p[i] > 0xBF) return -1;
    }
    if (lead == 0xE0 && p[1] < 0xA0) return -1;
    if (lead == 0xED && p[1] > 0x9F) return -1;
    p += length;
    ++characters;
  }
  return characters;
}

std::FILE* OpenFileUtf8(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  std::FILE* stream = nullptr;
  // A path that is not well-formed UTF-8 skips this step and goes to the narrow call unchanged.
  if (IsWellFormedUtf8(path)) stream = reader::Utf8OpenShared(path, mode, reader::kShareDenyNone);
  if (stream == nullptr) stream = platform::OpenNarrow(path, mode);
  return stream;
}

int RemoveFileUtf8(const char* path) {
  if (path == nullptr) return -1;
  // Only a removal that succeeded returns here; a failed one falls through to the narrow call,
  // whose failure codes are folded into -1.
  if (IsWellFormedUtf8(path) && reader::Utf8Remove(path) == 0) return 0;
  return platform::RemoveNarrow(path) == 0 ? 0 : -1;
}

}  // namespace catv5::text

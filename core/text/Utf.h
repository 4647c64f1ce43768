// Conversions between the Unicode encoding forms UTF-8, UTF-16 and UTF-32, the
// UTF-8 well-formedness tests, and the file operations that take a UTF-8 path.
#pragma once

#include <cstdint>
#include <cstdio>

namespace catv5::text {

// Result of the range conversions.
enum : int {
  kConversionOk = 0,        // the whole source was converted
  kSourceExhausted = 1,     // the source ends inside a sequence
  kTargetExhausted = 2,     // the target is full
  kSourceIllegal = 3        // ill-formed input (strict conversion, or UTF-8 in both modes)
};

// Conversion flag.
enum : int {
  kStrictConversion = 0,
  kLenientConversion = 1
};

// Range conversions. The source and target positions are advanced as far as the
// conversion went; on results 1, 2 and 3 they are left at the start of the
// sequence that failed to convert.
int ConvertRangeUtf16ToUtf32(const char16_t** sourceStart, const char16_t* sourceEnd,
                             char32_t** targetStart, char32_t* targetEnd, int flags);
int ConvertRangeUtf16ToUtf8(const char16_t** sourceStart, const char16_t* sourceEnd,
                            unsigned char** targetStart, unsigned char* targetEnd, int flags);
int ConvertRangeUtf32ToUtf16(const char32_t** sourceStart, const char32_t* sourceEnd,
                             char16_t** targetStart, char16_t* targetEnd, int flags);
int ConvertRangeUtf32ToUtf8(const char32_t** sourceStart, const char32_t* sourceEnd,
                            unsigned char** targetStart, unsigned char* targetEnd, int flags);
int ConvertRangeUtf8ToUtf16(const unsigned char** sourceStart, const unsigned char* sourceEnd,
                            char16_t** targetStart, char16_t* targetEnd, int flags);
int ConvertRangeUtf8ToUtf32(const unsigned char** sourceStart, const unsigned char* sourceEnd,
                            char32_t** targetStart, char32_t* targetEnd, int flags);

// Number of continuation bytes that a UTF-8 lead byte announces (0 to 5).
int Utf8TrailingBytes(unsigned char lead);

// Whether the `length` bytes at `bytes` form one well-formed UTF-8 sequence;
// false for lengths outside 1 to 4 and when the lead byte announces another length.
bool CheckUtf8Sequence(const unsigned char* bytes, int length);
// Whether the sequence starting at `bytes` (its length from the lead byte) lies
// before `end` and is well-formed.
bool CheckUtf8SequenceAt(const unsigned char* bytes, const unsigned char* end);
// Whether the whole zero-terminated text is a series of well-formed sequences.
bool IsWellFormedUtf8(const char* text);

// Zero-terminated UTF-16 text (Basic Multilingual Plane only) to a new
// zero-terminated UTF-8 text allocated with malloc, handed out through `out`.
// Returns the byte count without the terminator, or -1 (null text, any
// surrogate, FFFE or FFFF) with `out` untouched.
int ConvertUtf16ToUtf8(const char16_t* text, unsigned char** out);
int ConvertUtf16ToUtf8(const unsigned short* text, unsigned char** out);

// Number of characters of a zero-terminated UTF-8 text whose characters all lie
// in the Basic Multilingual Plane, or -1.
int ValidateUtf8(const unsigned char* text);

// Opens a file by UTF-8 path: the UTF-16 form first (sharing allowed), then the
// unchanged path. Null for a null path or mode, or when neither opens.
std::FILE* OpenFileUtf8(const char* path, const char* mode);
// Removes a file by UTF-8 path, the UTF-16 form first. 0 when removed, else -1.
int RemoveFileUtf8(const char* path);

}  // namespace catv5::text

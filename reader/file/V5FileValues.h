// Readers that take numbers, names and texts out of byte buffers read from a
// V5 file, in either byte order, never past the bytes available.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct V5FileContext;

// Byte-order modes of the array readers.
inline constexpr int kV5OrderReversed = 0;   // bytes of each value reversed (big-endian file)
inline constexpr int kV5OrderStored = 1;     // bytes taken as stored
inline constexpr int kV5OrderContext = 2;    // reversed when the context's SwapBytes is set

// The file layer's code for an invalid argument or a missing item.
inline constexpr int kV5FileInvalid = static_cast<int>(0x80000001u);

// Array readers: count values into out; the bytes consumed (count x width), or
// -1 with nothing written when fewer bytes are available. A count of 0 gives 0.
int V5FileReadInt16s(const void* source, int count, std::int16_t* out, int order, std::size_t available,
                     const V5FileContext* context);
int V5FileReadInt32s(const void* source, int count, std::int32_t* out, int order, std::size_t available,
                     const V5FileContext* context);
int V5FileReadFloats(const void* source, int count, float* out, int order, std::size_t available,
                     const V5FileContext* context);
int V5FileReadDoubles(const void* source, int count, double* out, int order, std::size_t available,
                      const V5FileContext* context);

// Copies an 8-byte value into two words, reversed when the context's flag is set.
int V5FileReadOrderedPair(const void* source, int byteCount, std::uint32_t* out, const V5FileContext* context);

// Compact integer (1 to 5 bytes) and compact short (1 to 3 bytes): bytes used, or -1.
int V5FileDecodeCompactInt(const void* source, std::int32_t* out, std::size_t available, const V5FileContext* context);
int V5FileDecodeCompactShort(const void* source, std::uint16_t* out, std::size_t available,
                             const V5FileContext* context);

// Bounds check in front of raw copies: 0, or -1 (null destination, count above
// the bytes available; a count above the destination size or a null source with
// a non-zero count clears the destination).
int V5FileCopyBytes(void* destination, std::size_t destinationSize, const void* source, std::size_t available,
                    std::size_t count);

// 0 equal, 1 different, kV5FileInvalid for a null argument.
int V5FileCompareNames(const char* a, const char* b);

// In-place byte reversal of count items; 0.
int V5FileSwapBytes16(void* buffer, int count);
int V5FileSwapBytes32(void* buffer, int count);
int V5FileSwapBytes64(void* buffer, int count);
int V5FileSwap16IfNeeded(void* buffer, int count, const V5FileContext* context);
int V5FileSwap32IfNeeded(void* buffer, int count, const V5FileContext* context);
int V5FileSwap64IfNeeded(void* buffer, int count, const V5FileContext* context);

// Units before the first NUL, at most 40000.
int V5FileWideLength(const char16_t* text);
// Same, but never looks at more than maxUnits units.
int V5FileWideLengthBounded(const char16_t* text, std::size_t maxUnits);
// New zero-terminated 8-bit text of the low bytes of the units (malloc); its length.
// -1 with *out null for a null text or no memory.
int V5FileNarrowName(const char16_t* text, char** out);
// The same text into `out`, ending at the first unit whose low byte is 0; the
// string's storage is reused, so narrowing name after name allocates nothing.
void V5FileNarrowNameInto(const char16_t* text, std::string& out);
// Whether the narrowed text equals `wanted` (from its second byte with
// fromSecond: the first byte is then skipped, and an empty text never matches),
// compared in place.
bool V5FileNarrowNameIs(const char16_t* text, const char* wanted, bool fromSecond);
// UTF-8 bytes needed by a zero-terminated UTF-16 text, or -1.
int V5FileUtf8Length(const char16_t* text);

// Formats into one static 256-byte buffer (overwritten by the next call), never
// past its end; returns the buffer.
const char* V5FileFormatMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Conversions whose values are already in the host's order: 0, nothing changed.
int V5FileHostOrder16(void* buffer, int count);
int V5FileHostOrder32(void* buffer, int count);
int V5FileHostOrder64(void* buffer, int count);
int V5FileHostOrderFloat(void* buffer, int count);

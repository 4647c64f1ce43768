// The two tolerancing XML documents of a CGR: the framed "TolerancingData"
// text of releases 14 to 16 and the compressed document of "V4V5_FDT"
// (releases 17 to 19), taken out of their container blocks.
#pragma once

#include <cstddef>
#include <cstdint>

class CC5CgrStream;

// The "TolerancingData" text of a block of n bytes (its trailing zero byte
// included): 1 with a new zero-ended text (malloc) and its length; 0 when
// there is nothing to read (the read is done without names); -1 when the
// text would pass the size limit.
int CC5CgrExtractTolerancingText(const unsigned char* block, std::int64_t n, int release, int byteOrder, char** text,
                                 std::size_t* length);

// Inflates the compressed document at the stream's offset (compact u, compact
// c, c bytes): true with a new zero-ended text (malloc) of `length` bytes;
// false when the sizes do not fit the data or the limits, or zlib fails.
// `compressed` receives c.
bool CC5CgrInflateDocument(CC5CgrStream* stream, char** text, std::size_t* length, std::int64_t* compressed);

// "TPSLoc" type codes as annotation types; 0 for unknown codes.
int CC5CgrMapTpsLocType(int code);

// Reads a decimal number as "%d" does (leading blanks, a sign, digits); false
// when there is none. Values beyond 32 bits are clamped.
bool CC5CgrScanInt(const char* text, int* value, const char** end);

// Text form of a 16-byte V5 identifier.
#pragma once

#include <cstddef>

// Reads the 16 bytes as four big-endian 32-bit words and makes a new text
// "%x_%x_%x_%x" (freed with free). 0, or -1 when no memory could be had.
int V5FileFormatId(const unsigned char* identifier, char** text);

// Bytes the text takes at most: four words of 8 digits, three separators, the NUL.
inline constexpr std::size_t kV5FormatIdBytes = 4 * 8 + 3 + 1;
// The same text written into out (kV5FormatIdBytes bytes), NUL-terminated: its length.
std::size_t V5FileFormatIdInto(const unsigned char* identifier, char* out);

// Text form of a 16-byte V5 identifier.
#pragma once

// Reads the 16 bytes as four big-endian 32-bit words and makes a new text
// "%x_%x_%x_%x" (freed with free). 0, or -1 when no memory could be had.
int V5FileFormatId(const unsigned char* identifier, char** text);

// Base64 encoding with the standard alphabet ("A"-"Z", "a"-"z", "0"-"9", "+",
// "/") and "=" fill characters for a last group of one or two bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace catv5::text {

// Appends the Base64 text of the bytes to `out`.
void AppendBase64(const std::uint8_t* bytes, std::size_t count, std::string& out);
std::string Base64Encode(const std::vector<std::uint8_t>& bytes);
// Decodes a Base64 text; false (and `out` cleared) for a character outside the
// alphabet, a length that is not a multiple of 4 or a misplaced fill character.
bool Base64Decode(const std::string& text, std::vector<std::uint8_t>& out);

// The value of a character in the variant of CGR tolerancing documents: the
// standard alphabet with ':' read as '+'; 255 for any other character.
int Base64VariantValue(char c);
// Decodes that variant: no fill characters, a short group of two or three
// characters comes first (as if the text began with enough 'A's), and every
// value, 255 included, enters the bytes modulo 256. False (and `out` cleared)
// when the length leaves one character over.
bool Base64DecodeVariant(const char* text, std::size_t length, std::vector<std::uint8_t>& out);

}  // namespace catv5::text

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

}  // namespace catv5::text

// Hex-text forms of spec-stream values: compact integers, reals, lengths, texts.
// Each returns its own string, so a result stays valid however many values are
// encoded after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// 0..79: one byte 0x81 + v; 80..5119: 0xD100 + v most significant byte first;
// otherwise "80" and the 32-bit value least significant byte first.
std::string EncodeIntHex(int value);
// "E7" for 1.0, "E8" for 0.0 and -0.0, "E9" for -1.0, else "E6" and the double's bytes.
std::string EncodeRealHex(double value);
// Below 254 the low byte; otherwise "32" and n - 51 as a 32-bit value.
std::string EncodeLengthHex(int n);
// Each byte as two digits, 0xFE and 0xFF written as "5F"; nothing for a null text.
std::optional<std::string> EncodeTextHex(const char* text);

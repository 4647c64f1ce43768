// Texts as v5info prints them: stored bytes shown safely, owned copies freed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace catv5::tools {

// Well-formed UTF-8 sequences as stored, every other byte as \xNN.
inline std::string Shown(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const std::size_t n = std::strlen(text);
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    std::size_t len = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                                   : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    bool ok = len > 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xC0) == 0x80;
    // Overlong three- and four-byte forms, surrogates and values past U+10FFFF.
    if (ok && len == 3) ok = !(c == 0xE0 && p[i + 1] < 0xA0) && !(c == 0xED && p[i + 1] >= 0xA0);
    if (ok && len == 4) ok = !(c == 0xF0 && p[i + 1] < 0x90) && !(c == 0xF4 && p[i + 1] >= 0x90);
    if (ok && c >= 0x20 && c != 0x7F) {
      out.append(text + i, len);
      i += len;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
      ++i;
    }
  }
  return out;
}

// The text shown as above, then freed (malloc); "(none)" for null.
inline std::string Owned(char* text) {
  std::string s = text != nullptr ? Shown(text) : std::string("(none)");
  std::free(text);
  return s;
}

// A product-structure node's kind as v5info names it.
inline const char* StructureKind(int kind) {
  switch (kind) {
    case 1: return "product";
    case 2: return "embedded";
    case 3: return "part";
    default: return "other";
  }
}

// A text in double quotes, control bytes as \\xNN; "(none)" for null.
inline std::string Quoted(const char* text) {
  if (text == nullptr) return "(none)";
  std::string out = "\"";
  for (const char* p = text; *p != 0; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace catv5::tools

// Byte builders for B-rep map fixtures, the exception check of the map's
// stream, and the "CATMFBRP" bytes of a saved part.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Exception.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileStreams.h"

namespace brep_test {

using Bytes = std::vector<std::uint8_t>;

// "0A 00 01" or "0A0001": spaces are ignored.
inline Bytes Hex(const std::string& text) {
  Bytes out;
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

// Appends values in one byte order; raw ints are always little-endian.
struct Writer {
  bool little = true;
  Bytes b;
  Writer& U8(unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Writer& N(std::uint64_t v, int n, bool le) {
    for (int i = 0; i < n; ++i) {
      const int shift = 8 * (le ? i : n - 1 - i);
      b.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return *this;
  }
  Writer& S16(int v) { return N(static_cast<std::uint16_t>(v), 2, little); }
  Writer& I32(std::int64_t v) { return N(static_cast<std::uint32_t>(v), 4, little); }
  Writer& Raw(std::int64_t v) { return N(static_cast<std::uint32_t>(v), 4, true); }
  Writer& Append(const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
  // Overwrites a 32-bit int at an offset (record lengths known afterwards).
  void PatchI32(std::size_t at, std::int64_t v) {
    Writer w;
    w.little = little;
    w.I32(v);
    std::memcpy(b.data() + at, w.b.data(), 4);
  }
};

// The message of the CC5Exception* the call throws ("" when none); the
// exception is deleted.
inline std::string Thrown(const std::function<void()>& call) {
  try {
    call();
  } catch (CC5Exception* e) {
    std::string m = e->message;
    delete e;
    return m;
  }
  return "";
}

inline const char* kOverflow = "Buffer Overflow @ CC5MfBrpStream";

// The first stream of a file with that name, or empty.
inline Bytes ReadNamedStream(const std::string& path, const char* wanted) {
  Bytes out;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileOpen(path.c_str(), &c, 1) != 0) return out;
  for (int i = 0; i < V5FileStreamCount(&c) && out.empty(); ++i) {
    char name[kV5NameBufferSize] = {};
    V5FileStreamName(i, name, &c);
    if (std::strcmp(name, wanted) != 0) continue;
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(i, nullptr, &data, &c);
    if (n > 0 && data != nullptr) out.assign(data, data + n);
    std::free(data);
  }
  V5FileClose(&c);
  return out;
}

}  // namespace brep_test

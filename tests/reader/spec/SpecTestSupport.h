// Byte fixtures for the feature layer's tests: hex text to bytes, a stream over
// them, and a check that a call throws the stream's range exception.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator statistics (its runtime exports them).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "catv5/reader/CC5Exception.h"
#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecStream.h"

namespace spec_test {

using Bytes = std::vector<std::uint8_t>;

// "81 D1 05" or "81D105": spaces are ignored.
inline Bytes Hex(const std::string& text) {
  Bytes out;
  std::string digits;
  for (char c : text) {
    if (c != ' ') digits += c;
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }
  return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A new string as the stream stores it: the compact length, then the text.
inline Bytes NewString(const std::string& text) {
  Bytes out;
  out.push_back(static_cast<std::uint8_t>(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

// Bytes of heap in use, from the sanitizer's allocator when it replaces malloc.
inline std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// A stream over bytes the fixture keeps alive.
struct StreamFixture {
  explicit StreamFixture(Bytes data, int version = 28, int kind = kCC5PartContainer, int order = 1)
      : bytes(std::move(data)), stream(&context) {
    stream.SetBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()), kind);
    stream.SetStreamVersion(version);
    stream.SetFileByteOrder(order);
  }
  Bytes bytes;
  V5FileContext context;
  CC5SpecStream stream;
};

// Runs the call and answers the message of the CC5Exception it throws (the
// exception deleted), or "no exception".
template <typename F>
std::string ThrownMessage(F&& call) {
  try {
    call();
  } catch (CC5Exception* e) {
    std::string message = e->message;
    const int code = e->code;
    delete e;
    return code == 0 ? message : "code " + std::to_string(code) + ": " + message;
  }
  return "no exception";
}

}  // namespace spec_test

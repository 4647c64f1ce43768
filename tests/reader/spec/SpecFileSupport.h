// Streams read off a V5 file and feature containers parsed from them, for the
// spec layer's tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/CC5SpecBlock.h"
#include "tests/reader/spec/SpecTestSupport.h"

namespace spec_test {

// The streams of a file by name (the first of each name), read through the
// reader's file layer; empty when the file does not open.
inline std::map<std::string, Bytes> ReadStreams(const std::string& path) {
  std::map<std::string, Bytes> streams;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileOpen(path.c_str(), &c, 1) == 0) {
    for (int i = 0; i < V5FileStreamCount(&c); ++i) {
      char name[kV5NameBufferSize] = {};
      unsigned char* data = nullptr;
      const int n = V5FileReadStream(i, name, &data, &c);
      if (n > 0 && data != nullptr && streams.count(name) == 0) streams[name] = Bytes(data, data + n);
      std::free(data);
    }
  }
  V5FileClose(&c);
  return streams;
}

// The first stream of that name in a file; empty when it holds none.
inline Bytes ReadNamedStream(const std::string& path, const std::string& wanted) {
  Bytes out;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  if (V5FileOpen(path.c_str(), &c, 1) == 0) {
    for (int i = 0; i < V5FileStreamCount(&c) && out.empty(); ++i) {
      char name[kV5NameBufferSize] = {};
      unsigned char* data = nullptr;
      const int n = V5FileReadStream(i, name, &data, &c);
      if (n > 0 && data != nullptr && wanted == name) out.assign(data, data + n);
      std::free(data);
    }
  }
  V5FileClose(&c);
  return out;
}

// A block parsed from bytes it keeps alive; result is the parse result, or 0
// with the message when it threw.
struct ParsedBlock {
  ParsedBlock(Bytes data, int kind, int keepOffsets = 0)
      : bytes(std::move(data)), block(&context, nullptr, keepOffsets) {
    const unsigned char* p = bytes.data();
    CC5SpecBlock::AttachStream(&block, &p, static_cast<std::uint32_t>(bytes.size()), kind);
    message = ThrownMessage([&] { result = CC5SpecBlock::Parse(&block); });
  }
  ParsedBlock(const ParsedBlock&) = delete;
  ParsedBlock& operator=(const ParsedBlock&) = delete;
  Bytes bytes;
  V5FileContext context;
  CC5SpecBlock block;
  int result = 0;
  std::string message;
};

}  // namespace spec_test

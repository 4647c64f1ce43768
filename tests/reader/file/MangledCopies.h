// Damaged copies of a stored document for malformed-input tests: the file
// cut at spread lengths and with single bytes flipped, over the whole file
// and inside named streams, each copy handed to the reading under test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/TestSupport.h"

namespace test {

// Where the named stream's bytes start in the file and how many there are;
// {0, 0} when they are not stored contiguously.
inline std::pair<std::size_t, std::size_t> StoredStreamAt(const std::string& path, const Bytes& file,
                                                          const char* wanted) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  std::pair<std::size_t, std::size_t> found{0, 0};
  if (V5FileOpen(path.c_str(), &c, 1) == 0) {
    for (int k = 0; k < V5FileStreamCount(&c); ++k) {
      char name[kV5NameBufferSize] = {0};
      unsigned char* bytes = nullptr;
      const int n = V5FileReadStream(k, name, &bytes, &c);
      if (n > 32 && std::strcmp(name, wanted) == 0) {
        auto at = std::search(file.begin(), file.end(), bytes, bytes + 32);
        if (at != file.end()) found = {static_cast<std::size_t>(at - file.begin()), static_cast<std::size_t>(n)};
      }
      std::free(bytes);
    }
  }
  V5FileClose(&c);
  return found;
}

// How many cuts and flips, spread evenly, over the file and inside each stream.
struct MangleSpread {
  int fileCuts;
  int fileFlips;
  int streamCuts;
  int streamFlips;
};

// read(path) answers how many items it reached; the intact source must reach
// some, the damaged copies (written to scratch) only have to end.
template <class Read>
void ReadMangledCopies(const std::string& source, const std::string& scratch, const MangleSpread& spread,
                       std::initializer_list<const char*> streams, Read read) {
  const Bytes file = ReadBytes(source);
  ASSERT_GT(file.size(), 1000u);
  EXPECT_GT(read(source), 0);
  std::vector<std::size_t> cuts;
  for (int k = 1; k < spread.fileCuts; ++k) cuts.push_back(file.size() * k / spread.fileCuts);
  std::vector<std::size_t> flips;
  for (int k = 1; k < spread.fileFlips; ++k) flips.push_back(file.size() * k / spread.fileFlips + 1);
  for (const char* name : streams) {
    const auto [start, size] = StoredStreamAt(source, file, name);
    EXPECT_GT(size, 0u) << name;
    for (int k = 0; k < spread.streamCuts && size > 0; ++k) cuts.push_back(start + size * k / spread.streamCuts + 3);
    for (int k = 0; k < spread.streamFlips && size > 0; ++k) flips.push_back(start + size * k / spread.streamFlips + 5);
  }
  const auto write = [&](const Bytes& bytes, std::size_t n) {
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
  };
  for (std::size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    write(file, cut);
    read(scratch);
  }
  for (std::size_t at : flips) {
    SCOPED_TRACE("flip at " + std::to_string(at));
    Bytes copy = file;
    copy[at] ^= 0x5A;
    write(copy, copy.size());
    read(scratch);
  }
}

}  // namespace test

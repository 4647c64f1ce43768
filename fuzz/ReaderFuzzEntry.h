// One round of the reader on arbitrary bytes: bind the bytes as a file, read
// its directory and every stream, then open it as a document (header streams,
// container table) and read every listed stream whole and in part. Shared by the fuzz target and the test that
// replays the corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileStreams.h"

namespace catv5::fuzz {

// The file the bytes are written to, one per process, removed at exit.
inline const std::string& ScratchPath() {
  static const std::string path = [] {
    std::string pattern = "/tmp/catv5-fuzz-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0) ::close(fd);
    return pattern;
  }();
  static const bool removeAtExit = [] {
    std::atexit([] { std::remove(ScratchPath().c_str()); });
    return true;
  }();
  (void)removeAtExit;
  return path;
}

inline int ReadAsV5File(const std::uint8_t* data, std::size_t size) {
  const std::string& path = ScratchPath();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  if (size != 0) std::fwrite(data, 1, size, out);
  std::fclose(out);
  V5FileContext context;
  V5FileInitContext(&context, 0);
  if (V5FileBindPath(path.c_str(), nullptr, &context) == 0 && V5FileReadDirectory(&context) >= 0) {
    if (std::FILE* file = V5FileOpenRead(&context)) {
      for (int i = 0; i < context.DirEntryCount; ++i) {
        unsigned char* bytes = nullptr;
        V5FileReadStreamData(file, i, &bytes, &context);
        std::free(bytes);
      }
      std::fclose(file);
    }
  }
  V5FileFreeContext(&context);

  V5FileInitContext(&context, 0);
  if (V5FileOpen(path.c_str(), &context, 1) >= 0) {
    for (int k = 0; k < V5FileStreamCount(&context); ++k) {
      char name[kV5NameBufferSize];
      unsigned char* bytes = nullptr;
      V5FileReadStream(k, name, &bytes, &context);
      std::free(bytes);
      bytes = nullptr;
      V5FileReadStreamPrefix(k, nullptr, 5, &bytes, &context);
      std::free(bytes);
      int count = 0;
      int* linked = nullptr;
      V5FileGetLinkedRecords(k, &count, &linked, &context);
      std::free(linked);
    }
  }
  V5FileClose(&context);
  return 0;
}

}  // namespace catv5::fuzz

// Owners for what the file layer opens and allocates: a stream closed on every
// exit, and a buffer of the C allocator freed with free.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace catv5::reader {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using MallocBuffer = std::unique_ptr<unsigned char, FreeDeleter>;

}  // namespace catv5::reader

// libFuzzer target: arbitrary bytes as a sequence of calls of the public
// interface; a failed output check aborts with what failed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/ApiFuzzEntry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  catv5::fuzz::EnableApiTraceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure = catv5::fuzz::DriveApi(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "catv5 public interface: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}

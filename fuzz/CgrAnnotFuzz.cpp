// libFuzzer target: arbitrary bytes through the CGR annotation reader.
#include "fuzz/ReaderFuzzCgrAnnot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  catv5::fuzz::CgrAnnotRound(data, size);
  return 0;
}

// libFuzzer target: arbitrary bytes through bind, directory and stream reads.
#include "fuzz/ReaderFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return catv5::fuzz::ReadAsV5File(data, size);
}

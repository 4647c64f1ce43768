// libFuzzer target: arbitrary bytes as an annotation's rich text.
#include "fuzz/ReaderFuzzRtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  catv5::fuzz::ParseAsRichText(data, size);
  return 0;
}

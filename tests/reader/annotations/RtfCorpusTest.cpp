// The rich-text fuzz corpus (the fixtures of the rich-text tests) and damaged
// copies of it, cut at every length and with every number set to 0, -1,
// 0x7FFFFFFF and 0xFFFFFFFF, go through every parse and query without a fault
// (the sanitizers watch every access).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/ReaderFuzzRtf.h"
#include "tests/TestSupport.h"

namespace {

const std::string kCorpus = std::string(CATV5_TEST_SOURCE_DIR) + "/../fuzz/corpus-rtf";

void ParseAll(const std::string& text) {
  catv5::fuzz::ParseAsRichText(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(RtfCorpusTest, ReplaysTheCorpusCutAndWithDamagedNumbers) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    SCOPED_TRACE(entry.path().string());
    const test::Bytes bytes = test::ReadBytes(entry.path().string());
    const std::string text(bytes.begin(), bytes.end());
    ++files;
    for (std::size_t length = 0; length <= text.size(); ++length) ParseAll(text.substr(0, length));
    // Every run of digits replaced by each damaged count.
    for (std::size_t at = 0; at < text.size();) {
      if (text[at] < '0' || text[at] > '9') {
        ++at;
        continue;
      }
      std::size_t end = at;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      for (const char* value : {"0", "-1", "2147483647", "4294967295"})
        ParseAll(text.substr(0, at) + value + text.substr(end));
      at = end;
    }
  }
  EXPECT_GE(files, 10);
}

}  // namespace

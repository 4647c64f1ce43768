#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/ReaderFuzzEntry.h"
#include "tests/TestSupport.h"

// The fuzz corpus, and truncated and bit-flipped copies of a part we wrote, go
// through bind, directory and stream reads without a fault (the sanitizers
// watch every read).
TEST(FuzzCorpusTest, ReplaysTheCorpusAndDamagedCopies) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CATV5_FUZZ_CORPUS_DIR)) {
    test::Bytes bytes = test::ReadBytes(entry.path().string());
    EXPECT_EQ(catv5::fuzz::ReadAsV5File(bytes.data(), bytes.size()), 0) << entry.path();
    ++files;
  }
  EXPECT_GE(files, 3);
  catv5::fuzz::LoadRoundOn() = false;

  const test::Bytes part = test::ReadBytes(std::string(CATV5_FUZZ_CORPUS_DIR) + "/part-r0.bin");
  ASSERT_GT(part.size(), 1000u);
  for (std::size_t length = 0; length < part.size(); length += 487) {
    catv5::fuzz::ReadAsV5File(part.data(), length);
  }
  test::Bytes flipped = part;
  for (std::size_t at = 0; at < flipped.size(); at += 97) {
    flipped[at] ^= 0xFF;
    catv5::fuzz::ReadAsV5File(flipped.data(), flipped.size());
    flipped[at] ^= 0xFF;
  }
  // The table of contents at the end is what the directory reader trusts most.
  for (std::size_t at = flipped.size() > 9500 ? flipped.size() - 9500 : 0; at < flipped.size(); at += 7) {
    const std::uint8_t old = flipped[at];
    flipped[at] = 0xFF;
    catv5::fuzz::ReadAsV5File(flipped.data(), flipped.size());
    flipped[at] = old;
  }
  catv5::fuzz::LoadRoundOn() = true;
}

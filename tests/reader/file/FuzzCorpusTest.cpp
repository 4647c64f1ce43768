#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/ReaderFuzzEntry.h"
#include "tests/TestSupport.h"

namespace {

// The corpus is replayed in shards that ctest runs side by side.
constexpr int kCorpusShards = 8;

std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(CATV5_FUZZ_CORPUS_DIR)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzCorpusShard : public ::testing::TestWithParam<int> {};

}  // namespace

// Every corpus input goes through bind, directory and stream reads without a
// fault (the sanitizers watch every read).
TEST_P(FuzzCorpusShard, Replays) {
  const std::vector<std::filesystem::path> files = CorpusFiles();
  ASSERT_GE(files.size(), 3u);
  int replayed = 0;
  for (std::size_t i = static_cast<std::size_t>(GetParam()); i < files.size(); i += kCorpusShards) {
    test::Bytes bytes = test::ReadBytes(files[i].string());
    EXPECT_EQ(catv5::fuzz::ReadAsV5File(bytes.data(), bytes.size()), 0) << files[i];
    ++replayed;
  }
  EXPECT_GE(replayed, 1);
}
INSTANTIATE_TEST_SUITE_P(FuzzCorpusTest, FuzzCorpusShard, ::testing::Range(0, kCorpusShards));

// Truncated and bit-flipped copies of a part we wrote, in shards that ctest
// runs side by side: shard k takes every kDamageShards-th copy from k.
constexpr int kDamageShards = 6;

class DamagedCopiesShard : public ::testing::TestWithParam<int> {};

TEST_P(DamagedCopiesShard, OfAWrittenPart) {
  catv5::fuzz::LoadRoundOn() = false;

  const test::Bytes part = test::ReadBytes(std::string(CATV5_FUZZ_CORPUS_DIR) + "/part-r0.bin");
  ASSERT_GT(part.size(), 1000u);
  const std::size_t shard = static_cast<std::size_t>(GetParam());
  std::size_t copy = 0;
  auto mine = [&] { return copy++ % kDamageShards == shard; };
  for (std::size_t length = 0; length < part.size(); length += 487) {
    if (mine()) catv5::fuzz::ReadAsV5File(part.data(), length);
  }
  test::Bytes flipped = part;
  for (std::size_t at = 0; at < flipped.size(); at += 97) {
    if (!mine()) continue;
    flipped[at] ^= 0xFF;
    catv5::fuzz::ReadAsV5File(flipped.data(), flipped.size());
    flipped[at] ^= 0xFF;
  }
  // The table of contents at the end is what the directory reader trusts most.
  for (std::size_t at = flipped.size() > 9500 ? flipped.size() - 9500 : 0; at < flipped.size(); at += 7) {
    if (!mine()) continue;
    const std::uint8_t old = flipped[at];
    flipped[at] = 0xFF;
    catv5::fuzz::ReadAsV5File(flipped.data(), flipped.size());
    flipped[at] = old;
  }
  catv5::fuzz::LoadRoundOn() = true;
}
INSTANTIATE_TEST_SUITE_P(FuzzCorpusTest, DamagedCopiesShard, ::testing::Range(0, kDamageShards));

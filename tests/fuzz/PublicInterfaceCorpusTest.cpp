#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/ApiFuzzEntry.h"
#include "tests/TestSupport.h"

namespace {

// The corpus replays in shards, so that each test stays short.
constexpr int kShards = 8;

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(CATV5_API_FUZZ_CORPUS_DIR)) {
    files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class PublicInterfaceCorpusTest : public ::testing::TestWithParam<int> {};

// The input of the campaign's stop that came only after earlier inputs of the
// same process (a work part refused by the reader); it replays again and again
// between the others.
constexpr char kAfterEarlierInputs[] = "found-work-part-after-earlier-inputs";
constexpr std::size_t kReplayEvery = 4;

// Every input of the public interface's fuzz corpus (the regression inputs of
// its findings among them) runs its calls without a fault, and every document
// it closes is either absent or read whole by our reader (the sanitizers watch
// every call). The inputs of a shard run one after the other in one process.
TEST_P(PublicInterfaceCorpusTest, ReplaysTheCorpus) {
  const std::vector<std::string> files = CorpusFiles();
  ASSERT_GE(files.size(), static_cast<std::size_t>(kShards));
  const test::Bytes after = test::ReadBytes(std::string(CATV5_API_FUZZ_CORPUS_DIR) + "/" + kAfterEarlierInputs);
  ASSERT_FALSE(after.empty());
  std::size_t replayed = 0;
  for (std::size_t i = static_cast<std::size_t>(GetParam()); i < files.size(); i += kShards) {
    const test::Bytes bytes = test::ReadBytes(files[i]);
    EXPECT_EQ(catv5::fuzz::DriveApi(bytes.data(), bytes.size()), "") << files[i];
    if (++replayed % kReplayEvery == 0) {
      EXPECT_EQ(catv5::fuzz::DriveApi(after.data(), after.size()), "") << kAfterEarlierInputs << " after " << files[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, PublicInterfaceCorpusTest, ::testing::Range(0, kShards));

// The regression inputs of the findings are part of the corpus.
TEST(PublicInterfaceCorpusFiles, HoldTheFindings) {
  const std::vector<std::string> files = CorpusFiles();
  for (const char* name : {"found-solid-body-bound-to-part-handle", "found-product-release-out-of-range",
                           "found-close-all-frees-the-work-part-first", "found-refused-create-leaves-no-file",
                           kAfterEarlierInputs}) {
    EXPECT_NE(std::find(files.begin(), files.end(), std::string(CATV5_API_FUZZ_CORPUS_DIR) + "/" + name),
              files.end())
        << name;
  }
}

}  // namespace

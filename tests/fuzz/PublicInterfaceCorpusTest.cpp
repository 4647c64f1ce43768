#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/ApiFuzzEntry.h"
#include "tests/TestSupport.h"

// Every input of the public interface's fuzz corpus (the regression inputs of
// its findings among them) runs its calls without a fault, and every document
// it closes is either absent or read whole by our reader (the sanitizers watch
// every call).
TEST(PublicInterfaceCorpusTest, ReplaysTheCorpus) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CATV5_API_FUZZ_CORPUS_DIR)) {
    const test::Bytes bytes = test::ReadBytes(entry.path().string());
    EXPECT_EQ(catv5::fuzz::DriveApi(bytes.data(), bytes.size()), "") << entry.path();
    ++files;
  }
  EXPECT_GE(files, 3);
}

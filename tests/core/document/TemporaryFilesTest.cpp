#include "core/document/TemporaryFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/TestSupport.h"

// Small records written to a temporary stream gather in its buffer of 256 KiB:
// nothing reaches the file before the buffer is full or the stream closed, and
// the close writes everything out.
TEST(TemporaryFileTest, SmallRecordsGatherInALargeBuffer) {
  test::TempDir dir;
  std::string path;
  std::FILE* stream = CreateTemporaryFile(dir.File("cgm"), path);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(path, dir.File("cgm") + ".tmp");
  const std::string record(100, 'r');
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(std::fwrite(record.data(), 1, record.size(), stream), record.size());
  // 200,000 bytes: more than 4 KiB blocks would hold, less than the buffer.
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  for (int i = 0; i < 700; ++i) ASSERT_EQ(std::fwrite(record.data(), 1, record.size(), stream), record.size());
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  EXPECT_EQ(CloseTemporaryFile(stream), 0);
  EXPECT_EQ(std::filesystem::file_size(path), 270000u);
  EXPECT_EQ(CloseTemporaryFile(nullptr), 0);
}

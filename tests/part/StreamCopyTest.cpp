// Copying a temporary stream into the output: a stream above one piece goes in
// 5 MiB pieces and arrives whole, into a file or into an output the system
// cannot copy to (a pipe); a short stream or a missing one fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <unistd.h>

#include "core/document/CatiaV5File.h"
#include "part/StreamCopy.h"
#include "tests/TestSupport.h"

namespace {

class StreamCopyTest : public ::testing::Test {
protected:
  void SetUp() override {
    doc.m_output = std::tmpfile();
    staging = std::tmpfile();
    ASSERT_NE(doc.m_output, nullptr);
    ASSERT_NE(staging, nullptr);
  }
  void TearDown() override {
    std::fclose(doc.m_output);
    doc.m_output = nullptr;
    std::fclose(staging);
  }
  // Fills the staging stream with n bytes of a pattern that repeats at no piece boundary.
  std::vector<std::uint8_t> Stage(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
    std::fwrite(bytes.data(), 1, bytes.size(), staging);
    std::rewind(staging);
    return bytes;
  }
  CCatiaV5File doc;
  std::FILE* staging = nullptr;
};

}  // namespace

TEST_F(StreamCopyTest, LargeStreamArrivesWholeInPieces) {
  // Two full pieces and a part of a third.
  const std::vector<std::uint8_t> bytes = Stage(2 * kCopyPiece + 12345);
  ASSERT_TRUE(CopyStream(doc, staging, static_cast<std::int64_t>(bytes.size())));
  EXPECT_EQ(test::StreamBytes(doc.m_output), bytes);
}

TEST_F(StreamCopyTest, ShortOrMissingStreamFails) {
  const std::vector<std::uint8_t> bytes = Stage(1000);
  EXPECT_FALSE(CopyStream(doc, staging, 1001));
  EXPECT_FALSE(CopyStream(doc, nullptr, 10));
  EXPECT_TRUE(CopyStream(doc, staging, 0));
  EXPECT_FALSE(CopyStream(doc, staging, -1));
}

TEST_F(StreamCopyTest, PipeOutputGetsTheBytesThroughTheBuffer) {
  // Less than a pipe holds, so that the copy does not wait for the reader.
  const std::vector<std::uint8_t> bytes = Stage(3000);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::FILE* file = doc.m_output;
  doc.m_output = fdopen(ends[1], "wb");
  ASSERT_NE(doc.m_output, nullptr);
  const bool copied = CopyStream(doc, staging, static_cast<std::int64_t>(bytes.size()));
  std::fclose(doc.m_output);
  doc.m_output = file;
  std::vector<std::uint8_t> received(bytes.size() + 1);
  std::size_t got = 0;
  for (ssize_t n; (n = read(ends[0], received.data() + got, received.size() - got)) > 0;) got += static_cast<std::size_t>(n);
  close(ends[0]);
  EXPECT_TRUE(copied);
  received.resize(got);
  EXPECT_EQ(received, bytes);
}

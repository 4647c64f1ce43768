/*
 * Checks small helpers for hex text, byte order, path splitting, files and time. Most tests
 * compare a result with a literal; the file test works in a temporary folder, and the time test
 * swaps in a fixed clock and takes it out again.
 */
#include <gtest/gtest.h>

#include "core/document/DocumentUtilities.h"
#include "core/platform/Clock.h"
#include "tests/TestSupport.h"

TEST(DocumentUtilitiesTest, PrefixHexBytes) {
  EXPECT_EQ(PrefixHexBytes("41"), "3B0141");
  EXPECT_EQ(PrefixHexBytes(""), "");
  // Each pair of digits gets its own 3B01 prefix, so two bytes give two groups.
  EXPECT_EQ(PrefixHexBytes("4142"), "3B01413B0142");
  // The third digit has no partner and is dropped.
  EXPECT_EQ(PrefixHexBytes("414"), "3B0141");
}

TEST(DocumentUtilitiesTest, ReverseBytes) {
  std::uint8_t four[] = {1, 2, 3, 4};
  ReverseBytes(four, 4);
  EXPECT_EQ(test::Bytes(four, four + 4), test::B({4, 3, 2, 1}));
  std::uint8_t three[] = {1, 2, 3};
  ReverseBytes(three, 3);
  EXPECT_EQ(test::Bytes(three, three + 3), test::B({3, 2, 1}));
  std::uint8_t one[] = {9};
  ReverseBytes(one, 1);
  // A single byte or a negative count must leave the buffer alone.
  ReverseBytes(one, -3);
  EXPECT_EQ(one[0], 9);
}

TEST(DocumentUtilitiesTest, SplitPath) {
  struct Case {
    const char* path;
    const char *drive, *directory, *name, *extension;
  };
  // Both slash styles separate folders, and the directory keeps its last separator. The extension
  // starts at the last dot of the name, so b.c.d splits into b.c and .d.
  const Case cases[] = {
      {"C:\\logs\\my part.xml", "C:", "\\logs\\", "my part", ".xml"},
      {"/out/a.CATPart", "", "/out/", "a", ".CATPart"},
      {"dir/sub\\b.c.d", "", "dir/sub\\", "b.c", ".d"},
      {"plain", "", "", "plain", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    PathParts parts;
    ASSERT_TRUE(SplitPath(c.path, parts)) << c.path;
    EXPECT_EQ(parts.drive, c.drive) << c.path;
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
}

TEST(DocumentUtilitiesTest, SplitPathRefusesOverlongParts) {
  PathParts parts;
  parts.name = "kept";
  // 259 characters is the longest name accepted; one more is refused.
  EXPECT_TRUE(SplitPath(std::string(259, 'n') + ".x", parts));
  EXPECT_FALSE(SplitPath(std::string(260, 'n') + ".x", parts));
  // The dot counts towards the extension: 19 letters make 20 characters and are refused, while 18
  // letters make 19 and pass.
  EXPECT_FALSE(SplitPath("a." + std::string(19, 'e'), parts));
  EXPECT_TRUE(SplitPath("a." + std::string(18, 'e'), parts));
  // The separator counts as well, so this directory is 260 characters long.
  EXPECT_FALSE(SplitPath(std::string(259, 'd') + "/a.b", parts));
  EXPECT_EQ(parts.name, "a");
}

TEST(DocumentUtilitiesTest, FilesByUtf8Path) {
  test::TempDir dir;
  std::string path = dir.File("caf\xC3\xA9.bin");
  std::FILE* f = OpenFile(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(RemoveFile(path.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  // The file is already gone, so a second removal reports failure.
  EXPECT_EQ(RemoveFile(path.c_str()), -1);
}

namespace {
class FixedClock : public catv5::platform::Clock {
public:
  // This time needs 33 bits, so cutting it to 32 drops the leading 1 and leaves 0x23456789.
  std::time_t Now() override { return static_cast<std::time_t>(0x123456789LL); }
  std::uint32_t Milliseconds() override { return 0; }
  std::tm LocalTime(std::time_t) override { return {}; }
};
}  // namespace

TEST(DocumentUtilitiesTest, GetTimeKeepsTheLow32Bits) {
  FixedClock clock;
  catv5::platform::SetClock(&clock);
  std::uint32_t time = 0;
  GetTime(&time);
  // The clock is a local object, so it must be taken out before the test ends, or later calls
  // would use a dangling pointer.
  catv5::platform::SetClock(nullptr);
  EXPECT_EQ(time, 0x23456789u);
}

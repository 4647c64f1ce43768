#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/platform/Platform.h"
#include "tests/TestSupport.h"

using namespace catv5::platform;

TEST(PlatformTest, WideNamesConvertToTheSystemForm) {
  EXPECT_EQ(NativeFromWide(u"caf\u00E9"), std::string("caf\xC3\xA9"));
  EXPECT_EQ(NativeFromWide(u"/a\x7F"), std::string("/a\x7F"));
  EXPECT_EQ(NativeFromWide(u"/a\x80"), std::string("/a\xC2\x80"));
  EXPECT_EQ(NativeFromWide(u"\U0001F600"), std::string("\xF0\x9F\x98\x80"));
  const char16_t lone[] = {u'a', 0xD800, 0};
  EXPECT_FALSE(NativeFromWide(lone).has_value());
  EXPECT_EQ(WideFromNative("caf\xC3\xA9"), std::u16string(u"caf\u00E9"));
  EXPECT_FALSE(WideFromNative("\xC0\x80").has_value());
}

TEST(PlatformTest, FilesByWideAndNarrowName) {
  test::TempDir dir;
  std::string path = dir.File("t\xC3\xA9st.txt");
  std::u16string wide = *WideFromNative(path);
  // The text-mode letter is accepted and means the same as binary here.
  std::FILE* f = OpenWide(wide.c_str(), u"wt");
  ASSERT_NE(f, nullptr);
  std::fputs("x", f);
  EXPECT_EQ(Tell64(f), 1);
  EXPECT_EQ(Seek64(f, 0, SEEK_SET), 0);
  std::fclose(f);
  EXPECT_EQ(AccessWide(wide.c_str(), 0), 0);
  EXPECT_EQ(AccessNarrow(path.c_str(), 4), 0);
  EXPECT_EQ(RemoveWide(wide.c_str()), 0);
  EXPECT_EQ(AccessNarrow(path.c_str(), 0), -1);
  EXPECT_EQ(RemoveNarrow(path.c_str()), -1);
  EXPECT_EQ(OpenNarrow(nullptr, "rb"), nullptr);
  EXPECT_EQ(Tell64(nullptr), -1);
}

TEST(PlatformTest, Environment) {
  test::ScopedEnv value("CATV5_PLATFORM_TEST", std::string("v\xC3\xA9"));
  EXPECT_EQ(GetEnv("CATV5_PLATFORM_TEST"), std::string("v\xC3\xA9"));
  EXPECT_EQ(GetEnvWide(u"CATV5_PLATFORM_TEST"), std::u16string(u"v\u00E9"));
  test::ScopedEnv unset("CATV5_PLATFORM_TEST", std::nullopt);
  EXPECT_FALSE(GetEnv("CATV5_PLATFORM_TEST").has_value());
  EXPECT_FALSE(GetEnvWide(u"CATV5_PLATFORM_TEST").has_value());
  EXPECT_NE(CurrentProcessId(), 0u);
  EXPECT_NE(CurrentThreadId(), 0u);
}

// Code page 1258 holds a character back until it knows no combining mark follows.
// Memory whose pages were handed back lazily holds what is written next.
TEST(PlatformTest, PagesReleasedLazilyAreWrittenAgain) {
  constexpr std::size_t kBytes = std::size_t{1} << 20;
  std::vector<unsigned char> block(kBytes + 100, 0x11);
  ReleasePagesLazily(block.data() + 50, kBytes);
  std::fill(block.begin(), block.end(), static_cast<unsigned char>(0x22));
  EXPECT_EQ(std::count(block.begin(), block.end(), 0x22), static_cast<std::ptrdiff_t>(block.size()));
  ReleasePagesLazily(nullptr, 0);
}

TEST(PlatformTest, CodePageTextEndsWithItsLastCharacter) {
  EXPECT_EQ(catv5::platform::WideFromCodePage("a", 1258), std::u16string(u"a"));
  EXPECT_EQ(catv5::platform::WideFromCodePage("e\xCC", 1258), std::u16string(u"\u00E8"));
  EXPECT_EQ(catv5::platform::WideFromCodePage("abc", 1252), std::u16string(u"abc"));
  EXPECT_FALSE(catv5::platform::WideFromCodePage("abc", 65001).has_value());
}

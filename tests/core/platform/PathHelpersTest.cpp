#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <string>

#include "core/platform/Platform.h"
#include "core/platform/PathHelpers.h"
#include "tests/TestSupport.h"

using namespace catv5::reader;

namespace {

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "catv5_path_" + std::to_string(catv5::platform::CurrentProcessId()) + "_" + name;
}

// Creates a file by its 8-bit name for the length of a test.
struct ScratchFile {
  std::string path;
  explicit ScratchFile(const std::string& name) : path(TempPath(name)) {
    std::FILE* f = catv5::platform::OpenNarrow(path.c_str(), "wb");
    if (f != nullptr) std::fclose(f);
  }
  ~ScratchFile() { catv5::platform::RemoveNarrow(path.c_str()); }
};

}  // namespace

TEST(PathHelpersIsUtf8Lead, TestsOnlyTheFirstCharacter) {
  struct Case { const char* text; int result; };
  const Case cases[] = {
      {nullptr, 0}, {"", 1}, {"A\x80", 1}, {"\xC3\xA9", 1}, {"\xE2\x82\xAC tail", 1},
      {"\xC3", 0}, {"\x80" "abc", 0}, {"\xE9t\xE9", 0}, {"\xED\xA0\x80", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8Lead(c.text), c.result) << (c.text ? c.text : "(null)");
}

TEST(PathHelpersUtf8ToUtf16, ConvertsWellFormedText) {
  struct Case { const char* text; std::u16string units; };
  const Case cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"a\x7F", u"a\x7F"},               // the last ASCII unit
      {"path/caf\xC3\xA9", u"path/caf\u00E9"},  // ASCII, then a sequence
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
  };
  for (const Case& c : cases) {
    char16_t* out = nullptr;
    ASSERT_EQ(Utf8ToUtf16(c.text, &out), static_cast<int>(c.units.size()));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::u16string(out), c.units);
    std::free(out);
  }
}

TEST(PathHelpersUtf8ToUtf16, FailureLeavesTheOutParameter) {
  const char* refused[] = {nullptr, "A\x80", "\xE9", "ok\xE2\x82", "x\xED\xA0\x80"};
  for (const char* text : refused) {
    char16_t marker = u'?';
    char16_t* out = &marker;
    EXPECT_EQ(Utf8ToUtf16(text, &out), -1);
    EXPECT_EQ(out, &marker);
  }
}

TEST(PathHelpersV5FileAccess, RefusesModesOutsideTheSet) {
  ScratchFile file("access.txt");
  for (int mode : {-2, -1, 1, 3, 5, 7, 8}) EXPECT_EQ(V5FileAccess(file.path.c_str(), mode), -1) << mode;
  for (int mode : {0, 2, 4, 6}) EXPECT_EQ(V5FileAccess(file.path.c_str(), mode), 0) << mode;
  EXPECT_EQ(V5FileAccess(nullptr, 0), -1);
  EXPECT_EQ(V5FileAccess(TempPath("absent.txt").c_str(), 0), -1);
}

TEST(PathHelpersV5FileAccess, NarrowTestDecidesForAPathThatIsNotUtf8) {
  ScratchFile utf8("\xC3\xA9t\xC3\xA9.txt");
  EXPECT_EQ(Utf8TestPermission(utf8.path.c_str(), 0), 0);
  EXPECT_EQ(V5FileAccess(utf8.path.c_str(), 4), 0);

  ScratchFile latin1("\xE9t\xE9.txt");
  EXPECT_EQ(Utf8TestPermission(latin1.path.c_str(), 0), -1);
  EXPECT_EQ(V5FileAccess(latin1.path.c_str(), 0), 0);
}

TEST(PathHelpersFiles, OpenSharedAndRemoveByUtf16Form) {
  const std::string path = TempPath("shared_\xE2\x82\xAC.txt");
  std::FILE* stream = Utf8OpenShared(path.c_str(), "wb", kShareDenyNone);
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);
  // A second stream on the same file while the first is open.
  std::FILE* first = Utf8OpenShared(path.c_str(), "rb", kShareDenyNone);
  std::FILE* second = Utf8OpenShared(path.c_str(), "rb", kShareDenyNone);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  if (first) std::fclose(first);
  if (second) std::fclose(second);
  EXPECT_EQ(Utf8Remove(path.c_str()), 0);
  EXPECT_EQ(Utf8Remove(path.c_str()), -1);
}

TEST(PathHelpersFiles, UnconvertiblePathsOrModesFail) {
  ScratchFile latin1("remove_\xE9.txt");
  EXPECT_EQ(Utf8OpenShared(latin1.path.c_str(), "rb", kShareDenyNone), nullptr);
  EXPECT_EQ(Utf8Remove(latin1.path.c_str()), -1);
  EXPECT_EQ(catv5::platform::AccessNarrow(latin1.path.c_str(), 0), 0);

  ScratchFile plain("plain.txt");
  EXPECT_EQ(Utf8OpenShared(plain.path.c_str(), "r\x80", kShareDenyNone), nullptr);
  EXPECT_EQ(Utf8OpenShared(nullptr, "rb", kShareDenyNone), nullptr);
  EXPECT_EQ(Utf8OpenShared(plain.path.c_str(), nullptr, kShareDenyNone), nullptr);
  EXPECT_EQ(Utf8Remove(nullptr), -1);
  EXPECT_EQ(Utf8TestPermission(nullptr, 0), -1);
}

// "A" U+00E9 U+20AC U+1F600 in the three forms.
TEST(PathHelpersConversions, AllDirectionsAgree) {
  const char utf8[] = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  const char16_t utf16[] = {0x41, 0xE9, 0x20AC, 0xD83D, 0xDE00, 0};
  const char32_t utf32[] = {0x41, 0xE9, 0x20AC, 0x1F600, 0};

  char16_t* w = nullptr;
  ASSERT_EQ(Utf8ToUtf16(utf8, &w), 5);
  EXPECT_EQ(std::u16string(w), std::u16string(utf16));
  FreeConverted(w);
  char32_t* u = nullptr;
  ASSERT_EQ(Utf8ToUtf32(utf8, &u), 4);
  EXPECT_EQ(std::u32string(u), std::u32string(utf32));
  FreeConverted(u);
  char* b = nullptr;
  ASSERT_EQ(Utf16ToUtf8(utf16, &b), 10);
  EXPECT_STREQ(b, utf8);
  FreeConverted(b);
  ASSERT_EQ(Utf16ToUtf32(utf16, &u), 4);
  EXPECT_EQ(std::u32string(u), std::u32string(utf32));
  FreeConverted(u);
  ASSERT_EQ(Utf32ToUtf16(utf32, &w), 5);
  EXPECT_EQ(std::u16string(w), std::u16string(utf16));
  FreeConverted(w);
  ASSERT_EQ(Utf32ToUtf8(utf32, &b), 10);
  EXPECT_STREQ(b, utf8);
  FreeConverted(b);
}

TEST(PathHelpersConversions, LoneSurrogateCarriedOverNullRefused) {
  const char16_t lone[] = {0x41, 0xD800, 0};
  char32_t* u = nullptr;
  ASSERT_EQ(Utf16ToUtf32(lone, &u), 2);
  EXPECT_EQ(u[0], U'A');
  EXPECT_EQ(u[1], char32_t{0xD800});
  FreeConverted(u);

  char* keep = reinterpret_cast<char*>(0x1);
  EXPECT_EQ(Utf16ToUtf8(nullptr, &keep), -1);
  EXPECT_EQ(Utf32ToUtf8(nullptr, &keep), -1);
  EXPECT_EQ(keep, reinterpret_cast<char*>(0x1));
  char32_t* keep32 = reinterpret_cast<char32_t*>(0x1);
  EXPECT_EQ(Utf8ToUtf32("A\xFF", &keep32), -1);  // ill-formed after a good first byte
  EXPECT_EQ(keep32, reinterpret_cast<char32_t*>(0x1));
}

TEST(PathHelpersConversions, FileLayerFormsAndTextTest) {
  char16_t* w = reinterpret_cast<char16_t*>(0x1);
  EXPECT_EQ(V5FileUtf8ToUtf16(nullptr, &w), -1);
  EXPECT_EQ(w, nullptr);  // cleared before converting
  ASSERT_EQ(V5FileUtf8ToUtf16("\xC3\xA9t\xC3\xA9", &w), 3);
  EXPECT_EQ(std::u16string(w), u"\u00E9t\u00E9");
  unsigned char* b = nullptr;
  ASSERT_EQ(V5FileUtf16ToUtf8(w, &b), 5);
  EXPECT_STREQ(reinterpret_cast<char*>(b), "\xC3\xA9t\xC3\xA9");
  FreeConverted(b);
  FreeConverted(w);

  EXPECT_EQ(CC5IsUtf8Text(nullptr), 0);
  EXPECT_EQ(CC5IsUtf8Text(""), 0);
  EXPECT_EQ(CC5IsUtf8Text("plain"), 1);
  EXPECT_EQ(CC5IsUtf8Text("\xC3\xA9"), 1);
  EXPECT_EQ(CC5IsUtf8Text("bad\xC3"), 0);
}

// A folder with a non-ASCII name made, entered, listed and removed through the UTF-8 helpers.
TEST(PathHelpersFolders, MakeEnterReadAndRemove) {
  test::TempDir base;
  const std::string folder = base.File("d\xC3\xA9j\xC3\xA0");
  ASSERT_EQ(Utf8MakeDirectory(folder.c_str()), 0);
  EXPECT_EQ(Utf8MakeDirectory(folder.c_str()), -1);  // already there
  test::ScopedCwd keep(base.path());
  ASSERT_EQ(Utf8ChangeDirectory(folder.c_str()), 0);

  char* fresh = Utf8GetCurrentDirectory(nullptr, 0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(std::filesystem::path(fresh).filename().string(), "d\xC3\xA9j\xC3\xA0");
  char room[4096];
  EXPECT_EQ(Utf8GetCurrentDirectory(room, sizeof room), room);
  EXPECT_STREQ(room, fresh);
  char tiny[4];
  EXPECT_EQ(Utf8GetCurrentDirectory(tiny, sizeof tiny), nullptr);  // does not fit: refused, not overrun
  std::free(fresh);

  int fd = Utf8OpenDescriptor("f\xC3\xAF.bin", O_CREAT | O_WRONLY, 64, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "xy", 2), 2);
  ::close(fd);
  std::ifstream in;
  EXPECT_TRUE(Utf8OpenInputStream("f\xC3\xAF.bin", std::ios::binary, in));
  EXPECT_TRUE(in.good());
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, "xy");
  EXPECT_FALSE(Utf8OpenInputStream("f\xC3\xAF.bin", std::ios::binary, in));  // already open
  EXPECT_TRUE(in.fail());
  in.close();
  std::ifstream missing;
  EXPECT_FALSE(Utf8OpenInputStream("none.bin", std::ios::binary, missing));
  EXPECT_TRUE(missing.fail());

  EXPECT_EQ(Utf8Remove("f\xC3\xAF.bin"), 0);
  ASSERT_EQ(Utf8ChangeDirectory(".."), 0);
  EXPECT_EQ(Utf8RemoveDirectory(folder.c_str()), 0);
  EXPECT_EQ(Utf8RemoveDirectory(folder.c_str()), -1);
}

TEST(PathHelpersFolders, PathsThatAreNotUtf8Fail) {
  const char* bad = "\xFF\xFE";
  EXPECT_EQ(Utf8MakeDirectory(bad), -1);
  EXPECT_EQ(Utf8ChangeDirectory(bad), -1);
  EXPECT_EQ(Utf8RemoveDirectory(bad), -1);
  EXPECT_EQ(Utf8OpenDescriptor(bad, O_RDONLY, 64, 0), -1);
  EXPECT_EQ(Utf8MakeDirectory(nullptr), -1);
  std::ifstream in;
  EXPECT_FALSE(Utf8OpenInputStream(bad, std::ios::binary, in));
}

TEST(PathHelpersCodePages, ListedCodePagesConvertOthersDoNot) {
  char16_t* w = nullptr;
  ASSERT_EQ(CodePageToUtf16("caf\xE9 \x80", &w, 1252), 6);
  EXPECT_EQ(std::u16string(w), u"caf\u00E9 \u20AC");
  FreeConverted(w);
  // Shift-JIS "nihon" (U+65E5 U+672C).
  char* b = nullptr;
  ASSERT_EQ(CodePageToUtf8("\x93\xFA\x96\x7B", &b, 932), 6);
  EXPECT_STREQ(b, "\xE6\x97\xA5\xE6\x9C\xAC");
  FreeConverted(b);
  ASSERT_EQ(CodePageToUtf16("", &w, 1250), 0);
  FreeConverted(w);

  char16_t* keep = reinterpret_cast<char16_t*>(0x1);
  EXPECT_EQ(CodePageToUtf16("abc", &keep, 65001), -1);
  EXPECT_EQ(CodePageToUtf16("abc", &keep, 437), -1);
  EXPECT_EQ(CodePageToUtf16(nullptr, &keep, 1252), -1);
  EXPECT_EQ(CodePageToUtf16("\x81", &keep, 932), -1);  // a lead byte with no trail
  EXPECT_EQ(keep, reinterpret_cast<char16_t*>(0x1));
}

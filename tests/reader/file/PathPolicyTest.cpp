// The path helpers of the reader's path policy: folding of '\', "." and "..",
// device names, lying below a folder, and the policy's answer for a document
// (a relative path taken under the current folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "reader/file/PathHelpers.h"

namespace {

// Resets the shared policy when the test's scope ends, also when an assertion or exception leaves
// it early, so that no setting reaches the next test.
struct PolicyReset {
  ~PolicyReset() { CC5PathPolicy::Current().Reset(); }
};

}  // namespace

TEST(PathPolicyTest, NormaliseFoldsSeparatorsDotsAndClimbs) {
  struct Case {
    const char* path;
    const char* normal;
  };
  // A drive followed by a separator is rooted, a drive alone is not. In "C:\x\..\..\y" the first
  // ".." removes x, the second finds nothing and stays at the root, giving "C:/y". In "C:a\..\.."
  // the second ".." climbs above the start, so the result is empty. The drive letter keeps its
  // case.
  const Case cases[] = {
      {"", "."},
      {".", "."},
      {"a", "a"},
      {"a/./b//c/", "a/b/c"},
      {"a\\b\\..\\c", "a/c"},
      {"a/..", "."},
      {"a/../..", ""},   // climbs above a relative start
      {"../a", ""},
      {"/..", "/"},      // an absolute path stays at its root
      {"/../a/b/../c", "/a/c"},
      {"\\\\server\\share", "/server/share"},
      {"C:", "C:"},
      {"C:a\\..\\..", ""},
      {"C:\\x\\..\\..\\y", "C:/y"},
      {"c:/", "c:/"},
      {"1:/a", "1:/a"},  // not a drive: a part named "1:"
      {"./", "."},
      {"a/b/c", "a/b/c"},
      {"a//b///c/", "a/b/c"},
      {"a\\b\\c", "a/b/c"},
      {"a/./b/.", "a/b"},
      {"a/b/../c", "a/c"},
      {"/", "/"},
      {"//", "/"},
      {"/../a", "/a"},
      {"/a/b/../../..", "/"},
      {"/a/b/../../c/d/..", "/c"},
      {"\\\\server\\share\\x", "/server/share/x"},
      {"C:\\", "C:/"},
      {"C:\\dir\\..\\x.CATPart", "C:/x.CATPart"},
      {"C:a\\b", "C:a/b"},
      {"C:..", ""},
      {"C:\\..\\..", "C:/"},
      {"1:x", "1:x"},
      {"/a/b/../c/./d//e", "/a/c/d/e"},
  };
  for (const Case& c : cases) EXPECT_EQ(CC5PathPolicy::Normalise(c.path), c.normal) << c.path;
}

TEST(PathPolicyTest, DeviceNamesAndFolders) {
  struct Case {
    const char* path;
    bool device;
  };
  // A path counts as a device either by how it begins ("/dev", "/proc", "/sys", "//?/", "\\.\") or
  // by its last part. For the last part, case is ignored and only the text before the first dot
  // matters: "nul.CATPart" gives "nul" and is a device, "x.CON" gives "x" and is not. A drive
  // prefix is left off first, so "C:lpt3.txt.x" is judged by "lpt3".
  const Case cases[] = {
      {"/dev/null", true},       {"/proc/self/mem", true}, {"/sys/x", true},     {"\\\\.\\PhysicalDrive0", true},
      {"//?/C:/x", true},        {"/a/CON", true},         {"/a/nul.CATPart", true}, {"C:lpt3.txt.x", true},
      {"/a/com1", true},         {"/a/COM5", false},       {"/a/CONX", false},   {"/a/x.CON", false},
      {"/a/", false},            {"", false},              {"CON.", true},       {"a:b/PRN", true},
  };
  for (const Case& c : cases) EXPECT_EQ(CC5PathPolicy::IsDevicePath(c.path), c.device) << c.path;
  EXPECT_TRUE(CC5PathPolicy::LiesBelow("/a/b/c.CATPart", "/a/b"));
  // Both sides are folded before the comparison: the path becomes "/a/b/c" and the folder loses
  // its trailing slash.
  EXPECT_TRUE(CC5PathPolicy::LiesBelow("/a/b/../b/c", "/a/b/"));
  EXPECT_FALSE(CC5PathPolicy::LiesBelow("/a/bc", "/a/b"));
  EXPECT_FALSE(CC5PathPolicy::LiesBelow("/a/b", "/a/b"));
  EXPECT_TRUE(CC5PathPolicy::LiesBelow("x/y", "."));
  EXPECT_FALSE(CC5PathPolicy::LiesBelow("/x/y", "."));
  // "../x" has an empty normal form, and that lies below nothing, not even the root.
  EXPECT_FALSE(CC5PathPolicy::LiesBelow("../x", "/"));
  struct BelowCase {
    const char* path;
    const char* directory;
    bool below;
  };
  const BelowCase below[] = {
      {"/a/b/c.CATPart", "/a/b/", true}, {"/a/b/../c.CATPart", "/a/b", false}, {"C:/x", ".", false},
      {"../x", ".", false},              {"\\a\\b\\c", "/a", true},
  };
  for (const BelowCase& k : below)
    EXPECT_EQ(CC5PathPolicy::LiesBelow(k.path, k.directory), k.below) << k.path << " in " << k.directory;
}

TEST(PathPolicyTest, ADocumentsRelativeLinksLieUnderTheCurrentFolder) {
  // Needed because the test ends with outside paths allowed, which would change the answers of
  // later tests.
  const PolicyReset reset;
  CC5PathPolicy::Current().Reset();
  // The document is placed in the current folder, so relative links, which are taken under the
  // current folder, land beside it.
  const std::string here = std::filesystem::current_path().string();
  const std::string document = here + "/Top.CATProduct";
  // The same answers from a document asked about over and over.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(CC5PathPolicy::AllowsForDocument("Sub/Part.CATPart", document));
    EXPECT_TRUE(CC5PathPolicy::AllowsForDocument(here + "/Part.CATPart", document));
    // On POSIX neither the drive nor the backslash makes a path absolute, so the current folder is
    // put in front of the whole text and the result lies below the document's folder.
    EXPECT_TRUE(CC5PathPolicy::AllowsForDocument("C:\\Saved\\Part.CATPart", document));  // a file name of this folder
    EXPECT_FALSE(CC5PathPolicy::AllowsForDocument("../Part.CATPart", document));
    EXPECT_FALSE(CC5PathPolicy::AllowsForDocument("", document));
    EXPECT_FALSE(CC5PathPolicy::AllowsForDocument("/elsewhere/Part.CATPart", document));
    // A relative document lies in the current folder too.
    EXPECT_TRUE(CC5PathPolicy::AllowsForDocument("Part.CATPart", "Top.CATProduct"));
    EXPECT_TRUE(CC5PathPolicy::AllowsForDocument(here + "/Part.CATPart", "Top.CATProduct"));
  }
  // The link is resolved against the current folder and not against "/elsewhere", so it falls
  // outside the document's own folder.
  EXPECT_FALSE(CC5PathPolicy::AllowsForDocument("Part.CATPart", "/elsewhere/Top.CATProduct"));
  // The same question now gets the opposite answer, which shows that the switch alone decides it.
  CC5PathPolicy::Current().SetAllowOutside(true);
  EXPECT_TRUE(CC5PathPolicy::AllowsForDocument("Part.CATPart", "/elsewhere/Top.CATProduct"));
}

namespace {

// The rule as std::filesystem states it: both paths absolute, the document's
// folder its parent path ("." for none).
bool AllowsThroughFilesystem(const std::string& path, const std::string& referringDocument) {
  // With an error code argument absolute() does not throw, so the empty path in the table still
  // yields a value to compare.
  std::error_code error;
  std::filesystem::path folder = std::filesystem::path(referringDocument).parent_path();
  if (folder.empty()) folder = ".";
  const std::filesystem::path absoluteFolder = std::filesystem::absolute(folder, error);
  const std::filesystem::path absolutePath = std::filesystem::absolute(std::filesystem::path(path), error);
  // On POSIX absolute() only joins the current folder and the path. A ".." is still in the text
  // here, and folding it is left to Allows.
  return CC5PathPolicy::Current().Allows(absolutePath.string(), absoluteFolder.string());
}

}  // namespace

TEST(PathPolicyTest, AllowsForDocumentMakesBothPathsAbsolute) {
  CC5PathPolicy::Current().Reset();
  const char* documents[] = {"",           "doc.CATProduct", "/doc.CATProduct", "/top/doc.CATProduct",
                             "/top//doc.CATProduct", "rel/doc.CATProduct", "rel/sub/", "/",
                             "./doc.CATProduct", "../up/doc.CATProduct"};
  const char* paths[] = {"",
                         "p.CATPart",
                         "sub/p.CATPart",
                         "../p.CATPart",
                         "/top/p.CATPart",
                         "/top/sub/p.CATPart",
                         "/other/p.CATPart",
                         "rel/sub/p.CATPart",
                         "//server/share/p.CATPart",
                         "/dev/null",
                         "sub/CON.CATPart",
                         "./p.CATPart"};
  // Each document meets each path, so relative and absolute forms are mixed on both sides. The
  // streamed pair names the combination that failed.
  for (const char* d : documents)
    for (const char* p : paths)
      EXPECT_EQ(CC5PathPolicy::AllowsForDocument(p, d), AllowsThroughFilesystem(p, d)) << p << " from " << d;
  // The document's folder is "/top", so only this entry can admit "/other/p.CATPart". "/others"
  // shares its first letters but is another folder.
  CC5PathPolicy::Current().AddAllowedDirectory("/other");
  EXPECT_TRUE(CC5PathPolicy::AllowsForDocument("/other/p.CATPart", "/top/doc.CATProduct"));
  EXPECT_FALSE(CC5PathPolicy::AllowsForDocument("/others/p.CATPart", "/top/doc.CATProduct"));
  CC5PathPolicy::Current().Reset();
}

// An added folder in any spelling decides as LiesBelow does with that spelling,
// and the referring folder's answer does not carry over to another folder.
TEST(PathPolicyTest, AddedFoldersDecideAsLiesBelow) {
  const PolicyReset reset;
  // Several spellings fold to the same folder: "\other\sub\.." is "/other", and "/x/../.." stays
  // at "/".
  const char* folders[] = {"/other", "/other/", "\\other\\sub\\..", "/other/./sub", "/", ".", "", "/x/../..", "rel"};
  const char* paths[] = {"/other/p.CATPart", "/other/sub/p.CATPart", "/others/p.CATPart", "/other",
                         "rel/p.CATPart", "/top/p.CATPart"};
  for (const char* folder : folders) {
    // Clears the folder of the previous turn, which could otherwise admit a path that the present
    // one does not.
    CC5PathPolicy::Current().Reset();
    CC5PathPolicy::Current().AddAllowedDirectory(folder);
    // None of the paths lies below "/nowhere", so a positive answer can come only from the added
    // folder.
    for (const char* p : paths)
      EXPECT_EQ(CC5PathPolicy::Current().Allows(p, "/nowhere"), CC5PathPolicy::LiesBelow(p, folder))
          << p << " in " << folder;
  }
  CC5PathPolicy::Current().Reset();
  // The referring folder changes from "/top" to "/other" within a round, and the second round goes
  // back to "/top" after an answer for "/other". An answer kept from the earlier folder would show
  // up as a wrong result.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(CC5PathPolicy::AllowsForDocument("/top/p.CATPart", "/top/doc.CATProduct"));
    EXPECT_FALSE(CC5PathPolicy::AllowsForDocument("/top/p.CATPart", "/other/doc.CATProduct"));
    EXPECT_TRUE(CC5PathPolicy::AllowsForDocument("/other/p.CATPart", "/other/doc.CATProduct"));
  }
}

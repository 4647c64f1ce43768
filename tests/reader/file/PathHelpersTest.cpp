/*
 * Runs the static functions of CC5PathPolicy over tables of paths and compares each answer with
 * the expected one. AllowsForDocument is instead compared with a second calculation of the same
 * decision, built on std::filesystem and ending in the policy's own Allows. Those decisions depend
 * on the one policy object that Current() returns, so the last test resets it before and after its
 * work.
 */
#include "reader/file/PathHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct NormaliseCase {
  const char* path;
  const char* expected;
};

TEST(PathHelpers, NormaliseFoldsDotsAndSeparators) {
  // "." is the result when nothing is left of a relative path, while an empty string means the
  // path climbed above its start. "/a/b/../../c/d/.." drops b, a and then d, which leaves "/c".
  const NormaliseCase cases[] = {
      {"", "."},
      {".", "."},
      {"./", "."},
      {"a", "a"},
      {"a/b/c", "a/b/c"},
      {"a//b///c/", "a/b/c"},
      {"a\\b\\c", "a/b/c"},
      {"a/./b/.", "a/b"},
      {"a/b/../c", "a/c"},
      {"a/..", "."},
      {"a/../..", ""},
      {"../a", ""},
      {"/", "/"},
      {"//", "/"},
      {"/..", "/"},
      {"/../a", "/a"},
      {"/a/b/../../..", "/"},
      {"/a/b/../../c/d/..", "/c"},
      {"\\\\server\\share\\x", "/server/share/x"},
      {"C:", "C:"},
      {"C:\\", "C:/"},
      {"C:\\dir\\..\\x.CATPart", "C:/x.CATPart"},
      {"C:a\\b", "C:a/b"},
      {"C:..", ""},
      {"C:\\..\\..", "C:/"},
      {"1:x", "1:x"},
      {"/a/b/../c/./d//e", "/a/c/d/e"},
  };
  for (const NormaliseCase& k : cases) EXPECT_EQ(CC5PathPolicy::Normalise(k.path), k.expected) << k.path;
}

struct BelowCase {
  const char* path;
  const char* directory;
  bool below;
};

TEST(PathHelpers, LiesBelowComparesNormalisedPaths) {
  // Whole parts are compared, so "/a/bc.CATPart" is not below "/a/b" although the text begins
  // alike. A folder is not below itself.
  const BelowCase cases[] = {
      {"/a/b/c.CATPart", "/a/b", true},   {"/a/b/c.CATPart", "/a/b/", true}, {"/a/bc.CATPart", "/a/b", false},
      {"/a/b/../c.CATPart", "/a/b", false}, {"/a/b", "/a/b", false},        {"x/y", ".", true},
      {"/x/y", ".", false},                {"C:/x", ".", false},           {"../x", ".", false},
      {"\\a\\b\\c", "/a", true},
  };
  for (const BelowCase& k : cases)
    EXPECT_EQ(CC5PathPolicy::LiesBelow(k.path, k.directory), k.below) << k.path << " in " << k.directory;
}

// The rule as std::filesystem states it: both paths absolute, the document's
// folder its parent path ("." for none).
bool AllowsThroughFilesystem(const std::string& path, const std::string& referringDocument) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::path(referringDocument).parent_path();
  // A bare file name has an empty parent path, and "." makes absolute() yield the current folder
  // for it.
  if (folder.empty()) folder = ".";
  const std::filesystem::path absoluteFolder = std::filesystem::absolute(folder, error);
  const std::filesystem::path absolutePath = std::filesystem::absolute(std::filesystem::path(path), error);
  return CC5PathPolicy::Current().Allows(absolutePath.string(), absoluteFolder.string());
}

TEST(PathHelpers, AllowsForDocumentMakesBothPathsAbsolute) {
  CC5PathPolicy::Current().Reset();
  // "rel/sub/" counts as a document in "rel/sub", because the part after the last slash is empty.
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
  for (const char* d : documents)
    for (const char* p : paths)
      EXPECT_EQ(CC5PathPolicy::AllowsForDocument(p, d), AllowsThroughFilesystem(p, d)) << p << " from " << d;
  // Added after the loop, so the 120 comparisons above run without an extra folder.
  CC5PathPolicy::Current().AddAllowedDirectory("/other");
  EXPECT_TRUE(CC5PathPolicy::AllowsForDocument("/other/p.CATPart", "/top/doc.CATProduct"));
  EXPECT_FALSE(CC5PathPolicy::AllowsForDocument("/others/p.CATPart", "/top/doc.CATProduct"));
  CC5PathPolicy::Current().Reset();
}

}  // namespace

// The storage properties of a written cube part, read from the file through its
// table of contents: at every release index each of the five containers'
// CATStorageProperty entries has the length the saved V5R19 part holds
// (format-facts/structure-real-vs-ours.md, "CATPart, release index 9 (V5R19
// SP2)": CATPrtCont 246, CATSeeBodyCont 254, CATBRepModeContainer 266,
// CATStdCont 246, CATCGRCont 246) and holds the identifier raw after 3B 10.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "product/ProductFileTocReader.h"

namespace {

int RunDemo(const std::string& command, const std::string& path, int release) {
  const std::string line = std::string("\"") + CATV5_V5DEMO + "\" " + command + " --release " + std::to_string(release) +
                           " \"" + path + "\" > \"" + path + ".log\" 2>&1";
  return std::system(line.c_str());
}

class PartStoragePropertiesFile : public ::testing::TestWithParam<int> {
protected:
  test::TempDir out;
};

}  // namespace

TEST_P(PartStoragePropertiesFile, FiveContainersInTheRawForm) {
  const int r = GetParam();
  const std::string path = out.File("cube.CATPart");
  ASSERT_EQ(RunDemo("cube", path, r), 0) << test::ReadText(path + ".log");
  const std::vector<std::uint8_t> file = test::ReadBytes(path);
  ASSERT_GT(file.size(), 16u);
  const std::uint32_t tableAt = (std::uint32_t{file[8]} << 24) | (std::uint32_t{file[9]} << 16) |
                                (std::uint32_t{file[10]} << 8) | file[11];
  const test::TocFields toc = test::ReadToc(file, tableAt);
  ASSERT_TRUE(toc.ok);
  const std::map<std::string, std::uint32_t> expected = {{"CATPrtCont", 246},
                                                         {"CATSeeBodyCont", 254},
                                                         {"CATBRepModeContainer", 266},
                                                         {"CATStdCont", 246},
                                                         {"CATCGRCont", 246}};
  std::map<std::string, std::uint32_t> found;
  for (const test::TocEntryFields& e : toc.entries) {
    if (e.name.find("CATStorageProperty") == std::string::npos || !e.block) continue;
    const std::size_t at = e.blockWords[1];
    ASSERT_LE(at + e.size, file.size());
    // The first name: its length byte at 186 and its text from 187.
    if (e.size < 200 || file[at + 185] != 0x34) continue;
    const std::string name(file.begin() + static_cast<std::ptrdiff_t>(at + 187),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 187 + file[at + 186]));
    if (expected.count(name) == 0) continue;
    found[name] = e.size;
    // 3B 10, the 16 identifier bytes, 9F 36 08 and the owner end the block.
    const std::size_t tail = at + e.size - 29;
    EXPECT_EQ(file[tail], 0x3B) << name << " at " << r;
    EXPECT_EQ(file[tail + 1], 0x10) << name << " at " << r;
    EXPECT_EQ(std::string(file.begin() + static_cast<std::ptrdiff_t>(at + e.size - 8),
                          file.begin() + static_cast<std::ptrdiff_t>(at + e.size)),
              "FINJPL  ")
        << name;
  }
  EXPECT_EQ(found, expected) << r;
}

INSTANTIATE_TEST_SUITE_P(Releases, PartStoragePropertiesFile, ::testing::Range(0, 19));

// Byte 0 of every CATStorageProperty stream of the demo host's cube, annotated
// part and product (and the product's scenes companion), read from each file
// through its table of contents. The expected byte is what the CATIA-saved
// files of the release hold: 4E in every V5R19 file (36 of 36), 4E in most
// V5R20 (47 of 78) and V5R21 (266 of 357) files, 4D in every file of
// V5-6R2015 and later (334 of 334); a saved file holds one value in all its
// storage properties.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "product/ProductFileTocReader.h"

namespace {

struct Case {
  int release;
  std::uint8_t first;
};

constexpr Case kCases[] = {{9, 0x4E}, {10, 0x4E}, {11, 0x4E}, {15, 0x4D}, {16, 0x4D}, {18, 0x4D}};

struct Written {
  const char* command;
  const char* file;
};

constexpr Written kFiles[] = {{"cube", "cube.CATPart"},
                              {"annotations", "annotations.CATPart"},
                              {"product", "prod.CATProduct"},
                              {"product", "prod_scenes.CATProduct"}};

int RunDemo(const std::string& command, const std::string& path, int release) {
  const std::string line = std::string("\"") + CATV5_V5DEMO + "\" " + command + " --release " + std::to_string(release) +
                           " \"" + path + "\" > \"" + path + ".log\" 2>&1";
  return std::system(line.c_str());
}

class StoragePropertyFirstByteFile : public ::testing::TestWithParam<Case> {
protected:
  test::TempDir out;
};

}  // namespace

TEST_P(StoragePropertyFirstByteFile, EveryStoragePropertyBeginsWithTheSavedFilesByte) {
  const Case c = GetParam();
  for (const Written& w : kFiles) {
    const std::string path = out.File(w.file);
    if (std::string(w.file) != "prod_scenes.CATProduct") {
      ASSERT_EQ(RunDemo(w.command, path, c.release), 0) << test::ReadText(path + ".log");
    }
    const std::vector<std::uint8_t> file = test::ReadBytes(path);
    ASSERT_GT(file.size(), 16u) << w.file;
    const std::uint32_t tableAt = (std::uint32_t{file[8]} << 24) | (std::uint32_t{file[9]} << 16) |
                                  (std::uint32_t{file[10]} << 8) | file[11];
    const test::TocFields toc = test::ReadToc(file, tableAt);
    ASSERT_TRUE(toc.ok) << w.file;
    int seen = 0;
    for (const test::TocEntryFields& e : toc.entries) {
      if (e.name != "CATStorageProperty" || !e.block || e.size == 0) continue;
      const std::size_t at = e.blockWords[1];
      ASSERT_LE(at + e.size, file.size()) << w.file;
      ASSERT_GE(e.size, 22u) << w.file;
      // Byte 0, then u32 17 "DASSAULT-SYSTEMES".
      EXPECT_EQ(file[at], c.first) << w.file << " entry " << e.number << " at " << c.release;
      EXPECT_EQ(std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 5),
                            file.begin() + static_cast<std::ptrdiff_t>(at + 22)),
                "DASSAULT-SYSTEMES")
          << w.file << " entry " << e.number;
      ++seen;
    }
    // The document's two and at least one container's.
    EXPECT_GE(seen, 3) << w.file << " at " << c.release;
  }
}

INSTANTIATE_TEST_SUITE_P(SavedReleases, StoragePropertyFirstByteFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return "Release" + std::to_string(info.param.release);
                         });

/*
 * Checks how a file type is derived from a path's extension, how text is tested for plain ASCII,
 * and how a document id is read from an existing file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/document/DocumentFiles.h"
#include "tests/TestSupport.h"

TEST(FileTypeTest, Extensions) {
  struct Case {
    const char* path;
    int type;
  };
  // Case does not matter, but the extension must match exactly, so a trailing space fails. A dot
  // in a folder name does not count.
  const Case cases[] = {
      {"a.CATPart", 0}, {"a.catpart", 0}, {"dir.x/a.CATProduct", 1}, {"b.model", 2}, {"c.cgr", 3},
      {"d.txt", -1},    {"noext", -1},    {"a.CATPart ", -1},        {"dir.cgr/file", -1}, {nullptr, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(GetFileTypeFromExtension(c.path), c.type) << (c.path ? c.path : "null");
  EXPECT_EQ(GetFileTypeFromExtension(("a." + std::string(400, 'x')).c_str()), -1);
  EXPECT_EQ(CheckAsciiText("plain"), 0);
  EXPECT_EQ(CheckAsciiText("caf\xC3\xA9"), -1);
}

TEST(ExistingIdTest, ReadsThe16BytesAfterTheMarker) {
  test::TempDir dir;
  std::string path = dir.File("old.CATPart");
  std::string content(70000, 'x');  // the marker straddles the first read window
  // The length is given because the marker contains a null byte: 11 + 1 + 11 = 23.
  std::string marker("CATProdCont\0CATFeatCont", 23);
  // The marker starts at 65526, so 10 of its bytes lie before offset 65536 and 13 after it. A
  // search that forgot the end of the previous window would miss it.
  const std::size_t at = 65536 - 10;
  content.replace(at, marker.size(), marker);
  for (int i = 0; i < 16; ++i) content[at + 32 + static_cast<std::size_t>(i)] = static_cast<char>(0xA0 + i);
  { std::ofstream(path, std::ios::binary) << content; }
  EXPECT_EQ(ReadExistingDocumentId(path.c_str()), "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF");
  std::string none = dir.File("none.CATPart");
  { std::ofstream(none) << "no marker here"; }
  EXPECT_FALSE(ReadExistingDocumentId(none.c_str()).has_value());
  EXPECT_FALSE(ReadExistingDocumentId(dir.File("missing.CATPart").c_str()).has_value());
  // Cutting the seven letters of CATPart gives old.cgr, which this test never creates.
  EXPECT_FALSE(ReadExistingDocumentId(path.substr(0, path.size() - 7).append("cgr").c_str()).has_value());
}

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/containers/FixedContainers.h"
#include "catv5/catv5.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {

std::uint32_t Be32(const test::Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}
std::uint32_t Be16(const test::Bytes& b, std::size_t at) { return (std::uint32_t{b[at]} << 8) | b[at + 1]; }

struct Span {
  std::uint32_t offset, size;
  std::string name;
  std::uint32_t kind = 0;
  int position = 0;
};

// A name of 16-bit big-endian units, without its 0x0003 prefix and terminator.
std::string UnitName(const test::Bytes& file, std::size_t at, std::size_t bytes) {
  std::string name;
  for (std::size_t k = at; k + 1 < at + bytes; k += 2) {
    if (file[k + 1] > 3) name += static_cast<char>(file[k + 1]);
  }
  return name;
}

// Reads the table of contents back and returns the stretches of the entries
// that have bytes, in file order.
std::vector<Span> ReadStretches(const test::Bytes& file, std::uint32_t& tocOffset) {
  tocOffset = Be32(file, 8);
  const std::uint32_t tocLength = Be32(file, 12);
  EXPECT_EQ(std::size_t{tocOffset} + tocLength, file.size());
  std::size_t p = tocOffset + 15 + 8;
  const std::uint32_t entries = Be16(file, p);
  p += 4 + 8 + 29 + 8 + 90;
  std::vector<Span> spans;
  for (std::uint32_t i = 0; i < entries && p + 200 < file.size(); ++i) {
    const std::uint32_t kind = Be32(file, p);
    const std::uint32_t size = Be32(file, p + 4);
    p += 72;
    const std::uint32_t nameSize = Be32(file, p);
    const std::string name = UnitName(file, p + 4, nameSize);
    p += 4 + nameSize;
    const std::uint32_t tail = Be32(file, p);
    if (size != 0) spans.push_back({Be32(file, p + 4 + 78 + 4), size, name, kind, static_cast<int>(i)});
    p += 4 + tail;
  }
  EXPECT_EQ(std::string(file.end() - 8, file.end()), std::string("CB__END\0", 8));
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.offset < b.offset; });
  return spans;
}

}  // namespace

// Every stream of a written part stands where its table-of-contents entry says:
// the stretches follow one another from the first block to the table without a gap.
TEST(PartFileLayoutTest, StreamsTileTheFileForEveryRelease) {
  test::TempDir temp;
  test::TempDir out;
  CK7RSetTemporaryDir(temp.path().string().c_str());
  for (int release = 0; release <= 18; ++release) {
    std::string path = out.File("r" + std::to_string(release) + ".CATPart");
    ASSERT_TRUE(test::WriteEmptyPart(release, path)) << release;

    test::Bytes file = test::ReadBytes(path);
    ASSERT_GT(file.size(), 64u);
    std::uint32_t tocOffset = 0;
    std::vector<Span> spans = ReadStretches(file, tocOffset);
    // 40, and the camera start-up group's four where a part holds it.
    ASSERT_EQ(spans.size(), PartHoldsCameraStartup(release) ? 44u : 40u) << release;
    std::uint32_t at = 64;
    for (const Span& span : spans) {
      EXPECT_EQ(span.offset, at) << span.name << " at release " << release;
      at = span.offset + span.size;
    }
    EXPECT_EQ(at, tocOffset) << release;
    EXPECT_EQ(spans.front().name, "Format");

    // Every storage block lists streams of the table by their entry numbers.
    std::vector<const Span*> byPosition(64, nullptr);
    for (const Span& span : spans) byPosition[static_cast<std::size_t>(span.position)] = &span;
    int blocks = 0;
    for (const Span& span : spans) {
      if (span.kind != 1 || span.name == "CATIA1" || span.position == 0) continue;
      ++blocks;
      const std::size_t b = span.offset;
      EXPECT_EQ(Be32(file, b), span.size) << span.name;
      EXPECT_EQ(Be32(file, b + 4), static_cast<std::uint32_t>(span.position + 2)) << span.name;
      const std::uint32_t children = Be32(file, b + 8);
      std::size_t c = b + 12;
      for (std::uint32_t k = 0; k < children; ++k) {
        const std::uint32_t entry = Be32(file, c + 4);
        EXPECT_EQ(Be16(file, c + 8), 2u);
        const std::string child = UnitName(file, c + 14, Be32(file, c + 10));
        ASSERT_GE(entry, 2u);
        const Span* target = byPosition[entry - 2];
        ASSERT_NE(target, nullptr) << child << " in " << span.name;
        EXPECT_EQ(target->name, child) << span.name << " at release " << release;
        c += Be32(file, c);
      }
      EXPECT_EQ(c, b + span.size) << span.name;
    }
    EXPECT_EQ(blocks, PartHoldsCameraStartup(release) ? 9 : 8) << release;
  }
  CK7RSetTemporaryDir(nullptr);
  // No temporary file is left behind.
  EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

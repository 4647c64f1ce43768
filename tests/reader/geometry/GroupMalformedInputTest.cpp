// Truncated and bit-flipped copies of CATIA-saved parts and of our own file
// with points, an axis system, a cloud and a mesh: every group, point, axis
// system and cloud body the part makes answers its queries and traverses,
// never reading past its data (ASan/UBSan), and the groups made stay within
// the record table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/ReaderFuzzGroups.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Group.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes, std::size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
}

// The groups of the copy: each one's child count is its record's.
int CountGroups(const std::string& path) {
  CC5SetLastError(0);
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, nullptr, 0);
  const V5FileContext* c = part.GetFileContext();
  int groups = 0;
  for (int i = 0; c->Type500Records != nullptr && i < c->Type500Count; ++i) {
    std::unique_ptr<CC5Entity> made(CC5CreateGroupForRecord(c->Type500Records[i], &part));
    auto* g = dynamic_cast<CC5Group*>(made.get());
    if (g == nullptr) continue;
    ++groups;
    EXPECT_EQ(g->GetChildCount(), CgmGetRecord(c->Type500Records[i], c)->ChildCount);
  }
  CC5SetLastError(0);
  return groups;
}

void Mangle(const std::string& source, const std::string& scratch) {
  const std::vector<unsigned char> file = ReadAll(source);
  ASSERT_GT(file.size(), 1000u);
  EXPECT_GT(CountGroups(source), 0);
  catv5::fuzz::GroupsRound(source);
  for (int k = 1; k < 24; ++k) {
    const std::size_t cut = file.size() * k / 24 + 5;
    SCOPED_TRACE("cut at " + std::to_string(cut));
    WriteAll(scratch, file, cut);
    CountGroups(scratch);
    catv5::fuzz::GroupsRound(scratch);
  }
  for (int k = 1; k < 16; ++k) {
    const std::size_t at = file.size() * k / 16 + 3;
    SCOPED_TRACE("flip at " + std::to_string(at));
    std::vector<unsigned char> copy = file;
    copy[at] ^= 0x5A;
    WriteAll(scratch, copy, copy.size());
    CountGroups(scratch);
    catv5::fuzz::GroupsRound(scratch);
  }
}

}  // namespace

TEST(GroupMalformedInput, TruncatedAndFlippedSamples) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  Mangle(root + "/Roger_Armbaserotationcollar.CATPart", dir.File("mangled.CATPart"));
  Mangle(root + "/r28-cube/Cube.CATPart", dir.File("mangled.CATPart"));
}

TEST(GroupMalformedInput, TruncatedAndFlippedOwnFile) {
  test::TempDir dir;
  Mangle(std::string(CATV5_FUZZ_CORPUS_DIR) + "/groups-clouds-r10.bin", dir.File("mangled.CATPart"));
}

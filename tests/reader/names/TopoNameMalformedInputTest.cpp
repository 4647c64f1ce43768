// Truncated and bit-flipped copies of a CATIA-saved cube and of our writer's
// cube, cut and flipped inside the geometry and B-rep map streams and at a
// spread of byte offsets: name resolution, the round trip of every face and
// edge name, and the attribution of faces end under the sanitizers with an
// answer or an empty one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tests/reader/names/NameRoundTrip.h"
#include "tools/v5info/InfoTopologyIds.h"

namespace {

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes, std::size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
}

std::pair<std::size_t, std::size_t> StreamAt(const std::string& path, const std::vector<unsigned char>& file,
                                             const char* wanted) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  std::pair<std::size_t, std::size_t> found{0, 0};
  if (V5FileOpen(path.c_str(), &c, 1) == 0) {
    for (int k = 0; k < V5FileStreamCount(&c); ++k) {
      char name[kV5NameBufferSize] = {0};
      unsigned char* bytes = nullptr;
      const int n = V5FileReadStream(k, name, &bytes, &c);
      if (n > 32 && std::strcmp(name, wanted) == 0) {
        auto at = std::search(file.begin(), file.end(), bytes, bytes + 32);
        if (at != file.end()) found = {static_cast<std::size_t>(at - file.begin()), static_cast<std::size_t>(n)};
      }
      std::free(bytes);
    }
  }
  V5FileClose(&c);
  return found;
}

// The faces named back; every resolution ends.
int Resolve(const std::string& path) {
  CC5SetLastError(0);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  options.ReadGraphicProperties = 1;
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  if (type != 0 || part.GetFeatureContext() == nullptr) return 0;
  const names_test::RoundTrip rt = names_test::RunRoundTrip(&part);
  for (const catv5::tools::InfoCellIdRow& r : catv5::tools::InfoCollectCellIds(&part))
    EXPECT_TRUE(r.source >= 0 && r.source <= 11) << r.source;
  // The solids' persistent ids from the attribution pass.
  const V5FileContext* file = part.GetFileContext();
  part.GetFeatureContext()->AttributeBrepCells();
  for (int i = 0; i < file->RecordCount; ++i) {
    if (CgmGetRecordType(i, file) != kCgmTypeSolid) continue;
    CC5Object* id = nullptr;
    if (part.GetFeatureContext()->GetPersistentId(CgmGetRecordTag(i, file), &id)) delete id;
  }
  CC5SetLastError(0);
  return rt.facesBack;
}

void Mangle(const std::string& source, const std::string& scratch) {
  const std::vector<unsigned char> file = ReadAll(source);
  ASSERT_GT(file.size(), 1000u);
  EXPECT_GT(Resolve(source), 0);
  std::vector<std::size_t> cuts;
  for (int k = 1; k < 10; ++k) cuts.push_back(file.size() * k / 10);
  std::vector<std::size_t> flips;
  for (int k = 1; k < 5; ++k) flips.push_back(file.size() * k / 5 + 1);
  for (const char* name : {"CGMGeom", "CATMFBRP"}) {
    const auto [start, size] = StreamAt(source, file, name);
    EXPECT_GT(size, 0u) << name;
    for (int k = 0; k < 5 && size > 0; ++k) cuts.push_back(start + size * k / 5 + 3);
    for (int k = 0; k < 6 && size > 0; ++k) flips.push_back(start + size * k / 6 + 5);
  }
  for (std::size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    WriteAll(scratch, file, cut);
    Resolve(scratch);
  }
  for (std::size_t at : flips) {
    SCOPED_TRACE("flip at " + std::to_string(at));
    std::vector<unsigned char> copy = file;
    copy[at] ^= 0x5A;
    WriteAll(scratch, copy, copy.size());
    Resolve(scratch);
  }
}

TEST(TopoNameMalformedInput, TruncatedAndFlippedCubes) {
  test::TempDir dir;
  Mangle(std::string(CATV5_FUZZ_CORPUS_DIR) + "/7d090c1477b7856a41cf7c2dc588843f5c30e7ec", dir.File("mangled.CATPart"));
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Mangle(root + "/r28-cube/Cube.CATPart", dir.File("mangled.CATPart"));
}

}  // namespace

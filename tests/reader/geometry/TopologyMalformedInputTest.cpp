// Truncated and bit-flipped copies of CATIA-saved parts, cut and flipped
// inside the geometry and B-rep map streams and at a spread of byte offsets:
// the topology walk of every solid ends (under the sanitizers, without a
// read past any buffer), each face answering colour results 0 or 1, found 0
// or 1; the whole file's walk reaches faces.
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
#include "fuzz/ReaderFuzzTopology.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tools/v5info/InfoTopology.h"

namespace {

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes, std::size_t n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
}

// Where the named stream's bytes start in the file and how many there are;
// {0, 0} when they are not stored contiguously.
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

// The faces the walk reaches; every colour answer within its codes.
int Walk(const std::string& path) {
  CC5SetLastError(0);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  options.ReadGraphicProperties = 1;
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  int faces = 0;
  for (const catv5::tools::InfoSolidRow& solid : catv5::tools::InfoCollectTopology(&part)) {
    for (const catv5::tools::InfoBodyRow& body : solid.bodies) {
      faces += body.faces;
      for (const catv5::tools::InfoFaceRow& f : body.faceRows) {
        EXPECT_TRUE(f.colorResult == 0 || f.colorResult == 1) << f.colorResult;
        EXPECT_TRUE(f.found == 0 || f.found == 1) << f.found;
      }
    }
  }
  CC5SetLastError(0);
  catv5::fuzz::TopologyRound(path);
  return faces;
}

void Mangle(const std::string& source, const std::string& scratch) {
  const std::vector<unsigned char> file = ReadAll(source);
  ASSERT_GT(file.size(), 1000u);
  EXPECT_GT(Walk(source), 0);
  std::vector<std::size_t> cuts;
  for (int k = 1; k < 12; ++k) cuts.push_back(file.size() * k / 12);
  std::vector<std::size_t> flips;
  for (int k = 1; k < 6; ++k) flips.push_back(file.size() * k / 6 + 1);
  for (const char* name : {"CGMGeom", "CATMFBRP"}) {
    const auto [start, size] = StreamAt(source, file, name);
    EXPECT_GT(size, 0u) << name;
    for (int k = 0; k < 6 && size > 0; ++k) cuts.push_back(start + size * k / 6 + 3);
    for (int k = 0; k < 8 && size > 0; ++k) flips.push_back(start + size * k / 8 + 5);
  }
  for (std::size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    WriteAll(scratch, file, cut);
    Walk(scratch);
  }
  for (std::size_t at : flips) {
    SCOPED_TRACE("flip at " + std::to_string(at));
    std::vector<unsigned char> copy = file;
    copy[at] ^= 0x5A;
    WriteAll(scratch, copy, copy.size());
    Walk(scratch);
  }
}

TEST(TopologyMalformedInput, TruncatedAndFlippedSamples) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  Mangle(root + "/Roger_frontwheelshaftcoupling.CATPart", dir.File("mangled.CATPart"));
  Mangle(root + "/r28-cube/Cube.CATPart", dir.File("mangled.CATPart"));
}

}  // namespace

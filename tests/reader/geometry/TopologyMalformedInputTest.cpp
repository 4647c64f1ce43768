// Truncated and bit-flipped copies of CATIA-saved parts, cut and flipped
// inside the geometry and B-rep map streams and at a spread of byte offsets:
// the topology walk of every solid ends (under the sanitizers, without a
// read past any buffer), each face answering colour results 0 or 1, found 0
// or 1; the whole file's walk reaches faces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "fuzz/ReaderFuzzTopology.h"
#include "reader/documents/C5PartInside.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tests/reader/file/MangledCopies.h"
#include "tools/v5info/InfoTopology.h"

namespace {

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
  test::ReadMangledCopies(source, scratch, {12, 6, 6, 8}, {"CGMGeom", "CATMFBRP"}, Walk);
}

TEST(TopologyMalformedInput, TruncatedAndFlippedSamples) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  Mangle(root + "/Roger_frontwheelshaftcoupling.CATPart", dir.File("mangled.CATPart"));
  Mangle(root + "/r28-cube/Cube.CATPart", dir.File("mangled.CATPart"));
}

}  // namespace

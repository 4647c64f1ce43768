// Truncated and bit-flipped copies of a CATIA-saved cube and of our writer's
// cube, cut and flipped inside the geometry and B-rep map streams and at a
// spread of byte offsets: name resolution, the round trip of every face and
// edge name, and the attribution of faces end under the sanitizers with an
// answer or an empty one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"
#include "tests/reader/file/MangledCopies.h"
#include "tests/reader/names/NameRoundTrip.h"
#include "tools/v5info/InfoTopologyIds.h"

namespace {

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
  test::ReadMangledCopies(source, scratch, {10, 5, 5, 6}, {"CGMGeom", "CATMFBRP"}, Resolve);
}

TEST(TopoNameMalformedInput, TruncatedAndFlippedCubes) {
  test::TempDir dir;
  Mangle(std::string(CATV5_FUZZ_CORPUS_DIR) + "/7d090c1477b7856a41cf7c2dc588843f5c30e7ec", dir.File("mangled.CATPart"));
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Mangle(root + "/r28-cube/Cube.CATPart", dir.File("mangled.CATPart"));
}

}  // namespace

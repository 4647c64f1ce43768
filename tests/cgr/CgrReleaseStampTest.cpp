// The release stamp of the CGR stores, by release index, against the stores
// that CATIA V5R20 and V5-6R2018 saved inside their parts (stream CATCGRCont):
// every stamp stream there holds 01 and 1101910, whatever the release.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "SamplesDir.h"
#include "TestSupport.h"
#include "cgr/CgrContainers.h"

namespace {

// The stamps of the form 1101000 to 1103000 a file holds after a 01 byte.
std::set<std::uint32_t> StampsAfterOne(const test::Bytes& file) {
  std::set<std::uint32_t> stamps;
  for (std::size_t i = 0; i + 5 <= file.size(); ++i) {
    if (file[i] != 0x01) continue;
    const std::uint32_t v = file[i + 1] | file[i + 2] << 8 | file[i + 3] << 16 | std::uint32_t{file[i + 4]} << 24;
    if (v >= 1101000 && v <= 1103000) stamps.insert(v);
  }
  return stamps;
}

TEST(CgrReleaseStamp, ByReleaseIndex) {
  const std::uint32_t early[9] = {1101050, 1101110, 1101240, 1101340, 1101430,
                                  1101510, 1101610, 1101730, 1101860};
  for (int r = 0; r <= 18; ++r) {
    EXPECT_EQ(CgrReleaseStamp(r), r <= 8 ? early[r] : 1101910u) << r;
    // The stamp stream: 01, the stamp, the word.
    std::string hex = CgrStampStreamHex(r, 0);
    EXPECT_EQ(hex.substr(0, 2), "01") << r;
  }
  EXPECT_EQ(CgrReleaseStamp(-1), 0u);
  EXPECT_EQ(CgrReleaseStamp(19), 0u);
}

TEST(CgrReleaseStamp, AsTheSavedPartsHoldIt) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  const struct {
    const char* file;
    int release;
  } samples[] = {{"Roger_Armbaserotationcollar.CATPart", 10}, {"r28-cube/Cube.CATPart", 18}};
  for (const auto& s : samples) {
    SCOPED_TRACE(s.file);
    const std::set<std::uint32_t> stamps = StampsAfterOne(test::ReadBytes(dir + "/" + s.file));
    EXPECT_EQ(stamps, std::set<std::uint32_t>{CgrReleaseStamp(s.release)});
  }
}

}  // namespace

// The camera start-up group of a written cube part, read from the file through
// its table of contents: present at the release indexes where most saved parts
// hold it, its four entries (storage, data stream, storage property, property
// sets) of kinds 1, 2, 2, 2 as in the saved files, its storage property, property
// sets and storage block equal to the saved files' but for the per-file fields
// (the identifier, the storage's name, the head of the release).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "SamplesDir.h"
#include "TestSupport.h"
#include "core/containers/FixedContainers.h"
#include "core/containers/ProductContainers.h"
#include "core/containers/StorageStreams.h"
#include "core/output/HexText.h"
#include "product/CameraStartupGroupReader.h"

namespace {

using namespace test::startup;

struct SavedPart {
  int release;
  const char* path;
};
// The saved parts of the sample folder that hold the group.
constexpr SavedPart kSavedWithGroup[] = {{10, "Roger_Armbaserotationcollar.CATPart"}, {18, "r28-cube/Cube.CATPart"}};

class PartCameraStartupGroup : public ::testing::TestWithParam<int> {
protected:
  test::TempDir out;
};

}  // namespace

TEST_P(PartCameraStartupGroup, WrittenWhereSavedPartsHoldIt) {
  const int r = GetParam();
  const std::string path = out.File("cube.CATPart");
  ASSERT_EQ(RunDemo("cube", path, r), 0) << test::ReadText(path + ".log");
  const Group ours = FindGroup(test::ReadBytes(path));
  // Saved parts: 32 of 34 at 9, 58 of 73 at 10, 171 of 282 at 11, none of 3 at
  // 15, 263 of 265 at 16, 6 of 7 at 18.
  const bool expected = r == 9 || r == 10 || r == 11 || r == 16 || r == 18;
  if (r == 9 || r == 10 || r == 11 || r == 15 || r == 16 || r == 18) {
    EXPECT_EQ(PartHoldsCameraStartup(r), expected) << r;
  }
  ASSERT_EQ(ours.found, PartHoldsCameraStartup(r)) << r;
  if (!ours.found) return;
  EXPECT_EQ(ours.kinds, (std::vector<std::uint32_t>{1, 2, 2, 2})) << r;
  EXPECT_EQ(ours.names, (std::vector<std::string>{"7274ec3a_504_4a4072ae_346", "Cont_7274ec3a_504_4a4072ae_346",
                                                  "CATStorageProperty", "CATPropertySets"}))
      << r;
  EXPECT_EQ(ours.stream, FromHex(CameraStartupStream(r, false))) << r;
  EXPECT_EQ(ours.storageProperty.size(), 270u) << r;
  // The storage property's first byte: 4E in every V5R19 file, 4D from V5-6R2015 on.
  if (r == 9) {
    EXPECT_EQ(ours.storageProperty[0], 0x4E);
  }
  if (r >= 15) {
    EXPECT_EQ(ours.storageProperty[0], 0x4D);
  }
  // Its identifier is the storage's own.
  EXPECT_EQ(Bytes(ours.storageProperty.end() - 27, ours.storageProperty.end() - 11),
            FromHex("7274EC3A000005044A4072AE00000346"));
  // The property sets hold the 12 entry bytes every saved group holds.
  ASSERT_EQ(ours.propertySets.size(), 70u) << r;
  EXPECT_EQ(Bytes(ours.propertySets.end() - 12, ours.propertySets.end()), FromHex("BC220C081713417663676303")) << r;
  // The storage block lists its three children after its own number.
  EXPECT_EQ(ours.storage, FromHex(StorageBlock(static_cast<int>(ours.own), {{static_cast<int>(ours.own) + 3, "CATPropertySets"},
                                                                            {static_cast<int>(ours.own) + 2, "CATStorageProperty"},
                                                                            {static_cast<int>(ours.own) + 1, "Cont_7274ec3a_504_4a4072ae_346"}})))
      << r;
}

// Against the saved parts: the kinds, the property sets byte for byte, the
// storage property outside its head and identifier (at every release the
// group is written: the saved files differ there only in byte 0), the storage
// block as the saved one is built with the saved storage's name and numbers.
class PartCameraStartupGroupSaved : public PartCameraStartupGroup {};

TEST_P(PartCameraStartupGroupSaved, EqualsTheSavedPartsOutsideThePerFileFields) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const int r = GetParam();
  const std::string path = out.File("cube.CATPart");
  ASSERT_EQ(RunDemo("cube", path, r), 0) << test::ReadText(path + ".log");
  const Group ours = FindGroup(test::ReadBytes(path));
  ASSERT_TRUE(ours.found) << r;
  for (const SavedPart& saved : kSavedWithGroup) {
    const Group real = FindGroup(test::ReadBytes(root + "/" + saved.path));
    ASSERT_TRUE(real.found) << saved.path;
    EXPECT_EQ(ours.kinds, real.kinds) << saved.path << " at " << r;
    EXPECT_EQ(ours.names.back(), real.names.back());
    EXPECT_EQ(ours.propertySets, real.propertySets) << saved.path << " at " << r;
    EXPECT_EQ(StoragePropertyCore(ours.storageProperty), StoragePropertyCore(real.storageProperty))
        << saved.path << " at " << r;
    if (saved.release == r) {
      // The same release: the head too, byte 0 included.
      EXPECT_EQ(Bytes(ours.storageProperty.begin(), ours.storageProperty.begin() + 42),
                Bytes(real.storageProperty.begin(), real.storageProperty.begin() + 42))
          << saved.path;
    }
    const int own = static_cast<int>(real.own);
    EXPECT_EQ(real.storage, FromHex(StorageBlock(own, {{own + 3, "CATPropertySets"},
                                                       {own + 2, "CATStorageProperty"},
                                                       {own + 1, "Cont_" + real.storageName}})))
        << saved.path;
  }
}

INSTANTIATE_TEST_SUITE_P(Releases, PartCameraStartupGroup, ::testing::Range(0, 19));

// The releases whose parts hold the group.
static std::vector<int> ReleasesWithTheGroup() {
  std::vector<int> releases;
  for (int r = 0; r <= 18; ++r)
    if (PartHoldsCameraStartup(r)) releases.push_back(r);
  return releases;
}
INSTANTIATE_TEST_SUITE_P(Releases, PartCameraStartupGroupSaved, ::testing::ValuesIn(ReleasesWithTheGroup()));

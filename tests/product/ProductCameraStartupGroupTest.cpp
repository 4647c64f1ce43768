// The camera start-up group of the written demo product, read from the file
// through its table of contents: present from release index 9 on, as in every
// saved product of those releases, its four entries of kinds 1, 2, 2, 2, the
// product's form of the spec stream, its property sets equal to the saved
// product's byte for byte and its storage property outside the per-file fields.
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

constexpr const char* kSavedProduct = "r28-cube-assembly/Cube_Assembly.CATProduct";  // V5-6R2018

class ProductCameraStartupGroup : public ::testing::TestWithParam<int> {
protected:
  test::TempDir out;
};

}  // namespace

TEST_P(ProductCameraStartupGroup, WrittenFromReleaseIndexNine) {
  const int r = GetParam();
  const std::string path = out.File("product.CATProduct");
  ASSERT_EQ(RunDemo("product", path, r), 0) << test::ReadText(path + ".log");
  const Group ours = FindGroup(test::ReadBytes(path));
  EXPECT_EQ(ProductHoldsCameraStartup(r), r >= 9) << r;
  ASSERT_EQ(ours.found, r >= 9) << r;
  if (!ours.found) return;
  EXPECT_EQ(ours.kinds, (std::vector<std::uint32_t>{1, 2, 2, 2})) << r;
  EXPECT_EQ(ours.names, (std::vector<std::string>{"7274ec3a_504_4a4072ae_346", "Cont_7274ec3a_504_4a4072ae_346",
                                                  "CATStorageProperty", "CATPropertySets"}))
      << r;
  EXPECT_EQ(ours.stream, FromHex(CameraStartupStream(r, true))) << r;
  ASSERT_EQ(ours.storageProperty.size(), 270u) << r;
  EXPECT_EQ(Bytes(ours.storageProperty.end() - 27, ours.storageProperty.end() - 11),
            FromHex("7274EC3A000005044A4072AE00000346"));
  ASSERT_EQ(ours.propertySets.size(), 70u) << r;
  EXPECT_EQ(Bytes(ours.propertySets.end() - 12, ours.propertySets.end()), FromHex("BC220C081713417663676303")) << r;
  const int own = static_cast<int>(ours.own);
  EXPECT_EQ(ours.storage, FromHex(StorageBlock(own, {{own + 3, "CATPropertySets"},
                                                     {own + 2, "CATStorageProperty"},
                                                     {own + 1, "Cont_7274ec3a_504_4a4072ae_346"}})))
      << r;
}

// Against the saved V5-6R2018 product: the kinds, the property sets byte for
// byte, the storage property outside its head and identifier (and with its head
// at the same release), the saved storage block as built from its own name and
// numbers.
TEST_P(ProductCameraStartupGroup, EqualsTheSavedProductOutsideThePerFileFields) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const int r = GetParam();
  if (!ProductHoldsCameraStartup(r)) GTEST_SKIP() << "no group at " << r;
  const std::string path = out.File("product.CATProduct");
  ASSERT_EQ(RunDemo("product", path, r), 0) << test::ReadText(path + ".log");
  const Group ours = FindGroup(test::ReadBytes(path));
  ASSERT_TRUE(ours.found) << r;
  const Group real = FindGroup(test::ReadBytes(root + "/" + kSavedProduct));
  ASSERT_TRUE(real.found);
  EXPECT_EQ(ours.kinds, real.kinds) << r;
  EXPECT_EQ(ours.names.back(), real.names.back());
  EXPECT_EQ(ours.propertySets, real.propertySets) << r;
  EXPECT_EQ(StoragePropertyCore(ours.storageProperty), StoragePropertyCore(real.storageProperty)) << r;
  if (r == 18) {
    EXPECT_EQ(Bytes(ours.storageProperty.begin(), ours.storageProperty.begin() + 42),
              Bytes(real.storageProperty.begin(), real.storageProperty.begin() + 42));
  }
  const int own = static_cast<int>(real.own);
  EXPECT_EQ(real.storage, FromHex(StorageBlock(own, {{own + 3, "CATPropertySets"},
                                                     {own + 2, "CATStorageProperty"},
                                                     {own + 1, "Cont_" + real.storageName}})));
}

// The scenes companion holds the group at every release, as before.
TEST_P(ProductCameraStartupGroup, TheScenesCompanionHoldsItAtEveryRelease) {
  const int r = GetParam();
  const std::string path = out.File("product.CATProduct");
  ASSERT_EQ(RunDemo("product", path, r), 0) << test::ReadText(path + ".log");
  const Group ours = FindGroup(test::ReadBytes(out.File("product_scenes.CATProduct")));
  ASSERT_TRUE(ours.found) << r;
  EXPECT_EQ(ours.kinds, (std::vector<std::uint32_t>{1, 2, 2, 2})) << r;
}

INSTANTIATE_TEST_SUITE_P(Releases, ProductCameraStartupGroup, ::testing::Range(0, 19));

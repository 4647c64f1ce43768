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
#include "product/ProductFileTocReader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

int RunDemo(const std::string& command, const std::string& path, int release) {
  const std::string line = std::string("\"") + CATV5_V5DEMO + "\" " + command + " --release " + std::to_string(release) +
                           " \"" + path + "\" > \"" + path + ".log\" 2>&1";
  return std::system(line.c_str());
}

Bytes FromHex(const std::string& hex) {
  Bytes out(hex.size() / 2);
  HexToBytes(hex, out.data(), out.size());
  return out;
}

// The group as a file holds it: the entries from its storage to its property
// sets, and their bytes.
struct Group {
  bool found = false;
  std::string storageName;
  std::uint32_t own = 0;
  std::vector<std::uint32_t> kinds;
  std::vector<std::string> names;
  Bytes storage, stream, storageProperty, propertySets;
};

Group FindGroup(const Bytes& file) {
  Group g;
  if (file.size() < 16) return g;
  const std::uint32_t tableAt = (std::uint32_t{file[8]} << 24) | (std::uint32_t{file[9]} << 16) |
                                (std::uint32_t{file[10]} << 8) | file[11];
  const test::TocFields toc = test::ReadToc(file, tableAt);
  if (!toc.ok) return g;
  auto bytesOf = [&file](const test::TocEntryFields& e) {
    const std::size_t at = e.blockWords[1];
    if (!e.block || at + e.size > file.size()) return Bytes{};
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + e.size));
  };
  const std::string marker = "CameraStartupContainer";
  for (std::size_t i = 2; i + 1 < toc.entries.size(); ++i) {
    if (toc.entries[i].name != "CATStorageProperty") continue;
    const Bytes property = bytesOf(toc.entries[i]);
    if (std::search(property.begin(), property.end(), marker.begin(), marker.end()) == property.end()) continue;
    const test::TocEntryFields& storage = toc.entries[i - 2];
    g.found = true;
    g.storageName = storage.name;
    g.own = storage.number;
    for (std::size_t k = i - 2; k <= i + 1; ++k) {
      g.kinds.push_back(toc.entries[k].kind);
      g.names.push_back(toc.entries[k].name);
    }
    g.storage = bytesOf(storage);
    g.stream = bytesOf(toc.entries[i - 1]);
    g.storageProperty = property;
    g.propertySets = bytesOf(toc.entries[i + 1]);
    break;
  }
  return g;
}

// The storage property with its identifier (the 16 bytes after 3B 10) and its
// 42-byte head left out: what every saved file of every release shares.
Bytes StoragePropertyCore(const Bytes& p) {
  if (p.size() < 42 + 27) return {};
  Bytes out(p.begin() + 42, p.end() - 27);
  out.insert(out.end(), p.end() - 11, p.end());
  return out;
}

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

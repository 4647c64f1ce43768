#include "core/containers/ProductContainers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "core/output/HexText.h"
#include "tests/core/containers/ContainerTestSupport.h"

using namespace container_test;

namespace {

Bytes ToBytes(std::string_view hex) {
  Bytes out(hex.size() / 2);
  HexToBytes(hex, out.data(), out.size());
  return out;
}

// Own number and children's numbers of a storage block.
std::vector<std::uint32_t> BlockNumbers(std::string_view hex) {
  Bytes b = ToBytes(hex);
  std::vector<std::uint32_t> numbers = {ReadBE32(b, 4)};
  std::size_t at = 12;
  for (std::uint32_t i = 0; i < ReadBE32(b, 8); ++i) {
    numbers.push_back(ReadBE32(b, at + 4));
    at += ReadBE32(b, at);
  }
  return numbers;
}

}  // namespace

class ProductContainersTest : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    doc_.m_documentKind = kDocumentKindProduct;
  }
};

TEST_F(ProductContainersTest, BlockSizesAndPlaces) {
  struct Case {
    CProductContainer* container;
    int number;
    std::size_t storage, sets, block, spec, buffer;
  };
  CProductCameraCont camera;
  CProductCamStUp startup;
  CProductWorkScene scene;
  CProductWorkSceneProd sceneProd;
  CTTRSCont ttrs;
  EXPECT_EQ(camera.BuildContent(doc_), 0);
  EXPECT_EQ(startup.BuildContent(doc_), 0);
  EXPECT_EQ(scene.BuildContent(doc_), 0);
  EXPECT_EQ(sceneProd.BuildContent(doc_), 0);
  EXPECT_EQ(ttrs.BuildContent(doc_), 0);
  // The camera and camera start-up containers' property sets hold the 12-byte entry of the saved files.
  const Case cases[] = {{&camera, 10, 310, 70, 192, 0, 1147},
                        {&startup, 12, 270, 70, 190, 698, 2580},
                        {&scene, 13, 313, 0, 142, 0, 912},
                        {&sceneProd, 14, 321, 70, 190, 0, 1165},
                        {&ttrs, 16, 248, 74, 192, 0, 1034}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.container->Block(ProductBlock::StorageProperty).size(), 2 * c.storage) << c.number;
    EXPECT_EQ(c.container->Block(ProductBlock::PropertySets).size(), 2 * c.sets) << c.number;
    EXPECT_EQ(c.container->Block(ProductBlock::StorageBlock).size(), 2 * c.block) << c.number;
    EXPECT_EQ(c.container->Block(ProductBlock::SpecStream).size(), 2 * c.spec) << c.number;
    EXPECT_EQ(c.container->Buffer().size(), c.buffer) << c.number;
    EXPECT_EQ(doc_.FindContainer(ContainerRegistry::Feature, c.number), c.container) << c.number;
  }
  // Fixed places: the camera container's storage block at 762, the work scene's block first.
  EXPECT_EQ(camera.Buffer().substr(762, 384), std::string(camera.Block(ProductBlock::StorageBlock)));
  EXPECT_EQ(scene.Buffer().substr(0, 284), std::string(scene.Block(ProductBlock::StorageBlock)));
  EXPECT_EQ(scene.Buffer().substr(285, 626), std::string(scene.Block(ProductBlock::StorageProperty)));
  EXPECT_EQ(startup.Buffer().substr(1183, 12), "4F534D58A182");
  EXPECT_EQ(ttrs.Block(ProductBlock::StorageProperty).substr(0, 4), "4D11");
  EXPECT_EQ(camera.Block(ProductBlock::StorageProperty).substr(0, 4), "4E11");
  EXPECT_EQ(BlockNumbers(camera.Block(ProductBlock::StorageBlock)), (std::vector<std::uint32_t>{11, 14, 13, 12}));
  // Octet form: the identifier bytes each after 3B 01.
  Bytes storage = ToBytes(camera.Block(ProductBlock::StorageProperty));
  EXPECT_EQ(Slice(storage, storage.size() - 60, 6), test::B({0x3B, 0x01, 0x22, 0x3B, 0x01, 0x58}));
}

TEST_F(ProductContainersTest, OwnNumbersWithCamerasAndMaterials) {
  doc_.m_hasCameras = doc_.m_hasMaterials = 1;
  CProductCamStUp startup;
  CProductWorkScene scene;
  CProductWorkSceneProd sceneProd;
  CTTRSCont ttrs;
  startup.BuildContent(doc_);
  scene.BuildContent(doc_);
  sceneProd.BuildContent(doc_);
  ttrs.BuildContent(doc_);
  EXPECT_EQ(BlockNumbers(startup.Block(ProductBlock::StorageBlock)), (std::vector<std::uint32_t>{19, 22, 21, 20}));
  EXPECT_EQ(BlockNumbers(scene.Block(ProductBlock::StorageBlock)), (std::vector<std::uint32_t>{23, 25, 24}));
  EXPECT_EQ(BlockNumbers(sceneProd.Block(ProductBlock::StorageBlock)), (std::vector<std::uint32_t>{26, 29, 28, 27}));
  EXPECT_EQ(BlockNumbers(ttrs.Block(ProductBlock::StorageBlock)), (std::vector<std::uint32_t>{19, 22, 21, 20}));
}

TEST_F(ProductContainersTest, TTRSOwnNumberWithScenes) {
  doc_.m_hasScenes = 1;
  for (auto [release, own] : {std::pair{2, 22u}, std::pair{3, 19u}}) {
    doc_.m_releaseIndex = release;
    CTTRSCont ttrs;
    ttrs.BuildContent(doc_);
    EXPECT_EQ(BlockNumbers(ttrs.Block(ProductBlock::StorageBlock))[0], own) << release;
  }
}

TEST_F(ProductContainersTest, TTRSOfAPartIsNotBuilt) {
  doc_.m_documentKind = kDocumentKindPart;
  CTTRSCont ttrs;
  EXPECT_EQ(ttrs.BuildContent(doc_), -1);
  EXPECT_TRUE(ttrs.Buffer().empty());
  EXPECT_EQ(doc_.FindContainer(ContainerRegistry::Feature, 16), nullptr);
}

// The camera start-up stream is the one the saved V5R20 part holds (stream
// Cont_0_1d80_5aaa7fd0_1b28 of Roger_Armbaserotationcollar.CATPart, 698 bytes)
// but for the catalog manager's identifier (our container's, its last word 2
// higher, as the sample's is its own container's: 0_1d80_5aaa7fd0_1b28 and
// ...1B2A) and the objects' four stamps (our container's time 4A4072AE where
// the sample holds 5AAA7FD0 three times and its later save time once).
TEST(CameraStartupStreamTest, SavedStreamWithOurIdentifierAndStamps) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const Bytes saved =
      spec_test::ReadNamedStream(root + "/Roger_Armbaserotationcollar.CATPart", "CameraStartupContainer");
  ASSERT_EQ(saved.size(), 698u);
  struct Field {
    std::size_t at;
    const char* hex;
  };
  const Field fields[] = {{164, "7274EC3A000005044A4072AE00000348"}, {186, "AE72404A"}, {191, "AE72404A"},
                          {251, "AE72404A"}, {256, "AE72404A"}};
  for (int r = 0; r <= 18; ++r) {
    Bytes expected = saved;
    for (const Field& f : fields) {
      const Bytes b = ToBytes(f.hex);
      std::copy(b.begin(), b.end(), expected.begin() + static_cast<std::ptrdiff_t>(f.at));
    }
    EXPECT_EQ(ToBytes(CameraStartupStream(r)), expected) << r;
  }
  // The fields replaced are the sample's identifier and stamps.
  EXPECT_EQ(Slice(saved, 164, 16), ToBytes("0000000000001D805AAA7FD000001B2A"));
  EXPECT_EQ(Slice(saved, 186, 4), ToBytes("D07FAA5A"));
  EXPECT_EQ(Slice(saved, 251, 4), ToBytes("2705815B"));
}

// Our reader parses the stream at every release index into the catalog
// manager and the camera "* Document Default Camera".
TEST(CameraStartupStreamTest, ParsesIntoCatalogManagerAndDefaultCamera) {
  for (int r = 0; r <= 18; ++r) {
    spec_test::ParsedBlock parsed(ToBytes(CameraStartupStream(r)), kCC5StartupCameraContainer);
    ASSERT_EQ(parsed.result, 1) << r << " " << parsed.message;
    ASSERT_EQ(CC5SpecBlock::GetObjectCount(&parsed.block), 2) << r;
    EXPECT_STREQ(CC5SpecObject::GetName(CC5SpecBlock::GetObject(&parsed.block, 0)), "catalogManager") << r;
    EXPECT_STREQ(CC5SpecObject::GetName(CC5SpecBlock::GetObject(&parsed.block, 1)), "* Document Default Camera") << r;
  }
}

// The group's storage property takes the raw form the saved files hold (270
// bytes, the container's identifier after 3B 10): the sample's but for that
// identifier.
TEST_F(ProductContainersTest, CameraStartupStoragePropertyOfTheSavedFiles) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  // The stream after the container's data stream is its CATStorageProperty.
  Bytes saved;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  ASSERT_EQ(V5FileOpen((root + "/Roger_Armbaserotationcollar.CATPart").c_str(), &c, 1), 0);
  bool next = false;
  for (int i = 0; i < V5FileStreamCount(&c) && saved.empty(); ++i) {
    char name[kV5NameBufferSize] = {};
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(i, name, &data, &c);
    if (next && n > 0 && data != nullptr) saved.assign(data, data + n);
    next = std::string(name) == "CameraStartupContainer";
    std::free(data);
  }
  V5FileClose(&c);
  ASSERT_EQ(saved.size(), 270u);
  CProductCamStUp startup;
  ASSERT_EQ(startup.BuildContent(doc_), 0);
  Bytes expected = saved;
  const Bytes id = ToBytes("7274EC3A000005044A4072AE00000346");
  std::copy(id.begin(), id.end(), expected.end() - 27);
  EXPECT_EQ(ToBytes(startup.Block(ProductBlock::StorageProperty)), expected);
}

#include "core/containers/PartContainers.h"
#include "tests/part/features/SetupFixture.h"

namespace {

class ContainerWriteOutsTest : public setup_test::SetupTest {
protected:
  std::unique_ptr<CCatV5Part> Part(int release) {
    auto part = NewPart(release, 2);
    part->GenerateDocumentIds();
    return part;
  }
  static long Written(CCatV5Part& part) {
    std::fflush(part.m_output);
    return std::ftell(part.m_output);
  }
};

}  // namespace

TEST_F(ContainerWriteOutsTest, PartSpecContainerSizes) {
  struct Case {
    int release, s, size;
  };
  // The 246-byte storage property as V5R19 and later save it
  // (structure-real-vs-ours.md, "CATPart, release index 9"), the property sets
  // (50 bytes of head, 8 per entry and the entries' bytes) and the storage block
  // (190 bytes, 266 with the selection-set child). From V5-6R2015 the part spec
  // block holds 24, 25 and 27 entries instead of 20: each further entry adds its
  // 8-byte head and 10 bytes.
  const int sets6 = 50 + 12 * 8 + 137, sets7 = 50 + 17 * 8 + 187, sets8 = 50 + 18 * 8 + 197;
  const int sets9 = sets8;
  const Case cases[] = {{0, 0, 246 + sets6 + 190}, {6, 0, 246 + sets6 + 190}, {7, 0, 246 + sets7 + 190},
                        {7, 1, 246 + sets7 + 266}, {8, 0, 246 + sets8 + 190}, {9, 1, 246 + sets9 + 266},
                        {10, 0, 863}, {10, 1, 939}, {14, 0, 863}, {15, 0, 863 + 4 * 18},
                        {16, 0, 863 + 5 * 18}, {17, 0, 863}, {18, 0, 863 + 7 * 18}};
  for (const Case& c : cases) {
    auto part = Part(c.release);
    part->m_selectionSetContainerFlag = static_cast<std::uint8_t>(c.s);
    part->StreamSize(CCatV5Part::kPartSpecStreamSize) = 1000;
    const std::uint32_t before = part->m_runningLength;
    EXPECT_EQ(part->WritePartContainer(), c.size) << c.release;
    EXPECT_EQ(Written(*part), c.size) << c.release;
    EXPECT_EQ(part->m_runningLength - before, static_cast<std::uint32_t>(1000 + c.size)) << c.release;
  }
}

TEST_F(ContainerWriteOutsTest, PartSpecContainerWithoutIdentifiersIsRefused) {
  auto part = NewPart(7, 2);
  EXPECT_EQ(part->WritePartContainer(), -1);
  EXPECT_EQ(Written(*part), 0);
  EXPECT_EQ(part->m_runningLength, 0u);
}

TEST_F(ContainerWriteOutsTest, SeeBodyAndBRepModeGoOutWithTheirPreparedData) {
  // V5R19 saves the two see-body entries of the later releases: 17 bytes and an
  // 8-byte head more than at V5R18. The storage properties take the 254 and
  // 266 bytes V5R19 saves (structure-real-vs-ours.md, "CATPart, release index
  // 9") below release index 10 too.
  for (auto [release, seeBody, bRepMode] :
       {std::tuple{8, 552 - 25, 408}, std::tuple{9, 552, 408}, std::tuple{10, 552, 408}}) {
    auto part = Part(release);
    part->m_streamBuffer.assign(40, 0xAB);
    EXPECT_EQ(part->WriteSeeBodyContainer(), 40 + seeBody) << release;
    EXPECT_EQ(part->StreamSize(CCatV5Part::kSeeBodyTotal), 40 + seeBody);
    EXPECT_TRUE(part->m_streamBuffer.empty());
    part->m_streamBuffer.assign(25, 0xCD);
    EXPECT_EQ(part->WriteBRepModeContainer(), 25 + bRepMode) << release;
    EXPECT_EQ(part->StreamSize(CCatV5Part::kBRepModeTotal), 25 + bRepMode);
    EXPECT_EQ(part->m_runningLength, static_cast<std::uint32_t>(65 + seeBody + bRepMode));
    EXPECT_EQ(Written(*part), 65 + seeBody + bRepMode);
  }
}

TEST_F(ContainerWriteOutsTest, StandardContainerBlocks) {
  // The 59-byte current-layer record, the 246-byte storage property V5R19 saves
  // (structure-real-vs-ours.md, "CATPart, release index 9") and the storage block.
  for (auto [release, size] : {std::pair{9, 447}, std::pair{10, 447}}) {
    auto part = Part(release);
    part->StreamSize(CCatV5Part::kStandardTotal) = 603;
    EXPECT_EQ(part->WriteStdContainer(), size);
    EXPECT_EQ(part->m_swap, 0);
    EXPECT_EQ(part->StreamSize(CCatV5Part::kStandardTotal), 603 + size);
    EXPECT_EQ(part->m_runningLength, static_cast<std::uint32_t>(603 + size));
    EXPECT_EQ(Written(*part), size);
  }
}

TEST_F(ContainerWriteOutsTest, AnnotationMaterialAndCameraBlocks) {
  struct Case {
    int release, drawing, material;
  };
  // The camera blocks: 500 bytes, the property sets' 50-byte head, the entry's
  // 8-byte head and the 12-byte camera entry of the saved files
  // (constant-blocks-real-files.md, "Property-set entries and project streams").
  const int camera = 500 + 50 + 8 + 12;
  for (const Case& c : {Case{6, 378, 571}, Case{7, 340, 571}, Case{9, 340, 571}, Case{10, 340, 511}}) {
    auto part = Part(c.release);
    part->StreamSize(CCatV5Part::kMaterialStreamSize) = 100;
    part->StreamSize(CCatV5Part::kCameraStreamSize) = 200;
    EXPECT_EQ(part->WriteDrwContainer(), c.drawing) << c.release;
    EXPECT_EQ(part->m_runningLength, static_cast<std::uint32_t>(c.drawing));
    EXPECT_EQ(part->WriteMaterialContainer(), c.material) << c.release;
    EXPECT_EQ(part->m_runningLength, static_cast<std::uint32_t>(c.drawing + 100 + c.material));
    EXPECT_EQ(part->WriteCameraContainer(), camera) << c.release;
    EXPECT_EQ(part->m_runningLength, static_cast<std::uint32_t>(c.drawing + 100 + c.material + 200 + camera));
    EXPECT_EQ(Written(*part), c.drawing + c.material + camera);
  }
}

TEST_F(ContainerWriteOutsTest, ReleaseOutsideTheTablesIsRefused) {
  auto part = Part(19);
  EXPECT_EQ(part->WritePartContainer(), -1);
  EXPECT_EQ(part->WriteDrwContainer(), -1);
  EXPECT_EQ(part->WriteMaterialContainer(), -1);
  EXPECT_EQ(Written(*part), 0);
}

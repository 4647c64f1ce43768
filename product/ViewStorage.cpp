/*
 * Builds the property blocks of a product's view-related containers and writes them to the output.
 * Each Write function names a container type, its number and its exact block size, and
 * WriteBlockOf does the rest: build, check, turn the hex text into bytes, count and write. The
 * new-scene and section containers are also defined here, with their buffer layout and content.
 * Their stream numbers depend on which optional parts the product has, so those flags must be
 * final before a container is built.
 */
#include "product/ViewStorage.h"

#include <vector>

#include "core/containers/ConstantBlocks.h"
#include "core/containers/StorageStreams.h"
#include "core/output/HexText.h"
#include "product/CatV5Product.h"

namespace {

// The container names repeat the four identifier groups passed to IdentifierBytes below, in lower
// case and without leading zeros: 000003F8 appears as 3f8. Name and identifier must change
// together.
constexpr const char* kNewSceneContainerName = "Cont_7274ec3a_3f8_4a4def3a_402";
constexpr const char* kSectionContainerName = "Cont_22586154_93c_472035be_4e1";

// The project-flags block: one entry of 10 bytes.
std::string ProjectFlagsBlock(int releaseIndex) {
  return PropertySetsStream({10}, ConstantBlockHex(ConstantBlockId::ViewContainerPropertySets, releaseIndex));
}

// Builds the container with its document, writes its property block and adds
// the content and the block to the running length.
template <typename Container, typename Document>
int WriteBlockOf(CCatV5Product& product, Document& buildWith, int number, std::size_t blockBytes,
                 std::uint32_t contentSize) {
  Container container;
  // Building must also have registered this very container in the product under the expected
  // number; any other entry there counts as failure.
  if (container.BuildContent(buildWith) < 0 ||
      product.FindContainer(ContainerRegistry::Feature, number) != &container) {
    return -1;
  }
  const std::string hex = catv5::product::PropertyBlockHex(container);
  // Two hex digits make a byte, so the 576 bytes of the section block need 1152 digits. A
  // different length stops before the running length or the output is touched.
  if (hex.size() != 2 * blockBytes) return -1;
  std::vector<std::uint8_t> bytes(blockBytes);
  HexToBytes(hex, bytes.data(), bytes.size());
  // Counts the content, whose size the caller passes in, together with the block, and does so
  // before the write.
  product.m_runningLength += contentSize + static_cast<std::uint32_t>(blockBytes);
  return product.WriteBlock(bytes.data(), bytes.size()) == static_cast<int>(blockBytes) ? static_cast<int>(blockBytes)
                                                                                       : -1;
}

}  // namespace

namespace catv5::product {

int NewSceneStreamNumber(const CCatiaV5File& d) {
  // Each optional part present moves the number up by four, as many as ContainerStreamDirectory
  // uses (b to b + 3). With named views and sections it is 15 + 4 + 4 = 23.
  return 15 + (d.m_hasNamedViews ? 4 : 0) + (d.m_hasMaterials ? 4 : 0) + (d.m_hasSections ? 4 : 0);
}

int SectionStreamNumber(const CCatiaV5File& d) {
  return 11 + (d.m_hasNamedViews ? 4 : 0) + (d.m_hasMaterials ? 4 : 0);
}

std::string ContainerStreamDirectory(int b, const char* containerName) {
  return StorageBlock(b, {{b + 3, "CATPropertySets"}, {b + 2, "CATStorageProperty"}, {b + 1, containerName}});
}

std::string PropertyBlockHex(const CProductContainer& container) {
  // The parts are fetched by kind, so this order holds whatever their places in the container's
  // buffer.
  std::string hex(container.Block(ProductBlock::StorageProperty));
  hex += container.Block(ProductBlock::PropertySets);
  hex += container.Block(ProductBlock::StorageBlock);
  return hex;
}

int WriteCameraContainerBlock(CCatV5Product& product, std::uint32_t contentSize) {
  return WriteBlockOf<CProductCameraCont, CCatiaV5File>(product, product, kProductCameraContainer, 572, contentSize);
}

int WriteSectionContainerBlock(CCatV5Product& product, std::uint32_t contentSize) {
  return WriteBlockOf<CProductSectionCont, CCatV5Product>(product, product, kProductSectionContainer, 576,
                                                           contentSize);
}

int WriteNewSceneContainerBlock(CCatV5Product& product, std::uint32_t contentSize) {
  return WriteBlockOf<CProductNewScene, CCatV5Product>(product, product, kProductNewSceneContainer, 524,
                                                        contentSize);
}

int WriteTTRSContainerBlock(CCatV5Product& product, std::uint32_t contentSize) {
  return WriteBlockOf<CTTRSCont, CCatiaV5File>(product, product, kTTRSContainer, 514, contentSize);
}

}  // namespace catv5::product

// The parts sit at their places: storage block, project flags, directory.
CProductNewScene::CProductNewScene() : CProductContainer({1051, {381, 533}, {914, 137}, {0, 381}, {0, 0}}) {}

int CProductNewScene::BuildContent(CCatV5Product& product) {
  return Fill(product, kProductNewSceneContainer,
              StoragePropertyStream("CATNewSceneContainer", "CATNewSceneContainer",
                                    IdentifierBytes("7274EC3A 000003F8 4A4DEF3A 00000402"), false,
                                    product.m_releaseIndex),
              ProjectFlagsBlock(product.m_releaseIndex),
              catv5::product::ContainerStreamDirectory(catv5::product::NewSceneStreamNumber(product),
                                                       kNewSceneContainerName),
              "");
}

// Each pair is a part's offset and size: 0 + 637 = 637, 637 + 137 = 774 and 774 + 381 = 1155. That
// is three more than the 1152 digits the section block needs, one spare character per part.
CProductSectionCont::CProductSectionCont() : CProductContainer({1155, {0, 637}, {637, 137}, {774, 381}, {0, 0}}) {}

int CProductSectionCont::BuildContent(CCatV5Product& product) {
  return Fill(product, kProductSectionContainer,
              StoragePropertyStream("contsectionplane", "contsectionplane",
                                    IdentifierBytes("22586154 0000093C 472035BE 000004E1"), true,
                                    product.m_releaseIndex),
              ProjectFlagsBlock(product.m_releaseIndex),
              catv5::product::ContainerStreamDirectory(catv5::product::SectionStreamNumber(product),
                                                       kSectionContainerName),
              "");
}

// The section and scene groups of a closing product: the catalog references
// completed once every optional group is known, the list streams, the camera
// start-up group and the containers' property blocks.
#include <cstdint>
#include <string>
#include <vector>

#include "core/containers/DocumentProperty.h"
#include "core/containers/ProductContainers.h"
#include "core/output/HexText.h"
#include "product/CatV5Product.h"
#include "product/ListStream.h"
#include "product/ViewStorage.h"

namespace {

constexpr int kNewSceneRelease = 3;
// The camera start-up group: its spec stream, storage property (270 bytes),
// property sets (70) and storage block (190).
std::uint32_t CameraStartupBytes(int release) {
  // 530 is the sum of the three fixed blocks, 270 + 70 + 190; only the spec stream's size varies
  // with the release.
  return static_cast<std::uint32_t>(CameraStartupStreamBytes(release)) + 530;
}

// The number of distinct documents the product links to; the catalog links of
// the optional groups follow them.
int LinkBase(const CCatV5Product& product) {
  return product.m_documentProperty != nullptr ? static_cast<int>(product.m_documentProperty->Components().size())
                                               : 0;
}

// Views and cameras share one result, so having both still shifts the later link numbers only
// once.
int NamedViewsPresent(const CCatV5Product& p) { return p.m_hasNamedViews != 0 || p.m_hasCameras != 0 ? 1 : 0; }

// Positions count from 1. One outside the list, or an entry without a header, is passed over
// silently. The text is appended, so a second call would add it twice.
void AppendToType(SpecObjectList& list, int position, const std::string& text) {
  if (position < 1 || static_cast<std::size_t>(position) > list.size()) return;
  SpecObjectEntry* entry = list[static_cast<std::size_t>(position) - 1].get();
  if (entry != nullptr && entry->Header != nullptr) entry->Header->TypeDescriptor += text;
}

void AppendToFirstAttribute(SpecObjectList& list, const std::string& text) {
  if (list.empty() || list.front() == nullptr || list.front()->Header == nullptr) return;
  auto& attributes = list.front()->Header->Attributes;
  if (!attributes.empty()) attributes.front().Value += text;
}

// Builds a container and writes its blocks in the order given, adding the
// list's content size and the blocks to the running length: the block bytes,
// or -1 with nothing written.
template <typename Container>
int WriteBlocks(CCatV5Product& product, int number, std::uint32_t contentSize, std::initializer_list<ProductBlock> order,
                std::size_t blockBytes) {
  Container container;
  // The container found under the number must be this very local object; otherwise its blocks are
  // not used.
  if (container.BuildContent(product) < 0 || product.FindContainer(ContainerRegistry::Feature, number) != &container) {
    return -1;
  }
  std::string hex;
  for (ProductBlock block : order) hex += container.Block(block);
  // Two hex digits make one byte, so 455 bytes need exactly 910 digits. The check comes before the
  // running length changes and before anything is output.
  if (hex.size() != 2 * blockBytes) return -1;
  std::vector<std::uint8_t> bytes(blockBytes);
  HexToBytes(hex, bytes.data(), bytes.size());
  // Counts the list content written earlier together with these blocks. It is raised before the
  // write, so a failed write leaves it raised.
  product.m_runningLength += contentSize + static_cast<std::uint32_t>(blockBytes);
  return product.WriteBlock(bytes.data(), bytes.size()) == static_cast<int>(blockBytes) ? static_cast<int>(blockBytes)
                                                                                       : -1;
}

}  // namespace

int CCatV5Product::WriteSectionStream() {
  const int n = catv5::product::WriteListStream(*this, m_sectionObjects, catv5::product::ListStreamKind::Sections);
  // The size is stored only on success; after a failure the member keeps its earlier value.
  if (n >= 0) m_sectionContainerSize = static_cast<std::uint32_t>(n);
  return n;
}

// Scene, work scene and new scene streams keep their sizes in slots 0, 1 and 2 of the same array.
int CCatV5Product::WriteSceneStream() {
  const int n = catv5::product::WriteListStream(*this, m_sceneObjects, catv5::product::ListStreamKind::Scenes);
  if (n >= 0) m_sceneContainerSizes[0] = static_cast<std::uint32_t>(n);
  return n;
}

int CCatV5Product::WriteWorkSceneStream() {
  const int n =
      catv5::product::WriteListStream(*this, m_workSceneObjects, catv5::product::ListStreamKind::WorkScenes);
  if (n >= 0) m_sceneContainerSizes[1] = static_cast<std::uint32_t>(n);
  return n;
}

int CCatV5Product::WriteNewSceneStream() {
  const int n = catv5::product::WriteListStream(*this, m_newSceneObjects, catv5::product::ListStreamKind::NewScenes);
  if (n >= 0) m_sceneContainerSizes[2] = static_cast<std::uint32_t>(n);
  return n;
}

int CCatV5Product::WriteCameraStartupGroup() {
  CProductCamStUp container;
  if (container.BuildContent(*this) < 0 ||
      FindContainer(ContainerRegistry::Feature, kProductCamStUpContainer) != &container) {
    return -1;
  }
  // The digits are joined in output order. The spec stream is part of this group, so the running
  // length grows by the group's bytes alone, with no separate content size.
  std::string hex(container.Block(ProductBlock::SpecStream));
  hex += container.Block(ProductBlock::StorageProperty);
  hex += container.Block(ProductBlock::PropertySets);
  hex += container.Block(ProductBlock::StorageBlock);
  const std::uint32_t groupBytes = CameraStartupBytes(m_releaseIndex);
  if (hex.size() != 2 * static_cast<std::size_t>(groupBytes)) return -1;
  std::vector<std::uint8_t> bytes(groupBytes);
  HexToBytes(hex, bytes.data(), bytes.size());
  m_runningLength += groupBytes;
  return WriteBlock(bytes.data(), bytes.size()) == static_cast<int>(groupBytes) ? static_cast<int>(groupBytes) : -1;
}

// Has to run before WriteSectionStream, because the number becomes part of the objects that the
// stream is built from. It must run once only, since every text is appended.
void CCatV5Product::FixSectionLinks(int n) {
  const std::string number = EncodeIntHex(n);
  AppendToType(m_sectionObjects, 1, number);
  AppendToType(m_sectionObjects, 2, number);
  for (int group : m_sectionGroupNumbers) {
    if (group >= 1 && static_cast<std::size_t>(group) <= m_sectionObjects.size()) {
      m_sectionObjects[static_cast<std::size_t>(group) - 1]->Data->Path += number + "FE";
    }
  }
  AppendToType(m_sectionObjects, 3, number);
  // 0 stands for no interference object.
  if (m_firstInterferenceObject != 0) AppendToType(m_sectionObjects, m_firstInterferenceObject, number);
}

// Two consecutive numbers are used: n goes into the first object's first attribute, n + 1 into the
// type descriptors. Which list receives them depends on the product's release index.
void CCatV5Product::FixSceneLinks(int n) {
  const std::string next = EncodeIntHex(n + 1);
  if (m_productReleaseIndex >= kNewSceneRelease) {
    AppendToFirstAttribute(m_newSceneObjects, EncodeIntHex(n) + "E8016FFE");
    AppendToType(m_newSceneObjects, 2, next);
    AppendToType(m_newSceneObjects, 4, next);
  } else {
    AppendToFirstAttribute(m_sceneObjects, EncodeIntHex(n) + "E8016FFE");
    AppendToType(m_sceneObjects, 2, next);
  }
}

int CCatV5Product::WriteSectionGroup() {
  if (m_hasSections == 0) return 0;
  // The number depends on which optional groups are present. With 4 linked documents, named views
  // and materials it is 4 + 7 + 2 + 10 = 23; without views and materials it is 11.
  FixSectionLinks(LinkBase(*this) + 7 + 2 * NamedViewsPresent(*this) + 10 * (m_hasMaterials != 0 ? 1 : 0));
  const int n = WriteSectionStream();
  if (n < 0) return -1;
  // Success is 0, the same result as for a product without sections; the byte counts are not
  // passed on.
  return catv5::product::WriteSectionContainerBlock(*this, static_cast<std::uint32_t>(n)) < 0 ? -1 : 0;
}

int CCatV5Product::WriteSceneGroup() {
  // The camera start-up group has its own flag and comes first, so it is written even when the
  // product has no scenes.
  if (m_cameraStartupFlag != 0 && WriteCameraStartupGroup() < 0) return -1;
  if (m_hasScenes == 0) return 0;
  // Sections move the scene links by 2. With 4 linked documents and sections, but no views or
  // materials, n is 4 + 6 + 2 = 12, and the type descriptors get 13.
  FixSceneLinks(LinkBase(*this) + 6 + 2 * NamedViewsPresent(*this) + 10 * (m_hasMaterials != 0 ? 1 : 0) +
                2 * (m_hasSections != 0 ? 1 : 0));
  // This test must agree with the one in FixSceneLinks; otherwise the links would be added to a
  // list that is not the one written.
  if (m_productReleaseIndex >= kNewSceneRelease) {
    const int n = WriteNewSceneStream();
    if (n < 0) return -1;
    return catv5::product::WriteNewSceneContainerBlock(*this, static_cast<std::uint32_t>(n)) < 0 ? -1 : 0;
  }
  // Older releases write two containers, each as its list stream followed by its blocks. The
  // stream's length is needed for the running length, so it has to come first. 455 and 581 are the
  // exact block sizes that WriteBlocks insists on.
  const int scenes = WriteSceneStream();
  if (scenes < 0 ||
      WriteBlocks<CProductWorkScene>(*this, kProductWorkSceneContainer, static_cast<std::uint32_t>(scenes),
                                     {ProductBlock::StorageProperty, ProductBlock::StorageBlock}, 455) < 0) {
    return -1;
  }
  const int work = WriteWorkSceneStream();
  if (work < 0 ||
      WriteBlocks<CProductWorkSceneProd>(
          *this, kProductWorkSceneProdContainer, static_cast<std::uint32_t>(work),
          {ProductBlock::StorageProperty, ProductBlock::PropertySets, ProductBlock::StorageBlock}, 581) < 0) {
    return -1;
  }
  return 0;
}

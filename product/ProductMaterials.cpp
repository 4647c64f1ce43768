// Materials on the product and on its components: the host's material is kept
// as a clamped copy until close, when each becomes its group of objects in the
// product's material list; the list is written as the "CATMaterialCont"
// stream, followed by the container's property blocks.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/containers/PartContainers.h"
#include "core/containers/DocumentProperty.h"
#include "core/containers/StorageStreams.h"
#include "core/session/TraceLog.h"
#include "materials/MaterialWriter.h"
#include "part/ContainerSpecStream.h"
#include "part/features/FeatureTemplates.h"
#include "product/CatV5Product.h"
#include "product/ProductStructureContainer.h"

namespace {

constexpr int kRefused = -1;
constexpr int kKindNotAvailable = -6101;
constexpr int kMaterialAlreadySet = -6102;
constexpr int kBuildFailed = -5604;
constexpr int kStreamsFailed = -5605;

// The material link base lies in the product's link numbers (the material slot).
constexpr std::size_t kMaterialLinkSlot = 1;
// Named views place two links before the material ones.
constexpr int kNamedViewLinks = 2;
// The material number: the link base + 5, and 5 more for the product's own material.
constexpr int kMaterialNumberOffset = 5;
constexpr int kProductMaterialStep = 5;
// The product itself: object index 1 (the root product, object 2).
constexpr int kProductObjectIndex = 1;
// The property blocks of the material container: its storage property (the
// release's form), property sets (74) and storage block (178).
std::size_t MaterialBlockBytes(int releaseIndex) {
  return static_cast<std::size_t>(StoragePropertyBytes("CATMaterialCont", "MaterialDataCont",
                                                       StoragePropertyFormsAt(releaseIndex).material)) +
         74 + 178;
}

// The release bytes after the build text of the product's sectioned stream.
constexpr const char* kProductReleaseBytes = "\xE7\x04";

const ContainerStringTable kProductMaterialStringTable = {
    [](const CCatiaV5File& d, const char* s) { return d.FindProductMaterialString(s); },
    [](CCatiaV5File& d, const char* s) { return d.AddProductMaterialString(s); },
    [](const CCatiaV5File& d, int i) { return d.GetProductMaterialString(i); },
    [](const CCatiaV5File& d) { return d.GetProductMaterialStringCount(); },
};

int WriteStream(CCatV5Product& product, int releaseIndex) {
  if (product.m_output == nullptr) return kStreamsFailed;
  ContainerStreamSettings settings = MaterialStreamSettings(releaseIndex);
  settings.strings = &kProductMaterialStringTable;
  settings.releaseBytes = kProductReleaseBytes;
  product.m_swap = 0;
  std::vector<std::uint8_t> stream;
  const int size = BuildContainerSpecStream(product, product.m_materialSpecObjects, settings, stream);
  product.m_swap = 1;
  product.m_swapSuspended = 0;
  if (size < 0) {
    TraceLine("CCatV5Product::WriteMaterialStream: stream not built (%d)\n", size);
    return kStreamsFailed;
  }
  if (product.WriteBlock(stream.data(), stream.size()) != size) return kStreamsFailed;
  product.m_materialContainerSize = static_cast<std::uint32_t>(size);
  return 0;
}

}  // namespace

int CCatV5Product::SetComponentMaterial(int componentId, K7RMaterial* material) {
  if (material == nullptr || componentId < 1 || componentId > m_componentCount) return kRefused;
  return StoreComponentMaterial(componentId, *material);
}

// The body material's copy of the part, whose bounds are the same; an empty
// name is not kept (the label is then the default one).
std::unique_ptr<K7RMaterial> CCatV5Product::CopyComponentMaterial(const K7RMaterial& material) {
  std::unique_ptr<K7RMaterial> copy = catv5::features::MakeBodyMaterialCopy(material);
  if (copy->name != nullptr && copy->name[0] == '\0') {
    std::free(copy->name);
    copy->name = nullptr;
  }
  return copy;
}

int CCatV5Product::StoreComponentMaterial(int componentIndex, const K7RMaterial& material) {
  // A material without an analysis part is taken as the default isotropic one.
  const catv5::features::ReleaseTraits* traits = catv5::features::FindReleaseTraits(m_productReleaseIndex);
  if (traits == nullptr || !catv5::features::IsMaterialAllowed(material, *traits)) return kKindNotAvailable;
  if (m_componentMaterials.count(componentIndex) != 0) return kMaterialAlreadySet;
  m_componentMaterials.emplace(componentIndex, CopyComponentMaterial(material));
  return 0;
}

int CCatV5Product::ProductMaterialLinkBase() const { return m_productLinkNumbers[kMaterialLinkSlot]; }

int CCatV5Product::WriteComponentMaterials() {
  m_productMaterialNumber = -1;
  if (m_componentMaterials.empty()) return 0;
  if (m_productStructure == nullptr) return kBuildFailed;
  CProductSPEC& spec = *m_productStructure;
  if (m_hasCameras != 0 || m_hasNamedViews != 0) {
    const int links = m_documentProperty != nullptr ? static_cast<int>(m_documentProperty->Components().size()) : 0;
    m_productLinkNumbers[kMaterialLinkSlot] = links + kNamedViewLinks;
  }
  int materialNumber = ProductMaterialLinkBase() + kMaterialNumberOffset;
  // In component index order: the product itself (index 0) first.
  for (const auto& [index, material] : m_componentMaterials) {
    int objectIndex = kProductObjectIndex;
    if (index == 0) {
      materialNumber += kProductMaterialStep;
      m_productMaterialNumber = materialNumber;
    } else {
      const std::vector<int>& instances = spec.m_componentObjectIndexes;
      if (index < 1 || static_cast<std::size_t>(index) > instances.size()) {
        TraceLine("CCatV5Product::SaveDocument: no instance object for the material of component %d\n", index);
        return kBuildFailed;
      }
      objectIndex = instances[static_cast<std::size_t>(index) - 1];
    }
    if (spec.WriteAnalysisMaterial(objectIndex, material.get()) < 0) return kBuildFailed;
  }
  return 0;
}

// CProductSPEC::AddComponentMaterial in the material writer's terms: the
// catalog with the product's first material, then the material's group.
int CProductSPEC::WriteAnalysisMaterial(int objectIndex, const K7RMaterial* material) {
  auto* product = dynamic_cast<CCatV5Product*>(m_document);
  if (product == nullptr || material == nullptr || objectIndex < 0) return -1;
  return catv5::materials::WriteProductMaterialGroup(*product, *material, static_cast<std::uint32_t>(objectIndex) + 1);
}

int CCatV5Product::WriteMaterialStream() {
  if (m_productReleaseIndex < 0 || m_productReleaseIndex > 6) return kStreamsFailed;
  return WriteStream(*this, m_productReleaseIndex);
}

int CCatV5Product::WriteMaterialStreamR17(int releaseIndex) {
  if (releaseIndex < 7 || releaseIndex > 18 || releaseIndex != m_productReleaseIndex) return kStreamsFailed;
  return WriteStream(*this, releaseIndex);
}

int CCatV5Product::WriteMaterialGroup() {
  if (m_hasMaterials == 0) return 0;
  const int r = m_productReleaseIndex;
  if ((r <= 6 ? WriteMaterialStream() : WriteMaterialStreamR17(r)) < 0) return kStreamsFailed;
  m_runningLength += m_materialContainerSize;

  // The container's storage property, property sets and storage block.
  CMaterialCont container;
  container.BuildContent(*this);
  const CContainerObject* found = FindContainer(ContainerRegistry::Feature, kMaterialContainer);
  const std::size_t blockBytes = MaterialBlockBytes(m_releaseIndex);
  if (found == nullptr || found->m_contentIsBytes || found->m_content.size() != 2 * blockBytes) {
    TraceLine("CCatV5Product::SaveStreams: the material container's blocks are not registered\n");
    return kStreamsFailed;
  }
  const int written = WriteHexAsBytes(found->m_content);
  if (written != static_cast<int>(blockBytes)) return kStreamsFailed;
  m_runningLength += static_cast<std::uint32_t>(blockBytes);
  return static_cast<int>(m_materialContainerSize + blockBytes);
}

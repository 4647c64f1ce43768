// Saving a CATProduct: the spec build with the start of the file, the streams
// after "Data", and the table of contents with the patches of the fixed streams.
// Every write and seek is checked and the running length is compared with the
// output's position after each step; a failure ends the close with -5604 (spec
// build) or -5605 (streams, table), after which the close removes the output.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/containers/DocumentProperty.h"
#include "core/containers/FixedContainers.h"
#include "core/platform/Platform.h"
#include "core/session/TraceLog.h"
#include "part/ProductStructure.h"
#include "product/CatV5Product.h"
#include "product/ProductLayout.h"
#include "product/ProductStructureContainer.h"

namespace {

constexpr int kBuildFailed = -5604;
constexpr int kStreamsFailed = -5605;
constexpr std::uint64_t kMaxLength = std::numeric_limits<std::uint32_t>::max();

// The output stands where the running length says. A running length that
// wrapped past 2^32 - 1 never matches the 64-bit position, so this also
// catches a file grown too large for the format's 32-bit offsets.
bool InStep(CCatV5Product& product) {
  if (product.m_output == nullptr || product.WriteFailed() || std::fflush(product.m_output) != 0) return false;
  return catv5::platform::Tell64(product.m_output) == static_cast<std::int64_t>(product.m_runningLength);
}

// A writer's count, unless it failed or left the output out of step.
bool Counted(CCatV5Product& product, int count, std::uint32_t& size) {
  if (count < 0 || !InStep(product)) return false;
  size = static_cast<std::uint32_t>(count);
  return true;
}

bool Counted(CCatV5Product& product, int count) {
  std::uint32_t ignored = 0;
  return Counted(product, count, ignored);
}

// Writes a little-endian 32-bit value at an absolute offset.
bool PatchAt(CCatV5Product& product, std::int64_t offset, std::uint32_t value) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  if (catv5::platform::Seek64(product.m_output, offset, SEEK_SET) != 0) return false;
  return product.WriteBlock(bytes, 4) == 4;
}

}  // namespace

catv5::product::ProductGroups CCatV5Product::OptionalGroups() const {
  catv5::product::ProductGroups g;
  g.namedViews = m_hasCameras != 0;
  g.materials = m_hasMaterials != 0;
  g.sections = m_hasSections != 0;
  g.cameraStartup = m_cameraStartupFlag != 0;
  g.scenes = m_hasScenes != 0;
  g.annotations = m_hasAnnotations != 0;
  return g;
}

catv5::product::ProductLayoutInput CCatV5Product::LayoutInput() const {
  catv5::product::ProductLayoutInput in;
  in.releaseIndex = m_productReleaseIndex;
  in.groups = OptionalGroups();
  in.preview = m_previewCount;
  in.previewSize = m_previewSize;
  in.indexeSize = m_indexeSize;
  in.dataSize = m_dataSize;
  in.productStructureSize = m_productStructureSize;
  in.storageProperty1Size = m_storageProperty1Size;
  in.documentPropertySize = m_documentPropertySize;
  in.propertySetsSize = m_propertySetsSize;
  in.storageProperty2Size = m_storageProperty2Size;
  in.catia1Size = m_catia1Size;
  in.namedViewSize = m_namedViewContainerSize;
  in.materialSize = m_materialContainerSize;
  in.sectionSize = m_sectionContainerSize;
  in.sceneListSize = m_sceneContainerSizes[0];
  in.workSceneSize = m_sceneContainerSizes[1];
  in.newSceneSize = m_sceneContainerSizes[2];
  if (m_annotationContext != nullptr) {
    const ProductAnnotationContext& a = *m_annotationContext;
    // a1 to a7: the second to the eighth counter.
    for (std::size_t i = 0; i < in.annotationSizes.size(); ++i) {
      in.annotationSizes[i] = static_cast<std::uint32_t>(a.counters[i + 1]);
    }
    in.textPropertyCount = static_cast<int>(a.fonts.size());
    for (const std::string& text : a.texts) in.annotationTextLengths.push_back(text.size());
  }
  return in;
}

void CCatV5Product::CountOptionalContainers() {
  if (m_hasCameras) m_containerMask += 1;
  if (m_hasMaterials) m_containerMask += 2;
  if (m_hasSections) m_containerMask += 4;
  if (m_hasScenes) m_containerMask += 8;
}

int CCatV5Product::SaveDocument() {
  // The kept annotation copies are freed however the save ends, also when it
  // fails before the annotation step takes them.
  struct FreeKeptAnnotations {
    std::vector<ProductAnnotationEntry>& entries;
    ~FreeKeptAnnotations() { entries.clear(); }
  } freeKept{m_productAnnotations};
  if (m_productStructure == nullptr || m_output == nullptr) return kBuildFailed;
  try {
    m_cameraStartupFlag = m_hasScenes != 0 || ProductHoldsCameraStartup(m_releaseIndex) ? 1 : 0;
    CProductSPEC& spec = *m_productStructure;
    // The root product and its bill of material read a cleaned copy of the
    // product's own file properties.
    const std::unique_ptr<K7RFileProperties> cleaned =
        m_fileProperties != nullptr ? catv5::product::TakeCleanedFileProperties(*m_fileProperties) : nullptr;
    if (spec.WriteCatalogManager() < 0 || spec.WriteRootProduct(cleaned.get(), GetParameterRecord()) < 0 ||
        spec.WriteRepresentationBag() < 0) {
      return kBuildFailed;
    }
    if (WriteProductDisplayOverride() < 0) return kBuildFailed;
    const int added = AddComponentObjects();
    if (added < 0) return added;
    if (spec.WriteComponentLinks() < 0) return kBuildFailed;
    if (m_productReleaseIndex <= 6 && spec.CloseEmptyLinkTexts() < 0) return kBuildFailed;
    WriteSections();
    if (WriteComponentDisplayOverrides() < 0) return kBuildFailed;
    if (WriteSubComponentOverrides() < 0) return kBuildFailed;
    if (WriteComponentMaterials() < 0) return kBuildFailed;
    if (WriteProductLiterals(cleaned.get()) < 0) return kBuildFailed;
    // The drafting type entries of the document property stream follow its
    // component document entries: their numbers count from the record count.
    if (m_documentProperty != nullptr) {
      m_baseEntryCount = m_productAnnotationEntryCount = static_cast<int>(m_documentProperty->Components().size());
    }
    if (m_hasAnnotations && WriteAnnotations() < 0) return kBuildFailed;
    CountOptionalContainers();
    if (PrepareDocument() < 0) return kBuildFailed;

    // The product structure stream behind its leading word n / 8 + 1.
    const std::int64_t start = catv5::platform::Tell64(m_output);
    m_swapSuspended = 1;
    const std::int64_t n = spec.Write(*this);
    m_swapSuspended = 0;
    if (n < 0) return n == kStreamsFailed ? kStreamsFailed : kBuildFailed;
    const std::uint64_t total = static_cast<std::uint64_t>(n) + 4;
    if (start != static_cast<std::int64_t>(m_runningLength) || m_runningLength + total > kMaxLength) return kBuildFailed;
    m_runningLength += static_cast<std::uint32_t>(total);
    m_productStructureSize = static_cast<std::uint32_t>(total);
    m_dataSize += m_productStructureSize;
    m_swap = 0;
    const bool patched = PatchAt(*this, start, static_cast<std::uint32_t>(n / 8 + 1)) &&
                         catv5::platform::Seek64(m_output, 0, SEEK_END) == 0;
    m_swap = 1;
    if (!patched || !InStep(*this)) return kBuildFailed;
    return 1;
  } catch (...) {
    return kBuildFailed;
  }
}

int CCatV5Product::AddComponentObjects() {
  CProductSPEC& spec = *m_productStructure;
  std::string identifier;
  for (std::size_t i = 0; i < m_components.size(); ++i) {
    const ComponentRecord& c = m_components[i];
    const int k = static_cast<int>(i) + 1;
    const int linked = PrepareLinkedStructure(k);
    if (linked < 0) return linked;
    const auto placed = m_subComponentPlacements.find(k);
    const bool hasPlacements = placed != m_subComponentPlacements.end() && !placed->second.empty();
    const auto properties = m_componentProductProperties.find(k);
    const auto name = m_componentInstanceNames.find(k);
    const int result = catv5::product::AddComponent(
        spec, c.path.c_str(), c.partNumber ? c.partNumber->c_str() : nullptr,
        c.placement ? c.placement->data() : nullptr, k, c.parent, c.level,
        properties != m_componentProductProperties.end() ? properties->second.get() : nullptr,
        name != m_componentInstanceNames.end() ? name->second.c_str() : nullptr, hasPlacements);
    if (result < 0) return result;
    spec.GetCurrentDocumentIdentifier(identifier);
    if (m_documentProperty == nullptr ||
        m_documentProperty->AddComponentDocument(c.path.c_str(), identifier.c_str(), *this) < 0) {
      return kBuildFailed;
    }
  }
  m_componentInstanceNames.clear();
  return 0;
}

int CCatV5Product::PrepareDocument() {
  // The preview is counted now: its writer clears the image once written.
  m_previewCount = m_hasPreview;
  const auto header = catv5::product::HeaderBlock(
      catv5::product::AnnouncedTableSize(OptionalGroups(), m_productReleaseIndex, m_previewCount));
  m_runningLength += 64;
  if (WriteBlock(header.data(), header.size()) != 64 || !InStep(*this)) return kBuildFailed;
  return BuildDocument();
}

int CCatV5Product::BuildDocument() {
  if (!Counted(*this, WriteFormatContainer()) || !Counted(*this, WriteGesTolerContainer()) ||
      !Counted(*this, WriteIndexeContainer(), m_indexeSize)) {
    return kBuildFailed;
  }
  const int directory = WriteContainerDirectory();
  if (!Counted(*this, directory, m_dataSize)) return kBuildFailed;
  return directory;
}

int CCatV5Product::WriteDocumentPropertyStream() {
  if (m_documentProperty == nullptr) return -1;
  const int n = m_documentProperty->WriteStream(*this);
  if (n < 0) return -1;
  m_runningLength += static_cast<std::uint32_t>(n);
  m_documentPropertySize = static_cast<std::uint32_t>(n);
  return n;
}

int CCatV5Product::SaveStreams() {
  if (m_output == nullptr) return kStreamsFailed;
  try {
    std::uint32_t compound = 0;
    if (!Counted(*this, WriteProductDataContainer(), compound)) return kStreamsFailed;
    m_dataSize += compound;
    if (!Counted(*this, WriteProjectContainer()) || !Counted(*this, WriteProjectHeaderContainer()) ||
        !Counted(*this, WriteTimeStampContainer())) {
      return kStreamsFailed;
    }
    if (m_hasNamedViews && !Counted(*this, WriteNamedViewGroup())) return kStreamsFailed;
    if (!Counted(*this, WriteMaterialGroup())) return kStreamsFailed;
    if (!Counted(*this, WriteSectionGroup()) || !Counted(*this, WriteSceneGroup())) return kStreamsFailed;
    if (m_hasAnnotations && !Counted(*this, WriteAnnotationGroup())) return kBuildFailed;
    if (!Counted(*this, WriteStorageProperty1Container(), m_storageProperty1Size) ||
        !Counted(*this, WriteDocumentPropertyStream(), m_documentPropertySize) ||
        !Counted(*this, WritePropertySetsContainer(), m_propertySetsSize) ||
        !Counted(*this, WriteStorageProperty2Container(), m_storageProperty2Size)) {
      return kStreamsFailed;
    }
    if (m_previewCount && !Counted(*this, WritePreviewContainer(), m_previewSize)) return kStreamsFailed;
    if (!Counted(*this, WriteCATIA1Container(), m_catia1Size) || !Counted(*this, WriteGuidFileContainer())) {
      return kStreamsFailed;
    }
    return 1;
  } catch (...) {
    return kStreamsFailed;
  }
}

int CCatV5Product::WriteTableOfContents() {
  if (m_output == nullptr || !InStep(*this)) return kStreamsFailed;
  try {
    const catv5::product::ProductLayoutInput input = LayoutInput();
    std::vector<catv5::product::TocEntryRecord> entries;
    if (!catv5::product::StageTableEntries(input, entries)) return kStreamsFailed;
    const std::uint32_t tableSize = catv5::product::TableSize(entries);
    // The table's end is a 32-bit value of the format.
    if (static_cast<std::uint64_t>(m_runningLength) + tableSize > kMaxLength) return kStreamsFailed;
    const std::vector<std::uint8_t> table = catv5::product::TableBytes(entries, m_runningLength);
    if (WriteBlock(table.data(), table.size()) != static_cast<int>(table.size())) return kStreamsFailed;

    m_swap = 0;
    bool ok = true;
    for (const catv5::product::FilePatch& patch : catv5::product::FixedStreamPatches(input)) {
      ok = ok && PatchAt(*this, patch.offset, patch.value);
    }
    // The header announced S from the group sizes; keep it true to the records
    // written (an entry of size 0 has a shorter record).
    const std::uint32_t announced =
        catv5::product::AnnouncedTableSize(input.groups, input.releaseIndex, input.preview);
    if (ok && tableSize != announced) {
      const std::uint8_t field[4] = {static_cast<std::uint8_t>(tableSize >> 24), static_cast<std::uint8_t>(tableSize >> 16),
                                     static_cast<std::uint8_t>(tableSize >> 8), static_cast<std::uint8_t>(tableSize)};
      ok = catv5::platform::Seek64(m_output, 12, SEEK_SET) == 0 && WriteBlock(field, 4) == 4;
    }
    ok = ok && catv5::platform::Seek64(m_output, 0, SEEK_END) == 0;
    m_swap = 1;
    if (!ok || WriteFailed()) return kStreamsFailed;
    return 1;
  } catch (...) {
    return kStreamsFailed;
  }
}

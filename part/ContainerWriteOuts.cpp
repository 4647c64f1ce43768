// Write-outs of a part's own feature containers: the property and storage
// blocks that follow each container's data stream.
#include <array>

#include "core/containers/PartContainers.h"
#include "core/containers/ProductContainers.h"
#include "core/containers/StorageStreams.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

namespace {

// Fixed sizes of the part spec (without its property-sets stream, whose entries
// follow their constant block), annotation and material blocks by release index.
struct ContainerSizeRow {
  int partSpec;
  int drawing;
  int material;
};
constexpr std::array<ContainerSizeRow, 19> kContainerSizes = {{
    {436, 378, 571}, {436, 378, 571}, {436, 378, 571}, {436, 378, 571}, {436, 378, 571},
    {436, 378, 571}, {436, 378, 571}, {436, 340, 571}, {436, 340, 571}, {436, 340, 571},
    {436, 340, 511}, {436, 340, 511}, {436, 340, 511}, {436, 340, 511}, {436, 340, 511},
    {436, 340, 511}, {436, 340, 511}, {436, 340, 511}, {436, 340, 511},
}};
constexpr int kSelectionSetChild = 76;
// The camera container's blocks without its property-sets stream.
constexpr int kCameraBlocks = 500;
// Standard container blocks: the 59-byte current-layer record, the storage
// property and the 142-byte storage block.
constexpr int kStdBlocksFixed = 59 + 142;

const ContainerSizeRow* SizesFor(int releaseIndex) {
  if (releaseIndex < 0 || releaseIndex >= static_cast<int>(kContainerSizes.size())) return nullptr;
  return &kContainerSizes[static_cast<std::size_t>(releaseIndex)];
}

// The registered hex content of a built container when it has the expected byte
// count; null otherwise.
const std::string* CheckedHex(const CCatV5Part& part, int number, int expected) {
  const CContainerObject* found = part.FindContainer(ContainerRegistry::Feature, number);
  if (found == nullptr || found->m_contentIsBytes) return nullptr;
  if (expected >= 0 && found->m_content.size() != 2 * static_cast<std::size_t>(expected)) return nullptr;
  return &found->m_content;
}

// Appends the container's bytes to the prepared buffer and writes the buffer in one go.
int WritePreparedBuffer(CCatV5Part& part, int number, CCatV5Part::StreamSizeSlot slot) {
  const std::string* hex = CheckedHex(part, number, -1);
  if (hex == nullptr) return -1;
  std::vector<std::uint8_t>& buffer = part.m_streamBuffer;
  const std::size_t start = buffer.size();
  buffer.resize(start + hex->size() / 2);
  HexToBytes(*hex, buffer.data() + start, hex->size() / 2);
  const int written = part.WriteBlock(buffer.data(), buffer.size());
  part.StreamSize(slot) = static_cast<int>(buffer.size());
  part.m_runningLength += static_cast<std::uint32_t>(buffer.size());
  std::vector<std::uint8_t>().swap(buffer);
  return written;
}

}  // namespace

int& CCatV5Part::StreamSize(StreamSizeSlot slot) {
  if (m_streamSizes.size() < static_cast<std::size_t>(kStreamSizeSlotCount)) {
    m_streamSizes.resize(static_cast<std::size_t>(kStreamSizeSlotCount), 0);
  }
  return m_streamSizes[static_cast<std::size_t>(slot)];
}

int CCatV5Part::WritePartContainer() {
  const ContainerSizeRow* sizes = SizesFor(m_releaseIndex);
  if (sizes == nullptr) return -1;
  const int size = sizes->partSpec + PartSpecPropertySetsBytes(m_releaseIndex) +
                   (m_selectionSetContainerFlag ? kSelectionSetChild : 0);
  CPartSPEC container;
  container.BuildContent(*this);
  const std::string* hex = CheckedHex(*this, kPartSpecContainer, size);
  if (hex == nullptr) return -1;
  const int written = WriteHexAsBytes(*hex);
  m_runningLength += static_cast<std::uint32_t>(StreamSize(kPartSpecStreamSize) + written);
  return written;
}

int CCatV5Part::WriteSeeBodyContainer() {
  CSeeBody container;
  container.BuildContent(*this);
  return WritePreparedBuffer(*this, kSeeBodyContainer, kSeeBodyTotal);
}

int CCatV5Part::WriteBRepModeContainer() {
  CBRepMode container;
  container.BuildContent(*this);
  return WritePreparedBuffer(*this, kBRepModeContainer, kBRepModeTotal);
}

int CCatV5Part::WriteStdContainer() {
  CStdCont container;
  container.BuildContainerBlocks(*this);
  // The standard container's data and blocks are little-endian.
  m_swap = 0;
  const CContainerObject* found = FindContainer(ContainerRegistry::Feature, kStdContainer);
  const std::size_t expected = static_cast<std::size_t>(
      kStdBlocksFixed +
      StoragePropertyBytes("CATStdCont", "CATStdCont", StoragePropertyFormsAt(m_releaseIndex).standards));
  if (found == nullptr || !found->m_contentIsBytes || found->m_content.size() != expected) return -1;
  const int written = WriteBlock(found->m_content.data(), found->m_content.size());
  StreamSize(kStandardTotal) += static_cast<int>(expected);
  m_runningLength += static_cast<std::uint32_t>(StreamSize(kStandardTotal));
  return written;
}

int CCatV5Part::WriteDrwContainer() {
  const ContainerSizeRow* sizes = SizesFor(m_releaseIndex);
  if (sizes == nullptr) return -1;
  CDrwSPEC container;
  container.BuildContent(*this);
  const std::string* hex = CheckedHex(*this, kDrwContainer, sizes->drawing);
  if (hex == nullptr) return -1;
  const int written = WriteHexAsBytes(*hex);
  m_runningLength += static_cast<std::uint32_t>(written);
  return written;
}

int CCatV5Part::WriteMaterialContainer() {
  const ContainerSizeRow* sizes = SizesFor(m_releaseIndex);
  if (sizes == nullptr) return -1;
  CMaterialCont container;
  container.BuildContent(*this);
  const std::string* hex = CheckedHex(*this, kMaterialContainer, sizes->material);
  if (hex == nullptr) return -1;
  m_runningLength += static_cast<std::uint32_t>(StreamSize(kMaterialStreamSize) + sizes->material);
  return WriteHexAsBytes(*hex);
}

// The camera start-up group, after the optional groups before it.
int CCatV5Part::WriteCameraStartupContainer() {
  const int own = 38 + m_selectionSetContainerFlag + 4 * m_materialContainerFlag + 4 * m_cameraContainerFlag;
  const std::string hex = CameraStartupGroupHex(own, m_releaseIndex, false);
  if (hex.empty()) return -1;
  m_runningLength += static_cast<std::uint32_t>(hex.size() / 2);
  return WriteHexAsBytes(hex);
}

int CCatV5Part::WriteCameraContainer() {
  CCameraCont container;
  container.BuildContent(*this);
  const int blocks = kCameraBlocks + CameraPropertySetsBytes(m_releaseIndex);
  const std::string* hex = CheckedHex(*this, kCameraContainer, blocks);
  if (hex == nullptr) return -1;
  m_runningLength += static_cast<std::uint32_t>(StreamSize(kCameraStreamSize) + blocks);
  return WriteHexAsBytes(*hex);
}

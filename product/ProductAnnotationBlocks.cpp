// The property blocks of a product's annotation (TTRS) and drafting containers.
#include <cstdint>
#include <string>
#include <vector>

#include "core/containers/PartContainers.h"
#include "core/output/HexText.h"
#include "product/CatV5Product.h"
#include "product/ViewStorage.h"

namespace {

constexpr int kBuildFailed = -5604;
constexpr std::size_t kTTRSSize = 1;
constexpr std::size_t kDrwBlockBytes = 922;

}  // namespace

// The size comes from the counter that WriteAnnotationStream fills, so this has to run after it.
// The counters start at zero, so a call made earlier would pass 0 and not be stopped by the check
// below.
int CCatV5Product::WriteAnnotationTTRSBlocks() {
  if (m_annotationContext == nullptr || m_output == nullptr) return kBuildFailed;
  const std::int32_t size = m_annotationContext->counters[kTTRSSize];
  if (size < 0) return kBuildFailed;
  const int written = catv5::product::WriteTTRSContainerBlock(*this, static_cast<std::uint32_t>(size));
  return written < 0 ? kBuildFailed : written;
}

int CCatV5Product::WriteAnnotationDraftingBlocks() {
  if (m_output == nullptr) return kBuildFailed;
  CDrwSPEC container;
  container.BuildContent(*this);
  // BuildContent has to leave this very object registered as the feature container.
  if (FindContainer(ContainerRegistry::Feature, kDrwContainer) != &container) return kBuildFailed;
  const std::string hex = container.m_storageProperty + container.m_propertySets + container.m_storageBlock;
  // Two hex digits make a byte, so 922 bytes need 1844 characters. Another length ends the call
  // before the fixed buffer is filled and before anything reaches the output.
  if (hex.size() != 2 * kDrwBlockBytes) return kBuildFailed;
  std::vector<std::uint8_t> bytes(kDrwBlockBytes);
  HexToBytes(hex, bytes.data(), bytes.size());
  if (WriteBlock(bytes.data(), bytes.size()) != static_cast<int>(kDrwBlockBytes)) return kBuildFailed;
  // This block counts after it is written.
  m_runningLength += static_cast<std::uint32_t>(kDrwBlockBytes);
  return static_cast<int>(kDrwBlockBytes);
}

// The streams of a product's annotation group: the TTRS stream of its TPS
// objects, the drafting, drawing and catalog streams of its other three lists,
// the release tag record and the release stamp, and the group as the close
// writes it after the scenes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "annotations/AnnotationDefaultStream.h"
#include "core/output/HexText.h"
#include "core/platform/Clock.h"
#include "core/session/TraceLog.h"
#include "part/AnnotationGeometry.h"
#include "part/ContainerSpecStream.h"
#include "part/SpecStream.h"
#include "product/CatV5Product.h"

namespace {

constexpr int kBuildFailed = -5604;
constexpr int kFirstAnnotationRelease = 9;
constexpr int kLastRelease = 18;

// Counters of the context that hold the group's stream sizes.
enum : std::size_t {
  kTTRSSize = 1,
  kDraftingSize = 2,
  kDrawingSize = 3,
  kReleaseTagSize = 4,
  kReleaseStampSize = 5,
  kCatalogSize = 6,
};

// The TTRS stream names its strings in the annotation catalog names and counts
// its types in the annotation extension names.
const SpecStreamNames kTTRSStreamNames = {
    [](const CCatiaV5File& d, const char* s) { return d.FindAnnotationCatalogName(s); },
    [](CCatiaV5File& d, const char* s) { return d.AddAnnotationCatalogName(s); },
    [](const CCatiaV5File& d, int i) { return d.GetAnnotationCatalogName(i); },
    [](const CCatiaV5File& d) { return d.GetAnnotationCatalogNameCount(); },
    [](const CCatiaV5File& d, const char* s) { return d.FindAnnotationAttributeName(s); },
    [](CCatiaV5File& d, const char* s) { return d.AddAnnotationAttributeName(s); },
    [](const CCatiaV5File& d) { return d.GetAnnotationExtensionNameCount(); },
};

bool AnnotationRelease(int releaseIndex) {
  return releaseIndex >= kFirstAnnotationRelease && releaseIndex <= kLastRelease;
}

bool Ready(const CCatV5Product& product, int releaseIndex) {
  return product.m_annotationContext != nullptr && product.m_output != nullptr &&
         releaseIndex == product.m_productReleaseIndex && AnnotationRelease(releaseIndex);
}

bool Put(CCatV5Product& product, const std::vector<std::uint8_t>& bytes) {
  return product.WriteBlock(bytes.data(), bytes.size()) == static_cast<int>(bytes.size());
}

// Writes the built stream and records its size in the counter; the running
// length grows by it when asked.
int PutStream(CCatV5Product& product, const std::vector<std::uint8_t>& bytes, int size, std::size_t counter,
              bool addToRunningLength, const char* name) {
  if (size < 0) {
    TraceLine("CCatV5Product::SaveStreams: the annotation %s stream was not built (%d)\n", name, size);
    return kBuildFailed;
  }
  if (!Put(product, bytes)) return kBuildFailed;
  product.m_annotationContext->counters[counter] = size;
  if (addToRunningLength) product.m_runningLength += static_cast<std::uint32_t>(size);
  return size;
}

// The drafting, drawing and catalog streams: the container stream of the
// material writer with the annotation tag bytes.
int WriteListStream(CCatV5Product& product, int releaseIndex, SpecObjectList& list, const ContainerStringTable& table,
                    std::size_t counter, const char* name) {
  if (!Ready(product, releaseIndex)) return kBuildFailed;
  ContainerStreamSettings settings = MaterialStreamSettings(releaseIndex);
  settings.strings = &table;
  settings.stampOfRelease = true;
  product.m_swap = 0;
  std::vector<std::uint8_t> bytes;
  const int size = BuildContainerSpecStream(product, list, settings, bytes);
  product.m_swap = 1;
  product.m_swapSuspended = 0;
  return PutStream(product, bytes, size, counter, true, name);
}

}  // namespace

int CCatV5Product::WriteAnnotationStream(int releaseIndex) {
  if (!Ready(*this, releaseIndex)) return kBuildFailed;
  SpecStreamOptions options;
  options.releaseIndex = releaseIndex;
  options.kind = SpecStreamKind::ProductAnnotation;
  options.names = &kTTRSStreamNames;
  m_swap = 0;
  std::vector<std::uint8_t> bytes;
  const int size = BuildSpecStream(*this, m_annotationContext->specObjects, options, bytes);
  m_swap = 1;
  m_swapSuspended = 0;
  // The TTRS block writer adds the stream to the running length.
  return PutStream(*this, bytes, size, kTTRSSize, false, "TTRS");
}

int CCatV5Product::WriteAnnotationDraftingStream(int releaseIndex) {
  if (m_annotationContext == nullptr) return kBuildFailed;
  return WriteListStream(*this, releaseIndex, m_annotationContext->draftingObjects, kAnnotationStringTable,
                         kDraftingSize, "drafting");
}

int CCatV5Product::WriteAnnotationDrawingStream(int releaseIndex) {
  if (m_annotationContext == nullptr) return kBuildFailed;
  return WriteListStream(*this, releaseIndex, m_annotationContext->drawingObjects, kDrawingStringTable, kDrawingSize,
                         "drawing");
}

int CCatV5Product::WriteAnnotationCatalogStream(int releaseIndex) {
  if (m_annotationContext == nullptr) return kBuildFailed;
  // The catalog stream is the group's default container: where the saved files
  // give its form (the parts' of V5R21), the product takes it too.
  std::vector<std::uint8_t> saved;
  if (Ready(*this, releaseIndex) && SavedAnnotationDefaultStream(m_annotationContext->catalogObjects, releaseIndex, saved)) {
    m_swap = 1;
    m_swapSuspended = 0;
    return PutStream(*this, saved, static_cast<int>(saved.size()), kCatalogSize, true, "catalog");
  }
  return WriteListStream(*this, releaseIndex, m_annotationContext->catalogObjects, kCatalogStringTable, kCatalogSize,
                         "catalog");
}

int CCatV5Product::WriteReleaseTagRecord() {
  const int r = m_productReleaseIndex;
  if (!Ready(*this, r)) return kBuildFailed;
  // The group's geometry stream: one default plane, the global block made from
  // the product's identifier and the time of the save.
  const auto saved = static_cast<std::uint32_t>(static_cast<std::uint64_t>(catv5::platform::GetClock().Now()));
  const std::vector<std::uint8_t> stream = AnnotationGeometryStream(r, m_productIdentifier, saved);
  if (stream.empty() || !Put(*this, stream)) return kBuildFailed;
  const auto length = static_cast<int>(stream.size());
  m_annotationContext->counters[kReleaseTagSize] = length;
  m_runningLength += static_cast<std::uint32_t>(length);
  return length;
}

int CCatV5Product::WriteReleaseStamp() {
  const int r = m_productReleaseIndex;
  if (!Ready(*this, r)) return kBuildFailed;
  // The group's B-rep stream: the plane's scope, made now, and its nodes.
  auto& clock = catv5::platform::GetClock();
  const auto made = static_cast<std::uint32_t>(static_cast<std::uint64_t>(clock.Now()));
  const std::vector<std::uint8_t> stream = AnnotationBRepStream(r, made, (clock.Milliseconds() % 1000) * 1000);
  if (stream.empty() || !Put(*this, stream)) return kBuildFailed;
  const auto length = static_cast<int>(stream.size());
  m_annotationContext->counters[kReleaseStampSize] += length;
  m_runningLength += static_cast<std::uint32_t>(length);
  return length;
}

int CCatV5Product::WriteAnnotationGroup() {
  if (m_hasAnnotations == 0) return 0;
  const int r = m_productReleaseIndex;
  if (!Ready(*this, r)) return kBuildFailed;
  const std::uint32_t start = m_runningLength;
  // The group's writers clear the byte-order flag; it is set again after them.
  struct SwapRestore {
    CCatV5Product& product;
    ~SwapRestore() { product.m_swap = 1; }
  } restore{*this};
  if (CompleteTPSAnnotationSet() < 0 || PrepareAnnotationStandardContainer() < 0) return kBuildFailed;
  // In file order; the group stops at the first failure.
  if (WriteAnnotationStream(r) < 0 || WriteAnnotationTTRSBlocks() < 0 || WriteAnnotationDraftingStream(r) < 0 ||
      WriteAnnotationDraftingBlocks() < 0 || WriteAnnotationDrawingStream(r) < 0 || WriteReleaseTagRecord() < 0 ||
      WriteReleaseStamp() < 0 || WriteAnnotationCatalogStream(r) < 0 || WriteAnnotationStandardStream() < 0 ||
      WriteAnnotationStandardBlocks() < 0) {
    return kBuildFailed;
  }
  return static_cast<int>(m_runningLength - start);
}

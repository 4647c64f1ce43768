// The streams of a product's annotation group: the TTRS stream of its TPS
// objects, the drafting, drawing and catalog streams of its other three lists,
// the release tag record and the release stamp, and the group as the close
// writes it after the scenes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/containers/ConstantBlocks.h"
#include "core/output/HexText.h"
#include "core/session/TraceLog.h"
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

// Byte count of the release tag record by release index.
struct ReleaseTagRow {
  int first;
  int last;
  int length;
};
constexpr ReleaseTagRow kReleaseTagRows[] = {
    {9, 9, 130},   {10, 10, 155}, {11, 11, 156}, {12, 12, 155}, {13, 13, 157},
    {14, 14, 155}, {15, 15, 179}, {16, 16, 183}, {17, 18, 190},
};

// The release stamp: its lead byte and length by release index (any other
// index takes the first row's form).
struct ReleaseStampRow {
  int first;
  int last;
  std::uint8_t lead;
  int length;
};
constexpr ReleaseStampRow kReleaseStampRows[] = {
    {9, 9, 0x0A, 25}, {10, 10, 0x0C, 25}, {11, 12, 0x0D, 30}, {13, 13, 0x0E, 33}, {14, 18, 0x0F, 33},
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

void AppendBlock(std::vector<std::uint8_t>& out, ConstantBlockId block, int releaseIndex) {
  const std::string hex = ConstantBlockHex(block, releaseIndex);
  const std::size_t start = out.size();
  out.resize(start + hex.size() / 2, 0);
  HexToBytes(hex, out.data() + start, hex.size() / 2);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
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
  return WriteListStream(*this, releaseIndex, m_annotationContext->catalogObjects, kCatalogStringTable, kCatalogSize,
                         "catalog");
}

int CCatV5Product::WriteReleaseTagRecord() {
  const int r = m_productReleaseIndex;
  if (!Ready(*this, r)) return kBuildFailed;
  int length = 0;
  for (const ReleaseTagRow& row : kReleaseTagRows) {
    if (r >= row.first && r <= row.last) length = row.length;
  }
  // 0x01, the count of the bytes that follow, the release tag (twice from
  // index 10, each behind its length), then the release's fixed block.
  std::vector<std::uint8_t> record;
  record.push_back(0x01);
  PutU32(record, static_cast<std::uint32_t>(length - 5));
  const int tags = r >= 10 ? 2 : 1;
  const int tagLength = ConstantBlockLength(ConstantBlockId::ReleaseTag, r);
  if (tagLength < 0) return kBuildFailed;
  for (int i = 0; i < tags; ++i) {
    PutU32(record, static_cast<std::uint32_t>(tagLength));
    AppendBlock(record, ConstantBlockId::ReleaseTag, r);
  }
  AppendBlock(record, ConstantBlockId::ReleaseTagRecordTail, r);
  if (record.size() != static_cast<std::size_t>(length) || !Put(*this, record)) return kBuildFailed;
  m_annotationContext->counters[kReleaseTagSize] = length;
  m_runningLength += static_cast<std::uint32_t>(length);
  return length;
}

int CCatV5Product::WriteReleaseStamp() {
  const int r = m_productReleaseIndex;
  if (m_annotationContext == nullptr || m_output == nullptr) return kBuildFailed;
  const ReleaseStampRow* stamp = &kReleaseStampRows[0];
  for (const ReleaseStampRow& row : kReleaseStampRows) {
    if (r >= row.first && r <= row.last) stamp = &row;
  }
  std::vector<std::uint8_t> block(static_cast<std::size_t>(stamp->length), 0);
  block[0] = stamp->lead;
  block[2] = 0x01;
  if (!Put(*this, block)) return kBuildFailed;
  m_annotationContext->counters[kReleaseStampSize] += stamp->length;
  m_runningLength += static_cast<std::uint32_t>(stamp->length);
  return stamp->length;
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

#include "reader/file/V5FileLoader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catv5/reader/CC5Buffer.h"
#include "reader/file/CC5DataBlock.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileFeatureLoaders.h"
#include "reader/file/V5FileSeeBody.h"
#include "reader/file/V5FileStreams.h"
#include "reader/file/V5FileValues.h"

namespace {

struct FreeDeleter {
  void operator()(unsigned char* p) const { std::free(p); }
};
using Bytes = std::unique_ptr<unsigned char, FreeDeleter>;

// The bytes of the first "CATCGRCont" container's stream, kept by the load
// that read them for its size so that the stream is not read a second time.
struct KeptStream {
  int container = -1;
  int size = 0;
  Bytes bytes;
  int checked = -1;  // the container whose stream was read for its size only, bytes not kept
};

// V5FileLoadCgrContSize; with kept, the bytes read stay there when `keep`
// (the CGR reader may take them over), else the stream is only looked at.
int LoadCgrContSize(V5FileContext* context, KeptStream* kept, bool keep) {
  if (context == nullptr || context->Containers == nullptr) return 0;
  for (int k = 0; k < context->ContainerCount; ++k) {
    const V5FileContainerEntry& e = context->Containers[k];
    if (e.Name == nullptr || std::strcmp(e.Name, "CATCGRCont") != 0) continue;
    // Only the first container of the name counts; held inline, or without
    // bytes, it changes nothing.
    const int stream = e.DataStream;
    if (stream <= 0 || stream >= context->DirEntryCount || context->StreamEntries == nullptr ||
        context->StreamEntries[stream].Size <= 0)
      return 0;
    // Read by directory index, so that it needs no stream list.
    const V5FileLease file(context);
    if (!file) {
      V5FilePrintOpenFailed();
      return -1;
    }
    if (kept != nullptr && !keep) {
      // Read as the full read reads it, where its bytes lie when they can.
      const unsigned char* view = nullptr;
      unsigned char* copy = nullptr;
      const int size = V5FileStreamBytes(file, stream, &view, &copy, context);
      std::free(copy);
      if (size <= 0) return -1;
      context->CgrContSize = static_cast<std::uint32_t>(size);
      kept->checked = k;
      return 0;
    }
    unsigned char* bytes = nullptr;
    const int size = V5FileReadStreamData(file, stream, &bytes, context);
    Bytes owned(bytes);
    if (size <= 0) return -1;
    context->CgrContSize = static_cast<std::uint32_t>(size);
    if (kept != nullptr && owned) {
      kept->container = k;
      kept->size = size;
      kept->bytes = std::move(owned);
    }
    return 0;
  }
  return 0;
}

}  // namespace

int V5FileLoadCgrContSize(V5FileContext* context) { return LoadCgrContSize(context, nullptr, false); }

// ---------------------------------------------------------------------------
// The document loader.

namespace {

using FeatureLoader = int (*)(const unsigned char*, int, V5FileContext*, CC5SpecBlock**, int);

// Feature loaders by the Slot column of the dispatch table.
constexpr FeatureLoader kFeatureLoaders[] = {
    CC5LoadProductContainer,      CC5LoadPartContainer,          CC5LoadDrawingContainer,
    CC5LoadAnnotationContainer,   CC5LoadMeasureContainer,       CC5LoadTechnoResultContainer,
    CC5LoadMaterialContainer,     CC5LoadCameraContainer,        CC5LoadSelectionSetContainer,
    CC5LoadExternalLinkContainer, CC5LoadStartupCameraContainer,
};

constexpr int kLevelGate = 8;

bool Named(const V5FileContainerEntry& e, const char* name) {
  return e.Name != nullptr && std::strcmp(e.Name, name) == 0;
}

std::int32_t StreamSize(const V5FileContext* c, int index) {
  if (index < 0 || index >= c->DirEntryCount || c->StreamEntries == nullptr) return 0;
  return c->StreamEntries[index].Size;
}

// A container's bytes: a copy of its inline data, or its stream read anew. 1
// with bytes, 0 when it has none, -1 when its stream cannot be read.
int ContainerBytes(const V5FileLease& file, const V5FileContainerEntry& e, const V5FileContext* c, Bytes* out,
                   int* size) {
  out->reset();
  *size = 0;
  if (e.DataStream < 0) {
    if (e.InlineLength <= 0 || e.InlineData == nullptr) return 0;
    // The table keeps its own inline bytes; a loader that takes bytes over gets a copy.
    auto* copy = static_cast<unsigned char*>(std::malloc(std::size_t(e.InlineLength) + 1));
    if (copy == nullptr) return -1;
    std::memcpy(copy, e.InlineData, std::size_t(e.InlineLength));
    copy[e.InlineLength] = 0;
    out->reset(copy);
    *size = e.InlineLength;
    return 1;
  }
  if (StreamSize(c, e.DataStream) <= 0) return 0;
  unsigned char* bytes = nullptr;
  const int n = V5FileReadStreamData(file, e.DataStream, &bytes, c);
  if (n <= 0 || bytes == nullptr) {
    std::free(bytes);
    return -1;
  }
  out->reset(bytes);
  *size = n;
  return 1;
}

// A container's bytes for a reader that only reads them during the call:
// its inline data or its stream where they lie when the file's bytes are held
// whole, else a copy in *owned. 1 with bytes, 0 when it has none, -1 when its
// stream cannot be read (as ContainerBytes).
int ViewContainerBytes(const V5FileLease& file, const V5FileContainerEntry& e, const V5FileContext* c,
                       const unsigned char** bytes, Bytes* owned, int* size) {
  *bytes = nullptr;
  owned->reset();
  *size = 0;
  if (e.DataStream < 0) {
    // Under AddressSanitizer a copy of its own, so that a read past it lands on poisoned bytes.
    if (!kV5StreamViews) {
      const int got = ContainerBytes(file, e, c, owned, size);
      *bytes = owned->get();
      return got;
    }
    if (e.InlineLength <= 0 || e.InlineData == nullptr) return 0;
    *bytes = e.InlineData;
    *size = e.InlineLength;
    return 1;
  }
  if (StreamSize(c, e.DataStream) <= 0) return 0;
  unsigned char* copy = nullptr;
  const int n = V5FileStreamBytes(file, e.DataStream, bytes, &copy, c);
  owned->reset(copy);
  if (n <= 0 || *bytes == nullptr) {
    *bytes = nullptr;
    return -1;
  }
  *size = n;
  return 1;
}

// Bytes of the geometry stream read when only its level is wanted.
constexpr int kLevelProbeBytes = 4096;

// With geometry off the geometry stream gives only its level and platform, and
// those lie in its head: 1 when they were taken from a prefix, 0 when the
// whole stream has to be read after all (small, damaged, or a long text).
int ProbeGeometryLevel(const V5FileLease& file, const V5FileContainerEntry& e, V5FileContext* c) {
  if (c->ReadGeometry != 0 || c->RecordCount > 0 || e.DataStream < 0) return 0;
  const std::int32_t size = StreamSize(c, e.DataStream);
  if (size <= kLevelProbeBytes || !V5FileStreamBlocksSound(file.Size(), e.DataStream, c)) return 0;
  unsigned char* head = nullptr;
  const int n = V5FileReadStreamPrefixData(file, e.DataStream, kLevelProbeBytes, &head, c);
  const Bytes owned(head);
  if (n != kLevelProbeBytes || head == nullptr) return 0;
  // A version text running past the prefix is left to the full read.
  return V5FileProbeCgmLevel(head, std::size_t(n), c) >= 0 ? 1 : 0;
}

// The geometry stream, when it lies in one block, read straight into a block
// of the table and parsed there, so that a large stream lands in pages an
// earlier table left instead of fresh ones: 0, or -1 when the parse fails. 1
// leaves the stream to the general read (inline bytes, several blocks, a table
// made already, blocks that read refuses, no memory, a failed read).
int LoadGeometryInBlock(const V5FileLease& file, const V5FileContainerEntry& e, V5FileContext* c) {
  const int index = e.DataStream;
  if (index < 0 || c->RecordCount > 0 || index >= c->DirEntryCount || c->StreamEntries == nullptr) return 1;
  const V5FileStreamEntry& s = c->StreamEntries[index];
  if (s.Size < 1 || s.BlockCount != 1 || !V5FileStreamBlocksSound(file.Size(), index, c)) return 1;
  const auto size = static_cast<std::size_t>(s.Size);
  // In a file read whole the stream is parsed where it lies: the table shares
  // those bytes instead of copying them.
  if (const unsigned char* whole = file.WholeBytes(); kV5StreamViews && whole != nullptr) {
    if (const unsigned char* stream = file.View(std::int64_t{s.Blocks[0].word[1]}, size); stream != nullptr)
      return V5FileParseCgmStreamInScratch(const_cast<unsigned char*>(whole), stream, size, c) == -1 ? -1 : 0;
  }
  unsigned char* block = CgmNewStreamBlock(c, size);
  if (block == nullptr) return 1;
  if (!file.Read(std::int64_t{s.Blocks[0].word[1]}, block, size)) {
    CgmDropBlock(c, block);
    return 1;
  }
  return V5FileParseCgmStreamBlock(block, size, c) == -1 ? -1 : 0;
}

bool AllZero(const unsigned char* data, int size) {
  for (int i = 0; i < size; ++i)
    if (data[i] != 0) return false;
  return true;
}

}  // namespace

const V5FileContainerRow kV5ContainerRows[kV5ContainerRowCount] = {
    {"CGMGeom", false, false, 0, kV5LoaderGeometry, -1},
    {"CATSeeBodyCont", false, false, 0, kV5LoaderSeeBody, -1},
    {"CATMFBRP", true, false, kV5NeedSpecifications, kV5LoaderBrepMap, -1},
    {"CATPrtCont", true, false, kV5NeedSpecifications, kV5LoaderFeatures, 1},
    {"CATMaterialCont", true, false, kV5NeedSpecifications | kV5NeedMaterials, kV5LoaderFeatures, 6},
    {"CATDrwCont", true, true, kV5NeedAnnotations, kV5LoaderFeatures, 2},
    {"CATTTRSCont", true, false, kV5NeedAnnotations, kV5LoaderFeatures, 3},
    {"CATProdCont", true, true, 0, kV5LoaderFeatures, 0},
    {"CATStdCont", true, false, kV5NeedSpecifications, kV5LoaderStandards, -1},
    {"CATCGRCont", true, false, kV5NeedGraphics, kV5LoaderCgr, -1},
    {"contmeasure", true, false, kV5NeedSpecifications, kV5LoaderFeatures, 4},
    {"CATTechnoResultContainer", true, false, kV5NeedSpecifications, kV5LoaderFeatures, 5},
    {"CATCameraContainer", true, false, kV5NeedSpecifications, kV5LoaderFeatures, 7},
    {"CATSelSetsCont", true, false, kV5NeedSpecifications | kV5NeedSelectionSets, kV5LoaderFeatures, 8},
    {"CATXDocLinkCont", true, false, kV5NeedSpecifications, kV5LoaderFeatures, 9},
    {"CameraStartupContainer", true, false, kV5NeedSpecifications, kV5LoaderFeatures, 10},
};

const V5FileContainerRow* V5FileFindContainerRow(const char* name) {
  if (name == nullptr) return nullptr;
  // The rows in name order, sorted once: a lookup is a binary search.
  static const std::array<const V5FileContainerRow*, kV5ContainerRowCount> order = [] {
    std::array<const V5FileContainerRow*, kV5ContainerRowCount> rows{};
    for (int i = 0; i < kV5ContainerRowCount; ++i) rows[i] = &kV5ContainerRows[i];
    std::sort(rows.begin(), rows.end(),
              [](const V5FileContainerRow* x, const V5FileContainerRow* y) { return std::strcmp(x->Name, y->Name) < 0; });
    return rows;
  }();
  std::size_t low = 0, high = order.size();
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    const int cmp = std::strcmp(order[mid]->Name, name);
    if (cmp == 0) return order[mid];
    if (cmp < 0) low = mid + 1;
    else high = mid;
  }
  return nullptr;
}

namespace {

const char* SkipReason(const V5FileContainerRow* row, const V5FileContext* c, const V5FileDocument* d, int mode) {
  if (row == nullptr) return "no loader";
  if (c == nullptr) return "no context";
  if (row->LevelGate && !(row->GateOffInMode1 && mode == kV5LoadStructure) && c->CgmLevel < kLevelGate)
    return "level below 8";
  const int o = row->Options;
  if ((o & kV5NeedSpecifications) != 0 && c->ReadSpecifications == 0) return "ReadSpecifications off";
  if ((o & kV5NeedMaterials) != 0 && c->ReadMaterials == 0) return "ReadMaterials off";
  if ((o & kV5NeedAnnotations) != 0 && c->ReadAnnotations == 0) return "ReadAnnotations off";
  if ((o & kV5NeedSelectionSets) != 0 && c->ReadSelectionSets == 0) return "ReadSelectionSets off";
  if ((o & kV5NeedGraphics) != 0 && !((c->ReadGraphicProperties != 0 && c->ReadGeometry != 0) || c->GraphicsOnly == 1))
    return "ReadGraphicProperties or ReadGeometry off";
  if (row->Loader == kV5LoaderNotYet) return "reader not built yet";
  if (row->Loader == kV5LoaderFeatures && (d == nullptr || d->BlockTable == nullptr)) return "no feature table";
  if (row->Loader == kV5LoaderCgr && (d == nullptr || d->OpenCgr == nullptr)) return "no CGR reader";
  if (row->Loader == kV5LoaderBrepMap && (d == nullptr || d->ReadBrepMap == nullptr)) return "no B-rep map reader";
  if (row->Loader == kV5LoaderStandards && (d == nullptr || d->ReadStandards == nullptr)) return "no standards reader";
  return nullptr;
}

int LoadWithRow(const V5FileContainerRow* row, unsigned char** data, int size, V5FileContext* c, V5FileDocument* d,
                int mode) {
  if (c == nullptr || data == nullptr) return -1;
  if (row == nullptr || SkipReason(row, c, d, mode) != nullptr) return 0;
  switch (row->Loader) {
    case kV5LoaderGeometry:
      return V5FileAdoptCgmStream(data, size > 0 ? std::size_t(size) : 0, c, kCgmPayloadsInPlace) == -1 ? -1 : 0;
    case kV5LoaderSeeBody:
      return V5FileLoadSeeBodyData(*data, size, c) == -1 ? -1 : 0;
    case kV5LoaderFeatures:
      kFeatureLoaders[row->Slot](*data, size, c, d->BlockTable, mode);
      return 0;
    case kV5LoaderCgr:
      if (size > 0) d->OpenCgr(data, static_cast<std::uint32_t>(size), c->CgmLevel - 2, c->Platform, d->Owner);
      return 0;
    case kV5LoaderBrepMap:
      d->ReadBrepMap(data, size, c, d->Owner);
      return 0;
    case kV5LoaderStandards:
      d->ReadStandards(data, size, c, d->Owner);
      return 0;
    default:
      return 0;
  }
}

// Whether the container's loader (or its skip) only reads its bytes during the
// call: then it is handed them where they lie.
bool ReadsOnly(const V5FileContainerRow* row, const V5FileContext* c, const V5FileDocument* d, int mode) {
  if (row == nullptr || SkipReason(row, c, d, mode) != nullptr) return true;
  return row->Loader == kV5LoaderFeatures || row->Loader == kV5LoaderSeeBody;
}

// LoadWithRow for a loader that only reads (ReadsOnly).
int LoadView(const V5FileContainerRow* row, const unsigned char* data, int size, V5FileContext* c,
             V5FileDocument* d, int mode) {
  if (row == nullptr || SkipReason(row, c, d, mode) != nullptr) return 0;
  if (row->Loader == kV5LoaderSeeBody) return V5FileLoadSeeBodyData(data, size, c) == -1 ? -1 : 0;
  if (row->Loader == kV5LoaderFeatures) kFeatureLoaders[row->Slot](data, size, c, d->BlockTable, mode);
  return 0;
}

// Hands a container to a loader that only reads: -1 when its stream cannot be
// read or the loader fails, else 0.
int DispatchView(const V5FileLease& file, const V5FileContainerRow* row, const V5FileContainerEntry& e,
                 V5FileContext* c, V5FileDocument* d, int mode) {
  const unsigned char* bytes = nullptr;
  Bytes owned;
  int size = 0;
  const int got = ViewContainerBytes(file, e, c, &bytes, &owned, &size);
  if (got < 0) return -1;
  if (got == 0) return 0;
  return LoadView(row, bytes, size, c, d, mode);
}

// Hands one container to its loader; the bytes are freed after it unless the
// loader took them over.
int Dispatch(const V5FileContainerRow* row, Bytes& bytes, int size, V5FileContext* c, V5FileDocument* d, int mode) {
  unsigned char* data = bytes.release();
  const int result = LoadWithRow(row, &data, size, c, d, mode);
  std::free(data);
  return result;
}

// A container's bytes, those the load kept when it has them (taken over).
int TakeContainerBytes(const V5FileLease& file, int k, const V5FileContainerEntry& e, const V5FileContext* c,
                       KeptStream& kept, Bytes* out, int* size) {
  if (k == kept.container && kept.bytes) {
    *out = std::move(kept.bytes);
    *size = kept.size;
    kept.container = -1;
    return 1;
  }
  return ContainerBytes(file, e, c, out, size);
}

}  // namespace

const char* V5FileContainerSkipReason(const char* name, const V5FileContext* c, const V5FileDocument* d,
                                      int mode) {
  return SkipReason(V5FileFindContainerRow(name), c, d, mode);
}

int V5FileLoadContainer(const char* name, unsigned char** data, int size, V5FileContext* c, V5FileDocument* d,
                        int mode) {
  if (c == nullptr || data == nullptr) return -1;
  return LoadWithRow(V5FileFindContainerRow(name), data, size, c, d, mode);
}

int V5FileLoadContainers(V5FileContext* c, V5FileDocument* d, int mode) {
  if (c == nullptr) return -1;
  const V5FileLease file(c);
  if (!file) {
    V5FilePrintOpenFailed();
    return -1;
  }
  Bytes bytes;
  int size = 0;
  if (mode == kV5LoadStructure) {
    const char* wanted = c->DocumentType == 0 ? "CATProdCont" : c->DocumentType == 3 ? "CATDrwCont" : nullptr;
    if (wanted == nullptr) return 0;
    const V5FileContainerRow* row = V5FileFindContainerRow(wanted);
    for (int k = 0; k < c->ContainerCount; ++k) {
      const V5FileContainerEntry& e = c->Containers[k];
      if (!Named(e, wanted)) continue;
      if (ReadsOnly(row, c, d, mode)) {
        if (DispatchView(file, row, e, c, d, mode) == -1) return -1;
        continue;
      }
      const int got = ContainerBytes(file, e, c, &bytes, &size);
      if (got < 0) return -1;
      if (got > 0 && Dispatch(row, bytes, size, c, d, mode) == -1) return -1;
    }
    return 0;
  }
  KeptStream kept;
  // The CGR bytes are kept for the second pass only when its reader may take
  // them (the options that decide it stay as they are through the load).
  const bool cgrRead = d != nullptr && d->OpenCgr != nullptr &&
                       ((c->ReadGraphicProperties != 0 && c->ReadGeometry != 0) || c->GraphicsOnly == 1);
  if (LoadCgrContSize(c, &kept, cgrRead) != 0) return -1;
  // The CGR data of a load goes to its reader once, however often its
  // container comes up in the two passes.
  if (d != nullptr) d->CgrHandedOver = -1;
  bool switchedOn = false;
  // The rows the first pass looks up, for the second pass of a usual table.
  constexpr int kRowsKept = 64;
  const V5FileContainerRow* rows[kRowsKept];
  for (int k = 0; k < c->ContainerCount; ++k) {
    const V5FileContainerEntry& e = c->Containers[k];
    const V5FileContainerRow* row = V5FileFindContainerRow(e.Name);
    if (k < kRowsKept) rows[k] = row;
    const int loader = row != nullptr ? row->Loader : -1;
    if (loader == kV5LoaderGeometry) {
      if (ProbeGeometryLevel(file, e, c) == 1) continue;
      const int direct = LoadGeometryInBlock(file, e, c);
      if (direct == -1) return -1;
      if (direct == 0) continue;
      const int got = ContainerBytes(file, e, c, &bytes, &size);
      if (got < 0) return -1;
      if (got > 0 && Dispatch(row, bytes, size, c, d, mode) == -1) return -1;
    } else if (loader == kV5LoaderCgr && c->CgmLevel == 12 && c->ReadGraphicProperties != 0 &&
               c->ReadSpecifications == 0) {
      if (e.DataStream >= 0 && k == kept.container && kept.bytes) {
        // All zero bytes: no graphics of their own, so the features are read.
        if (AllZero(kept.bytes.get(), kept.size)) {
          c->ReadSpecifications = 1;
          switchedOn = true;
        }
        continue;
      }
      if (e.DataStream >= 0) {
        // Only looked at: where the bytes lie.
        const unsigned char* view = nullptr;
        Bytes owned;
        const int got = ViewContainerBytes(file, e, c, &view, &owned, &size);
        if (got < 0) return -1;
        if (got > 0 && AllZero(view, size)) {
          c->ReadSpecifications = 1;
          switchedOn = true;
        }
        continue;
      }
      const int got = ContainerBytes(file, e, c, &bytes, &size);
      if (got < 0) return -1;
      if (got == 0) continue;
      if (d != nullptr && SkipReason(row, c, d, mode) == nullptr) d->CgrHandedOver = k;
      if (Dispatch(row, bytes, size, c, d, mode) == -1) return -1;
    }
  }
  for (int k = 0; k < c->ContainerCount; ++k) {
    const V5FileContainerEntry& e = c->Containers[k];
    const V5FileContainerRow* row = k < kRowsKept ? rows[k] : V5FileFindContainerRow(e.Name);
    const int loader = row != nullptr ? row->Loader : -1;
    if (loader == kV5LoaderGeometry) continue;
    const bool cgr = loader == kV5LoaderCgr;
    if (cgr && d != nullptr && d->CgrHandedOver >= 0) continue;
    if (!(k == kept.container && kept.bytes) && ReadsOnly(row, c, d, mode)) {
      // Skipped, and its stream read whole for its size already: nothing to read again.
      if (k == kept.checked && SkipReason(row, c, d, mode) != nullptr) continue;
      if (DispatchView(file, row, e, c, d, mode) == -1) return -1;
      continue;
    }
    const int got = TakeContainerBytes(file, k, e, c, kept, &bytes, &size);
    if (got < 0) return -1;
    if (got == 0) continue;
    if (cgr && d != nullptr && SkipReason(row, c, d, mode) == nullptr) d->CgrHandedOver = k;
    if (Dispatch(row, bytes, size, c, d, mode) == -1) return -1;
  }
  if (switchedOn) c->ReadSpecifications = 0;
  return 0;
}

void CC5LoadDocumentProperty(unsigned char* bytes, int size, V5FileContext* context, V5FileDocument* document) {
  (void)context;
  if (document == nullptr) {
    std::free(bytes);
    return;
  }
  delete document->DocumentProperty;
  document->DocumentProperty = new CC5Buffer(bytes, size);
}

int V5FileLoadDocumentProperties(V5FileContext* c, V5FileDocument* d) {
  if (c == nullptr) return -1;
  if (c->ReadAnnotations == 0 && c->ReadMaterials == 0 && c->ReadSpecifications == 0) return 0;
  for (int k = 0; k < c->DirEntryCount; ++k) {
    if (!V5FileNarrowNameIs(c->DirEntries[k].Name, "CATDocumentProperty", true)) continue;
    const V5FileLease file(c);
    if (!file) return -1;
    unsigned char* bytes = nullptr;
    const int n = V5FileReadStreamData(file, k, &bytes, c);
    if (n < 0) return -1;
    CC5LoadDocumentProperty(bytes, n, c, d);
  }
  return 0;
}

int V5FileLoadDocument(V5FileContext* c, V5FileDocument* d, int mode) {
  if (c == nullptr) return -1;
  // One hold of the file for the whole load; an identifying open's hold ends
  // once this one has it.
  const V5FileReadScope scope(c);
  V5FileTakeOverReadScope(c);
  if (c->OpenedForLoad != 0) {
    // The identifying open read all of this already: nothing is read twice.
    c->OpenedForLoad = 0;
  } else {
    if (V5FileReadDirectory(c) < 0) return -1;
    // A table without entries leaves the property-set stream unknown, no more.
    if (V5FileReadCatia1Table(c) == -1) return -1;
    V5FileCheckPreview(c);
    // Without the header streams their reader would look outside the directory.
    if (V5FileLocateStreams(c) == -1) return -1;
    // Any non-zero result is a failure, the unopenable file's 0x80000001 included.
    if (V5FileReadHeaderStreams(c) != 0) return -1;
    if (V5FileLoadContainerTable(c) != 0 || V5FileMatchContainers(c) != 0) return -1;
  }
  V5FileLoadDocumentProperties(c, d);
  if (mode == kV5LoadProperties) return 0;
  if (V5FileLoadContainers(c, d, mode) != 0) return -1;
  if (V5FileLinkCgmRecords(c) != 0) return -1;
  // Records that do not decode stay undecoded; the document opens with the rest.
  V5FileDecodeLoadedRecords(c);
  CC5LoadDataBlock(c, d, c->DocumentType);
  return 0;
}

void V5FileFreeDocument(V5FileDocument* document) {
  if (document == nullptr) return;
  delete document->DocumentProperty;
  document->DocumentProperty = nullptr;
  delete document->DataBlock;
  document->DataBlock = nullptr;
}

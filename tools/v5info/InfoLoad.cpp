// v5info --load FILE...: loads each file as a part document does (default read
// options) and prints the document type and CGM level, each container with
// what the loader did with it, the record count, the see-body list sizes, the
// data block's counts, the feature block table's filled slots with their
// roots, the version information and the root container's identifier.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/file/CC5DataBlock.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/V5FileContainers.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileVersionInfo.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

// The CGR data of the load goes to a part object that keeps it.
void OpenCgr(unsigned char** data, std::uint32_t size, int release, int platform, void* owner) {
  // The owner arrives as an untyped pointer and is cast back to CC5PartInside, so whoever sets the
  // Owner field of the document must store exactly that type. A negative platform is replaced by
  // 1.
  CC5OpenEmbeddedCgr(data, size, CC5CgrReleaseOfPart(release), platform >= 0 ? platform : 1,
                     static_cast<CC5PartInside*>(owner));
}

const char* LoaderName(int loader) {
  switch (loader) {
    case kV5LoaderGeometry: return "geometry records";
    case kV5LoaderSeeBody: return "see-body lists";
    case kV5LoaderFeatures: return "feature block";
    case kV5LoaderCgr: return "CGR data";
    default: return "?";
  }
}

bool HasBytes(const V5FileContainerEntry& e, const V5FileContext& c) {
  // A negative stream number means the container's bytes are stored inline in its entry, so the
  // length and pointer there decide.
  if (e.DataStream < 0) return e.InlineLength > 0 && e.InlineData != nullptr;
  // The stream number is checked against the directory count, and the table against null, before
  // the entry is indexed.
  return e.DataStream < c.DirEntryCount && c.StreamEntries != nullptr && c.StreamEntries[e.DataStream].Size > 0;
}

void SeeBodySizes(const V5FileContext& c) {
  std::printf("  see-body lists:");
  if (c.SeeBodyData == nullptr) {
    std::printf(" none\n");
    return;
  }
  std::size_t at = 0;
  const std::size_t size = static_cast<std::size_t>(c.SeeBodySize);
  // Four lists lie one after the other, each a 32-bit count followed by that many 4-byte values.
  // Counts of 2, 0, 1 and 0 start at offsets 0, 12, 16 and 24 and take 28 bytes in all. A list
  // with no room left for its count prints 0.
  for (int n = 0; n < 4; ++n) {
    std::uint32_t count = 0;
    if (size - at >= 4) {
      // Copied with memcpy because the count can lie at an address that is not aligned for a
      // 32-bit read.
      std::memcpy(&count, c.SeeBodyData + at, 4);
      at += 4 + 4 * std::size_t(count);
    }
    std::printf(" %u", count);
  }
  std::printf(" (%d bytes)\n", c.SeeBodySize);
}

// Gives text in every case: "no root" without a root object, and "?" in place of a missing type
// name.
std::string Root(const CC5SpecBlock* block) {
  const CC5SpecObject* o = CC5SpecBlock::GetRoot(block);
  if (o == nullptr) return "no root";
  const char* type = CC5SpecObject::GetTypeName(o);
  char head[64];
  std::snprintf(head, sizeof head, "root tag %d ", CC5SpecObject::GetTag(o));
  return std::string(head) + (type != nullptr ? type : "?");
}

// A part's file context and feature block table as the part document sets
// them up for a load.
struct LoadSetup {
  // The part is declared first and so destroyed last, after the holder and the document whose
  // Owner field points to it.
  CC5PartInside part;
  CC5BlockHolder holder;
  V5FileDocument d;
  LoadSetup() {
    V5FileContext& c = *part.GetFileContext();
    // These settings match those in LoadOne. Keep both alike, or the step-by-step run would no
    // longer follow the load it is meant to explain.
    V5FileApplyReadOptions(V5FileProcessReadOptions(), &c);
    // Graphics only is set when geometry, specifications and annotations are all off and graphic
    // properties are on; one of the first three being on is enough to leave it unset.
    if (c.ReadGeometry == 0 && c.ReadSpecifications == 0 && c.ReadAnnotations == 0 && c.ReadGraphicProperties == 1)
      c.GraphicsOnly = 1;
    CC5CreateBlockTable(&holder);
    d.BlockTable = holder.blockTable;
    d.Owner = &part;
    d.OpenCgr = &OpenCgr;
  }
  ~LoadSetup() {
    // The document holds a pointer to the holder's block table, so it is freed before the table is
    // deleted.
    V5FileFreeDocument(&d);
    CC5DeleteBlockTable(&holder);
  }
  // Copying is ruled out because d points into this object's own part and block table; a copy
  // would share them and free them twice.
  LoadSetup(const LoadSetup&) = delete;
  LoadSetup& operator=(const LoadSetup&) = delete;
};

// The load's steps one by one on a fresh context: the first that fails, or
// null when every step works.
const char* FailedStep(const char* path, int type) {
  // The texts returned below are literals, so they outlive this set-up, which is torn down on
  // every return.
  LoadSetup s;
  V5FileContext* c = s.part.GetFileContext();
  if (V5FileBindPath(path, nullptr, c) != 0) return "the file cannot be opened";
  // Set by hand after the path is bound, as LoadOne does before its load; the type comes from the
  // caller, which has already identified the file.
  c->DocumentType = type;
  // The steps do not share one failure convention: here a negative result fails, the next two fail
  // on -1, and the others on a result other than 0. Each step works on what the earlier ones left
  // in the context, so the order must stay.
  if (V5FileReadDirectory(c) < 0) return "reading the directory of streams";
  if (V5FileReadCatia1Table(c) == -1) return "reading the \"CATIA1\" table";
  if (V5FileLocateStreams(c) == -1) return "locating the header streams";
  if (V5FileReadHeaderStreams(c) != 0) return "reading the header streams";
  if (V5FileLoadContainerTable(c) != 0) return "reading the containers table";
  if (V5FileMatchContainers(c) != 0) return "matching the containers to their streams";
  if (V5FileLoadDocumentProperties(c, &s.d) != 0) return "reading the document properties";
  if (V5FileLoadContainers(c, &s.d, kV5LoadFull) != 0)
    return "loading the containers (the geometry stream, the see-body lists or a container's bytes)";
  if (V5FileLinkCgmRecords(c) != 0) return "linking the geometry records";
  if (V5FileDecodeLoadedRecords(c) != 0) return "decoding the geometry records";
  return nullptr;
}

int LoadOne(const char* path) {
  std::printf("%s\n", path);
  int release = -1, servicePack = -1, extension = -1, platform = -1;
  // A separate context serves the identification, so the part's own context starts the load
  // without traces of it.
  V5FileContext probe;
  V5FileInitContext(&probe, 1);
  const int type = V5FileIdentify(path, &release, &servicePack, &extension, &platform, &probe);
  std::printf("  document type %d, release %d\n", type, release);
  if (type != kV5TypePart && type != kV5TypeShape) {
    std::printf("  not loaded: no part\n");
    // A V5 document of another kind is no error and gives 0; only a negative type, where
    // identification failed, gives 1.
    return type < 0 ? 1 : 0;
  }
  // Clears an error left by earlier work, so it is not taken for one of this load.
  CC5SetLastError(0);
  CC5PartInside part;
  V5FileContext& c = *part.GetFileContext();
  V5FileApplyReadOptions(V5FileProcessReadOptions(), &c);
  if (c.ReadGeometry == 0 && c.ReadSpecifications == 0 && c.ReadAnnotations == 0 && c.ReadGraphicProperties == 1)
    c.GraphicsOnly = 1;
  CC5BlockHolder holder;
  CC5CreateBlockTable(&holder);
  V5FileDocument d;
  d.BlockTable = holder.blockTable;
  d.Owner = &part;
  d.OpenCgr = &OpenCgr;
  int status = 0;
  if (V5FileBindPath(path, nullptr, &c) != 0) {
    std::printf("  cannot be opened\n");
    status = 1;
  } else {
    c.DocumentType = type;
    const int load = V5FileLoadDocument(&c, &d, kV5LoadFull);
    std::printf("  load %d, CGM level %d\n", load, c.CgmLevel);
    if (load != 0) {
      status = 1;
      // The load is run again step by step to name the failing one. A null result means that every
      // step worked in that second run, although the full load did not.
      const char* step = FailedStep(path, type);
      std::printf("  load failed at: %s\n", step != nullptr ? step : "no single step (every step works alone)");
    }
    // Runs after a failed load too, and so shows the containers found up to that point.
    for (int k = 0; k < c.ContainerCount; ++k) {
      const V5FileContainerEntry& e = c.Containers[k];
      const char* name = e.Name != nullptr ? e.Name : "";
      const V5FileContainerRow* row = V5FileFindContainerRow(name);
      // A container without bytes is settled first; the loader's own skip reason is asked only for
      // those with bytes. A null reason means the container was read.
      const char* reason = HasBytes(e, c) ? V5FileContainerSkipReason(name, &c, &d, kV5LoadFull) : "no bytes";
      if (reason == nullptr)
        std::printf("  container %s: read (%s)\n", name, LoaderName(row->Loader));
      else
        std::printf("  container %s: skipped (%s)\n", name, reason);
    }
    std::printf("  records %d\n", c.RecordCount);
    SeeBodySizes(c);
    if (d.DataBlock == nullptr) {
      std::printf("  data block: none\n");
    } else {
      std::printf("  data block: first record %s, second record %s, entries %d\n",
                  d.DataBlock->GetFirstRecord() != nullptr ? "yes" : "no",
                  d.DataBlock->GetSecondRecord() != nullptr ? "yes" : "no", d.DataBlock->GetEntryCount());
    }
    for (int slot = 0; slot < kCC5BlockTableSlots; ++slot) {
      const CC5SpecBlock* block = CC5GetBlock(&holder, slot);
      // Empty slots print nothing, so the slot numbers shown can have gaps.
      if (block != nullptr) std::printf("  block slot %d: %s\n", slot, Root(block).c_str());
    }
    CC5Cgr* cgr = nullptr;
    std::printf("  CGR data: %s\n", part.GetCgr(&cgr) == 1 ? "opened" : "none");
  }
  // Same order as in the LoadSetup destructor: the document before the block table it points to.
  // This also runs when the file could not be opened.
  V5FileFreeDocument(&d);
  CC5DeleteBlockTable(&holder);

  char* version = nullptr;
  char* date = nullptr;
  char* minimal = nullptr;
  int value = 0;
  V5FileContext info;
  // The version information and the identifier below are read from the path with a context of
  // their own, so they are printed even after a failed load and do not change the status.
  const int read = V5FileReadVersionInfo(path, &version, &date, &value, &minimal, &info);
  std::printf("  version info %d: version %s, build date %s, minimal %s, OMBDocument_0001 %d\n", read,
              version != nullptr ? version : "none", date != nullptr ? date : "none",
              minimal != nullptr ? minimal : "none", value);
  std::free(version);
  std::free(date);
  std::free(minimal);
  unsigned char* id = nullptr;
  const int length = V5FileGetContainerInfo(path, &id, &info);
  std::printf("  container identifier %d:", length);
  // The length can be an error result; a null pointer or a length of 0 or less prints no bytes.
  for (int k = 0; id != nullptr && k < length; ++k) std::printf(" %02x", id[k]);
  std::printf("\n");
  std::free(id);
  CC5SetLastError(0);
  return status;
}

}  // namespace

// Why a part's file does not load: the first step of the load that fails,
// "the file is no part" for another document type, or null when the load works.
const char* InfoLoadFailure(const char* path) {
  // Opened only to tell a file that cannot be read from one that is no V5 document; the handle is
  // closed again before identification.
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return "the file cannot be read";
  std::fclose(file);
  int release = -1, servicePack = -1, extension = -1, platform = -1;
  V5FileContext probe;
  V5FileInitContext(&probe, 1);
  const int type = V5FileIdentify(path, &release, &servicePack, &extension, &platform, &probe);
  if (type < 0) return "the file is no V5 document";
  if (type != kV5TypePart && type != kV5TypeShape) return "the file is no part";
  return FailedStep(path, type);
}

int InfoLoadMain(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: v5info --load FILE...\n");
    return 2;
  }
  int status = 0;
  // Each result is 0 or 1, so one failed file makes the exit status 1 without stopping the others.
  for (int i = 2; i < argc; ++i) status |= LoadOne(argv[i]);
  return status;
}

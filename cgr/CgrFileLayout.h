// The byte layout of a CGR store: the header block, the streams in file order
// with their directory entries, and the stream directory. A store is a whole
// CGR file, or the CGR data nested in a CATPart's CGR container.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CCatiaV5File;

// What selects the layout: the release index, whether "SurfacicReps" exists
// and whether the annotation storages do.
struct CgrStoreLayout {
  int release = -1;
  bool surfacic = false;
  bool annotations = false;
};

// The layout the document's store is written in (release -1 when its release
// index is outside 0..18). "SurfacicReps" and the annotation storages exist
// from release index 4 on. A CGR document with annotations always gets the
// "SurfacicReps" entry (empty when it has no surfacic reps), so that the ids
// of the annotation storages and their records agree with the directory.
CgrStoreLayout CgrLayoutOf(const CCatiaV5File& document);

// The steps of a store's save, each writing one stream.
enum class CgrStep {
  Scene,        // the scene data
  Surfacic,     // "SurfacicReps"
  Header,       // CCGRHeader
  Describe,     // CCGRDescribe
  Main,         // CCGRMain
  SceneGraph1,  // CCGRSceneGraph1
  SceneGraph2,  // CCGRSceneGraph2
  Describe2,    // CCGRDescribe2
  MainData1,    // CCGRMainDataStream1
  MainData2,    // CCGRMainDataStream2
  Header2,      // CCGRHeader2
  Root,         // CCGRGUID_File
  Annotation,   // CCGRAnnotation: the annotation storage records and small streams
  AnnotXml,     // CCGRAnnotMainDataStream3Block: the tolerancing XML
  AnnotBlock4,  // CCGRAnnotMainDataStream4Block: the annotations' scene-graph block
  AnnotBlock5,  // CCGRAnnotMainDataStream5Block: the view planes' scene-graph block
  Pad,          // the single zero byte after the blocks
};

// A step and the index of the directory entry that points at its stream
// (-1 for the flat files of release index 0 and 1, which have no directory).
// A step that writes several streams at once (the annotation storages) covers
// `entries` consecutive entries.
struct CgrPlacedStep {
  CgrStep step;
  int entry;
  int entries = 1;
};

// The steps in the order they are written, which is their order in the file.
std::span<const CgrPlacedStep> CgrFileOrder(const CgrStoreLayout& layout);
// Number of directory entries N (0 for release index 0 and 1).
int CgrEntryCount(const CgrStoreLayout& layout);
// The byte count of a fixed stream; -1 for the scene data, "SurfacicReps" and
// the annotation XML and blocks, whose lengths are what was written.
int CgrFixedLength(CgrStep step, const CgrStoreLayout& layout);
// The lengths of the streams written at once for the annotation storages, one
// per entry they cover (empty without annotations).
std::span<const std::uint32_t> CgrAnnotationStreamLengths(const CgrStoreLayout& layout);

// Size of the header block: 64 from release index 2, else 152.
int CgrHeaderSize(const CgrStoreLayout& layout);
// The header block as hex text (offset 8 holds the placeholder).
std::string CgrHeaderHex(const CgrStoreLayout& layout);
// B, the directory's length with its closing pad; 0 below release index 2.
std::uint32_t CgrDirectoryLength(const CgrStoreLayout& layout);
// The directory at offset A as hex text; lengths[i] is the length of the stream
// of entry i. Empty when the lengths do not match the layout.
std::string CgrDirectoryHex(const CgrStoreLayout& layout, std::uint32_t directoryOffset,
                            const std::vector<std::uint32_t>& lengths);
// The size a flat file (release index 0 and 1) is padded to: the smallest of
// 8192, 12288, ... not below the count; the count itself when it is 0.
std::uint64_t CgrFlatEndSize(std::uint64_t written);

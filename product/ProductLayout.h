// Layout of a CATProduct file: the 64-byte header block, the order of the
// streams, the table of contents that closes the file and the 32-bit values
// patched into "GesToler" and "Indexe" once every size is known. Pure functions
// of the document's sizes, so the layout can be checked without a file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace catv5::product {

// The optional groups of a product, each adding entries to the table.
struct ProductGroups {
  bool namedViews = false;
  bool materials = false;
  bool sections = false;
  bool scenes = false;
  bool annotations = false;
  // The camera start-up group, which also comes with scenes.
  bool cameraStartup = false;
};

// Sizes and counts the layout is computed from (byte counts as written).
struct ProductLayoutInput {
  int releaseIndex = 0;
  ProductGroups groups;
  bool preview = false;
  std::uint32_t previewSize = 0;
  std::uint32_t indexeSize = 0;
  std::uint32_t dataSize = 0;
  std::uint32_t productStructureSize = 0;  // P: the stream with its 4-byte leading word
  std::uint32_t storageProperty1Size = 329;
  std::uint32_t documentPropertySize = 0;
  std::uint32_t propertySetsSize = 0;
  std::uint32_t storageProperty2Size = 0;
  std::uint32_t catia1Size = 0;
  std::uint32_t namedViewSize = 0;
  std::uint32_t materialSize = 0;
  std::uint32_t sectionSize = 0;
  std::uint32_t sceneListSize = 0;
  std::uint32_t workSceneSize = 0;
  std::uint32_t newSceneSize = 0;
  // a1 to a7: the annotation container streams that carry data.
  std::array<std::uint32_t, 7> annotationSizes{};
  // A: text property records; the annotation texts' lengths (B = their count).
  int textPropertyCount = 0;
  std::vector<std::size_t> annotationTextLengths;
};

// One staged entry of the table of contents.
struct TocEntryRecord {
  int kind = 2;  // 1 storage, 2 stream
  std::uint32_t link = 3;
  std::uint32_t size = 0;
  std::string time;  // 48 hex digits
  std::string name;
  std::uint32_t offset = 0;  // of the entry's data, when size > 0
};

// A little-endian 32-bit value written at an absolute file offset.
struct FilePatch {
  std::uint32_t offset;
  std::uint32_t value;
};

// Ns: storages of the present groups; H = (Ns + 1) / 2.
int GroupStorageCount(const ProductGroups& groups, int releaseIndex);
// Entry count N of the table.
int TableEntryCount(const ProductGroups& groups, int releaseIndex, bool preview);
// S by the group sizes: what the header block announces before anything is written.
std::uint32_t AnnouncedTableSize(const ProductGroups& groups, int releaseIndex, bool preview);
// Byte count of one entry record.
std::uint32_t EntryRecordSize(const TocEntryRecord& entry);

// The 64 bytes of the header block for a table of size S.
std::array<std::uint8_t, 64> HeaderBlock(std::uint32_t tableSize);

// The entries in table order with the offsets of their data (from 64, in the
// stream order); false when a data offset would pass 2^32 - 1.
bool StageTableEntries(const ProductLayoutInput& input, std::vector<TocEntryRecord>& entries);
// Byte count of the table written for the entries: S computed from the records.
std::uint32_t TableSize(const std::vector<TocEntryRecord>& entries);
// The table's bytes for its offset in the file.
std::vector<std::uint8_t> TableBytes(const std::vector<TocEntryRecord>& entries, std::uint32_t tableOffset);

// The values patched into "GesToler" and "Indexe", in writing order.
std::vector<FilePatch> FixedStreamPatches(const ProductLayoutInput& input);

}  // namespace catv5::product

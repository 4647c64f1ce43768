#include "core/containers/ConstantBlocks.h"

#include <array>
#include <cstring>

namespace {

using Id = ConstantBlockId;
constexpr int kLast = 18;

// "SPEC", the version byte 0x92 and the byte 0x82 that open a spec container stream.
constexpr const char* kSpecStreamHead = "5350454392" "82";
// The first bytes of the standard-settings record: its size word, tags, and "ISO".
constexpr const char* kStandardSettingsLead = "A504000001000300020000000100A8002B010000" "49534F";

constexpr std::array kRows = {
    // The project stream: 165 + 10 (N - 1) bytes, N by release index.
    ConstantBlockRow{Id::PartProjectEntries, 0, 0, 165, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 1, 1, 175, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 2, 2, 185, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 3, 3, 195, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 4, 4, 205, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 5, 7, 215, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 8, 9, 225, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 10, 11, 245, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 12, 12, 255, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 13, 13, 265, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 14, 14, 275, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 15, 15, 285, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 16, 16, 295, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 17, 17, 305, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 18, 18, 315, "", true},
    ConstantBlockRow{Id::ProductProjectEntries, 0, kLast, 40, "", true},
    // Property-set entry bytes, all entries of a stream in one block.
    ConstantBlockRow{Id::PartSpecPropertySets, 0, 6, 137, "", true},
    ConstantBlockRow{Id::PartSpecPropertySets, 7, 7, 187, "", true},
    ConstantBlockRow{Id::PartSpecPropertySets, 8, 9, 197, "", true},
    ConstantBlockRow{Id::PartSpecPropertySets, 10, kLast, 217, "", true},
    ConstantBlockRow{Id::SeeBodyPropertySets, 0, 9, 17, "", true},
    ConstantBlockRow{Id::SeeBodyPropertySets, 10, kLast, 34, "", true},
    ConstantBlockRow{Id::MaterialPropertySets, 0, kLast, 16, "", true},
    ConstantBlockRow{Id::CameraPropertySets, 0, kLast, 11, "", true},
    ConstantBlockRow{Id::DrwPropertySets, 0, 6, 14, "", true},
    ConstantBlockRow{Id::DrwPropertySets, 7, kLast, 28, "", true},
    ConstantBlockRow{Id::ProductDrwPropertySets, 0, kLast, 28, "", true},
    ConstantBlockRow{Id::ProductCameraPropertySets, 0, kLast, 11, "", true},
    ConstantBlockRow{Id::ProductCamStUpPropertySets, 0, kLast, 11, "", true},
    ConstantBlockRow{Id::ProductWorkSceneProdPropertySets, 0, kLast, 12, "", true},
    ConstantBlockRow{Id::TTRSPropertySets, 0, kLast, 16, "", true},
    // Annotation standards ("ISO", "ANSI", "DIN", "ASME", "JIS") of the container directory.
    ConstantBlockRow{Id::AnnotationStandardHead, 0, kLast, 31324, "", true},
    ConstantBlockRow{Id::AnnotationStandardMiddle, 0, kLast, 3880, "", true},
    ConstantBlockRow{Id::AnnotationStandardTail, 0, kLast, 15736, "", true},
    ConstantBlockRow{Id::StandardSettingsHead, 0, kLast, 2236, kStandardSettingsLead, true},
    ConstantBlockRow{Id::StandardSettingsTail, 0, kLast, 7268, "", true},
    ConstantBlockRow{Id::CameraStartupSpecStream, 0, kLast, 439, kSpecStreamHead, true},
};

}  // namespace

std::span<const ConstantBlockRow> ConstantBlockTable() { return kRows; }

const ConstantBlockRow* FindConstantBlock(ConstantBlockId id, int releaseIndex) {
  for (const ConstantBlockRow& row : kRows) {
    if (row.id == id && releaseIndex >= row.firstRelease && releaseIndex <= row.lastRelease) return &row;
  }
  return nullptr;
}

std::string ConstantBlockHex(ConstantBlockId id, int releaseIndex) {
  const ConstantBlockRow* row = FindConstantBlock(id, releaseIndex);
  if (row == nullptr) return {};
  std::string hex(row->leadingHex);
  hex.resize(2 * static_cast<std::size_t>(row->length), '0');
  return hex;
}

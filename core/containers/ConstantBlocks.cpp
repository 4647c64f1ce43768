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
// The first bytes of every storage-property stream: 4E, u32 17 "DASSAULT-SYSTEMES",
// u32 5 "CATIA", u32 6 "041803", 50.
constexpr const char* kStoragePropertyHead =
    "4E110000004441535341554C542D53595354454D45530500000043415449410600000030343138303350";

// Blocks read from CATIA-saved files by tools/extract_constant_blocks.py (the
// output of its "rows" command, pasted unchanged): each is a fact of the format
// for the release index the file was saved by, V5R20 (10) or V5-6R2018 (18).
// From Roger_Armbaserotationcollar.CATPart, stream Project.
constexpr const char* kPartProjectEntries10 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017353113065476636760"
    "623113065476636761633113065476636766643113065476636767653113065476636764663113065476636765673113"
    "06547663676A6E63676A670C03616763676A670C036363311306547663676B6931130654766367630160311306547663"
    "676300613113065476636763036231130654766367630263311306547663676305643113065476636763046531130654"
    "76636763096831130654766367630869311306547663676002732C021D1F1A1B0A222A0D0628213C676A1B2B0C2A2D3B"
    "192A0D0614";
// From Roger_Armbaserotationcollar.CATPart, stream CATPropertySets of Cont_0_1d80_5aaa7fd0_1b08 (CATPrtCont), the entry bytes.
constexpr const char* kPartSpecPropertySets10 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017AF3113065476636760"
    "AF3113065476636761AF3113065476636766AF3113065476636767AF3113065476636764AF3113065476636765AF3113"
    "06547663676AA963676A670C0361A963676A670C0363AF311306547663676BAF311306547663676301AF311306547663"
    "676300AF311306547663676303AF311306547663676302AF311306547663676305AF311306547663676304AF31130654"
    "7663676309AF311306547663676308AF311306547663676002";
// From Roger_Armbaserotationcollar.CATPart, stream CATPropertySets of Cont_0_1d80_5aaa7fd0_1b0e (CATSeeBodyCont), the entry bytes.
constexpr const char* kSeeBodyPropertySets10 =
    "AC3600272D0B1D3A2C011A547663676301AC3600272D0B1D3A2C011A547663676306";
// From r28-cube/Cube.CATPart, stream Project.
constexpr const char* kPartProjectEntries18 =
    "AF31130654631B0A63117712000E6B1507124C051F0413081A1C014E11081944010606080F1017353113065476636760"
    "623113065476636761633113065476636766643113065476636767653113065476636764663113065476636765673113"
    "06547663676A6E63676A670C03616763676A670C036363311306547663676B6931130654766367630160311306547663"
    "676300613113065476636763036231130654766367630263311306547663676305643113065476636763046531130654"
    "766367630968311306547663676308693113065476636760026031130654766367600062311306547663676001633113"
    "065476636760066431130654766367600765311306547663676004663113065476636760056731130654766367600A7B"
    "2C021D1F1A1B0A222A0D0628213C676A1B2B0C2A2D3B192A0D0614";
// From r28-cube/Cube.CATPart, stream CATPropertySets of Cont_8650d40c_3534_6229b03a_27a (CATSeeBodyCont), the entry bytes.
constexpr const char* kSeeBodyPropertySets18 =
    "AC3600272D0B1D3A2C011A547663676301AC3600272D0B1D3A2C011A547663676306";
// From r28-cube-assembly/Cube_Assembly.CATProduct, stream Project.
constexpr const char* kProductProjectEntries18 =
    "AF221D0B11161754631B0A66772C021D1F1A1B0A222A0D0628213C676A1B2B0C2A2D3B192A0D0614";

// From Roger_Armbaserotationcollar.CATPart, stream CATDocumentProperty, a link record
// (the other three V5R20 samples hold the same bytes).
constexpr const char* kMaterialLinkSpecsModelerDocument10 =
    "9FE002000000002202000000E00300000000224C0000003B01113B01033B01AC3B01963B01063B01A23B01003B01003B"
    "01013B01F53B01373B01693B01F53B01C93B01003B01003B01003B01013B01003B01003B01003B01003B01053B01433B"
    "01413B01543B01493B01413B012C3B01003B01003B01003B01053B01443B016F3B01633B01493B01643B01243B01003B"
    "01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B01173B01003B014F3B01623B016A3B"
    "01653B01633B01743B01533B01703B01653B01633B01733B014D3B016F3B01643B01653B016C3B01653B01723B012E3B"
    "01663B01653B01613B01749F220000000022000000002301000000210000210000";

constexpr std::array kRows = {
    // The project stream: 165 + 10 (N - 1) bytes, N by release index.
    ConstantBlockRow{Id::PartProjectEntries, 0, 0, 165, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 1, 1, 175, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 2, 2, 185, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 3, 3, 195, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 4, 4, 205, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 5, 7, 215, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 8, 9, 225, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 10, 10, 245, kPartProjectEntries10, false, "Roger_Armbaserotationcollar.CATPart, stream Project"},
    ConstantBlockRow{Id::PartProjectEntries, 11, 11, 245, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 12, 12, 255, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 13, 13, 265, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 14, 14, 275, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 15, 15, 285, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 16, 16, 295, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 17, 17, 305, "", true},
    ConstantBlockRow{Id::PartProjectEntries, 18, 18, 315, kPartProjectEntries18, false, "r28-cube/Cube.CATPart, stream Project"},
    ConstantBlockRow{Id::ProductProjectEntries, 0, 17, 40, "", true},
    ConstantBlockRow{Id::ProductProjectEntries, 18, 18, 40, kProductProjectEntries18, false, "r28-cube-assembly/Cube_Assembly.CATProduct, stream Project"},
    // Property-set entry bytes, all entries of a stream in one block.
    ConstantBlockRow{Id::ProductContainerPropertySets, 0, 9, 12, "", true},
    ConstantBlockRow{Id::ProductContainerPropertySets, 10, 10, 12, "AF221D0B11161754631B0A66", false, "Roger_Armbaserotationcollar.CATPart, stream CATPropertySets of the CATProdCont container"},
    ConstantBlockRow{Id::ProductContainerPropertySets, 11, 17, 12, "", true},
    ConstantBlockRow{Id::ProductContainerPropertySets, 18, 18, 12, "AF221D0B11161754631B0A66", false, "r28-cube/Cube.CATPart, stream CATPropertySets of the CATProdCont container"},
    ConstantBlockRow{Id::PartSpecPropertySets, 0, 6, 137, "", true},
    ConstantBlockRow{Id::PartSpecPropertySets, 7, 7, 187, "", true},
    ConstantBlockRow{Id::PartSpecPropertySets, 8, 9, 197, "", true},
    ConstantBlockRow{Id::PartSpecPropertySets, 10, 10, 217, kPartSpecPropertySets10, false, "Roger_Armbaserotationcollar.CATPart, stream CATPropertySets of Cont_0_1d80_5aaa7fd0_1b08 (CATPrtCont)"},
    // At V5-6R2018 CATIA saves 27 entries (287 bytes) here; the row keeps the 20 entries written.
    ConstantBlockRow{Id::PartSpecPropertySets, 11, kLast, 217, "", true},
    ConstantBlockRow{Id::SeeBodyPropertySets, 0, 9, 17, "", true},
    ConstantBlockRow{Id::SeeBodyPropertySets, 10, 10, 34, kSeeBodyPropertySets10, false, "Roger_Armbaserotationcollar.CATPart, stream CATPropertySets of Cont_0_1d80_5aaa7fd0_1b0e (CATSeeBodyCont)"},
    ConstantBlockRow{Id::SeeBodyPropertySets, 11, 17, 34, "", true},
    ConstantBlockRow{Id::SeeBodyPropertySets, 18, 18, 34, kSeeBodyPropertySets18, false, "r28-cube/Cube.CATPart, stream CATPropertySets of Cont_8650d40c_3534_6229b03a_27a (CATSeeBodyCont)"},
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
    // The release tag text; its length is the u32 written before it.
    ConstantBlockRow{Id::ReleaseTag, 0, 0, 10, "", true},
    ConstantBlockRow{Id::ReleaseTag, 1, 1, 12, "", true},
    ConstantBlockRow{Id::ReleaseTag, 2, 9, 18, "", true},
    ConstantBlockRow{Id::ReleaseTag, 10, 10, 20, "", true},
    ConstantBlockRow{Id::ReleaseTag, 11, 11, 18, "", true},
    ConstantBlockRow{Id::ReleaseTag, 12, 12, 16, "", true},
    ConstantBlockRow{Id::ReleaseTag, 13, 13, 14, "", true},
    ConstantBlockRow{Id::ReleaseTag, 14, 14, 13, "", true},
    ConstantBlockRow{Id::ReleaseTag, 15, 15, 21, "", true},
    ConstantBlockRow{Id::ReleaseTag, 16, 16, 18, "", true},
    ConstantBlockRow{Id::ReleaseTag, 17, 17, 21, "", true},
    ConstantBlockRow{Id::ReleaseTag, 18, 18, 21, "", true},
    // The bytes after the tag(s); whole blocks up to release index 14.
    ConstantBlockRow{Id::TagTail, 0, 7, 0, "", false},
    ConstantBlockRow{Id::TagTail, 8, 9, 2, "0300", false},
    ConstantBlockRow{Id::TagTail, 10, 10, 2, "0B00", false},
    ConstantBlockRow{Id::TagTail, 11, 11, 2, "B577", false},
    ConstantBlockRow{Id::TagTail, 12, 12, 4, "06B57501", false},
    ConstantBlockRow{Id::TagTail, 13, 14, 5, "08B575C107", false},
    ConstantBlockRow{Id::TagTail, 15, 15, 13, "08B575C107", true},
    ConstantBlockRow{Id::TagTail, 16, 16, 23, "08B575C10F29", true},
    ConstantBlockRow{Id::TagTail, 17, 17, 23, "08B575C10F29", true},
    ConstantBlockRow{Id::TagTail, 18, 18, 23, "08B575C10F29", true},
    ConstantBlockRow{Id::ModelTemplate, 0, 0, 3972, "", true},
    ConstantBlockRow{Id::ModelTemplate, 1, 7, 3864, "", true},
    ConstantBlockRow{Id::ModelTemplate, 8, 9, 3579, "", true},
    ConstantBlockRow{Id::ModelTemplate, 10, 10, 2823, "", true},
    ConstantBlockRow{Id::ModelTemplate, 11, 11, 2187, "", true},
    ConstantBlockRow{Id::ModelTemplate, 12, 12, 2025, "", true},
    ConstantBlockRow{Id::ModelTemplate, 13, 17, 915, "", true},
    ConstantBlockRow{Id::ModelTemplate, 18, 18, 918, "", true},
    ConstantBlockRow{Id::Trailer, 0, 0, 72, "", true},
    ConstantBlockRow{Id::Trailer, 1, 1, 75, "", true},
    ConstantBlockRow{Id::Trailer, 2, 6, 77, "", true},
    ConstantBlockRow{Id::Trailer, 7, 9, 81, "", true},
    ConstantBlockRow{Id::Trailer, 10, 10, 82, "", true},
    ConstantBlockRow{Id::Trailer, 11, 11, 75, "", true},
    ConstantBlockRow{Id::Trailer, 12, 18, 76, "", true},
    ConstantBlockRow{Id::BRepHead, 0, 1, 174, "", true},
    ConstantBlockRow{Id::BRepHead, 2, 9, 174, "", true},
    ConstantBlockRow{Id::BRepHead, 10, 10, 186, "", true},
    ConstantBlockRow{Id::BRepHead, 11, 18, 198, "", true},
    ConstantBlockRow{Id::BRepMiddle, 0, 1, 540, "", true},
    ConstantBlockRow{Id::BRepMiddle, 2, 6, 540, "", true},
    ConstantBlockRow{Id::BRepMiddle, 7, 13, 555, "", true},
    ConstantBlockRow{Id::BRepMiddle, 14, 18, 570, "", true},
    ConstantBlockRow{Id::BRepClosing, 0, 9, 10, "00000000000000000000", false},  // ten zero bytes
    ConstantBlockRow{Id::BRepClosing, 10, 10, 39, "", true},
    ConstantBlockRow{Id::BRepClosing, 11, 12, 43, "", true},
    ConstantBlockRow{Id::BRepClosing, 13, 13, 47, "", true},
    ConstantBlockRow{Id::BRepClosing, 14, 18, 76, "", true},
    ConstantBlockRow{Id::BRepStorageProperty, 0, 9, 300, kStoragePropertyHead, true},
    ConstantBlockRow{Id::BRepStorageProperty, 10, 13, 240, kStoragePropertyHead, true},
    ConstantBlockRow{Id::BRepStorageProperty, 14, 18, 240, kStoragePropertyHead, true},
    // The release-tag record after 01, u32 (length - 5) and its one or two
    // u32-counted release tags: the record length less 5 and the tags.
    ConstantBlockRow{Id::ReleaseTagRecordTail, 0, 0, 91, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 1, 1, 94, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 2, 6, 97, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 7, 7, 102, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 8, 9, 103, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 10, 10, 102, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 11, 11, 107, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 12, 12, 110, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 13, 13, 116, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 14, 14, 116, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 15, 15, 124, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 16, 16, 134, "", true},
    ConstantBlockRow{Id::ReleaseTagRecordTail, 17, 18, 135, "", true},
    // The material document links: each record is a catalog link entry with the
    // separator before it and the parts of the trailers around it (the first
    // record opens with the whole trailer of the entry before; the last ends
    // with its entry, which the document property stream closes). A trailer
    // carries a use count of its entry, which a saved file may not share.
    ConstantBlockRow{Id::MaterialLinkMaterialCatalog, 0, kLast, 241, "", true},
    ConstantBlockRow{Id::MaterialLinkSpecsModelerCatalog, 0, kLast, 249, "", true},
    ConstantBlockRow{Id::MaterialLinkSpecsModelerDocument, 0, 9, 273, "", true},
    ConstantBlockRow{Id::MaterialLinkSpecsModelerDocument, 10, 10, 273, kMaterialLinkSpecsModelerDocument10, false, "Roger_Armbaserotationcollar.CATPart, stream CATDocumentProperty, a link record"},
    ConstantBlockRow{Id::MaterialLinkSpecsModelerDocument, 11, kLast, 273, "", true},
    ConstantBlockRow{Id::MaterialLinkMaterialDocument, 0, kLast, 243, "", true},
    ConstantBlockRow{Id::MaterialLinkMaterialExtDocument, 0, kLast, 252, "", true},
    ConstantBlockRow{Id::MaterialLinkAnalysisDocument, 0, kLast, 267, "", true},
    ConstantBlockRow{Id::MaterialLinkDraftDocument, 0, kLast, 255, "", true},
    ConstantBlockRow{Id::MaterialLinkUnloadable, 0, kLast, 179, "", true},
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

int ConstantBlockLength(ConstantBlockId id, int releaseIndex) {
  const ConstantBlockRow* row = FindConstantBlock(id, releaseIndex);
  return row == nullptr ? -1 : row->length;
}

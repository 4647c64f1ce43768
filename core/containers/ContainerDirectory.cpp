/*
 * Builds the container directory of a CATPart or CATProduct as hex text and writes it. Entries
 * carry leading numbers that depend on what stands before them, so the builders first count the
 * containers the document's flags ask for, then number the entries from that count. Parts without
 * annotations and the product head record go through CData and the fixed registry, the product's
 * own directory through the file registry, and annotated parts are written directly. The same
 * builders can note the names they list, which DirectoryContainerNames filters. An empty string
 * from a builder means failure; callers turn it into -1 or an empty list.
 */
#include "core/containers/ContainerDirectory.h"

#include <algorithm>
#include <vector>

#include "core/containers/ConstantBlocks.h"
#include "core/containers/FixedContainers.h"
#include "core/containers/HexBuilder.h"
#include "core/document/CatiaV5File.h"

namespace {

// Fixed identifiers of the directory entries.
constexpr const char* kPartCompoundId = "F04075B50000052C4163D93100000007";
constexpr const char* kGeometryId = "F04075B50000052C4163D93300000286";
constexpr const char* kBRepId = "F04075B50000052C4163D93400000288";
constexpr const char* kSeeBodyId = "F04075B50000052C4163D9340000028A";
constexpr const char* kBRepModeId = "F04075B50000052C4163D9340000028C";
constexpr const char* kStdId = "F04075B50000052C4163D93500000310";
constexpr const char* kCgrId = "F04075B50000052C4163D93E000003B0";
constexpr const char* kSelSetsId = "7274EC3A00000EE04AADDBC80000040C";
// The adjacent literals join into one text, 24 + 8 = 32 digits, the length an identifier must
// have.
constexpr const char* kPartMaterialId = "000000000000122046012467" "0000138E";
constexpr const char* kPartCameraId = "225861540000096C46D255EC000005FF";
constexpr const char* kPartDrwId = "AD82FA52000005504435E9A900000949";
constexpr const char* kPartAnndId = "AD82FA52000005504435E9A90000094C";
constexpr const char* kPartGeo3dId = "AD82FA52000005504435E9A90000094F";
constexpr const char* kPartDrwGeometryId = "AD82FA52000005504435E9A900000951";
constexpr const char* kPartDrwBRepId = "AD82FA52000005504435E9A900000953";
constexpr const char* kPartDrwDefaultId = "AD82FA52000005504435E9A900000955";
constexpr const char* kProductCompoundId = "BA8D9A49000005B041AAE2CB00000250";
constexpr const char* kProductCameraId = "2258615400000278" "46E675AF0000143D";
constexpr const char* kProductMaterialId = "0000000000001118" "46E91C3500000A53";
constexpr const char* kSectionId = "225861540000093C472035BE000004E1";
constexpr const char* kCameraStartupId = "7274EC3A000005044A4072AE00000346";
constexpr const char* kWorkSceneId = "7274EC3A0000046C4A40767A00000353";
constexpr const char* kWorkSceneProdId = "7274EC3A0000046C4A40767A0000035B";
constexpr const char* kNewSceneId = "7274EC3A000003F84A4DEF3A00000402";
constexpr const char* kTTRSId = "6A678A5B00001E8C5A1000FA00000C51";
// The product's drawing group: one prefix, the last word per container.
constexpr const char* kProductDrawingPrefix = "6A678A5B00001E8C5A1000FA";

// Size in bytes of one view directory record.
constexpr std::size_t kViewRecordBytes = 80;

// Half of a count, rounded up: 1 and 2 give 1, 3 gives 2. A leading number moves on by 5 plus this
// half of the preceding entry's value in the part layouts.
int Half(int x) { return (x + 1) / 2; }

// Drops spaces only. Any other character passes through, so a malformed identifier has to be
// caught by IsIdentifierHex beforehand.
std::string Compact(std::string_view id) {
  std::string out;
  for (char c : id) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

// The prefix has 24 digits, so lastWord must have exactly 8 to make a full identifier.
std::string ProductDrawingId(const char* lastWord) { return std::string(kProductDrawingPrefix) + lastWord; }

// The records a directory build lists: leading number, name and type name.
struct DirectoryRecordName {
  // Sort key of DirectoryContainerNames.
  int leading;
  std::string name;
  std::string type;
};
using DirectoryNames = std::vector<DirectoryRecordName>;

// One entry as DirectoryEntryHex gives it, noted in names when there are any.
std::string Entry(DirectoryNames* names, int leading, int ordinal, int valueA, std::string_view name,
                  std::string_view type, std::string_view identifierHex) {
  // Noting the name beside the bytes keeps the name list in step with the directory; an entry
  // added without this function would be missing from the list.
  if (names != nullptr) names->push_back({leading, std::string(name), std::string(type)});
  return DirectoryEntryHex(leading, ordinal, valueA, name, type, identifierHex);
}

// Appends the further directory records, each after its leading number.
void AppendFurtherRecords(HexBuilder& out, const CCatiaV5File& document, int furtherLeading) {
  // A stored record does not include its own leading number, which is written here in steps of 6:
  // from 100, the records get 100, 106, 112.
  int i = 0;
  for (const std::string& record : document.m_furtherDirectoryRecords) {
    out.U32(static_cast<std::uint32_t>(furtherLeading + 6 * i)).Hex(record);
    ++i;
  }
}

// Appends the annotation-standard record and the standard-settings record;
// false when a view record is not 80 bytes or a further record is not whole bytes.
bool AppendAnnotationRecords(HexBuilder& out, const CCatiaV5File& document, int standardLeading) {
  const int release = document.m_releaseIndex;
  const auto k = static_cast<std::uint32_t>(document.m_viewDirectoryRecords.size());
  for (const std::string& record : document.m_viewDirectoryRecords) {
    // Records are hex text with two digits per byte, so 80 bytes are 160 characters. Both loops
    // run before anything is appended, and the further records are checked here although
    // AppendFurtherRecords writes them later.
    if (record.size() != 2 * kViewRecordBytes) return false;
  }
  for (const std::string& record : document.m_furtherDirectoryRecords) {
    if (record.size() % 2 != 0) return false;
  }
  // A view record of 80 bytes is ten 8-byte units, hence 10 * k here and in the second number
  // below. With two view records the numbers are 6391 and 2475, and the count field k + 48 is 50.
  out.U32(static_cast<std::uint32_t>(standardLeading)).U32(10 * k + 6371);
  out.Hex(ConstantBlockHex(ConstantBlockId::AnnotationStandardHead, release));
  out.U32(10 * k + 2455).Bytes({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}).U32(k + 48);
  out.Hex(ConstantBlockHex(ConstantBlockId::AnnotationStandardMiddle, release));
  for (const std::string& record : document.m_viewDirectoryRecords) out.Hex(record);
  out.Hex(ConstantBlockHex(ConstantBlockId::AnnotationStandardTail, release));

  // The standard record takes five leading numbers whatever k is, and so does the settings record;
  // callers continue at standardLeading + 10.
  out.U32(static_cast<std::uint32_t>(standardLeading + 5));
  out.Hex(ConstantBlockHex(ConstantBlockId::StandardSettings, release));
  return true;
}

// Entries 1 to 6 of layout A with m given; q and r receive the next leading
// number and ordinal. Empty when an identifier is malformed.
std::string PartEntries(const CCatiaV5File& d, int m, int& q, int& r, DirectoryNames* names = nullptr) {
  // Checked before the first Entry call, so a failure leaves names, q and r untouched.
  if (!IsIdentifierHex(d.m_idA) || !IsIdentifierHex(d.m_idB) || !IsIdentifierHex(d.m_idC)) return {};
  const int s = d.m_selectionSetContainerFlag ? 1 : 0;
  std::string hex;
  hex += Entry(names, 1, 1, 1, "AppliCont", "CATContainer", d.m_idA);
  // Ordinals 1 to 8 below are unconditional, which gives the 8; m adds the optional containers.
  // The selection set container is not part of m, but is counted by s in the CATPrtCont entry.
  hex += Entry(names, 7, 1, m + 8, "CATCompoundCont", "CATContainer", kPartCompoundId);
  // The previous number 7, plus 5, plus half of that entry's value m + 8. For m = 3 the value is
  // 11, its half 6, and the number 18, the same as Half(3) + 16.
  hex += Entry(names, Half(m) + 16, 1, 0, "CATProdCont", "CATFeatCont", d.m_idB);
  hex += Entry(names, Half(m) + 21, 2, s, "CATPrtCont", "CATProdCont", d.m_idC);
  // CATPrtCont has the value s, so a selection set container pushes everything after it up by one.
  const int p = Half(m) + Half(s) + 26;
  hex += Entry(names, p, 3, 0, "CGMGeom", "CATContainer", kGeometryId);
  hex += Entry(names, p + 5, 4, 0, "CATMFBRP", "CATContainer", kBRepId);
  hex += Entry(names, p + 10, 5, 0, "CATSeeBodyCont", "CATContainer", kSeeBodyId);
  hex += Entry(names, p + 15, 6, 0, "CATBRepModeContainer", "CATContainer", kBRepModeId);
  hex += Entry(names, p + 20, 7, 0, "CATStdCont", "CATContainer", kStdId);
  hex += Entry(names, p + 25, 8, 0, "CATCGRCont", "CATContainer", kCgrId);
  q = p + 30;
  r = 9;
  // An absent container uses up neither a leading number nor an ordinal, so the entries stay
  // consecutive. With only a material container, m is 1, and it gets number 57 and ordinal 9.
  auto optional = [&](bool present, const char* name, const char* id) {
    if (!present) return;
    hex += Entry(names, q, r, 0, name, "CATFeatCont", id);
    q += 5;
    ++r;
  };
  optional(d.m_selectionSetContainerFlag != 0, "CATSelSetsCont", kSelSetsId);
  optional(d.m_materialContainerFlag != 0, "CATMaterialCont", kPartMaterialId);
  optional(d.m_cameraContainerFlag != 0, "CATCameraContainer", kPartCameraId);
  optional(d.m_cameraStartupFlag != 0, "CameraStartupContainer", kCameraStartupId);
  return hex;
}

// Must test the same flags as the optional entries in PartEntries, apart from the selection set;
// otherwise the compound's value and all numbers after it stop matching the entries.
int OptionalCount(const CCatiaV5File& d) {
  return (d.m_materialContainerFlag ? 1 : 0) + (d.m_cameraContainerFlag ? 1 : 0) + (d.m_cameraStartupFlag ? 1 : 0);
}

// The product head record of the fixed-container directory.
std::string ProductHeadRecord(const CCatiaV5File& d) {
  HexBuilder out;
  // The last number here, 4, is the length of the name section in 8-byte units: 8 bytes of header
  // plus 24 bytes for the two names with their zero bytes. The names fill 24 bytes exactly, so no
  // padding follows; other names would need another length.
  out.Bytes({0x01, 0x00, 0x00, 0x00, 0x59, 0x00, 0x00, 0x00, 0x01, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00,
             0x01, 0x00, 0x6C, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
             0x02, 0x00, 0x81, 0x20, 0x04, 0x00, 0x00, 0x00});
  out.Text("CATProdCont").U8(0).Text("CATFeatCont").U8(0);
  out.Bytes({0x03, 0x00, 0xF7, 0x00, 0x03, 0x00, 0x00, 0x00});
  out.Hex(d.m_productIdentifier);
  out.Bytes({0x04, 0x00, 0xFC, 0x3F});
  return out.Take();
}

// Layout C: the CATProduct's directory; empty when the annotation records are malformed.
std::string ProductDirectory(const CCatiaV5File& d, DirectoryNames* names = nullptr) {
  const int release = d.m_releaseIndex;
  const bool scenes = d.m_hasScenes != 0;
  const bool annotations = d.m_hasAnnotations != 0;
  // These conditions must mirror the ones that add the entries below. A container counted but not
  // listed, or the reverse, shifts every later leading number.
  int t = (d.m_hasCameras ? 1 : 0) + (d.m_hasMaterials ? 1 : 0) + (d.m_hasSections ? 1 : 0);
  if (HoldsCameraStartupGroup(d)) t += 1;
  // Below release index 3 scenes take two containers, from 3 on a single one.
  if (scenes) t += release < 3 ? 2 : 1;
  if (annotations) t += 3;
  const int u = Half(t);

  std::string hex = Entry(names, 7, 1, u, "CATCompoundCont", "CATContainer", kProductCompoundId);
  // v is the next free leading number; the lambda moves it on by 5 after each entry.
  int v = u + 12;
  auto entry = [&](int ordinal, int a, const char* name, const char* type, const std::string& id) {
    hex += Entry(names, v, ordinal, a, name, type, id);
    v += 5;
  };
  if (d.m_hasCameras) entry(2, 0, "CATCameraContainer", "CATFeatCont", kProductCameraId);
  if (d.m_hasMaterials) entry(2, 0, "CATMaterialCont", "CATFeatCont", kProductMaterialId);
  if (d.m_hasSections) entry(2, 0, "contsectionplane", "CATSiMuGenCont", kSectionId);
  if (HoldsCameraStartupGroup(d)) entry(1, 0, "CameraStartupContainer", "CATFeatCont", kCameraStartupId);
  if (scenes) {
    if (release < 3) {
      entry(2, 0, "CATWorkSceneContainer", "CATFeatCont", kWorkSceneId);
      entry(3, 0, "CATWorkSceneProdContainer", "CATProdCont", kWorkSceneProdId);
    } else {
      entry(2, 0, "CATNewSceneContainer", "CATFeatCont", kNewSceneId);
    }
  }
  if (annotations) {
    hex += Entry(names, v, 2, 0, "CATTTRSCont", "CATFeatCont", kTTRSId);
    hex += Entry(names, v + 5, 3, 5, "CATDrwCont", "CATFeatCont", ProductDrawingId("00000C5A"));
    // CATDrwCont stands at v + 5 and has the value 5, so the next number is 5 + Half(5) = 8
    // further on.
    const int w = v + 13;
    hex += Entry(names, w, 1, d.m_annotationObjectCounter - 1, "V4AnndCont", "CATFeatCont",
                             ProductDrawingId("00000C5D"));
    hex += Entry(names, w + 5, 2, 0, "CATGEO3D", "CATContainer", ProductDrawingId("00000C60"));
    hex += Entry(names, w + 10, 3, 0, "CGMGeom", "CATContainer", ProductDrawingId("00000C61"));
    hex += Entry(names, w + 15, 4, 0, "CATMFBRP", "CATContainer", ProductDrawingId("00000C62"));
    hex += Entry(names, w + 20, 5, 0, "CATDrwDefaultCont", "CATDrwCont", ProductDrawingId("00000C63"));
    // The CATStdCont entry stands between the standard-settings record and the further records.
    HexBuilder records;
    // The whole directory is given up here, although names may already hold entries.
    if (!AppendAnnotationRecords(records, d, w + 25)) return {};
    hex += records.Str();
    hex += Entry(names, w + 35, 9, 0, "CATStdCont", "CATContainer", ProductDrawingId("00000C6A"));
    HexBuilder further;
    AppendFurtherRecords(further, d, w + 40);
    hex += further.Str();
  }
  return hex;
}

// Layout B of a CATPart with annotations; empty when an identifier is malformed.
std::string PartLayoutB(const CCatiaV5File& d, DirectoryNames* names) {
  int q = 0;
  int r = 0;
  // The extra 1 counts CATDrwCont, which takes the q and r handed back. Without optional
  // containers m is 1, so CATDrwCont gets number 57 and ordinal 9, the standard record 90 and the
  // further records start at 100.
  std::string hex = PartEntries(d, 1 + OptionalCount(d), q, r, names);
  if (hex.empty()) return {};
  hex += Entry(names, q, r, 5, "CATDrwCont", "CATFeatCont", kPartDrwId);
  // The object counter goes into the value only; unlike the value of CATDrwCont, it does not move
  // the numbers that follow.
  hex += Entry(names, q + 8, 1, d.m_annotationObjectCounter - 1, "V4AnndCont", "CATFeatCont", kPartAnndId);
  hex += Entry(names, q + 13, 2, 0, "CATGEO3D", "CATContainer", kPartGeo3dId);
  // CATIA-saved parts list the group's geometry and B-rep containers before its
  // default drawing container, in the order their streams are written.
  hex += Entry(names, q + 18, 3, 0, "CGMGeom", "CATContainer", kPartDrwGeometryId);
  hex += Entry(names, q + 23, 4, 0, "CATMFBRP", "CATContainer", kPartDrwBRepId);
  hex += Entry(names, q + 28, 5, 0, "CATDrwDefaultCont", "CATDrwCont", kPartDrwDefaultId);
  HexBuilder records;
  if (!AppendAnnotationRecords(records, d, q + 33)) return {};
  AppendFurtherRecords(records, d, q + 43);
  hex += records.Str();
  return hex;
}

}  // namespace

// Exactly 32 hex digits of either case, without spaces: the 16 bytes for which DirectoryEntryHex
// writes a fixed section length.
bool IsIdentifierHex(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!digit) return false;
  }
  return true;
}

std::string DirectoryEntryHex(int leading, int ordinal, int valueA, std::string_view name, std::string_view type,
                              std::string_view identifierHex) {
  // Both names are followed by a zero byte. "CGMGeom" with "CATContainer" takes 8 + 13 = 21 bytes,
  // padded to 24.
  std::size_t namesLength = name.size() + 1 + type.size() + 1;
  const std::size_t padded = (namesLength + 7) / 8 * 8;
  HexBuilder out;
  out.U32(static_cast<std::uint32_t>(leading));
  // Length of the whole entry in 8-byte units, leading number included: 64 fixed bytes plus the
  // padded names. For 24 bytes of names that is 88 / 8 = 11.
  out.U32(static_cast<std::uint32_t>((64 + padded) / 8));
  out.Bytes({0x01, 0x00, 0x03, 0x00});
  out.U32(static_cast<std::uint32_t>(ordinal));
  out.Bytes({0x01, 0x00, 0x6C, 0x00});
  out.U32(2).U32(static_cast<std::uint32_t>(valueA)).U32(0);
  out.Bytes({0x02, 0x00, 0x81, 0x20});
  // Length of the name section with its 8-byte header, 4 units for 24 bytes of names. The
  // identifier section below is 8 + 16 bytes, hence its constant 3.
  out.U32(static_cast<std::uint32_t>((padded + 8) / 8));
  out.Text(name).U8(0).Text(type).U8(0).Zeros(padded - namesLength);
  out.Bytes({0x03, 0x00, 0xF7, 0x00}).U32(3);
  out.Hex(Compact(identifierHex));
  return out.Take();
}

std::string PartDirectoryLayoutB(const CCatiaV5File& d) { return PartLayoutB(d, nullptr); }

// Runs the same builder as the writer, keeping only the noted names. A part without annotations or
// optional containers gives eight names, from AppliCont to CATCGRCont.
std::vector<std::string> DirectoryContainerNames(const CCatiaV5File& d) {
  DirectoryNames names;
  std::string hex;
  if (d.m_documentKind == kDocumentKindProduct) {
    hex = ProductDirectory(d, &names);
  } else if (d.m_documentKind == kDocumentKindPart) {
    if (d.m_annotationContainerFlag != 0) {
      hex = PartLayoutB(d, &names);
    } else {
      int q = 0;
      int r = 0;
      hex = PartEntries(d, OptionalCount(d), q, r, &names);
    }
  }
  std::vector<std::string> out;
  // Needed because a builder can fail after noting some names; a partial list is not returned. An
  // unknown document kind ends here too.
  if (hex.empty()) return out;
  // Orders by position in the directory, so the result does not hang on the order in which a
  // builder adds entries.
  std::stable_sort(names.begin(), names.end(),
                   [](const DirectoryRecordName& a, const DirectoryRecordName& b) { return a.leading < b.leading; });
  for (DirectoryRecordName& record : names) {
    // Feature containers, CATProdCont and other types are left out. Names are not made unique: an
    // annotated part lists CGMGeom and CATMFBRP twice.
    if (record.type == "CATContainer") out.push_back(std::move(record.name));
  }
  return out;
}

int CData::BuildContent(CCatiaV5File& document) {
  if (document.m_documentKind == kDocumentKindProduct) {
    // ProductHeadRecord copies the identifier unchecked, so its length and digits are verified
    // first.
    if (!IsIdentifierHex(document.m_productIdentifier)) return -1;
    m_content = ProductHeadRecord(document);
  } else if (document.m_documentKind == kDocumentKindPart && document.m_annotationContainerFlag == 0) {
    int q = 0;
    int r = 0;
    m_content = PartEntries(document, OptionalCount(document), q, r);
    if (m_content.empty()) return -1;
  } else {
    // Annotated parts are refused as well, since WriteContainerDirectory writes their layout
    // without CData.
    return -1;
  }
  // Reached only with complete content, so a failed build registers nothing.
  document.RegisterFixedContainer(kDataFixedContainer, this);
  return 0;
}

int CData::BuildProductDirectory(CCatiaV5File& document) {
  // For any other document kind the content stays empty, yet it is registered and the result is 0.
  m_content.clear();
  if (document.m_documentKind == kDocumentKindProduct) {
    m_content = ProductDirectory(document);
    if (m_content.empty()) return -1;
  }
  document.RegisterFileContainer(kDataFileContainer, this);
  return 0;
}

int CCatiaV5File::WriteContainerDirectory() {
  if (m_documentKind == kDocumentKindPart && m_annotationContainerFlag != 0) {
    // Only the flag value 1 is written; DirectoryContainerNames accepts any nonzero value.
    if (m_annotationContainerFlag != 1) return -1;
    std::string hex = PartDirectoryLayoutB(*this);
    if (hex.empty()) return -1;
    const int written = WriteHexAsBytes(hex);
    // This branch does not go through WriteRegisteredContent, so it adds its bytes to the running
    // length itself.
    m_runningLength += static_cast<std::uint32_t>(written);
    return written;
  }
  CData data;
  // The build has to come first: it registers the object under the same key that the write below
  // names.
  if (data.BuildContent(*this) != 0) return -1;
  return WriteRegisteredContent(ContainerRegistry::Fixed, kDataFixedContainer);
}

int CCatiaV5File::WriteProductDataContainer() {
  // BuildProductDirectory would accept a part and register empty content, so other kinds are
  // turned away here.
  if (m_documentKind != kDocumentKindProduct) return -1;
  CData data;
  if (data.BuildProductDirectory(*this) != 0) return -1;
  return WriteRegisteredContent(ContainerRegistry::File, kDataFileContainer);
}

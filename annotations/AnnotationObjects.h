// Pieces the annotation object writers share: a new entry of a list, texts as
// hex, the three standard properties and the release-dependent rows.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "catv5/K7RAnnotation.h"
#include "part/SpecObjectRecords.h"

class CCatV5Part;
class CCatiaV5File;

namespace catv5::annotations {

// The catalog manager object's names.
inline constexpr const char* kCatalogManager = "catalogManager";
inline constexpr const char* kCatalogManagerType = "CATCatalogManager";
// The class blocks of the "Activity" and "DrwStandard" drafting types.
inline constexpr const char* kActivityClassBlock =
    "2E00000011038086F01C00006EF135DAEBC0000B71B7070000000500092C000000000C000000000000000000000400000000";
inline constexpr const char* kDrwStandardClassBlock =
    "2E00000011035F9B5476000000DE35EFA7BF000000010700000005000980000000000C000000000000000000000400000000";

// The "catalogLinks" value naming the links a, b, c (its release index 7
// and later form when sectioned).
std::string CatalogLinksValue(const CCatiaV5File& document, int a, int b, int c, bool sectioned);
// The header fields every catalog manager shares (at release index r).
void CatalogManagerHeader(SpecObjectRecord& h, int r, const char* headerText);

// The font of annotation texts that name none.
inline constexpr const char* kDefaultAnnotationFont = "Monospac821 BT";

// The text properties an annotation's rich text is built with: the bold and
// italic bytes, the underline byte when asked, the text colour and height, and
// the annotation's font or the default one.
struct RichTextProperties {
  RichTextProperties(const K7RTextProperties& p, bool withUnderline);
  K7RTextProperties value;
};

// Rows of (last release index of the range, value), ascending.
template <typename T>
struct ByRelease {
  int last;
  T value;
};
// The value of the range holding the index (the last row's above the last range).
template <typename T, std::size_t N>
T ForIndex(const ByRelease<T> (&rows)[N], int index) {
  for (const ByRelease<T>& row : rows) {
    if (index <= row.last) return row.value;
  }
  return rows[N - 1].value;
}

// One object being built: its number (list size + 1 when begun) and its entry.
struct NewObject {
  std::uint32_t number = 0;
  std::unique_ptr<SpecObjectEntry> entry;
  SpecObjectRecord& H() { return *entry->Header; }
  SpecObjectData& D() { return *entry->Data; }
};
// A new entry numbered after the list's last, property count byte 132.
NewObject BeginObject(const SpecObjectList& list);
// Appends the entry; its number.
std::uint32_t Append(SpecObjectList& list, NewObject&& object);

// Two hex digits per byte of the text.
std::string TextHex(std::string_view text);

// The three standard properties of an object written below release index 7:
// "CreationDate", "Identifier", "OwnerName", named by their annotation
// attribute-name ids (or literally when asked or when not registered).
// creationDate: the value of "CreationDate".
void AppendStandardProperties(CCatV5Part& part, SpecObjectEntry& entry, bool literalNames, const char* creationDate);
// The value of "Identifier" and "OwnerName" at the release index.
const char* OwnerStamp(int releaseIndex);

// An attribute with a literal name.
SpecAttributeRecord Attribute(const char* name, std::string typeCode, std::string value);

// A link block: its name, its data type and its value as hex.
SpecLinkRecord Block(const char* name, const char* dataType, std::string value);

// The start of the link from an annotation object to its drafting object in
// the first container, before the drafting object's number.
inline constexpr const char* kDraftingLinkPrefix = "E5330000001103AD82FA52000005504435E9A90000094907000000050009";

// The data part of a TPS feature (its geometry and drafting links, as
// attributes up to release index 6 with earlyPath, as link blocks after them
// followed by emptyBlocks empty ones), its on-screen properties, its property
// count, then appends it to the list. draftingPrefix: the head of the drafting
// link (a product's drafting list has its own).
void FinishTpsFeature(SpecObjectList& list, NewObject&& object, int releaseIndex, const std::string& geometry,
                      std::uint32_t drafting, const std::string& earlyPath, int releaseObjectId,
                      int emptyBlocks, bool parallelToScreen, const char* draftingPrefix = kDraftingLinkPrefix);

}  // namespace catv5::annotations

#include "annotations/AnnotationObjects.h"

#include <cstring>
#include <new>

#include "core/document/SpecValueEncoders.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

namespace catv5::annotations {

std::string CatalogLinksValue(const CCatiaV5File& document, int a, int b, int c, bool sectioned) {
  if (!sectioned) {
    return "868182E8016F" + document.EncodeIntHex(a) + "E8016F84E8016F" + document.EncodeIntHex(b) + "E8016F" +
           document.EncodeIntHex(c) + "E8016FFE";
  }
  return "868182E8016F81" + document.EncodeIntHex(a) + "E8016F8184E8016F81" + document.EncodeIntHex(b) + "E8016F81" +
         document.EncodeIntHex(c) + "E8016F81FE";
}

void CatalogManagerHeader(SpecObjectRecord& h, int r, const char* headerText) {
  if (r >= 9) {
    h.TypeFlagsA = 1;
    h.TypeFlagsB = 4;
    h.SecondTypeName = kCatalogManagerType;
  }
  h.TypeName = kCatalogManager;
  h.LinkField = "FE";
  h.LinkByte = 0xF6;
  h.LinkText = headerText;
  h.HeaderFlags = 20;
  h.DescriptorMode = 0x81;
}

RichTextProperties::RichTextProperties(const K7RTextProperties& p, bool withUnderline) {
  value.bold = p.bold;
  value.italic = p.italic;
  value.underline = withUnderline ? p.underline : 0;
  value.textRed = p.textRed;
  value.textGreen = p.textGreen;
  value.textBlue = p.textBlue;
  value.characterHeight = p.characterHeight;
  value.fontName = strdup(p.fontName != nullptr ? p.fontName : kDefaultAnnotationFont);
  if (value.fontName == nullptr) throw std::bad_alloc();
}

NewObject BeginObject(const SpecObjectList& list) {
  NewObject object;
  object.number = static_cast<std::uint32_t>(list.size() + 1);
  object.entry = std::make_unique<SpecObjectEntry>();
  object.entry->PropertyCount = 132;
  object.entry->Header->ObjectId = object.number;
  return object;
}

std::uint32_t Append(SpecObjectList& list, NewObject&& object) {
  list.push_back(std::move(object.entry));
  return object.number;
}

std::string TextHex(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(text.size() * 2);
  for (unsigned char c : text) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 0x0F];
  }
  return hex;
}

const char* OwnerStamp(int releaseIndex) {
  static constexpr ByRelease<const char*> kStamps[] = {{0, "81"}, {2, "8F"}, {3, "81"}, {18, "8F"}};
  return ForIndex(kStamps, releaseIndex);
}

void AppendStandardProperties(CCatV5Part& part, SpecObjectEntry& entry, bool literalNames, const char* creationDate) {
  const char* stamp = OwnerStamp(part.m_releaseIndex);
  const std::pair<const char*, const char*> properties[] = {
      {"CreationDate", creationDate}, {"Identifier", stamp}, {"OwnerName", stamp}};
  for (const auto& [name, value] : properties) {
    SpecPropertyRecord property;
    const int id = literalNames ? -1 : part.FindAnnotationAttributeName(name);
    if (id > 0) property.NameId = static_cast<std::uint32_t>(id);
    else property.Name = name;
    property.Value = value;
    entry.Properties.push_back(std::move(property));
  }
}

SpecAttributeRecord Attribute(const char* name, std::string typeCode, std::string value) {
  SpecAttributeRecord attribute;
  attribute.Name = name;
  attribute.TypeCode = std::move(typeCode);
  attribute.Value = std::move(value);
  return attribute;
}

SpecLinkRecord Block(const char* name, const char* dataType, std::string value) {
  SpecLinkRecord block;
  block.Name = name;
  block.ClassName = dataType;
  block.ValueHex = std::move(value);
  return block;
}

void FinishTpsFeature(SpecObjectList& list, NewObject&& object, int releaseIndex, const std::string& geometry,
                      std::uint32_t drafting, const std::string& earlyPath, int releaseObjectId,
                      int emptyBlocks, bool parallelToScreen, const char* draftingPrefix) {
  static constexpr const char* kSuffixEarly = "0543415449410C0000000000000000000004ADE9354481";
  static constexpr const char* kSuffixLate = "0543415449410C0000000000000000000004ADE93544818102";
  std::string draftingHex;
  AppendHexU32(drafting, draftingHex);
  SpecObjectData& data = object.D();
  if (releaseIndex <= 6) {
    data.Path = earlyPath;
    SpecAttributeRecord geometryLink;
    geometryLink.TypeCode = "8282";
    // Each reference list ends with the count of its second list (none), as from index 7.
    geometryLink.Value = geometry + "81";
    data.Attributes.push_back(std::move(geometryLink));
    SpecAttributeRecord draftingLink;
    draftingLink.TypeCode = "8382";
    draftingLink.Value = draftingPrefix + draftingHex + kSuffixEarly + "81";
    data.Attributes.push_back(std::move(draftingLink));
  } else {
    data.ClassSlot = releaseIndex == 7 ? 0 : 16;
    const std::string set = EncodeIntHex(releaseObjectId);
    data.Path = releaseIndex <= 10 ? "FE" + set : set;
    for (std::string value : {"82" + geometry + "8102", "82" + std::string(draftingPrefix) + draftingHex + kSuffixLate}) {
      SpecLinkRecord block;
      block.ValueHex = std::move(value);
      data.BlockValues.push_back(std::move(block));
    }
    for (int i = 0; i < emptyBlocks; ++i) data.BlockValues.emplace_back();
  }

  if (parallelToScreen) {
    for (const char* name : {"TPSDisplayParallelOnScreen", "TPSZoomableOnScreen"}) {
      if (releaseIndex < 4 && std::string_view(name) == "TPSZoomableOnScreen") continue;
      SpecPropertyRecord property;
      property.Name = name;
      property.Value = "8382";
      object.entry->Properties.push_back(std::move(property));
    }
  }
  if (releaseIndex <= 6) object.entry->PropertyCount = static_cast<std::uint8_t>(129 + object.entry->Properties.size());
  Append(list, std::move(object));
}

}  // namespace catv5::annotations

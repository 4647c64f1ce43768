#include "annotations/AnnotationObjects.h"

#include "part/CatV5Part.h"

namespace catv5::annotations {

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

}  // namespace catv5::annotations

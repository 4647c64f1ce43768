// One drafting object of the first annotation list being built: the common
// form of the annotation bodies and of their frames, positions, orientations
// and leaders. The type name, the class descriptor, the attribute names and
// the property names are registered on first use, so the first object of a
// type carries the literal names and later ones the ids.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "annotations/AnnotationObjects.h"
#include "part/CatV5Part.h"

namespace catv5::annotations {

class DraftingSubObject {
 public:
  // typeName: the drafting type; classByte: the byte that tells its class
  // block apart ("43" frame, "24" position, ...); headerByte2: its header value.
  DraftingSubObject(CCatV5Part& part, const char* typeName, const char* classByte, std::uint8_t headerByte2)
      : part_(part), object_(BeginObject(part.m_annotationSpecObjects1)), r_(part.m_releaseIndex), type_(typeName) {
    SpecObjectRecord& h = object_.H();
    NameOrId(typeName, h.NameId, h.TypeName);
    const int typeId = part.FindAnnotationTypeName(typeName);
    if (typeId < 1) {
      h.DescriptorMode = 229;
      h.TypeDescriptor = ClassBlock(classByte) + part.EncodeIntHex(part.AnnotationLinkIndex() - 1);
      part.AddAnnotationTypeName(typeName);
    } else {
      h.DescriptorMode = 253;
      h.TypeDescriptor = part.EncodeIntHex(typeId);
    }
    h.LinkByte = 0;
    h.HeaderFlags = headerByte2;
    h.InstanceNumber = 1;
    part.AddAnnotationObjectName(typeName);
    if (r_ >= 9) {
      h.TypeFlagsB = 12;
      h.TypeNameId = StringId(typeName);
    }
  }

  // The 100-digit class block of a drafting type.
  static std::string ClassBlock(const char* classByte) {
    return std::string("2E00000011035F9B5476000000DE35EFA7BF0000000107000000050009") + classByte +
           "000000000C000000000000000000000400000000";
  }

  int R() const { return r_; }
  std::uint32_t Number() const { return object_.number; }
  // The record header, for types whose class block departs from ClassBlock.
  SpecObjectRecord& Header() { return object_.H(); }
  std::string E(long long value) const { return part_.EncodeIntHex(static_cast<int>(value)); }
  std::uint32_t StringId(const char* name) const {
    const int id = part_.FindAnnotationString(name);
    return id > 0 ? static_cast<std::uint32_t>(id) : 0;
  }
  // The type's id in the annotation type-name registry.
  int TypeId() const { return part_.FindAnnotationTypeName(type_); }

  void Attribute(const char* name, std::string typeCode, std::string value) {
    SpecAttributeRecord attribute;
    NameOrId(name, attribute.NameId, attribute.Name);
    attribute.TypeCode = std::move(typeCode);
    attribute.Value = std::move(value);
    object_.H().Attributes.push_back(std::move(attribute));
  }
  void Data(std::uint32_t code, std::string text) {
    object_.D().ClassSlot = code;
    object_.D().Path = std::move(text);
  }
  // The data code of an annotation class slot (registered first).
  std::uint32_t ClassSlot(int classKey) {
    part_.AddAnnotationClassSlot(classKey);
    return static_cast<std::uint32_t>(part_.GetAnnotationClassSlot(classKey));
  }
  // A data-part attribute named by the string id, the text in its type-code slot.
  void Link(const char* name, std::string text, std::string value = {}) {
    SpecAttributeRecord link;
    link.NameId = StringId(name);
    link.TypeCode = std::move(text);
    link.Value = std::move(value);
    object_.D().Attributes.push_back(std::move(link));
  }
  // Below index 7 the standard properties, then the given ones (by attribute-name
  // id, literal and registered on first use); appends the object, its number.
  std::uint32_t Finish(std::initializer_list<std::pair<const char*, std::string>> properties) {
    SpecObjectEntry& entry = *object_.entry;
    if (r_ <= 6) AppendStandardProperties(part_, entry, false, "81");
    for (const auto& [name, value] : properties) {
      SpecPropertyRecord property;
      const int id = part_.FindAnnotationAttributeName(name);
      if (id > 0) {
        property.NameId = static_cast<std::uint32_t>(id);
      } else {
        property.Name = name;
        part_.AddAnnotationAttributeName(name);
      }
      property.Value = value;
      entry.Properties.push_back(std::move(property));
    }
    if (r_ <= 6) entry.PropertyCount = static_cast<std::uint8_t>(129 + entry.Properties.size());
    return Append(part_.m_annotationSpecObjects1, std::move(object_));
  }

 private:
  template <typename Text>
  void NameOrId(const char* name, std::uint32_t& id, Text& text) {
    const int found = part_.FindAnnotationString(name);
    if (found > 0) {
      id = static_cast<std::uint32_t>(found);
    } else {
      text = name;
      part_.AddAnnotationString(name);
    }
  }

  CCatV5Part& part_;
  NewObject object_;
  int r_;
  const char* type_;
};

}  // namespace catv5::annotations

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

// The drafting list a sub-object joins: a part's first annotation list or a
// product's drafting list, with the registries of its document, the number
// written after a new type's class block, and the container identifier of
// the spec links. A product has no class slots and no standard properties,
// and always writes the forms of the latest releases.
struct DraftingList {
  CCatiaV5File& document;
  SpecObjectList& list;
  int releaseIndex;
  int classIndex;
  CCatV5Part* part;  // null for a product
  std::string containerId;
};

// The part's first annotation list.
inline DraftingList PartDraftingList(CCatV5Part& part) {
  return {part, part.m_annotationSpecObjects1, part.m_releaseIndex, part.AnnotationLinkIndex() - 1, &part, part.m_idC};
}

// The container identifier of a product's spec links.
inline constexpr const char* kProductSpecContainerId = "6A678A5B00001E8C5A1000FA00000C51";

// The head of the "JeleV4Elt" link of a part's and of a product's drafting
// bodies, before the V4 element number.
inline constexpr const char* kPartV4LinkHead = "81E5230000001103AD82FA52000005504435E9A90000094C07000000050001";
inline constexpr const char* kProductV4LinkHead = "81E52300000011036A678A5B00001E8C5A1000FA00000C5D07000000050001";

class DraftingSubObject {
 public:
  // typeName: the drafting type; classByte: the byte that tells its class
  // block apart ("43" frame, "24" position, ...); headerByte2: its header value.
  DraftingSubObject(CCatV5Part& part, const char* typeName, const char* classByte, std::uint8_t headerByte2)
      : DraftingSubObject(part, typeName, typeName, ClassBlock(classByte), headerByte2) {}
  // A type the type-name registry knows under another name (registeredType),
  // with a class block of its own (100 hex digits).
  DraftingSubObject(CCatV5Part& part, const char* typeName, const char* registeredType, const std::string& classBlock,
                    std::uint8_t headerByte2)
      : DraftingSubObject(PartDraftingList(part), typeName, registeredType, classBlock, headerByte2) {}
  DraftingSubObject(const DraftingList& target, const char* typeName, const char* classByte, std::uint8_t headerByte2)
      : DraftingSubObject(target, typeName, typeName, ClassBlock(classByte), headerByte2) {}
  DraftingSubObject(const DraftingList& target, const char* typeName, const char* registeredType,
                    const std::string& classBlock, std::uint8_t headerByte2)
      : part_(target.document), list_(target.list), owner_(target.part), object_(BeginObject(target.list)),
        r_(target.releaseIndex), type_(registeredType) {
    CCatiaV5File& part = part_;
    SpecObjectRecord& h = object_.H();
    NameOrId(typeName, h.NameId, h.TypeName);
    const int typeId = part.FindAnnotationTypeName(registeredType);
    if (typeId < 1) {
      h.DescriptorMode = 229;
      h.TypeDescriptor = classBlock + part.EncodeIntHex(target.classIndex);
      part.AddAnnotationTypeName(registeredType);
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
  // A product has no class slots: it always writes data code 18.
  std::uint32_t ClassSlot(int classKey) {
    if (owner_ == nullptr) return 18;
    owner_->AddAnnotationClassSlot(classKey);
    return static_cast<std::uint32_t>(owner_->GetAnnotationClassSlot(classKey));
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
    if (r_ <= 6 && owner_ != nullptr) AppendStandardProperties(*owner_, entry, false, "81");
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
    return Append(list_, std::move(object_));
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

  CCatiaV5File& part_;
  SpecObjectList& list_;
  CCatV5Part* owner_;
  NewObject object_;
  int r_;
  const char* type_;
};

}  // namespace catv5::annotations

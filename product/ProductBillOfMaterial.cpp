// Bills of material of the product structure: a "BOMManager" object for the
// product or a component with added properties, linked into its owner and
// followed by one literal per property the release supports.
#include <memory>
#include <string>
#include <utility>

#include "catv5/K7RDataClasses.h"
#include "catv5/K7RMaterial.h"
#include "core/session/TraceLog.h"
#include "part/ProductStructure.h"
#include "product/CatV5Product.h"
#include "product/ProductLiterals.h"
#include "product/ProductStructureContainer.h"

using namespace catv5::product;

namespace {

constexpr const char* kBomSuffix = "-BOM-Properties";
constexpr const char* kBomType = "BOMManager";

// The full "BOMManager" descriptor (50 or 63 bytes), with the type key below index 11.
std::string BomDescriptor(int r) {
  // Both forms open with their own length as a little-endian number that leaves out its four
  // bytes: 0x2E is 46, which gives 50 bytes, and 0x3B is 59, which gives 63.
  std::string text =
      r <= 12 ? "2E000000110309DC64110000011835DC4AA7000000010700000005000918000000000C000000000000000000000400000000"
              : "3B000000110309DC64110000011835DC4AA7000000011400000012000210809BF5310000537137CA4E73000C696A000C00000"
                "00000000000000004734ECA37";
  if (r < kLiteralTypeIdRelease) text += catv5::product::kProductStructureKeyByte;
  return text;
}

}  // namespace

// Appends one object with the number s = size + 1 and then its literals, which are expected at s +
// 1 onward. The owner is an object number counted from 1; it is checked before a name is
// registered, so a refused call changes nothing.
int CProductSPEC::WriteBomProperties(const K7RFileProperties& properties, int owner, const char* name) {
  if (m_document == nullptr || owner < 1 || static_cast<std::size_t>(owner) > m_objects.size() ||
      m_objects[static_cast<std::size_t>(owner - 1)] == nullptr) {
    return kProductSpecBuildFailed;
  }
  CCatiaV5File& doc = *m_document;
  const int r = ReleaseIndex();
  const int s = static_cast<int>(m_objects.size() + 1);

  auto entry = std::make_unique<SpecObjectEntry>();
  entry->PropertyCount = 0x84;
  SpecObjectRecord& h = *entry->Header;
  // Owners 1 and 2 take their name from the product's output, later ones from the caller. A
  // component's name may already be registered, for instance when two components share a part
  // number, and is then written as an index instead of text.
  if (owner > 2) {
    const std::string t = std::string(name != nullptr ? name : "") + kBomSuffix;
    doc.AddPartSpecName(t.c_str());
    const int id = doc.FindProductStructureName(t.c_str());
    if (id >= 0) {
      h.NameId = static_cast<std::uint32_t>(id);
    } else {
      h.TypeName = t;
      doc.AddProductStructureName(t.c_str());
    }
  } else {
    const std::string t = OutputStem(m_name) + kBomSuffix;
    h.TypeName = t;
    RegisterString(doc, t);
    doc.AddPartSpecName(t.c_str());
  }
  if (r >= kLiteralLateTypeRelease) {
    h.TypeFlagsB = 4;
    h.SecondTypeName = kBomType;
    RegisterString(doc, kBomType);
  }
  h.ClassTag = "802C2A0000";
  h.Stamp1 = "803DD96341";
  h.Stamp2 = "803DD96341";
  h.HeaderFlags = 0x14;
  h.ObjectId = static_cast<std::uint32_t>(s);

  // Only the first "BOMManager" object carries the full descriptor, and later ones refer to its
  // id. The lookup has to come before the name is added, or the first object would take the short
  // form too.
  const int earlier = doc.FindPartSpecObjectName(kBomType);
  if (earlier > 0) {
    h.LinkField = "FE";
    h.LinkByte = 0xF6;
    h.LinkText = "2258615400000D344DE3649F00000698";
    h.DescriptorMode = 0xFD;
    h.TypeDescriptor = doc.EncodeIntHex(earlier);
  } else {
    h.LinkField = "8099288B0E";
    h.TypeDescriptor = BomDescriptor(r);
    doc.AddPartSpecObjectName(kBomType);
    h.TypeCatalogue = catv5::product::kProductStructureTypeKey;
  }
  const int bomId = doc.FindPartSpecObjectName(kBomType);
  h.TypeNameId = static_cast<std::uint32_t>(bomId > 0 ? bomId : 0);

  h.Attributes.push_back(LookedUpAttribute(doc, "Components", "E0EBE8E01A", "FEFEFE"));

  SpecObjectData& d = *entry->Data;
  SetSetObjectData(doc, d, static_cast<int>(h.TypeNameId), owner, r);

  // The list below is written before the literals exist, so this count has to match what
  // WriteAddedPropertyLiterals appends. With s = 10 and three named properties, one of them with a
  // magnitude the release does not write, n is 2 and the list names objects 11 and 12.
  int n = 0;
  for (int i = 0; i < properties.addedPropertyCount && properties.addedProperties != nullptr; ++i) {
    const AddedPropertyEntry& e = properties.addedProperties[i];
    if (e.name != nullptr && LiteralMagnitudeWritten(e.magnitude, r)) ++n;
  }
  SpecAttributeRecord list;
  list.NameId = static_cast<std::uint32_t>(StringId(doc, "Components"));
  list.TypeCode = doc.EncodeIntHex(n) + "81";
  for (int k = 1; k <= n; ++k) {
    list.Value += doc.EncodeIntHex(s + k);
    if (r >= kLiteralSectionedRelease) list.Value += "81";
  }
  list.Value += "FE";
  d.Attributes.push_back(std::move(list));
  if (r < kLiteralSectionedRelease) AddStandardPropertyIds(*entry);
  AppendObject(std::move(entry));

  // The owner lists the bill of material in its "_BOMRefLiterals" link, found by
  // name: the links before it depend on the owner's kind and optional attributes.
  SpecObjectData* ownerData = m_objects[static_cast<std::size_t>(owner - 1)]->Data.get();
  const int linkId = doc.FindProductStructureName("_BOMRefLiterals");
  SpecAttributeRecord* link = nullptr;
  if (ownerData != nullptr && linkId >= 0) {
    for (SpecAttributeRecord& a : ownerData->Attributes) {
      if (a.NameId == static_cast<std::uint32_t>(linkId)) link = &a;
    }
  }
  // The link has to be reserved when the owner is written. Without one the miss is only traced,
  // and the literals are still written.
  if (link != nullptr) link->TypeCode = doc.EncodeIntHex(s);
  else TraceLine("CProductSPEC::WriteBomProperties: object %d has no bill-of-material link\n", owner);

  // The literals follow at once, since another object in between would shift the numbers already
  // listed.
  WriteAddedPropertyLiterals(properties, s);
  return 0;
}

// The product's own literals come first, owned by object 2, then those of the components. A
// failure returns at once: objects already appended stay in the list and the component properties
// are not cleared.
int CCatV5Product::WriteProductLiterals(const K7RFileProperties* cleanedProperties) {
  if (m_productStructure == nullptr) return kProductSpecBuildFailed;
  CProductSPEC& spec = *m_productStructure;
  int materialLiteral = -1;
  if (HasProductMaterial()) {
    const K7RMaterial* material = m_componentMaterials.at(0).get();
    materialLiteral =
        spec.WriteMaterialLiteral(2, material != nullptr ? material->name : nullptr, m_productMaterialNumber);
    if (materialLiteral < 0) return kProductSpecBuildFailed;
  }
  if (cleanedProperties != nullptr && cleanedProperties->addedPropertyCount > 0) {
    m_hasBom = 1;
    if (spec.WriteBomProperties(*cleanedProperties, 2, nullptr) < 0) return kProductSpecBuildFailed;
  }
  int parameterSet = -1;
  if (m_parameterRecord.count > 0 && m_parameterRecord.parameters != nullptr) {
    m_hasParameters = 1;
    parameterSet = spec.WriteParameterSet(m_parameterRecord, 2);
    if (parameterSet < 0) return kProductSpecBuildFailed;
  }
  // -1 marks a literal that was not written; the root is linked as soon as one of the two exists.
  if ((materialLiteral != -1 || parameterSet != -1) && spec.LinkRootLiterals(materialLiteral, parameterSet) < 0) {
    return kProductSpecBuildFailed;
  }

  // The components' bills of material, owned by the first object of each component.
  for (const auto& [k, properties] : m_componentProductProperties) {
    if (properties == nullptr || properties->addedPropertyCount <= 0 || properties->addedProperties == nullptr) {
      continue;
    }
    // The first object of the chain is preferred. Otherwise the stored index, which counts from 0,
    // becomes an object number by adding 1. If neither is found the owner stays 0 and the check
    // below ends the call.
    int owner = 0;
    const auto chain = spec.m_componentChains.find(k);
    if (chain != spec.m_componentChains.end() && !chain->second.empty()) {
      owner = chain->second.front();
    } else if (k >= 1 && static_cast<std::size_t>(k) <= spec.m_componentObjectIndexes.size()) {
      owner = spec.m_componentObjectIndexes[static_cast<std::size_t>(k) - 1] + 1;
    }
    if (owner < 1 || k < 1 || static_cast<std::size_t>(k) > m_components.size()) return kProductSpecBuildFailed;
    // An empty part number counts as none, and the name then comes from the component's path.
    const std::string name = properties->partNumber != nullptr && properties->partNumber[0] != '\0'
                                 ? std::string(properties->partNumber)
                                 : catv5::product::ComponentBaseName(m_components[static_cast<std::size_t>(k) - 1].path);
    if (spec.WriteBomProperties(*properties, owner, name.c_str()) < 0) return kProductSpecBuildFailed;
  }
  m_componentProductProperties.clear();
  return 0;
}

#include "materials/MaterialSkeleton.h"

#include <cstring>
#include <utility>

#include "core/document/SpecValueEncoders.h"
#include "core/output/HexText.h"
#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"

namespace catv5::materials {

namespace {

constexpr const char* kDictionaryIds[static_cast<int>(MaterialDictionary::kCount)] = {
    "AC9606A2000001F53769F5C900000001",  // ObjectSpecs
    "690B9E1600001C2335DD39050004C6F9",  // Material
    "80A9235500001388388C53D800072D45",  // MaterialExtension
    "80926F310000263D38A3DB44000A0813",  // AnalysisMaterial
    "5F9B5476000000DE35EFA7BF00000001",  // Drafting
    "8086F01C00006EF135DAEBC0000B71B7",  // Literals
};

// A link number of the part: fixed, or the material link base plus an offset.
struct PartLinkRule {
  bool fixed;
  int value;
};
constexpr PartLinkRule kPartDictionaryLinks[static_cast<int>(MaterialDictionary::kCount)] = {
    {false, -5},  // ObjectSpecs: the ObjectSpecsModeler catalog in the document space
    {false, -4},  // Material
    {false, -3},  // MaterialExtension
    {false, -2},  // AnalysisMaterial
    {false, -1},  // Drafting
    {true, 9},    // Literals
};
constexpr PartLinkRule kPartMaterialLinks[static_cast<int>(MaterialLink::kCount)] = {
    {true, 10},   // CatalogFirst
    {false, -7},  // CatalogSecond: the Material catalog through the generic locator
    {false, -6},  // CatalogThird: the ObjectSpecsModeler catalog through the generic locator
    {false, 0},   // Unloadable: the last of the eight links
};

// The part's time-stamped objects: origin word and id text, and the id of its
// material container.
constexpr std::uint32_t kPartOriginWord = 0x90130000u;
constexpr const char* kPartOriginIdText = "0000000000001220";
constexpr const char* kPartMaterialContainerId = "0000000000001220460124670000138E";

// The container number the material objects' origin fields refer to.
constexpr int kMaterialOriginContainer = 9;

// dataHex endings by data era (R 0..6, 7, 8 and above).
constexpr const char* kDataTerminators[3] = {"FEFE", "FE", ""};

constexpr std::size_t kShortNameLimit = 48;

int PartLinkNumber(const CCatV5Part& part, const PartLinkRule& rule, MaterialTarget& target) {
  if (rule.fixed) return rule.value;
  const int base = part.MaterialLinkBase();
  if (base < 0) target.RecordMissingKey("material links", "link base");
  return base + rule.value;
}

}  // namespace

const char* DictionaryDocumentId(MaterialDictionary dictionary) {
  const int i = static_cast<int>(dictionary);
  return i >= 0 && i < static_cast<int>(MaterialDictionary::kCount) ? kDictionaryIds[i] : kDictionaryIds[0];
}

std::string NewTypeRecord(const MaterialType& type) {
  std::string out = "2E0000001103";
  out += DictionaryDocumentId(type.dictionary);
  out += "07000000050009";
  AppendHexU32(type.number, out);
  out += "000C";
  out += "00000000000000000000";
  out += "04";
  out += type.trailer != nullptr ? type.trailer : "00000000";
  return out;
}

std::string InlineTypeRecord(const MaterialType& type) { return "E5" + NewTypeRecord(type); }

// --- part side ---

CCatiaV5File& PartMaterialTarget::Document() { return part_; }
SpecObjectList& PartMaterialTarget::Objects() { return part_.m_materialSpecObjects; }
int PartMaterialTarget::ReleaseIndex() const { return part_.m_releaseIndex; }
int PartMaterialTarget::FindString(const char* text) const { return part_.FindMaterialString(text); }
void PartMaterialTarget::AddString(const char* text) { part_.AddMaterialString(text); }
int PartMaterialTarget::FindTypeName(const char* key) const { return part_.FindMaterialTypeName(key); }
void PartMaterialTarget::AddTypeName(const char* key) { part_.AddMaterialTypeName(key); }
void PartMaterialTarget::AddObjectName(const char* key) { part_.AddMaterialObjectName(key); }
int PartMaterialTarget::FindAttributeName(const char* name) const { return part_.FindMaterialAttributeName(name); }
void PartMaterialTarget::AddAttributeName(const char* name) { part_.AddMaterialAttributeName(name); }
void PartMaterialTarget::AddClassSlot(int key, int base) { part_.AddMaterialClassSlot(key, base); }
int PartMaterialTarget::FindClassSlot(int key) const { return part_.GetMaterialClassSlot(key); }

int PartMaterialTarget::LinkNumber(MaterialDictionary dictionary) {
  const int i = static_cast<int>(dictionary);
  if (i < 0 || i >= static_cast<int>(MaterialDictionary::kCount)) return -1;
  return PartLinkNumber(part_, kPartDictionaryLinks[i], *this);
}

int PartMaterialTarget::LinkNumber(MaterialLink link) {
  const int i = static_cast<int>(link);
  if (i < 0 || i >= static_cast<int>(MaterialLink::kCount)) return -1;
  return PartLinkNumber(part_, kPartMaterialLinks[i], *this);
}

void PartMaterialTarget::CountTypeUse(MaterialDictionary dictionary) {
  const int i = static_cast<int>(dictionary);
  if (i < 0 || i >= static_cast<int>(MaterialDictionary::kCount) || kPartDictionaryLinks[i].fixed) return;
  if (part_.MaterialLinkBase() >= 0) part_.CountMaterialLinkUse(PartLinkNumber(part_, kPartDictionaryLinks[i], *this));
}

std::uint32_t PartMaterialTarget::OriginWord() const { return kPartOriginWord; }
const char* PartMaterialTarget::OriginIdText() const { return kPartOriginIdText; }
const char* PartMaterialTarget::MaterialContainerId() const { return kPartMaterialContainerId; }
std::string PartMaterialTarget::DocumentIdText() const { return part_.m_idC; }

void PartMaterialTarget::RecordMissingKey(const char* table, const char* key) {
  ++part_.m_materialLookupMisses;
  TraceLine("material writer: \"%s\" missing from the %s, written as -1\n", TraceText(key), TraceText(table));
}

// --- object pieces ---

MaterialObject BeginMaterialObject(MaterialTarget& target) {
  MaterialObject object;
  object.number = static_cast<int>(target.Objects().size()) + 1;
  object.entry = std::make_unique<SpecObjectEntry>();
  object.entry->PropertyCount = 0x84;
  object.entry->Header->ObjectId = static_cast<std::uint32_t>(object.number);
  return object;
}

void SetIdentifierFields(MaterialTarget& target, SpecObjectRecord& header, const MaterialIdentifiers& ids) {
  if (!target.SetsIdentifierFields()) return;
  header.ClassTag = ids.classTag;
  header.Stamp1 = ids.stamp1;
  header.Stamp2 = ids.stamp2;
  header.LinkField = ids.originTag;
}

void SetTimedIdentifierFields(MaterialTarget& target, SpecObjectRecord& header, const char* classTag) {
  const std::int64_t t = catv5::features::CurrentTime();
  // The stamps hold the time's low 32 bits; the origin registry takes the whole value.
  const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(t & 0xFFFFFFFF));
  CCatiaV5File& document = target.Document();
  header.ClassTag = classTag;
  header.Stamp1 = document.EncodeIntHex(low);
  header.Stamp2 = header.Stamp1;
  std::optional<std::string> originHex;
  document.BuildContainerLinkHex(header.LinkField, header.LinkByte, originHex, kMaterialOriginContainer,
                                 static_cast<std::uint64_t>(t), target.OriginWord(), target.OriginIdText());
  header.LinkText = originHex.value_or(std::string());
}

void SetObjectName(MaterialTarget& target, SpecObjectRecord& header, const char* name) {
  const int id = target.FindString(name);
  if (id >= 0) {
    header.NameId = static_cast<std::uint32_t>(id);
    header.TypeName.reset();
    return;
  }
  header.NameId = 0;
  header.TypeName = name;
  target.AddString(name);
}

void SetObjectNameById(MaterialTarget& target, SpecObjectRecord& header, const char* name) {
  header.NameId = static_cast<std::uint32_t>(LookedUpStringId(target, name));
  header.TypeName.reset();
}

void SetObjectType(MaterialTarget& target, SpecObjectRecord& header, const char* typeKey, const MaterialType& type,
                   const char* objectNameKey) {
  target.CountTypeUse(type.dictionary);
  const int id = target.FindTypeName(typeKey);
  if (id >= 0) {
    header.DescriptorMode = 0xFD;
    header.TypeDescriptor = target.Document().EncodeIntHex(id);
  } else {
    header.DescriptorMode = 0xE5;
    header.TypeDescriptor = NewTypeRecord(type) + target.Document().EncodeIntHex(target.LinkNumber(type.dictionary));
    target.AddTypeName(typeKey);
  }
  target.AddObjectName(objectNameKey != nullptr ? objectNameKey : typeKey);
}

void SetObjectTypeById(MaterialTarget& target, SpecObjectRecord& header, const char* typeKey) {
  header.DescriptorMode = 0xFD;
  header.TypeDescriptor = target.Document().EncodeIntHex(LookedUpTypeId(target, typeKey));
}

namespace {

bool HasLateFields(MaterialTarget& target, SpecObjectRecord& header, std::uint8_t lateFlag, std::uint8_t lateKind) {
  const ReleaseTraits* traits = target.Traits();
  if (traits == nullptr || !traits->typeFields) return false;
  header.TypeFlagsA = lateFlag;
  header.TypeFlagsB = lateKind;
  return true;
}

}  // namespace

void SetLateTypeName(MaterialTarget& target, SpecObjectRecord& header, std::uint8_t lateFlag, std::uint8_t lateKind,
                     const char* name) {
  if (!HasLateFields(target, header, lateFlag, lateKind)) return;
  const int id = target.FindString(name);
  if (id >= 0) {
    header.TypeNameId = static_cast<std::uint32_t>(id);
    header.SecondTypeName.reset();
    return;
  }
  header.TypeNameId = 0;
  header.SecondTypeName = name;
  target.AddString(name);
}

void SetLateTypeNameById(MaterialTarget& target, SpecObjectRecord& header, std::uint8_t lateFlag,
                         std::uint8_t lateKind, const char* name) {
  if (!HasLateFields(target, header, lateFlag, lateKind)) return;
  header.TypeNameId = static_cast<std::uint32_t>(LookedUpStringId(target, name));
  header.SecondTypeName.reset();
}

void SetInlineLateTypeName(MaterialTarget& target, SpecObjectRecord& header, std::uint8_t lateFlag,
                           std::uint8_t lateKind, const char* name) {
  if (!HasLateFields(target, header, lateFlag, lateKind)) return;
  header.TypeNameId = 0;
  header.SecondTypeName = name;
  target.AddString(name);
}

void SetOwnLateTypeName(MaterialTarget& target, SpecObjectRecord& header, std::uint8_t lateFlag,
                        std::uint8_t lateKind, const char* name) {
  if (target.LateOwnNameById()) SetLateTypeNameById(target, header, lateFlag, lateKind, name);
  else SetLateTypeName(target, header, lateFlag, lateKind, name);
}

void SetHeaderValues(SpecObjectRecord& header, const MaterialHeaderValues& values) {
  header.Kind = values.recordKind;
  header.HeaderFlags = values.levelByte;
  header.ExtraHex = values.versionHex != nullptr ? values.versionHex : "";
  header.InstanceNumber = values.versionNumber;
}

SpecAttributeRecord NamedAttribute(MaterialTarget& target, const char* name, std::string typeCode,
                                   std::string value) {
  SpecAttributeRecord attribute;
  const int id = target.FindString(name);
  if (id >= 0) {
    attribute.NameId = static_cast<std::uint32_t>(id);
  } else {
    attribute.Name = name;
    target.AddString(name);
  }
  attribute.TypeCode = std::move(typeCode);
  attribute.Value = std::move(value);
  return attribute;
}

void AddHeaderAttribute(MaterialTarget& target, SpecObjectRecord& header, const char* name, std::string typeCode,
                        std::string value) {
  header.Attributes.push_back(NamedAttribute(target, name, std::move(typeCode), std::move(value)));
}

SpecAttributeRecord IdAttribute(MaterialTarget& target, const char* name, std::string typeCode, std::string value) {
  SpecAttributeRecord attribute;
  attribute.NameId = static_cast<std::uint32_t>(LookedUpStringId(target, name));
  attribute.TypeCode = std::move(typeCode);
  attribute.Value = std::move(value);
  return attribute;
}

void SetClassSlot(MaterialTarget& target, SpecObjectData& data, int classKey, int base, std::uint32_t fixedSlot) {
  const ReleaseTraits* traits = target.Traits();
  if (traits != nullptr && traits->dataEra == catv5::features::DataEra::ByTypeId) {
    data.ClassSlot = fixedSlot;
    return;
  }
  target.AddClassSlot(classKey, base);
  data.ClassSlot = static_cast<std::uint32_t>(target.FindClassSlot(classKey));
}

std::string TypeIdPrefix(MaterialTarget& target, const char* typeKey) {
  const ReleaseTraits* traits = target.Traits();
  if (traits == nullptr || traits->dataEra != catv5::features::DataEra::ByTypeId) return std::string();
  return target.Document().EncodeIntHex(LookedUpTypeId(target, typeKey));
}

const char* DataTerminator(const ReleaseTraits& traits) { return kDataTerminators[static_cast<int>(traits.dataEra)]; }

std::string ObjectNumberList(MaterialTarget& target, int first, int count) {
  const ReleaseTraits* traits = target.Traits();
  const bool sectioned = traits != nullptr && traits->sectioned;
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += target.Document().EncodeIntHex(first + i);
    if (sectioned) out += "81";
  }
  out += "FE";
  return out;
}

std::string InlineNameHex(const char* name) {
  const char* text = name != nullptr ? name : "";
  const std::size_t length = std::strlen(text);
  std::string out;
  if (length <= kShortNameLimit) {
    AppendHexByte(static_cast<std::uint8_t>(length + 1), out);
  } else {
    out = "00";
    AppendHexU32(static_cast<std::uint32_t>(length), out);
  }
  out += EncodeTextHex(text).value_or(std::string());
  return out;
}

std::string NameReference(MaterialTarget& target, const char* name) {
  const int id = target.FindString(name);
  if (id >= 0) return target.Document().EncodeLengthHex(id);
  std::string out = InlineNameHex(name);
  target.AddString(name);
  return out;
}

int LookedUpStringId(MaterialTarget& target, const char* name) {
  const int id = target.FindString(name);
  if (id < 0) target.RecordMissingKey("material string table", name);
  return id;
}

int LookedUpTypeId(MaterialTarget& target, const char* key) {
  const int id = target.FindTypeName(key);
  if (id < 0) target.RecordMissingKey("material type-name table", key);
  return id;
}

int LookedUpAttributeNameId(MaterialTarget& target, const char* name) {
  const int id = target.FindAttributeName(name);
  if (id < 0) target.RecordMissingKey("material attribute-name table", name);
  return id;
}

void AppendCatalogProperties(MaterialTarget& target, SpecObjectEntry& entry) {
  const ReleaseTraits* traits = target.Traits();
  if (traits == nullptr || !traits->datedProperties) return;
  const char* const names[3] = {"CreationDate", "Identifier", "OwnerName"};
  const char* const values[3] = {"81", traits->ownerStamp, traits->ownerStamp};
  for (int i = 0; i < 3; ++i) {
    SpecPropertyRecord property;
    property.NameId = static_cast<std::uint32_t>(LookedUpAttributeNameId(target, names[i]));
    property.Value = values[i];
    entry.Properties.push_back(std::move(property));
  }
}

int FinishMaterialObject(MaterialTarget& target, MaterialObject&& object) {
  if (!target.Valid() || object.entry == nullptr) return 0;
  const int number = object.number;
  target.Objects().push_back(std::move(object.entry));
  return number;
}

}  // namespace catv5::materials

// The shared skeleton of every material object writer: one entry with a header,
// a data part and the catalog properties, the name and type references through
// the material registries, the new-type records of the feature dictionaries, the
// release switches and the identifier fields.
//
// Everything a document side decides (which registries, which link numbers,
// whether the identifier fields are set, the origin word and id text) is asked of
// a MaterialTarget; the writers are written once against it. The part side is
// PartMaterialTarget, the product side ProductMaterialTarget.
//
// Field names: the writers fill the spec object records of part/SpecObjectRecords.h;
// its top comment maps the material names (recordKind, levelByte, typeLink ...)
// to the record's own fields. In short: recordKind = Kind, typeNameId = NameId,
// typeName = TypeName, originTag = LinkField, originKind = LinkByte, originHex =
// LinkText, levelByte = HeaderFlags, versionHex = ExtraHex, versionNumber =
// InstanceNumber, markByte = IdPrefix, objectNumber = ObjectId, linkByte1 =
// LateTypeMode, linkByte2 = DescriptorMode, typeLink = TypeDescriptor, valueHex =
// LiteralHex, lateFlag = TypeFlagsA, lateKind = TypeFlagsB, lateTypeName =
// SecondTypeName, lateTypeNameId = TypeNameId; data part: classSlot = ClassSlot,
// dataHex = Path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "part/SpecObjectRecords.h"
#include "part/features/FeatureTemplates.h"

class CCatiaV5File;
class CCatV5Part;
class CCatV5Product;

namespace catv5::materials {

using catv5::features::ReleaseTraits;

// The feature dictionaries of the target system that new types refer to.
enum class MaterialDictionary : int {
  ObjectSpecs = 0,        // ObjectSpecsModeler.feat ("CATSpecXMan")
  Material,               // Material.feat
  MaterialExtension,      // MaterialExt.feat
  AnalysisMaterial,       // AnalysisMaterial.feat
  Drafting,               // DraftCatalog.feat
  Literals,               // Literals.feat
  kCount
};

// The other material links the objects name: the three catalog links of the
// catalog manager and the unloadable-document link (the rendering images).
enum class MaterialLink : int { CatalogFirst = 0, CatalogSecond, CatalogThird, Unloadable, kCount };

// A type as its dictionary defines it: the dictionary, its number there and its
// 4-byte trailer (8 hex digits).
struct MaterialType {
  MaterialDictionary dictionary;
  std::uint32_t number;
  const char* trailer;
};

// The 16-byte document id of a dictionary, as 32 hex digits.
const char* DictionaryDocumentId(MaterialDictionary dictionary);

// The 50-byte new-type record (hex): u32 46, 11 03, the dictionary's id, u32 7,
// 05, 00 09, the type number as u32, 00 0C, ten zero bytes, 04, the trailer.
std::string NewTypeRecord(const MaterialType& type);
// The same record preceded by the byte E5: the inline form used in data parts.
std::string InlineTypeRecord(const MaterialType& type);

// What a document side gives the writers: the members of the table
// materials/MaterialTargetMembers.def, and the side's switches below.
class MaterialTarget {
public:
  virtual ~MaterialTarget() = default;

#define CATV5_MATERIAL_TARGET_MEMBER(Result, Name, Parameters, Qualifier) virtual Result Name Parameters Qualifier = 0;
#include "materials/MaterialTargetMembers.def"

  // Whether the writers set the four identifier fields (classTag, stamp1,
  // stamp2, originTag) from their own texts.
  virtual bool SetsIdentifierFields() const = 0;
  // Whether an object's own name as late type name (R >= 9) is only looked up
  // (true) or written inline and registered when absent (false).
  virtual bool LateOwnNameById() const = 0;

  // The release row; null for a release index outside 0..18.
  const ReleaseTraits* Traits() const { return catv5::features::FindReleaseTraits(ReleaseIndex()); }
  bool Valid() const { return Traits() != nullptr; }
};

// The part side: the part's material list, its part-side registries and class
// slots, link numbers from the part's material link base (literals fixed at 9).
class PartMaterialTarget final : public MaterialTarget {
public:
  explicit PartMaterialTarget(CCatV5Part& part) : part_(part) {}

#define CATV5_MATERIAL_TARGET_MEMBER(Result, Name, Parameters, Qualifier) Result Name Parameters Qualifier override;
#include "materials/MaterialTargetMembers.def"
  bool SetsIdentifierFields() const override { return true; }
  bool LateOwnNameById() const override { return true; }

private:
  CCatV5Part& part_;
};

// The product side: the product's material list, its product-side registries
// and class tags, link numbers above the product's material link base, the
// identifier fields left at "81" (materials/ProductMaterialTarget.cpp).
class ProductMaterialTarget final : public MaterialTarget {
public:
  explicit ProductMaterialTarget(CCatV5Product& product) : product_(product) {}

#define CATV5_MATERIAL_TARGET_MEMBER(Result, Name, Parameters, Qualifier) Result Name Parameters Qualifier override;
#include "materials/MaterialTargetMembers.def"
  bool SetsIdentifierFields() const override { return false; }
  bool LateOwnNameById() const override { return false; }

private:
  CCatV5Product& product_;
};

// --- the pieces every object writer is built of, in their order ---

// One object being built: its number n (list size + 1) and its entry.
struct MaterialObject {
  int number = 0;
  std::unique_ptr<SpecObjectEntry> entry;
  SpecObjectRecord& Header() { return *entry->Header; }
  SpecObjectData& Data() { return *entry->Data; }
};

// A new object: its number n = list size + 1, a new entry (property count 0x84, no
// properties), a default header with ObjectId = n, an empty data part.
MaterialObject BeginMaterialObject(MaterialTarget& target);

// The four identifier fields from fixed texts; nothing on a side that
// leaves them at "81".
struct MaterialIdentifiers {
  const char* classTag;
  const char* stamp1;
  const char* stamp2;
  const char* originTag;
};
void SetIdentifierFields(MaterialTarget& target, SpecObjectRecord& header, const MaterialIdentifiers& ids);

// A time-stamped object, on every side: classTag, stamp1 = stamp2 =
// EncodeIntHex(t) and the origin fields built for container 9 at time t with the
// side's origin word and id text. t is the current time, read once here.
void SetTimedIdentifierFields(MaterialTarget& target, SpecObjectRecord& header, const char* classTag);

// The object's name by its string id when the table holds it (NameId),
// else inline (TypeName) and then added.
void SetObjectName(MaterialTarget& target, SpecObjectRecord& header, const char* name);
// The name by its string id, looked up only (a miss is recorded, -1 written).
void SetObjectNameById(MaterialTarget& target, SpecObjectRecord& header, const char* name);

// The type: a registered type key gives linkByte2 0xFD and EncodeIntHex(its id);
// otherwise the new-type record + EncodeIntHex(the dictionary's link number),
// linkByte2 stays 0xE5 and the key is added. Then the object-name key (the type
// key when null) is added to the object-name table.
void SetObjectType(MaterialTarget& target, SpecObjectRecord& header, const char* typeKey, const MaterialType& type,
                   const char* objectNameKey = nullptr);
// A type key that is only looked up: 0xFD and EncodeIntHex(its id); no
// object-name registration (the writer adds its own key).
void SetObjectTypeById(MaterialTarget& target, SpecObjectRecord& header, const char* typeKey);

// The late fields (only for R >= 9; nothing below): lateFlag and lateKind, and the late
// type name
// - inline and then added when the string table lacks it, else by its id;
void SetLateTypeName(MaterialTarget& target, SpecObjectRecord& header, std::uint8_t lateFlag, std::uint8_t lateKind,
                     const char* name);
// - by its id, looked up only;
void SetLateTypeNameById(MaterialTarget& target, SpecObjectRecord& header, std::uint8_t lateFlag,
                         std::uint8_t lateKind, const char* name);
// - always inline, and added to the string table;
void SetInlineLateTypeName(MaterialTarget& target, SpecObjectRecord& header, std::uint8_t lateFlag,
                           std::uint8_t lateKind, const char* name);
// - the object's own name: by id on a side that looks it up only, else as
//   SetLateTypeName.
void SetOwnLateTypeName(MaterialTarget& target, SpecObjectRecord& header, std::uint8_t lateFlag,
                        std::uint8_t lateKind, const char* name);

// The object's header values.
struct MaterialHeaderValues {
  std::uint8_t recordKind = 0;
  std::uint8_t levelByte = 0;
  const char* versionHex = nullptr;  // null: none
  std::uint32_t versionNumber = 0;   // 0: none
};
void SetHeaderValues(SpecObjectRecord& header, const MaterialHeaderValues& values);

// An attribute whose name goes by its string id when the table holds it,
// else inline and then added; AddHeaderAttribute appends it to the header.
SpecAttributeRecord NamedAttribute(MaterialTarget& target, const char* name, std::string typeCode,
                                   std::string value);
void AddHeaderAttribute(MaterialTarget& target, SpecObjectRecord& header, const char* name, std::string typeCode,
                        std::string value);
// An attribute named by its string id, looked up only (data-part attributes).
SpecAttributeRecord IdAttribute(MaterialTarget& target, const char* name, std::string typeCode, std::string value);

// The class slot: R <= 7 the slot of the class key (registered with its base: 0 for
// features, 1 for parameters); R >= 8 the fixed slot (18 features, 22 parameters).
void SetClassSlot(MaterialTarget& target, SpecObjectData& data, int classKey, int base, std::uint32_t fixedSlot);
inline constexpr std::uint32_t kFeatureSlot = 18;
inline constexpr std::uint32_t kParameterSlot = 22;
inline constexpr int kFeatureSlotBase = 0;
inline constexpr int kParameterSlotBase = 1;
// R >= 8: EncodeIntHex(the type id of the key), with which dataHex begins; empty below.
std::string TypeIdPrefix(MaterialTarget& target, const char* typeKey);
// The common end of dataHex: "FEFE" for R 0..6, "FE" for R 7, none from R 8.
const char* DataTerminator(const ReleaseTraits& traits);
// Sets dataHex.
inline void SetDataHex(SpecObjectData& data, std::string text) { data.Path = std::move(text); }

// A list value of object numbers first .. first + count - 1: each EncodeIntHex,
// followed by "81" for R >= 7, then "FE".
std::string ObjectNumberList(MaterialTarget& target, int first, int count);

// A name inside a value: EncodeLengthHex(its string id) when the table holds it;
// otherwise inline (up to 48 bytes one byte length + 1, else "00" and the length
// as u32) with EncodeTextHex, and the name then added.
std::string NameReference(MaterialTarget& target, const char* name);
// The inline form alone, without registration.
std::string InlineNameHex(const char* name);

// Lookups that the writing order guarantees; a miss is recorded and gives -1.
int LookedUpStringId(MaterialTarget& target, const char* name);
int LookedUpTypeId(MaterialTarget& target, const char* key);
int LookedUpAttributeNameId(MaterialTarget& target, const char* name);

// The catalog properties (R 0..6 only): "CreationDate" "81", "Identifier" and "OwnerName" with
// "81" for R 0 and 3 and "8F" otherwise, each by its attribute-name id.
void AppendCatalogProperties(MaterialTarget& target, SpecObjectEntry& entry);

// Appends the entry to the material list; its number n, or 0 (nothing
// appended) for a target whose release index is outside 0..18.
int FinishMaterialObject(MaterialTarget& target, MaterialObject&& object);

}  // namespace catv5::materials

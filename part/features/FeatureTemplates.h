// Shared pieces of the set-up feature writers: the per-release switches, the
// late-type descriptors, and the helpers that fill the common header fields.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "part/SpecObjectRecords.h"

class CCatiaV5File;
class CCatV5Part;
class K7RMaterial;

namespace catv5::features {

// Data-part forms: release indexes 0-6, 7, and 8-18.
enum class DataEra : std::uint8_t { Compact = 0, FirstSectioned = 1, ByTypeId = 2 };

// What a release index switches in the set-up objects; one row per index.
struct ReleaseTraits {
  bool datedProperties;       // "CreationDate", "Identifier", "OwnerName" (0-6)
  const char* ownerStamp;     // value of "Identifier" and "OwnerName"
  bool sectioned;             // the sectioned stream form: lists carry class codes (7-18)
  DataEra dataEra;
  bool typeFields;            // TypeFlags, TypeClass and the late type name (9-18)
  bool newHybridCodes;        // hybrid-body class code "8026690000" (9-18)
  bool descriptorCodeSuffix;  // the type code follows the 50-byte descriptor (0-10)
  bool drawsCatalogLink;      // the catalog manager draws a link number of key 1 (11-18)
  bool longDescriptors;       // 63-byte descriptors (13-18)
  std::uint8_t analysisKinds; // bit k set: analysis material kind k is allowed
};

inline constexpr int kReleaseCount = 19;

// The row of a release index; null outside 0..18.
const ReleaseTraits* FindReleaseTraits(int releaseIndex);

// A late type: its name in the object-name table and its descriptors.
struct LateTypeTemplate {
  const char* typeName;
  const char* shortDescriptor;  // 50 bytes, release indexes 0-12
  const char* longDescriptor;   // 63 bytes, release indexes 13-18
  std::uint32_t code;           // its compact form follows the short descriptor up to index 10
  bool closesEmptyList;         // up to index 6 "FE" follows too (objects without header attributes)
};

// The full descriptor text for the release.
std::string LateTypeDescriptor(CCatiaV5File& document, const LateTypeTemplate& type, const ReleaseTraits& traits);

// Late types of the set-up objects.
extern const LateTypeTemplate kPartRootType;
extern const LateTypeTemplate kDefaultValuesBagType;
extern const LateTypeTemplate kPlaneType;
extern const LateTypeTemplate kAlgorithmConfigurationType;
extern const LateTypeTemplate kPartBodyType;
extern const LateTypeTemplate kHybridBodyType;
extern const LateTypeTemplate kPartPropertiesType;
extern const LateTypeTemplate kVolumeMeasureType;
extern const LateTypeTemplate kAreaMeasureType;
extern const LateTypeTemplate kMassMeasureType;

// Sets the late type of a header: the full descriptor and the type code when
// first is true, else a back reference (0xFD and the compact id of the type name),
// which needs the type name registered. Sets LateTypeId either way. False when a
// back reference finds no registered name.
bool SetLateType(CCatiaV5File& document, SpecObjectRecord& header, const LateTypeTemplate& type,
                 const ReleaseTraits& traits, bool first);

// The current time in seconds since 1970, kept 64-bit.
std::int64_t CurrentTime();

// The two time ids (the low 32 bits of the time, compact form) and the time-stamp
// link of kind 1 into the part container.
void StampHeader(CCatiaV5File& document, SpecObjectRecord& header, std::int64_t creationTime);

SpecAttributeRecord MakeAttribute(const char* name, std::string code, std::string value);
// A row of a fixed attribute table: the name, type code and value of a header attribute.
struct FixedAttribute {
  const char* name;
  const char* code;
  const char* value;
};
SpecAttributeRecord MakeAttribute(const FixedAttribute& row);
SpecPropertyRecord MakeProperty(const char* name, std::string value);

// "CreationDate" "81", then "Identifier" and "OwnerName" with the release's stamp
// (or the given one); only for the releases with dated properties.
void AppendDatedProperties(SpecObjectEntry& entry, const ReleaseTraits& traits, const char* ownerStamp = nullptr);

// A data part form: the class slot and the class text, which may start with the
// compact id of the object's type name.
struct DataForm {
  std::uint32_t slot;
  bool typeIdFirst;
  const char* path;
};
// One form per data era (release indexes 0-6, 7, 8-18).
using DataForms = DataForm[3];

void FillDataPart(CCatiaV5File& document, SpecObjectData& data, const DataForms& forms,
                  const ReleaseTraits& traits, const char* typeName);

// The part root (object 2, "Part1") while its header and data part exist; null otherwise.
SpecObjectEntry* FindPartRoot(CCatV5Part& part);

// Whether the release allows the material's analysis kind (no analysis part
// counts as the default isotropic kind 0).
bool IsMaterialAllowed(const K7RMaterial& material, const ReleaseTraits& traits);
// The writer's own copy of a body material: name with control characters blanked,
// the analysis part of its kind, rendering values outside their ranges replaced.
std::unique_ptr<K7RMaterial> MakeBodyMaterialCopy(const K7RMaterial& material);

// True when the text is an even number of hex digits (empty allowed).
bool IsHexText(const char* text);

}  // namespace catv5::features

// The positioned material that applies a material feature, its extension, and
// the rendering positioned material.
#include "core/output/HexText.h"
#include "materials/MaterialSkeleton.h"
#include "materials/ReleaseRows.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"

namespace catv5::materials {
namespace {

using Codes = ReleaseRows<const char*>;

constexpr const char* kPositionedType = "PositionedMaterial";
constexpr MaterialType kPositionedTypeRecord = {MaterialDictionary::Material, 0x06, "C2A6D63A"};
constexpr MaterialIdentifiers kPositionedIdentifiers = {"8033CCE739", "8008734749", "8008734749", "80663DD14B"};
constexpr std::uint8_t kPositionedLateKind = 4;
constexpr int kPositionedClassKey = 13;
constexpr ReleaseRow<std::uint8_t> kPositionedLevels[] = {{0, 20}, {18, 4}};

// The header attributes of the positioned material in their order, with their values.
enum PositionedAttribute : int {
  kSpecList,
  kNameList,
  kMaterialLink,
  kInheritance,
  kVersion,
  kAsLink,
  kFreeSpace01,
  kFreeSpace02,
  kMatrix,
  kPositionedAttributeCount
};
constexpr const char* kPositionedAttributeNames[kPositionedAttributeCount] = {
    "ApplicativeSpecList", "ApplicativeNameList", "MaterialLink", "Inheritance", "Version",
    "AsLink",              "FreeSpace01",         "FreeSpace02",  "Matrix"};

// The placement: a list of 12 reals, the identity directions (E7 1.0, E8 0.0)
// and a fixed origin 9.547694655894311, 9.21660714400895, 25.0.
constexpr const char* kMatrixValue =
    "8D81E7E8E8E8E7E8E8E8E7E62485166F6B182340E66232AF21E76E2240E60000000000003940FEFE";

// What differs between the sides: the attributes' type codes, and whether
// "ApplicativeNameList" holds its own string id from release index 7.
struct PositionedSide {
  Codes typeCodes[kPositionedAttributeCount];
  bool namesItselfSectioned;
};
constexpr ReleaseRow<const char*> kPartSpecList[] = {{6, "80F4380000E8F41A"}, {18, "8015690000E8E41A"}};
constexpr ReleaseRow<const char*> kPartNameList[] = {{18, "81E9F41204"}};
constexpr ReleaseRow<const char*> kPartMaterialLink[] = {{6, "80F6380000E8D418"}, {18, "80872B0100E8D418"}};
constexpr ReleaseRow<const char*> kPartInheritance[] = {{18, "C8E9D41C04"}};
constexpr ReleaseRow<const char*> kPartVersion[] = {
    {4, "80F7380000E8C41C"}, {5, "802DDB0000E8D41C"}, {18, "8058760000E8C41C"}};
constexpr ReleaseRow<const char*> kPartAsLink[] = {{6, "80F8380000E8C41C"}, {18, "80892B0100E8C41C"}};
constexpr ReleaseRow<const char*> kPartFreeSpace01[] = {{18, "CDE9D41C04"}};
constexpr ReleaseRow<const char*> kPartFreeSpace02[] = {{18, "CFE9D41C04"}};
constexpr ReleaseRow<const char*> kPartMatrix[] = {{6, "8004390000E8E407"}, {18, "80952B0100E8E407"}};
constexpr PositionedSide kPartPositionedSide = {
    {Codes(kPartSpecList), Codes(kPartNameList), Codes(kPartMaterialLink), Codes(kPartInheritance),
     Codes(kPartVersion), Codes(kPartAsLink), Codes(kPartFreeSpace01), Codes(kPartFreeSpace02), Codes(kPartMatrix)},
    false};

constexpr ReleaseRow<const char*> kProductSpecList[] = {{6, "80852B0100E8F41A"}, {18, "8085817C3DE8E41A"}};
constexpr ReleaseRow<const char*> kProductNameList[] = {{6, "81E9F41204"}, {18, "81E8F412"}};
constexpr ReleaseRow<const char*> kProductMaterialLink[] = {{18, "80872B0100E8D418"}};
constexpr ReleaseRow<const char*> kProductVersion[] = {
    {4, "8032DB0000E8C41C"}, {5, "8032DB0000E8D41C"}, {18, "8058760000E8C41C"}};
constexpr ReleaseRow<const char*> kProductAsLink[] = {{6, "80892B0100E8C41C"}, {18, "80892B0100E8D41C"}};
constexpr ReleaseRow<const char*> kProductMatrix[] = {{6, "80952B0100E8E407"}, {18, "80952B0100E8F407"}};
constexpr PositionedSide kProductPositionedSide = {
    {Codes(kProductSpecList), Codes(kProductNameList), Codes(kProductMaterialLink), Codes(kPartInheritance),
     Codes(kProductVersion), Codes(kProductAsLink), Codes(kPartFreeSpace01), Codes(kPartFreeSpace02),
     Codes(kProductMatrix)},
    true};

constexpr const char* kExtensionType = "PositionedMaterialExtension";
constexpr MaterialType kExtensionTypeRecord = {MaterialDictionary::MaterialExtension, 0x02, "00000000"};
constexpr MaterialIdentifiers kExtensionIdentifiers = {"8034CCE739", "8008734749", "8008734749", "80673DD14B"};
constexpr std::uint8_t kExtensionRecordKind = 7;
constexpr std::uint8_t kExtensionLevel = 5;
constexpr std::uint8_t kExtensionLateFlag = 6;
constexpr std::uint8_t kExtensionLateKind = 12;
constexpr const char* kExtensionLink = "PositionedMaterialLink";
constexpr int kExtensionClassKey = 14;

// What differs between the sides: the type code of "PositionedMaterialLink".
struct ExtensionSide {
  Codes linkCodes;
};
constexpr ReleaseRow<const char*> kPartExtensionLink[] = {{6, "800A390000E8C01A"}, {18, "809C2B0100E8C01A"}};
constexpr ExtensionSide kPartExtensionSide = {Codes(kPartExtensionLink)};
constexpr ReleaseRow<const char*> kProductExtensionLink[] = {{18, "809C2B0100E8C01A"}};
constexpr ExtensionSide kProductExtensionSide = {Codes(kProductExtensionLink)};

constexpr const char* kRenderingType = "RenderingPositionedMaterial";
constexpr MaterialType kRenderingTypeRecord = {MaterialDictionary::Material, 0x08, "4FD3C136"};
constexpr std::uint8_t kRenderingLevel = 4;
constexpr std::uint8_t kRenderingLateKind = 4;
constexpr std::uint32_t kRenderingSlot = 68;
struct FixedAttributeRow {
  const char* name;
  const char* typeCode;
  const char* value;
};
constexpr FixedAttributeRow kRenderingAttributes[] = {
    {"Matrix", "80A56D0000E8E40701", "FEFE"},
    {"Type", "809F6D0000E8D41C0184", "FE"},
    {"MaterialLink", "80A26D0000E8C41801", "FEFEFE"},
};

// The link to the material feature f of the material container: 81 E5, u32 51,
// 11 03, the container id, u32 7, 05, 00 09, f as u32, "CATIA" after its length
// byte, 0C, ten zero bytes, 04, four zero bytes, FE.
std::string MaterialLinkValue(MaterialTarget& target, std::uint32_t f) {
  std::string out = "81E5330000001103";
  out += target.MaterialContainerId();
  out += "07000000050009";
  AppendHexU32(f, out);
  out += "0543415449410C";
  out += "00000000000000000000";
  out += "0400000000FE";
  return out;
}

int WritePositionedMaterial(MaterialTarget& target, const PositionedSide& side, std::uint32_t materialFeatureNumber,
                            int inheritanceMode) {
  const ReleaseTraits* traits = target.Traits();
  if (traits == nullptr) return 0;
  const int r = target.ReleaseIndex();
  CCatiaV5File& document = target.Document();

  MaterialObject object = BeginMaterialObject(target);
  const int p = object.number;
  SpecObjectRecord& header = object.Header();
  SetIdentifierFields(target, header, kPositionedIdentifiers);
  SetObjectName(target, header, kPositionedType);
  SetObjectType(target, header, kPositionedType, kPositionedTypeRecord);
  SetOwnLateTypeName(target, header, 0, kPositionedLateKind, kPositionedType);
  SetHeaderValues(header, {0, ForRelease(ReleaseRows<std::uint8_t>(kPositionedLevels), r), nullptr, 0});

  const std::string values[kPositionedAttributeCount] = {
      "FEFE",
      "FEFE",
      MaterialLinkValue(target, materialFeatureNumber),
      document.EncodeIntHex(inheritanceMode) + "FE",
      "D164FE",
      "81FE",
      "FEFE",
      "FEFE",
      kMatrixValue,
  };
  for (int i = 0; i < kPositionedAttributeCount; ++i) {
    SpecAttributeRecord attribute =
        NamedAttribute(target, kPositionedAttributeNames[i], ForRelease(side.typeCodes[i], r), values[i]);
    // The name is registered by now (by the material feature, or just above).
    if (i == kNameList && side.namesItselfSectioned && traits->sectioned) {
      attribute.Value =
          "8281" + document.EncodeLengthHex(LookedUpStringId(target, kPositionedAttributeNames[i])) + "FE";
    }
    header.Attributes.push_back(std::move(attribute));
  }

  // The data part names the extension written next.
  SpecObjectData& data = object.Data();
  SetClassSlot(target, data, kPositionedClassKey, kFeatureSlotBase, kFeatureSlot);
  SetDataHex(data, TypeIdPrefix(target, kPositionedType) + document.EncodeIntHex(p + 1) + DataTerminator(*traits));

  AppendCatalogProperties(target, *object.entry);
  FinishMaterialObject(target, std::move(object));
  return 0;
}

int WritePositionedMaterialExtension(MaterialTarget& target, const ExtensionSide& side) {
  const ReleaseTraits* traits = target.Traits();
  if (traits == nullptr) return 0;
  const int r = target.ReleaseIndex();
  CCatiaV5File& document = target.Document();

  MaterialObject object = BeginMaterialObject(target);
  const int e = object.number;
  SpecObjectRecord& header = object.Header();
  SetIdentifierFields(target, header, kExtensionIdentifiers);
  SetObjectName(target, header, kExtensionType);
  SetObjectType(target, header, kExtensionType, kExtensionTypeRecord);
  SetOwnLateTypeName(target, header, kExtensionLateFlag, kExtensionLateKind, kExtensionType);
  SetHeaderValues(header, {kExtensionRecordKind, kExtensionLevel, nullptr, 1});
  AddHeaderAttribute(target, header, kExtensionLink, ForRelease(side.linkCodes, r), "FEFEFE");

  // The data part names the extension list written next; its attribute the
  // positioned material written before.
  SpecObjectData& data = object.Data();
  SetClassSlot(target, data, kExtensionClassKey, kFeatureSlotBase, kFeatureSlot);
  if (traits->dataEra == catv5::features::DataEra::ByTypeId) {
    SetDataHex(data, TypeIdPrefix(target, kExtensionType) + document.EncodeIntHex(e + 1));
  } else {
    SetDataHex(data, document.EncodeIntHex(e + 1) + "FE");
  }
  data.Attributes.push_back(IdAttribute(target, kExtensionLink, document.EncodeIntHex(e - 1) + "FE", std::string()));

  AppendCatalogProperties(target, *object.entry);
  FinishMaterialObject(target, std::move(object));
  return 0;
}

// What differs between the sides: whether the late fields are set.
struct RenderingPositionedSide {
  bool lateFields;
};
constexpr RenderingPositionedSide kPartRenderingSide = {true};
constexpr RenderingPositionedSide kProductRenderingSide = {false};

int WriteRenderingPositionedMaterial(MaterialTarget& target, const RenderingPositionedSide& side) {
  if (!target.Valid()) return 0;
  MaterialObject object = BeginMaterialObject(target);
  const int r = object.number;
  SpecObjectRecord& header = object.Header();
  SetObjectName(target, header, kRenderingType);
  SetObjectType(target, header, kRenderingType, kRenderingTypeRecord);
  if (side.lateFields) SetLateTypeNameById(target, header, 0, kRenderingLateKind, kRenderingType);
  SetHeaderValues(header, {0, kRenderingLevel, nullptr, 0});
  for (const FixedAttributeRow& row : kRenderingAttributes) {
    AddHeaderAttribute(target, header, row.name, row.typeCode, row.value);
  }

  object.Data().ClassSlot = kRenderingSlot;
  SetDataHex(object.Data(), target.Document().EncodeIntHex(r - 3) + "FE40FD83403AFD833AFE");

  AppendCatalogProperties(target, *object.entry);
  FinishMaterialObject(target, std::move(object));
  return 0;
}

}  // namespace
}  // namespace catv5::materials

int CCatV5Part::AddPositionedMaterial(std::uint32_t materialFeatureNumber, int inheritanceMode) {
  catv5::materials::PartMaterialTarget target(*this);
  return catv5::materials::WritePositionedMaterial(target, catv5::materials::kPartPositionedSide,
                                                   materialFeatureNumber, inheritanceMode);
}

int CCatV5Part::AddPositionedMaterialExtension() {
  catv5::materials::PartMaterialTarget target(*this);
  return catv5::materials::WritePositionedMaterialExtension(target, catv5::materials::kPartExtensionSide);
}

int CCatV5Part::AddRenderingPositionedMaterial() {
  catv5::materials::PartMaterialTarget target(*this);
  return catv5::materials::WriteRenderingPositionedMaterial(target, catv5::materials::kPartRenderingSide);
}

int CCatV5Product::AddPositionedMaterial(std::uint32_t materialFeatureNumber, int inheritanceMode) {
  catv5::materials::ProductMaterialTarget target(*this);
  return catv5::materials::WritePositionedMaterial(target, catv5::materials::kProductPositionedSide,
                                                   materialFeatureNumber, inheritanceMode);
}

int CCatV5Product::AddPositionedMaterialExtension() {
  catv5::materials::ProductMaterialTarget target(*this);
  return catv5::materials::WritePositionedMaterialExtension(target, catv5::materials::kProductExtensionSide);
}

int CCatV5Product::AddRenderingPositionedMaterial() {
  catv5::materials::ProductMaterialTarget target(*this);
  return catv5::materials::WriteRenderingPositionedMaterial(target, catv5::materials::kProductRenderingSide);
}

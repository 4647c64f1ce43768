// The drafting objects of a material: the drafting object ("DrwSpec", late type
// "DrwFeatureMaterial") after the rendering object, and its pattern ("Pattern")
// after the analysis object. The drafting object names its pattern by number
// (its own + 2), the pattern names the drafting object (its own - 2).
#include <cstdint>
#include <string>

#include "materials/MaterialSkeleton.h"
#include "materials/ReleaseRows.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"

namespace catv5::materials {
namespace {

using Codes = ReleaseRows<const char*>;

constexpr const char* kDraftingTypeName = "DrwSpec";
constexpr const char* kDraftingLateTypeName = "DrwFeatureMaterial";
constexpr const char* kPatternName = "Pattern";
constexpr MaterialType kDraftingType = {MaterialDictionary::Drafting, 120, "0B214137"};
constexpr MaterialType kPatternType = {MaterialDictionary::Drafting, 76, "D3A7EF35"};
constexpr std::uint8_t kDraftingLateKind = 8;
constexpr std::uint8_t kPatternLateKind = 12;
constexpr std::uint8_t kPatternLevel = 5;
constexpr std::uint32_t kVersionNumber = 1;
constexpr int kPatternClassKey = 9;

constexpr MaterialIdentifiers kDraftingIds = {"802BCCE739", "8008734749", "8008734749", "805D3DD14B"};
constexpr MaterialIdentifiers kPatternIds = {"8026CCE739", "8008734749", "8008734749", "805E3DD14B"};

constexpr ReleaseRow<std::uint8_t> kDraftingLevels[] = {{0, 5}, {18, 1}};
constexpr ReleaseRow<const char*> kCommentCodes[] = {{6, "81E8C01201"}, {8, "81E8C01236"}, {18, "81E8C01237"}};
constexpr ReleaseRow<std::uint32_t> kDraftingSlots[] = {{7, 52}, {18, kFeatureSlot}};
// The drafting object's data text ends in "FE" up to release index 7.
constexpr ReleaseRow<const char*> kDraftingDataEnds[] = {{7, "FE"}, {18, ""}};
// The pattern's type reference is followed by "FE" up to release index 6.
constexpr ReleaseRow<const char*> kPatternTypeEnds[] = {{6, "FE"}, {18, ""}};

// What differs between the sides: the type code of the "Pattern" attribute.
struct DraftingSide {
  Codes patternCodes;
};

constexpr ReleaseRow<const char*> kPartPatternCodes[] = {{6, "80E8380000E8C01A"}, {18, "80A0280300E8C01A"}};
constexpr DraftingSide kPartSide = {Codes(kPartPatternCodes)};
constexpr ReleaseRow<const char*> kProductPatternCodes[] = {{18, "80A0280300E8C01A"}};
constexpr DraftingSide kProductSide = {Codes(kProductPatternCodes)};

int WriteDraftingMaterial(MaterialTarget& target, const DraftingSide& side) {
  const ReleaseTraits* traits = target.Traits();
  if (traits == nullptr) return 0;
  const int r = target.ReleaseIndex();
  CCatiaV5File& document = target.Document();
  MaterialObject object = BeginMaterialObject(target);
  SpecObjectRecord& header = object.Header();

  SetIdentifierFields(target, header, kDraftingIds);
  SetLateTypeName(target, header, 0, kDraftingLateKind, kDraftingLateTypeName);
  SetObjectName(target, header, kDraftingTypeName);
  SetObjectType(target, header, kDraftingTypeName, kDraftingType);
  SetHeaderValues(header, {0, ForRelease(ReleaseRows<std::uint8_t>(kDraftingLevels), r), nullptr, kVersionNumber});
  AddHeaderAttribute(target, header, "Comment", ForRelease(Codes(kCommentCodes), r), "FE");
  AddHeaderAttribute(target, header, kPatternName, ForRelease(side.patternCodes, r), "FEFEFE");

  SpecObjectData& data = object.Data();
  // own - 2 is the material feature; own + 2 the pattern, after the analysis object.
  data.ClassSlot = ForRelease(ReleaseRows<std::uint32_t>(kDraftingSlots), r);
  SetDataHex(data, TypeIdPrefix(target, kDraftingTypeName) + document.EncodeIntHex(object.number - 2) +
                       ForRelease(Codes(kDraftingDataEnds), r));
  data.Attributes.push_back(IdAttribute(target, kPatternName, document.EncodeIntHex(object.number + 2), "FE"));

  AppendCatalogProperties(target, *object.entry);
  FinishMaterialObject(target, std::move(object));
  return 0;
}

int WriteDraftingPattern(MaterialTarget& target) {
  const ReleaseTraits* traits = target.Traits();
  if (traits == nullptr) return 0;
  const int r = target.ReleaseIndex();
  MaterialObject object = BeginMaterialObject(target);
  SpecObjectRecord& header = object.Header();

  SetIdentifierFields(target, header, kPatternIds);
  // The drafting object's "Pattern" attribute registered the name.
  SetObjectNameById(target, header, kPatternName);
  SetObjectType(target, header, kPatternName, kPatternType);
  header.TypeDescriptor += ForRelease(Codes(kPatternTypeEnds), r);
  SetOwnLateTypeName(target, header, 0, kPatternLateKind, kPatternName);
  SetHeaderValues(header, {0, kPatternLevel, nullptr, kVersionNumber});

  SpecObjectData& data = object.Data();
  // own - 2 is the drafting object: the analysis object lies between them.
  SetClassSlot(target, data, kPatternClassKey, kFeatureSlotBase, kFeatureSlot);
  SetDataHex(data, TypeIdPrefix(target, kPatternName) + target.Document().EncodeIntHex(object.number - 2) +
                       DataTerminator(*traits));

  AppendCatalogProperties(target, *object.entry);
  FinishMaterialObject(target, std::move(object));
  return 0;
}

}  // namespace
}  // namespace catv5::materials

int CCatV5Part::AddDraftingMaterial() {
  catv5::materials::PartMaterialTarget target(*this);
  return catv5::materials::WriteDraftingMaterial(target, catv5::materials::kPartSide);
}

int CCatV5Part::AddDraftingPattern() {
  catv5::materials::PartMaterialTarget target(*this);
  return catv5::materials::WriteDraftingPattern(target);
}

int CCatV5Product::AddDraftingMaterial() {
  catv5::materials::ProductMaterialTarget target(*this);
  return catv5::materials::WriteDraftingMaterial(target, catv5::materials::kProductSide);
}

int CCatV5Product::AddDraftingPattern() {
  catv5::materials::ProductMaterialTarget target(*this);
  return catv5::materials::WriteDraftingPattern(target);
}

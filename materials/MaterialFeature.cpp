// The two objects that frame a material's group: the material feature
// "NewMaterial" first, the extension list "CATSpecXMan" last.
#include "materials/MaterialSkeleton.h"
#include "materials/ReleaseRows.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"

namespace catv5::materials {
namespace {

using Codes = ReleaseRows<const char*>;

constexpr const char* kFeatureType = "NewMaterial";
constexpr const char* kFeatureLateType = "MaterialFeature";
constexpr MaterialType kFeatureTypeRecord = {MaterialDictionary::Material, 5, "C2A6D63A"};
constexpr std::uint8_t kFeatureLateKind = 12;
constexpr std::uint8_t kFeatureLevel = 5;
constexpr const char* kDefaultName = "New Material";
constexpr const char* kSpecListName = "ApplicativeSpecList";

// The version field: versionHex "80FFFFFFFF" up to R 3, versionNumber 1 from R 4.
struct VersionField {
  const char* versionHex;
  std::uint32_t versionNumber;
};
constexpr ReleaseRow<VersionField> kFeatureVersions[] = {{3, {"80FFFFFFFF", 0}}, {18, {nullptr, 1}}};

constexpr double kPixmapSize = 70.0;
constexpr int kPixmapPixels = 70;
constexpr const char* kApplicativeNames[3] = {"Rendering", "Drafting", "Analysis"};
// The three names inline, each after its length + 1.
constexpr const char* kApplicativeNamesInline = "0A52656E646572696E67094472616674696E6709416E616C79736973";

// Data part: slot 16 and "FE" up to R 7; from R 8 slot 2 and the type id.
constexpr std::uint32_t kFeatureSlotEarly = 16;
constexpr std::uint32_t kFeatureSlotByTypeId = 2;

// The header attributes of the feature in their order.
enum FeatureAttribute : int {
  kPixmapX,
  kPixmapW,
  kPixmapY,
  kPixmapH,
  kSpecList,
  kNameList,
  kLabel,
  kComment,
  kVersion,
  kFeatureAttributeCount
};
constexpr const char* kFeatureAttributeNames[kFeatureAttributeCount] = {
    "PixmapX", "PixmapW", "PixmapY", "PixmapH", kSpecListName, "ApplicativeNameList", "Label", "Comment", "Version"};

// What differs between the sides: the feature's class tag, the attributes' type
// codes and the "Version" value, and whether the label is listed again with
// every material from R 7.
struct FeatureSide {
  const char* classTag;
  Codes typeCodes[kFeatureAttributeCount];
  Codes versionValues;
  bool relistsLabel;
};
constexpr ReleaseRow<const char*> kPartPixmapX[] = {{18, "81E9D40704"}};
constexpr ReleaseRow<const char*> kPartPixmapW[] = {{6, "805E450000E8D41C"}, {18, "8018510000E8D41C"}};
constexpr ReleaseRow<const char*> kPartPixmapY[] = {{6, "81E8C407"}, {18, "8053D30000E8C407"}};
constexpr ReleaseRow<const char*> kPartPixmapH[] = {{6, "805F450000E8D41C"}, {18, "8019510000E8D41C"}};
constexpr ReleaseRow<const char*> kPartSpecList[] = {{6, "8031CCE739E8E41A"}, {18, "8056837C3DE8E41A"}};
constexpr ReleaseRow<const char*> kPartNameList[] = {{18, "81E8F412"}};
constexpr ReleaseRow<const char*> kPartLabel[] = {{18, "81E8D412"}};
constexpr ReleaseRow<const char*> kPartComment[] = {{18, "81E8D412"}};
constexpr ReleaseRow<const char*> kPartVersion[] = {{18, "8058760000E8C41C"}};
constexpr ReleaseRow<const char*> kPartVersionValues[] = {{18, "D164FEFE"}};
constexpr FeatureSide kPartFeatureSide = {
    "8032CCE739",
    {Codes(kPartPixmapX), Codes(kPartPixmapW), Codes(kPartPixmapY), Codes(kPartPixmapH), Codes(kPartSpecList),
     Codes(kPartNameList), Codes(kPartLabel), Codes(kPartComment), Codes(kPartVersion)},
    Codes(kPartVersionValues),
    true};

// The product keeps the later codes of "PixmapW" to "ApplicativeSpecList" on
// every release and has a "Version" of its own.
constexpr ReleaseRow<const char*> kProductPixmapW[] = {{18, "8018510000E8D41C"}};
constexpr ReleaseRow<const char*> kProductPixmapY[] = {{18, "8053D30000E8C407"}};
constexpr ReleaseRow<const char*> kProductPixmapH[] = {{18, "8019510000E8D41C"}};
constexpr ReleaseRow<const char*> kProductSpecList[] = {{18, "8056837C3DE8E41A"}};
constexpr ReleaseRow<const char*> kProductVersion[] = {
    {2, "802DDB0000E8D41C"}, {3, "80AE280300E8C41C"}, {4, "802DDB0000E8D41C"},
    {5, "8032DB0000E8D41C"}, {18, "8053760000E8C41C"}};
// The version numbers 100, 140, 150 and 180 in the two-byte compact form.
constexpr ReleaseRow<const char*> kProductVersionValues[] = {
    {2, "D164FEFE"}, {3, "D18CFEFE"}, {5, "D164FEFE"}, {9, "D196FEFE"}, {18, "D1B4FEFE"}};
constexpr FeatureSide kProductFeatureSide = {
    "80BF2A0000",
    {Codes(kPartPixmapX), Codes(kProductPixmapW), Codes(kProductPixmapY), Codes(kProductPixmapH),
     Codes(kProductSpecList), Codes(kPartNameList), Codes(kPartLabel), Codes(kPartComment), Codes(kProductVersion)},
    Codes(kProductVersionValues),
    false};

constexpr const char* kExtensionType = "CATSpecXMan";
constexpr MaterialType kExtensionTypeRecord = {MaterialDictionary::ObjectSpecs, 2, "00000000"};
constexpr MaterialIdentifiers kExtensionIdentifiers = {"8035CCE739", "8008734749", "8008734749", "80683DD14B"};
constexpr std::uint8_t kExtensionLateKind = 12;
constexpr std::uint8_t kExtensionLevel = 5;
constexpr const char* kExtensionAttribute = "ListOfExtensions";
constexpr int kExtensionClassKey = 15;
// The data attribute's value by stream form (R 0..6, R >= 7).
constexpr const char* kExtensionDataValues[2] = {"FE", "81FE"};

// What differs between the sides: the type code of "ListOfExtensions", and
// whether the late type name is set before the object's name (so that the
// first extension list writes the late name inline and its name by id).
struct ExtensionSide {
  Codes listCodes;
  bool lateTypeFirst;
};
constexpr ReleaseRow<const char*> kPartListCodes[] = {{6, "8008390000E8E01A"}, {18, "80C5280300E8E01A"}};
constexpr ExtensionSide kPartExtensionSide = {Codes(kPartListCodes), false};
constexpr ReleaseRow<const char*> kProductListCodes[] = {{18, "80C5280300E8E01A"}};
constexpr ExtensionSide kProductExtensionSide = {Codes(kProductListCodes), true};

int WriteMaterialFeature(MaterialTarget& target, const FeatureSide& side, const char* name) {
  const ReleaseTraits* traits = target.Traits();
  if (traits == nullptr) return 0;
  const int r = target.ReleaseIndex();
  const bool sectioned = traits->sectioned;
  CCatiaV5File& document = target.Document();

  MaterialObject object = BeginMaterialObject(target);
  const int n = object.number;
  SpecObjectRecord& header = object.Header();
  SetTimedIdentifierFields(target, header, side.classTag);
  SetLateTypeName(target, header, 0, kFeatureLateKind, kFeatureLateType);
  SetObjectName(target, header, kFeatureType);
  SetObjectType(target, header, kFeatureType, kFeatureTypeRecord);
  const VersionField version = ForRelease(ReleaseRows<VersionField>(kFeatureVersions), r);
  SetHeaderValues(header, {0, kFeatureLevel, version.versionHex, version.versionNumber});

  // Each attribute's name is registered as it is built; the registrations of
  // its value follow, except the ones made before it from R 7.
  auto attribute = [&](FeatureAttribute which) {
    return NamedAttribute(target, kFeatureAttributeNames[which], ForRelease(side.typeCodes[which], r), std::string());
  };
  auto add = [&header](SpecAttributeRecord built, std::string value) {
    built.Value = std::move(value);
    header.Attributes.push_back(std::move(built));
  };
  add(attribute(kPixmapX), document.EncodeRealHex(kPixmapSize) + "FE");
  add(attribute(kPixmapW), document.EncodeIntHex(kPixmapPixels) + "FE");
  add(attribute(kPixmapY), document.EncodeRealHex(kPixmapSize) + "FE");
  add(attribute(kPixmapH), document.EncodeIntHex(kPixmapPixels) + "FE");
  add(attribute(kSpecList), "FEFE");

  if (sectioned) {
    for (const char* applicative : kApplicativeNames) target.AddString(applicative);
  }
  SpecAttributeRecord names = attribute(kNameList);
  std::string namesValue = "8481";
  if (target.FindString(kApplicativeNames[0]) >= 0) {
    for (const char* applicative : kApplicativeNames) {
      namesValue += document.EncodeLengthHex(LookedUpStringId(target, applicative));
    }
  } else {
    namesValue += kApplicativeNamesInline;
    for (const char* applicative : kApplicativeNames) target.AddString(applicative);
  }
  add(std::move(names), namesValue + "FE");

  const char* label = name != nullptr ? name : kDefaultName;
  if (sectioned && (side.relistsLabel || target.FindString(label) < 0)) target.AddString(label);
  SpecAttributeRecord labelAttribute = attribute(kLabel);
  add(std::move(labelAttribute), NameReference(target, label) + "FE");

  add(attribute(kComment), "FEFE");
  add(attribute(kVersion), ForRelease(side.versionValues, r));

  // The data part lists the rendering, drafting and analysis objects written next.
  SpecObjectData& data = object.Data();
  if (traits->dataEra == catv5::features::DataEra::ByTypeId) {
    data.ClassSlot = kFeatureSlotByTypeId;
    SetDataHex(data, TypeIdPrefix(target, kFeatureType));
  } else {
    data.ClassSlot = kFeatureSlotEarly;
    SetDataHex(data, "FE");
  }
  data.Attributes.push_back(IdAttribute(target, kSpecListName, "8481", ObjectNumberList(target, n + 1, 3)));

  AppendCatalogProperties(target, *object.entry);
  return FinishMaterialObject(target, std::move(object));
}

int WriteMaterialExtensions(MaterialTarget& target, const ExtensionSide& side, std::uint32_t receivingObjectNumber) {
  const ReleaseTraits* traits = target.Traits();
  if (traits == nullptr) return 0;
  const int r = target.ReleaseIndex();
  CCatiaV5File& document = target.Document();

  MaterialObject object = BeginMaterialObject(target);
  const int previous = object.number - 1;
  SpecObjectRecord& header = object.Header();
  SetIdentifierFields(target, header, kExtensionIdentifiers);
  if (side.lateTypeFirst) SetLateTypeName(target, header, 0, kExtensionLateKind, kExtensionType);
  SetObjectName(target, header, kExtensionType);
  SetObjectType(target, header, kExtensionType, kExtensionTypeRecord);
  if (!side.lateTypeFirst) SetOwnLateTypeName(target, header, 0, kExtensionLateKind, kExtensionType);
  SetHeaderValues(header, {0, kExtensionLevel, nullptr, 1});
  AddHeaderAttribute(target, header, kExtensionAttribute, ForRelease(side.listCodes, r), "FEFEFE");

  // The data part names the receiving object of the document's container.
  SpecObjectData& data = object.Data();
  const std::string receiver =
      "F6" + target.DocumentIdText() + document.EncodeIntHex(static_cast<int>(receivingObjectNumber));
  SetClassSlot(target, data, kExtensionClassKey, kFeatureSlotBase, kFeatureSlot);
  if (traits->dataEra == catv5::features::DataEra::ByTypeId) {
    SetDataHex(data, TypeIdPrefix(target, kExtensionType) + receiver);
  } else {
    SetDataHex(data, receiver + "FE");
  }
  data.Attributes.push_back(IdAttribute(target, kExtensionAttribute, "8281" + document.EncodeIntHex(previous),
                                        kExtensionDataValues[traits->sectioned ? 1 : 0]));

  AppendCatalogProperties(target, *object.entry);
  FinishMaterialObject(target, std::move(object));
  return 0;
}

}  // namespace
}  // namespace catv5::materials

int CCatV5Part::AddMaterialFeature(const char* name) {
  catv5::materials::PartMaterialTarget target(*this);
  return catv5::materials::WriteMaterialFeature(target, catv5::materials::kPartFeatureSide, name);
}

int CCatV5Part::AddMaterialExtensions(std::uint32_t receivingObjectNumber) {
  catv5::materials::PartMaterialTarget target(*this);
  return catv5::materials::WriteMaterialExtensions(target, catv5::materials::kPartExtensionSide,
                                                   receivingObjectNumber);
}

int CCatV5Product::AddMaterialFeature(const char* name) {
  catv5::materials::ProductMaterialTarget target(*this);
  return catv5::materials::WriteMaterialFeature(target, catv5::materials::kProductFeatureSide, name);
}

int CCatV5Product::AddMaterialExtensions(std::uint32_t receivingObjectNumber) {
  catv5::materials::ProductMaterialTarget target(*this);
  return catv5::materials::WriteMaterialExtensions(target, catv5::materials::kProductExtensionSide,
                                                   receivingObjectNumber);
}

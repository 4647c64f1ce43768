// The catalog manager of a document's materials: its first material object,
// pointing at the material feature catalogs through the material links.
#include "materials/MaterialSkeleton.h"
#include "materials/ReleaseRows.h"
#include "part/CatV5Part.h"
#include "product/CatV5Product.h"

namespace catv5::materials {
namespace {

using Codes = ReleaseRows<const char*>;

constexpr const char* kCatalogType = "catalogManager";
constexpr const char* kCatalogLateType = "CATCatalogManager";
constexpr const char* kCatalogLinks = "catalogLinks";
constexpr const char* kCatalogClassTag = "80BF2A0000";
constexpr std::uint8_t kCatalogLevel = 20;
constexpr std::uint8_t kCatalogLinkByte = 0x81;
constexpr std::uint8_t kCatalogLateFlag = 1;
constexpr std::uint8_t kCatalogLateKind = 4;

// The texts of the material stream header of releases 5 and 6, registered
// before any name of the catalog.
struct StreamHeaderTexts {
  int releaseIndex;
  const char* infos;
  const char* build;
};
constexpr StreamHeaderTexts kStreamHeaderTexts[] = {
    {5, "NOTHING-CNEXTINFOS", "V5R15SP0HF0 built on 03-25-2005.22.00"},
    {6, "NOTHING-CNEXTINFOS", "V5R16SP0HF0 built on 09-23-2005.19.30"},
};

// "catalogLinks" value by stream form (R 0..6, R >= 7): the prefix and the
// text after each link number.
struct CatalogLinksForm {
  const char* prefix;
  const char* afterLink;
};
constexpr CatalogLinksForm kCatalogLinksForms[2] = {{"858182E8016F", "E8016F"}, {"858182E8016F81", "E8016F81"}};
constexpr MaterialLink kCatalogLinkOrder[3] = {MaterialLink::CatalogFirst, MaterialLink::CatalogSecond,
                                               MaterialLink::CatalogThird};

// The data part by data era (R 0..6, 7, 8 and above); where the data text is
// none the empty string is registered.
struct CatalogDataForm {
  std::uint32_t classSlot;
  const char* dataHex;
  bool registersEmptyString;
};
constexpr CatalogDataForm kCatalogDataForms[3] = {{222, "04FEFE", false}, {4, "", true}, {1, "", true}};

// What differs between the sides: the type code of "catalogLinks".
struct CatalogSide {
  Codes linksCodes;
};
constexpr ReleaseRow<const char*> kPartLinksCodes[] = {{6, "8005390000E8E018"}, {18, "80DF190000E8E018"}};
constexpr CatalogSide kPartSide = {Codes(kPartLinksCodes)};
constexpr ReleaseRow<const char*> kProductLinksCodes[] = {{18, "80DF190000E8E018"}};
constexpr CatalogSide kProductSide = {Codes(kProductLinksCodes)};

int WriteMaterialCatalog(MaterialTarget& target, const CatalogSide& side) {
  const ReleaseTraits* traits = target.Traits();
  if (traits == nullptr) return 0;
  const int r = target.ReleaseIndex();
  CCatiaV5File& document = target.Document();

  for (const StreamHeaderTexts& texts : kStreamHeaderTexts) {
    if (texts.releaseIndex != r) continue;
    target.AddString(texts.infos);
    target.AddString(texts.build);
  }

  MaterialObject object = BeginMaterialObject(target);
  SpecObjectRecord& header = object.Header();
  SetInlineLateTypeName(target, header, kCatalogLateFlag, kCatalogLateKind, kCatalogLateType);
  SetTimedIdentifierFields(target, header, kCatalogClassTag);
  // The catalog's name is always inline, and its type is not registered.
  header.TypeName = kCatalogType;
  SetHeaderValues(header, {0, kCatalogLevel, nullptr, 0});
  header.DescriptorMode = kCatalogLinkByte;
  header.TypeDescriptor.clear();
  target.AddString(kCatalogType);
  target.AddObjectName(kCatalogType);

  const CatalogLinksForm& form = kCatalogLinksForms[traits->sectioned ? 1 : 0];
  std::string links = form.prefix;
  for (MaterialLink link : kCatalogLinkOrder) links += document.EncodeIntHex(target.LinkNumber(link)) + form.afterLink;
  links += "FE";
  SpecAttributeRecord attribute;
  attribute.Name = kCatalogLinks;
  attribute.TypeCode = ForRelease(side.linksCodes, r);
  attribute.Value = std::move(links);
  header.Attributes.push_back(std::move(attribute));
  target.AddString(kCatalogLinks);

  const CatalogDataForm& data = kCatalogDataForms[static_cast<int>(traits->dataEra)];
  object.Data().ClassSlot = data.classSlot;
  SetDataHex(object.Data(), data.dataHex);
  if (data.registersEmptyString) target.AddString("");
  SpecAttributeRecord manager;
  manager.Name = kCatalogLateType;
  manager.TypeCode = "FEFEFE";
  object.Data().Attributes.push_back(std::move(manager));

  // Inline property names, registered so that every later object names them by id.
  catv5::features::AppendDatedProperties(*object.entry, *traits);
  for (const SpecPropertyRecord& property : object.entry->Properties) target.AddAttributeName(property.Name->c_str());

  FinishMaterialObject(target, std::move(object));
  return 0;
}

}  // namespace
}  // namespace catv5::materials

int CCatV5Part::AddMaterialCatalog() {
  catv5::materials::PartMaterialTarget target(*this);
  const int result = catv5::materials::WriteMaterialCatalog(target, catv5::materials::kPartSide);
  if (target.Valid()) m_materialCatalogWritten = 1;
  return result;
}

// The first material object of the product; it also marks the product as
// holding materials, which its layout and link numbering read.
int CCatV5Product::AddMaterialCatalog() {
  catv5::materials::ProductMaterialTarget target(*this);
  const int result = catv5::materials::WriteMaterialCatalog(target, catv5::materials::kProductSide);
  if (target.Valid()) {
    m_materialCatalogWritten = 1;
    m_hasMaterials = 1;
  }
  return result;
}

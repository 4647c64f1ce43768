#include "part/features/FeatureTemplates.h"

#include <cctype>
#include <cstring>

#include "core/document/CatiaV5File.h"
#include "core/platform/Clock.h"

namespace catv5::features {

namespace {

constexpr ReleaseTraits kReleaseTraits[kReleaseCount] = {
    // dated  stamp  sectioned  data era               typeFields newHybrid suffix  drawsLink longDesc kinds
    {true, "81", false, DataEra::Compact, false, false, true, false, false, 0x01},          // 0
    {true, "8F", false, DataEra::Compact, false, false, true, false, false, 0x03},          // 1
    {true, "8F", false, DataEra::Compact, false, false, true, false, false, 0x03},          // 2
    {true, "81", false, DataEra::Compact, false, false, true, false, false, 0x03},          // 3
    {true, "8F", false, DataEra::Compact, false, false, true, false, false, 0x3F},          // 4
    {true, "8F", false, DataEra::Compact, false, false, true, false, false, 0x3F},          // 5
    {true, "8F", false, DataEra::Compact, false, false, true, false, false, 0x3F},          // 6
    {false, nullptr, true, DataEra::FirstSectioned, false, false, true, false, false, 0x3F},  // 7
    {false, nullptr, true, DataEra::ByTypeId, false, false, true, false, false, 0x3F},      // 8
    {false, nullptr, true, DataEra::ByTypeId, true, true, true, false, false, 0x3F},        // 9
    {false, nullptr, true, DataEra::ByTypeId, true, true, true, false, false, 0x3F},        // 10
    {false, nullptr, true, DataEra::ByTypeId, true, true, false, true, false, 0x3F},        // 11
    {false, nullptr, true, DataEra::ByTypeId, true, true, false, true, false, 0x3F},        // 12
    {false, nullptr, true, DataEra::ByTypeId, true, true, false, true, true, 0x3F},         // 13
    {false, nullptr, true, DataEra::ByTypeId, true, true, false, true, true, 0x3F},         // 14
    {false, nullptr, true, DataEra::ByTypeId, true, true, false, true, true, 0x3F},         // 15
    {false, nullptr, true, DataEra::ByTypeId, true, true, false, true, true, 0x3F},         // 16
    {false, nullptr, true, DataEra::ByTypeId, true, true, false, true, true, 0x3F},         // 17
    {false, nullptr, true, DataEra::ByTypeId, true, true, false, true, true, 0x3F},         // 18
};

// The measures share one descriptor that differs in a single byte.
#define CATV5_MEASURE_SHORT(b) \
  "2E00000011038086F01C00006EF135DAEBC0000B71B707000000050009" b "000000000C000000000000000000000400000000"
#define CATV5_MEASURE_LONG(b)                                                                        \
  "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F7000000" b \
  "000C000000000000000000000400000000"

constexpr const char* kTimeStampContainerId = "F04075B50000052C";
constexpr std::uint32_t kTimeStampCode = 0x8E020000u;
constexpr int kTimeStampLinkKind = 1;

}  // namespace

const LateTypeTemplate kPartRootType = {
    "CATPart1",
    "2E000000110309DC64110000011E35DC47A1000000010700000005000904000000000C000000000000000000000400000000",
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A100000007000C0000000000000000000004F9D23248",
    5, false};
const LateTypeTemplate kDefaultValuesBagType = {
    "DefaultValuesBag",
    "2E000000110309DC64110000011E35DC47A1000000010700000005000944000000000C000000000000000000000400000000",
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A900000047000C0000000000000000000004A947DC35",
    5, true};
const LateTypeTemplate kPlaneType = {
    "xyzplane",
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000928000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D90001DF59000C0000000000000000000004D940FA36",
    7, false};
const LateTypeTemplate kAlgorithmConfigurationType = {
    "GSMInternal",
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000909000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D90001203D000C00000000000000000000044F640742",
    7, false};
const LateTypeTemplate kPartBodyType = {
    "MechanicalTool",
    "2E000000110309DC64110000011E35DC47A100000001070000000500093E000000000C000000000000000000000400000000",
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A900000041000C000000000000000000000440AA704E",
    5, false};
const LateTypeTemplate kHybridBodyType = {
    "HybridBody",
    "2E000000110309DC64110000011E35DC47A100000001070000000500096A000000000C00000000000000000000044895993D",
    "3B000000110309DC64110000011E35DC47A100000001140000001200021000000000000001BB3D999548000002C3000C000000000000000000000440AA704E",
    5, false};
const LateTypeTemplate kPartPropertiesType = {
    "MechanicalPartProperties",
    "2E000000110309DC64110000011E35DC47A1000000010700000005000945000000000C000000000000000000000400000000",
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A900000048000C0000000000000000000004A947DC35",
    5, false};
const LateTypeTemplate kVolumeMeasureType = {"Volume", CATV5_MEASURE_SHORT("4F"), CATV5_MEASURE_LONG("3B"), 9, true};
const LateTypeTemplate kAreaMeasureType = {"WetArea", CATV5_MEASURE_SHORT("59"), CATV5_MEASURE_LONG("3D"), 9, true};
const LateTypeTemplate kMassMeasureType = {"Mass", CATV5_MEASURE_SHORT("48"), CATV5_MEASURE_LONG("3A"), 9, true};

#undef CATV5_MEASURE_SHORT
#undef CATV5_MEASURE_LONG

const ReleaseTraits* FindReleaseTraits(int releaseIndex) {
  if (releaseIndex < 0 || releaseIndex >= kReleaseCount) return nullptr;
  return &kReleaseTraits[releaseIndex];
}

std::string LateTypeDescriptor(CCatiaV5File& document, const LateTypeTemplate& type, const ReleaseTraits& traits) {
  if (traits.longDescriptors) return type.longDescriptor;
  std::string text = type.shortDescriptor;
  if (traits.descriptorCodeSuffix) text += document.EncodeIntHex(static_cast<int>(type.code));
  if (type.closesEmptyList && !traits.sectioned) text += "FE";
  return text;
}

bool SetLateType(CCatiaV5File& document, SpecObjectRecord& header, const LateTypeTemplate& type,
                 const ReleaseTraits& traits, bool first) {
  const int id = document.FindPartSpecObjectName(type.typeName);
  if (first) {
    header.DescriptorMode = 0xE5;
    header.TypeDescriptor = LateTypeDescriptor(document, type, traits);
  } else {
    if (id < 0) return false;
    header.DescriptorMode = 0xFD;
    header.TypeDescriptor = document.EncodeIntHex(id);
  }
  // Types written without a number in the compact form keep code and id 0 there.
  const bool numbered = !type.closesEmptyList || traits.sectioned;
  header.TypeCatalogue = first && numbered ? type.code : 0;
  header.TypeNameId = numbered && id >= 0 ? static_cast<std::uint32_t>(id) : 0;
  return true;
}

std::int64_t CurrentTime() { return static_cast<std::int64_t>(catv5::platform::GetClock().Now()); }

void StampHeader(CCatiaV5File& document, SpecObjectRecord& header, std::int64_t creationTime) {
  // The id fields hold the time's low 32 bits; the link takes the whole value.
  const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(creationTime & 0xFFFFFFFF));
  header.Stamp1 = document.EncodeIntHex(low);
  header.Stamp2 = header.Stamp1;
  std::optional<std::string> linkText;
  document.BuildContainerLinkHex(header.LinkField, header.LinkByte, linkText, kTimeStampLinkKind,
                                 static_cast<std::uint64_t>(creationTime), kTimeStampCode, kTimeStampContainerId);
  header.LinkText = linkText.value_or(std::string());
}

SpecAttributeRecord MakeAttribute(const char* name, std::string code, std::string value) {
  SpecAttributeRecord attribute;
  attribute.Name = name;
  attribute.TypeCode = std::move(code);
  attribute.Value = std::move(value);
  return attribute;
}

SpecAttributeRecord MakeAttribute(const FixedAttribute& row) { return MakeAttribute(row.name, row.code, row.value); }

SpecPropertyRecord MakeProperty(const char* name, std::string value) {
  SpecPropertyRecord property;
  property.Name = name;
  property.Value = std::move(value);
  return property;
}

void AppendDatedProperties(SpecObjectEntry& entry, const ReleaseTraits& traits, const char* ownerStamp) {
  if (!traits.datedProperties) return;
  const char* stamp = ownerStamp != nullptr ? ownerStamp : traits.ownerStamp;
  entry.Properties.push_back(MakeProperty("CreationDate", "81"));
  entry.Properties.push_back(MakeProperty("Identifier", stamp));
  entry.Properties.push_back(MakeProperty("OwnerName", stamp));
}

void FillDataPart(CCatiaV5File& document, SpecObjectData& data, const DataForms& forms,
                  const ReleaseTraits& traits, const char* typeName) {
  const DataForm& form = forms[static_cast<int>(traits.dataEra)];
  data.ClassSlot = form.slot;
  data.Path.clear();
  if (form.typeIdFirst) data.Path = document.EncodeIntHex(document.FindPartSpecObjectName(typeName));
  data.Path += form.path;
}

bool IsHexText(const char* text) {
  if (text == nullptr) return false;
  const std::size_t length = std::strlen(text);
  if (length % 2 != 0) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (std::isxdigit(static_cast<unsigned char>(text[i])) == 0) return false;
  }
  return true;
}

}  // namespace catv5::features

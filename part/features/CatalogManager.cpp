// The catalog manager (object 1) and the default-values bag (object 10).
#include "part/CatV5Part.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

// Other objects refer to these two by their set-up positions.
constexpr std::size_t kCatalogManagerId = 1;
constexpr std::size_t kDefaultValuesBagId = 10;

// By data era: release indexes 0-6, 7, 8-18.
constexpr DataForms kCatalogManagerData = {{222, false, "04FEFE"}, {4, false, ""}, {1, false, ""}};
constexpr DataForms kDefaultValuesBagData = {{80, false, "FEFE"}, {80, false, "FE"}, {2, true, ""}};

constexpr const char* kCatalogLinks[2] = {
    "888182E8016F84E8016F87E8016F8BE8016F8CE8016F8EE8016F90E8016FFE",
    "888182E8016F8184E8016F8187E8016F818BE8016F818CE8016F818EE8016F8190E8016F81FE",
};

}  // namespace

int CCatV5Part::AddCatalogManager() {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  const std::size_t n = m_partSpecObjects.size() + 1;
  if (traits == nullptr || n != kCatalogManagerId) return -1;

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  if (traits->typeFields) {
    header.TypeFlagsA = 1;
    header.TypeFlagsB = 4;
    header.SecondTypeName = "CATCatalogManager";
  }
  header.TypeName = "catalogManager";
  header.ClassTag = "D848";
  StampHeader(*this, header, CurrentTime());
  header.HeaderFlags = 20;
  header.ObjectId = static_cast<std::uint32_t>(n);
  header.DescriptorMode = 0x81;
  AddPartSpecName("catalogManager");
  header.Attributes.push_back(MakeAttribute("catalogLinks", "80171A0000E8E018", kCatalogLinks[traits->sectioned]));
  // Later links of kind 1 start one further on.
  if (traits->drawsCatalogLink) NextLinkNumber(1);

  FillDataPart(*this, *entry->Data, kCatalogManagerData, *traits, nullptr);
  entry->Data->Attributes.push_back(MakeAttribute("CATCatalogManager", "FEFEFE", ""));

  AppendDatedProperties(*entry, *traits);
  m_partSpecObjects.push_back(std::move(entry));
  return 0;
}

int CCatV5Part::AddDefaultValuesBag() {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  const std::size_t n = m_partSpecObjects.size() + 1;
  if (traits == nullptr || n != kDefaultValuesBagId) return -1;

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.ClassTag = "802D2A0000";
  header.Stamp1 = "80FE724749";
  header.Stamp2 = "8015234749";
  header.LinkField = "802367598F";
  if (traits->typeFields) {
    header.TypeFlagsB = 12;
    header.SecondTypeName = kDefaultValuesBagType.typeName;
  }
  header.TypeName = "DefaultValuesBag";
  header.HeaderFlags = 21;
  header.ExtraHex = "80FFFFFFFF";
  header.ObjectId = static_cast<std::uint32_t>(n);
  AddPartSpecObjectName(kDefaultValuesBagType.typeName);
  SetLateType(*this, header, kDefaultValuesBagType, *traits, true);
  AddPartSpecName(kDefaultValuesBagType.typeName);

  FillDataPart(*this, *entry->Data, kDefaultValuesBagData, *traits, kDefaultValuesBagType.typeName);

  AppendDatedProperties(*entry, *traits);
  m_partSpecObjects.push_back(std::move(entry));
  return 0;
}

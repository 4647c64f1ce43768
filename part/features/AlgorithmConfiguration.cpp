// The algorithm configuration ("GSMInternal") that follows a generative-shape
// feature as the next object.
#include <cstring>

#include "part/CatV5Part.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

// Limits of the id texts and of the combined attribute codes, in hex digits.
constexpr std::size_t kMaxIdDigits = 10;
constexpr std::size_t kMaxCodeDigits = 34;
constexpr const char* kComponentSuffix = "E8E01A";
constexpr const char* kConfigurationSuffix = "E8E00A";

// The class text names the owner: by data era (release indexes 0-6, 7, 8-18).
struct OwnerDataForm {
  std::uint32_t slot;
  const char* prefix;
  const char* suffix;
};
constexpr OwnerDataForm kConfigurationData[3] = {{52, "", "FEFE"}, {52, "", "FE"}, {18, "84", ""}};

bool IsIdText(const char* text) { return IsHexText(text) && std::strlen(text) <= kMaxIdDigits; }
bool IsCodeText(const char* text, const char* suffix) {
  return IsHexText(text) && std::strlen(text) + std::strlen(suffix) <= kMaxCodeDigits;
}

}  // namespace

int CCatV5Part::AddAlgorithmConfiguration(std::uint32_t ownerObjectId, const char* idA, const char* idB,
                                          const char* idC, const char* idD, const char* componentLinkCode,
                                          const char* configurationLinkCode) {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  if (traits == nullptr || ownerObjectId < 1 || ownerObjectId > m_partSpecObjects.size()) return -1;
  if (!IsIdText(idA) || !IsIdText(idB) || !IsIdText(idC) || !IsIdText(idD)) return -1;
  if (!IsCodeText(componentLinkCode, kComponentSuffix) || !IsCodeText(configurationLinkCode, kConfigurationSuffix)) {
    return -1;
  }
  const std::size_t n = m_partSpecObjects.size() + 1;
  const int owner = static_cast<int>(ownerObjectId);

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.TypeName = "GSMInternal";
  header.ClassTag = idA;
  header.Stamp1 = idB;
  header.Stamp2 = idC;
  header.LinkField = idD;
  if (traits->typeFields) {
    header.TypeFlagsB = 8;
    header.SecondTypeName = kAlgorithmConfigurationType.typeName;
  }
  header.HeaderFlags = 1;
  header.InstanceNumber = 1;
  header.ObjectId = static_cast<std::uint32_t>(n);
  const bool first = FindPartSpecObjectName(kAlgorithmConfigurationType.typeName) < 0;
  if (first) AddPartSpecObjectName(kAlgorithmConfigurationType.typeName);
  SetLateType(*this, header, kAlgorithmConfigurationType, *traits, first);
  AddPartSpecName(kAlgorithmConfigurationType.typeName);

  header.Attributes.reserve(2);
  header.Attributes.push_back(
      MakeAttribute("Component", std::string(componentLinkCode) + kComponentSuffix, "FEFE"));
  header.Attributes.push_back(MakeAttribute("_AlgorithmConfiguration",
                                            std::string(configurationLinkCode) + kConfigurationSuffix, "FEFEFE"));

  const OwnerDataForm& form = kConfigurationData[static_cast<int>(traits->dataEra)];
  entry->Data->ClassSlot = form.slot;
  entry->Data->Path = std::string(form.prefix) + EncodeIntHex(owner) + form.suffix;

  if (traits->datedProperties) entry->Properties.reserve(3);
  AppendDatedProperties(*entry, *traits);
  m_partSpecObjects.push_back(std::move(entry));
  return 0;
}

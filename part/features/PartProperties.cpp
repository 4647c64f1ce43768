// The mechanical part properties (object 11) and its three measures: volume,
// wet area and mass (objects 12 to 14).
#include "part/CatV5Part.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

// The properties object names the measures and the main body by these positions.
constexpr std::size_t kPartPropertiesId = 11;

constexpr DataForms kPartPropertiesData = {{100, false, "8383"}, {100, false, "83FE"}, {18, true, "83"}};

// "ResultIN" header code: compact; sectioned with a part body; with a hybrid main
// body before and from release index 9.
constexpr const char* kResultInCompact = "E0F0E8D417";
constexpr const char* kResultInPartBody = "808C2A0000E8D417";
constexpr const char* kResultInHybrid[2] = {"80592C0000E8D417", "8026690000E8D417"};

// Data attribute values and codes: compact, sectioned.
constexpr const char* kPropertiesFeatureList[2] = {"8D8F8E", "8D818F818E81"};
constexpr const char* kResultInDataCode[2] = {"FD8A4D", "8A"};

// What differs between the three measures; AddMeasure supplies the rest. The objectId is compared
// with the next free position and does not choose it.
struct MeasureRow {
  std::size_t objectId;
  const LateTypeTemplate* type;
  const char* magnitude;
  const char* linkField;
  DataForms data;
};

constexpr MeasureRow kVolumeMeasure = {
    12, &kVolumeMeasureType, "VOLUME", "802567598F", {{116, false, "8C83FE"}, {116, false, "8C83"}, {18, false, "888C"}}};
constexpr MeasureRow kAreaMeasure = {
    13, &kAreaMeasureType, "AREA", "802767598F", {{132, false, "8C83FE"}, {132, false, "8C83"}, {18, false, "898C"}}};
constexpr MeasureRow kMassMeasure = {
    14, &kMassMeasureType, "MASS", "802867598F", {{148, false, "8C83FE"}, {148, false, "8C83"}, {18, false, "8A8C"}}};

// Succeeds only if the part holds exactly objectId - 1 objects, so volume needs 11. Otherwise it
// returns -1 before changing the part, and one measure left out makes the following ones refuse as
// well.
int AddMeasure(CCatV5Part& part, const MeasureRow& measure) {
  const ReleaseTraits* traits = FindReleaseTraits(part.m_releaseIndex);
  const std::size_t n = part.m_partSpecObjects.size() + 1;
  if (traits == nullptr || n != measure.objectId) return -1;
  const LateTypeTemplate& type = *measure.type;

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.Kind = 2;
  header.TypeName = type.typeName;
  header.LinkField = measure.linkField;
  header.HeaderFlags = 4;
  header.ObjectId = static_cast<std::uint32_t>(n);
  header.LiteralHex = "829681";
  header.LiteralText = measure.magnitude;
  header.LiteralReal = 0.0;
  header.HasLiteralReal = 1;
  // The second type name and its flag are filled only for releases that have these fields; the
  // name repeats the magnitude.
  if (traits->typeFields) {
    header.TypeFlagsB = 4;
    header.SecondTypeName = measure.magnitude;
  }
  part.AddPartSpecObjectName(type.typeName);
  // Passes true without a lookup, unlike the material literal: each measure has a type of its own
  // and the position check admits it once.
  SetLateType(part, header, type, *traits, true);
  part.AddPartSpecName(type.typeName);

  FillDataPart(part, *entry->Data, measure.data, *traits, type.typeName);
  AppendDatedProperties(*entry, *traits);
  part.m_partSpecObjects.push_back(std::move(entry));
  return 0;
}

}  // namespace

// Needs exactly ten objects in the part, the main body among them, because the counter read below
// selects the codes. It names the measures before they exist, so they must be added directly
// afterwards.
int CCatV5Part::AddMechanicalPartProperties() {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  const std::size_t n = m_partSpecObjects.size() + 1;
  if (traits == nullptr || n != kPartPropertiesId) return -1;
  const bool hybridMain = m_bodyCounters[1] != 0;

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.Kind = 0;
  header.TypeName = kPartPropertiesType.typeName;
  // The newer tag needs both a hybrid main body and a release with the new hybrid codes; either
  // one alone gives the common tag.
  header.ClassTag = hybridMain && traits->newHybridCodes ? "8052690000" : "802F2A0000";
  StampHeader(*this, header, CurrentTime());
  if (traits->typeFields) header.SecondTypeName = kPartPropertiesType.typeName;
  header.HeaderFlags = 16;
  header.ObjectId = static_cast<std::uint32_t>(n);
  AddPartSpecObjectName(kPartPropertiesType.typeName);
  SetLateType(*this, header, kPartPropertiesType, *traits, true);
  AddPartSpecName(kPartPropertiesType.typeName);

  // A compact release ignores the kind of main body. A sectioned one takes the part body code, or
  // one of the two hybrid codes by newHybridCodes. The choice rests on the same hybridMain as the
  // class tag above, so the two must change together.
  const char* resultIn = !traits->sectioned ? kResultInCompact
                         : hybridMain       ? kResultInHybrid[traits->newHybridCodes]
                                            : kResultInPartBody;
  header.Attributes.push_back(MakeAttribute("_FtrList", "E0EEE8E01A", "FEFE"));
  header.Attributes.push_back(MakeAttribute("WetArea", "E0EAE8C817", "FEFE"));
  header.Attributes.push_back(MakeAttribute("ResultIN", resultIn, "FEFE"));
  header.Attributes.push_back(MakeAttribute("Volume", "E0E9E8C817", "FEFE"));
  header.Attributes.push_back(MakeAttribute("Density", "81E9D41704", "FEFE"));
  // The last header attribute ends in "FEFEFE" where those before it end in "FEFE", as on the part
  // root and the planes. A new attribute therefore belongs before this one.
  header.Attributes.push_back(MakeAttribute("Mass", "E0EBE8C817", "FEFEFE"));

  SpecObjectData& data = *entry->Data;
  FillDataPart(*this, data, kPartPropertiesData, *traits, kPartPropertiesType.typeName);
  // The data attributes follow the order of the header attributes, but "Density" has no entry
  // here.
  data.Attributes.push_back(MakeAttribute("_FtrList", "8481", kPropertiesFeatureList[traits->sectioned]));
  data.Attributes.push_back(MakeAttribute("WetArea", "8E", ""));
  data.Attributes.push_back(MakeAttribute("ResultIN", kResultInDataCode[traits->sectioned], ""));
  data.Attributes.push_back(MakeAttribute("Volume", "8D", ""));
  // Carries the closing "FE" as the last data attribute, so it has to stay last.
  data.Attributes.push_back(MakeAttribute("Mass", "8FFE", ""));

  AppendDatedProperties(*entry, *traits);
  m_partSpecObjects.push_back(std::move(entry));
  return 0;
}

// These three work only in the order volume, area, mass, right after the properties object, since
// they must land on positions 12, 13 and 14. BuildPartSpec calls them that way and does not look
// at their results.
int CCatV5Part::AddVolumeMeasure() { return AddMeasure(*this, kVolumeMeasure); }
int CCatV5Part::AddAreaMeasure() { return AddMeasure(*this, kAreaMeasure); }
int CCatV5Part::AddMassMeasure() { return AddMeasure(*this, kMassMeasure); }

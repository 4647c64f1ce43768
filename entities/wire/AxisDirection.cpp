/*
 * Turns a reference direction into four linked feature entries and one bounded line edge.
 * CreateEntity checks the input, the part and the release before it changes anything, stores the
 * vector in m_data and lets Build fill m_parameters, append the feature and lay out the edge. The
 * links from the feature to its ratio parameters are worked out from the next free object ids, so
 * nothing else may append to m_partSpecObjects between the feature and its three parameters. After
 * ReleaseData the line can still be read from m_parameters.
 */
#include "entities/wire/AxisDirection.h"

#include <cmath>
#include <string>

#include "core/document/CatiaV5File.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;
using namespace catv5::wire;

namespace {

constexpr const char* kTypeName = "GSMDirection";
// BuildFeature takes the long form when the release traits ask for it; otherwise it takes this
// one, with the suffix added if the traits call for it.
constexpr const char* kShortDescriptor =
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000926000000000C000000000000000000000400000000";
constexpr const char* kLongDescriptor =
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D90001D2E1000C00000000000000000000044F640742";
constexpr const char* kDescriptorSuffix = "88";
constexpr std::uint32_t kCatalogue = 7;
constexpr std::uint8_t kHeaderFlags = 0x41;
constexpr std::uint8_t kTypeFlags = 8;
constexpr int kClassKey = 45;

constexpr const char* kRatioDescriptorShort =
    "2E00000011038086F01C00006EF135DAEBC0000B71B70700000005000903000000000C000000000000000000000400000000";
constexpr const char* kRatioDescriptorLong =
    "3B00000011038086F01C00006EF135DAEBC0000B71B7140000001200021011EAD4E400000F70452BC6F700000021000C000000000000000000000400000000";
constexpr const char* kRatioDescriptorSuffix = "8A";
constexpr std::uint32_t kRatioCatalogue = 9;
constexpr int kRatioClassKey = 46;
constexpr std::uint8_t kParameterKind = 2;
constexpr const char* kRatioX = "RatioX";

// In the ByTypeId era this fixed slot is stored and the type name id goes into the path, in place
// of a slot looked up in the part.
constexpr std::uint32_t kClassSlotFromR8 = 82;
constexpr const char* kPartName = "CATPart1";

// Copied to the header in this order. The ratio and Component names come back in BuildFeature,
// where the data half gets the actual links under the same names.
constexpr FixedAttribute kHeaderAttributes[] = {
    {"DirType", "80CD280000E9D41C04", "82FE"},
    {"ElementDir", "81E9D41704", "FEFE"},
    {"RatioX", "806E620000E8D417", "FEFE"},
    {"RatioY", "8074620000E8D417", "FEFE"},
    {"RatioZ", "8027620000E8D417", "FEFE"},
    {"VisuGraph", "80C6280000E8C01C", "8001001000FE"},
    {"Component", "80C1280000E8E01A", "FEFE"},
    {"Activity", "D76BE9D41704", "FEFE"},
    {"NewActivity", "D76DE9D40804", "FEFE"},
    {"FromExternalSpecification", "D4CAE9D41A04", "FEFEFE"},
};

// Literal form of a ratio parameter: "FE848882FE" below release index 7, else "848882FE".
constexpr int kRatioLiteralShortFrom = 7;

}  // namespace

CAxisDirection::CAxisDirection() : CLineCurve(kTypeAxisDirection), m_data(std::make_unique<AxisDirectionData>()) {}
CAxisDirection::~CAxisDirection() = default;

// The computed length is tested, so (1e200, 0, 0) is refused because its square overflows to
// infinity, and (1e-200, 0, 0) because its square underflows to zero. A NaN fails the first
// comparison.
bool CAxisDirection::IsUsableDirection(double x, double y, double z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  return length > 0.0 && std::isfinite(length);
}

int CAxisDirection::CreateEntity(int axisLineSpecId, double x, double y, double z) {
  if (m_createdFlag || m_data == nullptr) return kErrSecondCreation;
  if (!IsUsableDirection(x, y, z)) return kErrZeroDirection;
  if (Part() == nullptr || Part()->m_documentKind != kDocumentKindPart) return kErrWireNoPart;
  // BuildFeature and AddRatioParameter dereference the traits without a test of their own, so an
  // unknown release has to stop before them.
  if (FindReleaseTraits(Release()) == nullptr) return kErrWireNoPart;
  m_show = 0;
  m_data->direction = {x, y, z};
  m_data->axisLineSpecId = axisLineSpecId;
  const int id = Build();
  m_document->RegisterEntity(id, this);
  WriteGeometryRecord();
  WriteObjectRecord();
  m_createdFlag = 1;
  return id;
}

// For d = (0, 0, 2) the line's origin is (0, 0, 1), its unit direction (0, 0, 1) and its range -1
// to 1, so it runs from (0, 0, 0) to d itself.
int CAxisDirection::GetLineParameters(LineParameters& out) const {
  out = m_parameters;
  // Once the data is released, the values Build stored in m_parameters are the answer.
  if (m_data == nullptr) return 0;
  const auto& d = m_data->direction;
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  out.origin = {d[0] / 2, d[1] / 2, d[2] / 2};
  out.direction = {d[0] / length, d[1] / length, d[2] / length};
  out.scale = 1.0;
  out.startParameter = -length / 2;
  out.endParameter = length / 2;
  return 0;
}

int CAxisDirection::Build() {
  if (m_data == nullptr || Part() == nullptr || FindReleaseTraits(Release()) == nullptr) return m_geometryId;
  GetLineParameters(m_parameters);
  m_specObjectId = BuildFeature();
  const EdgeLayout layout = {12, kTypeLineCurve, kFormatCurve, kFormatTopology, CurveDomainForm::BothEnds};
  m_geometryId = LayOutSingleEdge(layout);
  InitSingleEdgeRecord();
  return m_geometryId;
}

// Appends the direction object and then its parameters. Object ids are positions in
// m_partSpecObjects counted from 1: with 19 entries present the direction gets id 20 and the
// ratios 21, 22 and 23.
int CAxisDirection::BuildFeature() {
  CCatV5Part& part = *Part();
  const int r = Release();
  const ReleaseTraits& traits = *FindReleaseTraits(r);
  const int instance = ++part.m_wireCounters[CCatV5Part::kDirectionCounter];
  const auto objectId = static_cast<std::uint32_t>(part.m_partSpecObjects.size() + 1);
  auto entry = std::make_unique<SpecObjectEntry>();

  SpecHeaderFill fill;
  fill.objectId = objectId;
  fill.stamped = false;
  fill.typeName = kTypeName;
  if (traits.longDescriptors) fill.typeDescriptor = kLongDescriptor;
  else fill.typeDescriptor = std::string(kShortDescriptor) + (traits.descriptorCodeSuffix ? kDescriptorSuffix : "");
  fill.typeCatalogue = kCatalogue;
  fill.headerFlags = kHeaderFlags;
  fill.instanceNumber = static_cast<std::uint32_t>(instance);
  fill.typeFlagsB = kTypeFlags;
  fill.releaseIndex = r;
  SpecObjectRecord& header = *entry->Header;
  FillSpecObjectHeader(part, header, fill);
  for (const FixedAttribute& attribute : kHeaderAttributes) {
    header.Attributes.push_back(MakeAttribute(attribute));
  }

  SpecObjectData& data = *entry->Data;
  if (traits.dataEra != DataEra::ByTypeId) {
    part.AddClassSlot(kClassKey);
    data.ClassSlot = static_cast<std::uint32_t>(part.GetClassSlot(kClassKey));
  } else {
    data.ClassSlot = kClassSlotFromR8;
    data.Path = part.EncodeIntHex(static_cast<int>(header.TypeNameId));
  }
  // The parent named in the path is the axis line's feature, so that feature must have its id
  // before this one is built.
  data.Path += part.EncodeIntHex(m_data->axisLineSpecId);
  data.Path += part.EncodeLengthHex(part.FindPartSpecName(kPartName));
  const char* ratios[] = {"RatioX", "RatioY", "RatioZ"};
  std::string component;
  for (int i = 0; i < 3; ++i) {
    // These objects do not exist yet: the links count on x, y and z being appended next, in that
    // order. For id 20 outside the Compact era, Component holds the links to 21, 22 and 23, each
    // followed by 81, and then FE.
    const std::string link = part.EncodeIntHex(static_cast<int>(objectId) + 1 + i);
    data.Attributes.push_back(MakeAttribute(ratios[i], link, ""));
    component += link;
    if (traits.dataEra != DataEra::Compact) component += "81";
  }
  data.Attributes.push_back(MakeAttribute("Component", "8481", component + "FE"));

  if (traits.datedProperties) {
    entry->PropertyCount = 0x84;
    AppendDatedProperties(*entry, traits);
  }
  // The entry has to be in the list before the ratios are added, because they take their ids from
  // the list's size.
  part.m_partSpecObjects.push_back(std::move(entry));
  // AddRatioParameter writes this id as the parent in its path, so it cannot wait for the
  // assignment in Build.
  m_specObjectId = static_cast<int>(objectId);
  AddRatioParameter('x');
  AddRatioParameter('y');
  AddRatioParameter('z');
  return static_cast<int>(objectId);
}

// The letter must be 'x', 'y' or 'z', as it indexes the direction array: 'y' gives index 1, the
// name RatioY and the second component.
void CAxisDirection::AddRatioParameter(char component) {
  CCatV5Part& part = *Part();
  const int r = Release();
  const ReleaseTraits& traits = *FindReleaseTraits(r);
  const int index = component - 'x';
  const std::string name = std::string("Ratio") + static_cast<char>('X' + index);
  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.Kind = kParameterKind;
  header.ObjectId = static_cast<std::uint32_t>(part.m_partSpecObjects.size() + 1);
  header.TypeName = name;
  header.LiteralReal = m_data->direction[static_cast<std::size_t>(index)];
  header.HasLiteralReal = 1;
  header.LiteralHex = r < kRatioLiteralShortFrom ? "FE848882FE" : "848882FE";
  if (traits.typeFields) header.SecondTypeName = "Real";

  part.AddClassSlot(kRatioClassKey);
  // A parameter that finds RatioX unregistered writes the full descriptor and registers the name.
  // Later ones, RatioY and RatioZ of the same direction included, store a reference to that id
  // instead.
  int ratioId = part.FindPartSpecObjectName(kRatioX);
  if (ratioId != -1) {
    header.DescriptorMode = 0xFD;
    header.TypeDescriptor = part.EncodeIntHex(ratioId);
  } else {
    header.TypeDescriptor = traits.longDescriptors
                                ? std::string(kRatioDescriptorLong)
                                : std::string(kRatioDescriptorShort) +
                                      (traits.descriptorCodeSuffix ? kRatioDescriptorSuffix : "");
    header.TypeCatalogue = kRatioCatalogue;
    part.AddPartSpecObjectName(kRatioX);
    ratioId = part.FindPartSpecObjectName(kRatioX);
  }
  header.TypeNameId = ratioId < 0 ? 0u : static_cast<std::uint32_t>(ratioId);
  part.AddPartSpecName(name.c_str());

  SpecObjectData& data = *entry->Data;
  // There is no default case: a further DataEra value would leave slot and path as constructed
  // until it gets a case of its own.
  switch (traits.dataEra) {
    case DataEra::Compact:
      data.ClassSlot = static_cast<std::uint32_t>(part.GetClassSlot(kRatioClassKey));
      data.Path = part.EncodeIntHex(m_specObjectId) + "83FE";
      break;
    case DataEra::FirstSectioned:
      data.ClassSlot = static_cast<std::uint32_t>(part.GetClassSlot(kRatioClassKey));
      data.Path = part.EncodeIntHex(m_specObjectId) + "83";
      break;
    case DataEra::ByTypeId:
      data.ClassSlot = kClassSlotFromR8;
      data.Path = part.EncodeIntHex(static_cast<int>(header.TypeNameId)) + part.EncodeIntHex(m_specObjectId) + "83";
      break;
  }
  if (traits.datedProperties) {
    entry->PropertyCount = 0x84;
    AppendDatedProperties(*entry, traits);
  }
  part.m_partSpecObjects.push_back(std::move(entry));
}

// From here on CreateEntity refuses with kErrSecondCreation, and Build returns the id it already
// has.
void CAxisDirection::ReleaseData() { m_data.reset(); }

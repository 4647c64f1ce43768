/*
 * Carries a wireframe entity from its stored data to written records: it settles the body, has the
 * derived class build the feature, then writes the geometry and object records. CreateAndWrite
 * runs these steps in a fixed order. The spec-object emitter, the body list and the object record
 * all depend on members set earlier in that order, chiefly m_bodyId, m_specObjectId and
 * m_geometryId. The part's object table, name list and wire counters are shared by its entities,
 * so each emitted feature changes what the next one gets. What differs between releases is looked
 * up in one table by release index instead of being tested in the code.
 */
#include "entities/wire/WireEntity.h"

#include <span>
#include <string_view>
#include <utility>

#include "catv5/K7RDataClasses.h"
#include "core/document/CatiaV5File.h"
#include "core/session/SessionState.h"
#include "part/SpecObjectRecords.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

// Which type descriptor a new type takes: the short one with "88" after it, the
// short one alone, or the long one.
enum class DescriptorForm : std::uint8_t { ShortWithSuffix, Short, Long };

// What a release index switches in a generative-shape feature.
struct WireReleaseRow {
  DescriptorForm descriptor;
  bool classSlotFromTable;  // the part's class-slot table; else kClassSlotFromR8
  bool pathWithTypeId;      // the data path begins with the type-name id
  const char* visuGlobal;   // "VPGlobal" value
};

constexpr const char* kVisuGlobalR0 = "8EE9842200";
constexpr const char* kVisuGlobal = "8EEA84C4FF00";
// Indexed directly by the release index, so row order matters. The array would still compile with
// too few rows: the remainder would be zero-filled, with a null visuGlobal. Class slot and path
// switch together at index 8, while the descriptor switches separately at 11 and 13.
constexpr WireReleaseRow kWireReleaseRows[kReleaseCount] = {
    {DescriptorForm::ShortWithSuffix, true, false, kVisuGlobalR0},  // 0
    {DescriptorForm::ShortWithSuffix, true, false, kVisuGlobal},    // 1
    {DescriptorForm::ShortWithSuffix, true, false, kVisuGlobal},    // 2
    {DescriptorForm::ShortWithSuffix, true, false, kVisuGlobal},    // 3
    {DescriptorForm::ShortWithSuffix, true, false, kVisuGlobal},    // 4
    {DescriptorForm::ShortWithSuffix, true, false, kVisuGlobal},    // 5
    {DescriptorForm::ShortWithSuffix, true, false, kVisuGlobal},    // 6
    {DescriptorForm::ShortWithSuffix, true, false, kVisuGlobal},    // 7
    {DescriptorForm::ShortWithSuffix, false, true, kVisuGlobal},    // 8
    {DescriptorForm::ShortWithSuffix, false, true, kVisuGlobal},    // 9
    {DescriptorForm::ShortWithSuffix, false, true, kVisuGlobal},    // 10
    {DescriptorForm::Short, false, true, kVisuGlobal},              // 11
    {DescriptorForm::Short, false, true, kVisuGlobal},              // 12
    {DescriptorForm::Long, false, true, kVisuGlobal},               // 13
    {DescriptorForm::Long, false, true, kVisuGlobal},               // 14
    {DescriptorForm::Long, false, true, kVisuGlobal},               // 15
    {DescriptorForm::Long, false, true, kVisuGlobal},               // 16
    {DescriptorForm::Long, false, true, kVisuGlobal},               // 17
    {DescriptorForm::Long, false, true, kVisuGlobal},               // 18
};

constexpr const char* kDescriptorSuffix = "88";
constexpr std::uint32_t kClassSlotFromR8 = 82;
constexpr const char* kGenerativeShapeClassTag = "808B2A0000";
constexpr std::uint32_t kGenerativeShapeCatalogue = 7;
constexpr std::uint8_t kGenerativeShapeTypeFlags = 8;
constexpr const char* kPartName = "CATPart1";

// Header attributes of the "Type"/"TypeObject" form; "MMAlias" carries the feature name.
constexpr FixedAttribute kHeaderAttributes[] = {
    {"Type", "801C180000E8D41C", "9FFE"},
    {"TypeObject", "808A2A0000E8D41A", "FEFE"},
    {"VisuGraph", "8020180000E8C01C", "8001000020FE"},
    {"Activity", "D76BE9D41704", "FEFE"},
    {"NewActivity", "D76DE9D40804", "FEFE"},
    {"MMAlias", "8025180000E8C012", "FE"},
    {"FromExternalSpecification", "D4CAE9D41A04", "FEFEFE"},
};
// Compared by text with the entries of both header tables. An entry spelled differently would keep
// its empty text, and the feature would carry no name in its header.
constexpr const char* kAliasAttribute = "MMAlias";
// Header attributes of the "GSMMonoDim" features (B-spline, ellipse and composite curves).
constexpr FixedAttribute kMonoDimHeaderAttributes[] = {
    {"VisuGraph", "8020180000E8C01C", "8001000020FE"},
    {"Activity", "D76BE9D41704", "FEFE"},
    {"NewActivity", "D76DE9D40804", "FEFE"},
    {"_AlgorithmConfiguration", "8023180000E8E00A", "FEFE"},
    {"MMAlias", "8025180000E8C012", "FE"},
    {"FromExternalSpecification", "D4CAE9D41A04", "FEFEFE"},
};
// Below this release index the "GSMMonoDim" data path ends in "FE".
constexpr int kMonoDimPathSuffixBelow = 7;

// The configuration object's class tags and link codes.
constexpr const char* kConfigurationTags[6] = {"808A2A0000", "80E96A4749", "80E96A4749",
                                               "802FD479A6", "8019180000", "801B180000"};

}  // namespace

CWireEntity::CWireEntity(int typeCode) : CGeometryEntity(typeCode) {}
CWireEntity::~CWireEntity() = default;

// Has to come before CreateAndWrite: m_bound makes TakeCurrentBody return early, so the id given
// here is the one the feature's path and body list use. The id is not range-checked here.
void CWireEntity::BindToBody(CCatiaV5File* document, int bodyId, bool keepWorkPartFlag) {
  BindDocument(document);
  m_bodyId = bodyId;
  m_bound = true;
  if (!keepWorkPartFlag) m_workPartFlag = 0;
}

char* CWireEntity::GetGeometryIdText() { return NewHexIdText(m_geometryId); }
char* CWireEntity::GetSpecIdText() { return NewHexIdText(m_specObjectId); }

// The block stays owned by the entity. A later SetReferenceGeometry on the same index frees it, so
// the pointer should not be kept across that call. Null means either an index outside 0 to 2 or a
// block never set.
const std::array<double, 6>* CWireEntity::ReferenceGeometry(int i) const {
  if (i < 0 || i >= static_cast<int>(m_referenceGeometry.size())) return nullptr;
  return m_referenceGeometry[static_cast<std::size_t>(i)].get();
}

// Stores a copy of the values and replaces any earlier block; an index outside 0 to 2 is ignored
// silently.
void CWireEntity::SetReferenceGeometry(int i, const std::array<double, 6>& values) {
  if (i < 0 || i >= static_cast<int>(m_referenceGeometry.size())) return;
  m_referenceGeometry[static_cast<std::size_t>(i)] = std::make_unique<std::array<double, 6>>(values);
}

void CWireEntity::TakeCurrentBody() {
  // Handle style, or an entity bound to a handle's body: the body is given.
  if (SessionState().m_handleStyle || m_bound) return;
  if (m_document->GetCurrentBody() == 2) {
    K7RBodyProp properties;
    properties.bodyType = 0;
    const int body = m_document->CreateCurrentBody(&properties, 0);
    // A result of 0 or less leaves the current body as it was, and the entity then joins that one.
    if (body > 0) m_document->SetCurrentBody(body);
  }
  // Read only after the possible switch above, so that a newly created body is the one picked up.
  m_bodyId = m_document->m_currentBodyId;
}

int CWireEntity::CreateAndWrite() {
  if (Part() == nullptr || Part()->m_documentKind != kDocumentKindPart) return kErrWireNoPart;
  // EmitGenerativeShapeFeature dereferences this same lookup without testing it and indexes the
  // release table with the same value, so a release without traits has to be turned away here,
  // before anything is built.
  if (FindReleaseTraits(Release()) == nullptr) return kErrWireNoPart;
  // Comes before Build because the feature's data path and its body list are derived from
  // m_bodyId.
  TakeCurrentBody();
  const int id = Build();
  m_document->RegisterEntity(id, this);
  WriteGeometryRecord();
  WriteObjectRecord();
  m_createdFlag = 1;
  return id;
}

// Changes the part as well as returning text: it enters the name and may advance a use count, so
// call it once per feature. An absent or empty user name falls back to the base name.
std::string CWireEntity::FeatureName(const WireFeatureClass& type, int instance,
                                     const std::optional<std::string>& userName) {
  std::string name;
  if (userName && !userName->empty()) {
    const int id = Part()->FindFeatureName(userName->c_str());
    if (id == -1) {
      name = *userName;
    } else {
      int uses = Part()->GetNameUseCount(id);
      // No count yet means the name has been used once, so numbering starts at 2. With the user
      // name "Rib" given three times, the results are "Rib", "Rib_2" (count stored as 3) and
      // "Rib_3" (count stored as 4).
      if (uses == -1) uses = 2;
      name = *userName + "_" + std::to_string(uses);
      Part()->SetNameUseCount(id, uses + 1);
    }
  } else {
    name = type.baseName + std::to_string(instance);
  }
  Part()->AddFeatureName(name.c_str());
  return name;
}

int CWireEntity::EmitGenerativeShapeFeature(const WireFeatureClass& type,
                                            const std::optional<std::string>& userName, WireFeatureForm form) {
  const bool monoDim = form == WireFeatureForm::MonoDim;
  CCatV5Part& part = *Part();
  const int r = Release();
  const ReleaseTraits& traits = *FindReleaseTraits(r);
  const WireReleaseRow& row = kWireReleaseRows[r];

  // Advances even when the user supplies a name, so default names can skip numbers: "Point.1", a
  // user-named point, then "Point.3".
  const int instance = ++part.m_wireCounters[type.counter];
  // Ids are 1-based positions in the part's object table. With 40 objects present this feature is
  // 41, which holds only if nothing else is appended before the entry is pushed below.
  const auto objectId = static_cast<std::uint32_t>(part.m_partSpecObjects.size() + 1);
  auto entry = std::make_unique<SpecObjectEntry>();

  SpecHeaderFill fill;
  fill.objectId = objectId;
  fill.creationTime = static_cast<std::uint32_t>(CurrentTime());
  fill.classTag = kGenerativeShapeClassTag;
  fill.typeName = type.typeName;
  switch (row.descriptor) {
    case DescriptorForm::ShortWithSuffix:
      fill.typeDescriptor = std::string(type.shortDescriptor) + kDescriptorSuffix;
      break;
    case DescriptorForm::Short: fill.typeDescriptor = type.shortDescriptor; break;
    case DescriptorForm::Long: fill.typeDescriptor = type.longDescriptor; break;
  }
  fill.typeCatalogue = kGenerativeShapeCatalogue;
  fill.headerFlags = type.headerFlags;
  fill.instanceNumber = static_cast<std::uint32_t>(instance);
  fill.typeFlagsB = kGenerativeShapeTypeFlags;
  fill.releaseIndex = r;
  // This reference and the one to the data point into objects held by the entry. Once the entry
  // has been moved into the part's table, it must no longer be used here.
  SpecObjectRecord& header = *entry->Header;
  FillSpecObjectHeader(part, header, fill);

  const std::string alias = FeatureName(type, instance, userName);
  const std::span<const FixedAttribute> headerAttributes = monoDim
                                                               ? std::span<const FixedAttribute>(kMonoDimHeaderAttributes)
                                                               : std::span<const FixedAttribute>(kHeaderAttributes);
  // Every feature keeps its lists until the part is written: room for exactly
  // what they hold (dated properties, "FromArtToShape", "VPGlobal").
  header.Attributes.reserve(headerAttributes.size());
  // With dated properties, two of the five places are for "FromArtToShape" and "VPGlobal", leaving
  // three for the dated ones.
  entry->Properties.reserve(traits.datedProperties ? 5 : monoDim ? 2 : 1);
  for (const FixedAttribute& attribute : headerAttributes) {
    header.Attributes.push_back(MakeAttribute(attribute));
    if (std::string_view(attribute.name) == kAliasAttribute) header.Attributes.back().Text = alias;
  }

  SpecObjectData& data = *entry->Data;
  if (row.classSlotFromTable) {
    // The key is entered before its slot is looked up.
    part.AddClassSlot(type.classKey);
    data.ClassSlot = static_cast<std::uint32_t>(part.GetClassSlot(type.classKey));
  } else {
    data.ClassSlot = kClassSlotFromR8;
  }
  // The type-name id is read back from the header, so the header has to be filled before this
  // point. The path is then built in order: type id where the release has one, body object id,
  // part name.
  if (row.pathWithTypeId) data.Path = part.EncodeIntHex(static_cast<int>(header.TypeNameId));
  data.Path += part.EncodeIntHex(part.GetBodyObjectId(m_bodyId));
  data.Path += part.EncodeLengthHex(part.FindPartSpecName(kPartName));
  if (monoDim) {
    if (r < kMonoDimPathSuffixBelow) data.Path += "FE";
    if (traits.datedProperties) {
      entry->PropertyCount = 0x86;
      AppendDatedProperties(*entry, traits);
    }
    entry->Properties.push_back(MakeProperty("FromArtToShape", "8382"));
    entry->Properties.push_back(MakeProperty("VPGlobal", row.visuGlobal));
    part.m_partSpecObjects.push_back(std::move(entry));
    // The MonoDim form ends here, without a link to a configuration object and without creating
    // one.
    JoinBodyFeatureList(static_cast<int>(objectId));
    return static_cast<int>(objectId);
  }
  // A link to the configuration object that follows the feature.
  const std::string configurationLink = part.EncodeIntHex(static_cast<int>(objectId) + 1) + "FE";
  data.Attributes.push_back(MakeAttribute("TypeObject", configurationLink, ""));

  if (traits.datedProperties) {
    entry->PropertyCount = 0x86;
    AppendDatedProperties(*entry, traits);
    entry->Properties.push_back(MakeProperty("FromArtToShape", "8382"));
  }
  entry->Properties.push_back(MakeProperty("VPGlobal", row.visuGlobal));

  // Has to precede AddAlgorithmConfiguration, so that the configuration object takes the very next
  // id, the one already encoded in the link.
  part.m_partSpecObjects.push_back(std::move(entry));
  JoinBodyFeatureList(static_cast<int>(objectId));
  part.AddAlgorithmConfiguration(objectId, kConfigurationTags[0], kConfigurationTags[1], kConfigurationTags[2],
                                 kConfigurationTags[3], kConfigurationTags[4], kConfigurationTags[5]);
  return static_cast<int>(objectId);
}

void CWireEntity::JoinBodyFeatureList(int objectId) {
  CCatV5Part& part = *Part();
  // Body ids start at 1 and the lists at 0, so body 3 uses list 2. An id outside the range joins
  // no list, yet the show flag is still requested for it.
  if (m_bodyId >= 1 && static_cast<std::size_t>(m_bodyId) <= part.m_bodyFeatureLists.size()) {
    part.m_bodyFeatureLists[static_cast<std::size_t>(m_bodyId) - 1].push_back(objectId);
  }
  m_show = static_cast<std::uint8_t>(part.GetBodyVisibility(m_bodyId));
}

void CWireEntity::SetObjectRecordFlagUnbounded() { m_objectRecord.flagUnbounded = true; }
void CWireEntity::SetObjectRecordFlagCleared() { m_objectRecord.flagCleared = true; }

void CWireEntity::InitObjectRecord(std::vector<BRepNodeRecord> nodes, const char* classHex) {
  // Starts from a fresh record, which discards any flag set before; hence the flag setters must
  // follow this call.
  m_objectRecord = BRepScopeRecord();
  // Takes one id count for all nodes, and reads the size before the vector is moved away below.
  m_objectRecord.scopeId = TakeBRepScopeIds(*Part(), nodes.size());
  m_objectRecord.classHex = classHex;
  // Both ids are copied now, so Build has to have assigned them before this call; later changes do
  // not reach the record.
  m_objectRecord.featureTag = static_cast<std::uint32_t>(m_specObjectId);
  m_objectRecord.cellTag = static_cast<std::uint32_t>(m_geometryId);
  m_objectRecord.nodes = std::move(nodes);
  m_objectRecordPending = true;
}

int CWireEntity::WriteObjectRecord() {
  // Returns 0 both when there is nothing to write and after writing, so the result does not tell
  // the two apart.
  if (!m_objectRecordPending || Part() == nullptr) return 0;
  WriteBRepMapRecords(*Part(), m_objectRecord);
  // Drops the node data once written, as the entity may live on. ObjectRecord() still gives the
  // ids afterwards, but an empty node list.
  m_objectRecord.nodes.clear();
  m_objectRecord.nodes.shrink_to_fit();
  m_objectRecordPending = false;
  return 0;
}

// The body result object: the feature object that the part's feature tree shows
// for a solid, volume or sheet body, and its placement in the body that holds it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "catv5/K7RDataClasses.h"
#include "core/document/CatiaV5File.h"
#include "entities/brep/Bodies.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

// Body kinds of the body map.
constexpr int kKindGeometricalSet = 0;
constexpr int kKindHybridBody = 1;
constexpr int kKindPartBody = 2;
constexpr int kKindOrderedSet = 3;

// Index of the part-body count in the part's body counters.
constexpr int kPartBodyCounter = 0;
// Object id of the main body that the part creates at set-up.
constexpr int kMainBodyObject = 9;
// Class slot of every body result object from release index 8.
constexpr std::uint32_t kByTypeIdSlot = 82;
constexpr const char* kResultClassTag = "808B2A0000";

const LateTypeTemplate kSolidType = {
    "NONE",
    "2E000000110309DC64110000011E35DC47A100000001070000000500090A000000000C000000000000000000000400000000",
    "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A10000000D000C0000000000000000000004E788B93B",
    5, false};
const LateTypeTemplate kVolumeType = {
    "GSMTriDim",
    "2E0000001103809BE8250000584B36FA40D80008119E07000000050009AC000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E140000001200021000000000000009203F98D689000003DC000C000000000000000000000489D6983F",
    7, false};
const LateTypeTemplate kSheetType = {
    "GSMBiDim",
    "2E0000001103809BE8250000584B36FA40D80008119E0700000005000905000000000C000000000000000000000400000000",
    "3B0000001103809BE8250000584B36FA40D80008119E1400000012000210809BE8250000584B36FA40D90001164C000C0000000000000000000004D940FA36",
    7, false};

// When a header attribute is written, and whether it carries the alias.
enum class AttributeUse : std::uint8_t { Always, WithPendingItems, Alias };

struct AttributeRow {
  const char* name;
  const char* code;
  const char* value;
  AttributeUse use;
};

constexpr AttributeRow kSolidAttributes[] = {
    {"Activity", "D4CCE9D41704", "FEFE", AttributeUse::Always},
    {"NewActivity", "D4FBE9D40804", "FEFE", AttributeUse::Always},
    {"_FtrList", "E073E8E01A", "FEFE", AttributeUse::WithPendingItems},
    {"MMAlias", "E04AE8C012", "FE", AttributeUse::Alias},
    {"FromExternalSpecification", "D4CAE9D41A04", "FEFEFE", AttributeUse::Always},
};

constexpr AttributeRow kVolumeAttributes[] = {
    {"VisuGraph", "83E8C01C", "8001000020FE", AttributeUse::Always},
    {"Component", "81E8E01A", "FEFE", AttributeUse::Always},
    {"FromExternalSpecification", "D4CAE8D41A", "FEFE", AttributeUse::Always},
    {"Activity", "D76BE8D417", "FEFE", AttributeUse::Always},
    {"NewActivity", "D76DE8D408", "FEFE", AttributeUse::Always},
    {"MMAlias", "E04AE8C012", "FE", AttributeUse::Alias},
    {"Activity2", "801B160000E9D40804", "82FE", AttributeUse::Always},
    {"NewTMLayDownTolerance", "801B160000E9D40804", "FEFE", AttributeUse::Always},
    {"GSMApproximation", "81E9D41704", "FEFEFE", AttributeUse::Always},
};

constexpr AttributeRow kSheetAttributes[] = {
    {"VisuGraph", "8020180000E8C01C", "8001000020FE", AttributeUse::Always},
    {"Activity", "D76BE9D41704", "FEFE", AttributeUse::Always},
    {"NewActivity", "D76DE9D40804", "FEFE", AttributeUse::Always},
    {"_FtrList", "E073E8E01A", "FEFE", AttributeUse::WithPendingItems},
    {"_AlgorithmConfiguration", "8023180000E8E00A", "FEFE", AttributeUse::Always},
    {"MMAlias", "8025180000E8C012", "FE", AttributeUse::Alias},
    {"FromExternalSpecification", "D4CAE9D41A04", "FEFEFE", AttributeUse::Always},
};

struct PropertyRow {
  const char* name;
  const char* value;
};

constexpr PropertyRow kSolidFirstProperties[] = {{"FromArtToShape", "8382"}};
constexpr PropertyRow kSolidProperties[] = {{"VPGlobal", "8EEA84C4FF00"}};
constexpr PropertyRow kVolumeFirstProperties[] = {{"FromArtToShape", "8382"}};
constexpr PropertyRow kVolumeProperties[] = {{"VPGlobal", "8EEA84C4FF00"}, {"VPEdge", "8EE88400"}};
constexpr PropertyRow kSheetFirstProperties[] = {
    {"FromArtToShape", "8382"}, {"VPGlobal", "8EE9842200"}, {"VPEdge", "8EE88400"}};
constexpr PropertyRow kSheetProperties[] = {
    {"FromArtToShape", "8382"}, {"VPGlobal", "8EEA84C4FF00"}, {"VPEdge", "8EE88400"}};

// What tells the solid, the volume and the sheet apart.
struct VariantRow {
  const LateTypeTemplate* type;
  const char* typeName;  // the late type name, from release index 9
  std::uint8_t typeFlagsB;
  std::uint8_t headerFlags;
  int classKey;  // class-slot key up to release index 7
  const char* aliasPrefix;
  bool sheet;              // own alias counter, "_n" suffixes, the sheet count as instance number
  bool dataPlaceholder;    // the unnamed "FE" data attribute up to release index 6
  bool closesDataPath;     // "FE" after the data path up to release index 6
  std::span<const AttributeRow> attributes;
  std::span<const PropertyRow> firstReleaseProperties;  // release index 0
  std::span<const PropertyRow> properties;              // release indexes 1 to 18
};

const VariantRow kSolidRow = {&kSolidType, "Solid", 0, 0, 5, "Solid.", false, true, false,
                              kSolidAttributes, kSolidFirstProperties, kSolidProperties};
const VariantRow kVolumeRow = {&kVolumeType, "Volume", 0, 0, 8, "Volume.", false, false, true,
                               kVolumeAttributes, kVolumeFirstProperties, kVolumeProperties};
const VariantRow kSheetRow = {&kSheetType, "GSMBiDim", 8, 17, 6, "Sheet.", true, true, false,
                              kSheetAttributes, kSheetFirstProperties, kSheetProperties};

bool IsSetKind(int kind) { return kind == kKindGeometricalSet || kind == kKindOrderedSet; }
bool IsBodyKind(int kind) { return kind == kKindHybridBody || kind == kKindPartBody; }

// The alias of the body's "MMAlias": the given name, a "_n" form of a sheet name
// already used, or the variant's prefix and its counter; registered as the rule says.
std::string BodyAlias(CCatV5Part& part, const VariantRow& row, const BodyData* data) {
  const std::string* name = data != nullptr && data->name ? &*data->name : nullptr;
  int& counter = row.sheet ? part.m_sheetAliasCounter : part.m_solidAliasCounter;
  return FeatureAlias(part, name, row.aliasPrefix, counter, row.sheet);
}

// A new entry with its header (the time stamp follows after placement), late
// type, flags and header attributes.
std::unique_ptr<SpecObjectEntry> StartEntry(CCatV5Part& part, const VariantRow& row, const ReleaseTraits& traits,
                                            int objectId, std::uint32_t instanceNumber, const BodyData* data) {
  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  if (traits.typeFields) {
    header.SecondTypeName = row.typeName;
    header.TypeFlagsB = row.typeFlagsB;
  }
  const LateTypeTemplate& type = *row.type;
  header.TypeName = type.typeName;
  const bool first = part.FindPartSpecObjectName(type.typeName) < 0;
  if (first) part.AddPartSpecObjectName(type.typeName);
  SetLateType(part, header, type, traits, first);
  part.AddPartSpecName(type.typeName);

  header.HeaderFlags = row.headerFlags;
  header.InstanceNumber = instanceNumber;
  header.ObjectId = static_cast<std::uint32_t>(objectId);

  const bool pending = part.HasPendingFaceEdgeItems();
  for (const AttributeRow& attribute : row.attributes) {
    if (attribute.use == AttributeUse::WithPendingItems && !pending) continue;
    header.Attributes.push_back(MakeAttribute(attribute.name, attribute.code, attribute.value));
    if (attribute.use == AttributeUse::Alias) header.Attributes.back().Text = BodyAlias(part, row, data);
  }
  return entry;
}

// The data part naming the owner, and the properties.
void FinishEntry(CCatV5Part& part, const VariantRow& row, const ReleaseTraits& traits, SpecObjectEntry& entry,
                 int owner) {
  SpecObjectData& data = *entry.Data;
  if (traits.dataEra == DataEra::ByTypeId) {
    data.ClassSlot = kByTypeIdSlot;
    data.Path = part.EncodeIntHex(static_cast<int>(entry.Header->TypeNameId));
  } else {
    part.AddClassSlot(row.classKey);
    data.ClassSlot = static_cast<std::uint32_t>(part.GetClassSlot(row.classKey));
  }
  data.Path += part.EncodeIntHex(owner);
  data.Path += part.EncodeLengthHex(part.FindPartSpecName("CATPart1"));
  if (traits.datedProperties) {
    if (row.closesDataPath) data.Path += "FE";
    if (row.dataPlaceholder) {
      SpecAttributeRecord placeholder;
      placeholder.TypeCode = "FE";
      data.Attributes.push_back(std::move(placeholder));
    }
  }

  AppendDatedProperties(entry, traits);
  const bool firstRelease = part.m_releaseIndex == 0;
  for (const PropertyRow& property : firstRelease ? row.firstReleaseProperties : row.properties) {
    entry.Properties.push_back(MakeProperty(property.name, property.value));
  }
  // The count byte is written only up to release index 6; later it keeps its default.
  if (traits.datedProperties) entry.PropertyCount = static_cast<std::uint8_t>(0x81 + entry.Properties.size());
}

// The class tag and the creation time in the header of object n.
void Stamp(CCatV5Part& part, int objectId, std::int64_t creationTime) {
  SpecObjectRecord& header = *part.m_partSpecObjects[static_cast<std::size_t>(objectId) - 1]->Header;
  header.ClassTag = kResultClassTag;
  StampHeader(part, header, creationTime);
}

}  // namespace

std::string FeatureAlias(CCatV5Part& part, const std::string* name, const char* prefix, int& counter,
                         bool numberRepeats) {
  if (name == nullptr) {
    std::string alias = prefix + std::to_string(++counter);
    part.AddFeatureName(alias.c_str());
    return alias;
  }
  const int id = part.FindFeatureName(name->c_str());
  if (id < 0) {
    part.AddFeatureName(name->c_str());
    return *name;
  }
  if (!numberRepeats) return *name;
  int uses = part.GetNameUseCount(id);
  if (uses == -1) uses = 2;
  std::string alias = *name + "_" + std::to_string(uses);
  part.SetNameUseCount(id, uses + 1);
  part.AddFeatureName(alias.c_str());
  return alias;
}

void AppendToBody(CCatV5Part& part, int bodyId, int objectId) {
  if (bodyId < 1 || static_cast<std::size_t>(bodyId) > part.m_bodyFeatureLists.size()) return;
  part.m_bodyFeatureLists[static_cast<std::size_t>(bodyId) - 1].push_back(objectId);
}

int CSolidBody::BuildFeature(bool volume) {
  const ReleaseTraits* traits = Part() != nullptr ? FindReleaseTraits(Release()) : nullptr;
  if (traits == nullptr) return 0;
  CCatV5Part& part = *Part();
  CCatiaV5File& document = m_document != nullptr ? *m_document : part;
  const VariantRow& row = volume ? kVolumeRow : kSolidRow;
  const std::int64_t creationTime = CurrentTime();

  const int n = static_cast<int>(part.m_partSpecObjects.size()) + 1;
  ++part.m_solidBodyCount;
  std::unique_ptr<SpecObjectEntry> entry = StartEntry(part, row, *traits, n, 0, m_bodyData.get());

  const bool moduleStyle = m_useCurrentBody != 0;
  const int key = moduleStyle ? part.m_currentBodyId : m_holdingBody;
  const auto record = part.m_bodies.find(key);
  const bool known = record != part.m_bodies.end();

  // The owner, and the body that receives the object unless the placement below
  // opens a new one for it (then the owner is that body's object, n + 1).
  int owner = n + 1;
  int receiver = 0;
  bool openBody = false;
  if (!volume) {
    bool needsPartBody = false;
    if (known) {
      BodyRecord& body = record->second;
      needsPartBody = IsSetKind(body.type) || (IsBodyKind(body.type) && body.second != 0);
      if (IsBodyKind(body.type) && body.second == 0) body.second = 1;
    }
    if (!moduleStyle) {
      receiver = m_holdingBody;
      owner = part.GetBodyObjectId(m_holdingBody);
    } else if (part.m_partInitialised == 0 && part.GetBodyCount() == 2 && needsPartBody &&
               part.m_solidBodyCount == 1 && part.m_bodyCounters[kPartBodyCounter] == 1 &&
               part.m_currentBodyId > 1) {
      // A part set up without InitializeCATPart: its main body (object 9), the body
      // before the current set, takes the first solid.
      receiver = part.m_currentBodyId - 1;
      const std::uint8_t show = record->second.show;
      part.m_bodies[receiver] = BodyRecord{kKindPartBody, 1, kMainBodyObject, show};
      owner = kMainBodyObject;
    } else if (!needsPartBody) {
      receiver = part.m_currentBodyId;
      owner = part.GetCurrentBodyIndex();
    } else {
      openBody = true;
    }
  } else {
    // A body that is not in the map counts as a part body, as GetCurrentBody says.
    const int kind = known ? record->second.type : kKindPartBody;
    if (IsSetKind(kind)) {
      receiver = key;
      owner = moduleStyle ? part.GetCurrentBodyIndex() : record->second.specObjectId;
    } else {
      openBody = true;
    }
  }
  m_holdingBodyObject = owner;

  FinishEntry(part, row, *traits, *entry, owner);
  part.m_partSpecObjects.push_back(std::move(entry));

  // Placement.
  if (openBody && !volume) {
    // The new part body (object n + 1) lists the solid as its first feature.
    const int body = part.AddPartBody(n, nullptr);
    if (body > 0) {
      part.m_mainBodyObjectId = body;
      receiver = part.GetBodyCount();
    }
  } else {
    if (openBody) {
      // The new geometrical set is object n + 1.
      K7RBodyProp properties;
      properties.bodyType = kKindGeometricalSet;
      if (moduleStyle) {
        const int body = document.CreateCurrentBody(&properties, 0);
        if (body > 0) document.SetCurrentBody(body);
        receiver = part.m_currentBodyId;
      } else {
        receiver = part.AddGeometricalSet(&properties, 0, 0, false) == 0 ? part.GetBodyCount() : m_holdingBody;
      }
    }
    AppendToBody(part, receiver, n);
  }
  // The body that received the object becomes the holding body: in module style
  // for the layer check, the selection-set body reference and the show flag.
  m_holdingBody = receiver;
  // A material given later replaces one stored for the current body.
  m_inCurrentBody = static_cast<std::uint8_t>(!volume && moduleStyle && receiver == part.m_currentBodyId);

  Stamp(part, n, creationTime);
  // A volume leaves the pending face and edge items for the next solid or sheet.
  if (!volume) HandlePendingFaceEdgeItems(n);
  m_show = static_cast<std::uint8_t>(part.GetBodyVisibility(m_holdingBody));
  return n;
}

int CSheetBody::BuildFeature() {
  const ReleaseTraits* traits = Part() != nullptr ? FindReleaseTraits(Release()) : nullptr;
  if (traits == nullptr) return 0;
  CCatV5Part& part = *Part();
  const std::int64_t creationTime = CurrentTime();

  const int n = static_cast<int>(part.m_partSpecObjects.size()) + 1;
  const int count = ++part.m_sheetBodyCount;
  std::unique_ptr<SpecObjectEntry> entry =
      StartEntry(part, kSheetRow, *traits, n, static_cast<std::uint32_t>(count), m_bodyData.get());

  // The sheet goes into the body that CreateEntity chose.
  const int owner = part.GetBodyObjectId(m_holdingBody);
  FinishEntry(part, kSheetRow, *traits, *entry, owner);
  part.m_partSpecObjects.push_back(std::move(entry));
  AppendToBody(part, m_holdingBody, n);

  // Nothing since the header was begun stamps another object, so stamping now
  // gives the same link as stamping it at once.
  Stamp(part, n, creationTime);
  HandlePendingFaceEdgeItems(n);
  m_show = static_cast<std::uint8_t>(part.GetBodyVisibility(m_holdingBody));
  return n;
}

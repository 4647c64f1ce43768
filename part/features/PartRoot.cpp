// The part root (object 2), its feature list, and the set-up of objects 1 to 15.
#include <cstring>
#include <utility>

#include "catv5/K7RMaterial.h"
#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

// The root's lists name objects 3 to 11 by their set-up positions.
constexpr std::size_t kPartRootId = 2;

constexpr DataForms kPartRootData = {{16, false, "FE"}, {16, false, "FE"}, {2, true, ""}};

// Data "_FtrList" and "_ReferencePlanes" values: compact form, then with class codes.
constexpr const char* kRootFeatureList[2] = {
    "8486888A8C",
    "8480312A00008680332A00008880352A00008A808C2A00008C802F2A0000",
};
constexpr const char* kRootReferencePlanes[2] = {"848688", "848186818881"};


constexpr FixedAttribute kRootHeaderAttributes[] = {
    {"_FtrList", "808C2A0000E8F41A", "FEFE"},
    {"_PartProperties", "E0F2E8C017", "FEFE"},
    {"_DefaultValuesObject", "E0E7E8C017", "FEFE"},
    {"_ReferencePlanes", "E0C9E8E017", "FEFE"},
    {"CurrentFeature", "E0CFE8C017", "FEFE"},
    {"MainTool", "E0CEE8C017", "FEFE"},
    {"ExternalPartInputs", "D498E9F41704", "FEFEFE"},
};

// How each body type of the default body properties starts the part.
struct MainBodyRow {
  bool hybrid;
  bool withProperties;
};
constexpr MainBodyRow kMainBodyByType[4] = {
    {false, false},  // 0 geometrical set: a part body without properties (the set follows)
    {true, true},    // 1 hybrid body
    {false, true},   // 2 part body
    {true, false},   // 3 ordered geometrical set: a hybrid body without properties (the set follows)
};
// Any other body type: a part body without properties.
constexpr MainBodyRow kMainBodyOtherType = {false, false};

}  // namespace

namespace catv5::features {

SpecObjectEntry* FindPartRoot(CCatV5Part& part) {
  if (part.m_partSpecObjects.size() < kPartRootId) return nullptr;
  SpecObjectEntry* root = part.m_partSpecObjects[kPartRootId - 1].get();
  if (root == nullptr || root->Header == nullptr || root->Data == nullptr) return nullptr;
  if (root->Header->TypeName != "Part1") return nullptr;
  return root;
}

}  // namespace catv5::features

int CCatV5Part::AddPartRoot() {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  const std::size_t n = m_partSpecObjects.size() + 1;
  if (traits == nullptr || n != kPartRootId) return -1;

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.ClassTag = "808D2A0000";
  StampHeader(*this, header, CurrentTime());
  if (traits->typeFields) header.SecondTypeName = "MechanicalPart";
  header.TypeName = "Part1";
  header.HeaderFlags = 0;
  header.ObjectId = static_cast<std::uint32_t>(n);
  AddPartSpecName(kPartRootType.typeName);
  AddPartSpecObjectName(kPartRootType.typeName);
  SetLateType(*this, header, kPartRootType, *traits, true);

  for (const FixedAttribute& row : kRootHeaderAttributes) {
    header.Attributes.push_back(MakeAttribute(row));
  }
  header.Attributes[5].Text2 = "MechanicalTool";

  SpecObjectData& data = *entry->Data;
  FillDataPart(*this, data, kPartRootData, *traits, kPartRootType.typeName);
  data.Attributes.push_back(MakeAttribute("_FtrList", "8681", kRootFeatureList[traits->sectioned]));
  data.Attributes.push_back(MakeAttribute("_PartProperties", "8C", ""));
  data.Attributes.push_back(MakeAttribute("_DefaultValuesObject", "8B", ""));
  data.Attributes.push_back(MakeAttribute("_ReferencePlanes", "8481", kRootReferencePlanes[traits->sectioned]));
  data.Attributes.push_back(MakeAttribute("CurrentFeature", "8A", ""));
  data.Attributes.push_back(MakeAttribute("MainTool", "8AFE", ""));

  AppendDatedProperties(*entry, *traits);
  m_partSpecObjects.push_back(std::move(entry));
  return 0;
}

int CCatV5Part::AddToPartFeatureList(int objectId, const char* classHex) {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  SpecObjectEntry* root = FindPartRoot(*this);
  SpecAttributeRecord* list = nullptr;
  if (root != nullptr && !root->Data->Attributes.empty() && root->Data->Attributes[0].Name == "_FtrList") {
    list = &root->Data->Attributes[0];
  }
  if (traits == nullptr || list == nullptr || objectId < 1 || !IsHexText(classHex)) {
    TraceLine("AddToPartFeatureList: object %d not listed (no part root, or a bad id or class text)", objectId);
    return -1;
  }
  ++m_featureNameCounter;
  list->TypeCode = EncodeIntHex(m_featureNameCounter) + "81";
  list->Value += EncodeIntHex(objectId);
  if (traits->sectioned) list->Value += classHex;
  return 0;
}

void CCatV5Part::BuildPartSpec() {
  AddCatalogManager();
  AddPartRoot();
  AddReferencePlaneXY();
  AddReferencePlaneYZ();
  AddReferencePlaneZX();

  const int type = m_defaultBodyType;
  const MainBodyRow& row = type >= 0 && type <= 3 ? kMainBodyByType[type] : kMainBodyOtherType;
  const K7RBodyProp* properties = row.withProperties ? &m_defaultBodyProps : nullptr;
  m_firstBodyIsHybrid = row.hybrid ? 1 : 0;
  m_currentBodyId = 1;
  const int mainBody = row.hybrid ? AddHybridBody(properties, 0, 0) : AddPartBody(0, properties);
  if (mainBody > 0) {
    m_mainBodyObjectId = mainBody;
    m_currentBodyObjectId = mainBody;
    if (row.hybrid) m_rootBodyObjectId = mainBody;
  }

  AddDefaultValuesBag();
  AddMechanicalPartProperties();
  AddVolumeMeasure();
  AddAreaMeasure();
  AddMassMeasure();

  // Body types 0 and 3 continue with their geometrical set (object 15), which
  // becomes the current body: a plain set next to the part body, or an ordered
  // set inside the hybrid main body.
  if ((type == 0 || type == 3) && mainBody > 0) {
    m_currentBodyId = 2;
    const bool ordered = type == 3;
    // The set is the next object; a material's literal may follow it.
    const int set = static_cast<int>(m_partSpecObjects.size()) + 1;
    if (AddGeometricalSet(&m_defaultBodyProps, ordered ? mainBody : 0, 0, ordered) == 0) m_currentBodyObjectId = set;
  }

  // The main body's material waits for the material writers at close under the
  // main body's own object id.
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  const K7RMaterial* material = properties != nullptr ? properties->material : nullptr;
  if (traits != nullptr && material != nullptr && mainBody > 0 && IsMaterialAllowed(*material, *traits)) {
    m_bodyMaterials[m_mainBodyObjectId] = MakeBodyMaterialCopy(*material);
  }
}

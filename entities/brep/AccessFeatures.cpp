// Builders of the access chains that reference one face or edge of a body, and
// the members of the body classes that forward to them.
#include "entities/brep/AccessFeatures.h"

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "catv5/K7RTypes.h"
#include "core/session/TraceLog.h"
#include "entities/brep/Bodies.h"
#include "part/CatV5Part.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace catv5::brep {

namespace {

// Late-type code of the access features; the reference objects take the
// document's face-attribute link number instead.
constexpr std::uint32_t kAccessFeatureTypeCode = 5;

// The three access features share the first 46 bytes of their descriptors.
#define CATV5_ACCESS_SHORT(b) "2E000000110309DC64110000011E35DC47A10000000107000000050009" b "000000000C000000000000000000000400000000"
#define CATV5_ACCESS_LONG(b)                                                                              \
  "3B000000110309DC64110000011E35DC47A100000001140000001200021009DC64110000011E35DC47A1000000" b \
  "000C0000000000000000000004A147DC35"

constexpr LateTypeTemplate kFeatureRSURType = {"FeatureRSUR", CATV5_ACCESS_SHORT("13"), CATV5_ACCESS_LONG("16"),
                                               kAccessFeatureTypeCode, false};
constexpr LateTypeTemplate kFeatureREDGEType = {"FeatureREDGE", CATV5_ACCESS_SHORT("15"), CATV5_ACCESS_LONG("18"),
                                                kAccessFeatureTypeCode, false};
constexpr LateTypeTemplate kFeatureBORDERREDGEType = {"FeatureBORDERREDGE", CATV5_ACCESS_SHORT("17"),
                                                      CATV5_ACCESS_LONG("1A"), kAccessFeatureTypeCode, false};

#undef CATV5_ACCESS_SHORT
#undef CATV5_ACCESS_LONG

// The reference objects' short descriptors differ in one byte; their code is set
// per object.
#define CATV5_REFERENCE_SHORT(b) \
  "2E0000001103808998C700004E46364C066900098F57070000000500090" b "000000000C000000000000000000000400000000"

constexpr LateTypeTemplate kBrpRsurType = {
    "BrpRsur", CATV5_REFERENCE_SHORT("5"),
    "3B0000001103808998C700004E46364C066900098F571400000012000210808998C700004E46364C0669000F08E7000C000000000000000000000469064C36",
    0, false};
constexpr LateTypeTemplate kBrpIRedgeType = {
    "BrpIRedge", CATV5_REFERENCE_SHORT("4"),
    "3B0000001103808998C700004E46364C066900098F571400000012000210808998C700004E46364C0669000F039B000C000000000000000000000469064C36",
    0, false};
constexpr LateTypeTemplate kBrpBRedgeType = {
    "BrpBRedge", CATV5_REFERENCE_SHORT("2"),
    "3B0000001103808998C700004E46364C066900098F571400000012000210808998C700004E46364C0669000EFA40000C0000000000000000000004B754713B",
    0, false};

#undef CATV5_REFERENCE_SHORT

// Class keys of the class slots (up to release index 7).
constexpr int kFeatureRSURKey = 27;
constexpr int kBrpRsurKey = 28;
constexpr int kFeatureBORDERREDGEKey = 29;
constexpr int kBrpBRedgeKey = 30;
constexpr int kFeatureREDGEKey = 31;
constexpr int kBrpIRedgeKey = 32;

// Class slot of every chain object from release index 8, of the colour feature,
// and of the location object.
constexpr std::uint32_t kChainSlot = 18;
constexpr std::uint32_t kColourFeatureSlot = 82;
constexpr std::uint32_t kLocationSlot = 16;

constexpr std::uint8_t kTypeClass = 8;
constexpr const char* kLocationClass = "CATEarlySpecBrpLocation";

// A header attribute: name, code, value and extra name (or null).
struct AttributeRow {
  const char* name;
  const char* code;
  const char* value;
  const char* extraName;
};

constexpr AttributeRow kBrpRsurAttributes[] = {
    {"_Algo", "E069E8C01C", "88FE", nullptr},
    {"_Support", "E06BE8C01A", "FEFE", nullptr},
    {"_Strategy", "E06CE8C012", "FE", "None"},
    {"_Limits", "E068E8E01A", "FEFEFE", nullptr},
};
constexpr AttributeRow kBrpIRedgeAttributes[] = {
    {"_Algo", "E069E8C01C", "88FE", nullptr},
    {"_LeftSupport", "E164E8C01A", "FEFE", nullptr},
    {"_RightSupport", "E16BE8C01A", "FEFE", nullptr},
    {"_Strategy", "E06CE8C012", "FE", "None"},
    {"_BeginLimits", "E068E8E01A", "FEFE", nullptr},
    {"_EndLimits", "E068E8E01A", "FEFEFE", nullptr},
};
constexpr AttributeRow kBrpBRedgeAttributes[] = {
    {"_Algo", "E069E8C01C", "88FE", nullptr},
    {"_Support", "E06BE8C01A", "FEFE", nullptr},
    {"_Strategy", "E06CE8C012", "FE", "None"},
    {"_BeginLimits", "E068E8E01A", "FEFE", nullptr},
    {"_EndLimits", "E068E8E01A", "FEFE", nullptr},
    {"_RelativeSens", "E068E8C01C", "82FEFE", nullptr},
};

constexpr const char* kAccessAlgorithmConfiguration =
    "AA814E6C7F7ABA6ADED511804A001083FF913C010000000B26E6DD5DE5D311A7870004AC5BFA4C00010000FEFE";
constexpr const char* kEdgeStamp = "AD82FA52000003904497B7BC00001C2E";
constexpr const char* kFaceStamp = "AD82FA5200000C9C448F8FE6000005E0";

// What tells the three access features apart.
struct AccessFeatureRow {
  const LateTypeTemplate* type;
  int classKey;
  const char* stamp;
  const char* bRepTypeCode;
  const char* bRepTypeValue;
  bool adjacentLabels;
};

constexpr AccessFeatureRow kFaceFeature = {&kFeatureRSURType, kFeatureRSURKey, kFaceStamp, "E2B2E8C01C",
                                           "8040224000FE", true};
constexpr AccessFeatureRow kEdgeFeature = {&kFeatureREDGEType, kFeatureREDGEKey, kEdgeStamp, "E137E8C01C",
                                           "8040224000FE", false};
constexpr AccessFeatureRow kBorderEdgeFeature = {&kFeatureBORDERREDGEType, kFeatureBORDERREDGEKey, kEdgeStamp,
                                                 "E2B2E8C01C", "8080224000FE", false};

std::string HexByte(int value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value) & 0xFFu);
  return text;
}

int NextId(const CCatV5Part& part) { return static_cast<int>(part.m_partSpecObjects.size()) + 1; }

// An entry with the name, the type fields and the late type: the full descriptor
// for the part's first object of the type (which registers the name), else a
// back reference to the name.
std::unique_ptr<SpecObjectEntry> StartObject(CCatV5Part& part, const ReleaseTraits& traits,
                                             const LateTypeTemplate& type, int id) {
  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.TypeName = type.typeName;
  if (traits.typeFields) {
    header.TypeFlagsB = kTypeClass;
    header.SecondTypeName = type.typeName;
  }
  const bool first = part.FindPartSpecObjectName(type.typeName) < 0;
  if (first) part.AddPartSpecObjectName(type.typeName);
  SetLateType(part, header, type, traits, first);
  header.ObjectId = static_cast<std::uint32_t>(id);
  return entry;
}

// Class slot and class text of a chain object: up to release index 7 the slot of
// the class key and Int(owner) + tail, from 8 the fixed slot and Int(type id)
// Int(owner) + tail (the "FE" tail only up to 7).
void FillChainData(CCatV5Part& part, const ReleaseTraits& traits, SpecObjectEntry& entry, int classKey,
                   std::uint32_t fixedSlot, int owner, const std::string& tail, bool tailFromR8) {
  SpecObjectData& data = *entry.Data;
  if (traits.dataEra == DataEra::ByTypeId) {
    data.ClassSlot = fixedSlot;
    data.Path = part.EncodeIntHex(static_cast<int>(entry.Header->TypeNameId)) + part.EncodeIntHex(owner);
    if (tailFromR8) data.Path += tail;
  } else {
    part.AddClassSlot(classKey);
    data.ClassSlot = static_cast<std::uint32_t>(part.GetClassSlot(classKey));
    data.Path = part.EncodeIntHex(owner) + tail;
  }
}

void AppendAttributes(SpecObjectRecord& header, const AttributeRow* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    SpecAttributeRecord attribute = MakeAttribute(rows[i].name, rows[i].code, rows[i].value);
    if (rows[i].extraName != nullptr) attribute.Text = rows[i].extraName;
    header.Attributes.push_back(std::move(attribute));
  }
}

// The three dated properties at release index 0-6 with the given count byte.
void AppendCompactProperties(SpecObjectEntry& entry, const ReleaseTraits& traits, std::uint8_t countByte) {
  if (!traits.datedProperties) return;
  AppendDatedProperties(entry, traits);
  entry.PropertyCount = countByte;
}

int AddAccessFeature(CCatV5Part& part, const AccessFeatureRow& row, int support, std::uint8_t objectFlags,
                     int ownerOffset) {
  const ReleaseTraits* traits = FindReleaseTraits(part.m_releaseIndex);
  if (traits == nullptr) return -1;
  const int id = NextId(part);
  auto entry = StartObject(part, *traits, *row.type, id);
  SpecObjectRecord& header = *entry->Header;
  header.LinkField = "FE";
  header.LinkByte = 246;
  header.LinkText = row.stamp;
  // The access feature takes a link number of key 1 without keeping it.
  part.NextLinkNumber(1);
  header.HeaderFlags = objectFlags;
  header.ExtraHex = "80FFFFFFFF";

  header.Attributes.push_back(MakeAttribute("Label", "80402A0000E8D41A", "FEFE"));
  header.Attributes.push_back(
      MakeAttribute("Support", traits->sectioned ? "808B2A0000E8D417" : "E2B3E8D417", "FEFE"));
  header.Attributes.push_back(MakeAttribute("BRepType", row.bRepTypeCode, row.bRepTypeValue));
  header.Attributes.push_back(MakeAttribute("CurrentResolveScopeInfo", "E2B8E8C01C", "94FE"));
  header.Attributes.push_back(MakeAttribute("SuperBRep", "D4B6E9D41704", "FEFE"));
  header.Attributes.push_back(MakeAttribute("IntersectionBRepShape1", "D4B8E9D41704", "FEFE"));
  header.Attributes.push_back(MakeAttribute("IntersectionBRepShape2", "D4B8E9D41704", "FEFE"));
  if (row.adjacentLabels) header.Attributes.push_back(MakeAttribute("AdjacentsLabels", "81E9F41204", "FEFE"));
  header.Attributes.push_back(MakeAttribute("_AlgorithmConfiguration", "E2B9E8E00A", kAccessAlgorithmConfiguration));

  FillChainData(part, *traits, *entry, row.classKey, kChainSlot, id + ownerOffset, "FE", false);
  entry->Data->Attributes.push_back(MakeAttribute("Label", part.EncodeIntHex(id + 1), ""));
  entry->Data->Attributes.push_back(MakeAttribute("Support", part.EncodeIntHex(support), "FE"));
  AppendCompactProperties(*entry, *traits, 0x84);
  part.m_partSpecObjects.push_back(std::move(entry));
  return id;
}

// A reference object owned by `owner`; its late-type code is the face-attribute
// link number (-1, written as Int(-1), when the link group is not registered).
// The entry, for the caller's data attributes; null for an unknown release.
std::unique_ptr<SpecObjectEntry> StartReference(CCatV5Part& part, const LateTypeTemplate& type, int classKey,
                                                const AttributeRow* rows, std::size_t count, int owner, int id) {
  const ReleaseTraits* traits = FindReleaseTraits(part.m_releaseIndex);
  if (traits == nullptr) return nullptr;
  LateTypeTemplate numbered = type;
  numbered.code = static_cast<std::uint32_t>(part.BrepAccessLinkNumber());
  auto entry = StartObject(part, *traits, numbered, id);
  part.AddPartSpecName(type.typeName);
  SpecObjectRecord& header = *entry->Header;
  header.HeaderFlags = 1;
  header.InstanceNumber = 1;
  AppendAttributes(header, rows, count);
  FillChainData(part, *traits, *entry, classKey, kChainSlot, owner, "FE", false);
  AppendCompactProperties(*entry, *traits, 0x84);
  return entry;
}

// The reference object with its single "_Support" link to the location after it.
int AddSingleSupportReference(CCatV5Part& part, const LateTypeTemplate& type, int classKey,
                              const AttributeRow* rows, std::size_t count, int owner) {
  const int id = NextId(part);
  auto entry = StartReference(part, type, classKey, rows, count, owner, id);
  if (entry == nullptr) return -1;
  entry->Data->Attributes.push_back(MakeAttribute("_Support", part.EncodeIntHex(id + 1) + "FE", ""));
  part.m_partSpecObjects.push_back(std::move(entry));
  return id;
}

bool LabelFits(int label) { return label >= kMinLocationLabel && label <= kMaxLocationLabel; }

// The chain starting at `first` made `count` objects: its first id, else -1 and a trace line.
int CheckChain(const CCatV5Part& part, int first, int count, const char* chain) {
  const int last = static_cast<int>(part.m_partSpecObjects.size());
  if (first < 1 || last != first + count - 1) {
    TraceLine("%s chain out of step: objects %d to %d expected, list ends at %d\n", chain, first,
              first + count - 1, last);
    return -1;
  }
  return first;
}

}  // namespace

int AddFeatureRSUR(CCatV5Part& part, int support, std::uint8_t objectFlags) {
  return AddAccessFeature(part, kFaceFeature, support, objectFlags, 3);
}

int AddFeatureREDGE(CCatV5Part& part, int support, int ownerOffset) {
  return AddAccessFeature(part, kEdgeFeature, support, 1, ownerOffset);
}

int AddFeatureBORDERREDGE(CCatV5Part& part, int support) {
  return AddAccessFeature(part, kBorderEdgeFeature, support, 17, 3);
}

int AddBrpRsur(CCatV5Part& part, int owner) {
  const int id = AddSingleSupportReference(part, kBrpRsurType, kBrpRsurKey, kBrpRsurAttributes,
                                           std::size(kBrpRsurAttributes), owner);
  return id < 0 ? -1 : 0;
}

int AddBrpRsur(CCatV5Part& part) { return AddBrpRsur(part, NextId(part) - 1); }

int AddBrpBRedge(CCatV5Part& part) {
  return AddSingleSupportReference(part, kBrpBRedgeType, kBrpBRedgeKey, kBrpBRedgeAttributes,
                                   std::size(kBrpBRedgeAttributes), NextId(part) - 1);
}

int AddBrpIRedge(CCatV5Part& part) {
  const int id = NextId(part);
  auto entry = StartReference(part, kBrpIRedgeType, kBrpIRedgeKey, kBrpIRedgeAttributes,
                              std::size(kBrpIRedgeAttributes), id - 1, id);
  if (entry == nullptr) return -1;
  // The two reference surfaces that follow, each after its own location object.
  entry->Data->Attributes.push_back(MakeAttribute("_LeftSupport", part.EncodeIntHex(id + 1), ""));
  entry->Data->Attributes.push_back(MakeAttribute("_RightSupport", part.EncodeIntHex(id + 3) + "FE", ""));
  part.m_partSpecObjects.push_back(std::move(entry));
  return id;
}

std::string BrpLocationData(int label, int releaseIndex) {
  if (!LabelFits(label)) return {};
  const std::string digits = std::to_string(label);
  const int n = static_cast<int>(digits.size());
  auto compact = [](int v) { return HexByte(0x81 + v); };  // v stays below 80 here
  std::string out = compact(n + 4) + compact(n) + "818181";
  for (char c : digits) out += HexByte(0x81 + static_cast<unsigned char>(c));
  // From index 7 the integers end a six-section list (the object header writes
  // the four empty sections before them): section 5 empty, then the one byte
  // the list ends with.
  if (releaseIndex >= 7) out += "8120";
  out += "DD0081838B" + compact(n + 4);
  for (int i = 0; i < n + 4; ++i) out += "84";
  out += "98828481" + compact(n + 5) + "81";
  return out;
}

int AddBrpLocation(CCatV5Part& part, int label, int support) {
  const int r = part.m_releaseIndex;
  if (FindReleaseTraits(r) == nullptr || !LabelFits(label)) return -1;
  const int id = NextId(part);
  const int owner = id - 1;
  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.Kind = 3;
  header.DataByte = 1;
  header.HasNamedBlock = 1;
  if (r <= 6) header.TypeName = kLocationClass;
  else header.EarlyType = kLocationClass;
  header.ObjectId = static_cast<std::uint32_t>(id);
  header.DataBlockName = "data";
  header.DataBlockClass = "BrpLocation";
  header.DataBlockHex = BrpLocationData(label, r);
  part.AddPartSpecName(kLocationClass);

  SpecObjectData& data = *entry->Data;
  data.ClassSlot = r <= 7 ? 0 : kLocationSlot;
  if (r <= 6) {
    data.Path = "FE" + part.EncodeIntHex(owner) + "8282" + part.EncodeIntHex(support) + "8281";
  } else {
    // At index 7 the reader takes no class slot byte, so the owner stands
    // first, as from index 11.
    data.Path = (r >= 8 && r <= 10 ? "FE" : "") + part.EncodeIntHex(owner) + "82";
    data.DataHex = "82" + part.EncodeIntHex(support) + "8106";
  }
  if (r <= 6) entry->PropertyCount = 0x81;
  part.m_partSpecObjects.push_back(std::move(entry));
  return 0;
}

std::string FaceMeshValue(const K7RColor* colour, int transparency) {
  const K7RColor none{-1, -1, -1};
  const K7RColor& c = colour != nullptr ? *colour : none;
  const std::string rgb = HexByte(c.red) + HexByte(c.green) + HexByte(c.blue);
  if (transparency == -1) return "8EEB8401" + rgb;
  const std::string opacity = HexByte(255 - transparency);
  if (c.red == -1 && c.green == -1 && c.blue == -1) return "8EE98402" + opacity;
  return "8EEC8403" + rgb + opacity;
}

int AddFeatureForColor(CCatV5Part& part, const K7RColor* colour, int owner, int transparency) {
  const ReleaseTraits* traits = FindReleaseTraits(part.m_releaseIndex);
  if (traits == nullptr) return -1;
  const int id = NextId(part);
  auto entry = StartObject(part, *traits, kFeatureRSURType, id);
  part.AddPartSpecName(kFeatureRSURType.typeName);
  SpecObjectRecord& header = *entry->Header;
  header.HeaderFlags = 21;
  header.InstanceNumber = 1;
  header.Attributes.push_back(MakeAttribute("Label", "E06FE8C41A", "FEFE"));
  header.Attributes.push_back(MakeAttribute("BRepType", "E06DE8C01C", "8040228000FE"));
  header.Attributes.push_back(MakeAttribute("_AlgorithmConfiguration", "E071E8E00A", "FEFEFE"));

  // The class text ends with the index of the part root's name.
  const std::string partName = part.EncodeLengthHex(part.FindPartSpecName("CATPart1"));
  FillChainData(part, *traits, *entry, kFeatureRSURKey, kColourFeatureSlot, owner, partName, true);
  entry->Data->Attributes.push_back(MakeAttribute("Label", part.EncodeIntHex(id + 1) + "FE", ""));
  AppendCompactProperties(*entry, *traits, 0x86);
  entry->Properties.push_back(MakeProperty("FeatureForColor", "81"));
  entry->Properties.push_back(MakeProperty("VPMesh", FaceMeshValue(colour, transparency)));
  part.m_partSpecObjects.push_back(std::move(entry));
  return id;
}

int BuildFaceChain(CCatV5Part& part, int support, int label, std::uint8_t objectFlags) {
  if (FindReleaseTraits(part.m_releaseIndex) == nullptr || !LabelFits(label)) return -1;
  const int first = AddFeatureRSUR(part, support, objectFlags);
  AddBrpRsur(part);
  AddBrpLocation(part, label, support);
  return CheckChain(part, first, 3, "face");
}

int BuildSolidEdgeChain(CCatV5Part& part, int support, int firstFaceLabel, int secondFaceLabel) {
  if (FindReleaseTraits(part.m_releaseIndex) == nullptr || !LabelFits(firstFaceLabel) ||
      !LabelFits(secondFaceLabel)) {
    return -1;
  }
  const int first = AddFeatureREDGE(part, support, kSolidEdgeOwnerOffset);
  const int edge = AddBrpIRedge(part);
  AddBrpRsur(part, edge);
  AddBrpLocation(part, firstFaceLabel, support);
  AddBrpRsur(part, edge);
  AddBrpLocation(part, secondFaceLabel, support);
  return CheckChain(part, first, 6, "solid edge");
}

int BuildSheetEdgeChain(CCatV5Part& part, int support, int label, bool border) {
  if (FindReleaseTraits(part.m_releaseIndex) == nullptr || !LabelFits(label)) return -1;
  const int first = border ? AddFeatureBORDERREDGE(part, support)
                           : AddFeatureREDGE(part, support, kSheetEdgeOwnerOffset);
  AddBrpBRedge(part);
  AddBrpLocation(part, label, support);
  return CheckChain(part, first, 3, "sheet edge");
}

int BuildColourChain(CCatV5Part& part, const K7RColor* colour, int support, int transparency, int faceLabel) {
  if (FindReleaseTraits(part.m_releaseIndex) == nullptr || !LabelFits(faceLabel)) return -1;
  const int first = AddFeatureForColor(part, colour, support, transparency);
  AddBrpRsur(part);
  AddBrpLocation(part, faceLabel, support);
  return CheckChain(part, first, 3, "face colour");
}

}  // namespace catv5::brep

// The body classes' builders: the shared ones with the class's own values.

int CBodyEntity::AddFeatureRSUR(int support) {
  if (Part() == nullptr) return kErrNoPart;
  return catv5::brep::AddFeatureRSUR(*Part(), support,
                                     m_sheet ? catv5::brep::kSheetFaceFeatureFlags
                                             : catv5::brep::kSolidFaceFeatureFlags);
}

int CBodyEntity::AddFeatureREDGE(int support) {
  if (Part() == nullptr) return kErrNoPart;
  return catv5::brep::AddFeatureREDGE(*Part(), support,
                                      m_sheet ? catv5::brep::kSheetEdgeOwnerOffset
                                              : catv5::brep::kSolidEdgeOwnerOffset);
}

int CBodyEntity::AddBrpRsur() {
  if (Part() == nullptr) return kErrNoPart;
  return catv5::brep::AddBrpRsur(*Part());
}

int CBodyEntity::AddBrpLocation(int label, int support) {
  if (Part() == nullptr) return kErrNoPart;
  return catv5::brep::AddBrpLocation(*Part(), label, support);
}

int CBodyEntity::AddFeatureForColor(const K7RColor* colour, int owner, int transparency) {
  if (Part() == nullptr) return kErrNoPart;
  return catv5::brep::AddFeatureForColor(*Part(), colour, owner, transparency);
}

int CSolidBody::AddBrpIRedge() {
  if (Part() == nullptr) return kErrNoPart;
  return catv5::brep::AddBrpIRedge(*Part());
}

int CSolidBody::AddBrpRsur(int owner) {
  if (Part() == nullptr) return kErrNoPart;
  return catv5::brep::AddBrpRsur(*Part(), owner);
}

int CSheetBody::AddFeatureBORDERREDGE(int support) {
  if (Part() == nullptr) return kErrNoPart;
  return catv5::brep::AddFeatureBORDERREDGE(*Part(), support);
}

int CSheetBody::AddBrpBRedge() {
  if (Part() == nullptr) return kErrNoPart;
  return catv5::brep::AddBrpBRedge(*Part());
}

// Part bodies ("MechanicalTool") and hybrid bodies ("HybridBody"): spec object,
// body record, feature list, display name, visual properties and material copy.
#include <cstdio>
#include <cstring>
#include <string>

#include "catv5/K7RMaterial.h"
#include "core/data/MaterialCopy.h"
#include "core/session/TraceLog.h"
#include "part/CatV5Part.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::features;

namespace {

constexpr int kPartBodyCounter = 0;
constexpr int kHybridBodyCounter = 1;
constexpr int kGeometricalSetCounter = 2;

// What tells the two body kinds apart; two-entry columns are indexed by the
// release's hybrid-code switch (before / from release index 9).
struct BodyKindRow {
  int kind;  // in the body map: 2 part body, 1 hybrid body
  int counter;
  int otherCounter;
  const LateTypeTemplate* type;
  const char* classTag[2];
  std::uint8_t typeFlagsB;
  const char* aliasCode;
  std::uint8_t mainIsHybridForSlot68;  // main-body-is-hybrid flag that gives slot 68
  int classKey;                        // class-slot key otherwise
  const char* rootListClass[2];        // class text in the root's feature list
  std::uint8_t datedCountByte[2];      // property count up to index 6: without, with colour
};

constexpr BodyKindRow kPartBodyRow = {2,
                                      kPartBodyCounter,
                                      kHybridBodyCounter,
                                      &kPartBodyType,
                                      {"808C2A0000", "808C2A0000"},
                                      8,
                                      "E4A1E8C012",
                                      0,
                                      40,
                                      {"808C2A0000", "808C2A0000"},
                                      {0x86, 0x86}};
constexpr BodyKindRow kHybridBodyRow = {1,
                                        kHybridBodyCounter,
                                        kPartBodyCounter,
                                        &kHybridBodyType,
                                        {"80592C0000", "8026690000"},
                                        0,
                                        "E17EE8C012",
                                        1,
                                        41,
                                        {"80592C0000", "8026690000"},
                                        {0x85, 0x86}};

// "ResultOUT" code of a part body: compact, sectioned.
constexpr const char* kResultOutCode[2] = {"81E8D817", "81E9D81704"};
// The root's data "_FtrList" once the first hybrid body is the only body (before / from index 9).
constexpr const char* kHybridRootFeatureList[2] = {
    "8480312A00008680332A00008880352A00008A80592C00008C802F2A0000",
    "8480312A00008680332A00008880352A00008A80266900008C8052690000",
};
constexpr const char* kHybridRootClassTag = "805A2C0000";
constexpr const char* kHybridRootListCode = "80592C0000E8F41A";

constexpr const char* kBodyWithoutColour = "D2D2FF";
constexpr std::size_t kMaxLayerNameLength = 255;

std::string HexByte(int value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value) & 0xFFu);
  return text;
}

bool InRange(double value, double low, double high) { return value >= low && value <= high; }
bool IsColourComponent(int value) { return value >= 0 && value <= 255; }

// Shown unless the properties say hidden.
bool IsShown(const K7RBodyProp* properties) { return properties == nullptr || properties->visibility != K7R_HIDE; }

bool HasLayer(const K7RBodyProp* properties) {
  return properties != nullptr && properties->layer >= 0 && properties->layer <= 999;
}

bool HasColour(const K7RBodyProp* properties) {
  return properties != nullptr && IsColourComponent(properties->red) && IsColourComponent(properties->green) &&
         IsColourComponent(properties->blue);
}

// "VPGlobal": layer and show state.
std::string GlobalValue(const K7RBodyProp* properties) {
  const bool shown = IsShown(properties);
  if (!HasLayer(properties)) return shown ? "8EEA84C4FF00" : "8EEA84CDFF00";
  const int layer = properties->layer;
  const int flag = (layer / 256) * 64 + (shown ? 0x04 : 0x0D);
  return "8EEA84" + HexByte(flag) + HexByte(layer) + "00";
}

// "VPMesh": the colour, or the default colour of a part body.
std::string MeshValue(const K7RBodyProp* properties) {
  if (!HasColour(properties)) return std::string("8EEB8401") + kBodyWithoutColour;
  return "8EEB8401" + HexByte(properties->red) + HexByte(properties->green) + HexByte(properties->blue);
}

// "VPLine" / "VPEdge": a type 1..7 and a thickness 1..55 count as set; none when neither is.
std::optional<std::string> StyleValue(int type, int thickness) {
  const bool typeSet = type >= 1 && type <= 7;
  const bool thicknessSet = thickness >= 1 && thickness <= 55;
  if (typeSet && thicknessSet) return "8EEA8418" + HexByte(type) + HexByte(thickness);
  if (typeSet) return "8EE98408" + HexByte(type);
  if (thicknessSet) return "8EE98410" + HexByte(thickness);
  return std::nullopt;
}

// Registers the properties' layer with its name (copied, never taken over).
void RegisterLayer(CCatV5Part& part, const K7RBodyProp* properties) {
  if (!HasLayer(properties)) return;
  const char* given = properties->furtherText;
  const std::size_t length = given != nullptr ? strnlen(given, kMaxLayerNameLength + 1) : 0;
  if (length >= 1 && length <= kMaxLayerNameLength) {
    const std::string name = CopyNameBlankControls(given);
    part.AddLayer(properties->layer, name.c_str());
  } else {
    part.AddLayer(properties->layer, nullptr);
  }
}

// The body's display name ("MMAlias"), registered as a feature name.
std::string DisplayName(CCatV5Part& part, const K7RBodyProp* properties, int own, int other) {
  std::string name;
  if (properties != nullptr && properties->entityName != nullptr) {
    const std::string given = properties->entityName;
    const int id = given.empty() ? -1 : part.FindFeatureName(given.c_str());
    if (given.empty()) {
      name = "Body." + std::to_string(own);
    } else if (id >= 0) {
      int uses = part.GetNameUseCount(id);
      if (uses < 0) uses = 2;
      name = given + "_" + std::to_string(uses);
      part.SetNameUseCount(id, uses + 1);
    } else {
      name = given;
    }
  } else if (own > 1) {
    name = "Body." + std::to_string(own);
  } else {
    name = other > 0 ? "Body.1" : "PartBody";
  }
  part.AddFeatureName(name.c_str());
  return name;
}

void ClampCoefficient(double& value, double low, double high, double replacement) {
  if (!InRange(value, low, high)) value = replacement;
}

void ClampColour(int& red, int& green, int& blue) {
  if (!IsColourComponent(red) || !IsColourComponent(green) || !IsColourComponent(blue)) red = green = blue = 255;
}

// The material to write with the body, or null when there is none or the release
// does not allow its kind (then it is logged and counted).
const K7RMaterial* AcceptedMaterial(CCatV5Part& part, const K7RBodyProp* properties, const ReleaseTraits& traits) {
  if (properties == nullptr || properties->material == nullptr) return nullptr;
  if (IsMaterialAllowed(*properties->material, traits)) return properties->material;
  ++part.m_droppedMaterialCount;
  TraceLine("body material left out: analysis kind %d is not allowed at release index %d",
            properties->material->analysis != nullptr ? properties->material->analysis->kind : 0,
            part.m_releaseIndex);
  return nullptr;
}

struct BodyRequest {
  const BodyKindRow& row;
  const K7RBodyProp* properties;
  int firstFeatureObjectId;  // part bodies
  int parentBodyId;          // hybrid bodies; 0 at top level
};

// Builds and appends the body's spec object; the caller has checked its inputs.
int AppendBody(CCatV5Part& part, const ReleaseTraits& traits, const BodyRequest& request) {
  const BodyKindRow& row = request.row;
  const K7RBodyProp* properties = request.properties;
  const K7RMaterial* material = AcceptedMaterial(part, properties, traits);

  const int own = ++part.m_bodyCounters[row.counter];
  const int other = part.m_bodyCounters[row.otherCounter];
  const int bodyId = part.GetBodyCount();
  const int n = static_cast<int>(part.m_partSpecObjects.size()) + 1;
  const int parentObjectId = request.parentBodyId > 0 ? part.m_bodies[request.parentBodyId].specObjectId : 0;
  const LateTypeTemplate& type = *row.type;

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.TypeName = type.typeName;
  header.ClassTag = row.classTag[traits.newHybridCodes];
  StampHeader(part, header, CurrentTime());
  if (traits.typeFields) {
    header.TypeFlagsA = 0;
    header.TypeFlagsB = row.typeFlagsB;
    header.SecondTypeName = type.typeName;
  }
  header.HeaderFlags = 17;
  header.InstanceNumber = static_cast<std::uint32_t>(own);
  header.ObjectId = static_cast<std::uint32_t>(n);
  const bool first = own == 1;
  if (first) part.AddPartSpecObjectName(type.typeName);
  SetLateType(part, header, type, traits, first);
  part.AddPartSpecName(type.typeName);

  header.Attributes.push_back(MakeAttribute("_FtrList", "808B2A0000E8F41A", "FEFE"));
  if (row.kind == 2) header.Attributes.push_back(MakeAttribute("ResultOUT", kResultOutCode[traits.sectioned], "FEFE"));
  SpecAttributeRecord alias = MakeAttribute("MMAlias", row.aliasCode, material != nullptr ? "FE" : "FEFE");
  alias.Text = DisplayName(part, properties, own, other);
  header.Attributes.push_back(std::move(alias));
  if (material != nullptr) {
    header.LateTypeMode = 0x82;
    header.LateTypeName = "MaterialDataCont";
    header.Attributes.push_back(MakeAttribute("MaterialLiteral", "809F2B0100E8C017", "FEFEFE"));
  }

  SpecObjectData& data = *entry->Data;
  const bool byTypeId = traits.dataEra == DataEra::ByTypeId;
  if (byTypeId) {
    data.ClassSlot = 82;
  } else if (part.m_firstBodyIsHybrid == row.mainIsHybridForSlot68) {
    data.ClassSlot = 68;
  } else {
    part.AddClassSlot(row.classKey);
    data.ClassSlot = static_cast<std::uint32_t>(part.GetClassSlot(row.classKey));
  }
  if (byTypeId) data.Path = part.EncodeIntHex(part.FindPartSpecObjectName(type.typeName));
  // A top-level body names the part root (object 2) where a nested one names its parent.
  data.Path += parentObjectId > 0 ? part.EncodeIntHex(parentObjectId) + "83" : "8383";

  const bool colour = HasColour(properties);
  if (traits.datedProperties) {
    entry->PropertyCount = row.datedCountByte[colour];
    // Hybrid bodies carry "8F" in both at every compact release.
    AppendDatedProperties(*entry, traits, row.kind == 1 ? "8F" : nullptr);
  }
  entry->Properties.push_back(MakeProperty("VPGlobal", GlobalValue(properties)));
  RegisterLayer(part, properties);
  if (row.kind == 2 || colour) entry->Properties.push_back(MakeProperty("VPMesh", MeshValue(properties)));
  if (row.kind == 1 && properties != nullptr) {
    if (auto line = StyleValue(properties->curveLineType, properties->curveLineThickness)) {
      entry->Properties.push_back(MakeProperty("VPLine", *line));
      ++entry->PropertyCount;
    }
  }
  if (properties != nullptr) {
    if (auto edge = StyleValue(properties->edgeLineType, properties->edgeLineThickness)) {
      entry->Properties.push_back(MakeProperty("VPEdge", *edge));
      ++entry->PropertyCount;
    }
  }
  part.m_partSpecObjects.push_back(std::move(entry));

  // Place the body: under its parent, or in the root's feature list unless it is
  // the document's first body (which the root lists already).
  if (request.parentBodyId > 0) {
    part.m_bodyFeatureLists[static_cast<std::size_t>(request.parentBodyId - 1)].push_back(n);
  } else if (own > 1 || other > 0) {
    part.AddToPartFeatureList(n, row.rootListClass[traits.newHybridCodes]);
  }

  if (part.m_bodyFeatureLists.size() < static_cast<std::size_t>(bodyId)) {
    part.m_bodyFeatureLists.resize(static_cast<std::size_t>(bodyId));
  }
  std::uint8_t solid = 0;
  if (request.firstFeatureObjectId > 0) {
    part.m_bodyFeatureLists[static_cast<std::size_t>(bodyId - 1)].push_back(request.firstFeatureObjectId);
    solid = 1;
  }
  part.m_bodies[bodyId] = BodyRecord{row.kind, solid, n, static_cast<std::uint8_t>(IsShown(properties) ? 1 : 0)};

  if (material != nullptr) {
    part.m_materialsPresent = 1;
    part.m_materialContainerFlag = 1;
    // The main body's copy is stored by the set-up itself.
    if (bodyId > 1) part.m_bodyMaterials[n] = MakeBodyMaterialCopy(*material);
  }
  return n;
}

}  // namespace

namespace catv5::features {

bool IsMaterialAllowed(const K7RMaterial& material, const ReleaseTraits& traits) {
  const int kind = material.analysis != nullptr ? material.analysis->kind : 0;
  return kind >= 0 && kind <= 5 && ((traits.analysisKinds >> kind) & 1u) != 0;
}

std::unique_ptr<K7RMaterial> MakeBodyMaterialCopy(const K7RMaterial& material) {
  std::unique_ptr<K7RMaterial> copy = CopyMaterial(material, true);
  // The material writers expect an analysis part; the default is isotropic.
  if (copy->analysis == nullptr) copy->analysis = new K7RIsotropicMaterial();
  K7RRendering& r = copy->rendering;
  ClampCoefficient(r.ambient, 0.0, 1.0, 1.0);
  ClampCoefficient(r.diffuse, 0.0, 1.0, 1.0);
  ClampCoefficient(r.specular, 0.0, 1.0, 0.0);
  ClampCoefficient(r.roughness, 0.0, 1.0, 0.0);
  ClampCoefficient(r.transparency, 0.0, 1.0, 0.0);
  ClampCoefficient(r.refraction, 1.0, 3.0, 1.0);
  ClampCoefficient(r.reflectivity, 0.0, 1.0, 0.0);
  ClampColour(r.ambientRed, r.ambientGreen, r.ambientBlue);
  ClampColour(r.diffuseRed, r.diffuseGreen, r.diffuseBlue);
  ClampColour(r.specularRed, r.specularGreen, r.specularBlue);
  ClampColour(r.transparencyRed, r.transparencyGreen, r.transparencyBlue);
  return copy;
}

}  // namespace catv5::features

int CCatV5Part::AddPartBody(int firstFeatureObjectId, const K7RBodyProp* properties) {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  if (traits == nullptr || FindPartRoot(*this) == nullptr) return -1;
  return AppendBody(*this, *traits, BodyRequest{kPartBodyRow, properties, firstFeatureObjectId, 0});
}

int CCatV5Part::AddHybridBody(const K7RBodyProp* properties, int parentObjectId, int parentBodyId) {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  SpecObjectEntry* root = FindPartRoot(*this);
  if (traits == nullptr || root == nullptr || parentBodyId < 0) return -1;
  if (parentBodyId > 0) {
    // The parent must be a body of the part, named by its own object id.
    auto parent = m_bodies.find(parentBodyId);
    if (parent == m_bodies.end() || static_cast<std::size_t>(parentBodyId) > m_bodyFeatureLists.size()) return -1;
    if (parentObjectId != 0 && parentObjectId != parent->second.specObjectId) return -1;
  }

  // The root becomes the root of a part with hybrid bodies.
  root->Header->ClassTag = kHybridRootClassTag;
  if (!root->Header->Attributes.empty() && root->Header->Attributes[0].Name == "_FtrList") {
    root->Header->Attributes[0].TypeCode = kHybridRootListCode;
  }
  const bool onlyBody = m_bodyCounters[kHybridBodyCounter] == 0 && m_bodyCounters[kPartBodyCounter] == 0 &&
                        m_bodyCounters[kGeometricalSetCounter] == 0;
  if (traits->sectioned && onlyBody && !root->Data->Attributes.empty() &&
      root->Data->Attributes[0].Name == "_FtrList") {
    root->Data->Attributes[0].Value = kHybridRootFeatureList[traits->newHybridCodes];
  }
  return AppendBody(*this, *traits, BodyRequest{kHybridBodyRow, properties, 0, parentBodyId});
}

// The body writers' encodings and name rule, for the geometrical sets.
std::string CCatV5Part::BodyGlobalValue(const K7RBodyProp* properties) { return GlobalValue(properties); }

std::string CCatV5Part::BodyMeshValue(const K7RBodyProp* properties) { return MeshValue(properties); }

std::optional<std::string> CCatV5Part::BodyStyleValue(int type, int thickness) { return StyleValue(type, thickness); }

void CCatV5Part::RegisterBodyLayer(const K7RBodyProp* properties) { RegisterLayer(*this, properties); }

std::string CCatV5Part::BodyDisplayName(const K7RBodyProp* properties, int own, int other) {
  return DisplayName(*this, properties, own, other);
}

const K7RMaterial* CCatV5Part::AcceptedBodyMaterial(const K7RBodyProp* properties) {
  const ReleaseTraits* traits = FindReleaseTraits(m_releaseIndex);
  return traits != nullptr ? AcceptedMaterial(*this, properties, *traits) : nullptr;
}

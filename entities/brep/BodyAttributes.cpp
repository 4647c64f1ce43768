// Attributes the host gives a solid or sheet body once it exists: colour,
// visibility, transparency, layer, material, publication, selection-set
// membership and the sheet's edge line style. Each patches the spec objects the
// body's creation made, or files a record with the part, and can be given once.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RMaterial.h"
#include "catv5/K7RTypes.h"
#include "core/data/MaterialCopy.h"
#include "core/output/HexText.h"
#include "entities/brep/Bodies.h"
#include "journal/JournalFormat.h"
#include "entities/AttributeCodes.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "part/features/FeatureTemplates.h"

namespace journal = catv5::journal;
using catv5::features::FindReleaseTraits;
using catv5::features::MakeAttribute;
using catv5::features::MakeProperty;

using namespace catv5::attributes;

namespace {

// "VPMesh": colour only, opacity only, both.
constexpr const char* kMeshColour = "8EEB8401";
constexpr const char* kMeshOpacity = "8EE98402";
constexpr const char* kMeshBoth = "8EEC8403";
// "VPGlobal": the long form's head, and no layer shown or hidden.
constexpr const char* kGlobalHead = "8EEA84";
constexpr const char* kGlobalNoLayerShown = "8EEA84C4FF00";
constexpr const char* kGlobalNoLayerHidden = "8EEA84CDFF00";
// "VPEdge": line type alone, thickness alone, both.
constexpr const char* kEdgeType = "8EE98408";
constexpr const char* kEdgeThickness = "8EE98410";
constexpr const char* kEdgeBoth = "8EEA8418";
// Characters of a visual property value: the form ('A' long, '9' short), the
// show state ('D' or 'B' hidden), and the first value byte after a head.
constexpr std::size_t kFormChar = 3;
constexpr std::size_t kShowChar = 7;
constexpr std::size_t kHeadLength = 8;

// The material tags, below release index 7 and from 7.
constexpr const char* kMaterialLiteralCode[2] = {"800D390000E8C017", "809F2B0100E8C017"};
constexpr const char* kSheetListCode[2] = {"800F390000E8E01A", "802C807C3DE8E01A"};
constexpr const char* kMaterialContainer = "MaterialDataCont";
constexpr std::uint8_t kMaterialNameForm = 0x82;
// Header attributes of a sheet without and with its "_FtrList".
constexpr std::size_t kSheetAttributes = 6;

std::string Hex(int value) {
  std::string out;
  AppendHexByte(static_cast<std::uint8_t>(value), out);
  return out;
}

bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

SpecObjectEntry* ObjectOf(CCatV5Part* part, int objectId) {
  if (part == nullptr || objectId < 1 || static_cast<std::size_t>(objectId) > part->m_partSpecObjects.size()) {
    return nullptr;
  }
  SpecObjectEntry* entry = part->m_partSpecObjects[static_cast<std::size_t>(objectId) - 1].get();
  if (entry == nullptr || entry->Header == nullptr || entry->Data == nullptr) return nullptr;
  return entry;
}

SpecPropertyRecord* PropertyOf(SpecObjectEntry* entry, const char* name) {
  if (entry == nullptr) return nullptr;
  for (SpecPropertyRecord& property : entry->Properties) {
    if (property.Name == name) return &property;
  }
  return nullptr;
}

// Sets "VPMesh", appending it (and counting it up to release index 6) when absent.
void PutMesh(SpecObjectEntry& entry, SpecPropertyRecord* mesh, std::string value, int releaseIndex) {
  if (mesh != nullptr) {
    mesh->Value = std::move(value);
    return;
  }
  if (releaseIndex < kSectionedRelease) ++entry.PropertyCount;
  entry.Properties.push_back(MakeProperty("VPMesh", std::move(value)));
}

// "CK7RSolidBody" or "CK7RSheetBody" and the attribute, while the journal is open.
void JournalAttribute(CCatiaV5File* document, bool sheet, const char* attribute, int entityId,
                      const std::string& body) {
  if (document == nullptr || !document->m_journalOn) return;
  const std::string key = std::string(sheet ? "CK7RSheetBody" : "CK7RSolidBody") + attribute;
  journal::WriteRecord(document, key.c_str(), entityId, "", body);
}

// The checks both classes make before they set the material flag, the flag, and
// the writer's own copy of the material with the analysis kind it carries.
int TakeMaterial(CBodyEntity& body, CCatV5Part& part, const K7RMaterial* material,
                 std::unique_ptr<K7RMaterial>& copy, int& kind) {
  if (body.m_materialSet) return kErrMaterialSet;
  if (material == nullptr) return kNoObject;
  const catv5::features::ReleaseTraits* traits = FindReleaseTraits(part.m_releaseIndex);
  // Kinds outside 0..5 are refused with the kinds the release lacks.
  if (traits == nullptr || !catv5::features::IsMaterialAllowed(*material, *traits)) return kErrMaterialKind;
  body.m_materialSet = 1;
  copy = catv5::features::MakeBodyMaterialCopy(*material);
  kind = copy->analysis != nullptr ? copy->analysis->kind : 0;
  return 0;
}

// The material's journal record, showing the stand-in analysis a material
// without one carries during the call.
void JournalBodyMaterial(CCatV5Part& part, K7RMaterial* material, int entityId) {
  if (!part.m_journalOn) return;
  const AnalysisStandIn standIn(material);
  part.JournalMaterial(material, entityId);
}

}  // namespace

std::string GlobalValueWithLayer(const std::string& old, int layer, bool widenShortForm) {
  std::string value = old;
  if (widenShortForm && value.size() > kFormChar && value[kFormChar] == '9') {
    value = value.size() > kShowChar && value[kShowChar] == 'B' ? kGlobalNoLayerHidden : kGlobalNoLayerShown;
  }
  const bool hidden = value.size() > kShowChar && value[kShowChar] == 'D';
  return kGlobalHead + Hex((layer / 256) * 64 + (hidden ? 13 : 4)) + Hex(layer % 256) + "00";
}

// ----- both classes -----

int CBodyEntity::SetColor(const K7RColor& colour) {
  if (Part() == nullptr || m_specObjectId == 0) return kNoObject;
  if (!InByteRange(colour.red) || !InByteRange(colour.green) || !InByteRange(colour.blue)) return kErrColourRange;
  if (m_colourSet) return kErrColourSet;
  m_colourSet = 1;
  SpecObjectEntry* entry = ObjectOf(Part(), m_specObjectId);
  if (entry == nullptr) return kNoObject;

  std::string text;
  journal::AppendRgbElement(text, "COLOR", colour.red, colour.green, colour.blue);
  JournalAttribute(m_document, m_sheet, "COLOR", m_geometryId, text);

  const std::string rgb = Hex(colour.red) + Hex(colour.green) + Hex(colour.blue);
  SpecPropertyRecord* mesh = PropertyOf(entry, "VPMesh");
  if (m_transparencySet) {
    // The opacity given first stays, after the colour.
    if (mesh != nullptr && StartsWith(mesh->Value, kMeshOpacity) && mesh->Value.size() >= kHeadLength + 2) {
      mesh->Value = kMeshBoth + rgb + mesh->Value.substr(mesh->Value.size() - 2);
    }
    return 0;
  }
  PutMesh(*entry, mesh, kMeshColour + rgb, Part()->m_releaseIndex);
  return 0;
}

int CBodyEntity::SetTransparency(const int& transparency) {
  if (Part() == nullptr || m_specObjectId == 0) return kNoObject;
  // The value is written as one opacity byte.
  if (!InByteRange(transparency)) return kErrTransparencyRange;
  if (m_transparencySet) return kErrTransparencySet;
  m_transparencySet = 1;
  SpecObjectEntry* entry = ObjectOf(Part(), m_specObjectId);
  if (entry == nullptr) return kNoObject;

  std::string text;
  journal::AppendIntElement(text, "Transparency", transparency);
  JournalAttribute(m_document, m_sheet, "Transparency", m_geometryId, text);

  const std::string opacity = Hex(255 - transparency);
  SpecPropertyRecord* mesh = PropertyOf(entry, "VPMesh");
  if (m_colourSet) {
    if (mesh != nullptr && StartsWith(mesh->Value, kMeshColour) && mesh->Value.size() >= kHeadLength + 6) {
      mesh->Value = kMeshBoth + mesh->Value.substr(kHeadLength, 6) + opacity;
    }
    return 0;
  }
  PutMesh(*entry, mesh, kMeshOpacity + opacity, Part()->m_releaseIndex);
  return 0;
}

int CBodyEntity::SetVisibility(K7RVisibility visibility) {
  if (Part() == nullptr || m_specObjectId == 0) return kNoObject;
  if (visibility != K7R_HIDE && visibility != K7R_SHOW) return kErrVisibilityValue;
  if (m_visibilitySet) return kErrVisibilitySet;
  m_visibilitySet = 1;
  if (visibility == K7R_SHOW) return 0;

  m_show = 0;
  // At release index 0 a solid's own object has no "VPGlobal": the body holding it shows it.
  const int objectId = !m_sheet && Part()->m_releaseIndex == 0 ? static_cast<CSolidBody*>(this)->m_holdingBodyObject
                                                               : m_specObjectId;
  SpecPropertyRecord* global = PropertyOf(ObjectOf(Part(), objectId), "VPGlobal");
  if (global == nullptr || global->Value.size() <= kShowChar) return kNoObject;

  std::string text;
  journal::AppendWordElement(text, "VISIBILITY", "HIDDEN");
  JournalAttribute(m_document, m_sheet, "VISIBILITY", m_geometryId, text);

  std::string& value = global->Value;
  value[kShowChar] = !m_sheet || value[kFormChar] == 'A' ? 'D' : 'B';
  return 0;
}

int CBodyEntity::SetLayer(int layer, const char* name) {
  if (Part() == nullptr || m_specObjectId == 0) return kNoObject;
  SpecObjectEntry* entry = nullptr;
  if (m_sheet) {
    entry = ObjectOf(Part(), m_specObjectId);
    if (entry == nullptr || layer < 0 || layer > kMaxLayer) return kNoObject;
  } else {
    if (layer < 0 || layer > kMaxLayer) return kNoObject;
    int kind = kPartBodyKind;
    if (Part()->GetBodyType(m_holdingBody, &kind) != 0) kind = kPartBodyKind;
    if (kind == kHybridBodyKind) return kErrHybridBodyLayer;
    entry = ObjectOf(Part(), static_cast<CSolidBody*>(this)->m_holdingBodyObject);
    if (entry == nullptr) return kNoObject;
  }
  SpecPropertyRecord* global = PropertyOf(entry, "VPGlobal");
  if (global == nullptr) return kNoObject;
  if (m_layerSet) return kErrLayerSet;
  m_layerSet = 1;

  std::string text;
  journal::AppendIntElement(text, "LAYER", layer);
  JournalAttribute(m_document, m_sheet, "LAYER", m_geometryId, text);

  // The sheet template's short form becomes the long form of the same show state.
  global->Value = GlobalValueWithLayer(global->Value, layer, m_sheet);

  AddPartLayer(layer, name);
  return 0;
}

int CBodyEntity::SetPublication(const char* name) {
  if (Part() == nullptr || m_specObjectId == 0) return kNoObject;
  if (!IsKeptName(name)) return kErrNameTaken;
  const std::string copy = CopyNameBlankControls(name);
  if (m_published) return kErrPublished;
  m_published = 1;
  // Faces and edges of the body name the same object; only a whole-feature
  // publication is the body's own.
  switch (Part()->FindPublicationClash(copy, m_specObjectId, false)) {
    case CCatV5Part::PublicationClash::Name: return kErrNameTaken;
    case CCatV5Part::PublicationClash::Feature: return kErrPublished;
    case CCatV5Part::PublicationClash::None: break;
  }
  PublicationRecord record;
  record.kind = 1;
  record.objectId = m_specObjectId;
  record.bodyId = Part()->GetBodyObjectId(m_holdingBody);
  record.name = copy;
  Part()->m_publications.push_back(std::move(record));

  std::string text;
  journal::AppendTextElement(text, "PubName", copy.c_str());
  JournalAttribute(m_document, m_sheet, "Publication", m_geometryId, text);
  return 0;
}

int CBodyEntity::AddToSelectionSet(const int& setId) {
  if (Part() == nullptr || m_specObjectId == 0) return kNoObject;
  if (!Part()->FileInSelectionSet(setId, m_specObjectId, m_holdingBody)) return kErrSelectionSet;

  std::string text;
  journal::AppendIntElement(text, "SSID", setId);
  JournalAttribute(m_document, m_sheet, "SelectionSet", m_geometryId, text);
  return 0;
}

// ----- material -----

int CSolidBody::SetMaterial(K7RMaterial* material) {
  if (Part() == nullptr || m_specObjectId == 0 || m_holdingBodyObject == 0) return kNoObject;
  std::unique_ptr<K7RMaterial> copy;
  int kind = 0;
  if (const int taken = TakeMaterial(*this, *Part(), material, copy, kind); taken != 0) return taken;
  SpecObjectEntry* holder = ObjectOf(Part(), m_holdingBodyObject);
  if (holder == nullptr) return kNoObject;

  JournalBodyMaterial(*Part(), material, m_geometryId);
  // The material's group is written at close; the file carries its container.
  Part()->m_materialsPresent = 1;
  Part()->m_materialContainerFlag = 1;

  const bool sectioned = Part()->m_releaseIndex >= kSectionedRelease;
  SpecObjectRecord& header = *holder->Header;
  if (header.LateTypeMode != kMaterialNameForm) {
    header.LateTypeMode = kMaterialNameForm;
    header.LateTypeName = kMaterialContainer;
    header.Attributes.push_back(MakeAttribute("MaterialLiteral", kMaterialLiteralCode[sectioned], "FEFEFE"));
  }
  int kindOfHolder = kPartBodyKind;
  if (Part()->GetBodyType(m_holdingBody, &kindOfHolder) != 0) kindOfHolder = kPartBodyKind;
  const std::size_t closing = kindOfHolder == kPartBodyKind ? 2 : 1;
  if (closing < header.Attributes.size()) header.Attributes[closing].Value = "FE";

  // Written at close; a solid in the current body replaces what that body had.
  auto& pending = Part()->m_bodyMaterials;
  if (m_inCurrentBody) pending[m_holdingBodyObject] = std::move(copy);
  else pending.emplace(m_holdingBodyObject, std::move(copy));
  return 0;
}

int CSheetBody::SetMaterial(K7RMaterial* material) {
  if (Part() == nullptr || m_specObjectId == 0) return kNoObject;
  std::unique_ptr<K7RMaterial> copy;
  int kind = 0;
  if (const int taken = TakeMaterial(*this, *Part(), material, copy, kind); taken != 0) return taken;
  SpecObjectEntry* entry = ObjectOf(Part(), m_specObjectId);
  std::vector<SpecAttributeRecord>* attributes = entry != nullptr ? &entry->Header->Attributes : nullptr;
  if (attributes == nullptr || attributes->size() < kSheetAttributes) return kNoObject;

  JournalBodyMaterial(*Part(), material, m_geometryId);
  Part()->m_materialsPresent = 1;
  Part()->m_materialContainerFlag = 1;
  // The literal's own id, whatever came between it and the sheet.
  const int link = Part()->AddMaterialLink(m_specObjectId, copy->name, 0);
  if (link < 0) return link;

  const bool sectioned = Part()->m_releaseIndex >= kSectionedRelease;
  const bool withoutList = attributes->size() == kSheetAttributes;
  (*attributes)[withoutList ? kSheetAttributes - 1 : kSheetAttributes].Value = "FEFE";
  SpecObjectRecord& header = *entry->Header;
  header.LateTypeMode = kMaterialNameForm;
  header.LateTypeName = kMaterialContainer;
  if (withoutList) attributes->push_back(MakeAttribute("_FtrList", kSheetListCode[sectioned], "FEFE"));
  attributes->push_back(MakeAttribute("MaterialLiteral", kMaterialLiteralCode[sectioned], "FEFEFE"));

  // The data part's feature list gains the literal; this body's own drain
  // tells how many features the list held.
  SpecObjectData& data = *entry->Data;
  const std::string linkHex = Part()->EncodeIntHex(link);
  if (m_featureListItems == 0) {
    if (!sectioned && !data.Attributes.empty()) data.Attributes.front().TypeCode.clear();
    data.Attributes.push_back(MakeAttribute("_FtrList", "8281" + linkHex + (sectioned ? "81" : ""), ""));
  } else if (!data.Attributes.empty()) {
    SpecAttributeRecord& list = data.Attributes.front();
    list.TypeCode = Part()->EncodeIntHex(m_featureListItems + 1) + "81";
    if (list.Value.size() >= 2) list.Value.resize(list.Value.size() - 2);
    list.Value += linkHex;
    if (sectioned) list.Value += "81";
  }
  data.Attributes.push_back(MakeAttribute("MaterialLiteral", linkHex, "FE"));

  return Part()->AddMaterial(copy.get(), static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(m_specObjectId));
}

// ----- sheet edge line style -----

int CSheetBody::SetEdgeLineType(const int& lineType) {
  if (Part() == nullptr || m_specObjectId == 0) return kNoObject;
  if (lineType < 1 || lineType > kMaxLineType || m_edgeLineTypeSet) return kErrLineType;
  m_edgeLineTypeSet = 1;
  SpecPropertyRecord* edge = PropertyOf(ObjectOf(Part(), m_specObjectId), "VPEdge");
  if (edge == nullptr) return kNoObject;
  const std::string& old = edge->Value;
  if (m_edgeLineThicknessSet && StartsWith(old, kEdgeThickness) && old.size() >= kHeadLength + 2) {
    edge->Value = kEdgeBoth + Hex(lineType) + old.substr(kHeadLength, 2);
  } else {
    edge->Value = kEdgeType + Hex(lineType);
  }

  std::string text;
  journal::AppendIntElement(text, "LineType", lineType);
  JournalAttribute(m_document, true, "LineType", m_geometryId, text);
  return 0;
}

int CSheetBody::SetEdgeLineThickness(const int& thickness) {
  if (Part() == nullptr || m_specObjectId == 0) return kNoObject;
  if (thickness < 1 || thickness > kMaxLineThickness || m_edgeLineThicknessSet) return kErrLineThickness;
  m_edgeLineThicknessSet = 1;
  SpecPropertyRecord* edge = PropertyOf(ObjectOf(Part(), m_specObjectId), "VPEdge");
  if (edge == nullptr) return kNoObject;
  const std::string& old = edge->Value;
  if (m_edgeLineTypeSet && StartsWith(old, kEdgeType) && old.size() >= kHeadLength + 2) {
    edge->Value = kEdgeBoth + old.substr(kHeadLength, 2) + Hex(thickness);
  } else {
    edge->Value = kEdgeThickness + Hex(thickness);
  }

  std::string text;
  journal::AppendIntElement(text, "LineThickness", thickness);
  JournalAttribute(m_document, true, "LineThickness", m_geometryId, text);
  return 0;
}

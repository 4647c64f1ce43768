// Graphic attributes of the wireframe, axis and cloud entities: colour, line
// type and thickness, transparency, layer and visibility. Each is given once
// and lives in one visual property of the entity's feature, found by name.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "catv5/K7RTypes.h"
#include "core/data/MaterialCopy.h"
#include "core/output/HexText.h"
#include "entities/AttributeCodes.h"
#include "entities/brep/Bodies.h"
#include "entities/wire/WireEntity.h"
#include "journal/JournalFormat.h"
#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "part/features/FeatureTemplates.h"

using namespace catv5::attributes;

namespace {

// What differs between the classes.
struct GraphicClass {
  int typeCode;
  const char* journalPrefix;
  const char* colourProperty;  // "VPPoint", "VPLine" or "VPMesh"
  bool lineStyle;              // line type and thickness
  bool axisSystem;             // no short "VPGlobal"; hiding always writes 'D'
};

constexpr GraphicClass kGraphicClasses[] = {
    {kTypePoint, "CK7RPoint3D", "VPPoint", false, false},
    {kTypeLine, "CK7RLine3D", "VPLine", true, false},
    {kTypeCircle, "CK7RCircle3D", "VPLine", true, false},
    {kTypeBSpline, "CK7RBSpline3D", "VPLine", true, false},
    {kTypeEllipse, "CK7REllipse3D", "VPLine", true, false},
    {kTypeCompositeCurve, "CK7RCompositeCurve", "VPLine", true, false},
    {kTypeAxisSystem, "CK7RAxisSystem", "VPLine", true, true},
    {kTypeCloudOfPoints, "CK7RCLOUDOFPOINTS", "VPMesh", false, false},
    {kTypeCloudMesh, "CK7RCLOUDMESH", "VPMesh", false, false},
};

const GraphicClass* ClassOf(int typeCode) {
  for (const GraphicClass& c : kGraphicClasses) {
    if (c.typeCode == typeCode) return &c;
  }
  return nullptr;
}

// The data fields of a visual property value, in the order they are written:
// flag bit and number of bytes.
struct VisualField {
  std::uint8_t bit;
  std::size_t bytes;
};
constexpr VisualField kVisualFields[] = {{0x01, 3}, {0x02, 1}, {0x08, 1}, {0x10, 1}};
constexpr std::size_t kFieldCount = sizeof(kVisualFields) / sizeof(kVisualFields[0]);

constexpr std::uint8_t kColourBit = 0x01;
constexpr std::uint8_t kAlphaBit = 0x02;
constexpr std::uint8_t kLineTypeBit = 0x08;
constexpr std::uint8_t kThicknessBit = 0x10;
constexpr std::uint8_t kValueLead = 0x8E;
constexpr std::uint8_t kCountBase = 0xE8;
constexpr std::uint8_t kValueFixed = 0x84;

// A visual property value taken apart: which fields it carries and their bytes.
struct VisualValue {
  std::uint8_t flags = 0;
  std::array<std::array<std::uint8_t, 3>, kFieldCount> data{};

  void Set(std::uint8_t bit, std::array<std::uint8_t, 3> bytes) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      if (kVisualFields[i].bit == bit) data[i] = bytes;
    }
    flags = static_cast<std::uint8_t>(flags | bit);
  }

  std::string Text() const {
    std::string body;
    std::size_t n = 0;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      if ((flags & kVisualFields[i].bit) == 0) continue;
      for (std::size_t k = 0; k < kVisualFields[i].bytes; ++k) AppendHexByte(data[i][k], body);
      n += kVisualFields[i].bytes;
    }
    std::string text;
    AppendHexByte(kValueLead, text);
    AppendHexByte(static_cast<std::uint8_t>(kCountBase + n), text);
    AppendHexByte(kValueFixed, text);
    AppendHexByte(flags, text);
    return text + body;
  }
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte at hex digits 2i and 2i+1, or -1.
int ByteAt(const std::string& text, std::size_t i) {
  if (text.size() < 2 * i + 2) return -1;
  const int hi = HexDigit(text[2 * i]);
  const int lo = HexDigit(text[2 * i + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// Reads the fields of a value; a value that is not well formed reads as empty.
VisualValue ParseVisual(const std::string& text) {
  VisualValue value;
  const int flags = ByteAt(text, 3);
  if (ByteAt(text, 0) != kValueLead || flags < 0) return value;
  std::size_t at = 4;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if ((flags & kVisualFields[i].bit) == 0) continue;
    for (std::size_t k = 0; k < kVisualFields[i].bytes; ++k) {
      const int byte = ByteAt(text, at++);
      if (byte < 0) return VisualValue{};
      value.data[i][k] = static_cast<std::uint8_t>(byte);
    }
    value.flags = static_cast<std::uint8_t>(value.flags | kVisualFields[i].bit);
  }
  return value;
}

SpecObjectEntry* EntryOf(CCatV5Part* part, int objectId) {
  if (part == nullptr || objectId < 1 || static_cast<std::size_t>(objectId) > part->m_partSpecObjects.size()) {
    return nullptr;
  }
  return part->m_partSpecObjects[static_cast<std::size_t>(objectId) - 1].get();
}

SpecPropertyRecord* PropertyOf(SpecObjectEntry& entry, const char* name) {
  for (SpecPropertyRecord& property : entry.Properties) {
    if (property.Name == name) return &property;
  }
  return nullptr;
}

// Adds the field to the named property, rewriting it when present (the fields
// already there are kept) and appending it, counted, when not.
void PutVisualField(SpecObjectEntry& entry, const char* name, std::uint8_t bit, std::array<std::uint8_t, 3> bytes) {
  if (SpecPropertyRecord* property = PropertyOf(entry, name)) {
    VisualValue value = ParseVisual(property->Value);
    value.Set(bit, bytes);
    property->Value = value.Text();
    return;
  }
  VisualValue value;
  value.Set(bit, bytes);
  ++entry.PropertyCount;
  entry.Properties.push_back(catv5::features::MakeProperty(name, value.Text()));
}

// "VPGlobal" of an entity that never had one: the long form, shown, no layer.
constexpr const char* kGlobalShown = "8EEA84C4FF00";
constexpr std::size_t kFormChar = 3;
constexpr std::size_t kShowChar = 7;

}  // namespace

int CWireEntity::SetColor(const K7RColor& colour) {
  const GraphicClass* c = ClassOf(m_typeCode);
  if (c == nullptr) return kNoObject;
  // The cloud mesh's own check is its handle's; it is made here too, so that
  // no component is cut to a byte silently.
  if (!InByteRange(colour.red) || !InByteRange(colour.green) || !InByteRange(colour.blue)) return kErrColourRange;
  if (m_colourSet) return kErrColourSet;
  m_colourSet = 1;
  SpecObjectEntry* entry = EntryOf(Part(), m_specObjectId);
  if (entry == nullptr) return kNoObject;
  if (m_document != nullptr && m_document->m_journalOn) {
    const std::string body = "<COLOR>" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
                             std::to_string(colour.blue) + "</COLOR>";
    catv5::journal::WriteRecord(m_document, (std::string(c->journalPrefix) + "COLOR").c_str(), m_geometryId, "",
                                body);
  }
  PutVisualField(*entry, c->colourProperty, kColourBit,
                 {static_cast<std::uint8_t>(colour.red), static_cast<std::uint8_t>(colour.green),
                  static_cast<std::uint8_t>(colour.blue)});
  return 0;
}

namespace {

// Line type and thickness share their steps: the class and range check, the
// set-once flag, the property, then the journal record.
int SetLineStyle(CWireEntity& entity, const GraphicClass* c, int value, int maxValue, std::uint8_t& flag,
                 int code, std::uint8_t bit, const char* tag) {
  if (c == nullptr || !c->lineStyle) return kNoObject;
  if (value < 1 || value > maxValue || flag) return code;
  flag = 1;
  SpecObjectEntry* entry = EntryOf(entity.Part(), entity.m_specObjectId);
  if (entry == nullptr) return kNoObject;
  PutVisualField(*entry, "VPLine", bit, {static_cast<std::uint8_t>(value), 0, 0});
  CCatiaV5File* document = entity.Document();
  if (document != nullptr && document->m_journalOn) {
    const std::string body = std::string("<") + tag + ">" + std::to_string(value) + "</" + tag + ">";
    catv5::journal::WriteRecord(document, (std::string(c->journalPrefix) + tag).c_str(), entity.m_geometryId, "",
                                body);
  }
  return 0;
}

}  // namespace

int CWireEntity::SetCurveLineType(const int& lineType) {
  return SetLineStyle(*this, ClassOf(m_typeCode), lineType, kMaxLineType, m_lineTypeSet, kErrLineType,
                      kLineTypeBit, "LineType");
}

int CWireEntity::SetCurveLineThickness(const int& thickness) {
  return SetLineStyle(*this, ClassOf(m_typeCode), thickness, kMaxLineThickness, m_thicknessSet, kErrLineThickness,
                      kThicknessBit, "LineThickness");
}

int CWireEntity::SetTransparency(const int& transparency) {
  if (m_typeCode != kTypeCloudMesh) return kNoObject;
  if (!InByteRange(transparency)) return kErrTransparencyRange;
  if (m_transparencySet) return kErrTransparencySet;
  SpecObjectEntry* entry = EntryOf(Part(), m_specObjectId);
  if (entry == nullptr) return kNoObject;
  m_transparencySet = 1;
  if (m_document != nullptr && m_document->m_journalOn) {
    const std::string body = "<TRANSPARENCY>" + std::to_string(transparency) + "</TRANSPARENCY>";
    catv5::journal::WriteRecord(m_document, "CK7RCLOUDMESHTRANSPARENCY", m_geometryId, "", body);
  }
  PutVisualField(*entry, "VPMesh", kAlphaBit, {static_cast<std::uint8_t>(255 - transparency), 0, 0});
  return 0;
}

int CWireEntity::SetLayer(int layer, const char* layerName) {
  const GraphicClass* c = ClassOf(m_typeCode);
  SpecObjectEntry* entry = EntryOf(Part(), m_specObjectId);
  if (c == nullptr || entry == nullptr || layer < 0 || layer > kMaxLayer) return kNoObject;
  if (m_layerSet) return kErrLayerSet;
  m_layerSet = 1;
  if (m_document != nullptr && m_document->m_journalOn) {
    const std::string body = "<LAYER>" + std::to_string(layer) + "</LAYER>";
    catv5::journal::WriteRecord(m_document, (std::string(c->journalPrefix) + "LAYER").c_str(), m_geometryId, "",
                                body);
  }
  if (SpecPropertyRecord* global = PropertyOf(*entry, "VPGlobal")) {
    global->Value = GlobalValueWithLayer(global->Value, layer, !c->axisSystem);
  } else {
    ++entry->PropertyCount;
    entry->Properties.push_back(
        catv5::features::MakeProperty("VPGlobal", GlobalValueWithLayer(kGlobalShown, layer, false)));
  }
  AddPartLayer(layer, layerName);
  return 0;
}

int CWireEntity::SetVisibility(K7RVisibility visibility) {
  const GraphicClass* c = ClassOf(m_typeCode);
  if (c == nullptr) return kNoObject;
  if (visibility != K7R_HIDE && visibility != K7R_SHOW) return kErrVisibilityValue;
  if (m_visibilitySet) return kErrVisibilitySet;
  m_visibilitySet = 1;
  if (visibility == K7R_SHOW) return 0;
  m_show = 0;
  SpecObjectEntry* entry = EntryOf(Part(), m_specObjectId);
  if (entry == nullptr) return kNoObject;
  if (m_document != nullptr && m_document->m_journalOn) {
    catv5::journal::WriteRecord(m_document, (std::string(c->journalPrefix) + "VISIBILITY").c_str(), m_geometryId,
                                "", "<VISIBILITY>HIDDEN</VISIBILITY>");
  }
  SpecPropertyRecord* global = PropertyOf(*entry, "VPGlobal");
  if (global != nullptr && global->Value.size() > kShowChar) {
    const bool longForm = c->axisSystem || global->Value[kFormChar] == 'A';
    global->Value[kShowChar] = longForm ? 'D' : 'B';
  }
  return 0;
}

int CWireEntity::SetPublication(const char* name) {
  const GraphicClass* c = ClassOf(m_typeCode);
  if (c == nullptr || Part() == nullptr || m_specObjectId == 0) return kNoObject;
  if (!IsKeptName(name)) return kErrNameTaken;
  const std::string copy = CopyNameBlankControls(name);
  // The first publication that matches by name or by feature decides.
  switch (Part()->FindPublicationClash(copy, m_specObjectId, false)) {
    case CCatV5Part::PublicationClash::Name: return kErrNameTaken;
    case CCatV5Part::PublicationClash::Feature: return kErrPublished;
    case CCatV5Part::PublicationClash::None: break;
  }
  PublicationRecord record;
  record.kind = 1;
  record.objectId = m_specObjectId;
  record.bodyId = 0;
  record.name = copy;
  Part()->m_publications.push_back(std::move(record));
  if (m_document != nullptr && m_document->m_journalOn) {
    std::string body;
    catv5::journal::AppendTextElement(body, "PubName", copy.c_str());
    catv5::journal::WriteRecord(m_document, (std::string(c->journalPrefix) + "Publication").c_str(), m_geometryId,
                                "", body);
  }
  return 0;
}

int CWireEntity::AddToSelectionSet(const int& setId) {
  const GraphicClass* c = ClassOf(m_typeCode);
  if (c == nullptr || Part() == nullptr || m_specObjectId == 0) return kNoObject;
  // The axis system's member names the part's main body object.
  constexpr int kAxisSystemBodyObject = 9;
  if (!Part()->FileInSelectionSet(setId, m_specObjectId, m_bodyId, c->axisSystem ? kAxisSystemBodyObject : 0)) {
    return kErrSelectionSet;
  }
  if (m_document != nullptr && m_document->m_journalOn) {
    std::string body;
    catv5::journal::AppendIntElement(body, "SSID", setId);
    catv5::journal::WriteRecord(m_document, (std::string(c->journalPrefix) + "SelectionSet").c_str(), m_geometryId,
                                "", body);
  }
  return 0;
}

namespace {

// The curves that take a material: the release index from which analysis
// kinds 2 to 5 are allowed, and whether the header flags become 17.
struct MaterialClass {
  int typeCode;
  int fullKindsRelease;
  bool flagsSeventeen;
};

constexpr MaterialClass kMaterialClasses[] = {
    {kTypeLine, 3, false},    {kTypeCircle, 4, false},         {kTypeBSpline, 4, true},
    {kTypeEllipse, 4, true},  {kTypeCompositeCurve, 4, true},
};

const MaterialClass* MaterialClassOf(int typeCode) {
  for (const MaterialClass& c : kMaterialClasses) {
    if (c.typeCode == typeCode) return &c;
  }
  return nullptr;
}

// The "_FtrList" and "MaterialLiteral" class codes, below release index 7 and from 7.
constexpr const char* kFeatureListCode[2] = {"800F390000E8E01A", "802C807C3DE8E01A"};
constexpr const char* kMaterialLiteralCode[2] = {"800D390000E8C017", "809F2B0100E8C017"};
constexpr std::uint8_t kMaterialNameForm = 0x82;
constexpr std::uint8_t kMaterialHeaderFlags = 0x11;

}  // namespace

int CWireEntity::SetMaterial(K7RMaterial* material) {
  const MaterialClass* c = MaterialClassOf(m_typeCode);
  if (c == nullptr || Part() == nullptr) return kNoObject;
  if (m_materialSet) return kErrMaterialSet;
  if (material == nullptr) return kNoObject;
  // A material without an analysis part is an isotropic one of zero values
  // for the call; the host's material is left as given.
  const AnalysisStandIn standIn(material);
  const int kind = material->analysis != nullptr ? material->analysis->kind : 0;
  const int release = Part()->m_releaseIndex;
  const bool fullKind = kind >= 2 && kind <= 5;
  if ((release < c->fullKindsRelease && fullKind) || (release == 0 && kind >= 1 && kind <= 5)) {
    return kErrMaterialKind;
  }
  SpecObjectEntry* entry = EntryOf(Part(), m_specObjectId);
  if (entry == nullptr || entry->Header == nullptr || entry->Data == nullptr) return kNoObject;
  m_materialSet = 1;
  const std::unique_ptr<K7RMaterial> copy = catv5::features::MakeBodyMaterialCopy(*material);
  Part()->m_materialsPresent = 1;
  Part()->m_materialContainerFlag = 1;
  if (Part()->m_journalOn) Part()->JournalMaterial(material, m_geometryId);

  // The link object takes the next object id; the feature refers to it.
  const int link = Part()->AddMaterialLink(m_specObjectId, copy->name, 0);
  if (link < 0) return link;
  const bool sectioned = release >= kSectionedRelease;
  SpecObjectRecord& header = *entry->Header;
  for (SpecAttributeRecord& attribute : header.Attributes) {
    if (attribute.Name == "FromExternalSpecification") attribute.Value = "FEFE";
  }
  if (c->flagsSeventeen) header.HeaderFlags = kMaterialHeaderFlags;
  header.LateTypeMode = kMaterialNameForm;
  header.LateTypeName = "MaterialDataCont";
  header.Attributes.push_back(catv5::features::MakeAttribute("_FtrList", kFeatureListCode[sectioned], "FEFE"));
  header.Attributes.push_back(
      catv5::features::MakeAttribute("MaterialLiteral", kMaterialLiteralCode[sectioned], "FEFEFE"));
  // The data attributes ended with the "FE" closing the line's and the
  // circle's "TypeObject" link (held at the end of its code) or, below index 7,
  // the other curves' path. The material literal's "FE" ends them now, so that
  // one goes: left in place, the reader stops before the material attributes.
  SpecObjectData& data = *entry->Data;
  auto dropClosing = [](std::string& hex) {
    if (hex.ends_with("FE")) hex.resize(hex.size() - 2);
  };
  bool typeObject = false;
  for (SpecAttributeRecord& attribute : data.Attributes) {
    if (attribute.Name != "TypeObject") continue;
    typeObject = true;
    attribute.Value.clear();
    dropClosing(attribute.TypeCode);
  }
  if (!typeObject && data.Attributes.empty() && !sectioned) dropClosing(data.Path);
  const std::string linkHex = Part()->EncodeIntHex(link);
  data.Attributes.push_back(catv5::features::MakeAttribute("_FtrList", "8281" + linkHex + (sectioned ? "81" : ""), ""));
  data.Attributes.push_back(catv5::features::MakeAttribute("MaterialLiteral", linkHex, "FE"));
  return Part()->AddMaterial(copy.get(), static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(m_specObjectId));
}

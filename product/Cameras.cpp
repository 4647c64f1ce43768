/*
 * Builds the catalog and camera objects of an object list and turns camera values into the hex
 * text stored in them. A row of kCameraLists selects the name tables, codes and optional parts for
 * a list, so both Append functions run one path whatever the list. The name tables belong to the
 * document and carry state from call to call: a camera writes an attribute, type or property name
 * as text the first time and as an id once the table knows it. The order in which objects and
 * names are added therefore decides the output. Camera values are expected in the form
 * MakeCameraValues gives.
 */
#include "product/Cameras.h"

#include <cstdio>
#include <cstring>

#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "core/session/TraceLog.h"
#include "part/features/FeatureTemplates.h"

namespace catv5::product {

// The extern declaration in the header gives this constant external linkage. Without that include,
// a const at namespace scope would be local to this file and other users would not link.
const char* const kCameraDescriptorD1 =
    "2E0000001103B341DCFB000002153C6146340000000E0700000005000902000000000C000000000000000000000400000000";
const char* const kCameraDescriptorD2 =
    "3300000011037274EC3A000005044A4072AE0000034607000000050009020000000543415449410C00000000000000000000040000000081";

namespace {

// A container link of a list's objects: container number, code and container id.
struct ContainerLink {
  int container;  // 0: no link
  std::uint32_t code;
  const char* id;
};

// How one list writes its camera and catalog objects.
struct CameraListRow {
  CameraList list;
  // Pointers to members, not to pools: the table is constant and shared, and each call applies the
  // pointers to the document it was given.
  NamePool CCatiaV5File::*names;
  NamePool CCatiaV5File::*typeNames;
  NamePool CCatiaV5File::*attributeNames;
  // Camera object (typeName null: the list holds no cameras).
  const char* typeName;
  const char* descriptor;
  // When set, the encoded catalog number is appended to the descriptor text, which is then
  // incomplete without it.
  bool descriptorTakesCatalogNumber;
  std::uint8_t kind;
  bool cameraStamps;
  ContainerLink cameraLink;
  bool version;
  bool nameAttribute;
  // Becomes the ClassSlot of the camera's data part: 16 in the named-view rows, 36 in the scene
  // rows.
  int dataKind;
  bool dataTakesSceneNumber;
  bool displayProperties;
  // Catalog object.
  ContainerLink catalogLink;
  bool catalogStamps;
  const char* catalogLinksCode;
  const char* catalogLinksValue;
  bool catalogValueTakesCatalogNumber;
};

constexpr ContainerLink kNoLink = {0, 0, nullptr};
constexpr ContainerLink kNamedViewLink = {10, 0x3F140000u, "2258615400000278"};
constexpr ContainerLink kNewSceneLink = {15, 0x55030000u, "7274EC3A0000046C"};

// The values are positional, so a field added to CameraListRow must be added at the same place in
// each row. The work-scene row has a null type name, which makes AppendCameraObject return before
// it could use the null descriptor.
const CameraListRow kCameraLists[] = {
    {CameraList::PartNamedViews, &CCatiaV5File::m_poolCameraStreamName, &CCatiaV5File::m_poolCameraTypeName,
     &CCatiaV5File::m_poolCameraAttributeName, "CATICamera", kCameraDescriptorD1, true, 0x54, false, kNoLink, false,
     true, 16, false, false, {10, 0x01060000u, "225861540000096C"}, false, "8041150000E8E01801", "838182E8016F",
     true},
    {CameraList::ProductNamedViews, &CCatiaV5File::m_poolNamedViewName, &CCatiaV5File::m_poolNamedViewTypeName,
     &CCatiaV5File::m_poolNamedViewAttributeName, "CATIProdCamera", kCameraDescriptorD1, false, 0x54, true,
     kNamedViewLink, true, true, 16, false, true, kNamedViewLink, true, "8041150000E8E01801", "838182E8016F", false},
    {CameraList::NewScenes, &CCatiaV5File::m_poolNewSceneName, &CCatiaV5File::m_poolNewSceneTypeName,
     &CCatiaV5File::m_poolNewSceneAttributeName, "CATIProdCamera", kCameraDescriptorD2, false, 0x44, true,
     kNewSceneLink, false, false, 36, true, false, kNewSceneLink, false, "DDA6E8E01801", "838182E8016F", false},
    {CameraList::Scenes, &CCatiaV5File::m_poolSceneName, &CCatiaV5File::m_poolSceneTypeName,
     &CCatiaV5File::m_poolSceneAttributeName, "CATIProdCamera", kCameraDescriptorD2, false, 0x44, false, kNoLink,
     false, false, 36, true, false, {13, 0x55030000u, "7274EC3A0000046C"}, false, "DDA6E8E01801", "838182E8016F",
     false},
    {CameraList::WorkScenes, &CCatiaV5File::m_poolWorkSceneName, &CCatiaV5File::m_poolWorkSceneTypeName,
     &CCatiaV5File::m_poolWorkSceneAttributeName, nullptr, nullptr, false, 0, false, kNoLink, false, false, 0, false,
     false, {14, 0x5D030000u, "7274EC3A0000046C"}, false, "DDABE8E01801", "828184E8016FFE", false},
};

// Matches on the list field, not on the position, so the rows may stand in any order. A value
// without a row, such as CameraList::Count, gives null, which both Append functions turn into -1.
const CameraListRow* RowOf(CameraList list) {
  for (const CameraListRow& row : kCameraLists) {
    if (row.list == list) return &row;
  }
  return nullptr;
}

constexpr const char* kStampNames[3] = {"CreationDate", "Identifier", "OwnerName"};

// The time stamps and the container link of a header, from the current time.
void StampAndLink(CCatiaV5File& document, SpecObjectRecord& header, bool stamps, const ContainerLink& link) {
  // Read once, so that the stamps and the container link of one object carry the same time.
  const std::int64_t t = catv5::features::CurrentTime();
  if (stamps) {
    // The stamps hold the time's low 32 bits.
    header.Stamp1 = document.EncodeIntHex(static_cast<std::int32_t>(static_cast<std::uint32_t>(t & 0xFFFFFFFF)));
    header.Stamp2 = header.Stamp1;
  }
  // With container 0 the link fields of the header stay as they were. Otherwise the link text is
  // the full form if the document supplied one, and empty if not.
  if (link.container != 0) {
    std::optional<std::string> full;
    document.BuildContainerLinkHex(header.LinkField, header.LinkByte, full, link.container,
                                   static_cast<std::uint64_t>(t), link.code, link.id);
    header.LinkText = full.value_or(std::string());
  }
}

// An attribute named by its id in the list's name table, or as text entered
// into it; "viewAngle" is known under the key "viewangle".
SpecAttributeRecord NamedAttribute(NamePool& names, const char* name, const char* code, std::string value) {
  // Only the table key is in lower case; the text written to the object on first use keeps the
  // capital A. Lookup and entry must use the same key, or the id would never be found again.
  const char* key = std::strcmp(name, "viewAngle") == 0 ? "viewangle" : name;
  SpecAttributeRecord attribute;
  const int id = names.Find(key);
  // A negative result means the name is unknown, so 0 is a valid id.
  if (id >= 0) {
    attribute.NameId = static_cast<std::uint32_t>(id);
  } else {
    attribute.Name = name;
    names.Add(key);
  }
  attribute.TypeCode = code;
  attribute.Value = std::move(value);
  return attribute;
}

// A property by its id in the attribute-name table, or as text entered into it.
SpecPropertyRecord NamedProperty(NamePool& attributeNames, const char* name, std::string value) {
  SpecPropertyRecord property;
  const int id = attributeNames.Find(name);
  if (id >= 0) {
    property.NameId = static_cast<std::uint32_t>(id);
  } else {
    property.Name = name;
    attributeNames.Add(name);
  }
  property.Value = std::move(value);
  return property;
}

// Each triple gives three reals in the order passed, so the four triples of a camera matrix give
// twelve reals.
std::string FullReals(std::initializer_list<const double*> triples) {
  std::string hex;
  for (const double* triple : triples) {
    for (int i = 0; i < 3; ++i) hex += FullRealHex(triple[i]);
  }
  return hex;
}

// Object numbers start at 1: the number is the list's length after the insertion, so object n sits
// at index n - 1. Inserting or removing entries elsewhere in the list would break this match.
int Append(SpecObjectList& objects, std::unique_ptr<SpecObjectEntry> entry) {
  objects.push_back(std::move(entry));
  const auto number = static_cast<int>(objects.size());
  objects.back()->Header->ObjectId = static_cast<std::uint32_t>(number);
  return number;
}

}  // namespace

// The axis is computed from the already negated sight, so the loop has to come first. Example:
// host sight (0, 0, -1) and zenith (0, 1, 0) store the sight as (0, 0, 1) and give the axis (1, 0,
// 0). Nothing is normalised here; the lengths of the input vectors carry through.
CameraValues MakeCameraValues(double focus, double param, int type, const double origin[3], const double sight[3],
                              const double zenith[3]) {
  CameraValues v;
  v.focus = focus;
  v.param = param;
  v.type = type;
  for (int i = 0; i < 3; ++i) {
    v.origin[i] = origin[i];
    v.sight[i] = -sight[i];
    v.zenith[i] = zenith[i];
  }
  v.axis[0] = v.zenith[1] * v.sight[2] - v.zenith[2] * v.sight[1];
  v.axis[1] = v.zenith[2] * v.sight[0] - v.zenith[0] * v.sight[2];
  v.axis[2] = v.zenith[0] * v.sight[1] - v.zenith[1] * v.sight[0];
  return v;
}

// The bits are copied with memcpy because reading a double through an integer pointer is undefined
// behaviour. For 1.0 the bits are 3FF0000000000000.
std::string FullRealHex(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::string hex = "E6";
  AppendHexU64(bits, hex);
  return hex;
}

std::string NamedViewGlobalValue(int layer, int visibility) {
  if (layer == -1) return visibility != 0 ? "8EE9842200" : "8EE9842B00";
  std::string hex = "8EEA84";
  // The layer is split over two bytes: its multiple of 256 goes into the top two bits of the
  // first, beside 4 for visible or 13 for hidden, and the remainder fills the second. Layer 300,
  // visible, gives 1 * 64 + 4 = 68 (hex 44) and 44 (hex 2C). Two bits reach layer 1023, which
  // covers the permitted 999.
  AppendHexByte(static_cast<std::uint8_t>((layer / 256) * 64 + (visibility != 0 ? 4 : 13)), hex);
  AppendHexByte(static_cast<std::uint8_t>(layer % 256), hex);
  return hex + "00";
}

std::string NamedViewLineValue(int red, int green, int blue) {
  std::string hex = "8EEB8401";
  AppendHexByte(static_cast<std::uint8_t>(red), hex);
  AppendHexByte(static_cast<std::uint8_t>(green), hex);
  AppendHexByte(static_cast<std::uint8_t>(blue), hex);
  return hex;
}

int AppendCatalogObject(CCatiaV5File& document, SpecObjectList& objects, CameraList list, int partCatalogNumber) {
  const CameraListRow* row = RowOf(list);
  if (row == nullptr) return -1;
  NamePool& names = document.*(row->names);
  NamePool& attributeNames = document.*(row->attributeNames);

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  // The catalog's kind goes in the option byte; the record kind stays 0 (a feature).
  header.HeaderFlags = 20;
  header.TypeName = "catalogManager";
  names.Add("catalogManager");
  StampAndLink(document, header, row->catalogStamps, row->catalogLink);
  header.DescriptorMode = 0x81;

  std::string value = row->catalogLinksValue;
  // The link holds the catalog number minus one, so number 5 is encoded as 4. The closing code is
  // added here because this row's fixed value stops before the number.
  if (row->catalogValueTakesCatalogNumber) value += document.EncodeIntHex(partCatalogNumber - 1) + "E8016FFE";
  SpecAttributeRecord links;
  links.Name = "catalogLinks";
  names.Add("catalogLinks");
  links.TypeCode = row->catalogLinksCode;
  links.Value = std::move(value);
  header.Attributes.push_back(std::move(links));

  SpecObjectData& data = *entry->Data;
  data.ClassSlot = 222;
  data.Path = "04FEFE";
  SpecAttributeRecord manager;
  manager.Name = "CATCatalogManager";
  manager.TypeCode = "FEFEFE";
  data.Attributes.push_back(std::move(manager));

  // The stamp names are written as text and entered in the table, so cameras appended later find
  // them there and write ids.
  for (const char* name : kStampNames) {
    SpecPropertyRecord property;
    property.Name = name;
    property.Value = "81";
    attributeNames.Add(name);
    entry->Properties.push_back(std::move(property));
  }
  // The count is stored with an offset of 0x81: the three stamp properties give 0x84.
  entry->PropertyCount = static_cast<std::uint8_t>(0x81 + entry->Properties.size());
  return Append(objects, std::move(entry));
}

int AppendCameraObject(CCatiaV5File& document, SpecObjectList& objects, const CameraObjectInput& input,
                       const CameraValues& values) {
  const CameraListRow* row = RowOf(input.list);
  if (row == nullptr || row->typeName == nullptr) return -1;
  NamePool& names = document.*(row->names);
  NamePool& typeNames = document.*(row->typeNames);
  NamePool& attributeNames = document.*(row->attributeNames);

  // The "Name" value holds the name's id as two hex digits: refuse before
  // anything enters the tables, so the list stays consistent.
  if (row->nameAttribute) {
    // A known name keeps its id; a new one is judged by the table's counter, taken as the id it
    // would receive. Id 255 still fits as "ff", while 256 is refused.
    const int known = names.Find(input.name.c_str());
    const int id = known >= 0 ? known : names.Counter();
    if (id > 0xFF) {
      TraceLine("Named view \"%s\" refused: more names than its list can number\n", input.name.c_str());
      return kCameraNameIdTooLarge;
    }
  }

  auto entry = std::make_unique<SpecObjectEntry>();
  SpecObjectRecord& header = *entry->Header;
  header.HeaderFlags = row->kind;
  header.TypeName = input.name;
  names.Add(input.name.c_str());
  // Looked up after the name is entered, so that a new name has its id by now. The "Name"
  // attribute below refers to it.
  const int nameId = names.Find(input.name.c_str());
  StampAndLink(document, header, row->cameraStamps, row->cameraLink);

  const int typeId = typeNames.Find(row->typeName);
  // The first camera of a type carries the whole descriptor and enters the type name; later ones
  // refer to that type by its id. The mode byte tells the two forms apart, so mode and descriptor
  // must change together.
  if (typeId >= 0) {
    header.DescriptorMode = 0xFD;
    header.TypeDescriptor = document.EncodeIntHex(typeId);
  } else {
    header.DescriptorMode = 0xE5;
    header.TypeDescriptor = row->descriptor;
    if (row->descriptorTakesCatalogNumber) header.TypeDescriptor += document.EncodeIntHex(input.partCatalogNumber);
    typeNames.Add(row->typeName);
  }

  // The one parameter is the view angle for type 0 and the zoom for type 1; the other value gets a
  // constant. Type 0 with 20.0 stores angle 20.0 and zoom 0.0083306, while type 1 with 0.02 stores
  // angle 13.5 and zoom 0.02.
  const double viewAngle = values.type != 0 ? 13.5 : values.param;
  const double zoom = values.type == 1 ? values.param : 0.0083306;
  // The last attribute of the list ends in "FEFE", the others in a single "FE". Zoom is last just
  // when neither "Version" nor "Name" follows. An attribute added at the end has to take over the
  // double ending.
  const bool zoomLast = !row->version && !row->nameAttribute;
  auto& attributes = header.Attributes;
  attributes.push_back(NamedAttribute(names, "matrix", "80AB150000E8E007018D81",
                                      FullReals({values.axis, values.zenith, values.sight, values.origin}) + "FE"));
  attributes.push_back(
      NamedAttribute(names, "type", values.type != 0 ? "8093150000E8C01C0182" : "8093150000E8C01C0181", "FE"));
  attributes.push_back(NamedAttribute(names, "viewAngle", "8076150000E8C00701", FullRealHex(viewAngle) + "FE"));
  attributes.push_back(NamedAttribute(names, "focus", "80AC150000E8C00701", FullRealHex(values.focus) + "FE"));
  attributes.push_back(
      NamedAttribute(names, "zoom", "80AD150000E8C00701", FullRealHex(zoom) + (zoomLast ? "FEFE" : "FE")));
  if (row->version) attributes.push_back(NamedAttribute(names, "Version", "81E8C00701", FullRealHex(12.0) + "FE"));
  if (row->nameAttribute) {
    char id[8];
    std::snprintf(id, sizeof id, "%02x", static_cast<unsigned>(nameId) & 0xFFu);
    attributes.push_back(NamedAttribute(names, "Name", "82E8C01237", std::string(id) + "FEFE"));
  }

  SpecObjectData& data = *entry->Data;
  data.ClassSlot = static_cast<std::uint32_t>(row->dataKind);
  data.Path = row->dataTakesSceneNumber ? document.EncodeIntHex(input.sceneFeatureNumber) + "FEFE" : "FEFE";

  for (const char* name : kStampNames) entry->Properties.push_back(NamedProperty(attributeNames, name, "81"));
  if (row->displayProperties) {
    // Without a display state the defaults apply: no layer, visible and white.
    const CameraDisplay display = input.display.value_or(CameraDisplay{});
    entry->Properties.push_back(
        NamedProperty(attributeNames, "VPGlobal", NamedViewGlobalValue(display.layer, display.visibility)));
    entry->Properties.push_back(
        NamedProperty(attributeNames, "VPLine", NamedViewLineValue(display.red, display.green, display.blue)));
  }
  entry->PropertyCount = static_cast<std::uint8_t>(0x81 + entry->Properties.size());
  return Append(objects, std::move(entry));
}

}  // namespace catv5::product

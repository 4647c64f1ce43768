#include "core/containers/DocumentProperty.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "core/containers/HexBuilder.h"
#include "core/containers/StorageStreams.h"
#include "core/document/CatiaV5File.h"
#include "core/document/DocumentUtilities.h"

namespace {

constexpr std::size_t kMaxU16 = 0xFFFF;
constexpr std::size_t kMaxLengthByte = 0xFF;
constexpr const char* kNoIdentifier = "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF";

// A catalog link entry: identifier (null for the generic form), file name
// (null for none), extension, and the counts of its trailer.
struct Catalog {
  const char* identifier;
  const char* file;
  const char* extension;
  int k;
  int m;
};

constexpr Catalog C(const char* id, const char* file, int k, int m = 0, const char* ext = "feat") {
  return {id, file, ext, k, m};
}

// C1 to C30, index i holding Ci.
constexpr std::array<Catalog, 31> kCatalogs = {{
    {},
    C(nullptr, "Literals.feat", 2),
    C(nullptr, "ProductModel.feat", 1),
    C(nullptr, "MechMod.feat", 2),
    C(nullptr, "AsmCst.feat", 1),
    C("09DC64110000011E35DC47A100000001", "MechMod.feat", 14),
    C(nullptr, "CATHybridShape.feat", 1),
    C("809BE8250000584B36FA40D80008119E", "CATHybridShape.feat", 12),
    C("09DC64110000011835DC4AA700000001", "ProductModel.feat", 6, 1),
    C("8086F01C00006EF135DAEBC0000B71B7", "Literals.feat", 6),
    C(nullptr, "MaterialExt.feat", 1),
    C(nullptr, "Material.feat", 1),
    C(nullptr, "ObjectSpecsModeler.feat", 1),
    C("AC9606A2000001F53769F5C900000001", "ObjectSpecsModeler.feat", 2),
    C("690B9E1600001C2335DD39050004C6F9", "Material.feat", 6),
    C("80A9235500001388388C53D800072D45", "MaterialExt.feat", 2),
    C("80926F310000263D38A3DB44000A0813", "AnalysisMaterial.feat", 6),
    C("5F9B5476000000DE35EFA7BF00000001", "DraftCatalog.feat", 4),
    C(nullptr, nullptr, 4, 0, "CATUnloadable"),
    C(nullptr, "CATCamCatalog.feat", 1),
    C("B341DCFB000002153C6146340000000E", "CATCamCatalog.feat", 2),
    C(nullptr, "CATSiMuStUpDocument.feat", 1),
    C("8094279300000CC5374EB4CB0007A06C", "CATSiMuStUpDocument.feat", 6),
    C(nullptr, "CATObjectSceneStUp.feat", 1),
    C("80A2BE370000312D37D91AF400050A8E", "CATObjectSceneStUp.feat", 2),
    C(nullptr, "CATNewScenesStUp.CATfct", 1, 0, "CATfct"),
    C("47C7F87E000013C43EE0A87500000001", "CATNewScenesStUp.CATfct", 4, 0, "CATfct"),
    C(nullptr, "DraftCatalog.feat", 2),
    C(nullptr, "WF2D.feat", 2),
    C(nullptr, "WF3D.feat", 2),
    C("09DC6411000000EB35DC480000000001", "WF2D.feat", 2),
}};

void AppendSeparator(HexBuilder& out) { out.Bytes({0xE0, 0x02, 0x00, 0x00, 0x00, 0x00, 0x22, 0x02, 0x00, 0x00, 0x00}); }

void AppendTrailer(HexBuilder& out, std::uint32_t k, std::uint32_t m) {
  out.Bytes({0x9F, 0x22, 0x00, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x23}).U32(k);
  out.U8(0x21).U16(m).Bytes({0x21, 0x00, 0x00, 0x9F});
}

// The entry's fields fit their length fields: extension byte, 16-bit name and size 2.
bool EntryFits(std::string_view extension, const std::string_view* name) {
  const std::size_t nameField = name != nullptr ? 2 + name->size() : 0;
  return extension.size() <= kMaxLengthByte && (name == nullptr || name->size() <= kMaxU16) &&
         7 + extension.size() + nameField <= kMaxU16;
}

// One link entry: its head, then the body with every byte preceded by 3B 01.
// identifierHex empty: the generic form. name null: no name field.
void AppendLinkEntry(HexBuilder& out, std::string_view identifierHex, std::string_view extension,
                     const std::string_view* name) {
  const std::size_t nameField = name != nullptr ? 2 + name->size() : 0;
  HexBuilder body;
  if (identifierHex.empty()) {
    body.U8(1).U8(0x6F).Zeros(4).U8(13).Text("GenericLocate");
  } else {
    body.U8(17).U8(0x03).Hex(identifierHex).Zeros(4).U8(5).Text("CATIA");
  }
  body.U32(static_cast<std::uint32_t>(15 + extension.size() + nameField));
  body.U8(5).Text("DocId");
  body.U16(static_cast<std::uint32_t>(7 + extension.size() + nameField));
  body.U8(1).U8(4).Text("File");
  body.U8(static_cast<std::uint32_t>(extension.size())).Text(extension);
  if (name != nullptr) body.U16(static_cast<std::uint32_t>(name->size())).Text(*name);
  out.Bytes({0xE0, 0x03, 0x00, 0x00, 0x00, 0x00, 0x22}).U32(static_cast<std::uint32_t>(body.ByteCount()));
  out.Hex(PrefixHexBytes(body.Str()));
}

// Catalog entry i; k < 0 keeps the table's count.
void AppendCatalog(HexBuilder& out, int i, bool trailer, int k = -1) {
  const Catalog& c = kCatalogs[static_cast<std::size_t>(i)];
  std::string_view file = c.file != nullptr ? c.file : "";
  AppendLinkEntry(out, c.identifier != nullptr ? c.identifier : "", c.extension, c.file != nullptr ? &file : nullptr);
  if (trailer) AppendTrailer(out, static_cast<std::uint32_t>(k >= 0 ? k : c.k), static_cast<std::uint32_t>(c.m));
}

// A catalog entry of a product group: separator, entry, trailer.
void AppendGroupCatalog(HexBuilder& out, int i, int k = -1) {
  AppendSeparator(out);
  AppendCatalog(out, i, true, k);
}

void AppendNumbering(HexBuilder& out, std::uint8_t tag, int from, int to) {
  for (int n = from; n <= to; ++n) out.U8(tag).U32(static_cast<std::uint32_t>(n));
}

void AppendOwner(HexBuilder& out) { out.Bytes({0x9F, 0x36, 0x08}).Text(kStorageOwner); }

std::string ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

// The groups of a product's document property stream and their sizes.
struct ProductGroups {
  bool cameras, materials, setup, scenes, literals, annotations;
  int extra;
  int Size() const {
    int size = (cameras ? 2 : 0) + (materials ? 10 : 0) + (setup ? 2 : 0) + (scenes ? 2 : 0) + (literals ? 1 : 0);
    if (annotations) size += 4 + extra + (materials ? 0 : 3);
    return size;
  }
};

ProductGroups GroupsOf(const CCatiaV5File& d) {
  ProductGroups g{};
  g.cameras = d.m_hasNamedViews != 0;
  g.materials = d.m_hasMaterials != 0;
  g.setup = d.m_hasSimulationSetup != 0;
  g.scenes = d.m_hasScenes != 0;
  g.literals = (d.m_hasLiterals && !d.m_hasMaterials) || d.m_hasParameters || d.m_hasAnnotations;
  g.annotations = g.literals && d.m_hasAnnotations;
  g.extra = static_cast<int>(d.m_linkEntries.size());
  return g;
}

// Writes the product's groups; with links set, records their link numbers
// (n starting at the component count) and returns the final n.
int AppendProductGroups(HexBuilder& out, CCatiaV5File& d, const ProductGroups& g, bool links, int n) {
  auto& link = d.m_productLinkNumbers;
  if (g.cameras) {
    AppendGroupCatalog(out, 19);
    AppendGroupCatalog(out, 20);
    if (links) link[0] = n + 4;
    n += 2;
  }
  if (g.materials) {
    for (int i = 10; i <= 18; ++i) AppendGroupCatalog(out, i);
    AppendGroupCatalog(out, 9, 2);
    if (links) link[1] = n + 20;
    n += 10;
  }
  if (g.setup) {
    AppendGroupCatalog(out, 21);
    AppendGroupCatalog(out, 22);
    if (links) link[2] = n + 4;
    n += 2;
  }
  if (g.scenes) {
    const bool early = d.m_releaseIndex < 3;
    AppendGroupCatalog(out, early ? 23 : 25);
    AppendGroupCatalog(out, early ? 24 : 26);
    if (links) link[3] = n + 4;
    n += 2;
  }
  if (g.literals) {
    AppendGroupCatalog(out, 9, 2);
    n += 1;
  }
  if (g.annotations) {
    int m = n;
    if (!g.materials) {
      AppendGroupCatalog(out, 17, 16);
      AppendGroupCatalog(out, 12);
      AppendGroupCatalog(out, 13);
      m += 3;
    }
    for (int i = 27; i <= 30; ++i) AppendGroupCatalog(out, i);
    for (const std::string& entry : d.m_linkEntries) out.Hex(entry);
    if (links) link[4] = g.extra == 0 ? m + 8 : m + 4 + 2 * g.extra;
    n = m + 4 + g.extra;
  }
  return n;
}

std::uint16_t Saturate16(int value) { return static_cast<std::uint16_t>(std::min(value, 0xFFFF)); }

}  // namespace

CCatDocProperty::CCatDocProperty(const char* documentName) : m_document(WorkPartDocument()) {
  if (documentName != nullptr) m_name = documentName;
}

CCatDocProperty::CCatDocProperty() : m_document(WorkPartDocument()) {}

int CCatDocProperty::AddComponentDocument(const char* name, const char* identifier, CCatiaV5File& product) {
  if (name == nullptr) return -1;
  ComponentRecord record;
  record.name = name;
  record.extension = ExtensionOf(record.name);
  std::string_view nameView = record.name;
  if (!EntryFits(record.extension, &nameView)) return -1;
  const auto same = m_componentIndex.find(record.name);
  if (same != m_componentIndex.end()) {
    ComponentRecord& known = m_components[same->second];
    known.useCount = Saturate16(known.useCount + 1);
  } else {
    m_documentIds.emplace(record.name, identifier != nullptr ? identifier : kNoIdentifier);
    m_componentIndex.emplace(record.name, m_components.size());
    m_components.push_back(std::move(record));
  }
  product.m_productLinkNumbers.fill(static_cast<int>(m_components.size()));
  return 0;
}

std::optional<std::string> CCatDocProperty::FindDocumentId(const char* name) const {
  if (name == nullptr) return std::nullopt;
  auto it = m_documentIds.find(name);
  if (it == m_documentIds.end()) return std::nullopt;
  return it->second;
}

int CCatDocProperty::WriteComponentEntries(CCatiaV5File& document, std::string& hex, int& groupEntries) {
  HexBuilder out;
  const int count = static_cast<int>(m_components.size());
  AppendTrailer(out, static_cast<std::uint32_t>(3 * count + 4), 1);
  for (ComponentRecord& record : m_components) {
    std::string& ext = record.extension;
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    if (ext == "CATPRODUCT") ext = "CATProduct";
    if (ext == "CATPART") ext = "CATPart";
    std::string id = FindDocumentId(record.name.c_str()).value_or(kNoIdentifier);
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
    std::string_view nameView = record.name;
    AppendSeparator(out);
    if (id == kNoIdentifier || id.size() != 32) {
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      AppendLinkEntry(out, "", ext, &nameView);
      AppendTrailer(out, 1, 0);
    } else {
      AppendLinkEntry(out, id, ext, &nameView);
      AppendTrailer(out, 3u * record.useCount, record.useCount);
    }
  }
  const ProductGroups groups = GroupsOf(document);
  const int n = AppendProductGroups(out, document, groups, true, count);
  AppendNumbering(out, 0x22, 1, 5);
  for (int i = 0; i < n; ++i) out.U8(0x22).U32(static_cast<std::uint32_t>(i + 6));
  AppendOwner(out);
  groupEntries = groups.Size();
  hex += out.Str();
  return 0;
}

int CCatDocProperty::WriteStream(CCatiaV5File& document) {
  CCatiaV5File& d = document;
  const bool part = d.m_documentKind == kDocumentKindPart;
  const bool product = d.m_documentKind == kDocumentKindProduct;
  if (!part && !product) return -1;
  const std::string name = m_name.value_or("");
  const std::string extension = ExtensionOf(name);
  std::string_view nameView = name;
  if (!EntryFits(extension, &nameView)) return -1;
  for (const std::string& entry : d.m_linkEntries) {
    if (entry.size() % 2 != 0) return -1;
  }

  HexBuilder head;
  // The property-stream preamble (the storage-property head without its class name).
  head.U8(0x4E).U32(17).Text("DASSAULT-SYSTEMES").U32(5).Text("CATIA").U32(6).Text("041803").U8(0x50).Zeros(84);
  head.ShortText("CATDocumentProperty");
  head.Bytes({0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x22, 0x02, 0x00, 0x00, 0x00, 0x22});

  HexBuilder body;
  body.U8(0x00).ShortText("CATSymbolProperty");
  body.Bytes({0xE0, 0x02, 0x00, 0x00, 0x00, 0x00, 0x22, 0x02, 0x00, 0x00, 0x00, 0x00});
  body.ShortText("CATOctetArray");
  AppendLinkEntry(body, "", extension, &nameView);
  AppendTrailer(body, 0, 0);
  AppendSeparator(body);

  std::uint32_t entryCount = 0;
  if (part) {
    const int extra = static_cast<int>(d.m_linkEntries.size());
    entryCount = static_cast<std::uint32_t>(10 + extra);
    for (int i = 1; i <= 9; ++i) {
      AppendCatalog(body, i, true);
      AppendSeparator(body);
    }
    AppendCatalog(body, 10, false);
    for (const std::string& entry : d.m_linkEntries) body.Hex(entry);
    AppendTrailer(body, 2, 0);
    const std::uint8_t tag = d.m_releaseIndex < 7 ? 0x22 : 0x24;
    AppendNumbering(body, tag, 1, 10 + extra);
    AppendOwner(body);
  } else {
    AppendCatalog(body, 1, true, 1);
    AppendSeparator(body);
    AppendCatalog(body, 2, true);
    AppendSeparator(body);
    AppendCatalog(body, 3, true, 1);
    AppendSeparator(body);
    AppendCatalog(body, 4, true);
    AppendSeparator(body);
    AppendCatalog(body, 8, false);
    const int components = static_cast<int>(m_components.size());
    int groupEntries = GroupsOf(d).Size();
    if (components == 0) {
      AppendTrailer(body, 4, 1);
      AppendProductGroups(body, d, GroupsOf(d), false, 0);
      AppendNumbering(body, 0x22, 1, 5 + groupEntries);
      AppendOwner(body);
    } else {
      std::string rest;
      WriteComponentEntries(d, rest, groupEntries);
      body.Hex(rest);
    }
    entryCount = static_cast<std::uint32_t>(components + 5 + groupEntries);
  }

  HexBuilder stream;
  stream.Hex(head.Str()).U32(entryCount).Hex(body.Str());
  m_byteCount = d.WriteHexAsBytes(stream.Str());
  if (part) d.m_linkEntries.clear();
  return m_byteCount;
}

int CCatiaV5File::WriteDocPropertyContainer() {
  CCatDocProperty property(m_hasFileName ? m_fileName.c_str() : nullptr);
  const int written = property.WriteStream(*this);
  if (written < 0) return -1;
  m_runningLength += static_cast<std::uint32_t>(written);
  m_documentPropertyLength = static_cast<std::uint32_t>(written);
  return written;
}

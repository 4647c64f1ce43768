#include "core/containers/PropertyStreams.h"

#include <array>
#include <string_view>
#include <vector>

#include "core/containers/ConstantBlocks.h"
#include "core/containers/ContainerDirectory.h"
#include "core/containers/FixedContainers.h"
#include "core/containers/HexBuilder.h"
#include "core/containers/ReleaseStamps.h"
#include "core/containers/StorageStreams.h"
#include "core/containers/WriteOut.h"
#include "core/document/CatiaV5File.h"
#include "core/document/DocumentUtilities.h"

namespace {

bool IsPart(const CCatiaV5File& d) { return d.m_documentKind == kDocumentKindPart; }
bool IsProduct(const CCatiaV5File& d) { return d.m_documentKind == kDocumentKindProduct; }

// The 42-byte head of the release (its first byte follows the saving release),
// then 84 zero bytes.
void AppendPreamble(HexBuilder& out, int release) {
  out.Hex(ConstantBlockHex(ConstantBlockId::StoragePropertyHead, release)).Zeros(84);
}

void AppendKindNames(HexBuilder& out, std::string_view kind) {
  for (int i = 0; i < 2; ++i) {
    out.Bytes({0xA0, 0x02, 0x00, 0x00, 0x00, 0x00}).ShortText(kind).U8(0x9F);
  }
}

// Head A: the octet form with a 16-byte array to follow.
void AppendHeadA(HexBuilder& out, std::string_view kind, int release) {
  AppendPreamble(out, release);
  out.ShortText("CATStorageProperty");
  out.Bytes({0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x22, 0x01, 0x00, 0x00, 0x00, 0x22, 0x02, 0x00, 0x00, 0x00, 0x00});
  out.ShortText("CATUnicodeString");
  AppendKindNames(out, kind);
  out.U8(0x00).ShortText("__NULL_POINTER").Bytes({0xE0, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00});
  out.ShortText("CATOctetArray").Bytes({0xE0, 0x04, 0x00, 0x00, 0x00, 0x00, 0x22, 0x10, 0x00, 0x00, 0x00});
}

// Head B: the raw form, 16 zero bytes, then the raw array tag.
void AppendHeadB(HexBuilder& out, std::string_view kind, int release) {
  AppendPreamble(out, release);
  out.ShortText("CATStorageProperty");
  out.Bytes({0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x22, 0x0C, 0x00, 0x00, 0x00, 0x34, 0x01, 0x02, 0x00});
  out.ShortText("CATUnicodeString");
  AppendKindNames(out, kind);
  out.Bytes({0x3B, 0x10}).Zeros(16).Bytes({0x3B, 0x10});
}

void AppendOwner(HexBuilder& out) { out.Bytes({0x36, 0x08}).Text(kStorageOwner); }

// Property-set release rows: summary form, the release number in
// "MinimalVersionToRead", the value of "OMBDoc_0002". From V5R19 on the files
// hold the canonical form: the summary in a fixed order with FirstStreamed (the
// same text as LastSaveVersion) last, "CATPreview" as a name, then the link set.
enum class SummaryForm { Early, Middle, Canonical };
struct PropertySetRow {
  SummaryForm form;
  int minimalRelease;
  std::uint32_t ombDoc0002;
};
// Releases 0-6 name the one early build; from 7 on the service pack and build
// date are the release's save stamp (SectionedStampAt).
constexpr const char* kEarlyBuild = "10-17-2002.11.00";
constexpr std::array<PropertySetRow, 19> kPropertySetRows = {{
    {SummaryForm::Early, 10, 0},
    {SummaryForm::Early, 11, 0},
    {SummaryForm::Early, 12, 0},
    {SummaryForm::Early, 13, 0},
    {SummaryForm::Early, 14, 0},
    {SummaryForm::Early, 15, 0},
    {SummaryForm::Early, 16, 0},
    {SummaryForm::Middle, 16, 0},
    {SummaryForm::Middle, 18, 0},
    // OMBDoc_0002: 0 in every V5R19 and V5R20 file, in most V5R21 files; 2 in
    // every file from V5-6R2015 on, and taken for the releases between.
    {SummaryForm::Canonical, 19, 0},
    {SummaryForm::Canonical, 20, 0},
    {SummaryForm::Canonical, 21, 0},
    {SummaryForm::Canonical, 22, 2},
    {SummaryForm::Canonical, 23, 2},
    {SummaryForm::Canonical, 24, 2},
    {SummaryForm::Canonical, 25, 2},
    {SummaryForm::Canonical, 26, 2},
    {SummaryForm::Canonical, 27, 2},
    {SummaryForm::Canonical, 28, 2},
}};

void Name16(HexBuilder& out, std::string_view name) { out.U16(static_cast<std::uint32_t>(name.size())).Text(name); }

void TextProperty(HexBuilder& out, std::string_view name, std::string_view value) {
  Name16(out, name);
  out.U32(14).U32(static_cast<std::uint32_t>(value.size())).Text(value);
}

void U32Property(HexBuilder& out, std::string_view name, std::uint32_t value) {
  Name16(out, name);
  out.U32(3).U32(value);
}

void U16Property(HexBuilder& out, std::string_view name, std::uint32_t value) {
  Name16(out, name);
  out.U32(2).U16(value);
}

// V(n, s, d), with the hot-fix tag from release index 7 on.
std::string VersionText(int n, int servicePack, std::string_view date, bool hotFix) {
  std::string text = "<Version>5/<Version><Release>" + std::to_string(n) + "/<Release><ServicePack>" +
                     std::to_string(servicePack) + "/<ServicePack>";
  text += "<BuildDate>" + std::string(date) + "/<BuildDate>";
  if (hotFix) text += "<HotFix>0/<HotFix>";
  return text;
}

std::string PropertySetsHex(const CCatiaV5File& d, std::uint32_t saveTime) {
  const int r = d.m_releaseIndex;
  const PropertySetRow& row = kPropertySetRows[static_cast<std::size_t>(r)];
  const std::string minimal = "CATIAV5R" + std::to_string(row.minimalRelease);
  const SectionedStamp* stamp = SectionedStampAt(r);
  const int servicePack = stamp != nullptr ? stamp->servicePack : 0;
  const char* const buildDate = stamp != nullptr ? stamp->buildDate : kEarlyBuild;
  const std::string version = VersionText(10 + r, servicePack, buildDate, r >= 7);

  HexBuilder summary;
  int count = 0;
  if (row.form == SummaryForm::Early) {
    TextProperty(summary, "CATPDMPersistence", "File");
    TextProperty(summary, "CATBuildLevel", kEarlyBuild);
    TextProperty(summary, "MinimalVersionToRead", minimal);
    TextProperty(summary, "LastSaveVersion", version);
    count = 4;
  } else {
    TextProperty(summary, "LastSaveVersion", version);
    TextProperty(summary, "MinimalVersionToRead", minimal);
    TextProperty(summary, "CATBuildLevel", buildDate);
    TextProperty(summary, "CATPDMPersistence", "File");
    U32Property(summary, "OMBDoc_0002", row.ombDoc0002);
    U32Property(summary, "OMBDocument_0001", saveTime);
    count = 6;
    if (row.form == SummaryForm::Canonical) {
      TextProperty(summary, "FirstStreamed", version);
      ++count;
    }
  }

  // The link set goes with the camera start-up group: a document saved without
  // the group (a part at some releases) holds the summary and the preview only.
  const bool linkSet = row.form == SummaryForm::Canonical && HoldsCameraStartupGroup(d);
  HexBuilder out;
  // The set count is the number of sets that follow.
  out.Bytes({0x01, 0x01, 0x00}).U32(linkSet ? 3 : 2);
  Name16(out, "CATSummaryInformation");
  out.U32(static_cast<std::uint32_t>(count)).Hex(summary.Str());
  Name16(out, "CATPreview");
  if (linkSet) {
    // The directory's records of type "CATContainer", in their order.
    const std::vector<std::string> names = DirectoryContainerNames(d);
    Name16(out, "CATContainerLinksUpdateInformation");
    out.U32(3);
    Name16(out, "CATContainersForLinksNotUpdated");
    out.U32(12).U32(static_cast<std::uint32_t>(names.size()));
    for (const std::string& name : names) out.U32(14).U32(static_cast<std::uint32_t>(name.size())).Text(name);
    U16Property(out, "NbCATContainersForLinksNotUpdated", static_cast<std::uint32_t>(names.size()));
    U16Property(out, "NbCATContainersForLinksUpdatedWithErrors", 0);
  }
  return out.Take();
}

// One CATIA1 entry: record length, number, kind, name length and the UTF-16
// big-endian name with its zero; the lengths follow the actual name.
struct Catia1Entry {
  int number;
  int kind;
  std::string name;
};
constexpr int kContainerKind = 1;
constexpr int kStreamKind = 2;

std::string Catia1Hex(const std::vector<Catia1Entry>& entries) {
  HexBuilder records;
  for (const Catia1Entry& e : entries) {
    const auto nameBytes = static_cast<std::uint32_t>(2 * (e.name.size() + 1));
    records.U32BE(14 + nameBytes).U32BE(static_cast<std::uint32_t>(e.number)).U16BE(static_cast<std::uint32_t>(e.kind));
    records.U32BE(nameBytes).Utf16BE(e.name);
  }
  HexBuilder out;
  out.U32BE(static_cast<std::uint32_t>(12 + records.ByteCount())).U32BE(3).U32BE(static_cast<std::uint32_t>(entries.size()));
  out.Hex(records.Str());
  return out.Take();
}

void AppendStreamEntries(std::vector<Catia1Entry>& entries) {
  const char* names[] = {"TimeStamp", "ProjectHeader", "Project", "Data", "Indexe", "GesToler", "Format"};
  for (int i = 0; i < 7; ++i) entries.push_back({10 - i, kStreamKind, names[i]});
}

// The property entries ("\x03" names) and the preview ("\x05CATPreview").
void AppendPropertyEntries(std::vector<Catia1Entry>& entries, bool preview, int previewNumber, int base) {
  if (preview) entries.push_back({previewNumber, kStreamKind, std::string("\x05") + "CATPreview"});
  entries.push_back({base + 2, kStreamKind, std::string("\x03") + "CATPropertySets"});
  entries.push_back({base + 1, kStreamKind, std::string("\x03") + "CATDocumentProperty"});
  entries.push_back({base, kStreamKind, std::string("\x03") + "CATStorageProperty"});
}

std::vector<Catia1Entry> PartCatia1Entries(const CCatiaV5File& d) {
  const int s = d.m_selectionSetContainerFlag ? 1 : 0;
  const int m = d.m_materialContainerFlag ? s + 4 : s;
  const int c = d.m_cameraContainerFlag ? m + 4 : m;
  const int t = d.m_cameraStartupFlag ? c + 4 : c;
  const int a = d.m_annotationContainerFlag ? t + 9 : t;
  std::vector<Catia1Entry> entries;
  AppendPropertyEntries(entries, d.m_hasPreview, a + 42, a + 38);
  if (d.m_annotationContainerFlag) entries.push_back({t + 38, kContainerKind, "ad82fa52_550_4435e9a9_949"});
  if (d.m_cameraStartupFlag) entries.push_back({c + 38, kContainerKind, "7274ec3a_504_4a4072ae_346"});
  if (d.m_cameraContainerFlag) entries.push_back({m + 38, kContainerKind, "22586154_96c_46d255ec_5ff"});
  if (d.m_materialContainerFlag) entries.push_back({s + 38, kContainerKind, "0_1220_46012467_138e"});
  const char* fixed[] = {"f04075b5_52c_4163d93e_3b0", "f04075b5_52c_4163d935_310", "f04075b5_52c_4163d934_28c",
                         "f04075b5_52c_4163d934_28a", "f04075b5_52c_4163d934_288", "f04075b5_52c_4163d933_286"};
  const int numbers[] = {35, 32, 29, 25, 22, 19};
  for (int i = 0; i < 6; ++i) entries.push_back({numbers[i], kContainerKind, fixed[i]});
  entries.push_back({15, kContainerKind, d.m_idTextC});
  entries.push_back({11, kContainerKind, d.m_idTextB});
  AppendStreamEntries(entries);
  return entries;
}

std::vector<Catia1Entry> ProductCatia1Entries(const CCatiaV5File& d) {
  const int v = d.m_hasNamedViews ? 4 : 0;
  const int p = d.m_hasMaterials ? v + 4 : v;
  // The section group's storage, listed as the table of contents lists it.
  const int q = d.m_hasSections ? p + 4 : p;
  const bool early = d.m_releaseIndex < 3;
  const int c = HoldsCameraStartupGroup(d) ? q + 4 : q;
  const int w = d.m_hasScenes ? c + (early ? 7 : 4) : c;
  const int z = d.m_hasAnnotations ? w + 16 : w;
  std::vector<Catia1Entry> entries;
  AppendPropertyEntries(entries, d.m_hasPreview, z + 15, z + 11);
  if (d.m_hasAnnotations) {
    entries.push_back({w + 24, kContainerKind, "6a678a5b_1e8c_5a1000fa_c6a"});
    entries.push_back({w + 15, kContainerKind, "6a678a5b_1e8c_5a1000fa_c5a"});
    entries.push_back({w + 11, kContainerKind, "6a678a5b_1e8c_5a1000fa_c51"});
  }
  if (d.m_hasScenes) {
    if (early) {
      entries.push_back({c + 14, kContainerKind, "7274ec3a_46c_4a40767a_35b"});
      entries.push_back({c + 11, kContainerKind, "7274ec3a_46c_4a40767a_353"});
    } else {
      entries.push_back({c + 11, kContainerKind, "7274ec3a_3f8_4a4def3a_402"});
    }
  }
  if (HoldsCameraStartupGroup(d)) entries.push_back({q + 11, kContainerKind, "7274ec3a_504_4a4072ae_346"});
  if (d.m_hasSections) entries.push_back({p + 11, kContainerKind, "22586154_93c_472035be_4e1"});
  if (d.m_hasMaterials) entries.push_back({v + 11, kContainerKind, "0_1118_46e91c35_a53"});
  if (d.m_hasNamedViews) entries.push_back({11, kContainerKind, "22586154_278_46e675af_143d"});
  AppendStreamEntries(entries);
  return entries;
}

bool ReleaseInRange(int r) { return r >= 0 && r <= 18; }

}  // namespace

int CCatStorageProperty1::BuildContent(CCatiaV5File& document) {
  CCatiaV5File& d = document;
  HexBuilder out;
  if (IsPart(d)) {
    if (!IsIdentifierHex(d.m_idA)) return -1;
    if (d.m_releaseIndex <= 6) {
      AppendHeadA(out, "CATPart", d.m_releaseIndex);
      out.Hex(PrefixHexBytes(d.m_idA)).Bytes({0x9F, 0x9F});
    } else {
      AppendHeadB(out, "CATPart", d.m_releaseIndex);
      out.Hex(d.m_idA).U8(0x9F);
    }
    // The prefixed copy of the first identifier is needed no more.
    std::string().swap(d.m_prefixedIdA);
  } else if (IsProduct(d)) {
    if (!IsIdentifierHex(d.m_productIdentifier)) return -1;
    // Products take the part's forms: the raw one (264 bytes) in every saved
    // product from V5R19 on, the octet one up to release index 6.
    if (d.m_releaseIndex <= 6) {
      AppendHeadA(out, "CATProduct", d.m_releaseIndex);
      out.Hex(PrefixHexBytes(d.m_productIdentifier)).Bytes({0x9F, 0x9F});
    } else {
      AppendHeadB(out, "CATProduct", d.m_releaseIndex);
      out.Hex(d.m_productIdentifier).U8(0x9F);
    }
  } else {
    return -1;
  }
  AppendOwner(out);
  m_content = out.Take();
  d.RegisterFileContainer(kStorageProperty1Container, this);
  return 0;
}

int CCatStorageProperty2::BuildContent(CCatiaV5File& document) {
  if (!IsPart(document) && !IsProduct(document)) return -1;
  const int r = document.m_releaseIndex;
  HexBuilder head;
  AppendPreamble(head, r);
  head.ShortText("CATStorageProperty").Bytes({0x80, 0x01, 0x00, 0x00, 0x00, 0x00});
  if (r <= 6) head.Bytes({0x22, 0x01, 0x00, 0x00, 0x00, 0x22, 0x01, 0x00, 0x00, 0x00, 0x00});
  else head.Bytes({0x22, 0x0C, 0x00, 0x00, 0x00, 0x34, 0x01, 0x01, 0x00});
  head.ShortText("CATUnicodeString").Bytes({0xA0, 0x02, 0x00, 0x00, 0x00, 0x00}).ShortText("CATIA").U8(0x9F);
  head.Bytes({0xA0, 0x02, 0x00, 0x00, 0x00, 0x00, 0x34});
  HexBuilder tail;
  if (r <= 6) {
    tail.Bytes({0x9F, 0x00}).ShortText("__NULL_POINTER").Bytes({0xE0, 0x03, 0x00, 0x00, 0x00, 0x00, 0x9F});
  } else {
    tail.Bytes({0x9F, 0x3B, 0x10}).Zeros(16).U8(0x9F);
  }
  AppendOwner(tail);
  if (r >= 10) {
    // No stored name: the byte 00 in its place, and one text.
    head.U8(0x00).Hex(tail.Str());
    m_tail.clear();
  } else {
    m_tail = tail.Take();
  }
  m_content = head.Take();
  document.RegisterFileContainer(kStorageProperty2Container, this);
  return 0;
}

int CCatPropertySets::BuildContent(CCatiaV5File& document) {
  if ((!IsPart(document) && !IsProduct(document)) || !ReleaseInRange(document.m_releaseIndex)) return -1;
  GetTime(&m_saveTime);
  m_content = PropertySetsHex(document, m_saveTime);
  document.RegisterFileContainer(kPropertySetsContainer, this);
  return 0;
}

std::uint32_t PropertySetsByteCount(const CCatiaV5File& document) {
  if ((!IsPart(document) && !IsProduct(document)) || !ReleaseInRange(document.m_releaseIndex)) return 0;
  return static_cast<std::uint32_t>(PropertySetsHex(document, 0).size() / 2);
}

int CCATIA1::BuildContent(CCatiaV5File& document) {
  if (IsPart(document)) m_content = Catia1Hex(PartCatia1Entries(document));
  else if (IsProduct(document)) m_content = Catia1Hex(ProductCatia1Entries(document));
  else return -1;
  document.RegisterFileContainer(kCatia1Container, this);
  return 0;
}

int CCatiaV5File::WriteStorageProperty1Container() {
  return WriteBuiltContainer<CCatStorageProperty1>(*this, ContainerRegistry::File, kStorageProperty1Container);
}

int CCatiaV5File::WritePropertySetsContainer() {
  return WriteBuiltContainer<CCatPropertySets>(*this, ContainerRegistry::File, kPropertySetsContainer);
}

int CCatiaV5File::WriteStorageProperty2Container() {
  CCatStorageProperty2 container;
  if (container.BuildContent(*this) != 0) return 0;
  auto* registered = static_cast<CCatStorageProperty2*>(FindContainer(ContainerRegistry::File, kStorageProperty2Container));
  if (registered == nullptr) return 0;
  const int release = m_releaseIndex;
  if (release <= 9) {
    // The stored name has a one-byte length: a longer name is refused.
    PathParts parts;
    if (!SplitPath(m_fileName, parts)) return -1;
    if (parts.name.size() + parts.extension.size() > 0xFF) return -1;
  }
  return WriteStorageProperty2Texts(registered->m_content, registered->m_tail, release);
}

int CCatiaV5File::WriteCATIA1Container() {
  return WriteBuiltContainer<CCATIA1>(*this, ContainerRegistry::File, kCatia1Container);
}

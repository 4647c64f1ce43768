#include "core/containers/FixedContainers.h"

#include <array>
#include <bit>
#include <string_view>
#include <vector>

#include "core/containers/ConstantBlocks.h"
#include "core/containers/ContainerDirectory.h"
#include "core/containers/HexBuilder.h"
#include "core/containers/WriteOut.h"
#include "core/document/CatiaV5File.h"

namespace {

// Per release index of a CATPart: format level and the count of 10-byte project entries;
// per release index of any document: the header word at offset 896 (0x2001 in every file
// saved by V5R19 to V5-6R2018, parts and products alike); whether a part holds the
// camera start-up group (most saved parts of V5R19, V5R20, V5R21, V5-6R2016 and
// V5-6R2018 do, no V5-6R2015 part does; the other rows are derived: below 9 no,
// with the early property sets that have no link set; 12 to 14 as 11, 17 as 16),
// and whether a product does (131 of 140 saved products, every one from
// V5-6R2015 on; derived as for parts).
struct PartReleaseRow {
  int formatLevel;
  int projectTens;
  std::uint32_t tolerWord896;
  bool cameraStartup;
  bool productCameraStartup;
};
constexpr std::array<PartReleaseRow, 19> kPartReleaseRows = {{
    {0x0E, 1, 0, false, false},        {0x0F, 2, 0, false, false},        {0x10, 3, 0, false, false},
    {0x11, 4, 0, false, false},        {0x12, 5, 0, false, false},        {0x13, 6, 0, false, false},
    {0x13, 6, 0, false, false},        {0x13, 6, 0, false, false},        {0x14, 7, 0, false, false},
    {0x14, 7, 0x2001, true, true},     // 9: real (32 of 34 parts, 2 of 2 products)
    {0x16, 9, 0x2001, true, true},     // 10: real (58 of 73, 4 of 5)
    {0x16, 9, 0x2001, true, true},     // 11: real (171 of 282, 67 of 75)
    {0x17, 10, 0x2001, true, true},    // 12: derived
    {0x18, 11, 0x2001, true, true},    // 13: derived
    {0x19, 12, 0x2001, true, true},    // 14: derived
    {0x1A, 13, 0x2001, false, true},   // 15: real (0 of 3, 1 of 1)
    {0x1B, 14, 0x2001, true, true},    // 16: real (263 of 265, 53 of 53)
    {0x1C, 15, 0x2001, true, true},    // 17: derived
    {0x1D, 16, 0x2001, true, true},    // 18: real (6 of 7, 4 of 4)
}};

constexpr int kProductFormatLevel = 3;

bool IsPart(const CCatiaV5File& d) { return d.m_documentKind == kDocumentKindPart; }
bool IsProduct(const CCatiaV5File& d) { return d.m_documentKind == kDocumentKindProduct; }
int Half(int x) { return (x + 1) / 2; }

// Container counts of a CATPart: c = M + C + A and s = S.
int PartC(const CCatiaV5File& d) {
  return (d.m_materialContainerFlag ? 1 : 0) + (d.m_cameraContainerFlag ? 1 : 0) +
         (d.m_cameraStartupFlag ? 1 : 0) + (d.m_annotationContainerFlag ? 1 : 0);
}
int PartS(const CCatiaV5File& d) { return d.m_selectionSetContainerFlag ? 1 : 0; }

// Optional product containers t (camera start-up 1, scenes 2 below release index 3, else 1; annotations 3).
int ProductT(const CCatiaV5File& d) {
  int t = (d.m_hasCameras ? 1 : 0) + (d.m_hasMaterials ? 1 : 0) + (d.m_hasSections ? 1 : 0);
  if (HoldsCameraStartupGroup(d)) t += 1;
  if (d.m_hasScenes) t += d.m_releaseIndex < 3 ? 2 : 1;
  if (d.m_hasAnnotations) t += 3;
  return t;
}

// The project entry lengths of a CATPart (39, seven 9, 8, 8, 9, N 10, 14, 14) or a CATProduct.
std::vector<std::uint32_t> ProjectLengths(const CCatiaV5File& d) {
  if (IsProduct(d)) return {12, 14, 14};
  std::vector<std::uint32_t> lengths = {39, 9, 9, 9, 9, 9, 9, 9, 8, 8, 9};
  lengths.insert(lengths.end(), static_cast<std::size_t>(PartProjectTenCount(d.m_releaseIndex)), 10);
  lengths.push_back(14);
  lengths.push_back(14);
  return lengths;
}

bool ReleaseInRange(int r) { return r >= 0 && r < static_cast<int>(kPartReleaseRows.size()); }

// Object index records.
using Kind = std::array<std::uint8_t, 14>;
constexpr Kind kPlainKind = {0xBF, 0x00, 0x2E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0xE7};
constexpr Kind kStandardKind = {0xBF, 0x00, 0x00, 0x8F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0xE7};
constexpr Kind kSettingsKind = {0xBF, 0x00, 0x02, 0xCA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0xE7};
constexpr Kind kFurtherKind = {0xBF, 0x00, 0x01, 0x62, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0xE7};

struct IndexRecord {
  int index;
  int offset;
  int first;
  int second;
  std::vector<int> references = {};
  int flag = 1;
  const Kind* kind = &kPlainKind;
  bool furtherReferences = false;  // references tagged 00 7A instead of 00 1A
};

void AppendIndexRecord(HexBuilder& out, const IndexRecord& r) {
  const int n = static_cast<int>(r.references.size());
  out.U16(static_cast<std::uint32_t>(5 + (n + 1) / 2));
  for (std::uint8_t b : *r.kind) out.U8(b);
  out.U16(static_cast<std::uint32_t>(r.index)).Bytes({0x00, 0x01});
  out.U32(static_cast<std::uint32_t>(r.offset)).U32(static_cast<std::uint32_t>(r.first));
  out.U32(static_cast<std::uint32_t>(r.second));
  out.U16(static_cast<std::uint32_t>(n)).U16(static_cast<std::uint32_t>(r.flag)).U32(0);
  for (int reference : r.references) out.U16(static_cast<std::uint32_t>(reference)).Bytes({0x00, r.furtherReferences ? 0x7A : 0x1A});
  if (n % 2 != 0) out.Zeros(4);
}

// Length in 8-byte units of a further directory record with its leading number.
int FurtherUnits(const std::string& recordHex) {
  const int length = static_cast<int>(recordHex.size() / 2);
  return (2 * length + 8) / 16;
}

// A part's optional directory records of type "CATFeatCont" in their order, and
// the 8-byte units each takes: 8 and its two names with their zeros, padded to
// whole units.
struct OptionalRecord {
  bool present;
  int units;
};
constexpr int RecordUnits(std::string_view name) {
  return 8 + static_cast<int>((name.size() + 1 + std::string_view("CATFeatCont").size() + 1 + 7) / 8);
}
std::array<OptionalRecord, 4> OptionalRecords(const CCatiaV5File& d) {
  return {{{d.m_selectionSetContainerFlag != 0, RecordUnits("CATSelSetsCont")},
           {d.m_materialContainerFlag != 0, RecordUnits("CATMaterialCont")},
           {d.m_cameraContainerFlag != 0, RecordUnits("CATCameraContainer")},
           {d.m_cameraStartupFlag != 0, RecordUnits("CameraStartupContainer")}}};
}
static_assert(RecordUnits("CATCameraContainer") == 12 && RecordUnits("CameraStartupContainer") == 13);

std::string PartIndex(const CCatiaV5File& d) {
  const int c = PartC(d);
  const int s = PartS(d);
  const int h = Half(c);
  const int p = h + Half(s) + 26;
  HexBuilder out;
  AppendIndexRecord(out, {1, 1, 1, 1, {7}, 0});
  std::vector<int> refs = {h + 16, h + 21, p, p + 5, p + 10, p + 15, p + 20, p + 25};
  for (int i = 0; i < c; ++i) refs.push_back(p + 30 + 5 * s + 5 * i);
  AppendIndexRecord(out, {2, 12, 7, 7, refs});
  AppendIndexRecord(out, {3, 24, h + 16, h + 16});
  AppendIndexRecord(out, {4, 35, h + 21, h + 21, s ? std::vector<int>{p + 30} : std::vector<int>{}});
  const int fixedOffsets[6] = {46, 57, 68, 80, 93, 104};
  for (int i = 0; i < 6; ++i) AppendIndexRecord(out, {5 + i, fixedOffsets[i], p + 5 * i, p + 5 * i});
  int index = 11;
  int offset = 115;
  int number = p + 30;
  for (const OptionalRecord& record : OptionalRecords(d)) {
    if (!record.present) continue;
    AppendIndexRecord(out, {index++, offset, number, number});
    offset += record.units;
    number += 5;
  }
  if (d.m_annotationContainerFlag) {
    const int q = number;
    const int k = static_cast<int>(d.m_viewDirectoryRecords.size());
    const auto& further = d.m_furtherDirectoryRecords;
    const int n = static_cast<int>(further.size());
    AppendIndexRecord(out, {index++, offset, q, q, {q + 8, q + 13, q + 18, q + 23, q + 28}});
    offset += 11;
    AppendIndexRecord(out, {index++, offset, n > 0 ? q + 37 + 6 * n : q + 38, q + 33});
    offset += 11;
    // CATGEO3D, CGMGeom, CATMFBRP (11 units each), CATDrwDefaultCont (12).
    const int growth[4] = {11, 11, 11, 12};
    for (int i = 0; i < 4; ++i) {
      AppendIndexRecord(out, {index++, offset, q + 13 + 5 * i, q + 13 + 5 * i});
      offset += growth[i];
    }
    AppendIndexRecord(out, {index++, offset, q + 8, q + 38, {}, 0, &kStandardKind});
    offset += 10 * k + 6371;
    AppendIndexRecord(out, {index++, offset, q + 33, k >= 1 ? q + 43 : q + 8, {}, 0, &kSettingsKind});
    offset += kStandardSettingsUnits;
    for (int i = 0; i < n; ++i) {
      const int first = i == 0 ? q + 38 : q + 37 + 6 * i;
      const int second = i == n - 1 ? q + 8 : q + 49 + 6 * i;
      AppendIndexRecord(out, {index++, offset, first, second, {q + 43 + 6 * i, q + 43 + 6 * i}, 0, &kFurtherKind, true});
      offset += FurtherUnits(further[static_cast<std::size_t>(i)]);
    }
  }
  return out.Take();
}

std::string ProductIndex(const CCatiaV5File& d) {
  constexpr int kOffset = 90;
  const int t = ProductT(d);
  const int u = Half(t);
  const bool annotations = d.m_hasAnnotations != 0;
  HexBuilder out;
  AppendIndexRecord(out, {1, 1, 1, 1, {7}, 0});
  std::vector<int> refs;
  for (int j = 0; j < t; ++j) refs.push_back(u + 12 + 5 * j);
  if (annotations) refs.back() = u + 5 * t + 45;
  AppendIndexRecord(out, {2, kOffset, 7, 7, refs});
  if (!annotations) {
    for (int j = 0; j < t; ++j) AppendIndexRecord(out, {j + 3, kOffset, u + 12 + 5 * j, u + 12 + 5 * j});
    return out.Take();
  }
  for (int j = 0; j < t - 2; ++j) AppendIndexRecord(out, {j + 3, kOffset, u + 12 + 5 * j, u + 12 + 5 * j});
  const int w = u + 5 * (t - 2) + 20;
  const int n = static_cast<int>(d.m_furtherDirectoryRecords.size());
  AppendIndexRecord(out, {t + 1, kOffset, w - 8, w - 8, {w, w + 5, w + 10, w + 15, w + 20}});
  AppendIndexRecord(out, {t + 2, kOffset, n > 0 ? w + 34 + 6 * n : w + 30, w + 25});
  for (int i = 0; i < 4; ++i) AppendIndexRecord(out, {t + 3 + i, kOffset, w + 5 + 5 * i, w + 5 + 5 * i});
  AppendIndexRecord(out, {t + 7, kOffset, w, w + 30, {}, 1, &kStandardKind});
  AppendIndexRecord(out, {t + 8, kOffset, w + 25, n > 0 ? w + 40 : w, {}, 1, &kSettingsKind});
  AppendIndexRecord(out, {t + 9, kOffset, w + 35, w + 35});
  for (int i = 0; i < n; ++i) {
    const int first = i == 0 ? w + 30 : w + 34 + 6 * i;
    const int second = i == n - 1 ? w : w + 46 + 6 * i;
    AppendIndexRecord(out, {t + 10 + i, kOffset, first, second, {w + 40 + 6 * i, w + 40 + 6 * i}, 0, &kFurtherKind, true});
  }
  return out.Take();
}

// Offsets, by container start, of the words and doubles of the tolerance block.
struct TolerWord {
  int offset;
  std::uint32_t value;
};
constexpr TolerWord kTolerWords[] = {{36, 1},      {40, 1},    {48, 0xBF},         {56, 0x3FF00000}, {64, 1},
                                     {496, 0x5300}, {852, 1},  {912, 3},           {936, 0x3FF00000}, {968, 0x3FF00000},
                                     {1260, 5},    {1264, 5},  {1268, 9}};
constexpr double kTolerDoubles[17] = {0.1, 0.001, 100000.0, 1e-6, 1e-6, 0.03, 20.0, 0.01, 0.1,
                                      0.004, 0.001, 1e-12, 1.0, 1.0, 1000.0, 1188.0, 840.0};
constexpr int kTolerDoublesOffset = 1076;
constexpr int kTolerSize = 1540;

void PutLittleEndian(std::vector<std::uint8_t>& bytes, int offset, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

int PartFormatLevel(int releaseIndex) {
  return ReleaseInRange(releaseIndex) ? kPartReleaseRows[static_cast<std::size_t>(releaseIndex)].formatLevel : -1;
}

bool PartHoldsCameraStartup(int releaseIndex) {
  return ReleaseInRange(releaseIndex) && kPartReleaseRows[static_cast<std::size_t>(releaseIndex)].cameraStartup;
}

bool ProductHoldsCameraStartup(int releaseIndex) {
  return ReleaseInRange(releaseIndex) && kPartReleaseRows[static_cast<std::size_t>(releaseIndex)].productCameraStartup;
}

bool HoldsCameraStartupGroup(const CCatiaV5File& d) {
  return d.m_cameraStartupFlag != 0 || d.m_hasScenes != 0;
}

int PartProjectTenCount(int releaseIndex) {
  return ReleaseInRange(releaseIndex) ? kPartReleaseRows[static_cast<std::size_t>(releaseIndex)].projectTens : -1;
}

int CFormat::BuildContent(CCatiaV5File& document) {
  int level = -1;
  if (IsProduct(document)) level = kProductFormatLevel;
  else if (IsPart(document)) level = PartFormatLevel(document.m_releaseIndex);
  if (level < 0) return -1;
  HexBuilder out;
  out.Bytes({0x5E, 0xF4, 0xAC, 0x01, 0x01, 0x00, 0x00, 0x00, 0xF0, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02,
             0x00, 0x00, 0x00});
  out.U32(static_cast<std::uint32_t>(level));
  m_content = out.Take();
  document.RegisterFixedContainer(kFormatContainer, this);
  return 0;
}

int CGesToler::BuildContent(CCatiaV5File& document) {
  std::uint32_t u = 0;
  std::uint32_t n = 0;
  if (IsProduct(document)) {
    u = 102;
    n = 12;
  } else if (IsPart(document)) {
    const CCatiaV5File& d = document;
    u = 115;
    int b = 56;
    for (const OptionalRecord& record : OptionalRecords(d)) {
      if (record.present) {
        u += static_cast<std::uint32_t>(record.units);
        b += 5;
      }
    }
    if (d.m_annotationContainerFlag) {
      b += 43 + 6 * static_cast<int>(d.m_furtherDirectoryRecords.size());
      // The directory's annotation entries, the annotation-standard and standard-settings records.
      u += 6438 + kStandardSettingsUnits + 10 * static_cast<std::uint32_t>(d.m_viewDirectoryRecords.size());
      for (const std::string& record : d.m_furtherDirectoryRecords) u += static_cast<std::uint32_t>(FurtherUnits(record));
    }
    n = static_cast<std::uint32_t>(b + Half(PartC(d)) + Half(PartS(d)));
  } else {
    return -1;
  }
  std::vector<std::uint8_t> bytes(kTolerSize, 0);
  PutLittleEndian(bytes, 0, 0x620, 4);
  const std::uint32_t head[6] = {u, n, 1, 1, u, n};
  for (int i = 0; i < 6; ++i) PutLittleEndian(bytes, 12 + 4 * i, head[i], 4);
  for (const TolerWord& word : kTolerWords) PutLittleEndian(bytes, word.offset, word.value, 4);
  if (ReleaseInRange(document.m_releaseIndex)) {
    PutLittleEndian(bytes, 896, kPartReleaseRows[static_cast<std::size_t>(document.m_releaseIndex)].tolerWord896, 4);
  }
  for (int i = 0; i < 17; ++i) {
    PutLittleEndian(bytes, kTolerDoublesOffset + 8 * i, std::bit_cast<std::uint64_t>(kTolerDoubles[i]), 8);
  }
  HexBuilder out;
  for (std::uint8_t b : bytes) out.U8(b);
  m_content = out.Take();
  document.RegisterFixedContainer(kGesTolerContainer, this);
  return 0;
}

int CGUID_File::BuildContent(CCatiaV5File& document) {
  const CCatiaV5File& d = document;
  int count = 0;
  if (IsPart(d)) {
    count = 41 + PartS(d) + (d.m_materialContainerFlag ? 4 : 0) + (d.m_cameraContainerFlag ? 4 : 0) +
            (d.m_cameraStartupFlag ? 4 : 0) + (d.m_annotationContainerFlag ? 9 : 0);
  } else if (IsProduct(d)) {
    count = 14 + 4 * ((d.m_hasCameras ? 1 : 0) + (d.m_hasMaterials ? 1 : 0) + (d.m_hasSections ? 1 : 0));
    if (HoldsCameraStartupGroup(d)) count += 4;
    if (d.m_hasScenes) count += d.m_releaseIndex < 3 ? 7 : 4;
    if (d.m_hasAnnotations) count += 16;
  } else {
    return -1;
  }
  HexBuilder out;
  out.Bytes({0x00, 0x00, 0x00, 0x5E, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x36, 0x00,
             0x00, 0x00});
  out.U16(static_cast<std::uint32_t>(count));
  out.Bytes({0x02, 0x00, 0x00, 0x00, 0x28, 0x00, 0x03, 0x00});
  for (char c : std::string_view("CATStorageProperty")) out.U8(static_cast<unsigned char>(c)).U8(0);
  out.Bytes({0x00, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0E, 0x00});
  for (char c : std::string_view("CATIA1")) out.U8(static_cast<unsigned char>(c)).U8(0);
  out.U8(0);
  m_content = out.Take();
  document.RegisterFileContainer(kGuidFileContainer, this);
  return 0;
}

int CIndexe::BuildContent(CCatiaV5File& document) {
  if (IsPart(document)) m_content = PartIndex(document);
  else if (IsProduct(document)) m_content = ProductIndex(document);
  else return -1;
  document.RegisterFixedContainer(kIndexeContainer, this);
  return 0;
}

int CProject::BuildContent(CCatiaV5File& document) {
  std::string hex;
  if (IsPart(document)) hex = ConstantBlockHex(ConstantBlockId::PartProjectEntries, document.m_releaseIndex);
  else if (IsProduct(document)) hex = ConstantBlockHex(ConstantBlockId::ProductProjectEntries, document.m_releaseIndex);
  if (hex.empty()) return -1;
  m_content = std::move(hex);
  document.RegisterFixedContainer(kProjectContainer, this);
  return 0;
}

int CProjectHeader::BuildContent(CCatiaV5File& document) {
  if (!IsProduct(document) && !(IsPart(document) && ReleaseInRange(document.m_releaseIndex))) return -1;
  HexBuilder out;
  for (std::uint32_t length : ProjectLengths(document)) out.U32(length);
  m_content = out.Take();
  document.RegisterFixedContainer(kProjectHeaderContainer, this);
  return 0;
}

int CTimeStamp::BuildContent(CCatiaV5File& document) {
  HexBuilder out;
  if (IsPart(document)) out.Bytes({0xCD, 0x02, 0x00, 0x04, 0x06, 0x0A, 0x08});
  else if (IsProduct(document)) out.Bytes({0xCD, 0x02, 0x00, 0x04, 0x07, 0x00, 0x07});
  else return -1;
  m_content = out.Take();
  document.RegisterFixedContainer(kTimeStampContainer, this);
  return 0;
}

int CCatiaV5File::WriteFormatContainer() {
  return WriteBuiltContainer<CFormat>(*this, ContainerRegistry::Fixed, kFormatContainer);
}
int CCatiaV5File::WriteGesTolerContainer() {
  return WriteBuiltContainer<CGesToler>(*this, ContainerRegistry::Fixed, kGesTolerContainer);
}
int CCatiaV5File::WriteIndexeContainer() {
  return WriteBuiltContainer<CIndexe>(*this, ContainerRegistry::Fixed, kIndexeContainer);
}
int CCatiaV5File::WriteProjectContainer() {
  return WriteBuiltContainer<CProject>(*this, ContainerRegistry::Fixed, kProjectContainer);
}
int CCatiaV5File::WriteProjectHeaderContainer() {
  return WriteBuiltContainer<CProjectHeader>(*this, ContainerRegistry::Fixed, kProjectHeaderContainer);
}
int CCatiaV5File::WriteTimeStampContainer() {
  return WriteBuiltContainer<CTimeStamp>(*this, ContainerRegistry::Fixed, kTimeStampContainer);
}
int CCatiaV5File::WriteGuidFileContainer() {
  return WriteBuiltContainer<CGUID_File>(*this, ContainerRegistry::File, kGuidFileContainer);
}

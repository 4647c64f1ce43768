#include "cgr/CgrFileLayout.h"

#include <array>

#include "cgr/CgrContainers.h"
#include "core/containers/HexBuilder.h"
#include "core/document/CatiaV5File.h"

namespace {

constexpr int kSurfacicRelease = 4;

// Stamp texts of the directory entries (three 8-byte values each).
constexpr const char* kStampRoot2 = "F1859A0001C7145C00000000000000000000000000000000";
constexpr const char* kStamp2 = "F1859A0001C7145CF1859A0001C7145CF1859A0001C7145C";
constexpr const char* kStampRoot = "D5403CE001C712A100000000000000000000000000000000";
constexpr const char* kStamp = "D5403CE001C712A1D5403CE001C712A1D5403CE001C712A1";

// One directory entry: name, kind (1 storage record, 2 stream), last word and
// stamp. The last entry of a directory carries the directory's unpadded
// length as its last word instead.
struct EntryRow {
  const char* name;
  int kind;
  std::uint32_t lastWord;
  const char* stamp;
};

constexpr std::array<EntryRow, 5> kEntries2 = {{
    {".0dc130000ee9b6e45c5040000", 1, 2, kStampRoot2},
    {"SceneGraph", 2, 2, kStamp2},
    {"Header", 2, 2, kStamp2},
    {"Describe", 2, 2, kStamp2},
    {"MAIN", 2, 2, kStamp2},
}};

constexpr std::array<EntryRow, 12> kEntries3 = {{
    {".0440a000083b46b45e1040000", 1, 2, kStampRoot},
    {"MAIN", 2, 2, kStamp},
    {"Describe", 1, 4, kStamp},
    {"Describe", 2, 4, kStamp},
    {"MainDataStream", 2, 2, kStamp},
    {"Header", 1, 7, kStamp},
    {"Header", 2, 7, kStamp},
    {"MainDataStream", 2, 2, kStamp},
    {"SceneGraph", 1, 10, kStamp},
    {"SceneGraph", 2, 10, kStamp},
    {"MainDataStream", 2, 10, kStamp},  // the scene data
    {"SurfacicReps", 2, 10, kStamp},
}};

using S = CgrStep;

constexpr std::array<CgrPlacedStep, 1> kOrderFlat = {{{S::Scene, -1}}};
constexpr std::array<CgrPlacedStep, 5> kOrder2 = {{
    {S::Scene, 1}, {S::Header, 2}, {S::Describe, 3}, {S::Main, 4}, {S::Root, 0}}};
constexpr std::array<CgrPlacedStep, 11> kOrder3 = {{
    {S::SceneGraph2, 9}, {S::Scene, 10}, {S::SceneGraph1, 8}, {S::Header2, 6}, {S::MainData2, 7}, {S::Header, 5},
    {S::Describe2, 3}, {S::MainData1, 4}, {S::Describe, 2}, {S::Main, 1}, {S::Root, 0}}};
constexpr std::array<CgrPlacedStep, 11> kOrder4 = {{
    {S::Describe2, 3}, {S::MainData1, 4}, {S::Describe, 2}, {S::Header2, 6}, {S::MainData2, 7}, {S::Header, 5},
    {S::SceneGraph2, 9}, {S::Scene, 10}, {S::SceneGraph1, 8}, {S::Main, 1}, {S::Root, 0}}};
constexpr std::array<CgrPlacedStep, 12> kOrder4Surfacic = {{
    {S::Describe2, 3}, {S::MainData1, 4}, {S::Describe, 2}, {S::Header2, 6}, {S::MainData2, 7}, {S::Header, 5},
    {S::SceneGraph2, 9}, {S::Scene, 10}, {S::Surfacic, 11}, {S::SceneGraph1, 8}, {S::Main, 1}, {S::Root, 0}}};

// A row per release index range and surfacic form: the entries, the file
// order, the header's placeholder at offset 8, the directory's padded length
// (0: no pad) and what the directory's third word subtracts from A.
struct LayoutRow {
  int firstRelease;
  int lastRelease;
  bool surfacic;
  std::span<const EntryRow> entries;
  std::span<const CgrPlacedStep> order;
  std::uint32_t placeholder;
  std::uint32_t paddedLength;
  std::uint32_t offsetBack;
};

const std::array<LayoutRow, 5> kLayouts = {{
    {0, 1, false, {}, kOrderFlat, 0, 0, 0},
    {2, 2, false, std::span<const EntryRow>(kEntries2), kOrder2, 0x187, 3072, 196},
    {3, 3, false, std::span<const EntryRow>(kEntries3).first(11), kOrder3, 0x475, 4096, 460},
    {4, 18, false, std::span<const EntryRow>(kEntries3).first(11), kOrder4, 0x555, 0, 460},
    {4, 18, true, std::span<const EntryRow>(kEntries3), kOrder4Surfacic, 0x6B0, 0, 500},
}};

const LayoutRow* FindLayout(const CgrStoreLayout& layout) {
  for (const LayoutRow& row : kLayouts) {
    if (layout.release >= row.firstRelease && layout.release <= row.lastRelease && layout.surfacic == row.surfacic)
      return &row;
  }
  return nullptr;
}

constexpr std::size_t kDirectoryHead = 15 + 12 + 4 + 4 + 29 + 4 + 4 + 90;
constexpr std::size_t kEntryFixed = 186;
constexpr std::size_t kEndTag = 8;

std::size_t NameBytes(const char* name) { return 2 * (std::char_traits<char>::length(name) + 1); }

// The directory without its closing pad.
std::uint32_t UnpaddedLength(const LayoutRow& row) {
  std::size_t n = kDirectoryHead + kEndTag;
  for (const EntryRow& e : row.entries) n += kEntryFixed + NameBytes(e.name);
  return static_cast<std::uint32_t>(n);
}

}  // namespace

CgrStoreLayout CgrLayoutOf(const CCatiaV5File& document) {
  CgrStoreLayout layout;
  layout.release = CgrStoreRelease(document);
  layout.surfacic = layout.release >= kSurfacicRelease && document.m_visualDataFlag != 0;
  return layout;
}

std::span<const CgrPlacedStep> CgrFileOrder(const CgrStoreLayout& layout) {
  const LayoutRow* row = FindLayout(layout);
  return row != nullptr ? row->order : std::span<const CgrPlacedStep>();
}

int CgrEntryCount(const CgrStoreLayout& layout) {
  const LayoutRow* row = FindLayout(layout);
  return row != nullptr ? static_cast<int>(row->entries.size()) : 0;
}

int CgrFixedLength(CgrStep step, const CgrStoreLayout& layout) {
  // A row per stream and release index range: its length, and with surfacic reps.
  struct Row {
    CgrStep step;
    int firstRelease;
    int lastRelease;
    int length;
    int surfacicLength;
  };
  static constexpr std::array<Row, 14> kRows = {{
      {S::Header, 2, 2, 62, 62},         {S::Header, 3, 18, 84, 84},
      {S::Describe, 2, 2, 24, 24},       {S::Describe, 3, 18, 88, 88},
      {S::Main, 2, 2, 5, 5},             {S::Main, 3, 18, 9, 9},
      {S::SceneGraph1, 3, 18, 92, 132},  {S::SceneGraph2, 3, 18, 9, 9},
      {S::Describe2, 3, 18, 9, 9},       {S::Header2, 3, 18, 9, 9},
      {S::MainData1, 3, 18, 19, 19},     {S::MainData2, 3, 7, 59, 59},
      {S::MainData2, 8, 18, 63, 63},     {S::Root, 2, 18, 132, 132},
  }};
  for (const Row& row : kRows) {
    if (row.step == step && layout.release >= row.firstRelease && layout.release <= row.lastRelease)
      return layout.surfacic ? row.surfacicLength : row.length;
  }
  return -1;
}

int CgrHeaderSize(const CgrStoreLayout& layout) { return layout.release >= 2 ? 64 : 152; }

std::string CgrHeaderHex(const CgrStoreLayout& layout) {
  const LayoutRow* row = FindLayout(layout);
  if (row == nullptr) return {};
  HexBuilder h;
  if (layout.release < 2) {
    h.U8(0x01).Zeros(100).U32(CgrReleaseStamp(layout.release)).Hex(kCgrDescribeTail);
    h.Hex("FF310000006E88784200FFFFFFFFFF0000000001000000000000000000000000");
    return h.Take();
  }
  h.Text("V5_CFV2").U8(0).U32BE(row->placeholder).U32BE(CgrDirectoryLength(layout));
  for (int i = 0; i < 8; ++i) h.U8(0xFF);
  h.Zeros(36).Bytes({0x5F, 0x0D, 0x0A, 0x00});
  return h.Take();
}

std::uint32_t CgrDirectoryLength(const CgrStoreLayout& layout) {
  const LayoutRow* row = FindLayout(layout);
  if (row == nullptr || layout.release < 2) return 0;
  return row->paddedLength != 0 ? row->paddedLength : UnpaddedLength(*row);
}

std::string CgrDirectoryHex(const CgrStoreLayout& layout, std::uint32_t directoryOffset,
                            const std::vector<std::uint32_t>& lengths) {
  const LayoutRow* row = FindLayout(layout);
  if (row == nullptr || layout.release < 2 || lengths.size() != row->entries.size()) return {};
  // Offsets: the streams lie back to back from 64 in file order.
  std::vector<std::uint32_t> offsets(row->entries.size(), 0);
  std::uint64_t at = 64;
  for (const CgrPlacedStep& placed : row->order) {
    offsets[static_cast<std::size_t>(placed.entry)] = static_cast<std::uint32_t>(at);
    at += lengths[static_cast<std::size_t>(placed.entry)];
  }
  if (at != directoryOffset) return {};
  const std::uint32_t n = static_cast<std::uint32_t>(row->entries.size());
  const std::uint32_t unpadded = UnpaddedLength(*row);
  const std::uint32_t length = CgrDirectoryLength(layout);
  HexBuilder h;
  h.Text("CATIA_V5 CB0001");
  for (std::uint32_t word : {78u, 1000u, 64u, 12u, n, n + 1}) h.U16BE(word);
  h.U32BE(directoryOffset - row->offsetBack).U32BE(directoryOffset + length);
  h.Zeros(29).U32BE(86).U32BE(1).Zeros(90);
  for (std::size_t i = 0; i < row->entries.size(); ++i) {
    const EntryRow& e = row->entries[i];
    const std::uint32_t k = static_cast<std::uint32_t>(e.kind);
    const std::uint32_t size = lengths[i];
    const std::uint32_t lastWord = i + 1 == row->entries.size() ? unpadded : e.lastWord;
    h.U32BE(k).U32BE(size).U32BE(0).Hex(e.stamp).U32BE(17).Zeros(32);
    h.U32BE(static_cast<std::uint32_t>(NameBytes(e.name))).Utf16BE(e.name);
    h.U32BE(106).U32BE(static_cast<std::uint32_t>(i + 2)).U16BE(k).U32BE(k).U32BE(size).U32BE(0);
    h.Hex(e.stamp).U32BE(17).Zeros(32);
    h.U32BE(1).U32BE(offsets[i]).U32BE(size).U32BE(size).U32BE(0);
    h.U32BE(1).U32BE(lastWord);
  }
  h.Text("CB__END").U8(0);
  h.Zeros(length - unpadded);
  return h.Take();
}

std::uint64_t CgrFlatEndSize(std::uint64_t written) {
  if (written == 0) return 0;
  constexpr std::uint64_t kFirst = 8192;
  constexpr std::uint64_t kStep = 4096;
  if (written <= kFirst) return kFirst;
  return (written + kStep - 1) / kStep * kStep;
}

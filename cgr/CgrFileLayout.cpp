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
constexpr const char* kStampTps = "20C9A6A001C9592820C9A6A001C9592820C9A6A001C95928";

// One directory entry: name, kind (1 storage record, 2 stream), last word and
// stamp. The last entry of a directory carries the directory's unpadded
// length as its last word instead.
struct EntryRow {
  const char* name = nullptr;
  int kind = 0;
  std::uint32_t lastWord = 0;
  const char* stamp = nullptr;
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
    {"SurfacicReps", 2, 2690, kStamp},
}};

// The annotation entries (ids 14 on), release index 4 to 6 and 7 on.
constexpr std::array<EntryRow, 21> kAnnotationEntries6 = {{
    {"Applicative Containers", 1, 14, kStamp},
    {"Applicative Containers", 2, 14, kStamp},
    {"MainDataStream", 2, 14, kStamp},
    {"V4V5_FDT", 1, 17, kStamp},
    {"V4V5_FDT", 2, 17, kStamp},
    {"CATTPSTPSCont", 1, 19, kStamp},
    {"CATTPSTPSCont", 2, 17, kStamp},
    {"CATTPSViewCont", 1, 21, kStamp},
    {"CATTPSViewCont", 2, 17, kStamp},
    {"CATTPSModelCont", 1, 23, kStamp},
    {"CATTPSModelCont", 2, 17, kStamp},
    {"CATTPSTTRSCont", 1, 25, kStampTps},
    {"CATTPSTTRSCont", 2, 17, kStampTps},
    {"CATTPSTPS2DCont", 1, 27, kStampTps},
    {"CATTPSTPS2DCont", 2, 17, kStampTps},
    {"CATTPSCapCont", 1, 29, kStampTps},
    {"CATTPSCapCont", 2, 23, kStampTps},
    {"MainDataStream", 2, 19, kStampTps},    // the XML
    {"MainDataStream", 2, 21, kStampTps},    // the annotations' block
    {"MainDataStream", 2, 27, kStampTps},    // the view planes' block
    {"MainDataStream", 2, 7234, kStampTps},  // the pad byte
}};
constexpr std::array<EntryRow, 6> kAnnotationEntries7 = {{
    {"Applicative Containers", 1, 14, kStamp},
    {"Applicative Containers", 2, 14, kStamp},
    {"MainDataStream", 2, 14, kStamp},
    {"V4V5_FDT", 1, 17, kStamp},
    {"V4V5_FDT", 2, 17, kStamp},
    {"MainDataStream", 2, 3994, kStampTps},  // the XML
}};

template <std::size_t A, std::size_t B>
constexpr std::array<EntryRow, A + B> Joined(const std::array<EntryRow, A>& a, const std::array<EntryRow, B>& b) {
  std::array<EntryRow, A + B> out{};
  for (std::size_t i = 0; i < A; ++i) out[i] = a[i];
  for (std::size_t i = 0; i < B; ++i) out[A + i] = b[i];
  return out;
}

constexpr auto kEntriesAnnotated6 = Joined(kEntries3, kAnnotationEntries6);
constexpr auto kEntriesAnnotated7 = Joined(kEntries3, kAnnotationEntries7);

// The streams written at once for the annotation storages, back to back: the
// "Applicative Containers" record and stream, its "MainDataStream", the "V4V5_FDT" record
// and stream, and up to release index 6 the six CATTPS records each with its
// stream.
constexpr std::array<std::uint32_t, 17> kAnnotationStreamLengths6 = {148, 9, 14, 308, 9, 98, 9, 100, 9,
                                                              102, 9, 56, 9,  102, 9, 98, 9};
constexpr std::array<std::uint32_t, 5> kAnnotationStreamLengths7 = {148, 9, 14, 88, 9};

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
constexpr std::array<CgrPlacedStep, 17> kOrderAnnotated6 = {{
    {S::Describe2, 3}, {S::MainData1, 4}, {S::Describe, 2}, {S::Header2, 6}, {S::MainData2, 7}, {S::Header, 5},
    {S::SceneGraph2, 9}, {S::Annotation, 12, 17}, {S::AnnotXml, 29}, {S::AnnotBlock4, 30}, {S::AnnotBlock5, 31},
    {S::Pad, 32}, {S::Scene, 10}, {S::Surfacic, 11}, {S::SceneGraph1, 8}, {S::Main, 1}, {S::Root, 0}}};
constexpr std::array<CgrPlacedStep, 14> kOrderAnnotated7 = {{
    {S::Describe2, 3}, {S::MainData1, 4}, {S::Describe, 2}, {S::Header2, 6}, {S::MainData2, 7}, {S::Header, 5},
    {S::SceneGraph2, 9}, {S::Annotation, 12, 5}, {S::AnnotXml, 17}, {S::Scene, 10}, {S::Surfacic, 11},
    {S::SceneGraph1, 8}, {S::Main, 1}, {S::Root, 0}}};

// A row per release index range, surfacic and annotation form: the entries,
// the file order, the lengths of the annotation storages' streams, the header's
// placeholder at offset 8, the directory's padded length (0: no pad) and what
// the directory's third word subtracts from A.
struct LayoutRow {
  int firstRelease;
  int lastRelease;
  bool surfacic;
  bool annotations;
  std::span<const EntryRow> entries;
  std::span<const CgrPlacedStep> order;
  std::span<const std::uint32_t> annotationStreams;
  std::uint32_t placeholder;
  std::uint32_t paddedLength;
  std::uint32_t offsetBack;
};

const std::array<LayoutRow, 7> kLayouts = {{
    {0, 1, false, false, {}, kOrderFlat, {}, 0, 0, 0},
    {2, 2, false, false, std::span<const EntryRow>(kEntries2), kOrder2, {}, 0x187, 3072, 196},
    {3, 3, false, false, std::span<const EntryRow>(kEntries3).first(11), kOrder3, {}, 0x475, 4096, 460},
    {4, 18, false, false, std::span<const EntryRow>(kEntries3).first(11), kOrder4, {}, 0x555, 0, 460},
    {4, 18, true, false, std::span<const EntryRow>(kEntries3), kOrder4Surfacic, {}, 0x6B0, 0, 500},
    {4, 6, true, true, kEntriesAnnotated6, kOrderAnnotated6, kAnnotationStreamLengths6, 0x6B0, 0, 500},
    {7, 18, true, true, kEntriesAnnotated7, kOrderAnnotated7, kAnnotationStreamLengths7, 0x6B0, 0, 500},
}};

const LayoutRow* FindLayout(const CgrStoreLayout& layout) {
  for (const LayoutRow& row : kLayouts) {
    if (layout.release >= row.firstRelease && layout.release <= row.lastRelease && layout.surfacic == row.surfacic &&
        layout.annotations == row.annotations)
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
  const bool fromRelease = layout.release >= kSurfacicRelease;
  layout.annotations = fromRelease && document.m_isCgrDocument != 0 && document.m_hasCgrAnnotations != 0;
  layout.surfacic = fromRelease && (document.m_visualDataFlag != 0 || layout.annotations);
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
  if (step == S::Annotation) {
    const std::span<const std::uint32_t> streams = CgrAnnotationStreamLengths(layout);
    if (streams.empty()) return -1;
    int total = 0;
    for (std::uint32_t length : streams) total += static_cast<int>(length);
    return total;
  }
  // A row per stream and release index range: its length, with surfacic reps,
  // and with annotations (which come with the surfacic form).
  struct Row {
    CgrStep step;
    int firstRelease;
    int lastRelease;
    int length;
    int surfacicLength;
    int annotatedLength;
  };
  static constexpr std::array<Row, 15> kRows = {{
      {S::Header, 2, 2, 62, 62, 62},          {S::Header, 3, 18, 84, 84, 84},
      {S::Describe, 2, 2, 24, 24, 24},        {S::Describe, 3, 18, 88, 88, 88},
      {S::Main, 2, 2, 5, 5, 5},               {S::Main, 3, 18, 9, 9, 9},
      {S::SceneGraph1, 3, 18, 92, 132, 132},  {S::SceneGraph2, 3, 18, 9, 9, 9},
      {S::Describe2, 3, 18, 9, 9, 9},         {S::Header2, 3, 18, 9, 9, 9},
      {S::MainData1, 3, 18, 19, 19, 19},      {S::MainData2, 3, 7, 59, 59, 59},
      {S::MainData2, 8, 18, 63, 63, 63},      {S::Root, 2, 18, 132, 132, 192},
      {S::Pad, 4, 6, -1, -1, 1},
  }};
  for (const Row& row : kRows) {
    if (row.step == step && layout.release >= row.firstRelease && layout.release <= row.lastRelease)
      return layout.annotations ? row.annotatedLength : (layout.surfacic ? row.surfacicLength : row.length);
  }
  return -1;
}

std::span<const std::uint32_t> CgrAnnotationStreamLengths(const CgrStoreLayout& layout) {
  const LayoutRow* row = FindLayout(layout);
  return row != nullptr ? row->annotationStreams : std::span<const std::uint32_t>();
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
    for (int k = 0; k < placed.entries; ++k) {
      const auto i = static_cast<std::size_t>(placed.entry + k);
      if (i >= offsets.size()) return {};
      offsets[i] = static_cast<std::uint32_t>(at);
      at += lengths[i];
    }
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

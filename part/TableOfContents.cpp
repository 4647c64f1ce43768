// The table of contents that closes a CATPart file: one entry per stream or
// storage in file order, between a fixed header and "CB__END". Its integers are
// big-endian.
#include <array>
#include <string>
#include <vector>

#include "core/containers/PartContainers.h"
#include "core/containers/ProductContainers.h"
#include "core/containers/PropertyStreams.h"
#include "core/containers/StorageStreams.h"
#include "core/containers/TableOfContents.h"
#include "core/platform/Platform.h"
#include "part/CatV5Part.h"

namespace {

struct TocRow {
  std::string name;
  int kind = 2;
  int link = 3;
  const char* time = "";
  int size = 0;
};

// The pair "below the release / from it on" of the size tables.
int BySplit(int release, int split, int below, int from) { return release < split ? below : from; }

// Time texts of the fixed entries.
constexpr const char* kTimeId = "070F368001C4AB9900000000000000000000000000000000";
constexpr const char* kTimeCatia1 = "070F368001C4AB99063DDCC001C4AB99063DDCC001C4AB99";
constexpr const char* kTimeFormat = "06457DE001C4AB9906457DE001C4AB9906457DE001C4AB99";
constexpr const char* kTimeGesToler = "06488B2001C4AB9906457DE001C4AB9906457DE001C4AB99";
constexpr const char* kTimeIndexe = "06488B2001C4AB9906488B2001C4AB9906488B2001C4AB99";
constexpr const char* kTimeProductStorage = "0651B2E001C4AB9906488B2001C4AB9906488B2001C4AB99";
constexpr const char* kTimeProductCont = "06502C4001C4AB9906502C4001C4AB9906502C4001C4AB99";
constexpr const char* kTimeProductProperty = "0651B2E001C4AB9906502C4001C4AB9906502C4001C4AB99";
constexpr const char* kTimeProductSets = "0651B2E001C4AB990651B2E001C4AB990651B2E001C4AB99";
constexpr const char* kTimePartStorage = "0653398001C4AB990651B2E001C4AB990651B2E001C4AB99";
constexpr const char* kTimePartCont = "0653398001C4AB990653398001C4AB990653398001C4AB99";
constexpr const char* kTimeGeometryStorage = "0664297001C4AB990653398001C4AB990653398001C4AB99";
constexpr const char* kTimeGeometryCont = "0664297001C4AB990664297001C4AB990664297001C4AB99";
constexpr const char* kTimeBRepStorage = "0665B01001C4AB990664297001C4AB990664297001C4AB99";
constexpr const char* kTimeBRepCont = "0665B01001C4AB990665B01001C4AB990665B01001C4AB99";
constexpr const char* kTimeSeeBodyStorage = "06F6CC8001C4AB990665B01001C4AB990665B01001C4AB99";
constexpr const char* kTimeSeeBodyCont = "06F6CC8001C4AB9906F6CC8001C4AB9906F6CC8001C4AB99";
constexpr const char* kTimeBRepModeStorage = "06F8532001C4AB9906F6CC8001C4AB9906F6CC8001C4AB99";
constexpr const char* kTimeBRepModeCont = "06F8532001C4AB9906F8532001C4AB9906F8532001C4AB99";
constexpr const char* kTimeCgrStorage = "070C294001C4AB9906F8532001C4AB9906F8532001C4AB99";
constexpr const char* kTimeCgrCont = "070C294001C4AB99070C294001C4AB99070C294001C4AB99";
constexpr const char* kTimeSelectionSets = "A79E6C1001CA3500A79E6C1001CA3500A79E6C1001CA3500";
constexpr const char* kTimeMaterial = "226072E001C76BB4226072E001C76BB4226072E001C76BB4";
constexpr const char* kTimeCamera = "B69A07F001C7E864B69A07F001C7E864B69A07F001C7E864";
constexpr const char* kTimeCameraStartup = "1B5A23E001C9F3CC1B5A23E001C9F3CC1B5A23E001C9F3CC";
constexpr const char* kCameraStartupStorage = "7274ec3a_504_4a4072ae_346";
constexpr const char* kCameraStartupStream = "Cont_7274ec3a_504_4a4072ae_346";
constexpr const char* kTimeAnnotationStorage = "4EF4897001C659FB4EE6319001C659FB4EE6319001C659FB";
constexpr const char* kTimeAnnotation = "4EF4897001C659FB4EF4897001C659FB4EF4897001C659FB";
constexpr const char* kTimeDocProperty = "070F368001C4AB99070C294001C4AB99070C294001C4AB99";
constexpr const char* kTimeDocSets = "070F368001C4AB99070F368001C4AB99070F368001C4AB99";
constexpr const char* kTimePreview = "6A66376001C91EFE6A66376001C91EFE6A66376001C91EFE";

// "Project" and "ProjectHeader" sizes by release index.
constexpr std::array<int, 19> kProjectSizes = {165, 175, 185, 195, 205, 215, 215, 215, 225, 225,
                                               245, 245, 255, 265, 275, 285, 295, 305, 315};
constexpr std::array<int, 19> kProjectHeaderSizes = {56, 60, 64, 68, 72, 76, 76, 76, 80, 80,
                                                     88, 88, 92, 96, 100, 104, 108, 112, 116};
// The layout constant K of the first header word, by layout index.
constexpr std::array<std::uint32_t, 8> kLayoutConstants = {13610, 14948, 12390, 12390, 16200, 17496, 18900, 18900};

// The table-of-contents bytes of the camera start-up group's four entries.
std::uint32_t CameraStartupTocBytes() {
  return catv5::containers::TocRecordSize(kCameraStartupStorage, 190) +
         catv5::containers::TocRecordSize(kCameraStartupStream, 1) +
         catv5::containers::TocRecordSize("CATStorageProperty", 270) +
         catv5::containers::TocRecordSize("CATPropertySets", 70);
}

}  // namespace

int CCatV5Part::LayoutIndex() {
  const int a = m_annotationContainerFlag, m = m_materialContainerFlag, c = m_cameraContainerFlag;
  if (a > 1 || m > 1 || c > 1) return m_layoutIndex;
  static constexpr int kIndex[2][2][2] = {{{0, 3}, {2, 5}}, {{1, 6}, {4, 7}}};
  m_layoutIndex = kIndex[a][m][c];
  return m_layoutIndex;
}

std::uint32_t CCatV5Part::TableOfContentsLength(bool withPreview) const {
  const std::uint32_t h = static_cast<std::uint32_t>(4 * m_idTextB.size());
  return 9202 + h + 248u * m_selectionSetContainerFlag + 912u * m_materialContainerFlag +
         932u * m_cameraContainerFlag + (m_cameraStartupFlag ? CameraStartupTocBytes() : 0u) +
         2152u * m_annotationContainerFlag + (withPreview ? 210u : 0u);
}

int CCatV5Part::WriteTableOfContents() {
  const int r = m_releaseIndex;
  const int s = m_selectionSetContainerFlag, m = m_materialContainerFlag, c = m_cameraContainerFlag,
            a = m_annotationContainerFlag;
  const bool preview = m_previewFlag > 0;
  auto size = [this](StreamSizeSlot slot) { return StreamSize(slot); };
  const int productStorage = static_cast<int>(2 * m_idTextB.size() + 140);
  // Storage-property lengths in the release's forms.
  const StoragePropertyForms& forms = StoragePropertyFormsAt(r);
  const int partSpecProperty = StoragePropertyBytes("CATPrtCont", "CATPrtCont", forms.partSpec);
  const int seeBodyProperty = StoragePropertyBytes("CATSeeBodyCont", "CATSeeBodyCont", forms.seeBody);
  const int brepModeProperty = StoragePropertyBytes("CATBRepModeContainer", "CATBRepModeContainer", forms.brepMode);
  const int standardProperty = StoragePropertyBytes("CATStdCont", "CATStdCont", forms.standards);
  const int cgrProperty = StoragePropertyBytes("CATCGRCont", "CATCGRCont", forms.cgr);

  std::vector<TocRow> rows = {
      {".b57540f02c0500003fd96341c2030000", 1, 2, kTimeId, 94},
      {"CATIA1", 1, 3, kTimeCatia1, size(kCatia1Size)},
      {"Format", 2, 3, kTimeFormat, 24},
      {"GesToler", 2, 3, kTimeGesToler, 1540},
      {"Indexe", 2, 3, kTimeIndexe, size(kIndexStreamSize)},
      {"Data", 2, 3, kTimeIndexe, size(kDirectorySize)},
      {"Project", 2, 3, kTimeIndexe, kProjectSizes[static_cast<std::size_t>(r)]},
      {"ProjectHeader", 2, 3, kTimeIndexe, kProjectHeaderSizes[static_cast<std::size_t>(r)]},
      {"TimeStamp", 2, 3, kTimeIndexe, 7},
      {m_idTextB, 1, 11, kTimeProductStorage, productStorage},
      {"Cont_" + m_idTextB, 2, 11, kTimeProductCont,
       size(kProductContainerSize) - productStorage - BySplit(r, 7, 378, 318)},
      {"CATStorageProperty", 2, 11, kTimeProductProperty, BySplit(r, 7, 308, 248)},
      {"CATPropertySets", 2, 3, kTimeProductSets, 70},
      {m_idTextC, 1, 15, kTimePartStorage, s ? 266 : 190},
      {"Cont_" + m_idTextC, 2, 15, kTimePartCont, size(kPartSpecStreamSize)},
      {"CATStorageProperty", 2, 15, kTimePartCont, partSpecProperty},
      {"CATPropertySets", 2, 3, kTimePartCont, PartSpecPropertySetsBytes(r)},
      {"f04075b5_52c_4163d933_286", 1, 19, kTimeGeometryStorage, 142},
      {"Cont_f04075b5_52c_4163d933_286", 2, 19, kTimeGeometryCont, size(kGeometryContainerSize)},
      {"CATStorageProperty", 2, 3, kTimeGeometryCont, 240},
      {"f04075b5_52c_4163d934_288", 1, 22, kTimeBRepStorage, 142},
      {"Cont_f04075b5_52c_4163d934_288", 2, 22, kTimeBRepCont,
       size(kBRepCounter1) + size(kBRepCounter2) - 382},
      {"CATStorageProperty", 2, 3, kTimeBRepCont, 240},
      {"f04075b5_52c_4163d934_28a", 1, 25, kTimeSeeBodyStorage, 190},
      {"Cont_f04075b5_52c_4163d934_28a", 2, 25, kTimeSeeBodyCont,
       size(kSeeBodyTotal) - (seeBodyProperty + 190) - SeeBodyPropertySetsBytes(r)},
      {"CATStorageProperty", 2, 25, kTimeSeeBodyCont, seeBodyProperty},
      {"CATPropertySets", 2, 3, kTimeSeeBodyCont, SeeBodyPropertySetsBytes(r)},
      {"f04075b5_52c_4163d934_28c", 1, 29, kTimeBRepModeStorage, 142},
      {"Cont_f04075b5_52c_4163d934_28c", 2, 29, kTimeBRepModeCont, size(kBRepModeTotal) - (brepModeProperty + 142)},
      {"CATStorageProperty", 2, 3, kTimeBRepModeCont, brepModeProperty},
      {"f04075b5_52c_4163d935_310", 1, 32, kTimeBRepModeCont, 142},
      {"Cont_f04075b5_52c_4163d935_310", 2, 32, kTimeBRepModeCont, size(kStandardTotal) - (standardProperty + 142)},
      {"CATStorageProperty", 2, 3, kTimeBRepModeCont, standardProperty},
      {"f04075b5_52c_4163d93e_3b0", 1, 35, kTimeCgrStorage, 142},
      {"Cont_f04075b5_52c_4163d93e_3b0", 2, 35, kTimeCgrCont, size(kCgrContainerSize)},
      {"CATStorageProperty", 2, 3, kTimeCgrCont, cgrProperty},
  };
  // File order: positions of the entries as their stretches follow each other.
  std::vector<int> fileOrder = {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 9, 14, 15, 16, 13, 18, 19, 17,
                                21, 22, 20, 24, 25, 26, 23, 28, 29, 27, 31, 32, 30, 34, 35, 33};
  auto addGroup = [&rows, &fileOrder](std::vector<TocRow> group, bool storageLast) {
    const int first = static_cast<int>(rows.size());
    for (auto& row : group) rows.push_back(std::move(row));
    const int count = static_cast<int>(group.size());
    if (storageLast) {
      for (int i = 1; i < count; ++i) fileOrder.push_back(first + i);
      fileOrder.push_back(first);
    } else {
      for (int i = 0; i < count; ++i) fileOrder.push_back(first + i);
    }
  };
  if (s) addGroup({{"Cont_7274ec3a_ee0_4aaddbc8_40c", 2, 3, kTimeSelectionSets, size(kSelectionSetStreamSize)}}, false);
  if (m) {
    addGroup({{"0_1220_46012467_138e", 1, 38, kTimeMaterial, 180},
              {"Cont_0_1220_46012467_138e", 2, 38, kTimeMaterial, size(kMaterialStreamSize)},
              {"CATStorageProperty", 2, 38, kTimeMaterial, BySplit(r, 10, 317, 257)},
              {"CATPropertySets", 2, 3, kTimeMaterial, 74}},
             true);
  }
  if (c) {
    const int link = m ? 42 : 38;
    addGroup({{"22586154_96c_46d255ec_5ff", 1, link, kTimeCamera, 190},
              {"Cont_22586154_96c_46d255ec_5ff", 2, link, kTimeCamera, size(kCameraStreamSize)},
              {"CATStorageProperty", 2, link, kTimeCamera, 310},
              {"CATPropertySets", 2, 3, kTimeCamera, CameraPropertySetsBytes(r)}},
             true);
  }
  if (m_cameraStartupFlag) {
    const int link = static_cast<int>(rows.size()) + 2;
    addGroup({{kCameraStartupStorage, 1, link, kTimeCameraStartup, 190},
              {kCameraStartupStream, 2, link, kTimeCameraStartup, static_cast<int>(CameraStartupStreamBytes(r))},
              {"CATStorageProperty", 2, link, kTimeCameraStartup, 270},
              {"CATPropertySets", 2, 3, kTimeCameraStartup, 70}},
             true);
  }
  if (a) {
    // Its storage's number: after the camera start-up group's entries too.
    const int link = ((m || c) ? 42 : 38) + (m_cameraStartupFlag ? 4 : 0);
    addGroup({{"ad82fa52_550_4435e9a9_949", 1, link, kTimeAnnotationStorage, 570},
              {"Cont_ad82fa52_550_4435e9a9_949", 2, link, kTimeAnnotation, size(kAnnotationStream1Size)},
              {"CATStorageProperty", 2, link, kTimeAnnotation, BySplit(r, 7, 306, 246)},
              {"CATPropertySets", 2, link, kTimeAnnotation, BySplit(r, 7, 72, 94)},
              {"Cont_ad82fa52_550_4435e9a9_94c", 2, link, kTimeAnnotation, size(kAnnotationStream2Size)},
              {"Cont_ad82fa52_550_4435e9a9_94f", 2, link, kTimeAnnotation, 0},
              {"Cont_ad82fa52_550_4435e9a9_951", 2, link, kTimeAnnotation, size(kReleaseTagRecordsSize)},
              {"Cont_ad82fa52_550_4435e9a9_953", 2, link, kTimeAnnotation, size(kReleaseBlockSize)},
              {"Cont_ad82fa52_550_4435e9a9_955", 2, 3, kTimeAnnotation, size(kAnnotationStream3Size)}},
             true);
  }
  const std::uint32_t lengthWithoutPreview = TableOfContentsLength(false);
  const std::uint32_t length = TableOfContentsLength(preview);
  std::vector<TocRow> documentRows = {
      {"CATStorageProperty", 2, 3, kTimeCgrCont, BySplit(r, 7, 323, 258)},
      {"CATDocumentProperty", 2, 3, kTimeDocProperty, size(kDocumentPropertySize)},
      {"CATPropertySets", 2, 2, kTimeDocSets, static_cast<int>(PropertySetsByteCount(*this))},
      {"CATStorageProperty", 2, preview ? 2 : static_cast<int>(lengthWithoutPreview), kTimeDocSets,
       size(kStorageProperty2Size)},
  };
  if (preview) documentRows.push_back({"CATPreview", 2, static_cast<int>(length), kTimePreview, m_previewByteCount});
  addGroup(std::move(documentRows), false);
  fileOrder.push_back(1);
  fileOrder.push_back(0);

  // Offsets follow the file order from the end of the first block.
  std::vector<std::uint32_t> offsets(rows.size(), 0);
  std::uint32_t offset = 64;
  for (int position : fileOrder) {
    offsets[static_cast<std::size_t>(position)] = offset;
    offset += static_cast<std::uint32_t>(rows[static_cast<std::size_t>(position)].size);
  }

  std::vector<catv5::containers::TocRecord> records;
  records.reserve(rows.size());
  std::size_t tableLength = catv5::containers::kTocFrameSize;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TocRow& row = rows[i];
    const auto size = static_cast<std::uint32_t>(row.size);
    records.push_back({row.kind, static_cast<std::uint32_t>(row.link), size, row.time, row.name, offsets[i],
                       row.size != 0 && r <= 6});
    // The table's own length, counted from the records actually written.
    tableLength += catv5::containers::TocRecordSize(row.name, size);
  }
  const std::uint32_t fileLength = m_runningLength + static_cast<std::uint32_t>(tableLength);
  const std::vector<std::uint8_t> bytes = catv5::containers::TocBytes(
      records, fileLength - kLayoutConstants[static_cast<std::size_t>(LayoutIndex())], fileLength);

  const int written = WriteBlock(bytes.data(), bytes.size());
  // The first block announced the formula's length; keep it true when the
  // records came out otherwise (an entry other than the one expected had size 0).
  if (bytes.size() != length && m_output != nullptr) {
    const std::int64_t end = catv5::platform::Tell64(m_output);
    if (end >= 0 && catv5::platform::Seek64(m_output, 12, SEEK_SET) == 0) {
      const std::uint32_t actual = static_cast<std::uint32_t>(bytes.size());
      const std::uint8_t field[4] = {static_cast<std::uint8_t>(actual >> 24), static_cast<std::uint8_t>(actual >> 16),
                                     static_cast<std::uint8_t>(actual >> 8), static_cast<std::uint8_t>(actual)};
      WriteBlock(field, 4);
      catv5::platform::Seek64(m_output, end, SEEK_SET);
    }
  }
  return written == static_cast<int>(bytes.size()) ? 8 : -1;
}

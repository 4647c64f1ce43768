/*
 * Works out where each stream of a product file lies and what the table of contents, the header
 * block and the patched words in the fixed streams must hold; it returns entries, bytes and
 * patches and writes nothing itself. StageTableEntries lists the entries in table order but gives
 * out offsets in a separate data order, and TableBytes then turns those entries into the table.
 * The counting functions and FixedStreamPatches work from per-group figures instead of the
 * entries, so a group's figures and its rows have to agree. The optional groups keep one order
 * throughout: named views, materials, sections, camera start-up, scenes, annotations. Scenes bring
 * the camera start-up group with them even when it was not asked for.
 */
#include "product/ProductLayout.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "core/containers/ContainerDirectory.h"
#include "core/containers/HexBuilder.h"
#include "core/containers/ProductContainers.h"
#include "core/containers/StorageStreams.h"
#include "core/containers/TableOfContents.h"
#include "core/output/HexText.h"

namespace catv5::product {
namespace {

// Entry offsets are stored in 32 bits, so this is the highest position the running offset may
// reach.
constexpr std::uint32_t kMaxOffset = std::numeric_limits<std::uint32_t>::max();

// Time texts of the entries.
constexpr const char* kTimeRoot = "767457E001C4D5F000000000000000000000000000000000";
constexpr const char* kTimeCatia1 = "767457E001C4D5F076714AA001C4D5F076714AA001C4D5F0";
constexpr const char* kTimeT0 = "767457E001C4D5F0767457E001C4D5F0767457E001C4D5F0";
constexpr const char* kTimeNamedViews = "6F0F45C001C7F4636F0F45C001C7F4636F0F45C001C7F463";
constexpr const char* kTimeMaterialStorage = "A07974B001C7F5F7A07703B001C7F5F7A07703B001C7F5F7";
constexpr const char* kTimeMaterial = "A07974B001C7F5F7A07974B001C7F5F7A07974B001C7F5F7";
constexpr const char* kTimeSections = "44AB7DB001C816CF44AB7DB001C816CF44AB7DB001C816CF";
constexpr const char* kTimeScenes = "1B5A23E001C9F3CC1B5A23E001C9F3CC1B5A23E001C9F3CC";
constexpr const char* kTimeNewScenes = "C8E7DE8001C9FBD3C8E7DE8001C9FBD3C8E7DE8001C9FBD3";
constexpr const char* kTimeAnnotationFirst = "3032007001D2755C3032007001D2755C3032007001D2755C";
constexpr const char* kTimeAnnotation = "4EF4897001C659FB4EE6319001C659FB4EE6319001C659FB";
constexpr const char* kTimePreview = "6A66376001C91EFE6A66376001C91EFE6A66376001C91EFE";

constexpr std::uint32_t kMandatoryTableSize = 2944;
constexpr std::uint32_t kPreviewTableSize = 210;
// The nine entries StageTableEntries puts before the groups plus the four it puts after them; the
// preview is counted separately.
constexpr int kMandatoryEntries = 13;
// Together with the end part this makes 170 bytes, the size of a table without entries.
constexpr std::uint32_t kTableHeadSize = 162;
constexpr std::uint32_t kTableEndSize = 8;

// What a group adds; the scene group differs below release index 3 and two
// annotation sizes from release index 7.
struct GroupFigures {
  // Equals the number of kind 1 rows in the group, as entries equals its number of rows; adding a
  // row to a group means changing its figures as well.
  int storages;
  int entries;
  std::uint32_t tableBytes;
  std::uint32_t k1;  // first "GesToler" word
};
constexpr GroupFigures kNamedViewFigures = {1, 4, 936, 12};
constexpr GroupFigures kMaterialFigures = {1, 4, 908, 12};
constexpr GroupFigures kSectionFigures = {1, 4, 932, 12};
// The annotation group's first "GesToler" word counts the standard-settings record.
constexpr GroupFigures kAnnotationFigures = {3, 16, 3818, 6460 + kStandardSettingsUnits};

struct SceneRow {
  int firstRelease;
  int lastRelease;
  GroupFigures figures;
};
// These rows cover scenes and camera start-up together; SceneOnlyFigures takes the camera part out
// again.
constexpr SceneRow kSceneRows[] = {
    {0, 2, {3, 11, 2576, 39}},
    {3, 18, {2, 8, 1864, 26}},
};

struct AnnotationRow {
  int firstRelease;
  int lastRelease;
  std::uint32_t secondStorageProperty;
  std::uint32_t secondPropertySets;
};
constexpr AnnotationRow kAnnotationRows[] = {
    {0, 6, 306, 72},
    {7, 18, 246, 94},
};

// A release index above 18 matches no row and gets the figures of the last one.
const GroupFigures& SceneFigures(int releaseIndex) {
  for (const SceneRow& row : kSceneRows) {
    if (releaseIndex >= row.firstRelease && releaseIndex <= row.lastRelease) return row.figures;
  }
  return kSceneRows[std::size(kSceneRows) - 1].figures;
}

const AnnotationRow& AnnotationSizes(int releaseIndex) {
  for (const AnnotationRow& row : kAnnotationRows) {
    if (releaseIndex >= row.firstRelease && releaseIndex <= row.lastRelease) return row;
  }
  return kAnnotationRows[std::size(kAnnotationRows) - 1];
}

// Uses the first scene row's upper limit, so the choice of entries and the choice of figures
// switch at the same release, index 3.
bool OldScenes(int releaseIndex) { return releaseIndex <= kSceneRows[0].lastRelease; }

// An entry of a group table and the place of its data among the group's (1
// first; 0 for an entry without data).
struct GroupRow {
  // Rows stand in table order. In each group a kind 1 row comes before the rows that belong to it,
  // while its data order places its data after most or all of theirs.
  TocEntryRecord entry;
  int dataOrder;
};

// Leaves the offset alone; StageTableEntries sets it once the whole list is known.
TocEntryRecord Entry(int kind, std::uint32_t link, const char* time, const char* name, std::uint32_t size) {
  TocEntryRecord e;
  e.kind = kind;
  e.link = link;
  e.time = time;
  e.name = name;
  e.size = size;
  return e;
}

std::vector<GroupRow> NamedViewGroup(const ProductLayoutInput& in) {
  const char* t = kTimeNamedViews;
  return {{Entry(1, 15, t, "22586154_278_46e675af_143d", 192), 4},
          {Entry(2, 15, t, "Cont_22586154_278_46e675af_143d", in.namedViewSize), 1},
          {Entry(2, 15, t, "CATStorageProperty", 310), 2},
          {Entry(2, 3, t, "CATPropertySets", 70), 3}};
}

std::vector<GroupRow> MaterialGroup(const ProductLayoutInput& in) {
  const char* t = kTimeMaterial;
  // The kind 1 row carries a time text of its own, unlike the three rows after it.
  return {{Entry(1, 3, kTimeMaterialStorage, "0_1118_46e91c35_a53", 178), 4},
          {Entry(2, 11, t, "Cont_0_1118_46e91c35_a53", in.materialSize), 1},
          {Entry(2, 11, t, "CATStorageProperty",
                 static_cast<std::uint32_t>(StoragePropertyBytes(
                     "CATMaterialCont", "MaterialDataCont", StoragePropertyFormsAt(in.releaseIndex).material))),
           2},
          {Entry(2, 3, t, "CATPropertySets", 74), 3}};
}

std::vector<GroupRow> SectionGroup(const ProductLayoutInput& in) {
  const char* t = kTimeSections;
  return {{Entry(1, 15, t, "22586154_93c_472035be_4e1", 190), 4},
          {Entry(2, 15, t, "Cont_22586154_93c_472035be_4e1", in.sectionSize), 1},
          {Entry(2, 15, t, "CATStorageProperty", 318), 2},
          {Entry(2, 3, t, "CATPropertySets", 68), 3}};
}

// The camera start-up group; first is the entry count before it.
std::vector<GroupRow> CameraStartupGroup(const ProductLayoutInput& in, std::uint32_t first) {
  const char* t = kTimeScenes;
  // From release index 3 the link depends on the entries before the group: with only the nine
  // leading entries, first is 9 and the link 10.
  const std::uint32_t link = OldScenes(in.releaseIndex) ? 15 : first + 1;
  return {{Entry(1, link, t, "7274ec3a_504_4a4072ae_346", 190), 4},
          {Entry(2, link, t, "Cont_7274ec3a_504_4a4072ae_346",
                 static_cast<std::uint32_t>(CameraStartupStreamBytes(in.releaseIndex))), 1},
          {Entry(2, link, t, "CATStorageProperty", 270), 2},
          {Entry(2, 3, t, "CATPropertySets", 70), 3}};
}

// The camera start-up group's figures, at every release the same four entries.
GroupFigures CameraStartupFigures(int releaseIndex) {
  ProductLayoutInput in;
  in.releaseIndex = releaseIndex;
  std::uint32_t bytes = 0;
  // The record size depends on an entry's name and size, not on its link, so passing 0 as the
  // entry count gives the right total.
  for (const GroupRow& row : CameraStartupGroup(in, 0)) bytes += EntryRecordSize(row.entry);
  return {1, 4, bytes, 13};
}

// The scene group without the camera start-up group before it; first is the
// entry count before it.
std::vector<GroupRow> SceneGroup(const ProductLayoutInput& in, std::uint32_t first) {
  const char* t = kTimeScenes;
  // The older form has two storages with seven entries, the newer one a single storage with four,
  // which matches the figures left after the camera part is taken out.
  if (OldScenes(in.releaseIndex)) {
    return {{Entry(1, 19, t, "7274ec3a_46c_4a40767a_353", 142), 3},
            {Entry(2, 19, t, "Cont_7274ec3a_46c_4a40767a_353", in.sceneListSize), 1},
            {Entry(2, 3, t, "CATStorageProperty", 313), 2},
            {Entry(1, 22, t, "7274ec3a_46c_4a40767a_35b", 190), 7},
            {Entry(2, 22, t, "Cont_7274ec3a_46c_4a40767a_35b", in.workSceneSize), 4},
            {Entry(2, 22, t, "CATStorageProperty", 321), 5},
            {Entry(2, 3, t, "CATPropertySets", 70), 6}};
  }
  const char* n = kTimeNewScenes;
  // The camera start-up group is already in the list here and counts in first: without other
  // groups first is 13 and the link 15.
  return {{Entry(1, first + 2, n, "7274ec3a_3f8_4a4def3a_402", 190), 4},
          {Entry(2, first + 2, n, "Cont_7274ec3a_3f8_4a4def3a_402", in.newSceneSize), 1},
          {Entry(2, first + 2, n, "CATStorageProperty", 266), 2},
          {Entry(2, 3, n, "CATPropertySets", 68), 3}};
}

// The scene group's own figures: the combined row less the camera start-up group.
GroupFigures SceneOnlyFigures(int releaseIndex) {
  // At release index 2 this gives 3 - 1 = 2 storages, 11 - 4 = 7 entries and 39 - 13 = 26 units;
  // at index 3 it gives 1, 4 and 13.
  const GroupFigures& all = SceneFigures(releaseIndex);
  const GroupFigures camera = CameraStartupFigures(releaseIndex);
  return {all.storages - camera.storages, all.entries - camera.entries, all.tableBytes - camera.tableBytes,
          all.k1 - camera.k1};
}

std::vector<GroupRow> AnnotationGroup(const ProductLayoutInput& in) {
  const char* f = kTimeAnnotationFirst;
  const char* t = kTimeAnnotation;
  const auto& a = in.annotationSizes;
  const AnnotationRow& sizes = AnnotationSizes(in.releaseIndex);
  // Sixteen rows but only fifteen data places: the entry ending in "c60" has size 0 and data order
  // 0, so it is listed in the table without being given an offset.
  return {{Entry(1, 35, f, "6a678a5b_1e8c_5a1000fa_c51", 192), 4},
          {Entry(2, 35, f, "Cont_6a678a5b_1e8c_5a1000fa_c51", a[0]), 1},
          {Entry(2, 11, f, "CATStorageProperty", 248), 2},
          {Entry(2, 3, f, "CATPropertySets", 74), 3},
          {Entry(1, 39, t, "6a678a5b_1e8c_5a1000fa_c5a", 582), 8},
          {Entry(2, 39, t, "Cont_6a678a5b_1e8c_5a1000fa_c5a", a[1]), 5},
          {Entry(2, 11, t, "CATStorageProperty", sizes.secondStorageProperty), 6},
          {Entry(2, 3, t, "CATPropertySets", sizes.secondPropertySets), 7},
          {Entry(2, 39, t, "Cont_6a678a5b_1e8c_5a1000fa_c5d", a[2]), 9},
          {Entry(2, 39, t, "Cont_6a678a5b_1e8c_5a1000fa_c60", 0), 0},
          {Entry(2, 39, t, "Cont_6a678a5b_1e8c_5a1000fa_c61", a[3]), 10},
          {Entry(2, 39, t, "Cont_6a678a5b_1e8c_5a1000fa_c62", a[4]), 11},
          {Entry(2, 3, t, "Cont_6a678a5b_1e8c_5a1000fa_c63", a[5]), 12},
          {Entry(1, 48, t, "6a678a5b_1e8c_5a1000fa_c6a", 144), 15},
          {Entry(2, 48, t, "Cont_6a678a5b_1e8c_5a1000fa_c6a", a[6]), 13},
          {Entry(2, 3, t, "CATStorageProperty", 246), 14}};
}

// Whether the file holds the camera start-up group: scenes always come with it.
bool StartupGroup(const ProductGroups& g) { return g.cameraStartup || g.scenes; }

// Adds n to the running offset; false when it would pass 2^32 - 1.
bool Advance(std::uint64_t& offset, std::uint32_t n) {
  // The sum is kept in 64 bits, so it cannot wrap before the comparison. Reaching the limit
  // exactly is still accepted.
  offset += n;
  return offset <= kMaxOffset;
}

}  // namespace

// Sets the number of storages FixedStreamPatches works with. Scenes alone count as 2 from release
// index 3 and as 3 below it, because the camera start-up storage is included.
int GroupStorageCount(const ProductGroups& g, int releaseIndex) {
  int ns = 0;
  if (g.namedViews) ns += kNamedViewFigures.storages;
  if (g.materials) ns += kMaterialFigures.storages;
  if (g.sections) ns += kSectionFigures.storages;
  if (StartupGroup(g)) ns += CameraStartupFigures(releaseIndex).storages;
  if (g.scenes) ns += SceneOnlyFigures(releaseIndex).storages;
  if (g.annotations) ns += kAnnotationFigures.storages;
  return ns;
}

// Agrees with the list StageTableEntries builds: no groups and a preview give 13 + 1 = 14.
int TableEntryCount(const ProductGroups& g, int releaseIndex, bool preview) {
  int n = kMandatoryEntries;
  if (g.namedViews) n += kNamedViewFigures.entries;
  if (g.materials) n += kMaterialFigures.entries;
  if (g.sections) n += kSectionFigures.entries;
  if (StartupGroup(g)) n += CameraStartupFigures(releaseIndex).entries;
  if (g.scenes) n += SceneOnlyFigures(releaseIndex).entries;
  if (g.annotations) n += kAnnotationFigures.entries;
  return n + (preview ? 1 : 0);
}

// Needs no stream sizes, so it can be asked before any stream exists. Named views with a preview
// give 2944 + 936 + 210 = 4090. TableSize counts the same table from the actual entries.
std::uint32_t AnnouncedTableSize(const ProductGroups& g, int releaseIndex, bool preview) {
  std::uint32_t s = kMandatoryTableSize;
  if (g.namedViews) s += kNamedViewFigures.tableBytes;
  if (g.materials) s += kMaterialFigures.tableBytes;
  if (g.sections) s += kSectionFigures.tableBytes;
  if (StartupGroup(g)) s += CameraStartupFigures(releaseIndex).tableBytes;
  if (g.scenes) s += SceneOnlyFigures(releaseIndex).tableBytes;
  if (g.annotations) s += kAnnotationFigures.tableBytes;
  return s + (preview ? kPreviewTableSize : 0);
}

std::uint32_t EntryRecordSize(const TocEntryRecord& entry) {
  return catv5::containers::TocRecordSize(entry.name, entry.size);
}

// Bytes not set below stay zero from the initialisation, among them the last one, after the line
// end.
std::array<std::uint8_t, 64> HeaderBlock(std::uint32_t tableSize) {
  std::array<std::uint8_t, 64> block{};
  const char magic[8] = {'V', '5', '_', 'C', 'F', 'V', '2', 0};
  std::copy(magic, magic + 8, block.begin());
  // The table offset's placeholder, overwritten at close.
  block[10] = 0x62;
  block[11] = 0xB5;
  // Highest byte first: a table size of 2944 (0x0B80) is stored as 00 00 0B 80.
  for (int i = 0; i < 4; ++i) block[static_cast<std::size_t>(12 + i)] = static_cast<std::uint8_t>(tableSize >> (24 - 8 * i));
  for (std::size_t i = 16; i < 24; ++i) block[i] = 0xFF;
  block[60] = '_';
  block[61] = '\r';
  block[62] = '\n';
  return block;
}

// Replaces whatever entries held and sets links and offsets. On false the list is complete, but
// the entries after the one that passed the limit have no offset yet, so it must not be used.
bool StageTableEntries(const ProductLayoutInput& in, std::vector<TocEntryRecord>& entries) {
  entries = {Entry(1, 2, kTimeRoot, ".499a8dbab0050000cee2aa417030000", 94),
             Entry(1, 3, kTimeCatia1, "CATIA1", in.catia1Size),
             Entry(2, 3, kTimeT0, "Format", 24),
             Entry(2, 3, kTimeT0, "GesToler", 1540),
             Entry(2, 3, kTimeT0, "Indexe", in.indexeSize),
             Entry(2, 3, kTimeT0, "Data", in.dataSize),
             Entry(2, 3, kTimeT0, "Project", 40),
             Entry(2, 3, kTimeT0, "ProjectHeader", 12),
             Entry(2, 3, kTimeT0, "TimeStamp", 7)};
  // Data order: the first part's streams, then each group's by its data order.
  std::vector<std::size_t> order = {2, 3, 4, 5, 6, 7, 8};
  // Appends a group's rows in table order and queues their positions in data order. The groups'
  // data therefore follow one another in the order of the calls below.
  auto addGroup = [&entries, &order](std::vector<GroupRow> rows) {
    // Taken before the rows are appended, so that first + i is a row's position in the full list.
    const std::size_t first = entries.size();
    std::vector<std::pair<int, std::size_t>> withData;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Rows with data order 0 are not queued and never reach the offset loop.
      if (rows[i].dataOrder > 0) withData.emplace_back(rows[i].dataOrder, first + i);
      entries.push_back(std::move(rows[i].entry));
    }
    // Pairs compare by data order first, and no group repeats one, so the position never decides.
    std::sort(withData.begin(), withData.end());
    for (const auto& [rank, position] : withData) order.push_back(position);
  };
  const ProductGroups& g = in.groups;
  if (g.namedViews) addGroup(NamedViewGroup(in));
  if (g.materials) addGroup(MaterialGroup(in));
  if (g.sections) addGroup(SectionGroup(in));
  // The entry count is read before the group is appended, and the group derives its links from it.
  // Moving this call, or one before it, would change the links from release index 3 on.
  if (StartupGroup(g)) addGroup(CameraStartupGroup(in, static_cast<std::uint32_t>(entries.size())));
  if (g.scenes) addGroup(SceneGroup(in, static_cast<std::uint32_t>(entries.size())));
  if (g.annotations) addGroup(AnnotationGroup(in));

  // The last part; S (without the preview entry) is counted from the records.
  const std::size_t last = entries.size();
  entries.push_back(Entry(2, 3, kTimeT0, "CATStorageProperty", in.storageProperty1Size));
  entries.push_back(Entry(2, 3, kTimeT0, "CATDocumentProperty", in.documentPropertySize));
  entries.push_back(Entry(2, 2, kTimeT0, "CATPropertySets", in.propertySetsSize));
  entries.push_back(Entry(2, 0, kTimeT0, "CATStorageProperty", in.storageProperty2Size));
  // Counted while the link of the last entry is still 0, which is harmless because links do not
  // affect the record size.
  const std::uint32_t withoutPreview = TableSize(entries);
  // The last entry of the table carries the table size as its link. With a preview that role
  // passes to the preview entry, and this one gets 2.
  entries[last + 3].link = in.preview ? 2 : withoutPreview;
  for (std::size_t i = 0; i < 4; ++i) order.push_back(last + i);
  if (in.preview) {
    entries.push_back(Entry(2, 0, kTimePreview, "CATPreview", in.previewSize));
    // Set after the entry was appended, so the size includes the preview's own record.
    entries.back().link = TableSize(entries);
    order.push_back(entries.size() - 1);
  }
  // The two leading kind 1 entries come first in the table but their data come last, "CATIA1"
  // before the root.
  order.push_back(1);
  order.push_back(0);

  // Data start right after the 64-byte header block. "Format" lies at 64, "GesToler" at 64 + 24 =
  // 88 and "Indexe" at 88 + 1540 = 1628.
  std::uint64_t offset = 64;
  for (std::size_t position : order) {
    TocEntryRecord& e = entries[position];
    e.offset = static_cast<std::uint32_t>(offset);
    // The check also covers the end of the last stream, not just the place where it starts.
    if (!Advance(offset, e.size)) return false;
  }
  return true;
}

std::uint32_t TableSize(const std::vector<TocEntryRecord>& entries) {
  std::uint32_t size = kTableHeadSize + kTableEndSize;
  for (const TocEntryRecord& e : entries) size += EntryRecordSize(e);
  return size;
}

// Expects entries with their links and offsets already set by StageTableEntries, since they are
// copied as they are.
std::vector<std::uint8_t> TableBytes(const std::vector<TocEntryRecord>& entries, std::uint32_t tableOffset) {
  // A table of 2944 bytes at offset 10000 ends at 12944; the table writer gets this end and a
  // second position 4642 bytes before it.
  const std::uint32_t end = tableOffset + TableSize(entries);
  std::vector<catv5::containers::TocRecord> records;
  records.reserve(entries.size());
  // The last value tells the writer whether the entry has data; it is false for an entry of size
  // 0, whose offset was not set to a real place.
  for (const TocEntryRecord& e : entries) records.push_back({e.kind, e.link, e.size, e.time, e.name, e.offset, e.size > 0});
  return catv5::containers::TocBytes(records, end - 4642, end);
}

// The positions are file offsets and rest on the fixed sizes of the streams before them: 100 to
// 120 fall in "GesToler", which starts at 88, and those from 1696 on fall in "Indexe", which
// starts at 1628. Changing the size of "Format" or "GesToler" would move them all.
std::vector<FilePatch> FixedStreamPatches(const ProductLayoutInput& in) {
  const ProductGroups& g = in.groups;
  const int ns = GroupStorageCount(g, in.releaseIndex);
  // Half the storages, rounded up: 3 storages give 2.
  const int h = (ns + 1) / 2;
  // A product structure of 19 bytes gives 15 / 8 + 1 = 2 and one of 20 bytes gives 3. Below 4
  // bytes the result is 1, which keeps the subtraction from going below zero.
  const std::uint32_t q = in.productStructureSize >= 4 ? (in.productStructureSize - 4) / 8 + 1 : 1;
  const auto a = static_cast<std::uint32_t>(in.textPropertyCount);
  const auto b = static_cast<std::uint32_t>(in.annotationTextLengths.size());

  // Camera start-up and scenes give 24 + 13 + 13 = 50 from release index 3 and 24 + 13 + 26 = 63
  // before it.
  std::uint32_t k1 = 24;
  if (g.namedViews) k1 += kNamedViewFigures.k1;
  if (g.materials) k1 += kMaterialFigures.k1;
  if (g.sections) k1 += kSectionFigures.k1;
  if (StartupGroup(g)) k1 += CameraStartupFigures(in.releaseIndex).k1;
  if (g.scenes) k1 += SceneOnlyFigures(in.releaseIndex).k1;
  if (g.annotations) {
    k1 += kAnnotationFigures.k1 + 10 * a;
    // Text lengths count in units of 16, rounded to the nearest with halves going up: 7 gives 0, 8
    // gives 1 and 24 gives 2.
    for (std::size_t length : in.annotationTextLengths) k1 += static_cast<std::uint32_t>((length + 8) / 16);
  }
  // Annotations alone have 3 storages, so h is 2 and this is 2 + 15 + 12 = 29; with two texts the
  // next line makes it 29 + 38 + 12 = 79.
  std::uint32_t k2 = static_cast<std::uint32_t>(h + 5 * ns + 12);
  if (g.annotations) k2 += 38 + 6 * b;

  // Both words appear twice, the second pair 16 bytes after the first, and the two pairs must stay
  // equal.
  std::vector<FilePatch> patches = {{100, k1 + q}, {104, k2}, {116, k1 + q}, {120, k2}};

  // "Indexe": a running position x and number j.
  patches.push_back({1696, q + 12});
  // The part before the running records grows by 8 bytes for each unit of h, so 3 storages move
  // the start from 1696 to 1712.
  std::uint32_t x = 1696 + 8 * static_cast<std::uint32_t>(h);
  std::uint32_t j = 12;
  // Moves first and records afterwards, so the start position itself gets no patch. With named
  // views alone x goes from 1704 to 1744 and the value there is q + 24.
  auto step = [&](std::uint32_t dx, std::uint32_t dj) {
    x += dx;
    j += dj;
    patches.push_back({x, q + j});
  };
  if (g.namedViews) step(40, 12);
  if (g.materials) step(40, 12);
  if (g.sections) step(40, 12);
  // Each step adds the units of the record before (12, or 13 after the
  // camera start-up and scene records).
  if (StartupGroup(g)) step(40, 12);
  if (g.scenes) {
    // The older scene group has two storages and so takes two steps. Both use 13, because a camera
    // start-up record always comes before the scenes.
    if (OldScenes(in.releaseIndex)) step(40, 13);
    step(40, 13);
  }
  if (g.annotations) {
    step(40, StartupGroup(g) ? 13 : 12);
    static constexpr std::uint32_t kSteps[][2] = {{40, 11}, {64, 11}, {40, 11}, {40, 11}, {40, 11}, {40, 11}, {40, 12}};
    for (const auto& s : kSteps) step(s[0], s[1]);
    // Taken from j once the fixed steps are done; from here on m is the running number and j no
    // longer changes.
    std::uint32_t m = j + 10 * a + 6371;
    x += 40;
    patches.push_back({x, q + m});
    m += kStandardSettingsUnits;
    x += 40;
    patches.push_back({x, q + m});
    // Each text's number follows from the length of the text before it: for lengths 24 and 8 the
    // second number is 2 above the first. The last text's own length shows only in k1.
    for (std::size_t i = 0; i < in.annotationTextLengths.size(); ++i) {
      if (i == 0) {
        x += 40;
        m += 11;
      } else {
        x += 48;
        m += static_cast<std::uint32_t>((in.annotationTextLengths[i - 1] + 8) / 16);
      }
      patches.push_back({x, q + m});
    }
    if (!in.annotationTextLengths.empty()) x += 8;
  }
  // Closes the list with a fixed number at a place that depends on all steps before. Without
  // groups x is still 1696, so this patch goes to 1720 and the list has six entries.
  patches.push_back({x + 24, q + 11});
  return patches;
}

}  // namespace catv5::product

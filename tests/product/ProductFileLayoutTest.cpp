// The CATProduct layout computed from sizes alone: header block, table sizes and
// entry counts by group, the table's records, data offsets and the patches of
// "GesToler" and "Indexe".
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "product/ProductFileTocReader.h"
#include "product/ProductLayout.h"

namespace {

using namespace catv5::product;

// Sizes of an empty product as the writers give them (P the product structure
// stream with its leading word).
ProductLayoutInput EmptyProduct(int release, std::uint32_t p) {
  ProductLayoutInput in;
  in.releaseIndex = release;
  in.indexeSize = 88;
  in.productStructureSize = p;
  in.dataSize = p + 188;
  in.documentPropertySize = 300;
  in.propertySetsSize = 696;
  in.storageProperty2Size = 200;
  in.catia1Size = 150;
  return in;
}

ProductLayoutInput WithAllSizes(ProductLayoutInput in) {
  in.namedViewSize = 1000;
  in.materialSize = 1100;
  in.sectionSize = 1200;
  in.sceneListSize = 1300;
  in.workSceneSize = 1400;
  in.newSceneSize = 1500;
  in.annotationSizes = {10, 20, 30, 40, 50, 60, 70};
  return in;
}

TEST(ProductFileLayout, HeaderBlock) {
  const auto block = HeaderBlock(2944);
  test::Bytes expected = {'V', '5', '_', 'C', 'F', 'V', '2', 0, 0x00, 0x00, 0x62, 0xB5, 0x00, 0x00, 0x0B, 0x80};
  expected.insert(expected.end(), 8, 0xFF);
  expected.insert(expected.end(), 36, 0x00);
  for (int b : {0x5F, 0x0D, 0x0A, 0x00}) expected.push_back(static_cast<std::uint8_t>(b));
  EXPECT_EQ(test::Bytes(block.begin(), block.end()), expected);
}

// S, N and Ns by the groups present.
TEST(ProductFileLayout, TableSizeAndCountByGroup) {
  struct Case {
    const char* what;
    ProductGroups groups;
    int release;
    bool preview;
    std::uint32_t s;
    int n;
    int ns;
  };
  const Case cases[] = {
      {"mandatory", {}, 18, false, 2944, 13, 0},
      {"preview", {}, 18, true, 2944 + 210, 14, 0},
      {"named views", {true, false, false, false, false}, 10, false, 2944 + 936, 17, 1},
      {"materials", {false, true, false, false, false}, 10, false, 3852, 17, 1},
      {"sections", {false, false, true, false, false}, 10, false, 3876, 17, 1},
      {"scenes V5R12", {false, false, false, true, false}, 2, false, 2944 + 2576, 24, 3},
      {"scenes V5R13", {false, false, false, true, false}, 3, false, 2944 + 1864, 21, 2},
      // The camera start-up group alone (a plain product from V5R19): four
      // records with the names' lengths of the section group's, 932 bytes.
      {"camera start-up", {false, false, false, false, false, true}, 10, false, 2944 + 932, 17, 1},
      {"annotations", {false, false, false, false, true}, 7, false, 2944 + 3818, 29, 3},
      {"all, V5R12", {true, true, true, true, true}, 2, true, 2944 + 936 + 908 + 932 + 2576 + 3818 + 210, 53, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnnouncedTableSize(c.groups, c.release, c.preview), c.s) << c.what;
    EXPECT_EQ(TableEntryCount(c.groups, c.release, c.preview), c.n) << c.what;
    EXPECT_EQ(GroupStorageCount(c.groups, c.release), c.ns) << c.what;
    // The records staged for that product come to the same S when every entry has data.
    ProductLayoutInput in = WithAllSizes(EmptyProduct(c.release, 1000));
    in.groups = c.groups;
    in.preview = c.preview;
    in.previewSize = 5000;
    std::vector<TocEntryRecord> entries;
    ASSERT_TRUE(StageTableEntries(in, entries)) << c.what;
    EXPECT_EQ(static_cast<int>(entries.size()), c.n) << c.what;
    EXPECT_EQ(TableSize(entries), c.s) << c.what;
  }
}

TEST(ProductFileLayout, MandatoryTable) {
  const ProductLayoutInput in = EmptyProduct(18, 1004);
  std::vector<TocEntryRecord> entries;
  ASSERT_TRUE(StageTableEntries(in, entries));
  const std::uint32_t tableOffset = 64 + 24 + 1540 + 88 + (1004 + 188) + 40 + 12 + 7 + 329 + 300 + 696 + 200 + 150 + 94;
  const auto bytes = TableBytes(entries, tableOffset);
  ASSERT_EQ(bytes.size(), 2944u);
  test::TocFields t = test::ReadToc(bytes, 0);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.magic, "CATIA_V5 CB0001");
  EXPECT_EQ(std::vector<int>(t.values, t.values + 4), (std::vector<int>{78, 1000, 64, 12}));
  EXPECT_EQ(t.count, 13);
  EXPECT_EQ(t.countPlusOne, 14);
  EXPECT_EQ(t.end, tableOffset + 2944);
  EXPECT_EQ(t.endLess4642, tableOffset + 2944 - 4642);
  EXPECT_EQ(t.zeros29, test::Bytes(29, 0));
  EXPECT_EQ(t.word86, 86u);
  EXPECT_EQ(t.word1, 1u);
  EXPECT_EQ(t.zeros90, test::Bytes(90, 0));
  EXPECT_EQ(t.trailer, std::string("CB__END\0", 8));
  EXPECT_EQ(t.size, 2944u);

  const std::string t0 = "767457E001C4D5F0767457E001C4D5F0767457E001C4D5F0";
  struct Row {
    std::uint32_t kind, link;
    std::string time, name;
    std::uint32_t size, offset;
  };
  const Row rows[] = {
      {1, 2, "767457E001C4D5F000000000000000000000000000000000", ".499a8dbab0050000cee2aa417030000", 94, tableOffset - 94},
      {1, 3, "767457E001C4D5F076714AA001C4D5F076714AA001C4D5F0", "CATIA1", 150, tableOffset - 94 - 150},
      {2, 3, t0, "Format", 24, 64},
      {2, 3, t0, "GesToler", 1540, 88},
      {2, 3, t0, "Indexe", 88, 1628},
      {2, 3, t0, "Data", 1192, 1716},
      {2, 3, t0, "Project", 40, 1716 + 1192},
      {2, 3, t0, "ProjectHeader", 12, 1716 + 1192 + 40},
      {2, 3, t0, "TimeStamp", 7, 1716 + 1192 + 52},
      {2, 3, t0, "CATStorageProperty", 329, 1716 + 1192 + 59},
      {2, 3, t0, "CATDocumentProperty", 300, 1716 + 1192 + 59 + 329},
      {2, 2, t0, "CATPropertySets", 696, 1716 + 1192 + 59 + 629},
      {2, 2944, t0, "CATStorageProperty", 200, 1716 + 1192 + 59 + 1325},
  };
  ASSERT_EQ(t.entries.size(), 13u);
  for (std::size_t i = 0; i < 13; ++i) {
    const auto& e = t.entries[i];
    const Row& r = rows[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(e.kind, r.kind);
    EXPECT_EQ(e.size, r.size);
    EXPECT_EQ(e.zero, 0u);
    EXPECT_EQ(e.time, r.time);
    test::Bytes fixed(36, 0);
    fixed[3] = 0x12;
    EXPECT_EQ(e.fixed, fixed);
    EXPECT_EQ(e.name, r.name);
    const bool property = r.name.find("Property") != std::string::npos;
    EXPECT_EQ(e.prefix, property);
    EXPECT_EQ(e.nameLength, 2 * r.name.size() + (property ? 4 : 2));
    EXPECT_EQ(e.recordLength, 106u);
    EXPECT_EQ(e.number, i + 2);
    EXPECT_EQ(e.kind16, r.kind);
    EXPECT_EQ(e.kind2, r.kind);
    EXPECT_EQ(e.size2, r.size);
    EXPECT_EQ(e.time2, r.time);
    EXPECT_EQ(e.fixed2, fixed);
    ASSERT_TRUE(e.block);
    EXPECT_EQ(std::vector<std::uint32_t>(e.blockWords, e.blockWords + 5),
              (std::vector<std::uint32_t>{1, r.offset, r.size, r.size, 0}));
    EXPECT_EQ(e.hasData, 1u);
    EXPECT_EQ(e.link, r.link);
  }
}

// An entry without data: record length 86, no block, has-data 0 (the group's
// 3818 bytes count it so); the link of the last entry follows the records written.
TEST(ProductFileLayout, EntryWithoutData) {
  ProductLayoutInput in = WithAllSizes(EmptyProduct(7, 1004));
  in.groups.annotations = true;
  std::vector<TocEntryRecord> entries;
  ASSERT_TRUE(StageTableEntries(in, entries));
  const auto bytes = TableBytes(entries, 100000);
  const test::TocFields t = test::ReadToc(bytes, 0);
  ASSERT_EQ(t.entries.size(), 29u);
  const auto& c60 = t.entries[9 + 9];
  EXPECT_EQ(c60.name, "Cont_6a678a5b_1e8c_5a1000fa_c60");
  EXPECT_EQ(c60.recordLength, 86u);
  EXPECT_FALSE(c60.block);
  EXPECT_EQ(c60.hasData, 0u);
  EXPECT_EQ(c60.link, 39u);
  EXPECT_EQ(t.size, 2944u + 3818u);
  EXPECT_EQ(t.entries.back().link, 2944u + 3818u);
  // From release index 7 the second storage-property and property-set entries shrink.
  EXPECT_EQ(t.entries[9 + 6].size, 246u);
  EXPECT_EQ(t.entries[9 + 7].size, 94u);
  in.releaseIndex = 6;
  ASSERT_TRUE(StageTableEntries(in, entries));
  EXPECT_EQ(entries[9 + 6].size, 306u);
  EXPECT_EQ(entries[9 + 7].size, 72u);
}

TEST(ProductFileLayout, PreviewEntry) {
  ProductLayoutInput in = EmptyProduct(18, 1004);
  in.preview = true;
  in.previewSize = 4000;
  std::vector<TocEntryRecord> entries;
  ASSERT_TRUE(StageTableEntries(in, entries));
  ASSERT_EQ(entries.size(), 14u);
  EXPECT_EQ(entries[12].link, 2u);
  EXPECT_EQ(entries[13].name, "CATPreview");
  EXPECT_EQ(entries[13].time, "6A66376001C91EFE6A66376001C91EFE6A66376001C91EFE");
  EXPECT_EQ(entries[13].link, 2944u + 210u);
  EXPECT_EQ(TableSize(entries), 2944u + 210u);
  // The preview's data comes after the second storage property, before CATIA1.
  EXPECT_EQ(entries[13].offset, entries[12].offset + 200);
  EXPECT_EQ(entries[1].offset, entries[13].offset + 4000);
}

// Scene group from V5R13: the links of its first three entries are the position
// of its second entry, the next three that plus 5; data in the group's data order.
TEST(ProductFileLayout, SceneGroupLinksAndDataOrder) {
  ProductLayoutInput in = WithAllSizes(EmptyProduct(3, 1004));
  in.groups.scenes = true;
  std::vector<TocEntryRecord> entries;
  ASSERT_TRUE(StageTableEntries(in, entries));
  ASSERT_EQ(entries.size(), 21u);
  for (int i : {9, 10, 11}) EXPECT_EQ(entries[static_cast<std::size_t>(i)].link, 10u);
  EXPECT_EQ(entries[12].link, 3u);
  for (int i : {13, 14, 15}) EXPECT_EQ(entries[static_cast<std::size_t>(i)].link, 15u);
  EXPECT_EQ(entries[16].link, 3u);
  EXPECT_EQ(entries[14].name, "Cont_7274ec3a_3f8_4a4def3a_402");
  EXPECT_EQ(entries[14].size, 1500u);
  // Data order 4, 1, 2, 3, 8, 5, 6, 7 after "TimeStamp".
  const std::uint32_t start = entries[8].offset + 7;
  const int order[] = {10, 11, 12, 9, 14, 15, 16, 13};
  std::uint32_t at = start;
  for (int position : order) {
    EXPECT_EQ(entries[static_cast<std::size_t>(position)].offset, at) << position;
    at += entries[static_cast<std::size_t>(position)].size;
  }
  EXPECT_EQ(entries[17].offset, at);  // the first "CATStorageProperty" of the last part

  // Below V5R13 the eleven-entry group with its fixed links.
  in.releaseIndex = 2;
  ASSERT_TRUE(StageTableEntries(in, entries));
  ASSERT_EQ(entries.size(), 24u);
  EXPECT_EQ(entries[9].link, 15u);
  EXPECT_EQ(entries[13].link, 19u);
  EXPECT_EQ(entries[16].link, 22u);
}

TEST(ProductFileLayout, OffsetsPastTheFormatRefused) {
  ProductLayoutInput in = EmptyProduct(18, 1004);
  in.documentPropertySize = 0xFFFFFF00u;
  std::vector<TocEntryRecord> entries;
  EXPECT_FALSE(StageTableEntries(in, entries));
}

std::map<std::uint32_t, std::uint32_t> PatchMap(const ProductLayoutInput& in) {
  std::map<std::uint32_t, std::uint32_t> map;
  for (const FilePatch& p : FixedStreamPatches(in)) map[p.offset] = p.value;
  return map;
}

// Q = (P - 4) / 8 + 1; K1 = 24 and the group terms; K2 = H + 5 Ns + 12.
TEST(ProductFileLayout, FixedStreamPatches) {
  struct Case {
    const char* what;
    ProductGroups groups;
    int release;
    std::map<std::uint32_t, std::uint32_t> expected;
  };
  const std::uint32_t q = (1004 - 4) / 8 + 1;  // 126
  const Case cases[] = {
      {"empty", {}, 18, {{100, 24 + q}, {104, 12}, {116, 24 + q}, {120, 12}, {1696, q + 12}, {1720, q + 11}}},
      // H = 1: x = 1704; materials at 1744 with j = 24; last at 1768.
      {"materials",
       {false, true, false, false, false},
       10,
       {{100, 36 + q}, {104, 18}, {116, 36 + q}, {120, 18}, {1696, q + 12}, {1744, q + 24}, {1768, q + 11}}},
      // Ns = 2, H = 1: x = 1704; named views 1744 (24), sections 1784 (36).
      {"named views and sections",
       {true, false, true, false, false},
       10,
       {{100, 48 + q}, {104, 1 + 10 + 12}, {116, 48 + q}, {120, 23}, {1696, q + 12}, {1744, q + 24}, {1784, q + 36},
        {1808, q + 11}}},
      // The camera start-up group alone: Ns = 1, H = 1, K1 = 24 + 13 (its
      // record's units); x = 1704, the group at 1744 (24), last at 1768.
      {"camera start-up",
       {false, false, false, false, false, true},
       10,
       {{100, 37 + q}, {104, 1 + 5 + 12}, {116, 37 + q}, {120, 18}, {1696, q + 12}, {1744, q + 24}, {1768, q + 11}}},
      // Scenes below V5R13: Ns = 3, H = 2, x = 1712; 1752 (24), 1792 (37), 1832 (50).
      {"scenes V5R12",
       {false, false, false, true, false},
       2,
       {{100, 63 + q}, {104, 2 + 15 + 12}, {116, 63 + q}, {120, 29}, {1696, q + 12}, {1752, q + 24}, {1792, q + 37},
        {1832, q + 50}, {1856, q + 11}}},
      // From V5R13: Ns = 2, H = 1, x = 1704; 1744 (24), 1784 (37).
      {"scenes V5R13",
       {false, false, false, true, false},
       3,
       {{100, 50 + q}, {104, 1 + 10 + 12}, {116, 50 + q}, {120, 23}, {1696, q + 12}, {1744, q + 24}, {1784, q + 37},
        {1808, q + 11}}},
  };
  for (const Case& c : cases) {
    ProductLayoutInput in = EmptyProduct(c.release, 1004);
    in.groups = c.groups;
    EXPECT_EQ(PatchMap(in), c.expected) << c.what;
  }
}

// Annotations: A text properties and B texts add to K1, K2 and the Indexe run.
TEST(ProductFileLayout, AnnotationPatches) {
  ProductLayoutInput in = EmptyProduct(10, 12);  // Q = 2
  in.groups.annotations = true;
  in.textPropertyCount = 2;
  in.annotationTextLengths = {40, 10};
  const std::uint32_t q = 2;
  // Ns = 3, H = 2: x = 1712, j = 12.
  std::map<std::uint32_t, std::uint32_t> expected = {
      {100, 24 + 7544 + 20 + (48 / 16) + (18 / 16) + q}, {104, 2 + 15 + 12 + 38 + 12},
      {116, 24 + 7544 + 20 + 3 + 1 + q}, {120, 79}, {1696, q + 12}};
  std::uint32_t x = 1712, j = 12;
  x += 40, j += 12, expected[x] = q + j;  // 1752, 24
  const std::uint32_t steps[][2] = {{40, 11}, {64, 11}, {40, 11}, {40, 11}, {40, 11}, {40, 11}, {40, 12}};
  for (const auto& s : steps) x += s[0], j += s[1], expected[x] = q + j;
  std::uint32_t m = j + 20 + 6371;
  x += 40, expected[x] = q + m;
  m += 1084, x += 40, expected[x] = q + m;  // the standard-settings record: 8,672 bytes
  m += 11, x += 40, expected[x] = q + m;               // first text
  m += (40 + 8) / 16, x += 48, expected[x] = q + m;    // second text, by the first's length
  x += 8;
  expected[x + 24] = q + 11;
  EXPECT_EQ(PatchMap(in), expected);
  EXPECT_EQ(x + 24, 1712u + 40 + 304 + 80 + 88 + 8 + 24);
}

}  // namespace

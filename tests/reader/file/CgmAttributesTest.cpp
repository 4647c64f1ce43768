// The attribute section of a "CGMGeom" stream: class and record tables by
// level, the coordinate-system records made from them and decoded as axis
// systems, and the cloud attribute bindings.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "reader/file/CgmAttributes.h"
#include "reader/file/CgmAxis.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileValues.h"
#include "tests/reader/file/CgmStreamBuilder.h"

namespace {

using test::Bytes;
using test::cgm::Build;
using test::cgm::Ctx;
using test::cgm::Out;
using test::cgm::Stream;

using Names = std::vector<std::pair<std::string, std::string>>;

struct AttributeRecord {
  std::uint32_t classIndex;  // 1-based
  Bytes data;
  std::uint32_t id = 7;      // before level 25
};

// The section as the stream stores it: class table, record table, records.
Bytes Section(int level, const Names& classes, const std::vector<AttributeRecord>& records) {
  Out o;
  o.U32(0).U16(700).U16(179).U32(60).Masked(static_cast<std::uint32_t>(classes.size()));
  for (const auto& [name, second] : classes) {
    // Below P + Q + 12 the class value is a compact integer (levels 22 and 24 on).
    const bool compact = level == 22 || level >= 24;
    const std::uint32_t total = 12 + static_cast<std::uint32_t>(name.size() + second.size()) - (compact ? 3 : 0);
    o.U32(1).U16(701).U16(179).U32(total);
    o.U32(static_cast<std::uint32_t>(name.size())).Text(name);
    o.U32(static_cast<std::uint32_t>(second.size())).Text(second);
    if (compact) {
      o.U8(0x05);  // the compact integer 1
    } else {
      o.U32(1);
    }
  }
  o.U32(0).U16(702).U16(179).U32(0).Masked(static_cast<std::uint32_t>(records.size()));
  o.U32(static_cast<std::uint32_t>(records.size()));
  if (level < 25) {
    for (const AttributeRecord& r : records) {
      o.U32(r.id).U16(703).U16(179).U32(static_cast<std::uint32_t>(r.data.size() + 1)).Masked(r.classIndex).Raw(r.data);
    }
    return o.b;
  }
  Out block;
  for (const AttributeRecord& r : records) block.Masked(r.classIndex).Raw(r.data);
  o.U32(static_cast<std::uint32_t>(block.size())).Raw(block.b).U32(4 * static_cast<std::uint32_t>(records.size()));
  for (const AttributeRecord& r : records) {
    const std::size_t length = r.data.size() + 1;
    if (length < 128) {
      o.U8(static_cast<int>(length << 1 | 1));
    } else {
      o.U8(0x04).U8(static_cast<int>(length)).U8(static_cast<int>(length >> 8));
    }
    o.U8(0x59).U8(0xC1);
  }
  return o.b;
}

const Names kAxisClass = {{"CATCGMBODY", kCgmCoordSystemClass}};

// An axis attribute's data: a word before level 25, the two tag lists, a word
// before level 25, the doubles 1 to 12.
Bytes AxisData(int level, const std::vector<std::uint32_t>& bodies) {
  Out o;
  if (level < 25) o.U32(0xAAAAAAAA);
  o.Masked(static_cast<std::uint32_t>(bodies.size()));
  for (std::uint32_t tag : bodies) o.Masked(tag);
  o.Masked(0);
  if (level < 25) o.U32(0xBBBBBBBB);
  for (int k = 1; k <= 12; ++k) o.F64(k);
  return o.b;
}

// A stream of a body (tag 10) and a plane (tag 20) with the section.
Stream WithSection(int level, const Bytes& section) {
  Stream s;
  s.level = level;
  // Tags 10 and 20 (from level 23 the second is a delta).
  s.records = {{91, 10, {0x80, 0x05, 0x00}}, {39, level == 22 ? 20u : 10u, Bytes(20, 0)}};
  s.attributes = section;
  return s;
}

}  // namespace

TEST(CgmAttributesTest, KnownNames) {
  struct Case {
    const char* text;
    int result;
    int length;
  };
  const Case cases[] = {{"CATCGMCoordSystemBodyAttr", 1, 6},
                        {"CATCollabDesignGNDatumAttribute", 1, 31},
                        {"CATCldVectorsModesAttrId......", 1, 24},
                        {"NoAppDef", 1, 8},
                        {"AFMBaseTopologyImpl", 1, 19},
                        {"CATCG", 0, 0},
                        {"XCATCGM", 0, 0}};
  for (const Case& c : cases) {
    int length = 0;
    const auto* text = reinterpret_cast<const unsigned char*>(c.text);
    EXPECT_EQ(V5FileIsKnownAttributeName(text, std::strlen(c.text), &length), c.result) << c.text;
    if (c.result == 1) {
      EXPECT_EQ(length, c.length) << c.text;
    }
  }
  // Fewer bytes than the name: no match, and nothing read past them.
  const auto* cut = reinterpret_cast<const unsigned char*>("CATSHM");
  EXPECT_EQ(V5FileIsKnownAttributeName(cut, 4, nullptr), 0);
}

TEST(CgmAttributesTest, CoordinateSystemRecordsByLevel) {
  for (int level : {22, 24, 25, 30}) {
    SCOPED_TRACE(level);
    Ctx x;
    ASSERT_EQ(x.Parse(Build(WithSection(level, Section(level, kAxisClass, {{1, AxisData(level, {10})}})))), 0);
    ASSERT_EQ(x.c.RecordCount, 3);
    ASSERT_EQ(x.c.TailRecordCount, 1);
    EXPECT_EQ(V5FileGetTailRecordCount(&x.c), 1);
    const CgmRecord& axis = x.At(2);
    EXPECT_EQ(axis.Type, 703);
    // The id (7 from the stream, 1 from level 25) raised by the highest tag, 20.
    EXPECT_EQ(axis.Tag, level < 25 ? 27u : 21u);
    ASSERT_EQ(axis.ChildCount, 1);
    EXPECT_EQ(axis.Children[0], 0);
    ASSERT_EQ(x.At(0).ParentCount, 1);
    EXPECT_EQ(x.At(0).Parents[0], 2);
    EXPECT_EQ(x.At(0).BodyFlag, 1u);
    EXPECT_EQ(x.At(1).BodyFlag, 0u);
    double v[3];
    for (int k = 0; k < 4; ++k) {
      int (*get)(int, double*, const V5FileContext*) =
          k == 0 ? CgmGetAxisVector1 : k == 1 ? CgmGetAxisVector2 : k == 2 ? CgmGetAxisVector3 : CgmGetAxisVector4;
      ASSERT_EQ(get(2, v, &x.c), 0);
      EXPECT_EQ(v[0], 3 * k + 1);
      EXPECT_EQ(v[2], 3 * k + 3);
    }
    EXPECT_EQ(CgmGetAxisVector1(0, v, &x.c), -1);  // not a coordinate-system record
    EXPECT_EQ(CgmFindType500Tag(2, &x.c), 10);
    EXPECT_EQ(CgmFindType500Tag(1, &x.c), -1);
    EXPECT_EQ(CgmGetTailRecordIndex(0, &x.c), 2);
    EXPECT_EQ(CgmGetTailRecordIndex(1, &x.c), kV5FileInvalid);
    EXPECT_EQ(CgmGetTailRecordIndex(-1, &x.c), kV5FileInvalid);
    // The main pass passes over the coordinate-system records.
    EXPECT_EQ(V5FileLinkCgmRecords(&x.c), 0);
    EXPECT_EQ(x.At(2).ChildCount, 1);
  }
}

// Before level 25 a record carries a type word of its own; a coordinate-system
// record is an attribute (703) whatever it says, so that its axis is never taken
// for the decoded structure of another type (a parameter map here).
TEST(CgmAttributesTest, CoordinateSystemRecordIsAnAttributeWhateverItsTypeWord) {
  Bytes section = Section(24, kAxisClass, {{1, AxisData(24, {10})}});
  Out head;
  head.U32(7).U16(703);
  const auto at = std::search(section.begin(), section.end(), head.b.begin(), head.b.end());
  ASSERT_NE(at, section.end());
  *(at + 4) = 192;
  *(at + 5) = 0;
  Ctx x;
  ASSERT_EQ(x.Parse(Build(WithSection(24, section))), 0);
  ASSERT_EQ(x.c.TailRecordCount, 1);
  EXPECT_EQ(x.At(2).Type, 703);
  EXPECT_NE(x.At(2).Data, nullptr);
}

TEST(CgmAttributesTest, TheClassNameMustBeWhole) {
  // A class that stores only a leading part of the name, or a longer name, makes
  // no coordinate-system record.
  for (const char* name : {"CATCGM", "", "CATCGMCoordSystemBodyAttrX"}) {
    Ctx x;
    ASSERT_EQ(x.Parse(Build(WithSection(24, Section(24, {{"CATCGMBODY", name}}, {{1, AxisData(24, {10})}})))), 0);
    EXPECT_EQ(x.c.RecordCount, 2) << name;
    EXPECT_EQ(x.c.TailRecordCount, 0) << name;
  }
}

TEST(CgmAttributesTest, CoordinateSystemRecordsWithoutABody) {
  // Without children: decoded and kept, no body flagged.
  {
    Ctx x;
    ASSERT_EQ(x.Parse(Build(WithSection(25, Section(25, kAxisClass, {{1, AxisData(25, {})}})))), 0);
    ASSERT_EQ(x.c.TailRecordCount, 1);
    EXPECT_EQ(x.At(2).ChildCount, 0);
    EXPECT_NE(x.At(2).Data, nullptr);
    EXPECT_EQ(x.At(0).BodyFlag, 0u);
  }
  // The second names only the plane: it is dropped again, and the plane keeps
  // the first as its parent.
  {
    Ctx x;
    const Bytes section = Section(25, kAxisClass, {{1, AxisData(25, {10, 20})}, {1, AxisData(25, {20})}});
    ASSERT_EQ(x.Parse(Build(WithSection(25, section))), 0);
    ASSERT_EQ(x.c.RecordCount, 3);
    ASSERT_EQ(x.c.TailRecordCount, 1);
    EXPECT_EQ(x.At(2).ChildCount, 2);
    ASSERT_EQ(x.At(1).ParentCount, 1);
    EXPECT_EQ(x.At(1).Parents[0], 2);
    EXPECT_EQ(x.At(0).ParentCount, 1);
  }
}

TEST(CgmAttributesTest, AxisRecordReadsItsDoublesByLevel) {
  // Level 24 skips a word before the doubles, level 25 reads them at once; a
  // short payload gives -1.
  Ctx x;
  ASSERT_EQ(x.Parse(Build(WithSection(24, Section(24, kAxisClass, {{1, AxisData(24, {})}})))), 0);
  ASSERT_EQ(x.c.TailRecordCount, 1);
  CgmRecord* axis = x.c.Records[2];
  EXPECT_EQ(axis->Size, 4 + 2 + 96);
  EXPECT_EQ(axis->HeaderLength, 2);
  EXPECT_EQ(static_cast<CgmAxisData*>(axis->Data)->Values[11], 12.0);
  x.c.CgmLevel = 25;
  ASSERT_EQ(CgmReadAxisRecord(2, &x.c), 0);
  // Now the word before the doubles is read as the start of the first one.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<CgmAxisData*>(axis->Data)->Values[0]), 0x00000000BBBBBBBBull);
  axis->Size = 90;
  EXPECT_EQ(CgmReadAxisRecord(2, &x.c), -1);
  EXPECT_EQ(CgmReadAxisRecord(5, &x.c), -1);
  EXPECT_EQ(CgmReadAxisRecord(0, &x.c), -1);  // a body holds no axis
  EXPECT_EQ(x.At(0).Data, nullptr);
}

TEST(CgmAttributesTest, PackedRecordLengths) {
  // One-, two- and three-byte lengths: 0x07 is 3, 02 80 is 128, 04 34 12 is 0x1234.
  Out section;
  section.U32(0).U16(700).U16(179).U32(0).Masked(0);
  section.U32(0).U16(702).U16(179).U32(0).Masked(3).U32(3);
  Out block;
  block.Masked(1).Raw(Bytes(2, 0xA1)).Masked(1).Raw(Bytes(127, 0xA2)).Masked(1).Raw(Bytes(0x1233, 0xA3));
  section.U32(static_cast<std::uint32_t>(block.size())).Raw(block.b).U32(12);
  section.Raw({0x07, 0x59, 0xC1, 0x02, 0x80, 0x59, 0xC1, 0x04, 0x34, 0x12, 0x59, 0xC1});
  V5FileContext c;
  V5FileInitContext(&c, 0);
  c.CgmLevel = 25;
  CgmAttributeClassTable classes;
  CgmAttributeRecordTable records;
  ASSERT_EQ(V5FileParseCgmAttributes(section.b.data(), section.size(), &classes, &records, &c), 0);
  ASSERT_EQ(records.Count, 3);
  const std::uint32_t lengths[] = {2, 127, 0x1233};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(records.Records[k].Id, static_cast<std::uint32_t>(k + 1));
    EXPECT_EQ(records.Records[k].TypeWord, 703);
    EXPECT_EQ(records.Records[k].SecondWord, 179);
    EXPECT_EQ(records.Records[k].ClassIndex, 1u);
    EXPECT_EQ(records.Records[k].DataLength, lengths[k]);
    EXPECT_EQ(records.Records[k].Data[0], 0xA1 + k);
  }
  V5FileFreeCgmAttributes(&classes, &records);
  EXPECT_EQ(records.Records, nullptr);
  // Lengths whose sum passes the block, a length below the class index's bytes,
  // a triple cut short: the section is refused.
  for (const Bytes& triples : {Bytes{0x07, 0x59, 0xC1, 0x02, 0x80, 0x59, 0xC1, 0x04, 0x35, 0x12, 0x59, 0xC1},
                               Bytes{0x01, 0x59, 0xC1, 0x02, 0x80, 0x59, 0xC1, 0x04, 0x34, 0x12, 0x59, 0xC1},
                               Bytes{0x07, 0x59, 0xC1, 0x02, 0x80, 0x59, 0xC1, 0x04, 0x34}}) {
    Bytes bad(section.b.begin(), section.b.end() - 12);
    bad.insert(bad.end(), triples.begin(), triples.end());
    EXPECT_EQ(V5FileParseCgmAttributes(bad.data(), bad.size(), &classes, &records, &c), -1);
    EXPECT_EQ(records.Count, 0);
    EXPECT_EQ(classes.Count, 0);
  }
  V5FileFreeContext(&c);
}

TEST(CgmAttributesTest, ShortAndNegativeRecordsBeforeLevel25) {
  // A record length of 0 cannot hold its class index.
  Out section;
  section.U32(0).U16(700).U16(179).U32(0).Masked(0);
  section.U32(0).U16(702).U16(179).U32(0).Masked(1).U32(1);
  section.U32(7).U16(703).U16(179).U32(0).Masked(1);
  V5FileContext c;
  V5FileInitContext(&c, 0);
  c.CgmLevel = 24;
  CgmAttributeClassTable classes;
  CgmAttributeRecordTable records;
  EXPECT_EQ(V5FileParseCgmAttributes(section.b.data(), section.size(), &classes, &records, &c), -1);
  // A class count the section cannot hold.
  Out many;
  many.U32(0).U16(700).U16(179).U32(0).Masked(0x7FFFFFFF);
  EXPECT_EQ(V5FileParseCgmAttributes(many.b.data(), many.size(), &classes, &records, &c), -1);
  // No records: the classes alone.
  Out none;
  none.U32(0).U16(700).U16(179).U32(0).Masked(0).U32(0).U16(702).U16(179).U32(0).Masked(0).U32(0);
  EXPECT_EQ(V5FileParseCgmAttributes(none.b.data(), none.size(), &classes, &records, &c), 0);
  EXPECT_EQ(records.Count, 0);
  V5FileFreeCgmAttributes(&classes, &records);
  // A failing section leaves the geometry records to the stream.
  Ctx x;
  Bytes bad = Section(24, kAxisClass, {{1, AxisData(24, {10})}});
  bad.resize(bad.size() - 50);
  ASSERT_EQ(x.Parse(Build(WithSection(24, bad))), 0);
  EXPECT_EQ(x.c.RecordCount, 2);
  EXPECT_EQ(x.c.TailRecordCount, 0);
  V5FileFreeContext(&c);
}

TEST(CgmAttributesTest, CloudAttributeBindings) {
  const Names classes = {{"CATCGMBODY", kCgmCoordSystemClass}, {"CATCldCellAttributesId", "CATCldCellAttributes"}};
  // Data: a word, owners 7 and 9, the second list 5, a word, the attribute
  // itself (no text, enabled, three colour bytes: it decodes, so it is kept).
  Out data;
  data.U32(0).Masked(2).Masked(7).Masked(9).Masked(1).Masked(5).U32(0).U8(0).U8(1).U8(10).U8(20).U8(30);
  Out shortData;
  shortData.U32(0).Masked(3).Masked(7);
  Ctx x;
  ASSERT_EQ(x.Parse(Build(WithSection(24, Section(24, classes, {{2, data.b}, {2, shortData.b}})))), 0);
  const CgmCloudAttributeTable* table = x.c.CloudBindings;
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->ClassCount, 2);
  EXPECT_STREQ(table->Classes[1].Name, "CATCldCellAttributesId");
  ASSERT_EQ(table->BindingCount, 1);  // the short one is dropped
  const CgmCloudAttributeBinding* b = table->Bindings[0];
  EXPECT_EQ(b->ClassIndex, 1);
  EXPECT_EQ(b->Id, 7u);
  EXPECT_EQ(b->DataLength, static_cast<int>(data.size()));
  ASSERT_EQ(b->OwnerTagCount, 2);
  EXPECT_EQ(b->OwnerTags[1], 9u);
  ASSERT_EQ(b->SecondTagCount, 1);
  EXPECT_EQ(b->SecondTags[0], 5u);
  EXPECT_EQ(b->HeaderLength, 4 + 3 + 2 + 4);
  CgmCloudAttributeBinding* found = nullptr;
  EXPECT_EQ(V5FileFindCloudAttributeBinding(9, "CATCldCellAttributesId", "CATCldCellAttributes", &found, &x.c), 0);
  EXPECT_EQ(found, b);
  EXPECT_EQ(V5FileFindCloudAttributeBinding(5, "CATCldCellAttributesId", "CATCldCellAttributes", &found, &x.c), -1);
  EXPECT_EQ(V5FileFindCloudAttributeBinding(7, "CATCldCellAttributesId", "CATCldCell", &found, &x.c), -1);
  EXPECT_EQ(found, nullptr);
  // Cloud classes without records of them make no table.
  Ctx y;
  ASSERT_EQ(y.Parse(Build(WithSection(24, Section(24, classes, {{1, AxisData(24, {10})}})))), 0);
  EXPECT_EQ(y.c.CloudBindings, nullptr);
  EXPECT_EQ(V5FileFindCloudAttributeBinding(7, "CATCldCellAttributesId", "CATCldCellAttributes", &found, &y.c), -1);
}

TEST(CgmAttributesTest, ClassifyCloudClasses) {
  char n0[] = "CATCldDisplayModesDomain", s0[] = "CATCldDisplayModesAttr";
  char n1[] = "CATCldCellAttributesId", s1[] = "CATCldCellAttributes";
  char n2[] = "CATCldVectorsModesAttrId", s2[] = "CATCldVectorsModesAttr";
  char n3[] = "CATCldVectorsModesAttrId", s3[] = "CATCldCellAttributes";
  CgmAttributeClass list[4] = {};
  char* names[4][2] = {{n0, s0}, {n1, s1}, {n2, s2}, {n3, s3}};
  for (int k = 0; k < 4; ++k) {
    list[k].Name = names[k][0];
    list[k].NameLength = static_cast<std::uint32_t>(std::strlen(names[k][0]));
    list[k].SecondName = names[k][1];
    list[k].SecondNameLength = static_cast<std::uint32_t>(std::strlen(names[k][1]));
  }
  CgmAttributeClassTable table;
  table.Count = 4;
  table.Classes = list;
  EXPECT_EQ(V5FileClassifyCloudAttribute(&table, 0), 1);
  EXPECT_EQ(V5FileClassifyCloudAttribute(&table, 1), 2);
  EXPECT_EQ(V5FileClassifyCloudAttribute(&table, 2), 3);
  EXPECT_EQ(V5FileClassifyCloudAttribute(&table, 3), 0);
  EXPECT_EQ(V5FileClassifyCloudAttribute(&table, 4), 0);
  EXPECT_EQ(V5FileClassifyCloudAttribute(&table, -1), 0);
  EXPECT_EQ(V5FileClassifyCloudAttribute(nullptr, 0), 0);
}

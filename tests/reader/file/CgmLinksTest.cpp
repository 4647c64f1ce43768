// Record links: reference lists by type and level resolved into child and
// parent lists, the helix retyping, the five references of the later level-23
// edges, and the release of decoded structures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "reader/file/CgmAttributes.h"
#include "reader/file/CgmDecoded.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileValues.h"
#include "tests/reader/file/CgmStreamBuilder.h"

namespace {

using test::Bytes;
using test::cgm::Build;
using test::cgm::Ctx;
using test::cgm::Out;
using test::cgm::Record;
using test::cgm::Stream;

std::vector<std::uint32_t> ChildTags(const Ctx& x, int i) {
  std::vector<std::uint32_t> tags;
  for (int k = 0; k < x.At(i).ChildCount; ++k) tags.push_back(x.At(x.At(i).Children[k]).Tag);
  return tags;
}

std::vector<std::uint32_t> ParentTags(const Ctx& x, int i) {
  std::vector<std::uint32_t> tags;
  for (int k = 0; k < x.At(i).ParentCount; ++k) tags.push_back(x.At(x.At(i).Parents[k]).Tag);
  return tags;
}

// A level-24 coordinate-system section of one axis (id 7) naming the body of
// that tag: the class table, the record table and the axis record, whose data
// is a word, the two tag lists, a word and the doubles 1 to 12.
Bytes AxisSection(std::uint32_t body) {
  const std::string name = "CATCGMBODY";
  const std::string second = kCgmCoordSystemClass;
  Out data;
  data.U32(0xAAAAAAAA).Masked(1).Masked(body).Masked(0).U32(0xBBBBBBBB);
  for (int k = 1; k <= 12; ++k) data.F64(k);
  Out o;
  o.U32(0).U16(700).U16(179).U32(60).Masked(1);
  o.U32(1).U16(701).U16(179).U32(static_cast<std::uint32_t>(9 + name.size() + second.size()));
  o.U32(static_cast<std::uint32_t>(name.size())).Text(name);
  o.U32(static_cast<std::uint32_t>(second.size())).Text(second);
  o.U8(0x05);  // the compact class value 1
  o.U32(0).U16(702).U16(179).U32(0).Masked(1).U32(1);
  o.U32(7).U16(703).U16(179).U32(static_cast<std::uint32_t>(data.size() + 1)).Masked(1).Raw(data.b);
  return o.b;
}

}  // namespace

TEST(CgmLinksTest, DeltaReferencesFromLevel23) {
  // Level 24: an edge line (150) of tag 1000 whose list is the compact integer 5.
  Stream s;
  s.level = 24;
  s.records = {{2, 995, {}}, {24, 5, {0x14}}};  // tags 995 and 1000; 0x14 is 5
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
  EXPECT_EQ(ChildTags(x, 1), (std::vector<std::uint32_t>{995}));
  EXPECT_EQ(ParentTags(x, 0), (std::vector<std::uint32_t>{1000}));
  EXPECT_EQ(x.At(1).HeaderLength, 1);
  EXPECT_EQ(x.At(0).HeaderLength, 0);  // a point has no references, nothing skipped
}

TEST(CgmLinksTest, MaskedReferencesUpToLevel22) {
  // Level 20: the same record's list is one skipped byte and a masked 995.
  Stream s;
  s.level = 20;
  s.records = {{10, 995, {0x80}}, {150, 1000, {0x81, 0x18, 0xE3, 0x03}}};
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
  EXPECT_EQ(ChildTags(x, 1), (std::vector<std::uint32_t>{995}));
  EXPECT_EQ(ParentTags(x, 0), (std::vector<std::uint32_t>{1000}));
  EXPECT_EQ(x.At(1).HeaderLength, 4);
  EXPECT_EQ(x.At(0).HeaderLength, 1);
  // A counted list (a body, 500) and a two-reference type (214).
  Stream t;
  t.level = 22;
  t.records = {{2, 4, {0x80}},
               {2, 5, {0x80}},
               {48, 6, {0x80, 0x84, 0x85}},             // 214: skipped byte, tags 4 and 5
               {91, 7, {0x83, 0x84, 0x85, 0x86, 0x05}}};  // 500: count 3
  Ctx y;
  ASSERT_EQ(y.Parse(Build(t)), 0);
  ASSERT_EQ(V5FileLinkCgmRecords(&y.c), 0);
  EXPECT_EQ(ChildTags(y, 2), (std::vector<std::uint32_t>{4, 5}));
  EXPECT_EQ(ChildTags(y, 3), (std::vector<std::uint32_t>{4, 5, 6}));
  EXPECT_EQ(ParentTags(y, 0), (std::vector<std::uint32_t>{6, 7}));
  EXPECT_EQ(y.At(3).HeaderLength, 4);
  EXPECT_EQ(CgmFindChildOfType(3, 214, &y.c), 2);
  EXPECT_EQ(CgmFindChildOfType(3, 500, &y.c), kV5FileInvalid);
  EXPECT_EQ(CgmFindChildOfType(0, 10, &y.c), kV5FileInvalid);  // no children
  EXPECT_EQ(CgmFindChildOfType(9, 10, &y.c), kV5FileInvalid);  // no record
}

TEST(CgmLinksTest, SpiralBecomesHelix) {
  Stream s;
  s.level = 22;
  // 105 without references; 105 naming a 304; 105 naming a 300.
  s.records = {{19, 1, {0x80}}, {72, 2, {0x80}}, {68, 3, {0x80}}, {19, 4, {0x81, 0x82}}, {19, 5, {0x81, 0x83}}};
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
  EXPECT_EQ(x.At(0).Type, 106);
  EXPECT_EQ(x.At(3).Type, 106);
  EXPECT_EQ(x.At(4).Type, 105);
  V5FileRetypeCgmRecord(99, &x.c);  // outside the table: nothing
}

TEST(CgmLinksTest, ParentsKeepTableOrderAroundASpiral) {
  // Level 22: an edge, a spiral (laid out apart from the common records, to be
  // retyped) and another edge each name the point of tag 1; the point's
  // parents are in table order.
  Stream s;
  s.level = 22;
  s.records = {{2, 1, {0x80}}, {24, 2, {0x80, 0x81}}, {19, 3, {0x81, 0x81}}, {24, 4, {0x80, 0x81}}};
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
  EXPECT_EQ(ParentTags(x, 0), (std::vector<std::uint32_t>{2, 3, 4}));
  EXPECT_EQ(ChildTags(x, 2), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(x.At(2).Type, 105);
}

TEST(CgmLinksTest, TableOutOfTagOrderStillLinks) {
  // Level 22: points of tags 10, 20, ... and last an edge naming 10; the
  // first two swapped in the table, so that the lowest tag lies between the
  // first record and the last. A small table and one indexed after its walk.
  for (const int n : {3, 40000}) {
    Stream s;
    s.level = 22;
    for (int k = 0; k + 1 < n; ++k) s.records.push_back({2, 10 * static_cast<std::uint32_t>(k + 1), {0x80}});
    s.records.push_back({24, 10 * static_cast<std::uint32_t>(n), {0x80, 0x8A}});
    Ctx x;
    ASSERT_EQ(x.Parse(Build(s)), 0);
    ASSERT_EQ(x.c.RecordCount, n);
    std::swap(x.c.Records[0], x.c.Records[1]);
    ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0) << n;
    EXPECT_EQ(ChildTags(x, n - 1), (std::vector<std::uint32_t>{10})) << n;
    EXPECT_EQ(ParentTags(x, 1), (std::vector<std::uint32_t>{10 * static_cast<std::uint32_t>(n)})) << n;
    EXPECT_EQ(x.At(0).ParentCount, 0) << n;
  }
}

TEST(CgmLinksTest, UnknownTagsAreDroppedAndManyParentsKept) {
  Stream s;
  s.level = 22;
  s.records.push_back({2, 100, {0x80}});
  // Nine edges name the point; the tenth names no record.
  for (std::uint32_t t = 0; t < 9; ++t) s.records.push_back({24, 200 + t, {0x80, 0x0B, 100}});
  s.records.push_back({24, 300, {0x80, 0x0B, 101}});
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
  EXPECT_EQ(x.At(0).ParentCount, 9);
  EXPECT_EQ(ParentTags(x, 0).back(), 208u);
  EXPECT_EQ(x.At(10).ChildCount, 0);
  EXPECT_EQ(x.At(10).HeaderLength, 3);
}

TEST(CgmLinksTest, ListsOfEveryLengthNameEachChildInTurn) {
  // Level 22: points of tags 1, 2, 3 (and more points before the bodies in
  // the table indexed after its walk), then five bodies whose lists hold the
  // first one to five of the tags 1, 2, 3, 3, 1: a child named twice in a row
  // and again later takes a parent entry each time.
  const std::vector<std::uint32_t> named = {1, 2, 3, 3, 1};
  for (const int n : {8, 40000}) {
    Stream s;
    s.level = 22;
    for (int k = 0; k + 5 < n; ++k) s.records.push_back({2, static_cast<std::uint32_t>(k + 1), {0x80}});
    for (int j = 1; j <= 5; ++j) {
      Bytes list = {static_cast<unsigned char>(0x80 | j)};
      for (int k = 0; k < j; ++k) list.push_back(static_cast<unsigned char>(0x80 | named[k]));
      s.records.push_back({91, static_cast<std::uint32_t>(n - 5 + j), list});
    }
    Ctx x;
    ASSERT_EQ(x.Parse(Build(s)), 0);
    ASSERT_EQ(x.c.RecordCount, n);
    ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0) << n;
    const auto body = [n](int j) { return static_cast<std::uint32_t>(n - 5 + j); };
    for (int j = 1; j <= 5; ++j) {
      EXPECT_EQ(ChildTags(x, n - 6 + j), std::vector<std::uint32_t>(named.begin(), named.begin() + j)) << n << " " << j;
      EXPECT_EQ(x.At(n - 6 + j).HeaderLength, 1 + j) << n << " " << j;
    }
    EXPECT_EQ(ParentTags(x, 0), (std::vector<std::uint32_t>{body(1), body(2), body(3), body(4), body(5), body(5)})) << n;
    EXPECT_EQ(ParentTags(x, 1), (std::vector<std::uint32_t>{body(2), body(3), body(4), body(5)})) << n;
    EXPECT_EQ(ParentTags(x, 2), (std::vector<std::uint32_t>{body(3), body(4), body(4), body(5), body(5)})) << n;
    EXPECT_EQ(x.At(3).ParentCount, 0) << n;
  }
}

TEST(CgmLinksTest, SparseTagsAndEveryMaskedForm) {
  // Tags far apart, as CATIA saves them, one of them twice: a tag names the
  // first record that has it. The body's list holds a one-byte tag, a
  // three-byte, a four-byte, a tag with a gap in its bytes (327680, no record)
  // and a one-byte tag of no record.
  Stream s;
  s.level = 22;
  s.records = {{2, 1, {0x80}},
               {2, 70000, {0x80}},
               {2, 70000, {0x80}},
               {2, 5000000, {0x80}},
               {91, 6000000, {0x85, 0x81, 0x38, 0x70, 0x11, 0x01, 0x78, 0x40, 0x4B, 0x4C, 0x00, 0x20, 0x05, 0xFB, 0x07}}};
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
  ASSERT_EQ(x.At(4).ChildCount, 3);
  EXPECT_EQ(x.At(4).Children[0], 0);
  EXPECT_EQ(x.At(4).Children[1], 1);
  EXPECT_EQ(x.At(4).Children[2], 3);
  EXPECT_EQ(x.At(4).HeaderLength, 14);
  EXPECT_EQ(ParentTags(x, 1), (std::vector<std::uint32_t>{6000000}));
  EXPECT_EQ(x.At(2).ParentCount, 0);
  EXPECT_EQ(ParentTags(x, 3), (std::vector<std::uint32_t>{6000000}));
}

TEST(CgmLinksTest, TagsMadeToCollideStillLink) {
  // Seventy points whose tags all share one slot of a multiplicative hash of
  // the size such a table takes, and a body naming the first, the last and a
  // seventy-first tag of the same slot that no record holds.
  std::vector<std::uint32_t> tags;
  for (std::uint32_t t = 1; tags.size() < 71; ++t) {
    if (((t * 0x9E3779B1u) >> 24) == 0) tags.push_back(t);
  }
  const auto masked = [](std::uint32_t v) {
    return Bytes{0x78, static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                 static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  };
  Stream s;
  s.level = 22;
  for (int k = 0; k < 70; ++k) s.records.push_back({2, tags[static_cast<std::size_t>(k)], {0x80}});
  Bytes list{0x83};
  for (const std::uint32_t t : {tags[0], tags[69], tags[70]}) {
    const Bytes b = masked(t);
    list.insert(list.end(), b.begin(), b.end());
  }
  s.records.push_back({91, tags[70] + 1, list});
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  ASSERT_EQ(x.c.RecordCount, 71);
  ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
  EXPECT_EQ(ChildTags(x, 70), (std::vector<std::uint32_t>{tags[0], tags[69]}));
  EXPECT_EQ(ParentTags(x, 69), (std::vector<std::uint32_t>{tags[70] + 1}));
  EXPECT_EQ(x.At(35).ParentCount, 0);
}

TEST(CgmLinksTest, UnreadableListsFail) {
  // A count above the record count, and a list cut short: the records linked
  // before keep their lists.
  for (const Bytes& list : {Bytes{0x85, 0x81}, Bytes{0x82, 0x81}}) {
    Stream s;
    s.level = 22;
    s.records = {{2, 1, {0x80}}, {24, 2, {0x80, 0x81}}, {91, 3, list}};
    Ctx x;
    ASSERT_EQ(x.Parse(Build(s)), 0);
    EXPECT_EQ(V5FileLinkCgmRecords(&x.c), -1);
    EXPECT_EQ(x.At(1).ChildCount, 1);
  }
  Stream s;
  s.level = 24;
  s.records = {{24, 5, {}}};  // an edge line without its reference
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  EXPECT_EQ(V5FileLinkCgmRecords(&x.c), -1);
  EXPECT_EQ(V5FileLinkCgmRecord(7, nullptr, &x.c), -1);
}

TEST(CgmLinksTest, LaterLevel23EdgesTakeFiveReferences) {
  Stream s;
  s.level = 23;
  s.modellerVersion = 0x77B5;  // bit 0x200 set
  // Compact integers: v << 2 in one byte from 5 to 63, else 04 and the byte.
  auto compact = [](std::initializer_list<std::uint32_t> values) {
    Bytes out;
    for (std::uint32_t v : values) {
      if (v >= 5 && v <= 63) {
        out.push_back(static_cast<std::uint8_t>(v << 2));
      } else {
        out.push_back(0x04);
        out.push_back(static_cast<std::uint8_t>(v));
      }
    }
    return out;
  };
  // Tags 43, 50, 57, 58, 59 and the edge 60. The record of tag 50 starts its
  // list with a count and 7: the edge's first reference is 50 - 7 = 43.
  Bytes edge = compact({1, 2, 10, 3});
  edge.push_back(0x21);
  Bytes head = {0x81};
  const Bytes seven = compact({7});
  head.insert(head.end(), seven.begin(), seven.end());
  s.records = {{2, 43, {}}, {37, 7, head}, {2, 7, {}}, {2, 1, {}}, {2, 1, {}}, {94, 1, edge}};
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  ASSERT_EQ(x.c.RecordCount, 6);
  ASSERT_EQ(x.At(5).Tag, 60u);
  ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
  EXPECT_EQ(ChildTags(x, 5), (std::vector<std::uint32_t>{43, 59, 58, 50, 57}));
  EXPECT_EQ(x.At(5).HeaderLength, 0);  // the given tags consume nothing
  EXPECT_EQ(ChildTags(x, 1), (std::vector<std::uint32_t>{43}));
  // Without the bit the edge reads its own list of five.
  s.modellerVersion = 0x75B5;
  s.records[5].payload = compact({17, 1, 2, 10, 3});
  Ctx y;
  ASSERT_EQ(y.Parse(Build(s)), 0);
  ASSERT_EQ(V5FileLinkCgmRecords(&y.c), 0);
  EXPECT_EQ(ChildTags(y, 5), (std::vector<std::uint32_t>{43, 59, 58, 50, 57}));
  EXPECT_EQ(y.At(5).HeaderLength, 1 + 2 + 2 + 1 + 2);
}

TEST(CgmLinksTest, Version30133ListsAreReadInHostOrder) {
  // A big-endian level-23 stream of modeller version 30133: tags and reference
  // deltas in their 32-bit form are read as stored. The builder writes the
  // deltas 0x0A000000 and 0x02000000 big-endian, which read as stored are 10 and 2.
  Stream s;
  s.level = 23;
  s.platform = 0;
  s.modellerVersion = 30133;
  Out list;
  list.Compact(2);  // little-endian 2
  s.records = {{2, 0x0A000000, {}}, {24, 0x02000000, list.b}};
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  ASSERT_EQ(x.c.RecordCount, 2);
  EXPECT_EQ(x.At(0).Tag, 10u);
  EXPECT_EQ(x.At(1).Tag, 12u);
  EXPECT_EQ(x.c.SwapBytes, 1);
  ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
  EXPECT_EQ(ChildTags(x, 1), (std::vector<std::uint32_t>{10}));
  EXPECT_EQ(x.c.SwapBytes, 1);  // restored after each record
}

TEST(CgmLinksTest, TagLookup) {
  Stream s;
  s.level = 22;
  s.records = {{2, 4, {}}, {2, 8, {}}, {2, 8, {}}, {2, 15, {}}};
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  EXPECT_EQ(V5FileFindCgmRecordByTag(4, &x.c), 0);
  EXPECT_EQ(V5FileFindCgmRecordByTag(8, &x.c), 1);  // the first of equal tags
  EXPECT_EQ(V5FileFindCgmRecordByTag(15, &x.c), 3);
  EXPECT_EQ(V5FileFindCgmRecordByTag(5, &x.c), -1);
  EXPECT_EQ(V5FileFindCgmRecordByTag(5, nullptr), -1);
}

namespace {

template <typename T>
T* New() {
  return static_cast<T*>(std::calloc(1, sizeof(T)));
}
void* Block(std::size_t n = 16) { return std::malloc(n); }

}  // namespace

// Each type's release function frees what its decoded structure owns; the
// sanitizer run finds anything left.
TEST(CgmLinksTest, ReleaseOfDecodedStructures) {
  EXPECT_EQ(V5FileFreeCgmData(11, nullptr), 0);
  for (int type : {11, 14, 110, 120, 130, 160, 170, 216, 242, 243, 245, 404, 420, 421, 500, 502, 520, 521}) {
    auto* data = New<CgmOwnedArrays<33>>();
    const int arrays = type == 216 ? 33 : type == 243 ? 20 : type == 120 ? 11 : type == 160 ? 8 : 1;
    for (int k = 0; k < arrays; ++k) data->Arrays[k] = Block();
    if (type == 11 || type == 14 || type == 521) data->Arrays[1] = Block();
    if (type == 130 || type == 170) {
      for (int k = 1; k < 5; ++k) data->Arrays[k] = Block();  // the sixth absent
    }
    if (type == 404) {
      for (int k = 1; k < 4; ++k) data->Arrays[k] = Block();
    }
    if (type == 420 || type == 421) data->Arrays[2] = Block();  // the second absent
    EXPECT_EQ(V5FileFreeCgmData(type, data), 0);
    std::free(data);
  }
  auto* surface = New<CgmSurfaceArrays>();
  surface->Arrays[0] = Block();
  surface->Count = 5;
  surface->FirstIndex = 1;
  surface->List = static_cast<void**>(std::calloc(3, sizeof(void*)));
  for (int k = 0; k < 3; ++k) surface->List[k] = Block();
  V5FileFreeCgmData(231, surface);
  std::free(surface);
  for (int first : {2, 0}) {
    auto* law = New<CgmLawArrays>();
    law->Arrays[4] = Block();
    law->FirstCount = first;
    law->SecondCount = 3;
    const int n = first != 0 ? first : 3;
    law->List = static_cast<void**>(std::calloc(static_cast<std::size_t>(n), sizeof(void*)));
    for (int k = 0; k < n; ++k) law->List[k] = Block();
    V5FileFreeCgmData(304, law);
    std::free(law);
  }
  auto* cloud = New<CgmPointCloudArrays>();
  cloud->Arrays[0] = Block();
  cloud->Arrays[1] = Block();
  cloud->ElementCount = 2;
  cloud->Elements = static_cast<CgmElementEntry*>(std::calloc(2, sizeof(CgmElementEntry)));
  cloud->Elements[1].Attribute = New<CgmElementAttribute>();
  cloud->Elements[1].Attribute->Text = static_cast<char*>(Block(4));
  V5FileFreeCgmData(401, cloud);
  std::free(cloud);
  auto* scan = New<CgmElementArrays>();
  scan->ElementCount = 1;
  scan->Elements = static_cast<CgmElementEntry*>(std::calloc(1, sizeof(CgmElementEntry)));
  scan->Elements[0].Attribute = New<CgmElementAttribute>();
  V5FileFreeCgmData(403, scan);
  std::free(scan);
  auto* map = New<CgmParamMapArrays>();
  map->Count = 2;
  map->Kinds = static_cast<std::int32_t*>(std::calloc(2, sizeof(std::int32_t)));
  map->Pieces = static_cast<CgmParamMapPiece*>(std::calloc(2, sizeof(CgmParamMapPiece)));
  map->Kinds[0] = 1;
  map->Kinds[1] = 5;
  map->Pieces[1].First = static_cast<double*>(Block());
  map->Pieces[1].Second = static_cast<double*>(Block());
  V5FileFreeCgmData(192, map);
  std::free(map);
  // An equation curve: a kind-3 tree over a value node and a kind-4 node whose
  // operands are a kind-11 node and a value node; a lone value node.
  auto node = [](std::int32_t kind) {
    auto* n = New<CgmExpressionNode>();
    if (kind == 1 || kind == 4) n->Values = static_cast<double*>(Block());
    return n;
  };
  CgmExpressionNode* four = node(4);
  four->OperandCount = 2;
  four->OperandKinds = static_cast<std::int32_t*>(std::calloc(2, sizeof(std::int32_t)));
  four->OperandNodes = static_cast<void**>(std::calloc(2, sizeof(void*)));
  four->OperandKinds[0] = 11;
  four->OperandNodes[0] = node(11);
  four->OperandKinds[1] = 1;
  four->OperandNodes[1] = node(1);
  CgmExpressionNode* three = node(3);
  three->Kinds[0] = 1;
  three->Nodes[0] = node(1);
  three->Kinds[1] = 4;
  three->Nodes[1] = four;
  auto* equation = New<CgmEquationArrays>();
  equation->Kinds[0] = 3;
  equation->Trees[0] = three;
  equation->Kinds[1] = 1;
  equation->Trees[1] = node(1);
  V5FileFreeCgmData(155, equation);
  std::free(equation);
  V5FileFreeExpression(7, node(7));
  V5FileFreeExpression(1, nullptr);
  // A deep chain of kind-3 nodes is freed without recursion.
  CgmExpressionNode* top = node(3);
  CgmExpressionNode* at = top;
  for (int depth = 0; depth < 200000; ++depth) {
    at->Kinds[0] = 3;
    at->Nodes[0] = node(3);
    at = static_cast<CgmExpressionNode*>(at->Nodes[0]);
  }
  V5FileFreeExpression(3, top);
  // Cloud attribute structures.
  auto* cell = New<CgmCellAttributes>();
  cell->HasText = 1;
  cell->Text = static_cast<char*>(Block(4));
  V5FileFreeCellAttributes(cell);
  std::free(cell);
  auto* modes = New<CgmVectorsModes>();
  modes->Text = static_cast<char*>(Block(4));
  modes->SecondText = static_cast<char*>(Block(4));
  modes->Integers = static_cast<std::int32_t*>(Block());
  modes->DoubleValues = static_cast<double*>(Block());
  V5FileFreeVectorsModes(modes);
  std::free(modes);
}

TEST(CgmLinksTest, FreeingTheContextReleasesDecodedRecords) {
  Stream s;
  s.level = 22;
  s.records = {{91, 3, {0x80, 0x05, 0x01}}, {98, 4, {0x80}}};
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  auto* body = New<CgmOwnedArrays<1>>();
  body->Arrays[0] = Block(24);
  x.c.Records[0]->Data = body;
  auto* loop = New<CgmOwnedArrays<2>>();
  loop->Arrays[0] = Block();
  loop->Arrays[1] = Block();
  x.c.Records[1]->Data = loop;
  x.c.RecordOffsets = static_cast<std::int64_t*>(Block());
  x.c.SeeBodyData = static_cast<unsigned char*>(Block());
  V5FileFreeContext(&x.c);
  EXPECT_EQ(x.c.Records, nullptr);
  EXPECT_EQ(x.c.RecordCount, 0);
  EXPECT_EQ(x.c.Type500Records, nullptr);
  EXPECT_EQ(x.c.IdLists, nullptr);
  EXPECT_EQ(x.c.RecordOffsets, nullptr);
  EXPECT_EQ(x.c.SeeBodyData, nullptr);
  EXPECT_EQ(x.c.ReadGeometry, 1);  // the options stay
}

TEST(CgmLinksTest, ListsLinkedBeforeAndAfterTheWholePass) {
  // Level 24: edge lines of tags 1000 and 1005 naming the point 995 (deltas 5
  // and 10). The point's parent list has an entry before the pass, which the
  // pass appends to; linking the first edge again afterwards appends a second
  // child and a third parent to the lists the pass laid out.
  Stream s;
  s.level = 24;
  s.records = {{2, 995, {}}, {24, 5, {0x14, 0x14}}, {24, 5, {0x28}}};  // 0x14 is 5, 0x28 is 10
  Ctx x;
  ASSERT_EQ(x.Parse(Build(s)), 0);
  CgmRecord* point = x.c.Records[0];
  point->Parents = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t)));
  ASSERT_NE(point->Parents, nullptr);
  point->Parents[0] = 2;
  point->ParentCount = 1;
  point->ParentCapacity = 1;
  ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
  EXPECT_EQ(ChildTags(x, 1), (std::vector<std::uint32_t>{995}));
  EXPECT_EQ(ChildTags(x, 2), (std::vector<std::uint32_t>{995}));
  EXPECT_EQ(ParentTags(x, 0), (std::vector<std::uint32_t>{1005, 1000, 1005}));
  ASSERT_EQ(x.At(1).HeaderLength, 1);
  ASSERT_EQ(V5FileLinkCgmRecord(1, nullptr, &x.c), 0);  // its second list: the compact 5 again
  EXPECT_EQ(ChildTags(x, 1), (std::vector<std::uint32_t>{995, 995}));
  EXPECT_EQ(ParentTags(x, 0), (std::vector<std::uint32_t>{1005, 1000, 1005, 1000}));
  EXPECT_EQ(x.At(1).HeaderLength, 2);
}

TEST(CgmLinksTest, ChainsOfEverySizeLinkAlikeUpToTheFirstUnreadableList) {
  // Bodies of tags 1, 3, 5, ... (or 1, 21, 41, ... or 1, 65, 129, ...) each
  // naming the next and the one before, the first also a tag of no record
  // (2); the list of one body in the middle is cut short after its first tag.
  // Small tables and tables of more records than are indexed before their
  // walk link the same way at each level and for each spacing.
  for (const int level : {22, 24}) {
    for (const std::uint32_t spacing : {2u, 20u, 64u}) {
      for (const int n : {40, 40000}) {
        const int cut = n / 2 + 3;
        const auto tagOf = [spacing](int k) { return static_cast<std::uint32_t>(k) * spacing + 1; };
        Stream s;
        s.level = level;
        // A reference: a masked four-byte tag up to level 22, else the compact
        // one-byte delta to the record's own tag (its complement for a later tag).
        const auto reference = [&](int k, std::uint32_t tag) {
          if (level == 22)
            return Bytes{0x78, static_cast<unsigned char>(tag), static_cast<unsigned char>(tag >> 8),
                         static_cast<unsigned char>(tag >> 16), static_cast<unsigned char>(tag >> 24)};
          const std::int32_t delta = static_cast<std::int32_t>(tagOf(k) - tag);
          return delta < 0 ? Bytes{0x06, static_cast<unsigned char>(~delta)} : Bytes{0x04, static_cast<unsigned char>(delta)};
        };
        for (int k = 0; k < n; ++k) {
          Bytes list;
          if (k == cut) {
            list = {0x82};
            const Bytes next = reference(k, tagOf(k + 1));
            list.insert(list.end(), next.begin(), next.end());
            list.push_back(level == 22 ? 0x78 : 0x10);  // a four-byte reference with no bytes after it
          } else {
            std::vector<std::uint32_t> named;
            if (k + 1 < n) named.push_back(tagOf(k + 1));
            if (k > 0) named.push_back(tagOf(k - 1));
            if (k == 0) named.push_back(2);
            list = {static_cast<unsigned char>(0x80 | named.size())};
            for (const std::uint32_t tag : named) {
              const Bytes b = reference(k, tag);
              list.insert(list.end(), b.begin(), b.end());
            }
          }
          // Level 23 on stores each tag as the delta to the one before.
          s.records.push_back({91, level == 22 ? tagOf(k) : (k == 0 ? 1u : spacing), list});
        }
        Ctx x;
        ASSERT_EQ(x.Parse(Build(s)), 0);
        ASSERT_EQ(x.c.RecordCount, n);
        ASSERT_EQ(V5FileLinkCgmRecords(&x.c), -1) << level << " " << spacing << " " << n;
        for (int k = 0; k < n; ++k) {
          std::vector<std::uint32_t> children;
          if (k <= cut && k + 1 < n) children.push_back(tagOf(k + 1));
          if (k < cut && k > 0) children.push_back(tagOf(k - 1));
          std::vector<std::uint32_t> parents;
          if (k > 0 && k - 1 <= cut) parents.push_back(tagOf(k - 1));
          if (k + 1 < cut) parents.push_back(tagOf(k + 1));
          ASSERT_EQ(ChildTags(x, k), children) << level << " " << spacing << " " << n << " " << k;
          ASSERT_EQ(ParentTags(x, k), parents) << level << " " << spacing << " " << n << " " << k;
        }
        EXPECT_EQ(x.At(cut - 1).HeaderLength, static_cast<std::int32_t>(x.At(cut - 1).Size));
        EXPECT_EQ(x.At(cut).HeaderLength, 0);
        EXPECT_EQ(x.At(cut + 1).HeaderLength, 0);
      }
    }
  }
}

TEST(CgmLinksTest, CoordinateSystemRecordIsFoundByItsTagInTablesOfEverySize) {
  // Level 24: bodies of tags 1 to n and an axis (id 7, raised by the highest
  // tag to n + 7) naming the body of tag 10. The first body names the axis by
  // its tag: the whole pass, which reads no list of the axis, makes the axis
  // its child, in small tables and in those indexed after their walk alike.
  for (const int n : {40, 40000}) {
    Stream s;
    s.level = 24;
    const std::uint32_t axisTag = static_cast<std::uint32_t>(n) + 7;
    for (int k = 0; k < n; ++k) {
      Out list;
      if (k == 0) {
        list.U8(0x81).Compact(1 - axisTag);  // one reference: the delta from tag 1
      } else {
        list.U8(0x80);
      }
      s.records.push_back({91, 1, list.b});
    }
    s.attributes = AxisSection(10);
    Ctx x;
    ASSERT_EQ(x.Parse(Build(s)), 0);
    ASSERT_EQ(x.c.RecordCount, n + 1);
    ASSERT_EQ(x.c.TailRecordCount, 1);
    ASSERT_EQ(x.At(n).Tag, axisTag);
    ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0) << n;
    EXPECT_EQ(ChildTags(x, 0), (std::vector<std::uint32_t>{axisTag})) << n;
    EXPECT_EQ(ParentTags(x, n), (std::vector<std::uint32_t>{1})) << n;
    EXPECT_EQ(ChildTags(x, n), (std::vector<std::uint32_t>{10})) << n;
    EXPECT_EQ(ParentTags(x, 9), (std::vector<std::uint32_t>{axisTag})) << n;
  }
}

TEST(CgmLinksTest, EveryRecordOfTablesOfEverySizeIsFoundAndCounted) {
  // Level 22: a point of tag 100, then edges of tags 101, 102, ... each naming
  // the record before it. Every record but the last has the next one as its
  // only parent, whatever the table's size modulo the records the table by
  // tag takes a round, in small tables and in those indexed after their walk.
  for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 32769, 32770, 32771, 32772}) {
    const auto tagOf = [](int k) { return 100 + static_cast<std::uint32_t>(k); };
    Stream s;
    s.level = 22;
    s.records.push_back({2, tagOf(0), {0x80}});
    for (int k = 1; k < n; ++k) {
      const std::uint32_t named = tagOf(k - 1);
      s.records.push_back({24, tagOf(k),
                           {0x80, 0x78, static_cast<unsigned char>(named), static_cast<unsigned char>(named >> 8),
                            static_cast<unsigned char>(named >> 16), static_cast<unsigned char>(named >> 24)}});
    }
    Ctx x;
    ASSERT_EQ(x.Parse(Build(s)), 0);
    ASSERT_EQ(x.c.RecordCount, n);
    ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0) << n;
    for (int k = 0; k < n; ++k) {
      std::vector<std::uint32_t> children;
      if (k > 0) children.push_back(tagOf(k - 1));
      std::vector<std::uint32_t> parents;
      if (k + 1 < n) parents.push_back(tagOf(k + 1));
      ASSERT_EQ(ChildTags(x, k), children) << n << " " << k;
      ASSERT_EQ(ParentTags(x, k), parents) << n << " " << k;
    }
  }
}

// Every lead byte of a reference in a body's counted list links the record the
// cursor reads it as naming, masked up to level 22 and as a compact delta from
// level 23, in both byte orders of the stream (read in the table's own order):
// with the list the last bytes of the record, and with bytes after it (the
// walk then reads without bounds checks). A lead the cursor cannot read fails
// the link.
TEST(CgmLinksTest, EveryLeadByteLinksTheRecordTheCursorReads) {
  // The bytes after the lead: the value bytes of each form, each byte of them
  // telling (the three-byte ones as well as the shorter ones).
  const unsigned char values[2][4] = {{0x9B, 0x01, 0x00, 0x00}, {0x9B, 0x01, 0x01, 0x00}};
  const std::uint32_t own = 2000;
  for (const int level : {22, 23, 24}) {
    for (const int platform : {1, 0}) {
      // The byte order the table reads its records in.
      Stream probe;
      probe.level = level;
      probe.platform = platform;
      probe.records = {{2, 1, level == 22 ? Bytes{0x80} : Bytes{}}};
      Ctx order;
      ASSERT_EQ(order.Parse(Build(probe)), 0);
      for (int lead = 0; lead < 256; ++lead) {
        for (int v = 0; v < 4; ++v) {
          const bool roomy = v % 2 != 0;
          const unsigned char* value = values[v / 2];
          SCOPED_TRACE(testing::Message() << "level " << level << " platform " << platform << " lead " << lead
                                          << " value bytes " << v / 2 << (roomy ? " with bytes after" : ""));
          unsigned char bytes[5];
          bytes[0] = static_cast<unsigned char>(lead);
          std::memcpy(bytes + 1, value, 4);
          std::uint32_t named = 0;
          int used = 0;
          if (level == 22) {
            used = V5FileDecodeMaskedInt(bytes, sizeof bytes, &named);
          } else {
            std::int32_t delta = 0;
            used = V5FileDecodeCompactInt(bytes, &delta, sizeof bytes, &order.c);
            named = own - static_cast<std::uint32_t>(delta);
          }
          // The second reference: a one-byte masked tag, or a one-byte delta.
          const std::uint32_t second = level == 22 ? (named == 100 ? 101 : 100) : own - (named == own - 5 ? 7 : 5);
          const unsigned char secondByte =
              level == 22 ? static_cast<unsigned char>(0x80 | second) : static_cast<unsigned char>((own - second) << 2);
          if (used > 0 && (named == own || named == 0 || named > 100000)) continue;
          Bytes list = {0x82};
          list.insert(list.end(), bytes, bytes + (used > 0 ? used : 5));
          list.push_back(secondByte);
          if (roomy) list.insert(list.end(), 12, 0x00);
          Stream s;
          s.level = level;
          s.platform = platform;
          // Points of the two named tags, then the body, in tag order (from
          // level 23 the table stores the differences).
          std::vector<std::uint32_t> points = {second};
          if (used > 0) points.push_back(named);
          std::sort(points.begin(), points.end());
          std::uint32_t last = 0;
          std::vector<Record> before;
          std::vector<Record> after;
          for (const std::uint32_t t : points) (t < own ? before : after).push_back({2, t, level == 22 ? Bytes{0x80} : Bytes{}});
          for (const Record& r : before) s.records.push_back(r);
          s.records.push_back({91, own, list});
          for (const Record& r : after) s.records.push_back(r);
          if (level > 22) {
            for (Record& r : s.records) {
              const std::uint32_t t = r.tag;
              r.tag = t - last;
              last = t;
            }
          }
          Ctx x;
          ASSERT_EQ(x.Parse(Build(s)), 0);
          int body = 0;
          while (x.At(body).Tag != own) ++body;
          if (used <= 0) {
            EXPECT_EQ(V5FileLinkCgmRecords(&x.c), -1);
            continue;
          }
          ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
          EXPECT_EQ(ChildTags(x, body), (std::vector<std::uint32_t>{named, second}));
          EXPECT_EQ(x.At(body).HeaderLength, 2 + used);
        }
      }
    }
  }
}

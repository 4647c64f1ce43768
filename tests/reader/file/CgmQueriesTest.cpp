// Record queries on a linked table (the "none" answer of each, group kinds,
// parameter maps of maps, the body list), body records decoded at every
// integer width, the dispatch table, the decoding pass of the loader with its
// level-21 layouts, decoding on demand and the export entity base.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "catv5/reader/CC5ExportEntity.h"
#include "reader/file/CgmClouds.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileSeeBody.h"
#include "reader/file/V5FileValues.h"
#include "tests/reader/file/CgmRecordFixtures.h"

namespace {

using test::Bytes;
using test::cgm::Ctx;
using test::cgm::F32;
using test::cgm::Fixture;
using test::cgm::Int;
using test::cgm::Load;
using test::cgm::Out;

constexpr int kNone = kV5FileInvalid;

// A body record's own bytes: the value, the count byte and count x 6 floats
// (entry e, float j is 10 e + j + 0.5).
Bytes BodyBytes(int level, std::int32_t value, int count, int floats = -1) {
  Out o;
  Int(o, level, value).U8(count & 0xFF);
  const int n = floats >= 0 ? floats : (count > 0 ? count * 6 : 0);
  for (int k = 0; k < n; ++k) F32(o, static_cast<float>(10 * (k / 6) + k % 6) + 0.5f);
  return o.b;
}

// The table of the query cases: points, skins, a 524, a composite, a solid,
// parameter maps, an undecoded 212 and bodies used as groups.
std::vector<Fixture> QueryTable(int level) {
  return {
      {10, 10, {}, {}},
      {10, 11, {}, {}},
      {520, 20, {}, {}},
      {520, 21, {}, {}},
      {524, 22, {10}, {}},
      {191, 50, {}, {}},
      {192, 51, {50}, {}},
      {191, 52, {10}, {}},
      {502, 60, {}, {}},
      {525, 61, {}, {}},
      {212, 62, {10}, {}},
      {500, 70, {20, 21}, BodyBytes(level, 7, 0)},   // surface group
      {500, 71, {20, 22}, BodyBytes(level, 7, 1)},   // mixed
      {500, 72, {10, 11}, BodyBytes(level, 7, 3)},   // points of type 10: no kind
      {500, 73, {}, BodyBytes(level, 7, 0)},         // no children
      {500, 74, {60}, BodyBytes(level, 7, 0)},       // curve group
      {500, 75, {61}, BodyBytes(level, 7, 0)},       // solid group
      {500, 76, {22}, BodyBytes(level, 7, 0)},       // point group
  };
}

int IndexOfTag(const Ctx& x, std::uint32_t tag) {
  for (int i = 0; i < x.c.RecordCount; ++i) {
    if (x.At(i).Tag == tag) return i;
  }
  return -1;
}

}  // namespace

TEST(CgmQueriesTest, NoneValuesOfEveryQuery) {
  Ctx x;
  ASSERT_EQ(Load(x, QueryTable(22), 22), 0);
  const V5FileContext* c = &x.c;
  const int n = c->RecordCount;
  ASSERT_EQ(n, 18);
  const int body = IndexOfTag(x, 70);
  struct Case {
    const char* query;
    int got;
    int expected;
  };
  const Case cases[] = {
      {"type(-1)", CgmGetRecordType(-1, c), kNone},
      {"type(n)", CgmGetRecordType(n, c), kNone},
      {"type(body)", CgmGetRecordType(body, c), 500},
      {"tag(-5)", CgmGetRecordTag(-5, c), -5},
      {"tag(-1)", CgmGetRecordTag(-1, c), -1},
      {"tag(n)", CgmGetRecordTag(n, c), kNone},
      {"tag(body)", CgmGetRecordTag(body, c), 70},
      {"children(-1)", CgmGetChildCount(-1, c), 0},
      {"children(n)", CgmGetChildCount(n, c), 0},
      {"children(body)", CgmGetChildCount(body, c), 2},
      {"child(-1, 0)", CgmGetChild(-1, 0, c), kNone},
      {"child(n, 0)", CgmGetChild(n, 0, c), kNone},
      {"child(body, -1)", CgmGetChild(body, -1, c), kNone},
      {"child(body, 2)", CgmGetChild(body, 2, c), kNone},
      {"child(body, 1)", CgmGetChild(body, 1, c), IndexOfTag(x, 21)},
      {"child(point, 0)", CgmGetChild(IndexOfTag(x, 10), 0, c), kNone},  // no child array
      {"childIndex(-1, 0)", CgmGetChildIndex(c, -1, 0), -1},
      {"childIndex(n, 0)", CgmGetChildIndex(c, n, 0), -1},
      {"childIndex(body, -1)", CgmGetChildIndex(c, body, -1), -1},
      {"childIndex(body, 2)", CgmGetChildIndex(c, body, 2), -1},
      {"childIndex(body, 0)", CgmGetChildIndex(c, body, 0), IndexOfTag(x, 20)},
      {"childIndex(no table)", CgmGetChildIndex(nullptr, body, 0), -1},
      {"linked(-1, 0)", CgmGetLinkedRecord(c, -1, 0), -1},
      {"linked(n, 0)", CgmGetLinkedRecord(c, n, 0), -1},
      {"linked(skin 20, 1)", CgmGetLinkedRecord(c, IndexOfTag(x, 20), 1), IndexOfTag(x, 71)},
      {"linked(skin 20, 2)", CgmGetLinkedRecord(c, IndexOfTag(x, 20), 2), -1},
      {"linked(skin 20, -1)", CgmGetLinkedRecord(c, IndexOfTag(x, 20), -1), -1},
      {"linked(no table)", CgmGetLinkedRecord(nullptr, 0, 0), -1},
      {"roots", CgmGetRootRecordCount(c), 7},
      {"root(-1)", CgmGetRootRecord(-1, c), kNone},
      {"root(7)", CgmGetRootRecord(7, c), kNone},
      {"root(0)", CgmGetRootRecord(0, c), body},
      {"groupKind(-1)", CgmGetGroupKind(-1, c), kNone},
      {"groupKind(n)", CgmGetGroupKind(n, c), kNone},
      {"mapOfMap(-1)", CgmIsMapOfMap(-1, c), 0},
      {"mapOfMap(n)", CgmIsMapOfMap(n, c), 0},
      {"entries(-1)", CgmGetType500EntryCount(-1, c), 0},
      {"entries(n)", CgmGetType500EntryCount(n, c), 0},
      {"seeBody(-1)", CgmIsSeeBodyElement(-1, 1, c, nullptr), 0},
      {"seeBody(n)", CgmIsSeeBodyElement(n, 1, c, nullptr), 0},
      {"cloudKind(-1)", CgmGetCloudKind(-1, c), kNone},
      {"cloudKind(body)", CgmGetCloudKind(body, c), kNone},
      {"cloudBodies", CgmGetCloudBodyCount(c), 0},
      {"cloudBody(0)", CgmGetCloudBodyRecord(0, c), kNone},
      {"pointSetChild(body)", CgmFindPointSetChild(body, c), kNone},
      {"pointSetCount(-1)", CgmGetPointSetCount(-1, c), 0},
      {"meshVertices(n)", CgmGetMeshVertexCount(n, c), 0},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.expected) << k.query;
  float* entries = reinterpret_cast<float*>(&x);
  EXPECT_EQ(CgmCopyType500Entries(-1, &entries, c), 0);
  EXPECT_EQ(entries, nullptr);
  EXPECT_EQ(CgmCopyType500Entries(n, &entries, c), 0);
  EXPECT_EQ(entries, nullptr);
  EXPECT_EQ(CgmGetRecord(-1, c), nullptr);
  EXPECT_EQ(CgmGetRecord(n, c), nullptr);
  EXPECT_EQ(CgmFindChildOfType(body, 520, c), IndexOfTag(x, 20));
}

TEST(CgmQueriesTest, GroupKindsAndMapsOfMaps) {
  Ctx x;
  ASSERT_EQ(Load(x, QueryTable(21), 21), 0);
  const struct {
    std::uint32_t tag;
    int kind;
  } groups[] = {{70, 3}, {71, 5}, {72, kNone}, {73, kNone}, {74, 2}, {75, 4}, {76, 1}, {10, kNone}};
  for (const auto& g : groups) EXPECT_EQ(CgmGetGroupKind(IndexOfTag(x, g.tag), &x.c), g.kind) << g.tag;
  // A missing later child makes the group unknown.
  CgmRecord* mixed = x.c.Records[IndexOfTag(x, 71)];
  mixed->Children[1] = x.c.RecordCount + 3;
  EXPECT_EQ(CgmGetGroupKind(IndexOfTag(x, 71), &x.c), kNone);
  EXPECT_EQ(CgmIsMapOfMap(IndexOfTag(x, 51), &x.c), 1);
  EXPECT_EQ(CgmIsMapOfMap(IndexOfTag(x, 52), &x.c), 0);  // its child is a point
  EXPECT_EQ(CgmIsMapOfMap(IndexOfTag(x, 50), &x.c), 0);  // no child
  EXPECT_EQ(CgmIsMapOfMap(IndexOfTag(x, 70), &x.c), 0);  // not a map
}

TEST(CgmQueriesTest, BodyRecordsAtEveryIntegerWidth) {
  struct Case {
    int count;         // the count byte as stored
    int entries;       // what the record reads
  };
  const Case counts[] = {{0, 0}, {1, 1}, {3, 3}, {0xFF, -1}};
  for (int level : {21, 22, 23, 24}) {
    for (const Case& k : counts) {
      SCOPED_TRACE(testing::Message() << "level " << level << " count " << k.count);
      Ctx x;
      ASSERT_EQ(Load(x, {{500, 5, {}, BodyBytes(level, -123456, k.count)}}, level), 0);
      ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
      const auto* body = static_cast<const CgmBodyData*>(x.At(0).Data);
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(body->Value, -123456);
      EXPECT_EQ(body->Count, k.entries);
      EXPECT_EQ(CgmGetType500EntryCount(0, &x.c), k.entries);
      float* entries = nullptr;
      EXPECT_EQ(CgmCopyType500Entries(0, &entries, &x.c), k.entries);
      if (k.entries < 1) {
        EXPECT_EQ(body->Owned.Arrays[0], nullptr);
        EXPECT_EQ(entries, nullptr);
      } else {
        ASSERT_NE(entries, nullptr);
        for (int e = 0; e < k.entries; ++e) {
          for (int j = 0; j < 6; ++j) EXPECT_EQ(entries[6 * e + j], 10.0f * e + j + 0.5f);
        }
      }
      std::free(entries);
    }
  }
}

TEST(CgmQueriesTest, TruncatedBodiesFail) {
  for (int level : {21, 22, 23, 24}) {
    Ctx x;
    ASSERT_EQ(Load(x, {{500, 5, {}, BodyBytes(level, 9, 3)}}, level), 0);
    const std::size_t full = static_cast<std::size_t>(x.At(0).Size - x.At(0).HeaderLength);
    ASSERT_EQ(full, (level == 22 || level >= 24 ? 5u : 4u) + 1 + 72);
    for (std::size_t cut = full; cut-- > 0;) {
      test::cgm::Truncate(x.c.Records[0], cut);
      EXPECT_EQ(CgmDecodeBody(0, &x.c), -1) << level << " " << cut;
      EXPECT_EQ(x.At(0).Data, nullptr);
    }
  }
  // A count byte of 127 in a record holding fewer floats is refused too.
  Ctx y;
  ASSERT_EQ(Load(y, {{500, 5, {}, BodyBytes(21, 9, 127, 12)}}, 21), 0);
  EXPECT_EQ(CgmDecodeBody(0, &y.c), -1);
  EXPECT_EQ(CgmDecodeBody(-1, &y.c), -1);
}

TEST(CgmQueriesTest, QueriesTestTheDecodedStructure) {
  Ctx x;
  Out cloud;
  for (int k = 0; k < 7; ++k) cloud.F64(k + 1.0);
  ASSERT_EQ(Load(x, {{400, 4, {}, cloud.b}, {500, 5, {}, BodyBytes(22, 1, 3)}}, 22), 0);
  // Not decoded: the body answers 0 and no array, the cloud body the
  // invalid-request value with nothing copied.
  EXPECT_EQ(CgmGetType500EntryCount(1, &x.c), 0);
  float* entries = nullptr;
  EXPECT_EQ(CgmCopyType500Entries(1, &entries, &x.c), 0);
  EXPECT_EQ(entries, nullptr);
  double box[6] = {-7, -7, -7, -7, -7, -7};
  EXPECT_EQ(CgmGetCloudBodyBox(0, box, &x.c), kNone);
  EXPECT_EQ(box[0], -7.0);
  // Decoded twice: the second structure replaces the first (no leak).
  ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
  ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
  EXPECT_EQ(CgmGetType500EntryCount(1, &x.c), 3);
  EXPECT_EQ(CgmGetCloudBodyBox(0, box, &x.c), 0);
  EXPECT_EQ(box[0], 2.0);
  EXPECT_EQ(box[5], 7.0);
}

TEST(CgmQueriesTest, SeeBodyElements) {
  Ctx x;
  ASSERT_EQ(Load(x, {{500, 5, {}, BodyBytes(22, 1, 0)}, {500, 6, {}, BodyBytes(22, 1, 0)}}, 22), 0);
  // Lists: (2: 4, 9), (1: 30), an unsorted third (2: 8, 5).
  const std::int32_t lists[] = {2, 4, 9, 1, 30, 2, 8, 5};
  x.c.SeeBodyData = static_cast<unsigned char*>(std::malloc(sizeof(lists)));
  std::memcpy(x.c.SeeBodyData, lists, sizeof(lists));
  x.c.SeeBodySize = sizeof(lists);
  x.c.Records[1]->BodyFlag = 1;
  for (std::int32_t id : {4, 9, 30, 5, 8}) {
    EXPECT_EQ(CgmIsSeeBodyElement(0, id, &x.c, nullptr), 1) << id;
    EXPECT_EQ(CgmIsSeeBodyElement(1, id, &x.c, nullptr), 0) << id;  // a body with an axis system
  }
  for (std::int32_t id : {0, 2, 31}) EXPECT_EQ(CgmIsSeeBodyElement(0, id, &x.c, nullptr), 0) << id;
  // A list running past the data counts as empty, as do the lists after it.
  x.c.SeeBodySize = 4 * 4;
  EXPECT_EQ(CgmIsSeeBodyElement(0, 4, &x.c, nullptr), 1);
  EXPECT_EQ(CgmIsSeeBodyElement(0, 30, &x.c, nullptr), 0);
  EXPECT_EQ(V5FileSortedListContains(3, lists + 1, 9), 1);
  EXPECT_EQ(V5FileListContains(0, lists + 1, 4), 0);
}

TEST(CgmDecodeTest, DispatchTable) {
  for (int type : {10,  12,  100, 101, 102, 120, 130, 150, 151, 152, 160, 170, 200, 201, 202, 203, 204, 400, 401, 402, 403, 404,
                   405, 406, 420, 421, 500, 502, 510, 511, 512, 520, 521, 524, 525, 210, 211, 214, 215}) {
    const CgmDispatchRow* row = CgmFindDispatchRow(type);
    ASSERT_NE(row, nullptr) << type;
    EXPECT_NE(row->Decode, nullptr) << type;
  }
  // Equation curves, fillets, B-spline, ruled, draft, chamfer and spec surfaces.
  for (int type : {155, 216, 231, 241, 242, 243, 244, 251}) EXPECT_NE(CgmFindDispatchRow(type)->Decode, nullptr) << type;
  // Points on curves and edges, helices and spirals, parameter maps and laws.
  for (int type : {11, 14, 105, 106, 191, 192, 193, 300, 301, 304}) EXPECT_NE(CgmFindDispatchRow(type)->Decode, nullptr) << type;
  // Procedural curves, parabolas and hyperbolas, transformed surfaces.
  for (int type : {110, 153, 154, 245, 246}) EXPECT_NE(CgmFindDispatchRow(type)->Decode, nullptr) << type;
  for (int type : {13, 212, 239, 247, 303, 513, 523, 703, -1}) EXPECT_EQ(CgmFindDispatchRow(type), nullptr) << type;
  EXPECT_TRUE(CgmFindDispatchRow(304)->HelixLawsOnly);
}

TEST(CgmDecodeTest, PassGoesOnPastAFailure) {
  // One short body record at the start, in the middle or at the end of the
  // table: it stays undecoded, every other one decodes, and the pass says -1.
  for (int bad = 0; bad < 3; ++bad) {
    SCOPED_TRACE(bad);
    Ctx y;
    std::vector<Fixture> specs;
    for (int k = 0; k < 3; ++k) {
      specs.push_back({500, static_cast<std::uint32_t>(4 + k), {}, k == bad ? BodyBytes(21, 1, 3, 2) : BodyBytes(21, 10 + k, 0)});
    }
    ASSERT_EQ(Load(y, specs, 21), 0);
    EXPECT_EQ(CgmDecodeRecords(&y.c), -1);
    for (int k = 0; k < 3; ++k) {
      if (k == bad) {
        EXPECT_EQ(y.At(k).Data, nullptr);
      } else {
        ASSERT_NE(y.At(k).Data, nullptr) << k;
        EXPECT_EQ(static_cast<const CgmBodyData*>(y.At(k).Data)->Value, 10 + k);
      }
    }
  }
  Ctx x;
  ASSERT_EQ(Load(x,
                 {{212, 3, {4}, {1, 2, 3}},
                  {500, 4, {}, BodyBytes(21, 1, 0)},
                  {500, 5, {}, BodyBytes(21, 1, 3, 2)},  // short
                  {500, 6, {}, BodyBytes(21, 1, 0)}},
                 21),
            0);
  EXPECT_EQ(CgmDecodeRecords(&x.c), -1);
  EXPECT_EQ(x.At(0).Data, nullptr);  // 212 is not decoded
  EXPECT_NE(x.At(1).Data, nullptr);
  EXPECT_EQ(x.At(2).Data, nullptr);
  EXPECT_NE(x.At(3).Data, nullptr);  // decoded after the failure
  EXPECT_EQ(CgmGetType500EntryCount(0, &x.c), 0);
  EXPECT_EQ(CgmGetGroupKind(0, &x.c), kNone);
  Ctx empty;
  EXPECT_EQ(CgmDecodeRecords(&empty.c), 0);
  EXPECT_EQ(CgmDecodeRecords(nullptr), 0);
}

TEST(CgmDecodeTest, LoaderDecodesLevel22ByTheModellerVersion) {
  // Modeller version 30133 has the bit of value 2 clear: level-21 layouts (the
  // value a word); 30135 has it set: level-22 layouts (a compact value).
  struct Case {
    std::uint16_t version;
    int layoutLevel;
  };
  for (const Case& k : {Case{30133, 21}, Case{30135, 22}}) {
    SCOPED_TRACE(k.version);
    auto stream = test::cgm::FixtureStream({{500, 5, {}, BodyBytes(k.layoutLevel, 4242, 1)}}, 22);
    stream.modellerVersion = k.version;
    Ctx x;
    ASSERT_EQ(x.Parse(test::cgm::Build(stream)), 0);
    ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
    ASSERT_EQ(x.c.ModellerVersion, k.version);
    ASSERT_EQ(V5FileDecodeLoadedRecords(&x.c), 0);
    EXPECT_EQ(x.c.CgmLevel, 22);
    EXPECT_EQ(static_cast<const CgmBodyData*>(x.At(0).Data)->Value, 4242);
    // A decoding that fails puts the level back all the same.
    test::cgm::Truncate(x.c.Records[0], 3);
    EXPECT_EQ(V5FileDecodeLoadedRecords(&x.c), -1);
    EXPECT_EQ(x.c.CgmLevel, 22);
    EXPECT_EQ(x.At(0).Data, nullptr);  // the earlier structure went first
  }
}

TEST(CgmDecodeTest, DecodingOnDemand) {
  Ctx x;
  ASSERT_EQ(Load(x, {{191, 3, {}, {}}, {500, 4, {}, BodyBytes(24, 1, 1)}}, 24), 0);
  x.c.Records[0]->Type = 212;                 // a type without a row
  EXPECT_EQ(CgmDecodeOnDemand(0, &x.c), 0);  // no decoder: nothing to do
  EXPECT_EQ(x.At(0).Data, nullptr);
  x.c.Records[1]->Decoding = 1;  // already being decoded: a cycle
  EXPECT_EQ(CgmDecodeOnDemand(1, &x.c), -1);
  x.c.Records[1]->Decoding = 0;
  EXPECT_EQ(CgmDecodeOnDemand(1, &x.c), 0);
  const void* first = x.At(1).Data;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CgmDecodeOnDemand(1, &x.c), 0);  // decoded already: kept
  EXPECT_EQ(x.At(1).Data, first);
  EXPECT_EQ(x.At(1).Decoding, 0);
  EXPECT_EQ(CgmDecodeOnDemand(2, &x.c), -1);
}

TEST(CgmDecodeTest, ExportEntityBase) {
  struct Visitor : CC5ExportEntity {};
  Visitor v;
  EXPECT_EQ(v.GetEntity(), nullptr);
  EXPECT_EQ(v.BeginVisit(), 1);
  EXPECT_EQ(v.EndVisit(), 1);
  auto* entity = reinterpret_cast<CC5Entity*>(&v);
  v.SetEntity(entity);
  EXPECT_EQ(v.GetEntity(), entity);
}

// Cloud records decoded at the integer widths of levels 21, 22 and 24 with
// their queries and edge cases, refused counts and truncations, and the
// decoders of the cloud attribute bindings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "reader/file/CgmAttributes.h"
#include "reader/file/CgmClouds.h"
#include "reader/file/CgmDecode.h"
#include "reader/file/CgmQueries.h"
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

// The value that several queries return when there is no such record, kind or triangle. Others
// report failure with -1, -2 or 0, so the checks below keep them apart.
constexpr int kNone = kV5FileInvalid;

// Appends six doubles that rise by one, 48 bytes in all. Box(o, 100.0) writes 100 to 105, so
// checking the first and last value shows both the offset and the order.
Out& Box(Out& o, double first) {
  for (int k = 0; k < 6; ++k) o.F64(first + k);
  return o;
}

// Elements (value, flags[, attribute]) as clouds of points, scans and grids store them.
struct Element {
  std::int32_t value;
  // One bit for each optional part of the attribute: 0x08 for four raw bytes, 0x20 for a single
  // byte, 0x40 for a text with its length. The parts follow in that order, and 0x68 announces all
  // three. Nothing here checks the flags against the attribute bytes, so a fixture must keep them
  // in step.
  std::uint8_t flags;
  Bytes attribute;
};

// Writes the count, then value, flags and attribute bytes of the elements in turn. Only the count
// and the values go through Int and so change width with the level; flags and attributes keep
// their size.
Out& Elements(Out& o, int level, const std::vector<Element>& elements) {
  Int(o, level, static_cast<std::int32_t>(elements.size()));
  for (const Element& e : elements) Int(o, level, e.value).U8(e.flags).Raw(e.attribute);
  return o;
}

// A text attribute: a 32-bit length and the bytes.
Bytes TextAttribute(const std::string& text) {
  Out o;
  o.U32(static_cast<std::uint32_t>(text.size())).Text(text);
  return o.b;
}

// The first element has no attribute and the second a one-byte attribute, so the decoder must use
// the flags to find where an element ends.
const std::vector<Element> kTwoElements = {{0, 0x00, {}}, {7, 0x20, {0x2A}}};

// The box is optional: without it the payload ends right after the elements and still decodes.
Bytes CloudOfPoints(int level, bool box) {
  Out o;
  o.U8(0x11);
  Elements(o, level, kTwoElements);
  if (box) Box(o, 100.0);
  return o.b;
}

// The fourth byte says whether nine frame doubles follow. With a frame the last one is 8 + 0.25 =
// 8.25. The element value -3 checks that the narrower integer widths keep the sign.
Bytes Scan(int level, bool frame, bool box) {
  Out o;
  o.U8(1).U8(2).U8(3).U8(frame ? 1 : 0);
  if (frame) {
    for (int k = 0; k < 9; ++k) o.F64(k + 0.25);
  }
  Elements(o, level, {{5, 0x08, {9, 8, 7, 6}}, {-3, 0x40, TextAttribute("scan")}});
  if (box) Box(o, 200.0);
  return o.b;
}

// Here the frame has twelve doubles, the last 11.5, and an integer stands between it and the
// elements.
Bytes Grid(int level, bool frame, bool box) {
  Out o;
  o.U8(4).U8(frame ? 1 : 0);
  if (frame) {
    for (int k = 0; k < 12; ++k) o.F64(k + 0.5);
  }
  Int(o, level, 77);
  // Flags 0x68 split the bytes into raw 1 2 3 4, the single byte 0x55, the little-endian length 3
  // and the text "abc".
  Elements(o, level, {{1, 0x68, {1, 2, 3, 4, 0x55, 3, 0, 0, 0, 'a', 'b', 'c'}}});
  if (box) Box(o, 300.0);
  return o.b;
}

// Three vertices, two triangles: (1, 2, 3) with second triple (4, 5, 6), and (0, 0, 0).
Bytes Mesh(int level) {
  Out o;
  o.U8(1).U8(2).U8(3).U8(4).U8(5);
  Int(o, level, 3);
  // Vertices are stored as pairs of value and byte: (100, 0), (101, 1), (102, 2). The decoder
  // separates them into two arrays.
  for (int v = 0; v < 3; ++v) Int(o, level, 100 + v).U8(v);
  Int(o, level, 2);
  // The two triples of a triangle lie next to each other, so the file order is first, second,
  // first, second, while the decoder keeps first and second triples in separate arrays.
  for (int k : {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}) Int(o, level, k);
  return o.b;
}

Bytes Set(bool box) {
  Out o;
  o.U8(9);
  if (box) Box(o, 400.0);
  return o.b;
}

// Two points: (1.5, 2.5, 3.5) and (-1, -2, -3).
Bytes PointSet(int level, bool doubles) {
  // The order is the point count, one item per point (11 and 12), a single value (99), the
  // coordinates and the box. All coordinates are exact in a float, so both storage forms must
  // decode to equal numbers.
  Out o;
  Int(o, level, 2);
  Int(o, level, 11);
  Int(o, level, 12);
  Int(o, level, 99);
  for (double d : {1.5, 2.5, 3.5, -1.0, -2.0, -3.0}) {
    if (doubles) o.F64(d);
    else F32(o, static_cast<float>(d));
  }
  Box(o, 500.0);
  return o.b;
}

Bytes CloudBody() {
  Out o;
  // Seven doubles, 0 to 7.5. The box query hands out the last six, so the leading one must not
  // appear in its result.
  for (int k = 0; k < 7; ++k) o.F64(k * 1.25);
  return o.b;
}

// The table of every cloud type; a 421 at level 22 or above is stored as a
// 420 (the level-22 header has no code for it) and retyped.
int LoadClouds(Ctx& x, int level) {
  // Rows give type, tag, linked tags and payload. A row's position is the record index the tests
  // use: tag 16, for instance, is record 7. Inserting a row moves these indexes and the retyping
  // of record 8 below.
  const std::vector<Fixture> fixtures = {
      {400, 4, {}, CloudBody()},
      {401, 10, {4}, CloudOfPoints(level, true)},
      {402, 11, {4}, Scan(level, true, false)},
      {403, 12, {4}, Grid(level, true, true)},
      {404, 13, {4}, Mesh(level)},
      {405, 14, {}, Set(true)},
      {406, 15, {}, Set(false)},
      {420, 16, {}, PointSet(level, false)},
      {level < 22 ? 421 : 420, 17, {}, PointSet(level, true)},
      {500, 20, {10, 16, 17}, {}},
  };
  // The last row, the body of type 500, gets its payload here because the integer in it depends on
  // the level.
  std::vector<Fixture> stored = fixtures;
  Out body;
  Int(body, level, 0).U8(0);
  stored.back().body = body.b;
  const int result = Load(x, stored, level);
  // This must come after Load, which writes the stored code, and before decoding, which goes by
  // the type. Left as 420, the record's doubles would be read as floats.
  if (result == 0 && level >= 22) x.c.Records[8]->Type = 421;
  return result;
}

}  // namespace

TEST(CgmCloudsTest, EveryCloudTypeAtEveryIntegerWidth) {
  for (int level : {21, 22, 24}) {
    SCOPED_TRACE(level);
    Ctx x;
    ASSERT_EQ(LoadClouds(x, level), 0);
    // The queries below read the decoded structures, so decoding comes first.
    ASSERT_EQ(CgmDecodeRecords(&x.c), 0);
    const V5FileContext* c = &x.c;
    // Cloud body and the cloud-body list.
    ASSERT_EQ(CgmGetCloudBodyCount(c), 1);
    EXPECT_EQ(CgmGetCloudBodyRecord(0, c), 0);
    EXPECT_EQ(CgmGetCloudBodyRecord(1, c), kNone);
    EXPECT_EQ(CgmFindCloudBodyByTag(4, c), -1);  // the only cloud body sits at index 0
    double box[6];
    EXPECT_EQ(CgmGetCloudBodyBox(0, box, c), 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(box[k], (k + 1) * 1.25);
    // The result is 0 here as well as on success, so the return value alone does not tell that the
    // box was filled.
    EXPECT_EQ(CgmGetCloudBodyBox(1, box, c), 0);  // another type: nothing copied
    // Kinds.
    const int kinds[] = {kNone, 401, 402, 403, 404, 405, 406, 420, 420, kNone};
    // The retyped record 8 is reported as 420 like record 7: the query does not tell float storage
    // from double storage.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(CgmGetCloudKind(i, c), kinds[i]) << i;
    // Cloud of points: items (0, 7), kinds (0, 32), a byte attribute on the second.
    const auto* points = static_cast<const CgmCloudOfPointsData*>(x.At(1).Data);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->Flags, 0x11);
    EXPECT_EQ(points->Box[0], 100.0);
    EXPECT_EQ(points->Box[5], 105.0);
    ASSERT_EQ(points->Owned.ElementCount, 2);
    EXPECT_EQ(points->Owned.Elements[0].Attribute, nullptr);
    ASSERT_NE(points->Owned.Elements[1].Attribute, nullptr);
    EXPECT_EQ(points->Owned.Elements[1].Attribute->Value, 0x2A);
    EXPECT_EQ(points->Owned.Elements[1].Attribute->Text, nullptr);
    std::int32_t* items = nullptr;
    ASSERT_EQ(CgmGetCloudOfPointsItems(1, &items, c), 2);
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], 7);
    std::free(items);
    std::int16_t* flags = nullptr;
    ASSERT_EQ(CgmGetCloudOfPointsKinds(1, &flags, c), 2);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], 32);
    std::free(flags);
    // Asked about a scan, the query returns 0 and sets the pointer to null, which also clears the
    // address freed above.
    EXPECT_EQ(CgmGetCloudOfPointsItems(2, &items, c), 0);
    EXPECT_EQ(items, nullptr);
    // Scan: frame, raw and text attributes, no trailing doubles after the elements.
    const auto* scan = static_cast<const CgmCloudScanData*>(x.At(2).Data);
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->Frame[8], 8.25);
    ASSERT_EQ(scan->Owned.ElementCount, 2);
    EXPECT_EQ(scan->Owned.Elements[0].Value, 5);
    EXPECT_EQ(std::memcmp(scan->Owned.Elements[0].Attribute->Raw, "\x09\x08\x07\x06", 4), 0);
    EXPECT_EQ(scan->Owned.Elements[1].Value, -3);
    EXPECT_STREQ(scan->Owned.Elements[1].Attribute->Text, "scan");
    for (double d : scan->Box) EXPECT_EQ(d, 0.0);
    // Grid: all three attribute parts on one element.
    const auto* grid = static_cast<const CgmCloudGridData*>(x.At(3).Data);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Frame[11], 11.5);
    EXPECT_EQ(grid->Value, 77);
    ASSERT_EQ(grid->Owned.ElementCount, 1);
    const CgmElementAttribute* all = grid->Owned.Elements[0].Attribute;
    EXPECT_EQ(std::memcmp(all->Raw, "\x01\x02\x03\x04", 4), 0);
    EXPECT_EQ(all->Value, 0x55);
    EXPECT_STREQ(all->Text, "abc");
    EXPECT_EQ(grid->Box[0], 300.0);
    // Mesh.
    EXPECT_EQ(CgmGetMeshVertexCount(4, c), 3);
    EXPECT_EQ(CgmGetMeshTriangleCount(4, c), 2);
    std::int32_t* vertices = nullptr;
    ASSERT_EQ(CgmGetMeshVertices(4, &vertices, c), 3);
    EXPECT_EQ(vertices[2], 102);
    std::free(vertices);
    std::int32_t* triangles = nullptr;
    ASSERT_EQ(CgmGetMeshTriangles(4, &triangles, c), 0);
    // This array has the first triples as stored, which are vertex positions counted from 1. The
    // second triples, 4 5 6, are left out.
    EXPECT_EQ(std::vector<std::int32_t>(triangles, triangles + 6), (std::vector<std::int32_t>{1, 2, 3, 0, 0, 0}));
    std::free(triangles);
    const auto* mesh = static_cast<const CgmCloudMeshData*>(x.At(4).Data);
    // Arrays[3] holds the second triples, so its third entry is 6; Arrays[1] holds the vertex
    // bytes.
    EXPECT_EQ(static_cast<const std::int32_t*>(mesh->Owned.Arrays[3])[2], 6);
    EXPECT_EQ(static_cast<const std::uint8_t*>(mesh->Owned.Arrays[1])[2], 2);
    EXPECT_EQ(std::memcmp(mesh->Bytes, "\x01\x02\x03\x04\x05", 5), 0);
    std::int32_t triple[3] = {-9, -9, -9};
    EXPECT_EQ(CgmGetMeshTriangle(4, 0, triple, c), 0);
    // The single-triangle query replaces positions by vertex values: 1, 2, 3 become 100, 101, 102.
    // Position 0 names no vertex and stays 0, as the second triangle shows.
    EXPECT_EQ(std::vector<std::int32_t>(triple, triple + 3), (std::vector<std::int32_t>{100, 101, 102}));
    EXPECT_EQ(CgmGetMeshTriangle(4, 1, triple, c), 0);
    EXPECT_EQ(std::vector<std::int32_t>(triple, triple + 3), (std::vector<std::int32_t>{0, 0, 0}));
    triple[0] = -9;
    // With two triangles the valid indexes are 0 and 1. Outside them the output is left alone, and
    // a record of another type gives -1 instead.
    EXPECT_EQ(CgmGetMeshTriangle(4, 2, triple, c), kNone);
    EXPECT_EQ(CgmGetMeshTriangle(4, -1, triple, c), kNone);
    EXPECT_EQ(triple[0], -9);
    EXPECT_EQ(CgmGetMeshTriangle(3, 0, triple, c), -1);
    // Sets.
    EXPECT_EQ(static_cast<const CgmCloudSetData*>(x.At(5).Data)->Box[5], 405.0);
    EXPECT_EQ(static_cast<const CgmCloudSetData*>(x.At(6).Data)->Byte, 9);
    EXPECT_EQ(static_cast<const CgmCloudSetData*>(x.At(6).Data)->Box[0], 0.0);
    // Point sets: floats widened, doubles narrowed, points outside 1..N.
    for (int i : {7, 8}) {
      SCOPED_TRACE(i);
      EXPECT_EQ(CgmGetPointSetCount(i, c), 2);
      ASSERT_EQ(CgmGetPointSetItems(i, &items, c), 2);
      EXPECT_EQ(items[1], 12);
      std::free(items);
      double* xyz = nullptr;
      ASSERT_EQ(CgmGetPointSetCoordinates(i, &xyz, c), 2);
      EXPECT_EQ(std::vector<double>(xyz, xyz + 6), (std::vector<double>{1.5, 2.5, 3.5, -1.0, -2.0, -3.0}));
      std::free(xyz);
      double point[3];
      EXPECT_EQ(CgmGetPointSetPoint(i, 2, point, c), 0);
      EXPECT_EQ(point[2], -3.0);
      for (int p : {0, 3}) {
        // Points count from 1, so 0 and 3 both miss a set of two. The double query then overwrites
        // the output with -1e38, while the float query below leaves it as it was.
        EXPECT_EQ(CgmGetPointSetPoint(i, p, point, c), -2);
        for (double d : point) EXPECT_EQ(d, -1e38);
      }
      float pointF[3] = {-7.0f, -7.0f, -7.0f};
      EXPECT_EQ(CgmGetPointSetPointF(i, 1, pointF, c), 0);
      EXPECT_EQ(pointF[1], 2.5f);
      pointF[0] = -7.0f;
      EXPECT_EQ(CgmGetPointSetPointF(i, 3, pointF, c), -2);
      EXPECT_EQ(pointF[0], -7.0f);
      const auto* set = static_cast<const CgmPointSetData*>(x.At(i).Data);
      EXPECT_EQ(set->Value, 99);
      EXPECT_EQ(set->Box[5], 505.0);
    }
    float* floats = nullptr;
    ASSERT_EQ(CgmGetPointSetFloats(7, &floats, c), 2);
    EXPECT_EQ(floats[3], -1.0f);
    std::free(floats);
    EXPECT_EQ(CgmGetPointSetFloats(8, &floats, c), 0);  // doubles: no floats
    EXPECT_EQ(floats, nullptr);
    double point[3];
    // On a mesh the query returns 0, as it does on success; only the -1e38 in the output shows
    // that no point was found.
    EXPECT_EQ(CgmGetPointSetPoint(4, 1, point, c), 0);  // another type
    EXPECT_EQ(point[0], -1e38);
    // Children of the body.
    EXPECT_EQ(CgmFindPointSetChild(9, c), 7);
    std::int32_t* found = nullptr;
    // The array has a slot for each of the three children, filled from the front and zero after
    // that. Since 0 is also a valid record index, the returned count has to decide how many slots
    // to read.
    EXPECT_EQ(CgmCollectChildrenOfType(421, 9, &found, c), 1);
    EXPECT_EQ(found[0], 8);
    EXPECT_EQ(found[1], 0);
    EXPECT_EQ(found[2], 0);
    std::free(found);
    EXPECT_EQ(CgmCollectChildrenOfType(520, 9, &found, c), 0);  // none of the type: zeros
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found[0] | found[1] | found[2], 0);
    std::free(found);
    // A record without children differs from one without matching children: the result is kNone
    // and there is no array to free.
    EXPECT_EQ(CgmCollectChildrenOfType(520, 0, &found, c), kNone);  // no children
    EXPECT_EQ(found, nullptr);
  }
}

TEST(CgmCloudsTest, ElementEdgeCases) {
  // A text longer than the bytes left fails the decode.
  Out bad;
  bad.U8(0);
  // The text claims 0x10 = 16 bytes, but only two follow.
  Elements(bad, 21, {{1, 0x40, {0x10, 0, 0, 0, 'a', 'b'}}});
  Ctx x;
  // The record links to its own tag, 10, so the table needs no second record.
  ASSERT_EQ(Load(x, {{401, 10, {10}, bad.b}}, 21), 0);
  EXPECT_EQ(CgmDecodeRecords(&x.c), -1);
  EXPECT_EQ(x.At(0).Data, nullptr);
  // The element attribute reader on its own.
  CgmElementEntry entry{};
  entry.Flags = 0x20;
  const unsigned char one[2] = {0x33, 0x44};
  // The result is the number of bytes left over: of two bytes the attribute takes one, leaving 1.
  // Without flags nothing is taken and the result is 2.
  EXPECT_EQ(CgmDecodeElementAttribute(one, 2, &entry, &x.c), 1);
  ASSERT_NE(entry.Attribute, nullptr);
  EXPECT_EQ(entry.Attribute->Value, 0x33);
  std::free(entry.Attribute);
  CgmElementEntry plain{};
  EXPECT_EQ(CgmDecodeElementAttribute(one, 2, &plain, &x.c), 2);
  EXPECT_EQ(plain.Attribute, nullptr);
  CgmElementEntry raw{};
  raw.Flags = 0x08;
  // The raw part needs four bytes and only two are there.
  EXPECT_EQ(CgmDecodeElementAttribute(one, 2, &raw, &x.c), -1);
  // free accepts null, so this is right whether or not the failed call left a structure behind.
  std::free(raw.Attribute);
}

TEST(CgmCloudsTest, TruncatedRecordsFail) {
  // Without their optional trailing doubles, every cut of a cloud payload
  // fails and keeps nothing.
  const std::vector<std::pair<int, std::function<Bytes(int)>>> kinds = {
      {400, [](int) { return CloudBody(); }},
      {401, [](int level) { return CloudOfPoints(level, false); }},
      {402, [](int level) { return Scan(level, true, false); }},
      {403, [](int level) { return Grid(level, true, false); }},
      {404, [](int level) { return Mesh(level); }},
      {405, [](int) { return Set(false); }},
      {406, [](int) { return Set(false); }},
      {420, [](int level) { return PointSet(level, false); }},
      {421, [](int level) { return PointSet(level, true); }},
  };
  for (int level : {21, 22, 24}) {
    for (const auto& [type, make] : kinds) {
      SCOPED_TRACE(testing::Message() << "level " << level << " type " << type);
      // Type 421 cannot be stored from level 22 on, so it goes in as 420 and is retyped after
      // loading, as in LoadClouds.
      const int stored = level >= 22 && type == 421 ? 420 : type;
      const bool linked = type >= 401 && type <= 404;
      Ctx x;
      ASSERT_EQ(Load(x, {{stored, 10, linked ? std::vector<std::uint32_t>{10} : std::vector<std::uint32_t>{}, make(level)}},
                     level),
                0);
      x.c.Records[0]->Type = type;
      const CgmDecoder decode = CgmFindDispatchRow(type)->Decode;
      // Cuts are counted in payload bytes, so the header is taken off the record size.
      const std::size_t full = static_cast<std::size_t>(x.At(0).Size - x.At(0).HeaderLength);
      test::cgm::Truncate(x.c.Records[0], full);
      // The whole payload must decode first; otherwise the failures below would prove nothing
      // about the cuts.
      ASSERT_EQ(decode(0, &x.c), 0);
      // Runs from full - 1 down to 0, so the empty payload is tried too. As the full decode has
      // left a structure behind, the null check also shows that a failing decode drops the earlier
      // result.
      for (std::size_t cut = full; cut-- > 0;) {
        test::cgm::Truncate(x.c.Records[0], cut);
        EXPECT_EQ(decode(0, &x.c), -1) << cut;
        EXPECT_EQ(x.At(0).Data, nullptr) << cut;
      }
    }
  }
  // With them, a cut inside the 48 trailing bytes only drops them.
  Ctx x;
  ASSERT_EQ(Load(x, {{401, 10, {10}, CloudOfPoints(22, true)}}, 22), 0);
  // Leaves 47 of the 48 box bytes. The box is taken whole or not at all, so Box[0] is 0 and not
  // 100, although its own eight bytes are present.
  test::cgm::Truncate(x.c.Records[0], static_cast<std::size_t>(x.At(0).Size - x.At(0).HeaderLength) - 1);
  ASSERT_EQ(CgmDecodeCloudOfPoints(0, &x.c), 0);
  EXPECT_EQ(static_cast<const CgmCloudOfPointsData*>(x.At(0).Data)->Box[0], 0.0);
  // Decoders refuse records of other types and missing ones.
  EXPECT_EQ(CgmDecodeCloudScan(0, &x.c), -1);
  EXPECT_EQ(CgmDecodePointSet(0, &x.c), -1);
  EXPECT_EQ(CgmDecodeCloudBody(5, &x.c), -1);
}

TEST(CgmCloudsTest, HugeCountsAreRefusedBeforeAllocation) {
  // A count of 0x7FFFFFFF in a record of 40 payload bytes: an allocation of
  // that many elements would abort under the sanitizers.
  const auto padded = [](Out o) {
    while (o.size() < 40) o.U8(0);
    // Padding to 40 bytes puts data behind the count, so it is the count that has to be refused
    // and not a payload that ends too early. The parameter is a copy, so the caller's buffer stays
    // as it was.
    return o.b;
  };
  for (int level : {21, 24}) {
    SCOPED_TRACE(level);
    Out points, scan, grid, meshN, meshM, set;
    points.U8(0);
    Int(points, level, 0x7FFFFFFF);
    scan.U8(0).U8(0).U8(0).U8(0);
    Int(scan, level, 0x7FFFFFFF);
    grid.U8(0).U8(0);
    // The grid's own value comes before its element count, so the huge number has to be the second
    // integer.
    Int(grid, level, 1);
    Int(grid, level, 0x7FFFFFFF);
    meshN.U8(0).U8(0).U8(0).U8(0).U8(0);
    Int(meshN, level, 0x7FFFFFFF);
    meshM.U8(0).U8(0).U8(0).U8(0).U8(0);
    // With no vertices, decoding gets as far as the triangle count, which meshN never reaches
    // because its vertex count is refused first.
    Int(meshM, level, 0);
    Int(meshM, level, 0x7FFFFFFF);
    Int(set, level, 0x7FFFFFFF);
    const std::vector<std::pair<int, Bytes>> cases = {{401, padded(points)}, {402, padded(scan)}, {403, padded(grid)},
                                                      {404, padded(meshN)},  {404, padded(meshM)}, {420, padded(set)},
                                                      {421, padded(set)}};
    for (const auto& [type, bytes] : cases) {
      const int stored = level >= 22 && type == 421 ? 420 : type;
      const bool linked = type >= 401 && type <= 404;
      Ctx x;
      ASSERT_EQ(Load(x, {{stored, 10, linked ? std::vector<std::uint32_t>{10} : std::vector<std::uint32_t>{}, bytes}},
                     level),
                0);
      x.c.Records[0]->Type = type;
      EXPECT_EQ(CgmFindDispatchRow(type)->Decode(0, &x.c), -1) << type;
      EXPECT_EQ(x.At(0).Data, nullptr);
    }
  }
}

namespace {

// A cloud table of one class and one binding (owner tag 7) holding the data.
void Bind(V5FileContext* c, const char* name, const char* second, const Bytes& data) {
  // calloc leaves the fields not set below at zero, including the binding's Decoded pointer, which
  // must be null until a decoder fills it. The table is simply assigned to the context at the end,
  // so call this once per context.
  auto* table = static_cast<CgmCloudAttributeTable*>(std::calloc(1, sizeof(CgmCloudAttributeTable)));
  table->ClassCount = 1;
  table->Classes = static_cast<CgmCloudClassName*>(std::calloc(1, sizeof(CgmCloudClassName)));
  table->Classes[0].Name = strdup(name);
  table->Classes[0].NameLength = static_cast<std::uint32_t>(std::strlen(name));
  table->Classes[0].SecondName = strdup(second);
  table->Classes[0].SecondNameLength = static_cast<std::uint32_t>(std::strlen(second));
  table->BindingCount = 1;
  table->Bindings = static_cast<CgmCloudAttributeBinding**>(std::calloc(1, sizeof(void*)));
  auto* b = static_cast<CgmCloudAttributeBinding*>(std::calloc(1, sizeof(CgmCloudAttributeBinding)));
  b->DataLength = static_cast<std::int32_t>(data.size());
  // One byte more than needed, so that empty data still asks for a non-zero size; malloc(0) may
  // return null. The cuts at length 0 depend on this.
  b->Data = static_cast<unsigned char*>(std::malloc(data.size() + 1));
  if (!data.empty()) std::memcpy(b->Data, data.data(), data.size());
  b->OwnerTagCount = 1;
  b->OwnerTags = static_cast<std::uint32_t*>(std::malloc(4));
  // The colour query finds the binding by this tag, not by its index.
  b->OwnerTags[0] = 7;
  table->Bindings[0] = b;
  c->CloudBindings = table;
}

const char kCell[] = "CATCldCellAttributesId";
const char kCellSecond[] = "CATCldCellAttributes";

}  // namespace

TEST(CgmCloudsTest, CellAttributesAndTheirColour) {
  Ctx x;
  // No records are loaded here, so the level has to be set by hand.
  x.c.CgmLevel = 24;
  Out data;
  // A byte of 1, then the length 3 and "red"; another 1, then the colour 200, 10, 20. That makes
  // 12 bytes in all.
  data.U8(1).U32(3).Text("red").U8(1).U8(200).U8(10).U8(20);
  Bind(&x.c, kCell, kCellSecond, data.b);
  ASSERT_EQ(CgmDecodeCellAttributes(0, &x.c), 0);
  ASSERT_EQ(CgmDecodeCellAttributes(0, &x.c), 0);  // again: the first structure is released
  const auto* cell = static_cast<const CgmCellAttributes*>(x.c.CloudBindings->Bindings[0]->Decoded);
  EXPECT_STREQ(cell->Text, "red");
  std::int32_t colour[3] = {};
  EXPECT_EQ(CgmGetCloudCellColor(7, colour, &x.c), 0);
  EXPECT_EQ(colour[0], 200);
  EXPECT_EQ(colour[2], 20);
  // No binding is owned by tag 8.
  EXPECT_EQ(CgmGetCloudCellColor(8, colour, &x.c), -1);
  // Not enabled: no colour.
  Ctx y;
  Out off;
  // Both leading bytes are 0, so neither text nor colour follows and these two bytes are complete
  // data. The decode succeeds and only the colour query fails.
  off.U8(0).U8(0);
  Bind(&y.c, kCell, kCellSecond, off.b);
  ASSERT_EQ(CgmDecodeCellAttributes(0, &y.c), 0);
  EXPECT_EQ(CgmGetCloudCellColor(7, colour, &y.c), -1);
  // Every cut of the first binding's data fails.
  for (std::size_t cut = 0; cut < data.size(); ++cut) {
    Ctx z;
    // The cuts run from 0 to 11 bytes. Nothing decoded is kept, so the colour query has nothing to
    // answer from and fails too.
    Bind(&z.c, kCell, kCellSecond, Bytes(data.b.begin(), data.b.begin() + static_cast<long>(cut)));
    EXPECT_EQ(CgmDecodeCellAttributes(0, &z.c), -1) << cut;
    EXPECT_EQ(z.c.CloudBindings->Bindings[0]->Decoded, nullptr);
    EXPECT_EQ(CgmGetCloudCellColor(7, colour, &z.c), -1);
  }
  EXPECT_EQ(CgmDecodeCellAttributes(1, &x.c), -1);
}

TEST(CgmCloudsTest, DisplayModesByLevel) {
  // The integer, a byte skipped above level 19 and one more above 21, 8 raw bytes.
  struct Case {
    int level;
    int skipped;
  };
  for (const Case& k : {Case{19, 0}, Case{21, 1}, Case{22, 2}, Case{24, 2}}) {
    Out data;
    Int(data, k.level, 1234);
    // The filler differs from the raw bytes: a decoder that skipped one byte too few would put
    // 0xEE at the front of Raw, and one too many would run short.
    for (int s = 0; s < k.skipped; ++s) data.U8(0xEE);
    data.Text("ABCDEFGH");
    Ctx x;
    x.c.CgmLevel = k.level;
    Bind(&x.c, "CATCldDisplayModesDomain", "CATCldDisplayModesAttr", data.b);
    ASSERT_EQ(CgmDecodeDisplayModes(0, &x.c), 0) << k.level;
    const auto* modes = static_cast<const CgmDisplayModes*>(x.c.CloudBindings->Bindings[0]->Decoded);
    EXPECT_EQ(modes->Value, 1234);
    EXPECT_EQ(std::memcmp(modes->Raw, "ABCDEFGH", 8), 0) << k.level;
    Ctx y;
    y.c.CgmLevel = k.level;
    // With the last byte gone only seven of the eight raw bytes are left.
    Bind(&y.c, "CATCldDisplayModesDomain", "CATCldDisplayModesAttr", Bytes(data.b.begin(), data.b.end() - 1));
    EXPECT_EQ(CgmDecodeDisplayModes(0, &y.c), -1);
  }
}

TEST(CgmCloudsTest, VectorsModes) {
  for (int level : {21, 24}) {
    Out data;
    data.Text("RAW!");
    Int(data, level, 5);
    F32(data, 0.5f);
    Int(data, level, 6);
    Int(data, level, 7);
    // The second text has length 0 and must decode to an empty string, not to a null pointer.
    data.F64(1.5).F64(2.5).U32(2).Text("ab").U32(0);
    // Two counted lists follow: 2 with the integers 30 and 31, then 1 with the double 9.75.
    Int(data, level, 2);
    Int(data, level, 30);
    Int(data, level, 31);
    Int(data, level, 1);
    // The 32-bit value 0xFFFFFFFE reads back as the signed number -2. It is written with U32 and
    // not Int, so it takes four bytes at both levels.
    data.F64(9.75).U32(0xFFFFFFFE).F64(3.5).F64(4.5);
    Ctx x;
    x.c.CgmLevel = level;
    Bind(&x.c, "CATCldVectorsModesAttrId", "CATCldVectorsModesAttr", data.b);
    ASSERT_EQ(CgmDecodeVectorsModes(0, &x.c), 0);
    const auto* m = static_cast<const CgmVectorsModes*>(x.c.CloudBindings->Bindings[0]->Decoded);
    EXPECT_EQ(std::memcmp(m->Raw, "RAW!", 4), 0);
    EXPECT_EQ(m->Value, 5);
    EXPECT_EQ(m->Scale, 0.5f);
    EXPECT_EQ(m->Values[1], 7);
    EXPECT_EQ(m->Doubles[1], 2.5);
    EXPECT_STREQ(m->Text, "ab");
    EXPECT_STREQ(m->SecondText, "");
    ASSERT_EQ(m->IntegerCount, 2);
    EXPECT_EQ(m->Integers[1], 31);
    ASSERT_EQ(m->DoubleCount, 1);
    EXPECT_EQ(m->DoubleValues[0], 9.75);
    EXPECT_EQ(m->Last, -2);
    EXPECT_EQ(m->LastDoubles[1], 4.5);
    // Unlike the box of a cloud record, no field at the end of this data is optional, so all
    // shorter lengths must fail.
    for (std::size_t cut = 0; cut < data.size(); ++cut) {
      Ctx y;
      y.c.CgmLevel = level;
      Bind(&y.c, "CATCldVectorsModesAttrId", "CATCldVectorsModesAttr",
           Bytes(data.b.begin(), data.b.begin() + static_cast<long>(cut)));
      EXPECT_EQ(CgmDecodeVectorsModes(0, &y.c), -1) << cut;
    }
  }
}

// The face and loop record queries: a face's support type (247 as 212, 239 as
// 251), its sign, the header flag test, a loop's edges and curves, and the
// sign table (entry 3i + 3 the curve sense, 3i + 5 the edge sense, entry 0
// the loop sign), written only up to the caller's capacity.
#include <gtest/gtest.h>

#include <cstdlib>

#include "reader/geometry/CgmFaceLoop.h"
#include "reader/geomlib/GeomTopology.h"
#include "tests/reader/geometry/EntityTable.h"

using test::geometry::EntityTable;

namespace {

// As a signed int this is -2147483647. It is distinct from the -1 that the child queries return
// when there is no child, so the two results need separate checks.
constexpr int kInvalid = static_cast<int>(0x80000001u);

TEST(CgmFaceLoop, FaceSupportType) {
  const struct {
    int support;
    int want;
  } cases[] = {{200, 200}, {201, 201}, {202, 202}, {203, 203}, {204, 204}, {210, 210}, {211, 211},
               {212, 212}, {214, 214}, {215, 215}, {216, 216}, {231, 231}, {241, 241}, {242, 242},
               {243, 243}, {244, 244}, {245, 245}, {246, 246}, {251, 251}, {247, 212}, {239, 251},
               {205, kInvalid}, {213, kInvalid}, {230, kInvalid}, {250, kInvalid}, {100, kInvalid},
               {512, kInvalid}};
  for (const auto& k : cases) {
    EntityTable e;
    const int s = e.AddBare(k.support);
    // The same record is both first and second child, so the two surface type queries must agree
    // on every row of the table.
    const int f = e.Add(512, CgmFaceData{-1}, {s, s});
    EXPECT_EQ(CgmGetFaceSurfaceType(f, e.Context()), k.want) << k.support;
    EXPECT_EQ(CgmGetSecondChildSurfaceType(f, e.Context()), k.want) << k.support;
    // The child type query returns the stored type without mapping or filtering: 247 stays 247
    // here while the surface type is 212, and 205 is returned although it is no valid support.
    EXPECT_EQ(CgmGetFirstChildType(f, e.Context()), k.support);
  }
  EntityTable e;
  // A face without children: the surface type queries answer 0x80000001, the child index and child
  // type queries -1.
  const int lone = e.Add(512, CgmFaceData{1});
  EXPECT_EQ(CgmGetFaceSurfaceType(lone, e.Context()), kInvalid);
  EXPECT_EQ(CgmGetFaceSurfaceType(-1, e.Context()), kInvalid);
  EXPECT_EQ(CgmGetFaceSurfaceType(99, e.Context()), kInvalid);
  EXPECT_EQ(CgmGetFirstChild(lone, e.Context()), -1);
  EXPECT_EQ(CgmGetFirstChildType(lone, e.Context()), -1);
  EXPECT_EQ(CgmGetSecondChild(lone, e.Context()), -1);
  EXPECT_EQ(CgmGetSecondChildSurfaceType(lone, e.Context()), kInvalid);
  // A child index naming no record.
  const int broken = e.Add(512, CgmFaceData{1}, {57});
  EXPECT_EQ(CgmGetFaceSurfaceType(broken, e.Context()), kInvalid);
  EXPECT_EQ(CgmGetFirstChildType(broken, e.Context()), -1);
  // The stored index comes back unchecked, so a non-negative child index does not prove that the
  // record exists; the type query above finds that out and answers -1.
  EXPECT_EQ(CgmGetFirstChild(broken, e.Context()), 57);
}

TEST(CgmFaceLoop, FaceOrientation) {
  EntityTable e;
  const int plane = e.AddBare(200);
  const int reversed = e.Add(512, CgmFaceData{-1}, {plane});
  const int kept = e.Add(512, CgmFaceData{1}, {plane});
  // A 524 record also stores -1 here, yet its orientation is 0: the sign is not read from this
  // type. 0 is also the answer for an index out of range and for a surface record.
  const int other = e.Add(524, CgmType524Data{-1}, {plane});
  EXPECT_EQ(CgmGetFaceOrientation(reversed, e.Context()), -1);
  EXPECT_EQ(CgmGetFaceOrientation(kept, e.Context()), 1);
  EXPECT_EQ(CgmGetFaceOrientation(other, e.Context()), 0);
  EXPECT_EQ(CgmGetFaceOrientation(-4, e.Context()), 0);
  EXPECT_EQ(CgmGetFaceOrientation(plane, e.Context()), 0);
}

TEST(CgmFaceLoop, RecordFlags) {
  // The rows fit one rule: bits 0x10 and 0x40 are ignored and the rest must equal 0x83. So 0xD3 &
  // 0xAF = 0x83 gives 0, while 0xE3 & 0xAF = 0xA3 gives 1.
  const struct {
    unsigned flags;
    int want;
  } cases[] = {{0x83, 0}, {0x93, 0}, {0xC3, 0}, {0xD3, 0}, {0x00, 1}, {0x82, 1},
               {0x84, 1}, {0xA3, 1}, {0xE3, 1}, {0xD2, 1}, {0xFF, 1}, {0x03, 1}};
  for (const auto& k : cases) {
    EntityTable e;
    const int r = e.AddBare(200);
    e.t.At(r).Flags = static_cast<std::uint8_t>(k.flags);
    EXPECT_EQ(CgmTestRecordFlags(r, e.Context()), k.want) << std::hex << k.flags;
  }
  EntityTable e;
  // In an empty table index 0 names no record and still answers 0, the same as matching flags, so
  // a 0 alone does not show that there is a record.
  EXPECT_EQ(CgmTestRecordFlags(0, e.Context()), 0);
}

// A loop of two edges (five children: the count is halved), its sign table
// and its box.
struct LoopFixture {
  EntityTable e;
  int c0, e0, c1, e1, loop;
  std::int16_t* values;
  LoopFixture(std::int16_t loopSign, std::int16_t second, std::int16_t box = 0) {
    c0 = e.AddBare(101);
    e0 = e.AddBare(511);
    c1 = e.AddBare(150);
    e1 = e.AddBare(511);
    const int extra = e.AddBare(300);
    CgmLoopData d{};
    d.Count = 2;
    d.Kind = box;
    // Nine entries are three for the loop and three for each of the two edges.
    values = static_cast<std::int16_t*>(std::malloc(9 * sizeof(std::int16_t)));
    // 0 loop sign, 1 second sign, 2, then per edge: curve sense, (unused), edge sense.
    const std::int16_t v[9] = {loopSign, second, 7, -1, 9, 1, 1, 9, -1};
    // Edge 0 reads entries 3 and 5 (-1 and 1), edge 1 entries 6 and 8 (1 and -1). The fillers 7
    // and 9 are no signs, so a read at a wrong offset shows up in the expected senses.
    for (int k = 0; k < 9; ++k) values[k] = v[k];
    d.Values = values;
    if (box == 3) {
      d.Extra = static_cast<CgmLoopExtra*>(std::calloc(1, sizeof(CgmLoopExtra)));
      // Four distinct values, so that a swapped pair of box outputs is noticed.
      for (int k = 0; k < 4; ++k) d.Extra->Doubles[k] = 10.0 + k;
    }
    // Curves and edges alternate: edge i has its curve at child 2i and its edge record at child 2i
    // + 1. The fifth child belongs to no pair.
    loop = e.Add(521, d, {c0, e0, c1, e1, extra});
  }
};

TEST(CgmFaceLoop, LoopEdgesAndCurves) {
  LoopFixture f(1, 1);
  const V5FileContext* c = f.e.Context();
  EXPECT_EQ(CgmGetLoopEdgeCount(f.loop, c), 2);
  EXPECT_EQ(CgmGetLoopCurve(f.loop, 0, c), f.c0);
  EXPECT_EQ(CgmGetLoopEdge(f.loop, 0, c), f.e0);
  EXPECT_EQ(CgmGetLoopCurve(f.loop, 1, c), f.c1);
  EXPECT_EQ(CgmGetLoopEdge(f.loop, 1, c), f.e1);
  // Index 2 would land on child 4, which exists, so the limit has to be the edge count and not the
  // child count.
  for (int i : {-1, 2, 3}) {
    EXPECT_EQ(CgmGetLoopCurve(f.loop, i, c), kInvalid) << i;
    EXPECT_EQ(CgmGetLoopEdge(f.loop, i, c), kInvalid) << i;
    EXPECT_EQ(CgmGetLoopCurveType(f.loop, i, c), kInvalid) << i;
  }
  EXPECT_EQ(CgmGetLoopCurveType(f.loop, 0, c), 101);
  EXPECT_EQ(CgmGetLoopCurveType(f.loop, 1, c), 150);
  EXPECT_EQ(CgmGetLoopEdgeCount(-1, c), 0);
  EXPECT_EQ(CgmGetLoopEdgeCount(f.c0, c), 0);
}

TEST(CgmFaceLoop, CurveTypesOfEdges) {
  // The range runs past both ends of the accepted types, so the gaps between them, such as 103,
  // 149 and 156, are checked as well.
  for (int type = 95; type <= 175; ++type) {
    const bool accepted = type == 100 || type == 101 || type == 102 || type == 105 || type == 106 || type == 110 ||
                          type == 120 || type == 130 || (type >= 150 && type <= 155) || type == 160 || type == 170;
    EXPECT_EQ(CgmIsEdgeCurveType(type), accepted) << type;
  }
}

// Edge i's senses: curve entry 3i + 3 as stored, edge entry 3i + 5 times the
// loop sign.
TEST(CgmFaceLoop, SignTable) {
  // The stored edge senses are 1 and -1. A loop sign of -1 turns them into -1 and 1, while the
  // curve senses stay -1 and 1 in both cases.
  const struct {
    std::int16_t loopSign;
    int edge0, edge1;
  } cases[] = {{1, 1, -1}, {-1, -1, 1}};
  for (const auto& k : cases) {
    // The second sign is -1 in both cases, so its query must answer 1 whatever the loop sign is.
    LoopFixture f(k.loopSign, -1);
    const V5FileContext* c = f.e.Context();
    int out = 99;
    EXPECT_EQ(CgmGetLoopEdgeSense(f.loop, f.e0, 0, &out, c), 0);
    EXPECT_EQ(out, k.edge0);
    EXPECT_EQ(CgmGetLoopEdgeSense(f.loop, f.e1, 1, &out, c), 0);
    EXPECT_EQ(out, k.edge1);
    EXPECT_EQ(CgmGetLoopCurveSense(f.loop, f.e0, 0, &out, c), 0);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(CgmGetLoopCurveSense(f.loop, f.e1, 1, &out, c), 0);
    EXPECT_EQ(out, 1);
    // Index -1 (or past the edges): found by its record.
    EXPECT_EQ(CgmGetLoopEdgeSense(f.loop, f.e1, -1, &out, c), 0);
    EXPECT_EQ(out, k.edge1);
    // Index 5 is past the two edges, so e0 is searched for and found as edge 0, whose curve entry
    // is -1.
    EXPECT_EQ(CgmGetLoopCurveSense(f.loop, f.e0, 5, &out, c), 0);
    EXPECT_EQ(out, -1);
    // Not among the edges: out 0 and 0x80000001.
    out = 99;
    // c0 is a child of the loop, but as a curve; the search compares edge records only. The 99 set
    // before shows that the 0 is really written on failure.
    EXPECT_EQ(CgmGetLoopEdgeSense(f.loop, f.c0, -1, &out, c), kInvalid);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(CgmGetLoopEdgeSense(f.c0, f.e0, 0, &out, c), kInvalid);
    EXPECT_EQ(CgmIsLoopSignNegative(f.loop, c), k.loopSign == -1 ? 1 : 0);
    EXPECT_EQ(CgmIsLoopSecondSignNegative(f.loop, c), 1);
    EXPECT_EQ(CgmIsLoopSignNegative(f.c0, c), 0);
    int senses[2] = {0, 0};
    EXPECT_EQ(CgmGetLoopCurveSenses(f.loop, senses, 2, c), 0);
    EXPECT_EQ(senses[0], -1);
    EXPECT_EQ(senses[1], 1);
    EXPECT_EQ(CgmGetLoopEdgeSenses(f.loop, senses, 2, c), 0);
    EXPECT_EQ(senses[0], k.edge0);
    EXPECT_EQ(senses[1], k.edge1);
    // A non-loop writes nothing and answers 0.
    int untouched[2] = {5, 5};
    // The result is 0 here as it is for a real loop, so it cannot tell the two apart; a caller
    // sees the difference only in the untouched array.
    EXPECT_EQ(CgmGetLoopCurveSenses(f.c0, untouched, 2, c), 0);
    EXPECT_EQ(untouched[0], 5);
  }
}

// The caller's capacity bounds what is written, whatever the decoded count.
TEST(CgmFaceLoop, SensesStopAtTheCapacity) {
  LoopFixture f(1, 1);
  const V5FileContext* c = f.e.Context();
  int out[3] = {42, 42, 42};
  // Cutting the list short is not reported as an error: the result is 0 with one of two senses
  // written.
  EXPECT_EQ(CgmGetLoopCurveSenses(f.loop, out, 1, c), 0);
  EXPECT_EQ(out[0], -1);
  EXPECT_EQ(out[1], 42);
  // Edge 0 has the sense 1, so the -1 left from the call before proves that a capacity of 0 writes
  // nothing.
  EXPECT_EQ(CgmGetLoopEdgeSenses(f.loop, out, 0, c), 0);
  EXPECT_EQ(out[0], -1);
  // A decoded count above the children: only the capacity (child count / 2) is written.
  static_cast<CgmLoopData*>(f.e.t.At(f.loop).Data)->Count = 2;
  int two[3] = {42, 42, 42};
  EXPECT_EQ(CgmGetLoopEdgeSenses(f.loop, two, CgmGetLoopEdgeCount(f.loop, c), c), 0);
  EXPECT_EQ(two[2], 42);
}

TEST(CgmFaceLoop, LoopBoxOfKindThree) {
  LoopFixture boxed(1, 1, 3);
  double a = 0, b = 0, cc = 0, d = 0;
  // The outputs are not in storage order: they take the stored doubles 0, 2, 1 and 3, so b is 12
  // and cc is 11. Callers must keep to this order or they mix up the two middle values.
  EXPECT_EQ(CgmGetLoopBox(boxed.loop, &a, &b, &cc, &d, boxed.e.Context()), 0);
  EXPECT_EQ(a, 10.0);
  EXPECT_EQ(b, 12.0);
  EXPECT_EQ(cc, 11.0);
  EXPECT_EQ(d, 13.0);
  // A loop of kind 1 gets no extra block in the fixture and has no box to give; the query answers
  // 0x80000001, as it does for a record that is no loop.
  LoopFixture plain(1, 1, 1);
  EXPECT_EQ(CgmGetLoopBox(plain.loop, &a, &b, &cc, &d, plain.e.Context()), kInvalid);
  EXPECT_EQ(CgmGetLoopBox(plain.c0, &a, &b, &cc, &d, plain.e.Context()), kInvalid);
}

}  // namespace

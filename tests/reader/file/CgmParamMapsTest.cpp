// Parameter maps decoded by the loader's decoding step: the breakpoint tables
// of kind-5 pieces (both arrays, of three, one and no entries) in both byte
// orders, and the values after them read from where the tables end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmParamMaps.h"
#include "tests/reader/file/CgmRecordFixtures.h"

namespace {

using test::Bytes;
using test::cgm::Ctx;
using test::cgm::Fixture;
using test::cgm::Out;

// A level-21 map body: its pieces (kind, then the kind's block), start 10,
// range 20, tolerance 1e-3 and the extra integer 7.
struct Piece {
  int kind;
  std::vector<double> first;   // kind 5: the breakpoints
  std::vector<double> second;  // kind 5: their values
};
Bytes MapBody(const std::vector<Piece>& pieces, bool big) {
  Out o;
  o.big = big;
  o.Masked(static_cast<std::uint32_t>(pieces.size()));
  for (const Piece& p : pieces) {
    o.U16(static_cast<std::uint32_t>(p.kind));
    if (p.kind == 1) {
      o.F64(-1).F64(4).F64(0);
    } else {
      for (int k = 0; k < 5; ++k) o.F64(0.5 * k);
      o.Masked(static_cast<std::uint32_t>(p.first.size()));
      for (double v : p.first) o.F64(v);
      for (double v : p.second) o.F64(v);
    }
  }
  o.F64(10).F64(20).F64(1e-3).U32(7);
  return o.b;
}

// Parses a stream of these records at the level in the platform's byte order,
// links it and runs the loader's decoding pass: the pass's result, or -2 when
// the stream does not parse or link.
int LoadMaps(Ctx& x, const std::vector<Fixture>& fixtures, int level, int platform) {
  auto stream = test::cgm::FixtureStream(fixtures, level);
  stream.platform = platform;
  if (x.Parse(test::cgm::Build(stream)) != 0 || V5FileLinkCgmRecords(&x.c) != 0) return -2;
  return V5FileDecodeLoadedRecords(&x.c);
}

}  // namespace

TEST(CgmParamMapsTest, LoaderReadsBreakpointTablesInBothByteOrders) {
  const std::vector<std::vector<Piece>> maps = {
      {{5, {0, 1, 3}, {0, 10, 20}}},
      {{5, {2.5}, {-4}}},
      {{5, {}, {}}},
      {{5, {0, 2}, {1, 5}}, {1, {}, {}}},
  };
  for (const int platform : {1, 0}) {
    SCOPED_TRACE(platform);
    std::vector<Fixture> fixtures;
    for (std::size_t m = 0; m < maps.size(); ++m)
      fixtures.push_back({192, static_cast<std::uint32_t>(5 + m), {}, MapBody(maps[m], platform == 0)});
    Ctx x;
    ASSERT_EQ(LoadMaps(x, fixtures, 21, platform), 0);
    for (std::size_t m = 0; m < maps.size(); ++m) {
      SCOPED_TRACE(m);
      const CgmParamMapData* d = CgmGetParamMapData(static_cast<int>(m), &x.c);
      ASSERT_NE(d, nullptr);
      ASSERT_EQ(d->Pieces.Count, static_cast<std::int32_t>(maps[m].size()));
      for (std::size_t k = 0; k < maps[m].size(); ++k) {
        const Piece& want = maps[m][k];
        const CgmParamMapPiece& got = d->Pieces.Pieces[k];
        ASSERT_EQ(d->Pieces.Kinds[k], want.kind);
        if (want.kind != 5) {
          EXPECT_EQ(got.Values[0], -1);
          EXPECT_EQ(got.Values[1], 4);
          continue;
        }
        for (int v = 0; v < 5; ++v) EXPECT_EQ(got.Values[v], 0.5 * v);
        ASSERT_EQ(got.Count, static_cast<std::int32_t>(want.first.size()));
        ASSERT_NE(got.First, nullptr);
        ASSERT_NE(got.Second, nullptr);
        for (std::size_t e = 0; e < want.first.size(); ++e) {
          EXPECT_EQ(got.First[e], want.first[e]) << e;
          EXPECT_EQ(got.Second[e], want.second[e]) << e;
        }
      }
      EXPECT_EQ(d->Start, 10);
      EXPECT_EQ(d->Range, 20);
      EXPECT_EQ(d->Extra, 1e-3);
      EXPECT_EQ(d->ExtraInteger, 7);
    }
  }
}

namespace {

// A level-22 map of one piece: a compact kind (in its one- or two-byte form),
// the kind's doubles (0.5 k + kind), for kind 5 the two tables of m entries,
// then start 10, range 20, tolerance 1e-3 and the compact integer 7 (one byte,
// or its five-byte form); `cut` bytes are left off the end.
struct Level22Map {
  int kind;
  int doubles;  // the doubles the kind's block holds
  std::vector<double> first;
  std::vector<double> second;
  bool longInteger;
  int cut;
};
Bytes Level22Body(const Level22Map& m, bool big) {
  Out o;
  o.big = big;
  o.Masked(1);
  const auto kind = static_cast<std::uint32_t>(m.kind);
  if (kind % 4 == 0 || kind % 4 == 3) {
    o.U8(static_cast<int>(kind << 2));
  } else {
    o.U8(static_cast<int>(((kind >> 8) << 4) | 4)).U8(static_cast<int>(kind & 0xFF));
  }
  for (int k = 0; k < m.doubles; ++k) o.F64(0.5 * k + m.kind);
  if (m.kind == 5) {
    o.Masked(static_cast<std::uint32_t>(m.first.size()));
    for (double v : m.first) o.F64(v);
    for (double v : m.second) o.F64(v);
  }
  o.F64(10).F64(20).F64(1e-3);
  if (m.longInteger) {
    o.Compact(7);
  } else {
    o.U8(7 << 2);
  }
  o.b.resize(o.b.size() - static_cast<std::size_t>(m.cut));
  return o.b;
}

}  // namespace

TEST(CgmParamMapsTest, LoaderReadsSinglePieceMapsOfLevel22) {
  const std::vector<Level22Map> maps = {
      {5, 5, {0, 2}, {1, 5}, false, 0},
      {5, 5, {0, 1, 3}, {0, 10, 20}, true, 0},
      {5, 5, {2.5}, {-4}, false, 0},
      {5, 5, {}, {}, true, 0},
      {1, 3, {}, {}, false, 0},
      {2, 5, {}, {}, true, 0},
      {3, 7, {}, {}, false, 0},
      {0, 0, {}, {}, false, 0},
      {4, 0, {}, {}, true, 0},
      // Short by the last byte of the integer, or by the start of the tail.
      {5, 5, {0, 2}, {1, 5}, true, 1},
      {1, 3, {}, {}, false, 22},
  };
  for (const int platform : {1, 0}) {
    SCOPED_TRACE(platform);
    std::vector<Fixture> fixtures;
    for (std::size_t m = 0; m < maps.size(); ++m)
      fixtures.push_back({192, static_cast<std::uint32_t>(5 + m), {}, Level22Body(maps[m], platform == 0)});
    Ctx x;
    ASSERT_EQ(LoadMaps(x, fixtures, 22, platform), -1);
    for (std::size_t m = 0; m < maps.size(); ++m) {
      SCOPED_TRACE(m);
      const Level22Map& want = maps[m];
      const CgmParamMapData* d = CgmGetParamMapData(static_cast<int>(m), &x.c);
      if (want.cut > 0) {
        EXPECT_EQ(d, nullptr);
        continue;
      }
      ASSERT_NE(d, nullptr);
      ASSERT_EQ(d->Pieces.Count, 1);
      ASSERT_EQ(d->Pieces.Kinds[0], want.kind);
      const CgmParamMapPiece& got = d->Pieces.Pieces[0];
      for (int v = 0; v < 7; ++v) EXPECT_EQ(got.Values[v], v < want.doubles ? 0.5 * v + want.kind : 0.0) << v;
      if (want.kind == 5) {
        ASSERT_EQ(got.Count, static_cast<std::int32_t>(want.first.size()));
        ASSERT_NE(got.First, nullptr);
        ASSERT_NE(got.Second, nullptr);
        for (std::size_t e = 0; e < want.first.size(); ++e) {
          EXPECT_EQ(got.First[e], want.first[e]) << e;
          EXPECT_EQ(got.Second[e], want.second[e]) << e;
        }
      } else {
        EXPECT_EQ(got.Count, 0);
        EXPECT_EQ(got.First, nullptr);
        EXPECT_EQ(got.Second, nullptr);
      }
      EXPECT_EQ(d->Start, 10);
      EXPECT_EQ(d->Range, 20);
      EXPECT_EQ(d->Extra, 1e-3);
      EXPECT_EQ(d->ExtraInteger, 7);
      EXPECT_EQ(d->EndMode, 0);
      EXPECT_EQ(d->HeadByte, -1);
    }
  }
}

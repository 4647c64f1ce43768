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
    auto stream = test::cgm::FixtureStream(fixtures, 21);
    stream.platform = platform;
    Ctx x;
    ASSERT_EQ(x.Parse(test::cgm::Build(stream)), 0);
    ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
    ASSERT_EQ(V5FileDecodeLoadedRecords(&x.c), 0);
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

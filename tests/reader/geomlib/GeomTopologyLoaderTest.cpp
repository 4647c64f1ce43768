// Topology records decoded by the loader's decoding step of a level-22
// stream, in both byte orders: loops with every form of their leading compact
// shorts, with and without a kind, of the kind with the extra block, and with
// payloads short by a byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/geomlib/GeomTopology.h"
#include "tests/reader/file/CgmStreamBuilder.h"

namespace {

using test::Bytes;
using test::cgm::Out;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

TEST(GeomTopologyLoaderTest, LoaderReadsLevel22Loops) {
  struct Loop {
    Bytes leads;                      // the three leading compact shorts
    std::vector<std::int16_t> lead;   // their values
    std::vector<std::int16_t> senses; // three a edge, stored as 16-bit values
    Bytes tail;                       // the kind and what follows it
    std::int16_t kind;
    bool extra;
    std::size_t cut;
  };
  // Compact shorts: 0x02 is -1 and 0x0C is 3 (one byte), 0x04 0xC8 is 200
  // (two), 0x08 0x34 0x12 is 0x1234 (three, the value in the stream's order,
  // written here little-endian), 0x0A 0x01 0x00 is ~1.
  Out extraBlock;
  extraBlock.U8(0x04).U8(3).F64(1).F64(2).F64(3).F64(4);
  for (int k = 0; k < 4; ++k) extraBlock.U8(0x1C);  // compact 7
  extraBlock.U8(9);
  const std::vector<Loop> loops = {
      {{0x02, 0x0C, 0x04, 0xC8}, {-1, 3, 200}, {1, -1, 1, 1, -1, -1, 1, 1, 1, -1, 1, -1}, {}, 0, false, 0},
      {{0x08, 0x34, 0x12, 0x0A, 0x01, 0x00, 0x02}, {0x1234, -2, -1}, {}, {0x04, 0x01}, 1, false, 0},
      {{0x0C, 0x0C, 0x0C}, {3, 3, 3}, {-1, 1, -1}, {0x04, 0x02, 0xFF, 0xFF}, 2, false, 0},
      {{0x0C, 0x02, 0x0C}, {3, -1, 3}, {1, 1, -1, -1, 1, 1}, extraBlock.b, 3, true, 0},
      {{0x02, 0x0C, 0x04, 0xC8}, {-1, 3, 200}, {1, -1, 1, 1, -1, -1}, {}, 0, false, 1},
      {{0x02, 0x0C, 0x0C}, {-1, 3, 3}, {1, -1, 1}, {0x04}, 0, false, 0},
  };
  for (const int platform : {1, 0}) {
    SCOPED_TRACE(platform);
    test::cgm::Stream stream;
    stream.level = 22;
    stream.platform = platform;
    std::uint32_t tag = 5;
    for (const Loop& l : loops) {
      Out o;
      o.big = platform == 0;
      o.Masked(0).Masked(static_cast<std::uint32_t>(l.senses.size() / 3));
      Bytes leads = l.leads;
      // The three-byte form's 16-bit value is in the stream's order.
      if (platform == 0 && leads.size() >= 3 && leads[0] == 0x08) std::swap(leads[1], leads[2]);
      if (platform == 0 && leads.size() >= 6 && leads[3] == 0x0A) std::swap(leads[4], leads[5]);
      o.Raw(leads);
      for (std::int16_t s : l.senses) o.U16(static_cast<std::uint16_t>(s));
      Bytes body = Cat({o.b, l.tail});
      if (l.extra && platform == 0) {
        // The extra block's doubles in the stream's order.
        Out e;
        e.big = true;
        e.U8(0x04).U8(3).F64(1).F64(2).F64(3).F64(4);
        for (int k = 0; k < 4; ++k) e.U8(0x1C);
        e.U8(9);
        body = Cat({o.b, e.b});
      }
      body.resize(body.size() - l.cut);
      stream.records.push_back({98, tag++, body});
    }
    test::cgm::Ctx x;
    ASSERT_EQ(x.Parse(test::cgm::Build(stream)), 0);
    ASSERT_EQ(V5FileLinkCgmRecords(&x.c), 0);
    // The loop short by a byte and the one whose kind lacks its value byte do not decode.
    ASSERT_EQ(V5FileDecodeLoadedRecords(&x.c), -1);
    for (std::size_t i = 0; i < loops.size(); ++i) {
      SCOPED_TRACE(i);
      const Loop& want = loops[i];
      const auto* d = static_cast<const CgmLoopData*>(CgmGetDecoded(static_cast<int>(i), kCgmTypeLoop, &x.c));
      if (want.cut > 0 || want.tail == Bytes{0x04}) {
        EXPECT_EQ(d, nullptr);
        continue;
      }
      ASSERT_NE(d, nullptr);
      ASSERT_EQ(d->Count, static_cast<std::int32_t>(want.senses.size() / 3));
      for (int k = 0; k < 3; ++k) EXPECT_EQ(d->Values[k], want.lead[k]) << k;
      for (std::size_t k = 0; k < want.senses.size(); ++k) EXPECT_EQ(d->Values[3 + k], want.senses[k]) << k;
      EXPECT_EQ(d->Kind, want.kind);
      ASSERT_EQ(d->Extra != nullptr, want.extra);
      if (want.extra) {
        EXPECT_EQ(d->Extra->Doubles[0], 1);
        EXPECT_EQ(d->Extra->Doubles[3], 4);
        EXPECT_EQ(d->Extra->Ints[3], 7);
        EXPECT_EQ(d->Extra->Byte, 9);
      }
    }
  }
}

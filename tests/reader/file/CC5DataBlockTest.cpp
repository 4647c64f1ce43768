// Data blocks: the dimension record's layout, the named record search, the
// entry table and its entries, the bounded readers with their messages, and
// the load of a part's blocks from its property-record items.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "reader/file/CC5DataBlock.h"
#include "tests/reader/file/V5FileLoaderSupport.h"

using namespace test::load;
using test::v5::Bytes;

namespace {

void PutF(Bytes& b, std::size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }
void PutD(Bytes& b, std::size_t at, double v) { std::memcpy(b.data() + at, &v, 8); }
void PutI(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// The message of the exception a call throws, "" when it throws none.
template <typename F>
std::string Thrown(F&& f) {
  try {
    f();
  } catch (CC5Exception* x) {
    std::string m = x->message;
    delete x;
    return m;
  }
  return "";
}

// A dimension record with distinct values where the layout puts them
// (offsets added up from the record's skips and widths).
Bytes Record(const char* name = nullptr, std::int8_t kind = 1, std::int8_t i = -3) {
  Bytes b(kCC5DimensionRecordSize, 0);
  if (name != nullptr) std::memcpy(b.data(), name, std::strlen(name));
  b[56] = static_cast<unsigned char>(i);
  PutF(b, 1516, 0.5f);   // F0
  PutF(b, 1520, 1.5f);   // F1
  PutF(b, 2040, 2.5f);   // F2
  b[2049] = 11;          // B1
  b[2065] = 12;          // B2
  b[2097] = 13;          // B3
  b[2113] = 14;          // B4
  PutF(b, 2204, 17.5f);  // F17
  PutF(b, 2360, 100.f);  // G0
  PutF(b, 2364, 101.f);  // G1
  PutF(b, 2368, 102.f);  // G2
  PutF(b, 2372, 103.f);  // G3
  PutF(b, 3520, 18.f);   // F18
  PutF(b, 3524, 19.f);   // F19
  PutF(b, 3532, -1.f);   // read and dropped
  PutF(b, 3536, 20.f);   // F20
  PutF(b, 4292, 4.25f);  // G4
  b[4996] = static_cast<unsigned char>(kind);  // K
  return b;
}

// A 312-byte entry of kind 1 (the stored byte may be any but 2) or 2.
Bytes Entry(const char* name, int storedKind, std::int32_t n3 = 5, std::int8_t c1 = 1, std::int8_t c2 = 0) {
  Bytes b(kCC5DataBlockEntrySize, 0);
  std::memset(b.data(), ' ', 16);
  std::memcpy(b.data(), name, std::strlen(name));
  b[17] = static_cast<unsigned char>(storedKind);
  if (storedKind == 2) {
    PutD(b, 216, 2.25);  // D1
    PutD(b, 224, 3.25);  // D2
    b[241] = 41;         // C3
    b[242] = 42;         // C4
    PutI(b, 244, 71);    // N1
    PutI(b, 248, n3);    // N3 (not bounded in this layout)
    PutD(b, 280, 5.25);  // D5
    PutI(b, 292, 72);    // N2
    return b;
  }
  b[22] = static_cast<unsigned char>(c1);
  b[23] = static_cast<unsigned char>(c2);
  PutD(b, 24, 2.5);   // D2
  PutD(b, 32, 1.5);   // D1
  PutD(b, 40, 4.5);   // D4
  PutD(b, 48, 3.5);   // D3
  PutD(b, 56, 5.5);   // D5
  b[69] = 31;         // C3
  b[70] = 32;         // C4
  PutI(b, 84, n3);    // N3
  PutI(b, 120, 18);   // N4
  PutD(b, 152, 6.5);  // D6
  PutD(b, 160, 7.5);  // D7
  b[176] = 51;        // C5
  b[177] = 52;        // C7
  b[180] = 53;        // C8
  b[181] = 54;        // C9
  if (c2 == 1) PutD(b, 184, 8.5);  // D8
  else b[184] = 56;                // C6
  PutI(b, 200, -1);   // N5
  PutI(b, 240, 0);    // N6
  PutI(b, 280, 99);   // N7
  return b;
}

// The tag-282 head: A, B, C, N at 12, 20, 28, 36; then the skipped bytes.
Bytes Table(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t n, const std::vector<Bytes>& entries) {
  Bytes t(56, 0);
  PutI(t, 8, 0x7777);
  PutI(t, 12, a);
  PutI(t, 20, b);
  PutI(t, 28, c);
  PutI(t, 36, n);
  const std::int64_t skip = std::int64_t(b) * 328 + std::int64_t(c) * 64 + std::int64_t(a) * 80;
  if (skip > 0 && skip < 100000) t.resize(t.size() + std::size_t(skip), 0xAB);
  for (const Bytes& e : entries) t.insert(t.end(), e.begin(), e.end());
  return t;
}

Bytes Named(const std::vector<Bytes>& records) {
  Bytes b(16, 0);
  const std::uint16_t count = static_cast<std::uint16_t>(records.size());
  std::memcpy(b.data() + 8, &count, 2);
  for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
  return b;
}

}  // namespace

TEST(CC5DataBlockTest, DimensionRecordLayout) {
  CC5DataBlock block(0);
  const Bytes r = Record();
  block.ReadDimensionRecord(r.data(), r.size(), block.FirstRecordSlot());
  const CC5DimensionRecord* f = block.GetFirstRecord();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->I, -3);  // a byte, sign-extended
  EXPECT_EQ(f->F[0], 0.5f);
  EXPECT_EQ(f->F[1], 1.5f);
  EXPECT_EQ(f->F[2], 2.5f);
  EXPECT_EQ(f->F[17], 17.5f);
  EXPECT_EQ(f->F[18], 18.f);
  EXPECT_EQ(f->F[19], 19.f);
  EXPECT_EQ(f->F[20], 20.f);
  EXPECT_EQ(f->B1, 11);
  EXPECT_EQ(f->B2, 12);
  EXPECT_EQ(f->B3, 13);
  EXPECT_EQ(f->B4, 14);
  for (int g = 0; g < 4; ++g) EXPECT_EQ(f->G[g], 100.f + g) << g;
  EXPECT_EQ(f->G[4], 4.25f);
  EXPECT_EQ(f->K, 1);
  EXPECT_EQ(block.GetCursor(), 0);
  EXPECT_EQ(CC5DataBlock::GetValue18(&block), 18.0);
  EXPECT_EQ(CC5DataBlock::GetValue19(&block), 19.0);
  EXPECT_EQ(CC5DataBlock::GetValue20(&block), 20.0);
  EXPECT_EQ(CC5DataBlock::GetRoughnessValue(&block), 4.25);
  EXPECT_EQ(CC5DataBlock::GetValue18(nullptr), 0.0);
  // Any other length is refused.
  for (std::size_t n : {std::size_t(6255), std::size_t(6264), std::size_t(0)})
    EXPECT_EQ(Thrown([&] { block.ReadDimensionRecord(r.data(), std::int64_t(n), block.SecondRecordSlot()); }),
              "Buffer not as excepted @DataBlockReading")
        << n;
}

TEST(CC5DataBlockTest, DimensionValues) {
  const struct {
    std::int8_t kind, secondI;
    int flag;
    double first, second;
  } cases[] = {{1, 2, 1, 100.0, 102.0}, {0, 2, 1, 101.0, 103.0}, {3, 5, 0, 0.0, 0.0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(int(k.kind));
    CC5DataBlock block(0);
    const Bytes first = Record(nullptr, k.kind), second = Record(nullptr, 0, k.secondI);
    block.ReadDimensionRecord(first.data(), first.size(), block.FirstRecordSlot());
    int flag = -1;
    double a = -1, b = -1;
    EXPECT_EQ(CC5DataBlock::GetDimensionValues(&block, &flag, &a, &b), 0);  // no second record
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(a, 0.0);
    block.ReadDimensionRecord(second.data(), second.size(), block.SecondRecordSlot());
    EXPECT_EQ(CC5DataBlock::GetDimensionValues(&block, &flag, &a, &b), 1);
    EXPECT_EQ(flag, k.flag);
    EXPECT_EQ(a, k.first);
    EXPECT_EQ(b, k.second);
  }
  int flag = 0;
  double a = 0, b = 0;
  EXPECT_EQ(CC5DataBlock::GetDimensionValues(nullptr, &flag, &a, &b), 0);
}

TEST(CC5DataBlockTest, NamedRecordSearch) {
  CC5DataBlock block(0);
  const Bytes named = Named({Record("OTHER", 0, 4), Record("DIM01", 1, 2)});
  block.FindNamedRecord(named.data(), named.size(), "DIM01");
  ASSERT_NE(block.GetSecondRecord(), nullptr);
  EXPECT_EQ(block.GetSecondRecord()->I, 2);
  EXPECT_EQ(block.GetFirstRecord(), nullptr);
  CC5DataBlock none(0);
  none.FindNamedRecord(named.data(), named.size(), "DIM0");
  EXPECT_EQ(none.GetSecondRecord(), nullptr);
  // A count beyond the records runs out of bytes.
  Bytes cut = named;
  cut[8] = 3;
  CC5DataBlock short_(0);
  EXPECT_EQ(Thrown([&] { short_.FindNamedRecord(cut.data(), cut.size(), "NOWHERE"); }),
            "Offset Exceeded Length @ DataBlock");
}

TEST(CC5DataBlockTest, EntryTable) {
  CC5DataBlock block(0);
  const Bytes table = Table(1, 2, 3, 3,
                            {Entry("AB  C", 7, 19), Entry("E2", 2, 19), Entry("X", 1, 18, 3, 1)});
  block.ReadEntryTable(table.data(), table.size());
  ASSERT_EQ(block.GetEntryCount(), 3);
  EXPECT_EQ(block.GetCursor(), 0);
  const CC5DataBlockEntry& a = *block.GetEntry(0);
  EXPECT_STREQ(a.Name, "ABC");
  EXPECT_EQ(a.Kind, 1);  // stored 7
  EXPECT_EQ(a.C1, 1);
  EXPECT_EQ(a.C2, 0);
  EXPECT_EQ(a.D1, 1.5);
  EXPECT_EQ(a.D2, 2.5);
  EXPECT_EQ(a.D3, 3.5);
  EXPECT_EQ(a.D4, 4.5);
  EXPECT_EQ(a.D5, 5.5);
  EXPECT_EQ(a.C3, 31);
  EXPECT_EQ(a.C4, 32);
  EXPECT_EQ(a.N3, 0);  // 19 is outside 0..18
  EXPECT_EQ(a.N4, 18);
  EXPECT_EQ(a.D6, 6.5);
  EXPECT_EQ(a.D7, 7.5);
  EXPECT_EQ(a.C5, 51);  // C1 is 1
  EXPECT_EQ(a.C7, 52);
  EXPECT_EQ(a.C8, 53);
  EXPECT_EQ(a.C9, 54);
  EXPECT_EQ(a.C6, 56);
  EXPECT_EQ(a.D8, -1.0);
  EXPECT_EQ(a.N5, 0);
  EXPECT_EQ(a.N6, 0);
  EXPECT_EQ(a.N7, 0);
  const CC5DataBlockEntry& b = *block.GetEntry(1);
  EXPECT_STREQ(b.Name, "E2");
  EXPECT_EQ(b.Kind, 2);
  EXPECT_EQ(b.D1, 2.25);
  EXPECT_EQ(b.D2, 3.25);
  EXPECT_EQ(b.C3, 41);
  EXPECT_EQ(b.C4, 42);
  EXPECT_EQ(b.N1, 71);
  EXPECT_EQ(b.N3, 19);
  EXPECT_EQ(b.D5, 5.25);
  EXPECT_EQ(b.N2, 72);
  const CC5DataBlockEntry& c = *block.GetEntry(2);
  EXPECT_EQ(c.N3, 18);
  EXPECT_EQ(c.D7, 1.0);  // C1 above 2
  EXPECT_EQ(c.C5, 255);  // C1 is not 1: the byte is skipped
  EXPECT_EQ(c.C6, 255);  // C2 is 1
  EXPECT_EQ(c.D8, 8.5);
  EXPECT_EQ(block.GetEntry(3), nullptr);
}

// Counts that overflow or run past the data: the entry-table message.
TEST(CC5DataBlockTest, EntryTableCountsThatDoNotFit) {
  const struct {
    std::int32_t a, b, c, n;
    const char* message;
  } cases[] = {
      {0, 0, 0, 2, "Offset Exceeded Length @ DataBlock"},           // one entry short
      {0, 0, 0, 13765249, "Offset Exceeded Length @ DataBlock"},    // N x 312 wraps in 32 bits
      {0, -1, 0, 1, "Offset Exceeded Length @ DataBlock"},          // a negative skip
      {0, 13094412, 0, 0, "Offset Exceeded Length @DataBlock"},     // B x 328 wraps
      {0, 0, 0, -1, "Offset Exceeded Length @ DataBlock"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.a << " " << k.b << " " << k.c << " " << k.n);
    const Bytes table = Table(k.a, k.b, k.c, k.n, {Entry("ONE", 1)});
    CC5DataBlock block(0);
    EXPECT_EQ(Thrown([&] { block.ReadEntryTable(table.data(), table.size()); }), k.message);
  }
}

TEST(CC5DataBlockTest, ReadersAndTheirMessages) {
  const Bytes bytes = {0x3F, 0x80, 0x00, 0x00, 0x01, 0x02};
  CC5DataBlock big(1), little(0);
  EXPECT_EQ(big.GetBigEndian(), 1);
  EXPECT_EQ(CC5DataBlock(7).GetBigEndian(), 1);
  Bytes one(bytes);
  // Through a decoder's data: the entry table reads its first values from here.
  auto at = [](CC5DataBlock& b, const Bytes& data) {
    try {
      b.ReadEntryTable(data.data(), data.size());
    } catch (CC5Exception* x) {
      delete x;
    }
  };
  at(big, one);  // its first skip fails: the 6 bytes stay set, cursor 0
  EXPECT_EQ(Thrown([&] { big.ReadDouble(); }), "Offset Exceeded Length @ DataBlock");
  EXPECT_EQ(big.ReadInt(), 0x3F800000);  // read big-endian
  EXPECT_EQ(big.ReadShort(), 0x0102);
  EXPECT_EQ(Thrown([&] { big.ReadShort(); }), "Offset Exceeded Length @ DataBlock");
  EXPECT_EQ(Thrown([&] { big.ReadInt(); }), "Offset Exceeded Length @ DataBlock");
  EXPECT_EQ(Thrown([&] { big.ReadByte(); }), "Offset Exceeded Length @ DataBlock");
  EXPECT_EQ(Thrown([&] { big.ReadFloat(); }), "Offset Exceeded Length @DataBlock");
  EXPECT_EQ(Thrown([&] { big.Skip(1); }), "Offset Exceeded Length @DataBlock");
  // The float bytes 3F 80 00 00 read as 1.0 with the big-endian flag.
  const Bytes record = [&] {
    Bytes r = Record();
    r[1516] = 0x3F;
    r[1517] = 0x80;
    r[1518] = 0;
    r[1519] = 0;
    return r;
  }();
  big.ReadDimensionRecord(record.data(), record.size(), big.FirstRecordSlot());
  EXPECT_EQ(big.GetFirstRecord()->F[0], 1.0f);
  little.ReadDimensionRecord(record.data(), record.size(), little.FirstRecordSlot());
  EXPECT_NE(little.GetFirstRecord()->F[0], 1.0f);
  // A negative skip is refused.
  EXPECT_EQ(Thrown([&] { little.Skip(-1); }), "Offset Exceeded Length @DataBlock");
  EXPECT_EQ(Thrown([&] { little.Skip(0); }), "");
}

namespace {

std::vector<Box> AnnotatedPart(const std::vector<test::v5::DataItem>& items) {
  return {{"CGMGeom", Geometry(22)}, {"CATDrwCont", GoodFeatures(), false, items}};
}

}  // namespace

// The load reads the items of the property-record table, the last of each tag.
TEST(CC5DataBlockTest, LoadFromPropertyItems) {
  const Bytes r = Record();
  const Bytes table = Table(0, 0, 0, 1, {Entry("E", 1)});
  {
    Loaded x;
    x.c.ReadAnnotations = 1;
    x.c.FormatWord = 0;
    ASSERT_EQ(x.Load(Streams(AnnotatedPart({{169, Record(nullptr, 0)}, {169, r}, {282, table}}))), 0);
    ASSERT_NE(x.d.DataBlock, nullptr);
    EXPECT_EQ(x.d.DataBlock->GetBigEndian(), 0);
    ASSERT_NE(x.d.DataBlock->GetFirstRecord(), nullptr);
    EXPECT_EQ(x.d.DataBlock->GetFirstRecord()->K, 1);  // the last item of the tag
    EXPECT_EQ(x.d.DataBlock->GetEntryCount(), 1);
    EXPECT_EQ(x.d.DataBlock->GetSecondRecord(), nullptr);
  }
  {
    // Without a first record, with the name and the named records: the
    // second record alone, and no dimension values.
    Bytes name = test::v5::Text("DIM01\0\0\0XXXXXXXX");
    name.resize(16);
    Loaded x;
    x.c.ReadAnnotations = 1;
    ASSERT_EQ(x.Load(Streams(AnnotatedPart({{168, name}, {281, Named({Record("DIM01", 0, 2)})}}))), 0);
    ASSERT_NE(x.d.DataBlock, nullptr);
    EXPECT_EQ(x.d.DataBlock->GetBigEndian(), static_cast<std::int16_t>(x.c.FormatWord) != 0 ? 1 : 0);
    EXPECT_EQ(x.d.DataBlock->GetFirstRecord(), nullptr);
    ASSERT_NE(x.d.DataBlock->GetSecondRecord(), nullptr);
    int flag = 0;
    double a = 0, b = 0;
    EXPECT_EQ(CC5DataBlock::GetDimensionValues(x.d.DataBlock, &flag, &a, &b), 0);
  }
  {
    // A name item of exactly 8 bytes searches nothing.
    Loaded x;
    x.c.ReadAnnotations = 1;
    ASSERT_EQ(x.Load(Streams(AnnotatedPart({{168, test::v5::Text("DIM01\0\0\0")}, {281, Named({Record("DIM01")})}}))),
              0);
    ASSERT_NE(x.d.DataBlock, nullptr);
    EXPECT_EQ(x.d.DataBlock->GetSecondRecord(), nullptr);
  }
  {
    // A table whose counts run past the data: the block is dropped, the load goes on.
    Loaded x;
    x.c.ReadAnnotations = 1;
    ASSERT_EQ(x.Load(Streams(AnnotatedPart({{169, r}, {282, Table(0, 0, 0, 9, {Entry("E", 1)})}}))), 0);
    EXPECT_EQ(x.d.DataBlock, nullptr);
    EXPECT_EQ(x.c.CgmLevel, 22);
  }
  {
    // Annotations off, or no drawing block: nothing.
    Loaded x;
    ASSERT_EQ(x.Load(Streams(AnnotatedPart({{169, r}}))), 0);
    EXPECT_EQ(x.d.DataBlock, nullptr);
    Loaded y;
    y.c.ReadAnnotations = 1;
    ASSERT_EQ(y.Load(Streams({{"CGMGeom", Geometry(22)}, {"CATPrtCont", GoodFeatures(), false, {{169, r}}}})), 0);
    EXPECT_EQ(y.d.DataBlock, nullptr);
  }
  {
    // A product (type 1) keeps the block in the document its application
    // hands in, with or without a drawing container; type 2 keeps none.
    Loaded x;
    x.c.ReadAnnotations = 1;
    ASSERT_EQ(x.Load(Streams({{"CGMGeom", Geometry(22)}, {"CATPrtCont", GoodFeatures(), false, {{169, r}}}})), 0);
    ASSERT_EQ(x.d.DataBlock, nullptr);
    EXPECT_EQ(CC5LoadDataBlock(&x.c, &x.d, 2), 0);
    EXPECT_EQ(x.d.DataBlock, nullptr);
    EXPECT_EQ(CC5LoadDataBlock(&x.c, &x.d, 1), 0);
    ASSERT_NE(x.d.DataBlock, nullptr);
    ASSERT_NE(x.d.DataBlock->GetFirstRecord(), nullptr);
    EXPECT_EQ(x.d.DataBlock->GetFirstRecord()->K, 1);
  }
}

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cgr/CGRCont.h"
#include "core/containers/PartContainers.h"
#include "core/entity/CatV5Entity.h"
#include "part/AnnotationGeometry.h"
#include "part/FilterRecord.h"
#include "tests/part/features/SetupFixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

int g_deletedEntities = 0;

// An entity with fixed id texts that counts its deletion.
class StubEntity : public CCatV5Entity {
public:
  StubEntity(const char* geometryId, const char* specId, std::uint8_t show) : geometry_(geometryId), spec_(specId) {
    m_show = show;
  }
  ~StubEntity() override { ++g_deletedEntities; }
  char* GetGeometryIdText() override { return Copy(geometry_); }
  char* GetSpecIdText() override { return Copy(spec_); }

private:
  static char* Copy(const char* text) {
    if (text == nullptr) return nullptr;
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
  }
  const char* geometry_;
  const char* spec_;
};

Bytes U32(std::uint32_t v) { return {Bytes::value_type(v), Bytes::value_type(v >> 8), Bytes::value_type(v >> 16), Bytes::value_type(v >> 24)}; }
Bytes U32BE(std::uint32_t v) { return {Bytes::value_type(v >> 24), Bytes::value_type(v >> 16), Bytes::value_type(v >> 8), Bytes::value_type(v)}; }
Bytes Text(const char* t) { return Bytes(t, t + std::strlen(t)); }
Bytes Zeros(std::size_t n) { return Bytes(n, 0); }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Slice(const Bytes& b, std::size_t at, std::size_t n) { return Bytes(b.begin() + at, b.begin() + at + n); }
// A storage-block name in 16-bit big-endian units.
Bytes Units(const char* name, bool property) {
  Bytes out;
  if (property) out = {0x00, 0x03};
  for (const char* c = name; *c; ++c) out.insert(out.end(), {0x00, static_cast<std::uint8_t>(*c)});
  out.insert(out.end(), {0x00, 0x00});
  return out;
}
// A 142-byte storage block with a "CATStorageProperty" child and a stream child.
Bytes StorageBlock142(std::uint32_t own, std::uint32_t property, std::uint32_t stream, const char* name) {
  return Cat({U32BE(142), U32BE(own), U32BE(2), U32BE(54), U32BE(property), {0x00, 0x02}, U32BE(40),
              Units("CATStorageProperty", true), U32BE(76), U32BE(stream), {0x00, 0x02}, U32BE(62),
              Units(name, false)});
}
bool Contains(const Bytes& hay, const Bytes& needle) {
  return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}
std::size_t Count(const Bytes& hay, const Bytes& needle) {
  std::size_t n = 0;
  for (auto it = hay.begin(); (it = std::search(it, hay.end(), needle.begin(), needle.end())) != hay.end(); ++it) ++n;
  return n;
}
// The 42 leading bytes of every storage-property stream (the first byte 4E, or
// 4D in the geometry and B-rep ones from V5R22).
Bytes StoragePropertyHead(std::uint8_t first = 0x4E) {
  return Cat({{first}, U32(17), Text("DASSAULT-SYSTEMES"), U32(5), Text("CATIA"), U32(6), Text("041803"), {0x50}});
}
// The owner field that ends every storage property of a CATIA-saved file.
Bytes StorageOwner() { return Cat({{0x9F, 0x36, 0x08}, Text("FINJPL  ")}); }

class GeometryStreamsTest : public setup_test::SetupTest {
protected:
  void SetUp() override {
    setup_test::SetupTest::SetUp();
    g_deletedEntities = 0;
  }
  std::unique_ptr<CCatV5Part> Part(int release) {
    auto part = NewPart(release, 2);
    part->m_geometryNumbers[0] = 3;  // first less 1: 2, compact 82
    part->m_geometryNumbers[2] = 5;  // compact 85
    part->m_geometryNumbers[3] = 0x11223344;
    part->m_geometryNumbers[4] = 7;
    return part;
  }
  static Bytes Output(CCatV5Part& part) {
    std::fflush(part.m_output);
    Bytes bytes;
    std::FILE* in = std::fopen(part.m_fileNameCopy.empty() ? part.m_fileName.c_str() : part.m_fileNameCopy.c_str(), "rb");
    if (in == nullptr) return bytes;
    int c;
    while ((c = std::fgetc(in)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(in);
    return bytes;
  }
  static void Fill(std::FILE* stream, std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> data(n);
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 12));
    ASSERT_EQ(std::fwrite(data.data(), 1, n, stream), n);
  }
};

}  // namespace

TEST_F(GeometryStreamsTest, EmptyPartGeometryContainerAtFirstRelease) {
  auto part = Part(0);
  const std::string cgm = part->TempPath(PartTempStream::Cgm);
  ASSERT_EQ(part->WriteGeometryStream(), 0);
  const Bytes out = Output(*part);
  // L = 3792 fixed bytes + c1 (1) + c3 (1): the V5R19 model template of the
  // CATIA-saved parts (3579 bytes) with the count of each of its 36 points on
  // edges and parameter maps as a 32-bit word, as level 12 reads it (3 bytes
  // more each: 3687), and their global block without the four masked values
  // that V5R18 does not read and without the end bytes 80 80 (75).
  const std::uint32_t l = 3794;
  ASSERT_EQ(out.size(), l + 5 + 240 + 142);
  // The tag of release index 0 is the reader's level text "V5R10", zero-padded.
  const Bytes head = Cat({{0x01}, U32(l), U32(10), Text("V5R10"), Zeros(5), {0x85}, {0x17, 0x00}, {0xE5, 0x0D, 0x06, 0x01, 0x00},
                          U32(1 + 76), U32(0 + 3687)});
  EXPECT_EQ(Slice(out, 0, head.size()), head);
  const std::size_t tail = head.size() + 3687;
  EXPECT_EQ(Slice(out, tail, 2), (Bytes{0x80, 0x82}));
  EXPECT_EQ(tail + 2 + 75, l + 5u);
  // Storage property (the short form of the CATIA-saved parts, "CGMGeom" twice,
  // the container identifier, owner "FINJPL  ") and storage block.
  const Bytes property = Slice(out, l + 5, 240);
  EXPECT_EQ(Slice(property, 0, 42), StoragePropertyHead());
  EXPECT_EQ(Count(property, Cat({{0x34, 0x07}, Text("CGMGeom")})), 2u);
  EXPECT_FALSE(Contains(property, Text("CATOctetArray")));
  EXPECT_EQ(Slice(property, 211, 18), (Bytes{0x3B, 0x10, 0xF0, 0x40, 0x75, 0xB5, 0x00, 0x00, 0x05, 0x2C, 0x41, 0x63,
                                             0xD9, 0x33, 0x00, 0x00, 0x02, 0x86}));
  EXPECT_EQ(Slice(property, 229, 11), StorageOwner());
  EXPECT_EQ(Slice(out, l + 5 + 240, 142), StorageBlock142(19, 21, 20, "Cont_f04075b5_52c_4163d933_286"));
  EXPECT_EQ(part->StreamSize(CCatV5Part::kGeometryContainerSize), static_cast<int>(l + 5));
  EXPECT_EQ(part->m_runningLength, l + 5 + 240 + 142);
  // The temporary stream is gone.
  EXPECT_EQ(part->m_geometryStream, nullptr);
  EXPECT_TRUE(part->TempPath(PartTempStream::Cgm).empty());
  EXPECT_FALSE(std::filesystem::exists(cgm));
}

TEST_F(GeometryStreamsTest, GeometryContainerLengthByRelease) {
  // L of an empty part (c1 = c3 = 1), from the item tables, per release index.
  const std::uint32_t expected[19] = {3794, 3688, 3700, 3700, 3700, 3700, 3700, 3704, 3706, 3706,
                                      2975, 2340, 2323, 1068, 1066, 1090, 1094, 1101, 1104};
  const int property[19] = {240, 240, 240, 240, 240, 240, 240, 240, 240, 240, 240, 240, 240, 240, 240, 240, 240, 240, 240};
  for (int r = 0; r < 19; ++r) {
    auto part = Part(r);
    ASSERT_EQ(part->WriteGeometryStream(), 0) << r;
    const Bytes out = Output(*part);
    ASSERT_EQ(out.size(), expected[r] + 5 + property[r] + 142) << r;
    EXPECT_EQ(Slice(out, 1, 4), U32(expected[r])) << r;
    const std::uint32_t n = r == 0 ? 10 : r == 1 ? 12 : r <= 9 ? 18 : r == 10 ? 20 : r == 11 ? 18 : r == 12 ? 16
                          : r == 13 ? 14 : r == 14 ? 13 : r == 16 ? 18 : 21;
    EXPECT_EQ(Slice(out, 5, 4), U32(n)) << r;
    std::size_t at = 9 + n;
    if (r >= 10) {
      EXPECT_EQ(Slice(out, at, 4), U32(n)) << r;
      at += 4 + n;
    }
    // The tag block's tail.
    if (r == 8 || r == 9) { EXPECT_EQ(Slice(out, at, 2), (Bytes{0x03, 0x00})); }
    if (r == 10) { EXPECT_EQ(Slice(out, at, 2), (Bytes{0x0B, 0x00})); }
    if (r == 11) { EXPECT_EQ(Slice(out, at, 2), (Bytes{0xB5, 0x77})); }
    if (r == 12) { EXPECT_EQ(Slice(out, at, 4), (Bytes{0x06, 0xB5, 0x75, 0x01})); }
    if (r >= 13) { EXPECT_EQ(Slice(out, at, 5), (Bytes{0x08, 0xB5, 0x75, 0xC1, static_cast<std::uint8_t>(r >= 16 ? 0x0F : 0x07)})) << r; }
    // CATIA-saved files hold 0F 2B at V5-6R2016 and 0F 2D at V5-6R2018.
    if (r >= 16) { EXPECT_EQ(out[at + 5], r == 16 ? 0x2B : r == 18 ? 0x2D : 0x2C) << r; }
    at += r <= 7 ? 0 : r <= 11 ? 2 : r == 12 ? 4 : r <= 14 ? 5 : r == 15 ? 13 : 23;
    if (r >= 13) {
      EXPECT_EQ(Slice(out, at, 6), Cat({U32(2), {0x85, 0x00}})) << r;
      at += 6;
    } else {
      EXPECT_EQ(out[at], 0x85);
      at += 1;
    }
    // The plane bodies shown: 3, 41, 79 up to V5R20, 2, 35, 68 from V5R21.
    if (r >= 2) {
      EXPECT_EQ(Slice(out, at, 4), r >= 11 ? (Bytes{0x83, 0x82, 0xA3, 0xC4}) : (Bytes{0x83, 0x83, 0xA9, 0xCF})) << r;
      at += 4;
    }
    if (r >= 17) { EXPECT_EQ(out[at++], 0x00); }
    EXPECT_EQ(Slice(out, at, 2), (Bytes{0x17, 0x00})) << r;
    at += 2;
    if (r <= 9) {
      EXPECT_EQ(Slice(out, at, 5), (Bytes{0xE5, 0x0D, 0x06, 0x01, 0x00})) << r;
      at += 5;
    } else {
      EXPECT_EQ(Slice(out, at, 3), (Bytes{0xA8, 0x06, 0x7A})) << r;
      at += 3;
    }
    const int k1[19] = {76, 76, 76, 76, 76, 76, 76, 80, 80, 80, 81, 76, 73, 73, 73, 73, 73, 73, 73};
    const int k2[19] = {3687, 3579, 3579, 3579, 3579, 3579, 3579, 3579, 3579, 3579, 2823, 2187, 2175, 918, 918, 918, 918, 918, 921};
    EXPECT_EQ(Slice(out, at, 8), Cat({U32(1 + k1[r]), U32(k2[r])})) << r;
    at += 8 + k2[r];
    EXPECT_EQ(Slice(out, at, 2), (Bytes{0x80, 0x82})) << r;
    if (r >= 11) {
      EXPECT_EQ(Slice(out, expected[r] + 5 - 12, 12),
                (Bytes{0x01, 0x01, 0x00, 0x00, 0x00, 0x80, 0x01, 0x01, 0x00, 0x00, 0x00, 0x80})) << r;
    }
    // Raw-form storage property at every release index, as V5R19 writes it.
    const Bytes propertyBytes = Slice(out, expected[r] + 5, property[r]);
    EXPECT_FALSE(Contains(propertyBytes, Text("CATOctetArray"))) << r;
    EXPECT_TRUE(Contains(propertyBytes, Bytes{0x3B, 0x10, 0xF0, 0x40, 0x75, 0xB5, 0x00, 0x00, 0x05, 0x2C, 0x41, 0x63,
                                              0xD9, 0x33, 0x00, 0x00, 0x02, 0x86}));
  }
}

TEST_F(GeometryStreamsTest, GeometryStreamIsCopiedAndCountsInTheLengths) {
  auto part = Part(10);
  auto* a = new StubEntity(nullptr, nullptr, 1);
  a->m_recordLength = 3;
  auto* b = new StubEntity(nullptr, nullptr, 1);
  b->m_recordLength = 2;
  part->RegisterEntity(1, a);
  part->RegisterEntity(2, b);
  const std::uint8_t records[5] = {0xA1, 0xA2, 0xA3, 0xB1, 0xB2};
  ASSERT_EQ(std::fwrite(records, 1, 5, part->m_geometryStream), 5u);
  ASSERT_EQ(part->WriteGeometryStream(), 0);
  const Bytes out = Output(*part);
  EXPECT_EQ(Slice(out, 1, 4), U32(2975 + 5));
  const std::size_t models = 1 + 4 + 2 * (4 + 20) + 2 + 1 + 4 + 2 + 3;
  EXPECT_EQ(Slice(out, models, 8), Cat({U32(82), U32(5 + 2823)}));
  EXPECT_EQ(Slice(out, models + 8 + 2823, 7), (Bytes{0xA1, 0xA2, 0xA3, 0xB1, 0xB2, 0x80, 0x82}));
}

TEST_F(GeometryStreamsTest, AxisSystemBlockBeforeAndFromRelease13) {
  for (int r : {12, 13}) {
    auto part = Part(r);
    CCatV5Part::AxisSystemRecord record;
    record.value = 0x01020304;
    record.first = 0x0506;
    record.second = 0x0708;
    record.length = 9;
    record.byte = 0xAA;
    record.hex = "B1B2B3B4";
    part->m_axisSystemRecords[1] = record;
    ASSERT_EQ(part->WriteGeometryStream(), 0);
    const Bytes out = Output(*part);
    const bool late = r >= 13;
    const Bytes block =
        late ? Cat({U32(0), {0xBC, 0x02, 0xB3, 0x00}, U32(57), {0x81}, U32(1), {0xBD, 0x02, 0xB3, 0x00}, U32(44), U32(10),
                    Text("CATCGMBODY"), U32(25), Text("CATCGMCoordSystemBodyAttr"), {0x05}, U32(0),
                    {0xBE, 0x02, 0xB3, 0x00}, U32(9 + 12 + 1), {0x81}, U32(1), U32(5), {0xAA, 0xB1, 0xB2, 0xB3, 0xB4},
                    U32(4), {0x02, 0x05, 0x59, 0xC1}})
             : Cat({U32(0), {0xBC, 0x02, 0xB3, 0x00}, U32(60), {0x81}, U32(1), {0xBD, 0x02, 0xB3, 0x00}, U32(47), U32(10),
                    Text("CATCGMBODY"), U32(25), Text("CATCGMCoordSystemBodyAttr"), U32(1), U32(0),
                    {0xBE, 0x02, 0xB3, 0x00}, U32(9 + 12 + 4 + 1), {0x81}, U32(1), U32(0x01020304),
                    {0x06, 0x05, 0x08, 0x07}, U32(9), {0xAA, 0xB1, 0xB2, 0xB3, 0xB4}});
    const std::uint32_t l = (r == 12 ? 2323u : 1068u) + static_cast<std::uint32_t>(block.size());
    EXPECT_EQ(Slice(out, 1, 4), U32(l)) << r;
    // u16 279 at item 9; the block just before the 12-byte tail.
    EXPECT_TRUE(Contains(Slice(out, 0, 80), Cat({{0x83, 0x82, 0xA3, 0xC4}, {0x17, 0x01}}))) << r;
    EXPECT_EQ(Slice(out, l + 5 - 12 - block.size(), block.size()), block) << r;
  }
}

TEST_F(GeometryStreamsTest, GeometryStreamOfAnotherLengthThanTheRecordsIsRefused) {
  auto part = Part(0);
  auto* a = new StubEntity(nullptr, nullptr, 1);
  a->m_recordLength = 4;
  part->RegisterEntity(1, a);
  const std::uint8_t records[3] = {1, 2, 3};
  ASSERT_EQ(std::fwrite(records, 1, 3, part->m_geometryStream), 3u);
  EXPECT_EQ(part->WriteGeometryStream(), CCatV5Part::kSaveStepFailed);
  EXPECT_TRUE(Output(*part).empty());
  EXPECT_EQ(part->m_runningLength, 0u);
  EXPECT_EQ(part->StreamSize(CCatV5Part::kGeometryContainerSize), 0);
}

TEST_F(GeometryStreamsTest, BadReleaseIsRefused) {
  for (int r : {-1, 19}) {
    auto part = Part(0);
    part->m_releaseIndex = r;
    EXPECT_EQ(part->WriteGeometryStream(), CCatV5Part::kSaveStepFailed);
    EXPECT_EQ(part->WriteBRepStreams(), CCatV5Part::kSaveStepFailed);
    EXPECT_EQ(part->WriteReleaseTagRecords(), CCatV5Part::kSaveStepFailed);
    EXPECT_EQ(part->WriteCgrContainer(), CCatV5Part::kSaveStepFailed);
    EXPECT_TRUE(Output(*part).empty());
  }
}

TEST_F(GeometryStreamsTest, FailedWriteIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP();
  auto part = Part(0);
  std::FILE* kept = part->m_output;
  part->m_output = std::fopen("/dev/full", "wb");
  ASSERT_NE(part->m_output, nullptr);
  EXPECT_EQ(part->WriteGeometryStream(), CCatV5Part::kSaveStepFailed);
  EXPECT_EQ(part->m_runningLength, 0u);
  std::fclose(part->m_output);
  part->m_output = kept;
}

TEST_F(GeometryStreamsTest, ShortReadOfATemporaryStreamIsReported) {
  auto part = Part(0);
  Fill(part->m_objectStream1, 100, 1);
  // A stream that cannot be read back.
  std::fclose(part->m_objectStream1);
  part->m_objectStream1 = std::fopen(part->TempPath(PartTempStream::Mfb1).c_str(), "ab");
  ASSERT_NE(part->m_objectStream1, nullptr);
  EXPECT_EQ(part->WriteBRepStreams(), CCatV5Part::kSaveStepFailed);
  EXPECT_EQ(part->m_runningLength, 0u);
}

// W as most saved parts of the release hold it (constant-blocks-real-files.md,
// "CATMFBRP, release index N"): the highest scope id at 9 (26 of 34 files), 10
// (43 of 73), 11 (162 of 282), 15 (3 of 3) and 18 (5 of 7); 0 at 16 (149 of 265).
TEST_F(GeometryStreamsTest, BRepHeadNamesTheHighestScopeId) {
  for (auto [r, w] : {std::pair{9, 41u}, std::pair{10, 41u}, std::pair{11, 41u}, std::pair{15, 41u},
                      std::pair{16, 0u}, std::pair{18, 41u}}) {
    auto part = Part(r);
    part->m_highestScopeId = 41;
    ASSERT_EQ(part->WriteBRepStreams(), 0) << r;
    EXPECT_EQ(Slice(Output(*part), 3, 4), U32(w)) << r;
  }
}

TEST_F(GeometryStreamsTest, BRepContainerCountersByRelease) {
  struct Case {
    int release, head, counter1, counter2;
  };
  // Counter 1: 11 + head template; counter 2: 4 + middle + closing + storage
  // property (240) + 142: the saved parts' 555-byte middle and 39-byte closing
  // blocks up to V5R20, the 134-byte closing block of V5-6R2016 and V5-6R2018.
  const Case cases[] = {{0, 10, 185, 980},   {1, 10, 185, 980},   {2, 10, 185, 980},   {6, 10, 185, 980},
                        {7, 10, 185, 980},   {9, 10, 185, 980},   {10, 12, 197, 980},  {11, 13, 209, 984},
                        {12, 13, 209, 984},  {13, 13, 209, 988},  {14, 15, 209, 1032}, {16, 15, 209, 1090},
                        {18, 15, 209, 1090}};
  for (const Case& c : cases) {
    auto part = Part(c.release);
    const std::string mfb1 = part->TempPath(PartTempStream::Mfb1);
    const std::string mfb2 = part->TempPath(PartTempStream::Mfb2);
    Fill(part->m_objectStream1, 3, 0x10);
    Fill(part->m_objectStream2, 2, 0x20);
    ASSERT_EQ(part->WriteBRepStreams(), 0) << c.release;
    const Bytes out = Output(*part);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(c.counter1 + 3 + c.counter2 + 2)) << c.release;
    // W, the highest scope id (as in most saved parts): with no scope of the
    // part's own written, the third default plane's (14, from V5-6R2016 17).
    // At V5-6R2016 most saved parts hold 0 (constant-blocks-real-files.md,
    // "CATMFBRP, release index 16": 0 in 149 of 265 files).
    const std::uint32_t highest = c.release == 16 ? 0 : (c.release >= 16 ? 17 : 14);
    EXPECT_EQ(Slice(out, 0, 11), Cat({{static_cast<std::uint8_t>(c.head), 0x00, 0x01}, U32(highest), U32(10)}))
        << c.release;
    EXPECT_EQ(Slice(out, c.counter1, 3), (Bytes{0x10, 0x17, 0x1E}));
    EXPECT_EQ(Slice(out, c.counter1 + 3, 4), U32(0x11223344));
    // The closing record of a part without features up to V5R20.
    if (c.release <= 10) {
      EXPECT_EQ(Slice(out, out.size() - 142 - 240 - 39, 39),
                Cat({U32(0), U32(1), {0x05, 0x00}, U32(1), U32(15), {0x01, 0x00, 0x04, 0x00}, U32(14), U32(1),
                     {0x01, 0x00, 0x30, 0x01, 0x00}, U32(1)}));
    }
    const int property = 240;
    EXPECT_EQ(Slice(out, out.size() - 142 - property, 42), StoragePropertyHead(c.release <= 11 ? 0x4E : 0x4D))
        << c.release;
    EXPECT_EQ(Slice(out, out.size() - 142 - 11, 11), StorageOwner());
    EXPECT_EQ(Slice(out, out.size() - 142, 142), StorageBlock142(22, 24, 23, "Cont_f04075b5_52c_4163d934_288"));
    EXPECT_EQ(part->StreamSize(CCatV5Part::kBRepCounter1), c.counter1 + 3);
    EXPECT_EQ(part->StreamSize(CCatV5Part::kBRepCounter2), c.counter2 + 2);
    EXPECT_EQ(part->m_runningLength, static_cast<std::uint32_t>(out.size()));
    EXPECT_EQ(part->m_objectStream1, nullptr);
    EXPECT_EQ(part->m_objectStream2, nullptr);
    EXPECT_FALSE(std::filesystem::exists(mfb1));
    EXPECT_FALSE(std::filesystem::exists(mfb2));
  }
}

TEST_F(GeometryStreamsTest, FiveMebibyteStreamsAreCopiedWhole) {
  constexpr std::size_t kPiece = 5u * 1024 * 1024;
  for (std::size_t size : {kPiece, kPiece + 1}) {
    auto part = Part(10);
    Fill(part->m_objectStream1, size, 3);
    Fill(part->m_objectStream2, 1, 9);
    ASSERT_EQ(part->WriteBRepStreams(), 0);
    const Bytes out = Output(*part);
    ASSERT_EQ(out.size(), 197 + size + 980 + 1);
    std::vector<std::uint8_t> expected(size);
    for (std::size_t i = 0; i < size; ++i) expected[i] = static_cast<std::uint8_t>(3 + i * 7 + (i >> 12));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin() + 197)) << size;
    EXPECT_EQ(part->StreamSize(CCatV5Part::kBRepCounter1), static_cast<int>(197 + size));
  }
}

TEST_F(GeometryStreamsTest, SeeBodyDataListsShownEntities) {
  for (int off : {0, 1}) {
    auto part = Part(10);
    part->m_defaultPlanesOff = static_cast<std::uint8_t>(off);
    part->RegisterEntity(2, new StubEntity("0A000000", nullptr, 1));
    part->RegisterEntity(1, new StubEntity("0B0C0D0E", nullptr, 0));  // hidden
    part->RegisterEntity(3, new StubEntity(nullptr, nullptr, 1));     // no geometry id
    part->RegisterEntity(4, new StubEntity("FF000001", nullptr, 1));
    ASSERT_EQ(part->BuildSeeBodyStream(), 0);
    // The first of five u32-counted lists (the see-body container brings the
    // last two empty ones).
    const Bytes expected = off ? Cat({U32(2), {0x0A, 0, 0, 0}, {0xFF, 0, 0, 0x01}, U32(0), U32(0)})
                               : Cat({U32(5), U32(3), U32(41), U32(79), {0x0A, 0, 0, 0}, {0xFF, 0, 0, 0x01}, U32(0), U32(0)});
    EXPECT_EQ(part->m_streamBuffer, expected) << off;
    EXPECT_TRUE(Output(*part).empty());
  }
}

// The fields of the geometry and B-rep streams that vary from file to file are
// the part's own: the time of the save (the fixed clock's 0x5F3A1B2C), the
// document identifier (the document's first two words, the save time, the next
// tag as counter), the software level of the release, the bytes after the
// release tags (from V5-6R2015: the same for the same identifier, another for
// another) and the plane scopes' time, microseconds in whole milliseconds.
TEST_F(GeometryStreamsTest, PerFileFieldsAreThePartsOwn) {
  struct Case {
    int release, trailer, time, id, level;
    std::uint16_t software;
  };
  // Trailer length (with the end bytes 80 80 at 9 and 10), time word, identifier
  // and masked level offsets, as in the CATIA-saved parts.
  const Case cases[] = {{9, 81, 4, 58, 74, 3173},  {10, 82, 5, 59, 75, 3563}, {11, 75, 0, 54, 70, 4074},
                        {15, 72, -1, 51, 67, 5802}, {16, 72, -1, 51, 67, 6909}, {18, 72, -1, 51, 67, 7575}};
  for (const Case& c : cases) {
    Bytes tails[2];
    for (int k = 0; k < 2; ++k) {
      auto part = Part(c.release);
      part->m_idA = k == 0 ? "0123456789abcdef5f3a1b2c00000001" : "fedcba98765432105f3a1b2c00000001";
      ASSERT_EQ(part->WriteGeometryStream(), 0) << c.release;
      const Bytes out = Output(*part);
      const std::size_t end = out.size() - 240 - 142 - (c.release >= 11 ? 12 : 0);
      const Bytes trailer = Slice(out, end - static_cast<std::size_t>(c.trailer), static_cast<std::size_t>(c.trailer));
      if (c.time >= 0) {
        EXPECT_EQ(Slice(trailer, static_cast<std::size_t>(c.time), 4), U32(0x5F3A1B2C)) << c.release;
      }
      const Bytes first = k == 0 ? Bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}
                                 : Bytes{0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
      EXPECT_EQ(Slice(trailer, static_cast<std::size_t>(c.id), 16), Cat({first, U32BE(0x5F3A1B2C), U32BE(3)}))
          << c.release;
      EXPECT_EQ(Slice(trailer, static_cast<std::size_t>(c.level), 3),
                (Bytes{0x18, static_cast<std::uint8_t>(c.software), static_cast<std::uint8_t>(c.software >> 8)}))
          << c.release;
      // The bytes after the two release tags.
      const std::size_t tail = 5 + 2 * (4 + static_cast<std::size_t>(out[5]));  // tags shorter than 256
      tails[k] = Slice(out, tail, c.release >= 16 ? 23 : c.release == 15 ? 13 : 2);
    }
    if (c.release == 15) {
      EXPECT_EQ(Slice(tails[0], 0, 5), Slice(tails[1], 0, 5));
      EXPECT_NE(Slice(tails[0], 5, 8), Slice(tails[1], 5, 8));
    }
    if (c.release >= 16) {
      EXPECT_EQ(tails[0][14], 0x01);
      EXPECT_NE(Slice(tails[0], 6, 8), Slice(tails[1], 6, 8));
      EXPECT_NE(Slice(tails[0], 15, 8), Slice(tails[1], 15, 8));
      EXPECT_NE(Slice(tails[0], 6, 8), Zeros(8));
    }
    // The same identifier gives the same bytes.
    auto again = Part(c.release);
    again->m_idA = "0123456789abcdef5f3a1b2c00000001";
    ASSERT_EQ(again->WriteGeometryStream(), 0);
    const Bytes out = Output(*again);
    EXPECT_EQ(Slice(out, 5 + 2 * (4 + static_cast<std::size_t>(out[5])), tails[0].size()), tails[0]) << c.release;

    // The plane scopes of the B-rep head: the save time and its microseconds.
    auto brep = Part(c.release);
    ASSERT_EQ(brep->WriteBRepStreams(), 0);
    const Bytes b = Output(*brep);
    const std::size_t scope = c.release == 9 ? 58 : c.release == 10 ? 62 : 66;
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(Slice(b, 11 + k * scope + 11, 4), U32(0x5F3A1B2C)) << c.release;
      const Bytes e = Slice(b, 11 + k * scope + 15, 4);
      const std::uint32_t micro = e[0] | e[1] << 8 | e[2] << 16 | static_cast<std::uint32_t>(e[3]) << 24;
      EXPECT_EQ(micro % 1000, 0u);
      EXPECT_LT(micro, 1000000u);
      EXPECT_EQ(b[11 + k * scope + 25], 1) << c.release;  // the planes are shown
    }
  }
}

TEST_F(GeometryStreamsTest, MalformedGeometryIdIsRefused) {
  auto part = Part(10);
  part->RegisterEntity(1, new StubEntity("12", nullptr, 1));
  EXPECT_EQ(part->BuildSeeBodyStream(), CCatV5Part::kSaveStepFailed);
}

TEST_F(GeometryStreamsTest, BRepModeDataWithoutSpecIdsIsTheStartingBytes) {
  auto part = Part(10);
  part->RegisterEntity(1, new StubEntity("01000000", nullptr, 1));
  ASSERT_EQ(part->BuildBRepModeStream(), 0);
  EXPECT_EQ(part->m_streamBuffer, Cat({U32(2), U32(0), U32(2), Zeros(28)}));
  EXPECT_EQ(g_deletedEntities, 1);
  EXPECT_TRUE(part->m_entities.empty());
  EXPECT_EQ(part->FindEntity(1), nullptr);
}

TEST_F(GeometryStreamsTest, BRepModeDataListsSpecIdsAndReleasesEveryEntity) {
  auto part = Part(10);
  auto* shared = new StubEntity(nullptr, "07000000", 1);
  part->RegisterEntity(5, new StubEntity(nullptr, "05000000", 1));
  part->RegisterEntity(6, shared);
  part->RegisterEntity(8, shared);  // one entity under two ids is released once
  part->RegisterEntity(7, new StubEntity(nullptr, nullptr, 1));
  ASSERT_EQ(part->BuildBRepModeStream(), 0);
  const Bytes expected = Cat({U32(2), U32(0), U32(2),
                              {0x01, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF,
                               0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00,
                               0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x39, 0x2A, 0x00, 0x00},
                              U32(2), {0x05, 0, 0, 0}, {0x07, 0, 0, 0}, U32(2), U32(15), U32(15)});
  EXPECT_EQ(part->m_streamBuffer, expected);
  EXPECT_EQ(g_deletedEntities, 3);
  EXPECT_TRUE(part->m_entities.empty());
  part.reset();  // the part's destructor finds no entity to release again
  EXPECT_EQ(g_deletedEntities, 3);
}

TEST_F(GeometryStreamsTest, StandardContainerData) {
  auto part = Part(10);
  ASSERT_EQ(part->BuildLayersAndFilters(), 0);
  part->m_layers = {MakeLayerRecord(5, "L5")};
  part->m_filters = {MakeFilterRecord("None", ""), MakeFilterRecord("All", "*"), MakeFilterRecord("F", "")};
  const Bytes values(part->m_stdValueRecords.begin(), part->m_stdValueRecords.end());
  const Bytes layers(part->m_stdLayersRecord.begin(), part->m_stdLayersRecord.end());
  const Bytes filters(part->m_stdLayersFiltersRecord.begin(), part->m_stdLayersFiltersRecord.end());
  part->m_swap = 1;
  ASSERT_EQ(part->WriteStdStream(), 0);
  EXPECT_EQ(part->m_swap, 0);
  auto textAttribute = [](const char* name, const char* value) {
    return Cat({{0x01}, U32(static_cast<std::uint32_t>(std::strlen(name))), Text(name), U32(1), {0x00, 0x12}, U32(1),
                U32(static_cast<std::uint32_t>(std::strlen(value))), Text(value)});
  };
  auto filterHead = []() {
    return Cat({U32(38), Text("CATStdLayersAndFilters.CATLayersFilter"), U32(2)});
  };
  const Bytes expected = Cat({
      values, layers, U32(1),
      // layer: "Number" first, then "Name"
      U32(31), Text("CATStdLayersAndFilters.CATLayer"), U32(2),
      {0x01}, U32(6), Text("Number"), U32(1), {0x00, 0x03}, U32(1), U32(5),
      textAttribute("Name", "L5"),
      filters, U32(3),
      filterHead(), textAttribute("Name", "None"), Cat({{0x01}, U32(5), Text("Value"), U32(1), {0x00, 0x12}, U32(1), U32(0)}),
      filterHead(), textAttribute("Name", "All"), textAttribute("Value", "*"),
      // a later filter with an empty value: length 0 and exactly one byte
      filterHead(), textAttribute("Name", "F"), Cat({{0x01}, U32(5), Text("Value"), U32(1), {0x00, 0x12}, U32(1), U32(0), {0x00}}),
  });
  const Bytes out = Output(*part);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(part->StreamSize(CCatV5Part::kStandardTotal), static_cast<int>(expected.size()));
  EXPECT_EQ(part->m_runningLength, 0u);
  EXPECT_TRUE(part->m_stdValueRecords.empty());
  EXPECT_TRUE(part->m_stdLayersRecord.empty());
  EXPECT_TRUE(part->m_stdLayersFiltersRecord.empty());
  // Without the kept blocks there is nothing to write.
  EXPECT_EQ(part->WriteStdStream(), CCatV5Part::kSaveStepFailed);
}

TEST_F(GeometryStreamsTest, CgrContainerOfAPartWithoutBoundingSphere) {
  struct Case {
    int release;
    float radius;
    std::size_t property;
  };
  // 246 bytes at every index: V5R19 saves the raw form (structure-real-vs-ours.md,
  // "CATPart, release index 9").
  const Case cases[] = {{0, -1.0f, 246}, {9, 0.0f, 246}, {10, -1.0f, 246}, {18, 1e-13f, 246}};
  for (const Case& c : cases) {
    auto part = Part(c.release);
    part->m_boundingSphereRadius = c.radius;
    ASSERT_EQ(part->WriteCgrContainer(), 0) << c.release;
    const Bytes out = Output(*part);
    ASSERT_EQ(out.size(), 4096 + c.property + 142);
    EXPECT_EQ(Slice(out, 0, 4096), Zeros(4096));
    const Bytes property = Slice(out, 4096, c.property);
    // Byte 0: 4E up to V5R21, 4D from V5-6R2015 on, as the saved files hold it.
    EXPECT_EQ(Slice(property, 0, 42), StoragePropertyHead(c.release <= 11 ? 0x4E : 0x4D)) << c.release;
    EXPECT_EQ(Count(property, Cat({{0x34, 0x0A}, Text("CATCGRCont")})), 2u);
    EXPECT_FALSE(Contains(property, Text("CATOctetArray")));
    EXPECT_EQ(Slice(out, 4096 + c.property, 142), StorageBlock142(35, 37, 36, "Cont_f04075b5_52c_4163d93e_3b0"));
    EXPECT_EQ(part->StreamSize(CCatV5Part::kCgrContainerSize), 4096);
    EXPECT_EQ(part->m_runningLength, out.size());
    EXPECT_EQ(part->FindContainer(ContainerRegistry::Feature, kCgrContainer), nullptr);
  }
}

TEST_F(GeometryStreamsTest, CgrContainerWithABoundingSphereHoldsACgrStore) {
  auto part = Part(10);
  part->m_boundingSphereRadius = 2.5f;
  ASSERT_EQ(part->WriteCgrContainer(), 0);
  const Bytes out = Output(*part);
  const auto store = static_cast<std::size_t>(part->StreamSize(CCatV5Part::kCgrContainerSize));
  ASSERT_EQ(out.size(), store + 246 + 142);
  EXPECT_EQ(Slice(out, 0, 8), Cat({Text("V5_CFV2"), {0x00}}));
  EXPECT_EQ(part->m_runningLength, out.size());
}

TEST_F(GeometryStreamsTest, CgrContainerObject) {
  for (int r : {0, 9, 10, 18}) {
    auto part = Part(r);
    CCGRCont container;
    EXPECT_TRUE(container.m_content.empty());
    EXPECT_EQ(container.BuildContent(*part), 0);
    // The 246-byte raw form at every index, as V5R19 and later save it
    // (structure-real-vs-ours.md, "CATPart, release index 9"), and the storage block.
    EXPECT_EQ(container.m_content.size(), 2u * 388) << r;
    EXPECT_EQ(part->FindContainer(ContainerRegistry::Feature, kCgrContainer), &container);
    EXPECT_NE(container.m_content.find("3B10F04075B50000052C4163D93E000003B09F3608"), std::string::npos);
  }
  auto part = Part(0);
  part->m_releaseIndex = 19;
  CCGRCont container;
  EXPECT_EQ(container.BuildContent(*part), -1);
  EXPECT_EQ(part->FindContainer(ContainerRegistry::Feature, kCgrContainer), nullptr);
}

TEST_F(GeometryStreamsTest, AnnotationGroupStreams) {
  const std::uint32_t tags[19] = {10, 12, 18, 18, 18, 18, 18, 18, 18, 18, 20, 18, 16, 14, 13, 21, 18, 21, 21};
  for (int r = 0; r < 19; ++r) {
    auto part = Part(r);
    part->m_runningLength = 7;
    ASSERT_EQ(part->WriteReleaseTagRecords(), 0) << r;
    const Bytes geometry = Output(*part);
    // 01, the length that follows, the release tag (twice from index 10).
    ASSERT_GT(geometry.size(), 9u + tags[r]) << r;
    EXPECT_EQ(Slice(geometry, 0, 9),
              Cat({{0x01}, U32(static_cast<std::uint32_t>(geometry.size() - 5)), U32(tags[r])})) << r;
    if (r >= 10) { EXPECT_EQ(Slice(geometry, 9 + tags[r], 4), U32(tags[r])) << r; }
    EXPECT_EQ(geometry.size(), AnnotationGeometryStream(r, part->m_idA, 0).size()) << r;
    EXPECT_EQ(part->StreamSize(CCatV5Part::kReleaseTagRecordsSize), static_cast<int>(geometry.size()));
    EXPECT_EQ(part->m_runningLength, static_cast<std::uint32_t>(7 + geometry.size()));

    ASSERT_EQ(part->WriteAnnotationBRepStream(), 0) << r;
    const Bytes both = Output(*part);
    const std::size_t bRep = AnnotationBRepStream(r, 0, 0).size();
    ASSERT_EQ(both.size(), geometry.size() + bRep) << r;
    EXPECT_EQ(part->StreamSize(CCatV5Part::kReleaseBlockSize), static_cast<int>(bRep));
    EXPECT_EQ(part->m_runningLength, static_cast<std::uint32_t>(7 + both.size()));
    // The head byte of the release's B-rep container, 00 01, no object, one scope.
    EXPECT_EQ(Slice(both, geometry.size() + 1, 10), Cat({{0x00, 0x01}, U32(0), U32(1)})) << r;
  }
}

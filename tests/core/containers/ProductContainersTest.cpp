#include "core/containers/ProductContainers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>

#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/reader/spec/SpecFileSupport.h"
#include "core/output/HexText.h"
#include "tests/core/containers/ContainerTestSupport.h"

using namespace container_test;

namespace {

Bytes ToBytes(std::string_view hex) {
  Bytes out(hex.size() / 2);
  HexToBytes(hex, out.data(), out.size());
  return out;
}

// Own number and children's numbers of a storage block.
std::vector<std::uint32_t> BlockNumbers(std::string_view hex) {
  Bytes b = ToBytes(hex);
  std::vector<std::uint32_t> numbers = {ReadBE32(b, 4)};
  std::size_t at = 12;
  for (std::uint32_t i = 0; i < ReadBE32(b, 8); ++i) {
    numbers.push_back(ReadBE32(b, at + 4));
    at += ReadBE32(b, at);
  }
  return numbers;
}

}  // namespace

class ProductContainersTest : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    doc_.m_documentKind = kDocumentKindProduct;
  }
};

TEST_F(ProductContainersTest, BlockSizesAndPlaces) {
  struct Case {
    CProductContainer* container;
    int number;
    std::size_t storage, sets, block, spec, buffer;
  };
  CProductCameraCont camera;
  CProductCamStUp startup;
  CProductWorkScene scene;
  CProductWorkSceneProd sceneProd;
  CTTRSCont ttrs;
  EXPECT_EQ(camera.BuildContent(doc_), 0);
  EXPECT_EQ(startup.BuildContent(doc_), 0);
  EXPECT_EQ(scene.BuildContent(doc_), 0);
  EXPECT_EQ(sceneProd.BuildContent(doc_), 0);
  EXPECT_EQ(ttrs.BuildContent(doc_), 0);
  // The camera and camera start-up containers' property sets hold the 12-byte entry of the saved files.
  const Case cases[] = {{&camera, 10, 310, 70, 192, 0, 1147},
                        {&startup, 12, 270, 70, 190, CameraStartupStreamBytes(doc_.m_releaseIndex),
                         1184 + 2 * kCameraStartupStreamCapacity},
                        {&scene, 13, 313, 0, 142, 0, 912},
                        {&sceneProd, 14, 321, 70, 190, 0, 1165},
                        {&ttrs, 16, 248, 74, 192, 0, 1034}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.container->Block(ProductBlock::StorageProperty).size(), 2 * c.storage) << c.number;
    EXPECT_EQ(c.container->Block(ProductBlock::PropertySets).size(), 2 * c.sets) << c.number;
    EXPECT_EQ(c.container->Block(ProductBlock::StorageBlock).size(), 2 * c.block) << c.number;
    EXPECT_EQ(c.container->Block(ProductBlock::SpecStream).size(), 2 * c.spec) << c.number;
    EXPECT_EQ(c.container->Buffer().size(), c.buffer) << c.number;
    EXPECT_EQ(doc_.FindContainer(ContainerRegistry::Feature, c.number), c.container) << c.number;
  }
  // Fixed places: the camera container's storage block at 762, the work scene's block first.
  EXPECT_EQ(camera.Buffer().substr(762, 384), std::string(camera.Block(ProductBlock::StorageBlock)));
  EXPECT_EQ(scene.Buffer().substr(0, 284), std::string(scene.Block(ProductBlock::StorageBlock)));
  EXPECT_EQ(scene.Buffer().substr(285, 626), std::string(scene.Block(ProductBlock::StorageProperty)));
  EXPECT_EQ(startup.Buffer().substr(1183, 12), CameraStartupStream(doc_.m_releaseIndex).substr(0, 12));
  EXPECT_EQ(startup.Buffer().substr(1183, 8), "4F534D58");
  // The tolerancing container's storage property begins with the file's byte:
  // 4E up to V5R21 (every V5R19 file holds 4E in all its storage properties),
  // 4D from index 12 (every file from V5-6R2015 on).
  EXPECT_EQ(ttrs.Block(ProductBlock::StorageProperty).substr(0, 4), "4E11");
  for (int r : {9, 11, 12, 15, 18}) {
    doc_.m_releaseIndex = r;
    CTTRSCont later;
    EXPECT_EQ(later.BuildContent(doc_), 0);
    EXPECT_EQ(later.Block(ProductBlock::StorageProperty).substr(0, 4), r <= 11 ? "4E11" : "4D11") << r;
  }
  doc_.m_releaseIndex = 0;
  EXPECT_EQ(camera.Block(ProductBlock::StorageProperty).substr(0, 4), "4E11");
  EXPECT_EQ(BlockNumbers(camera.Block(ProductBlock::StorageBlock)), (std::vector<std::uint32_t>{11, 14, 13, 12}));
  // Octet form: the identifier bytes each after 3B 01.
  Bytes storage = ToBytes(camera.Block(ProductBlock::StorageProperty));
  EXPECT_EQ(Slice(storage, storage.size() - 60, 6), test::B({0x3B, 0x01, 0x22, 0x3B, 0x01, 0x58}));
}

TEST_F(ProductContainersTest, OwnNumbersWithCamerasAndMaterials) {
  doc_.m_hasCameras = doc_.m_hasMaterials = 1;
  CProductCamStUp startup;
  CProductWorkScene scene;
  CProductWorkSceneProd sceneProd;
  CTTRSCont ttrs;
  startup.BuildContent(doc_);
  scene.BuildContent(doc_);
  sceneProd.BuildContent(doc_);
  ttrs.BuildContent(doc_);
  EXPECT_EQ(BlockNumbers(startup.Block(ProductBlock::StorageBlock)), (std::vector<std::uint32_t>{19, 22, 21, 20}));
  EXPECT_EQ(BlockNumbers(scene.Block(ProductBlock::StorageBlock)), (std::vector<std::uint32_t>{23, 25, 24}));
  EXPECT_EQ(BlockNumbers(sceneProd.Block(ProductBlock::StorageBlock)), (std::vector<std::uint32_t>{26, 29, 28, 27}));
  EXPECT_EQ(BlockNumbers(ttrs.Block(ProductBlock::StorageBlock)), (std::vector<std::uint32_t>{19, 22, 21, 20}));
}

TEST_F(ProductContainersTest, TTRSOwnNumberWithScenes) {
  doc_.m_hasScenes = 1;
  for (auto [release, own] : {std::pair{2, 22u}, std::pair{3, 19u}}) {
    doc_.m_releaseIndex = release;
    CTTRSCont ttrs;
    ttrs.BuildContent(doc_);
    EXPECT_EQ(BlockNumbers(ttrs.Block(ProductBlock::StorageBlock))[0], own) << release;
  }
}

TEST_F(ProductContainersTest, TTRSOfAPartIsNotBuilt) {
  doc_.m_documentKind = kDocumentKindPart;
  CTTRSCont ttrs;
  EXPECT_EQ(ttrs.BuildContent(doc_), -1);
  EXPECT_TRUE(ttrs.Buffer().empty());
  EXPECT_EQ(doc_.FindContainer(ContainerRegistry::Feature, 16), nullptr);
}

// At V5R20 the camera start-up stream is the one the saved V5R20 part holds
// (stream Cont_0_1d80_5aaa7fd0_1b28 of Roger_Armbaserotationcollar.CATPart, 698
// bytes) but for the catalog manager's identifier (our container's, its last
// word 2 higher, as the sample's is its own container's: 0_1d80_5aaa7fd0_1b28
// and ...1B2A), the objects' four stamps (our container's time 4A4072AE where
// the sample holds 5AAA7FD0 three times and its later save time once) and the
// value after the camera's data block, 85 in saved products (8A in this part).
TEST(CameraStartupStreamTest, SavedStreamWithOurIdentifierAndStamps) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const Bytes saved =
      spec_test::ReadNamedStream(root + "/Roger_Armbaserotationcollar.CATPart", "CameraStartupContainer");
  ASSERT_EQ(saved.size(), 698u);
  struct Field {
    std::size_t at;
    const char* hex;
  };
  const Field fields[] = {{164, "7274EC3A000005044A4072AE00000348"}, {186, "AE72404A"}, {191, "AE72404A"},
                          {251, "AE72404A"}, {256, "AE72404A"}, {540, "85"}};
  Bytes expected = saved;
  for (const Field& f : fields) {
    const Bytes b = ToBytes(f.hex);
    std::copy(b.begin(), b.end(), expected.begin() + static_cast<std::ptrdiff_t>(f.at));
  }
  EXPECT_EQ(ToBytes(CameraStartupStream(10)), expected);
  // A part's stream keeps the part value 8A, as the sample.
  expected[540] = 0x8A;
  EXPECT_EQ(ToBytes(CameraStartupStream(10, false)), expected);
  // The fields replaced are the sample's identifier, stamps and part value.
  EXPECT_EQ(Slice(saved, 164, 16), ToBytes("0000000000001D805AAA7FD000001B2A"));
  EXPECT_EQ(Slice(saved, 186, 4), ToBytes("D07FAA5A"));
  EXPECT_EQ(Slice(saved, 251, 4), ToBytes("2705815B"));
  EXPECT_EQ(saved[540], 0x8A);
}

// At V5R19 and V5R21 the stream holds the bytes every saved stream of the
// release holds in its most common layout (two catalog links; offsets of the
// streams whose fields take their most common lengths), our identifier (the
// container's with its last word 2 higher at V5R19, 3 at V5R21), our stamps and
// the products' 85. The releases before V5R19 take its form, V5R22 to V5R24
// the V5R21 form.
TEST(CameraStartupStreamTest, SavedFormsOfV5R19AndV5R21) {
  struct Segment {
    std::size_t at;
    const char* hex;
  };
  const std::string head =
      "4F534D58A08200470000004E4F5448494E472D434E455854494E464F532D55706461746556657273696F6E2D53747265616D426C6F"
      "636B2D536166654561726C79426C6F636B2D5374726F6E674561726C7926";
  const std::string strings =
      "7C0A07000000FE7C0B080000008181FE7C028D0000008E12434154436174616C6F674D616E616765720F636174616C6F674D616E"
      "616765720D636174616C6F674C696E6B73010E43415443616D657261466561741A2A20446F63756D656E742044656661756C7420"
      "43616D657261076D617472697809244F534D5F58747305747970650A76696577416E676C6506666F637573057A6F6F6D054E616D"
      "65";
  const std::string data =
      "DE7C08580000007C090F00000001347C0A07000000FE7C09430000000538E52E0000001103AC9606A2000001F53769F5C9000000"
      "01070000000500090A000000000C0000000000000000000004F6FA9941";
  const std::vector<Segment> v5r19 = {
      {0, nullptr},
      {83, "5635523139535032484630206275696C74206F6E2031302D32332D323030382E32302E3030E704"},
      {126, "7C0307000000FE837C04"},
      {140, "7C0552000000007C063200000001043435EA01000000FE"},
      {164, "7274EC3A000005044A4072AE00000348"},
      {195, "02817C07190000003683E8E01837838182E8016F81"},
      {217, "E8016F81FE7C05"},
      {228, "007C062600000001043839EA02000000"},
      {249, "00"},
      {265, "02817C07"},
      {273, "3A"},
      {276, "E8E007378D81"},
      {390, "FE3B81E8E01A37FEFE3C"},
      {401, "E8C01C3782FE3D"},
      {409, "E8C00737"},
      {422, "FE3E"},
      {425, "E8C00737"},
      {438, "FE3F"},
      {441, "E8C00737"},
      {454, "FE40"},
      {457, "E8C0123739FEFE"},
      {464, nullptr},
      {545, "85"},
      {546, nullptr}};
  const std::vector<Segment> v5r21 = {
      {0, nullptr},
      {83, "5635523231535030484630206275696C74206F6E2030342D31342D323031312E32302E3030E704"},
      {126, "7C0C0700000081837C04"},
      {140, "7C05"},
      {146, "007C06"},
      {153, "01043435EA01000000FE"},
      {164, "7274EC3A000005044A4072AE00000349"},
      {180, "81"},
      {182, "AE72404A"},
      {187, "AE72404A"},
      {191, "0380FFFFFFFF7C07190000003681E8E01837838182E8016F81"},
      {217, "E8016F81FE"},
      {227, "007C05"},
      {234, "007C062600000001043839EA02000000"},
      {255, "0081"},
      {258, "AE72404A"},
      {263, "AE72404A"},
      {267, "0380FFFFFFFF7C07"},
      {279, "3A"},
      {282, "E8E007378D81"},
      {396, "FE3B81E8E01A37FEFE3C"},
      {407, "E8C01C37"},
      {412, "FE3D"},
      {415, "E8C00737"},
      {428, "FE3E"},
      {431, "E8C00737"},
      {444, "FE3F"},
      {447, "E8C00737"},
      {460, "FE40"},
      {463, "E8C0123739FEFE"},
      {475, "00"},
      {476, nullptr},
      {557, "85"},
      {558, nullptr}};
  for (int r : {9, 11}) {
    SCOPED_TRACE(r);
    const Bytes ours = ToBytes(CameraStartupStream(r));
    ASSERT_EQ(ours.size(), r == 9 ? 703u : 715u);
    std::string first = head;
    first[9] = r == 9 ? '0' : '4';
    for (const Segment& s : r == 9 ? v5r19 : v5r21) {
      const Bytes b = ToBytes(s.hex != nullptr ? s.hex : s.at == 0 ? first.c_str() : s.at < 500 ? data.c_str() : strings.c_str());
      ASSERT_LE(s.at + b.size(), ours.size()) << s.at;
      EXPECT_EQ(Slice(ours, s.at, b.size()), b) << "at " << s.at;
    }
    // The string-table offset and the section lengths follow the bytes between.
    const std::size_t table = ours.size() - 141;
    EXPECT_EQ(ReadLE32(ours, 122), table);
    EXPECT_EQ(Slice(ours, table, 2), ToBytes("7C02"));
    EXPECT_EQ(ours[table - 1], 0xFE);
    for (int older = 0; older < 9 && r == 9; ++older) EXPECT_EQ(ToBytes(CameraStartupStream(older)), ours) << older;
    // 12-14 take the V5R21 form with their own stamp: version byte A5 and the
    // release's build text, as every spec stream of a saved file carries its file's.
    const char* const laterBuilds[] = {"V5R22SP0HF0 built on 10-19-2011.20.00", "V5R23SP0HF0 built on 10-18-2012.20.00",
                                       "V5R24SP0HF0 built on 01-15-2014.20.00"};
    for (int later = 12; later <= 14 && r == 11; ++later) {
      Bytes expected = ours;
      expected[4] = 0xA5;
      const std::string build = laterBuilds[later - 12];
      std::copy(build.begin(), build.end(), expected.begin() + 83);
      EXPECT_EQ(ToBytes(CameraStartupStream(later)), expected) << later;
    }
  }
}

// Our reader parses the stream at every release index into the catalog
// manager and the camera "* Document Default Camera" (and from V5-6R2015 on the
// camera's 15 knowledge parameters).
TEST(CameraStartupStreamTest, ParsesIntoCatalogManagerAndDefaultCamera) {
  for (int r = 0; r <= 18; ++r) {
    spec_test::ParsedBlock parsed(ToBytes(CameraStartupStream(r)), kCC5StartupCameraContainer);
    ASSERT_EQ(parsed.result, 1) << r << " " << parsed.message;
    ASSERT_EQ(CC5SpecBlock::GetObjectCount(&parsed.block), r >= 15 ? 17 : 2) << r;
    EXPECT_STREQ(CC5SpecObject::GetName(CC5SpecBlock::GetObject(&parsed.block, 0)), "catalogManager") << r;
    EXPECT_STREQ(CC5SpecObject::GetName(CC5SpecBlock::GetObject(&parsed.block, 1)), "* Document Default Camera") << r;
  }
}

// The group's storage property takes the raw form the saved files hold (270
// bytes, the container's identifier after 3B 10): the sample's but for that
// identifier.
TEST_F(ProductContainersTest, CameraStartupStoragePropertyOfTheSavedFiles) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  // The stream after the container's data stream is its CATStorageProperty.
  Bytes saved;
  V5FileContext c;
  V5FileInitContext(&c, 0);
  ASSERT_EQ(V5FileOpen((root + "/Roger_Armbaserotationcollar.CATPart").c_str(), &c, 1), 0);
  bool next = false;
  for (int i = 0; i < V5FileStreamCount(&c) && saved.empty(); ++i) {
    char name[kV5NameBufferSize] = {};
    unsigned char* data = nullptr;
    const int n = V5FileReadStream(i, name, &data, &c);
    if (next && n > 0 && data != nullptr) saved.assign(data, data + n);
    next = std::string(name) == "CameraStartupContainer";
    std::free(data);
  }
  V5FileClose(&c);
  ASSERT_EQ(saved.size(), 270u);
  CProductCamStUp startup;
  ASSERT_EQ(startup.BuildContent(doc_), 0);
  Bytes expected = saved;
  const Bytes id = ToBytes("7274EC3A000005044A4072AE00000346");
  std::copy(id.begin(), id.end(), expected.end() - 27);
  EXPECT_EQ(ToBytes(startup.Block(ProductBlock::StorageProperty)), expected);
}

namespace {

// The long form's fields in the layout of the common V5-6R2016 streams: offset,
// width there and kind. A saved stream's field may take another width (a
// compact integer 1, 2 or 5 bytes, a real 1 or 9).
enum class F { U32, Id, Int, Real, Matrix };
struct LongField {
  std::size_t at;
  std::size_t width;
  F kind;
};
constexpr LongField kLongFields[] = {
    {100, 4, F::U32}, {111, 1, F::Int}, {178, 1, F::Int}, {245, 1, F::Int}, {312, 1, F::Int},
    {379, 1, F::Int}, {449, 4, F::U32}, {476, 17, F::Id}, {494, 5, F::Int}, {499, 5, F::Int},
    {524, 5, F::Int}, {532, 4, F::U32}, {539, 4, F::U32}, {552, 5, F::Int}, {563, 5, F::Int},
    {568, 5, F::Int}, {573, 5, F::Int}, {582, 4, F::U32}, {587, 2, F::Int}, {595, 108, F::Matrix},
    {705, 2, F::Int}, {711, 1, F::Int}, {714, 2, F::Int}, {720, 9, F::Real}, {731, 2, F::Int},
    {737, 9, F::Real}, {748, 2, F::Int}, {754, 9, F::Real}, {901, 1, F::Int}, {941, 5, F::Int},
    {969, 5, F::Int}, {975, 5, F::Int}, {980, 5, F::Int}, {999, 9, F::Real}, {1028, 4, F::U32},
    {1048, 5, F::Int}, {1054, 5, F::Int}, {1059, 5, F::Int}, {1078, 9, F::Real}, {1091, 4, F::U32},
    {1111, 5, F::Int}, {1117, 5, F::Int}, {1122, 5, F::Int}, {1145, 9, F::Real}, {1178, 5, F::Int},
    {1213, 4, F::U32}, {1233, 5, F::Int}, {1239, 5, F::Int}, {1244, 5, F::Int}, {1263, 9, F::Real},
    {1276, 4, F::U32}, {1296, 5, F::Int}, {1302, 5, F::Int}, {1307, 5, F::Int}, {1330, 9, F::Real},
    {1343, 4, F::U32}, {1363, 5, F::Int}, {1369, 5, F::Int}, {1374, 5, F::Int}, {1393, 9, F::Real},
    {1426, 5, F::Int}, {1473, 5, F::Int}, {1479, 5, F::Int}, {1484, 5, F::Int}, {1503, 1, F::Int},
    {1528, 5, F::Int}, {1534, 5, F::Int}, {1539, 5, F::Int}, {1562, 9, F::Real}, {1595, 5, F::Int},
    {1601, 5, F::Int}, {1606, 5, F::Int}, {1625, 9, F::Real}, {1658, 5, F::Int}, {1664, 5, F::Int},
    {1669, 5, F::Int}, {1688, 9, F::Real}, {1721, 5, F::Int}, {1727, 5, F::Int}, {1732, 5, F::Int},
    {1751, 9, F::Real}, {1764, 4, F::U32}, {1784, 5, F::Int}, {1790, 5, F::Int}, {1795, 5, F::Int},
    {1818, 9, F::Real}, {1851, 5, F::Int}, {1857, 5, F::Int}, {1862, 5, F::Int}, {1885, 9, F::Real},
    {2036, 1, F::Int}, {2117, 1, F::Int}, {2198, 1, F::Int}, {2279, 1, F::Int}, {2360, 1, F::Int},
    {2441, 1, F::Int}, {2522, 1, F::Int}, {2603, 1, F::Int}, {2684, 1, F::Int}, {2765, 1, F::Int},
    {2846, 1, F::Int}, {2927, 1, F::Int}, {3008, 1, F::Int}, {3089, 1, F::Int}, {3170, 1, F::Int},
};
constexpr std::size_t kLongLayoutLength = 3610;
constexpr std::size_t kLongBuildTextEnd = 94;  // the length byte at 82 and 11 characters

std::size_t RealWidth(std::uint8_t lead) { return lead == 0xE6 ? 9 : 1; }
std::size_t IntWidth(std::uint8_t lead) { return lead == 0x80 ? 5 : lead >= 0xD1 && lead <= 0xE4 ? 2 : 1; }

// A long-form stream cut into the runs between the fields and the fields, by
// the layout's fields each at its own width; the build text (after byte 82) is
// left out of both.
struct LongFormCut {
  bool ok = false;
  std::string buildText;
  std::vector<Bytes> runs;
  std::vector<Bytes> fields;
};

LongFormCut CutLongForm(const Bytes& s) {
  LongFormCut cut;
  if (s.size() < 100 || s[82] < 1) return cut;
  const std::size_t textEnd = 82 + s[82];
  cut.buildText.assign(s.begin() + 83, s.begin() + static_cast<std::ptrdiff_t>(textEnd));
  cut.runs.push_back(Slice(s, 0, 82));
  std::size_t pos = textEnd, layout = kLongBuildTextEnd;
  for (const LongField& f : kLongFields) {
    const std::size_t run = f.at - layout;
    if (pos + run >= s.size()) return cut;
    cut.runs.push_back(Slice(s, pos, run));
    pos += run;
    std::size_t width = 0;
    switch (f.kind) {
      case F::U32: width = 4; break;
      case F::Id: width = 17; break;
      case F::Int: width = IntWidth(s[pos]); break;
      case F::Real: width = RealWidth(s[pos]); break;
      case F::Matrix:
        for (int i = 0; i < 12 && pos + width < s.size(); ++i) width += RealWidth(s[pos + width]);
        break;
    }
    if (pos + width > s.size()) return cut;
    cut.fields.push_back(Slice(s, pos, width));
    pos += width;
    layout = f.at + f.width;
  }
  if (pos + (kLongLayoutLength - layout) != s.size()) return cut;
  cut.runs.push_back(Slice(s, pos, s.size() - pos));
  cut.ok = true;
  return cut;
}

std::size_t FieldIndex(std::size_t at) {
  for (std::size_t i = 0; i < std::size(kLongFields); ++i) {
    if (kLongFields[i].at == at) return i;
  }
  return 0;
}

std::int64_t IntValue(const Bytes& b) {
  if (b.size() == 5) return static_cast<std::int32_t>(ReadLE32(b, 1));
  if (b.size() == 2) return ((b[0] << 8) | b[1]) - 0xD100;
  return b[0] - 0x81;
}

double RealValue(const Bytes& b, std::size_t at = 0) {
  if (b[at] == 0xE7) return 1.0;
  if (b[at] == 0xE8) return 0.0;
  if (b[at] == 0xE9) return -1.0;
  double v = 0;
  std::memcpy(&v, b.data() + at + 1, sizeof v);
  return v;
}

}  // namespace

// From V5-6R2015 on the stream is the long form: the saved V5-6R2018 product's
// and parts' streams hold every byte ours holds outside the fields that vary per
// file and the build text, and a saved stream whose fields take the widths ours
// take holds our section lengths and string-table offset.
TEST(CameraStartupStreamTest, LongFormIsTheSavedStreamsOutsideTheirFields) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const Bytes ours = ToBytes(CameraStartupStream(18));
  const LongFormCut mine = CutLongForm(ours);
  ASSERT_TRUE(mine.ok);
  EXPECT_EQ(mine.buildText, "V5R28SP0HF0");
  int sameWidths = 0;
  for (const char* saved : {"r28-cube-assembly/Cube_Assembly.CATProduct", "r28-cube/Cube.CATPart",
                            "r28-cube-assembly/01_CATParts/Cube.CATPart",
                            "r28-cube-assembly/01_CATParts/Cube_part_2.CATPart"}) {
    SCOPED_TRACE(saved);
    const Bytes real = spec_test::ReadNamedStream(root + "/" + saved, "CameraStartupContainer");
    const LongFormCut theirs = CutLongForm(real);
    ASSERT_TRUE(theirs.ok);
    EXPECT_EQ(theirs.buildText, "V5R28SP1HF12");
    ASSERT_EQ(theirs.runs.size(), mine.runs.size());
    for (std::size_t i = 0; i < mine.runs.size(); ++i) EXPECT_EQ(mine.runs[i], theirs.runs[i]) << "run " << i;
    bool widths = true;
    for (std::size_t i = 0; i < mine.fields.size(); ++i) {
      if (kLongFields[i].kind != F::U32 && mine.fields[i].size() != theirs.fields[i].size()) widths = false;
    }
    if (!widths) continue;
    ++sameWidths;
    // Their build text is one character longer: the offset 1 higher.
    for (std::size_t i = 0; i < mine.fields.size(); ++i) {
      if (kLongFields[i].kind != F::U32) continue;
      EXPECT_EQ(ReadLE32(mine.fields[i], 0) + (kLongFields[i].at == 100 ? 1 : 0), ReadLE32(theirs.fields[i], 0))
          << kLongFields[i].at;
    }
  }
  EXPECT_EQ(sameWidths, 2);
}

// The long form's per-file fields follow the saved streams' rules: the
// manager's identifier is the container's with n + 2, every time word the
// container's t, the camera's tags T0 + 3 and T0 + 2 and the parameters' T0 + 4
// to T0 + 18; the parameters repeat the camera (origin the eye, zenith the
// second axis, target the eye moved by the focus along the third axis, focus
// 12 over the tangent of the view angle); a product's type keys 85 and 86 and
// data value 85; the offset and lengths follow the bytes.
TEST(CameraStartupStreamTest, LongFormFieldsFollowTheRules) {
  for (int r = 15; r <= 18; ++r) {
    SCOPED_TRACE(r);
    const Bytes ours = ToBytes(CameraStartupStream(r));
    ASSERT_EQ(ours.size(), r == 15 ? 3636u : 3610u);
    EXPECT_EQ(ours[4], r == 15 ? 0xA6 : 0xA7);
    const LongFormCut cut = CutLongForm(ours);
    ASSERT_TRUE(cut.ok);
    EXPECT_EQ(cut.buildText, r == 15 ? "V5R25SP0HF0 built on 01-14-2015.21.30"
                             : r == 16 ? "V5R26SP4HF0"
                             : r == 17 ? "V5R27SP0HF0"
                                       : "V5R28SP0HF0");
    const auto field = [&](std::size_t at) { return cut.fields[FieldIndex(at)]; };
    EXPECT_EQ(field(476), ToBytes("F67274EC3A000005044A4072AE00000348"));
    for (std::size_t at : {494, 499, 568, 573, 980, 1059, 1122, 1244, 1307, 1374, 1484, 1539, 1606, 1669, 1732, 1795,
                           1862}) {
      EXPECT_EQ(IntValue(field(at)), 0x4A4072AE) << at;
    }
    const std::int64_t t0 = IntValue(field(524));
    EXPECT_EQ(IntValue(field(552)), t0 + 3);
    EXPECT_EQ(IntValue(field(941)), t0 + 2);
    const std::size_t tags[15] = {969, 1048, 1111, 1178, 1233, 1296, 1363, 1426, 1473, 1528, 1595, 1658, 1721, 1784, 1851};
    for (std::size_t k = 0; k < 15; ++k) EXPECT_EQ(IntValue(field(tags[k])), t0 + 4 + static_cast<int>(k)) << k;
    const Bytes matrix = field(595);
    ASSERT_EQ(matrix.size(), 108u);
    double m[12];
    for (std::size_t i = 0; i < 12; ++i) m[i] = RealValue(matrix, 9 * i);
    const double angle = RealValue(field(720)), focus = RealValue(field(737)), zoom = RealValue(field(754));
    const std::size_t target[3] = {999, 1078, 1145}, zenith[3] = {1263, 1330, 1393}, origin[3] = {1625, 1688, 1751};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(RealValue(field(origin[i])), m[9 + i]) << i;
      EXPECT_EQ(RealValue(field(zenith[i])), m[3 + i]) << i;
      EXPECT_DOUBLE_EQ(RealValue(field(target[i])), m[9 + i] - focus * m[6 + i]) << i;
    }
    EXPECT_EQ(RealValue(field(1562)), zoom);
    EXPECT_EQ(RealValue(field(1818)), angle);
    EXPECT_NEAR(RealValue(field(1885)), 12.0 / std::tan(angle * 3.14159265358979323846 / 180.0), 1e-9);
    EXPECT_EQ(IntValue(field(1503)), IntValue(field(711)));  // KweType repeats the camera's type
    EXPECT_EQ(IntValue(field(111)), 4);
    for (std::size_t at : {178, 245, 312, 379}) EXPECT_EQ(IntValue(field(at)), 5) << at;
    for (std::size_t at = 2036; at <= 3170; at += 81) EXPECT_EQ(IntValue(field(at)), 4) << at;
    // The string-table offset names the 7C02 section, which runs to the end.
    const std::uint32_t table = ReadLE32(field(100), 0);
    ASSERT_LT(table + 6u, ours.size());
    EXPECT_EQ(Slice(ours, table, 2), ToBytes("7C02"));
    EXPECT_EQ(table + ReadLE32(ours, table + 2), ours.size());
    // The object section (7C04) runs to the data section (7C08).
    const std::size_t objects = 447 + (r == 15 ? 26 : 0);
    EXPECT_EQ(Slice(ours, objects, 2), ToBytes("7C04"));
    const std::size_t data = objects + ReadLE32(ours, objects + 2);
    EXPECT_EQ(Slice(ours, data - 1, 3), ToBytes("DE7C08"));
  }
}

// A CATProduct with its annotation machinery written end to end: the
// annotation group of the table of contents (16 entries, the sizes of the
// streams written), the table and the fixed streams grown by the group, and
// the streams tiling the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "SessionSupport.h"
#include "TestSupport.h"
#include "core/containers/FixedContainers.h"
#include "core/session/SessionState.h"
#include "product/CatV5Product.h"
#include "product/ProductFileTocReader.h"

namespace {

using test::Bytes;

std::uint32_t BigEndian(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

class ProductAnnotationFileTest : public test::SessionTest, public ::testing::WithParamInterface<int> {
protected:
  // Writes an empty product, with the annotation machinery when asked; the
  // close's result, the group's counters copied out before the close.
  int Write(int release, bool annotations, const std::string& path) {
    if (module->InitializeCATProduct(static_cast<K7RV5Rx>(release)) != 0) return -101;
    std::string name = path;
    const int id = module->CreateV5File(name.data(), false);
    if (id <= 0) return id;
    auto* product = dynamic_cast<CCatV5Product*>(SessionState().m_documents[id]);
    if (product == nullptr) return -102;
    product->m_hasAnnotations = annotations ? 1 : 0;
    return module->CloseV5File(id);
  }

  static const test::TocEntryFields* Find(const test::TocFields& t, const std::string& name) {
    for (const auto& entry : t.entries) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }
};

TEST_P(ProductAnnotationFileTest, GroupInTheFile) {
  const int release = GetParam();
  ASSERT_EQ(Write(release, false, out.File("e.CATProduct")), 1);
  ASSERT_EQ(Write(release, true, out.File("a.CATProduct")), 1);
  const Bytes empty = test::ReadBytes(out.File("e.CATProduct"));
  const Bytes file = test::ReadBytes(out.File("a.CATProduct"));
  const test::TocFields e = test::ReadToc(empty, BigEndian(empty, 8));
  const test::TocFields t = test::ReadToc(file, BigEndian(file, 8));
  ASSERT_TRUE(e.ok);
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.size, e.size + 3818);
  EXPECT_EQ(t.entries.size(), e.entries.size() + 16);
  // No text property records and no texts: Indexe + 424 and 8 for each of the
  // storage pairs (H) the group's three storages add, two, or one after the
  // camera start-up group's storage; Data + 60352.
  const std::uint32_t pairs = ProductHoldsCameraStartup(release) ? 1 : 2;
  EXPECT_EQ(Find(t, "Indexe")->size, Find(e, "Indexe")->size + 8 * pairs + 424);
  EXPECT_EQ(Find(t, "Data")->size, Find(e, "Data")->size + 60352);

  // The streams tile the file up to the table.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
  for (const auto& entry : t.entries) {
    if (entry.size > 0) spans.emplace_back(entry.blockWords[1], entry.size);
  }
  std::sort(spans.begin(), spans.end());
  std::uint32_t at = 64;
  for (const auto& [offset, size] : spans) {
    EXPECT_EQ(offset, at);
    at = offset + size;
  }
  EXPECT_EQ(at, BigEndian(file, 8));

  // The group's fixed sizes and its streams at their places.
  const struct {
    const char* name;
    std::uint32_t size;  // 0: the stream's own
  } fixed[] = {{"6a678a5b_1e8c_5a1000fa_c51", 192}, {"6a678a5b_1e8c_5a1000fa_c5a", 582},
               {"6a678a5b_1e8c_5a1000fa_c6a", 144}};
  for (const auto& f : fixed) {
    const test::TocEntryFields* entry = Find(t, f.name);
    ASSERT_NE(entry, nullptr) << f.name;
    EXPECT_EQ(entry->size, f.size) << f.name;
  }
  EXPECT_EQ(Find(t, "Cont_6a678a5b_1e8c_5a1000fa_c60")->size, 0u);
  for (const char* name : {"Cont_6a678a5b_1e8c_5a1000fa_c51", "Cont_6a678a5b_1e8c_5a1000fa_c5a",
                           "Cont_6a678a5b_1e8c_5a1000fa_c5d", "Cont_6a678a5b_1e8c_5a1000fa_c63"}) {
    const test::TocEntryFields* entry = Find(t, name);
    ASSERT_NE(entry, nullptr) << name;
    const std::uint32_t offset = entry->blockWords[1];
    ASSERT_LT(offset + 4, file.size());
    EXPECT_EQ(Bytes(file.begin() + offset, file.begin() + offset + 4), Bytes({'O', 'S', 'M', 'X'})) << name;
  }
  const test::TocEntryFields* tag = Find(t, "Cont_6a678a5b_1e8c_5a1000fa_c61");
  const test::TocEntryFields* stamp = Find(t, "Cont_6a678a5b_1e8c_5a1000fa_c62");
  const test::TocEntryFields* standard = Find(t, "Cont_6a678a5b_1e8c_5a1000fa_c6a");
  ASSERT_NE(tag, nullptr);
  ASSERT_NE(stamp, nullptr);
  ASSERT_NE(standard, nullptr);
  // The group's geometry and B-rep stream lengths by release index (884 and 309
  // bytes at 11, 492 and 405 at 16, as in CATIA-saved parts).
  const struct {
    int release;
    std::uint32_t tag, stamp;
  } lengths[] = {{9, 1322, 297}, {10, 1095, 301}, {11, 884, 309}, {13, 458, 313},
                 {15, 480, 347}, {16, 492, 405},  {18, 500, 405}};
  for (const auto& row : lengths) {
    if (row.release != release) continue;
    EXPECT_EQ(tag->size, row.tag);
    EXPECT_EQ(stamp->size, row.stamp);
  }
  EXPECT_EQ(file[tag->blockWords[1]], 0x01);
  // 485 + 52 + 192 + 66 + 299 bytes of layers and filters, and 59 of the block.
  EXPECT_EQ(standard->size, 485u + 52 + 192 + 66 + 299 + 59);
  EXPECT_EQ(Bytes(file.begin() + standard->blockWords[1], file.begin() + standard->blockWords[1] + 4),
            Bytes({'_', 'S', 'T', 'D'}));
}

INSTANTIATE_TEST_SUITE_P(Releases, ProductAnnotationFileTest, ::testing::Values(9, 10, 11, 13, 15, 16, 18));

}  // namespace

namespace {

// A product below index 9 that holds the annotation flag cannot write the
// group: the close ends with -5604 and leaves no file.
TEST_F(ProductAnnotationFileTest, GroupBelowIndex9EndsTheClose) {
  const std::string path = out.File("r8.CATProduct");
  EXPECT_EQ(Write(8, true, path), -5604);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace

namespace {

Bytes HexBytes(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// At V5R21 the product's default container stream (the group's last stream)
// takes the 327-byte form of the saved annotated V5R21 parts, as a part's does:
// every byte but the catalog manager's identifier, its two time words (the
// identifier's time), its three links of its own and its 32-bit tag is the one
// the three saved contents hold. Other releases keep the stream built from the
// manager object.
TEST_F(ProductAnnotationFileTest, DefaultStreamAtV5R21IsTheSavedForm) {
  for (int release : {10, 11, 16}) {
    SCOPED_TRACE(release);
    const std::string path = out.File("d" + std::to_string(release) + ".CATProduct");
    ASSERT_EQ(Write(release, true, path), 1);
    const Bytes file = test::ReadBytes(path);
    const test::TocFields t = test::ReadToc(file, BigEndian(file, 8));
    ASSERT_TRUE(t.ok);
    const test::TocEntryFields* entry = Find(t, "Cont_6a678a5b_1e8c_5a1000fa_c63");
    ASSERT_NE(entry, nullptr);
    const Bytes s(file.begin() + entry->blockWords[1], file.begin() + entry->blockWords[1] + entry->size);
    if (release != 11) {
      EXPECT_NE(s.size(), 327u);
      continue;
    }
    ASSERT_EQ(s.size(), 327u);
    const struct {
      std::size_t at;
      const char* hex;
    } fixed[] = {
        {0, "4F534D58A48200470000004E4F5448494E472D434E455854494E464F532D55706461746556657273696F6E2D53747265"
            "616D426C6F636B2D536166654561726C79426C6F636B2D5374726F6E674561726C792656355232315350304846302062"
            "75696C74206F6E2030342D31342D323031312E32302E3030E704110100007C0C0700000081837C046E0000007C056700"
            "0000007C063200000001043435EA02000000FE"},
        {180, "81"},
        {191, "0380FFFFFFFF7C07280000003681E8E018378681"},
        {212, "E8016F8182E8016F8184E8016F81"},
        {227, "E8016F81"},
        {232, "E8016F81FE"},
        {242, "00DE7C08150000007C090F00000001347C0A07000000FE7C0B0700000081FE7C02360000008512434154436174616C6F"
              "674D616E616765720F636174616C6F674D616E616765720D636174616C6F674C696E6B7301"}};
    for (const auto& f : fixed) {
      const Bytes expected = HexBytes(f.hex);
      ASSERT_LE(f.at + expected.size(), s.size());
      EXPECT_EQ(Bytes(s.begin() + static_cast<std::ptrdiff_t>(f.at),
                      s.begin() + static_cast<std::ptrdiff_t>(f.at + expected.size())),
                expected)
          << "at " << f.at;
    }
    // The identifier (F6 and 16 bytes), both time words its third word (80 and
    // the little-endian 32 bits), the tag 80 and 32 bits.
    EXPECT_EQ(s[163], 0xF6);
    for (std::size_t at : {181u, 186u}) {
      EXPECT_EQ(s[at], 0x80);
      for (std::size_t b = 0; b < 4; ++b) EXPECT_EQ(s[at + 1 + b], s[164 + 8 + 3 - b]) << at;
    }
    EXPECT_EQ(s[237], 0x80);
    // The links x, y and x + 1 of the manager's own.
    EXPECT_EQ(s[211], s[231] - 1);
  }
}

}  // namespace

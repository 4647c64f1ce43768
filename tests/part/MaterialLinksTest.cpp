#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "core/containers/ConstantBlocks.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"

namespace {

using Id = ConstantBlockId;

constexpr Id kRecords[8] = {Id::MaterialLinkMaterialCatalog,      Id::MaterialLinkSpecsModelerCatalog,
                            Id::MaterialLinkSpecsModelerDocument, Id::MaterialLinkMaterialDocument,
                            Id::MaterialLinkMaterialExtDocument,  Id::MaterialLinkAnalysisDocument,
                            Id::MaterialLinkDraftDocument,        Id::MaterialLinkUnloadable};
constexpr int kLengths[8] = {241, 249, 273, 243, 252, 267, 255, 179};

test::Bytes Bytes(const std::string& hex) {
  test::Bytes out(hex.size() / 2);
  HexToBytes(hex, out.data(), out.size());
  return out;
}

test::Bytes Ascii(const std::string& text) { return test::Bytes(text.begin(), text.end()); }

void Append(test::Bytes& out, const test::Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

class MaterialLinksTest : public ::testing::Test {
protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  std::unique_ptr<CCatV5Part> NewPart(int release) {
    auto part = std::make_unique<CCatV5Part>(out.File("m" + std::to_string(release) + ".CATPart").c_str(), false,
                                             nullptr);
    EXPECT_EQ(part->m_errorState, 0);
    part->m_releaseIndex = release;
    part->m_linkIndexByKind.fill(-1);
    return part;
  }
  test::TempDir temp;
  test::TempDir out;
};

}  // namespace

// The records' byte counts hold for every release index: the 273 bytes of the
// third one are what the V5R20 samples hold. The third to seventh records are
// whole from release index 9 (format-facts/constant-blocks-real-files.md,
// "Material link records"); the two catalog links and the unloadable link occur
// in no saved file and stay placeholders, as do the releases before V5R19.
TEST(MaterialLinksTable, EightRecordsOfTheirLengthsForEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(ConstantBlockLength(kRecords[i], r), kLengths[i]) << i << " at " << r;
      const ConstantBlockRow* row = FindConstantBlock(kRecords[i], r);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->placeholder, i < 2 || i == 7 || r < 9) << i << " at " << r;
    }
  }
}

// The five records as the V5R19 file of the fact sheet holds them
// (format-facts/constant-blocks-real-files.md, "MaterialLink...Document, release
// index 9"): the same bytes at every later release but the tag before the use
// count and the count, which vary from file to file (23 and 3, 8, 2, 6, 4 there).
TEST(MaterialLinksTable, TheFiveDocumentLinksOfTheSavedParts) {
  struct Case {
    Id id;
    const char* hex;
    std::size_t tagAt;
  };
  const Case cases[] = {
      {Id::MaterialLinkSpecsModelerDocument,
       "9FE002000000002202000000E00300000000224C0000003B01113B01033B01AC3B01963B01063B01A23B01003B01003B"
       "01013B01F53B01373B01693B01F53B01C93B01003B01003B01003B01013B01003B01003B01003B01003B01053B01433B"
       "01413B01543B01493B01413B012C3B01003B01003B01003B01053B01443B016F3B01633B01493B01643B01243B01003B"
       "01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B01173B01003B014F3B01623B016A3B"
       "01653B01633B01743B01533B01703B01653B01633B01733B014D3B016F3B01643B01653B016C3B01653B01723B012E3B"
       "01663B01653B01613B01749F220000000022000000002303000000210000210000",
       262},
      {Id::MaterialLinkMaterialDocument,
       "9FE002000000002202000000E0030000000022420000003B01113B01033B01693B010B3B019E3B01163B01003B01003B"
       "011C3B01233B01353B01DD3B01393B01053B01003B01043B01C63B01F93B01003B01003B01003B01003B01053B01433B"
       "01413B01543B01493B01413B01223B01003B01003B01003B01053B01443B016F3B01633B01493B01643B011A3B01003B"
       "01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B010D3B01003B014D3B01613B01743B"
       "01653B01723B01693B01613B016C3B012E3B01663B01653B01613B01749F220000000022000000002308000000210000"
       "210000",
       232},
      {Id::MaterialLinkMaterialExtDocument,
       "9FE002000000002202000000E0030000000022450000003B01113B01033B01803B01A93B01233B01553B01003B01003B"
       "01133B01883B01383B018C3B01533B01D83B01003B01073B012D3B01453B01003B01003B01003B01003B01053B01433B"
       "01413B01543B01493B01413B01253B01003B01003B01003B01053B01443B016F3B01633B01493B01643B011D3B01003B"
       "01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B01103B01003B014D3B01613B01743B"
       "01653B01723B01693B01613B016C3B01453B01783B01743B012E3B01663B01653B01613B01749F220000000022000000"
       "002302000000210000210000",
       241},
      {Id::MaterialLinkAnalysisDocument,
       "9FE002000000002202000000E00300000000224A0000003B01113B01033B01803B01923B016F3B01313B01003B01003B"
       "01263B013D3B01383B01A33B01DB3B01443B01003B010A3B01083B01133B01003B01003B01003B01003B01053B01433B"
       "01413B01543B01493B01413B012A3B01003B01003B01003B01053B01443B016F3B01633B01493B01643B01223B01003B"
       "01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B01153B01003B01413B016E3B01613B"
       "016C3B01793B01733B01693B01733B014D3B01613B01743B01653B01723B01693B01613B016C3B012E3B01663B01653B"
       "01613B01749F220000000022000000002306000000210000210000",
       256},
      {Id::MaterialLinkDraftDocument,
       "9FE002000000002202000000E0030000000022460000003B01113B01033B015F3B019B3B01543B01763B01003B01003B"
       "01003B01DE3B01353B01EF3B01A73B01BF3B01003B01003B01003B01013B01003B01003B01003B01003B01053B01433B"
       "01413B01543B01493B01413B01263B01003B01003B01003B01053B01443B016F3B01633B01493B01643B011E3B01003B"
       "01013B01043B01463B01693B016C3B01653B01043B01663B01653B01613B01743B01113B01003B01443B01723B01613B"
       "01663B01743B01433B01613B01743B01613B016C3B016F3B01673B012E3B01663B01653B01613B01749F220000000022"
       "000000002304000000210000210000",
       244},
  };
  for (const Case& c : cases) {
    const test::Bytes sheet = Bytes(c.hex);
    ASSERT_EQ(sheet[c.tagAt], 0x23);
    for (int r = 9; r <= 18; ++r) {
      const test::Bytes row = Bytes(ConstantBlockHex(c.id, r));
      ASSERT_EQ(row.size(), sheet.size()) << r;
      // The V5R20 sample's own record (tag 23, count 1) stands at 10 for the first.
      if (c.id == Id::MaterialLinkSpecsModelerDocument && r == 10) {
        EXPECT_EQ(test::Bytes(row.begin(), row.begin() + 263), test::Bytes(sheet.begin(), sheet.begin() + 263));
        EXPECT_EQ(test::Bytes(row.begin() + 263, row.begin() + 267), test::B({1, 0, 0, 0}));
        EXPECT_EQ(test::Bytes(row.begin() + 267, row.end()), test::Bytes(sheet.begin() + 267, sheet.end()));
        continue;
      }
      EXPECT_EQ(row, sheet) << static_cast<int>(c.id) << " at " << r;
    }
  }
}

// The record read from the samples: the trailer's last byte, the separator, the
// catalog entry of ObjectSpecsModeler.feat in the CATIA document space with every
// byte preceded by 3B 01, and its trailer without the last byte (use count 1).
TEST(MaterialLinksTable, TheSampleRecordIsTheObjectSpecsModelerEntry) {
  const test::Bytes record = Bytes(ConstantBlockHex(Id::MaterialLinkSpecsModelerDocument, 10));
  ASSERT_EQ(record.size(), 273u);
  test::Bytes body = test::B({0x11, 0x03});
  Append(body, Bytes("AC9606A2000001F53769F5C900000001"));
  Append(body, test::B({0, 0, 0, 0, 5}));
  Append(body, Ascii("CATIA"));
  Append(body, test::B({44, 0, 0, 0, 5}));  // 15 + "feat" + 2 + the name
  Append(body, Ascii("DocId"));
  Append(body, test::B({36, 0, 1, 4}));  // 7 + "feat" + 2 + the name
  Append(body, Ascii("File"));
  Append(body, test::B({4}));
  Append(body, Ascii("feat"));
  Append(body, test::B({23, 0}));
  Append(body, Ascii("ObjectSpecsModeler.feat"));
  ASSERT_EQ(body.size(), 76u);
  test::Bytes expected = test::B({0x9F, 0xE0, 0x02, 0, 0, 0, 0, 0x22, 0x02, 0, 0, 0});
  Append(expected, test::B({0xE0, 0x03, 0, 0, 0, 0, 0x22, 76, 0, 0, 0}));
  for (std::uint8_t byte : body) Append(expected, test::B({0x3B, 0x01, byte}));
  Append(expected, test::B({0x9F, 0x22, 0, 0, 0, 0, 0x22, 0, 0, 0, 0, 0x23, 1, 0, 0, 0, 0x21, 0, 0, 0x21, 0, 0}));
  EXPECT_EQ(record, expected);
}

// Each V5R20 sample holds the record byte for byte in its document property stream.
TEST(MaterialLinksTable, EverySampleAtReleaseTenHoldsTheRecord) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const test::Bytes record = Bytes(ConstantBlockHex(Id::MaterialLinkSpecsModelerDocument, 10));
  for (const char* name : {"Roger_Armbaserotationcollar.CATPart", "Roger_breadboardplacementplate.CATPart",
                           "Roger_frontwheelshaftcoupling.CATPart", "Roger_rearwheelshaftcoupling.CATPart"}) {
    const test::Bytes file = test::ReadBytes(root + "/" + name);
    ASSERT_FALSE(file.empty()) << name;
    EXPECT_NE(std::search(file.begin(), file.end(), record.begin(), record.end()), file.end()) << name;
  }
}

TEST_F(MaterialLinksTest, AddedOnceFromTheTableForThePartsRelease) {
  for (int r : {0, 6, 9, 10, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = NewPart(r);
    part->m_linkEntries = {"AA"};  // a link record of another group before them
    part->m_linkKinds = {3};
    EXPECT_EQ(part->AddMaterialDocumentLinks(), 0);
    ASSERT_EQ(part->m_linkEntries.size(), 9u);
    for (int i = 0; i < 8; ++i) {
      std::string expected = ConstantBlockHex(kRecords[i], r);
      // The five records of the saved files (from index 9) start with no use and
      // the release's tag: 23 as in the V5R19 file, 22 as in every V5R20,
      // V5-6R2015 and V5-6R2016 file; placeholders stay zero.
      if (i >= 2 && i <= 6 && r >= 9) expected.replace(expected.size() - 22, 10, r >= 10 ? "2200000000" : "2300000000");
      EXPECT_EQ(part->m_linkEntries[i + 1], expected) << i;
    }
    EXPECT_EQ(part->m_linkKinds, (std::vector<int>{3, 4}));
    EXPECT_EQ(part->m_linkIndexByKind[4], 19);
    EXPECT_EQ(part->AddMaterialDocumentLinks(), 0);
    EXPECT_EQ(part->m_linkEntries.size(), 9u);
  }
}

// A use of a document-space link (numbers 14 to 18 when the links end at 19)
// counts in its record's u32 before "21 0000 21 0000"; the catalog and
// unloadable links (12, 13, 19) and numbers of other groups count nowhere.
TEST_F(MaterialLinksTest, UsesCountInTheDocumentSpaceRecords) {
  auto part = NewPart(11);
  part->m_linkEntries = {"AA"};
  part->m_linkKinds = {3};
  ASSERT_EQ(part->AddMaterialDocumentLinks(), 0);
  const std::vector<std::string> before = part->m_linkEntries;
  for (int n : {11, 12, 13, 19, 20, 16, 16, 16, 14, 18, 18}) part->CountMaterialLinkUse(n);
  const char* const counts[9] = {nullptr, nullptr, nullptr, "01", "00", "03", "00", "02", nullptr};
  for (int i = 0; i < 9; ++i) {
    std::string expected = before[static_cast<std::size_t>(i)];
    if (counts[i] != nullptr) expected.replace(expected.size() - 20, 2, counts[i]);
    EXPECT_EQ(part->m_linkEntries[static_cast<std::size_t>(i)], expected) << i;
  }
  // 256 uses carry into the count's second byte.
  for (int k = 0; k < 256; ++k) part->CountMaterialLinkUse(15);
  EXPECT_EQ(part->m_linkEntries[4].substr(part->m_linkEntries[4].size() - 22, 10), "2200010000");
}

TEST_F(MaterialLinksTest, AReleaseWithoutRowsAddsNothing) {
  auto part = NewPart(19);
  EXPECT_EQ(part->AddMaterialDocumentLinks(), -1);
  EXPECT_TRUE(part->m_linkEntries.empty());
  EXPECT_TRUE(part->m_linkKinds.empty());
  EXPECT_EQ(part->m_linkIndexByKind[4], -1);
  part->m_releaseIndex = 10;
}

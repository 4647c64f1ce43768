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
// third one are what the V5R20 samples hold.
TEST(MaterialLinksTable, EightRecordsOfTheirLengthsForEveryRelease) {
  for (int r = 0; r <= 18; ++r) {
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(ConstantBlockLength(kRecords[i], r), kLengths[i]) << i << " at " << r;
      const ConstantBlockRow* row = FindConstantBlock(kRecords[i], r);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->placeholder, !(i == 2 && r == 10)) << i << " at " << r;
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
  for (int r : {0, 6, 10, 18}) {
    SCOPED_TRACE("release " + std::to_string(r));
    auto part = NewPart(r);
    part->m_linkEntries = {"AA"};  // a link record of another group before them
    part->m_linkKinds = {3};
    EXPECT_EQ(part->AddMaterialDocumentLinks(), 0);
    ASSERT_EQ(part->m_linkEntries.size(), 9u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(part->m_linkEntries[i + 1], ConstantBlockHex(kRecords[i], r)) << i;
    EXPECT_EQ(part->m_linkKinds, (std::vector<int>{3, 4}));
    EXPECT_EQ(part->m_linkIndexByKind[4], 19);
    EXPECT_EQ(part->AddMaterialDocumentLinks(), 0);
    EXPECT_EQ(part->m_linkEntries.size(), 9u);
  }
}

TEST_F(MaterialLinksTest, AReleaseWithoutRowsAddsNothing) {
  auto part = NewPart(19);
  EXPECT_EQ(part->AddMaterialDocumentLinks(), -1);
  EXPECT_TRUE(part->m_linkEntries.empty());
  EXPECT_TRUE(part->m_linkKinds.empty());
  EXPECT_EQ(part->m_linkIndexByKind[4], -1);
  part->m_releaseIndex = 10;
}

// The face-colour scan over a part's raw CGR data below release 14: the
// marker patterns of both byte orders, solid and surface records, the "P"/"Q"
// byte before a tag, the V5-file range, the queries by kind and the id
// searches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CgrFixture.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/documents/C5PartInside.h"
#include "tests/SamplesDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A part whose CGR document holds the bytes, attached to its scan stream.
struct ScanDoc {
  CC5PartInside part;
  CC5Cgr* cgr = nullptr;
  ScanDoc(const Bytes& data, int order, int release = 10) {
    part.SetCgrDocument(new CC5Cgr(data.data(), static_cast<std::uint32_t>(data.size()), release, order, &part));
    cgr = part.GetCgrDocument();
    Scan()->SetByteOrder(order);
    Scan()->SetRelease(release);
    Scan()->AttachPartData(data.data(), static_cast<std::uint32_t>(data.size()));
  }
  CC5CgrStream* Scan() { return cgr->GetScanStream(); }
};

// "P", the big-endian tag 7, and the colour record FF 04 04 K 0A 14 1E 00.
Bytes Example(std::uint8_t lead, std::uint8_t kind) { return {lead, 0, 0, 0, 7, 0xFF, 4, 4, kind, 10, 20, 30, 0}; }

}  // namespace

TEST(CgrFaceScan, ExampleRecordBigEndian) {
  ScanDoc d(Example('P', 0x01), 0);
  EXPECT_EQ(d.Scan()->GetScanStart(), 0);
  EXPECT_EQ(d.Scan()->GetScanEnd(), 9);
  EXPECT_EQ(d.Scan()->GetFirstMarker(), 5);
  EXPECT_EQ(d.Scan()->GetLastMarker(), 5);
  d.Scan()->AddSolidFaceId(7);
  d.Scan()->ScanFaceColors();
  int rgb[3] = {0, 0, 0};
  ASSERT_TRUE(d.Scan()->GetFaceColor(7, rgb, 0, 0));
  EXPECT_EQ(rgb[0], 10);
  EXPECT_EQ(rgb[1], 20);
  EXPECT_EQ(rgb[2], 30);
  int value = -1;
  ASSERT_TRUE(d.Scan()->GetFaceTransparency(7, &value, 0, 0));
  EXPECT_EQ(value, 255);
  EXPECT_FALSE(d.Scan()->GetFaceColor(7, rgb, 1, 0));
  EXPECT_FALSE(d.Scan()->GetFaceColor(8, rgb, 0, 0));
  // The document's query: the solid colour first.
  int doc[3] = {0, 0, 0};
  ASSERT_TRUE(d.cgr->GetFaceColor(7, doc, 0, 0));
  EXPECT_EQ(doc[2], 30);
  ASSERT_TRUE(d.cgr->GetFaceTransparency(7, &value, 0, 0));
  EXPECT_EQ(value, 255);
}

// Kind byte 20 (the example's kind byte is 01; 20 marks a surface record).
TEST(CgrFaceScan, SurfaceRecordsAndLeadByte) {
  struct Row {
    std::uint8_t lead;
    std::uint8_t kind;
    bool solid;
    bool surface;
    bool solidColour;
    bool surfaceColour;
  };
  for (const Row& row : {Row{'P', 0x20, false, true, false, true}, Row{'Q', 0x20, true, false, false, false},
                         Row{'P', 0xA0, false, true, false, true}, Row{'Q', 0x05, true, false, false, false},
                         Row{'Q', 0x14, true, true, false, false}, Row{'X', 0x01, true, false, false, false},
                         Row{'Q', 0x30, true, true, true, false}}) {
    SCOPED_TRACE(static_cast<int>(row.kind));
    ScanDoc d(Example(row.lead, row.kind), 0);
    if (row.solid) d.Scan()->AddSolidFaceId(7);
    if (row.surface) d.Scan()->AddSurfaceFaceId(7);
    d.Scan()->ScanFaceColors();
    int rgb[3] = {-1, -1, -1};
    EXPECT_EQ(d.Scan()->GetFaceColor(7, rgb, 0, 0), row.solidColour);
    EXPECT_EQ(d.Scan()->GetFaceColor(7, rgb, 1, 0), row.surfaceColour);
    if (row.surfaceColour) {
      EXPECT_EQ(rgb[0], 10);
      int value = 0;
      EXPECT_TRUE(d.Scan()->GetFaceTransparency(7, &value, 1, 0));
      EXPECT_EQ(value, 255);
    }
  }
}

// Byte order 1: the tag little-endian, the marker 04 04 FF after its kind
// byte, then alpha, blue, green, red.
TEST(CgrFaceScan, LittleEndianRecord) {
  const Bytes data = {'P', 7, 0, 0, 0, 0x30, 4, 4, 0xFF, 0x40, 30, 20, 10, 0, 0};
  ScanDoc d(data, 1);
  d.Scan()->AddSolidFaceId(7);
  d.Scan()->ScanFaceColors();
  int rgb[3] = {0, 0, 0};
  ASSERT_TRUE(d.Scan()->GetFaceColor(7, rgb, 0, 0));
  EXPECT_EQ(rgb[0], 10);
  EXPECT_EQ(rgb[2], 30);
  int value = 0;
  EXPECT_TRUE(d.Scan()->GetFaceTransparency(7, &value, 0, 0));
  EXPECT_EQ(value, 255 - 0x40);
}

TEST(CgrFaceScan, V5FileRangeAndLaterReleases) {
  Bytes data = {'V', '5', 0, 0, 0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF};
  data.resize(100, 0);
  ScanDoc d(data, 0);
  EXPECT_TRUE(d.Scan()->IsV5FileMode());
  EXPECT_EQ(d.Scan()->GetScanStart(), 64);
  EXPECT_EQ(d.Scan()->GetScanEnd(), 96);
  ScanDoc one(data, 1);
  EXPECT_EQ(one.Scan()->GetScanStart(), 73);
  ScanDoc later(Example('P', 0x01), 0, 14);
  later.Scan()->AddSolidFaceId(7);
  later.Scan()->ScanFaceColors();
  int rgb[3] = {0, 0, 0};
  EXPECT_FALSE(later.Scan()->GetFaceColor(7, rgb, 0, 0));
  EXPECT_FALSE(later.cgr->GetFaceColor(7, rgb, 0, 0));
  EXPECT_EQ(rgb[0], 243);
}

// The id searches: candidates after the first marker win over those before
// it when the tag stands before the marker; the second-kind marker after a
// candidate gives the colour.
TEST(CgrFaceScan, IdRecordSearches) {
  // 9 at 0 (before every marker); a candidate 9 FF FF 02 at 20 and at 40,
  // each followed by a second-kind marker FF FF 04 with kind byte 05.
  Bytes data(64, 0x11);
  auto put = [&](std::size_t at, std::initializer_list<int> bytes) {
    for (int b : bytes) data[at++] = static_cast<std::uint8_t>(b);
  };
  put(0, {0, 0, 0, 9});
  put(10, {0xFF, 0xFF, 0x04, 0x05, 1, 2});
  put(20, {0, 0, 0, 9, 0xFF, 0xFF, 0x02, 0xFF, 0xFF, 0x04, 0x05, 0x21, 0x22});
  put(40, {0, 0, 0, 9, 0xFF, 0xFF, 0x02, 0xFF, 0xFF, 0x04, 0x05, 0x31, 0x32});
  ScanDoc d(data, 0);
  EXPECT_EQ(d.Scan()->GetFirstMarker(), 10);
  std::int32_t at = -1;
  ASSERT_TRUE(d.Scan()->FindIdRecord(9, &at));
  EXPECT_EQ(at, 20);
  int rgb[3] = {0, 0, 0};
  ASSERT_TRUE(d.Scan()->ReadColorAt(at, rgb));
  EXPECT_EQ(rgb[0], 0x05);
  EXPECT_EQ(rgb[1], 0x21);
  EXPECT_EQ(rgb[2], 0x22);
  ASSERT_TRUE(d.cgr->GetFaceColor(9, rgb, 2, 0));
  EXPECT_FALSE(d.Scan()->FindIdRecord(10, &at));
  EXPECT_EQ(at, -1);
  // Without the occurrence before the first marker: the last candidate.
  put(0, {0, 0, 0, 8});
  ScanDoc last(data, 0);
  ASSERT_TRUE(last.Scan()->FindIdRecord(9, &at));
  EXPECT_EQ(at, 40);
  // The tagged search: "R" before the tag, a second-kind marker of kind 14.
  Bytes tagged(40, 0x11);
  tagged[4] = 'R';
  tagged[5] = 0, tagged[6] = 0, tagged[7] = 0, tagged[8] = 12;
  tagged[12] = 0xFF, tagged[13] = 0xFF, tagged[14] = 0x04, tagged[15] = 0x14, tagged[16] = 7, tagged[17] = 8;
  ScanDoc t(tagged, 0);
  ASSERT_TRUE(t.Scan()->FindTaggedIdRecord(12, &at));
  EXPECT_EQ(at, 5);
  ASSERT_TRUE(t.cgr->GetFaceColor(12, rgb, 1, 0));
  EXPECT_EQ(rgb[1], 7);
}

// Cut and damaged inputs: every length of the example and of a bigger mixed
// buffer attaches, scans and answers without reading outside the bytes.
TEST(CgrFaceScan, CutInputs) {
  Bytes data;
  for (int k = 0; k < 8; ++k) {
    const Bytes e = Example(k % 2 == 0 ? 'P' : 'Q', k % 3 == 0 ? 0x20 : 0x01);
    data.insert(data.end(), e.begin(), e.end());
  }
  for (std::size_t n = 0; n <= data.size(); ++n) {
    for (int order : {0, 1}) {
      const Bytes cut(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
      ScanDoc d(cut, order);
      d.Scan()->AddSolidFaceId(7);
      d.Scan()->AddSurfaceFaceId(0x07000000u);
      d.Scan()->ScanFaceColors();
      int rgb[3];
      std::int32_t at = 0;
      for (int kind = 0; kind < 3; ++kind) d.cgr->GetFaceColor(7, rgb, kind, 0);
      d.Scan()->FindIdRecord(7, &at);
      d.Scan()->FindTaggedIdRecord(7, &at);
    }
  }
}

// The CATIA-saved parts: the V5R20 parts' CGR data is of release 19 like the
// R28 parts' (not below 14), so their face colours come from the parsed
// "SurfacicReps" and the scan collects no face tag and no colour.
TEST(CgrFaceScan, SavedPartsAreNotScanned) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  CC5ReadOptions o;
  o.ReadGeometry = 1;
  o.ReadSpecifications = 1;
  o.ReadGraphicProperties = 1;
  for (const char* name : test::kSavedParts) {
    SCOPED_TRACE(name);
    int type = -3;
    CC5PartInside part((root + "/" + name).c_str(), nullptr, &type, &o, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    CC5Cgr* cgr = part.GetCgrDocument();
    ASSERT_NE(cgr, nullptr);
    const CC5CgrStream* scan = cgr->GetScanStream();
    EXPECT_EQ(scan->GetRelease(), 19);
    EXPECT_GT(part.GetGroupCount(), 0);
    EXPECT_TRUE(scan->GetSolidFaceIds().empty());
    EXPECT_TRUE(scan->GetSurfaceFaceIds().empty());
    EXPECT_TRUE(scan->GetSolidFaceColors().empty());
  }
}

// The cube with the demo's framed text, written at every release index and
// opened by the reader: the container directory record by record, the three
// annotation lists with their objects and the release stamp of their headers;
// at V5R21 and V5-6R2016 the annotation-standard and standard-settings records
// are those of the CATIA-saved annotated parts; the annotation group's geometry
// stream reads as its default plane's records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/containers/FixedContainers.h"
#include "catv5/K7RAnnotation.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/TestSupport.h"
#include "tests/annotations/AnnotatedPartReadBack.h"

namespace {

using annotated_part::HostText;

// The demo's text: two lines, framed, its leader at (50, 50).
int DemoText(CCatV5Module& module) {
  K7RDrwText text;
  text.lineCount = 2;
  text.lines = new K7RText[2];
  text.lines[0].text = HostText("Cube 100 x 100 x 100");
  text.lines[1].text = HostText("Annotated by v5demo");
  text.textProperties.frameType = 1;
  text.viewSet.leaderPosition[0] = 50.0;
  text.viewSet.leaderPosition[1] = 50.0;
  text.viewSet.annotationPosition[0] = 150.0;
  text.viewSet.annotationPosition[1] = 120.0;
  return module.SetAnnotation(&text);
}

std::uint32_t Le32(const test::Bytes& b, std::size_t at) {
  if (at + 4 > b.size()) return 0xFFFFFFFF;
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// FNV-1a over count bytes from at; 0 when the bytes run short.
std::uint64_t Fnv1a(const test::Bytes& b, std::size_t at, std::size_t count) {
  if (at + count > b.size()) return 0;
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (std::size_t i = at; i < at + count; ++i) h = (h ^ b[i]) * 0x100000001B3ull;
  return h;
}

// The two digits of the first "V5R" build text in the stream's head, or "" without one.
std::string BuildRelease(const test::Bytes& stream) {
  const std::string head(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(stream.size(), 256)));
  const std::size_t at = head.find("V5R");
  return at == std::string::npos || at + 5 > head.size() ? std::string() : head.substr(at + 3, 2);
}

// The version byte of the sectioned ("OSMX") header by release index, as the
// part spec stream of CATIA-saved files of 9, 10, 11, 15, 16 and 18 carries it.
constexpr std::uint8_t kVersionByte[19] = {0,    0,    0,    0,    0,    0,    0,    0x9D, 0x9F, 0xA0,
                                           0xA1, 0xA4, 0xA5, 0xA5, 0xA5, 0xA6, 0xA7, 0xA7, 0xA7};

// The container entries of the directory, in order.
const std::vector<std::string> kContainers = {
    "AppliCont/CATContainer",     "CATCompoundCont/CATContainer", "CATProdCont/CATFeatCont",
    "CATPrtCont/CATProdCont",     "CGMGeom/CATContainer",         "CATMFBRP/CATContainer",
    "CATSeeBodyCont/CATContainer", "CATBRepModeContainer/CATContainer", "CATStdCont/CATContainer",
    "CATCGRCont/CATContainer",    "CATDrwCont/CATFeatCont",       "V4AnndCont/CATFeatCont",
    "CATGEO3D/CATContainer",      "CGMGeom/CATContainer",         "CATMFBRP/CATContainer",
    "CATDrwDefaultCont/CATDrwCont"};

// Of the CATIA-saved annotated parts (constant-blocks-real-files.md, V5R21 and
// V5-6R2016, the same bytes): FNV-1a of the annotation-standard record without
// view records, from its size word 6371 to its end (50,964 bytes), and of the
// standard-settings record of the first variant, from its size word 1084 to its
// end (8,668 bytes).
constexpr std::uint64_t kStandardHash = 0x62B20FDFDC1B3453ull;
constexpr std::uint64_t kSettingsHash = 0x9E9AEACD07652484ull;

class AnnotatedPartEveryRelease : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

TEST_P(AnnotatedPartEveryRelease, OpensAndReadsBack) {
  const int r = GetParam();
  const std::string path = out.File("annotations" + std::to_string(r) + ".CATPart");
  ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, DemoText), 1);
  const annotated_part::ReadBack back = annotated_part::Read(path, r);
  EXPECT_TRUE(back.opened);

  // Every directory record reads: the entries, then the two records; the camera
  // start-up record follows the part's fixed entries where a part holds the group.
  std::vector<std::string> containers = kContainers;
  if (PartHoldsCameraStartup(r)) containers.insert(containers.begin() + 10, "CameraStartupContainer/CATFeatCont");
  ASSERT_EQ(back.directory.size(), containers.size() + 2);
  for (std::size_t k = 0; k < back.directory.size(); ++k) EXPECT_TRUE(back.directory[k].read) << k;
  EXPECT_EQ(annotated_part::Containers(back), containers);
  const annotated_part::DirectoryRecord& standard = back.directory[containers.size()];
  const annotated_part::DirectoryRecord& settings = back.directory.back();
  EXPECT_EQ(standard.items, 2);
  EXPECT_EQ(settings.items, 2);
  EXPECT_EQ(settings.position, standard.position + 6371);
  const test::Bytes& data = back.streams.at(annotated_part::kDirectoryStream);
  const std::size_t standardAt = static_cast<std::size_t>(standard.position - 1) * 8;
  const std::size_t settingsAt = static_cast<std::size_t>(settings.position - 1) * 8;
  EXPECT_EQ(Le32(data, standardAt + 4), 6371u);
  EXPECT_EQ(Le32(data, settingsAt + 4), 1084u);
  EXPECT_EQ(settingsAt + 1084 * 8, data.size());
  if (r == 11 || r == 16) {
    EXPECT_EQ(Fnv1a(data, standardAt + 4, 50964), kStandardHash);
    EXPECT_EQ(Fnv1a(data, settingsAt + 4, 8668), kSettingsHash);
  }

  // The lists: catalog manager, drafting standard, the text's view of seven
  // objects and the text's six; the drawing catalog manager and the font
  // mapping table; the catalog manager. Their counts stand after the compact
  // head (0 and 1), after it and FE (2 to 4), or after the type section (7 on);
  // the OSMB heads of 5 and 6 are only read for their presence.
  int objects[3] = {back.objects[0], back.objects[1], back.objects[2]};
  const char* lists[3] = {annotated_part::kFirstListStream, annotated_part::kSecondListStream,
                          annotated_part::kThirdListStream};
  for (int i = 0; i < 3; ++i) {
    const test::Bytes& stream = back.streams.at(lists[i]);
    EXPECT_GT(stream.size(), 8u) << lists[i];
    if (r >= 2 && r <= 4 && stream.size() > 7) objects[i] = annotated_part::CompactInt(stream, 7);
  }
  if (r <= 4 || r >= 7) {
    EXPECT_EQ(objects[0], 2 + 7 + 6);
    EXPECT_EQ(objects[1], 2);
    // One object; at V5R21 under the count 2 of the saved files' form.
    EXPECT_EQ(objects[2], r == 11 ? 2 : 1);
  }

  // Their headers name the document's release, as its part spec stream does.
  for (const char* name : {annotated_part::kFirstListStream, annotated_part::kSecondListStream,
                           annotated_part::kThirdListStream}) {
    SCOPED_TRACE(name);
    const test::Bytes& stream = back.streams.at(name);
    const std::string release = BuildRelease(stream);
    if (r >= 7) {
      ASSERT_GT(stream.size(), 5u);
      EXPECT_EQ(std::string(stream.begin(), stream.begin() + 4), "OSMX");
      EXPECT_EQ(stream[4], kVersionByte[r]);
      EXPECT_EQ(release, std::to_string(r + 10));
    } else if (!release.empty()) {
      EXPECT_EQ(release, std::to_string(r + 10));
    }
  }

  // The group's geometry stream (one default plane) parses into the plane's 33
  // records at the part's CGM level, linked.
  test::Bytes geometry = back.streams.at("Cont_ad82fa52_550_4435e9a9_951");
  ASSERT_FALSE(geometry.empty());
  V5FileContext c;
  V5FileInitContext(&c, 0);
  c.ReadGeometry = 1;
  EXPECT_EQ(V5FileParseCgmStream(geometry.data(), geometry.size(), &c), 0);
  EXPECT_EQ(c.CgmLevel, 12 + r);
  EXPECT_EQ(c.RecordCount, 33);
  EXPECT_EQ(c.Type500Count, 1);
  EXPECT_EQ(V5FileLinkCgmRecords(&c), 0);
  V5FileFreeCgmTable(&c);
  V5FileClose(&c);
}

INSTANTIATE_TEST_SUITE_P(Releases, AnnotatedPartEveryRelease, ::testing::Range(0, 19));

}  // namespace

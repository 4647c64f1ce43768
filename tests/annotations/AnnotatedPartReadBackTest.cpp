// The cube with text annotations, written at several release indexes and
// read back through the reader: the table of contents, the container
// directory record by record, the annotation lists' object counts, and the V4
// font descriptors that size the directory's annotation-standard record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "core/containers/FixedContainers.h"
#include "part/CatV5Part.h"
#include "tests/TestSupport.h"
#include "tests/annotations/AnnotatedPartReadBack.h"

namespace {

using annotated_part::HostText;

std::uint32_t Le32(const test::Bytes& b, std::size_t at) {
  if (at + 4 > b.size()) return 0xFFFFFFFF;
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::string HexOf(const test::Bytes& b, std::size_t at, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (std::size_t i = at; i < at + count && i < b.size(); ++i) {
    hex += kDigits[b[i] >> 4];
    hex += kDigits[b[i] & 0xF];
  }
  return hex;
}

std::string TextHex(const std::string& text) {
  test::Bytes bytes(text.begin(), text.end());
  return HexOf(bytes, 0, bytes.size());
}

void SetLines(K7RDrwText& text, std::initializer_list<const char*> lines) {
  text.lineCount = static_cast<int>(lines.size());
  text.lines = new K7RText[lines.size()];
  int i = 0;
  for (const char* line : lines) text.lines[i++].text = HostText(line);
}

void SetPoint(K7RLeader& leader, double x, double y) {
  leader.pointCount = 1;
  leader.firstCoordinates = static_cast<double*>(std::malloc(sizeof(double)));
  leader.secondCoordinates = static_cast<double*>(std::malloc(sizeof(double)));
  leader.firstCoordinates[0] = x;
  leader.secondCoordinates[0] = y;
}

// The demo's text: two lines, framed, its implicit leader at (50, 50).
int DemoText(CCatV5Module& module) {
  K7RDrwText text;
  SetLines(text, {"Cube 100 x 100 x 100", "Annotated by v5demo"});
  text.textProperties.frameType = 1;
  text.viewSet.leaderPosition[0] = 50.0;
  text.viewSet.leaderPosition[1] = 50.0;
  text.viewSet.annotationPosition[0] = 150.0;
  text.viewSet.annotationPosition[1] = 120.0;
  return module.SetAnnotation(&text);
}

// A text with two leaders, unframed.
int TextWithLeaders(CCatV5Module& module) {
  K7RDrwText text;
  SetLines(text, {"Two leaders"});
  text.viewSet.leaders.leaderCount = 2;
  text.viewSet.leaders.leaderArray = new K7RLeader[2];
  SetPoint(text.viewSet.leaders.leaderArray[0], 100.0, 0.0);
  SetPoint(text.viewSet.leaders.leaderArray[1], 0.0, 100.0);
  return module.SetAnnotation(&text);
}

// The container entries of the directory of a part with annotations and no
// optional containers, in order.
const std::vector<std::string> kAnnotatedPartContainers = {
    "AppliCont/CATContainer",     "CATCompoundCont/CATContainer", "CATProdCont/CATFeatCont",
    "CATPrtCont/CATProdCont",     "CGMGeom/CATContainer",         "CATMFBRP/CATContainer",
    "CATSeeBodyCont/CATContainer", "CATBRepModeContainer/CATContainer", "CATStdCont/CATContainer",
    "CATCGRCont/CATContainer",    "CATDrwCont/CATFeatCont",       "V4AnndCont/CATFeatCont",
    "CATGEO3D/CATContainer",      "CGMGeom/CATContainer",         "CATMFBRP/CATContainer",
    "CATDrwDefaultCont/CATDrwCont"};

// Bytes of the directory: 61088 with no optional entry and no 80-byte record.
constexpr std::size_t kDirectoryBytes = 61088;
// The camera start-up record (13 units of 8 bytes) follows the part's fixed
// entries at the releases where a part holds that group.
constexpr std::size_t kCameraStartupRecordBytes = 104;

std::vector<std::string> AnnotatedPartContainers(int release) {
  std::vector<std::string> names = kAnnotatedPartContainers;
  if (PartHoldsCameraStartup(release)) names.insert(names.begin() + 10, "CameraStartupContainer/CATFeatCont");
  return names;
}

std::size_t DirectoryBytes(int release) {
  return kDirectoryBytes + (PartHoldsCameraStartup(release) ? kCameraStartupRecordBytes : 0);
}
// Words of the annotation-standard record without 80-byte records.
constexpr std::uint32_t kStandardWords = 6371;

// Each file is written in a session of its own; the temporary files go to a folder of their own.
class AnnotatedPartReadBack : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

TEST_F(AnnotatedPartReadBack, CubeWithTextsReadsBack) {
  for (int r : {0, 10, 11, 18}) {
    SCOPED_TRACE(r);
    const std::string path = out.File("texts" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path,
                                                 [](CCatV5Module& module) {
                                                   const int demo = DemoText(module);
                                                   return demo != 0 ? demo : TextWithLeaders(module);
                                                 }),
              1);
    const annotated_part::ReadBack back = annotated_part::Read(path, r);

    // Table of contents: the annotation group's storage block, its streams and its empty CATGEO3D stream.
    EXPECT_EQ(back.tocSizes.at("ad82fa52_550_4435e9a9_949"), 570);
    for (const char* name : {annotated_part::kFirstListStream, annotated_part::kSecondListStream,
                             annotated_part::kThirdListStream, "Cont_ad82fa52_550_4435e9a9_951",
                             "Cont_ad82fa52_550_4435e9a9_953"}) {
      ASSERT_TRUE(back.tocSizes.count(name)) << name;
      EXPECT_GT(back.tocSizes.at(name), 0) << name;
    }
    EXPECT_EQ(back.tocSizes.at("Cont_ad82fa52_550_4435e9a9_94f"), 0);

    // The directory: its entries, then the annotation-standard and standard-settings records.
    const std::vector<std::string> containers = AnnotatedPartContainers(r);
    EXPECT_EQ(back.tocSizes.at(annotated_part::kDirectoryStream), static_cast<std::int64_t>(DirectoryBytes(r)));
    ASSERT_EQ(back.directory.size(), containers.size() + 2);
    EXPECT_EQ(annotated_part::Containers(back), containers);
    const annotated_part::DirectoryRecord& standard = back.directory[containers.size()];
    const annotated_part::DirectoryRecord& settings = back.directory.back();
    EXPECT_EQ(settings.position, standard.position + kStandardWords);
    // Every record but the standard-settings one reads; the full open succeeds
    // exactly when that one reads too.
    bool all = true;
    for (std::size_t k = 0; k < back.directory.size(); ++k) {
      all = all && back.directory[k].read;
      if (k + 1 < back.directory.size()) {
        EXPECT_TRUE(back.directory[k].read) << k;
      }
    }
    EXPECT_EQ(back.opened, all);

    // First list: the catalog manager and the drafting standard, two views of
    // seven objects, the demo text's six objects (body, activity, leader, its
    // position, annotation position, frame) and the other text's six (body,
    // activity, annotation position, first leader, its position, second leader).
    EXPECT_EQ(back.objects[0], 2 + 2 * 7 + 6 + 6);
    // Second list: the drawing catalog manager and the font mapping table.
    EXPECT_EQ(back.objects[1], 2);
    // Third list: the catalog manager.
    // One object; at V5R21 under the count 2 of the saved files' form.
    EXPECT_EQ(back.objects[2], r == 11 ? 2 : 1);
  }
}

// Fonts registered by the annotations become the directory's 80-byte records:
// n x 80 more bytes, sizes n x 10 + 6371 and n x 10 + 2455, count n + 48.
TEST_F(AnnotatedPartReadBack, FontDescriptorsSizeTheDirectory) {
  const std::string arial = TextHex("A9NDZQ3M") + "2020202020202020" + TextHex("A9NDZQ3M") +
                            "00000000000000009A9999999999C93F20202020202001010000000000000C400220202020202020"
                            "000000000000F03F0000000000000840";
  const std::string corsiva = TextHex("4ROS3HKF") + "2020202020202020" + TextHex("4ROS3HKF") +
                              "65732D3852C1D0BF9A9999999999C93F20202020202001010000000000000C400220202020202020"
                              "000000000000F03F0000000000000840";
  for (int r : {0, 3, 6, 7, 9, 10, 11, 18}) {
    SCOPED_TRACE(r);
    const std::string path = out.File("fonts" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path,
                                                 [](CCatV5Module& module) {
                                                   auto* part = dynamic_cast<CCatV5Part*>(WorkPartDocument());
                                                   if (part == nullptr) return -1;
                                                   // As a datum element or roughness body registers its font.
                                                   for (const char* font : {"Arial (TrueType)",
                                                                            "Monotype Corsiva (TrueType)",
                                                                            "arial (truetype)"}) {
                                                     K7RTextProperties properties;
                                                     properties.fontName = HostText(font);
                                                     part->RegisterAnnotationFont(properties);
                                                   }
                                                   return DemoText(module);
                                                 }),
              1);
    const annotated_part::ReadBack back = annotated_part::Read(path, r);
    const test::Bytes& data = back.streams.at(annotated_part::kDirectoryStream);
    ASSERT_EQ(data.size(), DirectoryBytes(r) + 2 * 80);
    ASSERT_EQ(back.directory.size(), AnnotatedPartContainers(r).size() + 2);
    const annotated_part::DirectoryRecord& standard = back.directory[AnnotatedPartContainers(r).size()];
    EXPECT_TRUE(standard.read);
    EXPECT_EQ(back.directory.back().position, standard.position + kStandardWords + 2 * 10);
    const std::size_t at = static_cast<std::size_t>(standard.position - 1) * 8;
    EXPECT_EQ(Le32(data, at + 4), kStandardWords + 2 * 10);
    EXPECT_EQ(Le32(data, at + 8 + 31324), 2455u + 2 * 10);
    EXPECT_EQ(Le32(data, at + 8 + 31324 + 4 + 12), 48u + 2);
    EXPECT_EQ(HexOf(data, at + 8 + 31324 + 4 + 12 + 4 + 3880, 80), arial);
    EXPECT_EQ(HexOf(data, at + 8 + 31324 + 4 + 12 + 4 + 3880 + 80, 80), corsiva);
    // The standard-settings record does not count the fonts: 1,084 units, the last
    // of the directory.
    const std::size_t settings = static_cast<std::size_t>(back.directory.back().position - 1) * 8;
    EXPECT_EQ(Le32(data, settings + 4), 1084u);
    EXPECT_EQ(settings + 1084 * 8, data.size());
  }
}

}  // namespace

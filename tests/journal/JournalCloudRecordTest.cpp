// Point-cloud and cloud-mesh records and the cloud side file next to the journal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "catv5/K7RDataClasses.h"
#include "core/document/CatiaV5File.h"
#include "journal/LogFile.h"
#include "journal/RecordHelpers.h"
#include "part/CatV5Part.h"
#include "tests/TestSupport.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

using test::JournalFile;
using test::Record;

// A cloud whose points are (i, i + 0.5, -i) for i = 1 .. count.
K7RCloudPoints* MakePoints(int count) {
  // The coordinates are one flat array of x, y, z triples, so point i starts at index 3 * i and
  // the allocation needs three floats per point. The cast to std::size_t makes the byte count a
  // size_t product instead of an int one.
  auto* points = new K7RCloudPoints;
  points->pointCount = count;
  points->coordinates = static_cast<float*>(std::malloc(sizeof(float) * 3 * static_cast<std::size_t>(count)));
  for (int i = 0; i < count; ++i) {
    points->coordinates[3 * i] = static_cast<float>(i + 1);
    points->coordinates[3 * i + 1] = static_cast<float>(i + 1) + 0.5f;
    points->coordinates[3 * i + 2] = -static_cast<float>(i + 1);
  }
  // The box is written by hand to match the loop, as nothing here computes it. Because z is
  // negated, its minimum comes from the last point and its maximum from the first: a count of 3
  // gives (1, 1.5, -3) to (3, 3.5, -1). A change to the point formula has to be repeated here.
  points->minX = 1;
  points->minY = 1.5;
  points->minZ = -count;
  points->maxX = count;
  points->maxY = count + 0.5;
  points->maxZ = -1;
  return points;
}

// Flags alternate from 0, so two points give "0,1" in the side file. The protection value is left
// as constructed, and the expected blocks show it as 1 unless a test sets it.
void MakeCloud(K7RCloudBody& cloud, int count) {
  cloud.points = MakePoints(count);
  cloud.activationFlags = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(count)));
  for (int i = 0; i < count; ++i) cloud.activationFlags[i] = static_cast<unsigned char>(i % 2);
}

// A document that is a part, so that clouds have a position.
class CloudJournal {
 public:
  // The document's path comes from dir_, so the directory has to exist before part_ is built.
  CloudJournal() : part_(dir_.File("model.CATPart").c_str(), false, nullptr) {
    journal_ = dir_.File("model.xml");
    // The part is its own journal document here. The check is an EXPECT because gtest's ASSERT
    // macros return from the enclosing function, which a constructor does not allow.
    EXPECT_EQ(part_.OpenJournal(&part_, journal_.c_str(), nullptr), 0);
  }
  CCatV5Part* part() { return &part_; }
  // The creation counts its cloud before the record is written.
  void CountCloud() { ++part_.m_wireCounters[CCatV5Part::kCloudCounter]; }
  // The path the side file is expected at: the journal's folder and stem with the extension .CLD.
  std::string CloudFile() const { return dir_.File("model.CLD"); }
  std::string Journal() const { return journal_; }

 private:
  // Members are initialised in declaration order and destroyed in reverse. dir_ must stay ahead of
  // part_, whose initialiser calls dir_.File(), and it also outlives the part at the end of the
  // test.
  test::TempDir dir_;
  std::string journal_;
  CCatV5Part part_;
};

// The side file text for MakeCloud(cloud, 1) with its protection untouched. The single point (1,
// 1.5, -1) is both corners of the box, and its flag is 0 % 2 = 0.
const char kOnePointBlock[] =
    "<Point_Coordinates>1.000000,1.500000,-1.000000</Point_Coordinates>"
    "<Activation_Flag>0</Activation_Flag><Protection_Flag>1</Protection_Flag>"
    "<Min_Ext>1.000000,1.500000,-1.000000</Min_Ext><Max_Ext>1.000000,1.500000,-1.000000</Max_Ext>";

}  // namespace

// Writes three records into one journal and checks both outputs. The blocks gather in a single
// side file, and CloudPosition ties each block to its journal record.
TEST(JournalCloudRecordTest, TwoCloudsAndAMeshShareOneCloudFile) {
  CloudJournal doc;
  K7RCloudBody first;
  MakeCloud(first, 1);
  K7RCloudBody second;
  MakeCloud(second, 2);
  // Differs from the constructed value, so the 0 in the second block can only come from this
  // field.
  second.protection = 0;
  K7RCloudPolygon mesh;
  mesh.points = MakePoints(3);
  mesh.triangleCount = 2;
  // Two triangles of three point indices each, hence six ints.
  mesh.triangles = static_cast<int*>(std::malloc(sizeof(int) * 6));
  const int indices[] = {1, 2, 3, 3, 2, 1};
  std::memcpy(mesh.triangles, indices, sizeof indices);

  // The record takes its CloudPosition from the part's counter, so the count has to rise before
  // each write. The three calls here yield positions 1, 2 and 3.
  doc.CountCloud();
  CLogFile::CloudOfPoints(&first, "Cloud A", 1, doc.part());
  doc.CountCloud();
  // Without a name the journal line becomes "Default"; the block in the side file carries no name
  // at all.
  CLogFile::CloudOfPoints(&second, nullptr, 2, doc.part());
  doc.CountCloud();
  CLogFile::CloudMesh(&mesh, "M", 3, doc.part());
  // The side file stays open between records. Its closing cloudFile tag is written when the
  // journal closes, which is why the text is compared after CloseJournal().
  EXPECT_EQ(doc.part()->m_cloudSideOpen, 1);

  doc.part()->CloseJournal();
  EXPECT_EQ(doc.part()->m_cloudSideOpen, 0);
  EXPECT_EQ(doc.part()->m_cloudSideStream, nullptr);
  EXPECT_FALSE(doc.part()->m_journalWriteFailed);
  // Mesh blocks differ from cloud blocks: they list triangle indices in place of the activation
  // and protection flags, and they spell the box tags Min_ext and Max_ext with a small e. The
  // comparison is exact, so neither spelling can be changed to match the other.
  EXPECT_EQ(test::ReadText(doc.CloudFile()),
            std::string("<cloudFile>") + "<Cloud_Data CloudPosition = \"1\" >" + kOnePointBlock + "</Cloud_Data>" +
                "<Cloud_Data CloudPosition = \"2\" >"
                "<Point_Coordinates>1.000000,1.500000,-1.000000,2.000000,2.500000,-2.000000</Point_Coordinates>"
                "<Activation_Flag>0,1</Activation_Flag><Protection_Flag>0</Protection_Flag>"
                "<Min_Ext>1.000000,1.500000,-2.000000</Min_Ext><Max_Ext>2.000000,2.500000,-1.000000</Max_Ext>"
                "</Cloud_Data>"
                "<Cloud_Data CloudPosition = \"3\" >"
                "<Point_Coordinates>1.000000,1.500000,-1.000000,2.000000,2.500000,-2.000000,3.000000,3.500000,"
                "-3.000000</Point_Coordinates><Triangle_Indices>1,2,3,3,2,1</Triangle_Indices>"
                "<Min_ext>1.000000,1.500000,-3.000000</Min_ext><Max_ext>3.000000,3.500000,-1.000000</Max_ext>"
                "</Cloud_Data></cloudFile>");
  const std::string journal = test::ReadText(doc.Journal());
  const std::string records =
      Record(1, "CK7RCLOUDOFPOINTS", 1, "<EN>Cloud A</EN>", "<No_of_Points>1</No_of_Points><CloudPosition>1</CloudPosition>") +
      Record(2, "CK7RCLOUDOFPOINTS", 2, "<EN>Default</EN>", "<No_of_Points>2</No_of_Points><CloudPosition>2</CloudPosition>") +
      Record(3, "CK7RCLOUDMESH", 3, "<EN>M</EN>",
             "<No_of_Points>3</No_of_Points><No_of_Triangles>2</No_of_Triangles><CloudPosition>3</CloudPosition>");
  // Joining the version tag, the records and the end tag into one search string also proves that
  // nothing else is written between them.
  EXPECT_NE(journal.find("</MerolinVersion>" + records + "</model.xml>"), std::string::npos) << journal;
}

// Refused operations pass a negative number as the entity id and are still journalled, each with a
// block of its own. The counter is raised once and not again, so all four blocks repeat position
// 1.
TEST(JournalCloudRecordTest, RefusedCloudsKeepTheirRecordAndBlock) {
  CloudJournal doc;
  doc.CountCloud();  // one cloud built before
  K7RCloudBody empty;
  // A points object with a count of zero is a different case from a null cloud: the block still
  // reports the cloud's own protection value of 1.
  empty.points = new K7RCloudPoints;
  CLogFile::CloudOfPoints(&empty, "E", -6016, doc.part());
  CLogFile::CloudOfPoints(nullptr, nullptr, -6016, doc.part());
  K7RCloudPolygon mesh;  // no points, no triangles
  CLogFile::CloudMesh(&mesh, "", -6017, doc.part());
  CLogFile::CloudMesh(nullptr, nullptr, -6017, doc.part());
  doc.part()->CloseJournal();

  const std::string emptyBlock =
      "<Cloud_Data CloudPosition = \"1\" ><Point_Coordinates></Point_Coordinates><Activation_Flag></Activation_Flag>"
      "<Protection_Flag>1</Protection_Flag><Min_Ext>0.000000,0.000000,0.000000</Min_Ext>"
      "<Max_Ext>0.000000,0.000000,0.000000</Max_Ext></Cloud_Data>";
  // With a null cloud there is no object to read, so the protection flag is written as 0 while the
  // rest equals the block of the empty cloud.
  const std::string noCloudBlock =
      "<Cloud_Data CloudPosition = \"1\" ><Point_Coordinates></Point_Coordinates><Activation_Flag></Activation_Flag>"
      "<Protection_Flag>0</Protection_Flag><Min_Ext>0.000000,0.000000,0.000000</Min_Ext>"
      "<Max_Ext>0.000000,0.000000,0.000000</Max_Ext></Cloud_Data>";
  // Used twice below, since an empty mesh and a null mesh produce the same text.
  const std::string meshBlock =
      "<Cloud_Data CloudPosition = \"1\" ><Point_Coordinates></Point_Coordinates><Triangle_Indices>"
      "</Triangle_Indices><Min_ext>0.000000,0.000000,0.000000</Min_ext><Max_ext>0.000000,0.000000,0.000000"
      "</Max_ext></Cloud_Data>";
  EXPECT_EQ(test::ReadText(doc.CloudFile()),
            "<cloudFile>" + emptyBlock + noCloudBlock + meshBlock + meshBlock + "</cloudFile>");
  const std::string journal = test::ReadText(doc.Journal());
  const std::string records =
      Record(1, "CK7RCLOUDOFPOINTS", -6016, "<EN>E</EN>", "<No_of_Points>0</No_of_Points><CloudPosition>1</CloudPosition>") +
      Record(2, "CK7RCLOUDOFPOINTS", -6016, "<EN>Default</EN>",
             "<No_of_Points>0</No_of_Points><CloudPosition>1</CloudPosition>") +
      Record(3, "CK7RCLOUDMESH", -6017, "<EN></EN>",
             "<No_of_Points>0</No_of_Points><No_of_Triangles>0</No_of_Triangles><CloudPosition>1</CloudPosition>") +
      Record(4, "CK7RCLOUDMESH", -6017, "<EN>Default</EN>",
             "<No_of_Points>0</No_of_Points><No_of_Triangles>0</No_of_Triangles><CloudPosition>1</CloudPosition>");
  EXPECT_NE(journal.find(records), std::string::npos) << journal;
}

// The side file is created by the first cloud record, not by opening the journal, so a journal
// holding only a lump record leaves none behind.
TEST(JournalCloudRecordTest, NoCloudFileWithoutACloudRecord) {
  CloudJournal doc;
  CLogFile::Lump(1, 2, doc.part());
  doc.part()->CloseJournal();
  EXPECT_FALSE(std::filesystem::exists(doc.CloudFile()));
}

// A document that is not a part has no cloud counter to read, and its record and block both carry
// position 0. Only the last extension of the journal name is replaced, so "scan.data.xml" leads to
// "scan.data.CLD".
TEST(JournalCloudRecordTest, OutsideAPartTheCloudFileSitsNextToTheJournal) {
  JournalFile journal("scan.data.xml");
  K7RCloudBody cloud;
  MakeCloud(cloud, 1);
  CLogFile::CloudOfPoints(&cloud, "C", 4, journal.doc());
  const std::string cloudFile = 
      std::filesystem::path(journal.doc()->m_journalPath).replace_filename("scan.data.CLD").string();
  EXPECT_EQ(journal.Records(), Record(1, "CK7RCLOUDOFPOINTS", 4, "<EN>C</EN>",
                                      "<No_of_Points>1</No_of_Points><CloudPosition>0</CloudPosition>"));
  // Read after Records(), when the side file already ends with its closing tag.
  EXPECT_EQ(test::ReadText(cloudFile),
            std::string("<cloudFile><Cloud_Data CloudPosition = \"0\" >") + kOnePointBlock + "</Cloud_Data></cloudFile>");
}

// Reopening the same path replaces the side file, so the block of the first session is gone. The
// part's counter carries on across the close, which makes the remaining block number 2 and not 1.
TEST(JournalCloudRecordTest, AReopenedJournalStartsANewCloudFile) {
  CloudJournal doc;
  K7RCloudBody cloud;
  MakeCloud(cloud, 1);
  doc.CountCloud();
  CLogFile::CloudOfPoints(&cloud, "C", 1, doc.part());
  doc.part()->CloseJournal();
  // An ASSERT, because the second half of the test means nothing without an open journal.
  ASSERT_EQ(doc.part()->OpenJournal(doc.part(), doc.Journal().c_str(), nullptr), 0);
  doc.CountCloud();
  CLogFile::CloudOfPoints(&cloud, "C", 2, doc.part());
  doc.part()->CloseJournal();
  EXPECT_EQ(test::ReadText(doc.CloudFile()),
            std::string("<cloudFile><Cloud_Data CloudPosition = \"2\" >") + kOnePointBlock + "</Cloud_Data></cloudFile>");
}

TEST(JournalCloudRecordTest, ACloudFileThatCannotBeOpenedSkipsTheBlocks) {
  CloudJournal doc;
  // A directory in the cloud file's place: neither open succeeds.
  std::filesystem::create_directory(doc.CloudFile());
  K7RCloudBody cloud;
  MakeCloud(cloud, 1);
  doc.CountCloud();
  CLogFile::CloudOfPoints(&cloud, "C", 1, doc.part());
  // A failed open leaves the side file marked as closed with no stream and sets the journal's
  // failure flag. The cloud record itself is still written, with its position.
  EXPECT_EQ(doc.part()->m_cloudSideOpen, 0);
  EXPECT_EQ(doc.part()->m_cloudSideStream, nullptr);
  EXPECT_TRUE(doc.part()->m_journalWriteFailed);
  // The journal is still open at this point, so its buffered text must be flushed before the file
  // can be read back.
  std::fflush(doc.part()->m_journalStream);
  EXPECT_NE(test::ReadText(doc.Journal())
                .find(Record(1, "CK7RCLOUDOFPOINTS", 1, "<EN>C</EN>",
                             "<No_of_Points>1</No_of_Points><CloudPosition>1</CloudPosition>")),
            std::string::npos);
  // The incomplete journal is removed at the close; the folder in the cloud file's place stays.
  EXPECT_EQ(doc.part()->CloseJournal(), -1);
  EXPECT_FALSE(std::filesystem::exists(doc.Journal()));
  EXPECT_TRUE(std::filesystem::is_directory(doc.CloudFile()));
}

TEST(JournalCloudRecordTest, ALargeCloudStreamsIntoTheFile) {
  CloudJournal doc;
  K7RCloudBody cloud;
  const int count = 100000;
  MakeCloud(cloud, count);
  doc.CountCloud();
  CLogFile::CloudOfPoints(&cloud, "Big", 1, doc.part());
  doc.part()->CloseJournal();
  const std::string text = test::ReadText(doc.CloudFile());
  // Each point: three values and their commas; each flag: one digit and a comma.
  std::size_t commas = 0;
  for (char c : text) commas += c == ',' ? 1 : 0;
  // For 100000 points the coordinates hold 299999 commas and the flags 99999. The two box corners
  // add two each, which gives 400002 in total.
  EXPECT_EQ(commas, static_cast<std::size_t>(3 * count - 1 + count - 1 + 4));
  // The last point. 100000.5 is exactly representable as a float, so the text shows no rounding.
  EXPECT_NE(text.find("100000.000000,100000.500000,-100000.000000</Point_Coordinates>"), std::string::npos);
  const std::string end = "</Cloud_Data></cloudFile>";
  // Guards the subtraction below: with a shorter text the unsigned difference would wrap and
  // substr would throw.
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST(JournalCloudRecordTest, SideFilesAreNamedFromTheJournalPath) {
  using catv5::journal::SideFilePath;
  // A Windows path must work on every platform the test runs on, so the backslashes have to
  // survive unchanged.
  EXPECT_EQ(SideFilePath("D:\\out\\model.xml", ".CLD"), "D:\\out\\model.CLD");
  EXPECT_EQ(SideFilePath("/out/scan.v2.xml", ".CLD"), "/out/scan.v2.CLD");
  // With no extension to replace, the new one is simply appended.
  EXPECT_EQ(SideFilePath("journal", ".CATCGRMatl"), "journal.CATCGRMatl");
  EXPECT_EQ(SideFilePath("", ".CLD"), "");
}

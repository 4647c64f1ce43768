// A journal or side-file write that fails marks the document, and the
// journalled results stay as they were; the close then fails and removes the
// journal and its side files, but never a device. /dev/full refuses every
// write with "no space left".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/document/CatiaV5File.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

constexpr char kFullDevice[] = "/dev/full";

bool HasFullDevice() { return std::filesystem::exists(kFullDevice); }

// The device is still there after a close that failed on it.
bool FullDeviceKept() { return std::filesystem::is_character_file(kFullDevice); }

// What the journal's stream holds so far, read before the close removes it.
std::string WrittenSoFar(CCatiaV5File& doc, const std::string& path) {
  std::fflush(doc.m_journalStream);
  return test::ReadText(path);
}

}  // namespace

TEST(JournalWriteErrorTest, AWrittenJournalLeavesTheStateClear) {
  test::JournalFile journal;
  EXPECT_EQ(journal.doc()->WriteJournalRecord("K7RColor", 0, "", "<Color>1,2,3</Color>"), 0);
  EXPECT_EQ(journal.Records(), test::Record(1, "K7RColor", 0, "<Color>1,2,3</Color>"));
  EXPECT_FALSE(journal.doc()->m_journalWriteFailed);
}

// A journal and cloud side file written whole close with 1.
TEST(JournalWriteErrorTest, AWholeJournalAndSideFileCloseWithOne) {
  test::TempDir dir;
  CCatiaV5File doc;
  ASSERT_EQ(doc.OpenJournal(&doc, dir.File("whole.xml").c_str(), nullptr), 0);
  doc.m_cloudSideStream = std::fopen(dir.File("whole.CLD").c_str(), "wb");
  ASSERT_NE(doc.m_cloudSideStream, nullptr);
  doc.m_cloudSideOpen = 1;
  doc.WriteJournalFile(doc.m_cloudSideStream, "<cloudFile>");
  EXPECT_EQ(doc.WriteJournalRecord("CK7RCLOUDOFPOINTS", 7, "<EN>Default</EN>", ""), 0);
  EXPECT_EQ(doc.CloseJournal(), 1);
  EXPECT_EQ(test::ReadText(dir.File("whole.CLD")), "<cloudFile></cloudFile>");
}

TEST(JournalWriteErrorTest, AFullDiskIsRecordedWithoutChangingResults) {
  if (!HasFullDevice()) GTEST_SKIP() << "no /dev/full";
  {
    // A short record stays in the stream's buffer: the failure shows at the close.
    CCatiaV5File doc;
    EXPECT_EQ(doc.OpenJournal(&doc, kFullDevice, nullptr), 0);
    EXPECT_EQ(doc.WriteJournalRecord("K7RColor", 0, "", "<Color>1,2,3</Color>"), 0);
    // The close reports the lost bytes.
    EXPECT_EQ(doc.CloseJournal(), -1);
    EXPECT_TRUE(doc.m_journalWriteFailed);
    EXPECT_EQ(doc.m_journalStream, nullptr);
    EXPECT_EQ(doc.m_journalRecordCounter, 1);
    EXPECT_TRUE(FullDeviceKept());
  }
  {
    // A record larger than any stream buffer fails at its own write.
    CCatiaV5File doc;
    EXPECT_EQ(doc.OpenJournal(&doc, kFullDevice, nullptr), 0);
    const std::string body(1 << 20, 'x');
    EXPECT_EQ(doc.WriteJournalRecord("K7RBodyTess", 3, "", body.c_str()), 0);
    EXPECT_TRUE(doc.m_journalWriteFailed);
    // It stays set while later records are written and after the close.
    catv5::journal::WriteRecord(&doc, "K7RColor", 4, "", "");
    EXPECT_EQ(doc.CloseJournal(), -1);
    EXPECT_TRUE(doc.m_journalWriteFailed);
    EXPECT_TRUE(FullDeviceKept());
  }
}

TEST(JournalWriteErrorTest, AFailedSideFileIsRecordedAndTheJournalCompleted) {
  if (!HasFullDevice()) GTEST_SKIP() << "no /dev/full";
  test::TempDir dir;
  const std::string path = dir.File("doc.xml");
  CCatiaV5File doc;
  ASSERT_EQ(doc.OpenJournal(&doc, path.c_str(), nullptr), 0);
  doc.m_cloudSideStream = std::fopen(kFullDevice, "wb");
  ASSERT_NE(doc.m_cloudSideStream, nullptr);
  doc.m_cloudSideOpen = 1;
  doc.WriteJournalRecord("CK7RCLOUDOFPOINTS", 7, "<EN>Default</EN>", "");
  const std::string text = WrittenSoFar(doc, path);
  const std::string record = test::Record(1, "CK7RCLOUDOFPOINTS", 7, "<EN>Default</EN>", "");
  ASSERT_GE(text.size(), record.size());
  EXPECT_EQ(text.substr(text.size() - record.size()), record);
  EXPECT_EQ(doc.CloseJournal(), -1);
  EXPECT_EQ(doc.m_cloudSideStream, nullptr);
  EXPECT_TRUE(doc.m_journalWriteFailed);
  // The completed journal goes with its failed side file; the device stays.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(FullDeviceKept());
}

// The journal itself is whole, but the side file lost its bytes: the close
// reports the failure instead of 1.
TEST(JournalWriteErrorTest, AFailedSideFileMakesTheCloseFail) {
  if (!HasFullDevice()) GTEST_SKIP() << "no /dev/full";
  test::TempDir dir;
  CCatiaV5File doc;
  ASSERT_EQ(doc.OpenJournal(&doc, dir.File("side.xml").c_str(), nullptr), 0);
  doc.m_cloudSideStream = std::fopen(kFullDevice, "wb");
  ASSERT_NE(doc.m_cloudSideStream, nullptr);
  doc.m_cloudSideOpen = 1;
  doc.WriteJournalFile(doc.m_cloudSideStream, "<cloudFile>");
  EXPECT_EQ(doc.WriteJournalRecord("CK7RCLOUDOFPOINTS", 7, "<EN>Default</EN>", ""), 0);
  EXPECT_EQ(doc.CloseJournal(), -1);
  EXPECT_EQ(doc.m_cloudSideStream, nullptr);
  EXPECT_EQ(doc.m_journalOn, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_TRUE(FullDeviceKept());
}

// The preview copy, a pixel file and the cloud file written beside the
// journal: kept with it when all were written whole, removed with it when the
// journal lost bytes.
TEST(JournalWriteErrorTest, SideFilesGoWithAFailedJournal) {
  if (!HasFullDevice()) GTEST_SKIP() << "no /dev/full";
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failed" : "whole");
    test::TempDir dir;
    CCatiaV5File doc;
    ASSERT_EQ(doc.OpenJournal(&doc, dir.File("lost.xml").c_str(), nullptr), 0);
    EXPECT_EQ(CCatiaV5File::SetPreviewIn(&doc, "PNG", 3), 0);
    const unsigned char pixels[] = {1, 2, 3, 4};
    CLogFile::WritePixels(4, pixels, &doc);
    doc.m_cloudSideStream = std::fopen(dir.File("lost.CLD").c_str(), "wb");
    ASSERT_NE(doc.m_cloudSideStream, nullptr);
    doc.m_journalSidePaths.push_back(dir.File("lost.CLD"));
    doc.m_cloudSideOpen = 1;
    doc.WriteJournalFile(doc.m_cloudSideStream, "<cloudFile>");
    EXPECT_TRUE(std::filesystem::exists(dir.File("lost.PREVIEW")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("lost_2.CATCGRMatl")));
    if (fail) {
      // A journal record that the device refuses.
      std::FILE* full = std::fopen(kFullDevice, "wb");
      ASSERT_NE(full, nullptr);
      doc.WriteJournalFile(full, std::string(1 << 20, 'x'));
      std::fclose(full);
      EXPECT_TRUE(doc.m_journalWriteFailed);
    }
    EXPECT_EQ(doc.CloseJournal(), fail ? -1 : 1);
    EXPECT_EQ(std::filesystem::is_empty(dir.path()), fail);
    if (fail) {
      // A second close of the closed journal reports the same and removes nothing more.
      { std::FILE* f = std::fopen(dir.File("lost.xml").c_str(), "wb"); ASSERT_NE(f, nullptr); std::fclose(f); }
      EXPECT_EQ(doc.CloseJournal(), -1);
      EXPECT_TRUE(std::filesystem::exists(dir.File("lost.xml")));
    }
    if (!fail) {
      EXPECT_EQ(test::ReadText(dir.File("lost.PREVIEW")), "PNG");
      EXPECT_EQ(test::ReadText(dir.File("lost_2.CATCGRMatl")), std::string("\1\2\3\4"));
      EXPECT_EQ(test::ReadText(dir.File("lost.CLD")), "<cloudFile></cloudFile>");
    }
    EXPECT_TRUE(FullDeviceKept());
  }
}

// A journal or side-file write that fails marks the document, and the
// journalled results stay as they were. /dev/full refuses every write with
// "no space left".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/document/CatiaV5File.h"
#include "journal/JournalFormat.h"
#include "tests/journal/JournalTestSupport.h"

namespace {

constexpr char kFullDevice[] = "/dev/full";

bool HasFullDevice() { return std::filesystem::exists(kFullDevice); }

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
  }
}

TEST(JournalWriteErrorTest, AFailedSideFileIsRecordedAndTheJournalCompleted) {
  if (!HasFullDevice()) GTEST_SKIP() << "no /dev/full";
  test::JournalFile journal;
  CCatiaV5File* doc = journal.doc();
  doc->m_cloudSideStream = std::fopen(kFullDevice, "wb");
  ASSERT_NE(doc->m_cloudSideStream, nullptr);
  doc->m_cloudSideOpen = 1;
  doc->WriteJournalRecord("CK7RCLOUDOFPOINTS", 7, "<EN>Default</EN>", "");
  EXPECT_EQ(journal.Records(), test::Record(1, "CK7RCLOUDOFPOINTS", 7, "<EN>Default</EN>", ""));
  EXPECT_EQ(doc->m_cloudSideStream, nullptr);
  EXPECT_TRUE(doc->m_journalWriteFailed);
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
}

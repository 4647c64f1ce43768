/*
 * Drives the XML journal of a CCatiaV5File from opening to closing and compares the file on disk
 * with literal text. A journal is opened from an explicit path or from a file name, takes numbered
 * records, and gets its root closing tag on closing, so the tests call CloseJournal before reading
 * the file back. One test reaches the journal through the session's work part; others check the
 * text and root name helpers directly.
 */
#include <gtest/gtest.h>

#include "catv5/CatiaV5Session.h"
#include "core/document/CatiaV5File.h"
#include "core/document/DocumentUtilities.h"
#include "core/document/JournalText.h"
#include "core/entity/CatV5Entity.h"
#include "core/session/SessionState.h"
#include "tests/TestSupport.h"

namespace {

const std::string kHeaderStart = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
const std::string kVersion = "<MerolinVersion>29.0.0 20180702</MerolinVersion>";

}  // namespace

TEST(JournalTest, HeaderRecordsAndClosingTag) {
  test::TempDir dir;
  CCatiaV5File doc;
  std::string path = dir.File("run 1.xml");
  ASSERT_EQ(doc.OpenJournal(&doc, path.c_str(), nullptr), 0);
  EXPECT_EQ(doc.m_journalOn, 1);
  EXPECT_EQ(doc.m_journalPath, path);
  // The element number counts records and is unrelated to the id passed second: id 3 lands in
  // Entity2. An empty third argument leaves no blank line, while a filled one gets its own line
  // before the body.
  EXPECT_EQ(doc.WriteJournalRecord("INITIALIZECATPART", -1, "", "<Release>V5R20</Release>"), 0);
  EXPECT_EQ(doc.WriteJournalRecord("K7RScene", 3, "<Extra>x</Extra>", "<Body/>"), 0);
  EXPECT_EQ(doc.CloseJournal(), 1);
  EXPECT_EQ(doc.m_journalOn, 0);
  EXPECT_EQ(kHeaderStart.size(), 44u);
  EXPECT_EQ(test::ReadText(path),
            kHeaderStart + "<run_1.xml>" + kVersion +
                "<Entity1 Type = \"INITIALIZECATPART\">\n<EID>-1</EID>\n<Release>V5R20</Release> \n</Entity1>"
                "<Entity2 Type = \"K7RScene\">\n<EID>3</EID>\n<Extra>x</Extra>\n<Body/> \n</Entity2>"
                "</run_1.xml>");
}

TEST(JournalTest, PathDerivedFromTheFileName) {
  test::TempDir dir;
  CCatiaV5File doc;
  // The journal path swaps the extension for .xml, while the root name keeps .CATPart and gains an
  // underscore, because an XML name cannot start with a digit.
  doc.m_fileName = dir.File("2.CATPart");
  doc.m_hasFileName = true;
  ASSERT_EQ(doc.OpenJournal(&doc, nullptr, nullptr), 0);
  EXPECT_EQ(doc.m_journalPath, dir.File("2.xml"));
  EXPECT_EQ(doc.m_journalRootName, "_2.CATPart");
  doc.CloseJournal();
  EXPECT_EQ(test::ReadText(dir.File("2.xml")), kHeaderStart + "<_2.CATPart>" + kVersion + "</_2.CATPart>");

  // Without a file name of its own the object takes the one passed in.
  CCatiaV5File other;
  ASSERT_EQ(other.OpenJournal(&other, nullptr, dir.File("a.CATPart").c_str()), 0);
  EXPECT_EQ(other.m_journalPath, dir.File("a.xml"));
  EXPECT_EQ(other.m_journalRootName, "a.CATPart");
  other.CloseJournal();
}

TEST(JournalTest, OpenFailures) {
  test::TempDir dir;
  CCatiaV5File doc;
  // With neither a path nor a file name the answer is -5002, and an empty path gives -5406. Both
  // results need m_fileName to be unset still, so it is assigned further down.
  EXPECT_EQ(doc.OpenJournal(&doc, nullptr, nullptr), -5002);
  EXPECT_EQ(doc.OpenJournal(&doc, "", nullptr), -5406);
  EXPECT_EQ(doc.OpenJournal(nullptr, "x.xml", nullptr), -5002);
  // A folder cannot be opened as the journal.
  EXPECT_EQ(doc.OpenJournal(&doc, dir.path().string().c_str(), nullptr), -5405);
  // An empty journal path with a file name gives the empty path, which does not open.
  doc.m_fileName = dir.File("p.CATPart");
  doc.m_hasFileName = true;
  EXPECT_EQ(doc.OpenJournal(&doc, "", nullptr), -5405);
  EXPECT_EQ(doc.OpenJournal(&doc, (dir.File(std::string(300, 'l')) + ".xml").c_str(), nullptr), -5405);
  EXPECT_EQ(doc.m_journalOn, 0);
}

TEST(JournalTest, SecondOpenWithTheSamePathKeepsTheJournal) {
  test::TempDir dir;
  CCatiaV5File doc;
  std::string path = dir.File("j.xml");
  ASSERT_EQ(doc.OpenJournal(&doc, path.c_str(), nullptr), 0);
  doc.WriteJournalRecord("A", 1, "", "b");
  // The repeated open returns 0 without starting over: the header is found once, at offset 0, and
  // the next record is numbered Entity2.
  ASSERT_EQ(doc.OpenJournal(&doc, path.c_str(), nullptr), 0);
  doc.WriteJournalRecord("A", 2, "", "b");
  doc.CloseJournal();
  std::string text = test::ReadText(path);
  EXPECT_EQ(text.find(kHeaderStart), 0u);
  EXPECT_EQ(text.find(kHeaderStart, 1), std::string::npos);
  EXPECT_NE(text.find("<Entity2 Type"), std::string::npos);
}

TEST(JournalTest, CreateV5LogFileOnTheWorkPart) {
  test::TempDir dir;
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  std::string path = dir.File("session.xml");
  // The session document carries no kind, yet its journal opens.
  EXPECT_EQ(module->CreateV5LogFile(path.data()), 0);
  EXPECT_EQ(module->CreateV5LogFile(path.data()), -5404);
  auto* session = static_cast<CCatiaV5File*>(module);
  session->CloseJournal();

  CCatV5Entity entity;
  session->RegisterEntity(1, &entity);
  EXPECT_EQ(module->CreateV5LogFile(path.data()), -5403);
  // The map holds a pointer to a local of this test, so the entry is removed before the session is
  // used further.
  session->m_entities.clear();

  // A work part of no known kind, other than the session document, is refused.
  SessionState().m_handleStyle = false;
  CCatiaV5File unknown;
  SessionState().m_documents[2] = &unknown;
  ASSERT_EQ(CCatiaV5Session::SetWorkPart(2), 0);
  // The call goes through module but acts on the current work part: changing the kind of the
  // unknown document is enough to turn -1 into 0.
  EXPECT_EQ(module->CreateV5LogFile(path.data()), -1);
  unknown.m_documentKind = kDocumentKindCgr;
  EXPECT_EQ(module->CreateV5LogFile(path.data()), 0);
  unknown.CloseJournal();
  // The document is a local object, so the session state must stop pointing to it before the
  // session is terminated.
  CCatiaV5Session::SetWorkPart(0);
  SessionState().m_documents.erase(2);
  CCatiaV5Session::TerminateV5Session();
}

// The built text starts inside an attribute, with the count and the closing quote, so it has to
// follow an opening tag. The byte E9 is spelled out as four characters, and the less-than sign
// becomes an entity.
TEST(JournalTest, TextRecord) {
  const JournalText items[] = {{1, "caf\xE9<"}, {0, "ab"}};
  EXPECT_EQ(CCatiaV5File::BuildJournalTextRecord(2, items),
            "2\">\n<Text1 Symbol = \"YES\">caf\\xE9&lt;</Text1>\n<Text2 Symbol = \"NO\">ab</Text2>\n");
  EXPECT_EQ(CCatiaV5File::BuildJournalTextRecord(0, items), "0\">\n");
  EXPECT_EQ(CCatiaV5File::BuildJournalTextRecord(-2, nullptr), "-2\">\n");
}

// Unsuitable characters become one underscore per byte, so the two UTF-8 bytes of the accented
// letter give two. A leading digit or dot is kept and gets an underscore in front.
TEST(JournalTest, RootNamesAreValidXmlNames) {
  struct Case {
    const char* path;
    const char* root;
  };
  const Case cases[] = {
      {"C:\\logs\\my part.xml", "my_part.xml"},
      {"/out/2.CATPart", "_2.CATPart"},
      {"a&b<c.xml", "a_b_c.xml"},
      {"caf\xC3\xA9.xml", "caf__.xml"},
      {".xml", "_.xml"},
  };
  for (const auto& c : cases) {
    PathParts parts;
    ASSERT_TRUE(SplitPath(c.path, parts));
    EXPECT_EQ(JournalRootName(parts), c.root) << c.path;
  }
}

TEST(JournalTest, CloseWritesTheCloudClosingTag) {
  test::TempDir dir;
  CCatiaV5File doc;
  ASSERT_EQ(doc.OpenJournal(&doc, dir.File("c.xml").c_str(), nullptr), 0);
  std::string cloud = dir.File("c.CLD");
  // The stream is handed over open: CloseJournal appends the closing tag and clears the flag, and
  // the text is complete on disk without a close here.
  doc.m_cloudSideStream = std::fopen(cloud.c_str(), "wb+");
  std::fputs("<cloudFile>", doc.m_cloudSideStream);
  doc.m_cloudSideOpen = 1;
  doc.WriteJournalRecord("Escaped<Type>", 0, nullptr, nullptr);
  EXPECT_EQ(doc.CloseJournal(), 1);
  EXPECT_EQ(doc.m_cloudSideOpen, 0);
  EXPECT_EQ(test::ReadText(cloud), "<cloudFile></cloudFile>");
  EXPECT_NE(test::ReadText(dir.File("c.xml")).find("Type = \"Escaped&lt;Type&gt;\""), std::string::npos);
}

/*
 * Exercises the life of a session: starting and ending it, the trace log it may write, and the
 * choice of the current document. The tests drive the static calls of CCatiaV5Session and then
 * compare SessionState, the process-wide record behind them, or the exact log text. Because that
 * state outlives a session, the fixture resets its counters before each test and ends an open
 * session afterwards. The last two tests cover the version text and the release of library memory,
 * and need no fixture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "catv5/CatiaV5Session.h"
#include "catv5/CatV5Module.h"
#include "catv5/reader/CC5Manager.h"
#include "core/document/CatiaV5File.h"
#include "core/session/SessionState.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {

constexpr const char* kLogName = "VEK_MEROLIN_LOGFILE.log";

// A clean folder as the current directory, no trace-log variables, and the
// session counters of a fresh process.
class SessionTest : public ::testing::Test {
protected:
  SessionTest() : cwd(dir.path()), logSwitch("VEK_MEROLIN_LOGFILE", std::nullopt),
                  logPath("VEK_MEROLIN_LOGFILE_PATH", std::nullopt) {
    // A count left over from an earlier test would change the number in the log's second line and
    // make the first session append instead of starting a new log.
    test::CountersOfAFreshProcess();
  }
  // Ends the session of a test that leaves one open, such as StartAndEnd, or that stops at a
  // failed ASSERT. It runs before the members below are destroyed, so the temporary folder still
  // exists at that point.
  void TearDown() override {
    if (CCatiaV5Session::GetSessionObject() != nullptr) CCatiaV5Session::TerminateV5Session();
  }
  bool LogExists(const std::string& folder = ".") const {
    return std::filesystem::exists(std::filesystem::path(folder) / kLogName);
  }

  // The order of these members matters: cwd is built from dir, and destruction runs in reverse, so
  // cwd and the variables go before the folder does.
  test::TempDir dir;
  test::ScopedCwd cwd;
  test::ScopedEnv logSwitch;
  test::ScopedEnv logPath;
};

}  // namespace

TEST_F(SessionTest, LogStaysOffUnlessTheSwitchIsExactlyTRUE) {
  // Near misses of the switch: wrong case, a trailing space, a number and an empty value.
  const char* values[] = {"true", "TRUE ", "1", "", "True"};
  for (const char* value : values) {
    test::ScopedEnv on("VEK_MEROLIN_LOGFILE", std::string(value));
    EXPECT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
    EXPECT_EQ(CCatiaV5Session::TerminateV5Session(), 0);
    EXPECT_FALSE(LogExists()) << '"' << value << '"';
    // A session without a log is not counted, so the count is 0 again after each round.
    EXPECT_EQ(SessionState().m_sessionCount, 0);
  }
  // The loop's ScopedEnv is gone here, so this pair runs with the variable unset.
  EXPECT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  EXPECT_EQ(CCatiaV5Session::TerminateV5Session(), 0);
  EXPECT_FALSE(LogExists());
}

TEST_F(SessionTest, LogInTheCurrentFolder) {
  test::ScopedEnv on("VEK_MEROLIN_LOGFILE", std::string("TRUE"));
  EXPECT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  EXPECT_EQ(CCatiaV5Session::TerminateV5Session(), 0);
  // The line after the first call's name is the session count, and the next is the version text.
  // CloseV5File is traced inside TerminateV5Session, so the first of the two closing "Return: 0"
  // lines is its own and the last belongs to the terminate.
  EXPECT_EQ(test::ReadText(kLogName),
            "CCatiaV5Session::InitializeV5Session\n"
            "1\n"
            "29.0.0 20180702\n"
            "Return: 0\n"
            "CCatiaV5Session::TerminateV5Session\n"
            "CCatV5Module::CloseV5File\n"
            "Id: -1\n"
            "Return: 0\n"
            "Return: 0\n");
}

TEST_F(SessionTest, LogInTheFolderOfThePathVariable) {
  test::TempDir logDir;
  test::ScopedEnv on("VEK_MEROLIN_LOGFILE", std::string("TRUE"));
  test::ScopedEnv path("VEK_MEROLIN_LOGFILE_PATH", logDir.path().string());
  EXPECT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  EXPECT_EQ(CCatiaV5Session::TerminateV5Session(), 0);
  EXPECT_FALSE(LogExists());
  EXPECT_TRUE(LogExists(logDir.path().string()));
}

TEST_F(SessionTest, SecondSessionAppendsAndCountsTwo) {
  test::ScopedEnv on("VEK_MEROLIN_LOGFILE", std::string("TRUE"));
  { std::ofstream(kLogName) << "old contents\n"; }
  // The count is still 0, so this session starts the file afresh and "old contents" is missing
  // from the text expected below.
  CCatiaV5Session::InitializeV5Session();
  CCatiaV5Session::TerminateV5Session();
  // The second session finds the count and appends, whatever the switch says now.
  test::ScopedEnv off("VEK_MEROLIN_LOGFILE", std::nullopt);
  CCatiaV5Session::InitializeV5Session();
  CCatiaV5Session::TerminateV5Session();
  const std::string terminate =
      "CCatiaV5Session::TerminateV5Session\nCCatV5Module::CloseV5File\nId: -1\nReturn: 0\nReturn: 0\n";
  const std::string session1 = "CCatiaV5Session::InitializeV5Session\n1\n29.0.0 20180702\nReturn: 0\n" + terminate;
  // Differs from the first session only in the count, 2 instead of 1.
  const std::string session2 = "CCatiaV5Session::InitializeV5Session\n2\n29.0.0 20180702\nReturn: 0\n" + terminate;
  EXPECT_EQ(test::ReadText(kLogName), session1 + session2);
  EXPECT_EQ(SessionState().m_sessionCount, 2);
}

TEST_F(SessionTest, SecondInitializeOnlyTraces) {
  test::ScopedEnv on("VEK_MEROLIN_LOGFILE", std::string("TRUE"));
  EXPECT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  CCatV5Module* first = CCatiaV5Session::GetSessionObject();
  ASSERT_NE(first, nullptr);
  // A repeated start keeps the existing session document and still raises the traced count to 2.
  // The starts do not nest: one terminate ends the session.
  EXPECT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  EXPECT_EQ(CCatiaV5Session::GetSessionObject(), first);
  EXPECT_EQ(SessionState().m_documents.size(), 1u);
  EXPECT_EQ(SessionState().m_documents.at(0), first);
  CCatiaV5Session::TerminateV5Session();
  EXPECT_EQ(test::ReadText(kLogName),
            "CCatiaV5Session::InitializeV5Session\n1\n29.0.0 20180702\nReturn: 0\n"
            "CCatiaV5Session::InitializeV5Session\n2\n29.0.0 20180702\nReturn: 0\n"
            "CCatiaV5Session::TerminateV5Session\nCCatV5Module::CloseV5File\nId: -1\nReturn: 0\nReturn: 0\n");
}

TEST_F(SessionTest, UnopenableLogLeavesTheLogOffAndResetsTheCount) {
  test::ScopedEnv on("VEK_MEROLIN_LOGFILE", std::string("TRUE"));
  test::ScopedEnv path("VEK_MEROLIN_LOGFILE_PATH", dir.File("missing-folder"));
  // A log that cannot be opened does not fail the session; the start still returns 0.
  EXPECT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  EXPECT_EQ(SessionState().m_sessionCount, 0);
  EXPECT_EQ(SessionState().m_traceLog, nullptr);
  CCatiaV5Session::TerminateV5Session();
}

TEST_F(SessionTest, LogPathLongerThan999CharactersLeavesTheLogOff) {
  test::ScopedEnv on("VEK_MEROLIN_LOGFILE", std::string("TRUE"));
  // Existing folders whose names, with "/" and the file name, make 999 and 1000 characters.
  auto folderOfLength = [&](std::size_t length) {
    // Each round of the loop adds 101 characters, a slash and a 100-letter name, and the last name
    // fills the rest. For a 50-character start and a target of 975, nine rounds give 959, then a
    // slash and 15 letters reach 975. No added name exceeds 100 letters, which keeps each within
    // usual file name limits.
    std::string path = dir.path().string();
    while (path.size() + 101 < length) path += "/" + std::string(100, 'a');
    path += "/" + std::string(length - path.size() - 1, 'b');
    std::filesystem::create_directories(path);
    return path;
  };
  // The file name has 23 characters and the slash makes 24, so the folders are 975 and 976
  // characters long.
  const std::size_t nameLength = std::strlen(kLogName) + 1;
  std::string fits = folderOfLength(999 - nameLength);
  std::string tooLong = folderOfLength(1000 - nameLength);
  {
    // This folder exists, so only the length of the full path, 1000 characters, can keep the log
    // off. The block ends the override before the fitting path is set.
    test::ScopedEnv path("VEK_MEROLIN_LOGFILE_PATH", tooLong);
    EXPECT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
    EXPECT_EQ(SessionState().m_sessionCount, 0);
    EXPECT_EQ(SessionState().m_traceLog, nullptr);
    CCatiaV5Session::TerminateV5Session();
    EXPECT_FALSE(LogExists(tooLong));
  }
  test::ScopedEnv path("VEK_MEROLIN_LOGFILE_PATH", fits);
  EXPECT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  EXPECT_NE(SessionState().m_traceLog, nullptr);
  CCatiaV5Session::TerminateV5Session();
  EXPECT_TRUE(LogExists(fits));
}

TEST_F(SessionTest, StartAndEnd) {
  EXPECT_EQ(CCatiaV5Session::GetSessionObject(), nullptr);
  EXPECT_EQ(CC5Manager::GetManager(), nullptr);
  EXPECT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  ASSERT_NE(module, nullptr);
  // The static member and the getter must give the same session document.
  EXPECT_EQ(CCatiaV5Session::m_dsV5Write, module);
  EXPECT_NE(CC5Manager::GetManager(), nullptr);
  EXPECT_EQ(SessionState().m_readerManager, CC5Manager::GetManager());
  EXPECT_EQ(FindDocument(0), module);
  EXPECT_EQ(FindDocument(1), nullptr);
  // The session document writes nothing and carries no document kind.
  EXPECT_EQ(static_cast<CCatiaV5File*>(module)->m_documentKind, kDocumentKindNone);

  // The id counter is not reset by the terminate, so ids keep running on across the sessions of a
  // process.
  SessionState().m_documentIdCounter = 7;
  EXPECT_EQ(CCatiaV5Session::TerminateV5Session(), 0);
  EXPECT_EQ(CCatiaV5Session::GetSessionObject(), nullptr);
  EXPECT_TRUE(SessionState().m_documents.empty());
  EXPECT_EQ(CC5Manager::GetManager(), nullptr);
  EXPECT_EQ(SessionState().m_readerManager, nullptr);
  EXPECT_EQ(SessionState().m_documentIdCounter, 7);
  EXPECT_TRUE(SessionState().m_handleStyle);

  // A new session in the same process.
  EXPECT_EQ(CCatiaV5Session::InitializeV5Session(), 0);
  EXPECT_NE(CCatiaV5Session::GetSessionObject(), nullptr);
}

TEST_F(SessionTest, SetWorkPartDoesNothingInTheHandleStyle) {
  test::ScopedEnv on("VEK_MEROLIN_LOGFILE", std::string("TRUE"));
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* session = CCatiaV5Session::GetSessionObject();
  // Neither id has a document, yet the result is 0, the current document stays and nothing is
  // traced.
  EXPECT_EQ(CCatiaV5Session::SetWorkPart(5), 0);
  EXPECT_EQ(CCatiaV5Session::SetWorkPart(-1), 0);
  EXPECT_EQ(CCatiaV5Session::GetSessionObject(), session);
  CCatiaV5Session::TerminateV5Session();
  EXPECT_EQ(test::ReadText(kLogName).find("SetWorkPart"), std::string::npos);
}

TEST_F(SessionTest, SetWorkPartInTheWorkPartStyle) {
  test::ScopedEnv on("VEK_MEROLIN_LOGFILE", std::string("TRUE"));
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* session = CCatiaV5Session::GetSessionObject();
  SessionState().m_handleStyle = false;
  // This document lives on the stack, so it must be out of the table before the session ends,
  // since the terminate deletes the documents it finds there.
  CCatiaV5File other;
  SessionState().m_documents[3] = &other;

  // An unknown id is refused with -5003 and leaves the current document as it was.
  EXPECT_EQ(CCatiaV5Session::SetWorkPart(5), -5003);
  EXPECT_EQ(CCatiaV5Session::SetWorkPart(-1), -5003);
  EXPECT_EQ(CCatiaV5Session::GetSessionObject(), session);
  EXPECT_EQ(CCatiaV5Session::SetWorkPart(3), 0);
  EXPECT_EQ(CCatiaV5Session::GetSessionObject(), &other);
  EXPECT_EQ(SessionState().m_currentDocumentId, 3);
  SessionState().m_documents.erase(3);
  EXPECT_EQ(CCatiaV5Session::SetWorkPart(0), 0);
  EXPECT_EQ(CCatiaV5Session::GetSessionObject(), session);
  CCatiaV5Session::TerminateV5Session();

  std::string log = test::ReadText(kLogName);
  // In this style the terminate traces two more SetWorkPart calls than in the handle style: one of
  // its own, and one nested in CloseV5File. The last two returns are those of CloseV5File and of
  // the terminate.
  const std::string expected =
      "CCatiaV5Session::SetWorkPart\nPartId: 5\nReturn: -5003\n"
      "CCatiaV5Session::SetWorkPart\nPartId: -1\nReturn: -5003\n"
      "CCatiaV5Session::SetWorkPart\nPartId: 3\nReturn: 0\n"
      "CCatiaV5Session::SetWorkPart\nPartId: 0\nReturn: 0\n"
      "CCatiaV5Session::TerminateV5Session\n"
      "CCatiaV5Session::SetWorkPart\nPartId: 0\nReturn: 0\n"
      "CCatV5Module::CloseV5File\nId: -1\n"
      "CCatiaV5Session::SetWorkPart\nPartId: 0\nReturn: 0\n"
      "Return: 0\n"
      "Return: 0\n";
  // Without this check a shorter log would make the subtraction below wrap around and substr
  // throw.
  ASSERT_GE(log.size(), expected.size());
  EXPECT_EQ(log.substr(log.size() - expected.size()), expected);
}

TEST_F(SessionTest, TerminateClosesTheOpenDocumentsAndTheSessionDocument) {
  CCatiaV5Session::InitializeV5Session();
  SessionState().m_handleStyle = false;
  // A work part that is not the session document: the terminate makes the
  // session document current, closes and deletes every other document, then
  // deletes the session document.
  auto* other = new CCatiaV5File();
  // Allocated on the heap because the terminate takes over its deletion; the test must not delete
  // it.
  SessionState().m_documents[4] = other;
  ASSERT_EQ(CCatiaV5Session::SetWorkPart(4), 0);
  SessionState().m_processScenes = true;
  SessionState().m_partInitialised = true;
  EXPECT_EQ(CCatiaV5Session::TerminateV5Session(), 0);
  EXPECT_EQ(CCatiaV5Session::GetSessionObject(), nullptr);
  EXPECT_TRUE(SessionState().m_documents.empty());
  // The pending initialisations end with the session; the style stays.
  EXPECT_FALSE(SessionState().m_handleStyle);
  EXPECT_FALSE(SessionState().m_processScenes);
  EXPECT_FALSE(SessionState().m_partInitialised);
  EXPECT_EQ(SessionState().m_currentDocumentId, 0);
}

// The work-part style, once a document of it was made, outlives the session:
// a later session looks the id up (and misses) instead of doing nothing.
TEST_F(SessionTest, TheWorkPartStyleSurvivesTheSession) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  ASSERT_EQ(module->InitializeCATPart(&body, K7R_V5R20), 0);
  test::TempDir out;
  std::string path = out.File("style.CATPart");
  // Creating the part, not starting the session, is what switches to the work-part style.
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  ASSERT_FALSE(SessionState().m_handleStyle);
  EXPECT_EQ(CCatiaV5Session::TerminateV5Session(), 0);
  EXPECT_FALSE(SessionState().m_handleStyle);

  CCatiaV5Session::InitializeV5Session();
  // In the handle style this would return 0; -5003 shows that the id was really looked up.
  EXPECT_EQ(CCatiaV5Session::SetWorkPart(77), -5003);
  EXPECT_EQ(CCatiaV5Session::SetWorkPart(0), 0);
  CCatiaV5Session::TerminateV5Session();
}

TEST(VersionTest, VersionTextWithOrWithoutASession) {
  EXPECT_STREQ(CC5GetMerolinVersion(), "29.0.0 20180702");
  CCatiaV5Session::InitializeV5Session();
  EXPECT_STREQ(CC5GetMerolinVersion(), "29.0.0 20180702");
  CCatiaV5Session::TerminateV5Session();
}

TEST(FreeLibraryMemoryTest, FreesAndClearsThePointer) {
  // A null argument is accepted, and so is the already cleared pointer in the last call.
  FreeLibraryMemory(nullptr);
  void* block = std::malloc(16);
  FreeLibraryMemory(&block);
  EXPECT_EQ(block, nullptr);
  FreeLibraryMemory(&block);
  EXPECT_EQ(block, nullptr);
}

#pragma once
// Session fixtures shared by the writer and reader tests.

#include <gtest/gtest.h>

#include <string>

#include "catv5/catv5.h"
#include "core/document/CatiaV5File.h"
#include "core/session/SessionState.h"
#include "tests/TestSupport.h"

namespace test {

// The document ids, the trace-log session count and the style run on through
// the whole process; a test that expects the first id, the first logged
// session or the handle style starts from the state of a fresh process.
inline void CountersOfAFreshProcess() {
  SessionState().m_documentIdCounter = 0;
  SessionState().m_sessionCount = 0;
  SessionState().m_handleStyle = true;
}

// A session in a clean folder, with the temporary files in a folder of their own.
class SessionTest : public ::testing::Test {
protected:
  void SetUp() override {
    CountersOfAFreshProcess();
    CK7RSetTemporaryDir(temp.path().string().c_str());
    CCatiaV5Session::InitializeV5Session();
    module = CCatiaV5Session::GetSessionObject();
  }
  void TearDown() override {
    CCatiaV5Session::TerminateV5Session();
    CK7RSetTemporaryDir(nullptr);
  }

  TempDir temp;
  TempDir out;
  CCatV5Module* module = nullptr;
};

// Writes an empty CATPart of the given release in its own session; false when the library refuses.
inline bool WriteEmptyPart(int release, std::string path) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  bool written = module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release)) == 0 &&
                 module->CreateV5File(path.data(), false) > 0 && module->CloseV5File(0) == 1;
  CCatiaV5Session::TerminateV5Session();
  return written;
}

}  // namespace test

// The life of a CGR document's temporary file: a stale file of the same name
// is left alone, and no temporary file stays after a close or a failed
// construction, in either style of creating the document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/catv5.h"
#include "cgr/CatV5CGR.h"
#include "core/document/TemporaryFiles.h"
#include "core/session/SessionState.h"
#include "tests/SessionSupport.h"

namespace {

char* CopyText(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::strcpy(copy, text.c_str());
  return copy;
}

class CgrDocumentTest : public test::SessionTest {
protected:
  // The temporary file name the document takes for candidate n.
  std::string Candidate(int n) const {
    return temp.File("cgrbody" + TemporaryProcessText() + (n == 0 ? std::string() : std::to_string(n)) + ".tmp");
  }
  int TemporaryFileCount() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
      if (entry.path().filename().string().rfind("cgrbody", 0) == 0) ++count;
    }
    return count;
  }
};

TEST_F(CgrDocumentTest, AStaleTemporaryFileStaysAndTheNextNameIsTaken) {
  {
    std::FILE* stale = std::fopen(Candidate(0).c_str(), "wb");
    ASSERT_NE(stale, nullptr);
    std::fputs("stale", stale);
    std::fclose(stale);
  }
  K7RCgrOpt options;
  options.outputPath = CopyText(out.File("a.cgr"));
  options.cgrOption = 1;
  CK7RCATCgr* handle = nullptr;
  ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
  auto* cgr = dynamic_cast<CCatV5CGR*>(static_cast<CK7RCATCgrInside*>(handle)->m_document);
  ASSERT_NE(cgr, nullptr);
  EXPECT_EQ(cgr->m_tempPath, Candidate(1));
  EXPECT_EQ(test::ReadText(Candidate(0)), "stale");
  module->CloseV5CATCgr(handle);
  EXPECT_EQ(handle, nullptr);
  // Only the file the library did not make is left.
  EXPECT_FALSE(std::filesystem::exists(Candidate(1)));
  EXPECT_TRUE(std::filesystem::exists(Candidate(0)));
}

TEST_F(CgrDocumentTest, NoTemporaryFileStaysAfterACloseInEitherStyle) {
  K7RCgrOpt options;
  options.outputPath = CopyText(out.File("h.cgr"));
  CK7RCATCgr* handle = nullptr;
  ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
  EXPECT_EQ(TemporaryFileCount(), 1);
  // The handle-style document stays out of the session map.
  EXPECT_EQ(SessionState().m_documents.size(), 1u);
  module->CloseV5CATCgr(handle);
  EXPECT_EQ(TemporaryFileCount(), 0);

  ASSERT_EQ(module->InitializeCATCGR(K7R_V5R20, true), 0);
  std::string path = out.File("w.cgr");
  ASSERT_GT(module->CreateV5File(path.data(), false), 0);
  EXPECT_EQ(TemporaryFileCount(), 1);
  module->CloseV5File(0);
  EXPECT_EQ(TemporaryFileCount(), 0);
}

TEST_F(CgrDocumentTest, AnOutputThatCannotBeOpenedLeavesNothing) {
  // A folder of the output's name: the path is valid, the file cannot be opened.
  const std::string unreachable = out.File("taken.cgr");
  std::filesystem::create_directory(unreachable);
  K7RCgrOpt options;
  options.outputPath = CopyText(unreachable);
  CK7RCATCgr* handle = nullptr;
  EXPECT_EQ(module->CreateV5Cgr(&options, handle), -10001);
  EXPECT_EQ(handle, nullptr);
  std::string path = unreachable;
  EXPECT_EQ(module->CreateV5File(path.data(), false), -10000);
  EXPECT_EQ(TemporaryFileCount(), 0);
}

TEST_F(CgrDocumentTest, DeletingAnUnsavedDocumentRemovesItsTemporaryFile) {
  K7RCgrOpt options;
  options.outputPath = CopyText(out.File("d.cgr"));
  options.cgrOption = 1;
  CK7RCATCgr* handle = nullptr;
  ASSERT_EQ(module->CreateV5Cgr(&options, handle), 0);
  {
    K7RRepCollection collection(handle);
    EXPECT_EQ(collection.SetAsRootRep(), 1);
  }
  delete handle;
  EXPECT_EQ(TemporaryFileCount(), 0);
}

}  // namespace

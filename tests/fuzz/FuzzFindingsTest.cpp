// Faults the public interface's fuzz target found, each as a plain test beside
// its regression input in fuzz/corpus-api.
#include <gtest/gtest.h>

#include <string>

#include "catv5/catv5.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/SessionSupport.h"

namespace {

bool Opens(const std::string& path) {
  V5FileContext context;
  V5FileInitContext(&context, 0);
  const bool opened = V5FileOpen(path.c_str(), &context, 1) == 0;
  V5FileClose(&context);
  return opened;
}

using FuzzFindingsTest = test::SessionTest;

// Closing every document closes the newest (the work part) first; the next
// one's save asks for the work part, which must not be the deleted document
// (found-close-all-frees-the-work-part-first: a heap-use-after-free).
TEST_F(FuzzFindingsTest, ClosingAllDocumentsSavesEachAfterTheWorkPartIsGone) {
  std::string first = out.File("first.CATPart");
  std::string second = out.File("second.CATPart");
  ASSERT_GT(module->CreateV5File(first.data(), false), 0);
  ASSERT_GT(module->CreateV5File(second.data(), false), 0);
  EXPECT_EQ(module->CloseV5File(-1), 0);
  EXPECT_EQ(CCatiaV5Session::GetSessionObject(), module);
  EXPECT_TRUE(Opens(first));
  EXPECT_TRUE(Opens(second));
}

}  // namespace

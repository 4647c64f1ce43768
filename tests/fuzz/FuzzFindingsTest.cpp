// Faults the public interface's fuzz target found, each as a plain test beside
// its regression input in fuzz/corpus-api.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "catv5/K7RDataClasses.h"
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

// A create refused for its journal (-5406) leaves no output behind: the
// product's never-completed output is removed like the part's
// (found-refused-create-leaves-no-file: an empty CATProduct stayed).
TEST_F(FuzzFindingsTest, ARefusedCreateLeavesNoFile) {
  const std::string unopenable = out.File("no-such-folder/journal.xml");
  auto journal = [&] {
    char* path = static_cast<char*>(std::malloc(unopenable.size() + 1));
    std::strcpy(path, unopenable.c_str());
    return path;
  };
  std::string productPath = out.File("refused.CATProduct");
  K7RProdOpt product;
  product.outputPath = productPath.data();
  product.journal = 1;
  product.journalPath = journal();
  CK7RCATProduct* productHandle = nullptr;
  EXPECT_EQ(module->CreateV5CATProduct(&product, productHandle), -5406);
  EXPECT_EQ(productHandle, nullptr);
  EXPECT_FALSE(std::filesystem::exists(productPath));

  std::string partPath = out.File("refused.CATPart");
  K7RPartOpt part;
  part.outputPath = partPath.data();
  part.journal = 1;
  part.journalPath = journal();
  CK7RCATPart* partHandle = nullptr;
  EXPECT_EQ(module->CreateV5CATPart(&part, partHandle), -5406);
  EXPECT_FALSE(std::filesystem::exists(partPath));
}

}  // namespace

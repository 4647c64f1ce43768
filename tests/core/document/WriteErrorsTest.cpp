// Closes of every document kind that cannot write: a full disk (a file size
// limit), the output folder removed before the close, and a temporary folder
// that cannot hold files. Each returns a failure and leaves neither the output
// nor a temporary file behind.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "catv5/catv5.h"
#include "tests/SessionSupport.h"

namespace {

enum class Kind { Part, Product, Cgr };

const char* Extension(Kind kind) {
  switch (kind) {
    case Kind::Part: return ".CATPart";
    case Kind::Product: return ".CATProduct";
    case Kind::Cgr: return ".cgr";
  }
  return "";
}

// Every write past `bytes` of any file fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

class WriteErrorsTest : public test::SessionTest, public ::testing::WithParamInterface<Kind> {
protected:
  // A document of the kind in the work-part style under folder; its id.
  int Create(const std::string& folder) {
    std::filesystem::create_directories(folder);
    path = folder + "/doc" + Extension(GetParam());
    if (GetParam() == Kind::Product && module->InitializeCATProduct(K7R_V5R20) != 0) return -1;
    if (GetParam() == Kind::Cgr && module->InitializeCATCGR(K7R_V5R20, false) != 0) return -1;
    return module->CreateV5File(path.data(), false);
  }
  bool TemporaryFilesLeft() const { return !std::filesystem::is_empty(temp.path()); }

  std::string path;
};

TEST_P(WriteErrorsTest, FullDisk) {
  const int id = Create(out.File("full"));
  ASSERT_GT(id, 0);
  int result = 0;
  {
    FileSizeLimit limit(1024);
    result = module->CloseV5File(id);
  }
  EXPECT_LT(result, 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(TemporaryFilesLeft());
}

TEST_P(WriteErrorsTest, OutputFolderRemovedBeforeTheClose) {
  const std::string folder = out.File("gone");
  const int id = Create(folder);
  ASSERT_GT(id, 0);
  std::filesystem::remove_all(folder);
  EXPECT_LT(module->CloseV5File(id), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(TemporaryFilesLeft());
}

TEST_P(WriteErrorsTest, TemporaryFileNotCreatable) {
  // A temporary folder below a plain file: nothing can be created in it, not even by root.
  const std::string blocker = temp.File("plain");
  { std::FILE* f = std::fopen(blocker.c_str(), "wb"); ASSERT_NE(f, nullptr); std::fclose(f); }
  CK7RSetTemporaryDir((blocker + "/tmp").c_str());
  const int id = Create(out.File("notemp"));
  if (GetParam() == Kind::Product) {
    // A product keeps no temporary file: it is written.
    ASSERT_GT(id, 0);
    EXPECT_EQ(module->CloseV5File(id), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
  } else {
    // The part's and the CGR's temporary streams cannot be made: refused at creation.
    EXPECT_EQ(id, -10001);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  std::filesystem::remove(blocker);
  EXPECT_FALSE(TemporaryFilesLeft());
}

INSTANTIATE_TEST_SUITE_P(Kinds, WriteErrorsTest, ::testing::Values(Kind::Part, Kind::Product, Kind::Cgr));

}  // namespace

// Closes of every document kind that cannot write: a full disk (a file size
// limit), the output folder removed before the close or made read-only
// (immutable, which binds root too) before the creation, and a temporary folder
// that cannot hold files. Each returns a failure and leaves neither the output
// nor a temporary file behind.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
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

// Makes a folder immutable for the scope (`chattr +i`: nothing can be created
// in it or removed from it, not even by root); cleared again on every exit.
class ImmutableFolder {
public:
  explicit ImmutableFolder(const std::string& folder) : folder_(folder) {
    set_ = std::system(("chattr +i '" + folder_ + "' 2>/dev/null").c_str()) == 0;
  }
  ~ImmutableFolder() {
    if (set_ && std::system(("chattr -i '" + folder_ + "' 2>/dev/null").c_str()) != 0) {
      ADD_FAILURE() << "chattr -i failed on " << folder_;
    }
  }
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;
  bool set() const { return set_; }

private:
  std::string folder_;
  bool set_ = false;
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

// The output is opened at the creation, so a folder made read-only later does
// not keep the close from writing it whole.
TEST_P(WriteErrorsTest, OutputFolderReadOnlyDuringTheClose) {
  const std::string folder = out.File("locked");
  const int id = Create(folder);
  ASSERT_GT(id, 0);
  int result = 0;
  {
    ImmutableFolder locked(folder);
    if (!locked.set()) {
      module->CloseV5File(id);
      GTEST_SKIP() << "chattr +i not available on " << folder;
    }
    result = module->CloseV5File(id);
  }
  EXPECT_EQ(result, 1);
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  EXPECT_FALSE(TemporaryFilesLeft());
}

TEST_P(WriteErrorsTest, OutputFolderReadOnlyAtTheCreation) {
  const std::string folder = out.File("locked");
  std::filesystem::create_directories(folder);
  ImmutableFolder locked(folder);
  if (!locked.set()) GTEST_SKIP() << "chattr +i not available on " << folder;
  EXPECT_LT(Create(folder), 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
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

// The same closes in the handle style: the handle's close fails, the handle is
// released, and nothing is left.
class HandleWriteErrorsTest : public WriteErrorsTest {
protected:
  // Creates the kind's document through a handle under folder; false when refused.
  bool Open(const std::string& folder) {
    std::filesystem::create_directories(folder);
    path = folder + "/doc" + Extension(GetParam());
    switch (GetParam()) {
      case Kind::Part: {
        K7RPartOpt options;
        options.outputPath = path.data();
        options.release = K7R_V5R20;
        return module->CreateV5CATPart(&options, part_) == 0 && part_ != nullptr;
      }
      case Kind::Product: {
        K7RProdOpt options;
        options.outputPath = path.data();
        options.release = K7R_V5R20;
        return module->CreateV5CATProduct(&options, product_) == 0 && product_ != nullptr;
      }
      case Kind::Cgr: {
        K7RCgrOpt options;
        options.outputPath = static_cast<char*>(std::malloc(path.size() + 1));
        std::memcpy(options.outputPath, path.c_str(), path.size() + 1);
        options.release = K7R_V5R20;
        return module->CreateV5Cgr(&options, cgr_) == 0 && cgr_ != nullptr;
      }
    }
    return false;
  }
  int Close() {
    switch (GetParam()) {
      case Kind::Part: return module->CloseV5CATPart(part_);
      case Kind::Product: return module->CloseV5CATProduct(product_);
      case Kind::Cgr: return module->CloseV5CATCgr(cgr_);
    }
    return 0;
  }
  bool Released() const { return part_ == nullptr && product_ == nullptr && cgr_ == nullptr; }

  CK7RCATPart* part_ = nullptr;
  CK7RCATProduct* product_ = nullptr;
  CK7RCATCgr* cgr_ = nullptr;
};

TEST_P(HandleWriteErrorsTest, FullDisk) {
  ASSERT_TRUE(Open(out.File("full")));
  int result = 0;
  {
    FileSizeLimit limit(1024);
    result = Close();
  }
  EXPECT_LT(result, 0);
  EXPECT_TRUE(Released());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(TemporaryFilesLeft());
}

TEST_P(HandleWriteErrorsTest, OutputFolderRemovedBeforeTheClose) {
  const std::string folder = out.File("gone");
  ASSERT_TRUE(Open(folder));
  std::filesystem::remove_all(folder);
  EXPECT_LT(Close(), 0);
  EXPECT_TRUE(Released());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(TemporaryFilesLeft());
}

TEST_P(HandleWriteErrorsTest, OutputFolderReadOnlyDuringTheClose) {
  const std::string folder = out.File("locked");
  ASSERT_TRUE(Open(folder));
  int result = 0;
  {
    ImmutableFolder locked(folder);
    if (!locked.set()) {
      Close();
      GTEST_SKIP() << "chattr +i not available on " << folder;
    }
    result = Close();
  }
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(Released());
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  EXPECT_FALSE(TemporaryFilesLeft());
}

TEST_P(HandleWriteErrorsTest, OutputFolderReadOnlyAtTheCreation) {
  const std::string folder = out.File("locked");
  std::filesystem::create_directories(folder);
  ImmutableFolder locked(folder);
  if (!locked.set()) GTEST_SKIP() << "chattr +i not available on " << folder;
  EXPECT_FALSE(Open(folder));
  EXPECT_TRUE(Released());
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_FALSE(TemporaryFilesLeft());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HandleWriteErrorsTest, ::testing::Values(Kind::Part, Kind::Product, Kind::Cgr));

INSTANTIATE_TEST_SUITE_P(Kinds, WriteErrorsTest, ::testing::Values(Kind::Part, Kind::Product, Kind::Cgr));

}  // namespace

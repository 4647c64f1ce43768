// Removing an output or temporary file never removes what is not a file: a
// device, a pipe or a folder named as an output stays where it was, also
// when a document writing to it is dropped unsaved or fails its close.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "catv5/catv5.h"
#include "core/platform/Platform.h"
#include "product/CatV5Product.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {

bool IsCharacterDevice(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// A null device of our own in the folder (the system's one is never touched);
// false where devices cannot be made.
bool MakeNullDevice(const std::string& path) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 && IsCharacterDevice(path);
}

TEST(RemoveOnlyFilesTest, AFolderAPipeAndADeviceStay) {
  using catv5::platform::RemoveNarrow;
  test::TempDir dir;
  const std::string folder = dir.File("folder");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  EXPECT_EQ(RemoveNarrow(folder.c_str()), -1);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(RemoveNarrow(pipe.c_str()), -1);
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  const std::string device = dir.File("null");
  if (MakeNullDevice(device)) {
    EXPECT_EQ(RemoveNarrow(device.c_str()), -1);
    EXPECT_TRUE(IsCharacterDevice(device));
  }
  // A file and a link still go.
  const std::string file = dir.File("file");
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const std::string link = dir.File("link");
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  EXPECT_EQ(RemoveNarrow(link.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(RemoveNarrow(file.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
}

class DeviceOutputTest : public test::SessionTest {};

// A product dropped unsaved, and part, product and CGR handles closed onto a
// device, leave the device in place whatever the close reports.
TEST_F(DeviceOutputTest, DocumentsWritingToADeviceLeaveIt) {
  const std::string device = out.File("null");
  if (!MakeNullDevice(device)) GTEST_SKIP() << "devices cannot be made here";
  { CCatV5Product dropped(device.c_str(), K7R_V5R28, false, false, nullptr, false); }
  EXPECT_TRUE(IsCharacterDevice(device));

  std::string path = device;
  K7RPartOpt partOptions;
  partOptions.outputPath = path.data();
  CK7RCATPart* part = nullptr;
  if (module->CreateV5CATPart(&partOptions, part) == 0) module->CloseV5CATPart(part);
  EXPECT_TRUE(IsCharacterDevice(device));

  K7RProdOpt productOptions;
  productOptions.outputPath = path.data();
  CK7RCATProduct* product = nullptr;
  if (module->CreateV5CATProduct(&productOptions, product) == 0) module->CloseV5CATProduct(product);
  EXPECT_TRUE(IsCharacterDevice(device));

  K7RCgrOpt cgrOptions;
  cgrOptions.outputPath = strdup(path.c_str());
  cgrOptions.release = K7R_V5R20;
  CK7RCATCgr* cgr = nullptr;
  if (module->CreateV5Cgr(&cgrOptions, cgr) == 0) module->CloseV5CATCgr(cgr);
  EXPECT_TRUE(IsCharacterDevice(device));
}

}  // namespace

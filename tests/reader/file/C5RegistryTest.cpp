// The reader's entry functions that need no document: the extension test, the
// known folders, the current handle, the describing functions on missing and
// foreign files, and the last-error codes when the reading code throws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/file/C5Registry.h"
#include "tests/TestSupport.h"

namespace {

class C5RegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    CC5ResetRegistryForTest();
    CC5SetLastError(0);
  }
  void TearDown() override {
    CC5SetFaultHook(nullptr);
    CC5ResetRegistryForTest();
    CC5SetLastError(0);
  }
  test::TempDir dir;
};

void Throw(const char*) { throw new CC5Exception("injected"); }

TEST_F(C5RegistryTest, DocumentTypeFromExtension) {
  const struct {
    const char* path;
    int type;
  } cases[] = {
      {"a.CATPart", 0},        {"a.catpart", 0},      {"dir/a.CaTpArT", 0}, {"a.CATProduct", 1},
      {"a.catPRODUCT", 1},     {"x.cATpRoDuCt", 1},   {"a.model", 2},       {"a.MODEL", 2},
      {"a.Model", 2},          {"a.CATPartX", -1},    {"a.CATPARTX", -1},   {"noextension", -1},
      {"a.cgr", -1},           {"a.CATMaterial", -1}, {"dir.CATPart/x", -1}, {"", -1},
      {".CATPart", 0},         {"a.", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CC5DocumentTypeFromExtension(c.path), c.type) << c.path;
  EXPECT_EQ(CC5DocumentTypeFromExtension(nullptr), -1);
  // An extension of 255 characters fits the buffer; one of 256 is refused, not cut.
  const std::string fits = "a." + std::string(254, 'x');
  const std::string longer = "a.CATPart" + std::string(247, 'x');
  EXPECT_EQ(CC5DocumentTypeFromExtension(fits.c_str()), -1);
  EXPECT_EQ(CC5DocumentTypeFromExtension(longer.c_str()), -1);
  EXPECT_EQ(CC5GetLastError(), 0);
}

TEST_F(C5RegistryTest, KnownPaths) {
  const std::string a = dir.path().string();
  std::filesystem::create_directory(dir.File("b"));
  const std::string b = dir.File("b");
  const std::string missing = dir.File("missing");
  const char* three[] = {a.c_str(), b.c_str(), missing.c_str()};
  int* statuses = nullptr;
  EXPECT_EQ(CC5AddKnownPaths(3, three, &statuses), 21);
  ASSERT_NE(statuses, nullptr);
  EXPECT_EQ(statuses[0], 1);
  EXPECT_EQ(statuses[1], 1);
  EXPECT_EQ(statuses[2], 0);
  CC5FreeBuffer(&statuses);
  EXPECT_EQ(statuses, nullptr);
  EXPECT_EQ(CC5GetKnownPathCount(), 2);
  EXPECT_STREQ(CC5GetKnownPath(0), a.c_str());
  EXPECT_STREQ(CC5GetKnownPath(1), b.c_str());
  EXPECT_EQ(CC5GetKnownPath(2), nullptr);
  EXPECT_EQ(CC5GetKnownPath(-1), nullptr);

  // The same folder in other letter case is known already (the file functions
  // are not asked: the folder exists in its first spelling only).
  std::string upper = b;
  upper.back() = 'B';
  const std::string bUpperParent = a + "/B";
  std::filesystem::create_directory(bUpperParent);
  const char* again[] = {bUpperParent.c_str()};
  EXPECT_EQ(CC5AddKnownPaths(1, again, &statuses), 20);
  EXPECT_EQ(statuses[0], 2);
  CC5FreeBuffer(&statuses);
  const char* all[] = {a.c_str()};
  EXPECT_EQ(CC5AddKnownPaths(1, all, &statuses), 20);
  EXPECT_EQ(statuses[0], 2);
  CC5FreeBuffer(&statuses);
  std::filesystem::create_directory(dir.File("c"));
  const std::string c = dir.File("c");
  const char* one[] = {c.c_str()};
  EXPECT_EQ(CC5AddKnownPaths(1, one, &statuses), 1);
  EXPECT_EQ(statuses[0], 1);
  CC5FreeBuffer(&statuses);
  EXPECT_EQ(CC5GetKnownPathCount(), 3);
  EXPECT_EQ(CC5GetKnownPath(3), nullptr);

  EXPECT_EQ(CC5AddKnownPaths(0, one, &statuses), 20);
  EXPECT_EQ(statuses, nullptr);
  EXPECT_EQ(CC5AddKnownPaths(1, one, nullptr), 11);
  // A path too long for the file functions is refused, not cut.
  const std::string longPath = a + "/" + std::string(600, 'x');
  const char* tooLong[] = {longPath.c_str()};
  EXPECT_EQ(CC5AddKnownPaths(1, tooLong, &statuses), 20);
  EXPECT_EQ(statuses[0], 0);
  CC5FreeBuffer(&statuses);
}

TEST_F(C5RegistryTest, CurrentHandle) {
  EXPECT_EQ(CC5GetCurrentHandle(), 0);
  EXPECT_EQ(CC5SetCurrentHandle(7), 1);
  EXPECT_EQ(CC5GetCurrentHandle(), 7);
  EXPECT_EQ(CC5SetCurrentHandle(-3), 1);
  EXPECT_EQ(CC5GetCurrentHandle(), -3);
  EXPECT_EQ(CC5SetCurrentHandle(0), 0);
  EXPECT_EQ(CC5GetCurrentHandle(), 0);
  // An object that is no registered document has no handle.
  CC5Object object;
  EXPECT_EQ(CC5ActivateDocument(&object), 0);
  EXPECT_EQ(CC5ActivateDocument(nullptr), 0);
  EXPECT_EQ(CC5FindDocumentByPath("nothing"), nullptr);
  EXPECT_EQ(CC5FindDocumentByPath(nullptr), nullptr);
}

TEST_F(C5RegistryTest, ReleasingWithoutRegistration) {
  CC5ReleaseObject(nullptr);
  CC5Object* null = nullptr;
  CC5ReleaseObject(&null);
  EXPECT_EQ(null, nullptr);
  CC5SetCurrentHandle(5);
  CC5Object* object = new CC5Object();
  CC5ReleaseObject(&object);
  EXPECT_EQ(object, nullptr);
  CC5Object* other = new CC5Object();
  CC5DeleteObject(&other);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(CC5GetCurrentHandle(), 5);
  // Buffers go back to the C allocator (ASan checks the pairing).
  char* text = static_cast<char*>(std::malloc(8));
  CC5FreeBuffer2(&text);
  EXPECT_EQ(text, nullptr);
  unsigned char* bytes = static_cast<unsigned char*>(std::malloc(8));
  CC5FreeBuffer3(&bytes);
  EXPECT_EQ(bytes, nullptr);
  CC5FreeBuffer(nullptr);
  EXPECT_EQ(CC5GetLastError(), 0);
}

TEST_F(C5RegistryTest, DescribingMissingAndForeignFiles) {
  const std::string missing = dir.File("missing.CATPart");
  const std::string foreign = dir.File("text.CATPart");
  std::ofstream(foreign) << std::string(300, 'x');
  int release = 9, servicePack = 9, extension = 9;
  EXPECT_EQ(CC5IdentifyDocument(nullptr, &release, &servicePack, &extension), -2);
  EXPECT_EQ(CC5IdentifyDocument(missing.c_str(), &release, &servicePack, &extension), -2);
  EXPECT_EQ(CC5IdentifyDocument(foreign.c_str(), &release, &servicePack, &extension), -1);
  unsigned char* preview = reinterpret_cast<unsigned char*>(&release);
  EXPECT_LE(CC5GetPreview(missing.c_str(), &preview), 0);
  EXPECT_EQ(preview, nullptr);
  EXPECT_EQ(CC5GetPreview(nullptr, &preview), 0);
  char* version = nullptr;
  char* date = nullptr;
  char* minimal = nullptr;
  int value = 5;
  EXPECT_EQ(CC5GetVersionInfo(missing.c_str(), &version, &date, &value, &minimal), 0);
  EXPECT_EQ(version, nullptr);
  EXPECT_EQ(date, nullptr);
  EXPECT_EQ(minimal, nullptr);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(CC5GetVersionInfo(nullptr, &version, &date, &value, &minimal), 0);
  unsigned char* identifier = nullptr;
  EXPECT_EQ(CC5GetContainerInfo(missing.c_str(), &identifier), -1);
  EXPECT_EQ(identifier, nullptr);
  EXPECT_EQ(CC5GetContainerInfo(foreign.c_str(), &identifier), -1);
  EXPECT_EQ(CC5GetContainerInfo(nullptr, &identifier), 0);
  // The missing-file paths store no last error.
  EXPECT_EQ(CC5GetLastError(), 0);
  // A path longer than 511 characters is refused, not cut to another file's name.
  const std::string longPath = dir.File(std::string(600, 'a') + ".CATPart");
  EXPECT_EQ(CC5IdentifyDocument(longPath.c_str(), &release, &servicePack, &extension), -2);
  EXPECT_EQ(CC5GetPreview(longPath.c_str(), &preview), 0);
  EXPECT_EQ(CC5GetContainerInfo(longPath.c_str(), &identifier), 0);
}

// Each entry function turns a thrown exception into its own last error.
TEST_F(C5RegistryTest, ThrownExceptionsBecomeLastErrors) {
  const std::string path = dir.File("any.CATPart");
  std::ofstream(path) << "x";
  CC5SetFaultHook(&Throw);
  const struct {
    int code;
    int (*call)(const char*);
    int result;
  } cases[] = {
      {2101, [](const char* p) { int r, s, e; return CC5IdentifyDocument(p, &r, &s, &e); }, -1},
      {2102, [](const char* p) { unsigned char* b = nullptr; return CC5GetPreview(p, &b); }, 0},
      {2104, [](const char* p) { return CC5DocumentTypeFromExtension(p); }, -1},
      {2108, [](const char* p) { char *v, *d, *m; int n; return CC5GetVersionInfo(p, &v, &d, &n, &m); }, 0},
      {2110, [](const char* p) { unsigned char* b = nullptr; return CC5GetContainerInfo(p, &b); }, 0},
      {2106, [](const char*) { CC5Object* o = nullptr; CC5ReleaseObject(&o); return 0; }, 0},
      {2106, [](const char*) { CC5Object* o = nullptr; CC5DeleteObject(&o); return 0; }, 0},
      {2106, [](const char*) { char* b = nullptr; CC5FreeBuffer(&b); return 0; }, 0},
  };
  for (const auto& c : cases) {
    CC5SetLastError(0);
    EXPECT_EQ(c.call(path.c_str()), c.result) << c.code;
    EXPECT_EQ(CC5GetLastError(), c.code);
  }
  // Keep-first: a second failure does not replace the first.
  CC5SetLastError(0);
  EXPECT_EQ(CC5DocumentTypeFromExtension("a.CATPart"), -1);
  unsigned char* b = nullptr;
  EXPECT_EQ(CC5GetPreview(path.c_str(), &b), 0);
  EXPECT_EQ(CC5GetLastError(), 2104);
}

// Keep-first: 2009 is the one code a later code replaces.
TEST_F(C5RegistryTest, LastErrorKeepsTheFirst) {
  CC5SetLastError(2009);
  EXPECT_EQ(CC5DocumentTypeFromExtension(nullptr), -1);
  CC5SetFaultHook(&Throw);
  EXPECT_EQ(CC5DocumentTypeFromExtension("a.CATPart"), -1);
  EXPECT_EQ(CC5GetLastError(), 2104);
  CC5SetLastError(2109);
  EXPECT_EQ(CC5GetLastError(), 2104);
  CC5SetLastError(0);
  EXPECT_EQ(CC5GetLastError(), 0);
}

TEST_F(C5RegistryTest, PathComparison) {
  EXPECT_EQ(CC5ComparePathsNoCase("C:\\Dir\\A.CATPart", "c:\\dir\\a.catpart"), 0);
  EXPECT_NE(CC5ComparePathsNoCase("C:/Dir/A.CATPart", "C:\\Dir\\A.CATPart"), 0);
  EXPECT_LT(CC5ComparePathsNoCase("a", "B"), 0);
  EXPECT_GT(CC5ComparePathsNoCase("ab", "A"), 0);
  // A shared prefix, then the first difference decides on the folded bytes.
  EXPECT_LT(CC5ComparePathsNoCase("/x/Same/Abc", "/x/same/ABD"), 0);
  EXPECT_GT(CC5ComparePathsNoCase("/x/same/Z", "/x/same/a"), 0);
  EXPECT_EQ(CC5ComparePathsNoCase("/x/same/a", "/x/same/a"), 0);
  EXPECT_LT(CC5ComparePathsNoCase("/x/same", "/x/same/a"), 0);
  char out[kCC5PathBufferSize];
  EXPECT_TRUE(CC5ConvertPath(std::string(511, 'x').c_str(), out));
  EXPECT_FALSE(CC5ConvertPath(std::string(512, 'x').c_str(), out));
  EXPECT_STREQ(out, "");
  EXPECT_FALSE(CC5ConvertPath(nullptr, out));
}

}  // namespace

// The document found by a path is the one that registered it first, until that
// one goes; documents registered later under the same path leave the entry of
// the one that holds it.
TEST_F(C5RegistryTest, PathLookupBelongsToTheFirstDocumentOfAPath) {
  const auto copy = [](const char* text) {
    char* c = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(c, text);
    return c;
  };
  CC5Object first, second, third;
  CC5RegisterPath(&first, copy("/top/Part.CATPart"));
  CC5RegisterPath(&second, copy("/TOP/part.catpart"));
  CC5RegisterPath(&first, copy("/top/Other.CATPart"));  // registered already: ignored
  EXPECT_EQ(CC5RegisteredDocumentCount(), 2);
  EXPECT_EQ(CC5FindDocumentByPath("/Top/Part.CATPart"), &first);
  EXPECT_EQ(CC5FindDocumentByPath("/top/Other.CATPart"), nullptr);
  EXPECT_TRUE(CC5UnregisterPath(&first));
  EXPECT_FALSE(CC5UnregisterPath(&first));
  EXPECT_EQ(CC5FindDocumentByPath("/top/Part.CATPart"), nullptr);
  CC5RegisterPath(&third, copy("/top/Part.CATPart"));
  EXPECT_EQ(CC5FindDocumentByPath("/top/Part.CATPart"), &third);
  EXPECT_TRUE(CC5UnregisterPath(&second));
  EXPECT_EQ(CC5FindDocumentByPath("/top/Part.CATPart"), &third);
  EXPECT_TRUE(CC5UnregisterPath(&third));
  EXPECT_EQ(CC5FindDocumentByPath("/top/Part.CATPart"), nullptr);
  EXPECT_EQ(CC5RegisteredDocumentCount(), 0);
}

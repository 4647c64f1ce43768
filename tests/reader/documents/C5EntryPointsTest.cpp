// Opening documents through the entry functions (one document per path, the
// registry's handles and current handle) and through the manager (its status
// codes and the resets of its outputs), on CATIA-saved samples and on parts of
// our own writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5MaterialDocument.h"
#include "catv5/reader/CC5Product.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/documents/C5MaterialDocumentInside.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/C5Registry.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"

namespace {

using test::Bytes;

void Throw(const char*) { throw new CC5Exception("injected"); }

class C5EntryPointsTest : public ::testing::Test {
protected:
  void SetUp() override {
    CC5ResetRegistryForTest();
    CC5SetLastError(0);
    CC5Manager::CreateManager(&manager);
  }
  void TearDown() override {
    CC5SetFaultHook(nullptr);
    CC5ResetRegistryForTest();
    CC5Manager::DeleteManager();
    CC5SetLastError(0);
  }
  // A file that is not a V5 document.
  std::string Foreign(const char* name) {
    const std::string p = dir.File(name);
    std::ofstream(p) << std::string(300, 'x');
    return p;
  }
  test::TempDir dir;
  CC5Manager* manager = nullptr;
};

// The R28 cube's preview: a JPEG image from its start of image (ff d8 ff e0)
// at file offset 49398 to its end of image (ff d9), 2768 bytes.
TEST_F(C5EntryPointsTest, RegistryOnTheSampleCube) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string cube = root + "/r28-cube/Cube.CATPart";
  const std::string roger = root + "/Roger_frontwheelshaftcoupling.CATPart";
  CC5Object* first = CC5OpenPartDocument(cube.c_str(), nullptr, -3);
  ASSERT_NE(first, nullptr);
  auto* part = dynamic_cast<CC5PartInside*>(first);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetHandle(), 1);
  EXPECT_EQ(CC5GetCurrentHandle(), 1);
  EXPECT_EQ(CC5FindDocumentByPath(cube.c_str()), first);

  // Another document gets the next handle and becomes current.
  CC5Object* second = CC5OpenPartDocument(roger.c_str(), nullptr, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(dynamic_cast<CC5PartInside*>(second)->GetHandle(), 2);
  EXPECT_EQ(CC5GetCurrentHandle(), 2);

  // The same path in other letter case is the same document, found before the
  // file is looked for (that spelling names no file here), and made current.
  std::string other = cube;
  for (std::size_t i = root.size(); i < other.size(); ++i)
    other[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(other[i])));
  ASSERT_FALSE(std::filesystem::exists(other));
  EXPECT_EQ(CC5OpenPartDocument(other.c_str(), nullptr, -3), first);
  EXPECT_EQ(CC5GetCurrentHandle(), 1);
  EXPECT_EQ(CC5FindDocumentByPath(other.c_str()), first);
  EXPECT_EQ(CC5ActivateDocument(second), 1);
  EXPECT_EQ(CC5GetCurrentHandle(), 2);
  // A spelling with a doubled separator is another text: another document.
  std::string doubled = cube;
  doubled.insert(doubled.rfind('/'), "/");
  CC5Object* third = CC5OpenPartDocument(doubled.c_str(), nullptr, -3);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, first);
  EXPECT_EQ(CC5GetCurrentHandle(), 3);

  // Releasing a document that is not current keeps the current handle.
  CC5ReleaseObject(&first);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(CC5GetCurrentHandle(), 3);
  EXPECT_EQ(CC5FindDocumentByPath(cube.c_str()), nullptr);
  // Releasing the current one restores it too: it then names no document.
  CC5ReleaseObject(&third);
  EXPECT_EQ(CC5GetCurrentHandle(), 3);
  // The manager's delete takes a registered document out of the registry first.
  EXPECT_EQ(manager->DeleteObject(&second), 1);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(CC5FindDocumentByPath(roger.c_str()), nullptr);
  EXPECT_EQ(CC5RegisteredDocumentCount(), 0);
  // A new open reuses no handle.
  CC5Object* again = CC5OpenPartDocument(cube.c_str(), nullptr, -3);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(dynamic_cast<CC5PartInside*>(again)->GetHandle(), 4);
  EXPECT_EQ(CC5GetLastError(), 0);
  CC5ReleaseObject(&again);
}

TEST_F(C5EntryPointsTest, DescribingTheSamples) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  // Preview: the JPEG from its ff d8 ff e0 to its ff d9, found by hand at these offsets.
  const struct {
    const char* file;
    int type;
    int release;
    long jpegOffset;
    int jpegSize;
    const char* version;
    const char* minimal;
    Bytes id;
  } cases[] = {
      {"r28-cube/Cube.CATPart", 0, 28, 49398, 2768, "5.28.1", "CATIAV5R28",
       {0x86, 0x50, 0xd4, 0x0c, 0x00, 0x00, 0x35, 0x34, 0x62, 0x29, 0xb0, 0x3a, 0x00, 0x00, 0x02, 0x74}},
      {"Roger_frontwheelshaftcoupling.CATPart", 0, 20, 75840, 2824, "5.20.0", "CATIAV5R20",
       {0, 0, 0, 0, 0, 0, 0x14, 0x10, 0x5a, 0x9f, 0x83, 0xb4, 0x00, 0x00, 0x1f, 0x67}},
      {"r28-cube-assembly/Cube_Assembly.CATProduct", 1, 28, 38401, 2269, "5.28.1", "CATIAV5R28",
       {0x86, 0x50, 0xd4, 0x0c, 0x00, 0x01, 0x3b, 0xd0, 0x62, 0x42, 0xab, 0xe9, 0x00, 0x00, 0x04, 0xf2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = root + "/" + c.file;
    const Bytes file = test::ReadBytes(path);
    ASSERT_GE(file.size(), std::size_t(c.jpegOffset + c.jpegSize));
    const Bytes jpeg(file.begin() + c.jpegOffset, file.begin() + c.jpegOffset + c.jpegSize);
    EXPECT_EQ(Bytes(jpeg.begin(), jpeg.begin() + 4), test::B({0xff, 0xd8, 0xff, 0xe0}));
    EXPECT_EQ(Bytes(jpeg.end() - 2, jpeg.end()), test::B({0xff, 0xd9}));

    int release = 0, servicePack = 0, extension = 0;
    EXPECT_EQ(CC5IdentifyDocument(path.c_str(), &release, &servicePack, &extension), c.type);
    EXPECT_EQ(release, c.release);
    unsigned char* preview = nullptr;
    EXPECT_EQ(CC5GetPreview(path.c_str(), &preview), c.jpegSize);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(Bytes(preview, preview + c.jpegSize), jpeg);
    CC5FreeBuffer(&preview);
    char* version = nullptr;
    char* date = nullptr;
    char* minimal = nullptr;
    int value = 0;
    EXPECT_EQ(CC5GetVersionInfo(path.c_str(), &version, &date, &value, &minimal), 1);
    EXPECT_STREQ(version, c.version);
    EXPECT_STREQ(minimal, c.minimal);
    CC5FreeBuffer(&version);
    CC5FreeBuffer(&date);
    CC5FreeBuffer(&minimal);
    unsigned char* id = nullptr;
    EXPECT_EQ(CC5GetContainerInfo(path.c_str(), &id), 16);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(Bytes(id, id + 16), c.id);
    CC5FreeBuffer(&id);

    // The manager answers the same with status 1.
    int type = 9;
    EXPECT_EQ(manager->IdentifyDocument(path.c_str(), &release, &servicePack, &extension, &type), 1);
    EXPECT_EQ(type, c.type);
    int size = 0;
    EXPECT_EQ(manager->GetPreview(path.c_str(), &preview, &size), 1);
    EXPECT_EQ(size, c.jpegSize);
    EXPECT_EQ(manager->FreeBufferA(&preview), 1);
    EXPECT_EQ(preview, nullptr);
    EXPECT_EQ(manager->GetVersionInfo(path.c_str(), &version, &date, &value, &minimal), 1);
    EXPECT_STREQ(version, c.version);
    EXPECT_EQ(manager->FreeBufferB(&version), 1);
    EXPECT_EQ(manager->FreeBufferC(&date), 1);
    EXPECT_EQ(manager->FreeBufferA(&minimal), 1);
    int result = 0;
    EXPECT_EQ(manager->GetContainerInfo(path.c_str(), &id, &result), 1);
    EXPECT_EQ(result, 16);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(Bytes(id, id + 16), c.id);
    EXPECT_EQ(manager->FreeBufferC(&id), 1);
  }
}

TEST_F(C5EntryPointsTest, ProductsThroughTheEntryFunctions) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string product = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  EXPECT_EQ(CC5OpenProductDocument(nullptr, 1), nullptr);
  EXPECT_EQ(CC5OpenProductDocument(dir.File("missing.CATProduct").c_str(), 1), nullptr);
  EXPECT_EQ(CC5GetLastError(), 2109);
  // A stale code in the last error does not make a good open fail.
  CC5SetLastError(0);
  CC5SetLastError(2100);
  CC5Object* opened = CC5OpenProductDocument(product.c_str(), -3);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(CC5GetCurrentHandle(), 1);
  EXPECT_EQ(CC5OpenProductDocument(product.c_str(), 1), opened);
  CC5SetLastError(0);
  // A file that cannot be read as a product is neither returned nor kept.
  const std::string foreign = Foreign("foreign.CATProduct");
  EXPECT_EQ(CC5OpenProductDocument(foreign.c_str(), 1), nullptr);
  EXPECT_EQ(CC5GetLastError(), 2100);
  EXPECT_EQ(CC5FindDocumentByPath(foreign.c_str()), nullptr);
  EXPECT_EQ(CC5RegisteredDocumentCount(), 1);
  CC5ReleaseObject(&opened);
  EXPECT_EQ(CC5RegisteredDocumentCount(), 0);

  // The assembly's three part files, each once, found beside it in 01_CATParts.
  int count = -7;
  char** paths = nullptr;
  EXPECT_EQ(CC5OpenProductComponents(product.c_str(), &count, &paths), 1);
  ASSERT_EQ(count, 3);
  ASSERT_NE(paths, nullptr);
  const char* kParts[] = {"01_CATParts/Parameters.CATPart", "01_CATParts/Cube.CATPart",
                          "01_CATParts/Cube_part_2.CATPart"};
  for (int i = 0; i < 3; ++i) {
    const std::string listed = paths[i];
    EXPECT_NE(listed.find(kParts[i]), std::string::npos) << listed;
  }
  for (int i = 0; i < 3; ++i) CC5FreeBuffer(&paths[i]);
  CC5FreeBuffer(&paths);
  EXPECT_EQ(CC5OpenProductComponents(nullptr, &count, &paths), 0);
  EXPECT_EQ(CC5OpenProductComponents((root + "/r28-cube/Cube.CATPart").c_str(), &count, &paths), 0);
  CC5SetLastError(0);
  EXPECT_EQ(CC5OpenProductComponents(dir.File("missing.CATProduct").c_str(), &count, &paths), 0);
  EXPECT_EQ(CC5GetLastError(), 2109);
}

TEST_F(C5EntryPointsTest, PartsThatDoNotOpen) {
  // A missing file: null, no code.
  EXPECT_EQ(CC5OpenPartDocument(dir.File("missing.CATPart").c_str(), nullptr, -3), nullptr);
  EXPECT_EQ(CC5OpenPartDocument(nullptr, nullptr, -3), nullptr);
  EXPECT_EQ(CC5GetLastError(), 0);
  // A file whose load fails is not registered (and is deleted: ASan checks the leak).
  const std::string foreign = Foreign("foreign.CATPart");
  EXPECT_EQ(CC5OpenPartDocument(foreign.c_str(), nullptr, 0), nullptr);
  EXPECT_EQ(CC5RegisteredDocumentCount(), 0);
  EXPECT_EQ(CC5GetCurrentHandle(), 0);
  // Material libraries: another type is refused, a missing file too.
  EXPECT_EQ(CC5OpenMaterialDocument(foreign.c_str(), -3), nullptr);
  EXPECT_EQ(CC5OpenMaterialDocument(foreign.c_str(), 0), nullptr);
  EXPECT_EQ(CC5OpenMaterialDocument(dir.File("missing.CATMaterial").c_str(), 5), nullptr);
  EXPECT_EQ(CC5RegisteredDocumentCount(), 0);
  CC5SetLastError(0);
  // Type 5 on a file that is no V5 document: registered, with the structure code.
  CC5Object* material = CC5OpenMaterialDocument(foreign.c_str(), 5);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(CC5GetLastError(), 2013);
  EXPECT_EQ(dynamic_cast<CC5MaterialDocumentInside*>(material)->GetHandle(), 1);
  EXPECT_EQ(CC5OpenMaterialDocument(foreign.c_str(), 5), material);
  CC5ReleaseObject(&material);
  const std::string longPath = dir.File(std::string(600, 'a') + ".CATPart");
  EXPECT_EQ(CC5OpenPartDocument(longPath.c_str(), nullptr, -3), nullptr);
  EXPECT_EQ(CC5OpenProductDocument(longPath.c_str(), 1), nullptr);
}

TEST_F(C5EntryPointsTest, ThrownExceptionsBecomeLastErrors) {
  const std::string foreign = Foreign("foreign.CATPart");
  CC5SetFaultHook(&Throw);
  EXPECT_EQ(CC5OpenPartDocument(foreign.c_str(), nullptr, 0), nullptr);
  EXPECT_EQ(CC5GetLastError(), 2103);
  CC5SetLastError(0);
  EXPECT_EQ(CC5OpenMaterialDocument(foreign.c_str(), 5), nullptr);
  EXPECT_EQ(CC5GetLastError(), 3001);
  CC5SetLastError(0);
  EXPECT_EQ(CC5ResolveEntity(nullptr), -1);
  EXPECT_EQ(CC5GetLastError(), 2105);
  EXPECT_EQ(CC5RegisteredDocumentCount(), 0);
}

// The manager's statuses: 1 done, 0 load failed, 4 null argument, 12 thrown, 23 no file.
TEST_F(C5EntryPointsTest, ManagerStatuses) {
  const std::string missing = dir.File("missing.CATPart");
  const std::string foreign = Foreign("foreign.CATPart");
  CC5Part* part = reinterpret_cast<CC5Part*>(this);
  CC5Object* object = reinterpret_cast<CC5Object*>(this);
  EXPECT_EQ(manager->OpenPart(missing.c_str(), nullptr, &part, -3, nullptr), 23);
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(manager->OpenPart(foreign.c_str(), nullptr, &part, 0, nullptr), 0);
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(manager->OpenPart(nullptr, nullptr, &part, -3, nullptr), 4);
  EXPECT_EQ(manager->OpenPart(foreign.c_str(), nullptr, nullptr, -3, nullptr), 4);
  EXPECT_EQ(manager->OpenProduct(nullptr, &object, 1, nullptr), 4);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(manager->OpenProduct(missing.c_str(), &object, 1, nullptr), 23);
  EXPECT_EQ(manager->OpenMaterialLibrary(nullptr, &object, 5), 4);
  EXPECT_EQ(manager->OpenMaterialLibrary(missing.c_str(), &object, 5), 23);
  EXPECT_EQ(object, nullptr);

  int type = 9, release = 0, servicePack = 0, extension = 0;
  EXPECT_EQ(manager->IdentifyDocument(nullptr, &release, &servicePack, &extension, &type), 4);
  EXPECT_EQ(type, -2);
  EXPECT_EQ(manager->IdentifyDocument(missing.c_str(), &release, &servicePack, &extension, &type), 1);
  EXPECT_EQ(type, -2);
  unsigned char* buffer = nullptr;
  int size = 5;
  EXPECT_EQ(manager->GetPreview(nullptr, &buffer, &size), 4);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(manager->GetPreview(missing.c_str(), &buffer, &size), 1);
  EXPECT_LE(size, 0);
  char* version = reinterpret_cast<char*>(this);
  char* date = version;
  char* minimal = version;
  int value = 5;
  // All four outs are reset, so freeing them afterwards is always safe.
  EXPECT_EQ(manager->GetVersionInfo(nullptr, &version, &date, &value, &minimal), 4);
  EXPECT_EQ(version, nullptr);
  EXPECT_EQ(date, nullptr);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(minimal, nullptr);
  EXPECT_EQ(manager->GetVersionInfo(missing.c_str(), &version, &date, &value, &minimal), 0);
  int result = 5;
  EXPECT_EQ(manager->GetContainerInfo(nullptr, &buffer, &result), 4);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(manager->GetContainerInfo(missing.c_str(), &buffer, &result), 1);
  EXPECT_EQ(result, -1);

  // Buffers: the address of a null pointer is fine, a null address is not.
  char* none = nullptr;
  EXPECT_EQ(manager->FreeBufferA(&none), 1);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(manager->FreeBufferA(nullptr), 4);
  EXPECT_EQ(manager->FreeBufferB(nullptr), 4);
  EXPECT_EQ(manager->FreeBufferC(nullptr), 4);
  EXPECT_EQ(manager->DeleteObject(nullptr), 4);
  CC5Object* nothing = nullptr;
  EXPECT_EQ(manager->DeleteObject(&nothing), 1);

  int index = 7;
  EXPECT_EQ(manager->ResolveEntity(nullptr, nullptr, &index), 4);
  EXPECT_EQ(index, -1);
  CC5PartInside empty;
  index = 7;
  EXPECT_EQ(manager->ResolveEntity(nullptr, &empty, &index), 4);
  EXPECT_EQ(index, -1);
  index = 7;
  EXPECT_EQ(manager->ResolveEntity(&empty, nullptr, &index), 4);
  EXPECT_EQ(index, -1);
  // The owning body tool is not known yet: -1.
  EXPECT_EQ(manager->ResolveEntity(&empty, &empty, &index), 1);
  EXPECT_EQ(index, -1);

  // Thrown exceptions: status 12 with the outputs reset.
  CC5SetFaultHook(&Throw);
  EXPECT_EQ(manager->IdentifyDocument(foreign.c_str(), &release, &servicePack, &extension, &type), 12);
  EXPECT_EQ(type, -1);
  size = 5;
  EXPECT_EQ(manager->GetPreview(foreign.c_str(), &buffer, &size), 12);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(manager->OpenPart(foreign.c_str(), nullptr, &part, 0, nullptr), 12);
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(manager->OpenProduct(foreign.c_str(), &object, 1, nullptr), 12);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(manager->OpenMaterialLibrary(foreign.c_str(), &object, 5), 12);
  EXPECT_EQ(object, nullptr);
  value = 5;
  EXPECT_EQ(manager->GetVersionInfo(foreign.c_str(), &version, &date, &value, &minimal), 12);
  EXPECT_EQ(version, nullptr);
  EXPECT_EQ(date, nullptr);
  EXPECT_EQ(value, 0);
  result = 5;
  EXPECT_EQ(manager->GetContainerInfo(foreign.c_str(), &buffer, &result), 12);
  EXPECT_EQ(result, 0);
  index = 7;
  EXPECT_EQ(manager->ResolveEntity(&empty, &empty, &index), 12);
  EXPECT_EQ(index, -1);
  CC5Object* doomed = new CC5Object();
  EXPECT_EQ(manager->DeleteObject(&doomed), 12);
  CC5SetFaultHook(nullptr);
  EXPECT_EQ(manager->DeleteObject(&doomed), 1);
  EXPECT_EQ(doomed, nullptr);
  // The manager stores no last error of its own.
  EXPECT_EQ(CC5GetLastError(), 0);
}

TEST_F(C5EntryPointsTest, ManagerOpensTheSamples) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string cube = root + "/r28-cube/Cube.CATPart";
  CC5Part* a = nullptr;
  CC5Part* b = nullptr;
  EXPECT_EQ(manager->OpenPart(cube.c_str(), nullptr, &a, -3, nullptr), 1);
  const CC5ReadOptions options;
  EXPECT_EQ(manager->OpenPart(cube.c_str(), nullptr, &b, 0, &options), 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Two documents with consecutive numbers, neither registered.
  EXPECT_NE(a, b);
  const int first = dynamic_cast<CC5PartInside*>(a)->GetHandle();
  EXPECT_EQ(dynamic_cast<CC5PartInside*>(b)->GetHandle(), first + 1);
  EXPECT_EQ(CC5GetCurrentHandle(), first + 1);
  EXPECT_EQ(CC5FindDocumentByPath(cube.c_str()), nullptr);
  CC5Object* product = nullptr;
  EXPECT_EQ(manager->OpenProduct((root + "/r28-cube-assembly/Cube_Assembly.CATProduct").c_str(), &product, -3,
                                 nullptr),
            1);
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(CC5GetCurrentHandle(), first + 2);
  EXPECT_EQ(CC5RegisteredDocumentCount(), 0);
  CC5Object* objectA = a;
  CC5Object* objectB = b;
  EXPECT_EQ(manager->DeleteObject(&objectA), 1);
  EXPECT_EQ(manager->DeleteObject(&objectB), 1);
  EXPECT_EQ(manager->DeleteObject(&product), 1);
  EXPECT_EQ(objectA, nullptr);
}

// The manager's operations for document pointers of other reader classes: a
// part opened into a CC5Object* or a CC5Entity*, a product into a
// CC5Product*, each given back through the address of its own pointer,
// which is cleared; a document that is not of the asked class is deleted
// and the pointer left null. Our own part at release index 10.
TEST_F(C5EntryPointsTest, ManagerTypedDocuments) {
  const std::string path = dir.File("typed.CATPart");
  ASSERT_TRUE(test::WriteEmptyPart(10, path));
  // Writing ended the session, which deleted the manager.
  CC5Manager::CreateManager(&manager);
  CC5Object* object = nullptr;
  ASSERT_EQ(manager->OpenPart(path.c_str(), nullptr, &object, -3, nullptr), 1);
  CC5Part* part = dynamic_cast<CC5Part*>(object);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetType(), 5000);
  EXPECT_EQ(manager->DeleteObject(&part), 1);
  EXPECT_EQ(part, nullptr);
  CC5Entity* entity = nullptr;
  ASSERT_EQ(manager->OpenPart(path.c_str(), nullptr, &entity, -3, nullptr), 1);
  ASSERT_NE(dynamic_cast<CC5Part*>(entity), nullptr);
  EXPECT_EQ(manager->DeleteObject(&entity), 1);
  EXPECT_EQ(entity, nullptr);
  entity = reinterpret_cast<CC5Entity*>(this);
  EXPECT_EQ(manager->OpenPart(dir.File("missing.CATPart").c_str(), nullptr, &entity, -3, nullptr), 23);
  EXPECT_EQ(entity, nullptr);

  CC5Product* product = reinterpret_cast<CC5Product*>(this);
  EXPECT_EQ(manager->OpenProduct(dir.File("missing.CATProduct").c_str(), &product, 1, nullptr), 23);
  EXPECT_EQ(product, nullptr);
  // A part's file opens as an empty product object (no structure node).
  ASSERT_EQ(manager->OpenProduct(path.c_str(), &product, -3, nullptr), 1);
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->GetComponentType(), -1);
  EXPECT_EQ(manager->DeleteObject(&product), 1);
  EXPECT_EQ(product, nullptr);
  // Asked into a part pointer, the product object is not one: deleted, null.
  part = reinterpret_cast<CC5Part*>(this);
  EXPECT_EQ(manager->OpenProduct(path.c_str(), &part, -3, nullptr), 1);
  EXPECT_EQ(part, nullptr);
  CC5MaterialDocument* library = reinterpret_cast<CC5MaterialDocument*>(this);
  EXPECT_EQ(manager->OpenMaterialLibrary(dir.File("missing.CATMaterial").c_str(), &library, 5), 23);
  EXPECT_EQ(library, nullptr);
  EXPECT_EQ(manager->DeleteObject(static_cast<CC5Part**>(nullptr)), 4);

  // The entry functions' release through a part's own pointer.
  CC5Object* opened = CC5OpenPartDocument(path.c_str(), nullptr, -3);
  part = dynamic_cast<CC5Part*>(opened);
  ASSERT_NE(part, nullptr);
  CC5ReleaseObject(&part);
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(CC5RegisteredDocumentCount(), 0);
  CC5ReleaseObject(static_cast<CC5Part**>(nullptr));
}

TEST_F(C5EntryPointsTest, ManagerInstance) {
  EXPECT_EQ(CC5Manager::GetManager(), manager);
  CC5Manager* same = nullptr;
  EXPECT_EQ(CC5Manager::CreateManager(&same), 1);
  EXPECT_EQ(same, manager);
  EXPECT_EQ(CC5Manager::DeleteManager(), 1);
  EXPECT_EQ(CC5Manager::GetManager(), nullptr);
  EXPECT_EQ(CC5Manager::CreateManager(&manager), 1);
  EXPECT_NE(CC5Manager::GetManager(), nullptr);
}

// Our own parts: at release index 10 read whole, at the others with geometry
// reading off; each opens, answers its release and its identifier, and is released.
TEST_F(C5EntryPointsTest, OurOwnParts) {
  for (int index = 0; index <= 18; ++index) {
    SCOPED_TRACE(index);
    const std::string path = dir.File("ours" + std::to_string(index) + ".CATPart");
    ASSERT_TRUE(test::WriteEmptyPart(index, path));
    CC5Manager::CreateManager(&manager);
    const int geometry = CC5GetReadGeometry();
    if (index != 10) CC5DisableReadGeometry();
    CC5SetLastError(0);
    CC5Object* document = CC5OpenPartDocument(path.c_str(), nullptr, -3);
    if (geometry != 0) CC5EnableReadGeometry();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(CC5GetCurrentHandle(), dynamic_cast<CC5PartInside*>(document)->GetHandle());
    int release = 0, servicePack = 0, extension = 0;
    EXPECT_EQ(CC5IdentifyDocument(path.c_str(), &release, &servicePack, &extension), 0);
    EXPECT_EQ(release, index + 10);
    unsigned char* id = nullptr;
    EXPECT_EQ(CC5GetContainerInfo(path.c_str(), &id), 16);
    CC5FreeBuffer(&id);
    CC5ReleaseObject(&document);
    EXPECT_EQ(CC5RegisteredDocumentCount(), 0);
  }
}

}  // namespace

namespace {

// A scene-graph file of ours: identified as type 2, opened as a part document
// that reads it as CGR data; its version information is the file layer's
// answer for such a file (nothing read), with status 1.
class C5EntryPointsCgrTest : public test::SessionTest {};

TEST_F(C5EntryPointsCgrTest, OurSceneGraphFile) {
  const std::string path = out.File("ours.cgr");
  ASSERT_EQ(module->InitializeCATCGR(static_cast<K7RV5Rx>(10), false), 0);
  const int id = module->CreateV5File(const_cast<char*>(path.c_str()), false);
  ASSERT_GT(id, 0);
  ASSERT_EQ(module->CloseV5File(id), 1);
  CC5ResetRegistryForTest();
  CC5Manager* manager = CC5Manager::GetManager();
  ASSERT_NE(manager, nullptr);
  char* version = reinterpret_cast<char*>(this);
  char* date = version;
  char* minimal = version;
  int value = 5;
  EXPECT_EQ(manager->GetVersionInfo(path.c_str(), &version, &date, &value, &minimal), 1);
  EXPECT_EQ(version, nullptr);
  EXPECT_EQ(date, nullptr);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(minimal, nullptr);
  int release = 0, servicePack = 0, extension = 0;
  EXPECT_EQ(CC5IdentifyDocument(path.c_str(), &release, &servicePack, &extension), 2);
  CC5Object* document = CC5OpenPartDocument(path.c_str(), nullptr, -3);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(CC5FindDocumentByPath(path.c_str()), document);
  CC5ReleaseObject(&document);
  CC5ResetRegistryForTest();
}

// The material document's constructor: 2107 when the file does not open.
TEST(C5MaterialDocumentTest, FileThatDoesNotOpen) {
  CC5SetLastError(0);
  CC5MaterialDocumentInside missing("/nonexistent/folder/lib.CATMaterial", -3, 0);
  EXPECT_EQ(CC5GetLastError(), 2107);
  EXPECT_EQ(missing.GetStatus(), -1);
  EXPECT_EQ(missing.GetType(), -2);
  CC5SetLastError(0);
}

}  // namespace

#ifdef CATV5_V5INFO
namespace {

// `v5info --open` on our own parts: each opens as a part of the release it was
// written for, and is released.
TEST(C5EntryPointsInfoTest, OpensOurOwnParts) {
  test::TempDir dir;
  for (int index : {0, 10, 18}) {
    SCOPED_TRACE(index);
    const std::string path = dir.File("ours" + std::to_string(index) + ".CATPart");
    ASSERT_TRUE(test::WriteEmptyPart(index, path));
    const std::string command = std::string(CATV5_V5INFO) + " --open '" + path + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[512];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
    EXPECT_EQ(::pclose(pipe), 0) << output;
    EXPECT_NE(output.find(path + ": handle 1, type 0 (part), release V5R" + std::to_string(index + 10) + ", "),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("\n  root container identifier: "), std::string::npos) << output;
    EXPECT_NE(output.find("\n  released; last error "), std::string::npos) << output;
  }
}

}  // namespace
#endif

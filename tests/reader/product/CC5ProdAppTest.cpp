// The product reader: its release table and version texts, the directory
// separator rule, the container scan's error codes on built files, the path
// policy, the CATIA-saved assembly (release, stamp, containers, visual
// records), our writer's products read back with their visual properties,
// products that reference each other (A -> B -> A) and a sub-product
// referenced twice, the object collection and the instance overrides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/file/PathHelpers.h"
#include "reader/product/CC5ObjectCollection.h"
#include "reader/product/CC5OverrideManager.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecBlock.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tests/reader/file/V5FileBuilder.h"
#include "tools/v5demo/SolidModels.h"

namespace {

CC5ReadOptions SpecOptions() {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 0;
  o.ReadOption11 = 0;
  return o;
}

std::string Text(char* owned) {
  const std::string s = owned != nullptr ? owned : "(null)";
  std::free(owned);
  return s;
}

void WriteBytes(const std::string& path, const test::Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A document whose containers are the named streams (each listed in the
// bookkeeping with an identifier, its storage record and "Cont_" stream).
test::Bytes ContainerDocument(const std::vector<std::pair<std::string, test::Bytes>>& containers,
                              const std::vector<test::v5::Stream>& plain = {}) {
  std::vector<test::v5::Container> listed;
  for (std::size_t i = 0; i < containers.size(); ++i)
    listed.push_back({containers[i].first, test::v5::Identifier(static_cast<std::uint32_t>(i + 1), 2, 3, 4)});
  std::vector<test::v5::Stream> streams = test::v5::BookkeepingStreams(listed);
  for (std::size_t i = 0; i < containers.size(); ++i) {
    const std::string id = std::to_string(i + 1) + "_2_3_4";
    const auto contIndex = static_cast<std::uint32_t>(streams.size() + 1);
    streams.push_back({id, test::v5::StorageRecord(static_cast<std::uint32_t>(10 + i), {{contIndex + 2, 2, "Cont_" + id}})});
    streams.push_back({"Cont_" + id, containers[i].second});
  }
  streams.insert(streams.end(), plain.begin(), plain.end());
  return test::v5::BuildDocument(streams);
}

// Puts the process-wide path policy back to its defaults, however the test ends.
struct PolicyReset {
  ~PolicyReset() { CC5PathPolicy::Current().Reset(); }
};

}  // namespace

// Bytes 4 and 87 of a "CATProdCont" stream: every row of the release table,
// the neighbours that give -1, and a stream shorter than 88 bytes.
TEST(CC5ProdAppTest, ReleaseTableAndShortStream) {
  const struct {
    int b4;
    char c87;
    int release;
  } cases[] = {{0, 0, -2},    {140, 0, -2},   {141, 0, 6},    {142, 0, 6},    {143, 0, 7},    {144, 0, 7},
               {145, 0, 9},   {146, 0, 10},   {147, 0, 11},   {148, 0, 12},   {149, 0, 13},   {150, 0, 14},
               {151, 0, -1},  {152, 0, -1},   {153, 0, 15},   {154, 0, 16},   {155, 0, -1},   {156, 0, -1},
               {157, 0, 17},  {158, 0, -1},   {159, 0, 18},   {160, 0, 19},   {161, 0, 20},   {162, 0, -1},
               {163, 0, -1},  {164, 0, 21},   {165, '2', 22}, {165, '3', 23}, {165, '4', 24}, {165, '1', -1},
               {165, 0, -1},  {166, '9', 25}, {167, '6', 26}, {167, '7', 27}, {167, '8', 28}, {167, '5', -1},
               {168, 0, -1},  {255, '8', -1}};
  for (const auto& c : cases) {
    std::vector<unsigned char> bytes(88, 0);
    bytes[4] = static_cast<unsigned char>(c.b4);
    bytes[87] = static_cast<unsigned char>(c.c87);
    EXPECT_EQ(CC5ProdApp::ReleaseOfProductStream(bytes.data(), 88), c.release) << c.b4 << " " << c.c87;
    // One byte short of byte 87: unknown, whatever byte 4 says.
    EXPECT_EQ(CC5ProdApp::ReleaseOfProductStream(bytes.data(), 87), -1) << c.b4;
  }
  EXPECT_EQ(CC5ProdApp::ReleaseOfProductStream(nullptr, 100), -1);
  EXPECT_EQ(CC5ProdApp::ReleaseOfProductStream(nullptr, 0), -1);
}

// "Version 5 Release %d" for 6..28, else "Unknown Version".
TEST(CC5ProdAppTest, VersionTexts) {
  const struct {
    int release;
    const char* text;
  } cases[] = {{23, "Version 5 Release 23"}, {6, "Version 5 Release 6"},   {28, "Version 5 Release 28"},
               {5, "Unknown Version"},       {29, "Unknown Version"},      {-1, "Unknown Version"},
               {-2, "Unknown Version"},      {0, "Unknown Version"}};
  for (const auto& c : cases) EXPECT_EQ(Text(CC5ProdApp::VersionTextOf(c.release)), c.text) << c.release;
}

// The folder of a path: '\' when the path holds one and no '/' comes before
// it, '/' otherwise; without the separator the whole path.
TEST(CC5ProdAppTest, DirectorySeparators) {
  const struct {
    const char* path;
    const char* directory;
  } cases[] = {{"C:\\dir\\a.CATProduct", "C:\\dir"},
               {"\\\\server\\share\\a.CATProduct", "\\\\server\\share"},
               {"C:/dir\\sub\\a.CATProduct", "C:/dir\\sub"},
               {"/x/y/a.CATProduct", "/x/y"},
               {"dir\\sub/a.CATProduct", "dir\\sub"},
               {"a.CATProduct", "a.CATProduct"},
               {"\\a.CATProduct", "\\a.CATProduct"},  // counted from the second character
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(CC5ProdApp::DirectoryOf(c.path), c.directory) << c.path;
}

// Each container stream that does not parse stores its own code; the scan
// goes on. Nested readers and unset options skip the rows of their condition.
TEST(CC5ProdAppTest, ContainerErrorCodes) {
  const test::Bytes garbage(64, 0xA5);
  // optional: read only with its option set (the others on every top-level reader).
  const struct {
    const char* stream;
    int code;
    bool optional;
  } cases[] = {// A drawing or work-scene product container that is not the one the
               // annotation set or scene root names fails without an error.
               {"CATDrwCont", 0, true},           {"CATTTRSCont", 1005, true},
               {"CATMaterialCont", 1006, true},      {"CATCameraContainer", 1007, false},
               {"CATAsdWeldCont", 1008, true},       {"contsectionplane", 1009, false},
               {"CATPipingExtCont", 1009, false},    {"CATHangerExtCont", 1009, false},
               {"CATMultiDisciplineExtCont", 1009, false}, {"CATEquipmentExtCont", 1009, false},
               {"CATElectricalExtCont", 1009, false}, {"CATHVACExtCont", 1009, false},
               {"CATSimListCont", 1010, false},      {"CATNewSceneContainer", 1011, true},
               {"CATWorkSceneContainer", 1012, true}, {"CATWorkSceneProdContainer", 0, true},
               {"CATKweProxyCont", 1014, false},     {"CameraStartupContainer", 1015, false},
               {"CATMechProdCont", 1015, true}};
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stream);
    const std::string path = dir.File(std::string(c.stream) + ".CATProduct");
    WriteBytes(path, ContainerDocument({{"CATProdCont", garbage}, {c.stream, garbage}}));
    for (const bool on : {true, false}) {
      CC5ReadOptions o = SpecOptions();
      o.ReadAnnotations = on ? 1 : 0;
      o.ReadMaterials = on ? 1 : 0;
      o.ReadOption2 = on ? 1 : 0;
      o.ReadOption7 = on ? 1 : 0;
      o.ReadOption12 = on ? 1 : 0;
      int type = 1;
      CC5SetLastError(0);
      CC5ProductInside product(path.c_str(), &type, &o, 0);
      ASSERT_NE(product.GetApplication(), nullptr);
      // A first plain product container that fails leaves no block and no code.
      const bool read = on || !c.optional;
      EXPECT_EQ(CC5GetLastError(), read ? c.code : 0);
      EXPECT_EQ(product.IsLoaded(), 1);
      EXPECT_EQ(product.GetComponentCount(), 0);
      const auto& log = product.GetApplication()->GetScanLog();
      const auto entry = std::find_if(log.begin(), log.end(), [&](const CC5ProdScanEntry& e) { return e.name == c.stream; });
      if (read) {
        ASSERT_NE(entry, log.end());
        EXPECT_EQ(entry->error, c.code);
      } else {
        EXPECT_EQ(entry, log.end());
      }
    }
  }
  CC5SetLastError(0);
}

// The preview is the bytes after the first 4: a 3-byte stream gives none, a
// 4-byte one a preview of size 0.
TEST(CC5ProdAppTest, PreviewStream) {
  test::TempDir dir;
  const struct {
    test::Bytes bytes;
    int size;
  } cases[] = {{{1, 2, 3}, 0}, {{1, 2, 3, 4}, 0}, {{1, 2, 3, 4, 9, 8}, 2}};
  for (const auto& c : cases) {
    const std::string path = dir.File("preview.CATProduct");
    WriteBytes(path, ContainerDocument({}, {{"\x05" "CATPreview", c.bytes}}));
    const CC5ReadOptions o = SpecOptions();
    int type = 1;
    CC5ProductInside product(path.c_str(), &type, &o, 0);
    ASSERT_NE(product.GetApplication(), nullptr);
    const unsigned char* bytes = nullptr;
    EXPECT_EQ(product.GetApplication()->GetPreview(bytes), c.size);
    EXPECT_EQ(bytes != nullptr, c.bytes.size() >= 4);
    if (c.size == 2) {
      EXPECT_EQ(bytes[0], 9);
    }
    const unsigned char* rootBytes = nullptr;
    EXPECT_EQ(product.GetNode()->GetPreview(rootBytes), c.size);
  }
}

// The path policy: below the referring folder or an added one; UNC, device
// and escaping paths refused unless allowed.
TEST(CC5ProdAppTest, PathPolicy) {
  const PolicyReset reset;
  CC5PathPolicy& policy = CC5PathPolicy::Current();
  policy.Reset();
  const struct {
    const char* path;
    const char* folder;
    bool allowed;
  } cases[] = {{"/data/p/01_CATParts/Cube.CATPart", "/data/p", true},
               {"/data/p/../q/x.CATPart", "/data/p", false},
               {"/data/p/sub/../x.CATPart", "/data/p", true},
               {"/data/px/x.CATPart", "/data/p", false},
               {"C:\\work\\a\\b.CATPart", "C:\\work", true},
               {"C:\\other\\b.CATPart", "C:\\work", false},
               {"\\\\server\\share\\b.CATPart", "\\\\server\\share", false},
               {"//server/share/b.CATPart", "//server/share", false},
               {"\\\\.\\PhysicalDrive0", "\\\\.", false},
               {"/dev/zero", "/dev", false},
               {"/data/p/NUL.CATPart", "/data/p", false},
               {"../x.CATPart", ".", false},
               {"sub/x.CATPart", ".", true},
               {"", "/data/p", false}};
  for (const auto& c : cases) EXPECT_EQ(policy.Allows(c.path, c.folder), c.allowed) << c.path;
  policy.AddAllowedDirectory("/data/q");
  EXPECT_TRUE(policy.Allows("/data/p/../q/x.CATPart", "/data/p"));
  policy.SetAllowUnc(true);
  EXPECT_TRUE(policy.Allows("\\\\server\\share\\b.CATPart", "\\\\server\\share"));
  policy.SetAllowDevices(true);
  EXPECT_TRUE(policy.Allows("/dev/zero", "/dev"));
  policy.SetRefuseAll(true);
  EXPECT_FALSE(policy.Allows("/data/p/01_CATParts/Cube.CATPart", "/data/p"));
  policy.Reset();
  EXPECT_FALSE(policy.Allows("/data/p/../q/x.CATPart", "/data/p"));
}

// Cube_Assembly.CATProduct: byte 4 of its "CATProdCont" stream is 167 and
// byte 87 is '8' (release 28); the stream's release text is "V5R28SP1HF12".
// The scan reads the document properties, the product container and the
// standards; every node gets a visual record in the root's list, and no
// override: the tree holds only the root and its direct children.
TEST(CC5ProdAppTest, SavedAssembly) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string dir = root + "/r28-cube-assembly";
  const CC5ReadOptions o = SpecOptions();
  int type = -3;
  CC5SetLastError(0);
  CC5ProductInside product((dir + "/Cube_Assembly.CATProduct").c_str(), &type, &o, 0);
  CC5ProdApp* app = product.GetApplication();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->GetRelease(), 28);
  EXPECT_EQ(Text(app->GetVersionText()), "Version 5 Release 28");
  ASSERT_NE(app->GetProductBlock(), nullptr);
  ASSERT_NE(CC5SpecBlock::GetReleaseText(app->GetProductBlock()), nullptr);
  EXPECT_STREQ(CC5SpecBlock::GetReleaseText(app->GetProductBlock()), "V5R28SP1HF12");
  EXPECT_NE(app->GetProductContainerId(), nullptr);
  const auto& log = app->GetScanLog();
  auto has = [&](const char* name, int kind) {
    return std::any_of(log.begin(), log.end(),
                       [&](const CC5ProdScanEntry& e) { return e.name == name && e.kind == kind && e.error == 0; });
  };
  EXPECT_TRUE(has("_CATDocumentProperty", 0));
  EXPECT_TRUE(has("CATProdCont", 1));
  EXPECT_EQ(CC5GetLastError(), 0);
  CC5ProdAsm* rootNode = product.GetNode();
  ASSERT_NE(rootNode, nullptr);
  ASSERT_EQ(rootNode->GetChildCount(), 3);
  EXPECT_EQ(static_cast<int>(rootNode->RootVisualRecords().GetCount()), 4);
  EXPECT_EQ(rootNode->GetInstanceName(), nullptr);  // the root object ("IsRoot") gets none
  for (int i = 0; i < 3; ++i) {
    const CC5ProdAsm* c = rootNode->GetChild(i);
    EXPECT_EQ(c->GetKind(), 3);
    EXPECT_EQ(c->GetComponentNumber(), -1);  // parts are not numbered
    EXPECT_EQ(static_cast<int>(const_cast<CC5ProdAsm*>(c)->OwnVisualRecords().GetCount()), 1);
    EXPECT_EQ(c->IsShown(), 1);
  }
  CC5OverrideManagerInside manager(rootNode);
  int kind = 0;
  CC5ObjectCollection* collection = reinterpret_cast<CC5ObjectCollection*>(1);
  EXPECT_EQ(manager.GetOverrides(kind, collection), 0);
  EXPECT_EQ(collection, nullptr);
}

namespace {

class ProductReadBackTest : public test::SessionTest {
protected:
  bool WriteCube(const std::string& path, const char* partNumber) {
    K7RBodyProp body;
    body.bodyType = 2;
    if (module->InitializeCATPart(&body, K7R_V5R20) != 0) return false;
    std::string p = path;
    if (module->CreateV5File(p.data(), false) <= 0) return false;
    v5demo::WriteSolid(v5demo::Handles(), v5demo::Cube(), "Cube");
    K7RFileProperties properties;
    properties.partNumber = strdup(partNumber);
    if (module->SetFileProperties(properties) != 0) return false;
    return module->CloseV5File(0) == 1;
  }
  // A product of the parts at the paths (in order); with colour, hidden and
  // line type 3 on the last when styled.
  bool WriteProduct(const std::string& path, const std::vector<std::string>& parts, bool styled) {
    K7RProdOpt options;
    std::string outputPath = path;
    options.outputPath = outputPath.data();
    options.release = K7R_V5R20;
    CK7RCATProduct* handle = nullptr;
    if (module->CreateV5CATProduct(&options, handle) != 0) return false;
    int last = 0;
    for (const std::string& part : parts) {
      std::string p = part;
      last = handle->AddExistingComponent(p.data(), nullptr, 0);
      if (last < 1) return false;
    }
    if (styled) {
      K7RColor colour;
      colour.red = 10;
      colour.green = 20;
      colour.blue = 30;
      if (handle->SetComponentColor(last, colour) != 0) return false;
      if (handle->SetComponentVisibility(last, static_cast<K7RVisibility>(0)) != 0) return false;
      if (handle->SetComponentLineType(last, 3) != 0) return false;
    }
    return module->CloseV5CATProduct(handle) == 1;
  }
};

}  // namespace

// Our product of two cube parts: kinds, one-id paths, the colour, show state
// and line type written on the second component come back from its records.
TEST_F(ProductReadBackTest, VisualPropertiesOfComponents) {
  const std::string left = out.File("left.CATPart"), right = out.File("right.CATPart");
  ASSERT_TRUE(WriteCube(left, "Left"));
  ASSERT_TRUE(WriteCube(right, "Right"));
  const std::string path = out.File("styled.CATProduct");
  ASSERT_TRUE(WriteProduct(path, {left, right}, true));
  const CC5ReadOptions o = SpecOptions();
  int type = -3;
  CC5SetLastError(0);
  CC5ProductInside product(path.c_str(), &type, &o, 0);
  ASSERT_EQ(product.IsLoaded(), 1);
  CC5ProdAsm* root = product.GetNode();
  ASSERT_EQ(root->GetChildCount(), 2);
  const CC5ProdAsm* plain = root->GetChild(0);
  const CC5ProdAsm* styled = root->GetChild(1);
  EXPECT_EQ(plain->GetKind(), 3);
  EXPECT_EQ(styled->GetKind(), 3);
  EXPECT_EQ(plain->HasColor(), 0);
  EXPECT_EQ(styled->HasColor(), 1);
  int rgb[3] = {0, 0, 0};
  styled->GetColor(rgb);
  EXPECT_EQ(rgb[0], 10);
  EXPECT_EQ(rgb[1], 20);
  EXPECT_EQ(rgb[2], 30);
  EXPECT_EQ(styled->HasAsmRecord(), 1);
  EXPECT_EQ(styled->HasLineType(), 1);
  EXPECT_EQ(styled->GetLineType(), 3);
  EXPECT_EQ(plain->IsShown(), 1);
  EXPECT_EQ(styled->IsShown(), 0);
  EXPECT_EQ(static_cast<int>(root->RootVisualRecords().GetCount()), 3);
  CC5SetLastError(0);
}

// A product that reaches a document being loaded further up (here the
// top-level one itself, under another spelling of its path) gets an
// "Unretrieved Document" placeholder with load status -1 and no nested
// reader; another CATProduct is read by a nested reader, its root numbered
// by the walk only.
TEST(CC5ProdAppTest, ReentryBecomesUnretrieved) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string from = root + "/r28-cube-assembly";
  test::TempDir dir;
  for (const char* part : {"Parameters.CATPart", "Cube.CATPart", "Cube_part_2.CATPart"}) {
    std::filesystem::create_directories(dir.File("01_CATParts"));
    std::filesystem::copy_file(from + "/01_CATParts/" + part, dir.File(std::string("01_CATParts/") + part));
  }
  std::filesystem::copy_file(from + "/Cube_Assembly.CATProduct", dir.File("A.CATProduct"));
  std::filesystem::copy_file(from + "/Cube_Assembly.CATProduct", dir.File("B.CATProduct"));
  const CC5ReadOptions o = SpecOptions();
  int type = 1;
  CC5ProductInside product(dir.File("A.CATProduct").c_str(), &type, &o, 0);
  CC5ProdApp* app = product.GetApplication();
  ASSERT_NE(app, nullptr);
  for (const std::string& again : {dir.File("A.CATProduct"), dir.File("01_CATParts/../A.CATProduct")}) {
    std::unique_ptr<CC5ProdAsm> node(app->LoadReferencedProduct(again, 0, nullptr, 7));
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->GetFilePath(), "Unretrieved Document");
    EXPECT_EQ(node->GetLoadStatus(), -1);
    EXPECT_EQ(node->IsDocumentLoaded(), 0);
    EXPECT_EQ(app->GetNestedReaderCount(), 0);
  }
  const int ids[] = {5};
  std::unique_ptr<CC5ProdAsm> other(app->LoadReferencedProduct(dir.File("B.CATProduct"), 1, ids, 9));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(app->GetNestedReaderCount(), 1);
  EXPECT_EQ(other->GetChildCount(), 3);
  EXPECT_EQ(other->GetParentReader(), app);
  EXPECT_NE(other->GetOwningReader(), app);
  EXPECT_EQ(other->GetOwningReader()->IsTopLevel(), 0);
  EXPECT_EQ(other->GetOwningReader()->GetTopReader(), app);
  // The child of a referenced product: the reference's ids, then its own.
  int count = 0;
  int* path = nullptr;
  other->GetChild(0)->GetPathIds(count, path);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(path[0], 5);
  EXPECT_EQ(path[1], 9);
  delete[] path;
  // Its nested reader's scan skips the top-level-only containers: nothing
  // of the sample's is among them, so the logs match.
  EXPECT_EQ(other->GetOwningReader()->GetRelease(), 28);
}

namespace {

// An object that counts its destructions.
struct Counted : CC5Object {
  explicit Counted(int* n) : count(n) {}
  ~Counted() override { ++*count; }
  int* count;
};

CC5ProdAsmVisualRecord* Record(CC5ProdAsm* node, CC5ProdAsm* root) {
  auto* r = new CC5ProdAsmVisualRecord;
  r->node = node;
  r->rootNode = root;
  // The colour starts white; the placement is the identity.
  const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::memcpy(r->placement, identity, sizeof identity);
  node->OwnVisualRecords().Append(r);
  root->RootVisualRecords().Append(r);
  return r;
}

std::vector<int> Kinds(CC5OverrideManager& manager, int kind) {
  std::vector<int> out;
  CC5ObjectCollection* c = nullptr;
  if (manager.GetOverrides(kind, c) != 1) return out;
  int n = 0;
  c->GetCount(n);
  for (int i = 0; i < n; ++i) {
    CC5Object* o = nullptr;
    c->GetObject(i, o);
    int k = -1;
    dynamic_cast<CC5OverrideProp*>(o)->GetKind(k);
    out.push_back(k);
  }
  CC5Object* owned = c;
  CC5ReleaseObject(&owned);
  return out;
}

}  // namespace

TEST(CC5ObjectCollectionTest, CountsAndOwnership) {
  CC5ObjectCollectionInside empty(0, new CC5Object*[0]);
  int n = -1;
  EXPECT_EQ(empty.GetCount(n), 0);
  EXPECT_EQ(n, 0);
  CC5Object* o = reinterpret_cast<CC5Object*>(1);
  EXPECT_EQ(empty.GetObject(0, o), 0);
  EXPECT_EQ(o, nullptr);
  CC5Object* target[1] = {nullptr};
  EXPECT_EQ(empty.CopyObjects(target), 1);
  EXPECT_EQ(target[0], nullptr);

  int destroyed = 0;
  {
    auto** objects = new CC5Object*[2]{new Counted(&destroyed), new Counted(&destroyed)};
    CC5ObjectCollectionInside two(2, objects);
    EXPECT_EQ(two.GetCount(n), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(two.GetObject(1, o), 1);
    EXPECT_EQ(o, objects[1]);
    EXPECT_EQ(two.GetObject(2, o), 0);
    EXPECT_EQ(two.GetObject(-1, o), 0);
    CC5Object* copies[2] = {nullptr, nullptr};
    EXPECT_EQ(two.CopyObjects(copies), 1);
    EXPECT_EQ(copies[0], objects[0]);
    EXPECT_EQ(two.CopyObjects(nullptr), 0);
  }
  EXPECT_EQ(destroyed, 2);
  CC5ObjectCollectionInside none(3, nullptr);
  EXPECT_EQ(none.GetCount(n), 0);
  EXPECT_EQ(none.CopyObjects(target), 0);
}

// Overrides of a root with a child (one-id path) and grandchildren (two ids):
// only the grandchildren are candidates; kinds in the order 1..6, colour
// entries of every instance first; the colour rule on the flag byte.
TEST(CC5OverrideManagerTest, IndexOrderAndValues) {
  const int rootIds[] = {1};
  CC5ProdAsm root("root", 1, rootIds);
  root.SetOwnId(1);
  const int childIds[] = {10};
  CC5ProdAsm child("child", 1, childIds);
  child.SetOwnId(10);
  const int g1Ids[] = {10, 11};
  CC5ProdAsm g1("g1", 2, g1Ids);
  g1.SetOwnId(11);
  const int g2Ids[] = {10, 12};
  CC5ProdAsm g2("g2", 2, g2Ids);
  g2.SetOwnId(12);

  CC5ProdAsmVisualRecord* r0 = Record(&root, &root);
  r0->hasColor = 1;  // the root's own record: never a candidate
  CC5ProdAsmVisualRecord* rc = Record(&child, &root);
  rc->hasColor = 1;  // a direct child: not a candidate
  rc->hasPlacement = 1;
  CC5ProdAsmVisualRecord* a = Record(&g1, &root);
  a->hasPlacement = 1;
  a->placement[9] = 5;
  a->hasLineType = 1;
  a->lineType = 4;
  CC5ProdAsmVisualRecord* b = Record(&g2, &root);
  b->hasColor = 1;
  b->flagByte = 3;  // flagged
  b->color[0] = 7;
  b->color[1] = 8;
  b->color[2] = 9;
  b->hasGlobalRecord = 1;
  b->shown = 0;
  b->transparencyKind = 1;
  b->transparency = 128;
  b->hasLineThickness = 1;
  b->lineThickness = 2;

  CC5OverrideManagerInside manager(&root);
  EXPECT_EQ(Kinds(manager, 0), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Kinds(manager, 2), (std::vector<int>{2}));
  EXPECT_EQ(Kinds(manager, 7), (std::vector<int>{}));
  EXPECT_EQ(Kinds(manager, -1), (std::vector<int>{}));

  CC5OverrideColorInside colour(&root, b);
  int red = 0, green = 0, blue = 0;
  EXPECT_EQ(colour.GetValue(red, green, blue), 1);
  EXPECT_EQ(red, 7);
  EXPECT_EQ(blue, 9);
  CC5OverrideTransMatrixInside move(&root, a);
  double m[12];
  EXPECT_EQ(move.GetValue(m), 1);
  EXPECT_EQ(m[9], 5);
  CC5OverrideTransMatrixInside still(&root, b);
  m[0] = 3;
  EXPECT_EQ(still.GetValue(m), 0);
  for (double v : m) EXPECT_EQ(v, 0);
  unsigned char shown = 9;
  EXPECT_EQ(CC5OverrideVisibilityInside(&root, b).GetValue(shown), 1);
  EXPECT_EQ(shown, 0);
  int value = 0;
  EXPECT_EQ(CC5OverrideTransparencyInside(&root, b).GetValue(value), 1);
  EXPECT_EQ(value, 128);
  EXPECT_EQ(CC5OverrideLineTypeInside(&root, a).GetValue(value), 1);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(CC5OverrideLineThicknessInside(&root, b).GetValue(value), 1);
  EXPECT_EQ(value, 2);
  int count = 0;
  int* ids = nullptr;
  EXPECT_EQ(CC5OverrideLineTypeInside(&root, a).GetInstancePath(count, ids), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(ids[0], 10);
  EXPECT_EQ(ids[1], 11);
  CC5FreeBuffer(&ids);
  CC5ProdAsm bare("bare", 0, nullptr);
  CC5ProdAsmVisualRecord* empty = Record(&bare, &bare);
  EXPECT_EQ(CC5OverrideLineTypeInside(&root, empty).GetInstancePath(count, ids), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ids, nullptr);

  // Colour, flag byte 255 and a "VPAsm" record: no entry while no record of
  // the node is flagged, one once another pass's record is.
  a->hasColor = 1;
  a->hasAsmRecord = 1;
  a->flagByte = 255;
  a->color[0] = a->color[1] = a->color[2] = -1;
  {
    CC5OverrideManagerInside before(&root);
    EXPECT_EQ(Kinds(before, 1).size(), 1u);  // b's only
  }
  auto* other = new CC5ProdAsmVisualRecord;
  other->node = &g1;
  other->color[0] = 1;
  other->color[1] = 2;
  other->color[2] = 3;
  other->flagByte = 5;
  g1.OwnVisualRecords().Append(other);
  CC5OverrideManagerInside after(&root);
  EXPECT_EQ(Kinds(after, 1).size(), 2u);
  // All three of a's colour values -1: the first flagged record's colour.
  EXPECT_EQ(CC5OverrideColorInside(&root, a).GetValue(red, green, blue), 1);
  EXPECT_EQ(red, 1);
  EXPECT_EQ(green, 2);
  EXPECT_EQ(blue, 3);
  // A flagged record without a colour of its own, first flagged of its node:
  // it reports (-1, -1, -1).
  b->color[0] = b->color[1] = b->color[2] = -1;
  EXPECT_EQ(CC5OverrideColorInside(&root, b).GetValue(red, green, blue), 1);
  EXPECT_EQ(red, -1);
  EXPECT_EQ(green, -1);
  EXPECT_EQ(blue, -1);
  // Not flagged (even flag byte) and no colour: (-1, -1, -1).
  rc->hasColor = 0;
  rc->flagByte = 2;
  EXPECT_EQ(CC5OverrideColorInside(&root, rc).GetValue(red, green, blue), 1);
  EXPECT_EQ(red, -1);
}

namespace {

// The streams of a file by name (the product reader's view of them).
std::vector<std::pair<std::string, test::Bytes>> StreamsOf(const std::string& path) {
  std::vector<std::pair<std::string, test::Bytes>> out;
  V5FileContext context;
  V5FileInitContext(&context, 0);
  if (V5FileOpen(path.c_str(), &context, 0) == 0) {
    for (int k = 0; k < V5FileStreamCount(&context); ++k) {
      char name[kV5NameBufferSize] = {0};
      V5FileStreamName(k, name, &context);
      unsigned char* data = nullptr;
      const int size = V5FileReadStream(k, nullptr, &data, &context);
      if (size > 0 && data != nullptr) out.emplace_back(name, test::Bytes(data, data + size));
      std::free(data);
    }
  }
  V5FileClose(&context);
  V5FileFreeContext(&context);
  return out;
}

// A document of the product stream (a container) and the document
// properties (a plain stream), as the scan finds them.
test::Bytes ProductDocument(const test::Bytes& product, const test::Bytes& properties) {
  return ContainerDocument({{"CATProdCont", product}}, {{"\x05" "CATDocumentProperty", properties}});
}

}  // namespace

// The sample's product stream and document properties, and our styled
// product's, rebuilt into documents cut at many lengths and with 32-bit
// words set to 0, -1, 0x7FFFFFFF and 0xFFFFFFFF: every open ends with a
// status (and at most a stored last error), never a crash, a leak or an
// escaping exception; referenced documents are refused throughout.
TEST_F(ProductReadBackTest, MalformedProductStreams) {
  std::vector<std::string> sources;
  const std::string sample = test::SamplesDir() + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  if (std::filesystem::exists(sample)) sources.push_back(sample);
  const std::string left = out.File("left.CATPart");
  ASSERT_TRUE(WriteCube(left, "Left"));
  const std::string own = out.File("own.CATProduct");
  ASSERT_TRUE(WriteProduct(own, {left, left}, true));
  sources.push_back(own);
  const PolicyReset reset;
  CC5PathPolicy::Current().SetRefuseAll(true);
  const CC5ReadOptions o = SpecOptions();
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    test::Bytes product, properties;
    for (const auto& [name, bytes] : StreamsOf(source)) {
      if (name == "CATProdCont" && product.empty()) product = bytes;
      if (name == "_CATDocumentProperty" && properties.empty()) properties = bytes;
    }
    ASSERT_FALSE(product.empty());
    ASSERT_FALSE(properties.empty());
    // The intact rebuild reads as the file does.
    std::vector<test::Bytes> variants;
    for (int k = 0; k <= 24; ++k) variants.push_back(test::Bytes(product.begin(), product.begin() + static_cast<std::ptrdiff_t>(product.size() * k / 24)));
    for (int k = 0; k < 12; ++k) variants.push_back(test::Bytes(product.begin(), product.begin() + static_cast<std::ptrdiff_t>(next() % product.size())));
    const std::uint32_t words[] = {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0xFFFFFF7Fu};
    for (int k = 0; k < 40; ++k) {
      test::Bytes changed = product;
      const std::size_t at = next() % (product.size() - 4);
      const std::uint32_t w = words[k % 4];
      for (int b = 0; b < 4; ++b) changed[at + static_cast<std::size_t>(b)] = static_cast<unsigned char>(w >> (8 * b));
      variants.push_back(changed);
    }
    const std::string path = out.File("cut.CATProduct");
    {
      // The intact rebuild gives the tree the file gives.
      int type = 1;
      CC5ProductInside original(source.c_str(), &type, &o, 0);
      WriteBytes(path, ProductDocument(product, properties));
      type = 1;
      CC5ProductInside rebuilt(path.c_str(), &type, &o, 0);
      ASSERT_NE(original.GetNode(), nullptr);
      ASSERT_NE(rebuilt.GetNode(), nullptr);
      EXPECT_GE(original.GetNode()->GetChildCount(), 2);
      EXPECT_EQ(rebuilt.GetNode()->GetChildCount(), original.GetNode()->GetChildCount());
    }
    int index = 0;
    for (const test::Bytes& v : variants) {
      SCOPED_TRACE(index++);
      for (const bool cutProperties : {false, true}) {
        test::Bytes p = properties;
        if (cutProperties) p.resize(next() % properties.size());
        WriteBytes(path, ProductDocument(v, p));
        int type = 1;
        CC5SetLastError(0);
        CC5ProductInside opened(path.c_str(), &type, &o, 0);
        if (CC5ProdAsm* root = opened.GetNode()) {
          EXPECT_LE(root->GetChildCount(), static_cast<int>(v.size()));
          CC5OverrideManagerInside manager(root);
          EXPECT_GE(manager.GetEntryCount(), 0);
        }
      }
    }
  }
  CC5PathPolicy::Current().Reset();
  CC5SetLastError(0);
}

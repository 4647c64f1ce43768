// The product reader over products that hold sub-products: our writer's
// assembly of a sub-product referenced twice and a part read back (tree,
// kinds, component numbers, one nested reader, copies, placements, part
// numbers, sub-component overrides); the representations read from the part
// files; camera numbering; document reconciliation; the work-scene and
// drawing replacement rules on hand-built blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/TestSupport.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"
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

void WriteBytes(const std::string& path, const test::Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

K7RTransform Shifted(double x) {
  K7RTransform t{};
  for (int k = 0; k < 4; ++k) t.m[5 * k] = 1.0;
  t.m[12] = x;
  return t;
}

class SubProductReadBackTest : public test::SessionTest {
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
  // A product of the components (placed 100 mm apart along x).
  bool WriteProduct(const std::string& path, const std::vector<std::string>& components,
                    const std::function<bool(CK7RCATProduct*)>& more = nullptr, K7RV5Rx release = K7R_V5R20,
                    bool scenes = false) {
    K7RProdOpt options;
    std::string outputPath = path;
    options.outputPath = outputPath.data();
    options.release = release;
    options.sceneSwitch = scenes ? 1 : 0;
    CK7RCATProduct* handle = nullptr;
    if (module->CreateV5CATProduct(&options, handle) != 0) return false;
    int number = 0;
    for (const std::string& c : components) {
      std::string p = c;
      K7RTransform placement = Shifted(100.0 * number++);
      if (handle->AddExistingComponent(p.data(), &placement, 0) < 1) return false;
    }
    if (more && !more(handle)) return false;
    return module->CloseV5CATProduct(handle) == 1;
  }
};

}  // namespace

// Top = {Sub, Sub, CubeA} with Sub = {CubeA, CubeB}: the sub-product file is
// read by one nested reader; both sub-product nodes carry component number 0,
// the second a copy of the first with its own ids; part numbers and instance
// names ("%s.%d" where the writer stores none) come back; placements are the
// written ones; the colour and the placement set on a sub-component are
// overrides of the top product, colour entries first.
TEST_F(SubProductReadBackTest, SubProductReferencedTwice) {
  const std::string a = out.File("CubeA.CATPart"), b = out.File("CubeB.CATPart");
  ASSERT_TRUE(WriteCube(a, "PartA"));
  ASSERT_TRUE(WriteCube(b, "PartB"));
  const std::string sub = out.File("Sub.CATProduct");
  ASSERT_TRUE(WriteProduct(sub, {a, b}));
  const std::string top = out.File("Top.CATProduct");
  ASSERT_TRUE(WriteProduct(top, {sub, sub, a}, [](CK7RCATProduct* handle) {
    int count = 0;
    char** names = nullptr;
    int* ids = nullptr;
    int* levels = nullptr;
    if (handle->GetSubCompData(1, count, names, ids, levels) != 0 || count < 2) return false;
    const int first = ids[0], second = ids[1];
    handle->FreeSubCompData(count, &names, &ids, &levels);
    const K7RTransform moved = Shifted(7.0);
    return handle->SetSubCompColor(1, first, K7RColor{12, 34, 56}) == 0 &&
           handle->SetSubCompTransformationMatrix(1, second, &moved) == 0;
  }));
  const CC5ReadOptions o = SpecOptions();
  int type = -3;
  CC5SetLastError(0);
  CC5ProductInside product(top.c_str(), &type, &o, 0);
  ASSERT_EQ(product.IsLoaded(), 1);
  CC5ProdApp* app = product.GetApplication();
  CC5ProdAsm* root = product.GetNode();
  ASSERT_EQ(root->GetChildCount(), 3);
  EXPECT_EQ(app->GetNestedReaderCount(), 1);
  CC5ProdAsm* first = root->GetChild(0);
  CC5ProdAsm* second = root->GetChild(1);
  CC5ProdAsm* part = root->GetChild(2);
  EXPECT_EQ(first->GetKind(), 1);
  EXPECT_EQ(second->GetKind(), 1);
  EXPECT_EQ(part->GetKind(), 3);
  EXPECT_EQ(first->GetComponentNumber(), 0);
  EXPECT_EQ(second->GetComponentNumber(), 0);
  int number = -1;
  EXPECT_TRUE(app->FindComponentNumberByName(sub.c_str(), &number));
  EXPECT_EQ(number, 0);
  CC5ProdAsm* numbered = nullptr;
  EXPECT_TRUE(app->FindComponentByNumber(0, &numbered));
  EXPECT_EQ(numbered, first);
  EXPECT_EQ(first->GetOwningReader(), second->GetOwningReader());
  EXPECT_NE(first->GetOwningReader(), app);
  for (CC5ProdAsm* s : {first, second}) {
    ASSERT_EQ(s->GetChildCount(), 2);
    // Part nodes carry no part number of their own (it lives in the part
    // file); the sub-product's is its file's name, copied to the second.
    EXPECT_STREQ(s->GetPartNumber(), "Sub");
    EXPECT_EQ(std::string(s->GetChild(0)->GetFilePath()), a);
    EXPECT_EQ(std::string(s->GetChild(1)->GetFilePath()), b);
    EXPECT_EQ(s->GetChild(0)->GetKind(), 3);
    EXPECT_EQ(s->GetChild(1)->GetKind(), 3);
    // Each child's id path: the sub-product instance's id, then its own.
    int count = 0;
    int* ids = nullptr;
    s->GetChild(1)->GetPathIds(count, ids);
    ASSERT_GE(count, 2);
    EXPECT_EQ(ids[count - 2], s->GetLastPathId());
    delete[] ids;
  }
  EXPECT_NE(first->GetLastPathId(), second->GetLastPathId());
  EXPECT_EQ(std::string(part->GetFilePath()), a);
  // Placements: the origin of component k is 100 k along x.
  for (int k = 0; k < 3; ++k) {
    double placement[12];
    root->GetChild(k)->GetPlacement(placement);
    EXPECT_EQ(root->GetChild(k)->HasPlacement(), 1);
    EXPECT_DOUBLE_EQ(placement[9], 100.0 * k) << k;
    EXPECT_DOUBLE_EQ(placement[0], 1.0);
  }
  for (int k = 0; k < 3; ++k) {
    const char* name = root->GetChild(k)->GetInstanceName();
    ASSERT_NE(name, nullptr);
    EXPECT_GT(std::strlen(name), 0u);
  }
  // The overrides of the top product: the colour, then the transformation.
  CC5OverrideManagerInside manager(root);
  int kind = 0;
  CC5ObjectCollection* all = nullptr;
  ASSERT_EQ(manager.GetOverrides(kind, all), 1);
  std::unique_ptr<CC5ObjectCollection> owned(all);
  int n = 0;
  all->GetCount(n);
  std::vector<int> kinds;
  int moved = 0;
  for (int i = 0; i < n; ++i) {
    CC5Object* object = nullptr;
    all->GetObject(i, object);
    int k = 0;
    static_cast<CC5OverrideProp*>(object)->GetKind(k);
    kinds.push_back(k);
    if (k == 1) {
      int r = 0, g = 0, bl = 0;
      EXPECT_EQ(static_cast<CC5OverrideColor*>(object)->GetValue(r, g, bl), 1);
      EXPECT_EQ(r, 12);
      EXPECT_EQ(g, 34);
      EXPECT_EQ(bl, 56);
    }
    if (k == 2) {
      double m[12];
      EXPECT_EQ(static_cast<CC5OverrideTransMatrix*>(object)->GetValue(m), 1);
      moved += m[9] == 7.0 ? 1 : 0;
    }
  }
  // The writer also writes the placements of the moved component's peers
  // (identity here): one of the transformations is the one set.
  EXPECT_EQ(moved, 1);
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.front(), 1);
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), 2), kinds.end());
  EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
  CC5SetLastError(0);
}

// A part component's representations come from the part file's own product
// container: one representation, default index 0, whose path is the part's
// when its shape literal is empty.
TEST_F(SubProductReadBackTest, PartRepresentationsFromThePartFile) {
  const std::string a = out.File("RepA.CATPart");
  ASSERT_TRUE(WriteCube(a, "RepA"));
  const std::string top = out.File("Reps.CATProduct");
  ASSERT_TRUE(WriteProduct(top, {a}));
  const CC5ReadOptions o = SpecOptions();
  int type = -3;
  CC5SetLastError(0);
  CC5ProductInside product(top.c_str(), &type, &o, 0);
  ASSERT_EQ(product.IsLoaded(), 1);
  const CC5ProdAsm* part = product.GetNode()->GetChild(0);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetKind(), 3);
  // The direct call on a fresh node gives what the walk gave.
  CC5ProdAsm fresh(a.c_str(), 0, nullptr);
  product.GetApplication()->ReadPartRepresentations(a, &fresh);
  EXPECT_EQ(fresh.GetRepCount(), part->GetRepCount());
  ASSERT_EQ(fresh.GetRepCount(), 1);
  EXPECT_EQ(fresh.GetDefaultRepIndex(), 0);
  EXPECT_EQ(std::string(fresh.GetRepPath(0)), a);  // the shape literal is empty
  // The CATIA-saved parts: one representation "Shape 1" (the name stands
  // once in each file's bytes), the stored path as its text.
  CATV5_REQUIRE_SAMPLES_DIR(samples);
  for (const char* f : {"/r28-cube-assembly/01_CATParts/Cube.CATPart", "/r28-cube/Cube.CATPart"}) {
    SCOPED_TRACE(f);
    CC5ProdAsm saved((samples + f).c_str(), 0, nullptr);
    product.GetApplication()->ReadPartRepresentations(samples + f, &saved);
    ASSERT_EQ(saved.GetRepCount(), 1);
    EXPECT_EQ(saved.GetDefaultRepIndex(), 0);
    EXPECT_STREQ(saved.GetRepName(0), "Shape 1");
    EXPECT_EQ(std::string(saved.GetRepPath(0)), samples + f);
    ASSERT_NE(saved.GetRepText(0), nullptr);
    const std::string text = saved.GetRepText(0);
    EXPECT_EQ(text.substr(text.size() - 13), "\\Cube.CATPart");
    EXPECT_EQ(saved.GetRepresentationDocPropId(0), 0);  // shape 0: the document itself
  }
  EXPECT_EQ(CC5GetLastError(), 0);
  CC5SetLastError(0);
}

// A part placed several times is read once per open: every instance gets
// what a read of the file by another reader gives (names, texts, ids and the
// default), a later node asks the reader, not the file, and a new reader
// reads the file again.
TEST_F(SubProductReadBackTest, PartPlacedAgainGetsTheSameRepresentations) {
  const std::string copy = out.File("Placed.CATPart");
  ASSERT_TRUE(WriteCube(copy, "Placed"));
  const std::string lone = out.File("Lone.CATPart");
  ASSERT_TRUE(WriteCube(lone, "Lone"));
  const std::string single = out.File("Single.CATProduct");
  ASSERT_TRUE(WriteProduct(single, {lone}));
  const std::string top = out.File("Thrice.CATProduct");
  ASSERT_TRUE(WriteProduct(top, {copy, copy, copy}));
  const CC5ReadOptions o = SpecOptions();
  CC5SetLastError(0);
  // A reader whose walk never met the part reads the file.
  int otherType = -3;
  CC5ProductInside other(single.c_str(), &otherType, &o, 0);
  ASSERT_EQ(other.IsLoaded(), 1);
  CC5ProdAsm expected(copy.c_str(), 0, nullptr);
  other.GetApplication()->ReadPartRepresentations(copy, &expected);
  ASSERT_EQ(expected.GetRepCount(), 1);
  ASSERT_EQ(expected.GetDefaultRepIndex(), 0);
  EXPECT_EQ(std::string(expected.GetRepPath(0)), copy);
  ASSERT_NE(expected.GetRepText(0), nullptr);
  EXPECT_EQ(expected.GetRepresentationDocPropId(0), 0);
  auto same = [&](const CC5ProdAsm* node) {
    ASSERT_EQ(node->GetRepCount(), expected.GetRepCount());
    EXPECT_EQ(node->GetDefaultRepIndex(), expected.GetDefaultRepIndex());
    EXPECT_STREQ(node->GetRepPath(0), expected.GetRepPath(0));
    EXPECT_STREQ(node->GetRepName(0), expected.GetRepName(0));
    EXPECT_STREQ(node->GetRepText(0), expected.GetRepText(0));
    EXPECT_EQ(node->GetRepresentationDocPropId(0), expected.GetRepresentationDocPropId(0));
    EXPECT_EQ(node->GetRepresentationDocPropId(1), -1);
  };
  {
    int type = -3;
    CC5ProductInside product(top.c_str(), &type, &o, 0);
    ASSERT_EQ(product.IsLoaded(), 1);
    ASSERT_EQ(product.GetNode()->GetChildCount(), 3);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      same(product.GetNode()->GetChild(k));
    }
    // With the file gone, a new node of the same reader still gets them.
    std::filesystem::remove(copy);
    CC5ProdAsm later(copy.c_str(), 0, nullptr);
    product.GetApplication()->ReadPartRepresentations(copy, &later);
    same(&later);
  }
  // A new reader finds the file gone.
  int type = -3;
  CC5ProductInside again(top.c_str(), &type, &o, 0);
  CC5ProdAsm none(copy.c_str(), 0, nullptr);
  again.GetApplication()->ReadPartRepresentations(copy, &none);
  EXPECT_EQ(none.GetRepCount(), 0);
  CC5SetLastError(0);
}

// A part placed under two referenced products of one open is read once:
// both sub-products' nodes get the same representations, and the top-level
// reader, which placed the part itself nowhere, gives them to a new node
// after the file is gone.
TEST_F(SubProductReadBackTest, PartUnderTwoSubProductsIsReadOncePerOpen) {
  const std::string shared = out.File("Shared.CATPart");
  ASSERT_TRUE(WriteCube(shared, "Shared"));
  const std::string left = out.File("Left.CATProduct"), right = out.File("Right.CATProduct");
  ASSERT_TRUE(WriteProduct(left, {shared}));
  ASSERT_TRUE(WriteProduct(right, {shared}));
  const std::string top = out.File("Both.CATProduct");
  ASSERT_TRUE(WriteProduct(top, {left, right}));
  const CC5ReadOptions o = SpecOptions();
  CC5SetLastError(0);
  int type = -3;
  CC5ProductInside product(top.c_str(), &type, &o, 0);
  ASSERT_EQ(product.IsLoaded(), 1);
  CC5ProdApp* app = product.GetApplication();
  CC5ProdAsm* root = product.GetNode();
  ASSERT_EQ(root->GetChildCount(), 2);
  EXPECT_EQ(app->GetNestedReaderCount(), 2);
  const CC5ProdAsm* a = root->GetChild(0)->GetChildCount() == 1 ? root->GetChild(0)->GetChild(0) : nullptr;
  const CC5ProdAsm* b = root->GetChild(1)->GetChildCount() == 1 ? root->GetChild(1)->GetChild(0) : nullptr;
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(root->GetChild(0)->GetOwningReader(), root->GetChild(1)->GetOwningReader());
  ASSERT_EQ(a->GetRepCount(), 1);
  ASSERT_EQ(b->GetRepCount(), 1);
  EXPECT_STREQ(a->GetRepPath(0), shared.c_str());
  EXPECT_STREQ(b->GetRepPath(0), a->GetRepPath(0));
  EXPECT_STREQ(b->GetRepName(0), a->GetRepName(0));
  EXPECT_STREQ(b->GetRepText(0), a->GetRepText(0));
  EXPECT_EQ(b->GetDefaultRepIndex(), a->GetDefaultRepIndex());
  EXPECT_EQ(b->GetRepresentationDocPropId(0), a->GetRepresentationDocPropId(0));
  std::filesystem::remove(shared);
  CC5ProdAsm later(shared.c_str(), 0, nullptr);
  app->ReadPartRepresentations(shared, &later);
  ASSERT_EQ(later.GetRepCount(), 1);
  EXPECT_STREQ(later.GetRepPath(0), a->GetRepPath(0));
  EXPECT_STREQ(later.GetRepText(0), a->GetRepText(0));
  EXPECT_EQ(later.GetDefaultRepIndex(), a->GetDefaultRepIndex());
  EXPECT_EQ(CC5GetLastError(), 0);
  CC5SetLastError(0);
}

// Camera numbering: the camera objects (23, 2) of the camera block in
// stream order get 0, 1, 2 ...; other objects none; without a product
// block nothing is numbered.
TEST(CC5ProdAppDocumentsTest, CameraNumbering) {
  // The models outlive the readers that take their blocks over.
  annot_test::SpecModel cameras(true, kCC5CameraContainer);
  annot_test::SpecModel more(true, kCC5CameraContainer);
  test::TempDir dir;
  CC5ProdApp app(dir.File("none.CATProduct").c_str(), SpecOptions());
  cameras.Feature(11, 23, 2);
  cameras.Feature(12, 23, 3);
  app.AdoptBlock(kCC5ProdCamera, cameras.Release());
  CC5ProdApp::NumberCameras(&app);
  EXPECT_EQ(app.GetCameraCount(), 0);  // no product block
  CC5ProdApp::NumberCameras(nullptr);
  // The product block is the reader's own: read a real one.
  CATV5_REQUIRE_SAMPLES_DIR(samples);
  const std::string sample = samples + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  CC5ProdApp loaded(sample.c_str(), SpecOptions());
  ASSERT_TRUE(loaded.Open(0));
  const std::unique_ptr<CC5ProdAsm> root(loaded.GetRoot());  // the opener owns the root
  more.Feature(21, 23, 2);
  more.Feature(22, 10, 31);
  more.Feature(23, 23, 2);
  loaded.AdoptBlock(kCC5ProdCamera, more.Release());
  CC5ProdApp::NumberCameras(&loaded);
  EXPECT_EQ(loaded.GetCameraCount(), 2);
  EXPECT_EQ(loaded.GetCameraTag(0), 21);
  EXPECT_EQ(loaded.GetCameraTag(1), 23);
  EXPECT_EQ(loaded.GetCameraTag(2), -1);
  EXPECT_EQ(loaded.GetCameraTag(-1), -1);
}

// Document reconciliation: nodes entered under one identifier whose paths
// share the file name take the path that exists; another identifier or
// another file name keeps its own; the first path of a key stays unless it
// names the same file and the new one exists.
TEST(CC5ProdAppDocumentsTest, DocumentReconciliation) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("new"));
  const std::string found = dir.File("new/Bolt.CATPart");
  WriteBytes(found, test::Bytes(4, 0));
  CC5ProdApp app(dir.File("top.CATProduct").c_str(), SpecOptions());
  unsigned char id1[16], id2[16];
  for (int i = 0; i < 16; ++i) {
    id1[i] = static_cast<unsigned char>(i);
    id2[i] = static_cast<unsigned char>(i == 15 ? 99 : i);
  }
  CC5ProdAsm stale("old/Bolt.CATPart", 0, nullptr);
  CC5ProdAsm other("old/Nut.CATPart", 0, nullptr);
  CC5ProdAsm foreign("old/Bolt.CATPart", 0, nullptr);
  CC5ProdAsm fresh(found.c_str(), 0, nullptr);
  app.RegisterDocument(id1, "old/Bolt.CATPart", &stale);
  app.RegisterDocument(id1, "old/Nut.CATPart", &other);
  app.RegisterDocument(id2, "old/Bolt.CATPart", &foreign);
  ASSERT_NE(app.FindDocumentPath(id1), nullptr);
  EXPECT_EQ(*app.FindDocumentPath(id1), "old/Bolt.CATPart");
  app.RegisterDocument(id1, found, &fresh);
  EXPECT_EQ(*app.FindDocumentPath(id1), found);
  EXPECT_STREQ(stale.GetFilePath(), found.c_str());
  EXPECT_STREQ(other.GetFilePath(), "old/Nut.CATPart");
  EXPECT_STREQ(foreign.GetFilePath(), "old/Bolt.CATPart");
  EXPECT_EQ(*app.FindDocumentPath(id2), "old/Bolt.CATPart");
  // A path that does not exist changes nothing already entered.
  CC5ProdAsm late("gone/Bolt.CATPart", 0, nullptr);
  app.RegisterDocument(id1, "gone/Bolt.CATPart", &late);
  EXPECT_EQ(*app.FindDocumentPath(id1), found);
  EXPECT_STREQ(stale.GetFilePath(), found.c_str());
  EXPECT_EQ(app.FindDocumentPath(nullptr), nullptr);
}

namespace {

// A document with a product container (unreadable) and the containers named,
// each listed with the identifier (i + 1, 2, 3, 4).
test::Bytes Containers(const std::vector<std::pair<std::string, test::Bytes>>& containers,
                       const std::vector<test::v5::Stream>& plain = {}) {
  std::vector<test::v5::Container> listed;
  for (std::size_t i = 0; i < containers.size(); ++i)
    listed.push_back({containers[i].first, test::v5::Identifier(static_cast<std::uint32_t>(i + 1), 2, 3, 4)});
  std::vector<test::v5::Stream> streams = test::v5::BookkeepingStreams(listed);
  for (std::size_t i = 0; i < containers.size(); ++i) {
    const std::string id = std::to_string(i + 1) + "_2_3_4";
    const auto contIndex = static_cast<std::uint32_t>(streams.size() + 1);
    streams.push_back(
        {id, test::v5::StorageRecord(static_cast<std::uint32_t>(10 + i), {{contIndex + 2, 2, "Cont_" + id}})});
    streams.push_back({"Cont_" + id, containers[i].second});
  }
  streams.insert(streams.end(), plain.begin(), plain.end());
  return test::v5::BuildDocument(streams);
}

// A link record whose bytes 2..17 are the identifier (a, 2, 3, 4).
CUtByteBlock* IdentifierLink(std::uint32_t a, int length) {
  auto* r = new CUtByteBlock(length);
  std::memset(r->array->data, 0, static_cast<std::size_t>(length));
  const test::Bytes id = test::v5::Identifier(a, 2, 3, 4);
  std::memcpy(r->array->data + 2, id.data(), std::min<std::size_t>(16, static_cast<std::size_t>(length - 2)));
  r->length = length;
  return r;
}

}  // namespace

// The work-scene product container: a stream that does not parse is error
// 1013 only when the scene root links to it; otherwise it leaves no block
// and no error. The drawing container likewise without an annotation set.
TEST(CC5ProdAppDocumentsTest, ReplaceableContainers) {
  const test::Bytes garbage(64, 0xA5);
  test::TempDir dir;
  const std::string path = dir.File("scenes.CATProduct");
  // Stream 2 (identifier 2, 2, 3, 4) is the work-scene product container.
  WriteBytes(path, Containers({{"CATProdCont", garbage}, {"CATWorkSceneProdContainer", garbage}, {"CATDrwCont", garbage}}));
  CC5ReadOptions o = SpecOptions();
  o.ReadOption7 = 1;
  o.ReadAnnotations = 1;
  const struct {
    std::uint32_t linked;  // the identifier the scene root links to
    int length;            // of the link record
    int error;
  } cases[] = {{2, 29, 1013}, {3, 29, 0}, {2, 17, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.linked * 100 + c.length);
    annot_test::SpecModel scenes(true, kCC5WorkSceneContainer);
    CC5ProdApp app(path.c_str(), o);
    CC5SpecObject* scene = scenes.Feature(5, 30, 1);
    CC5SpecAttribute* root = annot_test::SpecModel::Attribute(scene, "SceneRoot", nullptr);
    root->AddLink(IdentifierLink(c.linked, c.length));
    app.AdoptBlock(kCC5ProdWorkScene, scenes.Release());
    CC5SetLastError(0);
    ASSERT_TRUE(app.Open(0));
    const std::unique_ptr<CC5ProdAsm> owned(app.GetRoot());  // the opener owns the root
    EXPECT_EQ(CC5GetLastError(), c.error);
    EXPECT_EQ(app.GetBlock(kCC5ProdWorkSceneProduct), nullptr);
    EXPECT_EQ(app.GetBlock(kCC5ProdDrawing), nullptr);
    const auto& log = app.GetScanLog();
    for (const CC5ProdScanEntry& e : log) {
      if (e.name == "CATWorkSceneProdContainer") {
        EXPECT_EQ(e.error, c.error);
      }
      if (e.name == "CATDrwCont") {
        EXPECT_EQ(e.error, 0);
      }
    }
  }
  CC5SetLastError(0);
}

namespace {

// One instance entry of a product's "_Component" list: entry E, its bag B
// owned by the instance object O (owned by the parent product), and the
// link object L (owned by the embedded product it instantiates) that both
// the bag and the instance object reference.
void AddInstance(annot_test::SpecModel& m, CC5SpecObject* parent, std::int32_t base, CC5SpecObject* linkOwner,
                 std::vector<CC5SpecObject*>& entries) {
  CC5SpecObject* o = m.Feature(base + 2, 10, 31, parent, "Instance");
  CC5SpecObject* bag = m.Feature(base + 1, 10, 5, o, "Bag");
  m.Feature(base + 3, 10, 22, linkOwner, "Link");
  CC5SpecObject::SetReferenceTag(bag, base + 3);
  CC5SpecObject::SetReferenceTag(o, base + 3);
  CC5SpecObject* e = m.Feature(base, 10, 31, nullptr, "Entry");
  annot_test::SpecModel::Objects(e, "_BagRepsList", {bag});
  entries.push_back(e);
}

}  // namespace

// Embedded products that instantiate each other (P1 -> P2 -> P1) and one
// that instantiates itself: each product is expanded once (marked before
// its walk), the walk ends, and the instance nodes are typed embedded.
TEST(CC5ProdAppDocumentsTest, EmbeddedProductLoops) {
  annot_test::SpecModel m(true, kCC5ProductContainer);
  m.Feature(1, 10, 31, nullptr, "First");
  CC5SpecObject* root = m.Feature(2, 10, 31, nullptr, "Root");
  annot_test::SpecModel::Property(root, "IsRoot", 1);
  CC5SpecObject* p1 = m.Feature(20, 10, 31, nullptr, "P1");
  CC5SpecObject* p2 = m.Feature(40, 10, 31, nullptr, "P2");
  CC5SpecObject* p3 = m.Feature(60, 10, 31, nullptr, "P3");
  for (CC5SpecObject* p : {p1, p2, p3}) {
    CC5SpecObject* bag = m.Feature(CC5SpecObject::GetTag(p) + 9, 10, 5, p, "OwnBag");
    annot_test::SpecModel::Objects(p, "_BagRepsList", {bag});
  }
  std::vector<CC5SpecObject*> rootEntries, p1Entries, p2Entries, p3Entries;
  AddInstance(m, root, 100, p1, rootEntries);  // root -> P1
  AddInstance(m, root, 110, p3, rootEntries);  // root -> P3
  AddInstance(m, p1, 200, p2, p1Entries);      // P1 -> P2
  AddInstance(m, p2, 300, p1, p2Entries);      // P2 -> P1
  AddInstance(m, p3, 400, p3, p3Entries);      // P3 -> P3
  auto list = [](CC5SpecObject* o, const std::vector<CC5SpecObject*>& entries) {
    auto* v = new CC5SpecValSpecObject;
    for (CC5SpecObject* e : entries) CC5SpecValSpecObject::Append(v, e);
    annot_test::SpecModel::Attribute(o, "_Component", v);
  };
  list(root, rootEntries);
  list(p1, p1Entries);
  list(p2, p2Entries);
  list(p3, p3Entries);
  test::TempDir dir;
  CC5ProdApp app(dir.File("embedded.CATProduct").c_str(), SpecOptions());
  std::unique_ptr<CC5ProdAsm> top(app.OpenBlock(m.Release()));
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->GetChildCount(), 2);
  const CC5ProdAsm* first = top->GetChild(0);
  const CC5ProdAsm* third = top->GetChild(1);
  EXPECT_EQ(first->GetKind(), 2);
  EXPECT_EQ(third->GetKind(), 2);
  EXPECT_EQ(first->GetEmbeddedComponentTag(), 20);
  // P1's copy holds its instance of P2, whose instance of P1 found P1 being
  // expanded: the walk stops there.
  ASSERT_EQ(first->GetChildCount(), 1);
  EXPECT_EQ(first->GetChild(0)->GetKind(), 2);
  int depth = 0;
  for (const CC5ProdAsm* n = first; n != nullptr && n->GetChildCount() > 0; n = n->GetChild(0)) ++depth;
  EXPECT_LE(depth, 4);
  EXPECT_EQ(third->GetEmbeddedComponentTag(), 60);
  EXPECT_LE(third->GetChildCount(), 1);
  EXPECT_EQ(app.OpenBlock(nullptr), nullptr);  // one tree per reader
}

// A part file whose document properties throw while read: last error 4001,
// no representation, no failure of the caller.
TEST_F(SubProductReadBackTest, PartRepresentationsWithBrokenPropertiesGive4001) {
  test::TempDir dir;
  const std::string path = dir.File("broken.CATPart");
  // A document-property stream whose second length runs past its end.
  test::Bytes properties = {'U', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
  // (A product container that does not parse would end the step before.)
  WriteBytes(path, Containers({}, {{"\x05" "CATDocumentProperty", properties}}));
  const CC5ReadOptions o = SpecOptions();
  CC5ProdApp app(path.c_str(), o);
  CC5ProdAsm node(path.c_str(), 0, nullptr);
  CC5SetLastError(0);
  app.ReadPartRepresentations(path, &node);
  EXPECT_EQ(node.GetRepCount(), 0);
  EXPECT_EQ(CC5GetLastError(), 4001);
  CC5SetLastError(0);
  // A file that does not open ends the step at once.
  app.ReadPartRepresentations(dir.File("absent.CATPart"), &node);
  EXPECT_EQ(CC5GetLastError(), 0);
}

// A section written by our writer: its container parses and holds the
// plane, its group, its result and no interference, typed in the simulation
// family (13) with the plane's values; the product's facade gives no factory
// (our files carry no "CATSimListCont" container, and both are required).
TEST_F(SubProductReadBackTest, SectionContainerOfOurWriter) {
  const std::string a = out.File("SecA.CATPart");
  ASSERT_TRUE(WriteCube(a, "SecA"));
  const std::string top = out.File("Sections.CATProduct");
  ASSERT_TRUE(WriteProduct(top, {a}, [](CK7RCATProduct* handle) {
    K7RSectionPlane section;
    section.name = strdup("Cut");
    section.height = 250.0;
    section.width = 120.0;
    section.origin[0] = 1.0;
    section.origin[1] = 2.0;
    section.origin[2] = 3.0;
    return handle->CreateSection(&section) == 0;
  }));
  const CC5ReadOptions o = SpecOptions();
  int type = -3;
  CC5SetLastError(0);
  CC5ProductInside product(top.c_str(), &type, &o, 0);
  ASSERT_EQ(product.IsLoaded(), 1);
  CC5SectionPlaneFactory* none = nullptr;
  EXPECT_EQ(product.GetSectionPlaneFactory(none), 0);
  EXPECT_EQ(none, nullptr);
  const auto& log = product.GetApplication()->GetScanLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().name, "contsectionplane");
  EXPECT_EQ(log.front().kind, 9);
  EXPECT_EQ(log.front().error, 0);
  const CC5SpecBlock* block = product.GetApplication()->GetBlock(kCC5ProdSection);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(CC5SpecBlock::GetFeatureCount(block), 3);
  const int codes[] = {13, 2, 14};  // SECTIONPLANE, List (the group), SECTION_RESULT
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(CC5SpecObject::GetTypeFamily(CC5SpecBlock::GetFeature(block, i)), 13) << i;
    EXPECT_EQ(CC5SpecObject::GetTypeCode(CC5SpecBlock::GetFeature(block, i)), codes[i]) << i;
  }
  const CC5SpecObject* plane = CC5SpecBlock::GetFeature(block, 0);
  EXPECT_STREQ(CC5SpecObject::GetName(plane), "Section.1");
  EXPECT_STREQ(CC5SpecObject::GetName(CC5SpecBlock::GetFeature(block, 2)), "Cut");
  double height = 0.0, width = 0.0;
  CC5SpecObject::GetAttributeReal(plane, "SectionPlaneHeight", &height);
  CC5SpecObject::GetAttributeReal(plane, "SectionPlaneWidth", &width);
  EXPECT_EQ(height, 250.0);
  EXPECT_EQ(width, 120.0);
  CC5SetLastError(0);
}

// A scene written by our writer (a new scene, V5R20): its
// "CATNewSceneContainer" parses and the product gives a scenes manager with
// the scene's name and mode; its "CameraStartupContainer" parses too, into the
// catalog manager and the "* Document Default Camera".
TEST_F(SubProductReadBackTest, SceneContainersOfOurWriter) {
  const std::string a = out.File("SceneA.CATPart");
  ASSERT_TRUE(WriteCube(a, "SceneA"));
  const std::string top = out.File("Scenes.CATProduct");
  ASSERT_TRUE(WriteProduct(top, {a}, [](CK7RCATProduct* handle) {
    K7RScene scene;
    scene.name = strdup("Exploded");
    scene.dataLength = 2;
    scene.data = static_cast<unsigned char*>(std::malloc(2));
    // An image's first bytes as a JPEG file has them.
    scene.data[0] = 0xFF;
    scene.data[1] = 0xD8;
    scene.camera = new K7RSceneCamera;
    scene.camera->focus = 10.0;
    scene.camera->sight[2] = -1.0;
    scene.camera->zenith[1] = 1.0;
    scene.componentCount = 1;
    scene.components = new K7RSceneComp[1];
    scene.components[0].componentId = 1;
    scene.components[0].targetComponent = 1;
    return handle->CreateScene(&scene) == 0;
  }, K7R_V5R20, true));
  CC5ReadOptions o = SpecOptions();
  o.ReadOption7 = 1;
  int type = -3;
  CC5SetLastError(0);
  CC5ProductInside product(top.c_str(), &type, &o, 0);
  ASSERT_EQ(product.IsLoaded(), 1);
  int scanned = 0;
  for (const CC5ProdScanEntry& e : product.GetApplication()->GetScanLog()) {
    if (e.name == "CATNewSceneContainer") {
      EXPECT_EQ(e.kind, 13);
      EXPECT_EQ(e.error, 0);
      ++scanned;
    }
    if (e.name == "CameraStartupContainer") {
      EXPECT_EQ(e.kind, 25);
      EXPECT_EQ(e.error, 0);
      ++scanned;
    }
  }
  EXPECT_EQ(scanned, 2);
  const CC5SpecBlock* startup = product.GetApplication()->GetBlock(kCC5ProdCameraStartup);
  ASSERT_EQ(CC5SpecBlock::GetObjectCount(startup), 2);
  EXPECT_STREQ(CC5SpecObject::GetName(CC5SpecBlock::GetObject(startup, 1)), "* Document Default Camera");
  CC5ScenesManager* manager = nullptr;
  ASSERT_TRUE(product.GetScenesManager(manager));
  ASSERT_NE(manager, nullptr);
  int count = 0;
  EXPECT_EQ(manager->GetSceneCount(count), 1);
  EXPECT_EQ(count, 1);
  CC5Scene* scene = nullptr;
  EXPECT_EQ(manager->GetScene(0, scene), 1);
  ASSERT_NE(scene, nullptr);
  char* name = nullptr;
  EXPECT_EQ(scene->GetName(name), 1);
  EXPECT_STREQ(name, "Exploded");
  CC5FreeBuffer(&name);
  int mode = 0;
  EXPECT_EQ(scene->GetMode(mode), 1);
  EXPECT_TRUE(mode == 2 || mode == 3) << mode;
  // The scene's image reads back byte for byte.
  unsigned char* image = nullptr;
  int size = 0;
  EXPECT_EQ(scene->GetImage(image, size), 1);
  EXPECT_EQ(size, 2);
  if (image != nullptr && size == 2) {
    EXPECT_EQ(image[0], 0xFF);
    EXPECT_EQ(image[1], 0xD8);
  }
  CC5FreeBuffer(&image);
  CC5Object* sceneObject = scene;
  CC5ReleaseObject(&sceneObject);
  CC5Object* managerObject = manager;
  CC5ReleaseObject(&managerObject);
  CC5SetLastError(0);
}

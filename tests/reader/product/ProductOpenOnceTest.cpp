// A product opened by type -3 is identified and loaded in one open of its
// file: the identifying open handed to the product reader finds what an open
// of its own finds, and the entry functions' check that a file opens is the
// document's own binding (the results of a file that does not open unchanged).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/documents/C5EntryHelpers.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "tests/SamplesDir.h"
#include "tests/TestSupport.h"

namespace {

// What a product load leaves, compared between the two ways in.
struct ProductFacts {
  int release = -99;
  int previewSize = -1;
  int nested = -1;
  std::vector<std::string> scan;  // name, kind and error of each stream scanned
  std::vector<std::string> children;  // kind, path and representations of each child
  bool operator==(const ProductFacts&) const = default;
};

ProductFacts FactsOf(const CC5ProductInside& product) {
  ProductFacts out;
  CC5ProdApp* app = product.GetApplication();
  if (app == nullptr) return out;
  out.release = app->GetRelease();
  const unsigned char* preview = nullptr;
  out.previewSize = app->GetPreview(preview);
  out.nested = app->GetNestedReaderCount();
  for (const CC5ProdScanEntry& e : app->GetScanLog())
    out.scan.push_back(e.name + "/" + std::to_string(e.kind) + "/" + std::to_string(e.error));
  CC5ProdAsm* root = product.GetNode();
  for (int i = 0; root != nullptr && i < root->GetChildCount(); ++i) {
    CC5ProdAsm* c = root->GetChild(i);
    const char* path = c->GetFilePath();
    out.children.push_back(std::to_string(c->GetKind()) + " " + (path != nullptr ? path : "(null)") + " " +
                           std::to_string(c->GetRepCount()));
  }
  return out;
}

CC5ReadOptions SpecOptions() {
  CC5ReadOptions o;
  o.ReadSpecifications = 1;
  o.ReadGeometry = 0;
  o.ReadOption11 = 0;
  return o;
}

}  // namespace

TEST(ProductOpenOnceTest, HandedOverProductFindsWhatItsOwnOpenFinds) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string path = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  const CC5ReadOptions o = SpecOptions();
  CC5SetLastError(0);
  int given = kV5TypeProduct;
  const CC5ProductInside own(path.c_str(), &given, &o, 0);
  const ProductFacts ownFacts = FactsOf(own);
  const int ownError = CC5GetLastError();
  ASSERT_EQ(ownFacts.release, 28);
  ASSERT_EQ(ownFacts.children.size(), 3u);
  EXPECT_FALSE(ownFacts.scan.empty());

  CC5SetLastError(0);
  int identified = -3;
  const CC5ProductInside handed(path.c_str(), &identified, &o, 0);
  EXPECT_EQ(identified, kV5TypeProduct);
  EXPECT_EQ(FactsOf(handed), ownFacts);
  EXPECT_EQ(CC5GetLastError(), ownError);
}

// The identification keeps a product open, its stream list as an open of its
// own builds it; other flags leave it closed, and a part kept for a product
// only is closed too.
TEST(ProductOpenOnceTest, IdentificationKeepsWhatTheFlagsAsk) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string product = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
  V5FileContext own;
  V5FileInitContext(&own, 0);
  ASSERT_EQ(V5FileOpen(product.c_str(), &own, 0), 0);

  V5FileContext c;
  V5FileInitContext(&c, 0);
  int release = 0, pack = 0, extension = 0, platform = 0;
  ASSERT_EQ(V5FileIdentifyForLoad(product.c_str(), &release, &pack, &extension, &platform, &c, kV5IdentifyKeepProduct),
            kV5TypeProduct);
  EXPECT_EQ(release, 28);
  EXPECT_EQ(c.OpenedForLoad, 1);
  EXPECT_NE(c.KeptFile, nullptr);
  ASSERT_EQ(V5FileStreamCount(&c), V5FileStreamCount(&own));
  for (int k = 0; k < V5FileStreamCount(&c); ++k) {
    char a[kV5NameBufferSize] = {0}, b[kV5NameBufferSize] = {0};
    V5FileStreamName(k, a, &c);
    V5FileStreamName(k, b, &own);
    EXPECT_STREQ(a, b) << k;
  }
  EXPECT_EQ(c.Platform, own.Platform);
  EXPECT_EQ(c.SwapBytes, own.SwapBytes);
  EXPECT_EQ(c.CgmLevel, own.CgmLevel);
  EXPECT_EQ(c.ContainerCount, own.ContainerCount);
  EXPECT_EQ(c.PropertyEntryCount, own.PropertyEntryCount);
  // Taken over by the product reader, the context is left empty.
  {
    CC5ProdApp app(product.c_str(), SpecOptions());
    app.TakeOpenedContext(&c);
    EXPECT_EQ(c.OpenedForLoad, 0);
    EXPECT_EQ(c.KeptFile, nullptr);
    EXPECT_EQ(c.DirEntries, nullptr);
    EXPECT_EQ(c.StreamList, nullptr);
  }
  V5FileClose(&c);
  V5FileClose(&own);

  const struct {
    const char* file;
    int flags;
    int type;
    bool kept;
  } cases[] = {
      {"r28-cube-assembly/Cube_Assembly.CATProduct", kV5IdentifyKeepPart, kV5TypeProduct, false},
      {"r28-cube-assembly/Cube_Assembly.CATProduct", 0, kV5TypeProduct, false},
      {"r28-cube/Cube.CATPart", kV5IdentifyKeepProduct, kV5TypePart, false},
      {"r28-cube/Cube.CATPart", kV5IdentifyKeepPart | kV5IdentifyKeepProduct, kV5TypePart, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.file) + " " + std::to_string(k.flags));
    V5FileContext d;
    V5FileInitContext(&d, 0);
    EXPECT_EQ(V5FileIdentifyForLoad((root + "/" + k.file).c_str(), &release, &pack, &extension, &platform, &d, k.flags),
              k.type);
    EXPECT_EQ(d.OpenedForLoad != 0, k.kept);
    EXPECT_EQ(d.KeptFile != nullptr, k.kept);
    V5FileClose(&d);
  }
}

// A context bound beforehand is identified as the path is: the same outs, the
// binding taken over (freed when the document is not kept).
TEST(ProductOpenOnceTest, BoundContextIdentifiesAsThePath) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  const std::string text = dir.File("note.CATPart");
  std::ofstream(text) << std::string(200, 'x');
  const std::string small = dir.File("small.CATPart");
  std::ofstream(small) << "V5_CF";
  const std::string paths[] = {root + "/r28-cube/Cube.CATPart", root + "/r28-cube-assembly/Cube_Assembly.CATProduct",
                               root + "/" + test::kSavedParts[0], text, small};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    int r1 = 0, s1 = 0, e1 = 0, p1 = 0, r2 = 0, s2 = 0, e2 = 0, p2 = 0;
    V5FileContext plain;
    V5FileInitContext(&plain, 0);
    const int expected = V5FileIdentify(path.c_str(), &r1, &s1, &e1, &p1, &plain);
    V5FileClose(&plain);
    V5FileContext bound;
    ASSERT_TRUE(CC5BindForReading(path.c_str(), &bound));
    const int type = V5FileIdentifyForLoad(path.c_str(), &r2, &s2, &e2, &p2, &bound, kV5IdentifyBound);
    EXPECT_EQ(type, expected);
    EXPECT_EQ(r2, r1);
    EXPECT_EQ(s2, s1);
    EXPECT_EQ(e2, e1);
    EXPECT_EQ(p2, p1);
    EXPECT_EQ(bound.KeptFile, nullptr);
    EXPECT_EQ(bound.OpenedForLoad, 0);
    V5FileClose(&bound);
  }
}

// A file that does not open gives what it gave before the check became the
// binding: no document and the last error left as it was.
TEST(ProductOpenOnceTest, FilesThatDoNotOpen) {
  test::TempDir dir;
  const std::string missing = dir.File("missing.CATPart");
  V5FileContext c;
  EXPECT_FALSE(CC5BindForReading(missing.c_str(), &c));
  EXPECT_EQ(c.KeptFile, nullptr);
  EXPECT_EQ(c.Path, nullptr);
  EXPECT_EQ(c.WidePath, nullptr);

  CC5SetLastError(1234);
  EXPECT_EQ(CC5OpenPartDocument(missing.c_str(), nullptr, -3), nullptr);
  EXPECT_EQ(CC5OpenPartDocument(missing.c_str(), nullptr, kV5TypePart), nullptr);
  EXPECT_EQ(CC5GetLastError(), 1234);
  CC5SetLastError(0);
}

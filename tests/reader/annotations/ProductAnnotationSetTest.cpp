// A product of our writer that carries annotations of its own hands out its
// annotation set through the product reader's structure node: the set found
// through the tolerancing container's extension registered under the product
// object's tag, with the annotations written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSProjectedViewInside.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/documents/C5ProductInside.h"
#include "tests/TestSupport.h"
#include "tests/annotations/AnnotatedPartReadBack.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

namespace {

class ProductAnnotationSet : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

// A product of no components with a text and a datum element of its own.
int WriteProduct(int release, const std::string& path) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  std::string file = path;
  int result = -1;
  if (module->InitializeCATProduct(static_cast<K7RV5Rx>(release)) == 0) {
    const int id = module->CreateV5File(file.data(), false);
    if (id > 0) {
      K7RDrwText text;
      text.lineCount = 1;
      text.lines = new K7RText[1];
      text.lines[0].text = annotated_part::HostText("Product text");
      text.viewSet.annotationPosition[0] = 20.0;
      text.viewSet.annotationPosition[1] = 20.0;
      K7RDrwDatumElement datum;
      datum.datumLabel = annotated_part::HostText("P");
      const int a = module->SetAnnotation(&text);
      const int b = module->SetAnnotation(&datum);
      result = module->CloseV5File(id);
      if (a != 0 || b != 0) result = -1;
    }
  }
  CCatiaV5Session::TerminateV5Session();
  return result;
}

}  // namespace

TEST_F(ProductAnnotationSet, OurProductsOwnAnnotations) {
  // Products take annotations from release index 9; from 11 the product's
  // tolerancing container does not read back yet.
  for (int r : {9, 10}) {
    SCOPED_TRACE(r);
    const std::string path = out.File("annotated" + std::to_string(r) + ".CATProduct");
    ASSERT_GE(WriteProduct(r, path), 0);
    CC5ReadOptions options;
    options.ReadSpecifications = 1;
    options.ReadAnnotations = 1;
    int type = 1;
    CC5SetLastError(0);
    CC5ProductInside product(path.c_str(), &type, &options, 0);
    ASSERT_NE(product.GetNode(), nullptr);
    CC5TPSSetInside* set = product.CreateAnnotationSet();
    ASSERT_NE(set, nullptr);
    // The document keeps the set it made.
    EXPECT_EQ(product.CreateAnnotationSet(), set);
    EXPECT_TRUE(set->HasSetFeature());
    annot_test::Text name;
    EXPECT_EQ(set->GetName(&name.p), 1);
    EXPECT_STREQ(name.p, "Annotation Set.1");
    std::int32_t texts = -1, datums = -1;
    EXPECT_EQ(set->GetAnnotationCount(kTPSText, &texts), 1);
    EXPECT_EQ(set->GetAnnotationCount(kTPSDatum, &datums), 1);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(datums, 1);
    // A view per annotation, each holding its annotation.
    std::int32_t views = -1;
    EXPECT_EQ(set->GetAnnotationCount(kTPSView, &views), 1);
    ASSERT_EQ(views, 2);
    for (int v = 0; v < views; ++v) {
      CC5TPSShape* shape = nullptr;
      ASSERT_EQ(set->GetAnnotation(kTPSView, v, &shape), 1);
      std::unique_ptr<CC5TPSShape> owned(shape);
      auto* view = dynamic_cast<CC5TPSProjectedView*>(shape);
      ASSERT_NE(view, nullptr);
      std::int32_t members = -1;
      EXPECT_EQ(view->GetAnnotationCount(&members), 1);
      EXPECT_EQ(members, 1);
    }
  }
}

// A product without annotations answers no set, as before.
TEST_F(ProductAnnotationSet, NoSetWithoutAnnotations) {
  const std::string path = out.File("plain.CATProduct");
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  std::string file = path;
  ASSERT_EQ(module->InitializeCATProduct(static_cast<K7RV5Rx>(10)), 0);
  const int id = module->CreateV5File(file.data(), false);
  ASSERT_GT(id, 0);
  ASSERT_GE(module->CloseV5File(id), 0);
  CCatiaV5Session::TerminateV5Session();
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadAnnotations = 1;
  int type = 1;
  CC5SetLastError(0);
  CC5ProductInside product(path.c_str(), &type, &options, 0);
  ASSERT_NE(product.GetNode(), nullptr);
  EXPECT_EQ(product.CreateAnnotationSet(), nullptr);
}

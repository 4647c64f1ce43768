// Capture entries of a product that name a sub-product (".CATProduct"): the
// entry's object is looked up in the component the product application
// numbers under that name, and built with that component's containers and
// node; an unknown name is a component not found. The sub-component search
// walks the structure depth first.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSCaptureInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"
#include "tests/TestSupport.h"
#include "tests/annotations/AnnotatedPartReadBack.h"
#include "tools/v5demo/AssemblyModel.h"
#include "tests/reader/annotations/AnnotationSpecFixture.h"
#include "tests/reader/annotations/DocPropFixture.h"

using annot_test::BlockData;
using annot_test::LinkTags;
using annot_test::SpecModel;

namespace {

// Nodes of a hand-built structure, each with its embedded-component tag.
struct Tree {
  CC5ProdAsm* Node(int tag, CC5ProdAsm* parent) {
    nodes.push_back(std::make_unique<CC5ProdAsm>());
    CC5ProdAsm* n = nodes.back().get();
    n->SetEmbeddedComponentTag(tag);
    if (parent != nullptr) parent->AddChild(n);
    return n;
  }
  std::vector<std::unique_ptr<CC5ProdAsm>> nodes;
};

TEST(CaptureSubComponent, DepthFirstInChildOrder) {
  // root
  //   a (10)
  //     a1 (11)
  //       a11 (30)
  //     a2 (30)
  //   b (20)
  //     b1 (21)
  //   c (30)
  Tree t;
  CC5ProdAsm* root = t.Node(1, nullptr);
  CC5ProdAsm* a = t.Node(10, root);
  CC5ProdAsm* a1 = t.Node(11, a);
  CC5ProdAsm* a11 = t.Node(30, a1);
  t.Node(30, a);
  CC5ProdAsm* b = t.Node(20, root);
  CC5ProdAsm* b1 = t.Node(21, b);
  t.Node(30, root);
  const struct {
    CC5ProdAsm* from;
    std::int32_t tag;
    CC5ProdAsm* expected;
  } rows[] = {
      {root, 10, a},        {root, 21, b1},        {root, 30, a11},  // a's subtree before its siblings
      {root, 1, nullptr},   {root, 99, nullptr},   {b, 21, b1},
      {b, 10, nullptr},     {b1, 21, nullptr},     {nullptr, 10, nullptr},  // no children
      {a, 30, a11},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(CC5TPSCaptureInside::FindSubComponent(r.from, r.tag), r.expected) << r.tag;
  }
}

// The component refinement: the annotation's first TTRS (60) names by its
// first "Components" link a product feature (500) whose owner's owner (300)
// is the instance the geometry lies in; a node below with embedded tag 300
// becomes the annotation's node. Missing steps keep the node.
TEST(CaptureSubComponent, RefinementFollowsTheFirstTTRSLink) {
  Tree t;
  CC5ProdAsm* root = t.Node(1, nullptr);
  CC5ProdAsm* a = t.Node(200, root);
  CC5ProdAsm* a1 = t.Node(300, a);
  SpecModel products(false, kCC5ProductContainer);
  CC5SpecObject* instance = products.Feature(300, 10, 3);
  CC5SpecObject* reference = products.Feature(400, 10, 2, instance);
  products.Feature(500, 15, 123, reference);
  products.Feature(501, 15, 123);  // no owner
  CC5SpecObject* ownInstance = products.Feature(600, 10, 3);
  const struct {
    const char* what;
    bool ttrsBloc;
    std::int32_t link;  // 0: no "Components" link
    CC5SpecObject* instanceOfNode;
    bool withNode;
    CC5ProdAsm* expected;
  } rows[] = {
      {"found below", true, 500, nullptr, true, a1},
      {"node is that instance", true, 500, instance, true, root},
      {"another instance", true, 500, ownInstance, true, a1},
      {"no TTRS", false, 500, nullptr, true, root},
      {"no link", true, 0, nullptr, true, root},
      {"feature without owner", true, 501, nullptr, true, root},
      {"unknown feature", true, 999, nullptr, true, root},
      {"no node", true, 500, nullptr, false, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    SpecModel annotations(false);
    CC5SpecObject* o = annotations.DataObject(45, "CATTPSText");
    CC5SpecObject* ttrs = annotations.DataObject(60, "CATMmrTTRS");
    if (r.ttrsBloc) SpecModel::Block(o, "TTRSBloc", annot_test::Refs({60}));
    if (r.link != 0) SpecModel::Block(ttrs, "Components", LinkTags({r.link}));
    root->SetInstanceObject(r.instanceOfNode);
    CC5TPSContext context;
    context.annotationContainer = annotations.block;
    context.productContainer = products.block;
    context.productNode = r.withNode ? root : nullptr;
    EXPECT_EQ(CC5TPSCaptureInside::RefineComponent(o, context), r.expected);
  }
  root->SetInstanceObject(nullptr);
}

class CaptureSubProduct : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

// A product of no components with a text of its own.
int WriteTextProduct(int release, const std::string& path) {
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
      text.lines[0].text = annotated_part::HostText("Sub text");
      const int a = module->SetAnnotation(&text);
      result = module->CloseV5File(id);
      if (a != 0) result = -1;
    }
  }
  CCatiaV5Session::TerminateV5Session();
  return result;
}

std::vector<std::uint8_t> Record(std::int32_t tag) {
  std::vector<std::uint8_t> r(46, 0);
  r[0] = 17;
  std::memcpy(r.data() + 25, &tag, 4);
  return r;
}

// The tag of the first data object of the class in a container, or 0.
std::int32_t FirstOfClass(CC5SpecBlock* b, const char* early) {
  for (int i = 0; i < CC5SpecBlock::GetDataObjectCount(b); ++i) {
    CC5SpecObject* o = CC5SpecBlock::GetDataObject(b, i);
    const char* type = CC5SpecObject::GetEarlyType(o);
    if (type != nullptr && std::strcmp(type, early) == 0) return CC5SpecObject::GetTag(o);
  }
  return 0;
}

// Our writer writes captures in parts only, so the top product's capture is
// built by hand (product mode: a container without loaded flag, the product
// read from our files as document). Its four byte-array entries name, by
// literals 5-8: the sub-product with its text's tag, the sub-product with a
// tag it does not hold, a product name the structure does not know, and a
// ".model" file. Products' annotations read back at release indexes 9 and 10.
TEST_F(CaptureSubProduct, EntriesOfASubProductBuildItsAnnotations) {
  for (int r : {9, 10}) {
    SCOPED_TRACE(r);
    const std::string sub = out.File("Sub" + std::to_string(r) + ".CATProduct");
    const std::string top = out.File("Top" + std::to_string(r) + ".CATProduct");
    ASSERT_GE(WriteTextProduct(r, sub), 0);
    ASSERT_EQ(v5demo::WriteAssemblyProduct(top, r, {sub}, false), 0);
    CC5ReadOptions options;
    options.ReadSpecifications = 1;
    options.ReadAnnotations = 1;
    int type = 1;
    CC5SetLastError(0);
    CC5ProductInside product(top.c_str(), &type, &options, 0);
    ASSERT_NE(product.GetNode(), nullptr);
    CC5ProdApp* application = product.GetApplication();
    ASSERT_NE(application, nullptr);
    int number = -1;
    ASSERT_TRUE(application->FindComponentNumberByName(sub.c_str(), &number));
    CC5ProdAsm* component = nullptr;
    ASSERT_TRUE(application->FindComponentByNumber(number, &component));
    ASSERT_NE(component, nullptr);
    ASSERT_NE(component->GetOwningReader(), nullptr);
    CC5SpecBlock* subAnnotations = component->GetOwningReader()->GetBlock(kCC5ProdTolerancing);
    const std::int32_t textTag = FirstOfClass(subAnnotations, "CATTPSText");
    ASSERT_NE(textTag, 0);

    annot_test::StoredTextDecoding decoding;
    std::unique_ptr<CC5DocProp> docProp(annot_test::DocPropBytes(
        "Top", {{5, sub}, {6, sub}, {7, out.File("Elsewhere.CATProduct")}, {8, "Sub.model"}}).Read());
    SpecModel annotations(false);
    SpecModel drawing(false, kCC5DrawingContainer);
    drawing.Feature(1045, 15, 191);
    CC5SpecObject* feature = annotations.DataObject(45, "CATTPSCapture", nullptr);
    SpecModel::Block(feature, "AnnotBloc", LinkTags({1045}));
    BlockData entries;
    entries.ints = {0, 5, 6, 7, 8};
    entries.bytes = {Record(textTag), Record(0x7FFFFF00), Record(textTag), Record(textTag)};
    SpecModel::Block(feature, "CaptureBloc", entries);
    CC5TPSContext context{annotations.block, drawing.block, docProp.get(), &product,
                          application->GetProductBlock(), product.GetNode(), nullptr};
    std::unique_ptr<CC5TPSCaptureInside> capture(
        dynamic_cast<CC5TPSCaptureInside*>(CC5TPSCreateAnnotation(feature, context)));
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(capture->IsProductMode());
    for (int call = 0; call < 2; ++call) {
      std::int32_t n = -1;
      EXPECT_EQ(capture->GetAnnotationCount(&n), 1);
      ASSERT_EQ(n, 4);
      std::vector<int> statuses;
      for (int i = 0; i < n; ++i) {
        CC5TPSShape* shape = nullptr;
        statuses.push_back(capture->GetAnnotation(i, &shape));
        std::unique_ptr<CC5TPSShape> owned(shape);
        if (i != 0) {
          EXPECT_EQ(shape, nullptr);
          continue;
        }
        auto* text = dynamic_cast<CC5TPSText*>(shape);
        ASSERT_NE(text, nullptr);
        CC5TPSTextInfo info;
        CC5TPSTextStyle* style = nullptr;
        ASSERT_EQ(text->GetText(&info, &style), 1);
        std::unique_ptr<CC5TPSTextStyle> ownedStyle(style);
        EXPECT_STREQ(info.Text, "Sub text");
      }
      // The text built; its tag not in the sub-product, an unknown product
      // and another extension: 4 (component or object not found).
      EXPECT_EQ(statuses, (std::vector<int>{1, 4, 4, 4}));
    }
    // Nothing was opened: sub-products come from the product's structure.
    EXPECT_EQ(capture->GetOpenedDocumentCount(), 0);
  }
}

}  // namespace

// The knowledge of a CATIA-saved product: its user parameters and design
// tables, and its publications resolved into the parts of its components.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/knowledge/CC5DesignTable.h"
#include "reader/knowledge/CC5Publication.h"
#include "reader/knowledge/CC5UserParameterInside.h"
#include "reader/product/CC5ProdAsm.h"
#include "tests/SamplesDir.h"

namespace {

struct Assembly {
  explicit Assembly(const std::string& root) {
    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    const std::string path = root + "/r28-cube-assembly/Cube_Assembly.CATProduct";
    product = new CC5ProductInside(path.c_str(), &type, &o, 0);
  }
  ~Assembly() { delete product; }
  // The component of that instance name, a new object.
  CC5ProductInside* Component(const char* name) const {
    for (int i = 0; i < product->GetComponentCount(); ++i) {
      CC5ProductInside* c = product->GetComponent(i);
      if (c != nullptr && std::string(c->GetInstanceName()) == name) return c;
      delete c;
    }
    return nullptr;
  }
  int type = -3;
  CC5ProductInside* product = nullptr;
};

// Keeps the process-wide options and handle of the test.
struct KeepOptions {
  int specifications = CC5GetReadSpecifications();
  int handle = CC5GetCurrentHandle();
  ~KeepOptions() {
    if (specifications != 0) CC5EnableReadSpecifications();
    else CC5DisableReadSpecifications();
    CC5SetCurrentHandle(handle);
  }
};

}  // namespace

// The product lists its publications on the reference of the "Parameters"
// component (the "PUBLISHING" objects named at CATProdCont file offsets 15868
// .. 15970 of Cube_Assembly.CATProduct, with no attribute): each names the
// publication of that name of Parameters.CATPart, whose "_PointageTechno"
// texts "...CATPrtCont|30!" .. "|55!" sit at file offsets 6938 .. 7763 of
// that part. The assembly itself publishes nothing.
TEST(ProductPublications, SavedAssemblyResolvesIntoTheParametersPart) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  KeepOptions keep;
  CC5DisableReadSpecifications();
  Assembly a(root);
  CC5PublicationManagerInside* none = reinterpret_cast<CC5PublicationManagerInside*>(&a);
  EXPECT_FALSE(a.product->GetPublicationManager(&none));
  EXPECT_EQ(none, nullptr);
  CC5ProductInside* parameters = a.Component("Parameters");
  ASSERT_NE(parameters, nullptr);
  CC5PublicationManagerInside* manager = nullptr;
  ASSERT_TRUE(parameters->GetPublicationManager(&manager));
  int count = 0;
  ASSERT_EQ(manager->GetPublicationCount(&count), 1);
  ASSERT_EQ(count, 9);
  const struct {
    const char* name;
    std::int32_t tag;
  } expected[] = {{"Cube_length_1", 30}, {"Cube_height_1", 31}, {"Cube_width_1.1", 36},
                  {"Cube_length_2", 35}, {"Cube_height_2", 33}, {"Cube_width_2", 34},
                  {"Offset_X", 54},      {"Offset_Y", 56},      {"Offset_Z", 55}};
  const int handle = CC5GetCurrentHandle();
  CC5PartInside* target = nullptr;
  for (int i = 0; i < count; ++i) {
    CC5PublicationInside* p = nullptr;
    ASSERT_EQ(manager->GetPublication(i, &p), 1);
    ASSERT_NE(p, nullptr);
    char* name = nullptr;
    ASSERT_EQ(p->GetName(&name), 1);
    EXPECT_STREQ(name, expected[i].name);
    std::free(name);
    int status = -1;
    EXPECT_EQ(p->Resolve(&status), 1) << i;
    EXPECT_EQ(status, 0) << i;
    EXPECT_EQ(p->GetKind(), kCC5PublicationParameter) << i;
    std::int32_t tag = 0;
    ASSERT_EQ(p->GetPublishedTag(&tag), 1);
    EXPECT_EQ(tag, expected[i].tag) << i;
    int code = -1;
    p->GetType(&code);
    EXPECT_EQ(code, 10) << i;
    ASSERT_NE(p->GetTargetDocument(), nullptr);
    if (target == nullptr) target = p->GetTargetDocument();
    EXPECT_EQ(p->GetTargetDocument(), target);  // one part for all nine
    int documentHandle = 0;
    p->GetDocumentHandle(&documentHandle);
    EXPECT_NE(documentHandle, handle);
    EXPECT_EQ(CC5GetCurrentHandle(), handle);  // restored
    EXPECT_EQ(CC5GetReadSpecifications(), 0);
    delete p;
  }
  EXPECT_EQ(manager->GetOpenedCount(), 1);  // opened once
  CC5PublicationInside* past = reinterpret_cast<CC5PublicationInside*>(&a);
  EXPECT_EQ(manager->GetPublication(count, &past), 1);
  EXPECT_EQ(past, nullptr);
  EXPECT_EQ(manager->GetPublication(count + 1, &past), 0);
  delete manager;
  delete parameters;
}

// A part already open is reused and left open; an inactive component is not
// gone through.
TEST(ProductPublications, OpenPartReusedInactiveComponentRefused) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  KeepOptions keep;
  Assembly a(root);
  CC5ProductInside* parameters = a.Component("Parameters");
  ASSERT_NE(parameters, nullptr);
  int status = 0;
  const char* path = parameters->GetFilePath(&status);
  ASSERT_NE(path, nullptr);
  CC5EnableReadSpecifications();
  CC5Object* open = CC5OpenPartDocument(path, nullptr, -3);
  ASSERT_NE(open, nullptr);
  {
    CC5PublicationManagerInside* manager = nullptr;
    ASSERT_TRUE(parameters->GetPublicationManager(&manager));
    CC5PublicationInside* p = nullptr;
    ASSERT_EQ(manager->GetPublication(6, &p), 1);
    int s = -1;
    EXPECT_EQ(p->Resolve(&s), 1);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(p->GetTargetDocument(), dynamic_cast<CC5PartInside*>(open));
    delete p;
    EXPECT_EQ(manager->GetOpenedCount(), 0);
    delete manager;
  }
  EXPECT_EQ(CC5FindDocumentByPath(path), open);
  CC5ReleaseObject(&open);

  parameters->GetNode()->SetActive(0);
  CC5PublicationManagerInside* manager = nullptr;
  ASSERT_TRUE(parameters->GetPublicationManager(&manager));
  CC5PublicationInside* p = nullptr;
  ASSERT_EQ(manager->GetPublication(0, &p), 1);
  int s = -1;
  EXPECT_EQ(p->Resolve(&s), 0);
  EXPECT_EQ(s, 1);
  std::int32_t tag = 0;
  EXPECT_EQ(p->GetPublishedTag(&tag), 0);
  EXPECT_EQ(manager->GetOpenedCount(), 0);
  delete p;
  delete manager;
  parameters->GetNode()->SetActive(1);
  delete parameters;
}

// The assembly's literals ("_AttrForLiterals" of the root "Cube_Assembly")
// hold one object, the relation set ("RelationSet" at file offset 15387 of
// the product) whose seven components are formulas: one user parameter
// without value, named after the set under the part number "Cube_Assembly"
// (file offset 14126), and no design table (the file holds no
// "DesignTable"). The components list no literal.
TEST(ProductKnowledge, SavedAssemblyParametersAndDesignTables) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Assembly a(root);
  int count = -1;
  ASSERT_EQ(a.product->GetParameterCount(&count), 1);
  ASSERT_EQ(count, 1);
  CC5UserParameter* p = reinterpret_cast<CC5UserParameter*>(&a);
  EXPECT_EQ(a.product->GetParameter(1, &p), 0);
  EXPECT_EQ(p, nullptr);
  ASSERT_EQ(a.product->GetParameter(0, &p), 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(static_cast<CC5UserParameterInside*>(p)->GetPartFlag(), 0);
  char* text = nullptr;
  ASSERT_EQ(p->GetFullName(&text), 1);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text).rfind("Cube_Assembly\\", 0), 0u) << text;
  std::free(text);
  int type = 0;
  EXPECT_EQ(p->GetValueType(&type), 1);
  EXPECT_EQ(type, -1);
  delete p;
  EXPECT_EQ(a.product->GetDesignTableCount(), 0);
  EXPECT_EQ(a.product->GetDesignTable(0), nullptr);
  for (int i = 0; i < a.product->GetComponentCount(); ++i) {
    CC5ProductInside* c = a.product->GetComponent(i);
    ASSERT_NE(c, nullptr);
    count = -1;
    EXPECT_EQ(c->GetParameterCount(&count), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(c->GetParameter(0, &p), 0);
    EXPECT_EQ(c->GetDesignTableCount(), 0);
    delete c;
  }
}

// `v5demo assembly` read back through the reader at release indexes 0, 10 and
// 18 (geometry off): the top product holds the sub-product twice and a cube,
// each sub-product its two cubes, every document found; the colour and the
// placement set on a sub-component are in the written product structure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "product/CatV5Product.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "product/LinkedProducts.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/spec/CC5SpecBlock.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

std::string FileName(const char* path) { return path != nullptr ? std::filesystem::path(path).filename().string() : ""; }

}  // namespace

TEST(AssemblyDemoReadBack, ProductOfProducts) {
  for (int release : {0, 10, 18}) {
    SCOPED_TRACE(release);
    test::TempDir dir;
    const std::string folder = dir.File("assembly");
    const std::string line = std::string("\"") + CATV5_V5DEMO + "\" assembly --release " + std::to_string(release) +
                             " \"" + folder + "\" > \"" + folder + ".log\" 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0);
    const std::string top = folder + "/Assembly.CATProduct";
    CC5ReadOptions o;
    o.ReadGeometry = 0;
    int type = -3;
    CC5ProductInside product(top.c_str(), &type, &o, 0);
    EXPECT_EQ(type, 1);
    ASSERT_EQ(product.IsLoaded(), 1);
    ASSERT_EQ(product.GetComponentCount(), 3);
    const struct {
      int kind;
      const char* file;
      int children;
    } expected[] = {{1, "SubAssembly.CATProduct", 2}, {1, "SubAssembly.CATProduct", 2}, {3, "CubeA.CATPart", 0}};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      std::unique_ptr<CC5ProductInside> c(product.GetComponent(i));
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->GetComponentType(), expected[i].kind);
      int status = -1;
      EXPECT_EQ(FileName(c->GetFilePath(&status)), expected[i].file);
      EXPECT_EQ(status, 0);
      ASSERT_EQ(c->GetComponentCount(), expected[i].children);
      const char* cubes[] = {"CubeA.CATPart", "CubeB.CATPart"};
      for (int j = 0; j < expected[i].children; ++j) {
        std::unique_ptr<CC5ProductInside> cube(c->GetComponent(j));
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(cube->GetComponentType(), 3);
        EXPECT_EQ(FileName(cube->GetFilePath(&status)), cubes[j]);
        EXPECT_EQ(status, 0);
      }
    }

    // The written structure: the second instance's sub-products, the second
    // of them green; the placement's bag lists it.
    catv5::product::ProductContainerRead read;
    ASSERT_EQ(read.Open(top.c_str()), 0);
    ASSERT_NE(read.Root(), nullptr);
    ASSERT_EQ(catv5::product::ComponentObjectCount(read.Root()), 3);
    const CC5SpecObject* second = CC5SpecObject::GetAttributeObject(read.Root(), "_Component", 1);
    ASSERT_EQ(catv5::product::ComponentObjectCount(second), 2);
    const CC5SpecObject* moved = CC5SpecObject::GetAttributeObject(second, "_Component", 1);
    int rgb[3] = {};
    ASSERT_TRUE(CC5SpecObject::GetAssemblyColor(moved, rgb));
    EXPECT_EQ(rgb[0], 30);
    EXPECT_EQ(rgb[1], 200);
    EXPECT_EQ(rgb[2], 30);
    const CC5SpecObject* bag = CC5SpecObject::GetAttributeObject(moved, "_BagRepsList", 0);
    ASSERT_NE(bag, nullptr);
    EXPECT_STREQ(CC5SpecObject::GetName(bag), "3DIC");
    EXPECT_NE(CC5SpecObject::FindAttribute(bag, "_Position"), nullptr);
    // The first instance's sub-products carry no bag.
    const CC5SpecObject* first = CC5SpecObject::GetAttributeObject(read.Root(), "_Component", 0);
    EXPECT_EQ(CC5SpecObject::GetAttributeObject(CC5SpecObject::GetAttributeObject(first, "_Component", 1),
                                                "_BagRepsList", 0),
              nullptr);
  }
}

// The placement bags link into the sub-product's own file at the tags of the
// placed cubes' representations there. A cube is a CATPart (the reader's kind
// 3) whose instance object lists its bag, so the tag is the instance's plus 1:
// its "3DIC" bag object, written right after it; the shape representation that
// follows each bag links to that tag plus 1, the bag's "Shape 1". Placed:
// CubeB (instance 7: 8, 9), then CubeA with the identity (instance 4: 5, 6).
TEST(AssemblyDemoReadBack, PlacementLinksIntoTheSubProduct) {
  for (int release : {0, 10, 18}) {
    SCOPED_TRACE(release);
    test::TempDir dir;
    const std::string folder = dir.File("assembly");
    const std::string line = std::string("\"") + CATV5_V5DEMO + "\" assembly --release " + std::to_string(release) +
                             " \"" + folder + "\" > \"" + folder + ".log\" 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0);
    const std::string subPath = folder + "/SubAssembly.CATProduct";
    CC5ReadOptions o;
    o.ReadGeometry = 0;
    int type = -3;
    CC5ProductInside subDoc(subPath.c_str(), &type, &o, 0);
    ASSERT_EQ(subDoc.GetComponentCount(), 2);
    int instances[2] = {};
    for (int j = 0; j < 2; ++j) {
      std::unique_ptr<CC5ProductInside> c(subDoc.GetComponent(j));
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->GetComponentType(), 3);
      instances[j] = c->GetLastInstanceId();
    }
    EXPECT_EQ(instances[0], 4);
    EXPECT_EQ(instances[1], 7);

    catv5::product::ProductContainerRead top;
    ASSERT_EQ(top.Open((folder + "/Assembly.CATProduct").c_str()), 0);
    // The bags with a shape representation that link into the sub-product's
    // file (its link number, that of the first sub-product instance).
    const int subProductLink = CC5SpecObject::GetReferenceTag(CC5SpecObject::GetAttributeObject(top.Root(), "_Component", 0));
    std::vector<std::pair<int, int>> links;
    const int count = CC5SpecBlock::GetObjectCount(top.Block());
    for (int i = 0; i + 1 < count; ++i) {
      const CC5SpecObject* bag = CC5SpecBlock::GetObject(top.Block(), i);
      const CC5SpecObject* shape = CC5SpecBlock::GetObject(top.Block(), i + 1);
      const char* name = CC5SpecObject::GetName(shape);
      if (CC5SpecObject::FindAttribute(bag, "_Position") == nullptr || name == nullptr ||
          std::strcmp(name, "Shape 1") != 0 || CC5SpecObject::GetReferenceTag(bag) != subProductLink) {
        continue;
      }
      ASSERT_STREQ(CC5SpecObject::GetName(bag), "3DIC");
      links.emplace_back(CUtByteBlock::GetLinkTag(CC5SpecObject::GetSecondaryLink(bag)),
                         CUtByteBlock::GetLinkTag(CC5SpecObject::GetSecondaryLink(shape)));
    }
    const std::vector<std::pair<int, int>> expected = {{instances[1] + 1, instances[1] + 2},
                                                       {instances[0] + 1, instances[0] + 2}};
    EXPECT_EQ(links, expected);
    // What they name in the sub-product: the instance's bag and its shape.
    catv5::product::ProductContainerRead sub;
    ASSERT_EQ(sub.Open(subPath.c_str()), 0);
    for (int j = 0; j < 2; ++j) {
      const CC5SpecObject* bag = CC5SpecBlock::GetObjectById(sub.Block(), instances[j] + 1);
      const CC5SpecObject* shape = CC5SpecBlock::GetObjectById(sub.Block(), instances[j] + 2);
      EXPECT_STREQ(CC5SpecObject::GetName(bag), "3DIC");
      EXPECT_EQ(CC5SpecObject::GetTag(CC5SpecObject::GetOwner(bag)), instances[j]);
      EXPECT_STREQ(CC5SpecObject::GetName(shape), "Shape 1");
      EXPECT_EQ(CC5SpecObject::GetOwner(shape), bag);
    }
  }
}

// One level deeper: a product holding the demo's top product's sub-product
// inside another product. The placed cube's instance lies in the innermost
// product file, which is no component of the new product: it gets a document
// number of its own (after the one component's, 6) and the bag links there at
// the cube's bag (instance 4 + 1).
TEST(AssemblyDemoReadBack, PlacementInsideANestedProductFile) {
  // Linking a component outside a session makes the reader's manager: the
  // test deletes it at its end, on every path, as a session's end would.
  struct ManagerOfThisTest {
    const bool had = CC5Manager::GetManager() != nullptr;
    ~ManagerOfThisTest() {
      if (!had) CC5Manager::DeleteManager();
    }
  } manager;
  test::TempDir dir;
  const std::string folder = dir.File("assembly");
  const std::string line = std::string("\"") + CATV5_V5DEMO + "\" assembly --release 10 \"" + folder + "\" > \"" +
                           folder + ".log\" 2>&1";
  ASSERT_EQ(std::system(line.c_str()), 0);
  const std::string middle = folder + "/Middle.CATProduct";
  {
    CCatV5Product product(middle.c_str(), K7R_V5R20, false, true, "00112233445566778899aabbccddeeff", false);
    ASSERT_EQ(product.LinkExistingComponent((folder + "/SubAssembly.CATProduct").c_str(), nullptr, 0), 1);
    ASSERT_EQ(product.SaveAndClose(), 1);
  }
  const std::string outer = folder + "/Outer.CATProduct";
  {
    CCatV5Product product(outer.c_str(), K7R_V5R20, false, true, "0123456789abcdef0123456789abcdef", false);
    ASSERT_EQ(product.LinkExistingComponent(middle.c_str(), nullptr, 0), 1);
    K7RTransform m;
    for (int i = 0; i < 16; ++i) m.m[i] = i == 0 || i == 5 || i == 10 || i == 15 ? 1.0 : 0.0;
    m.m[3] = 5.0;
    // Records: 1 SubAssembly, 2 CubeA, 3 CubeB.
    ASSERT_EQ(product.SetSubCompTransformationMatrix(1, 2, &m), 0);
    ASSERT_EQ(product.SaveAndClose(), 1);
  }
  catv5::product::ProductContainerRead top;
  ASSERT_EQ(top.Open(outer.c_str()), 0);
  const int componentLink =
      CC5SpecObject::GetReferenceTag(CC5SpecObject::GetAttributeObject(top.Root(), "_Component", 0));
  EXPECT_EQ(componentLink, 6);
  std::vector<std::pair<int, int>> links;  // (link number, tag)
  const int count = CC5SpecBlock::GetObjectCount(top.Block());
  for (int i = 0; i + 1 < count; ++i) {
    const CC5SpecObject* bag = CC5SpecBlock::GetObject(top.Block(), i);
    const char* next = CC5SpecObject::GetName(CC5SpecBlock::GetObject(top.Block(), i + 1));
    if (CC5SpecObject::FindAttribute(bag, "_Position") == nullptr || next == nullptr || std::strcmp(next, "Shape 1") != 0)
      continue;
    links.emplace_back(CC5SpecObject::GetReferenceTag(bag), CUtByteBlock::GetLinkTag(CC5SpecObject::GetSecondaryLink(bag)));
  }
  ASSERT_FALSE(links.empty());
  EXPECT_EQ(links.front(), std::make_pair(7, 5));
  CC5ReadOptions o;
  o.ReadGeometry = 0;
  int type = -3;
  CC5ProductInside back(outer.c_str(), &type, &o, 0);
  ASSERT_EQ(back.IsLoaded(), 1);
  ASSERT_EQ(back.GetComponentCount(), 1);
}

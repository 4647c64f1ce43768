// Constraint elements of the CATIA-saved assembly: their references read off
// the product's connectors, the nested opens of the component parts (once,
// reusing a part already open, options and current handle restored), a
// product whose parts are missing (23), and the kind table.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/knowledge/CC5ConstraintElement.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"

namespace {

TEST(ConstraintKinds, Table) {
  const std::string name29B = std::string(29, 'x') + "B";
  const std::string name31B = std::string(31, 'x') + "B";
  const std::string ec = std::string(28, 'x') + "EC";
  const std::string fi = std::string(28, 'x') + "FI";
  const struct {
    int type;
    const char* name;
    int loop;
    int kind;
  } rows[] = {
      {10, nullptr, -1, 0},  {11, nullptr, -1, 0},         {12, nullptr, -1, 0},         {100, nullptr, -1, 1},
      {120, nullptr, -1, 7}, {160, nullptr, -1, 7},        {150, nullptr, 200, 1},       {150, nullptr, 201, 7},
      {150, nullptr, -1, 13}, {151, nullptr, -1, 2},       {200, nullptr, -1, 3},        {201, nullptr, -1, 5},
      {201, name29B.c_str(), -1, 11}, {202, nullptr, -1, 6}, {202, name31B.c_str(), -1, 11}, {203, ec.c_str(), -1, 4},
      {203, fi.c_str(), -1, 12}, {203, "short", -1, 13},  {210, nullptr, -1, 8},        {212, nullptr, -1, 9},
      {231, nullptr, -1, 9}, {703, nullptr, -1, 10},       {400, nullptr, -1, 13},
  };
  for (const auto& r : rows) EXPECT_EQ(CC5ConstraintKind(r.type, r.name, r.loop, 13), r.kind) << r.type;
  EXPECT_EQ(CC5ConstraintKind(203, nullptr, -1, 4), 4);  // a sphere not told keeps the kind before
  EXPECT_EQ(CC5ConstraintKind(201, "B", -1, 13), 5);     // a short name does not match
}

struct Elements {
  explicit Elements(const std::string& path) {
    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    product = new CC5ProductInside(path.c_str(), &type, &o, 0);
    CC5SpecBlock* block = product->GetApplication() != nullptr ? product->GetApplication()->GetProductBlock() : nullptr;
    for (int i = 0; i < CC5SpecBlock::GetObjectCount(block); ++i) {
      const CC5SpecObject* x = CC5SpecBlock::GetObject(block, i);
      if (CC5SpecObject::FindAttribute(x, "_ToConnectors") != nullptr)
        elements.push_back(new CC5ConstraintElementInside(x, product->GetNode(), nullptr));
    }
  }
  ~Elements() {
    for (auto* e : elements) delete e;
    delete product;
  }
  int type = -3;
  CC5ProductInside* product = nullptr;
  std::vector<CC5ConstraintElementInside*> elements;
};

std::string FileName(const char* path) { return std::filesystem::path(path).filename().string(); }

// The product's twelve elements: "_TechnoLinkAttr" texts "...Geometry:AJAJAAAAAA!"
// (tag 9, the xy plane of Parameters.CATPart), "AJANAAAAAA!" (13), "AJALAAAAAA!"
// (11), and cell names "FIAAAAAA..." of the pads of Cube_part_2 and Cube
// (tag 0x58 in the first four decoded bytes).
TEST(ConstraintSamples, ElementsOfTheAssembly) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Elements all(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  ASSERT_EQ(all.elements.size(), 12u);
  const struct {
    std::int32_t tag;
    const char* file;
  } expected[] = {{9, "Parameters.CATPart"},   {9, "Parameters.CATPart"},  {-1, "Cube_part_2.CATPart"},
                  {-1, "Cube_part_2.CATPart"}, {13, "Parameters.CATPart"}, {13, "Parameters.CATPart"},
                  {11, "Parameters.CATPart"},  {-1, "Cube_part_2.CATPart"}, {11, "Parameters.CATPart"},
                  {-1, "Cube.CATPart"},        {-1, "Cube.CATPart"},        {-1, "Cube.CATPart"}};
  for (std::size_t i = 0; i < all.elements.size(); ++i) {
    const CC5ConstraintElementInside* e = all.elements[i];
    EXPECT_EQ(e->GetTag(), expected[i].tag) << i;
    EXPECT_EQ(e->GetNameText() != nullptr, expected[i].tag == -1) << i;
    if (e->GetNameText() != nullptr) {
      EXPECT_EQ(std::string(e->GetNameText()).substr(0, 8), "FIAAAAAA");
    }
    const char* path = nullptr;
    ASSERT_EQ(e->GetFilePath(&path), 0) << i;
    EXPECT_EQ(FileName(path), expected[i].file) << i;
    EXPECT_GT(e->GetComponentTag(), 0);
  }
}

TEST(ConstraintSamples, NestedOpensRestoreAndReuse) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Elements all(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  ASSERT_FALSE(all.elements.empty());
  // The process-wide options as they were, put back at the end.
  struct Restore {
    int specifications = CC5GetReadSpecifications();
    int geometry = CC5GetReadGeometry();
    int handle = CC5GetCurrentHandle();
    ~Restore() {
      if (specifications != 0) CC5EnableReadSpecifications();
      else CC5DisableReadSpecifications();
      if (geometry != 0) CC5EnableReadGeometry();
      else CC5DisableReadGeometry();
      CC5SetCurrentHandle(handle);
    }
  } restore;
  CC5DisableReadSpecifications();
  CC5DisableReadGeometry();
  const int handle = CC5GetCurrentHandle();
  CC5ConstraintElementInside* first = all.elements[0];
  CC5Entity* entity = nullptr;
  int kind = -1;
  const int r = first->GetEntity(&entity, &kind);
  EXPECT_TRUE(r == 0 || r == 1);
  EXPECT_EQ(kind == 13, entity == nullptr);
  delete entity;
  ASSERT_NE(first->GetDocument(), nullptr);
  EXPECT_EQ(CC5GetReadSpecifications(), 0);  // restored
  EXPECT_EQ(CC5GetReadGeometry(), 0);
  EXPECT_EQ(CC5GetCurrentHandle(), handle);
  CC5PartInside* opened = first->GetDocument();
  first->GetEntity(nullptr, &kind);  // opens nothing more
  EXPECT_EQ(first->GetDocument(), opened);

  // A part already open is taken and left open.
  const char* path = nullptr;
  ASSERT_EQ(all.elements[2]->GetFilePath(&path), 0);
  CC5Object* open = CC5OpenPartDocument(path, nullptr, -3);
  ASSERT_NE(open, nullptr);
  {
    CC5ConstraintElementInside* e = all.elements[2];
    e->GetEntity(nullptr, &kind);
    EXPECT_EQ(e->GetDocument(), dynamic_cast<CC5PartInside*>(open));
  }
  for (auto*& e : all.elements) {
    delete e;
    e = nullptr;
  }
  all.elements.clear();
  EXPECT_EQ(CC5FindDocumentByPath(path), open);  // the element did not release it
  CC5ReleaseObject(&open);
}

TEST(ConstraintSamples, MissingComponentFilesGive23) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  const std::string copy = dir.File("Cube_Assembly.CATProduct");
  std::filesystem::copy_file(root + "/r28-cube-assembly/Cube_Assembly.CATProduct", copy);
  Elements all(copy);
  ASSERT_FALSE(all.elements.empty());
  for (auto* e : all.elements) {
    CC5Entity* entity = reinterpret_cast<CC5Entity*>(e);
    int kind = 0;
    EXPECT_EQ(e->GetEntity(&entity, &kind), 23);
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(kind, 13);
    EXPECT_EQ(e->GetDocument(), nullptr);
  }
}

}  // namespace

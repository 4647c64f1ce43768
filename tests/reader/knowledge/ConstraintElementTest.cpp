// Constraint elements of the CATIA-saved assembly: their references read off
// the product's connectors, the nested opens of the component parts (once,
// reusing a part already open, options and current handle restored), a
// product whose parts are missing (23), and the kind table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/geometry/CC5AnalyticSurfaces.h"
#include "reader/knowledge/CC5ConstraintElement.h"
#include "reader/knowledge/CC5Publication.h"
#include "reader/knowledge/CC5SelectionSet.h"
#include "reader/names/CC5TopoNameResolver.h"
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

// The process-wide read options and current handle as they were, put back
// at the end of a test.
struct KeepReadOptions {
  int specifications = CC5GetReadSpecifications();
  int geometry = CC5GetReadGeometry();
  int handle = CC5GetCurrentHandle();
  ~KeepReadOptions() {
    if (specifications != 0) CC5EnableReadSpecifications();
    else CC5DisableReadSpecifications();
    if (geometry != 0) CC5EnableReadGeometry();
    else CC5DisableReadGeometry();
    CC5SetCurrentHandle(handle);
  }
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
  const KeepReadOptions keep;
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

// Every element resolves to a plane (kind 3): the tags to the three reference
// planes of Parameters.CATPart, the names of each cube part to three distinct
// faces (face records, one name each) whose normals are those of the three
// reference planes, one each.
TEST(ConstraintSamples, ElementsResolveToPlanes) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Elements all(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  ASSERT_EQ(all.elements.size(), 12u);
  std::map<std::int32_t, std::vector<double>> references;  // the tag elements' plane normals by tag
  std::map<std::string, std::vector<std::vector<double>>> cubeNormals;  // by part file
  std::map<std::string, std::set<std::int32_t>> cubeFaces;
  for (std::size_t i = 0; i < all.elements.size(); ++i) {
    SCOPED_TRACE(i);
    CC5ConstraintElementInside* e = all.elements[i];
    CC5Entity* entity = nullptr;
    int kind = -1;
    ASSERT_EQ(e->GetEntity(&entity, &kind), 1);
    EXPECT_EQ(kind, 3);
    auto* plane = dynamic_cast<CC5Plane*>(entity);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetOwner(), nullptr);
    double u[3] = {}, v[3] = {};
    ASSERT_EQ(plane->GetUDirection(u), 1);
    ASSERT_EQ(plane->GetVDirection(v), 1);
    std::vector<double> n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    ASSERT_GT(length, 1e-12);
    for (double& c : n) c /= length;
    delete entity;
    const char* path = nullptr;
    ASSERT_EQ(e->GetFilePath(&path), 0);
    if (e->GetTag() != -1) {
      references[e->GetTag()] = n;
      continue;
    }
    // The name read again on the opened part: one face record.
    CC5PartInside* part = e->GetDocument();
    ASSERT_NE(part, nullptr);
    CC5TopoNameResolver r(reinterpret_cast<const unsigned char*>(e->GetNameText()), e->GetNameLength() + 1, part,
                          true, 1);
    int count = 0;
    ASSERT_EQ(r.GetResolvedCount(&count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(r.GetNameKind(), 1);
    const std::int32_t face = r.GetResolvedId(0);
    EXPECT_EQ(CgmGetRecordType(part->GetFeatureContext()->GetRecordIndexByTag(face), part->GetFileContext()), 512);
    cubeFaces[FileName(path)].insert(face);
    cubeNormals[FileName(path)].push_back(n);
  }
  ASSERT_EQ(references.size(), 3u);  // tags 9, 11, 13
  const auto parallel = [](const std::vector<double>& a, const std::vector<double>& b) {
    return std::fabs(std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) - 1.0) < 1e-9;
  };
  ASSERT_EQ(cubeFaces.size(), 2u);
  for (const char* file : {"Cube.CATPart", "Cube_part_2.CATPart"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(cubeFaces[file].size(), 3u);
    const auto& normals = cubeNormals[file];
    ASSERT_EQ(normals.size(), 3u);
    std::set<std::int32_t> matched;
    for (const auto& n : normals)
      for (const auto& [tag, reference] : references)
        if (parallel(n, reference)) matched.insert(tag);
    for (std::size_t a = 0; a < 3; ++a)
      for (std::size_t b = a + 1; b < 3; ++b)
        EXPECT_FALSE(parallel(normals[a], normals[b])) << a << " " << b;
    EXPECT_EQ(matched.size(), 3u);
  }
}

// The cell names the assembly stores for Cube.CATPart, taken as a part's
// publication reference ("Geometry:" letters) and as a selection-set element
// (decoded: 4 tag bytes, zeros among them, then the text), give the same face
// of the part as the name resolved on its own.
TEST(ConstraintSamples, CellNamesAsPublicationsAndSelectionElements) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  Elements all(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  ASSERT_EQ(all.elements.size(), 12u);
  CC5ReadOptions o;
  o.ReadGeometry = 1;
  o.ReadSpecifications = 1;
  int type = -3;
  CC5PartInside part((root + "/r28-cube-assembly/01_CATParts/Cube.CATPart").c_str(), nullptr, &type, &o, 0);
  ASSERT_EQ(type, 0);
  FeatureInterpretationContext* context = part.GetFeatureContext();
  ASSERT_NE(context, nullptr);
  std::set<const CC5Entity*> faces;
  for (std::size_t i = 9; i < 12; ++i) {
    SCOPED_TRACE(i);
    const std::string letters(all.elements[i]->GetNameText(), all.elements[i]->GetNameLength());
    CC5TopoNameResolver alone(reinterpret_cast<const unsigned char*>(letters.data()), letters.size(), &part, true, 1);
    int count = 0;
    ASSERT_EQ(alone.GetResolvedCount(&count), 1);
    ASSERT_EQ(count, 1);
    const CC5Entity* face = context->FindFace(alone.GetResolvedId(0));
    ASSERT_NE(face, nullptr);
    faces.insert(face);

    CC5PublicationInside publication(nullptr, &part);
    publication.ClassifyReference(letters);
    EXPECT_EQ(publication.GetKind(), kCC5PublicationCells);
    EXPECT_EQ(publication.GetStatus(), 0);
    int n = -1;
    EXPECT_EQ(publication.GetEntityCount(&n), 1);
    EXPECT_EQ(n, 1);
    CC5Entity* entity = nullptr;
    EXPECT_EQ(publication.GetEntity(0, &entity), 1);
    EXPECT_EQ(entity, face);
    EXPECT_EQ(publication.GetEntity(1, &entity), 0);
    EXPECT_EQ(entity, nullptr);
    int code = -1;
    publication.GetType(&code);
    EXPECT_EQ(code, 0);  // a face: sub-element letter "S" without the "A" mark
    // The face's record and the pad's body (tag 0x58 of the name): a solid.
    int recordIndex = -1;
    std::int32_t body = 0, solid = 0;
    ASSERT_EQ(publication.GetEntityIds(0, &recordIndex, &body, &solid), 1);
    EXPECT_EQ(recordIndex, face->GetRecordIndex());
    EXPECT_EQ(body, context->FindTopLevelBody(0x58));
    EXPECT_GT(body, 0);
    EXPECT_EQ(solid, body);  // the cube's pad body is its solid
    EXPECT_EQ(publication.GetEntityIds(1, &recordIndex, &body, &solid), 0);

    const std::string decoded = CC5TopoNameResolver::DecodeLetters(letters);
    ASSERT_GT(decoded.size(), 4u);
    ASSERT_EQ(decoded.compare(0, 4, std::string("\x58\0\0\0", 4)), 0);
    char* text = static_cast<char*>(std::malloc(decoded.size() + 1));
    ASSERT_NE(text, nullptr);
    std::memcpy(text, decoded.data(), decoded.size());
    text[decoded.size()] = '\0';
    CC5SelectionSetElementInside element(0, text, &part, static_cast<int>(decoded.size()));
    n = -1;
    EXPECT_EQ(element.GetEntityCount(&n), 1);
    EXPECT_EQ(n, 1);
    std::int32_t recordTag = 0;
    entity = nullptr;
    EXPECT_EQ(element.GetEntity(0, &recordTag, &entity), 1);
    EXPECT_EQ(entity, face);
    EXPECT_EQ(recordTag, face->GetRecordTag());
    EXPECT_EQ(element.GetEntity(1, &recordTag, &entity), 1);  // past the count: nothing
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(recordTag, 0);
  }
  EXPECT_EQ(faces.size(), 3u);
}

// A product's publication that names cells of a component part resolves in
// the part its publication manager opens. Through the reader's manager that
// open reads the geometry (a default read record with ReadSpecifications
// set), also while the host has ReadGeometry and ReadSpecifications off, and
// leaves both off; without a manager the entry function opens the part with
// the host's options (ReadSpecifications on for the open), so with geometry
// off the names find no cell. The cell names are those the assembly stores
// for Cube.CATPart.
TEST(ConstraintSamples, CellNamesResolveInThePartAPublicationManagerOpens) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const KeepReadOptions keep;
  // The reader's manager as it was (present or not), put back at the end.
  struct KeepManager {
    bool present = CC5Manager::GetManager() != nullptr;
    ~KeepManager() {
      if (present) CC5Manager::CreateManager(nullptr);
      else CC5Manager::DeleteManager();
    }
  } keepManager;
  Elements all(root + "/r28-cube-assembly/Cube_Assembly.CATProduct");
  ASSERT_EQ(all.elements.size(), 12u);
  CC5DisableReadSpecifications();
  CC5DisableReadGeometry();
  const std::string path = root + "/r28-cube-assembly/01_CATParts/Cube.CATPart";
  for (const bool withManager : {true, false}) {
    SCOPED_TRACE(withManager ? "manager" : "entry function");
    if (withManager) CC5Manager::CreateManager(nullptr);
    else CC5Manager::DeleteManager();
    CC5PublicationManagerInside manager(CC5PublicationManagerReference(all.product->GetNode()),
                                        all.product->GetNode(), all.product);
    CC5PartInside* part = manager.OpenPart(path.c_str());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(manager.GetOpenedCount(), 1);
    EXPECT_EQ(CC5GetReadSpecifications(), 0);
    EXPECT_EQ(CC5GetReadGeometry(), 0);
    std::set<const CC5Entity*> faces;
    for (std::size_t i = 9; i < 12; ++i) {
      SCOPED_TRACE(i);
      const std::string letters(all.elements[i]->GetNameText(), all.elements[i]->GetNameLength());
      CC5PublicationInside publication(nullptr, part);
      publication.ClassifyReference(letters);
      EXPECT_EQ(publication.GetKind(), kCC5PublicationCells);
      EXPECT_EQ(publication.GetStatus(), 0);
      int n = -1;
      EXPECT_EQ(publication.GetEntityCount(&n), 1);
      CC5Entity* entity = nullptr;
      if (!withManager) {
        EXPECT_EQ(n, 0);
        EXPECT_EQ(publication.GetEntity(0, &entity), 0);
        continue;
      }
      ASSERT_EQ(n, 1);
      ASSERT_EQ(publication.GetEntity(0, &entity), 1);
      ASSERT_NE(entity, nullptr);
      EXPECT_GE(entity->GetType(), 1200);  // a face
      EXPECT_LE(entity->GetType(), 1251);
      faces.insert(entity);
    }
    EXPECT_EQ(faces.size(), withManager ? 3u : 0u);
  }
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

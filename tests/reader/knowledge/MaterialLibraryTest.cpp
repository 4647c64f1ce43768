// The material-library document. No CATIA-saved CATMaterial is at hand: the
// families and materials are tested on small libraries built from the layout
// of a library container (a "Root" of family 6, code 3, listing families in
// "FamilyList"; materials of code 5), and the file-level codes on the saved
// parts and on files that are no library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catv5/reader/CC5Manager.h"
#include "reader/documents/C5MaterialDocumentInside.h"
#include "catv5/reader/CC5MaterialDocument.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/material/CC5MaterialFamilyInside.h"
#include "tests/SamplesDir.h"
#include "tests/SessionSupport.h"
#include "tests/reader/knowledge/KnowledgeFixture.h"

namespace {

// A library block of the fixture's types: root 2 listing family 3, which
// lists material 4.
CC5SpecBlock* Library(knowledge_test::KnowledgeFixture* f, bool withList) {
  auto* block = new CC5SpecBlock(&f->context, nullptr, 0);
  const unsigned char* none = spec_test::ObjectFixture::empty;
  CC5SpecBlock::AttachStream(block, &none, 0, kCC5MaterialContainer);
  CC5SpecBlock::GetStream(block)->SetStreamVersion(28);
  const auto add = [&](std::int32_t tag, int code, const char* name) {
    auto* o = new CC5SpecObject(nullptr, 0, 0);
    CC5SpecObject::SetTag(o, tag);
    CC5SpecObject::SetTypeObject(o, f->Type(6, code));
    CC5SpecObject::SetName(o, name);
    CC5SpecBlock::AdoptFeature(block, o);
    return o;
  };
  add(1, 1, "catalogManager");
  CC5SpecObject* root = add(2, 3, "Root");
  CC5SpecObject* family = add(3, 4, "Metal");
  CC5SpecObject* material = add(4, 5, "Steel");
  if (withList) spec_test::ObjectFixture::Objects(root, "FamilyList", {family});
  spec_test::ObjectFixture::Objects(family, "MaterialList", {material});
  return block;
}

TEST(MaterialLibrary, FamiliesAndMaterialsOfABuiltLibrary) {
  knowledge_test::KnowledgeFixture f(28);
  CC5MaterialDocumentInside library;
  library.SetMaterialBlock(Library(&f, true));
  CC5MaterialFamilyInside* family = nullptr;
  EXPECT_EQ(library.GetFamily(0, &family), 0);  // the count finds the root first
  int count = -1;
  ASSERT_EQ(library.GetFamilyCount(&count), 1);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(library.GetFamily(0, &family), 1);
  ASSERT_NE(family, nullptr);
  delete family;
  CC5MaterialFeature* material = nullptr;
  EXPECT_EQ(library.GetMaterial(4, &material), 1);
  EXPECT_NE(material, nullptr);
  delete material;
  CC5MaterialFeature* untouched = reinterpret_cast<CC5MaterialFeature*>(&library);
  EXPECT_EQ(library.GetMaterial(3, &untouched), 1);  // a family: no material
  EXPECT_EQ(untouched, reinterpret_cast<CC5MaterialFeature*>(&library));
  EXPECT_EQ(library.GetMaterial(99, &material), 4);
  char* id = reinterpret_cast<char*>(&count);
  EXPECT_EQ(library.GetContainerIdentifier(&id), 0);  // an empty document is of no type
  EXPECT_EQ(id, nullptr);

  CC5MaterialDocumentInside bare;
  bare.SetMaterialBlock(Library(&f, false));
  EXPECT_EQ(bare.GetFamilyCount(&count), 0);  // no "FamilyList"
  EXPECT_EQ(count, 0);
  CC5MaterialDocumentInside empty;
  EXPECT_EQ(empty.GetFamilyCount(&count), 0);
  EXPECT_EQ(empty.GetMaterial(4, &material), 4);
}

TEST(MaterialLibrary, FileCodes) {
  test::TempDir dir;
  CC5SetLastError(0);
  CC5MaterialDocumentInside missing(dir.File("none.CATMaterial").c_str(), 5, 0);
  EXPECT_EQ(missing.GetStatus(), -1);
  EXPECT_EQ(CC5GetLastError(), 2107);
  const std::string text = dir.File("text.CATMaterial");
  std::ofstream(text) << "not a V5 document";
  CC5SetLastError(0);
  CC5MaterialDocumentInside notV5(text.c_str(), 5, 0);
  EXPECT_EQ(notV5.GetStatus(), -1);
  EXPECT_EQ(CC5GetLastError(), 2013);
  CC5SetLastError(0);
}

// A V5 document without "CATMaterialCont" opens as a library without error
// and lists nothing, also from a path that is not ASCII.
TEST(MaterialLibrary, DocumentWithoutLibraryContainer) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  const std::string path = dir.File("W\xC3\xBCrfel.CATMaterial");
  std::filesystem::copy_file(root + "/r28-cube/Cube.CATPart", path);
  for (const int type : {5, 0, -3}) {
    CC5SetLastError(0);
    CC5MaterialDocumentInside library(path.c_str(), type, 0);
    EXPECT_EQ(library.GetStatus(), 0) << type;
    EXPECT_EQ(CC5GetLastError(), 0) << type;
    int count = -1;
    EXPECT_EQ(library.GetFamilyCount(&count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_NE(library.GetDocProp(), nullptr);
    char* id = nullptr;
    EXPECT_EQ(library.GetContainerIdentifier(&id), 0);  // no "CATMaterialCont" entry
    std::free(id);
  }
}

// A host sees the library only as the CC5Object the entry function gives: it
// reaches the interface with dynamic_cast, asks through it for a family and a
// material, deletes what it was given and releases the document (under the
// sanitizer, nothing leaks and nothing is freed twice).
TEST(MaterialLibrary, HostReachesTheLibraryThroughItsInterface) {
  knowledge_test::KnowledgeFixture f(28);
  auto* inside = new CC5MaterialDocumentInside;
  inside->SetMaterialBlock(Library(&f, true));
  CC5Object* object = inside;
  CC5MaterialDocument* library = dynamic_cast<CC5MaterialDocument*>(object);
  ASSERT_EQ(library, inside);
  int count = -1;
  ASSERT_EQ(library->GetFamilyCount(&count), 1);
  EXPECT_EQ(count, 1);
  CC5MaterialFamily* family = nullptr;
  ASSERT_EQ(library->GetFamily(0, &family), 1);
  ASSERT_NE(family, nullptr);
  int materials = 0;
  ASSERT_EQ(family->GetMaterialCount(&materials), 1);
  EXPECT_EQ(materials, 1);
  CC5Material* material = nullptr;
  ASSERT_EQ(family->GetMaterial(0, &material), 1);
  CC5MaterialFeature* feature = dynamic_cast<CC5MaterialFeature*>(material);
  ASSERT_NE(feature, nullptr);
  char* label = nullptr;
  feature->GetLabel(&label);
  std::free(label);
  delete material;
  delete family;
  CC5MaterialFeature* byTag = nullptr;
  EXPECT_EQ(library->GetMaterial(4, &byTag), 1);
  EXPECT_NE(byTag, nullptr);
  delete byTag;
  char* id = reinterpret_cast<char*>(&count);
  EXPECT_EQ(library->GetContainerIdentifier(&id), 0);
  EXPECT_EQ(id, nullptr);
  delete object;
}

// What CC5OpenMaterialDocument gives is a CC5MaterialDocument.
TEST(MaterialLibrary, OpenedLibraryIsAMaterialDocument) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  test::TempDir dir;
  const std::string path = dir.File("Cube.CATMaterial");
  std::filesystem::copy_file(root + "/r28-cube/Cube.CATPart", path);
  CC5SetLastError(0);
  CC5Object* opened = CC5OpenMaterialDocument(path.c_str(), 5);
  ASSERT_NE(opened, nullptr);
  CC5MaterialDocument* library = dynamic_cast<CC5MaterialDocument*>(opened);
  ASSERT_NE(library, nullptr);
  int count = -1;
  EXPECT_EQ(library->GetFamilyCount(&count), 0);
  CC5ReleaseObject(&opened);
  EXPECT_EQ(opened, nullptr);
  CC5SetLastError(0);
}

}  // namespace

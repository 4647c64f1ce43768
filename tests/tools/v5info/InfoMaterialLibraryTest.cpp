// The family listing of v5info --materials, on small libraries built by hand
// (no CATIA-saved CATMaterial is at hand): a root of family 6, code 3 listing
// families in "FamilyList", families listing materials of code 5.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "reader/documents/C5MaterialDocumentInside.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecStream.h"
#include "tests/reader/knowledge/KnowledgeFixture.h"
#include "tools/v5info/InfoMaterialLibrary.h"

namespace {

// The stream writes into a buffer that open_memstream allocates. text and size can be relied on
// only after a flush or close, so fclose comes before the copy, and the buffer must then be freed
// here.
std::string Printed(CC5MaterialDocumentInside& library) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = ::open_memstream(&text, &size);
  InfoPrintMaterialLibrary(library, out);
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

// Root 2 listing "Metal" (3, label "Metals", materials 4 "Steel" and 5
// "Aluminium") and "Wood" (6, no label, no material list).
CC5SpecBlock* Library(knowledge_test::KnowledgeFixture* f, bool withList) {
  auto* block = new CC5SpecBlock(&f->context, nullptr, 0);
  const unsigned char* none = spec_test::ObjectFixture::empty;
  CC5SpecBlock::AttachStream(block, &none, 0, kCC5MaterialContainer);
  CC5SpecBlock::GetStream(block)->SetStreamVersion(28);
  // The objects are all of family 6, so the code alone tells the root (3), a family (4) and a
  // material (5) apart.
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
  CC5SpecObject* metal = add(3, 4, "Metal");
  CC5SpecObject* steel = add(4, 5, "Steel");
  CC5SpecObject* aluminium = add(5, 5, "Aluminium");
  CC5SpecObject* wood = add(6, 4, "Wood");
  // The label differs from the object name Metal, so the expected line with Metals shows that the
  // listing prints labels, not names.
  knowledge_test::KnowledgeFixture::Strings(metal, "Label", {"Metals"});
  knowledge_test::KnowledgeFixture::Strings(steel, "Label", {"Steel"});
  knowledge_test::KnowledgeFixture::Strings(aluminium, "Label", {"Aluminium"});
  // Without the list both families still stand in the block, yet the bare library must print no
  // family: they count only when reached through the root.
  if (withList) spec_test::ObjectFixture::Objects(root, "FamilyList", {metal, wood});
  spec_test::ObjectFixture::Objects(metal, "MaterialList", {steel, aluminium});
  return block;
}

}  // namespace

TEST(InfoMaterialLibrary, FamiliesAndTheirMaterials) {
  knowledge_test::KnowledgeFixture f(28);
  CC5MaterialDocumentInside library;
  library.SetMaterialBlock(Library(&f, true));
  EXPECT_EQ(Printed(library),
            "  2 families\n"
            "  family 1 \"Metals\": 2 materials\n"
            "    material 1: label Steel\n"
            "    material 2: label Aluminium\n"
            "  family 2 \"(none)\": 0 materials\n");
  CC5MaterialDocumentInside bare;
  bare.SetMaterialBlock(Library(&f, false));
  EXPECT_EQ(Printed(bare), "  no family\n");
  // No block is set here, and the text must be the same as for a root without a list.
  CC5MaterialDocumentInside empty;
  EXPECT_EQ(Printed(empty), "  no family\n");
}

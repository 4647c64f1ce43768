// The two rules that turn a rendering material's stored literal id into a
// text: "material first" (the material's document properties when it has
// them, else the part's when they know the id) and "part overrides" (the
// material's, replaced by the part's whenever the part knows the id).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "reader/documents/C5PartInside.h"
#include "reader/material/RenderingMaterialLiterals.h"
#include "tests/reader/annotations/DocPropFixture.h"

namespace {

std::string Shown(const char* text) { return text != nullptr ? text : "(none)"; }

}  // namespace

TEST(MaterialLiteralResolution, MaterialFirstAgainstPartOverrides) {
  const annot_test::StoredTextDecoding decoding;
  const std::unique_ptr<CC5DocProp> material(
      annot_test::DocPropBytes("M", {{3, "material3.jpg"}, {5, "material5.jpg"}}).Read());
  CC5PartInside part;
  part.SetDocProp(annot_test::DocPropBytes("P", {{5, "part5.jpg"}, {7, "part7.jpg"}}).Read());
  struct Row {
    bool withMaterial;
    bool withPart;
    int id;
    const char* materialFirst;
    const char* partOverrides;
  };
  const Row rows[] = {
      {true, true, 3, "material3.jpg", "material3.jpg"},  // only the material knows 3
      {true, true, 5, "material5.jpg", "part5.jpg"},      // both know 5: the part overrides
      {true, true, 7, "(none)", "part7.jpg"},             // the material's reader decides the first rule
      {false, true, 7, "part7.jpg", "part7.jpg"},
      {false, true, 3, "(none)", "(none)"},
      {true, false, 5, "material5.jpg", "material5.jpg"},
      {false, false, 5, "(none)", "(none)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.id) + (r.withMaterial ? " material" : "") + (r.withPart ? " part" : ""));
    CC5DocProp* m = r.withMaterial ? material.get() : nullptr;
    CC5PartInside* p = r.withPart ? &part : nullptr;
    EXPECT_EQ(Shown(CC5ResolveMaterialFirst(m, p, r.id)), r.materialFirst);
    EXPECT_EQ(Shown(CC5ResolvePartOverrides(m, p, r.id)), r.partOverrides);
  }
}

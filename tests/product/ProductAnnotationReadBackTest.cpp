// A product's own annotations written through the module at every release
// index and read back through the full open of the product: products carry
// annotations from index 9, and from 11 the tolerancing container types its
// extension list through the type section's row, so the set is found there
// too; below 9 the product has no annotation set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "SessionSupport.h"
#include "TestSupport.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSFlagNoteInside.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/annotations/CC5TPSShapeInside.h"
#include "reader/documents/C5ProductInside.h"

namespace {

char* Owned(const char* text) {
  auto* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  if (copy != nullptr) std::strcpy(copy, text);
  return copy;
}

class ProductAnnotationReadBackTest : public test::SessionTest {
protected:
  // A product of no components with a text, a flag note, a datum element and
  // a datum target of its own; the close's result.
  int Write(int release, const std::string& path) {
    if (module->InitializeCATProduct(static_cast<K7RV5Rx>(release)) != 0) return -101;
    std::string name = path;
    const int id = module->CreateV5File(name.data(), false);
    if (id <= 0) return id;
    K7RDrwText text;
    text.lineCount = 1;
    text.lines = new K7RText[1];
    text.lines[0].text = Owned("Product text");
    K7RDrwFlagNote note;
    note.hiddenText = Owned("Product note");
    note.linkCount = 1;
    note.links[0] = Owned("http://www.example.com/p");
    note.nameLineCount = 1;
    note.nameLines = new K7RText[1];
    note.nameLines[0].text = Owned("PN");
    K7RDrwDatumElement datum;
    datum.datumLabel = Owned("P");
    K7RDrwDatumTarget target;
    target.targetType = 2;
    target.datumLabel = Owned("P1");
    target.nonSemantic.upperText = Owned("6");
    module->SetAnnotation(&text);
    module->SetAnnotation(&note);
    module->SetAnnotation(&datum);
    module->SetAnnotation(&target);
    return module->CloseV5File(id);
  }
};

TEST_F(ProductAnnotationReadBackTest, OwnAnnotationsAtEveryReleaseIndex) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("product" + std::to_string(r) + ".CATProduct");
    ASSERT_EQ(Write(r, path), 1);
    CC5ReadOptions options;
    options.ReadSpecifications = 1;
    options.ReadAnnotations = 1;
    int type = 1;
    CC5SetLastError(0);
    CC5ProductInside product(path.c_str(), &type, &options, 0);
    ASSERT_EQ(product.IsLoaded(), 1);
    CC5TPSSetInside* set = product.CreateAnnotationSet();
    if (r < 9) {
      EXPECT_EQ(set, nullptr);
      continue;
    }
    ASSERT_NE(set, nullptr);
    for (int t : {kTPSText, kTPSFlagNote, kTPSDatum, kTPSDatumTarget}) {
      std::int32_t c = -1;
      set->GetAnnotationCount(t, &c);
      EXPECT_EQ(c, 1) << "type " << t;
    }
    CC5TPSShape* shape = nullptr;
    set->GetAnnotation(kTPSFlagNote, 0, &shape);
    std::unique_ptr<CC5TPSShape> owned(shape);
    auto* note = dynamic_cast<CC5TPSFlagNote*>(shape);
    ASSERT_NE(note, nullptr);
    char* bloc = nullptr;
    EXPECT_EQ(note->GetTextBlocString(&bloc), 1);
    EXPECT_STREQ(bloc, "Product note");
    std::free(bloc);
  }
  CC5SetLastError(0);
}

}  // namespace

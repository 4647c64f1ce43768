// Texts on the cube's topology (a face, an edge), on a line and on the part,
// as `v5demo annotations` writes them, read back through the full part open:
// the part container parses with every object and the annotation set gives
// the four texts with their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/documents/C5PartInside.h"
#include "tests/annotations/AnnotatedPartReadBack.h"
#include "tests/reader/annotations/AnnotatedPartSetReadBack.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

namespace {

// The two directories are kept apart: temp takes the scratch files the library makes while
// writing, out the parts that are read back. TearDown clears the setting before the fixture's
// members are destroyed, so the library is not left pointing at a deleted directory.
class EntityAnnotationReadBack : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

void OneLine(K7RDrwText& text, const char* line) {
  text.lineCount = 1;
  text.lines = new K7RText[1];
  text.lines[0].text = annotated_part::HostText(line);
  text.viewSet.annotationPosition[0] = 20.0;
  text.viewSet.annotationPosition[1] = 20.0;
}

// The demo's texts: on the first face, on the first edge, on a line, and the
// framed text on the part.
int WriteTexts(int release, const std::string& path) {
  // Counts the SetAnnotation calls that fail inside the callbacks, whose results would otherwise
  // be lost. The hooks and the lambda below hold it by reference, so it must outlive the write.
  int refused = 0;
  v5demo::TopologyHooks hooks;
  hooks.face = [&](CK7RFace& face, std::size_t f) {
    if (f != 0) return;
    K7RDrwText text;
    OneLine(text, "Face text");
    // On an entity a positive result is success, unlike the module's SetAnnotation, where 0 is.
    if (face.SetAnnotation(&text) < 1) ++refused;
  };
  hooks.edgeCurve = [&](CK7REdgeCurve& curve, std::size_t e) {
    if (e != 0) return;
    K7RDrwText text;
    OneLine(text, "Edge text");
    if (curve.SetAnnotation(&text) < 1) ++refused;
  };
  const int result = annotated_part::WriteAnnotatedCubeWithHooks(release, path, hooks, [&](CCatV5Module& module) {
    CK7RLine3D line;
    K7RDrwText text;
    OneLine(text, "Line text");
    const int id = line.CreateEntity(K7RVector{0.0, 0.0, 150.0}, K7RVector{100.0, 0.0, 150.0}, "Line");
    // The line must exist before it takes a text; the short circuit skips SetAnnotation when
    // creation gave no positive id, and either failure counts as one refusal.
    if (id <= 0 || line.SetAnnotation(&text) < 1) ++refused;
    return annotated_part::FramedText(module);
  });
  // A refused text turns even a successful write into -1, so the caller's single comparison with 1
  // covers the file and the texts.
  return refused == 0 ? result : -1;
}

// Gives "?" when the text or its formatted part can't be had and an empty string when it has no
// characters, so the two cases stay distinct in the comparison.
std::string PlainText(CC5TPSText* text) {
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  if (text->GetText(&info, &style) != 1) return "?";
  // Takes over the style at once, before the next early return could leak it.
  std::unique_ptr<CC5TPSTextStyle> ownedStyle(style);
  if (info.FormattedText == nullptr) return "?";
  annot_test::Text plain;
  info.FormattedText->GetPlainText(&plain.p);
  return plain.p != nullptr ? plain.p : "";
}

}  // namespace

TEST_F(EntityAnnotationReadBack, TextsOnFaceEdgeLineAndPartReadBack) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("entity" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(WriteTexts(r, path), 1);

    // The part container parses whole, with every object it declares.
    const annotated_part::ReadBack back = annotated_part::Read(path, r);
    annot_test::AssembledPart assembled(back);
    ASSERT_FALSE(assembled.partBytes.empty());
    EXPECT_EQ(assembled.partResult, 1);
    // Equal counts show that no declared object was dropped on the way, which a successful parse
    // alone would not.
    EXPECT_EQ(CC5SpecBlock::GetObjectCount(assembled.Features()),
              CC5SpecBlock::GetDeclaredObjectCount(assembled.Features()));

    CC5ReadOptions o;
    o.ReadSpecifications = 1;
    o.ReadAnnotations = 1;
    int type = -3;
    CC5SetLastError(0);
    CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
    ASSERT_FALSE(part.LoadFailed());
    part.CompleteLoad();
    CC5TPSSetInside* set = part.CreateAnnotationSet();
    ASSERT_NE(set, nullptr);
    // Starts at -1 so that a count left unset can't pass for a real one.
    std::int32_t n = -1;
    EXPECT_EQ(set->GetAnnotationCount(kTPSText, &n), 1);
    ASSERT_EQ(n, 4);
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i) {
      CC5TPSShape* shape = nullptr;
      ASSERT_EQ(set->GetAnnotation(kTPSText, i, &shape), 1);
      // The caller owns the shape; the cast below only looks at the same object, so nothing else
      // may delete it.
      std::unique_ptr<CC5TPSShape> owned(shape);
      auto* text = dynamic_cast<CC5TPSText*>(shape);
      ASSERT_NE(text, nullptr);
      texts.push_back(PlainText(text));
    }
    // Sorting frees the check from the order of the set; the expected list is therefore kept in
    // sorted order too. Its first entry is the framed text, whose two lines come back joined with
    // no separator.
    std::sort(texts.begin(), texts.end());
    const std::vector<std::string> written = {"Cube 100 x 100 x 100Annotated", "Edge text", "Face text", "Line text"};
    EXPECT_EQ(texts, written);
  }
}

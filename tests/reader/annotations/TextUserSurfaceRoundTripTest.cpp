// Texts written on a face, an edge, a line and the part, read back through
// the full open at every release index: each text's user surfaces (the TTRS
// objects of its "TTRSBloc"), their geometric components and the kinds these
// classify as.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/annotations/CC5TPSTextInside.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/CC5UserSurfaceInside.h"
#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/documents/C5PartInside.h"
#include "catv5/reader/CC5Group.h"
#include "catv5/reader/CC5Topology.h"
#include "tests/annotations/AnnotatedPartReadBack.h"
#include "tests/reader/annotations/AnnotatedPartSetReadBack.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

namespace {

class TextUserSurfaceReadBack : public ::testing::Test {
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
}

int WriteTexts(int release, const std::string& path) {
  int refused = 0;
  v5demo::TopologyHooks hooks;
  hooks.face = [&](CK7RFace& face, std::size_t f) {
    if (f != 0) return;
    K7RDrwText text;
    OneLine(text, "Face");
    if (face.SetAnnotation(&text) < 1) ++refused;
  };
  hooks.edgeCurve = [&](CK7REdgeCurve& curve, std::size_t e) {
    if (e != 0) return;
    K7RDrwText text;
    OneLine(text, "Edge");
    if (curve.SetAnnotation(&text) < 1) ++refused;
  };
  const int result = annotated_part::WriteAnnotatedCubeWithHooks(release, path, hooks, [&](CCatV5Module& module) {
    CK7RLine3D line;
    K7RDrwText text;
    OneLine(text, "Line");
    const int id = line.CreateEntity(K7RVector{0.0, 0.0, 150.0}, K7RVector{100.0, 0.0, 150.0}, "Line");
    if (id <= 0 || line.SetAnnotation(&text) < 1) ++refused;
    K7RDrwText own;
    OneLine(own, "Part");
    return module.SetAnnotation(&own);
  });
  return refused == 0 ? result : -1;
}

std::string PlainText(CC5TPSText* text) {
  CC5TPSTextInfo info;
  CC5TPSTextStyle* style = nullptr;
  if (text->GetText(&info, &style) != 1) return "?";
  std::unique_ptr<CC5TPSTextStyle> ownedStyle(style);
  if (info.FormattedText == nullptr) return "?";
  annot_test::Text plain;
  info.FormattedText->GetPlainText(&plain.p);
  return plain.p != nullptr ? plain.p : "";
}

// What one text's surfaces read as: the count, the first surface's TTRS and
// component counts, the first component's kind; the text's component count
// and its geometry at index 0.
struct Surfaces {
  std::int32_t count = -9;
  std::int32_t ttrs = -9;
  std::int32_t components = -9;
  std::int32_t kind = -9;
  std::int32_t componentCount = -9;
  int componentResult = -9;
  int geometry = -9;
  bool entity = false;
  int entityType = -9;
};

Surfaces Read(CC5TPSText* text) {
  Surfaces s;
  text->GetSurfaceCount(&s.count, 0);
  s.componentResult = text->GetSurfaceCount(&s.componentCount, 1);
  CC5Entity* entity = nullptr;
  s.geometry = text->GetGeometry(0, &entity);
  s.entity = entity != nullptr;
  if (entity != nullptr) s.entityType = entity->GetType();
  delete entity;
  CC5UserSurface* surface = nullptr;
  if (text->GetSurface(0, &surface) != 1 || surface == nullptr) return s;
  std::unique_ptr<CC5UserSurface> owned(surface);
  surface->GetTTRSCount(&s.ttrs);
  surface->GetComponentCount(&s.components);
  CC5GeometricComponent* component = nullptr;
  if (s.components >= 1 && surface->GetComponent(0, &component) == 1 && component != nullptr) {
    std::unique_ptr<CC5GeometricComponent> ownedComponent(component);
    component->GetType(&s.kind);
  }
  return s;
}

TEST_F(TextUserSurfaceReadBack, SurfacesOfTextsOnTopologyLineAndPart) {
  for (int r = 0; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("surfaces" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(WriteTexts(r, path), 1);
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
    std::int32_t n = -1;
    EXPECT_EQ(set->GetAnnotationCount(kTPSText, &n), 1);
    ASSERT_EQ(n, 4);
    std::map<std::string, Surfaces> byText;
    for (int i = 0; i < n; ++i) {
      CC5TPSShape* shape = nullptr;
      ASSERT_EQ(set->GetAnnotation(kTPSText, i, &shape), 1);
      std::unique_ptr<CC5TPSShape> owned(shape);
      auto* text = dynamic_cast<CC5TPSText*>(shape);
      ASSERT_NE(text, nullptr);
      byText[PlainText(text)] = Read(text);
    }
    // A text on a face, an edge or a line has one user surface: a TTRS of no
    // sub-TTRS whose one component is geometry. The part's own text has none.
    ASSERT_EQ(byText.size(), 4u);
    for (const char* name : {"Face", "Edge", "Line"}) {
      SCOPED_TRACE(name);
      const Surfaces& s = byText[name];
      EXPECT_EQ(s.count, 1);
      EXPECT_EQ(s.ttrs, 0);
      EXPECT_EQ(s.components, 1);
      EXPECT_EQ(s.kind, kCC5ComponentGeometry);
      // The part's document properties let its annotations count components.
      EXPECT_EQ(s.componentResult, 1);
      EXPECT_EQ(s.componentCount, 1);
    }
    // The line's component names the line's feature, whose B-rep scope gives
    // the entity (the caller's). The face's and edge's name access features,
    // whose scopes give their own groups: the entity is the group's skin
    // holding the face, or its composite curve holding the edge (as the
    // line's). The part's text has none.
    const struct {
      const char* name;
      int type;
    } groups[] = {{"Line", kCC5CompositeCurveType}, {"Face", kCC5SkinType}, {"Edge", kCC5CompositeCurveType}};
    for (const auto& g : groups) {
      EXPECT_EQ(byText[g.name].geometry, 1) << g.name;
      EXPECT_TRUE(byText[g.name].entity) << g.name;
      EXPECT_EQ(byText[g.name].entityType, g.type) << g.name;
    }
    EXPECT_EQ(byText["Part"].geometry, 0);
    EXPECT_FALSE(byText["Part"].entity);
    EXPECT_EQ(byText["Part"].count, 0);
    EXPECT_EQ(byText["Part"].components, -9) << "no surface is handed out";
    EXPECT_EQ(byText["Part"].componentResult, 0) << "no TTRS object";
    EXPECT_EQ(byText["Part"].componentCount, -1);
  }
}

}  // namespace

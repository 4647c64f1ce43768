// A CGR written by our writer with a view plane and one 3D annotation of each
// of the six types, read back through the installed interface only: the part
// opened by the entry function, its CGR as the tessellation interface, the
// annotation set, its annotations with their scene-graph queries and
// primitives, and the view plane, at release indexes that carry CGR
// annotations.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catv5/catv5.h"
#include "tests/TestSupport.h"
#include "tools/v5demo/CgrModel.h"

namespace {

// The labels and texts the demo's annotations carry (DescribeCgrAnnotation).
const char* const kLabels[] = {"Text.1", "Flag Note.1", "Geometrical Tolerance.1", "Simple Datum.1",
                               "Datum Target.1", "Roughness.1"};
const char* const kTexts[] = {"Demo text", "Flag note", "0.05 A", "A", "A1", "Ra 3.2"};

// A document opened by the entry function, released with the scope.
struct Opened {
  explicit Opened(const std::string& path) : object(CC5OpenPartDocument(path.c_str(), nullptr, -3)) {}
  ~Opened() { CC5ReleaseObject(&object); }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  CC5Object* object;
};

class CgrAnnotationPublic : public ::testing::Test {
protected:
  void SetUp() override { saved4 = CC5GetReadOption4(); CC5SetReadOption4(1); }
  void TearDown() override { CC5SetReadOption4(saved4); }
  int saved4 = 0;
  test::TempDir out;
};

TEST_F(CgrAnnotationPublic, SetAnnotationsAndViewThroughTheInstalledInterface) {
  for (int r : {4, 6, 7, 10, 18}) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("annotated-r" + std::to_string(r) + ".cgr");
    ASSERT_EQ(v5demo::RunCgr(path, r, 80, false, true), 0);
    Opened document(path);
    auto* part = dynamic_cast<CC5Part*>(document.object);
    ASSERT_NE(part, nullptr);
    CC5Tesselation* cgr = nullptr;
    ASSERT_EQ(part->GetCgr(&cgr), 1);
    ASSERT_NE(cgr, nullptr);
    CC5CGRAnnotationSet* set = nullptr;
    ASSERT_TRUE(cgr->ReadAnnotationSet(&set));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetAnnotationCount(), 6);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE("annotation " + std::to_string(i));
      CC5CGRAnnotation* a = nullptr;
      int at = i;
      ASSERT_TRUE(set->GetAnnotation(&a, at));
      ASSERT_NE(a, nullptr);
      const char* name = nullptr;
      EXPECT_FALSE(a->GetName(&name));  // the name is delivered, the answer false
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(std::string(name).rfind(kLabels[i], 0), 0u) << name;
      CC5CGR3DBoundingSphere* sphere = nullptr;
      ASSERT_TRUE(a->GetBoundingSphere(&sphere));
      EXPECT_EQ(sphere->GetRadius(), 10.0f);
      CC5CGRMatrix* matrix = nullptr;
      ASSERT_TRUE(a->GetMatrix(&matrix));
      EXPECT_EQ(matrix->m[3][0], 20.0f * static_cast<float>(i + 1));
      // The text, and the frame rectangle of the flag note and the tolerance.
      const bool framed = i == 1 || i == 2;
      ASSERT_EQ(a->GetPrimitiveCount(), framed ? 2 : 1);
      CC5CGRGraphicPrimitive* p = nullptr;
      ASSERT_TRUE(a->GetPrimitive(0, &p));
      EXPECT_EQ(p->GetPrimitiveType(), kCgrPrimText);
      auto* text = dynamic_cast<CC5CGR2DAnnotationText*>(p);
      ASSERT_NE(text, nullptr);
      const char* font = nullptr;
      const char* shown = nullptr;
      ASSERT_TRUE(text->GetText(&font, &shown, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
      EXPECT_STREQ(shown, kTexts[i]);
      // The primitive's graphic attributes into a set of the host's own.
      CC5GraphicAttributeSet attributes(0, 0);
      EXPECT_TRUE(p->GetGraphicAttributes(&attributes));
      int rgb[3] = {-1, -1, -1};
      int transparency = -1;
      EXPECT_EQ(attributes.GetColor(rgb, &transparency), 1);
      int red = -2, green = -2, blue = -2, alpha = -2;
      EXPECT_TRUE(p->GetColor(&red, &green, &blue, &alpha));
      EXPECT_EQ(red, rgb[0]);
      EXPECT_EQ(transparency, alpha);
      if (framed) {
        ASSERT_TRUE(a->GetPrimitive(1, &p));
        auto* frame = dynamic_cast<CC5CGR2DRectangle*>(p);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(p->GetPrimitiveType(), kCgrPrimRectangle);
        const float* first = nullptr;
        const float* second = nullptr;
        ASSERT_TRUE(frame->GetCorners(&first, &second));
        // The writer puts the top right corner first.
        EXPECT_EQ(first[0], 30.0f);
        EXPECT_EQ(first[1], 8.0f);
      }
      EXPECT_FALSE(a->GetPrimitive(framed ? 2 : 1, &p));
      EXPECT_EQ(a->GetLeaderCount(), 0);
      CC5CGRFrame* noFrame = reinterpret_cast<CC5CGRFrame*>(a);
      EXPECT_FALSE(a->GetFrame(&noFrame));
      EXPECT_EQ(noFrame, nullptr);
    }
    int outside = 6;
    CC5CGRAnnotation* none = nullptr;
    EXPECT_FALSE(set->GetAnnotation(&none, outside));
    // The view plane shows the six annotations in the writer's order.
    ASSERT_EQ(set->GetViewCount(), 1);
    CC5CGRViewPlane* view = nullptr;
    int zero = 0;
    ASSERT_TRUE(set->GetView(&view, zero));
    int count = 0;
    const std::int32_t* indices = nullptr;
    ASSERT_TRUE(view->GetAnnotationList(&count, &indices));
    ASSERT_EQ(count, 6);
    for (int k = 0; k < count; ++k) EXPECT_EQ(indices[k], k);
    CC5CGR3DBoundingSphere* sphere = nullptr;
    ASSERT_TRUE(view->GetBoundingSphere(&sphere));
    EXPECT_EQ(sphere->GetRadius(), 100.0f);
    // Its two placements, and no axis outside 0 to 2.
    CC5CGRMatrix* first = nullptr;
    CC5CGRMatrix* second = nullptr;
    EXPECT_TRUE(view->GetPlaneMatrices(&first, &second));
    CC5CGRGraphicPrimitive* line = reinterpret_cast<CC5CGRGraphicPrimitive*>(view);
    int bad = 3;
    EXPECT_FALSE(view->GetAxisLine(&line, bad));
    EXPECT_EQ(line, nullptr);
  }
}

// A CGR without annotations: no set, no failure.
TEST_F(CgrAnnotationPublic, PlainCgrHasNoSet) {
  const std::string path = out.File("plain.cgr");
  ASSERT_EQ(v5demo::RunCgr(path, 10, 80, false, false), 0);
  Opened document(path);
  auto* part = dynamic_cast<CC5Part*>(document.object);
  ASSERT_NE(part, nullptr);
  CC5Tesselation* cgr = nullptr;
  ASSERT_EQ(part->GetCgr(&cgr), 1);
  CC5CGRAnnotationSet* set = nullptr;
  EXPECT_FALSE(cgr->ReadAnnotationSet(&set));
  EXPECT_EQ(set, nullptr);
  EXPECT_GE(cgr->GetBodyCount(), 1);
}

}  // namespace

// Written by our CGR annotation writer, read back by the CGR annotation
// reader at every release index that carries annotations (4 to 18): texts in
// a symbol font (no closing block of 28 bytes) between other primitives,
// polygons (with their count and kind byte from release 19), the view frame
// polygon and the axes, and the framing of the tolerancing XML stream.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/CK7RDocumentsInside.h"
#include "catv5/catv5.h"
#include "cgr/CgrAnnotations.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrAnnotXml.h"
#include "reader/cgr/annotations/C5CgrAnnotSet.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/V5FileContext.h"
#include "tests/SessionSupport.h"
#include "tests/cgr/CgrAnnotationTestSupport.h"

namespace {

float* Points(std::initializer_list<float> values) {
  auto* p = static_cast<float*>(std::malloc(values.size() * sizeof(float)));
  std::copy(values.begin(), values.end(), p);
  return p;
}

K7RCGR2DPolygon* Polygon() {
  auto* polygon = new K7RCGR2DPolygon;
  polygon->pointCount = 3;
  polygon->points = Points({0, 0, 4, 0, 2, 3});
  return polygon;
}

K7RCGR2DPolyLine* Line() {
  auto* line = new K7RCGR2DPolyLine;
  line->pointCount = 2;
  line->points = Points({1, 1, 9, 9});
  line->lineType = 4;
  return line;
}

class CgrAnnotLayoutRoundTrip : public test::SessionTest {
protected:
  void TearDown() override {
    if (handle != nullptr) module->CloseV5CATCgr(handle);
    test::SessionTest::TearDown();
  }
  // A body, one view plane and two annotations: a text in a symbol font, a
  // polygon, a text in a plain font and a polyline; then a polygon and a text
  // in a symbol font as the last primitive.
  std::string Write(int r, unsigned char frame = 1, unsigned char axes = 1) {
    K7RCgrOpt options;
    const std::string path = out.File("layout-r" + std::to_string(r) + ".cgr");
    options.outputPath = static_cast<char*>(std::malloc(path.size() + 1));
    std::strcpy(options.outputPath, path.c_str());
    options.release = static_cast<K7RV5Rx>(r);
    options.cgrOption = 1;
    EXPECT_EQ(module->CreateV5Cgr(&options, handle), 0);
    CCatiaV5File* doc = static_cast<CK7RCATCgrInside*>(handle)->m_document;
    K7RRepCollection collection(handle);
    float vertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    int indices[3] = {0, 1, 2};
    K7RFaceTess face;
    face.planar = 0;
    face.triangleCount = 1;
    face.triangles = indices;
    K7RBodyTess tess;
    tess.vertexCount = 9;
    tess.vertices = vertices;
    tess.faceCount = 1;
    tess.faces = &face;
    EXPECT_GT(collection.AddRep(&tess), 0);
    tess.vertices = nullptr;
    tess.faces = nullptr;
    face.triangles = nullptr;
    doc->m_hasCgrAnnotations = 1;
    K7RCGRViewPlane& plane = test::AddCgrViewPlane(*doc, 1);
    plane.viewFrameFlag = frame;
    plane.axisLinesFlag = axes;
    plane.frameRectangle.topRightX = 2;
    plane.frameRectangle.topRightY = 1;
    for (int axis = 0; axis < 3; ++axis) {
      plane.axisLines[axis].pointCount = 2;
      plane.axisLines[axis].points = Points({0, 0, 1, static_cast<float>(axis)});
    }
    test::AddCgrAnnotation(*doc, 1, 1, 1,
                           {test::AnnotatedCgr::Text("Sym", "SYM2_Italic.font"), Polygon(),
                            test::AnnotatedCgr::Text("After", "Monos.pfb"), Line()});
    test::AddCgrAnnotation(*doc, 2, 2, 1, {Polygon(), test::AnnotatedCgr::Text("End", "SSS3.font")});
    EXPECT_EQ(module->CloseV5CATCgr(handle), 1);
    return path;
  }
  CK7RCATCgr* handle = nullptr;
};

void ExpectText(CC5CGRGraphicPrimitive* p, const char* font, const char* text) {
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->GetPrimitiveType(), 105);
  const char* f = nullptr;
  const char* t = nullptr;
  ASSERT_TRUE(static_cast<CC5CGR2DAnnotationText*>(p)->GetText(&f, &t, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                               nullptr, nullptr));
  EXPECT_STREQ(f, font);
  EXPECT_STREQ(t, text);
}

void ExpectPolygon(CC5CGRGraphicPrimitive* p) {
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->GetPrimitiveType(), 131);
  const float* points = nullptr;
  int n = 0;
  ASSERT_TRUE(static_cast<CC5CGR2DPolygon*>(p)->GetPoints(&points, &n));
  ASSERT_EQ(n, 3);
  const float expected[6] = {0, 0, 4, 0, 2, 3};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(points[k], expected[k]) << k;
  int red = 0, green = 0, blue = 0, transparency = 0;
  ASSERT_TRUE(p->GetColor(&red, &green, &blue, &transparency));
  EXPECT_EQ(red, 255);
  EXPECT_EQ(blue, 255);
}

CC5CGRGraphicPrimitive* PrimitiveOf(CC5CGRAnnotation* a, int index) {
  CC5CGRGraphicPrimitive* p = nullptr;
  return a->GetPrimitive(index, &p) ? p : nullptr;
}

}  // namespace

TEST_F(CgrAnnotLayoutRoundTrip, EveryAnnotationReleaseIndex) {
  for (int r = 4; r <= 18; ++r) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = Write(r);
    handle = nullptr;
    CC5PartInside part;
    V5FileEnableReadOption4(part.GetFileContext());
    ASSERT_EQ(part.ReadCgrFile(path.c_str()), 2);
    CC5Cgr* cgr = part.GetCgrDocument();
    ASSERT_NE(cgr, nullptr);
    CC5CGRAnnotationSet* set = nullptr;
    ASSERT_TRUE(cgr->ReadAnnotationSet(&set));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetAnnotationCount(), 2);
    CC5CGRAnnotation* a = nullptr;
    int index = 0;
    ASSERT_TRUE(set->GetAnnotation(&a, index));
    ASSERT_EQ(a->GetPrimitiveCount(), 4);
    ExpectText(PrimitiveOf(a, 0), "SYM2_Italic.font", "Sym");
    ExpectPolygon(PrimitiveOf(a, 1));
    ExpectText(PrimitiveOf(a, 2), "Monos.pfb", "After");
    CC5CGRGraphicPrimitive* line = PrimitiveOf(a, 3);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->GetPrimitiveType(), 129);
    const float* points = nullptr;
    int n = 0, flag = 0;
    ASSERT_TRUE(static_cast<CC5CGR2DPolyLine*>(line)->GetPoints(&points, &n, &flag));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(points[3], 9.0f);
    EXPECT_EQ(flag, 4);
    index = 1;
    ASSERT_TRUE(set->GetAnnotation(&a, index));
    ASSERT_EQ(a->GetPrimitiveCount(), 2);
    ExpectPolygon(PrimitiveOf(a, 0));
    ExpectText(PrimitiveOf(a, 1), "SSS3.font", "End");
    // Both annotations belong to the view, whose frame and axes read back.
    ASSERT_EQ(set->GetViewCount(), 1);
    CC5CGRViewPlane* v = nullptr;
    index = 0;
    ASSERT_TRUE(set->GetView(&v, index));
    int count = 0;
    const std::int32_t* list = nullptr;
    ASSERT_TRUE(v->GetAnnotationList(&count, &list));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[1], 1);
    CC5CGRGraphicPrimitive* p = nullptr;
    ASSERT_TRUE(v->GetFramePolygon(&p));
    ASSERT_TRUE(static_cast<CC5CGR2DPolygon*>(p)->GetPoints(&points, &n));
    ASSERT_EQ(n, 4);
    const float corners[8] = {0, 0, 2, 0, 2, 1, 0, 1};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(points[k], corners[k]) << k;
    for (int axis = 0; axis < 3; ++axis) {
      int k = axis;
      ASSERT_TRUE(v->GetAxisLine(&p, k)) << axis;
      ASSERT_TRUE(static_cast<CC5CGR2DPolyLine*>(p)->GetPoints(&points, &n, &flag));
      ASSERT_EQ(n, 2);
      EXPECT_EQ(points[3], static_cast<float>(axis));
      ASSERT_TRUE(v->GetAxisArrow(&p, k)) << axis;
      EXPECT_EQ(p->GetPrimitiveType(), 135);
    }
    // Releases 14 to 16: the tolerancing text the reader takes out of the
    // model container is the whole XML the writer built (a line feed after
    // it at release 14).
    if (r <= 6) {
      unsigned char* data = nullptr;
      int size = 0;
      ASSERT_EQ(cgr->ReadContainerStream("CATTPSModelCont", "MainDataStream", &data, &size), 0);
      char* text = nullptr;
      std::size_t length = 0;
      const int extracted =
          CC5CgrExtractTolerancingText(data, size, cgr->GetRelease(), cgr->GetByteOrder(), &text, &length);
      std::free(data);
      ASSERT_EQ(extracted, 1);
      const std::string got(text, length);
      std::free(text);
      EXPECT_EQ(got.rfind("<?xml", 0), 0u);
      const std::string end = r == 4 ? "</TolerancingData>\n" : "</TolerancingData>";
      ASSERT_GE(got.size(), end.size());
      EXPECT_EQ(got.substr(got.size() - end.size()), end);
    }
  }
}

// The framing of the tolerancing XML at index 4 to 6, read back by the
// release-14 to 16 rules: the text comes back whole, byte for byte.
TEST(CgrAnnotLayoutFraming, TolerancingTextComesBackWhole) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><TolerancingData>";
  while (xml.size() < 300) xml += "<A V=\"x\"/>";
  xml += "</TolerancingData>";
  for (int r = 4; r <= 6; ++r) {
    SCOPED_TRACE(r);
    std::vector<std::uint8_t> block;
    ASSERT_EQ(catv5::cgr::FrameTolerancingStream(xml, r, block), 0);
    block.push_back(0);  // a container block ends with a zero byte
    char* text = nullptr;
    std::size_t length = 0;
    ASSERT_EQ(CC5CgrExtractTolerancingText(block.data(), static_cast<std::int64_t>(block.size()), r + 10, 1, &text,
                                           &length),
              1);
    const std::string got(text, length);
    std::free(text);
    EXPECT_EQ(got, r == 4 ? xml + "\n" : xml);
  }
}

// Views with the frame or the axes switched off, at every index: the
// annotations and the view still read back, the frame query answers as the
// flag says and all three axes whenever the axes are on: without a frame an
// empty frame group keeps the frame's place, so that the first two axes stand
// at children 1 and 2 of the view's first node.
TEST_F(CgrAnnotLayoutRoundTrip, ViewsWithoutFrameOrAxes) {
  for (int r = 4; r <= 18; ++r) {
    for (unsigned char frame = 0; frame < 2; ++frame) {
      for (unsigned char axes = 0; axes < 2; ++axes) {
        SCOPED_TRACE("release index " + std::to_string(r) + " frame " + std::to_string(frame) + " axes " +
                     std::to_string(axes));
        const std::string path = Write(r, frame, axes);
        handle = nullptr;
        CC5PartInside part;
        V5FileEnableReadOption4(part.GetFileContext());
        ASSERT_EQ(part.ReadCgrFile(path.c_str()), 2);
        CC5Cgr* cgr = part.GetCgrDocument();
        ASSERT_NE(cgr, nullptr);
        CC5CGRAnnotationSet* set = nullptr;
        ASSERT_TRUE(cgr->ReadAnnotationSet(&set));
        ASSERT_EQ(set->GetAnnotationCount(), 2);
        CC5CGRAnnotation* a = nullptr;
        int index = 1;
        ASSERT_TRUE(set->GetAnnotation(&a, index));
        ExpectText(PrimitiveOf(a, 1), "SSS3.font", "End");
        CC5CGRViewPlane* v = nullptr;
        index = 0;
        ASSERT_TRUE(set->GetView(&v, index));
        CC5CGRMatrix* first = nullptr;
        CC5CGRMatrix* second = nullptr;
        EXPECT_TRUE(v->GetPlaneMatrices(&first, &second));
        CC5CGRGraphicPrimitive* p = nullptr;
        EXPECT_EQ(v->GetFramePolygon(&p), frame == 1);
        int axis = 2;
        EXPECT_EQ(v->GetAxisLine(&p, axis), axes == 1);
        EXPECT_EQ(v->GetAxisArrow(&p, axis), axes == 1);
        for (int k = 0; k < 3; ++k) {
          int at = k;
          ASSERT_EQ(v->GetAxisLine(&p, at), axes == 1) << k;
          if (axes == 0) continue;
          const float* points = nullptr;
          int n = 0, flag = 0;
          ASSERT_TRUE(static_cast<CC5CGR2DPolyLine*>(p)->GetPoints(&points, &n, &flag)) << k;
          ASSERT_EQ(n, 2) << k;
          EXPECT_EQ(points[3], static_cast<float>(k)) << k;
          EXPECT_TRUE(v->GetAxisArrow(&p, at)) << k;
        }
      }
    }
  }
}

// The CGR annotation reader on the annotated CGR files our writer writes: a
// body, a view plane (its frame and three axes) and one annotation of each of
// the six types, at the release indexes of the annotation layouts; and on the CGR data of the
// CATIA-saved samples, which hold no annotation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SamplesDir.h"
#include "api/CK7RDocumentsInside.h"
#include "catv5/catv5.h"
#include "fuzz/ReaderFuzzCgrAnnot.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/annotations/C5CgrAnnotSet.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/V5FileContext.h"
#include "tests/SessionSupport.h"
#include "tests/cgr/CgrAnnotationTestSupport.h"

namespace {

// Copies the list into a malloc block and hands it over; nothing in this test frees it. The block
// carries no length, so the caller sets pointCount itself, counting points and not floats: six
// values go with a pointCount of 3.
float* Points(std::initializer_list<float> values) {
  auto* p = static_cast<float*>(std::malloc(values.size() * sizeof(float)));
  std::copy(values.begin(), values.end(), p);
  return p;
}

// The primitive each annotation type gets, by type 1 to 6.
K7RCGRGraphicPrimitive* PrimitiveOfType(int type) {
  // Types 1 to 5 have their own case; type 6, and any other number, falls to the default and gets
  // the arrow symbol.
  switch (type) {
    case 1: return test::AnnotatedCgr::Text("Hello", "Monos.pfb");
    case 2: {
      auto* line = new K7RCGR2DPolyLine;
      line->pointCount = 3;
      // Stored as x, y pairs, (0,0), (1,1), (2,0), so the third point's x is float 4. The test
      // reads that float back as 2.
      line->points = Points({0, 0, 1, 1, 2, 0});
      line->lineType = 2;
      return line;
    }
    case 3: {
      auto* arc = new K7RCGR2DArcCircle;
      arc->centerX = 1;
      arc->centerY = 2;
      arc->radius = 3;
      return arc;
    }
    case 4: {
      auto* arc = new K7RCGR2DArcEllipse;
      arc->firstRadius = 4;
      arc->secondRadius = 5;
      return arc;
    }
    case 5: {
      auto* rect = new K7RCGR2DRectangle;
      rect->bottomLeftX = 1;
      rect->bottomLeftY = 2;
      rect->topRightX = 3;
      rect->topRightY = 4;
      return rect;
    }
    default: {
      auto* arrow = new K7RCGRArrowSymbol;
      arrow->pointX = 7;
      arrow->pointY = 8;
      // Kind 14 carries a second point, so directionX is expected back in the arrow's second pair.
      arrow->symbolType = 14;
      arrow->directionX = 1;
      return arrow;
    }
  }
}

// Record types the reader gives the writer's primitives (a long arrow is 135).
const int kRecordType[] = {0, 105, 129, 121, 128, 132, 135};
// Types as the XML of each release names them: the writer's codes, through
// the "TPSLoc" table from release 17 on.
const int kXmlType[] = {0, 1, 2, 4, 5, 35, 29};
// Like the two tables above, indexed by annotation type, with slot 0 only a filler. Types 1 to 3
// keep their own number here, while type 5 reads as 24 instead of 35.
const int kTpsLocType[] = {0, 1, 2, 3, 4, 24, 21};
// Indexed by axis. Write gives these kinds to the view plane's arrows and the test expects them
// back, so both sides must use the same table.
const int kAxisArrowKind[] = {14, 3, 32};

// Write fills a document through handle and closes it to get a finished file, which the test then
// opens with the reader. The handle is a member so that TearDown can still close a document when
// it is not null.
class CgrAnnotRoundTrip : public test::SessionTest {
protected:
  void TearDown() override {
    if (handle != nullptr) module->CloseV5CATCgr(handle);
    // The base teardown runs last, because the close above still needs the session's module.
    test::SessionTest::TearDown();
  }
  // Creates the document, adds one triangle through the public collection, puts the view plane and
  // annotations straight into the inner document, then closes it. The checks are EXPECT and not
  // ASSERT because a function that returns a value cannot use gtest's fatal assertions.
  std::string Write(int r) {
    K7RCgrOpt options;
    const std::string path = out.File("annotated-r" + std::to_string(r) + ".cgr");
    options.outputPath = static_cast<char*>(std::malloc(path.size() + 1));
    std::strcpy(options.outputPath, path.c_str());
    options.release = static_cast<K7RV5Rx>(r);
    options.cgrOption = 1;
    EXPECT_EQ(module->CreateV5Cgr(&options, handle), 0);
    // The view plane and annotations are added to the inner document, which is reached here
    // through the handle's concrete class.
    CCatiaV5File* doc = static_cast<CK7RCATCgrInside*>(handle)->m_document;
    K7RRepCollection collection(handle);
    float vertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    int indices[3] = {0, 1, 2};
    K7RFaceTess face;
    face.planar = 0;
    face.triangleCount = 1;
    face.triangles = indices;
    K7RBodyTess tess;
    // Counts floats, not points: three vertices of x, y and z make 9.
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
    // The translation sits in elements 12 to 14 of the flat 4×4 matrix. The reader shows element 4
    // * row + column as m[row][column], so the 30 in element 14 comes back as m[3][2], and the 5
    // in element 13 of the second matrix as m[3][1].
    plane.firstTransformation[12] = 10;
    plane.firstTransformation[13] = 20;
    plane.firstTransformation[14] = 30;
    plane.secondTransformation[13] = 5;
    plane.boundingSphere.radius = 50;
    // Four different values, so a swapped corner or coordinate shows up in the polygon check.
    plane.frameRectangle.bottomLeftX = -4;
    plane.frameRectangle.bottomLeftY = -3;
    plane.frameRectangle.topRightX = 6;
    plane.frameRectangle.topRightY = 5;
    // Arrows of a kind with a second point (14, 32) and of one without (3).
    for (int axis = 0; axis < 3; ++axis) {
      plane.axisLines[axis].pointCount = 2;
      // Axes 0 and 1 both run from (0,0) to (1,0), axis 2 to (0,1). Their line types 1, 2 and 3
      // tell the first two apart.
      plane.axisLines[axis].points = Points({0, 0, axis == 2 ? 0.0f : 1.0f, axis == 2 ? 1.0f : 0.0f});
      plane.axisLines[axis].lineType = axis + 1;
      plane.arrows[axis].symbolType = kAxisArrowKind[axis];
      plane.arrows[axis].pointX = static_cast<float>(axis + 1);
      // Direction and angle are set on all three arrows, also on the one of kind 3, so that the
      // test can see them come back as 0 for that kind.
      plane.arrows[axis].directionX = 0.5f;
      plane.arrows[axis].angle = 30.0f;
    }
    for (int type = 1; type <= 6; ++type) {
      K7RCGRAnnotation& a = test::AddCgrAnnotation(*doc, type, type, 1, {PrimitiveOfType(type)});
      // Radius and translation are derived from the type so that no two annotations look alike:
      // type 4 gets radius 4 and an x translation of 400.
      a.boundingSphere.radius = static_cast<float>(type);
      a.transformation[12] = static_cast<float>(100 * type);
      if (type == 3) {
        // Only type 3 gets a leader, which makes the test expect a leader count of 1 there and 0
        // elsewhere.
        a.leaderCount = 1;
        a.leaders = new K7RCGRLeader[1];
        a.leaders[0].line.pointCount = 2;
        a.leaders[0].line.points = Points({0, 0, 5, 5});
      }
    }
    // The document must be closed before the path is returned, as the caller opens the file at
    // once.
    EXPECT_EQ(module->CloseV5CATCgr(handle), 1);
    return path;
  }
  CK7RCATCgr* handle = nullptr;
};

TEST_F(CgrAnnotRoundTrip, EveryAnnotationReleaseIndex) {
  // Index r below 10 stands for release 10 + r, so 4, 5 and 6 are releases 14 to 16 and take the
  // XML types, while 7 and up reach release 17 and take the "TPSLoc" types.
  for (int r : {4, 5, 6, 7, 8, 10, 18}) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = Write(r);
    // With CATV5_CGR_ANNOT_OUT set, the written files are kept there (for v5info).
    if (const char* keep = std::getenv("CATV5_CGR_ANNOT_OUT"))
      std::filesystem::copy_file(path, std::string(keep) + "/annotated-r" + std::to_string(r) + ".cgr",
                                 std::filesystem::copy_options::overwrite_existing);
    CC5PartInside part;
    // Must come before the CGR data is read; the samples test below keeps the same order.
    V5FileEnableReadOption4(part.GetFileContext());
    ASSERT_EQ(part.ReadCgrFile(path.c_str()), 2);
    CC5Cgr* cgr = part.GetCgrDocument();
    ASSERT_NE(cgr, nullptr);
    // The release comes from the file just read, not from r, and picks the type table below.
    const int release = cgr->GetRelease();
    CC5CGRAnnotationSet* set = nullptr;
    ASSERT_TRUE(cgr->ReadAnnotationSet(&set));
    ASSERT_NE(set, nullptr);
    // The set's name is checked from index 5 on; at index 4 it is left open.
    if (r >= 5) {
      EXPECT_STREQ(set->GetName(), "Annotation Set.1");
    }
    ASSERT_EQ(set->GetAnnotationCount(), 6);
    for (int i = 0; i < 6; ++i) {
      const int type = i + 1;
      SCOPED_TRACE("annotation type " + std::to_string(type));
      CC5CGRAnnotation* a = nullptr;
      // The position goes in through its own variable, so the loop counter is not handed to the
      // call.
      int at = i;
      ASSERT_TRUE(set->GetAnnotation(&a, at));
      EXPECT_EQ(a->GetType(), release >= 17 ? kTpsLocType[type] : kXmlType[type]);
      const char* name = nullptr;
      a->GetName(&name);
      ASSERT_NE(name, nullptr);
      static const char* const kLabels[] = {"", "Text.1", "Flag Note.1", "Geometrical Tolerance.1", "Simple Datum.1",
                                            "Datum Target.1", "Roughness.1"};
      // A prefix test: rfind from position 0 can match only at the start, so a name may go on
      // after the label.
      EXPECT_EQ(std::string(name).rfind(kLabels[type], 0), 0u) << name;
      CC5CGR3DBoundingSphere* sphere = nullptr;
      ASSERT_TRUE(a->GetBoundingSphere(&sphere));
      EXPECT_EQ(sphere->GetRadius(), static_cast<float>(type));
      CC5CGRMatrix* m = nullptr;
      ASSERT_TRUE(a->GetMatrix(&m));
      EXPECT_EQ(m->m[3][0], static_cast<float>(100 * type));
      // The primitive, then (type 3) the leader's polyline and arrow.
      EXPECT_EQ(a->GetPrimitiveCount(), type == 3 ? 3 : 1);
      CC5CGRGraphicPrimitive* p = nullptr;
      ASSERT_TRUE(a->GetPrimitive(0, &p));
      // The casts below choose the primitive's class by annotation type and rely on this record
      // type.
      EXPECT_EQ(p->GetPrimitiveType(), kRecordType[type]);
      EXPECT_EQ(a->GetLeaderCount(), type == 3 ? 1 : 0);
      if (type == 1) {
        const char* font = nullptr;
        const char* text = nullptr;
        ASSERT_TRUE(static_cast<CC5CGR2DAnnotationText*>(p)->GetText(&font, &text, nullptr, nullptr, nullptr, nullptr,
                                                                       nullptr, nullptr, nullptr));
        EXPECT_STREQ(font, "Monos.pfb");
        EXPECT_STREQ(text, "Hello");
      } else if (type == 2) {
        const float* points = nullptr;
        int n = 0, flag = 0;
        ASSERT_TRUE(static_cast<CC5CGR2DPolyLine*>(p)->GetPoints(&points, &n, &flag));
        EXPECT_EQ(n, 3);
        EXPECT_EQ(points[4], 2);
        EXPECT_EQ(flag, 2);
      } else if (type == 3) {
        double centre[2] = {0, 0}, d3 = 0;
        ASSERT_TRUE(static_cast<CC5CGR2DArcCircle*>(p)->GetArc(centre, &d3, nullptr, nullptr));
        // The centre's y and the radius, written as 2 and 3.
        EXPECT_EQ(centre[1], 2);
        EXPECT_EQ(d3, 3);
        CC5CGRLeader* leader = nullptr;
        int zero = 0;
        ASSERT_TRUE(a->GetLeader(&leader, zero));
        ASSERT_EQ(leader->GetPrimitiveCount(), 2);
      } else if (type == 5) {
        const float* first = nullptr;
        const float* second = nullptr;
        ASSERT_TRUE(static_cast<CC5CGR2DRectangle*>(p)->GetCorners(&first, &second));
        // The writer puts the top right corner first.
        EXPECT_EQ(first[0], 3);
        EXPECT_EQ(second[1], 2);
      } else if (type == 6) {
        float position[2], second[2];
        int kind = 0;
        ASSERT_TRUE(static_cast<CC5CGR2DArrowSymbol*>(p)->GetArrow(position, second, nullptr, nullptr, &kind));
        EXPECT_EQ(position[0], 7);
        EXPECT_EQ(second[0], 1);
        EXPECT_EQ(kind, 14);
      }
    }
    ASSERT_EQ(set->GetViewCount(), 1);
    CC5CGRViewPlane* v = nullptr;
    int zero = 0;
    ASSERT_TRUE(set->GetView(&v, zero));
    const char* name = nullptr;
    ASSERT_TRUE(v->GetName(&name));
    EXPECT_STREQ(name, "Front View.1");
    int count = 0;
    const std::int32_t* list = nullptr;
    ASSERT_TRUE(v->GetAnnotationList(&count, &list));
    ASSERT_EQ(count, 6);
    // The view lists its annotations by zero-based position in the set, in the order written, not
    // by type.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list[i], i);
    CC5CGRMatrix* first = nullptr;
    CC5CGRMatrix* second = nullptr;
    ASSERT_TRUE(v->GetPlaneMatrices(&first, &second));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m[3][2], 30);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m[3][1], 5);
    CC5CGR3DBoundingSphere* sphere = nullptr;
    ASSERT_TRUE(v->GetBoundingSphere(&sphere));
    EXPECT_EQ(sphere->GetRadius(), 50);
    // The frame: a polygon through the rectangle's corners from the bottom left.
    CC5CGRGraphicPrimitive* p = nullptr;
    ASSERT_TRUE(v->GetFramePolygon(&p));
    {
      const float* points = nullptr;
      int n = 0;
      ASSERT_TRUE(static_cast<CC5CGR2DPolygon*>(p)->GetPoints(&points, &n));
      ASSERT_EQ(n, 4);
      // Counter-clockwise from (-4,-3) through (6,-3) and (6,5) to (-4,5). The first point is not
      // repeated at the end, hence four points.
      const float corners[8] = {-4, -3, 6, -3, 6, 5, -4, 5};
      for (int k = 0; k < 8; ++k) EXPECT_EQ(points[k], corners[k]) << k;
    }
    for (int axis = 0; axis < 3; ++axis) {
      SCOPED_TRACE(axis);
      int k = axis;
      ASSERT_TRUE(v->GetAxisLine(&p, k));
      const float* points = nullptr;
      int n = 0, flag = 0;
      ASSERT_TRUE(static_cast<CC5CGR2DPolyLine*>(p)->GetPoints(&points, &n, &flag));
      ASSERT_EQ(n, 2);
      // Floats 2 and 3 are the end point of the axis line.
      EXPECT_EQ(points[2], axis == 2 ? 0.0f : 1.0f);
      EXPECT_EQ(points[3], axis == 2 ? 1.0f : 0.0f);
      EXPECT_EQ(flag, axis + 1);
      ASSERT_TRUE(v->GetAxisArrow(&p, k));
      float position[2], second[2], size = 0, g3 = 0;
      int kind = 0;
      ASSERT_TRUE(static_cast<CC5CGR2DArrowSymbol*>(p)->GetArrow(position, second, &size, &g3, &kind));
      EXPECT_EQ(kind, kAxisArrowKind[axis]);
      EXPECT_EQ(position[0], static_cast<float>(axis + 1));
      // Write sets no size on the arrows; 2 is what comes back without one.
      EXPECT_EQ(size, 2.0f);
      // The direction and angle only for the kinds that carry them.
      const bool directed = kAxisArrowKind[axis] != 3;
      EXPECT_EQ(second[0], directed ? 0.5f : 0.0f);
      EXPECT_EQ(g3, directed ? 30.0f : 0.0f);
    }
    // Runs the fuzz target's walk over the same set, so that walk is also tried on a well-formed
    // file.
    EXPECT_GT(catv5::fuzz::ExerciseAnnotationSet(set), 0);
  }
}

// The CGR data of the CATIA-saved parts holds no annotation: no set, no failure.
TEST(CgrAnnotSamples, SavedPartsHoldNoAnnotations) {
  CATV5_REQUIRE_SAMPLES_DIR(dir);
  for (const char* file : test::kSavedParts) {
    SCOPED_TRACE(file);
    CC5PartInside part;
    ASSERT_EQ(part.OpenPartFile((dir + "/" + file).c_str()), 0);
    V5FileEnableReadOption4(part.GetFileContext());
    CC5Cgr* cgr = nullptr;
    ASSERT_EQ(part.GetCgr(&cgr), 1);
    int flag = 0;
    EXPECT_FALSE(cgr->HasAnnotationContainers(&flag));
    // Starts as a non-null pointer that is not dereferenced, so the null check below proves that
    // the call itself clears it.
    CC5CGRAnnotationSet* set = reinterpret_cast<CC5CGRAnnotationSet*>(&part);
    EXPECT_FALSE(cgr->ReadAnnotationSet(&set));
    EXPECT_EQ(set, nullptr);
    // Finding no annotations must leave the document's status at 0, not turn it into an error.
    EXPECT_EQ(cgr->GetStatus(), 0);
  }
}

}  // namespace

// Body handles on a CGR document: visual data, edges given by point indices
// before V5R14, documents with representation collections, and the journal
// record of the visual data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "api/CK7RDocumentsInside.h"
#include "catv5/catv5.h"
#include "core/document/CatiaV5File.h"
#include "tests/SessionSupport.h"
#include "tests/api/SurfaceHandleSupport.h"

namespace {

class BodyHandleCgrTest : public test::SessionTest {
protected:
  void TearDown() override {
    // The document is dropped unsaved: only the handles are under test.
    delete handle;
    handle = nullptr;
    test::SessionTest::TearDown();
  }
  CCatiaV5File* OpenCgr(K7RV5Rx release, bool repCollections) {
    K7RCgrOpt options;
    const std::string path = out.File("v.cgr");
    options.outputPath = static_cast<char*>(std::malloc(path.size() + 1));
    std::strcpy(options.outputPath, path.c_str());
    options.release = release;
    options.cgrOption = repCollections ? 1 : 0;
    if (module->CreateV5Cgr(&options, handle) != 0 || handle == nullptr) return nullptr;
    return static_cast<CK7RCATCgrInside*>(handle)->m_document;
  }

  CK7RCATCgr* handle = nullptr;
};

// One triangle and one edge given only by the indices of its points.
struct IndexedEdgeTess {
  IndexedEdgeTess() {
    tess.vertexCount = 3;
    tess.vertices = vertices;
    tess.faceCount = 1;
    tess.faces = &face;
    face.triangleCount = 1;
    face.triangles = triangle;
    tess.edgeCount = 1;
    tess.edges = &edge;
    edge.pointCount = 2;
    edge.indexed = 1;
    edge.pointIndices = indices;
  }
  float vertices[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  int triangle[3] = {0, 1, 2};
  int indices[2] = {0, 1};
  K7RFaceTess face;
  K7REdgeTess edge;
  K7RBodyTess tess;
};

TEST_F(BodyHandleCgrTest, IndexOnlyEdgesNeedV5R14) {
  test::TraceCapture trace(out.File("trace.log"));
  ASSERT_NE(OpenCgr(K7R_V5R13, false), nullptr);
  IndexedEdgeTess data;
  CK7RSolidBody solid(handle, -1);
  EXPECT_EQ(solid.SetVisualData(&data.tess), -5306);
  // Refused at once: no trace lines.
  EXPECT_EQ(trace.Take(), "");
  // With coordinates the edge passes on to the body.
  float coordinates[6] = {0, 0, 0, 1, 0, 0};
  data.edge.coordinates = coordinates;
  const int result = solid.SetVisualData(&data.tess);
  EXPECT_NE(result, -5306);
  EXPECT_EQ(trace.Take(), "CK7RSolidBody::SetVisualData\nReturn: " + std::to_string(result) + "\n");
}

TEST_F(BodyHandleCgrTest, FromV5R14TheBodyTakesIndexOnlyEdges) {
  ASSERT_NE(OpenCgr(K7R_V5R14, false), nullptr);
  IndexedEdgeTess data;
  CK7RSolidBody solid(handle, -1);
  EXPECT_NE(solid.SetVisualData(&data.tess), -5306);
  // The sheet binds a body of its own when it has none.
  CK7RSheetBody bound(handle, -1);
  EXPECT_NE(bound.SetVisualData(&data.tess), -1);
}

TEST_F(BodyHandleCgrTest, RepresentationCollectionsRefuseVisualData) {
  CCatiaV5File* cgr = OpenCgr(K7R_V5R20, true);
  ASSERT_NE(cgr, nullptr);
  test::TraceCapture trace(out.File("trace.log"));
  IndexedEdgeTess data;
  CK7RSolidBody solid(handle, -1);
  EXPECT_EQ(solid.SetVisualData(&data.tess), -5305);
  CK7RSheetBody sheet(handle, -1);
  EXPECT_EQ(sheet.SetVisualData(&data.tess), -5305);
  EXPECT_EQ(trace.Take(), "");
  // A CGR body handle is bound to the CGR document, never to the work part.
  EXPECT_EQ(solid.CreateEntity(1, data.indices, nullptr, nullptr, false), -1);
}

TEST_F(BodyHandleCgrTest, CurveVisualDataOfACgrHandle) {
  ASSERT_NE(OpenCgr(K7R_V5R20, false), nullptr);
  test::TraceCapture trace(out.File("trace.log"));
  CK7RCurve curve(handle);
  EXPECT_EQ(curve.SetVisualData(nullptr), -5006);
  K7REdgeTess edge;
  float coordinates[6] = {0, 0, 0, 1, 1, 1};
  edge.pointCount = 2;
  edge.coordinates = coordinates;
  // The same curve takes the tessellation; a copy drives it too.
  CK7RCurve copy(curve);
  EXPECT_EQ(curve.SetVisualData(&edge), 0);
  EXPECT_EQ(copy.SetVisualData(&edge), 0);
  EXPECT_EQ(trace.Take(), "");
  // Without a CGR handle the work part (the session document) takes no visual data.
  EXPECT_EQ(CK7RCurve().SetVisualData(&edge), -1);
  EXPECT_EQ(CK7RCurve(nullptr).SetVisualData(&edge), -1);
}

TEST_F(BodyHandleCgrTest, CurveOfACgrWithRepresentationCollections) {
  ASSERT_NE(OpenCgr(K7R_V5R20, true), nullptr);
  K7REdgeTess edge;
  CK7RCurve curve(handle);
  EXPECT_EQ(curve.SetVisualData(&edge), -5305);
}

}  // namespace

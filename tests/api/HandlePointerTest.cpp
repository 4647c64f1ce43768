// The untyped document-handle pointers the entity and collection constructors
// take: a part handle, a CGR handle, a closed handle and any other pointer are
// told apart, and only a live handle of the kind binds. Found by the public
// interface's fuzz target (a body handle given a part handle once cast it to a
// CGR handle).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "catv5/K7RDataClasses.h"
#include "catv5/K7RRepCollection.h"
#include "catv5/K7RTessellation.h"
#include "catv5/catv5.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileIdentify.h"
#include "tests/SessionSupport.h"

namespace {

class HandlePointerTest : public test::SessionTest {
protected:
  void SetUp() override {
    test::SessionTest::SetUp();
    K7RPartOpt partOptions;
    partPath = out.File("part.CATPart");
    partOptions.outputPath = partPath.data();
    ASSERT_EQ(module->CreateV5CATPart(&partOptions, part), 0);
    K7RCgrOpt cgrOptions;
    cgrOptions.outputPath = static_cast<char*>(std::malloc(out.File("doc.cgr").size() + 1));
    std::strcpy(cgrOptions.outputPath, out.File("doc.cgr").c_str());
    cgrOptions.release = K7R_V5R20;
    ASSERT_EQ(module->CreateV5Cgr(&cgrOptions, cgr), 0);
  }
  void TearDown() override {
    if (part != nullptr) module->CloseV5CATPart(part);
    if (cgr != nullptr) module->CloseV5CATCgr(cgr);
    test::SessionTest::TearDown();
  }

  std::string partPath;
  CK7RCATPart* part = nullptr;
  CK7RCATCgr* cgr = nullptr;
};

TEST_F(HandlePointerTest, BodyHandlesBindOnlyToALiveHandleOfTheirKind) {
  K7RBodyTess tessellation;
  // Body id -1 asks for a CGR handle: a part handle binds nothing.
  CK7RSolidBody onPart(static_cast<void*>(part), -1);
  CK7RSheetBody sheetOnPart(static_cast<void*>(part), -1);
  EXPECT_EQ(onPart.SetVisualData(&tessellation), -1);
  EXPECT_EQ(sheetOnPart.SetVisualData(&tessellation), -1);
  // A pointer that is no handle at all binds nothing either.
  int notAHandle = 0;
  CK7RSolidBody onOther(&notAHandle, -1);
  EXPECT_EQ(onOther.SetVisualData(&tessellation), -1);
  // The CGR handle binds: the empty tessellation reaches the body, which
  // refuses it for want of faces (-7001).
  ASSERT_EQ(cgr->EnableVisualization(), 0);
  CK7RSolidBody onCgr(static_cast<void*>(cgr), -1);
  EXPECT_EQ(onCgr.SetVisualData(&tessellation), -7001);
}

TEST_F(HandlePointerTest, CurvesAndCollectionsOfAPartHandleHoldNothing) {
  CK7RCurve curve(static_cast<void*>(part));
  K7REdgeTess edge;
  EXPECT_LT(curve.SetVisualData(&edge), 0);
  // A collection bound to nothing answers -1; one of the CGR document (not
  // written with collections) -6014.
  K7RRepCollection collection(static_cast<void*>(part));
  EXPECT_EQ(collection.SetAsRootRep(), -1);
  K7RRepCollection ofCgr(static_cast<void*>(cgr));
  EXPECT_EQ(ofCgr.SetAsRootRep(), -6014);
}

TEST_F(HandlePointerTest, AClosedHandleBindsNothing) {
  void* closed = part;
  ASSERT_EQ(module->CloseV5CATPart(part), 1);
  // The pointer value of the closed handle is only compared, never followed.
  CK7RPoint3D point(closed, 1);
  EXPECT_LT(point.CreateEntity(K7RVector{1.0, 2.0, 3.0}, "Point"), 0);
  CK7RPlanarSurface plane(closed, -1);
  EXPECT_LT(plane.CreateEntity({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, false, nullptr), 0);
}

// A release index outside 0..18 in the product's options writes V5R10, as
// a part's and a CGR's do, instead of indexing the release tables with it.
// Found by the fuzz target (index -1).
TEST_F(HandlePointerTest, AProductOfAReleaseOutOfRangeIsRefused) {
  for (int release : {-1, 19, 1000}) {
    SCOPED_TRACE(release);
    K7RProdOpt options;
    std::string path = out.File("product" + std::to_string(release + 10) + ".CATProduct");
    options.outputPath = path.data();
    options.release = static_cast<K7RV5Rx>(release);
    CK7RCATProduct* product = nullptr;
    EXPECT_EQ(module->CreateV5CATProduct(&options, product), -6220);
    EXPECT_EQ(product, nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

}  // namespace

// Capture entries naming parts of other documents: a part beside the
// capture's document opened once and shared by its entries, an absolute path
// outside the folder refused, a part the host opened borrowed and left open,
// and parts opened by captures released when the last of them goes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/annotations/CC5TPSCaptureInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/PathHelpers.h"
#include "tests/SamplesDir.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"
#include "tests/reader/annotations/DocPropFixture.h"

using annot_test::BlockData;
using annot_test::LinkTags;
using annot_test::PartModel;
using annot_test::SpecModel;

namespace {

std::vector<std::uint8_t> Record(std::int32_t tag) {
  std::vector<std::uint8_t> r(46, 0);
  r[0] = 17;
  std::memcpy(r.data() + 25, &tag, 4);
  return r;
}

constexpr std::int32_t kMissingTag = 0x7FFFFF00;

// A part-mode capture (45) whose document lies in folder; literals 5..8 name
// Cube.CATPart, an absolute path outside the folder, Parameters.CATPart and
// a file without extension.
struct ReferencingCapture {
  ReferencingCapture(const std::string& folder, const std::string& outside, std::int32_t cubeTag,
                     std::int32_t parametersTag) {
    auto* docProp = annot_test::DocPropBytes("Capture", {{5, "Cube.CATPart"},
                                                         {6, outside},
                                                         {7, "Parameters.CATPart"},
                                                         {8, "Cube"}})
                        .Read();
    docProp->SetDocumentPath((folder + "/Capture.CATPart").c_str());
    p.part.SetDocProp(docProp);
    p.drawing.Feature(1045, 15, 191);
    feature = p.features.DataObject(45, "CATTPSCapture", nullptr);
    SpecModel::Block(feature, "AnnotBloc", LinkTags({1045}));
    BlockData annotations;
    annotations.ints = {0, 5, 5, 6, 7, 8};
    annotations.bytes = {Record(cubeTag), Record(kMissingTag), Record(cubeTag), Record(parametersTag),
                         Record(cubeTag)};
    SpecModel::Block(feature, "CaptureBloc", annotations);
    BlockData views;
    views.ints = {0, 0, 0, 5, 6};
    views.bytes = {Record(cubeTag), Record(cubeTag)};
    SpecModel::Block(feature, "CaptureViewBloc", views);
  }
  std::unique_ptr<CC5TPSCaptureInside> Make() {
    return std::unique_ptr<CC5TPSCaptureInside>(
        dynamic_cast<CC5TPSCaptureInside*>(CC5TPSCreateAnnotation(feature, p.Context())));
  }
  annot_test::StoredTextDecoding decoding;
  PartModel p;
  CC5SpecObject* feature = nullptr;
};

// Statuses of the five annotation entries and two view entries, in order.
struct Answers {
  std::vector<int> annotations;
  std::vector<int> views;
};

Answers AskAll(CC5TPSCaptureInside* capture) {
  Answers a;
  std::int32_t n = -1;
  EXPECT_EQ(capture->GetAnnotationCount(&n), 1);
  EXPECT_EQ(n, 5);
  for (int i = 0; i < n; ++i) {
    CC5TPSShape* shape = nullptr;
    a.annotations.push_back(capture->GetAnnotation(i, &shape));
    delete shape;
  }
  EXPECT_EQ(capture->GetViewCount(&n), 1);
  EXPECT_EQ(n, 2);
  for (int i = 0; i < n; ++i) {
    CC5TPSShape* shape = nullptr;
    a.views.push_back(capture->GetView(i, &shape));
    delete shape;
  }
  return a;
}

class CaptureReferencedPart : public ::testing::Test {
 protected:
  // The host reads specifications, so its own opens fill slot 1 too.
  void SetUp() override {
    CC5PathPolicy::Current().Reset();
    specifications = CC5GetReadSpecifications();
    CC5EnableReadSpecifications();
  }
  void TearDown() override {
    CC5PathPolicy::Current().Reset();
    CC5Manager::DeleteManager();
    if (specifications == 0) CC5DisableReadSpecifications();
  }
  int specifications = 0;
};

TEST_F(CaptureReferencedPart, OpenedOnceSharedRefusedBorrowedAndReleased) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string folder = root + "/r28-cube-assembly/01_CATParts";
  const std::string cube = folder + "/Cube.CATPart";
  const std::string parameters = folder + "/Parameters.CATPart";
  const std::string outside = root + "/r28-cube/Cube.CATPart";
  // The saved parts hold no annotation data objects: their entries name
  // objects that are not found (4), which still needs the part opened.
  const std::int32_t cubeTag = 100, parametersTag = 101;
  ASSERT_EQ(CC5FindDocumentByPath(cube.c_str()), nullptr);

  // The host has Parameters.CATPart open.
  CC5Object* hostDocument = CC5OpenPartDocument(parameters.c_str(), nullptr, -3);
  ASSERT_NE(hostDocument, nullptr);
  {
    ReferencingCapture m(folder, outside, cubeTag, parametersTag);
    auto capture = m.Make();
    ASSERT_NE(capture, nullptr);
    const Answers a = AskAll(capture.get());
    // Cube's objects are not found (4); the absolute path is refused (the
    // part does not open: 0); the borrowed part's object 4; a name without
    // '.' 4. Views: Cube has no drawing container (7), the refused path 7.
    EXPECT_EQ(a.annotations, (std::vector<int>{4, 4, 0, 4, 4}));
    EXPECT_EQ(a.views, (std::vector<int>{7, 7}));
    // Listing and building opened Cube.CATPart once; the host's part is borrowed.
    EXPECT_EQ(capture->GetOpenedDocumentCount(), 1);
    EXPECT_NE(CC5FindDocumentByPath(cube.c_str()), nullptr);
    EXPECT_EQ(CC5FindDocumentByPath(outside.c_str()), nullptr);
    // Asked again: the same answers, nothing opened again.
    const Answers again = AskAll(capture.get());
    EXPECT_EQ(again.annotations, a.annotations);
    EXPECT_EQ(capture->GetOpenedDocumentCount(), 1);

    // A second capture alive at once shares the part the first one opened.
    ReferencingCapture m2(folder, outside, cubeTag, parametersTag);
    auto second = m2.Make();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(AskAll(second.get()).annotations, a.annotations);
    EXPECT_EQ(second->GetOpenedDocumentCount(), 0);
    capture.reset();
    // The first one gone, the part stays for the second.
    EXPECT_NE(CC5FindDocumentByPath(cube.c_str()), nullptr);
    EXPECT_EQ(AskAll(second.get()).annotations, a.annotations);
  }
  // Released with the last capture; the host's part left open.
  EXPECT_EQ(CC5FindDocumentByPath(cube.c_str()), nullptr);
  EXPECT_EQ(CC5FindDocumentByPath(parameters.c_str()), hostDocument);
  CC5ReleaseObject(&hostDocument);
}

TEST_F(CaptureReferencedPart, ThroughTheManagerAndUnderAStricterPolicy) {
  CATV5_REQUIRE_SAMPLES_DIR(root);
  const std::string folder = root + "/r28-cube-assembly/01_CATParts";
  const std::string outside = root + "/r28-cube/Cube.CATPart";
  const std::int32_t cubeTag = 100, parametersTag = 101;
  {
    // With a manager the parts open unregistered, each once per capture.
    CC5Manager* manager = nullptr;
    ASSERT_EQ(CC5Manager::CreateManager(&manager), 1);
    ReferencingCapture m(folder, outside, cubeTag, parametersTag);
    auto capture = m.Make();
    const Answers a = AskAll(capture.get());
    EXPECT_EQ(a.annotations, (std::vector<int>{4, 4, 0, 4, 4}));
    EXPECT_EQ(capture->GetOpenedDocumentCount(), 2);
    EXPECT_EQ(CC5FindDocumentByPath((folder + "/Cube.CATPart").c_str()), nullptr);
    capture.reset();
    CC5Manager::DeleteManager();
  }
  {
    // A host that refuses every path: nothing opens.
    CC5PathPolicy::Current().SetRefuseAll(true);
    ReferencingCapture m(folder, outside, cubeTag, parametersTag);
    auto capture = m.Make();
    const Answers a = AskAll(capture.get());
    EXPECT_EQ(a.annotations, (std::vector<int>{0, 0, 0, 0, 4}));
    EXPECT_EQ(a.views, (std::vector<int>{7, 7}));
    EXPECT_EQ(capture->GetOpenedDocumentCount(), 0);
  }
  {
    // A host that allows paths outside the folder: the absolute one opens too.
    CC5PathPolicy::Current().Reset();
    CC5PathPolicy::Current().SetAllowOutside(true);
    ReferencingCapture m(folder, outside, cubeTag, parametersTag);
    auto capture = m.Make();
    AskAll(capture.get());
    EXPECT_EQ(capture->GetOpenedDocumentCount(), 3);
  }
}

}  // namespace



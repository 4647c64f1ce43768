// Our annotation writer's parts read back through the annotation set: the set
// name, the counts by type, the views with their names, axes and members, and
// the leaders of a text with the points written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catv5/K7RAnnotation.h"
#include "catv5/K7RViews.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/CC5BlockHolder.h"
#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/CC5TPSLeaderInside.h"
#include "reader/annotations/CC5TPSProjectedViewInside.h"
#include "reader/annotations/CC5TPSReference.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "tests/reader/annotations/AnnotatedPartSetReadBack.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

namespace {

class AnnotationRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// A text with two leaders of three and two points, a datum and a capture.
int Annotate(CCatV5Module& module) {
  K7RDrwText text;
  text.lineCount = 1;
  text.lines = new K7RText[1];
  text.lines[0].text = annotated_part::HostText("Read back");
  text.viewSet.annotationPosition[0] = 150.0;
  text.viewSet.annotationPosition[1] = 120.0;
  text.viewSet.leaders.leaderCount = 2;
  text.viewSet.leaders.leaderArray = new K7RLeader[2];
  const double xs[2][3] = {{10.0, 20.0, 30.0}, {-5.0, -6.0, 0.0}};
  const double ys[2][3] = {{11.0, 21.0, 31.0}, {7.0, 8.0, 0.0}};
  for (int l = 0; l < 2; ++l) {
    K7RLeader& leader = text.viewSet.leaders.leaderArray[l];
    leader.pointCount = l == 0 ? 3 : 2;
    leader.firstCoordinates = static_cast<double*>(std::malloc(sizeof(double) * 3));
    leader.secondCoordinates = static_cast<double*>(std::malloc(sizeof(double) * 3));
    for (int i = 0; i < 3; ++i) {
      leader.firstCoordinates[i] = xs[l][i];
      leader.secondCoordinates[i] = ys[l][i];
    }
  }
  K7RDrwDatumElement datum;
  datum.datumLabel = annotated_part::HostText("A");
  datum.viewSet.viewPlane[3] = 0.0;
  datum.viewSet.viewPlane[4] = 1.0;
  datum.viewSet.viewPlane[8] = 1.0;
  K7RCapture capture;
  const int a = module.SetAnnotation(&text);
  const int b = module.SetAnnotation(&datum);
  const int c = module.CreateCapture(&capture);
  return a == 0 && b == 0 && c > 0 ? 0 : 1;
}

// What both reads of the file give: the set, its counts, views and the text's leaders.
void CheckSet(CC5PartInside& part, int r) {
  CC5SpecBlock* features = CC5GetBlock(part.GetBlockHolder(), 1);
  CC5SpecBlock* drawing = CC5GetBlock(part.GetBlockHolder(), 2);
  ASSERT_NE(features, nullptr);
  ASSERT_NE(drawing, nullptr);
  CC5SetLastError(0);
  CC5TPSSetInside* set = part.CreateAnnotationSet();
  ASSERT_NE(set, nullptr);
  annot_test::Text name;
  EXPECT_EQ(set->GetName(&name.p), 1);
  EXPECT_EQ(Str(name.p), "Annotation Set.1");
  // A view per annotation: the text's, the datum's and the capture's.
  const std::int32_t expected[kTPSTypeCount] = {0, 3, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
  for (int t = 0; t < kTPSTypeCount; ++t) {
    std::int32_t c = -1;
    EXPECT_EQ(set->GetAnnotationCount(t, &c), 1);
    EXPECT_EQ(c, expected[t]) << t;
  }
  annot_test::Text standard;
  EXPECT_EQ(set->GetStandardName(&standard.p), 1);
  EXPECT_EQ(Str(standard.p), "ISO");
  std::int32_t shown = -1;
  EXPECT_EQ(set->IsShown(&shown), 1);
  EXPECT_EQ(shown, 1);

  // The views in the order written, each a front view with the plane of its
  // annotation (the text's default plane is all zeros; the datum's is given;
  // the capture's is the default axis system).
  const double axes[3][9] = {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 0}};
  std::int32_t textTag = 0, datumTag = 0, captureTag = 0;
  set->GetAnnotationTag(2, 0, &textTag);
  set->GetAnnotationTag(4, 0, &datumTag);
  set->GetAnnotationTag(13, 0, &captureTag);
  // From release index 13 the drawing objects are typed through the long
  // descriptor form, which our lists do not carry: no view finds its members.
  const bool typed = r <= 12;
  std::vector<std::int32_t> viewTags;
  for (int v = 0; v < 3; ++v) {
    CC5TPSShape* shape = nullptr;
    ASSERT_EQ(set->GetAnnotation(1, v, &shape), 1);
    std::unique_ptr<CC5TPSShape> owned(shape);
    auto* view = dynamic_cast<CC5TPSProjectedView*>(shape);
    ASSERT_NE(view, nullptr);
    std::int32_t id = 0;
    view->GetId(&id);
    viewTags.push_back(id);
    annot_test::Text viewName;
    EXPECT_EQ(view->GetName(&viewName.p), 1);
    EXPECT_EQ(Str(viewName.p), "Front View." + std::to_string(v + 1));
    double axis[9] = {};
    EXPECT_EQ(view->GetAbsoluteAxis(axis), 1);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(axis[i], axes[v][i]) << v << " " << i;
    std::int32_t n = -1;
    view->GetAnnotationCount(&n);
    // Each annotation is the member of its view: the text, the datum, the capture.
    EXPECT_EQ(n, typed ? 1 : 0) << v;
    if (typed) {
      std::int32_t c = 0;
      view->GetAnnotationCountOfType(v == 0 ? 2 : v == 1 ? 4 : 13, &c);
      EXPECT_EQ(c, 1);
    }
    double ratio = 0;
    EXPECT_EQ(view->GetDisplayRatio(&ratio), 1);
  }
  EXPECT_EQ(set->FindViewTagOf(textTag), typed ? viewTags[0] : -1);
  EXPECT_EQ(set->FindViewTagOf(datumTag), typed ? viewTags[1] : -1);
  EXPECT_EQ(set->FindViewTagOf(captureTag), typed ? viewTags[2] : -1);

  // The text's leaders: the "DrwLeader" features under its drawing object.
  CC5SpecObject* text = CC5SpecBlock::GetDataObjectById(features, textTag);
  CC5TPSAppInside app(text, &part, features, drawing, part.GetDocProp(), nullptr, nullptr, nullptr);
  ASSERT_NE(app.GetDrawingAnnotation(), nullptr);
  std::vector<std::unique_ptr<CC5TPSLeaderInside>> leaders;
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(drawing); ++i) {
    CC5SpecObject* f = CC5SpecBlock::GetFeature(drawing, i);
    if (CC5GetTPSTypeCode(f) != kTPSLeader || CC5SpecObject::GetOwner(f) != app.GetDrawingAnnotation()) continue;
    CC5TPSReference reference(f);
    leaders.emplace_back(reference.CreateLeader(1, &app));
  }
  ASSERT_EQ(leaders.size(), 2u);
  const double xs[2][3] = {{10.0, 20.0, 30.0}, {-5.0, -6.0, 0.0}};
  const double ys[2][3] = {{11.0, 21.0, 31.0}, {7.0, 8.0, 0.0}};
  for (int l = 0; l < 2; ++l) {
    std::int32_t n = -1;
    EXPECT_EQ(leaders[l]->GetPointCount(&n), 1);
    EXPECT_EQ(n, l == 0 ? 2 : 1);
    double g[6];
    EXPECT_EQ(leaders[l]->GetGeometry(g), 1);
    EXPECT_EQ(g[0], xs[l][0]);
    EXPECT_EQ(g[1], ys[l][0]);
    for (int i = 0; i < n; ++i) {
      double xy[2] = {0, 0};
      EXPECT_EQ(leaders[l]->GetPoint(xy, i), 1);
      EXPECT_EQ(xy[0], xs[l][i + 1]);
      EXPECT_EQ(xy[1], ys[l][i + 1]);
    }
    // The writer's head symbol -1 and no tail symbol.
    std::int32_t head = 0, tail = -1;
    std::uint8_t hasTail = 9;
    EXPECT_EQ(leaders[l]->GetHeadSymbol(&head), 1);
    EXPECT_EQ(head, -1);
    EXPECT_EQ(leaders[l]->GetTailSymbol(&tail), 1);
    EXPECT_EQ(tail, 0);
    EXPECT_EQ(leaders[l]->HasTailSymbol(&hasTail), 1);
    EXPECT_EQ(hasTail, 0);
    std::int32_t branches = -1;
    EXPECT_EQ(leaders[l]->GetBranchCount(&branches), 1);
    EXPECT_EQ(branches, 0);
  }
}

}  // namespace

TEST_F(AnnotationRoundTrip, SetViewsAndLeadersOfOurAnnotatedPart) {
  for (int r : {10, 12, 18}) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("set" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, Annotate), 1);
    // The full open.
    {
      SCOPED_TRACE("opened");
      CC5ReadOptions o;
      o.ReadSpecifications = 1;
      o.ReadAnnotations = 1;
      int type = -3;
      CC5SetLastError(0);
      CC5PartInside part(path.c_str(), nullptr, &type, &o, 0);
      ASSERT_FALSE(part.LoadFailed());
      EXPECT_EQ(CC5GetLastError(), 0);
      part.CompleteLoad();
      CheckSet(part, r);
    }
    // The containers read through the block directory into a part put together from them.
    SCOPED_TRACE("assembled");
    const annotated_part::ReadBack back = annotated_part::Read(path, r);
    EXPECT_TRUE(back.opened);
    annot_test::AssembledPart a(back);
    EXPECT_EQ(a.partResult, 1);
    EXPECT_EQ(a.drawingResult, 1);
    CheckSet(a.part, r);
  }
}

// Our annotation writer's captures read back: the state flags, the hidden
// text, the body switch, the camera kind and the listings, asked twice.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "catv5/K7RViews.h"
#include "reader/annotations/CC5TPSCaptureInside.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/features/CC5NamedView.h"
#include "tests/reader/annotations/AnnotatedPartSetReadBack.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

namespace {

class CaptureRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { CK7RSetTemporaryDir(temp.path().string().c_str()); }
  // TearDown runs before the fixture's members are destroyed, so the library stops using the
  // directory while it still exists.
  void TearDown() override { CK7RSetTemporaryDir(nullptr); }
  test::TempDir temp;
  test::TempDir out;
};

// Building a std::string from a null pointer is undefined, so a missing text becomes "(null)" and
// shows up as an ordinary mismatch.
std::string Str(const char* s) { return s != nullptr ? s : "(null)"; }

// Sets each state the test reads back and leaves namedViewId alone, which is why the camera kind
// comes back as 0. Returns 0 only if the annotation call gave 0 and the capture call a positive
// value.
int AnnotateWithCapture(CCatV5Module& module) {
  K7RDrwText text;
  text.lineCount = 1;
  text.lines = new K7RText[1];
  text.lines[0].text = annotated_part::HostText("Shown");
  K7RCapture capture;
  const char hidden[] = "Hidden words";
  // sizeof counts the terminator of the array, so 13 bytes are allocated and copied for the 12
  // characters.
  capture.hiddenText = static_cast<char*>(std::malloc(sizeof hidden));
  std::memcpy(capture.hiddenText, hidden, sizeof hidden);
  capture.threeDState = 1;
  capture.clippingPlane = 1;
  capture.activeViewState = 1;
  capture.currentState = 1;
  capture.manageHideShowBody = 1;
  const int a = module.SetAnnotation(&text);
  const int c = module.CreateCapture(&capture);
  return a == 0 && c > 0 ? 0 : 1;
}

}  // namespace

// The index is part of the file name, so the releases write separate files, such as
// capture10.CATPart. A failed ASSERT ends the whole test, later indexes included, while a failed
// EXPECT lets the remaining answers be checked.
TEST_F(CaptureRoundTrip, StatesHiddenTextAndStableListings) {
  for (int r : {10, 18}) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("capture" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, AnnotateWithCapture), 1);
    const annotated_part::ReadBack back = annotated_part::Read(path, r);
    ASSERT_TRUE(back.opened);
    annot_test::AssembledPart a(back);
    ASSERT_EQ(a.partResult, 1);
    CC5TPSSetInside* set = a.part.CreateAnnotationSet();
    ASSERT_NE(set, nullptr);
    std::int32_t n = 0;
    EXPECT_EQ(set->GetAnnotationCount(kTPSCapture, &n), 1);
    ASSERT_EQ(n, 1);
    CC5TPSShape* shape = nullptr;
    ASSERT_EQ(set->GetAnnotation(kTPSCapture, 0, &shape), 1);
    std::unique_ptr<CC5TPSShape> owned(shape);
    auto* capture = dynamic_cast<CC5TPSCapture*>(shape);
    ASSERT_NE(capture, nullptr);
    annot_test::Text name;
    EXPECT_EQ(capture->GetName(&name.p), 1);
    // 9 is neither state a flag can be expected to hold, so a getter that returns 1 without
    // writing its result still fails the comparison with 1 further down.
    std::uint8_t threeD = 9, clipping = 9, active = 9, current = 9, managed = 9;
    EXPECT_EQ(capture->GetThreeDState(&threeD), 1);
    EXPECT_EQ(capture->GetClippingPlaneState(&clipping), 1);
    EXPECT_EQ(capture->GetActiveViewState(&active), 1);
    EXPECT_EQ(capture->GetCurrentState(&current), 1);
    EXPECT_EQ(capture->GetManageHideShowBody(&managed), 1);
    annot_test::Text hidden;
    EXPECT_EQ(capture->GetHiddenText(&hidden.p), 1);
    std::int32_t kind = -1;
    CaptureCamera camera;
    CC5NamedView* named = nullptr;
    EXPECT_EQ(capture->GetCamera(&kind, &camera, &named), 1);
    // The caller owns a view handed out here; deleting null does nothing, so no test is needed
    // when there is none.
    delete named;
    // Each count is asked for twice to show that asking does not change the listing: one that was
    // appended to on every call would answer 1 view, then 2. Starting at -1 keeps an unwritten
    // result apart from a true 0.
    std::int32_t views = -1, annotations = -1, again = -1;
    EXPECT_EQ(capture->GetViewCount(&views), 1);
    EXPECT_EQ(capture->GetViewCount(&again), 1);
    EXPECT_EQ(views, again);
    EXPECT_EQ(capture->GetAnnotationCount(&annotations), 1);
    EXPECT_EQ(capture->GetAnnotationCount(&again), 1);
    EXPECT_EQ(annotations, again);
    EXPECT_EQ(Str(name.p), "Capture.1");
    EXPECT_EQ(threeD, 1);
    EXPECT_EQ(clipping, 1);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(managed, 1);
    EXPECT_EQ(Str(hidden.p), "Hidden words");
    // No named view given, no cached camera written.
    EXPECT_EQ(kind, 0);
    // The capture's view listed; the writer lists no annotations in it.
    EXPECT_EQ(views, 1);
    EXPECT_EQ(annotations, 0);
    CC5TPSShape* view = nullptr;
    EXPECT_EQ(capture->GetView(0, &view), 1);
    std::unique_ptr<CC5TPSShape> ownedView(view);
    // Must stop the test on null, because the type is asked through this pointer next.
    ASSERT_NE(view, nullptr);
    std::int32_t type = -1;
    view->GetType(&type);
    EXPECT_EQ(type, kTPSView);
  }
}

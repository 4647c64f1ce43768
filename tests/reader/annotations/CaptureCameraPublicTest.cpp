// A capture of our annotation writer that takes the part's named view, read
// back through the installed interface only: the capture from the part's
// annotation set, its camera as a named view with the name, origin and sight
// the writer was given, at the release indexes that write annotations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "catv5/K7RAnnotation.h"
#include "catv5/K7RViews.h"
#include "catv5/catv5.h"
#include "tests/annotations/AnnotatedPartReadBack.h"

namespace {

// The copy comes from malloc, not new[], with one byte more than strlen reports for the
// terminator: "Top_View" takes 9 bytes. The text must not be null, since strlen reads it at once.
char* Copy(const char* text) {
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// Runs as the callback of WriteAnnotatedCube and returns 0 on success, 1 on any failure. The three
// module calls report differently: CreateNamedView fails below zero, SetAnnotation succeeds with
// exactly 0, CreateCapture with a positive value. The view is created before the capture because
// the capture refers to it by number.
int AnnotateWithNamedCapture(CCatV5Module& module) {
  K7RPartNamedView view;
  view.name = Copy("Top_View");
  view.focus = 100.0;
  view.origin[0] = 1.0;
  view.origin[1] = 2.0;
  view.origin[2] = 3.0;
  // Sight is read back through GetDirection and zenith through GetUpDirection.
  view.sight[2] = -1.0;
  view.zenith[1] = 1.0;
  if (module.CreateNamedView(&view) < 0) return 1;
  K7RDrwText text;
  text.lineCount = 1;
  text.lines = new K7RText[1];
  text.lines[0].text = annotated_part::HostText("Seen");
  K7RCapture capture;
  // Ties the capture to the view created above; the reader then reports camera kind 1 and hands
  // out a view object.
  capture.namedViewId = 1;
  capture.threeDState = 1;
  const int a = module.SetAnnotation(&text);
  const int c = module.CreateCapture(&capture);
  return a == 0 && c > 0 ? 0 : 1;
}

class CaptureCameraPublic : public ::testing::Test {
protected:
  void SetUp() override {
    CK7RSetTemporaryDir(temp.path().string().c_str());
    // Both settings are global, so their values are read before they are changed; read afterwards,
    // TearDown would restore the test's own choice.
    specifications = CC5GetReadSpecifications();
    annotations = CC5GetReadAnnotations();
    CC5EnableReadSpecifications();
    CC5SetReadAnnotations(1);
  }
  void TearDown() override {
    CK7RSetTemporaryDir(nullptr);
    if (specifications == 0) CC5DisableReadSpecifications();
    CC5SetReadAnnotations(annotations);
  }
  test::TempDir temp;
  test::TempDir out;
  int specifications = 0;
  int annotations = 0;
};

TEST_F(CaptureCameraPublic, TheCaptureHandsOutItsNamedView) {
  for (int r : {9, 10, 18}) {
    SCOPED_TRACE("release index " + std::to_string(r));
    const std::string path = out.File("named-capture" + std::to_string(r) + ".CATPart");
    ASSERT_EQ(annotated_part::WriteAnnotatedCube(r, path, AnnotateWithNamedCapture), 1);
    CC5Object* opened = CC5OpenPartDocument(path.c_str(), nullptr, -3);
    // A null document also casts to null, so the next check catches a failed open as well as a
    // document that is not a part.
    auto* part = dynamic_cast<CC5Part*>(opened);
    ASSERT_NE(part, nullptr);
    std::unique_ptr<CC5TPSSet> set(part->GetAnnotationSet());
    ASSERT_NE(set, nullptr);
    std::int32_t n = 0;
    ASSERT_EQ(set->GetAnnotationCount(kTPSCapture, &n), 1);
    ASSERT_EQ(n, 1);
    CC5TPSShape* shape = nullptr;
    ASSERT_EQ(set->GetAnnotation(kTPSCapture, 0, &shape), 1);
    std::unique_ptr<CC5TPSShape> owned(shape);
    auto* capture = dynamic_cast<CC5TPSCapture*>(shape);
    ASSERT_NE(capture, nullptr);
    std::int32_t kind = -1;
    CaptureCamera camera;
    CC5NamedView* handed = nullptr;
    ASSERT_EQ(capture->GetCamera(&kind, &camera, &handed), 1);
    std::unique_ptr<CC5NamedView> view(handed);
    EXPECT_EQ(kind, 1);
    ASSERT_NE(view, nullptr);
    char* name = nullptr;
    EXPECT_EQ(view->GetName(&name), 1);
    EXPECT_STREQ(name, "Top_View");
    std::free(name);
    // Zeroed so that a getter which wrote nothing fails the comparisons below. The origin 1, 2, 3
    // differs in each coordinate, so swapped axes fail too.
    double origin[3] = {0, 0, 0}, direction[3] = {0, 0, 0}, up[3] = {0, 0, 0};
    EXPECT_EQ(view->GetOrigin(origin), 1);
    EXPECT_EQ(view->GetDirection(direction), 1);
    EXPECT_EQ(view->GetUpDirection(up), 1);
    EXPECT_DOUBLE_EQ(origin[0], 1.0);
    EXPECT_DOUBLE_EQ(origin[1], 2.0);
    EXPECT_DOUBLE_EQ(origin[2], 3.0);
    EXPECT_DOUBLE_EQ(direction[2], -1.0);
    EXPECT_DOUBLE_EQ(up[1], 1.0);
    // The part's own camera list gives the same view, a new object each time.
    ASSERT_EQ(part->GetNamedViewCount(), 1);
    std::unique_ptr<CC5NamedView> listed(part->GetNamedView(0));
    ASSERT_NE(listed, nullptr);
    char* again = nullptr;
    EXPECT_EQ(listed->GetName(&again), 1);
    EXPECT_STREQ(again, "Top_View");
    std::free(again);
    // With a count of 1 the only valid index is 0; one past the end gives null.
    EXPECT_EQ(part->GetNamedView(1), nullptr);
    // Shape and set are dropped by hand because their pointers would otherwise delete them at the
    // end of the loop body, after the document's release.
    owned.reset();
    set.reset();
    CC5ReleaseObject(&opened);
  }
}

}  // namespace

// Defaults and ownership of the view, scene, section and capture classes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "catv5/K7RViews.h"

namespace {

TEST(NamedViewDataClassesTest, SectionPlaneDefaults) {
  K7RSectionPlane s;
  EXPECT_EQ(s.resultsWindowFlag, 0);
  EXPECT_EQ(s.cutMode, 0);
  EXPECT_EQ(s.layer, -1);
  EXPECT_EQ(s.name, nullptr);
  EXPECT_EQ(s.height, 2.0);
  EXPECT_EQ(s.width, 2.0);
  // The comparison is exact: a value that had passed through a float would not equal the double
  // 0.4.
  EXPECT_EQ(s.thickness, 0.4);
  // -1 lies outside the range 0 to 255 of a colour component, so an unset colour cannot be
  // mistaken for black.
  EXPECT_EQ(s.planeRed, -1);
  EXPECT_EQ(s.lineBlue, -1);
  // The default axes are u = Y, v = Z and w = X. They form a right-handed frame, as Y x Z = X,
  // with w normal to the plane spanned by u and v.
  const double u[3] = {0, 1, 0}, v[3] = {0, 0, 1}, w[3] = {1, 0, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.origin[i], 0.0);
    EXPECT_EQ(s.uDirection[i], u[i]);
    EXPECT_EQ(s.vDirection[i], v[i]);
    EXPECT_EQ(s.wDirection[i], w[i]);
  }
  EXPECT_EQ(s.visibility, K7R_SHOW);
  EXPECT_EQ(s.resultsWindow, nullptr);
  EXPECT_EQ(s.interferences, nullptr);
  EXPECT_EQ(s.componentIds, nullptr);
}

TEST(NamedViewDataClassesTest, CaptureGridAndViewDefaults) {
  K7RCapture capture;
  EXPECT_EQ(capture.textProperties.characterHeight, 3.5);
  // Entries 3 to 5 start at -1 while the neighbours 0 and 6 start at 0, so the array cannot simply
  // be zero-filled.
  for (int i = 3; i < 6; ++i) EXPECT_EQ(capture.viewSet.viewPlane[i], -1.0);
  EXPECT_EQ(capture.viewSet.viewPlane[0], 0.0);
  EXPECT_EQ(capture.viewSet.viewPlane[6], 0.0);
  EXPECT_EQ(capture.viewSet.leaderFlag, 0);
  EXPECT_EQ(capture.layer, -1);
  EXPECT_EQ(capture.namedViewId, 0);
  EXPECT_EQ(capture.visibility, K7R_SHOW);

  K7RGridDetails grid;
  EXPECT_EQ(grid.width, 100.0);
  EXPECT_EQ(grid.height, 100.0);
  EXPECT_EQ(grid.mode, 0);
  EXPECT_EQ(grid.style, 0);

  K7RProductNamedView view;
  EXPECT_EQ(view.layer, -1);
  EXPECT_EQ(view.red, -1);
  EXPECT_EQ(view.visibility, K7R_SHOW);
  K7RSceneComp state;
  EXPECT_EQ(state.componentId, 0);
  // The two ids differ in their defaults: 0 for the component, -1 for the subcomponent.
  EXPECT_EQ(state.subComponentId, -1);
  EXPECT_EQ(state.transparency, -1);
  K7RScene scene;
  EXPECT_EQ(scene.componentCount, 0);
  EXPECT_EQ(scene.camera, nullptr);
  K7RInterference curve;
  EXPECT_EQ(curve.red, -1);
  EXPECT_EQ(curve.pointCount, 0);
}

// Everything owned is released; the sanitizer run sees any leak.
TEST(NamedViewDataClassesTest, DestructorsReleaseWhatTheyOwn) {
  auto* s = new K7RSectionPlane;
  s->name = strdup("Cut");
  // Ownership is nested here: the plane owns the window and the window owns its grid details, so
  // one delete has to pass through both.
  s->resultsWindow = new K7RResultsWindow;
  s->resultsWindow->gridDetails = new K7RGridDetails;
  s->interferenceCount = 2;
  s->interferences = new K7RInterference[2];
  // Plain buffers come from malloc and class objects from new, and the destructors must keep to
  // that split. The first interference stays empty, which covers release with null pointers.
  s->interferences[1].points = static_cast<double*>(std::malloc(3 * sizeof(double)));
  s->interferences[1].pointsOnEachSegment = static_cast<int*>(std::malloc(sizeof(int)));
  s->componentCount = 1;
  s->componentIds = static_cast<int*>(std::malloc(sizeof(int)));
  delete s;

  // From here on the objects are on the stack, so their destructors run when the test body ends.
  K7RScene scene;
  scene.name = strdup("S");
  scene.dataLength = 3;
  scene.data = static_cast<unsigned char*>(std::malloc(3));
  scene.camera = new K7RSceneCamera;
  scene.componentCount = 2;
  scene.components = new K7RSceneComp[2];
  // The second component gets no transformation, so both the set and the null pointer are
  // released.
  scene.components[0].transformation = new K7RTransform;

  K7RCapture capture;
  // strdup allocates with malloc, so these texts must be released with free and not with delete.
  capture.name = strdup("C");
  capture.hiddenText = strdup("H");
  capture.layerName = strdup("L");
  capture.textProperties.fontName = strdup("Arial");

  K7RPartNamedView part;
  part.name = strdup("P");
  K7RProductNamedView product;
  product.name = strdup("Q");
}

}  // namespace

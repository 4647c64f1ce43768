/*
 * Builds and releases the records for named views, scenes, sections and captures. The destructors
 * free owned texts and number arrays, delete owned objects, and then put many of the plain fields
 * back to fixed values. Named views of parts and products share ResetCamera for their camera
 * fields. Nested objects clean up through their own destructors.
 */
#include "catv5/K7RViews.h"

#include "core/data/OwnedFields.h"

namespace {

using catv5::data::DeleteOwned;
using catv5::data::DeleteOwnedArray;
using catv5::data::FreeOwned;

// The scalars come by reference and change in the caller's record; origin, sight and zenith must
// each point to at least three doubles.
void ResetCamera(double& focus, double& param, int& type, double* origin, double* sight, double* zenith) {
  focus = param = 0.0;
  type = K7R_PERSPECTIVE;
  for (int i = 0; i < 3; ++i) origin[i] = sight[i] = zenith[i] = 0.0;
}

}  // namespace

K7RPartNamedView::K7RPartNamedView() = default;

K7RPartNamedView::~K7RPartNamedView() {
  FreeOwned(name);
  ResetCamera(focus, param, type, origin, sight, zenith);
}

K7RProductNamedView::K7RProductNamedView() = default;

K7RProductNamedView::~K7RProductNamedView() {
  FreeOwned(name);
  layer = red = green = blue = -1;
  visibility = K7R_SHOW;
  ResetCamera(focus, param, type, origin, sight, zenith);
}

K7RSceneCamera::K7RSceneCamera() = default;
K7RSceneCamera::~K7RSceneCamera() = default;

K7RSceneComp::K7RSceneComp() = default;

K7RSceneComp::~K7RSceneComp() {
  // The transformation is a single owned object and may be null.
  DeleteOwned(transformation);
  componentId = 0;
  subComponentId = -1;
  red = green = blue = transparency = -1;
  visibility = K7R_SHOW;
}

K7RScene::K7RScene() = default;

K7RScene::~K7RScene() {
  FreeOwned(name);
  FreeOwned(data);
  DeleteOwned(camera);
  // The array must come from new[], as delete[] runs the destructor of each component. The helper
  // also sets componentCount to 0, so pointer and count stay in step.
  DeleteOwnedArray(components, componentCount);
  visibility = K7R_SHOW;
}

K7RGridDetails::K7RGridDetails() = default;
K7RGridDetails::~K7RGridDetails() = default;

K7RResultsWindow::K7RResultsWindow() = default;

K7RResultsWindow::~K7RResultsWindow() {
  DeleteOwned(gridDetails);
  visualisation = gridMode = clashDetection = 0;
}

K7RInterference::K7RInterference() = default;

K7RInterference::~K7RInterference() {
  // Both are plain number blocks from malloc, so no element needs destroying.
  FreeOwned(points);
  FreeOwned(pointsOnEachSegment);
  pointCount = segmentCount = componentId = 0;
  red = green = blue = -1;
}

K7RSectionPlane::K7RSectionPlane() = default;

K7RSectionPlane::~K7RSectionPlane() {
  FreeOwned(name);
  DeleteOwned(resultsWindow);
  // Deletes the interferences as an array, which lets each one free its points, and clears their
  // count; componentIds is a malloc'ed block and needs its own count reset below.
  DeleteOwnedArray(interferences, interferenceCount);
  FreeOwned(componentIds);
  componentCount = 0;
  layer = -1;
  // The sizes go back to 2.0 and 0.4 rather than to zero.
  height = width = 2.0;
  thickness = 0.4;
  visibility = K7R_SHOW;
}

// The text properties and view set are already built when this body runs, so the values here
// replace their general defaults for captures alone. Only viewPlane[3] to viewPlane[5] become
// -1.0; the first three entries keep what the view set gave them.
K7RCapture::K7RCapture() {
  textProperties.characterHeight = 3.5;
  for (int i = 3; i < 6; ++i) viewSet.viewPlane[i] = -1.0;
  viewSet.leaderFlag = 0;
}

K7RCapture::~K7RCapture() {
  FreeOwned(name);
  FreeOwned(hiddenText);
  FreeOwned(layerName);
  layer = -1;
  namedViewId = 0;
  visibility = K7R_SHOW;
}

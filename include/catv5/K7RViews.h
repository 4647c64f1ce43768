// Exported data classes of named views, scenes, section planes and captures.
//
// The rules of the other data classes hold: owned C strings and plain arrays
// are released with free (the host allocates them with malloc), owned objects
// with delete and owned arrays of classes with delete[] (the host allocates them
// with new[]). Classes that own memory cannot be copied, so no buffer ever has
// two owners. Every destructor releases what the object owns and puts the
// defaults back.
#pragma once

#include "catv5/Export.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/K7RTypes.h"

// A saved camera of a part.
class CATV5_API K7RPartNamedView {
 public:
  K7RPartNamedView();
  ~K7RPartNamedView();
  K7RPartNamedView(const K7RPartNamedView&) = delete;
  K7RPartNamedView& operator=(const K7RPartNamedView&) = delete;

  char* name = nullptr;          // owned
  double focus = 0.0;            // focus distance
  double param = 0.0;            // zoom of a parallel camera, view angle of a perspective one
  int type = K7R_PERSPECTIVE;    // K7R_PERSPECTIVE 0, K7R_PARALLEL 1
  double origin[3] = {0.0, 0.0, 0.0};
  double sight[3] = {0.0, 0.0, 0.0};
  double zenith[3] = {0.0, 0.0, 0.0};
};

// A saved camera of a product, with its display state.
class CATV5_API K7RProductNamedView {
 public:
  K7RProductNamedView();
  ~K7RProductNamedView();
  K7RProductNamedView(const K7RProductNamedView&) = delete;
  K7RProductNamedView& operator=(const K7RProductNamedView&) = delete;

  char* name = nullptr;  // owned
  int layer = -1;
  int red = -1;
  int green = -1;
  int blue = -1;
  K7RVisibility visibility = K7R_SHOW;
  double focus = 0.0;
  double param = 0.0;
  int type = K7R_PERSPECTIVE;
  double origin[3] = {0.0, 0.0, 0.0};
  double sight[3] = {0.0, 0.0, 0.0};
  double zenith[3] = {0.0, 0.0, 0.0};
};

// The camera of a scene.
class CATV5_API K7RSceneCamera {
 public:
  K7RSceneCamera();
  ~K7RSceneCamera();
  K7RSceneCamera(const K7RSceneCamera&) = default;
  K7RSceneCamera& operator=(const K7RSceneCamera&) = default;

  double focus = 0.0;
  double param = 0.0;
  int type = K7R_PERSPECTIVE;
  double origin[3] = {0.0, 0.0, 0.0};
  double sight[3] = {0.0, 0.0, 0.0};
  double zenith[3] = {0.0, 0.0, 0.0};
};

// The state of one component in a scene.
class CATV5_API K7RSceneComp {
 public:
  K7RSceneComp();
  ~K7RSceneComp();
  K7RSceneComp(const K7RSceneComp&) = delete;
  K7RSceneComp& operator=(const K7RSceneComp&) = delete;

  int componentId = 0;
  int subComponentId = -1;
  int targetComponent = 0;             // non-zero: the scene's target component
  int red = -1;                        // -1..255
  int green = -1;
  int blue = -1;
  K7RVisibility visibility = K7R_SHOW;
  int transparency = -1;               // -1..255
  K7RTransform* transformation = nullptr;  // owned (new)
};

// A scene of a product.
class CATV5_API K7RScene {
 public:
  K7RScene();
  ~K7RScene();
  K7RScene(const K7RScene&) = delete;
  K7RScene& operator=(const K7RScene&) = delete;

  char* name = nullptr;                 // owned
  int dataLength = 0;
  unsigned char* data = nullptr;        // owned, dataLength bytes
  K7RVisibility visibility = K7R_SHOW;
  K7RSceneCamera* camera = nullptr;     // owned (new); null: no camera
  int componentCount = 0;
  K7RSceneComp* components = nullptr;   // owned array (new[])
};

// Grid of a section's results window.
class CATV5_API K7RGridDetails {
 public:
  K7RGridDetails();
  ~K7RGridDetails();
  K7RGridDetails(const K7RGridDetails&) = default;
  K7RGridDetails& operator=(const K7RGridDetails&) = default;

  unsigned char automaticFiltering = 0;  // 1 on
  double width = 100.0;                  // first spacing
  double height = 100.0;                 // second spacing
  int mode = 0;                          // 1 relative, any other value absolute
  int style = 0;                         // 1 crosses, any other value lines
};

// Results window of a section.
class CATV5_API K7RResultsWindow {
 public:
  K7RResultsWindow();
  ~K7RResultsWindow();
  K7RResultsWindow(const K7RResultsWindow&) = delete;
  K7RResultsWindow& operator=(const K7RResultsWindow&) = delete;

  unsigned char visualisation = 0;      // 1 on
  unsigned char gridMode = 0;           // 1 switches the grid on
  unsigned char clashDetection = 0;     // 1 on
  K7RGridDetails* gridDetails = nullptr;  // owned (new)
};

// One interference curve of a section.
class CATV5_API K7RInterference {
 public:
  K7RInterference();
  ~K7RInterference();
  K7RInterference(const K7RInterference&) = delete;
  K7RInterference& operator=(const K7RInterference&) = delete;

  int componentId = 0;
  int red = -1;
  int green = -1;
  int blue = -1;
  int pointCount = 0;
  double* points = nullptr;            // owned, x, y, z per point
  int segmentCount = 0;
  int* pointsOnEachSegment = nullptr;  // owned, one count per segment
};

// A section plane of a product.
class CATV5_API K7RSectionPlane {
 public:
  K7RSectionPlane();
  ~K7RSectionPlane();
  K7RSectionPlane(const K7RSectionPlane&) = delete;
  K7RSectionPlane& operator=(const K7RSectionPlane&) = delete;

  unsigned char resultsWindowFlag = 0;  // 1: the section has a results window
  unsigned char cutMode = 0;            // 1 on
  int layer = -1;
  char* name = nullptr;                 // owned
  double height = 2.0;
  double width = 2.0;
  double thickness = 0.4;
  int planeRed = -1;                    // 0..255; -1 not set
  int planeGreen = -1;
  int planeBlue = -1;
  int lineRed = -1;
  int lineGreen = -1;
  int lineBlue = -1;
  double origin[3] = {0.0, 0.0, 0.0};
  double uDirection[3] = {0.0, 1.0, 0.0};
  double vDirection[3] = {0.0, 0.0, 1.0};
  double wDirection[3] = {1.0, 0.0, 0.0};
  K7RVisibility visibility = K7R_SHOW;  // 0 hidden, any other value shown
  int firstModeValue = 0;
  int secondModeValue = 0;
  K7RResultsWindow* resultsWindow = nullptr;  // owned (new)
  int interferenceCount = 0;
  K7RInterference* interferences = nullptr;   // owned array (new[])
  int componentCount = 0;
  int* componentIds = nullptr;                // owned
};

// A capture of annotations and bodies of a part.
class CATV5_API K7RCapture {
 public:
  K7RCapture();
  ~K7RCapture();
  K7RCapture(const K7RCapture&) = delete;
  K7RCapture& operator=(const K7RCapture&) = delete;

  char* name = nullptr;        // owned
  char* hiddenText = nullptr;  // owned
  K7RTextProperties textProperties;  // character height 3.5
  K7RViewSet viewSet;                // first direction -1.0 (camera not set), leader flag 0
  K7RVisibility visibility = K7R_SHOW;
  unsigned char threeDState = 0;     // 1: the capture takes the plane of its named view
  unsigned char clippingPlane = 0;
  unsigned char activeViewState = 0;
  unsigned char currentState = 0;
  int namedViewId = 0;               // 0 none; above 0 a named view of the part
  int layer = -1;
  char* layerName = nullptr;         // owned
  unsigned char manageHideShowBody = 0;
};

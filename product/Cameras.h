// Camera and catalog objects: every object list that holds cameras (the camera
// list of a part, the named-view, new-scene and scene lists of a product, and
// the work-scene list's catalog) starts with one catalog object, followed by one
// camera object per named view or scene. The lists differ in their name tables,
// type descriptors, stamps, container links and a few attributes; those
// differences are rows of one table (CameraListRow).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "part/SpecObjectRecords.h"

class CCatiaV5File;

namespace catv5::product {

enum class CameraList : int {
  PartNamedViews = 0,  // the camera list of a CATPart
  ProductNamedViews,   // the named-view list of a CATProduct
  NewScenes,           // scenes from V5R13
  Scenes,              // scenes up to V5R12
  WorkScenes,          // the work-scene list (catalog only)
  Count
};

// Camera values as the objects store them: the host's sight negated (sight
// here) and the third axis A = zenith x sight.
struct CameraValues {
  double focus = 0.0;
  double param = 0.0;
  int type = 0;
  double origin[3] = {0.0, 0.0, 0.0};
  double sight[3] = {0.0, 0.0, 0.0};   // S' = -(host sight)
  double zenith[3] = {0.0, 0.0, 0.0};
  double axis[3] = {0.0, 0.0, 0.0};    // A = zenith x S'
};

// The stored form of a host camera: S' = -sight and A = zenith x S'.
CameraValues MakeCameraValues(double focus, double param, int type, const double origin[3], const double sight[3],
                              const double zenith[3]);

// Display state of a product named view ("VPGlobal", "VPLine"); the colour
// already cleaned (0..255 each), the layer -1 or 0..999.
struct CameraDisplay {
  int layer = -1;
  int visibility = 1;
  int red = 255;
  int green = 255;
  int blue = 255;
};

// What one camera object needs besides its values.
struct CameraObjectInput {
  CameraList list = CameraList::ProductNamedViews;
  std::string name;                 // the final (numbered) name, carried as text
  int partCatalogNumber = 0;        // part named views: the camera catalog number
  int sceneFeatureNumber = 0;       // scenes: the number of the scene feature
  std::optional<CameraDisplay> display;  // product named views
};

// The "VPGlobal" and "VPLine" property values of a product named view.
std::string NamedViewGlobalValue(int layer, int visibility);
std::string NamedViewLineValue(int red, int green, int blue);

// A full real: "E6" and the eight bytes of the double, little-endian.
std::string FullRealHex(double value);

// The descriptor of the first camera of the part and named-view lists, and of
// the scene lists.
extern const char* const kCameraDescriptorD1;
extern const char* const kCameraDescriptorD2;

// Result when a camera's name id does not fit its two hex digits.
constexpr int kCameraNameIdTooLarge = -1;

// Builds the catalog object of the list and appends it: its object number.
// The name, attribute and property names enter the list's tables.
int AppendCatalogObject(CCatiaV5File& document, SpecObjectList& objects, CameraList list, int partCatalogNumber = 0);

// Builds a camera object and appends it: its object number (the list's length).
// The name enters the list's name table. A name whose id in that table is above
// 255 is refused with kCameraNameIdTooLarge and a trace line; the list and its
// tables are then as before, but for the name entered.
int AppendCameraObject(CCatiaV5File& document, SpecObjectList& objects, const CameraObjectInput& input,
                       const CameraValues& values);

}  // namespace catv5::product

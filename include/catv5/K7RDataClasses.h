// Exported data classes through which the host hands grouped arguments to the
// writer: document options, body properties, file properties, knowledge
// parameters, bounding boxes, circle axis lines and point clouds.
//
// Owned strings and arrays are released with free, so the host allocates them
// with malloc; owned objects are released with delete. Classes that own memory
// cannot be copied, so no buffer ever has two owners.
#pragma once

#include "catv5/Export.h"
#include "catv5/K7RTypes.h"

class K7RMaterial;

// Properties of a body: the default body of a part and each body made by
// CreateCurrentBody.
class CATV5_API K7RBodyProp {
 public:
  K7RBodyProp();
  ~K7RBodyProp();
  K7RBodyProp(const K7RBodyProp&) = delete;
  K7RBodyProp& operator=(const K7RBodyProp&) = delete;

  char* entityName = nullptr;      // owned
  int red = -1;                    // 0..255; -1 not set
  int green = -1;
  int blue = -1;
  int layer = -1;                  // 0..999; -1 none
  K7RVisibility visibility = K7R_SHOW;
  int bodyType = 2;                // 0 geometrical set, 1 hybrid body, 2 part body, 3 ordered geometrical set
  K7RMaterial* material = nullptr; // owned
  int curveLineType = -1;          // -1 not set
  int curveLineThickness = -1;
  int edgeLineType = -1;
  int edgeLineThickness = -1;
  char* furtherText = nullptr;     // owned
};

// Options of CreateV5CATPart.
class CATV5_API K7RPartOpt {
 public:
  K7RPartOpt();
  ~K7RPartOpt();
  K7RPartOpt(const K7RPartOpt&) = delete;
  K7RPartOpt& operator=(const K7RPartOpt&) = delete;

  char* outputPath = nullptr;              // not owned
  K7RV5Rx release = K7R_V5R10;
  K7RBodyProp* defaultBodyProp = nullptr;  // owned, may stay null
  unsigned char keepIdentifier = 0;
  unsigned char journal = 0;
  char* journalPath = nullptr;             // owned
};

// Options of CreateV5CATProduct.
class CATV5_API K7RProdOpt {
 public:
  K7RProdOpt();
  ~K7RProdOpt();
  K7RProdOpt(const K7RProdOpt&) = delete;
  K7RProdOpt& operator=(const K7RProdOpt&) = delete;

  char* outputPath = nullptr;   // not owned
  K7RV5Rx release = K7R_V5R10;
  unsigned char sceneSwitch = 0;
  unsigned char keepIdentifier = 0;
  unsigned char journal = 0;
  char* journalPath = nullptr;  // owned
};

// Options of CreateV5Cgr.
class CATV5_API K7RCgrOpt {
 public:
  K7RCgrOpt();
  ~K7RCgrOpt();
  K7RCgrOpt(const K7RCgrOpt&) = delete;
  K7RCgrOpt& operator=(const K7RCgrOpt&) = delete;

  char* outputPath = nullptr;   // owned
  K7RV5Rx release = K7R_V5R10;
  unsigned char cgrOption = 0;
  unsigned char journal = 0;
  char* journalPath = nullptr;  // owned
};

// Value of an added property; whichever part is set is the value. It owns
// nothing itself: the file properties release the text of their entries.
class CATV5_API K7RAPVal {
 public:
  K7RAPVal();
  K7RAPVal(const K7RAPVal&) = default;
  K7RAPVal& operator=(const K7RAPVal&) = default;
  K7RAPVal& operator=(K7RAPVal&&) = default;

  unsigned char boolValue = 0;  // 1 true
  int intValue = 0;
  double realValue = 0.0;
  char* textValue = nullptr;
};

// One added property of the file properties.
struct AddedPropertyEntry {
  char* name = nullptr;  // owned by the file properties
  K7RAPVal value;        // its text owned by the file properties
  int magnitude = 0;     // value type: the row of the parameter magnitude table
};

// Document or component properties (SetFileProperties, SetComponentProductProp).
class CATV5_API K7RFileProperties {
 public:
  K7RFileProperties();
  ~K7RFileProperties();
  K7RFileProperties(const K7RFileProperties&) = delete;
  K7RFileProperties& operator=(const K7RFileProperties&) = delete;

  char* partNumber = nullptr;    // owned
  char* revision = nullptr;      // owned
  char* definition = nullptr;    // owned
  char* nomenclature = nullptr;  // owned
  char* description = nullptr;   // owned
  int source = K7R_UNKNOWN;      // K7R_UNKNOWN, K7R_MADE, K7R_BOUGHT
  AddedPropertyEntry* addedProperties = nullptr;  // owned array (malloc), names and texts owned
  int addedPropertyCount = 0;
  K7RDisplayProp* materialHolder = nullptr;        // owned (new), its material owned too
};

class K7RParameter;

// The host's knowledge parameters: a view of an array it keeps; owns nothing.
class CATV5_API K7RParameterSet {
 public:
  K7RParameterSet();
  ~K7RParameterSet();
  K7RParameterSet(const K7RParameterSet&) = default;
  K7RParameterSet& operator=(const K7RParameterSet&) = default;

  K7RParameter* parameters = nullptr;
  int count = 0;
};

// One knowledge parameter.
class CATV5_API K7RParameter {
 public:
  K7RParameter();
  ~K7RParameter();
  K7RParameter(const K7RParameter&) = delete;
  K7RParameter& operator=(const K7RParameter&) = delete;

  char* name = nullptr;            // owned
  int magnitude = 0;               // row of the magnitude table
  K7RParamVal value;               // its arrays and strings owned
  int currentValue = 0;            // 1-based index into the value lists
  unsigned char rangeFlag = 0;     // 1: the range is written
  unsigned char firstFlag = 0;
  unsigned char secondFlag = 0;
  double lowerBound = 0.0;
  double upperBound = 0.0;
};

// Bounding box of a solid or sheet body.
class CATV5_API K7RBoundingBox {
 public:
  K7RBoundingBox();

  double minX = 0.0;
  double minY = 0.0;
  double minZ = 0.0;
  double maxX = 0.0;
  double maxY = 0.0;
  double maxZ = 0.0;
};

// Axis line of a circle.
class CATV5_API K7RAxisLine {
 public:
  K7RAxisLine();
  ~K7RAxisLine();
  K7RAxisLine(const K7RAxisLine&) = delete;
  K7RAxisLine& operator=(const K7RAxisLine&) = delete;

  char* name = nullptr;        // owned
  int layer = -1;
  char* secondText = nullptr;  // owned
  int red = -1;
  int green = -1;
  int blue = -1;
  int visibility = 1;
  int axisType = 0;            // 0 normal to the circle, 1 along, 2 normal to the reference direction
  double directionX = 0.0;     // reference direction
  double directionY = 0.0;
  double directionZ = 0.0;
};

// Points of a cloud or mesh.
class CATV5_API K7RCloudPoints {
 public:
  K7RCloudPoints();
  ~K7RCloudPoints();
  K7RCloudPoints(const K7RCloudPoints&) = delete;
  K7RCloudPoints& operator=(const K7RCloudPoints&) = delete;

  int pointCount = 0;
  float* coordinates = nullptr;  // owned, x, y, z per point
  double minX = 0.0;
  double minY = 0.0;
  double minZ = 0.0;
  double maxX = 0.0;
  double maxY = 0.0;
  double maxZ = 0.0;
};

// Argument of CK7RCloudOfPoint::CreateEntity.
class CATV5_API K7RCloudBody {
 public:
  K7RCloudBody();
  ~K7RCloudBody();
  K7RCloudBody(const K7RCloudBody&) = delete;
  K7RCloudBody& operator=(const K7RCloudBody&) = delete;

  K7RCloudPoints* points = nullptr;         // owned (new)
  unsigned char* activationFlags = nullptr; // owned, one per point
  unsigned char protection = 1;
};

// Argument of CK7RCloudMesh::CreateEntity.
class CATV5_API K7RCloudPolygon {
 public:
  K7RCloudPolygon();
  ~K7RCloudPolygon();
  K7RCloudPolygon(const K7RCloudPolygon&) = delete;
  K7RCloudPolygon& operator=(const K7RCloudPolygon&) = delete;

  K7RCloudPoints* points = nullptr;  // owned (new)
  int triangleCount = 0;
  int* triangles = nullptr;          // owned, three 1-based point numbers per triangle
};

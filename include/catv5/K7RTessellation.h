// Exported tessellation and CGR data classes: body, face, edge and wire
// tessellations, CGR materials and textures, bounding spheres, and the 2D
// graphic primitives of CGR annotations and their view planes. Coordinates
// are single-precision floats.
//
// Owned strings and arrays are released with free (the host allocates them
// with malloc); owned objects with delete, and the leader array of an
// annotation with delete[]. Classes that own memory cannot be copied.
#pragma once

#include "catv5/Export.h"

// Bounding sphere; a radius of -1 means not set.
class CATV5_API K7RBoundingSphere {
 public:
  K7RBoundingSphere();
  K7RBoundingSphere(const K7RBoundingSphere&) = default;
  K7RBoundingSphere& operator=(const K7RBoundingSphere&) = default;
  K7RBoundingSphere& operator=(K7RBoundingSphere&&) = default;

  float radius = -1.0f;
  float centerX = 0.0f;
  float centerY = 0.0f;
  float centerZ = 0.0f;
};

// One face of a body tessellation; its arrays belong to the host.
class CATV5_API K7RFaceTess {
 public:
  K7RFaceTess();
  K7RFaceTess(const K7RFaceTess&) = default;
  K7RFaceTess& operator=(const K7RFaceTess&) = default;

  unsigned char red = 210;
  unsigned char green = 210;
  unsigned char blue = 255;
  unsigned char transparency = 0;
  float boxCenter[3] = {0.0f, 0.0f, 0.0f};
  float boxDimension[3] = {0.0f, 0.0f, 0.0f};
  K7RBoundingSphere boundingSphere;
  unsigned char planar = 1;
  float normal[3] = {1.0f, 0.0f, 0.0f};
  int triangleCount = 0;
  int* triangles = nullptr;      // three vertex indices per triangle
  int stripCount = 0;
  int* stripLengths = nullptr;   // index count per strip
  int* stripIndices = nullptr;
  int fanCount = 0;
  int* fanLengths = nullptr;     // index count per fan
  int* fanIndices = nullptr;
  int faceId = -1;
};

// A tessellated curve or edge; its arrays belong to the host.
class CATV5_API K7REdgeTess {
 public:
  K7REdgeTess();
  K7REdgeTess(const K7REdgeTess&) = default;
  K7REdgeTess& operator=(const K7REdgeTess&) = default;
  K7REdgeTess& operator=(K7REdgeTess&&) = default;

  unsigned char red = 255;
  unsigned char green = 255;
  unsigned char blue = 255;
  int pointCount = 0;
  float* coordinates = nullptr;   // x, y, z per point
  unsigned char indexed = 0;      // 1: the edge is given by point indices
  int* pointIndices = nullptr;
};

// Texture of a CGR material.
class CATV5_API K7RCGRTexture {
 public:
  K7RCGRTexture();
  ~K7RCGRTexture();
  K7RCGRTexture(const K7RCGRTexture&) = delete;
  K7RCGRTexture& operator=(const K7RCGRTexture&) = delete;

  int first = 0;
  int sizeX = 0;
  int sizeY = 0;
  int pixelLength = 0;              // bytes of pixel data
  unsigned char* pixels = nullptr;  // owned
  int pixelSizeX = 0;
  int pixelSizeY = 0;
  char* pathName = nullptr;         // owned
};

// Rendering material of a CGR body.
class CATV5_API K7RCGRMaterial {
 public:
  K7RCGRMaterial();
  ~K7RCGRMaterial();
  K7RCGRMaterial(const K7RCGRMaterial&) = delete;
  K7RCGRMaterial& operator=(const K7RCGRMaterial&) = delete;

  float ambient[3] = {1.0f, 1.0f, 1.0f};
  float diffuse[3] = {1.0f, 1.0f, 1.0f};
  float specular[3] = {1.0f, 1.0f, 1.0f};
  float blend[3] = {1.0f, 1.0f, 1.0f};
  float texturePlaneS[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  float texturePlaneT[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  float texturePlaneR[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  float texturePlaneQ[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  float specularExponent = 0.0f;
  float ambientCoefficient = 0.0f;
  float diffuseCoefficient = 0.0f;
  float specularCoefficient = 0.0f;
  float transparencyCoefficient = 0.0f;
  float reflectivityCoefficient = 0.0f;
  int furtherValues[5] = {0, 0, 0, 0, 0};
  unsigned char textureFlag = 0;  // 1: the texture applies
  K7RCGRTexture texture;
};

// Tessellation of a body; its arrays belong to the host.
class CATV5_API K7RBodyTess {
 public:
  K7RBodyTess();
  ~K7RBodyTess();
  K7RBodyTess(const K7RBodyTess&) = delete;
  K7RBodyTess& operator=(const K7RBodyTess&) = delete;

  int vertexCount = 0;
  int normalCount = 0;
  float* vertices = nullptr;  // x, y, z per vertex
  float* normals = nullptr;   // x, y, z per normal
  int faceCount = 0;
  int edgeCount = 0;
  K7RFaceTess* faces = nullptr;
  K7REdgeTess* edges = nullptr;
  K7RBoundingSphere boundingSphere;
  int textureDimension = 0;
  float* textureCoordinates = nullptr;
  unsigned char materialFlag = 0;  // 1: the material below applies
  K7RCGRMaterial material;
};

// Wire representation of a representation collection; owns nothing.
class CATV5_API K7RWireTess {
 public:
  K7RWireTess();
  K7RWireTess(const K7RWireTess&) = default;
  K7RWireTess& operator=(const K7RWireTess&) = default;
  K7RWireTess& operator=(K7RWireTess&&) = default;

  K7RBoundingSphere* boundingSphere = nullptr;
  int edgeCount = 0;
  K7REdgeTess* edges = nullptr;
  int pointCount = 0;
  float* points = nullptr;
  unsigned char red = 0;
  unsigned char green = 255;
  unsigned char blue = 255;
  unsigned char transparency = 255;
};

// Base of the 2D graphic primitives of CGR annotations. The destructor is
// virtual so that frames and annotations release every primitive whole.
class CATV5_API K7RCGRGraphicPrimitive {
 public:
  K7RCGRGraphicPrimitive();
  virtual ~K7RCGRGraphicPrimitive();
  K7RCGRGraphicPrimitive(const K7RCGRGraphicPrimitive&) = default;
  K7RCGRGraphicPrimitive& operator=(const K7RCGRGraphicPrimitive&) = default;

  int kind = -1;  // 0 polyline … 6 arrow symbol
  int red = 255;
  int green = 255;
  int blue = 255;
};

class CATV5_API K7RCGR2DPolyLine : public K7RCGRGraphicPrimitive {
 public:
  K7RCGR2DPolyLine();
  ~K7RCGR2DPolyLine() override;
  K7RCGR2DPolyLine(const K7RCGR2DPolyLine&) = delete;
  K7RCGR2DPolyLine& operator=(const K7RCGR2DPolyLine&) = delete;

  int lineType = 0;
  int pointCount = 0;
  float* points = nullptr;  // owned, x, y per point
};

class CATV5_API K7RCGR2DArcCircle : public K7RCGRGraphicPrimitive {
 public:
  K7RCGR2DArcCircle();
  ~K7RCGR2DArcCircle() override;
  K7RCGR2DArcCircle(const K7RCGR2DArcCircle&) = default;
  K7RCGR2DArcCircle& operator=(const K7RCGR2DArcCircle&) = default;

  float centerX = 0.0f;
  float centerY = 0.0f;
  float radius = 1.0f;
  float startAngle = 0.0f;
  float endAngle = 6.2831855f;
};

class CATV5_API K7RCGR2DArcEllipse : public K7RCGRGraphicPrimitive {
 public:
  K7RCGR2DArcEllipse();
  ~K7RCGR2DArcEllipse() override;
  K7RCGR2DArcEllipse(const K7RCGR2DArcEllipse&) = default;
  K7RCGR2DArcEllipse& operator=(const K7RCGR2DArcEllipse&) = default;

  float centerX = 0.0f;
  float centerY = 0.0f;
  float firstRadius = 1.0f;
  float secondRadius = 1.0f;
  float startAngle = 0.0f;
  float endAngle = 6.2831855f;
  float lastValue = 0.0f;
};

class CATV5_API K7RCGR2DPolygon : public K7RCGRGraphicPrimitive {
 public:
  K7RCGR2DPolygon();
  ~K7RCGR2DPolygon() override;
  K7RCGR2DPolygon(const K7RCGR2DPolygon&) = delete;
  K7RCGR2DPolygon& operator=(const K7RCGR2DPolygon&) = delete;

  int pointCount = 0;
  float* points = nullptr;  // owned, x, y per point
};

class CATV5_API K7RCGR2DRectangle : public K7RCGRGraphicPrimitive {
 public:
  K7RCGR2DRectangle();
  ~K7RCGR2DRectangle() override;
  K7RCGR2DRectangle(const K7RCGR2DRectangle&) = default;
  K7RCGR2DRectangle& operator=(const K7RCGR2DRectangle&) = default;

  float bottomLeftX = 0.0f;
  float bottomLeftY = 0.0f;
  float topRightX = 0.0f;
  float topRightY = 0.0f;
};

class CATV5_API K7RCGR2DGeometricText : public K7RCGRGraphicPrimitive {
 public:
  K7RCGR2DGeometricText();
  ~K7RCGR2DGeometricText() override;
  K7RCGR2DGeometricText(const K7RCGR2DGeometricText&) = delete;
  K7RCGR2DGeometricText& operator=(const K7RCGR2DGeometricText&) = delete;

  float positionX = 0.0f;
  float positionY = 0.0f;
  float frame[8] = {};              // four points, x, y each
  char* fontName = nullptr;         // owned; null: the default font
  char* text = nullptr;             // owned, UTF-8
  float characterHeight = 3.5f;
  float furtherValues[3] = {0.0f, 1.0f, 0.0f};
  float lastValue = 0.0f;
};

class CATV5_API K7RCGRArrowSymbol : public K7RCGRGraphicPrimitive {
 public:
  K7RCGRArrowSymbol();
  ~K7RCGRArrowSymbol() override;
  K7RCGRArrowSymbol(const K7RCGRArrowSymbol&) = default;
  K7RCGRArrowSymbol& operator=(const K7RCGRArrowSymbol&) = default;

  float pointX = 0.0f;
  float pointY = 0.0f;
  float directionX = 0.0f;
  float directionY = 0.0f;
  float size = 2.0f;    // millimetres
  float angle = 22.5f;  // degrees
  int symbolType = 0;
};

// A leader: its line and its arrow.
class CATV5_API K7RCGRLeader {
 public:
  K7RCGRLeader();
  ~K7RCGRLeader();
  K7RCGRLeader(const K7RCGRLeader&) = delete;
  K7RCGRLeader& operator=(const K7RCGRLeader&) = delete;

  K7RCGR2DPolyLine line;
  K7RCGRArrowSymbol arrow;
};

// Frame of a CGR annotation.
class CATV5_API K7RCGRFrame {
 public:
  K7RCGRFrame();
  ~K7RCGRFrame();
  K7RCGRFrame(const K7RCGRFrame&) = delete;
  K7RCGRFrame& operator=(const K7RCGRFrame&) = delete;

  int shapeCount = -1;
  K7RCGRGraphicPrimitive** shapes = nullptr;  // owned array (malloc) of owned shapes (new)
};

// A CGR annotation.
class CATV5_API K7RCGRAnnotation {
 public:
  K7RCGRAnnotation();
  ~K7RCGRAnnotation();
  K7RCGRAnnotation(const K7RCGRAnnotation&) = delete;
  K7RCGRAnnotation& operator=(const K7RCGRAnnotation&) = delete;

  int annotationType = 0;
  float transformation[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                              0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  K7RBoundingSphere boundingSphere;
  int primitiveCount = 0;
  K7RCGRGraphicPrimitive** primitives = nullptr;  // owned array (malloc) of owned primitives (new)
  int leaderCount = 0;
  K7RCGRLeader* leaders = nullptr;                // owned array (new[])
  K7RCGRFrame frame;
  int viewPlaneId = -1;
};

// View plane of CGR annotations.
class CATV5_API K7RCGRViewPlane {
 public:
  K7RCGRViewPlane();
  ~K7RCGRViewPlane();
  K7RCGRViewPlane(const K7RCGRViewPlane&) = delete;
  K7RCGRViewPlane& operator=(const K7RCGRViewPlane&) = delete;

  float firstTransformation[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  float secondTransformation[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                    0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  unsigned char axisLinesFlag = 1;
  K7RCGR2DPolyLine axisLines[3];
  K7RCGRArrowSymbol arrows[3];
  unsigned char viewFrameFlag = 1;
  K7RCGR2DRectangle frameRectangle;
  K7RBoundingSphere boundingSphere;
};

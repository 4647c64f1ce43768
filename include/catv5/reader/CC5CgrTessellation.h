// Tessellated faces and bodies of CGR data read outside the general rep tree:
// the face that keeps full 32-bit indices, the tessellated-body interface and
// its release-7 body, the rep class of release-7 bodies, and the curved pipes
// with their segments and strip tessellation.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5CgrPrimitives.h"
#include "catv5/reader/CC5Rep.h"

// The rep a release-7 body answers its colour, element id and material by.
class CATV5_API CC5CgrRep : public CC5Object {
public:
  virtual CC5BoundingSphere* GetBoundingSphere() const = 0;
  virtual std::uint32_t GetAttributeFlags() const = 0;
  virtual std::uint32_t GetAttributeColor() const = 0;
};

// What the CGR document hands tessellated bodies out by.
class CATV5_API CC5BodyTess : public CC5Object {
public:
  virtual int GetVertexCount() const = 0;
  virtual bool GetTotalVertexCount(int* count) const = 0;
  virtual int GetElementId() const = 0;
  virtual int GetNormalCount() const = 0;
  virtual int GetFaceCount() const = 0;
  virtual int GetEdgeCount() const = 0;
  virtual int GetPointCount() const = 0;
  virtual int IsOpenBody() const = 0;
  virtual float* GetVertex(int i) const = 0;
  virtual float* GetNormal(int i) const = 0;
  virtual CC5FaceTess* GetFace(int i) const = 0;
  virtual CC5EdgeTess* GetEdge(int i) const = 0;
  virtual CC5PointTess* GetPoint(int i) const = 0;
  virtual CC5BoundingSphere* GetBoundingSphere() const = 0;
  virtual CC5MaterialInheritance* GetMaterial() const = 0;
  virtual void GetMatrix(float matrix[16]) const = 0;
  virtual std::uint8_t HasColor() const = 0;
  virtual int* GetColor() = 0;
  virtual bool GetTransparency(int* transparency) const = 0;
  virtual bool GetTextureCoordinates(std::uint8_t* dimension, float*** coordinates) const = 0;
  virtual int GetBodyName(char** name) const = 0;
  virtual int GetFeatureIndex(int* index) const = 0;
  virtual int GetLayers(int* count, int** layers) const = 0;
};

class CATV5_API CC53DCurvedPipeGeomPrim : public CC5Object {
public:
  // The strip tessellation of the segment; the arrays stay the segment's.
  virtual bool Tessellate(float** vertices, int* vertexCount, float** normals, int* normalCount, float** firstEnd,
                          float** secondEnd, int* stripCount, int** stripLengths, int** stripIndices, int* fanCount,
                          int** fanLengths, int** fanIndices) = 0;
  virtual bool GetDefinition(float** path, int* pathCount, float** sections, int* sectionCount, float** firstEnd,
                             float** secondEnd, float* radius) const = 0;
  virtual bool HasSections() const = 0;
  virtual bool GetBoundingPrimitive(CC53DBoundingGeomPrim** primitive) const = 0;
};

class CATV5_API CC53DCurvedPipeRep : public CC5Rep {
public:
  virtual bool GetColor(std::uint8_t** rgba) const = 0;
  virtual bool GetBoundingSphere(CC5BoundingSphere** sphere) const = 0;
  virtual int GetElementId() const = 0;
  virtual bool GetValueCount(int* count) const = 0;
  virtual bool GetValue(const int* index, int* value) const = 0;
  virtual bool GetSegment(CC53DCurvedPipeGeomPrim** segment, const int* index) const = 0;
};

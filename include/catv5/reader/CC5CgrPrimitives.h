// Geometric primitives of the body reps: faces (triangles, strips and fans
// over packed vertex indices), edges (polylines through vertices), points, the
// variants that carry their own colour or points, the fixed plane of custom
// reps and the bounding primitive of faces.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CATV5_API CC5FaceTess : public CC5Object {
public:
  virtual int* GetColor() = 0;
  virtual int GetFaceId() const = 0;
  virtual int GetTriangleCount() const = 0;
  virtual int GetStripCount() const = 0;
  virtual int GetFanCount() const = 0;
  virtual int GetTriangleIndex(int i) const = 0;
  virtual int GetStripLength(int i) const = 0;
  virtual int GetStripIndex(int i) const = 0;
  virtual int GetStripLengthCount() const = 0;
  virtual int GetFanLength(int i) const = 0;
  virtual int GetFanIndex(int i) const = 0;
  virtual int GetFanLengthCount() const = 0;
  virtual std::uint8_t HasFaceNormal() const = 0;
  virtual float* GetBoundingVectorA() const = 0;
  virtual float* GetBoundingVectorB() const = 0;
  virtual float* GetBoundingVectorC() const = 0;
  virtual float GetBoundingScalar() const = 0;
  virtual float* GetFaceNormal() const = 0;
  virtual std::uint8_t IsFaceNormalRead() const = 0;
  virtual int GetTransparency() const = 0;
  virtual std::uint8_t HasOwnVertices() const = 0;
  virtual int GetOwnVertices(int* count, float** vertices) const = 0;
  virtual int GetOwnNormals(int* count, float** normals) const = 0;
  virtual int GetFeatureColor(int color[3]) const = 0;
};

class CATV5_API CC5PointTess : public CC5Object {
public:
  virtual float* GetCoordinates() = 0;
  virtual int* GetColor() = 0;
};

class CATV5_API CC5EdgeTess : public CC5Object {
public:
  virtual int GetPointCount() const = 0;
  virtual bool GetPointIndices(int** indices) const = 0;
  virtual int GetEdgeId() const = 0;
  virtual int* GetColor() = 0;
  // A new point the caller deletes; null when it cannot be made.
  virtual CC5PointTess* GetPoint(int i) const = 0;
};

class CATV5_API CC53DBoundingGeomPrim : public CC5Object {
public:
  virtual bool GetVectorA(float** vector) const = 0;
  virtual bool GetVectorB(float** vector) const = 0;
  virtual bool GetVectorC(float** vector) const = 0;
  virtual bool GetScalar(float* value) const = 0;
};

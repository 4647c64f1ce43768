// The reps that carry tessellated body data (surfacic, custom and wire reps)
// and the body-data interface the CGR document's body tessellations read them by.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/Export.h"
#include "catv5/reader/CC5CgrPrimitives.h"
#include "catv5/reader/CC5Rep.h"

// Gives tessellated bodies one read interface and declares three abstract kinds of rep that carry
// such data. The body-data class can be instantiated as it stands: its inline defaults describe an
// empty body, with zero counts and null objects, and a derived class overrides what it really has.
// The reps do not derive from it, so their data reaches a reader of that interface only through a
// class that forwards the calls. In both families a count getter goes with indexed getters for the
// items themselves.
class CATV5_API CC5CGRBodyData {
public:
  virtual ~CC5CGRBodyData() = default;
  // A class that overrides an indexed getter must override its count too, or a loop bounded by the
  // count runs zero times.
  virtual int GetVertexCount() const { return 0; }
  virtual bool GetTotalVertexCount(int* count) const;
  virtual int GetElementId() const { return 0; }
  virtual int GetNormalCount() const { return 0; }
  virtual int GetFaceCount() const { return 0; }
  virtual int GetEdgeCount() const { return 0; }
  virtual int GetPointCount() const { return 0; }
  virtual int IsOpenBody() const { return 0; }
  virtual int GetFeatureIndex(int* index) const;
  virtual float* GetVertex(int i) const;
  virtual float* GetNormal(int i) const;
  virtual CC5FaceTess* GetFace(int i) const;
  virtual CC5EdgeTess* GetEdge(int i) const;
  virtual CC5PointTess* GetPoint(int i) const;
  // Null is the default answer here and for the material, so callers must test before
  // dereferencing.
  virtual CC5BoundingSphere* GetBoundingSphere() const { return nullptr; }
  virtual CC5MaterialInheritance* GetMaterial() const { return nullptr; }
  // The array parameter is really a pointer, so the compiler does not check that the caller
  // supplies 16 floats.
  virtual void GetMatrix(float matrix[16]) const;
  virtual bool ReservedFlag() const { return false; }
  virtual int ReservedValueA() const { return 0; }
  virtual int ReservedValueB() const { return 0; }
  // A derived class for another kind of rep must override this, or it reports itself as surfacic.
  virtual int GetRepType() const { return kCgrSurfacicRep; }
  virtual bool GetTextureCoordinates(std::uint8_t* dimension, float*** coordinates) const;
  virtual int GetBodyName(char** name) const;
  virtual int GetLayers(int* count, int** layers) const;

  int GetUseCount() const { return m_useCount; }
  // Not const, so a holder of a const pointer can read the count but not raise it.
  void IncrementUseCount() { ++m_useCount; }

private:
  int m_useCount = 0;
};

class CATV5_API CC5SurfacicRep : public CC5Rep3D {
public:
  virtual int GetVertexCount() const = 0;
  // The index goes in by address and the vertex comes back through the second argument, unlike the
  // body-data getter, which takes a value and returns the pointer.
  virtual int GetVertex(const int* index, float** vertex) const = 0;
  virtual int GetNormalCount() const = 0;
  virtual int GetNormal(const int* index, float** normal) const = 0;
  virtual int GetFaceCount() const = 0;
  virtual int GetEdgeCount() const = 0;
  virtual int GetPointCount() const = 0;
  virtual int GetElementId() const = 0;
  virtual CC5FaceTess* GetFace(int i) const = 0;
  virtual CC5EdgeTess* GetEdge(int i) const = 0;
  virtual CC5PointTess* GetPoint(int i) const = 0;
  virtual bool GetTextureCoordinates(std::uint8_t* dimension, float*** coordinates) const = 0;
  virtual int GetGraphicAttributes(CC5GraphicAttributeSet** set) const = 0;
  virtual int GetMaterial(CC5MaterialInheritance** material, int* mode) const = 0;
  virtual int GetFeatureIndex(int* index) const = 0;
};

// Has no vertex or normal getters of its own, so geometry is reached through the faces, edges and
// points.
class CATV5_API CC5CustomRep : public CC5Rep3D {
public:
  virtual int GetFaceCount() const = 0;
  virtual int GetEdgeCount() const = 0;
  virtual int GetPointCount() const = 0;
  virtual CC5FaceTess* GetFace(int i) const = 0;
  virtual CC5EdgeTess* GetEdge(int i) const = 0;
  virtual CC5PointTess* GetPoint(int i) const = 0;
  virtual int GetElementId() const = 0;
  virtual int GetFeatureIndex(int* index) const = 0;
};

class CATV5_API CC5WireRep : public CC5Rep3D {
public:
  virtual int GetEdgeCount() const = 0;
  virtual int GetPointCount() const = 0;
  virtual CC5EdgeTess* GetEdge(int i) const = 0;
  virtual int GetElementId() const = 0;
  virtual CC5PointTess* GetPoint(int i) const = 0;
  virtual int GetFeatureIndex(int* index) const = 0;
};

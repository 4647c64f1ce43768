// The representation tree of CGR data: the rep family's common interface and
// kinds, the collection (bag) rep, the instance rep and the bounding sphere.
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CC5GraphicAttributeSet;
class CC5MaterialInheritance;

// Rep kinds, as GetRepType answers them.
inline constexpr int kCgrCurvedPipeRep = 0;
inline constexpr int kCgrCollectionRep = 1;
inline constexpr int kCgrSurfacicRep = 2;
inline constexpr int kCgrCustomRep = 3;
inline constexpr int kCgrWireRep = 4;
inline constexpr int kCgrInstanceRep = 5;

class CATV5_API CC5BoundingSphere : public CC5Object {
public:
  virtual float GetRadius() const = 0;
  virtual float GetSecondScalar() const = 0;
  virtual float* GetCenter() const = 0;
};

class CATV5_API CC5Rep : public CC5Object {
public:
  virtual int GetRepType() const = 0;
  // Stores the layer (-1 for none) and returns 1.
  virtual int GetLayer(int* layer) const = 0;
};

class CATV5_API CC5Rep3D : public CC5Rep {
public:
  // 1 with the sphere; 0, out untouched, when the rep has none.
  virtual int GetBoundingSphere(CC5BoundingSphere** sphere) const = 0;
};

class CATV5_API CC5RepCollection : public CC5Rep3D {
public:
  virtual void GetMatrix(float matrix[16]) const = 0;
  virtual int GetMaterial(CC5MaterialInheritance** material, int* mode) const = 0;
  virtual int GetChildCount() const = 0;
  virtual int GetChild(const int* index, CC5Rep** child) const = 0;
  virtual int GetGraphicAttributes(CC5GraphicAttributeSet** set, std::uint8_t* colorApplies,
                                   std::uint8_t* transparencyApplies) const = 0;
  virtual int GetFeatureName(char** name) const = 0;
};

class CATV5_API CC5RepInstance : public CC5Rep {
public:
  virtual CC5Rep* GetReferencedRep() const = 0;
};

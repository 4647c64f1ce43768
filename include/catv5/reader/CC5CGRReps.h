// The reps of a CGR annotation scene graph: 3D bags (98), 2D bags (112), 2D
// custom reps holding the graphic primitives (113) and 2D-to-3D reps (137),
// with their bounding sphere or box and their local and accumulated matrices.
// A family of its own: the top rep is owned by the annotation or view that
// holds it, every other rep by its parent's children array. What a rep hands
// out (children, matrices, spheres, boxes, primitives) stays its own.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5CGRGraphicPrimitive.h"
#include "catv5/reader/CC5GraphicAttributeSet.h"

inline constexpr int kCgrRep3DBag = 98;
inline constexpr int kCgrRep2DBag = 112;
inline constexpr int kCgrRep2DCustom = 113;
inline constexpr int kCgrRep2DTo3D = 137;

// A 4x4 matrix of floats, row by row.
struct CC5CGRMatrix {
  float m[4][4];
};

class CATV5_API CC5CGR3DBoundingSphere {
public:
  virtual bool GetCenter(const float** centre) const = 0;
  virtual float GetRadius() const = 0;
  virtual float GetSecondScalar() const = 0;
  virtual ~CC5CGR3DBoundingSphere() = default;
};

class CATV5_API CC5CGR2DBoundingBox {
public:
  virtual bool GetHalfSize(float* halfWidth, float* halfHeight) const = 0;
  virtual bool GetBounds(float* xMin, float* xMax, float* yMin, float* yMax) const = 0;
  virtual float GetFifthValue() const = 0;
  virtual ~CC5CGR2DBoundingBox() = default;
};

class CATV5_API CC5CGRReps {
public:
  virtual ~CC5CGRReps() = default;
  virtual int GetRepType() const = 0;
  virtual bool GetGraphicAttributes(CC5GraphicAttributeSet* set) const = 0;
  virtual int GetElementId() const = 0;
  virtual int GetLayer() const = 0;
  virtual int GetChildCount() const = 0;
  virtual bool GetChild(CC5CGRReps** child, int& index) const = 0;
};

class CATV5_API CC5CGR3DRep : public CC5CGRReps {
public:
  virtual bool GetBoundingSphere(CC5CGR3DBoundingSphere** sphere) const = 0;
};
class CATV5_API CC5CGR3DBagRep : public CC5CGR3DRep {
public:
  virtual bool GetLocalMatrix(CC5CGRMatrix** matrix) const = 0;
  virtual bool GetAccumulatedMatrix(CC5CGRMatrix** matrix) const = 0;
};
class CATV5_API CC5CGR2DTo3DRep : public CC5CGR3DBagRep {};
class CATV5_API CC5CGR2DRep : public CC5CGRReps {
public:
  virtual bool GetBoundingBox(CC5CGR2DBoundingBox** box) const = 0;
};
class CATV5_API CC5CGR2DBagRep : public CC5CGR2DRep {
public:
  virtual bool GetLocalMatrix(CC5CGRMatrix** matrix) const = 0;
  virtual bool GetAccumulatedMatrix(CC5CGRMatrix** matrix) const = 0;
};
class CATV5_API CC5CGR2DCustomRep : public CC5CGR2DRep {
public:
  virtual bool GetLocalMatrix(CC5CGRMatrix** matrix) const = 0;
  virtual bool GetAccumulatedMatrix(CC5CGRMatrix** matrix) const = 0;
  virtual int GetPrimitiveCount() const = 0;
  virtual bool GetPrimitive(int index, CC5CGRGraphicPrimitive** primitive) const = 0;
};
class CATV5_API CC5CGRFrame {
public:
  virtual int GetPrimitiveCount() const = 0;
  virtual bool GetPrimitive(int index, CC5CGRGraphicPrimitive** primitive) const = 0;

protected:
  ~CC5CGRFrame() = default;
};
class CATV5_API CC5CGRLeader {
public:
  virtual int GetPrimitiveCount() const = 0;
  virtual bool GetPrimitive(int index, CC5CGRGraphicPrimitive** primitive) const = 0;

protected:
  ~CC5CGRLeader() = default;
};

// Construction geometry of tolerancing: the extended cylinder (type code 14)
// and the construction plane (15). They carry no display: position,
// orientation, leader standard and application mode do not apply.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"

class CATV5_API CC5TPSConstructionGeometry : public CC5TPSShape {
 public:
  virtual int IsShown(std::int32_t* out) = 0;
};

class CATV5_API CC5TPSCGExtendedCylinder : public CC5TPSConstructionGeometry {
 public:
  virtual int GetReferencePlane(CC5UserSurface** out) = 0;
  virtual int GetOffset(CC5Parameter** out) = 0;
  virtual int GetLength(CC5Parameter** out) = 0;
  virtual int GetRepresentedSurface(CC5UserSurface** out) = 0;
  virtual int GetBasicDimensions(CC5TPSShape** own, CC5TPSShape** plane) = 0;
};

class CATV5_API CC5TPSCGPlane : public CC5TPSConstructionGeometry {
 public:
  virtual int GetAngle(CC5Parameter** out) = 0;
};

// Free points (record type 10) and points on a surface (type 12) of a part,
// with the colour every point shares: it belongs to the point's group record,
// not to the point. Points on curves are their own class beside the curve
// segments; they answer their colour through the same two functions.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Entity.h"

inline constexpr int kCC5PointType = 10;
inline constexpr int kCC5PointOnCurveType = 11;
inline constexpr int kCC5PointOnSurfaceType = 12;

// The colour of a point (default 243, 254, 177): 1 found in the CGR data or
// the feature behind the point's owner, 0 otherwise and when the options
// forbid graphic properties.
int CC5GetPointColor(const CC5Entity* point, int rgb[3], int* found);
// The "VPPoint" colour of that feature (default 255, 255, 255).
int CC5GetPointVisualColor(const CC5Entity* point, int rgb[3], int* found);

class CC5Point : public CC5Entity {
public:
  // Under the owner (whose document the point takes), else in the document.
  CC5Point(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner);
  CC5Point(std::int32_t recordIndex, CC5Entity* owner) : CC5Point(recordIndex, nullptr, owner) {}
  CC5Point() = default;

  int GetType() const override { return kCC5PointType; }
  int GetColor(int rgb[3], int* found) override { return CC5GetPointColor(this, rgb, found); }
  int GetVisualColor(int rgb[3], int* found) override { return CC5GetPointVisualColor(this, rgb, found); }
  // The record's coordinates: 1 read, 0 not.
  virtual int GetPosition(double P[3]);
  // The position: 1, or 0 with zeros when the record cannot be read.
  int GetCoordinates(double* x, double* y, double* z);
};

class CC5PointOnSurface : public CC5Entity {
public:
  CC5PointOnSurface(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner);
  CC5PointOnSurface(std::int32_t recordIndex, CC5Entity* owner) : CC5PointOnSurface(recordIndex, nullptr, owner) {}
  CC5PointOnSurface() = default;
  ~CC5PointOnSurface() override;

  int GetType() const override { return kCC5PointOnSurfaceType; }
  int GetColor(int rgb[3], int* found) override { return CC5GetPointColor(this, rgb, found); }
  int GetVisualColor(int rgb[3], int* found) override { return CC5GetPointVisualColor(this, rgb, found); }
  // The carrier surface at the point's (u, v): its evaluation status, 0
  // without surface or (u, v).
  virtual int GetPosition(double P[3]);
  // A new surface entity for the record's first child (the caller deletes
  // it), or null.
  CC5Entity* GetSurface();
  // The stored (u, v) unscaled by the surface: 1, or 0 without (u, v) or surface.
  int GetUV(double* u, double* v);
  // The name of the report feature behind the point, else the entity's
  // feature name (malloc; the caller frees it).
  char* GetFeatureName() const;
  // The tag of the projected or intersected set that reports the point, or 0.
  std::int32_t FindReportFeature() const;
};

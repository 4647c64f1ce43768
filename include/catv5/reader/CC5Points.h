// Free points (record type 10) and points on a surface (type 12) of a part,
// with the colour every point shares: it belongs to the point's group record,
// not to the point. Points on curves are their own class beside the curve
// segments; they answer their colour through the same two functions.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5Curve.h"
#include "catv5/reader/CC5Entity.h"
#include "catv5/reader/CC5Surface.h"

inline constexpr int kCC5PointType = 10;
inline constexpr int kCC5PointOnCurveType = 11;
inline constexpr int kCC5PointOnSurfaceType = 12;

class CATV5_API CC5Point : public CC5Entity {
public:
  // Under the owner (whose document the point takes), else in the document.
  CC5Point(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner);
  CC5Point(std::int32_t recordIndex, CC5Entity* owner) : CC5Point(recordIndex, nullptr, owner) {}
  CC5Point() = default;

  int GetType() const override { return kCC5PointType; }
  int GetColor(int rgb[3], int* found) override;
  int GetVisualColor(int rgb[3], int* found) override;
  // The record's coordinates: 1 read, 0 not.
  virtual int GetPosition(double P[3]);
  // The position: 1, or 0 with zeros when the record cannot be read.
  int GetCoordinates(double* x, double* y, double* z);
};

// A point given by a parameter on a curve (record types 11 and 14): the curve
// is the edge curve of the record, reached through its parameter map.
class CATV5_API CC5PointOnCurve : public CC5Entity {
public:
  CC5PointOnCurve(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner);
  CC5PointOnCurve(std::int32_t recordIndex, CC5Entity* owner) : CC5PointOnCurve(recordIndex, nullptr, owner) {}
  CC5PointOnCurve() = default;

  int GetType() const override { return kCC5PointOnCurveType; }
  int GetColor(int rgb[3], int* found) override;
  int GetVisualColor(int rgb[3], int* found) override;
  // The carrier curve at the point's parameter: its evaluation status, 0
  // without curve.
  virtual int GetPosition(double P[3]);
  // A new curve entity without owner (the caller deletes it), or null.
  CC5Curve* GetCurve();
  // The stored parameter on its segment, unscaled by the curve; -1e38 when
  // there is none or no curve.
  double GetParameter();
  // The tolerance of the record's parameter map, 0.001 without one.
  double GetTolerance() const;
  // The parameter scaled by the curve and carried through the map; -1e38.
  double GetMappedParameter();
  // The interval of the map's part holding the scaled parameter, in order:
  // 1, or 0 without curve or when the map fails.
  int GetParameterRange(double* low, double* high);
  // The kind of the map's parts, 0x80000001 when it fails.
  int GetMapKind() const;

private:
  // The scaled parameter the map takes; false without curve or parameter.
  bool ScaledParameter(double* t);
};

class CATV5_API CC5PointOnSurface : public CC5Entity {
public:
  CC5PointOnSurface(std::int32_t recordIndex, CC5PartInside* document, CC5Entity* owner);
  CC5PointOnSurface(std::int32_t recordIndex, CC5Entity* owner) : CC5PointOnSurface(recordIndex, nullptr, owner) {}
  CC5PointOnSurface() = default;
  ~CC5PointOnSurface() override;

  int GetType() const override { return kCC5PointOnSurfaceType; }
  int GetColor(int rgb[3], int* found) override;
  int GetVisualColor(int rgb[3], int* found) override;
  // The carrier surface at the point's (u, v): its evaluation status, 0
  // without surface or (u, v).
  virtual int GetPosition(double P[3]);
  // A new surface entity for the record's first child (the caller deletes
  // it), or null.
  CC5Surface* GetSurface();
  // The stored (u, v) unscaled by the surface: 1, or 0 without (u, v) or surface.
  int GetUV(double* u, double* v);
  // The name of the report feature behind the point, else the entity's
  // feature name (malloc; the caller frees it).
  char* GetFeatureName() const;
  // The tag of the projected or intersected set that reports the point, or 0.
  std::int32_t FindReportFeature() const;
};

// The GD&T semantics of a semantic geometrical tolerance, read from the named
// data blocks of its feature: tolerance code and value, zone surfaces,
// modifiers, intersection and orientation planes, thread modifier, controlled
// element, unit basis, projected zone, shifted profile, the datum reference
// frame, and the second and third segments of a composite tolerance. Every
// object handed out is new and the caller's.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"

class CC5ObjectCollection;

class CC5GDTCompositeTolerance;

class CATV5_API CC5TPSGDTSemantic : public CC5Object {
 public:
  virtual int GetToleranceType(std::int32_t* out) = 0;
  virtual int GetToleranceCode(std::int32_t* out) = 0;
  virtual int GetValueSelector(std::int32_t* out) = 0;
  virtual int GetToleranceValue(CC5Parameter** out) = 0;
  virtual int GetZoneSurfaces(CC5UserSurface** first, CC5UserSurface** second) = 0;
  virtual int GetCompositeTolerance(CC5GDTCompositeTolerance** out) = 0;
  // list: a new array (malloc) of count ascending modifier codes, null for 0.
  virtual int GetModifiers(std::int32_t* count, std::int32_t** list) = 0;
  virtual int GetIntersectionPlane(std::int32_t* code, CC5TPSShape** datum) = 0;
  virtual int GetOrientationPlane(std::int32_t* code, CC5TPSShape** datum, CC5Parameter** angle) = 0;
  virtual int GetOrientationPlaneElements(CC5TPSShape** first, CC5TPSShape** second) = 0;
  virtual int GetThreadModifier(std::int32_t* out) = 0;
  virtual int GetControlledElement(std::int32_t* out, CC5UserSurface** surface) = 0;
  virtual int GetUnitBasisFlag(std::uint8_t* out) = 0;
  virtual int GetUnitBasis(std::int32_t* value, CC5Parameter** first, CC5Parameter** second, std::int32_t* kind,
                           CC5Parameter** kindValue) = 0;
  virtual int GetProjectedZone(CC5UserSurface** surface, CC5Parameter** first, CC5Parameter** second) = 0;
  virtual int GetProjectedZoneExtensions(CC5ObjectCollection** out, std::uint8_t* extension) = 0;
  virtual int GetProjectedZoneDimensions(CC5TPSShape** first, CC5TPSShape** second) = 0;
  virtual int GetShiftedProfile(std::int32_t* kind, CC5Parameter** value) = 0;
  virtual int GetReferenceFrame(CC5TPSShape** out) = 0;
};

class CATV5_API CC5GDTCompositeTolerance : public CC5Object {
 public:
  virtual int GetSegment2Value(std::int32_t* selector, CC5Parameter** value) = 0;
  virtual int GetSegment2Flags(std::uint8_t flags[3]) = 0;
  virtual int GetSegment3Value(std::int32_t* selector, CC5Parameter** value) = 0;
  virtual int GetSegment3Flags(std::uint8_t flags[2]) = 0;
};

// 3D dimension annotations: the base both dimension kinds share (visibility,
// layer, view, view axis, surfaces, geometry, view normal, text frame mode,
// kind), the linear dimension ("CATTPSDimension", "CATTPSNonSemanticDimension",
// "CATTPSBasicDim") that reads its numbers from the drawing data objects of
// its drawing annotation, and the coordinate dimension ("CATTPSCoordDim").
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"
#include "catv5/reader/CC5TPSDimensionRecords.h"

class CC5Entity;
class CC5TPSLeader;
struct CC5TPSTextStyle;

class CATV5_API CC5TPSDimension : public CC5TPSShape {
 public:
  virtual int IsShown(std::int32_t* out) = 0;
  virtual int GetLayer(std::int32_t* out) = 0;
  // out: a new view annotation (the caller deletes it) or null.
  virtual int GetView(CC5TPSShape** out) = 0;
  virtual int GetViewAxis(double out[9]) = 0;
  virtual int GetSurfaceCount(std::int32_t* out, std::uint8_t components) = 0;
  // out: a new user surface (the caller deletes it) or null.
  virtual int GetSurface(int index, CC5UserSurface** out) = 0;
  // out: the single child entity of the component's group, new and the caller's, or null.
  virtual int GetGeometry(int index, CC5Entity** out) = 0;
  virtual int GetViewNormal(double* sum, double normal[3]) = 0;
  virtual int GetTextFrameMode(std::int32_t* out) = 0;
  virtual int GetDimensionKind(std::int32_t* out) = 0;
  virtual int GetDimensionBlocFlag(std::uint8_t* out) = 0;
};

class CATV5_API CC5TPSLinearDimension : public CC5TPSDimension {
 public:
  virtual int GetDimensionType(std::int32_t* out) = 0;
  virtual int GetMainValue(DimensionValueInfo* out) = 0;
  virtual int GetValueLayout(DimensionValueLayout* out) = 0;
  virtual int GetValueMode(std::int32_t* out) = 0;
  virtual int GetDualValue(DimensionValueInfo* out) = 0;
  virtual int GetDimensionLine(DimensionLineInfo* out) = 0;
  virtual int GetExtensionLines(ExtensionLineInfo* out) = 0;
  virtual int GetMainTolerance(DimensionToleranceInfo* out) = 0;
  virtual int GetDualTolerance(DimensionToleranceInfo* out) = 0;
  virtual int IsOneSided(std::int32_t* out) = 0;
  virtual int GetDimensionStyleCode(std::int32_t* out) = 0;
  virtual int GetDimensionLineMode(std::int32_t* out) = 0;
  virtual int GetShortLine(std::uint8_t* flag, DimensionShortLineInfo* out) = 0;
  virtual int GetDimensionValues(std::int32_t* flag, double out[2]) = 0;
  virtual int TestSurfaceClass(std::uint8_t* out) = 0;
  virtual int TestSurfaceComposition(std::uint8_t* out) = 0;
};

class CATV5_API CC5TPSCoordDimension : public CC5TPSDimension {
 public:
  // Three new texts (malloc; the caller frees them), null where absent.
  virtual int GetTexts(char** first, char** second, char** third) = 0;
  virtual int GetAnchorPosition(std::int32_t* anchor, double position[2]) = 0;
  virtual int GetAngle(double* out) = 0;
  virtual int GetTextStyle(CC5TPSTextStyle* out) = 0;
  virtual int GetLeaderCount(std::int32_t* out) = 0;
  // out: a new leader (the caller deletes it) or null.
  virtual int GetLeader(CC5TPSLeader** out, int index) = 0;
};

// Datum features ("CATTPSDatum", "CATTPSNonSemanticDatum") and the base they
// share with datum targets: label, targets, shown dimension, leaders, view,
// view normal and axis, surfaces, geometry, text-frame mode, and for a
// semantic datum its machine-readable description.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"

class CC5Entity;
class CC5ObjectCollection;
class CC5TPSLeader;
struct CC5TPSTextStyle;

class CC5TPSSimpleDatumSemantic;

// Slots 8-22, the same for datum features and datum targets.
class CATV5_API CC5TPSDatum : public CC5TPSShape {
 public:
  virtual int IsShown(std::int32_t* out) = 0;
  virtual int GetLayer(std::int32_t* out) = 0;
  virtual int GetTextStyle(CC5TPSTextStyle* out) = 0;
  virtual int GetPositionAndAnchorKind(std::int32_t* anchor, double* x, double* y, std::int32_t* kind) = 0;
  virtual int GetPosition(std::int32_t* anchor, double* x, double* y) = 0;
  virtual int GetViewNormal(double* sum, double normal[3]) = 0;
  virtual int GetAngle(double* out) = 0;
  virtual int GetLeaderCount(std::int32_t* out) = 0;
  // out: a new leader (the caller deletes it) or null.
  virtual int GetLeader(CC5TPSLeader** out, int index) = 0;
  // out: a new view annotation (the caller deletes it) or null.
  virtual int GetView(CC5TPSShape** out) = 0;
  virtual int GetViewAxis(double out[9]) = 0;
  virtual int GetSurfaceCount(std::int32_t* out, int components) = 0;
  // out: a new user surface (the caller deletes it) or null.
  virtual int GetSurface(int index, CC5UserSurface** out) = 0;
  // out: a new entity (the caller deletes it) or null.
  virtual int GetGeometry(int index, CC5Entity** out) = 0;
  virtual int GetTextFrameMode(std::int32_t* out) = 0;
};

class CATV5_API CC5TPSSimpleDatum : public CC5TPSDatum {
 public:
  // out: a new text (malloc) or null.
  virtual int GetLabel(char** out) = 0;
  virtual int GetTargetCount(std::int32_t* out) = 0;
  // out: a new datum target (the caller deletes it) or null.
  virtual int GetTarget(int index, CC5TPSShape** out) = 0;
  virtual int GetDimension(CC5TPSShape** out) = 0;
  virtual int IsSemantic(std::int32_t* out) = 0;
  virtual int GetSemantic(CC5TPSSimpleDatumSemantic** out) = 0;
};

class CATV5_API CC5TPSSimpleDatumSemantic : public CC5Object {
 public:
  virtual int GetLabelParameter(CC5Parameter** out) = 0;
  virtual int GetExactDimensions(std::uint8_t* flag1, CC5TPSShape** dimension1, std::uint8_t* flag2,
                                 CC5TPSShape** dimension2) = 0;
  virtual int GetExactDimension(std::uint8_t* flag, CC5TPSShape** dimension) = 0;
  virtual int GetCFSurface(CC5UserSurface** out) = 0;
  // out: a new collection of the annotations (the caller deletes it) or null.
  virtual int GetProjectedExtension(std::uint8_t* flag1, std::uint8_t* flag2, CC5ObjectCollection** out) = 0;
  virtual int GetRepresentedSurface(CC5UserSurface** out) = 0;
  virtual int GetTextVisu(std::int32_t* mode, CC5TPSShape** out) = 0;
  virtual int GetDatumType(std::int32_t* out) = 0;
  virtual int GetTargetTextVisu(CC5TPSShape** out) = 0;
};

// A geometrical tolerance ("CATTPSNonSemanticGDT", "CATTPSToleranceWithDRF",
// "CATTPSToleranceWithoutDRF"): its kind and semantic flag from the feature
// name, the frame rows and boxes with their texts, the upper and lower texts,
// style and text frame, leaders, view and view axis, toleranced surfaces and
// geometry, the dimension it is attached to, the auxiliary feature indicators
// of a row and, for a semantic tolerance, its GD&T semantics. Everything
// handed out is new and the caller's, geometry entities included.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"

class CC5Entity;
class CC5TPSFormattedText;
class CC5TPSGDTSemantic;
class CC5TPSLeader;
struct CC5TPSTextFrame;
struct CC5TPSTextStyle;

class CATV5_API CC5TPSAuxiliaryFeatureIndicator : public CC5Object {
 public:
  virtual int GetIndicatorCount(std::int32_t* out) = 0;
  virtual int GetIndicatorType(int index, std::int32_t* out) = 0;
  virtual int GetIndicatorSymbol(int index, std::int32_t* out) = 0;
  virtual int GetIndicatorCaption(int index, CC5TPSFormattedText** out) = 0;
  virtual int GetIndicationCaption(CC5TPSFormattedText** out) = 0;
};

class CATV5_API CC5TPSGeometricTolerance : public CC5TPSShape {
 public:
  virtual int IsShown(std::int32_t* out) = 0;
  virtual int GetLayer(std::int32_t* out) = 0;
  // x, y, the "AnnotBloc" double, angle.
  virtual int GetPositionAndAngle(double out[4]) = 0;
  virtual int GetTextFrame(CC5TPSTextFrame* out) = 0;
  virtual int GetRowCount(std::int32_t* out) = 0;
  // Rows are numbered from 1.
  virtual int GetBoxCount(int row, std::int32_t* out) = 0;
  virtual int GetRowToleranceType(int row, std::int32_t* out) = 0;
  virtual int GetTextStyle(CC5TPSTextStyle** out) = 0;
  virtual int GetUpperText(CC5TPSFormattedText** out) = 0;
  // characters and flags: new texts (malloc), one flag per character.
  virtual int GetUpperString(char** characters, char** flags) = 0;
  virtual int GetLowerText(CC5TPSFormattedText** out) = 0;
  virtual int GetLowerString(char** characters, char** flags) = 0;
  virtual int GetBoxText(int row, int box, CC5TPSFormattedText** out) = 0;
  virtual int GetBoxString(int row, int box, char** characters, char** flags) = 0;
  virtual int GetLeaderCount(std::int32_t* out) = 0;
  virtual int GetLeader(CC5TPSLeader** out, int index) = 0;
  virtual int GetView(CC5TPSShape** out) = 0;
  virtual int GetViewAxis(double out[9]) = 0;
  virtual int GetSurfaceCount(std::int32_t* out, int components) = 0;
  virtual int GetSurface(int index, CC5UserSurface** out) = 0;
  // out: the single child entity of the component's group, new and the caller's.
  // out: the single child entity of the component's group, kept by the
  // document (the caller does not delete it), or null.
  virtual int GetGeometry(int index, CC5Entity** out) = 0;
  virtual int GetDimension(CC5TPSShape** out) = 0;
  virtual int GetAuxiliaryFeatureIndicator(int row, CC5TPSAuxiliaryFeatureIndicator** out) = 0;
  virtual int IsSemantic(std::uint8_t* out) = 0;
  virtual int GetSemantic(CC5TPSGDTSemantic** out) = 0;
};

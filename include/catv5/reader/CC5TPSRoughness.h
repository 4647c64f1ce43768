// A roughness symbol ("CATTPSRoughness"): symbol type and contact area, the
// inverted flag, the lay symbol, the eight texts around the symbol (formatted
// or as characters and flags), text style and frame, orientation, leaders,
// view and view axis, toleranced surfaces and geometry, and from the drawing
// standards the extension line and the leader anchor. Everything handed out
// is new and the caller's, geometry entities included.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"

class CC5Entity;
class CC5TPSFormattedText;
class CC5TPSLeader;
struct CC5TPSTextFrame;
struct CC5TPSTextStyle;

class CATV5_API CC5TPSRoughness : public CC5TPSShape {
 public:
  virtual int IsShown(std::int32_t* out) = 0;
  virtual int GetLayer(std::int32_t* out) = 0;
  virtual int GetPositionAndAngle(double out[4]) = 0;
  virtual int GetTextFrame(CC5TPSTextFrame* out) = 0;
  virtual int GetTextStyle(CC5TPSTextStyle** out) = 0;
  virtual int GetRoughType(std::int32_t* type, std::int32_t* contactArea) = 0;
  virtual int GetRoughInvert(std::int32_t* out) = 0;
  virtual int GetRoughMode(std::int32_t* out) = 0;
  // index 1..8.
  virtual int GetText(int index, CC5TPSFormattedText** out) = 0;
  virtual int GetString(int index, char** characters, char** flags) = 0;
  virtual int GetView(CC5TPSShape** out) = 0;
  virtual int GetViewAxis(double out[9]) = 0;
  virtual int GetSurfaceCount(std::int32_t* out, int components) = 0;
  virtual int GetSurface(int index, CC5UserSurface** out) = 0;
  // out: the single child entity of the component's group, kept by the
  // document (the caller does not delete it), or null.
  virtual int GetGeometry(int index, CC5Entity** out) = 0;
  virtual int GetLeaderCount(std::int32_t* out) = 0;
  virtual int GetLeader(CC5TPSLeader** out, int index) = 0;
  virtual int GetOrientation(CC5TPSShape** out, double values[4]) = 0;
  virtual int GetExtensionLine(double* overrun, double* gap, std::uint8_t* lengthSymbol) = 0;
  virtual int GetLeaderAnchor(std::uint8_t* out, double* gap) = 0;
};

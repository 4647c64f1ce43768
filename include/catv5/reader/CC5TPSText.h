// A text annotation ("CATTPSText"): its rich text (characters, symbol flags,
// formatted text and style), its position and layout, its frame, layer,
// visibility, leaders, view, view axis, surfaces and geometry. Every query
// reads the attributes of the feature and of its drawing annotation anew.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"

class CC5Entity;
class CC5TPSFormattedText;
class CC5TPSLeader;
struct CC5TPSTextStyle;

// What CC5TPSText::GetText hands out. The texts (malloc) and the formatted
// text belong to the record: it frees them when it is refilled or goes.
struct CATV5_API CC5TPSTextInfo {
  CC5TPSTextInfo() = default;
  CC5TPSTextInfo(const CC5TPSTextInfo&) = delete;
  CC5TPSTextInfo& operator=(const CC5TPSTextInfo&) = delete;
  ~CC5TPSTextInfo();
  // Frees and clears the texts and the formatted text.
  void Release();

  std::int32_t ParallelToScreen = 0;
  char* Text = nullptr;
  double PositionX = 0.0;
  double PositionY = 0.0;
  double BlocReal = 0.0;
  double Angle = 0.0;
  // One '0' or '1' per character of Text ('1': the byte is a symbol code).
  char* Attributes = nullptr;
  double WrappingWidth = 0.0;
  CC5TPSFormattedText* FormattedText = nullptr;
};

struct CATV5_API CC5TPSTextFrame {
  std::int32_t OrientationReference = 0;
  std::int32_t AnchorLeaderDelta = 0;
  std::int32_t LineThickness = 0;
  std::int32_t LineType = 0;
  std::int32_t Color[3] = {0, 0, 0};
  double LineSpacing = 0.0;
  std::int32_t FrameDescriptor = 0;
  std::int32_t AnchorUnits = 0;
  std::int32_t AnchorTens = 0;
  std::int32_t Justification = 0;
  std::int32_t DisplayMode = 0;
  double SubscriptOffset = 0.0;
  double SubscriptSize = 0.0;
  double SuperscriptOffset = 0.0;
  double SuperscriptSize = 0.0;
  std::uint8_t FrameFlag = 0;
};

class CATV5_API CC5TPSText : public CC5TPSShape {
 public:
  virtual int IsShown(std::int32_t* out) = 0;
  virtual int GetLayer(std::int32_t* out) = 0;
  // style: a new record (the caller deletes it) or null.
  virtual int GetText(CC5TPSTextInfo* info, CC5TPSTextStyle** style) = 0;
  virtual int GetTextFrame(CC5TPSTextFrame* out) = 0;
  virtual int GetLeaderCount(std::int32_t* out) = 0;
  // out: a new leader (the caller deletes it) or null.
  virtual int GetLeader(CC5TPSLeader** out, int index) = 0;
  // out: a new view annotation (the caller deletes it) or null.
  virtual int GetView(CC5TPSShape** out) = 0;
  virtual int GetViewAxis(double out[9]) = 0;
  virtual int GetSurfaceCount(std::int32_t* out, int components) = 0;
  virtual int GetSurface(int index, CC5UserSurface** out) = 0;
  // out: the single child entity of the component's group, new and the caller's, or null.
  virtual int GetGeometry(int index, CC5Entity** out) = 0;
};

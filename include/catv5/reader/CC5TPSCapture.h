// A capture ("CATTPSCapture"): a saved presentation of a part or product with
// its four state flags, its own text with frame and leaders, a hidden text, a
// camera (a named view or the cached camera), the bodies it shows or hides and
// the annotation views and annotations it lists.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"
#include "catv5/reader/CC5TPSText.h"

class CC5Entity;
class CC5NamedView;
class CC5TPSLeader;
struct CC5TPSTextStyle;

struct CATV5_API CaptureCamera {
  double Values[14] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::uint8_t Flag = 0;
};

// Camera kinds of CC5TPSCapture::GetCamera.
inline constexpr int kCaptureNoCamera = 0;
inline constexpr int kCaptureNamedView = 1;
inline constexpr int kCaptureCachedCamera = 2;

class CATV5_API CC5TPSCapture : public CC5TPSShape {
 public:
  virtual int IsShown(std::int32_t* out) = 0;
  virtual int GetLayer(std::int32_t* out) = 0;
  virtual int GetText(CC5TPSTextInfo* info, CC5TPSTextStyle** style) = 0;
  virtual int GetTextFrame(CC5TPSTextFrame* out) = 0;
  virtual int GetLeaderCount(std::int32_t* out) = 0;
  // Index first (unlike the other annotations); out: a new leader or null.
  virtual int GetLeader(int index, CC5TPSLeader** out) = 0;
  virtual int GetThreeDState(std::uint8_t* out) = 0;
  virtual int GetClippingPlaneState(std::uint8_t* out) = 0;
  virtual int GetActiveViewState(std::uint8_t* out) = 0;
  virtual int GetCurrentState(std::uint8_t* out) = 0;
  virtual int GetViewCount(std::int32_t* out) = 0;
  virtual int GetView(int index, CC5TPSShape** out) = 0;
  virtual int GetCaptureView(CC5TPSShape** out) = 0;
  // out: a new text (malloc) or null.
  virtual int GetHiddenText(char** out) = 0;
  // named: a new named view (the caller deletes it) for kind 1.
  virtual int GetCamera(std::int32_t* kind, CaptureCamera* camera, CC5NamedView** named) = 0;
  virtual int GetAnnotationCount(std::int32_t* out) = 0;
  // Views and annotations of a referenced part use the part the capture
  // opened: release them before the capture.
  virtual int GetAnnotation(int index, CC5TPSShape** out) = 0;
  virtual int GetManageHideShowBody(std::uint8_t* out) = 0;
  virtual int GetPartBodyCount(std::int32_t* out) = 0;
  // array: a new array (free) of count entities the part's context hands out.
  virtual int GetPartBody(int index, std::int32_t* count, CC5Entity*** array) = 0;
  virtual int GetProductBodyCount(std::int32_t* out) = 0;
  virtual int GetProductBody(int index, std::int32_t* tag) = 0;
};

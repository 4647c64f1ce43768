// A flag note ("CATTPSFlagNote"): a text annotation that also carries
// hyperlinks (literal ids of its "FlagNoteBloc", their texts kept by the
// document properties) and the string of its "TextBloc".
#pragma once

#include <cstdint>
#include <vector>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"

class CC5Entity;
class CC5TPSLeader;
struct CC5TPSTextFrame;
struct CC5TPSTextInfo;
struct CC5TPSTextStyle;

class CATV5_API CC5TPSFlagNote : public CC5TPSShape {
 public:
  virtual int IsShown(std::int32_t* out) = 0;
  virtual int GetLayer(std::int32_t* out) = 0;
  virtual int GetText(CC5TPSTextInfo* info, CC5TPSTextStyle** style) = 0;
  virtual int GetTextFrame(CC5TPSTextFrame* out) = 0;
  virtual int GetHyperlinkCount(std::int32_t* out) = 0;
  // out: the text the document properties keep (not to be freed).
  virtual int GetHyperlink(const char** out, int index) = 0;
  virtual int GetLeaderCount(std::int32_t* out) = 0;
  virtual int GetLeader(CC5TPSLeader** out, int index) = 0;
  virtual int GetView(CC5TPSShape** out) = 0;
  virtual int GetViewAxis(double out[9]) = 0;
  virtual int GetSurfaceCount(std::int32_t* out, int components) = 0;
  // out: a new user surface (the caller deletes it) or null.
  virtual int GetSurface(int index, CC5UserSurface** out) = 0;
  // out: the single child entity of the component's group, new and the caller's, or null.
  virtual int GetGeometry(int index, CC5Entity** out) = 0;
  // out: a new text (malloc) or null.
  virtual int GetTextBlocString(char** out) = 0;
};

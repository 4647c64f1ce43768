// A weld symbol annotation ("CATTPSWeld"): its basic symbols with their
// modifiers in the compact or extended layout, side modifiers, identification
// line, anchor-leader symbols, encoded texts, staggering, text, frame,
// leaders, view and view axis. Every query reads the drawing annotation anew.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5TPSShape.h"
#include "catv5/reader/CC5TPSText.h"

class CC5TPSFormattedText;
class CC5TPSLeader;
struct CC5TPSTextStyle;

struct CATV5_API WeldViewAxis {
  double Values[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

class CATV5_API CC5TPSWeld : public CC5TPSShape {
 public:
  virtual int IsShown(std::int32_t* out) = 0;
  virtual int GetText(CC5TPSTextInfo* info, CC5TPSTextStyle** style) = 0;
  virtual int GetTextFrame(CC5TPSTextFrame* out) = 0;
  virtual int GetLeaderCount(std::int32_t* out) = 0;
  // out: a new leader (the caller deletes it) or null.
  virtual int GetLeader(CC5TPSLeader** out, int index) = 0;
  virtual int GetView(CC5TPSShape** out) = 0;
  virtual int GetViewAxis(WeldViewAxis* out) = 0;
  virtual int GetIdentificationLineState1(std::int32_t* out) = 0;
  virtual int GetIdentificationLineState2(std::int32_t* out) = 0;
  virtual int GetIdentificationLineState3(std::int32_t* out) = 0;
  virtual int GetAnchorLeaderSymbol1(std::int32_t* out) = 0;
  virtual int GetAnchorLeaderSymbol2(std::int32_t* out) = 0;
  // out: a new formatted text of encoded string 0-14 (the caller deletes it) or null.
  virtual int GetFormattedString(int index, CC5TPSFormattedText** out) = 0;
  // out: the characters (malloc) of encoded string 0-4; 17 when one is a symbol code.
  virtual int GetString(int index, char** out) = 0;
  // out: the flags (malloc) of encoded string 0-4, one '0' or '1' per character.
  virtual int GetStringAttributes(int index, char** out) = 0;
  virtual int GetSymbol(std::int32_t* out, int symbolIndex) = 0;
  virtual int GetSymbolModifier(std::int32_t* out, int symbolIndex) = 0;
  virtual int GetSideModifier(std::int32_t* out, int side) = 0;
  virtual int GetStaggered(std::int32_t* out) = 0;
  virtual int GetStaggeredDisplay(std::int32_t* out) = 0;
  virtual int GetStaggeredDisplayOffset(double* out) = 0;
  virtual int IsExtendedLayout(std::int32_t* out) = 0;
};

// The formatted text of an annotation's rich text: its framed ranges, its runs
// with their styles, its symbols and its plain text, from one full parse done
// at the first query. Everything handed out is malloc'd and the caller's.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"
#include "catv5/reader/CC5RtfRecords.h"

class CATV5_API CC5TPSFormattedText : public CC5Object {
 public:
  ~CC5TPSFormattedText() override;
  virtual int GetFrames(int* count, CC5RtfFrameRecord** frames) = 0;
  virtual int GetRuns(int* count, CC5RtfRunRecord** runs) = 0;
  virtual int GetSymbols(int* count, CC5RtfSymbolRecord** symbols) = 0;
  virtual int GetPlainText(char** text) = 0;
};

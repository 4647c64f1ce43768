// The implementation classes and helpers behind catv5/reader/CC5TPSFormattedText.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5TPSFormattedText.h"
#include "reader/annotations/CC5TPSShapeInside.h"
#include "reader/annotations/text/RtfParser.h"
#include "reader/annotations/text/Symbols.h"

class CC5TPSAppInside;
class CC5StdBlockSymbolLookup;

class CC5TPSFormattedTextInside : public CC5TPSFormattedText {
 public:
  // `standards` (not owned, may be null) and `standardVersion` are what the
  // annotation's common attributes give for its drawing standard.
  CC5TPSFormattedTextInside(CC5StdTableLookup* standards, int standardVersion, const char* rtf, double slant,
                            int parameterFlag, int plainTextFlag);
  // The annotation's own: the standards block and drawing standard version
  // come from its common attributes (null: none); the object keeps its own
  // lookup over that block, so it may outlive the annotation.
  CC5TPSFormattedTextInside(CC5TPSAppInside* app, const char* rtf, double slant, int parameterFlag,
                            int plainTextFlag);
  ~CC5TPSFormattedTextInside() override;
  CC5TPSFormattedTextInside(const CC5TPSFormattedTextInside&) = delete;
  CC5TPSFormattedTextInside& operator=(const CC5TPSFormattedTextInside&) = delete;

  int GetFrames(int* count, CC5RtfFrameRecord** frames) override;
  int GetRuns(int* count, CC5RtfRunRecord** runs) override;
  int GetSymbols(int* count, CC5RtfSymbolRecord** symbols) override;
  int GetPlainText(char** text) override;

 private:
  std::uint8_t plainText_ = 0;
  char* text_ = nullptr;
  double slant_ = 0.0;
  std::int32_t parameterFlag_ = 0;
  CC5RtfParser* parser_ = nullptr;
  CC5StdTableLookup* standards_ = nullptr;
  std::int32_t standardVersion_ = 0;
  CC5StdBlockSymbolLookup* ownedLookup_ = nullptr;
};

// Position of a line feed in a flagged text of `length` bytes: the first one
// (or the last, with `last`) whose flag is '0', so that the symbol code 10
// ("SYMMETRY") is never taken for one. Only character positions (even
// offsets) are looked at; -1 when there is none.
int CC5FindFlaggedLineFeed(const char* flagged, int length, bool last);

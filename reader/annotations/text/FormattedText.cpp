/*
 * Answers queries about one annotation text by handing a private copy of it to an RTF parser,
 * together with the drawing standard's symbol lookup and version. Each query parses the text
 * afresh and passes the resulting array to the caller, or frees it when the caller gave no place
 * for it. Texts marked as plain bypass the parser. The queries return 1 on every path, so callers
 * must look at the outputs to learn whether anything was found.
 */
#include "reader/annotations/text/FormattedTextInside.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "reader/annotations/CC5TPSAppInside.h"
#include "reader/annotations/text/StdSymbolLookup.h"
#include "reader/product/CC5PartStandards.h"

namespace {

// Null comes back for null input and for a failed allocation alike. The copy is from malloc and
// must be released with free.
char* Copy(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text);
  auto* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) std::memcpy(copy, text, n + 1);
  return copy;
}

}  // namespace

CC5TPSFormattedText::~CC5TPSFormattedText() = default;

// If the parser cannot be allocated the object still exists; its parsing queries then report
// nothing.
CC5TPSFormattedTextInside::CC5TPSFormattedTextInside(CC5StdTableLookup* standards, int standardVersion,
                                                     const char* rtf, double slant, int parameterFlag,
                                                     int plainTextFlag)
    : plainText_(plainTextFlag != 0 ? 1 : 0),
      text_(Copy(rtf)),
      slant_(slant),
      parameterFlag_(parameterFlag),
      parser_(new (std::nothrow) CC5RtfParser),
      standards_(standards),
      standardVersion_(standardVersion) {}

CC5TPSFormattedTextInside::CC5TPSFormattedTextInside(CC5TPSAppInside* app, const char* rtf, double slant,
                                                     int parameterFlag, int plainTextFlag)
    : CC5TPSFormattedTextInside(nullptr, 0, rtf, slant, parameterFlag, plainTextFlag) {
  if (app == nullptr) return;
  CC5PartStandards* standards = app->GetStandardsBlock();
  CC5StdBlock* block = standards != nullptr ? standards->GetBlock() : nullptr;
  if (block != nullptr) {
    // The block is wrapped in a lookup that this object deletes itself, unlike a lookup passed to
    // the other constructor. If the allocation fails, standards_ stays null.
    ownedLookup_ = new (std::nothrow) CC5StdBlockSymbolLookup(block);
    standards_ = ownedLookup_;
  }
  std::int32_t version = 0;
  app->GetDrwStandardVersion(&version);
  standardVersion_ = version;
}

CC5TPSFormattedTextInside::~CC5TPSFormattedTextInside() {
  std::free(text_);
  delete parser_;
  delete ownedLookup_;
}

int CC5TPSFormattedTextInside::GetFrames(int* count, CC5RtfFrameRecord** frames) {
  if (count != nullptr) *count = 0;
  if (frames != nullptr) *frames = nullptr;
  if (text_ == nullptr || plainText_ != 0 || parser_ == nullptr) return 1;
  CC5RtfFrameRecord* out = nullptr;
  parser_->GetFrames(text_, &out, standards_, standardVersion_, 0, 1);
  if (frames != nullptr) {
    *frames = out;
    // The count is filled only along with the array; a caller asking for the count alone gets 0.
    if (count != nullptr && out != nullptr) *count = parser_->FrameCount();
  } else {
    std::free(out);
  }
  return 1;
}

int CC5TPSFormattedTextInside::GetRuns(int* count, CC5RtfRunRecord** runs) {
  if (count != nullptr) *count = 0;
  if (runs != nullptr) *runs = nullptr;
  if (text_ == nullptr || plainText_ != 0 || parser_ == nullptr) return 1;
  CC5RtfRunRecord* out = nullptr;
  parser_->GetRuns(text_, &out, standards_, standardVersion_, 1);
  if (out == nullptr) return 1;
  const int n = parser_->RunCount();
  for (int i = 0; i < n; ++i) {
    // Slant and parameter flag belong to the whole text, so each run receives the same values.
    out[i].Slant = slant_;
    out[i].ParameterFlag = parameterFlag_;
  }
  if (runs != nullptr) {
    *runs = out;
    if (count != nullptr) *count = n;
  } else {
    // Run records are released through their own helper, with the count, not with a bare free.
    CC5FreeRunRecords(out, n);
  }
  return 1;
}

int CC5TPSFormattedTextInside::GetSymbols(int* count, CC5RtfSymbolRecord** symbols) {
  if (count != nullptr) *count = 0;
  if (symbols != nullptr) *symbols = nullptr;
  if (text_ == nullptr || plainText_ != 0 || parser_ == nullptr) return 1;
  int n = 0;
  CC5RtfSymbolRecord* out = nullptr;
  parser_->GetSymbols(text_, &n, &out, standards_, standardVersion_, 1);
  if (symbols != nullptr) {
    *symbols = out;
    if (count != nullptr) *count = n;
  } else {
    CC5FreeSymbolRecords(out, n);
  }
  return 1;
}

// The caller receives a malloc'd copy, or null when there is no text.
int CC5TPSFormattedTextInside::GetPlainText(char** text) {
  if (text == nullptr) return 1;
  *text = nullptr;
  if (plainText_ != 0) {
    *text = Copy(text_);
    return 1;
  }
  if (text_ == nullptr || parser_ == nullptr) return 1;
  int n = 0;
  CC5RtfSymbolRecord* symbols = nullptr;
  // The symbols are a by-product here and are freed at once; only the returned plain text is
  // copied out.
  const char* plain = parser_->GetSymbols(text_, &n, &symbols, standards_, standardVersion_, 1);
  CC5FreeSymbolRecords(symbols, n);
  *text = Copy(plain);
  return 1;
}

int CC5FindFlaggedLineFeed(const char* flagged, int length, bool last) {
  if (flagged == nullptr || length < 2) return -1;
  int found = -1;
  // Bytes come in pairs of character and flag, and an odd last byte is ignored. For 'A' '0' '\n'
  // '1' '\n' '0' the feed at 2 is skipped for its flag and the result is 4.
  for (int i = 0; i + 1 < length; i += 2) {
    if (flagged[i] == '\n' && flagged[i + 1] == '0') {
      found = i;
      if (!last) break;
    }
  }
  return found;
}

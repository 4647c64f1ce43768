// The reader's rich-text (RTF) parser of annotation texts. One object reads
// one text, either as a single run (the text and its style) or fully (runs with
// their styles and positions, framed ranges and symbols). Two output forms:
// flagged text (a character byte and a flag byte per character, '1' for a
// symbol code) and plain UTF-8 text with a list of the symbols in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catv5/reader/CC5RtfRecords.h"
#include "catv5/reader/CC5TPSTextStyle.h"
#include "reader/annotations/text/Symbols.h"

// Result codes of the reading machine.
enum : int {
  kRtfOk = 0,
  kRtfStackUnderflow = 1,
  kRtfStackOverflow = 2,
  kRtfUnmatchedBrace = 3,
  kRtfInvalidHex = 4,
  kRtfBadTable = 5,
  kRtfUnknownInputState = 6,
  kRtfEndOfText = 7
};

class CC5RtfParser {
 public:
  // Limits on the tokens of a text: longer ones are cut there and the rest skipped.
  static constexpr int kMaxKeywordLetters = 31;
  static constexpr int kMaxParameterDigits = 19;
  static constexpr int kMaxNameBytes = 99;

  CC5RtfParser();
  ~CC5RtfParser();
  CC5RtfParser(const CC5RtfParser&) = delete;
  CC5RtfParser& operator=(const CC5RtfParser&) = delete;

  // Single-run parses; the flagged text is malloc'd (null for a null text).
  char* ParseWithStyle(const char* rtf, CC5TPSTextStyle** style, int symbolDecoding);
  char* ParseWithoutStyle(const char* rtf);

  // The main loop on the text, the output up to its first zero byte copied
  // (malloc'd), one saved state popped.
  char* ParseToText(const char* rtf);
  // The full parse, once per object.
  void EnsureParsed(const char* rtf);

  // Full-parse getters; each returns the cached result text (owned by the
  // parser) or null. The first one called decides the mode.
  const char* GetRuns(const char* rtf, CC5RtfRunRecord** runs, CC5StdTableLookup* standards, int version,
                      int symbolNames);
  const char* GetSymbols(const char* rtf, int* count, CC5RtfSymbolRecord** symbols, CC5StdTableLookup* standards,
                         int version, int symbolNames);
  const char* GetFrames(const char* rtf, CC5RtfFrameRecord** frames, CC5StdTableLookup* standards, int version,
                        int unused, int symbolNames);

  // The machine's steps.
  int Parse(const char* text);
  int PushState();
  int PopState();
  int ParseKeyword(const char* text, int* consumed);
  int TranslateKeyword(const char* keyword, int parameter, bool hasParameter, const char* following, int* consumed);
  int ApplyProperty(int index, int value);
  int ParseSpecialKeyword(int action);
  int ChangeDestination(int index);
  int ParseChar(unsigned char c, const char* following, int* consumed);
  void PutCharWithFlag(unsigned char c, int flag);
  void PutBytes(const unsigned char* bytes, int count);
  int CountRuns(const char* text);

  int RunCount() const { return runCount_; }
  int FrameCount() const { return frameCount_; }
  const std::vector<std::string>& Fonts() const { return fonts_; }
  struct Colour {
    std::int32_t Red = 0, Green = 0, Blue = 0;
  };
  const std::vector<Colour>& Colours() const { return colours_; }
  // The pre-scan's keywords in order, and its paragraph map (-1: no entry).
  std::vector<std::string> Keywords() const;
  int ParagraphRun(int paragraph) const;
  bool SymbolDecoding() const { return symbolDecoding_ != 0; }
  void SetSymbolDecoding(bool on) { symbolDecoding_ = on ? 1 : 0; }

  struct ParagraphProps {
    std::int32_t LeftIndent = 0, RightIndent = 0, FirstIndent = 0;
  };
  struct SectionProps {
    std::int32_t Columns = 0;
    std::uint8_t BreakKind = 0;
    std::int32_t PageNumberX = 0, PageNumberY = 0;
    std::uint8_t PageNumberFormat = 0;
  };
  struct DocumentProps {
    std::int32_t PaperWidth = 0, PaperHeight = 0, MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
    std::int32_t FirstPage = 0;
    std::uint8_t FacingPages = 0, Landscape = 0;
  };
  const ParagraphProps& Paragraph() const { return paragraph_; }
  const SectionProps& Section() const { return section_; }
  const DocumentProps& Document() const { return document_; }

 private:
  struct Style {
    std::int32_t Bold = 0, Underline = 0, Italic = 0;
    double CharHeight = 0.0, WidthRatio = 100.0, Spacing = 0.0;
    std::int32_t Justification = 0;
    std::uint8_t Strikethrough = 0, Overline = 0, Subscript = 0, Superscript = 0;
    std::int32_t FontNumber = 0, ColourNumber = 0;
    std::int32_t Start = 0, End = 0;
  };
  struct SavedState {
    ParagraphProps Paragraph;
    SectionProps Section;
    DocumentProps Document;
    int Destination;
    int Input;
  };

  int CurrentRun() const;
  void CloseBraceBookkeeping();
  int ReadSymbolKeyword(const char* text, int* consumed, bool* handled);
  int ReadFontTable(const char* text, int* consumed);
  void ParagraphKeyword();
  void FrameKeyword(const std::string& keyword);
  void EmitSymbol(const CC5AnnotationSymbol* symbol, const unsigned char* bytes, int count);
  void EmitPlain(const unsigned char* bytes, int count);
  void AllocateRuns(int count);
  const char* FontName(int number, bool firstForOthers) const;
  bool ColourOf(int number, bool firstForOthers, Colour* out) const;

  int runCount_ = 0;
  int frameCount_ = 0;
  std::vector<std::string> fonts_;
  std::vector<Colour> colours_;
  // Pre-scan: its own copy of the text, the keywords as ranges in it, the
  // paragraph map indexed by paragraph number.
  std::string scanCopy_;
  std::vector<std::pair<int, int>> keywords_;
  std::vector<int> paragraphMap_;
  bool paragraphMapEmpty_ = true;
  std::vector<std::pair<int, int>> frames_;
  std::vector<int> frameTypes_;
  std::vector<std::pair<int, int>> symbolRanges_;
  std::vector<std::uint16_t> symbolCodes_;
  std::vector<std::string> symbolNames_;
  int groupDepth_ = 0;
  bool skipUnknown_ = false;
  int binaryCount_ = 0;
  std::int64_t numericParameter_ = 0;
  int destination_ = 0;
  int input_ = 0;
  std::vector<Style> runs_;
  ParagraphProps paragraph_;
  SectionProps section_;
  DocumentProps document_;
  std::vector<SavedState> states_;
  std::vector<unsigned char> output_;
  Colour building_;
  bool haveResult_ = false;
  std::string result_;
  int hexDigits_ = 0;
  int hexValue_ = 0;
  bool symbolFlag_ = false;
  int symbolDecoding_ = 1;
  bool symbolFontFlag_ = false;
  bool frameRecord_ = false;  // a frame being built exists
  std::pair<int, int> frame_{0, 0};
  int framingCounter_ = 0;
  int characterCounter_ = 0;
  int paragraphCounter_ = 0;
  bool frameArmed_ = false;
  bool fullMode_ = false;
  int frameType_ = 0;
  int nameMode_ = 0;  // 1: plain text with symbol names
  // The last '<' of the text being parsed (null: none), so that a "symb"
  // without a name after it is known at once.
  const char* parseText_ = nullptr;
  const char* lastAngle_ = nullptr;
  CC5StdTableLookup* standards_ = nullptr;
  int version_ = 0;
};

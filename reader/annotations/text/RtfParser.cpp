/*
 * Turns RTF text into plain output bytes, plus records of its style runs, symbols and frames. The
 * run, symbol and frame getters share one cached parse: a pre-scan counts the runs and maps
 * paragraphs to them, the runs are allocated, and then a main loop walks the text and fills
 * everything in. That loop sends each byte to the group stack, the keyword reader or the character
 * writer, according to the current input mode and destination. Two counters follow the written
 * text and supply run and frame positions. The style-returning and plain entry points skip the
 * cache and the pre-scan, and parse each text with a single run.
 */
#include "reader/annotations/text/RtfParser.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/text/Utf.h"

namespace {

enum Kind { kCharacter, kDestination, kProperty, kSpecial, kNoAction };

enum Property {
  kBold, kUnderline, kItalic, kHeight, kSpacing, kWidth, kFont, kColour, kJustification,
  kStrike, kOverline, kSubscript, kSuperscript, kLeftIndent, kRightIndent, kFirstIndent,
  kColumns, kBreakKind, kPageNumberX, kPageNumberY, kPageNumberFormat, kPaperWidth, kPaperHeight,
  kMarginLeft, kMarginRight, kMarginTop, kMarginBottom, kFirstPage, kFacingPages, kLandscape
};

enum Special { kBinary, kHexadecimal, kSkipUnknown };

// One row of the keyword table. `index` depends on `kind`: a byte to write for kCharacter, a
// Property or a Special for those two kinds. `defaultValue` applies when the text gives no number,
// and `forced` makes it win over a number that is given.
struct KeywordEntry {
  const char* keyword;
  int defaultValue;
  bool forced;
  Kind kind;
  int index;
};

// Forced rows let several keywords share one property: \ql, \qr, \qc and \qj store 0, 1, 2 and 3,
// and \qc7 still stores 2. An unforced row takes the number, so \b stores 1 and \b0 stores 0.
constexpr KeywordEntry kKeywords[] = {
    // Character properties of the run.
    {"b", 1, false, kProperty, kBold},
    {"ul", 1, false, kProperty, kUnderline},
    {"i", 1, false, kProperty, kItalic},
    {"fs", 1, false, kProperty, kHeight},
    {"expnd", 1, false, kProperty, kSpacing},
    {"charscalex", 1, false, kProperty, kWidth},
    {"f", 1, false, kProperty, kFont},
    {"cf", 1, false, kProperty, kColour},
    {"ql", 0, true, kProperty, kJustification},
    {"qr", 1, true, kProperty, kJustification},
    {"qc", 2, true, kProperty, kJustification},
    {"qj", 3, true, kProperty, kJustification},
    {"strike", 1, false, kProperty, kStrike},
    {"ol", 1, false, kProperty, kOverline},
    {"sub", 1, false, kProperty, kSubscript},
    {"super", 1, false, kProperty, kSuperscript},
    // Paragraph, section and document properties.
    {"li", 0, false, kProperty, kLeftIndent},
    {"ri", 0, false, kProperty, kRightIndent},
    {"fi", 0, false, kProperty, kFirstIndent},
    {"cols", 1, false, kProperty, kColumns},
    {"sbknone", 0, true, kProperty, kBreakKind},
    {"sbkcol", 1, true, kProperty, kBreakKind},
    {"sbkeven", 2, true, kProperty, kBreakKind},
    {"sbkodd", 3, true, kProperty, kBreakKind},
    {"sbkpage", 4, true, kProperty, kBreakKind},
    {"pgnx", 0, false, kProperty, kPageNumberX},
    {"pgny", 0, false, kProperty, kPageNumberY},
    {"pgndec", 0, true, kProperty, kPageNumberFormat},
    {"pgnucrm", 1, true, kProperty, kPageNumberFormat},
    {"pgnlcrm", 2, true, kProperty, kPageNumberFormat},
    {"pgnucltr", 3, true, kProperty, kPageNumberFormat},
    {"pgnlcltr", 4, true, kProperty, kPageNumberFormat},
    {"paperw", 12240, false, kProperty, kPaperWidth},
    {"paperh", 15480, false, kProperty, kPaperHeight},
    {"margl", 1800, false, kProperty, kMarginLeft},
    {"margr", 1800, false, kProperty, kMarginRight},
    {"margt", 1440, false, kProperty, kMarginTop},
    {"margb", 1440, false, kProperty, kMarginBottom},
    {"pgnstart", 1, true, kProperty, kFirstPage},
    {"facingp", 1, true, kProperty, kFacingPages},
    {"landscape", 1, true, kProperty, kLandscape},
    // Characters; the two empty keywords never match.
    {"par", 0, false, kCharacter, 10},
    {"tab", 0, false, kCharacter, 9},
    {"ldblquote", 0, false, kCharacter, 34},
    {"rdblquote", 0, false, kCharacter, 34},
    {"{", 0, false, kCharacter, '{'},
    {"}", 0, false, kCharacter, '}'},
    {"\\", 0, false, kCharacter, '\\'},
    {"", 0, false, kCharacter, 0},
    {"", 0, false, kCharacter, 0},
    // Special actions.
    {"bin", 0, false, kSpecial, kBinary},
    {"'", 0, false, kSpecial, kHexadecimal},
    {"*", 0, false, kSpecial, kSkipUnknown},
    // Destinations whose text is dropped.
    {"author", 0, false, kDestination, 0},
    {"buptim", 0, false, kDestination, 0},
    {"colortbl", 0, false, kDestination, 0},
    {"comment", 0, false, kDestination, 0},
    {"creatim", 0, false, kDestination, 0},
    {"doccomm", 0, false, kDestination, 0},
    {"footer", 0, false, kDestination, 0},
    {"footerf", 0, false, kDestination, 0},
    {"footerl", 0, false, kDestination, 0},
    {"footerr", 0, false, kDestination, 0},
    {"footnote", 0, false, kDestination, 0},
    {"ftncn", 0, false, kDestination, 0},
    {"ftnsep", 0, false, kDestination, 0},
    {"ftnsepc", 0, false, kDestination, 0},
    {"header", 0, false, kDestination, 0},
    {"headerf", 0, false, kDestination, 0},
    {"headerl", 0, false, kDestination, 0},
    {"headerr", 0, false, kDestination, 0},
    {"info", 0, false, kDestination, 0},
    {"keywords", 0, false, kDestination, 0},
    {"operator", 0, false, kDestination, 0},
    {"pict", 0, false, kDestination, 0},
    {"printim", 0, false, kDestination, 0},
    {"private1", 0, false, kDestination, 0},
    {"revtim", 0, false, kDestination, 0},
    {"rxe", 0, false, kDestination, 0},
    {"stylesheet", 0, false, kDestination, 0},
    {"subject", 0, false, kDestination, 0},
    {"tc", 0, false, kDestination, 0},
    {"title", 0, false, kDestination, 0},
    {"txe", 0, false, kDestination, 0},
    {"xe", 0, false, kDestination, 0},
    {"red", 0, false, kDestination, 0},
    {"green", 0, false, kDestination, 0},
    {"blue", 0, false, kDestination, 0},
    // Read before the lookup.
    {"fonttbl", 0, false, kNoAction, 0},
    {"symb", 0, false, kNoAction, 0},
};
// A row added or removed has to be matched here; the count includes the two empty keywords.
static_assert(sizeof kKeywords / sizeof kKeywords[0] == 90, "the keyword table has 90 entries");

// A destination index that would leave the current destination alone; ChangeDestination treats
// other values as text to drop.
constexpr int kKeepDestination = 100;

// ASCII only and independent of the locale, so bytes from 0x80 up end a keyword.
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Returns a zero-terminated malloc copy that the receiver releases with std::free, or null when
// memory runs out. `text` may be null when `n` is 0, as the data of an empty vector can be, hence
// the guard around memcpy.
char* CopyText(const char* text, std::size_t n) {
  auto* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy == nullptr) return nullptr;
  if (n != 0) std::memcpy(copy, text, n);
  copy[n] = 0;
  return copy;
}

// Three malloc'd integers in the order red, green, blue, or null when memory runs out. They are
// released with std::free, as CC5FreeRunRecords and the CC5TPSTextStyle destructor do.
std::int32_t* NewColour(std::int32_t red, std::int32_t green, std::int32_t blue) {
  auto* colour = static_cast<std::int32_t*>(std::malloc(3 * sizeof(std::int32_t)));
  if (colour != nullptr) {
    colour[0] = red;
    colour[1] = green;
    colour[2] = blue;
  }
  return colour;
}

// The UTF-8 bytes of a code unit of the Basic Multilingual Plane; 0 when it
// has none (a lone surrogate).
int EncodeUtf8(char16_t unit, unsigned char out[3]) {
  const char16_t source[1] = {unit};
  const char16_t* from = source;
  unsigned char* to = out;
  // One UTF-16 unit needs at most three UTF-8 bytes, so `out + 3` is a sufficient limit. Strict
  // conversion is what turns a lone surrogate into a failure, and so into 0.
  if (catv5::text::ConvertRangeUtf16ToUtf8(&from, source + 1, &to, out + 3, catv5::text::kStrictConversion) !=
      catv5::text::kConversionOk)
    return 0;
  return static_cast<int>(to - out);
}

// Whether lead and second byte begin the three-byte form of a symbol character.
bool StartsKnownGroup(unsigned char lead, unsigned char second) {
  std::size_t count = 0;
  const CC5AnnotationSymbol* symbols = CC5AnnotationSymbols(&count);
  for (std::size_t k = 0; k < count; ++k) {
    const char16_t c = symbols[k].Character;
    // Characters below 0x800 take one or two bytes in UTF-8 and have no three-byte form to
    // compare.
    if (c < 0x800) continue;
    // Builds the first two UTF-8 bytes of the symbol. For U+2300 the lead is 0xE0 | 2 = 0xE2 and
    // the second byte is 0x80 | 0x0C = 0x8C.
    if (static_cast<unsigned char>(0xE0 | (c >> 12)) == lead &&
        static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)) == second)
      return true;
  }
  return false;
}

// The first table entry of that exact keyword, or null; the two empty
// keywords never match. A hash of the table stands for its linear search.
const KeywordEntry* FindKeyword(const char* keyword) {
  // Built once, on the first call. The views point at string literals, so they stay valid for the
  // whole run of the program, and emplace leaves an existing key alone, which keeps the first row
  // of a repeated keyword.
  static const std::unordered_map<std::string_view, const KeywordEntry*> kIndex = [] {
    std::unordered_map<std::string_view, const KeywordEntry*> index;
    for (const KeywordEntry& e : kKeywords) {
      if (e.keyword[0] != 0) index.emplace(e.keyword, &e);
    }
    return index;
  }();
  const auto it = kIndex.find(keyword);
  return it != kIndex.end() ? it->second : nullptr;
}

// Fonts with these names let symbolFontFlag_ stand in ParseKeyword; another font number clears it.
bool IsSymbolFont(const std::string& name) {
  return name == "SYM1" || name == "SYM2" || name == "SYM3" || name == "SYM4";
}

}  // namespace

// `count` must be the number of records in the array, because the two inner blocks of each record
// are freed before the array itself. A record without a font holds null there, which std::free
// accepts.
void CC5FreeRunRecords(CC5RtfRunRecord* runs, int count) {
  if (runs == nullptr) return;
  for (int i = 0; i < count; ++i) {
    std::free(runs[i].FontName);
    std::free(runs[i].Color);
  }
  std::free(runs);
}

// Takes the array from GetSymbols with the count reported beside it; each Name is a separate
// malloc block.
void CC5FreeSymbolRecords(CC5RtfSymbolRecord* symbols, int count) {
  if (symbols == nullptr) return;
  for (int i = 0; i < count; ++i) std::free(symbols[i].Name);
  std::free(symbols);
}

// The members come from malloc in CopyText and NewColour, so they go back through std::free,
// although the object itself is made with new.
CC5TPSTextStyle::~CC5TPSTextStyle() {
  std::free(FontName);
  std::free(Color);
}

CC5RtfParser::CC5RtfParser() = default;
CC5RtfParser::~CC5RtfParser() = default;

// ---- Main loop and groups ----

int CC5RtfParser::Parse(const char* text) {
  if (text == nullptr) return kRtfOk;
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  parseText_ = text;
  // Remembered once so that ReadSymbolKeyword can tell at once that no '<' remains, instead of
  // scanning to the end of the text for each \symb.
  lastAngle_ = std::strrchr(text, '<');
  // Clears both pointers on every way out of Parse, since they refer to the caller's text and must
  // not outlive the call.
  struct Forget {
    CC5RtfParser* parser;
    ~Forget() { parser->parseText_ = parser->lastAngle_ = nullptr; }
  } forget{this};
  std::size_t i = 0;
  while (t[i] != 0) {
    if (groupDepth_ < 0) return kRtfStackUnderflow;
    const unsigned char c = t[i];
    int result = kRtfOk;
    int used = 0;
    if (input_ == 1) {
      // Binary mode is tested before the syntax characters because braces and backslashes inside
      // binary data are plain bytes. ParseChar counts them down: after \bin3 the third byte brings
      // the count to 0 and normal input resumes.
      result = ParseChar(c, text + i + 1, &used);
      i += 1 + static_cast<std::size_t>(used);
    } else if (c == '{') {
      result = PushState();
      ++i;
    } else if (c == '}') {
      // Run ends and frames are recorded only in the mode that EnsureParsed switches on; the other
      // entry points do not set it.
      if (fullMode_) CloseBraceBookkeeping();
      result = PopState();
      ++i;
    } else if (c == '\\') {
      // `used` counts from the byte after the backslash, which is why the backslash itself is
      // added separately.
      result = ParseKeyword(text + i + 1, &used);
      i += 1 + static_cast<std::size_t>(used);
    } else if (c == 13 || c == 10) {
      // Line ends in the source are layout, not text. They are skipped even between the two digits
      // of a hex escape; a line break in the output comes from \par.
      ++i;
    } else if (input_ == 0) {
      result = ParseChar(c, text + i + 1, &used);
      i += 1 + static_cast<std::size_t>(used);
    } else if (input_ == 2) {
      int digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return kRtfInvalidHex;
      ++i;
      // Two digits make one byte: for \'b0 the value goes from 11 to 11 * 16 + 0 = 176, which is
      // 0xB0.
      hexValue_ = hexValue_ * 16 + digit;
      if (++hexDigits_ == 2) {
        const unsigned char byte = static_cast<unsigned char>(hexValue_);
        hexDigits_ = 0;
        hexValue_ = 0;
        input_ = 0;
        // The empty following text keeps a byte written as hex from joining with the raw bytes
        // after it, so `used` comes back as 0 and `i` needs no further step.
        result = ParseChar(byte, "", &used);
      }
    } else {
      return kRtfUnknownInputState;
    }
    // The first error ends the parse, but what was written up to then stays in output_ and
    // ParseToText still returns it.
    if (result != kRtfOk) return result;
  }
  if (groupDepth_ < 0) return kRtfStackUnderflow;
  return groupDepth_ > 0 ? kRtfUnmatchedBrace : kRtfOk;
}

// Saves what a group may change and its closing brace must restore. Character properties are not
// among it: ApplyProperty writes them straight into a run, so a closing brace does not undo \b.
int CC5RtfParser::PushState() {
  try {
    states_.push_back({paragraph_, section_, document_, destination_, input_});
  } catch (const std::bad_alloc&) {
    return kRtfStackOverflow;
  }
  ++groupDepth_;
  // A group starts in normal input; the saved mode comes back with PopState.
  input_ = 0;
  return kRtfOk;
}

// Restores the state saved at the matching brace, including the destination, which is how text
// becomes visible again after a dropped group. ParseToText also calls it for a group left open.
int CC5RtfParser::PopState() {
  if (states_.empty()) return kRtfStackUnderflow;
  const SavedState& saved = states_.back();
  paragraph_ = saved.Paragraph;
  section_ = saved.Section;
  document_ = saved.Document;
  destination_ = saved.Destination;
  input_ = saved.Input;
  states_.pop_back();
  --groupDepth_;
  return kRtfOk;
}

// The run that character properties and positions apply to, found through paragraphMap_ from the
// paragraph counter. It falls back to run 0 when the map has no entry for the paragraph, and gives
// -1 when there are no runs, so callers must test for that.
int CC5RtfParser::CurrentRun() const {
  if (runs_.empty()) return -1;
  int run = 0;
  if (!paragraphMapEmpty_ && paragraphCounter_ >= 0 &&
      static_cast<std::size_t>(paragraphCounter_) < paragraphMap_.size() && paragraphMap_[paragraphCounter_] >= 0)
    run = paragraphMap_[paragraphCounter_];
  // The map can name the run after the last one: keep to the runs there are.
  return std::clamp(run, 0, static_cast<int>(runs_.size()) - 1);
}

// Runs at each closing brace in full mode. A run's End is overwritten each time, so the last brace
// reached within the run decides it. It holds the count of characters so far, one past the last
// character, and GetRuns takes 1 off.
void CC5RtfParser::CloseBraceBookkeeping() {
  if (!paragraphMapEmpty_ && characterCounter_ != 0) {
    const int run = CurrentRun();
    if (run >= 0) runs_[run].End = characterCounter_;
  }
  if (frameArmed_) {
    // Takes back the extra step added at \chbrdr. With 5 characters counted before the frame,
    // first is 6; three characters bring the counter to 9, and this line to 8. GetFrames reports 5
    // to 7, the three framed characters counted from 0.
    --framingCounter_;
    frame_.second = framingCounter_;
    frames_.push_back(frame_);
    frameTypes_.push_back(frameType_);
    frame_ = {0, 0};
    frameType_ = 0;
    frameArmed_ = false;
  }
}

// ---- Keywords ----

int CC5RtfParser::ParseKeyword(const char* text, int* consumed) {
  *consumed = 0;
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  if (t[0] == 0) return kRtfEndOfText;
  // A control symbol is a single non-letter such as \{ or \' or \*. It takes exactly one byte and
  // no parameter, and a space after it remains text.
  if (!IsLetter(t[0])) {
    const char symbol[2] = {text[0], 0};
    *consumed = 1;
    int used = 0;
    numericParameter_ = 0;
    return TranslateKeyword(symbol, 0, false, text + 1, &used);
  }
  std::string keyword;
  int i = 0;
  while (IsLetter(t[i])) {
    // Letters past the limit are still consumed, only not stored, so the tail of an overlong
    // keyword does not leak into the text.
    if (i < kMaxKeywordLetters) keyword += static_cast<char>(t[i]);
    ++i;
  }
  if (t[i] == '-') {
    ++i;
    // The minus after \dsindex marks a possible symbol font. The flag waits here until the next
    // alignment keyword, where ParagraphKeyword turns it into symbolDecoding_.
    if (keyword == "dsindex") symbolFontFlag_ = true;
    if (t[i] == 0) {
      *consumed = i;
      return kRtfEndOfText;
    }
  }
  // Digits saturate; a value beyond an int is no parameter.
  bool hasParameter = false;
  std::int64_t value = 0;
  int digits = 0;
  while (IsDigit(t[i])) {
    if (digits < kMaxParameterDigits) {
      const int d = t[i] - '0';
      // The limit is tested before multiplying, because overflow of a signed integer is undefined.
      value = value > (INT64_MAX - d) / 10 ? INT64_MAX : value * 10 + d;
      ++digits;
    }
    hasParameter = true;
    ++i;
  }
  // \bin reads this 64-bit value and clips it itself; the other keywords use the int `parameter`
  // below.
  numericParameter_ = value;
  int parameter = 0;
  // Without a usable parameter TranslateKeyword falls back to the table default, so \fs99999999999
  // acts like a bare \fs.
  if (hasParameter) {
    if (value <= INT32_MAX) parameter = static_cast<int>(value);
    else hasParameter = false;
  }

  // Checked for each keyword with a number, not just \f. In \dsindex-2 the flag has only just been
  // set, and it is cleared again here if the second font in the table is not a symbol font.
  // Numbers count fonts from 1.
  if (symbolFontFlag_ && hasParameter && parameter >= 1 && static_cast<std::size_t>(parameter) <= fonts_.size() &&
      !IsSymbolFont(fonts_[static_cast<std::size_t>(parameter) - 1]))
    symbolFontFlag_ = false;

  int used = i;
  if (keyword == "symb") {
    bool handled = false;
    const int result = ReadSymbolKeyword(text + i, &used, &handled);
    // ReadSymbolKeyword counts from the end of the keyword, so the length of the keyword is added
    // back.
    used += i;
    if (handled || result != kRtfOk) {
      *consumed = used;
      return result;
    }
    if (used > i) {
      // The name without a code: nothing written; the table has no action for it.
      *consumed = used;
      int ignored = 0;
      return TranslateKeyword(keyword.c_str(), parameter, hasParameter, text + used, &ignored);
    }
  } else if (keyword == "fonttbl") {
    // Called with the start of the keyword, unlike the symbol reader, so `used` is already
    // relative to `text` and replaces `i`.
    const int result = ReadFontTable(text, &used);
    if (result != kRtfOk) {
      *consumed = used;
      return result;
    }
  } else if (keyword == "red" || keyword == "green" || keyword == "blue") {
    // The parts are collected until \blue completes the colour, so \blue has to come last.
    // Semicolons are not looked at: an empty first entry in the colour table adds nothing, and
    // \cf1 finds the first colour stored here.
    if (keyword == "red") building_.Red = parameter;
    else if (keyword == "green") building_.Green = parameter;
    else {
      building_.Blue = parameter;
      colours_.push_back(building_);
      building_ = Colour{};
    }
  } else if (keyword == "ql" || keyword == "qr" || keyword == "qc" || keyword == "qj") {
    // Has to come before TranslateKeyword below: it moves to the new paragraph, so that the
    // alignment is then stored in that paragraph's run and not in the previous one.
    ParagraphKeyword();
  } else if (fullMode_ && (keyword == "chbrdr" || keyword == "brdrst" || keyword == "brdrs" ||
                           keyword.find("dsb") != std::string::npos)) {
    FrameKeyword(keyword);
  }
  // One space after a keyword is its delimiter and not text; further spaces are kept. The font
  // table reader has already set its own end position.
  if (keyword != "fonttbl" && used == i && t[i] == ' ') ++used;
  *consumed = used;
  int ignored = 0;
  return TranslateKeyword(keyword.c_str(), parameter, hasParameter, text + used, &ignored);
}

// The named symbol after "symb": `text` starts right after the keyword. Sets
// `consumed` up to the closing brace (left for the main loop) and `handled`
// when the keyword ends here.
int CC5RtfParser::ReadSymbolKeyword(const char* text, int* consumed, bool* handled) {
  *consumed = 0;
  *handled = false;
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  int p = 0;
  // Steps over the delimiter after the keyword.
  if (t[p] != 0) ++p;
  // Within the text being parsed, no '<' after this point: ignored at once.
  if (parseText_ != nullptr && (lastAngle_ == nullptr || text + p > lastAngle_)) return kRtfOk;
  while (t[p] != 0 && t[p] != '<') ++p;
  if (t[p] == 0) return kRtfOk;  // no name: ignored
  ++p;
  std::string name;
  while (t[p] != 0 && t[p] != '>') {
    // Overlong names are cut, but the scan still runs to '>' so that the position stays right.
    if (static_cast<int>(name.size()) < kMaxNameBytes) name += static_cast<char>(t[p]);
    ++p;
  }
  while (t[p] != 0 && t[p] != '}') ++p;
  *consumed = p;

  // In code mode the output is the symbol's one-byte code with flag '1'. Both counters move by one
  // here whether or not the name yields a code; without one, `handled` stays false and
  // ParseKeyword finishes the keyword.
  if (nameMode_ == 0) {
    characterCounter_ += 1;
    framingCounter_ += 1;
    const CC5AnnotationSymbol* symbol = CC5FindSymbolByName(name.c_str());
    if (symbol != nullptr && symbol->Code >= 0) {
      PutCharWithFlag(static_cast<unsigned char>(symbol->Code), 1);
      *handled = true;
    }
    return kRtfOk;
  }
  // In name mode the name is resolved against the standards table and version passed to the
  // getter, and the character is written as UTF-8. A result that has no UTF-8 form is replaced by
  // kCC5UnresolvedSymbol.
  char16_t unit = CC5ResolveNamedSymbol(name.c_str(), standards_, version_);
  unsigned char bytes[3];
  int n = EncodeUtf8(unit, bytes);
  if (n == 0) {
    unit = kCC5UnresolvedSymbol;
    n = EncodeUtf8(unit, bytes);
  }
  const int start = static_cast<int>(output_.size());
  PutBytes(bytes, n);
  // Ranges are byte offsets in output_ with an inclusive end: three bytes written at offset 4 give
  // 4 to 6. The three symbol lists must grow together, since GetSymbols reads them by one shared
  // index.
  symbolRanges_.push_back({start, static_cast<int>(output_.size()) - 1});
  symbolCodes_.push_back(static_cast<std::uint16_t>(unit));
  symbolNames_.push_back(name);
  characterCounter_ += n;
  framingCounter_ += n;
  *handled = true;
  return kRtfOk;
}

// The font table after "fonttbl": `text` starts at the keyword. Sets `consumed`
// to the bytes used from there.
int CC5RtfParser::ReadFontTable(const char* text, int* consumed) {
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  int p = 7;  // past "fonttbl"
  if (t[p] != 0) ++p;
  int end = p;
  while (t[p] != 0) {
    // Looks ahead one byte at a time and stops at the terminator, so the four-byte prefix of an
    // entry, such as "\f0 ", can be skipped without passing the end of the text.
    for (int k = 1; k <= 3; ++k) {
      if (t[p + k] == 0) {
        *consumed = p + k;
        return kRtfEndOfText;
      }
    }
    int q = p + 4;
    std::string name;
    while (t[q] != 0 && t[q] != ';') {
      if (static_cast<int>(name.size()) < kMaxNameBytes) name += static_cast<char>(t[q]);
      ++q;
    }
    // Fonts are stored in order of appearance; the number written in the entry is not read.
    // FontName later takes number 1 as the first of them.
    fonts_.push_back(std::move(name));
    if (t[q] == 0) {
      end = q;
      break;
    }
    end = q + 1;
    // Takes up to two bytes after the semicolon. For a last entry ending in ";}}" these are the
    // entry's brace and the table's own, so the main loop does not see the latter and the group
    // opened before \fonttbl stays on the stack. ParseToText pops one such group at the end.
    for (int k = 0; k < 2 && t[end] != 0; ++k) ++end;
    // "}{" means another entry follows; `p` then lands on the backslash of its \f keyword, where
    // the first entry began too.
    if (t[q + 1] == '}' && t[q + 2] == '{') {
      p = q + 3;
      continue;
    }
    break;
  }
  *consumed = end;
  return kRtfOk;
}

// Starts a paragraph at an alignment keyword. CountRuns numbers paragraphs by the same four
// keywords, which is what lets paragraphCounter_ serve as an index into paragraphMap_.
void CC5RtfParser::ParagraphKeyword() {
  if (fullMode_) {
    ++paragraphCounter_;
    if (!paragraphMapEmpty_) {
      const int run = CurrentRun();
      // Only a Start that is still 0 is set, so later paragraphs of the same run do not move it.
      if (run >= 0 && runs_[run].Start == 0) runs_[run].Start = run == 0 ? 0 : characterCounter_;
    }
  }
  // Settles symbol decoding until the next alignment keyword and uses up the flag: a paragraph
  // without a symbol font of its own switches decoding off again.
  symbolDecoding_ = symbolFontFlag_ ? 1 : 0;
  symbolFontFlag_ = false;
}

void CC5RtfParser::FrameKeyword(const std::string& keyword) {
  if (keyword == "chbrdr") {
    // While a frame is open, another \chbrdr is ignored. The extra count makes the start position
    // 1-based, which keeps 0 free to mean that no frame is open.
    if (!frameRecord_ || frame_.first == 0) {
      ++framingCounter_;
      frameArmed_ = false;
      frame_ = {framingCounter_, 0};
      frameRecord_ = true;
    }
    return;
  }
  if (keyword == "brdrst") {
    // Without a frame started there is nothing to close.
    if (frameRecord_) frameArmed_ = true;
    return;
  }
  static constexpr struct {
    const char* keyword;
    int type;
  } kTypes[] = {{"brdrs", 1},   {"dsbcir", 3},  {"dsbsci", 4},  {"dsbdia", 5},  {"dsbtri", 6},  {"dsbrfl", 7},
                {"dsblfl", 8},  {"dsblos", 9},  {"dsbobl", 10}, {"dsbell", 11}, {"dsbrob", 12}, {"dsblob", 13},
                {"dsbset", 15}, {"dsbfxs", 16}, {"dsbsmp", 18}, {"dsbsms", 19}, {"dsbpar", 21}};
  // The latest shape keyword decides the type. One that contains "dsb" but is not in the list
  // resets it to 0.
  frameType_ = 0;
  for (const auto& k : kTypes) {
    if (keyword == k.keyword) frameType_ = k.type;
  }
}

int CC5RtfParser::TranslateKeyword(const char* keyword, int parameter, bool hasParameter, const char*,
                                   int* consumed) {
  *consumed = 0;
  const KeywordEntry* entry = FindKeyword(keyword);
  if (entry == nullptr) {
    // After \* an unknown keyword drops the text of its group until the closing brace restores the
    // destination. Without \* the keyword alone is ignored and its text kept.
    if (skipUnknown_) destination_ = 1;
    skipUnknown_ = false;
    return kRtfOk;
  }
  // Cleared before the switch, because \* is itself a table entry and sets the flag again in its
  // own case.
  skipUnknown_ = false;
  switch (entry->kind) {
    case kCharacter:
      return ParseChar(static_cast<unsigned char>(entry->index), "", consumed);
    case kDestination:
      return ChangeDestination(entry->index);
    case kProperty:
      return ApplyProperty(entry->index, entry->forced || !hasParameter ? entry->defaultValue : parameter);
    case kSpecial:
      return ParseSpecialKeyword(entry->index);
    // These keywords are listed so that they count as known: \symb after \* does not drop its
    // group.
    case kNoAction:
      return kRtfOk;
  }
  return kRtfBadTable;
}

// Character properties go to the current run and are ignored when there is none. Paragraph,
// section and document values go to the state that PushState saves and PopState restores.
int CC5RtfParser::ApplyProperty(int index, int value) {
  const int run = CurrentRun();
  Style* s = run >= 0 ? &runs_[static_cast<std::size_t>(run)] : nullptr;
  const auto byte = static_cast<std::uint8_t>(value);
  switch (index) {
    case kBold: if (s) s->Bold = value; break;
    case kUnderline: if (s) s->Underline = value; break;
    case kItalic: if (s) s->Italic = value; break;
    // Heights and spacings come in thousandths and width ratios in tenths: \fs3500 gives 3.5 and
    // \charscalex8 gives 0.8.
    case kHeight: if (s) s->CharHeight = value / 1000.0; break;
    case kSpacing: if (s) s->Spacing = value / 1000.0; break;
    case kWidth: if (s) s->WidthRatio = value / 10.0; break;
    case kFont: if (s) s->FontNumber = value; break;
    case kColour: if (s) s->ColourNumber = value; break;
    case kJustification: if (s) s->Justification = byte; break;
    case kStrike: if (s) s->Strikethrough = byte; break;
    case kOverline: if (s) s->Overline = byte; break;
    case kSubscript: if (s) s->Subscript = byte; break;
    case kSuperscript: if (s) s->Superscript = byte; break;
    case kLeftIndent: paragraph_.LeftIndent = value; break;
    case kRightIndent: paragraph_.RightIndent = value; break;
    case kFirstIndent: paragraph_.FirstIndent = value; break;
    case kColumns: section_.Columns = value; break;
    case kBreakKind: section_.BreakKind = byte; break;
    case kPageNumberX: section_.PageNumberX = value; break;
    case kPageNumberY: section_.PageNumberY = value; break;
    case kPageNumberFormat: section_.PageNumberFormat = byte; break;
    case kPaperWidth: document_.PaperWidth = value; break;
    case kPaperHeight: document_.PaperHeight = value; break;
    case kMarginLeft: document_.MarginLeft = value; break;
    case kMarginRight: document_.MarginRight = value; break;
    case kMarginTop: document_.MarginTop = value; break;
    case kMarginBottom: document_.MarginBottom = value; break;
    case kFirstPage: document_.FirstPage = value; break;
    case kFacingPages: document_.FacingPages = byte; break;
    case kLandscape: document_.Landscape = byte; break;
    default: return kRtfBadTable;
  }
  return kRtfOk;
}

int CC5RtfParser::ParseSpecialKeyword(int action) {
  if (action != kBinary && action != kHexadecimal && action != kSkipUnknown) return kRtfBadTable;
  // In a dropped destination only \bin still matters, because its data may hold braces that must
  // not be read as groups. The digits of a hex escape simply pass as dropped characters.
  if (destination_ == 1 && action != kBinary) return kRtfOk;
  switch (action) {
    case kBinary:
      input_ = 1;
      // The count is an int, so a larger parameter is clipped instead of wrapping around.
      binaryCount_ = static_cast<int>(std::min<std::int64_t>(numericParameter_, INT32_MAX));
      break;
    case kHexadecimal:
      input_ = 2;
      hexDigits_ = 0;
      hexValue_ = 0;
      break;
    default:
      // Read by TranslateKeyword when the next keyword arrives.
      skipUnknown_ = true;
      break;
  }
  return kRtfOk;
}

int CC5RtfParser::ChangeDestination(int index) {
  // The table's destination rows all have index 0, so each of them starts dropping text.
  if (index != kKeepDestination) destination_ = 1;
  return kRtfOk;
}

// ---- Characters and symbols ----

int CC5RtfParser::ParseChar(unsigned char c, const char* following, int* consumed) {
  *consumed = 0;
  // Counted before the destination test, so that binary data inside a dropped group still comes to
  // its end.
  if (input_ == 1 && --binaryCount_ < 1) input_ = 0;
  symbolFlag_ = false;
  if (destination_ == 1) return kRtfOk;
  const auto* f = reinterpret_cast<const unsigned char*>(following != nullptr ? following : "");
  unsigned char bytes[3] = {c, 0, 0};
  int n = 1;
  const CC5AnnotationSymbol* symbol = nullptr;
  bool latin1 = false;
  // Only with symbol decoding on are bytes compared with the symbol table or joined into longer
  // characters; otherwise each byte is written by itself.
  if (symbolDecoding_ != 0) {
    const bool codedOnly = nameMode_ == 0;
    // 0xB0, 0xB1 and 0xB5 are accepted as single Latin-1 bytes. In UTF-8 the same characters
    // arrive as 0xC2 and then that byte, which the next branch handles.
    if (c == 'M' || c == 0xB0 || c == 0xB1 || c == 0xB5) {
      symbol = CC5FindSymbolByCharacter(c, codedOnly);
      latin1 = c != 'M';
    } else if (c == 0xC2) {
      if (f[0] != 0) {
        bytes[1] = f[0];
        n = 2;
        if (f[0] == 0xB0 || f[0] == 0xB1 || f[0] == 0xB5) symbol = CC5FindSymbolByCharacter(f[0], codedOnly);
      }
    } else if (c == 0xE2 || c == 0xEF) {
      if (f[0] != 0) {
        bytes[1] = f[0];
        n = 2;
        // The third byte is taken only when the first two begin a symbol from the table.
        if (StartsKnownGroup(c, f[0]) && f[1] != 0) {
          bytes[2] = f[1];
          n = 3;
          // Rebuilds the character from its payload bits: E2 8C 80 gives 0x2000 | 0x300 | 0 =
          // U+2300.
          const char16_t character =
              static_cast<char16_t>(((c & 0x0F) << 12) | ((f[0] & 0x3F) << 6) | (f[1] & 0x3F));
          symbol = CC5FindSymbolByCharacter(character, codedOnly);
        }
      }
    }
  }
  *consumed = n - 1;
  // A matched symbol is written as its code in code mode and as UTF-8 with a symbol record in name
  // mode. `consumed` holds the bytes used beyond `c`, which the main loop skips.
  if (symbol != nullptr) {
    symbolFlag_ = true;
    if (nameMode_ == 0) {
      PutCharWithFlag(static_cast<unsigned char>(symbol->Code), 1);
      characterCounter_ += 1;
      framingCounter_ += 1;
      return kRtfOk;
    }
    // A single Latin-1 byte is not valid UTF-8, so it is widened: 0xB0 becomes C2 B0.
    if (latin1) {
      bytes[0] = 0xC2;
      bytes[1] = c;
      n = 2;
    }
    const int start = static_cast<int>(output_.size());
    PutBytes(bytes, n);
    symbolRanges_.push_back({start, start + n - 1});
    symbolCodes_.push_back(static_cast<std::uint16_t>(symbol->Character));
    symbolNames_.push_back(symbol->ListedName);
    characterCounter_ += n;
    framingCounter_ += n;
    return kRtfOk;
  }
  // Code mode counts characters, name mode counts bytes. A two-byte character thus moves the
  // counters by 1 here, although four bytes reach the output, two of them flags; in name mode it
  // moves them by 2.
  if (nameMode_ == 0) {
    for (int k = 0; k < n; ++k) PutCharWithFlag(bytes[k], 0);
    characterCounter_ += 1;
    framingCounter_ += 1;
  } else {
    PutBytes(bytes, n);
    characterCounter_ += n;
    framingCounter_ += n;
  }
  return kRtfOk;
}

// The output grows as needed, so no write can pass its end.
void CC5RtfParser::PutCharWithFlag(unsigned char c, int flag) {
  // Code mode output is made of pairs: the byte, then '1' for a symbol code or '0' for ordinary
  // text.
  output_.push_back(c);
  output_.push_back(flag == 1 ? '1' : '0');
}

void CC5RtfParser::PutBytes(const unsigned char* bytes, int count) {
  if (bytes == nullptr || count <= 0) return;
  output_.insert(output_.end(), bytes, bytes + count);
}

// ---- Run pre-scan ----

int CC5RtfParser::CountRuns(const char* text) {
  // Estimates the runs from the keywords alone, without tracking groups, and fills paragraphMap_.
  // It has to finish before Parse starts, because CurrentRun reads that map during the parse.
  keywords_.clear();
  paragraphMap_.clear();
  paragraphMapEmpty_ = true;
  if (text == nullptr) return 0;
  // keywords_ holds offsets, so the text is copied for Keywords() to cut from later, when the
  // caller's buffer may be gone.
  scanCopy_ = text;
  const std::string& s = scanCopy_;
  // Folding changes only ASCII letters and keeps the length, so offsets are valid in both strings.
  std::string lower = s;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const std::size_t n = s.size();
  const std::size_t lastOpen = s.rfind('{');
  const auto openLeft = [&](std::size_t from) { return lastOpen != std::string::npos && lastOpen >= from; };

  std::size_t pos = 0;
  // Starts after the last \blue, which leaves the colour table out of the scan.
  const std::size_t blue = s.rfind("\\blue");
  if (blue != std::string::npos) pos = blue + 5;
  pos = s.find('\\', pos);
  if (pos == std::string::npos) return 0;

  int runCount = 0, paragraph = 0;
  bool textSeen = false, counted = false, inField = false, trailing = false;
  int windowStart = 0, windowEnd = 0;
  // The folded keywords that belong to the last piece of text. A keyword that is not among them
  // suggests a change of style.
  std::unordered_set<std::string_view> window;
  const auto setMap = [&](int key, int value) {
    // Gaps are filled with -1, which CurrentRun treats as no entry. Later keywords of the same
    // paragraph overwrite the value, so the last one counts.
    if (static_cast<std::size_t>(key) >= paragraphMap_.size()) paragraphMap_.resize(static_cast<std::size_t>(key) + 1, -1);
    paragraphMap_[static_cast<std::size_t>(key)] = value;
    paragraphMapEmpty_ = false;
  };

  while (pos < n) {
    while (pos < n && s[pos] == '\\') ++pos;
    if (pos >= n) break;
    std::size_t end = s.find('\\', pos);
    if (end == std::string::npos) end = n;
    std::size_t next = end;
    const void* spaceAt = std::memchr(s.data() + pos, ' ', end - pos);
    const std::size_t space = spaceAt != nullptr ? static_cast<const char*>(spaceAt) - s.data() : end;
    std::size_t length = 0;
    if (space < end) {
      // The text between the first space after the keyword and the next backslash, braces
      // included.
      length = end - space - 1;
      const bool open = openLeft(end);
      if (!inField) {
        if (length > (open ? 1u : 2u)) trailing = true;
      } else if (length > (open ? 3u : 4u)) {
        trailing = true;
        inField = false;
      }
    }
    // The token keeps its parameter, so fs2500 and fs3000 count as different keywords.
    const std::string_view token(s.data() + pos, space - pos);
    const std::string_view folded(lower.data() + pos, space - pos);
    const bool field = token.find("field") != std::string_view::npos;
    if (field || token.find("fldrslt") != std::string_view::npos) {
      inField = true;
      if (field) {
        // Continues inside the next group after \field; with no further group the scan ends.
        const std::size_t open = s.find('{', end);
        if (open == std::string::npos) break;
        next = open + 1;
      }
      pos = next;
      continue;
    }
    // Frame and symbol keywords do not change the style, so they neither start a run nor enter the
    // window.
    if (folded == "chbrdr" || folded == "brdrst" || folded == "brdrs" || folded == "symb" ||
        token.find("dsb") != std::string_view::npos) {
      pos = next;
      continue;
    }
    // For {\fs2500 A}{\fs2500 B}{\fs3000 C} the second keyword is in the window and B stays in the
    // run of A. The third is not, so runCount becomes 1, and the final step below makes it 2.
    // `counted` limits this to one new run per piece of text.
    if (window.count(folded) == 0 && textSeen && !counted) {
      ++runCount;
      counted = true;
      textSeen = false;
    }
    if (folded == "ql" || folded == "qc" || folded == "qr" || folded == "qj") ++paragraph;
    keywords_.push_back({static_cast<int>(pos), static_cast<int>(space - pos)});
    setMap(paragraph, runCount);
    if (length > 0) {
      textSeen = true;
      const int size = static_cast<int>(keywords_.size());
      // Fewer keywords than last time also mean a new run, as a property was dropped. In {\b\i
      // A}{\b B} the keyword b is known, but 1 is less than 2, so B gets its own run.
      if (size - windowEnd < windowEnd - windowStart && windowEnd != 0 && !counted) {
        ++runCount;
        setMap(paragraph, runCount);
      }
      if (windowEnd > 0) windowStart = windowEnd;
      windowEnd = size;
      window.clear();
      for (int k = windowStart; k < windowEnd; ++k)
        window.insert(std::string_view(lower.data() + keywords_[k].first, static_cast<std::size_t>(keywords_[k].second)));
      counted = false;
      // Text with no closing brace before the next backslash: the scan jumps past the next opening
      // brace, and the keywords in between are not looked at.
      if (std::memchr(s.data() + space + 1, '}', length) == nullptr) {
        const std::size_t open = s.find('{', end);
        if (open == std::string::npos) {
          trailing = true;
          break;
        }
        next = open + 1;
        trailing = true;
      }
    }
    pos = next;
  }
  // Runs are counted when the following one begins, so the last one is added here.
  if (trailing) ++runCount;
  return runCount;
}

std::vector<std::string> CC5RtfParser::Keywords() const {
  std::vector<std::string> out;
  out.reserve(keywords_.size());
  // Cuts from the unfolded copy, so keywords come back in their original case.
  for (const auto& k : keywords_) out.emplace_back(scanCopy_, static_cast<std::size_t>(k.first), static_cast<std::size_t>(k.second));
  return out;
}

// Gives -1 both for a paragraph outside the map and for a gap within it.
int CC5RtfParser::ParagraphRun(int paragraph) const {
  if (paragraph < 0 || static_cast<std::size_t>(paragraph) >= paragraphMap_.size()) return -1;
  return paragraphMap_[static_cast<std::size_t>(paragraph)];
}

// ---- Entry points ----

void CC5RtfParser::AllocateRuns(int count) {
  runs_.assign(static_cast<std::size_t>(std::max(count, 0)), Style{});
}

char* CC5RtfParser::ParseToText(const char* rtf) {
  if (rtf == nullptr) return nullptr;
  output_.clear();
  // Code mode writes two bytes for a one-byte character, hence twice the length; the reserve only
  // saves regrowth.
  output_.reserve(2 * std::strlen(rtf) + 3);
  // The result code is dropped on purpose of the return value: even after an error the text
  // written so far is handed back.
  Parse(rtf);
  // The result is a C string, so it ends at the first zero byte, such as one written through \'00.
  const void* zero = output_.empty() ? nullptr : std::memchr(output_.data(), 0, output_.size());
  const std::size_t n =
      zero != nullptr ? static_cast<const unsigned char*>(zero) - output_.data() : output_.size();
  char* copy = CopyText(reinterpret_cast<const char*>(output_.data()), n);
  if (!states_.empty()) PopState();
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<unsigned char>().swap(output_);
  return copy;
}

void CC5RtfParser::EnsureParsed(const char* rtf) {
  // Once a result exists, later calls get it whatever text they pass, and their symbol mode,
  // standards and version no longer change anything. After a failure the next call tries again.
  if (haveResult_ || rtf == nullptr) return;
  output_.clear();
  fullMode_ = true;
  runCount_ = CountRuns(rtf);
  // Without runs there is no result, so the getters return null.
  if (runCount_ == 0) return;
  AllocateRuns(runCount_);
  char* text = ParseToText(rtf);
  if (text == nullptr) return;
  result_ = text;
  std::free(text);
  haveResult_ = true;
}

// Numbers count from 1, and 0 also means the first font. With two fonts, number 5 gives the first
// one if `firstForOthers` is set and null otherwise. The pointer refers into fonts_ and is valid
// only while that list is unchanged.
const char* CC5RtfParser::FontName(int number, bool firstForOthers) const {
  if (fonts_.empty() || number < 0) return firstForOthers && !fonts_.empty() ? fonts_[0].c_str() : nullptr;
  if (number >= 1 && static_cast<std::size_t>(number) <= fonts_.size())
    return fonts_[static_cast<std::size_t>(number) - 1].c_str();
  if (number == 0 || firstForOthers) return fonts_[0].c_str();
  return nullptr;
}

bool CC5RtfParser::ColourOf(int number, bool firstForOthers, Colour* out) const {
  *out = Colour{};
  // On failure `out` keeps the default colour, which lets the callers use it without testing the
  // result.
  if (colours_.empty()) return false;
  if (number >= 1 && static_cast<std::size_t>(number) <= colours_.size()) {
    *out = colours_[static_cast<std::size_t>(number) - 1];
    return true;
  }
  if (number == 0 || firstForOthers) {
    *out = colours_[0];
    return true;
  }
  return false;
}

const char* CC5RtfParser::GetRuns(const char* rtf, CC5RtfRunRecord** runs, CC5StdTableLookup* standards,
                                  int version, int symbolNames) {
  if (runs != nullptr) *runs = nullptr;
  // These settings must be in place before EnsureParsed, since the parse reads them.
  nameMode_ = symbolNames != 0 ? 1 : 0;
  standards_ = standards;
  version_ = version;
  EnsureParsed(rtf);
  if (!haveResult_) return nullptr;
  if (runs != nullptr && runCount_ > 0) {
    auto* out = static_cast<CC5RtfRunRecord*>(std::calloc(static_cast<std::size_t>(runCount_), sizeof(CC5RtfRunRecord)));
    if (out != nullptr) {
      for (int i = 0; i < runCount_; ++i) {
        const Style& s = runs_[static_cast<std::size_t>(i)];
        CC5RtfRunRecord& r = out[i];
        r.Start = s.Start;
        // The stored End is one past the last character, the reported one is the last character
        // itself: 8 becomes 7.
        r.End = s.End - 1;
        r.Bold = s.Bold;
        r.Underline = s.Underline;
        r.Italic = s.Italic;
        const char* font = FontName(s.FontNumber, false);
        // Font names and colours are copied, so the records stay valid after the parser is gone;
        // CC5FreeRunRecords releases them.
        r.FontName = font != nullptr ? CopyText(font, std::strlen(font)) : nullptr;
        r.CharHeight = s.CharHeight;
        Colour colour;
        ColourOf(s.ColourNumber, false, &colour);
        r.Color = NewColour(colour.Red, colour.Green, colour.Blue);
        r.WidthRatio = s.WidthRatio;
        r.Spacing = s.Spacing;
        r.Justification = s.Justification;
        r.Strikethrough = s.Strikethrough;
        r.Overline = s.Overline;
        r.Subscript = s.Subscript;
        r.Superscript = s.Superscript;
      }
      *runs = out;
    }
  }
  return result_.c_str();
}

const char* CC5RtfParser::GetSymbols(const char* rtf, int* count, CC5RtfSymbolRecord** symbols,
                                     CC5StdTableLookup* standards, int version, int symbolNames) {
  if (count != nullptr) *count = 0;
  if (symbols != nullptr) *symbols = nullptr;
  nameMode_ = symbolNames != 0 ? 1 : 0;
  standards_ = standards;
  version_ = version;
  EnsureParsed(rtf);
  if (!haveResult_) return nullptr;
  // Symbol ranges are recorded only in name mode, so a parse in code mode reports no symbols.
  const int n = static_cast<int>(symbolRanges_.size());
  if (symbols != nullptr && n > 0) {
    auto* out = static_cast<CC5RtfSymbolRecord*>(std::calloc(static_cast<std::size_t>(n), sizeof(CC5RtfSymbolRecord)));
    if (out != nullptr) {
      for (int i = 0; i < n; ++i) {
        out[i].Start = symbolRanges_[static_cast<std::size_t>(i)].first;
        out[i].End = symbolRanges_[static_cast<std::size_t>(i)].second;
        out[i].Code = symbolCodes_[static_cast<std::size_t>(i)];
        const std::string& name = symbolNames_[static_cast<std::size_t>(i)];
        out[i].Name = CopyText(name.c_str(), name.size());
      }
      *symbols = out;
      // With an array requested, the count is set only once the array exists, so the two agree
      // even when memory runs out. With `symbols` null the caller gets the count alone.
      if (count != nullptr) *count = n;
    }
  } else if (count != nullptr && symbols == nullptr) {
    *count = n;
  }
  return result_.c_str();
}

const char* CC5RtfParser::GetFrames(const char* rtf, CC5RtfFrameRecord** frames, CC5StdTableLookup* standards,
                                    int version, int, int symbolNames) {
  if (frames != nullptr) *frames = nullptr;
  nameMode_ = symbolNames != 0 ? 1 : 0;
  standards_ = standards;
  version_ = version;
  EnsureParsed(rtf);
  if (!haveResult_) return nullptr;
  frameCount_ = static_cast<int>(frames_.size());
  if (frames != nullptr && frameCount_ > 0) {
    auto* out = static_cast<CC5RtfFrameRecord*>(std::calloc(static_cast<std::size_t>(frameCount_), sizeof(CC5RtfFrameRecord)));
    if (out == nullptr) {
      // Keeps the stored count in step with the missing array.
      frameCount_ = 0;
      return result_.c_str();
    }
    for (int i = 0; i < frameCount_; ++i) {
      // Changes the 1-based positions from the parse into positions counted from 0, both ends
      // inclusive.
      out[i].Start = frames_[static_cast<std::size_t>(i)].first - 1;
      out[i].End = frames_[static_cast<std::size_t>(i)].second - 1;
      out[i].FrameType = frameTypes_[static_cast<std::size_t>(i)];
    }
    *frames = out;
  }
  return result_.c_str();
}

char* CC5RtfParser::ParseWithStyle(const char* rtf, CC5TPSTextStyle** style, int symbolDecoding) {
  if (style != nullptr) *style = nullptr;
  // Only a starting value: an alignment keyword in the text replaces it through ParagraphKeyword.
  symbolDecoding_ = symbolDecoding != 0 ? 1 : 0;
  output_.clear();
  // With one run, CurrentRun gives 0 for the whole text, so the last setting of each character
  // property is the one returned.
  AllocateRuns(1);
  char* text = ParseToText(rtf);
  if (text != nullptr && style != nullptr) {
    const Style& s = runs_[0];
    auto* out = new (std::nothrow) CC5TPSTextStyle;
    if (out != nullptr) {
      out->Bold = s.Bold;
      out->Underline = s.Underline;
      out->Italic = s.Italic;
      // Unlike GetRuns, this falls back to the first font, and below to the first colour, when the
      // number is not in the table.
      const char* font = FontName(s.FontNumber, true);
      out->FontName = font != nullptr ? CopyText(font, std::strlen(font)) : nullptr;
      out->CharHeight = s.CharHeight;
      Colour colour;
      ColourOf(s.ColourNumber, true, &colour);
      out->Color = NewColour(colour.Red, colour.Green, colour.Blue);
      out->WidthRatio = s.WidthRatio;
      out->Spacing = s.Spacing;
      out->Justification = s.Justification;
      out->Strikethrough = s.Strikethrough;
      out->Overline = s.Overline;
      out->Subscript = s.Subscript;
      out->Superscript = s.Superscript;
      *style = out;
    }
  }
  // The style holds its own copies by now, so the run behind `s` can go.
  runs_.clear();
  if (text != nullptr) {
    // The tables grow with each parse; emptied here, they let the next text number its fonts and
    // colours from the start.
    fonts_.clear();
    colours_.clear();
    building_ = Colour{};
  }
  return text;
}

// Returns a malloc'd string for the caller to free. The single run only gives character properties
// a place to go and is discarded; symbol decoding begins as the parser's last use left it.
char* CC5RtfParser::ParseWithoutStyle(const char* rtf) {
  output_.clear();
  AllocateRuns(1);
  char* text = ParseToText(rtf);
  runs_.clear();
  return text;
}

// Small helpers of the rich-text tests: parse to flagged or plain text and
// take the records a parse hands out into plain values.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/annotations/text/RtfParser.h"

namespace rtftest {

// The flagged text of a single-run parse without style (symbol decoding on).
inline std::string Flagged(const std::string& rtf) {
  CC5RtfParser parser;
  char* text = parser.ParseWithoutStyle(rtf.c_str());
  std::string out = text != nullptr ? text : "<null>";
  std::free(text);
  return out;
}

// Character/flag pairs written as a readable string: "A0", "\x1a" "1" ...
inline std::string Pairs(std::initializer_list<std::pair<int, char>> pairs) {
  std::string out;
  for (const auto& p : pairs) {
    out += static_cast<char>(p.first);
    out += p.second;
  }
  return out;
}

struct Run {
  int start, end, bold, italic;
  std::string font;  // "<none>" when null
  int red, green, blue;
  double height, width;
  int justification;
  double slant;
  int parameterFlag;
};

struct Symbol {
  int start, end;
  unsigned code;
  std::string name;
  bool operator==(const Symbol& o) const {
    return start == o.start && end == o.end && code == o.code && name == o.name;
  }
};

struct Frame {
  int start, end, type;
  bool operator==(const Frame& o) const { return start == o.start && end == o.end && type == o.type; }
};

struct FullParse {
  std::string plain;  // "<null>" when none
  std::vector<Run> runs;
  std::vector<Symbol> symbols;
  std::vector<Frame> frames;
};

inline std::ostream& operator<<(std::ostream& os, const Symbol& s) {
  return os << "{" << s.start << "," << s.end << ",0x" << std::hex << s.code << std::dec << "," << s.name << "}";
}
inline std::ostream& operator<<(std::ostream& os, const Frame& f) {
  return os << "{" << f.start << "," << f.end << "," << f.type << "}";
}

// The four queries of a formatted text made from `rtf`.
inline FullParse Formatted(const std::string& rtf, CC5StdTableLookup* standards = nullptr, int version = 0,
                           double slant = 0.0, int parameterFlag = 0) {
  CC5TPSFormattedTextInside text(standards, version, rtf.c_str(), slant, parameterFlag, 0);
  FullParse out;
  char* plain = nullptr;
  text.GetPlainText(&plain);
  out.plain = plain != nullptr ? plain : "<null>";
  std::free(plain);
  int count = 0;
  CC5RtfRunRecord* runs = nullptr;
  text.GetRuns(&count, &runs);
  for (int i = 0; i < count; ++i) {
    const CC5RtfRunRecord& r = runs[i];
    out.runs.push_back({r.Start, r.End, r.Bold, r.Italic, r.FontName != nullptr ? r.FontName : "<none>",
                        r.Color != nullptr ? r.Color[0] : -1, r.Color != nullptr ? r.Color[1] : -1,
                        r.Color != nullptr ? r.Color[2] : -1, r.CharHeight, r.WidthRatio, r.Justification, r.Slant,
                        r.ParameterFlag});
  }
  CC5FreeRunRecords(runs, count);
  CC5RtfSymbolRecord* symbols = nullptr;
  text.GetSymbols(&count, &symbols);
  for (int i = 0; i < count; ++i)
    out.symbols.push_back({symbols[i].Start, symbols[i].End, symbols[i].Code, symbols[i].Name});
  CC5FreeSymbolRecords(symbols, count);
  CC5RtfFrameRecord* frames = nullptr;
  text.GetFrames(&count, &frames);
  for (int i = 0; i < count; ++i) out.frames.push_back({frames[i].Start, frames[i].End, frames[i].FrameType});
  std::free(frames);
  return out;
}

}  // namespace rtftest

// The rich-text parser of annotation texts on arbitrary bytes: the bytes (up
// to their first zero) as a rich text, through both single-run parses, and
// through the full parse in both modes with every query.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reader/annotations/text/FormattedTextInside.h"
#include "reader/annotations/text/RtfParser.h"

namespace catv5::fuzz {

inline void ParseAsRichText(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char* rtf = text.c_str();
  {
    CC5RtfParser parser;
    CC5TPSTextStyle* style = nullptr;
    std::free(parser.ParseWithStyle(rtf, &style, 1));
    delete style;
  }
  {
    CC5RtfParser parser;
    std::free(parser.ParseWithoutStyle(rtf));
  }
  {
    // Symbol-code mode: runs first.
    CC5RtfParser parser;
    CC5RtfRunRecord* runs = nullptr;
    parser.GetRuns(rtf, &runs, nullptr, 0, 0);
    CC5FreeRunRecords(runs, parser.RunCount());
    CC5RtfFrameRecord* frames = nullptr;
    parser.GetFrames(rtf, &frames, nullptr, 0, 0, 0);
    std::free(frames);
  }
  for (int version : {0, 90}) {
    CC5TPSFormattedTextInside formatted(nullptr, version, rtf, 0.0, 0, 0);
    char* plain = nullptr;
    formatted.GetPlainText(&plain);
    std::free(plain);
    int count = 0;
    CC5RtfRunRecord* runs = nullptr;
    formatted.GetRuns(&count, &runs);
    CC5FreeRunRecords(runs, count);
    CC5RtfSymbolRecord* symbols = nullptr;
    formatted.GetSymbols(&count, &symbols);
    CC5FreeSymbolRecords(symbols, count);
    CC5RtfFrameRecord* frames = nullptr;
    formatted.GetFrames(&count, &frames);
    std::free(frames);
  }
}

}  // namespace catv5::fuzz

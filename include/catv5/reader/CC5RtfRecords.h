// The records in which a formatted text hands out its runs, symbols and
// framed ranges, and the functions that free the arrays of them.
#pragma once

#include <cstdint>

#include "catv5/Export.h"

// A run handed out by the full parse: its first and last position, then the
// style fields. The font name and the colour are malloc'd copies.
struct CATV5_API CC5RtfRunRecord {
  std::int32_t Start;
  std::int32_t End;
  std::int32_t Bold;
  std::int32_t Underline;
  std::int32_t Italic;
  char* FontName;
  double CharHeight;
  std::int32_t* Color;
  double WidthRatio;
  double Spacing;
  std::int32_t Justification;
  double Slant;
  std::int32_t ParameterFlag;
  std::uint8_t Strikethrough;
  std::uint8_t Overline;
  std::uint8_t Subscript;
  std::uint8_t Superscript;
};

// A symbol of the plain text: first and last byte, UTF-16 code unit, name (malloc'd).
struct CATV5_API CC5RtfSymbolRecord {
  std::int32_t Start;
  std::int32_t End;
  std::uint16_t Code;
  char* Name;
};

// A framed range: first and last framed character and the frame type.
struct CATV5_API CC5RtfFrameRecord {
  std::int32_t Start;
  std::int32_t End;
  std::int32_t FrameType;
};

// Free an array handed out by the getters, with the texts and colours in it.
CATV5_API void CC5FreeRunRecords(CC5RtfRunRecord* runs, int count);
CATV5_API void CC5FreeSymbolRecords(CC5RtfSymbolRecord* symbols, int count);

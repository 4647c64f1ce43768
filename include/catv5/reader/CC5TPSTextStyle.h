// The character style record of annotation texts. The font name and the colour
// (three ints: red, green, blue) are malloc'd and belong to the record.
#pragma once

#include <cstdint>

#include "catv5/Export.h"

struct CATV5_API CC5TPSTextStyle {
  CC5TPSTextStyle() = default;
  CC5TPSTextStyle(const CC5TPSTextStyle&) = delete;
  CC5TPSTextStyle& operator=(const CC5TPSTextStyle&) = delete;
  ~CC5TPSTextStyle();

  std::int32_t Bold = 0;
  std::int32_t Underline = 0;
  std::int32_t Italic = 0;
  char* FontName = nullptr;
  double CharHeight = 0.0;
  std::int32_t* Color = nullptr;
  double WidthRatio = 0.0;
  double Spacing = 0.0;
  std::int32_t Justification = 0;
  double Slant = 0.0;
  std::int32_t ParameterFlag = 0;
  std::uint8_t Strikethrough = 0;
  std::uint8_t Overline = 0;
  std::uint8_t Subscript = 0;
  std::uint8_t Superscript = 0;
};

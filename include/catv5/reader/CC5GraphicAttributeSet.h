// The colour-and-alpha attribute of a reader entity, as the CGR visual data
// gives it: a flags word and an RGBA word (red in the most significant byte,
// then green, blue, and alpha in the least significant byte).
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

class CATV5_API CC5GraphicAttribute : public CC5Object {
public:
  // Red, green and blue of the attribute, and its transparency (255 - alpha): 1.
  virtual int GetColor(int rgb[3], int* transparency) const = 0;
};

class CATV5_API CC5GraphicAttributeSet : public CC5GraphicAttribute {
public:
  // The attribute an entity asks the CGR visual data with: black, alpha 255.
  static constexpr std::uint32_t kDefaultFlags = 0xFD040400u;
  static constexpr std::uint32_t kDefaultColor = 255u;

  CC5GraphicAttributeSet() = default;
  CC5GraphicAttributeSet(std::uint32_t flags, std::uint32_t color) : m_flags(flags), m_color(color) {}
  int GetColor(int rgb[3], int* transparency) const override;

  std::uint32_t GetFlags() const { return m_flags; }
  std::uint32_t GetColorWord() const { return m_color; }
  void SetWords(std::uint32_t flags, std::uint32_t color) {
    m_flags = flags;
    m_color = color;
  }

private:
  std::uint32_t m_flags = kDefaultFlags;
  std::uint32_t m_color = kDefaultColor;
};

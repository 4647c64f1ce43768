/*
 * Splits one packed colour word into 0..255 components, skipping null outputs.
 */
#include "reader/spec/C5GraphicAttributeSet.h"

int CC5GraphicAttributeSet::GetColor(int rgb[3], int* transparency) const {
  if (rgb != nullptr) {
    rgb[0] = static_cast<int>((m_color >> 24) & 0xFF);
    rgb[1] = static_cast<int>((m_color >> 16) & 0xFF);
    rgb[2] = static_cast<int>((m_color >> 8) & 0xFF);
  }
  // The low byte holds opacity, hence the inversion: 0xFF gives 0, 0x40 gives 191.
  if (transparency != nullptr) *transparency = 255 - static_cast<int>(m_color & 0xFF);
  return 1;
}

/*
 * Copies placement, colour and transparency into and out of a body tessellation, whose geometry
 * stays with the body data, and supplies the matrix and colour helpers for accumulating them.
 */
#include "reader/cgr/C5CgrBodyTess.h"

#include <cstring>

CC5BodyTessInside::~CC5BodyTessInside() {
  m_data = nullptr;
  m_material = nullptr;
}

void CC5BodyTessInside::GetMatrix(float matrix[16]) const {
  if (matrix != nullptr) std::memcpy(matrix, m_placement, sizeof m_placement);
}

// The value is written even when no transparency was set (it is then 0), so the result decides
// whether it counts.
bool CC5BodyTessInside::GetTransparency(int* transparency) const {
  if (transparency != nullptr) *transparency = m_transparency;
  return m_transparencySet != 0;
}

void CC5BodyTessInside::SetPlacement(const float matrix[16]) {
  if (matrix != nullptr) std::memcpy(m_placement, matrix, sizeof m_placement);
}

void CC5BodyTessInside::SetColor(const std::uint8_t* rgb) {
  if (rgb == nullptr) return;
  for (int i = 0; i < 3; ++i) m_color[i] = rgb[i];
}

void CC5BodyTessInside::SetTransparency(int value, std::uint8_t flag) {
  if (flag != 1) return;
  m_transparencySet = 1;
  m_transparency = value;
}

// The product is collected in r because row i of a is needed for all four columns; writing into a
// directly would spoil the later sums.
void MultiplyMatrix4x4(float a[16], const float b[16]) {
  float r[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[4 * i + k] * b[4 * k + j];
      r[4 * i + j] = sum;
    }
  std::memcpy(a, r, sizeof r);
}

void CopyPlacementAndColor(float toPlacement[16], std::uint8_t toColor[4], const float fromPlacement[16],
                           const std::uint8_t fromColor[4]) {
  std::memcpy(toPlacement, fromPlacement, 16 * sizeof(float));
  std::memcpy(toColor, fromColor, 4);
}

/*
 * Stores 2D annotation primitives such as texts, arcs, polylines and symbols as plain values, with
 * the colour kept in a common base class. Setters fill a primitive, and getters write to whichever
 * output pointers are not null. Strings and point arrays are malloc blocks that the setters take
 * over without copying, so the caller must allocate them that way and give them up; copy
 * constructors duplicate them instead. Getters lend pointers to these blocks, valid until the
 * primitive is changed or destroyed.
 */
#include "reader/cgr/annotations/C5CgrAnnotPrimitives.h"

#include <cstdlib>
#include <cstring>

namespace {

// Uses malloc because the destructor and the setters release with free. Null comes back for null
// text and also when memory runs out, so a copied text may lack a string that its source had.
char* CopyString(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t n = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(std::malloc(n));
  if (copy != nullptr) std::memcpy(copy, text, n);
  return copy;
}

// An own copy of 2n floats; null for no points or when it cannot be allocated.
float* CopyPoints(const float* points, int n) {
  if (points == nullptr || n <= 0) return nullptr;
  // Two floats per point, computed in size_t so that a large n does not overflow int: three points
  // need 6 floats, or 24 bytes with 4-byte floats.
  const std::size_t bytes = std::size_t{2} * static_cast<std::size_t>(n) * sizeof(float);
  auto* copy = static_cast<float*>(std::malloc(bytes));
  if (copy != nullptr) std::memcpy(copy, points, bytes);
  return copy;
}

}  // namespace

CC5CGRGraphicPrimitive::~CC5CGRGraphicPrimitive() { m_type = 255; }

bool CC5CGRGraphicPrimitive::GetColor(int* red, int* green, int* blue, int* transparency) const {
  // The word holds red in its top byte, then green, blue and opacity, the last one inverted on the
  // way out: 0xFF8000C0 gives 255, 128, 0 and transparency 63.
  const std::uint32_t rgba = m_attributes.GetColorWord();
  if (red != nullptr) *red = static_cast<int>((rgba >> 24) & 0xFF);
  if (green != nullptr) *green = static_cast<int>((rgba >> 16) & 0xFF);
  if (blue != nullptr) *blue = static_cast<int>((rgba >> 8) & 0xFF);
  if (transparency != nullptr) *transparency = static_cast<int>(~rgba & 0xFF);
  return true;
}

bool CC5CGRGraphicPrimitive::GetGraphicAttributes(CC5GraphicAttributeSet* set) const {
  if (set != nullptr) set->SetWords(m_attributes.GetFlags(), m_attributes.GetColorWord());
  return true;
}

// Text.
CC5CGR2DAnnotationTextInside::CC5CGR2DAnnotationTextInside(const CC5CGR2DAnnotationTextInside& other)
    : CC5CGR2DAnnotationText(other),
      m_font(CopyString(other.m_font)),
      m_text(CopyString(other.m_text)),
      m_f1(other.m_f1),
      m_f2(other.m_f2),
      m_f5(other.m_f5),
      m_f6(other.m_f6),
      m_f7(other.m_f7) {
  std::memcpy(m_pair, other.m_pair, sizeof m_pair);
  std::memcpy(m_g, other.m_g, sizeof m_g);
}

CC5CGR2DAnnotationTextInside::~CC5CGR2DAnnotationTextInside() {
  std::free(m_font);
  std::free(m_text);
  m_font = m_text = nullptr;
}

bool CC5CGR2DAnnotationTextInside::GetText(const char** font, const char** text, float* f1, float* f2,
                                           const float** pair, float* f5, float* f6, const float** g,
                                           float* f7) const {
  // Needs both strings; with one missing nothing is written, not even the numbers. GetFontName and
  // GetTextString each depend on their own string alone and can still succeed.
  if (m_font == nullptr || m_text == nullptr) return false;
  if (font != nullptr) *font = m_font;
  if (text != nullptr) *text = m_text;
  if (f1 != nullptr) *f1 = m_f1;
  if (f2 != nullptr) *f2 = m_f2;
  if (pair != nullptr) *pair = m_pair;
  if (f5 != nullptr) *f5 = m_f5;
  if (f6 != nullptr) *f6 = m_f6;
  if (g != nullptr) *g = m_g;
  if (f7 != nullptr) *f7 = m_f7;
  return true;
}

void CC5CGR2DAnnotationTextInside::SetFontName(char* font) {
  // The comparison lets a caller hand back the pointer already held, which would otherwise be
  // freed and then kept. Null is accepted and drops the name.
  if (font != m_font) std::free(m_font);
  m_font = font;
}
void CC5CGR2DAnnotationTextInside::SetTextString(char* text) {
  if (text != m_text) std::free(m_text);
  m_text = text;
}

void CC5CGR2DAnnotationTextInside::SetTextValues(float f1, float f2, const float pair[2], float f5, float f6,
                                                 const float g[8], float f7) {
  m_f1 = f1;
  m_f2 = f2;
  // The size comes from the member because pair, as a parameter, is just a pointer. The caller
  // must supply that many floats, and neither pair nor g may be null.
  std::memcpy(m_pair, pair, sizeof m_pair);
  m_f5 = f5;
  m_f6 = f6;
  std::memcpy(m_g, g, sizeof m_g);
  m_f7 = f7;
}

bool CC5CGR2DAnnotationTextInside::GetFontName(const char** out) const {
  if (m_font == nullptr) return false;
  if (out != nullptr) *out = m_font;
  return true;
}
bool CC5CGR2DAnnotationTextInside::GetTextString(const char** out) const {
  if (m_text == nullptr) return false;
  if (out != nullptr) *out = m_text;
  return true;
}

// Arcs.
CC5CGR2DArcCircleInside::~CC5CGR2DArcCircleInside() {
  m_centre[0] = m_centre[1] = m_d3 = m_d4 = m_d5 = 0;
  m_s = 0;
}
// Succeeds in every case and reports all values but m_s, which SetArc stores as well. The centre
// is copied into the caller's array, not lent.
bool CC5CGR2DArcCircleInside::GetArc(double centre[2], double* d3, double* d4, double* d5) const {
  if (centre != nullptr) centre[0] = m_centre[0], centre[1] = m_centre[1];
  if (d3 != nullptr) *d3 = m_d3;
  if (d4 != nullptr) *d4 = m_d4;
  if (d5 != nullptr) *d5 = m_d5;
  return true;
}
void CC5CGR2DArcCircleInside::SetArc(const double centre[2], double d3, double d4, double d5, std::uint16_t s) {
  m_centre[0] = centre[0];
  m_centre[1] = centre[1];
  m_d3 = d3;
  m_d4 = d4;
  m_d5 = d5;
  m_s = s;
}

CC5CGR2DArcEllipseInside::~CC5CGR2DArcEllipseInside() {
  m_centre[0] = m_centre[1] = m_d3 = m_d4 = m_d5 = m_d6 = 0;
  m_s = 0;
}
bool CC5CGR2DArcEllipseInside::GetArc(double centre[2], double* d3, double* d4, double* d5, double* d6) const {
  if (centre != nullptr) centre[0] = m_centre[0], centre[1] = m_centre[1];
  if (d3 != nullptr) *d3 = m_d3;
  if (d4 != nullptr) *d4 = m_d4;
  if (d5 != nullptr) *d5 = m_d5;
  if (d6 != nullptr) *d6 = m_d6;
  return true;
}
void CC5CGR2DArcEllipseInside::SetArc(const double centre[2], double d3, double d4, double d5, double d6,
                                      std::uint16_t s) {
  // Read without a test, so centre must not be null here, although GetArc accepts that.
  m_centre[0] = centre[0];
  m_centre[1] = centre[1];
  m_d3 = d3;
  m_d4 = d4;
  m_d5 = d5;
  m_d6 = d6;
  m_s = s;
}

// Polyline and polygon.
CC5CGR2DPolyLineInside::CC5CGR2DPolyLineInside(const CC5CGR2DPolyLineInside& other)
    : CC5CGR2DPolyLine(other), m_points(CopyPoints(other.m_points, other.m_count)), m_count(other.m_count),
      m_flag(other.m_flag) {
  // Keeps count and pointer in step: when no points were copied, because the source had none or
  // the allocation failed, the count must not promise any.
  if (m_points == nullptr) m_count = 0;
}
CC5CGR2DPolyLineInside::~CC5CGR2DPolyLineInside() {
  std::free(m_points);
  m_points = nullptr;
  m_count = m_flag = 0;
}
bool CC5CGR2DPolyLineInside::GetPoints(const float** points, int* count, int* flag) const {
  if (m_points == nullptr) return false;
  if (points != nullptr) *points = m_points;
  if (count != nullptr) *count = m_count;
  if (flag != nullptr) *flag = m_flag;
  return true;
}
void CC5CGR2DPolyLineInside::SetPoints(float* points, int n, int flag) {
  if (points != m_points) std::free(m_points);
  // n counts points, not floats: the copy constructor later reads 2n floats from this block, so n
  // = 4 needs room for 8.
  m_points = points;
  m_count = n;
  m_flag = flag;
}

CC5CGR2DPolygonInside::CC5CGR2DPolygonInside(const CC5CGR2DPolygonInside& other)
    : CC5CGR2DPolygon(other), m_points(CopyPoints(other.m_points, other.m_count)), m_count(other.m_count),
      m_kind(other.m_kind) {
  if (m_points == nullptr) m_count = 0;
}
CC5CGR2DPolygonInside::~CC5CGR2DPolygonInside() {
  std::free(m_points);
  m_points = nullptr;
  m_count = m_kind = 0;
}
bool CC5CGR2DPolygonInside::GetPoints(const float** points, int* count) const {
  // A polygon with a non-zero m_kind reports no points even when it holds some; SetPoints leaves
  // m_kind as it was.
  if (m_points == nullptr || m_kind != 0) return false;
  if (points != nullptr) *points = m_points;
  if (count != nullptr) *count = m_count;
  return true;
}
void CC5CGR2DPolygonInside::SetPoints(float* points, int n) {
  if (points != m_points) std::free(m_points);
  m_points = points;
  m_count = n;
}

// Rectangle.
CC5CGR2DRectangleInside::~CC5CGR2DRectangleInside() { m_first[0] = m_first[1] = m_second[0] = m_second[1] = 0; }
bool CC5CGR2DRectangleInside::GetCorners(const float** first, const float** second) const {
  if (first != nullptr) *first = m_first;
  if (second != nullptr) *second = m_second;
  return true;
}
void CC5CGR2DRectangleInside::SetCorners(const float values[4]) {
  // The four values are split into pairs as they come: {5, 6, 1, 2} gives first (5, 6) and second
  // (1, 2). Nothing is sorted, so first need not be the smaller corner.
  m_first[0] = values[0];
  m_first[1] = values[1];
  m_second[0] = values[2];
  m_second[1] = values[3];
}

// Arrow symbol and symbol.
CC5CGR2DArrowSymbolInside::~CC5CGR2DArrowSymbolInside() {
  m_t = m_kind = 0;
  m_position[0] = m_position[1] = m_f = m_second[0] = m_second[1] = m_g3 = 0;
}
// Combines what two setters stored: position, f and kind from SetArrow, second and g3 from
// SetSecondPoint. Neither setter touches the other's values, so their order does not matter.
bool CC5CGR2DArrowSymbolInside::GetArrow(float position[2], float second[2], float* f, float* g3, int* kind) const {
  if (position != nullptr) position[0] = m_position[0], position[1] = m_position[1];
  if (second != nullptr) second[0] = m_second[0], second[1] = m_second[1];
  if (f != nullptr) *f = m_f;
  if (g3 != nullptr) *g3 = m_g3;
  if (kind != nullptr) *kind = m_kind;
  return true;
}
void CC5CGR2DArrowSymbolInside::SetArrow(const float position[2], float f, int kind, int t) {
  m_position[0] = position[0];
  m_position[1] = position[1];
  m_f = f;
  m_kind = kind;
  m_t = t;
}
void CC5CGR2DArrowSymbolInside::SetSecondPoint(const float point[2], float g3) {
  m_second[0] = point[0];
  m_second[1] = point[1];
  m_g3 = g3;
}

CC52DSymbolInside::~CC52DSymbolInside() {
  m_t = m_kind = 0;
  m_position[0] = m_position[1] = m_f = 0;
}
// Unlike the arrow getter, this one also gives out t. The position is copied to the caller, so it
// stays valid after the symbol changes.
bool CC52DSymbolInside::GetSymbol(float position[2], float* f, int* kind, int* t) const {
  if (position != nullptr) position[0] = m_position[0], position[1] = m_position[1];
  if (f != nullptr) *f = m_f;
  if (kind != nullptr) *kind = m_kind;
  if (t != nullptr) *t = m_t;
  return true;
}
void CC52DSymbolInside::SetSymbol(const float position[2], float f, int kind, int t) {
  m_position[0] = position[0];
  m_position[1] = position[1];
  m_f = f;
  m_kind = kind;
  m_t = t;
}

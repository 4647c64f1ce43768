// The primitive classes the CGR annotation reader fills.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5CGRGraphicPrimitive.h"

// Holds the concrete 2D primitives of a CGR annotation: values go in through the setters and come
// back through the const getters that override the interface classes. A new object starts with
// null pointers and zero numbers. The text, polyline and polygon own heap buffers, so their copy
// constructors are written out, while the arcs, rectangle, arrow and symbol hold plain values and
// use the defaulted copy.
class CC5CGR2DAnnotationTextInside : public CC5CGR2DAnnotationText {
public:
  CC5CGR2DAnnotationTextInside() = default;
  CC5CGR2DAnnotationTextInside(const CC5CGR2DAnnotationTextInside& other);
  ~CC5CGR2DAnnotationTextInside() override;
  bool GetText(const char** font, const char** text, float* f1, float* f2, const float** pair, float* f5, float* f6,
               const float** g, float* f7) const override;
  // The text takes the strings (malloc).
  void SetFontName(char* font);
  void SetTextString(char* text);
  // The sizes 2 and 8 match m_pair and m_g, but as parameters both arrays are plain pointers, so
  // the compiler accepts shorter ones without complaint.
  void SetTextValues(float f1, float f2, const float pair[2], float f5, float f6, const float g[8], float f7);
  bool GetFontName(const char** out) const;
  bool GetTextString(const char** out) const;

private:
  char* m_font = nullptr;
  char* m_text = nullptr;
  float m_f1 = 0, m_f2 = 0;
  float m_pair[2] = {0, 0};
  float m_f5 = 0, m_f6 = 0;
  float m_g[8] = {};
  float m_f7 = 0;
};

class CC5CGR2DArcCircleInside : public CC5CGR2DArcCircle {
public:
  CC5CGR2DArcCircleInside() = default;
  CC5CGR2DArcCircleInside(const CC5CGR2DArcCircleInside& other) = default;
  ~CC5CGR2DArcCircleInside() override;
  bool GetArc(double centre[2], double* d3, double* d4, double* d5) const override;
  void SetArc(const double centre[2], double d3, double d4, double d5, std::uint16_t s);

private:
  double m_centre[2] = {0, 0};
  double m_d3 = 0, m_d4 = 0, m_d5 = 0;
  std::uint16_t m_s = 0;
};

class CC5CGR2DArcEllipseInside : public CC5CGR2DArcEllipse {
public:
  CC5CGR2DArcEllipseInside() = default;
  CC5CGR2DArcEllipseInside(const CC5CGR2DArcEllipseInside& other) = default;
  ~CC5CGR2DArcEllipseInside() override;
  bool GetArc(double centre[2], double* d3, double* d4, double* d5, double* d6) const override;
  void SetArc(const double centre[2], double d3, double d4, double d5, double d6, std::uint16_t s);

private:
  double m_centre[2] = {0, 0};
  double m_d3 = 0, m_d4 = 0, m_d5 = 0, m_d6 = 0;
  std::uint16_t m_s = 0;
};

class CC5CGR2DPolyLineInside : public CC5CGR2DPolyLine {
public:
  CC5CGR2DPolyLineInside() = default;
  // Throws nothing: a points array that cannot be copied leaves the copy without points.
  CC5CGR2DPolyLineInside(const CC5CGR2DPolyLineInside& other);
  ~CC5CGR2DPolyLineInside() override;
  bool GetPoints(const float** points, int* count, int* flag) const override;
  // The line takes the array (malloc) of 2n floats.
  void SetPoints(float* points, int n, int flag);

private:
  // Owned by this object; a line of n = 3 points has an array of 6 floats.
  float* m_points = nullptr;
  std::int32_t m_count = 0;
  std::int32_t m_flag = 0;
};

class CC5CGR2DPolygonInside : public CC5CGR2DPolygon {
public:
  CC5CGR2DPolygonInside() = default;
  CC5CGR2DPolygonInside(const CC5CGR2DPolygonInside& other);
  ~CC5CGR2DPolygonInside() override;
  // False when there are no points or the polygon kind is not 0.
  bool GetPoints(const float** points, int* count) const override;
  void SetPoints(float* points, int n);
  // A kind other than 0 makes GetPoints return false even while points are held; GetPolygonKind
  // tells that case from a polygon without points.
  void SetPolygonKind(int kind) { m_kind = kind; }
  int GetPolygonKind() const { return m_kind; }

private:
  float* m_points = nullptr;
  std::int32_t m_count = 0;
  std::int32_t m_kind = 0;
};

class CC5CGR2DRectangleInside : public CC5CGR2DRectangle {
public:
  CC5CGR2DRectangleInside() = default;
  CC5CGR2DRectangleInside(const CC5CGR2DRectangleInside& other) = default;
  ~CC5CGR2DRectangleInside() override;
  bool GetCorners(const float** first, const float** second) const override;
  // First corner x, y, then second corner x, y.
  void SetCorners(const float values[4]);

private:
  // The members stand in the reverse of the order SetCorners takes: values 0 and 1 belong in
  // m_first, 2 and 3 in m_second. One block copy across both members would swap the corners.
  float m_second[2] = {0, 0};
  float m_first[2] = {0, 0};
};

class CC5CGR2DArrowSymbolInside : public CC5CGR2DArrowSymbol {
public:
  CC5CGR2DArrowSymbolInside() = default;
  CC5CGR2DArrowSymbolInside(const CC5CGR2DArrowSymbolInside& other) = default;
  ~CC5CGR2DArrowSymbolInside() override;
  bool GetArrow(float position[2], float second[2], float* f, float* g3, int* kind) const override;
  void SetArrow(const float position[2], float f, int kind, int t);
  // SetArrow has no parameter for the second point and g3, so an arrow needs this call as well to
  // carry them; they start as zeros.
  void SetSecondPoint(const float point[2], float g3);

private:
  std::int32_t m_t = 0;
  float m_position[2] = {0, 0};
  float m_f = 0;
  std::int32_t m_kind = 0;
  float m_second[2] = {0, 0};
  float m_g3 = 0;
};

class CC52DSymbolInside : public CC5CGR2DSymbol {
public:
  CC52DSymbolInside() = default;
  CC52DSymbolInside(const CC52DSymbolInside& other) = default;
  ~CC52DSymbolInside() override;
  // Unlike GetArrow, which has no output for its t, this query has one for every stored field.
  bool GetSymbol(float position[2], float* f, int* kind, int* t) const override;
  void SetSymbol(const float position[2], float f, int kind, int t);

private:
  std::int32_t m_t = 0;
  float m_position[2] = {0, 0};
  float m_f = 0;
  std::int32_t m_kind = 0;
};

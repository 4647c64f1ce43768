// The 2D graphic primitives at the leaves of a CGR annotation scene graph:
// texts, arcs of circle and of ellipse, polylines, polygons, rectangles,
// arrow symbols and symbols. A 2D custom rep owns its primitives; what a
// primitive hands out stays its own.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5GraphicAttributeSet.h"

// Record type bytes of the primitives.
inline constexpr int kCgrPrimText = 105;
inline constexpr int kCgrPrimArcCircle = 121;
inline constexpr int kCgrPrimArcEllipse = 128;
inline constexpr int kCgrPrimPolyLine = 129;
inline constexpr int kCgrPrimPolygon = 131;
inline constexpr int kCgrPrimRectangle = 132;
inline constexpr int kCgrPrimArrow = 135;
inline constexpr int kCgrPrimSymbol = 136;

class CATV5_API CC5CGRGraphicPrimitive {
public:
  CC5CGRGraphicPrimitive() = default;
  virtual ~CC5CGRGraphicPrimitive();
  CC5CGRGraphicPrimitive& operator=(const CC5CGRGraphicPrimitive&) = delete;
  virtual int GetPrimitiveType() const { return m_type; }
  // The colour bytes of the RGBA word and 255 minus its alpha byte; true.
  virtual bool GetColor(int* red, int* green, int* blue, int* transparency) const;

  int GetType() const { return m_type; }
  bool GetGraphicAttributes(CC5GraphicAttributeSet* set) const;
  void SetGraphicAttributes(const CC5GraphicAttributeSet& set) { m_attributes.SetWords(set.GetFlags(), set.GetColorWord()); }
  void SetPrimitiveType(std::uint8_t type) { m_type = type; }
  std::int32_t GetSpareValue() const { return m_spare; }
  void SetSpareValue(std::int32_t value) { m_spare = value; }

protected:
  CC5CGRGraphicPrimitive(const CC5CGRGraphicPrimitive& other) = default;

  std::uint8_t m_type = 255;
  CC5GraphicAttributeSet m_attributes;
  std::int32_t m_spare = 0;
};

class CATV5_API CC5CGR2DAnnotationText : public CC5CGRGraphicPrimitive {
public:
  // False (outputs unchanged) when the font name or the text is missing.
  virtual bool GetText(const char** font, const char** text, float* f1, float* f2, const float** pair, float* f5,
                       float* f6, const float** g, float* f7) const = 0;
};
class CATV5_API CC5CGR2DArcCircle : public CC5CGRGraphicPrimitive {
public:
  virtual bool GetArc(double centre[2], double* d3, double* d4, double* d5) const = 0;
};
class CATV5_API CC5CGR2DArcEllipse : public CC5CGRGraphicPrimitive {
public:
  virtual bool GetArc(double centre[2], double* d3, double* d4, double* d5, double* d6) const = 0;
};
class CATV5_API CC5CGR2DPolyLine : public CC5CGRGraphicPrimitive {
public:
  virtual bool GetPoints(const float** points, int* count, int* flag) const = 0;
};
class CATV5_API CC5CGR2DPolygon : public CC5CGRGraphicPrimitive {
public:
  virtual bool GetPoints(const float** points, int* count) const = 0;
};
class CATV5_API CC5CGR2DRectangle : public CC5CGRGraphicPrimitive {
public:
  virtual bool GetCorners(const float** first, const float** second) const = 0;
};
class CATV5_API CC5CGR2DArrowSymbol : public CC5CGRGraphicPrimitive {
public:
  virtual bool GetArrow(float position[2], float second[2], float* f, float* g3, int* kind) const = 0;
};
class CATV5_API CC5CGR2DSymbol : public CC5CGRGraphicPrimitive {
public:
  virtual bool GetSymbol(float position[2], float* f, int* kind, int* t) const = 0;
};

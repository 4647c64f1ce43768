// The typed aspects of a material: its analysis constants, its composite
// parameters and its drawing pattern. Each is a light view on one object of
// the material's "ApplicativeSpecList" in the "CATMaterialCont" block; the
// block belongs to the open document and outlives the view.
//
// Statuses: 1 read, 0 the aspect is of another kind, 4 the container, the
// aspect object or a needed child is missing, 13 an attribute or child has
// no value, 16 a value is of the wrong kind. Outputs are preset before
// anything is read, so they hold defined values on every status; colour
// arrays and strings handed out (also alongside 13 or 16) are malloc'd and
// freed by the caller.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5MaterialFeature.h"

// Kinds of an analysis aspect.
inline constexpr int kCC5AnalysisIsotropic = 0;
inline constexpr int kCC5AnalysisOrthotropic = 1;
inline constexpr int kCC5AnalysisFiber = 2;
inline constexpr int kCC5AnalysisHoneyComb = 3;
inline constexpr int kCC5AnalysisOrthotropic3D = 4;
inline constexpr int kCC5AnalysisAnisotropic = 5;

class CATV5_API CC5AnalysisMaterial : public CC5Material {
public:
  CC5AnalysisMaterial(std::int32_t tag, CC5SpecBlock* block) : CC5Material(block), m_tag(tag) {}
  CC5AnalysisMaterial() = default;
  int GetMaterialType() const override { return 3; }
  int GetType(int* type) const {
    *type = 3;
    return 1;
  }
  std::int32_t GetTag() const { return m_tag; }
  // 1 with the kind; 4 with 0 when the object is missing.
  int GetAnalysisType(int* kind) const;
  // Each fills its array (5, 18, 14, 7, 20, 13 doubles), zeroed first.
  int GetIsotropicValues(double* values) const;
  int GetOrthotropicValues(double* values) const;
  int GetFiberValues(double* values) const;
  int GetHoneyCombValues(double* values) const;
  int GetOrthotropic3DValues(double* values) const;
  int GetAnisotropicValues(double* values) const;

private:
  int ReadValues(int kind, int count, double* values) const;
  std::int32_t m_tag = 0;
};

struct CATV5_API CC5CompositeValues {
  double values[7];
  std::int32_t kind;
};

class CATV5_API CC5CompositeMaterial : public CC5Material {
public:
  CC5CompositeMaterial(std::int32_t tag, CC5SpecBlock* block) : CC5Material(block), m_tag(tag) {}
  CC5CompositeMaterial() = default;
  int GetMaterialType() const override { return 4; }
  int GetType(int* type) const {
    *type = 4;
    return 1;
  }
  std::int32_t GetTag() const { return m_tag; }
  // The seven doubles (zeroed first) and the kind.
  int GetCompositeValues(CC5CompositeValues* values) const;
  // The kind 0..3 (0 first, and for any other value).
  int GetCompositeKind(int* kind) const;

private:
  std::int32_t m_tag = 0;
};

class CATV5_API CC5DrawingMaterial : public CC5Material {
public:
  CC5DrawingMaterial(std::int32_t tag, CC5SpecBlock* block) : CC5Material(block), m_tag(tag) {}
  CC5DrawingMaterial() = default;
  int GetMaterialType() const override { return 2; }
  int GetType(int* type) const {
    *type = 2;
    return 1;
  }
  std::int32_t GetTag() const { return m_tag; }
  // 0 hatching, 1 pitch, 2 colour, 3 motif, 4 none; 4 with 0 when the
  // pattern object is missing.
  int GetPatternType(int* kind) const;
  // Hatching objects + 1 (index 0 is the pattern object itself).
  int GetHatchingCount(int* count) const;
  // Presets comment and colour null, pitch and offset 0.0, texture and
  // thickness 0; the angle is written only once the hatching is found.
  int GetHatching(int index, char** comment, double* angle, double* pitch, double* offset, unsigned char** color,
                  int* texture, int* thickness) const;
  int GetPitchPattern(double* pitch, int* zigzag, unsigned char** color) const;
  int GetColorPattern(unsigned char** color) const;
  int GetMotifPattern(char** fileName, double* angle, double* scale) const;

private:
  const CC5SpecObject* Object() const;
  // The pattern kind (0 without pattern object) and the pattern object.
  int PatternKind(const CC5SpecObject** pattern) const;
  std::int32_t m_tag = 0;
};

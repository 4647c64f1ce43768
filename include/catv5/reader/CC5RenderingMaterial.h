// The rendering aspect of a material: preview settings, lighting, the kind
// of texture it carries and the named values of an ISL shader texture. Every
// query looks the rendering object up again and reads it afresh.
//
// Statuses: 1 done, 0 not applicable (another texture or preview type),
// 4 no container or object, 5 a required attribute is absent, 13 no value
// (for the ISL getters also a wrong kind, empty or out of range), 16 a value
// of the wrong kind. Every getter but GetReflectionMode presets its outputs
// before anything is read; texts and arrays handed out (also alongside a
// failing status, see GetLighting) are malloc'd and freed by the caller.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5MaterialFeature.h"

class CC5RmaShader;

struct CATV5_API CC5RmaLighting {
  double luminosity;
  int* ambientColor;  // int[3], malloc
  double contrast;
  int* diffuseColor;
  double shininess;
  int* specularColor;
  double specularExponent;
  double transparency;
  int* transparencyColor;
  double refraction;
  double reflectivity;
  const char* reflectionImage;  // owned by the document properties
  int reflectionMode;
  double nonLinearLength;
  double nonLinearHeight;
};

// An image texture (type 1); the file name belongs to the document properties.
struct CATV5_API CC5RmaImageTexture {
  const char* imageFile;
  int repeatU, repeatV, flipU, flipV;
  double scaleU, scaleV, translationU, translationV, rotation, bumpAmplitude;
};

// A 3D texture of type 3; the arrays are malloc'd and freed by the caller.
struct CATV5_API CC5Rma3DTexture3 {
  int* colors;            // 15: five colours
  double* coefficients;   // 5
  int useTurbulence;
  double amplitude;
  int complexity;
  double lacunarity, gain, filterWidth, bumpAmplitude;
  double* scale;          // U, V, W
  double* rotation;       // degrees
  double* translation;
};

// The other 3D textures differ from type 3 in their fields only.
struct CATV5_API CC5Rma3DTexture2 {
  int* colors;            // 15
  double* coefficients;   // 5
  int useTurbulence;
  int complexity;
  double lacunarity, gain, filterWidth, bumpAmplitude;
  double* scale;
  double* rotation;
  double* translation;
};

struct CATV5_API CC5Rma3DTexture4 {
  int* colors;            // 15
  double* coefficients;   // 4: list elements 1 to 4
  int useTurbulence;
  double amplitude;
  int complexity;
  double lacunarity, gain, filterWidth, bumpAmplitude;
  double* scale;
  double* rotation;
  double* translation;
};

struct CATV5_API CC5Rma3DTexture5 {
  int* colors;            // 6: two colours
  int useTurbulence;
  int complexity;
  double lacunarity, gain, filterWidth, bumpAmplitude;
  double* scale;
  double* rotation;
  double* translation;
};

// The chessboard.
struct CATV5_API CC5Rma3DTexture6 {
  int* colors;            // 15
  int* coefficientSigns;  // 3: -1 or 1
  double tileU, tileV, jointU, jointV, blend, bumpAmplitude;
  double* scale;
  double* rotation;
  double* translation;
};

class CATV5_API CC5RenderingMaterial : public CC5Material {
public:
  CC5RenderingMaterial(std::int32_t tag, CC5SpecBlock* block, CC5DocProp* properties, CC5PartInside* part)
      : CC5Material(block, properties), m_tag(tag), m_part(part) {}
  CC5RenderingMaterial() = default;
  ~CC5RenderingMaterial() override { m_tag = 0; }
  int GetMaterialType() const override { return 1; }
  int GetType(int* type) const {
    *type = 1;
    return 1;
  }
  std::int32_t GetTag() const { return m_tag; }

  int GetPreviewType(int* type) const;
  int GetPreviewSize(double* size) const;
  int GetAdaptativCoeff(int* coeff) const;
  // Leaves mode untouched on 4 and 13.
  int GetReflectionMode(int* mode) const;
  // 0 none, 1 image, 2..6 3D textures, 7, 8 ISL shader.
  int GetTextureType(int* type) const;
  int GetLighting(CC5RmaLighting* lighting) const;
  // The texture of type 1 to 6: 1 read, 0 another texture type, 4 missing
  // object, 13/16 at the first attribute without value / of the wrong kind
  // (the fields read before keep their values). The 3D textures' arrays are
  // made first and handed out on every status, except type 2's, which are
  // made after the object is found (null on 4).
  int GetImageTexture(CC5RmaImageTexture* texture) const;
  int Get3DTexture2(CC5Rma3DTexture2* texture) const;
  int Get3DTexture3(CC5Rma3DTexture3* texture) const;
  int Get3DTexture4(CC5Rma3DTexture4* texture) const;
  int Get3DTexture5(CC5Rma3DTexture5* texture) const;
  int Get3DTexture6(CC5Rma3DTexture6* texture) const;
  // The first shader of "Shader": 1 with a new shader the caller deletes,
  // 0 when the object is not named "Shader", 4/5/13/16 as the lookup fails.
  int GetShader(CC5RmaShader** shader) const;

  int GetISLShaderFile(char** file) const;
  int GetISLShaderColorCount(int* count) const;
  int GetISLShaderFloatCount(int* count) const;
  int GetISLShaderStringCount(int* count) const;
  int GetISLShaderColorName(int index, char** name) const;
  int GetISLShaderFloatName(int index, char** name) const;
  int GetISLShaderStringName(int index, char** name) const;
  int GetISLShaderColorValue(int index, int* rgb, double* intensity) const;
  int GetISLShaderFloatValue(int index, double* value) const;
  int GetISLShaderStringValue(int index, char** value) const;

  // The text of a literal id of the document properties, the material's
  // first (owned by the properties), or null.
  const char* ResolveMaterialFirst(std::int32_t id) const;

private:
  const CC5SpecObject* Object() const;
  struct Texture3DFields;
  int Read3DTexture(int type, const Texture3DFields& fields) const;
  int IslCount(const char* attribute, int* count) const;
  int IslName(const char* attribute, int index, char** name) const;
  std::int32_t m_tag = 0;
  CC5PartInside* m_part = nullptr;
};

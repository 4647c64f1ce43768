// Rendering materials of CGR reps and their texture images: the objects, the
// interface the document's material table holds them by, and their records.
#pragma once

#include <cstdint>

#include "catv5/Export.h"
#include "catv5/reader/CC5Object.h"

// Internal kinds: owned by the document's material table (shared by id), a
// texture image (in the same table), owned by the one rep that carries it.
inline constexpr int kCgrSharedMaterial = 0;
inline constexpr int kCgrTextureImage = 1;
inline constexpr int kCgrPrivateMaterial = 2;

class CATV5_API CC5PixelImage : public CC5Object {};

class CATV5_API CC5TexturePixelImage : public CC5PixelImage {
public:
  virtual int GetBytesPerPixel() const = 0;
  virtual void GetSize(int* width, int* height) const = 0;
  virtual int GetFormat() const = 0;
  virtual bool GetPixels(unsigned char** pixels) const = 0;
  virtual float GetXPixelSize() const = 0;
  virtual float GetYPixelSize() const = 0;
  virtual bool GetPixel(int x, int y, int* c0, int* c1, int* c2, int* c3) const = 0;
  virtual bool GetPathName(char** name) const = 0;
};

class CATV5_API CC5MaterialInheritance : public CC5Object {
public:
  virtual const float* GetAmbientColor() const = 0;
  virtual const float* GetDiffuseColor() const = 0;
  virtual const float* GetSpecularColor() const = 0;
  virtual float GetSpecularExpt() const = 0;
  virtual float GetAmbientCoef() const = 0;
  virtual float GetDiffuseCoef() const = 0;
  virtual float GetSpecularCoef() const = 0;
  virtual float GetTransparencyCoef() const = 0;
  virtual float GetReflectivityCoef() const = 0;
  virtual const float* GetBlendColor() const = 0;
  virtual const float* GetPlanarS() const = 0;
  virtual const float* GetPlanarT() const = 0;
  virtual const float* GetPlanarR() const = 0;
  virtual const float* GetPlanarQ() const = 0;
  virtual bool GetTexture(CC5TexturePixelImage** image) const = 0;
  virtual int GetMaterialValueA() const = 0;
  virtual int GetMaterialValueB() const = 0;
  virtual int GetMaterialValueC() const = 0;
  virtual int GetMaterialValueD() const = 0;
  virtual int GetMaterialValueE() const = 0;
};

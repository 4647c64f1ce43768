// The implementation classes and helpers behind catv5/reader/CC5CgrMaterial.h.
#pragma once

#include <cstdint>

#include "catv5/reader/CC5CgrMaterial.h"

class CC5CgrStream;
class CC5PartInside;
class CC5TexturePixelImageInside;

// Common base that lets one document table hold entries of different classes. The kind tells them
// apart before a downcast, and the virtual destructor allows deletion through this base.
class CC5CGRMaterialInternal {
public:
  virtual int GetInternalKind() const = 0;
  virtual int SetInternalKind(int kind) = 0;
  virtual ~CC5CGRMaterialInternal() = default;
};

// An image with its pixels and path name. It frees both blocks with std::free, so they have to
// come from malloc.
class CC5TexturePixelImageInside : public CC5TexturePixelImage, public CC5CGRMaterialInternal {
public:
  CC5TexturePixelImageInside() = default;
  ~CC5TexturePixelImageInside() override;
  // Copying is ruled out because two objects would free the same blocks.
  CC5TexturePixelImageInside(const CC5TexturePixelImageInside&) = delete;
  CC5TexturePixelImageInside& operator=(const CC5TexturePixelImageInside&) = delete;

  int GetBytesPerPixel() const override;
  void GetSize(int* width, int* height) const override;
  int GetFormat() const override { return m_format; }
  // Hands out the image's own block, not a copy, so the pointer is good only until the image is
  // refilled or destroyed. GetPathName does the same.
  bool GetPixels(unsigned char** pixels) const override;
  float GetXPixelSize() const override { return m_xPixelSize; }
  float GetYPixelSize() const override { return m_yPixelSize; }
  bool GetPixel(int x, int y, int* c0, int* c1, int* c2, int* c3) const override;
  bool GetPathName(char** name) const override;
  int GetInternalKind() const override { return m_kind; }
  // Stores the new kind and returns it. The material reader relies on this value before it casts
  // an entry to an image, so it must match the real class.
  int SetInternalKind(int kind) override { return m_kind = kind; }

  // Reads the image record; the stream throws when it runs out.
  void ReadRecord(CC5CgrStream* stream);
  int GetLeadingByte() const { return m_leading; }
  int GetSecondByte() const { return m_second; }
  int GetPixelByteCount() const { return m_pixelBytes; }
  // For images built by hand: takes over a pixel block (malloc).
  void SetImage(int width, int height, int format, unsigned char* pixels, int byteCount);

private:
  int m_leading = 0;
  // With -1 for both sizes, GetPixel finds no coordinate in range until the image has been filled.
  int m_width = -1;
  int m_height = -1;
  int m_format = 4;
  // Size of the block at m_pixels in bytes, 0 without a block; GetPixel uses it as its upper
  // bound.
  int m_pixelBytes = 0;
  unsigned char* m_pixels = nullptr;
  int m_second = 0;
  float m_xPixelSize = 0;
  float m_yPixelSize = 0;
  char* m_pathName = nullptr;
  int m_kind = kCgrTextureImage;
};

// A material with colours, coefficients, texture planes and an optional texture. Values start at
// zero and are filled by ReadRecord or by the setters.
class CC5CgrMaterialInheritanceInside : public CC5MaterialInheritance, public CC5CGRMaterialInternal {
public:
  explicit CC5CgrMaterialInheritanceInside(CC5PartInside* owner);
  ~CC5CgrMaterialInheritanceInside() override = default;

  const float* GetAmbientColor() const override { return m_ambient; }
  const float* GetDiffuseColor() const override { return m_diffuse; }
  const float* GetSpecularColor() const override { return m_specular; }
  // The six scalar getters and setters share one array that ReadRecord fills in a single loop, so
  // the index of each must stay in step with the stream order.
  float GetSpecularExpt() const override { return m_coefficients[0]; }
  float GetAmbientCoef() const override { return m_coefficients[1]; }
  float GetDiffuseCoef() const override { return m_coefficients[2]; }
  float GetSpecularCoef() const override { return m_coefficients[3]; }
  float GetTransparencyCoef() const override { return m_coefficients[4]; }
  float GetReflectivityCoef() const override { return m_coefficients[5]; }
  const float* GetBlendColor() const override { return m_blend; }
  // The rows of m_planes are S, T, R and Q in that order, four floats each, as ReadRecord takes
  // them from the stream.
  const float* GetPlanarS() const override { return m_planes[0]; }
  const float* GetPlanarT() const override { return m_planes[1]; }
  const float* GetPlanarR() const override { return m_planes[2]; }
  const float* GetPlanarQ() const override { return m_planes[3]; }
  bool GetTexture(CC5TexturePixelImage** image) const override;
  int GetMaterialValueA() const override { return m_valueA; }
  int GetMaterialValueB() const override { return m_valueB; }
  int GetMaterialValueC() const override { return m_valueC; }
  int GetMaterialValueD() const override { return m_valueD; }
  int GetMaterialValueE() const override { return m_valueE; }
  int GetInternalKind() const override { return m_kind; }
  int SetInternalKind(int kind) override { return m_kind = kind; }

  int GetInheritanceMode() const { return m_inheritanceMode; }
  int GetMaterialValue0() const { return m_value0; }
  int GetTextureFlag() const { return m_textureFlag; }
  // Index 0 gives the first value; any other index gives the second, without a range check.
  int GetFurtherValue(int i) const { return i == 0 ? m_further1 : m_further2; }
  // Reads the material record at the stream's offset, with the document's
  // release byte; the stream throws when the record runs past its end.
  void ReadRecord(CC5CgrStream* stream, int release);

  // The array setters copy a fixed number of floats, three for a colour and four for a plane, so v
  // must point to at least that many.
  void SetAmbientColor(const float v[3]);
  void SetDiffuseColor(const float v[3]);
  void SetSpecularColor(const float v[3]);
  void SetBlendColor(const float v[3]);
  void SetSpecularExpt(float v) { m_coefficients[0] = v; }
  void SetAmbientCoef(float v) { m_coefficients[1] = v; }
  void SetDiffuseCoef(float v) { m_coefficients[2] = v; }
  void SetSpecularCoef(float v) { m_coefficients[3] = v; }
  void SetTransparencyCoef(float v) { m_coefficients[4] = v; }
  void SetReflectivityCoef(float v) { m_coefficients[5] = v; }
  void SetPlanarS(const float v[4]);
  void SetPlanarT(const float v[4]);
  void SetPlanarR(const float v[4]);
  void SetPlanarQ(const float v[4]);

private:
  float m_ambient[3] = {};
  float m_diffuse[3] = {};
  float m_specular[3] = {};
  // Specular exponent, then the ambient, diffuse, specular, transparency and
  // reflectivity coefficients.
  float m_coefficients[6] = {};
  // Non-zero when the record has a texture part. It can be set while m_texture is null, namely
  // when the definition is 0 or the id belongs to an entry of another kind.
  int m_textureFlag = 0;
  // Not owned: the defaulted destructor leaves the image alone, and several materials can point to
  // the same one.
  CC5TexturePixelImageInside* m_texture = nullptr;
  // Stays 0 for the short record form that does not store it.
  int m_value0 = 0;
  int m_valueA = 0;
  float m_blend[3] = {};
  int m_valueB = 0;
  int m_valueC = 0;
  int m_further1 = 0;
  int m_valueD = 0;
  int m_valueE = 0;
  int m_further2 = 0;
  float m_planes[4][4] = {};
  int m_inheritanceMode = 0;
  int m_kind = kCgrSharedMaterial;
  // Used to reach the document whose table holds the images. It may be null, and then a record
  // that refers to an image is not read beyond the reference.
  CC5PartInside* m_owner = nullptr;
};

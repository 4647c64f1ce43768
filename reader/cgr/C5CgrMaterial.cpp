/*
 * Reads texture images and material records from a CGR stream and answers queries about them. A
 * material record may have no texture, name an image by id that the document already holds, or
 * carry the image itself, which is then read and entered in the document under that id. The image
 * owns its pixel and path blocks, while the material only points to the image. Both readers take
 * their fields strictly in stream order, so a field read or left out by mistake shifts everything
 * after it.
 */
#include "reader/cgr/C5CgrMaterialInside.h"

#include <cstdlib>
#include <cstring>

#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrStream.h"
#include "reader/documents/C5PartInside.h"

CC5TexturePixelImageInside::~CC5TexturePixelImageInside() {
  std::free(m_pixels);
  m_pixels = nullptr;
  std::free(m_pathName);
  m_pathName = nullptr;
}

// Formats 0 to 3 take 1 to 4 bytes per pixel. Any other format gives 0, as does the initial format
// 4 of an image that has not been filled.
int CC5TexturePixelImageInside::GetBytesPerPixel() const {
  return m_format >= 0 && m_format <= 3 ? m_format + 1 : 0;
}

void CC5TexturePixelImageInside::GetSize(int* width, int* height) const {
  if (width != nullptr) *width = m_width;
  if (height != nullptr) *height = m_height;
}

bool CC5TexturePixelImageInside::GetPixels(unsigned char** pixels) const {
  if (pixels != nullptr) *pixels = m_pixels;
  return m_pixels != nullptr;
}

bool CC5TexturePixelImageInside::GetPathName(char** name) const {
  if (name != nullptr) *name = m_pathName;
  return m_pathName != nullptr;
}

// Writes only the channels the format has. An unknown format sets all four outputs to 0, but a bad
// coordinate or a missing block returns false and leaves them untouched.
bool CC5TexturePixelImageInside::GetPixel(int x, int y, int* c0, int* c1, int* c2, int* c3) const {
  const int bpp = GetBytesPerPixel();
  if (bpp == 0) {
    for (int* c : {c0, c1, c2, c3})
      if (c != nullptr) *c = 0;
    return false;
  }
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_pixels == nullptr) return false;
  // Pixels are stored column by column. In an image 2 wide and 3 high with format 2, pixel (1, 2)
  // is number 1 * 3 + 2 = 5 and starts at byte 15. The 64-bit product keeps large sizes from
  // overflowing.
  const std::int64_t at = (std::int64_t{x} * m_height + y) * bpp;
  // Width and height are not checked against the block's size when they are set, so each access is
  // checked here.
  if (at + bpp > m_pixelBytes) return false;
  const unsigned char* p = m_pixels + at;
  auto put = [](int* c, unsigned char v) {
    if (c != nullptr) *c = v;
  };
  put(c0, p[0]);
  // The second byte of a two-byte pixel goes to c3, the place the fourth byte has in format 3; c1
  // and c2 are not written.
  if (m_format == 1) put(c3, p[1]);
  if (m_format >= 2) {
    put(c1, p[1]);
    put(c2, p[2]);
  }
  if (m_format == 3) put(c3, p[3]);
  return true;
}

void CC5TexturePixelImageInside::SetImage(int width, int height, int format, unsigned char* pixels, int byteCount) {
  std::free(m_pixels);
  m_width = width;
  m_height = height;
  m_format = format;
  m_pixels = pixels;
  m_pixelBytes = pixels != nullptr ? byteCount : 0;
}

void CC5TexturePixelImageInside::ReadRecord(CC5CgrStream* stream) {
  if (stream == nullptr) return;
  if (stream->GetRelease() >= 14) m_leading = stream->ReadUChar();
  m_width = stream->ReadCompactInt();
  m_height = stream->ReadCompactInt();
  const int count = stream->ReadCompactInt();
  m_format = stream->ReadUChar();
  m_second = stream->ReadUChar();
  m_xPixelSize = stream->ReadFloat();
  m_yPixelSize = stream->ReadFloat();
  char* pixels = nullptr;
  // The count is checked against the bytes left before the block is made.
  stream->ReadString(&pixels, count);
  // The old block is freed only after the new one has been read, so if the stream throws, m_pixels
  // still points to memory the destructor can free.
  std::free(m_pixels);
  m_pixels = reinterpret_cast<unsigned char*>(pixels);
  m_pixelBytes = pixels != nullptr ? count : 0;
  const int n = stream->ReadCompactInt();
  char* path = nullptr;
  stream->ReadString(&path, n);
  std::free(m_pathName);
  m_pathName = path;
}

CC5CgrMaterialInheritanceInside::CC5CgrMaterialInheritanceInside(CC5PartInside* owner) {
  if (owner != nullptr) m_owner = owner;
}

bool CC5CgrMaterialInheritanceInside::GetTexture(CC5TexturePixelImage** image) const {
  if (image != nullptr) *image = m_texture;
  return m_texture != nullptr;
}

void CC5CgrMaterialInheritanceInside::SetAmbientColor(const float v[3]) { std::memcpy(m_ambient, v, sizeof m_ambient); }
void CC5CgrMaterialInheritanceInside::SetDiffuseColor(const float v[3]) { std::memcpy(m_diffuse, v, sizeof m_diffuse); }
void CC5CgrMaterialInheritanceInside::SetSpecularColor(const float v[3]) {
  std::memcpy(m_specular, v, sizeof m_specular);
}
void CC5CgrMaterialInheritanceInside::SetBlendColor(const float v[3]) { std::memcpy(m_blend, v, sizeof m_blend); }
void CC5CgrMaterialInheritanceInside::SetPlanarS(const float v[4]) { std::memcpy(m_planes[0], v, sizeof m_planes[0]); }
void CC5CgrMaterialInheritanceInside::SetPlanarT(const float v[4]) { std::memcpy(m_planes[1], v, sizeof m_planes[1]); }
void CC5CgrMaterialInheritanceInside::SetPlanarR(const float v[4]) { std::memcpy(m_planes[2], v, sizeof m_planes[2]); }
void CC5CgrMaterialInheritanceInside::SetPlanarQ(const float v[4]) { std::memcpy(m_planes[3], v, sizeof m_planes[3]); }

// Fills the material in stream order, which is not the order of the letters in the value names.
void CC5CgrMaterialInheritanceInside::ReadRecord(CC5CgrStream* stream, int release) {
  if (stream == nullptr) return;
  for (float* v : {m_ambient, m_diffuse, m_specular})
    for (int i = 0; i < 3; ++i) v[i] = stream->ReadFloat();
  for (float& c : m_coefficients) c = stream->ReadFloat();
  m_textureFlag = stream->ReadUChar();
  int definition = 0;
  if (m_textureFlag != 0) {
    stream->ReadUChar();
    const int id = stream->ReadCompactInt();
    definition = stream->ReadCompactInt();
    if (definition != 0) {
      CC5Cgr* cgr = m_owner != nullptr ? m_owner->GetCgrDocument() : nullptr;
      if (cgr == nullptr) return;
      // A known id means that no image data is read here. The kind is tested before the cast
      // because the table can also return entries that are not images; those give no texture.
      if (CC5CGRMaterialInternal* entry = cgr->FindMaterial(id)) {
        m_texture = entry->GetInternalKind() == kCgrTextureImage ? static_cast<CC5TexturePixelImageInside*>(entry)
                                                                  : nullptr;
      } else {
        auto* image = new CC5TexturePixelImageInside;
        try {
          image->ReadRecord(stream);
        } catch (...) {
          // A half-read image is not entered anywhere.
          delete image;
          throw;
        }
        // The image is entered only after it has been read in full. This class has no code that
        // deletes m_texture.
        m_texture = image;
        cgr->AddMaterial(id, image);
      }
    }
  }
  // A texture flag with definition 0 marks a shorter record without m_value0, and in some releases
  // without m_valueB. In release 11 both are absent, in release 12 only m_value0.
  const bool bare = m_textureFlag != 0 && definition == 0;
  if (!bare) m_value0 = stream->ReadCompactInt();
  if (!bare || release == 10 || release == 12 || release >= 14) m_valueB = stream->ReadUChar();
  m_valueC = stream->ReadUChar();
  m_further1 = stream->ReadUChar();
  m_valueA = stream->ReadUChar();
  m_valueD = stream->ReadUChar();
  m_valueE = stream->ReadUChar();
  m_further2 = stream->ReadUChar();
  for (float& b : m_blend) b = stream->ReadFloat();
  for (auto& plane : m_planes)
    for (float& v : plane) v = stream->ReadFloat();
  m_inheritanceMode = stream->ReadUChar();
}

// CGR material records and texture images: the rows of the material record
// with their release-dependent rows, the image record, images shared through
// the document's material table, and pixel queries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/C5CgrMaterialInside.h"
#include "reader/cgr/C5CgrStream.h"
#include "reader/documents/C5PartInside.h"
#include "tests/reader/cgr/CgrFixture.h"

namespace {

using cgrtest::Bytes;
using cgrtest::Out;

// Rows 1 and 2: 15 floats (1 .. 15) and the texture flag.
Out Head(int textureFlag) {
  Out o;
  for (int i = 1; i <= 15; ++i) o.LEFloat(static_cast<float>(i));
  return o.U8(textureFlag), o;
}
// Rows 6 to 9 after the given rows 4 and 5.
Out& Tail(Out& o) {
  o.U8(21).U8(22).U8(23).U8(24).U8(25).U8(26);
  for (int i = 0; i < 3; ++i) o.LEFloat(0.5f);
  for (int i = 0; i < 16; ++i) o.LEFloat(static_cast<float>(100 + i));
  return o.U8(3);
}
// A texture image record of 2 x 3 RGB pixels.
Out& Image(Out& o, int release) {
  if (release >= 14) o.U8(77);
  o.U8(2).U8(3).U8(18).U8(2).U8(9).LEFloat(0.5f).LEFloat(0.25f);
  for (int i = 0; i < 18; ++i) o.U8(i);
  return o.U8(2).Text("ab");
}

// A part owning an open-less CGR document, whose material table the records use.
struct Owner {
  CC5PartInside part;
  CC5Cgr* cgr;
  Owner() : cgr(new CC5Cgr(nullptr, 0, 19, 1, &part)) { part.SetCgrDocument(cgr); }
};

std::string ReadInto(CC5CgrMaterialInheritanceInside& m, const Bytes& b, int release, std::uint32_t* offset) {
  CC5CgrStream s(b.data(), static_cast<std::uint32_t>(b.size()), 1, release, false, false, nullptr);
  try {
    m.ReadRecord(&s, release);
  } catch (CC5Exception* x) {
    std::string e = x->message;
    delete x;
    *offset = s.GetOffset();
    return e;
  }
  *offset = s.GetOffset();
  return "";
}

}  // namespace

TEST(CgrMaterial, RecordWithoutTexture) {
  Owner o;
  Out rec = Head(0);
  rec.U8(5).U8(20);  // material value 0 (compact), material value B
  Tail(rec);
  CC5CgrMaterialInheritanceInside m(&o.part);
  std::uint32_t offset = 0;
  EXPECT_EQ(ReadInto(m, rec.b, 19, &offset), "");
  // 15 floats, the flag, a compact integer, 7 bytes, 3 floats, 16 floats, the mode.
  EXPECT_EQ(offset, 60u + 1 + 1 + 7 + 12 + 64 + 1);
  EXPECT_EQ(offset, rec.b.size());
  EXPECT_EQ(m.GetAmbientColor()[0], 1.0f);
  EXPECT_EQ(m.GetDiffuseColor()[2], 6.0f);
  EXPECT_EQ(m.GetSpecularColor()[0], 7.0f);
  EXPECT_EQ(m.GetSpecularExpt(), 10.0f);
  EXPECT_EQ(m.GetAmbientCoef(), 11.0f);
  EXPECT_EQ(m.GetDiffuseCoef(), 12.0f);
  EXPECT_EQ(m.GetSpecularCoef(), 13.0f);
  EXPECT_EQ(m.GetTransparencyCoef(), 14.0f);
  EXPECT_EQ(m.GetReflectivityCoef(), 15.0f);
  EXPECT_EQ(m.GetMaterialValue0(), 5);
  EXPECT_EQ(m.GetMaterialValueB(), 20);
  EXPECT_EQ(m.GetMaterialValueC(), 21);
  EXPECT_EQ(m.GetFurtherValue(0), 22);
  EXPECT_EQ(m.GetMaterialValueA(), 23);
  EXPECT_EQ(m.GetMaterialValueD(), 24);
  EXPECT_EQ(m.GetMaterialValueE(), 25);
  EXPECT_EQ(m.GetFurtherValue(1), 26);
  EXPECT_EQ(m.GetBlendColor()[1], 0.5f);
  EXPECT_EQ(m.GetPlanarS()[0], 100.0f);
  EXPECT_EQ(m.GetPlanarT()[0], 104.0f);
  EXPECT_EQ(m.GetPlanarR()[0], 108.0f);
  EXPECT_EQ(m.GetPlanarQ()[3], 115.0f);
  EXPECT_EQ(m.GetInheritanceMode(), 3);
  CC5TexturePixelImage* image = reinterpret_cast<CC5TexturePixelImage*>(1);
  EXPECT_FALSE(m.GetTexture(&image));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(m.GetInternalKind(), kCgrSharedMaterial);
}

// Texture flag 1, definition 0: row 4 is absent; row 5 only for releases 10,
// 12 and from 14.
TEST(CgrMaterial, TextureWithoutDefinitionByRelease) {
  for (int release : {9, 10, 11, 12, 13, 14, 19}) {
    SCOPED_TRACE(release);
    const bool row5 = release == 10 || release == 12 || release >= 14;
    Out rec = Head(1);
    rec.U8(0).U8(4).U8(0);  // skipped byte, texture id 4, definition 0
    if (row5) rec.U8(20);
    Tail(rec);
    Owner o;
    CC5CgrMaterialInheritanceInside m(&o.part);
    std::uint32_t offset = 0;
    EXPECT_EQ(ReadInto(m, rec.b, release, &offset), "");
    EXPECT_EQ(offset, rec.b.size());
    EXPECT_EQ(m.GetMaterialValue0(), 0);
    EXPECT_EQ(m.GetMaterialValueB(), row5 ? 20 : 0);
    EXPECT_EQ(m.GetMaterialValueC(), 21);
    EXPECT_EQ(m.GetInheritanceMode(), 3);
  }
}

// Two materials naming texture id 7 share one image; only the first reads
// the image record. An id whose entry is a material gives no texture.
TEST(CgrMaterial, TexturesThroughTheMaterialTable) {
  for (int release : {13, 14}) {
    SCOPED_TRACE(release);
    Owner o;
    Out first = Head(1);
    first.U8(0).U8(7).U8(1);
    Image(first, release);
    first.U8(5).U8(20);
    Tail(first);
    CC5CgrMaterialInheritanceInside a(&o.part);
    std::uint32_t offset = 0;
    EXPECT_EQ(ReadInto(a, first.b, release, &offset), "");
    EXPECT_EQ(offset, first.b.size());
    CC5TexturePixelImage* image = nullptr;
    ASSERT_TRUE(a.GetTexture(&image));
    EXPECT_EQ(o.cgr->FindMaterial(7), static_cast<CC5CGRMaterialInternal*>(
                                          static_cast<CC5TexturePixelImageInside*>(image)));
    auto* inside = static_cast<CC5TexturePixelImageInside*>(image);
    EXPECT_EQ(inside->GetInternalKind(), kCgrTextureImage);
    EXPECT_EQ(inside->GetLeadingByte(), release >= 14 ? 77 : 0);
    int w = 0, h = 0;
    image->GetSize(&w, &h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(image->GetFormat(), 2);
    EXPECT_EQ(image->GetBytesPerPixel(), 3);
    EXPECT_EQ(inside->GetSecondByte(), 9);
    EXPECT_EQ(image->GetXPixelSize(), 0.5f);
    EXPECT_EQ(image->GetYPixelSize(), 0.25f);
    char* path = nullptr;
    ASSERT_TRUE(image->GetPathName(&path));
    EXPECT_STREQ(path, "ab");
    EXPECT_EQ(a.GetMaterialValue0(), 5);

    Out second = Head(1);
    second.U8(0).U8(7).U8(1).U8(6).U8(20);
    Tail(second);
    CC5CgrMaterialInheritanceInside b(&o.part);
    EXPECT_EQ(ReadInto(b, second.b, release, &offset), "");
    EXPECT_EQ(offset, second.b.size());
    CC5TexturePixelImage* shared = nullptr;
    ASSERT_TRUE(b.GetTexture(&shared));
    EXPECT_EQ(shared, image);

    auto* tableMaterial = new CC5CgrMaterialInheritanceInside(&o.part);
    o.cgr->AddMaterial(8, tableMaterial);
    Out third = Head(1);
    third.U8(0).U8(8).U8(1).U8(6).U8(20);
    Tail(third);
    CC5CgrMaterialInheritanceInside c(&o.part);
    EXPECT_EQ(ReadInto(c, third.b, release, &offset), "");
    EXPECT_FALSE(c.GetTexture(&shared));
  }
  // Without a CGR document the record stops at the texture definition.
  CC5PartInside alone;
  Out rec = Head(1);
  rec.U8(0).U8(7).U8(1).U8(99);
  CC5CgrMaterialInheritanceInside m(&alone);
  std::uint32_t offset = 0;
  EXPECT_EQ(ReadInto(m, rec.b, 19, &offset), "");
  EXPECT_EQ(offset, 64u);
  EXPECT_EQ(m.GetMaterialValue0(), 0);
}

// Every record cut short throws the stream's failure; an image read part-way
// is not entered in the table (and is freed: the leak check watches).
TEST(CgrMaterial, CutRecordsFail) {
  Out full = Head(1);
  full.U8(0).U8(7).U8(1);
  Image(full, 19);
  full.U8(5).U8(20);
  Tail(full);
  for (std::size_t n = 0; n < full.b.size(); ++n) {
    Owner o;
    CC5CgrMaterialInheritanceInside m(&o.part);
    const Bytes cut(full.b.begin(), full.b.begin() + static_cast<std::ptrdiff_t>(n));
    std::uint32_t offset = 0;
    // The last byte may be read as the end's zero byte.
    const std::string e = ReadInto(m, cut, 19, &offset);
    if (n + 1 < full.b.size()) {
      EXPECT_EQ(e, "Offset Exceeded Length @ CGR Stream") << n;
    }
    if (n < 64 + 18 + 5 + 8) {
      EXPECT_EQ(o.cgr->FindMaterial(7), nullptr) << n;
    }
  }
  // A pixel count beyond the bytes left fails before the block is made.
  for (int count : {0x7F, 0xFF}) {
    Out big;
    big.U8(2).U8(3);
    if (count == 0xFF)
      big.U8(0xFF).LE32(0x7FFFFFFF);
    else
      big.U8(0x7F);
    big.U8(2).U8(9).LEFloat(0).LEFloat(0);
    CC5TexturePixelImageInside image;
    CC5CgrStream s(big.b.data(), static_cast<std::uint32_t>(big.b.size()), 1, 13, false, false, nullptr);
    std::string e;
    try {
      image.ReadRecord(&s);
    } catch (CC5Exception* x) {
      e = x->message;
      delete x;
    }
    EXPECT_EQ(e, "Offset Exceeded Length @ CGR Stream");
    unsigned char* pixels = nullptr;
    EXPECT_FALSE(image.GetPixels(&pixels));
  }
}

TEST(CgrMaterial, Pixels) {
  CC5TexturePixelImageInside image;
  EXPECT_EQ(image.GetFormat(), 4);
  int w = 0, h = 0;
  image.GetSize(&w, &h);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(h, -1);
  auto* rgb = static_cast<unsigned char*>(std::malloc(18));
  for (int i = 0; i < 18; ++i) rgb[i] = static_cast<unsigned char>(i);
  image.SetImage(2, 3, 2, rgb, 18);
  int c0 = -1, c1 = -1, c2 = -1, c3 = -1;
  // (x * height + y) * bytes per pixel: (1 * 3 + 2) * 3 = 15.
  EXPECT_TRUE(image.GetPixel(1, 2, &c0, &c1, &c2, &c3));
  EXPECT_EQ(c0, 15);
  EXPECT_EQ(c1, 16);
  EXPECT_EQ(c2, 17);
  EXPECT_EQ(c3, -1);
  EXPECT_FALSE(image.GetPixel(2, 0, &c0, &c1, &c2, &c3));
  EXPECT_FALSE(image.GetPixel(0, 3, &c0, &c1, &c2, &c3));
  EXPECT_FALSE(image.GetPixel(-1, 0, &c0, &c1, &c2, &c3));

  auto* la = static_cast<unsigned char*>(std::malloc(4));
  std::memcpy(la, "\x01\x02\x03\x04", 4);
  image.SetImage(1, 2, 1, la, 4);
  c0 = c1 = c2 = c3 = -1;
  EXPECT_TRUE(image.GetPixel(0, 1, &c0, &c1, &c2, &c3));
  EXPECT_EQ(c0, 3);
  EXPECT_EQ(c3, 4);
  EXPECT_EQ(c1, -1);
  // A block too short for the position answers false.
  auto* shortBlock = static_cast<unsigned char*>(std::malloc(2));
  shortBlock[0] = shortBlock[1] = 0;
  image.SetImage(2, 2, 3, shortBlock, 2);
  EXPECT_FALSE(image.GetPixel(1, 1, &c0, &c1, &c2, &c3));
  auto* other = static_cast<unsigned char*>(std::malloc(4));
  image.SetImage(1, 1, 7, other, 4);
  EXPECT_EQ(image.GetBytesPerPixel(), 0);
  c0 = c1 = c2 = c3 = 5;
  EXPECT_FALSE(image.GetPixel(0, 0, &c0, &c1, &c2, &c3));
  EXPECT_EQ(c0 + c1 + c2 + c3, 0);
}

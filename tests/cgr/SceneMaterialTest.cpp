// The scene record of a CGR rendering material: the 154 bytes without a
// texture, the texture sub-record and its leads by release index, the index
// forms, and the document's writer with its shared index counter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catv5/K7RTessellation.h"
#include "cgr/SceneMaterial.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"
#include "tests/TestSupport.h"

namespace {

const std::string kOne = "0000803F";
const std::string kHalf = "0000003F";
const std::string kTwo = "00000040";
const std::string kZero = "00000000";

std::string Times(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// A material whose colours and coefficients are told apart.
void Fill(K7RCGRMaterial& m) {
  // The groups get 0.5, 1.0 and 2.0, so a swapped group shows in the text. The fifth further
  // value, 0x105, exceeds a byte and appears in kTail as 05.
  for (int i = 0; i < 3; ++i) {
    m.diffuse[i] = 0.5f;
    m.specular[i] = 2.0f;
  }
  m.ambientCoefficient = 1.0f;
  m.diffuseCoefficient = 0.5f;
  m.specularCoefficient = 2.0f;
  m.reflectivityCoefficient = 1.0f;
  const int modes[5] = {1, 2, 3, 4, 0x105};
  std::memcpy(m.furtherValues, modes, sizeof modes);
}

// Pieces 1 to 5 for the material index (u32 hex).
std::string Head(const std::string& index) {
  // 68 bytes: 3, the index 4, 1, nine colour floats 36 and six more floats 24. With the texture
  // flag byte and the 85 bytes of kTail they make 154.
  return "0101FF" + index + "01" + Times(kOne, 3) + Times(kHalf, 3) + Times(kTwo, 3) + kZero + kOne + kHalf + kTwo +
         kZero + kOne;
}

// Pieces 8 to 15.
const std::string kTail =
    "00" "0102" "05" "030405" "00" + Times(kOne, 3) + Times(kOne + kZero + kZero + kZero, 4) + "01";

// The record as hex text, through a sink that keeps what it is given.
std::string Record(const K7RCGRMaterial& m, int release, int& counter, CgrTextureIndexForm form,
                   std::int64_t& written) {
  std::string out;
  // One callback takes hex text, the other raw bytes. Both append to the same string and return a
  // count of bytes, so written can be checked against the text at two digits per byte.
  CgrRecordSink sink{[&](std::string_view hex) {
                       out += hex;
                       return static_cast<int>(hex.size() / 2);
                     },
                     [&](const void* data, std::size_t count) {
                       const auto* bytes = static_cast<const std::uint8_t*>(data);
                       for (std::size_t i = 0; i < count; ++i) AppendHexByte(bytes[i], out);
                       return static_cast<int>(count);
                     }};
  written = WriteCgrMaterial(m, release, counter, form, sink);
  return out;
}

TEST(SceneMaterial, WithoutTextureTheRecordHas154Bytes) {
  K7RCGRMaterial m;
  Fill(m);
  int counter = 0;
  std::int64_t written = 0;
  const std::string hex = Record(m, 4, counter, CgrTextureIndexForm::Byte, written);
  EXPECT_EQ(hex, Head("00000000") + "00" + kTail);
  EXPECT_EQ(written, 154);
  EXPECT_EQ(hex.size(), 2u * 154);
  EXPECT_EQ(counter, 1);
}

TEST(SceneMaterial, TheTextureSubRecordByReleaseAndIndexForm) {
  struct Case {
    const char* what;
    int release;
    int counter;
    CgrTextureIndexForm form;
    std::string materialIndex;
    std::string textureIndex;
    std::string lead;
  };
  // The material index is a plain u32 in each row, and the texture takes the next number. In Byte
  // form 1 is the single byte 01, while 301 = 0x12D needs FF and four bytes; Long form uses those
  // five bytes even for 7. The lead changes between release 3 and 4.
  const Case cases[] = {
      {"release 3", 3, 0, CgrTextureIndexForm::Byte, "00000000", "01", "FFFF01DAFA"},
      {"release 4", 4, 0, CgrTextureIndexForm::Byte, "00000000", "01", "FF0001DAFA03"},
      {"index of two bytes", 18, 300, CgrTextureIndexForm::Byte, "2C010000", "FF2D010000", "FF0001DAFA03"},
      {"body form", 0, 6, CgrTextureIndexForm::Long, "06000000", "FF07000000", "FFFF01DAFA"},
  };
  for (const Case& c : cases) {
    K7RCGRMaterial m;
    Fill(m);
    m.textureFlag = 1;
    m.texture.sizeX = 2;
    m.texture.sizeY = 1;
    m.texture.pixelLength = 3;
    // Pixels and path come from malloc and are left to the material that holds them; the test does
    // not free them.
    m.texture.pixels = static_cast<unsigned char*>(std::malloc(3));
    const unsigned char pixels[3] = {0xAA, 0xBB, 0xCC};
    std::memcpy(m.texture.pixels, pixels, 3);
    m.texture.first = 0x107;
    m.texture.pixelSizeX = 1;
    m.texture.pixelSizeY = 2;
    m.texture.pathName = static_cast<char*>(std::malloc(3));
    std::strcpy(m.texture.pathName, "ab");
    int counter = c.counter;
    std::int64_t written = 0;
    const std::string hex = Record(m, c.release, counter, c.form, written);
    // After index and lead come the sizes 2 and 1 and the pixel length 3, each behind FF; 07, the
    // low byte of 0x107; the pixel sizes as floats; the pixels; then the path length 2 and its
    // letters without a terminating zero.
    const std::string texture = "01" + c.textureIndex + c.lead + "FF02000000" "FF01000000" "FF03000000" "07" "01" +
                                kOne + kTwo + "AABBCC" + "FF02000000" "6162";
    EXPECT_EQ(hex, Head(c.materialIndex) + "01" + texture + kTail) << c.what;
    EXPECT_EQ(static_cast<std::size_t>(written) * 2, hex.size()) << c.what;
    EXPECT_EQ(counter, c.counter + 2) << c.what;
  }
}

TEST(SceneMaterial, NoPixelsNoPathAndOtherFlags) {
  K7RCGRMaterial m;
  Fill(m);
  m.textureFlag = 1;
  int counter = 0;
  std::int64_t written = 0;
  // Without a path a single 00 stands in place of length and text, while the three zero counts
  // keep their five-byte form.
  EXPECT_EQ(Record(m, 2, counter, CgrTextureIndexForm::Byte, written),
            Head("00000000") + "01" + "01" "01" "FFFF01DAFA" "FF00000000" "FF00000000" "FF00000000" "00" "01" +
                kZero + kZero + "00" + kTail);
  // Another non-zero flag is written as it is, without the sub-record.
  m.textureFlag = 2;
  // Reset so that this record starts from index 0 again. It ends at 1, since without the
  // sub-record no texture number is taken.
  counter = 0;
  EXPECT_EQ(Record(m, 2, counter, CgrTextureIndexForm::Byte, written), Head("00000000") + "02" + kTail);
  EXPECT_EQ(counter, 1);
}

TEST(SceneMaterial, TheDocumentWritesAtItsOutputWithTheTreeCounter) {
  CCatiaV5File document;
  std::FILE* output = std::tmpfile();
  ASSERT_NE(output, nullptr);
  document.m_output = output;
  document.m_releaseIndex = 4;
  document.m_repTree.sharedIndexCounter = 5;
  K7RCGRMaterial m;
  Fill(m);
  EXPECT_EQ(document.WriteMaterialRecord(&m), 154);
  // A null material writes nothing and takes no number: the counter goes from 5 to 6 by the first
  // call alone.
  EXPECT_EQ(document.WriteMaterialRecord(nullptr), 0);
  EXPECT_EQ(document.m_repTree.sharedIndexCounter, 6);
  // Detached before fclose, because the document outlives the stream and would otherwise hold a
  // closed file.
  document.m_output = nullptr;
  const test::Bytes bytes = test::StreamBytes(output);
  std::fclose(output);
  std::string hex;
  for (std::uint8_t b : bytes) AppendHexByte(b, hex);
  EXPECT_EQ(hex, Head("05000000") + "00" + kTail);
}

}  // namespace

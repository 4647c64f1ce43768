/*
 * Builds a material record as hex text in one string and hands it to a sink, which also takes the
 * texture pixels as raw bytes. The text is flushed before the pixels and started afresh behind
 * them, because the raw block lies in the middle of the record. Material and texture indices come
 * from a counter the caller owns. The document's own writer passes the counter its shared nodes
 * also use, so the order of writing decides the numbers.
 */
#include "cgr/SceneMaterial.h"

#include <bit>
#include <cstring>
#include <string>

#include "catv5/K7RTessellation.h"
#include "core/document/CatiaV5File.h"
#include "core/output/HexText.h"

namespace {

// From this release index the texture lead carries one byte more.
constexpr int kLongTextureLeadRelease = 4;
constexpr const char* kTextureLeadShort = "FFFF01DAFA";
constexpr const char* kTextureLeadLong = "FF0001DAFA03";

// The bit pattern goes out, not a rounded number: 1.0f has the bits 3F800000 and becomes 0000803F.
void AppendF32(float value, std::string& text) { AppendHexU32(std::bit_cast<std::uint32_t>(value), text); }

void AppendF32s(const float* values, int count, std::string& text) {
  for (int i = 0; i < count; ++i) AppendF32(values[i], text);
}

// Five bytes in the file: 300 becomes FF2C010000.
void AppendLong(std::uint32_t value, std::string& text) {
  text += "FF";
  AppendHexU32(value, text);
}

// Returns the value before the step: a counter at 7 yields 7 and is left at 8.
int NextIndex(int& counter) { return counter++; }

}  // namespace

std::int64_t WriteCgrMaterial(const K7RCGRMaterial& material, int releaseIndex, int& counter,
                              CgrTextureIndexForm form, const CgrRecordSink& sink) {
  std::int64_t written = 0;
  std::string text = "0101";
  // Drawn before the texture's index, so a textured material with index 7 has texture 8.
  AppendLong(static_cast<std::uint32_t>(NextIndex(counter)), text);
  text += "01";
  AppendF32s(material.ambient, 3, text);
  AppendF32s(material.diffuse, 3, text);
  AppendF32s(material.specular, 3, text);
  const float coefficients[] = {material.specularExponent,    material.ambientCoefficient,
                                material.diffuseCoefficient,  material.specularCoefficient,
                                material.transparencyCoefficient, material.reflectivityCoefficient};
  AppendF32s(coefficients, 6, text);
  AppendHexByte(material.textureFlag, text);

  if (material.textureFlag == 1) {
    const K7RCGRTexture& texture = material.texture;
    text += "01";
    const int index = NextIndex(counter);
    if (form == CgrTextureIndexForm::Byte && index >= 0 && index < 256) {
      AppendHexByte(static_cast<std::uint8_t>(index), text);
    } else {
      AppendLong(static_cast<std::uint32_t>(index), text);
    }
    text += releaseIndex >= kLongTextureLeadRelease ? kTextureLeadLong : kTextureLeadShort;
    AppendLong(static_cast<std::uint32_t>(texture.sizeX), text);
    AppendLong(static_cast<std::uint32_t>(texture.sizeY), text);
    // The intake refuses a negative length; none reaches the file.
    const std::size_t pixels = texture.pixels != nullptr && texture.pixelLength > 0
                                   ? static_cast<std::size_t>(texture.pixelLength)
                                   : 0;
    // Written from the checked length, not from pixelLength, so that it matches the raw bytes sent
    // below even when there are no pixels.
    AppendLong(static_cast<std::uint32_t>(pixels), text);
    AppendHexByte(static_cast<std::uint8_t>(texture.first), text);
    text += "01";
    AppendF32(static_cast<float>(texture.pixelSizeX), text);
    AppendF32(static_cast<float>(texture.pixelSizeY), text);
    written += sink.hex(text);
    // Without the clear, the final flush would send this part a second time.
    text.clear();
    if (pixels > 0) written += sink.raw(texture.pixels, pixels);
    // The terminator is not counted or written; a null path gives the same single 00 as an empty
    // one.
    const std::size_t pathLength = texture.pathName != nullptr ? std::strlen(texture.pathName) : 0;
    if (pathLength > 0) {
      AppendLong(static_cast<std::uint32_t>(pathLength), text);
      for (std::size_t i = 0; i < pathLength; ++i) AppendHexByte(static_cast<std::uint8_t>(texture.pathName[i]), text);
    } else {
      text += "00";
    }
  }

  text += "00";
  AppendHexByte(static_cast<std::uint8_t>(material.furtherValues[0]), text);
  AppendHexByte(static_cast<std::uint8_t>(material.furtherValues[1]), text);
  text += "05";
  for (int i = 2; i < 5; ++i) AppendHexByte(static_cast<std::uint8_t>(material.furtherValues[i]), text);
  text += "00";
  AppendF32s(material.blend, 3, text);
  AppendF32s(material.texturePlaneS, 4, text);
  AppendF32s(material.texturePlaneT, 4, text);
  AppendF32s(material.texturePlaneR, 4, text);
  AppendF32s(material.texturePlaneQ, 4, text);
  text += "01";
  // Without a texture this one call sends the whole record.
  written += sink.hex(text);
  return written;
}

// Null writes nothing and returns 0. The result is a byte count, not a verdict: the collection's
// material slot asks WriteFailed() after the call.
int CCatiaV5File::WriteMaterialRecord(const K7RCGRMaterial* material) {
  if (material == nullptr) return 0;
  CgrRecordSink sink{[this](std::string_view hex) { return WriteHexAsBytes(hex); },
                     [this](const void* data, std::size_t count) { return WriteBlock(data, count); }};
  return static_cast<int>(
      WriteCgrMaterial(*material, m_releaseIndex, m_repTree.sharedIndexCounter, CgrTextureIndexForm::Byte, sink));
}

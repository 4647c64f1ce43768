// The V4 drafting element of a roughness symbol (release index 0-2): a head,
// the symbol's position, fixed sections, and in section 5 the six field texts
// with the lay character between the third and the fourth.
#include <bit>
#include <cstdint>
#include <string>

#include "annotations/Annotations.h"
#include "annotations/HexFields.h"
#include "catv5/K7RAnnotation.h"
#include "core/containers/ConstantBlocks.h"
#include "core/output/HexText.h"
#include "part/CatV5Part.h"

using namespace catv5::annotations::hex;

namespace {

// Surface lay 1..8 -> the lay character and its fixed font number.
struct LayCharacter {
  char character;
  int font;
};
constexpr LayCharacter kLayCharacters[] = {{' ', 49}, {'M', 49}, {'C', 49}, {'R', 49},
                                           {'P', 49}, {'X', 49}, {'=', 49}, {'t', 9}};
// The V4 sections are the same at every release index; the element exists at 0-2.
constexpr int kV4Release = 0;


// A field text: its byte length, 1 for an empty one (written as a blank).
std::size_t TextLength(const std::string& text) { return text.empty() ? 1 : text.size(); }
std::size_t Padded(std::size_t n) { return (n + 3) / 4 * 4; }

// One text entry: two 1.0 floats, the length, the font, fixed bytes, the length
// again and the characters, zero-padded to a multiple of four.
std::string TextEntry(const CCatiaV5File& document, const std::string& text, int font) {
  const std::size_t n = TextLength(text);
  std::string hex = "0000803F0000803F" + W16(static_cast<std::uint32_t>(n)) + W16(static_cast<std::uint32_t>(font)) +
                    "0907050100000000000000000000" + W16(static_cast<std::uint32_t>(n));
  hex += text.empty() ? std::string("20") : document.EncodeTextHex(text.c_str()).value_or(std::string(2 * n, '0'));
  return hex + Zeros(Padded(n) - n);
}

}  // namespace

namespace catv5::annotations {

std::string RoughnessFieldString(const K7RDrwRoughness& roughness, int field) {
  std::string text;
  if (field < 1 || field > 6) return text;
  const int count = roughness.fieldLineCounts[field - 1];
  const K7RText* lines = roughness.fieldLines[field - 1];
  if (lines == nullptr) return text;
  for (int i = 0; i < count; ++i) {
    if (lines[i].symbolFlag == 0 && lines[i].text != nullptr) text += lines[i].text;
  }
  return text;
}

std::string RoughnessV4Element(const CCatiaV5File& document, const K7RDrwRoughness& roughness, std::uint32_t element,
                               int fontReference) {
  std::string fields[6];
  std::size_t total = 0;
  for (int i = 0; i < 6; ++i) {
    fields[i] = RoughnessFieldString(roughness, i + 1);
    total += Padded(TextLength(fields[i]));
  }
  const std::uint32_t k = static_cast<std::uint32_t>((total + 7) / 8);

  std::string hex = U32(k + 85) + "01000600" + U32(element);
  hex += ConstantBlockHex(ConstantBlockId::RoughnessV4SectionA, kV4Release) +
         D64(roughness.viewSet.leaderPosition[0]) + D64(roughness.viewSet.leaderPosition[1]);
  hex += ConstantBlockHex(ConstantBlockId::RoughnessV4SectionB, kV4Release);
  hex += "0300A200020000000300000020202020";
  hex += "0400A400020000000201000000002020";
  hex += "0500A500" + U32(k + 32);
  hex += ConstantBlockHex(ConstantBlockId::RoughnessV4SectionC, kV4Release);
  for (int i : {0, 1, 3}) hex += TextEntry(document, fields[i], fontReference);
  // The intake admits lays 1..8 only; any other value writes the blank of lay 1.
  const int lay = roughness.surfaceLay;
  const LayCharacter& mark = kLayCharacters[lay >= 1 && lay <= 8 ? lay - 1 : 0];
  std::string character;
  AppendHexByte(static_cast<std::uint8_t>(mark.character), character);
  hex += "0000803F0000803F0100" + W16(static_cast<std::uint32_t>(mark.font)) + "0907050100000000000000000000" + "0100" +
         character + "000000";
  for (int i : {2, 4, 5}) hex += TextEntry(document, fields[i], fontReference);
  hex += Zeros(8 * k - total);
  hex += ConstantBlockHex(ConstantBlockId::RoughnessV4SectionD, kV4Release);
  return hex;
}

}  // namespace catv5::annotations

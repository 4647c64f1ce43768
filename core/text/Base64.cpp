/*
 * Turns bytes into Base64 text and back, in a standard and a variant form. Encoding packs three
 * bytes into a 24-bit group and cuts it into four 6-bit digits; both decoders reverse this through
 * the same digit lookup. The standard decoder rejects bad characters, while the variant checks
 * only the length and lets unknown characters take part in the arithmetic.
 */
#include "core/text/Base64.h"

namespace catv5::text {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

void AppendBase64(const std::uint8_t* bytes, std::size_t count, std::string& out) {
  // (count + 2) / 3 rounds up to whole groups: 4 bytes give 2 groups, so 8 characters.
  out.reserve(out.size() + (count + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= count; i += 3) {
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out.push_back(kAlphabet[(group >> 18) & 63]);
    out.push_back(kAlphabet[(group >> 12) & 63]);
    out.push_back(kAlphabet[(group >> 6) & 63]);
    out.push_back(kAlphabet[group & 63]);
  }
  const std::size_t rest = count - i;
  if (rest == 0) return;
  // One or two bytes remain and the missing low bits stay zero: the single byte 0x4D gives digits
  // 19 and 16, so "TQ==".
  std::uint32_t group = std::uint32_t{bytes[i]} << 16;
  if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
  out.push_back(kAlphabet[(group >> 18) & 63]);
  out.push_back(kAlphabet[(group >> 12) & 63]);
  out.push_back(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
  out.push_back('=');
}

std::string Base64Encode(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  AppendBase64(bytes.data(), bytes.size(), out);
  return out;
}

bool Base64Decode(const std::string& text, std::vector<std::uint8_t>& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int fill = 0;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      int value = 0;
      if (c == '=') {
        // Fill characters only at the end of the last group, at most two.
        if (!last || k < 2) {
          out.clear();
          return false;
        }
        // A fill character adds six zero bits, so the group still reaches 24 bits and the shifts
        // below stay fixed.
        ++fill;
      } else {
        value = DigitValue(c);
        // Once fill was seen a further digit is refused, so "AB=C" fails.
        if (value < 0 || fill > 0) {
          out.clear();
          return false;
        }
      }
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (fill < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
    if (fill < 1) out.push_back(static_cast<std::uint8_t>(group));
  }
  return true;
}

int Base64VariantValue(char c) {
  if (c == ':') return 62;
  const int value = DigitValue(c);
  return value < 0 ? 255 : value;
}

bool Base64DecodeVariant(const char* text, std::size_t length, std::vector<std::uint8_t>& out) {
  out.clear();
  const std::size_t rest = length % 4;
  if (rest == 1) return false;
  out.reserve(length / 4 * 3 + (rest == 0 ? 0 : rest - 1));
  auto v = [text](std::size_t i) { return static_cast<unsigned>(Base64VariantValue(text[i])); };
  std::size_t i = 0;
  if (rest == 2) {
    // Two digits hold 12 bits, of which the upper four are dropped: values 1 and 2 give 1 * 64 + 2
    // = 66.
    out.push_back(static_cast<std::uint8_t>((v(0) % 4) * 64 + v(1)));
    i = 2;
  } else if (rest == 3) {
    out.push_back(static_cast<std::uint8_t>((v(0) % 16) * 16 + v(1) / 4));
    out.push_back(static_cast<std::uint8_t>((v(1) % 4) * 64 + v(2)));
    i = 3;
  }
  for (; i + 4 <= length; i += 4) {
    const unsigned a = v(i), b = v(i + 1), c = v(i + 2), d = v(i + 3);
    // The sums are narrowed to a byte, so an unknown character's 255 does not stop the decoding: a
    // = 255 and b = 0 give 1020, stored as 252.
    out.push_back(static_cast<std::uint8_t>(a * 4 + b / 16));
    out.push_back(static_cast<std::uint8_t>((b % 16) * 16 + c / 4));
    out.push_back(static_cast<std::uint8_t>((c % 4) * 64 + d));
  }
  return true;
}

}  // namespace catv5::text

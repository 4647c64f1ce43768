/*
 * Picks the name a feature shows in a chosen language and makes it printable. InfoFeatureName
 * returns bytes in that language's code page, so InfoNameForTerminal must be given the same
 * language number to decode them; bytes it cannot convert come out in hex.
 */
#include "tools/v5info/InfoTreeNames.h"

#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "reader/names/CC5BodyNames.h"
#include "reader/names/CC5Names.h"
#include "reader/spec/CC5SpecObject.h"

namespace catv5::tools {

namespace {

bool IsBodyType(const char* typeName) {
  return typeName != nullptr && (std::strcmp(typeName, "HybridBody") == 0 || std::strcmp(typeName, "MechanicalTool") == 0 ||
                                 std::strcmp(typeName, "Open_body") == 0);
}

std::string Hex(const std::string& bytes) {
  std::string out = "<";
  char digits[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The cast stops sign extension: where char is signed, 0xBD would otherwise print as FFFFFFBD.
    // Four chars hold a space, two digits and the terminator.
    std::snprintf(digits, sizeof digits, i == 0 ? "%02X" : " %02X", static_cast<unsigned char>(bytes[i]));
    out += digits;
  }
  return out + ">";
}

}  // namespace

// Exactly one digit is accepted: "3" gives 3, while "", "8" and "12" give -1.
int InfoParseLanguage(const char* text) {
  if (text == nullptr || text[0] < '0' || text[0] > '7' || text[1] != '\0') return -1;
  return text[0] - '0';
}

std::string InfoFeatureName(const CC5SpecObject* feature, int language) {
  if (feature == nullptr || language < 0 || language > 7) return std::string();
  if (IsBodyType(CC5SpecObject::GetTypeName(feature))) {
    const char* body = CC5GetLocalizedBodyName(feature, language);
    return body != nullptr ? std::string(body) : std::string();
  }
  const char* own = CC5SpecObject::GetName(feature);
  if (own == nullptr) return std::string();
  std::int32_t group = 0;
  std::int32_t index = 0;
  // The group starts at 0, so it counts as no key unless the lookup sets it above 0.
  CC5FindNameKey(own, &group, &index);
  // A name that is no key is the user's own ("Part1"): shown as it is.
  if (group <= 0) return own;
  const char* shown = CC5GetLocalizedName(group, index, language);
  std::string name = shown != nullptr && *shown != '\0' ? shown : own;
  return name + "." + std::to_string(feature->GetInstanceNumber());
}

std::string InfoNameForTerminal(const std::string& bytes, int language) {
  // Windows Shift_JIS (CP932) keeps 0x5C a backslash, as in "原点\X".
  static const char* const kCodePages[8] = {"ASCII", "CP1252", "CP1252", "CP1252", "CP932", "EUC-KR", "GBK", "CP1251"};
  if (language < 0 || language > 7) return Hex(bytes);
  iconv_t cd = iconv_open("UTF-8", kCodePages[language]);
  if (cd == reinterpret_cast<iconv_t>(-1)) return Hex(bytes);
  std::string in = bytes;
  // A character takes at least one byte here and at most four in UTF-8, so the output fits. Four
  // EUC-KR bytes for two Hangul syllables get 20 bytes, use 6, and the resize below cuts the
  // string to 20 - 14 = 6.
  std::string out(in.size() * 4 + 4, '\0');
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || inLeft != 0) return Hex(bytes);
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace catv5::tools

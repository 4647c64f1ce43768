// v5info --names KEY [LANG]: the group and index of a name key and its display
// name in one language (0 to 7) or in all eight: the bytes in hex, and for the
// Western languages (0 to 3) the text too, shown in UTF-8 (their names keep to
// ISO 8859-1 characters).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "reader/names/CC5Names.h"

namespace {

const char* const kLanguageNames[8] = {"English", "French", "German", "Italian",
                                       "Japanese", "Korean", "Simplified Chinese", "Russian"};

std::string Latin1ToUtf8(const char* text) {
  std::string out;
  for (const char* c = text; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte));
    } else {
      out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return out;
}

void PrintName(std::int32_t group, std::int32_t index, std::int32_t language) {
  const char* name = CC5GetLocalizedName(group, index, language);
  std::printf("  %d %-18s", language, kLanguageNames[language]);
  if (name == nullptr) {
    std::printf(" (none)\n");
    return;
  }
  if (*name == '\0') std::printf(" (empty)");
  for (const char* c = name; *c != '\0'; ++c) std::printf(" %02X", static_cast<unsigned char>(*c));
  if (language <= CC5NameItalian && *name != '\0') std::printf("  \"%s\"", Latin1ToUtf8(name).c_str());
  std::printf("\n");
}

}  // namespace

int InfoNames(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: v5info --names KEY [LANG]\n");
    return 2;
  }
  std::int32_t language = -1;
  if (argc == 4) {
    char* end = nullptr;
    const long value = std::strtol(argv[3], &end, 10);
    if (end == argv[3] || *end != '\0' || value < 0 || value > 7) {
      std::fprintf(stderr, "v5info --names: the language is a number from 0 to 7\n");
      return 2;
    }
    language = static_cast<std::int32_t>(value);
  }
  std::int32_t group = 0;
  std::int32_t index = 0;
  CC5FindNameKey(argv[2], &group, &index);
  if (group <= 0) {
    std::fprintf(stderr, "%s: not a name key\n", argv[2]);
    return 1;
  }
  std::printf("%s: group %d, index %d\n", argv[2], group, index);
  if (language >= 0) {
    PrintName(group, index, language);
  } else {
    for (std::int32_t l = 0; l < 8; ++l) PrintName(group, index, l);
  }
  return 0;
}

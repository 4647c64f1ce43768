#include "reader/file/PathHelpers.h"

#include <cstdlib>
#include <cstring>

#include "core/platform/Platform.h"
#include "core/text/Utf.h"

namespace catv5::reader {

namespace {

// Owns a converted UTF-16 buffer for the length of one call.
struct WideText {
  char16_t* text = nullptr;
  WideText() = default;
  WideText(const WideText&) = delete;
  WideText& operator=(const WideText&) = delete;
  ~WideText() { std::free(text); }
  bool From(const char* utf8) { return IsUtf8Lead(utf8) == 1 && Utf8ToUtf16(utf8, &text) >= 0; }
};

}  // namespace

int IsUtf8Lead(const char* text) {
  if (text == nullptr) return 0;
  if (*text == '\0') return 1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  return text::CheckUtf8SequenceAt(bytes, bytes + std::strlen(text)) ? 1 : 0;
}

int Utf8ToUtf16(const char* text, char16_t** out) {
  if (text == nullptr || out == nullptr || IsUtf8Lead(text) != 1) return -1;
  std::size_t length = std::strlen(text);
  auto* buffer = static_cast<char16_t*>(std::malloc((length + 1) * sizeof(char16_t)));
  if (buffer == nullptr) return -1;
  const auto* source = reinterpret_cast<const unsigned char*>(text);
  char16_t* target = buffer;
  // Every UTF-8 sequence gives at most as many UTF-16 units as it has bytes.
  int result = text::ConvertRangeUtf8ToUtf16(&source, source + length, &target, buffer + length,
                                             text::kLenientConversion);
  if (result != text::kConversionOk) {
    std::free(buffer);
    return -1;
  }
  *target = u'\0';
  *out = buffer;
  return static_cast<int>(target - buffer);
}

int Utf8TestPermission(const char* path, int mode) {
  WideText wide;
  if (!wide.From(path)) return -1;
  return platform::AccessWide(wide.text, mode) == 0 ? 0 : -1;
}

std::FILE* Utf8OpenShared(const char* path, const char* mode, int /*shareFlag*/) {
  WideText widePath;
  WideText wideMode;
  if (!widePath.From(path) || !wideMode.From(mode)) return nullptr;
  return platform::OpenWide(widePath.text, wideMode.text);
}

int Utf8Remove(const char* path) {
  WideText wide;
  if (!wide.From(path)) return -1;
  return platform::RemoveWide(wide.text) == 0 ? 0 : -1;
}

int V5FileAccess(const char* path, int mode) {
  if (path == nullptr || (mode != 0 && mode != 2 && mode != 4 && mode != 6)) return -1;
  if (Utf8TestPermission(path, mode) == 0) return 0;
  return platform::AccessNarrow(path, mode) == 0 ? 0 : -1;
}

}  // namespace catv5::reader

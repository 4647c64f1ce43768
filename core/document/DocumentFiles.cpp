/*
 * Classifies files by name and pulls the identifier out of a document's raw bytes without parsing
 * its structure. ReadExistingDocumentId asks GetFileTypeFromExtension first, then scans the file
 * window by window for a marker and formats the 16 bytes found at a fixed distance from it. The
 * functions share no state between calls.
 */
#include "core/document/DocumentFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/platform/Platform.h"
#include "core/text/Utf.h"

namespace {

constexpr char kIdMarker[] = "CATProdCont\0CATFeatCont";
// 11 + 1 + 11 bytes: the zero in the middle belongs to the marker, so strlen would stop at 11; the
// closing terminator is not counted.
constexpr std::size_t kIdMarkerLength = 23;

}  // namespace

int GetFileTypeFromExtension(const char* path) {
  if (path == nullptr) return -1;
  // The last dot of the whole path counts, even one in a directory: "a.b/c" yields ".B/C" and so
  // -1.
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr) return -1;
  std::string extension = dot;
  for (std::size_t i = 1; i < extension.size(); ++i) {
    if (extension[i] >= 'a' && extension[i] <= 'z') extension[i] = static_cast<char>(extension[i] - 'a' + 'A');
  }
  if (extension == ".CATPART") return 0;
  if (extension == ".CATPRODUCT") return 1;
  if (extension == ".MODEL") return 2;
  if (extension == ".CGR") return 3;
  return -1;
}

int CheckAsciiText(const char* text) {
  if (text == nullptr) return 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (static_cast<unsigned char>(*c) > 127) return -1;
  }
  return 0;
}

std::optional<std::string> ReadExistingDocumentId(const char* path) {
  try {
    // Only type 3 is turned away; an unknown extension (-1) is still searched.
    if (path == nullptr || GetFileTypeFromExtension(path) > 2) return std::nullopt;
    std::FILE* file = catv5::platform::OpenNarrow(path, "rb");
    if (file == nullptr) file = catv5::text::OpenFileUtf8(path, "rb");
    if (file == nullptr) return std::nullopt;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> guard(file, std::fclose);
    // Read in windows that overlap by the marker length, so a marker across a border is found.
    std::vector<char> window(1 << 16);
    std::int64_t windowStart = 0;
    std::size_t carried = 0;
    while (true) {
      std::size_t got = std::fread(window.data() + carried, 1, window.size() - carried, file);
      std::size_t filled = carried + got;
      if (filled >= kIdMarkerLength) {
        auto begin = window.begin();
        auto end = window.begin() + static_cast<std::ptrdiff_t>(filled);
        auto match = std::search(begin, end, kIdMarker, kIdMarker + kIdMarkerLength);
        if (match != end) {
          // Counted from the marker's first byte: a marker at 1000 puts the identifier at 1032 to
          // 1047.
          std::int64_t offset = windowStart + (match - begin) + 32;
          unsigned char id[16];
          if (catv5::platform::Seek64(file, offset, SEEK_SET) != 0 || std::fread(id, 1, 16, file) != 16) {
            return std::nullopt;
          }
          static constexpr char kDigits[] = "0123456789ABCDEF";
          std::string text;
          for (unsigned char b : id) {
            text += kDigits[b >> 4];
            text += kDigits[b & 0x0F];
          }
          return text;
        }
      }
      if (got == 0) return std::nullopt;
      // One byte less than the marker is kept, so a split marker is completed by the next read.
      // After a full first window of 65536 bytes, 22 are carried and windowStart becomes 65514.
      carried = std::min(filled, kIdMarkerLength - 1);
      std::memmove(window.data(), window.data() + filled - carried, carried);
      windowStart += static_cast<std::int64_t>(filled - carried);
    }
  } catch (...) {
    return std::nullopt;
  }
}

/*
 * Stateless helpers for hex text, byte order, paths and time; the file calls pass straight to the
 * UTF-8 routines of the text library.
 */
#include "core/document/DocumentUtilities.h"

#include "core/platform/Clock.h"
#include "core/text/Utf.h"

std::string PrefixHexBytes(std::string_view hex) {
  std::string out;
  // Two digits become six: "A1B2" turns into "3B01A13B01B2".
  out.reserve(3 * hex.size());
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += "3B01";
    out.append(hex.substr(i, 2));
  }
  return out;
}

void ReverseBytes(std::uint8_t* bytes, int n) {
  if (bytes == nullptr) return;
  // The indices meet in the middle, so an odd count keeps its centre byte and n below 2 changes
  // nothing.
  for (int i = 0, j = n - 1; i < j; ++i, --j) {
    std::uint8_t t = bytes[i];
    bytes[i] = bytes[j];
    bytes[j] = t;
  }
}

std::FILE* OpenFile(const char* path, const char* mode) { return catv5::text::OpenFileUtf8(path, mode); }

int RemoveFile(const char* path) { return catv5::text::RemoveFileUtf8(path); }

bool SplitPath(std::string_view path, PathParts& parts) {
  PathParts out;
  std::string_view rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    out.drive = std::string(rest.substr(0, 2));
    rest.remove_prefix(2);
  }
  std::size_t slash = rest.find_last_of("/\\");
  if (slash != std::string_view::npos) {
    out.directory = std::string(rest.substr(0, slash + 1));
    rest.remove_prefix(slash + 1);
  }
  // Searched only after the directory is cut off, so dots in folder names do not matter.
  // "C:\a.b\part.x" gives "C:", "\a.b\", "part" and ".x"; a name such as ".x" is all extension.
  std::size_t dot = rest.find_last_of('.');
  if (dot != std::string_view::npos) {
    out.extension = std::string(rest.substr(dot));
    rest = rest.substr(0, dot);
  }
  out.name = std::string(rest);
  if (out.drive.size() > 9 || out.directory.size() > 259 || out.name.size() > 259 || out.extension.size() > 19) {
    return false;
  }
  parts = std::move(out);
  return true;
}

void GetTime(std::uint32_t* time) {
  if (time == nullptr) return;
  *time = static_cast<std::uint32_t>(static_cast<std::uint64_t>(catv5::platform::GetClock().Now()));
}

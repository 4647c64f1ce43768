#include "core/document/TemporaryFiles.h"

#include <cstdio>

#include "catv5/CatiaV5Session.h"
#include "core/platform/Platform.h"

namespace {

// Candidate numbers tried for one temporary name before giving up.
constexpr int kMaxTempCandidates = 100000;

std::string& TemporaryDirBuffer() {
  static std::string dir;
  return dir;
}

}  // namespace

void CK7RSetTemporaryDir(const char* dir) {
  std::string& buffer = TemporaryDirBuffer();
  buffer = dir != nullptr ? dir : "";
  if (!buffer.empty() && (buffer.back() == '/' || buffer.back() == '\\')) buffer.pop_back();
}

const std::string& GetTemporaryDir() { return TemporaryDirBuffer(); }

std::string ResolveTemporaryDir() {
  if (!GetTemporaryDir().empty()) return GetTemporaryDir();
  for (const char16_t* name : {u"TMP", u"TEMP", u"TMPDIR"}) {
    if (auto wide = catv5::platform::GetEnvWide(name)) {
      if (auto value = catv5::platform::NativeFromWide(*wide); value && !value->empty()) return *value;
    }
  }
  return "/tmp";
}

std::string TemporaryProcessText() {
  return std::to_string(catv5::platform::CurrentProcessId()) + "_" +
         std::to_string(catv5::platform::CurrentThreadId());
}

std::FILE* CreateTemporaryFile(const std::string& stem, std::string& path) {
  for (int n = 0; n < kMaxTempCandidates; ++n) {
    path = stem + (n == 0 ? std::string() : std::to_string(n)) + ".tmp";
    if (std::FILE* stream = catv5::platform::CreateExclusive(path.c_str())) {
      // The streams take many small records: large blocks keep the writes few.
      std::setvbuf(stream, nullptr, _IOFBF, 256 * 1024);
      return stream;
    }
    // Only an existing name moves on to the next number; any other failure ends the search.
    if (catv5::platform::AccessNarrow(path.c_str(), 0) != 0) break;
  }
  path.clear();
  return nullptr;
}

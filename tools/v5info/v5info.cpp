// v5info: lists the streams of V5 files, or says why a file is not a readable
// V5 file.
//
//   v5info FILE...
//
// For each file: one line per directory entry (number, kind, name, size); the
// exit status is 0 when every file was read, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/platform/Platform.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"

namespace {

std::string NameOf(const V5FileDirEntry& entry) {
  std::u16string wide;
  if (entry.Name != nullptr) {
    for (const char16_t* c = entry.Name; *c != u'\0'; ++c) {
      if (*c != 3) wide.push_back(*c);
    }
  }
  auto native = catv5::platform::NativeFromWide(wide);
  return native ? *native : std::string("?");
}

// The V5 signature stands at offset 0 or 4.
bool HasSignature(const char* path) {
  std::FILE* file = catv5::platform::OpenNarrow(path, "rb");
  if (file == nullptr) return false;
  char head[11] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return (got >= 7 && std::string(head, 7) == "V5_CFV2") || (got >= 11 && std::string(head + 4, 7) == "V5_CFV2");
}

// 0 when the file was read, 1 with the reason on standard error otherwise.
int Describe(const char* path) {
  if (catv5::platform::AccessNarrow(path, 4) != 0) {
    std::cerr << path << ": cannot be opened for reading\n";
    return 1;
  }
  if (!HasSignature(path)) {
    std::cerr << path << ": not a V5 file (no \"V5_CFV2\" signature at offset 0 or 4)\n";
    return 1;
  }
  V5FileContext context;
  V5FileInitContext(&context, 0);
  int status = 0;
  if (V5FileBindPath(path, nullptr, &context) != 0) {
    std::cerr << path << ": cannot be opened\n";
    status = 1;
  } else {
    const int directory = V5FileReadDirectory(&context);
    if (directory == -2) {
      std::cerr << path << ": too short to be a V5 file\n";
      status = 1;
    } else if (directory < 0) {
      std::cerr << path << ": its stream directory is missing or inconsistent\n";
      status = 1;
    } else {
      std::FILE* file = V5FileOpenRead(&context);
      std::cout << path << ": " << context.DirEntryCount << " entries\n";
      for (int i = 0; i < context.DirEntryCount; ++i) {
        const V5FileDirEntry& entry = context.DirEntries[i];
        const V5FileStreamEntry& stream = context.StreamEntries[i];
        unsigned char* bytes = nullptr;
        const int read = file != nullptr ? V5FileReadStreamData(file, i, &bytes, &context) : -1;
        std::free(bytes);
        std::printf("%4u  %-7s  %10d  %s%s\n", static_cast<unsigned>(entry.DirectoryId),
                    entry.TagWord1 == 1 ? "storage" : "stream", static_cast<int>(stream.Size), NameOf(entry).c_str(),
                    read < 0 ? "  (unreadable)" : "");
        if (read < 0) status = 1;
      }
      if (file != nullptr) std::fclose(file);
    }
  }
  V5FileFreeContext(&context);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::cout << "usage: v5info FILE...\n"
                 "Lists the streams of each V5 file (number, kind, size, name), or says why\n"
                 "a file cannot be read; the exit status is 1 when any file could not be read.\n";
    return argc < 2 ? 2 : 0;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) status |= Describe(argv[i]);
  return status;
}

/*
 * Turns a path into a short reason why it cannot be read as a V5 document, or an empty string.
 * File system tests come first, then a trial open, and only then the reader's own identification.
 * When that finds too new a release, the raw bytes are searched for release texts so that the
 * message can name it.
 */
#include "tools/common/FileCheck.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "catv5/reader/CC5Reader.h"
#include "tools/common/Releases.h"

namespace catv5::tools {
namespace {

// Identification results of the reader.
constexpr int kNotV5 = -1;
constexpr int kNotOpenable = -2;
constexpr int kUnsupportedRelease = -4;
constexpr int kReleaseTooNew = -3;
// The release texts ("CATIAV5R29") stand in the document's first streams.
constexpr std::size_t kReleaseTextWindow = 1 << 20;

// The highest "CATIAV5Rnn" release number in the first bytes of the file, or 0.
int SavedReleaseNumber(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes(kReleaseTextWindow);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the window fills only part of the buffer. The cut keeps the search within
  // the bytes really read, and leaves none if the file did not open.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  static constexpr char kText[] = "CATIAV5R";
  constexpr std::size_t kLength = sizeof kText - 1;
  int highest = 0;
  // The sum stays on the left because subtracting from the unsigned size would wrap for a very
  // short file.
  for (std::size_t i = 0; i + kLength + 2 <= bytes.size(); ++i) {
    if (std::memcmp(bytes.data() + i, kText, kLength) != 0) continue;
    int number = 0;
    std::size_t j = i + kLength;
    // At most three digits count: CATIAV5R29 gives 2 * 10 + 9 = 29.
    while (j < bytes.size() && j < i + kLength + 3 && std::isdigit(static_cast<unsigned char>(bytes[j])) != 0)
      number = number * 10 + (bytes[j++] - '0');
    if (number > highest) highest = number;
  }
  return highest;
}

}  // namespace

std::string FileProblem(const char* path) {
  if (path == nullptr || *path == '\0') return "no such file";
  std::error_code error;
  const std::filesystem::path file(path);
  const auto status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) return "no such file";
  if (std::filesystem::is_directory(status)) return "a folder";
  if (!std::filesystem::is_regular_file(status)) return "not a regular file";
  const auto size = std::filesystem::file_size(file, error);
  if (error) return "cannot be read";
  if (size == 0) return "empty";
  if (std::FILE* probe = std::fopen(path, "rb"); probe != nullptr) {
    std::fclose(probe);
  } else {
    return "cannot be read";
  }
  int release = -1, servicePack = -1, extensionFlag = -1;
  const int type = CC5IdentifyDocument(path, &release, &servicePack, &extensionFlag);
  if (type == kNotOpenable) return "cannot be read";
  if (type == kNotV5) return "not a V5 file";
  if (type == kUnsupportedRelease && release == kReleaseTooNew) {
    const int number = SavedReleaseNumber(file);
    char name[16];
    // A number of 28 or less, or 0 for no text found, cannot name a newer release, so the general
    // wording stands in; 29 gives V5-6R2019.
    return "a V5 file of a newer release (" +
           (number > 28 ? std::string(ReleaseNameOfNumber(number, name)) : std::string("after V5-6R2018")) + ")";
  }
  return {};
}

}  // namespace catv5::tools

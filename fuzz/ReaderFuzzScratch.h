// The reader harness's scratch files: one private folder per process (made
// with mkdtemp in the system's temporary folder), removed with what it holds
// at exit, so parallel workers never share a name and a dead run leaves one
// folder rather than loose files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace catv5::fuzz {

inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "catv5-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::string();
    return pattern;
  }();
  static const bool removeAtExit = [] {
    std::atexit([] {
      if (ScratchFolder().empty()) return;
      std::error_code error;
      std::filesystem::remove_all(ScratchFolder(), error);
    });
    return true;
  }();
  (void)removeAtExit;
  return folder;
}

// A file of the folder by name; the folder's own path when it could not be made
// (the rounds then find no file to write and skip).
inline std::string ScratchFile(const std::string& name) {
  const std::string& folder = ScratchFolder();
  return folder.empty() ? std::string("/nonexistent/catv5-fuzz/") + name : folder + "/" + name;
}

}  // namespace catv5::fuzz

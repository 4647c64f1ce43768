// The CATIA-saved documents the reader benchmarks open: the parts and products
// of the samples folder (CATV5_SAMPLES_DIR in the environment overrides the
// folder beside the repository), and a complete open of one through the entry
// functions.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "catv5/catv5.h"
#include "catv5/reader/CC5Reader.h"

namespace bench {

// Every .CATPart and .CATProduct below the samples folder, sorted; empty
// without the folder.
inline std::vector<std::string> SavedSamplePaths() {
  const char* env = std::getenv("CATV5_SAMPLES_DIR");
  const std::filesystem::path root = env != nullptr && *env != '\0' ? env : CATV5_SAMPLES_DIR;
  std::vector<std::string> paths;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string extension = it->path().extension().string();
    if (it->is_regular_file() && (extension == ".CATPart" || extension == ".CATProduct"))
      paths.push_back(it->path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

inline bool IsProductPath(const std::string& path) {
  return std::filesystem::path(path).extension() == ".CATProduct";
}

// Opens the document completely (type -3) and releases it: true when it opened.
inline bool OpenCompletely(const std::string& path) {
  CC5Object* document = IsProductPath(path) ? CC5OpenProductDocument(path.c_str(), -3)
                                            : CC5OpenPartDocument(path.c_str(), nullptr, -3);
  const bool opened = document != nullptr;
  CC5ReleaseObject(&document);
  return opened;
}

}  // namespace bench

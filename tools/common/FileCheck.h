// The check every file option of the tools makes before it reads a file.
#pragma once

#include <string>

namespace catv5::tools {

// Empty when the path is a V5 document the reader can read; otherwise why
// not: "no such file", "a folder", "empty", "not a V5 file", "a V5 file of a
// newer release (V5-6R2019)", "cannot be read".
std::string FileProblem(const char* path);

}  // namespace catv5::tools

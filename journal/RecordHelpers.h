// Helpers shared by the geometry, topology, cloud and tessellation records:
// bounded views of host arrays, vector and limit elements, and the side files
// named from the journal's path.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "catv5/K7RTypes.h"

class CCatiaV5File;

namespace catv5::journal {

// A host array read as `count` values; empty for a count of 0 or less or a
// missing array, so a refused call never reads through a null pointer.
template <typename T>
std::span<const T> Values(const T* values, int count) {
  if (values == nullptr || count <= 0) return {};
  return {values, static_cast<std::size_t>(count)};
}

// "<tag>" x,y,z "</tag>" and "<tag>" first,second "</tag>", "%0.16f".
void AppendVectorElement(std::string& out, const char* tag, const K7RVector& vector);
void AppendLimitElement(std::string& out, const char* tag, const K7RLimit& limit);

// The journal path's drive, directory and base name followed by `suffix`
// (the journal's own extension dropped); empty when the path does not split.
std::string SideFilePath(const std::string& journalPath, const std::string& suffix);

// Opens a side file "wb+", creating or emptying it, and retries the path as a
// UTF-8 path; null when both fail.
std::FILE* OpenSideFile(const std::string& path);

}  // namespace catv5::journal

// A part of a solid of many faces written by the library and read back with
// its geometry, specifications and graphic properties: the reader
// benchmarks' walks over faces start from it.
#pragma once

#include <memory>
#include <string>

#include "bench/SolidOfFaces.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"

namespace bench {

// Null when the part cannot be written or read; the caller removes the file.
inline std::unique_ptr<CC5PartInside> WriteAndReadSolidOfFacesPart(int faces, const std::string& path) {
  if (!WriteSolidOfFacesPart(faces, path, K7R_V5R22)) return nullptr;
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  options.ReadGraphicProperties = 1;
  int type = -3;
  auto part = std::make_unique<CC5PartInside>(path.c_str(), nullptr, &type, &options, 0);
  if (type != 0 || part->LoadFailed()) return nullptr;
  return part;
}

}  // namespace bench

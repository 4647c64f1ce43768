// Opens a part and reads its "CGMGeom" record table as the loader does: parse,
// link and decode. False at the first step that fails.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

#include "reader/file/CgmDecode.h"
#include "reader/file/CgmLinks.h"
#include "reader/file/CgmRecords.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileStreams.h"

namespace test {

inline bool LoadPartGeometry(const std::string& path, V5FileContext* c) {
  V5FileInitContext(c, 0);
  if (V5FileOpen(path.c_str(), c, 1) != 0) return false;
  int stream = -1;
  for (int k = 0; k < V5FileStreamCount(c) && stream < 0; ++k) {
    char name[kV5NameBufferSize] = {0};
    V5FileStreamName(k, name, c);
    if (std::strcmp(name, "CGMGeom") == 0) stream = k;
  }
  if (stream < 0) return false;
  unsigned char* bytes = nullptr;
  const int size = V5FileReadStream(stream, nullptr, &bytes, c);
  const bool parsed = size > 0 && V5FileParseCgmStream(bytes, static_cast<std::size_t>(size), c) == 0;
  std::free(bytes);
  return parsed && V5FileLinkCgmRecords(c) == 0 && V5FileDecodeLoadedRecords(c) == 0;
}

}  // namespace test

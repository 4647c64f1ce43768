// Small helpers the benchmarks share: scratch paths, a work part to write
// into, and the heap in use.
#pragma once

#include <malloc.h>

#include <filesystem>
#include <string>

#include "catv5/catv5.h"
#include "part/CatV5Part.h"

namespace bench {

inline std::string BenchPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// A new CATPart at V5R22 as the session's work part.
inline CCatV5Part* OpenPart(const std::string& path) {
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, K7R_V5R22);
  std::string file = path;
  module->CreateV5File(file.data(), false);
  return dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
}

inline std::size_t HeapInUse() { return mallinfo2().uordblks; }

}  // namespace bench

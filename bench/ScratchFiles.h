// Scratch files of the benchmarks. With CATV5_BENCH_KEEP set in the
// environment the files written are kept (and the library's clock stands
// still, bench/ScratchFiles.cpp), so that two builds can be compared by the
// bytes they write; without it every scratch file is removed.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

inline bool KeepFiles() { return std::getenv("CATV5_BENCH_KEEP") != nullptr; }

inline void RemoveScratch(const std::string& path) {
  if (!KeepFiles()) std::filesystem::remove(path);
}

}  // namespace bench

// The plain-write baseline of the output benchmarks: the time fwrite takes
// for the same number of bytes in 64 KiB blocks, measured beside the
// benchmark so that the ratio reads the same on any machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Wall seconds of one fwrite of `bytes` bytes into a new scratch file, closed;
// the best of three.
inline double PlainFwriteSeconds(std::size_t bytes) {
  const std::string path = (std::filesystem::temp_directory_path() / "catv5-bench-plain-fwrite.bin").string();
  const std::vector<unsigned char> block(64 * 1024, 0x5A);
  double best = 0.0;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0.0;
    for (std::size_t left = bytes; left > 0;) {
      const std::size_t n = std::min(left, block.size());
      std::fwrite(block.data(), 1, n, f);
      left -= n;
    }
    std::fclose(f);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = round == 0 ? seconds : std::min(best, seconds);
  }
  std::filesystem::remove(path);
  return best;
}

// Output rate against plain fwrite of the same bytes: 1 means as fast.
inline double FwriteRatio(std::size_t bytes, double seconds) {
  return seconds > 0.0 ? PlainFwriteSeconds(bytes) / seconds : 0.0;
}

// Wall seconds of a call.
template <typename Work>
double WallSeconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The plain read of a file: open, one fread into `buffer` (at least the
// file's size), close. The bytes read.
inline std::int64_t PlainRead(const std::string& path, std::vector<unsigned char>& buffer) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return 0;
  const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
  benchmark::DoNotOptimize(buffer.data());
  std::fclose(f);
  return static_cast<std::int64_t>(n);
}

}  // namespace bench

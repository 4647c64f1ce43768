// The fixed cost of opening one small or medium document: each CATIA-saved
// file of the samples folder opened completely through the entry functions
// (a part or a product of the type the file gives, then released), one file
// per benchmark, beside a plain fread of the same file in the same run.
// Reports the ratio ("x_fread"), the open's CPU time per file and the file's
// size; the ratio of a small file is what the per-open work costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/FwriteBaseline.h"
#include "bench/SavedSamples.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5Reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// The process's CPU time in seconds (the machine is shared: wall time counts
// other engineers' work too).
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

const std::vector<std::string>& SamplePaths() {
  static const std::vector<std::string> paths = bench::SavedSamplePaths();
  return paths;
}

using bench::OpenCompletely;

// Each iteration opens the file completely (the time reported), then reads it
// plainly into a buffer made beforehand.
void BM_OpenOneSampleAgainstFread(benchmark::State& state) {
  const std::vector<std::string>& paths = SamplePaths();
  const auto index = static_cast<std::size_t>(state.range(0));
  if (index >= paths.size()) {
    state.SkipWithError("no such sample in the samples folder");
    return;
  }
  const std::string& path = paths[index];
  state.SetLabel(std::filesystem::path(path).filename().string());
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::filesystem::file_size(path)) + 1);
  bench::PlainRead(path, buffer);
  if (!OpenCompletely(path)) {
    state.SkipWithError("the document did not open");
    return;
  }
  double reader = 0;
  double plain = 0;
  double cpu = 0;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const double cpuStart = CpuSeconds();
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(OpenCompletely(path));
    const Clock::time_point middle = Clock::now();
    cpu += CpuSeconds() - cpuStart;
    bytes = bench::PlainRead(path, buffer);
    const Clock::time_point end = Clock::now();
    const double seconds = std::chrono::duration<double>(middle - start).count();
    state.SetIterationTime(seconds);
    reader += seconds;
    plain += std::chrono::duration<double>(end - middle).count();
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["x_fread"] = plain > 0 ? reader / plain : 0.0;
  state.counters["fread_us"] = 1e6 * plain / iterations;
  state.counters["cpu_us_per_open"] = 1e6 * cpu / iterations;
  state.counters["file_kB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(BM_OpenOneSampleAgainstFread)->DenseRange(0, 8)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

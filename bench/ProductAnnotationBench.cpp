// A product carrying n texts and n geometrical tolerances of its own, set
// through the module and closed into a file at release index 9 and 18, for
// n = 1,000 and 10,000. Reports the time per annotation of the whole (intake
// and close) and of the close alone; both should stay flat as n grows, since
// the close writes each kept annotation once and its registries look names up
// by map. The baseline writes the same number of bytes with fwrite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/catv5.h"

namespace {

struct Written {
  int annotations = 0;
  double closeSeconds = 0.0;
  std::uintmax_t bytes = 0;
  bool closed = false;
};

// The product file of each {release index, n}, for the baseline.
std::map<std::pair<int, int>, std::uintmax_t> g_productBytes;

Written WriteProduct(int release, int n, const std::string& path) {
  Written out;
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  std::string file = path;
  const int id = module->InitializeCATProduct(static_cast<K7RV5Rx>(release)) == 0 ? module->CreateV5File(file.data(), false) : -1;
  if (id > 0) {
    for (int i = 0; i < n; ++i) {
      out.annotations += bench::SetTextAndTolerance(*module, i, true);
    }
    const auto start = std::chrono::steady_clock::now();
    out.closed = module->CloseV5File(id) == 1;
    out.closeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  CCatiaV5Session::TerminateV5Session();
  std::error_code ec;
  out.bytes = std::filesystem::file_size(path, ec);
  return out;
}

void BM_ProductAnnotations(benchmark::State& state) {
  const int release = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  const int expected = 2 * n;
  const std::string path = bench::BenchPath("catv5-bench-product-annotations.CATProduct");
  Written written;
  double closeSeconds = 0.0;
  for (auto _ : state) {
    written = WriteProduct(release, n, path);
    if (!written.closed || written.annotations != expected) {
      state.SkipWithError("the product was not written whole");
      break;
    }
    closeSeconds += written.closeSeconds;
  }
  std::filesystem::remove(path);
  g_productBytes[{release, n}] = written.bytes;
  const double count = std::max(1, expected);
  state.counters["texts"] = n;
  state.counters["tolerances"] = n;
  state.counters["file_bytes"] = static_cast<double>(written.bytes);
  state.counters["per_annotation"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["close_us_per_annotation"] = closeSeconds / iterations / count * 1e6;
  state.SetComplexityN(static_cast<std::int64_t>(count));
}

// The same number of bytes as the product of the same arguments, with fwrite in 64 KiB blocks.
void BM_ProductAnnotationsBaselineFwrite(benchmark::State& state) {
  const auto found = g_productBytes.find({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
  const std::uintmax_t total = found != g_productBytes.end() && found->second > 0 ? found->second : 1u << 20;
  const std::vector<char> block(1 << 16, 'x');
  const std::string path = bench::BenchPath("catv5-bench-product-annotations-fwrite.bin");
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
      state.SkipWithError("no scratch file");
      break;
    }
    for (std::uintmax_t left = total; left > 0; left -= std::min<std::uintmax_t>(left, block.size())) {
      std::fwrite(block.data(), 1, static_cast<std::size_t>(std::min<std::uintmax_t>(left, block.size())), f);
    }
    std::fclose(f);
  }
  std::filesystem::remove(path);
  state.counters["file_bytes"] = static_cast<double>(total);
}

// {release index, n}; the fit over n tells a linear close from a quadratic one.
BENCHMARK(BM_ProductAnnotations)->Name("ProductAnnotations/r9")->Args({9, 1000})->Args({9, 10000})
    ->Complexity(benchmark::oN)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductAnnotations)->Name("ProductAnnotations/r18")->Args({18, 1000})->Args({18, 10000})
    ->Complexity(benchmark::oN)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductAnnotationsBaselineFwrite)->Args({9, 1000})->Args({9, 10000})->Args({18, 1000})
    ->Args({18, 10000})->Unit(benchmark::kMillisecond);

}  // namespace

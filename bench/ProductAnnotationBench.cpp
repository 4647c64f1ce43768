// A product carrying n texts and n geometrical tolerances of its own, set
// through the module and closed into a file at release index 9 and 18, for
// n = 1,000 and 10,000. Reports the time per annotation of the whole (intake
// and close) and of the close alone; both should stay flat as n grows, since
// the close writes each kept annotation once and its registries look names up
// by map. While the product's tolerance writer is missing the benchmark takes
// texts only (the counter "tolerances" says 0). The baseline writes the same
// number of bytes with fwrite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/catv5.h"
#include "product/CatV5Product.h"

namespace {

char* HostText(const std::string& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

K7RText* OneLine(const std::string& text) {
  auto* lines = new K7RText[1];
  lines[0].text = HostText(text);
  return lines;
}

struct Written {
  int annotations = 0;
  double closeSeconds = 0.0;
  std::uintmax_t bytes = 0;
  bool closed = false;
};

// The product file of each {release index, n}, for the baseline.
std::map<std::pair<int, int>, std::uintmax_t> g_productBytes;

bool WithTolerances() {
  return CCatV5Product::HasProductAnnotationWriter(ProductAnnotationEntry::kGeometricalTolerance);
}

Written WriteProduct(int release, int n, bool tolerances, const std::string& path) {
  Written out;
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  std::string file = path;
  const int id = module->InitializeCATProduct(static_cast<K7RV5Rx>(release)) == 0 ? module->CreateV5File(file.data(), false) : -1;
  if (id > 0) {
    for (int i = 0; i < n; ++i) {
      K7RDrwText text;
      text.lineCount = 1;
      text.lines = OneLine("Text " + std::to_string(i));
      text.viewSet.annotationPosition[0] = i;
      if (module->SetAnnotation(&text) == 0) ++out.annotations;
      if (!tolerances) continue;
      K7RDrwGeometricalTolerance gdt;
      gdt.toleranceRowCount = 1;
      gdt.toleranceRows = new K7RToleranceDetails[1];
      gdt.toleranceRows[0].toleranceType = 5;
      gdt.toleranceRows[0].valueLineCount = 1;
      gdt.toleranceRows[0].valueLines = OneLine("0." + std::to_string(i));
      gdt.toleranceRows[0].referenceLineCounts[0] = 1;
      gdt.toleranceRows[0].referenceLines[0] = OneLine("A");
      if (module->SetAnnotation(&gdt) == 0) ++out.annotations;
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
  const bool tolerances = WithTolerances();
  const int expected = tolerances ? 2 * n : n;
  const std::string path = bench::BenchPath("catv5-bench-product-annotations.CATProduct");
  Written written;
  double closeSeconds = 0.0;
  for (auto _ : state) {
    written = WriteProduct(release, n, tolerances, path);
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
  state.counters["tolerances"] = tolerances ? n : 0;
  state.counters["file_bytes"] = static_cast<double>(written.bytes);
  state.counters["per_annotation"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["close_us_per_annotation"] = closeSeconds / iterations / count * 1e6;
  state.SetLabel(tolerances ? "texts and tolerances" : "texts only");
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

// Many annotations on one part: n text annotations and n geometrical
// tolerances, each with texts of its own, written on the part at release
// index 3 (texts literal on first use) and 9 (texts registered first), and the
// part closed. Reports the time per annotation, the annotation string table's
// size, the heap held before the save (0 where malloc keeps no statistics, as
// under the address sanitizer) and the process's peak resident size. The time
// per annotation should stay flat as n grows (the registries look names up by
// map). The baseline writes the same part without annotations.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "catv5/K7RAnnotation.h"
#include "catv5/catv5.h"

namespace {

struct Written {
  int annotations = 0;
  int strings = 0;
  std::size_t heapBeforeSave = 0;
  bool closed = false;
};

// The part at the release index with n texts and n tolerances (none for n = 0).
Written WritePart(int release, int n, const std::string& path) {
  Written out;
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release));
  std::string file = path;
  CCatiaV5File* part = nullptr;
  if (module->CreateV5File(file.data(), false) > 0) part = dynamic_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject());
  if (part != nullptr) {
    for (int i = 0; i < n; ++i) {
      out.annotations += bench::SetTextAndTolerance(*part, i, true);
    }
    out.strings = part->GetAnnotationStringCount();
    out.heapBeforeSave = bench::HeapInUse();
    out.closed = module->CloseV5File(0) == 1;
  }
  CCatiaV5Session::TerminateV5Session();
  return out;
}

void Run(benchmark::State& state, int n) {
  const int release = static_cast<int>(state.range(0));
  const std::string path = bench::BenchPath("catv5-bench-annotations.CATPart");
  Written written;
  std::size_t heapGrowth = 0;
  for (auto _ : state) {
    const std::size_t before = bench::HeapInUse();
    written = WritePart(release, n, path);
    if (!written.closed || written.annotations != 2 * n) {
      state.SkipWithError("the part was not written whole");
      break;
    }
    heapGrowth = std::max(heapGrowth, written.heapBeforeSave > before ? written.heapBeforeSave - before : 0);
  }
  std::filesystem::remove(path);
  const double count = std::max(1, 2 * n);
  state.counters["annotations"] = 2.0 * n;
  state.counters["per_annotation"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["string_table"] = written.strings;
  state.counters["heap_before_save_per_annotation"] = static_cast<double>(heapGrowth) / count;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.SetComplexityN(static_cast<std::int64_t>(count));
}

void BM_TextsAndTolerances(benchmark::State& state) { Run(state, static_cast<int>(state.range(1))); }
void BM_PlainPartBaseline(benchmark::State& state) { Run(state, 0); }

// {release index, n}: 1,000 and 10,000 of each kind at index 3 and 9.
BENCHMARK(BM_TextsAndTolerances)
    ->Args({3, 1000})
    ->Args({3, 10000})
    ->Args({9, 1000})
    ->Args({9, 10000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPartBaseline)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

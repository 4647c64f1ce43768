// Cost of adding existing files as components: CGR paths (no file is read) and
// CATPart paths to a few real files (each identified by the reader). The time
// per component should not grow with the number of components.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catv5/CatiaV5Session.h"
#include "product/CatV5Product.h"

namespace {

void AddComponents(benchmark::State& state, const std::vector<std::string>& paths, bool nested) {
  const int count = static_cast<int>(state.range(0));
  CCatiaV5Session::InitializeV5Session();
  for (auto _ : state) {
    state.PauseTiming();
    auto product = std::make_unique<CCatV5Product>("/dev/null", K7R_V5R28, true, false, nullptr, false);
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      // Nested CGRs hang each one under the one before: the deepest chain there is.
      const int parent = nested ? i : 0;
      benchmark::DoNotOptimize(
          product->LinkExistingComponent(paths[static_cast<std::size_t>(i) % paths.size()].c_str(), nullptr, parent));
    }
    state.PauseTiming();
    product.reset();
    state.ResumeTiming();
  }
  CCatiaV5Session::TerminateV5Session();
  state.counters["per_component"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_AddCgrComponents(benchmark::State& state) { AddComponents(state, {"parts/mesh.cgr"}, false); }
BENCHMARK(BM_AddCgrComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AddNestedCgrComponents(benchmark::State& state) { AddComponents(state, {"parts/mesh.cgr"}, true); }
// A chain numbers about n * n / 2 objects: 50k is the longest that stays within the int counter.
BENCHMARK(BM_AddNestedCgrComponents)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_AddCatPartComponents(benchmark::State& state) {
  const std::string root = CATV5_SAMPLES_DIR;
  std::vector<std::string> paths;
  for (const char* name : {"/Roger_frontwheelshaftcoupling.CATPart", "/Roger_rearwheelshaftcoupling.CATPart",
                           "/r28-cube/Cube.CATPart"}) {
    if (std::filesystem::exists(root + name)) paths.push_back(root + name);
  }
  if (paths.empty()) {
    state.SkipWithError("CATIA-saved samples folder absent");
    return;
  }
  AddComponents(state, paths, false);
}
BENCHMARK(BM_AddCatPartComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

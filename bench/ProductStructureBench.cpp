// The product reader's structure: a product of 100 to 5,000 part components
// written by our writer, opened, its tree walked with details and visual
// records; reports the open time per component (flat when neither the name
// search nor the copies are quadratic), the node count, the visual-record
// count, the heap held after the open and the process's peak memory.
// The writer takes no CATProduct components yet, so the product is flat:
// sub-assemblies reused over several levels wait for it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/product/CC5OverrideManager.h"
#include "reader/product/CC5ProdAsm.h"

namespace {

bool WriteStructure(int count, const std::string& path, std::vector<std::string>& parts) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  bool ok = true;
  for (int i = 1; i <= 3 && ok; ++i) {
    parts.push_back(bench::BenchPath("catv5-bench-structure-part" + std::to_string(i) + ".CATPart"));
    K7RBodyProp body;
    body.bodyType = 2;
    std::string file = parts.back();
    ok = module->InitializeCATPart(&body, K7R_V5R28) == 0 && module->CreateV5File(file.data(), false) > 0 &&
         module->CloseV5File(0) == 1;
  }
  ok = ok && module->InitializeCATProduct(K7R_V5R28) == 0;
  std::string file = path;
  const int id = ok ? module->CreateV5File(file.data(), false) : -1;
  ok = ok && id > 0;
  for (int i = 0; ok && i < count; ++i) {
    std::string component = parts[static_cast<std::size_t>(i) % parts.size()];
    ok = module->AddExistingComponent(component.data(), nullptr, 0) > 0;
  }
  ok = ok && module->CloseV5File(id) == 1;
  CCatiaV5Session::TerminateV5Session();
  return ok;
}

void BM_ProductStructureOpen(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> parts;
  const std::string path = bench::BenchPath("catv5-bench-structure.CATProduct");
  if (!WriteStructure(count, path, parts)) {
    state.SkipWithError("the product was not written");
    return;
  }
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGeometry = 0;
  int nodes = 0;
  int records = 0;
  int overrides = 0;
  double held = 0;
  for (auto _ : state) {
    const std::size_t before = bench::HeapInUse();
    int type = 1;
    CC5ProductInside product(path.c_str(), &type, &options, 0);
    held = static_cast<double>(bench::HeapInUse()) - static_cast<double>(before);
    CC5ProdAsm* root = product.GetNode();
    if (root == nullptr) break;
    nodes = 1 + root->GetChildCount();
    records = static_cast<int>(root->RootVisualRecords().GetCount());
    CC5OverrideManagerInside manager(root);
    overrides = manager.GetEntryCount();
  }
  if (nodes != count + 1) state.SkipWithError("not every component became a node");
  state.counters["nodes"] = nodes;
  state.counters["visual_records"] = records;
  state.counters["overrides"] = overrides;
  state.counters["heap_held_bytes"] = held;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
  state.counters["per_component"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetComplexityN(count);
  bench::RemoveScratch(path);
  for (const std::string& part : parts) std::filesystem::remove(part);
}
BENCHMARK(BM_ProductStructureOpen)->Arg(100)->Arg(1000)->Arg(5000)->Complexity()
    ->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

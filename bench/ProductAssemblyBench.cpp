// The product reader over sub-assemblies reused on three levels, written by
// our writer: a leaf product of 10 parts, a middle product of 9 leaves and a
// top product of r middles (r = 1, 10, 50: 101 to 5,001 nodes). Reports the
// open time per node (flat when neither the component-number lookup nor the
// structure copies are quadratic), node and visual-record counts, the heap
// held after the open, peak memory, and the ratio of the open time to a
// plain baseline (reading the three product files' bytes).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/product/CC5ProdApp.h"
#include "reader/product/CC5ProdAsm.h"

namespace {

// Gives up with false at the first step that fails. The components must already be written, since
// they are added by path.
bool WriteProduct(CCatV5Module* module, const std::string& path, const std::vector<std::string>& components) {
  if (module->InitializeCATProduct(K7R_V5R28) != 0) return false;
  std::string file = path;
  const int id = module->CreateV5File(file.data(), false);
  if (id <= 0) return false;
  for (const std::string& c : components) {
    // A local copy, because the call is given a writable character pointer and the list is const.
    std::string component = c;
    if (module->AddExistingComponent(component.data(), nullptr, 0) <= 0) return false;
  }
  return module->CloseV5File(id) == 1;
}

// The order matters: ten parts, then leaf, middle and top. The benchmark takes the last entry as
// the file to open and the last three as the products.
struct Assembly {
  std::vector<std::string> files;  // every file written, the top product last
};

// Writes bottom up, so that each file exists before the level above refers to it. After a failure
// the ok flag skips the remaining writes, but the session is still ended.
bool WriteAssembly(int reuses, Assembly& out) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  bool ok = true;
  std::vector<std::string> parts;
  for (int i = 0; i < 10 && ok; ++i) {
    parts.push_back(bench::BenchPath("catv5-bench-assembly-part" + std::to_string(i) + ".CATPart"));
    out.files.push_back(parts.back());
    K7RBodyProp body;
    body.bodyType = 2;
    std::string file = parts.back();
    ok = module->InitializeCATPart(&body, K7R_V5R28) == 0 && module->CreateV5File(file.data(), false) > 0 &&
         module->CloseV5File(0) == 1;
  }
  const std::string leaf = bench::BenchPath("catv5-bench-assembly-leaf.CATProduct");
  const std::string middle = bench::BenchPath("catv5-bench-assembly-middle.CATProduct");
  const std::string top = bench::BenchPath("catv5-bench-assembly-top.CATProduct");
  out.files.insert(out.files.end(), {leaf, middle, top});
  ok = ok && WriteProduct(module, leaf, parts);
  ok = ok && WriteProduct(module, middle, std::vector<std::string>(9, leaf));
  // Each level multiplies the nodes: a leaf is 1 + 10 = 11, a middle 1 + 9 * 11 = 100, and the top
  // 1 + 100 * reuses, so 10 reuses give 1,001.
  ok = ok && WriteProduct(module, top, std::vector<std::string>(static_cast<std::size_t>(reuses), middle));
  CCatiaV5Session::TerminateV5Session();
  return ok;
}

// Walks with its own stack instead of recursion and skips null children. A node is counted once
// for each place it is reached from, so the root passed in must not be null.
int CountNodes(const CC5ProdAsm* node) {
  std::vector<const CC5ProdAsm*> pending = {node};
  int n = 0;
  while (!pending.empty()) {
    const CC5ProdAsm* c = pending.back();
    pending.pop_back();
    ++n;
    for (int i = 0; i < c->GetChildCount(); ++i)
      if (c->GetChild(i) != nullptr) pending.push_back(c->GetChild(i));
  }
  return n;
}

// The plain baseline: the bytes of the product files read once.
double ReadBytesSeconds(const std::vector<std::string>& files) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<char> buffer(1 << 16);
  std::size_t total = 0;
  for (const std::string& f : files) {
    std::FILE* file = std::fopen(f.c_str(), "rb");
    if (file == nullptr) continue;
    // Reads in 64 KiB blocks until fread returns 0, at the end of the file or on an error.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) total += n;
    std::fclose(file);
  }
  benchmark::DoNotOptimize(total);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The counters come from the seconds measured around the constructor alone. The time the library
// reports also covers the node count and the release of the product, as both happen inside the
// loop.
void BM_ProductAssemblyOpen(benchmark::State& state) {
  const int reuses = static_cast<int>(state.range(0));
  Assembly assembly;
  if (!WriteAssembly(reuses, assembly)) {
    state.SkipWithError("the assembly was not written");
    return;
  }
  const std::string& top = assembly.files.back();
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGeometry = 0;
  int nodes = 0, records = 0, nested = 0;
  double held = 0, seconds = 0;
  for (auto _ : state) {
    const std::size_t before = bench::HeapInUse();
    const auto start = std::chrono::steady_clock::now();
    int type = 1;
    CC5ProductInside product(top.c_str(), &type, &options, 0);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Taken while product is still alive, so it is what the open document holds. The subtraction
    // is done in double because unsigned values would wrap if the heap had shrunk.
    held = static_cast<double>(bench::HeapInUse()) - static_cast<double>(before);
    CC5ProdAsm* root = product.GetNode();
    if (root == nullptr) break;
    nodes = CountNodes(root);
    records = static_cast<int>(root->RootVisualRecords().GetCount());
    nested = product.GetApplication() != nullptr ? product.GetApplication()->GetNestedReaderCount() : 0;
  }
  // Checks the tree against the formula above: 101, 1,001 or 5,001 nodes for 1, 10 or 50 reuses.
  if (nodes != 1 + reuses * 100) state.SkipWithError("not every component became a node");
  std::vector<std::string> products(assembly.files.end() - 3, assembly.files.end());
  // The three products are read once each, however often they are reused, and the ten parts are
  // left out. The files must still exist here, so the removal comes last.
  const double baseline = ReadBytesSeconds(products);
  state.counters["nodes"] = nodes;
  state.counters["visual_records"] = records;
  state.counters["nested_readers"] = nested;
  state.counters["heap_held_bytes"] = held;
  // For example, 0.01 s over 1,001 nodes is about 10 microseconds per node.
  state.counters["us_per_node"] = nodes > 0 ? seconds * 1e6 / nodes : 0;
  state.counters["ratio_to_byte_read"] = baseline > 0 ? seconds / baseline : 0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The peak of the whole process so far, in kilobytes on Linux. It never falls, so a later size
  // also carries the peak of benchmarks run before it.
  state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
  // The fit is made over the node count rather than the reuse argument.
  state.SetComplexityN(nodes);
  for (const std::string& f : assembly.files) std::filesystem::remove(f);
}
BENCHMARK(BM_ProductAssemblyOpen)->Arg(1)->Arg(10)->Arg(50)->Complexity()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Writing a product of 1k to 100k components, closed into a file: CGR
// components (no file is read) and CATPart components (three small parts,
// each identified when added; parts written well before are read when first
// added only). The time per component should stay flat. The baseline writes a
// file of the same size with fwrite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "catv5/catv5.h"

namespace {

std::int64_t g_lastProductBytes = 0;
// Heap in use once every component is added, before the close.
std::size_t g_heapBeforeClose = 0;

// Writes the product and returns its size in bytes, or -1.
std::int64_t WriteProduct(const std::vector<std::string>& components, int count, const std::string& path) {
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  if (module->InitializeCATProduct(K7R_V5R28) != 0) return -1;
  std::string file = path;
  const int id = module->CreateV5File(file.data(), false);
  if (id <= 0) return -1;
  K7RTransform placement{};
  for (int k = 0; k < 4; ++k) placement.m[5 * k] = 1.0;
  for (int i = 0; i < count; ++i) {
    std::string component = components[static_cast<std::size_t>(i) % components.size()];
    placement.m[12] = 10.0 * i;
    if (module->AddExistingComponent(component.data(), &placement, 0) <= 0) return -1;
  }
  g_heapBeforeClose = bench::HeapInUse();
  if (module->CloseV5File(id) != 1) return -1;
  return static_cast<std::int64_t>(std::filesystem::file_size(path));
}

void WriteComponents(benchmark::State& state, const std::vector<std::string>& components) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = bench::BenchPath("catv5-bench-components.CATProduct");
  CCatiaV5Session::InitializeV5Session();
  std::int64_t bytes = 0;
  double heapPerComponent = 0;
  double heldPerComponent = 0;
  for (auto _ : state) {
    const std::size_t heapBefore = bench::HeapInUse();
    bytes = WriteProduct(components, count, path);
    if (bytes < 0) {
      state.SkipWithError("the product was not written");
      break;
    }
    heapPerComponent = static_cast<double>(bench::HeapInUse()) - static_cast<double>(heapBefore);
    heldPerComponent = (static_cast<double>(g_heapBeforeClose) - static_cast<double>(heapBefore)) / count;
  }
  CCatiaV5Session::TerminateV5Session();
  bench::RemoveScratch(path);
  g_lastProductBytes = bytes;
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["heap_held_per_component"] = heldPerComponent;
  state.counters["heap_left_per_component"] = heapPerComponent / count;
  state.counters["per_component"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetComplexityN(count);
}

void BM_WriteProductOfCgrComponents(benchmark::State& state) {
  // The files exist (the product's document property records each linked
  // file); their contents are not read.
  std::vector<std::string> meshes;
  for (int i = 1; i <= 3; ++i) {
    meshes.push_back(bench::BenchPath("catv5-bench-mesh" + std::to_string(i) + ".cgr"));
    if (std::FILE* f = std::fopen(meshes.back().c_str(), "wb")) {
      std::fputs("mesh", f);
      std::fclose(f);
    }
  }
  WriteComponents(state, meshes);
  for (const std::string& mesh : meshes) std::filesystem::remove(mesh);
}
BENCHMARK(BM_WriteProductOfCgrComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// Three small parts for the components, their write time set back by `age`
// (ahead for a negative age). Empty when they could not be written.
std::vector<std::string> WriteComponentParts(std::chrono::hours age) {
  std::vector<std::string> parts;
  CCatiaV5Session::InitializeV5Session();
  for (int i = 1; i <= 3; ++i) {
    parts.push_back(bench::BenchPath("catv5-bench-component" + std::to_string(i) + ".CATPart"));
    CCatV5Module* module = CCatiaV5Session::GetSessionObject();
    K7RBodyProp body;
    body.bodyType = 2;
    std::string file = parts.back();
    if (module->InitializeCATPart(&body, K7R_V5R28) != 0 || module->CreateV5File(file.data(), false) <= 0 ||
        module->CloseV5File(0) != 1) {
      parts.clear();
      break;
    }
    std::filesystem::last_write_time(parts.back(), std::filesystem::last_write_time(parts.back()) - age);
  }
  CCatiaV5Session::TerminateV5Session();
  return parts;
}

void WriteCatPartComponents(benchmark::State& state, std::chrono::hours age) {
  const std::vector<std::string> parts = WriteComponentParts(age);
  if (parts.empty()) {
    state.SkipWithError("the component parts were not written");
    return;
  }
  WriteComponents(state, parts);
  for (const std::string& part : parts) std::filesystem::remove(part);
}

// Parts whose write time is not settled (an hour ahead, as for files still
// being written while the product is built): each component's file is read.
void BM_WriteProductOfCatPartComponents(benchmark::State& state) {
  WriteCatPartComponents(state, -std::chrono::hours(1));
}
BENCHMARK(BM_WriteProductOfCatPartComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// Parts written an hour before: a file added again unchanged is not read again.
void BM_WriteProductOfEarlierCatPartComponents(benchmark::State& state) {
  WriteCatPartComponents(state, std::chrono::hours(1));
}
BENCHMARK(BM_WriteProductOfEarlierCatPartComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity()
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// The same number of bytes as the last product written, with fwrite in 64 KiB blocks.
void BM_WriteProductBaselineFwrite(benchmark::State& state) {
  const std::int64_t total = g_lastProductBytes > 0 ? g_lastProductBytes : 1 << 20;
  const std::vector<char> block(1 << 16, 'x');
  const std::string path = bench::BenchPath("catv5-bench-components-fwrite.bin");
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
      state.SkipWithError("no scratch file");
      break;
    }
    for (std::int64_t left = total; left > 0; left -= static_cast<std::int64_t>(block.size())) {
      std::fwrite(block.data(), 1, static_cast<std::size_t>(std::min<std::int64_t>(left, block.size())), f);
    }
    std::fclose(f);
  }
  std::filesystem::remove(path);
  state.counters["file_bytes"] = static_cast<double>(total);
}
BENCHMARK(BM_WriteProductBaselineFwrite)->Unit(benchmark::kMillisecond);

}  // namespace

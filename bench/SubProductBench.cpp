// Cost of an existing CATProduct as a component: a linked product of n CGR
// components is added (its structure read once) and the new product written
// (the structure read again, one sub-product object per component), with a
// placement on the last sub-component. The time per sub-component should stay
// flat from 1k to 100k.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#include "bench/ScratchFiles.h"
#include "catv5/CatiaV5Session.h"
#include "product/CatV5Product.h"

namespace {

// The linked product of count components, written once per count.
const std::string& LinkedProduct(int count) {
  static std::map<int, std::string> written;
  auto found = written.find(count);
  if (found != written.end()) return found->second;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("catv5-bench-linked-" + std::to_string(count) + ".CATProduct")).string();
  CCatV5Product linked(path.c_str(), K7R_V5R28, false, true, "00112233445566778899aabbccddeeff", false);
  for (int i = 0; i < count; ++i) linked.LinkExistingComponent("parts/mesh.cgr", nullptr, 0);
  linked.SaveAndClose();
  return written.emplace(count, path).first->second;
}

void BM_AddAndWriteSubProduct(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CCatiaV5Session::InitializeV5Session();
  const std::string& linked = LinkedProduct(count);
  const std::string output = (std::filesystem::temp_directory_path() / "catv5-bench-subproduct.CATProduct").string();
  for (auto _ : state) {
    CCatV5Product product(output.c_str(), K7R_V5R28, false, true, "0123456789abcdef0123456789abcdef", false);
    benchmark::DoNotOptimize(product.LinkExistingComponent(linked.c_str(), nullptr, 0));
    K7RTransform placement;
    for (int k = 0; k < 4; ++k) placement.m[5 * k] = 1.0;
    product.SetSubCompTransformationMatrix(1, count, &placement);
    benchmark::DoNotOptimize(product.SaveAndClose());
  }
  bench::RemoveScratch(output);
  CCatiaV5Session::TerminateV5Session();
  state.counters["per_subcomponent"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddAndWriteSubProduct)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

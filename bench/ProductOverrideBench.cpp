// Cost of a product whose components each carry a colour override, product
// properties and an instance attribute, written and closed, against the same
// product without them. The time per component should stay flat as the count grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchSupport.h"
#include "catv5/catv5.h"

namespace {

// Builds a product of N components inside a full session on every iteration: the session starts,
// each component is added and optionally overridden, the file is closed and the session ends. The
// two benchmarks run the same WriteProduct and differ only in its flag, so the gap between them is
// the cost of the overrides. The mesh file, the properties and the attribute are prepared once,
// before timing, and reused for every component.
char* Copy(const char* text) {
  char* p = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(p, text);
  return p;
}

void WriteProduct(benchmark::State& state, bool overrides) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = bench::BenchPath("override_bench.CATProduct");
  // Components must exist; a CGR file is never read.
  const std::string mesh = bench::BenchPath("override_bench_mesh.cgr");
  if (std::FILE* f = std::fopen(mesh.c_str(), "wb")) {
    std::fputs("mesh", f);
    std::fclose(f);
  }
  K7RFileProperties properties;
  properties.partNumber = Copy("Mesh");
  properties.addedPropertyCount = 1;
  properties.addedProperties = static_cast<AddedPropertyEntry*>(std::calloc(1, sizeof(AddedPropertyEntry)));
  properties.addedProperties[0].name = Copy("Supplier");
  properties.addedProperties[0].magnitude = 3;
  properties.addedProperties[0].value.textValue = Copy("ACME");
  MerolinExtension::SPECAttributeType attribute{};
  attribute.name = Copy("_HWQ_PDM_Weight");
  attribute.kind = 0;
  attribute.level = 1;  // the CGR's instance
  attribute.value.intValue = 12;
  bool refused = false;
  for (auto _ : state) {
    CCatiaV5Session::InitializeV5Session();
    CCatV5Module* module = CCatiaV5Session::GetSessionObject();
    module->InitializeCATProduct(K7R_V5R28);
    // The call needs a writable char buffer; a fresh copy keeps path intact for the next iteration
    // and the final remove.
    std::string file = path;
    const int id = module->CreateV5File(file.data(), false);
    for (int i = 1; i <= count; ++i) {
      std::string component = mesh;
      // Components are numbered from 1 in the order they are added, so the i-th call must return
      // i; the same i then addresses the overrides.
      if (module->AddExistingComponent(component.data(), nullptr, 0) != i) refused = true;
      if (!overrides) continue;
      // The first override that fails stops the rest for that component. Green cycles through 0 to
      // 255: component 300 gets 44.
      if (module->SetComponentColor(i, K7RColor{255, i % 256, 0}) != 0 ||
          module->SetComponentProductProp(i, &properties) != 0 ||
          MerolinExtension::AddInstanceSpecAttribute(i, &attribute, nullptr) != 0) {
        refused = true;
      }
    }
    if (module->CloseV5File(id) != 1) state.SkipWithError("the product did not close");
    CCatiaV5Session::TerminateV5Session();
  }
  if (refused) state.SkipWithError("a component or an override was refused");
  std::free(attribute.name);
  std::remove(path.c_str());
  std::remove(mesh.c_str());
  // Inverted rate: time divided by iterations times count, so 50 ms for 1000 components reads as
  // 50 microseconds each.
  state.counters["per_component"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_ProductWithoutOverrides(benchmark::State& state) { WriteProduct(state, false); }
BENCHMARK(BM_ProductWithoutOverrides)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ProductWithOverrides(benchmark::State& state) { WriteProduct(state, true); }
BENCHMARK(BM_ProductWithOverrides)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

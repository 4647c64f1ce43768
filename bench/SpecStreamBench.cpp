// Reading n new strings and n references against the string table they fill,
// for n up to 10^6: the time per item should stay flat as the table grows (it
// grows by doubling). memcpy_ratio puts one memcpy of the same bytes against
// the read: 1 would mean as fast.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "reader/file/V5FileContext.h"
#include "reader/spec/CC5SpecStream.h"

namespace {

// n new strings "name<k>", then n references to random entries in both forms.
std::vector<std::uint8_t> StringsAndReferences(int n) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(n) * 16);
  for (int k = 0; k < n; ++k) {
    const std::string text = "name" + std::to_string(k);
    bytes.push_back(static_cast<std::uint8_t>(text.size() + 1));
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  std::mt19937 random(7);
  for (int k = 0; k < n; ++k) {
    const std::uint32_t entry = 1 + random() % static_cast<std::uint32_t>(n);
    if (entry <= 202) {
      bytes.push_back(static_cast<std::uint8_t>(0x33 + entry));
    } else {
      bytes.push_back(0x32);
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(entry >> (8 * i)));
    }
  }
  return bytes;
}

double MemcpySeconds(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> copy(bytes.size());
  double best = 0.0;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = round == 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

void BM_SpecStreamStringsAndReferences(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> bytes = StringsAndReferences(n);
  V5FileContext context;
  double best = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CC5SpecStream stream(&context);
    stream.SetBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()), kCC5PartContainer);
    stream.SetStreamVersion(28);
    stream.SetFileByteOrder(1);
    std::size_t found = 0;
    for (int k = 0; k < 2 * n; ++k) found += stream.ReadString() != nullptr ? 1 : 0;
    benchmark::DoNotOptimize(found);
    if (found != static_cast<std::size_t>(2 * n)) state.SkipWithError("a string did not read");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = best == 0.0 ? seconds : std::min(best, seconds);
  }
  state.counters["per_item_ns"] = best * 1e9 / (2.0 * n);
  state.counters["memcpy_ratio"] = best > 0.0 ? MemcpySeconds(bytes) / best : 0.0;
  state.SetItemsProcessed(state.iterations() * 2 * n);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_SpecStreamStringsAndReferences)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading n new strings and n references against the string table they fill,
// for n up to 10^6: the time per item should stay flat as the table grows (it
// grows by doubling, the texts are packed into blocks). string_ns and
// reference_ns give the two halves apart. References to random entries miss
// the caches once the table (8 bytes an entry) outgrows them; the variant with
// references in order shows the reader's own cost. memcpy_ratio puts one
// memcpy of the same bytes against the read: 1 would mean as fast.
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

enum class References { kRandom, kSequential };

// n new strings "name<k>", then n references in both forms: to random entries,
// or to entries 1, 2, ... n in turn.
std::vector<std::uint8_t> StringsAndReferences(int n, References order) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(n) * 16);
  for (int k = 0; k < n; ++k) {
    const std::string text = "name" + std::to_string(k);
    bytes.push_back(static_cast<std::uint8_t>(text.size() + 1));
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  std::mt19937 random(7);
  for (int k = 0; k < n; ++k) {
    const std::uint32_t entry = order == References::kRandom ? 1 + random() % static_cast<std::uint32_t>(n)
                                                             : static_cast<std::uint32_t>(k + 1);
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

double Seconds(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

void StringsAndReferencesBench(benchmark::State& state, References order) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> bytes = StringsAndReferences(n, order);
  V5FileContext context;
  double best = 0.0;
  double bestStrings = 0.0;
  double bestReferences = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CC5SpecStream stream(&context);
    stream.SetBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()), kCC5PartContainer);
    stream.SetStreamVersion(28);
    stream.SetFileByteOrder(1);
    std::size_t found = 0;
    for (int k = 0; k < n; ++k) found += stream.ReadString() != nullptr ? 1 : 0;
    const auto middle = std::chrono::steady_clock::now();
    for (int k = 0; k < n; ++k) found += stream.ReadString() != nullptr ? 1 : 0;
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(found);
    if (found != static_cast<std::size_t>(2 * n)) state.SkipWithError("a string did not read");
    const double seconds = Seconds(start, end);
    if (best == 0.0 || seconds < best) {
      best = seconds;
      bestStrings = Seconds(start, middle);
      bestReferences = Seconds(middle, end);
    }
  }
  state.counters["per_item_ns"] = best * 1e9 / (2.0 * n);
  state.counters["string_ns"] = bestStrings * 1e9 / n;
  state.counters["reference_ns"] = bestReferences * 1e9 / n;
  state.counters["memcpy_ratio"] = best > 0.0 ? MemcpySeconds(bytes) / best : 0.0;
  state.SetItemsProcessed(state.iterations() * 2 * n);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_SpecStreamStringsAndReferences(benchmark::State& state) {
  StringsAndReferencesBench(state, References::kRandom);
}
BENCHMARK(BM_SpecStreamStringsAndReferences)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

void BM_SpecStreamStringsAndSequentialReferences(benchmark::State& state) {
  StringsAndReferencesBench(state, References::kSequential);
}
BENCHMARK(BM_SpecStreamStringsAndSequentialReferences)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

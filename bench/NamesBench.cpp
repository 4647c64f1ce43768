// The localised names: 100,000 key lookups over the 1,762 keys (a linear scan
// in search order) against the same lookups in a hash map built once, and
// 10,000 appends of 8-byte pieces to a character buffer (each growth exact)
// against std::string appends. The ratio counters put each against its baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reader/names/CC5NameTables.h"
#include "reader/names/CC5Names.h"
#include "reader/names/CUtCharBuffer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both constants are run lengths and divisors: the per-call counters divide the best time by them,
// so changing one changes the work and the scaling together.
constexpr int kLookups = 100000;
constexpr int kAppends = 10000;

// Every key of every group in turn, and a miss every eighth lookup.
std::vector<const char*> LookupNames() {
  // Holds borrowed pointers into the tables, gathered in table order, which is not the search
  // order.
  std::vector<const char*> all;
  for (const CC5NameGroupTable& table : kCC5NameGroupTables) {
    for (std::int32_t i = 0; i < table.Count; ++i) all.push_back(table.Keys[i]);
  }
  std::vector<const char*> names;
  names.reserve(kLookups);
  // Of the 100,000 entries, 12,500 are misses (k = 7, 15, 23, ...). The rest wrap around the keys,
  // so k = 1762 starts again at the first one.
  for (int k = 0; k < kLookups; ++k) names.push_back(k % 8 == 7 ? "NoSuchKey" : all[k % all.size()]);
  return names;
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Only the searches are timed; the map is rebuilt on every call, before the clock starts. Hits are
// added to sum so that the searches have a used result.
double HashLookups(const std::vector<const char*>& names, std::int64_t& sum) {
  std::unordered_map<std::string_view, std::pair<std::int32_t, std::int32_t>> map;
  // Group 14 comes between 4 and 5. emplace keeps the first entry for a key, so a key present in
  // both 14 and 5 maps to 14, and reordering this list would change which group wins.
  const std::int32_t order[14] = {1, 2, 3, 4, 14, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  for (const std::int32_t g : order) {
    // Group numbers start at 1 and the table array at 0, so group 14 is read from element 13.
    const CC5NameGroupTable& table = kCC5NameGroupTables[g - 1];
    for (std::int32_t i = 0; i < table.Count; ++i) map.emplace(table.Keys[i], std::pair{g, i});
  }
  const auto start = Clock::now();
  for (const char* name : names) {
    const auto found = map.find(name);
    if (found != map.end()) sum += found->second.first * 1000 + found->second.second;
  }
  return Seconds(start);
}

void BM_FindNameKey100k(benchmark::State& state) {
  const std::vector<const char*> names = LookupNames();
  double best = 1e30;
  std::int64_t sum = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (const char* name : names) {
      // Reset for each name, so that no earlier result can carry over into the sum.
      std::int32_t group = 0;
      std::int32_t index = 0;
      CC5FindNameKey(name, &group, &index);
      sum += group * 1000 + index;
    }
    const double seconds = Seconds(start);
    if (seconds < best) best = seconds;
  }
  benchmark::DoNotOptimize(sum);
  std::int64_t baselineSum = 0;
  double baseline = 1e30;
  for (int k = 0; k < 5; ++k) baseline = std::min(baseline, HashLookups(names, baselineSum));
  benchmark::DoNotOptimize(baselineSum);
  state.counters["lookups"] = kLookups;
  // Seconds to nanoseconds per lookup: a best pass of 0.005 s gives 50 ns.
  state.counters["per_lookup_ns"] = best / kLookups * 1e9;
  state.counters["hash_map_ratio"] = baseline > 0 ? best / baseline : 0;
}
BENCHMARK(BM_FindNameKey100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CharBufferAppends10k(benchmark::State& state) {
  const char* piece = "0123abcd";
  double best = 1e30;
  for (auto _ : state) {
    const auto start = Clock::now();
    // Built inside the timed span but destroyed after the time is taken, so freeing is not
    // counted; the std::string below is treated alike.
    CUtCharBuffer buffer;
    for (int k = 0; k < kAppends; ++k) buffer.Append(piece);
    benchmark::DoNotOptimize(buffer.GetText());
    const double seconds = Seconds(start);
    if (seconds < best) best = seconds;
  }
  double baseline = 1e30;
  for (int run = 0; run < 5; ++run) {
    const auto start = Clock::now();
    std::string text;
    for (int k = 0; k < kAppends; ++k) text += piece;
    benchmark::DoNotOptimize(text.data());
    baseline = std::min(baseline, Seconds(start));
  }
  state.counters["appends"] = kAppends;
  state.counters["per_append_ns"] = best / kAppends * 1e9;
  state.counters["std_string_ratio"] = baseline > 0 ? best / baseline : 0;
}
BENCHMARK(BM_CharBufferAppends10k)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

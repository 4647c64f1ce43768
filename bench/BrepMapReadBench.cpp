// Reading a part's B-rep map: a synthetic version-12 map of n nodes, one cell
// each, in n/8 scopes, read at owner level 28 and every cell's node looked up
// by its tag (time per cell should stay flat as n grows); and an attribute
// graph of n attributes stored in descending id order (near n log n).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "catv5/reader/CC5Exception.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5BrpGraph.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/geomlib/CC5MfBrpStream.h"
#include "reader/spec/CC5SpecBlock.h"

namespace {

struct Out {
  std::vector<std::uint8_t> b;
  void U8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
  void S16(int v) {
    U8(static_cast<unsigned>(v) & 0xFF);
    U8((static_cast<unsigned>(v) >> 8) & 0xFF);
  }
  void I32(std::int64_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<unsigned>(static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
  }
};

// Scope s holds nodes 8s+1 .. 8s+8; node k maps cell tag 1000000 + k.
std::vector<std::uint8_t> Map(int nodes) {
  const int scopes = (nodes + 7) / 8;
  Out o;
  o.U8(12); o.U8(0); o.U8(1); o.I32(0);
  o.I32(scopes);
  for (int s = 0; s < scopes; ++s) {
    o.S16(2); o.I32(s); o.I32(0); o.U8(0); o.I32(0); o.I32(0); o.S16(4); o.I32(10 + s); o.U8(0);
    const int first = 8 * s + 1, last = std::min(nodes, 8 * s + 8);
    o.I32(last - first + 1);
    for (int k = first; k <= last; ++k) o.I32(k);
    o.S16(0); o.S16(1); o.S16(4); o.I32(s + 1); o.S16(0); o.I32(0);
  }
  o.I32(nodes);
  for (int k = 1; k <= nodes; ++k) {
    o.S16(3); o.I32(k); o.I32(23); o.I32((k - 1) / 8); o.S16(0); o.U8(0); o.S16(0); o.S16(0); o.U8(0);
    o.S16(0); o.S16(1); o.S16(4); o.I32(1000000 + k); o.U8(0);
  }
  return o.b;
}

void BM_BrepMapRead(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> bytes = Map(n);
  V5FileContext context;
  CC5SpecBlock features(&context, nullptr, 0);
  for (auto _ : state) {
    CC5MfBrpStream stream;
    stream.Attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
    CC5MfBrpBlock block;
    CC5MfBrpBlock::SetSources(&block, &stream, &features);
    CC5MfBrpBlock::SetOwnerLevel(&block, 28);
    try {
      CC5MfBrpBlock::Read(&block);
    } catch (CC5Exception* e) {
      delete e;
      state.SkipWithError("read failed");
      break;
    }
    int found = 0;
    for (int k = 1; k <= n; ++k) found += CC5MfBrpBlock::FindNodeByCellTag(&block, 1000000 + k) != nullptr;
    if (found != n) state.SkipWithError("lookup failed");
    benchmark::DoNotOptimize(found);
  }
  state.counters["ns_per_cell"] = benchmark::Counter(
      static_cast<double>(n) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BrepMapRead)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

void BM_BrepGraphDescendingIds(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Out o;
  o.U8(10); o.U8(0); o.U8(1);
  o.I32(0);
  o.I32(n);
  for (int k = n; k >= 1; --k) {
    o.S16(1); o.I32(k); o.I32(12); o.S16(1); o.S16(2); o.U8('k'); o.U8('6'); o.I32(0); o.S16(0);
  }
  o.S16(0);
  for (auto _ : state) {
    CC5MfBrpStream stream;
    stream.Attach(o.b.data(), static_cast<std::uint32_t>(o.b.size()), 0);
    stream.Seek(3);
    CC5BrpGraph graph;
    try {
      CC5BrpGraph::Read(&graph, &stream);
    } catch (CC5Exception* e) {
      delete e;
      state.SkipWithError("read failed");
      break;
    }
    if (CC5BrpGraph::GetAttributeCount(&graph) != n) state.SkipWithError("count");
  }
  state.counters["ns_per_attribute"] = benchmark::Counter(
      static_cast<double>(n) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BrepGraphDescendingIds)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace

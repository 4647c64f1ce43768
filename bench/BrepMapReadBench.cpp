// Reading a part's B-rep map: a synthetic version-12 map of n nodes, one cell
// each, in n/8 scopes, read at owner level 28 and every cell's node looked up
// by its tag (time per cell should stay flat as n grows); and an attribute
// graph of n attributes stored in descending id order (near n log n). The
// map read's plain baseline decodes the same bytes at fixed offsets into one
// reserved array of (node id, scope id, cell tag) with a direct index by cell
// tag; "plain_ratio" is the block's time over it. "faults_per_read" counts
// the page faults of one read and its lookups (steady state: reused memory
// should fault little).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <vector>

#include "bench/FwriteBaseline.h"
#include "bench/ThreadTime.h"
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

std::int32_t At(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

// The map's nodes decoded at their fixed offsets, every cell looked up by tag.
long PlainRead(const std::vector<std::uint8_t>& b, int n) {
  struct Node {
    std::int32_t id, scope, cell;
  };
  std::size_t at = 7;
  const std::int32_t scopes = At(b, at);
  at += 4;
  std::vector<std::int32_t> scopeIds;
  scopeIds.reserve(static_cast<std::size_t>(scopes));
  for (std::int32_t s = 0; s < scopes; ++s) {
    scopeIds.push_back(At(b, at + 2));
    at += 30 + 4 * static_cast<std::size_t>(At(b, at + 26)) + 16;
  }
  const std::int32_t count = At(b, at);
  at += 4;
  std::vector<Node> nodes;
  nodes.reserve(static_cast<std::size_t>(count));
  std::vector<std::int32_t> byCell(static_cast<std::size_t>(count) + 1, -1);
  for (std::int32_t k = 0; k < count; ++k) {
    nodes.push_back({At(b, at + 2), At(b, at + 10), At(b, at + 28)});
    byCell[static_cast<std::size_t>(nodes.back().cell - 1000000)] = k;
    at += 10 + static_cast<std::size_t>(At(b, at + 6));
  }
  long found = 0;
  for (int k = 1; k <= n; ++k) found += byCell[static_cast<std::size_t>(k)] >= 0;
  return found + static_cast<long>(scopeIds.size());
}

void BM_BrepMapRead(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> bytes = Map(n);
  V5FileContext context;
  CC5SpecBlock features(&context, nullptr, 0);
  double best = 0.0;
  const long faultsBefore = bench::MinorFaults();
  for (auto _ : state) {
    int found = 0;
    const double seconds = bench::WallSeconds([&] {
      CC5MfBrpStream stream;
      stream.Attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
      CC5MfBrpBlock block;
      CC5MfBrpBlock::SetSources(&block, &stream, &features);
      CC5MfBrpBlock::SetOwnerLevel(&block, 28);
      try {
        CC5MfBrpBlock::Read(&block);
      } catch (CC5Exception* e) {
        delete e;
        return;
      }
      for (int k = 1; k <= n; ++k) found += CC5MfBrpBlock::FindNodeByCellTag(&block, 1000000 + k) != nullptr;
    });
    best = best == 0.0 ? seconds : std::min(best, seconds);
    if (found != n) state.SkipWithError("read or lookup failed");
    benchmark::DoNotOptimize(found);
  }
  const long faults = bench::MinorFaults() - faultsBefore;
  double plainBest = 0.0;
  for (int round = 0; round < 3; ++round) {
    long found = 0;
    const double seconds = bench::WallSeconds([&] { found = PlainRead(bytes, n); });
    if (found != n + (n + 7) / 8) state.SkipWithError("plain decode failed");
    benchmark::DoNotOptimize(found);
    plainBest = round == 0 ? seconds : std::min(plainBest, seconds);
  }
  state.counters["ns_per_cell"] = best * 1e9 / n;
  state.counters["plain_ns_per_cell"] = plainBest * 1e9 / n;
  state.counters["plain_ratio"] = plainBest > 0.0 ? best / plainBest : 0.0;
  state.counters["faults_per_read"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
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

// Face colours through a B-rep feature map: one scope of n nodes, one face
// cell each, whose tool carries a mesh colour; every face is coloured through
// the map (time per face should stay flat as n grows: no walk over the
// scope's nodes per face). The plain baseline looks the same face tags up in a
// sorted array of tags and colours; "plain_ratio" is the map's time over it.
// And the named descendants of a chain of n named nodes, collected when the
// map is read (linear: one preorder, not a walk per node).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "bench/FwriteBaseline.h"
#include "catv5/reader/CC5Exception.h"
#include "catv5/reader/CUtByteArray.h"
#include "reader/file/V5FileContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/geomlib/CC5MfBrpMap.h"
#include "reader/geomlib/CC5MfBrpStream.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"
#include "reader/spec/CC5SpecProperty.h"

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

constexpr std::int32_t kFirstFace = 1000000;

// A version-15 map at owner level 28: scope 1 (first cell 900) lists nodes
// 1..n; node k carries face kFirstFace + k and, with `chain`, the child k + 1
// and a name.
std::vector<std::uint8_t> Map(int nodes, bool chain) {
  Out o;
  o.U8(15); o.U8(0); o.U8(1); o.I32(0);
  o.I32(1);
  o.S16(2); o.I32(1); o.I32(0); o.U8(0); o.I32(0); o.I32(0); o.S16(4); o.I32(10); o.U8(0);
  o.I32(nodes);
  for (int k = 1; k <= nodes; ++k) o.I32(k);
  o.S16(0); o.S16(1); o.S16(2); o.I32(900); o.S16(0); o.I32(0);
  o.I32(nodes);
  for (int k = 1; k <= nodes; ++k) {
    const bool child = chain && k < nodes;
    o.S16(3); o.I32(k);
    const std::size_t lengthAt = o.b.size();
    o.I32(0); o.I32(1);
    o.S16(child ? 1 : 0);
    if (child) o.I32(k + 1);
    o.U8(0);
    o.S16(chain ? 1 : 0);
    if (chain) o.U8('F');
    o.S16(0); o.U8(0); o.U8(0); o.S16(0);
    o.S16(1); o.S16(1); o.I32(kFirstFace + k); o.U8(0);
    const auto length = static_cast<std::uint32_t>(o.b.size() - lengthAt - 4);
    std::memcpy(o.b.data() + lengthAt, &length, 4);
  }
  return o.b;
}

// A map read over an empty feature block.
struct ReadBlock {
  explicit ReadBlock(const std::vector<std::uint8_t>& bytes) : features(&context, nullptr, 0) {
    stream.Attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
    CC5MfBrpBlock::SetSources(&block, &stream, &features);
    CC5MfBrpBlock::SetOwnerLevel(&block, 28);
    try {
      ok = CC5MfBrpBlock::Read(&block) == 1;
    } catch (CC5Exception* e) {
      delete e;
    }
  }
  V5FileContext context;
  CC5SpecBlock features;
  CC5MfBrpStream stream;
  CC5MfBrpBlock block;
  bool ok = false;
};

void BM_BrepFaceColours(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> bytes = Map(n, false);
  ReadBlock r(bytes);
  if (!r.ok) {
    state.SkipWithError("read failed");
    return;
  }
  // The scope's tool: a body whose "VPMesh" record gives colour 10 20 30.
  CC5SpecObject tool(nullptr, 0, 0);
  auto* mesh = new CC5SpecProperty(0);
  CC5SpecProperty::SetName(mesh, "VPMesh");
  mesh->SetKind(236);
  auto* record = new CUtByteArray(6);
  const std::uint8_t colour[] = {0x00, 0x03, 0x10, 0x20, 0x30, 0x40};
  std::memcpy(record->data, colour, sizeof colour);
  mesh->SetData(record);
  CC5SpecObject::AddProperty(&tool, mesh);
  CC5MfBrpScope* scope = CC5MfBrpBlock::FindScopeById(&r.block, 1);
  CC5MfBrpScope::SetTool(scope, &tool);
  CC5MfBrpBlock::ResolveNodeResults(&r.block);
  const CC5MfBrpMap map(-1, scope, nullptr, nullptr);
  auto colourAll = [&] {
    long sum = 0;
    for (int k = 1; k <= n; ++k) {
      int rgb[3] = {0, 0, 0};
      int flag = 0;
      CC5MfBrpMap::GetCellMeshColor(&map, kFirstFace + k, rgb, &flag);
      sum += flag + rgb[1];
    }
    return sum;
  };
  // The baseline: the colours in a sorted array of face tags.
  std::vector<std::pair<std::int32_t, std::array<int, 3>>> plain;
  for (int k = 1; k <= n; ++k) plain.push_back({kFirstFace + k, {0x10, 0x20, 0x30}});
  auto plainAll = [&] {
    long sum = 0;
    for (int k = 1; k <= n; ++k) {
      const auto it = std::lower_bound(plain.begin(), plain.end(), kFirstFace + k,
                                       [](const auto& e, std::int32_t tag) { return e.first < tag; });
      sum += (it != plain.end() && it->first == kFirstFace + k) + it->second[1];
    }
    return sum;
  };
  if (colourAll() != static_cast<long>(n) * (1 + 0x20)) state.SkipWithError("colour lookup failed");
  double best = 0.0;
  for (auto _ : state) {
    long sum = 0;
    const double seconds = bench::WallSeconds([&] { sum = colourAll(); });
    best = best == 0.0 ? seconds : std::min(best, seconds);
    benchmark::DoNotOptimize(sum);
  }
  double plainBest = 0.0;
  for (int round = 0; round < 5; ++round) {
    long sum = 0;
    const double seconds = bench::WallSeconds([&] { sum = plainAll(); });
    benchmark::DoNotOptimize(sum);
    plainBest = round == 0 ? seconds : std::min(plainBest, seconds);
  }
  state.counters["ns_per_face"] = best * 1e9 / n;
  state.counters["plain_ns_per_face"] = plainBest * 1e9 / n;
  state.counters["plain_ratio"] = plainBest > 0.0 ? best / plainBest : 0.0;
}
BENCHMARK(BM_BrepFaceColours)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void BM_BrepNamedDescendantChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t> bytes = Map(n, true);
  for (auto _ : state) {
    ReadBlock r(bytes);
    const CC5MfBrpNode* first = CC5MfBrpBlock::FindNodeById(&r.block, 1);
    if (!r.ok || CC5MfBrpNode::GetNamedDescendantCount(first) != n) state.SkipWithError("named descendants");
  }
  state.counters["ns_per_node"] = benchmark::Counter(
      static_cast<double>(n) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BrepNamedDescendantChain)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace

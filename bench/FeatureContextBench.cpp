// The feature-interpretation context of parts of n features written by the
// library (points in a geometrical set): the context build with a full tree
// walk (names, state and visibility of every node) and the name, visibility
// and result test of every feature should take a flat time per feature; the heap the identifier maps take is reported per B-rep cell.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/PointsPart.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/geomlib/CC5MfBrpBlock.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/spec/CC5SpecObject.h"

namespace {

// Every node of the tree, depth first: its names, state and visibility; the
// number of tree nodes.
std::int64_t WalkTree(FeatureInterpretationContext* c) {
  CC5SpecBlock* block = c->GetFeatureBlock();
  std::vector<std::int32_t> pending;
  for (int i = 0; i < c->GetChildCount(0); ++i) pending.push_back(c->GetChild(i, nullptr, 0));
  std::int64_t nodes = 0;
  while (!pending.empty()) {
    const std::int32_t tag = pending.back();
    pending.pop_back();
    CC5SpecObject* o = CC5SpecBlock::GetFeatureById(block, tag);
    std::free(c->GetBodyFeatureName(tag, 0, 0, 2));
    std::free(c->GetToolName(tag));
    benchmark::DoNotOptimize(c->IsFeatureVisible(o, tag));
    benchmark::DoNotOptimize(CC5SpecObject::GetInterpretationState(o));
    ++nodes;
    std::int32_t* children = nullptr;
    c->GetChild(0, &children, tag);
    if (children != nullptr)
      for (int k = 1; k <= children[0]; ++k) pending.push_back(children[k]);
    std::free(children);
  }
  // Then every feature of the container: its name, visibility and result test.
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(block); ++i) {
    CC5SpecObject* o = CC5SpecBlock::GetFeature(block, i);
    const std::int32_t tag = CC5SpecObject::GetTag(o);
    std::free(c->GetBodyFeatureName(tag, 0, 0, 0));
    std::free(c->GetElementFeatureName(tag, 0, 0));
    benchmark::DoNotOptimize(c->IsFeatureVisible(o, tag));
    benchmark::DoNotOptimize(c->IsResultFeature(o, 2));
  }
  return nodes;
}

void BM_FeatureContextBuildAndWalk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string& path = bench::PointsPart(n);
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadGeometry = 1;
  std::int64_t nodes = 0;
  double heapPerCell = 0;
  for (auto _ : state) {
    state.PauseTiming();
    int type = -3;
    CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
    part.CompleteLoad();
    CC5SetLastError(0);
    FeatureInterpretationContext* c = part.GetFeatureContext();
    state.ResumeTiming();
    if (c == nullptr) {
      state.SkipWithError("the part does not open");
      break;
    }
    const std::size_t before = bench::HeapInUse();
    c->BuildIdMaps();
    const std::size_t after = bench::HeapInUse();
    c->BuildFeatureTree();
    nodes = WalkTree(c);
    state.PauseTiming();
    std::int64_t cells = 0;
    CC5MfBrpBlock* brep = c->GetBrepBlock();
    for (int i = 0; i < CC5MfBrpBlock::GetScopeCount(brep); ++i)
      cells += CC5MfBrpScope::GetStoredCellCount(CC5MfBrpBlock::GetScope(brep, i));
    heapPerCell = cells > 0 && after > before ? static_cast<double>(after - before) / static_cast<double>(cells) : 0.0;
    state.ResumeTiming();
  }
  state.counters["tree_nodes"] = static_cast<double>(nodes);
  state.counters["features"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                             benchmark::Counter::kInvert);
  state.counters["id_map_bytes_per_cell"] = heapPerCell;
}
BENCHMARK(BM_FeatureContextBuildAndWalk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

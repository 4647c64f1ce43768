// A full traversal of a read part of n features written by the library, with
// a handler factory whose handlers do nothing; the time per feature should
// stay flat from 1k to 100k.
// - BM_PartTraverse: n points in one geometrical set, no node handler, so the
//   walk goes through the groups and their children. The plain baseline walks
//   the same groups' child lists in the record table.
// - BM_PartTraverseNodes: n geometrical sets of one point each, with a node
//   handler, so the walk goes through the feature tree's nodes (a set is a
//   node; a point of a plain set without a solid or tool result is none). The
//   plain baseline walks the same tree through the context's child lists.
// "plain_ratio" is the traversal's time over its baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/FwriteBaseline.h"
#include "bench/PointsPart.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/features/FeatureInterpretationContext.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"

namespace {

long g_visits = 0;

class NoOpVisit : public CC5ExportEntity {
public:
  int BeginVisit() override {
    ++g_visits;
    return 1;
  }
};

// Makes a handler for every entity type, or for every one but the
// feature-tree nodes (4001), whose handler turns the part's walk to its nodes.
class NoOpFactory : public CC5ExportFactory {
public:
  explicit NoOpFactory(bool nodes) : m_nodes(nodes) {}
  CC5ExportEntity* CreateExportEntity(int type) override {
    return type == 4001 && !m_nodes ? nullptr : new NoOpVisit();
  }

private:
  bool m_nodes;
};

// The groups' records and their children, depth first, through the child
// lists alone.
long PlainWalk(const V5FileContext* c) {
  long sum = 0;
  std::vector<int> pending;
  for (int g = 0; g < c->Type500Count; ++g) {
    pending.push_back(c->Type500Records[g]);
    while (!pending.empty()) {
      const int record = pending.back();
      pending.pop_back();
      sum += CgmGetRecordType(record, c);
      for (int k = 0; k < CgmGetChildCount(record, c); ++k) pending.push_back(CgmGetChildIndex(c, record, k));
    }
  }
  return sum;
}

// The feature tree from the part root, depth first, through the context's
// child lists alone.
long PlainTreeWalk(FeatureInterpretationContext* c) {
  long sum = 0;
  std::vector<std::int32_t> pending;
  for (int i = 0; i < c->GetChildCount(0); ++i) pending.push_back(c->GetChild(i, nullptr, 0));
  while (!pending.empty()) {
    const std::int32_t tag = pending.back();
    pending.pop_back();
    sum += tag;
    std::int32_t* children = nullptr;
    c->GetChild(0, &children, tag);
    if (children != nullptr)
      for (int k = 1; k <= children[0]; ++k) pending.push_back(children[k]);
    std::free(children);
  }
  return sum;
}

void Traverse(benchmark::State& state, bool nodes) {
  const int n = static_cast<int>(state.range(0));
  const std::string& path = nodes ? bench::PointsPart(n, n) : bench::PointsPart(n);
  CC5ReadOptions options;
  options.ReadGeometry = 1;
  options.ReadSpecifications = 1;
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  if (type != 0 || part.LoadFailed()) {
    state.SkipWithError("part not read");
    return;
  }
  part.CompleteLoad();
  NoOpFactory factory(nodes);
  part.SetExportFactory(&factory);
  // One walk first, untimed: the context's tree and tables are built once per
  // part on first use.
  int result = part.Traverse();
  double best = 0.0;
  for (auto _ : state) {
    g_visits = 0;
    const double seconds = bench::WallSeconds([&] { result = part.Traverse(); });
    best = best == 0.0 ? seconds : std::min(best, seconds);
  }
  part.SetExportFactory(nullptr);
  if (result != 1) state.SkipWithError("traversal did not end with 1");
  double plainBest = 0.0;
  for (int round = 0; round < 3; ++round) {
    long sum = 0;
    const double seconds = bench::WallSeconds([&] {
      sum = nodes ? PlainTreeWalk(part.GetFeatureContext()) : PlainWalk(part.GetFileContext());
    });
    benchmark::DoNotOptimize(sum);
    plainBest = round == 0 ? seconds : std::min(plainBest, seconds);
  }
  state.counters["visits"] = static_cast<double>(g_visits);
  state.counters["ns_per_feature"] = best * 1e9 / n;
  state.counters["plain_ns_per_feature"] = plainBest * 1e9 / n;
  state.counters["plain_ratio"] = plainBest > 0.0 ? best / plainBest : 0.0;
}

void BM_PartTraverse(benchmark::State& state) { Traverse(state, false); }
void BM_PartTraverseNodes(benchmark::State& state) { Traverse(state, true); }

BENCHMARK(BM_PartTraverse)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartTraverseNodes)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace

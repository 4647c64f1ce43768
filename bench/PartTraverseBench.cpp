// A full traversal of a read part of n features (points in a geometrical set,
// written by the library) with a handler factory whose handlers do nothing
// (no node handler, so the walk goes through the groups and their children).
// The time per feature should stay flat from 1k to 100k. The plain baseline walks the same
// groups' child lists in the record table; "plain_ratio" is the traversal's
// time over it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/FwriteBaseline.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"

namespace {

// The parts written so far, removed at exit.
struct WrittenParts {
  std::map<int, std::string> paths;
  ~WrittenParts() {
    for (const auto& [n, path] : paths) std::filesystem::remove(path);
  }
};

const std::string& PartOfFeatures(int n) {
  static WrittenParts written;
  auto it = written.paths.find(n);
  if (it != written.paths.end()) return it->second;
  const std::string path = bench::BenchPath("catv5-traverse-" + std::to_string(n) + ".CATPart");
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, K7R_V5R20);
  std::string file = path;
  module->CreateV5File(file.data(), false);
  K7RBodyProp set;
  set.bodyType = 0;
  module->CreateCurrentBody(&set, 0);
  for (int i = 0; i < n; ++i) {
    CK7RPoint3D point;
    point.CreateEntity(K7RVector{static_cast<double>(i), 0.0, 0.0}, nullptr);
  }
  module->CloseV5File(0);
  CCatiaV5Session::TerminateV5Session();
  return written.paths.emplace(n, path).first->second;
}

long g_visits = 0;

class NoOpVisit : public CC5ExportEntity {
public:
  int BeginVisit() override {
    ++g_visits;
    return 1;
  }
};

// Makes a handler for every entity type but the feature-tree nodes (4001),
// which would turn the part's walk to its nodes.
class NoOpFactory : public CC5ExportFactory {
public:
  CC5ExportEntity* CreateExportEntity(int type) override { return type == 4001 ? nullptr : new NoOpVisit(); }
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

void BM_PartTraverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string& path = PartOfFeatures(n);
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
  NoOpFactory factory;
  part.SetExportFactory(&factory);
  double best = 0.0;
  int result = 0;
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
    const double seconds = bench::WallSeconds([&] { sum = PlainWalk(part.GetFileContext()); });
    benchmark::DoNotOptimize(sum);
    plainBest = round == 0 ? seconds : std::min(plainBest, seconds);
  }
  state.counters["visits"] = static_cast<double>(g_visits);
  state.counters["ns_per_feature"] = best * 1e9 / n;
  state.counters["plain_ns_per_feature"] = plainBest * 1e9 / n;
  state.counters["plain_ratio"] = plainBest > 0.0 ? best / plainBest : 0.0;
}

BENCHMARK(BM_PartTraverse)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace

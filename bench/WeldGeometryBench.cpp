// 100 welds joining the same two parts (cubes of our writer), each asking for
// the faces it touches in both: the joint manager's register opens each part
// once for all of them. Reported against two plain opens of the parts
// (ratio_to_plain_opens: the plain time over the welds' time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/product/features/CC5AssemblyJoint.h"
#include "reader/product/features/CC5Weld.h"
#include "tests/reader/product/features/WeldProductFixture.h"

namespace {

constexpr int kWelds = 100;

// Wall time to open and release both parts, one after the other. The release is inside the
// measured span, so the baseline covers a document's whole life.
double PlainOpensSeconds(const std::string& folder) {
  const auto start = std::chrono::steady_clock::now();
  for (const char* name : {"/A.CATPart", "/B.CATPart"}) {
    CC5Object* document = CC5OpenPartDocument((folder + name).c_str(), nullptr, -3);
    CC5ReleaseObject(&document);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_WeldsOnTwoParts(benchmark::State& state) {
  const std::string folder = bench::BenchPath("weld_bench");
  std::filesystem::create_directories(folder);
  if (!weld_test::WriteCube(folder + "/A.CATPart") || !weld_test::WriteCube(folder + "/B.CATPart")) {
    state.SkipWithError("parts not written");
    return;
  }
  // The setting outlives this function, so its state is kept and switched off again at the end
  // only if it was off before. The early return above comes before the change.
  const int specifications = CC5GetReadSpecifications();
  CC5EnableReadSpecifications();
  double best = 1e30;
  // The best of three rounds, under the same read setting as the welds.
  for (int k = 0; k < 3; ++k) best = std::min(best, PlainOpensSeconds(folder));
  weld_test::WeldProduct product(folder);
  int opened = 0, answered = 0;
  for (auto _ : state) {
    // A new manager per iteration, so that no iteration can reuse documents an earlier manager
    // opened.
    CC5AssemblyJointManagerInside manager(product.product.block, product.welds.block, {1}, &product.root);
    std::vector<std::unique_ptr<CC5WeldInside>> welds;
    welds.reserve(kWelds);
    answered = 0;
    for (int w = 0; w < kWelds; ++w) {
      // Every weld is given the same register, which is what lets them share the opened parts.
      welds.push_back(product.Weld(manager.GetWeldDocuments()));
      for (int i = 0; i < welds.back()->GetPartCount(); ++i) {
        int count = 0;
        if (welds.back()->GetPartGeometryCount(i, count) == 1) ++answered;
      }
    }
    opened = manager.GetWeldDocuments()->GetCount();
    // The welds were handed the manager's register, so they go while the manager still exists.
    welds.clear();
  }
  if (specifications == 0) CC5DisableReadSpecifications();
  std::filesystem::remove_all(folder);
  // Checks the last iteration: two documents, and 100 welds times two parts, or 200 answers.
  if (opened != 2 || answered != 2 * kWelds) state.SkipWithError("a part was not opened exactly once");
  state.counters["documents_opened"] = opened;
  // The flags divide the time per iteration by the plain time: 0.03 s against 0.02 s shows 1.5, so
  // lower is better.
  state.counters["ratio_to_plain_opens"] =
      benchmark::Counter(best, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_WeldsOnTwoParts)->Unit(benchmark::kMillisecond);

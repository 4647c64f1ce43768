// Annotation numbers and bodies added to a capture: n ids in one call and in
// n calls of one id. Every id is tested against those the capture holds; the
// time per id should stay flat as n grows: a capture keeps a set beside its
// ordered list, so the test does not scan the list.
// The baseline appends the same ids to a plain vector.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "catv5/K7RViews.h"
#include "catv5/catv5.h"

namespace {

// A work part whose annotation count and bodies cover the ids 1..n: the
// capture keeps only numbers up to the annotation count and ids the body map knows.
struct CapturePart {
  explicit CapturePart(int n) {
    CCatiaV5Session::InitializeV5Session();
    part = bench::OpenPart(bench::BenchPath("capture_bench.CATPart"));
    if (part == nullptr) return;
    part->m_annotationCounters[catv5::annotations::kTextCounter] = n;
    for (int id = 1; id <= n; ++id) part->m_bodies[id] = BodyRecord{2, 0, 1000 + id, 1};
  }
  ~CapturePart() {
    CCatiaV5Session::GetSessionObject()->CloseV5File(-1);
    CCatiaV5Session::TerminateV5Session();
  }
  CCatV5Part* part = nullptr;
};

// 1, 2, ..., n.
std::vector<int> Ids(int n) {
  std::vector<int> ids;
  ids.reserve(static_cast<std::size_t>(n));
  for (int id = 1; id <= n; ++id) ids.push_back(id);
  return ids;
}

template <bool kBodies, bool kOneCall>
void BM_CaptureIds(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CapturePart scene(n);
  if (scene.part == nullptr) {
    state.SkipWithError("no part");
    return;
  }
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  const std::vector<int> ids = Ids(n);
  const int count = static_cast<int>(ids.size());
  std::size_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    K7RCapture capture;
    const int id = module->CreateCapture(&capture);
    state.ResumeTiming();
    if constexpr (kOneCall) {
      if constexpr (kBodies) module->UpdateCaptureWithBodies(id, count, ids.data());
      else module->UpdateCaptureWithAnnotations(id, count, ids.data());
    } else {
      for (int i = 0; i < count; ++i) {
        if constexpr (kBodies) module->UpdateCaptureWithBodies(id, 1, &ids[static_cast<std::size_t>(i)]);
        else module->UpdateCaptureWithAnnotations(id, 1, &ids[static_cast<std::size_t>(i)]);
      }
    }
    state.PauseTiming();
    const std::size_t index = static_cast<std::size_t>(id) - 1;
    kept = kBodies ? scene.part->m_captureBodyLists.at(index).size() : scene.part->m_captureAnnotationLists.at(index).size();
    // Free the lists so that the iterations do not add up.
    scene.part->m_captureBodyLists.at(index) = {};
    scene.part->m_captureAnnotationLists.at(index) = {};
    scene.part->m_captureBodySets.at(index) = {};
    scene.part->m_captureAnnotationSets.at(index) = {};
    state.ResumeTiming();
  }
  state.counters["ids"] = count;
  state.counters["kept"] = static_cast<double>(kept);
  state.counters["per_id"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

// The same ids appended to a plain vector, without the repeat test.
void BM_PlainVectorBaseline(benchmark::State& state) {
  const std::vector<int> ids = Ids(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<int> list;
    for (int id : ids) list.push_back(id);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["per_id"] = benchmark::Counter(static_cast<double>(ids.size()),
                                                benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

BENCHMARK(BM_CaptureIds<false, true>)->Name("CaptureAnnotations/OneCall")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureIds<false, false>)->Name("CaptureAnnotations/OneIdPerCall")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureIds<true, true>)->Name("CaptureBodies/OneCall")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureIds<true, false>)->Name("CaptureBodies/OneIdPerCall")->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainVectorBaseline)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading the 3D annotations of a part written with our writer: n texts, each
// in a view of its own (the writer makes one view per annotation). Timed: the
// set is made over the opened part, every annotation of every type is
// enumerated and asked for its view, and 20 of the views are built with
// their members. The time per annotation should stay flat as n grows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/ScratchFiles.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "reader/annotations/CC5TPSProjectedViewInside.h"
#include "reader/annotations/CC5TPSSetInside.h"
#include "reader/documents/C5PartInside.h"
#include "tests/reader/annotations/AnnotationDocumentFixture.h"

namespace {

constexpr int kViewsBuilt = 20;

// The parts written, removed at exit.
struct WrittenParts {
  ~WrittenParts() {
    for (const auto& [n, path] : paths) {
      if (!path.empty()) bench::RemoveScratch(path);
    }
  }
  std::map<int, std::string> paths;
};

// The part with n texts at release index 10, written once per n.
std::string PartWithTexts(int n) {
  static WrittenParts parts;
  std::map<int, std::string>& written = parts.paths;
  const auto it = written.find(n);
  if (it != written.end()) return it->second;
  const std::string path = bench::BenchPath("catv5-bench-annotation-read-" + std::to_string(n) + ".CATPart");
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10));
  std::string file = path;
  int taken = 0;
  if (module->CreateV5File(file.data(), false) > 0) {
    auto* part = dynamic_cast<CCatiaV5File*>(CCatiaV5Session::GetSessionObject());
    for (int i = 0; part != nullptr && i < n; ++i) taken += bench::SetTextAndTolerance(*part, i, false);
    module->CloseV5File(0);
  }
  CCatiaV5Session::TerminateV5Session();
  return written[n] = taken == n ? path : std::string();
}

void BM_EnumerateAnnotationsAndTheirViews(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = PartWithTexts(n);
  if (path.empty()) {
    state.SkipWithError("the part was not written whole");
    return;
  }
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  options.ReadAnnotations = 1;
  int type = -3;
  CC5SetLastError(0);
  CC5PartInside part(path.c_str(), nullptr, &type, &options, 0);
  part.CompleteLoad();
  CC5SpecBlock** table = part.GetBrepHolder()->blocks.blockTable;
  std::int64_t listed = 0, withView = 0, members = 0;
  for (auto _ : state) {
    CC5TPSSetInside set(&part, table, table[2], table[3], nullptr, 0, nullptr, nullptr);
    listed = withView = members = 0;
    for (int t = 0; t < kTPSTypeCount; ++t) {
      std::int32_t count = 0;
      set.GetAnnotationCount(t, &count);
      for (int i = 0; i < count; ++i) {
        std::int32_t tag = 0;
        set.GetAnnotationTag(t, i, &tag);
        ++listed;
        if (set.FindViewTagOf(tag) != -1) ++withView;
      }
    }
    for (int v = 0; v < kViewsBuilt; ++v) {
      CC5TPSShape* shape = nullptr;
      if (set.GetAnnotation(kTPSView, v, &shape) != 1) break;
      std::unique_ptr<CC5TPSShape> owned(shape);
      std::int32_t m = 0;
      static_cast<CC5TPSProjectedView*>(shape)->GetAnnotationCount(&m);
      members += m;
    }
    benchmark::DoNotOptimize(members);
  }
  if (listed != 2 * n || withView != n || members != kViewsBuilt) state.SkipWithError("not every text read back");
  state.counters["annotations"] = static_cast<double>(listed);
  state.counters["per_annotation"] = benchmark::Counter(static_cast<double>(listed),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
  state.SetComplexityN(listed);
}

}  // namespace

BENCHMARK(BM_EnumerateAnnotationsAndTheirViews)
    ->Arg(625)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

namespace {

// The same walk over n texts shared by 20 views, in a part put together from
// feature-container models (our writer gives each annotation a view of its own): the
// drawing container holds the 20 drawing views with a dress-up each and the
// n drawing texts under them; the part container the annotation set, the 20
// annotation views and the n texts linked to their drawing texts. Timed: the
// set, every annotation asked for its view, and the 20 views built with
// their members.
struct SharedViewsPart {
  explicit SharedViewsPart(int n) {
    annot_test::SpecModel& a = p.features;
    annot_test::SpecModel& d = p.drawing;
    a.DataObject(1, "CATTPSSet", "f4a2d38f3ddc11d3a929006094b99c4b.1");
    for (int v = 0; v < kViewsBuilt; ++v) {
      const std::int32_t view = 100 + 2 * v;
      CC5SpecObject* drawingView = d.Feature(view, 15, 16);
      d.Feature(view + 1, 15, 13, drawingView);
      annot_test::SpecModel::Block(a.DataObject(10 + v, "CATTPSView", "Front View.1"), "ViewBloc",
                                   annot_test::LinkTags({view}));
    }
    for (int i = 0; i < n; ++i) {
      const std::int32_t view = 100 + 2 * (i % kViewsBuilt);
      const std::int32_t text = 1000000 + i;
      d.Feature(text, 15, 114, CC5SpecBlock::GetFeatureById(d.block, view + 1));  // a DrwText
      annot_test::SpecModel::Block(a.DataObject(1000 + i, "CATTPSText"), "AnnotBloc", annot_test::LinkTags({text}));
    }
  }
  annot_test::PartModel p;
};

void BM_AnnotationsInTwentyViews(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SharedViewsPart model(n);
  annot_test::PartModel& p = model.p;
  std::int64_t listed = 0, withView = 0, members = 0;
  for (auto _ : state) {
    CC5TPSSetInside set(&p.part, p.part.GetBrepHolder()->blocks.blockTable, p.drawing.block, nullptr, nullptr, 0,
                        nullptr, nullptr);
    listed = withView = members = 0;
    for (int t = 0; t < kTPSTypeCount; ++t) {
      std::int32_t count = 0;
      set.GetAnnotationCount(t, &count);
      for (int i = 0; i < count; ++i) {
        std::int32_t tag = 0;
        set.GetAnnotationTag(t, i, &tag);
        ++listed;
        if (set.FindViewTagOf(tag) != -1) ++withView;
      }
    }
    for (int v = 0; v < kViewsBuilt; ++v) {
      CC5TPSShape* shape = nullptr;
      if (set.GetAnnotation(kTPSView, v, &shape) != 1) break;
      std::unique_ptr<CC5TPSShape> owned(shape);
      std::int32_t m = 0;
      static_cast<CC5TPSProjectedView*>(shape)->GetAnnotationCount(&m);
      members += m;
    }
    benchmark::DoNotOptimize(members);
  }
  if (listed != n + kViewsBuilt || withView != n || members != n) state.SkipWithError("not every text found in its view");
  state.counters["annotations"] = static_cast<double>(listed);
  state.counters["per_annotation"] = benchmark::Counter(static_cast<double>(listed),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
  state.SetComplexityN(listed);
}

}  // namespace

BENCHMARK(BM_AnnotationsInTwentyViews)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Cost of a scene on the root of a product with many components, and of a
// section with many interference points, each beside a plain baseline that
// encodes the same values without the writers. The time per node and per point
// should not grow with their number; the process's peak resident memory is
// reported (the heap counters read nothing under the sanitizers).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "catv5/CatiaV5Session.h"
#include "catv5/K7RViews.h"
#include "core/document/SpecValueEncoders.h"
#include "product/CatV5Product.h"
#include "product/ListStream.h"
#include "product/ProductScenes.h"

namespace {

// Times two writers, each against a baseline that only encodes numbers to text. The scene and
// section benchmarks share a pattern: a new CCatV5Product is made with the timer paused, a writer
// built on it creates objects, BuildListStream turns the product's object list into bytes, and the
// product is destroyed with the timer paused again. The session opened before the loop outlives
// every product. Peak memory comes from ru_maxrss, which Linux gives in kilobytes; it is a
// high-water mark of the whole process, so a later benchmark also shows the peak of an earlier
// one.
double PeakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The name and data come from the C heap while the camera and components come from new, so they
// must be released with free and delete respectively. dataLength and componentCount must match the
// arrays they describe.
std::unique_ptr<K7RScene> RootScene() {
  auto scene = std::make_unique<K7RScene>();
  scene->name = strdup("Bench");
  scene->dataLength = 16;
  scene->data = static_cast<unsigned char*>(std::calloc(16, 1));
  scene->camera = new K7RSceneCamera;
  scene->camera->sight[2] = -1.0;
  scene->camera->zenith[1] = 1.0;
  scene->componentCount = 1;
  scene->components = new K7RSceneComp[1];
  scene->components[0].targetComponent = 1;
  return scene;
}

// A scene targeting the root: every component node is written.
void BM_SceneOnRoot(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CCatiaV5Session::InitializeV5Session();
  const auto scene = RootScene();
  for (auto _ : state) {
    state.PauseTiming();
    // A new product per iteration keeps the objects of one run out of the next; linking the
    // components is setup and stays untimed.
    auto product = std::make_unique<CCatV5Product>("/dev/null", K7R_V5R28, true, false, nullptr, false);
    for (int i = 0; i < count; ++i) product->LinkExistingComponent("parts/mesh.cgr", nullptr, 0);
    state.ResumeTiming();
    CProductScene writer(*product);
    // The scene comes first, because the stream below is built from m_newSceneObjects, the
    // product's list of scene objects.
    benchmark::DoNotOptimize(writer.CreateScene(scene.get()));
    std::vector<std::uint8_t> stream;
    benchmark::DoNotOptimize(catv5::product::BuildListStream(*product, product->m_newSceneObjects,
                                                             catv5::product::ListStreamKind::NewScenes, stream));
    state.PauseTiming();
    product.reset();
    state.ResumeTiming();
  }
  CCatiaV5Session::TerminateV5Session();
  state.counters["per_node"] = benchmark::Counter(static_cast<double>(count),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
  state.counters["peak_rss_MB"] = PeakResidentMB();
}
BENCHMARK(BM_SceneOnRoot)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Baseline: one node's name, placement and reference texts per component.
void BM_SceneOnRootBaseline(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      std::string text = "mesh_cgr";
      // Twelve reals, 1.0 first and then eleven zeros, plus one integer below: 13 encodings per
      // component.
      for (int k = 0; k < 12; ++k) text += EncodeRealHex(k == 0 ? 1.0 : 0.0);
      text += EncodeIntHex(i);
      texts.push_back(std::move(text));
    }
    benchmark::DoNotOptimize(texts.data());
  }
  state.counters["per_node"] = benchmark::Counter(static_cast<double>(count),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneOnRootBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A section with one interference of n points in 10 segments: stored, written
// into objects and streamed.
void BM_SectionPoints(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  CCatiaV5Session::InitializeV5Session();
  K7RSectionPlane section;
  section.interferenceCount = 1;
  section.interferences = new K7RInterference[1];
  K7RInterference& in = section.interferences[0];
  in.segmentCount = 10;
  in.pointsOnEachSegment = static_cast<int*>(std::malloc(10 * sizeof(int)));
  // The segment counts add up to pointCount only for multiples of 10: 10000 points give ten
  // segments of 1000.
  for (int i = 0; i < 10; ++i) in.pointsOnEachSegment[i] = points / 10;
  in.pointCount = points;
  // Three doubles per point; widening to size_t first keeps the byte count out of int arithmetic.
  // A million points take 24 MB.
  in.points = static_cast<double*>(std::malloc(3 * static_cast<std::size_t>(points) * sizeof(double)));
  // Multiples of 0.25 in this range are exact in a double, and no two coordinates are equal: point
  // 1 is (0.75, 1.0, 1.25).
  for (int i = 0; i < 3 * points; ++i) in.points[i] = 0.25 * i;
  for (auto _ : state) {
    state.PauseTiming();
    auto product = std::make_unique<CCatV5Product>("/dev/null", K7R_V5R28, false, false, nullptr, false);
    state.ResumeTiming();
    CProductSectionView writer(*product);
    // The order matters: CreateSection stores the section, WriteSections turns it into objects,
    // and BuildListStream reads those from m_sectionObjects.
    writer.CreateSection(&section);
    product->WriteSections();
    std::vector<std::uint8_t> stream;
    benchmark::DoNotOptimize(catv5::product::BuildListStream(*product, product->m_sectionObjects,
                                                             catv5::product::ListStreamKind::Sections, stream));
    state.PauseTiming();
    // Freed with the timer paused, so that tearing down the stored points does not count towards
    // the time per point.
    product.reset();
    state.ResumeTiming();
  }
  CCatiaV5Session::TerminateV5Session();
  state.counters["per_point"] = benchmark::Counter(static_cast<double>(points),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
  state.counters["peak_rss_MB"] = PeakResidentMB();
}
BENCHMARK(BM_SectionPoints)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Baseline: the compact reals of the same coordinates into one text.
void BM_SectionPointsBaseline(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::string text;
    // 54 characters per point is 18 for each of its three coordinates; reserving them keeps
    // regrowth of the text out of the timing within that size.
    text.reserve(static_cast<std::size_t>(points) * 54);
    for (int i = 0; i < 3 * points; ++i) text += EncodeRealHex(0.25 * i);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["per_point"] = benchmark::Counter(static_cast<double>(points),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_SectionPointsBaseline)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

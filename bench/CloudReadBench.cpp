// Reading a cloud body of 1k to 1M points that our writer wrote (release
// index 10): GetPoints (the floats widened to doubles), the box of the
// active points and a traversal of its clouds. The counters give the time
// per point and the heap a round holds at its peak against the point data;
// the baseline widens and boxes the same floats from a plain array, and the
// ratio to it is printed as "vs_baseline".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "catv5/catv5.h"
#include "catv5/reader/CC5ExportEntity.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmClouds.h"
#include "reader/file/V5FileContext.h"
#include "reader/geometry/CC5CloudsInside.h"
#include "reader/geometry/CC5EntityHelpers.h"

namespace {

std::string WriteCloud(int count) {
  const std::string path = bench::BenchPath("cloud-read-" + std::to_string(count) + ".CATPart");
  if (std::filesystem::exists(path)) return path;
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, static_cast<K7RV5Rx>(10));
  std::string file = path;
  module->CreateV5File(file.data(), false);
  K7RCloudBody cloud;
  cloud.points = new K7RCloudPoints();
  cloud.points->pointCount = count;
  cloud.points->coordinates = static_cast<float*>(std::malloc(3 * sizeof(float) * static_cast<std::size_t>(count)));
  for (std::size_t i = 0; i < 3 * static_cast<std::size_t>(count); ++i)
    cloud.points->coordinates[i] = static_cast<float>(i % 997) * 0.25f;
  cloud.points->maxX = cloud.points->maxY = cloud.points->maxZ = 250.0;
  cloud.activationFlags = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(count)));
  std::memset(cloud.activationFlags, 1, static_cast<std::size_t>(count));
  CK7RCloudOfPoint().CreateEntity(&cloud, "Cloud");
  module->CloseV5File(0);
  CCatiaV5Session::TerminateV5Session();
  return path;
}

class Visit : public CC5ExportEntity {};
class Factory : public CC5ExportFactory {
public:
  CC5ExportEntity* CreateExportEntity(int) override { return new Visit(); }
};

// One round: points, box, traversal. The heap peak above the start.
double Round(CC5CloudBody* body, std::size_t* peak) {
  const std::size_t before = bench::HeapInUse();
  int n = 0;
  double* xyz = nullptr;
  body->GetPoints(&n, &xyz);
  *peak = std::max(*peak, bench::HeapInUse() - before);
  double box[6];
  body->GetBoundingBox(box);
  body->Traverse();
  const double sink = n > 0 ? xyz[0] + box[3] : box[0];
  std::free(xyz);
  return sink;
}

void BM_CloudRead(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = WriteCloud(count);
  int type = -3;
  CC5PartInside part(path.c_str(), nullptr, &type, nullptr, 0);
  Factory factory;
  part.SetExportFactory(&factory);
  const V5FileContext* c = part.GetFileContext();
  std::unique_ptr<CC5CloudBody> body(CC5CreateCloudBody(CgmGetCloudBodyRecord(0, c), &part));
  if (body == nullptr) {
    state.SkipWithError("no cloud body");
    return;
  }
  // The baseline: the same floats widened and boxed from a plain array.
  std::vector<float> floats(3 * static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < floats.size(); ++i) floats[i] = static_cast<float>(i % 997) * 0.25f;
  const auto plain = [&]() {
    std::vector<double> wide(floats.size());
    double box[6] = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (std::size_t i = 0; i < floats.size(); ++i) {
      wide[i] = floats[i];
      const std::size_t j = i % 3;
      if (wide[i] < box[j]) box[j] = wide[i];
      if (wide[i] > box[j + 3]) box[j + 3] = wide[i];
    }
    benchmark::DoNotOptimize(box);
    benchmark::DoNotOptimize(wide.data());
  };
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 3; ++k) plain();
  const double baseline = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 3;
  std::size_t peak = 0;
  double elapsed = 0.0;
  std::int64_t rounds = 0;
  for (auto _ : state) {
    const auto s = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Round(body.get(), &peak));
    elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - s).count();
    ++rounds;
  }
  part.SetExportFactory(nullptr);
  const double perRound = rounds > 0 ? elapsed / static_cast<double>(rounds) : 0.0;
  state.counters["ns_per_point"] = perRound * 1e9 / count;
  state.counters["vs_baseline"] = baseline > 0 ? perRound / baseline : 0.0;
  state.counters["heap_vs_points"] = static_cast<double>(peak) / (12.0 * count);
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_CloudRead)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace

// The topology walk of a read part: parts written by the library as a solid
// of n faces (1k, 10k, 100k), opened with graphic properties read, every face
// reached through solid, body and skin and asked its colour, transparency,
// loop count and (u, v) box; the time per face should stay flat (no walk over
// all nodes or scopes per face). The plain baseline walks the same records
// through the record table's child lists; "plain_ratio" is the walk's time
// over it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/FwriteBaseline.h"
#include "bench/ReadSolidOfFaces.h"
#include "catv5/catv5.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"
#include "catv5/reader/CC5Topology.h"

namespace {

long WalkFaces(CC5PartInside& part) {
  const V5FileContext* c = part.GetFileContext();
  long sum = 0;
  for (int i = 0; i < c->RecordCount; ++i) {
    if (CgmGetRecordType(i, c) != kCgmTypeSolid) continue;
    CC5Solid solid(i, &part);
    for (int b = 0; b < solid.GetBodyCount(); ++b) {
      CC5Body* body = solid.GetBody(b);
      for (int s = 0; body != nullptr && s < body->GetSkinCount(); ++s) {
        CC5Skin* skin = body->GetSkin(s);
        for (int f = 0; skin != nullptr && f < skin->GetFaceCount(); ++f) {
          CC5Face* face = skin->GetFace(f);
          if (face == nullptr) continue;
          int rgb[3], found = 0, value = 0;
          double box[4];
          face->GetColor(rgb, &found);
          face->GetTransparency(&value);
          sum += face->GetLoopCount() + rgb[0] + value + face->GetParameterBox(&box[0], &box[1], &box[2], &box[3]);
          delete face;
        }
        delete skin;
      }
      delete body;
    }
  }
  return sum;
}

long PlainWalk(const V5FileContext* c) {
  long sum = 0;
  for (int i = 0; i < c->RecordCount; ++i) {
    if (CgmGetRecordType(i, c) != kCgmTypeSolid) continue;
    for (int b = 0; b < CgmGetChildCount(i, c); ++b) {
      const int body = CgmGetChildIndex(c, i, b);
      for (int s = 0; s < CgmGetChildCount(body, c); ++s) {
        const int skin = CgmGetChildIndex(c, body, s);
        for (int f = 0; f < CgmGetChildCount(skin, c); ++f)
          sum += CgmGetChildCount(CgmGetChildIndex(c, skin, f), c) - 1 + CgmGetRecordType(skin, c);
      }
    }
  }
  return sum;
}

void BM_FaceWalk(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = bench::BenchPath("catv5_topology_" + std::to_string(n) + ".CATPart");
  const std::unique_ptr<CC5PartInside> read = bench::WriteAndReadSolidOfFacesPart(n, path);
  if (read == nullptr) {
    state.SkipWithError("part not written or not read");
    std::filesystem::remove(path);
    return;
  }
  CC5PartInside& part = *read;
  double best = 0.0;
  for (auto _ : state) {
    long sum = 0;
    const double seconds = bench::WallSeconds([&] { sum = WalkFaces(part); });
    best = best == 0.0 ? seconds : std::min(best, seconds);
    benchmark::DoNotOptimize(sum);
  }
  double plainBest = 0.0;
  for (int round = 0; round < 3; ++round) {
    long sum = 0;
    const double seconds = bench::WallSeconds([&] { sum = PlainWalk(part.GetFileContext()); });
    benchmark::DoNotOptimize(sum);
    plainBest = round == 0 ? seconds : std::min(plainBest, seconds);
  }
  state.counters["ns_per_face"] = best * 1e9 / n;
  state.counters["plain_ns_per_face"] = plainBest * 1e9 / n;
  state.counters["plain_ratio"] = plainBest > 0.0 ? best / plainBest : 0.0;
  std::filesystem::remove(path);
}
BENCHMARK(BM_FaceWalk)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace

// The face tags the face-colour scan looks for below CGR release 14: a part
// written as a solid of n faces (1k, 10k, 100k), read, and the tags of the
// faces of its shown groups collected through group, solid, body and skin
// into a fresh scan stream of release 13 (the collection does not depend on
// the part's own release); the least CPU time per face should stay flat (no
// walk over all faces or records per face). The plain baseline walks the same
// records through the record table's child lists and enters the face tags
// into an ordered map (at its end: they come in ascending order);
// "plain_ratio" is the collection's time over it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/ReadSolidOfFaces.h"
#include "bench/ThreadTime.h"
#include "catv5/catv5.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/CgmQueries.h"
#include "reader/file/V5FileContext.h"

namespace {

// Group -> solid -> body -> skin -> face through the record table.
std::size_t PlainCollect(const V5FileContext* c) {
  std::map<std::uint32_t, int> ids;
  for (int g = 0; g < c->Type500Count; ++g) {
    const int group = c->Type500Records[g];
    for (int m = 0; m < CgmGetChildCount(group, c); ++m) {
      const int solid = CgmGetChildIndex(c, group, m);
      if (CgmGetRecordType(solid, c) != kCgmTypeSolid) continue;
      for (int b = 0; b < CgmGetChildCount(solid, c); ++b) {
        const int body = CgmGetChildIndex(c, solid, b);
        for (int s = 0; s < CgmGetChildCount(body, c); ++s) {
          const int skin = CgmGetChildIndex(c, body, s);
          for (int f = 0; f < CgmGetChildCount(skin, c); ++f) {
            const auto tag = static_cast<std::uint32_t>(CgmGetRecordTag(CgmGetChildIndex(c, skin, f), c));
            ids.emplace_hint(ids.end(), tag, -1);
          }
        }
      }
    }
  }
  return ids.size();
}

void BM_CgrFaceTagCollection(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string path = bench::BenchPath("catv5_facetags_" + std::to_string(n) + ".CATPart");
  const std::unique_ptr<CC5PartInside> read = bench::WriteAndReadSolidOfFacesPart(n, path);
  std::filesystem::remove(path);
  if (read == nullptr) {
    state.SkipWithError("part not written or not read");
    return;
  }
  CC5PartInside& part = *read;
  // A fresh scan stream each round: the tag maps start empty.
  const unsigned char data[8] = {};
  double best = 0.0;
  std::size_t collected = 0;
  for (auto _ : state) {
    part.SetCgrDocument(new CC5Cgr(data, sizeof data, 13, 0, &part));
    CC5CgrStream* scan = part.GetCgrDocument()->GetScanStream();
    const double seconds = bench::ThreadSeconds([&] { scan->CollectFaceTags(&part); });
    best = best == 0.0 ? seconds : std::min(best, seconds);
    collected = scan->GetSolidFaceIds().size();
    benchmark::DoNotOptimize(collected);
  }
  if (collected != static_cast<std::size_t>(n)) state.SkipWithError("not every face tag was collected");
  double plainBest = 0.0;
  for (int round = 0; round < 3; ++round) {
    std::size_t plain = 0;
    const double seconds = bench::ThreadSeconds([&] { plain = PlainCollect(part.GetFileContext()); });
    if (plain != static_cast<std::size_t>(n)) state.SkipWithError("plain walk failed");
    benchmark::DoNotOptimize(plain);
    plainBest = round == 0 ? seconds : std::min(plainBest, seconds);
  }
  state.counters["ns_per_face"] = best * 1e9 / n;
  state.counters["plain_ns_per_face"] = plainBest * 1e9 / n;
  state.counters["plain_ratio"] = plainBest > 0.0 ? best / plainBest : 0.0;
}
BENCHMARK(BM_CgrFaceTagCollection)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace

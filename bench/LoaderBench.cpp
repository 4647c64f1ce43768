// The document loader on written parts of about 10^5 and 10^6 geometry
// records, beside a plain read of the same file, and see-body lookups (hits
// and misses) against lists of growing size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/FwriteBaseline.h"
#include "bench/SolidOfFaces.h"
#include "catv5/catv5.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileDirectory.h"
#include "reader/file/V5FileLoader.h"
#include "reader/file/V5FileSeeBody.h"

namespace {

using Clock = std::chrono::steady_clock;

// A V5R20 part (the release whose geometry records our parts write in full)
// of a solid of that many faces, written once per size and removed at exit.
struct WrittenPart {
  explicit WrittenPart(int faces) : path(bench::BenchPath("catv5-bench-load-" + std::to_string(faces) + ".CATPart")) {
    written = bench::WriteSolidOfFacesPart(faces, path, K7R_V5R20);
  }
  ~WrittenPart() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  std::string path;
  bool written = false;
};

// Binds and loads the part with the default options: the record count, or -1.
int LoadOnce(const std::string& path) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  V5FileDocument d;
  int records = -1;
  if (V5FileBindPath(path.c_str(), nullptr, &c) == 0) {
    c.DocumentType = 0;
    if (V5FileLoadDocument(&c, &d, 0) == 0) records = c.RecordCount;
  }
  V5FileFreeDocument(&d);
  V5FileFreeContext(&c);
  return records;
}

void BM_LoadWrittenPart(benchmark::State& state) {
  static std::map<int, WrittenPart*> parts;
  const int faces = static_cast<int>(state.range(0));
  WrittenPart*& part = parts[faces];
  if (part == nullptr) part = new WrittenPart(faces);
  if (!part->written) {
    state.SkipWithError("the part could not be written");
    return;
  }
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::filesystem::file_size(part->path)) + 1);
  bench::PlainRead(part->path, buffer);
  int records = LoadOnce(part->path);
  double load = 0, plain = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    records = LoadOnce(part->path);
    const Clock::time_point middle = Clock::now();
    bench::PlainRead(part->path, buffer);
    const Clock::time_point end = Clock::now();
    const double seconds = std::chrono::duration<double>(middle - start).count();
    state.SetIterationTime(seconds);
    load += seconds;
    plain += std::chrono::duration<double>(end - middle).count();
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["records"] = records;
  state.counters["fread_ms"] = 1000.0 * plain / iterations;
  state.counters["x_fread"] = plain > 0 ? load / plain : 0.0;
  state.counters["file_MB"] = static_cast<double>(buffer.size()) / 1e6;
  state.counters["heap_MB"] = static_cast<double>(bench::HeapInUse()) / 1e6;
  state.SetComplexityN(records);
}
BENCHMARK(BM_LoadWrittenPart)->ArgName("faces")->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// 10^6 lookups, half of them hits spread over lists 1-3, half misses, in
// ascending lists of n ids each.
void BM_SeeBodyLookups(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::int32_t> words;
  for (int list = 0; list < 4; ++list) {
    words.push_back(n);
    for (int k = 0; k < n; ++k) words.push_back(8 * k + 2 * list);  // even ids
  }
  V5FileContext c;
  V5FileInitContext(&c, 0);
  c.CgmLevel = 22;
  V5FileLoadSeeBodyData(reinterpret_cast<const unsigned char*>(words.data()),
                        static_cast<std::int32_t>(words.size() * 4), &c);
  constexpr int kLookups = 1000000;
  std::int64_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int k = 0; k < kLookups; ++k) {
      const std::int32_t id = (k & 1) ? 2 * (k % (3 * n)) + 1 : 8 * ((k / 2) % n) + 2 * ((k / 2) % 3);
      hits += V5FileFindSeeBodyElement(id, &c, nullptr);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetComplexityN(n);
  V5FileFreeContext(&c);
}
BENCHMARK(BM_SeeBodyLookups)->ArgName("ids")->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oLogN)->Unit(benchmark::kMillisecond);

}  // namespace

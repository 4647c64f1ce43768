// Opening documents with many containers and reading all their streams: the
// times should grow in proportion to the container count. The comparisons put
// opening a document and reading every stream whole against one fread of the
// same file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/SavedSamples.h"
#include "bench/FwriteBaseline.h"
#include "bench/SolidOfFaces.h"
#include "catv5/catv5.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/reader/file/V5FileBuilder.h"

namespace {

using bench::BenchPath;

using namespace test::v5;
using Clock = std::chrono::steady_clock;

// A document of n containers, each with its storage record and a "Cont_"
// stream of `bytes` bytes, in adjacent blocks of `block` bytes (0: one block).
std::string WriteDocument(int n, std::size_t bytes = 1024, std::size_t block = 0) {
  std::vector<Container> containers;
  std::vector<Stream> streams;
  for (int k = 0; k < n; ++k) {
    const Bytes id = Identifier(0x1000, static_cast<std::uint32_t>(k), 7, 9);
    char text[64];
    std::snprintf(text, sizeof text, "1000_%x_7_9", static_cast<unsigned>(k));
    containers.push_back({"Cont" + std::to_string(k), id});
    const std::string data = std::string("Cont_") + text;
    streams.push_back({text, StorageRecord(7, {{static_cast<std::uint32_t>(4 + 2 * k + 1 + 2), 2, data.c_str()}})});
    Stream s{data, Bytes(bytes, static_cast<unsigned char>(k)), block};
    s.contiguous = true;
    streams.push_back(s);
  }
  const Bytes file = BuildDocument(Join(BookkeepingStreams(containers), streams));
  const std::string path =
      BenchPath("catv5-bench-" + std::to_string(n) + "-" + std::to_string(bytes) + "-" + std::to_string(block) + ".CATPart");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f != nullptr) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }
  return path;
}

// Opens the document and reads every listed stream whole: the bytes read.
std::int64_t ReadEveryStream(const std::string& path) {
  V5FileContext c;
  V5FileInitContext(&c, 0);
  std::int64_t total = 0;
  if (V5FileOpen(path.c_str(), &c, 1) == 0) {
    for (int s = 0; s < V5FileStreamCount(&c); ++s) {
      unsigned char* data = nullptr;
      const int n = V5FileReadStream(s, nullptr, &data, &c);
      if (n > 0) total += n;
      benchmark::DoNotOptimize(data);
      std::free(data);
    }
  }
  V5FileClose(&c);
  return total;
}

// Each iteration opens the documents and reads every stream (the time
// reported), then reads the files plainly into one buffer made beforehand;
// the two alternate so that both see the same page cache. Reports the mean
// plain read ("fread_ms") and the reader's time over it ("x_fread").
void CompareWithPlainRead(benchmark::State& state, const std::vector<std::string>& paths) {
  std::uintmax_t largest = 0;
  for (const std::string& path : paths) largest = std::max(largest, std::filesystem::file_size(path));
  std::vector<unsigned char> buffer(static_cast<std::size_t>(largest) + 1);
  for (const std::string& path : paths) {
    bench::PlainRead(path, buffer);
    ReadEveryStream(path);
  }
  std::int64_t bytes = 0;
  std::int64_t fileBytes = 0;
  double reader = 0;
  double plain = 0;
  for (auto _ : state) {
    bytes = 0;
    fileBytes = 0;
    const Clock::time_point start = Clock::now();
    for (const std::string& path : paths) bytes += ReadEveryStream(path);
    const Clock::time_point middle = Clock::now();
    for (const std::string& path : paths) fileBytes += bench::PlainRead(path, buffer);
    const Clock::time_point end = Clock::now();
    const double seconds = std::chrono::duration<double>(middle - start).count();
    state.SetIterationTime(seconds);
    reader += seconds;
    plain += std::chrono::duration<double>(end - middle).count();
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["fread_ms"] = 1000.0 * plain / iterations;
  state.counters["x_fread"] = plain > 0 ? reader / plain : 0.0;
  state.counters["stream_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
}

void BM_OpenDocument(benchmark::State& state) {
  const std::string path = WriteDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    V5FileContext c;
    V5FileInitContext(&c, 0);
    benchmark::DoNotOptimize(V5FileOpen(path.c_str(), &c, 1));
    V5FileClose(&c);
  }
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenDocument)->RangeMultiplier(4)->Range(256, 16384)->Complexity()->Unit(benchmark::kMillisecond);

void BM_OpenAndReadEveryStream(benchmark::State& state) {
  const std::string path = WriteDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReadEveryStream(path));
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenAndReadEveryStream)->RangeMultiplier(4)->Range(256, 4096)->Complexity()->Unit(benchmark::kMillisecond);

// Documents of many containers: container count, bytes of each "Cont_" stream,
// bytes of its blocks (0: one block).
void BM_ManyContainersAgainstFread(benchmark::State& state) {
  const std::string path = WriteDocument(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)),
                                         static_cast<std::size_t>(state.range(2)));
  CompareWithPlainRead(state, {path});
  std::remove(path.c_str());
}
BENCHMARK(BM_ManyContainersAgainstFread)
    ->ArgNames({"containers", "bytes", "block"})
    ->Args({4096, 1024, 0})
    ->Args({1024, 16384, 4096})
    ->Args({256, 262144, 65536})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A part written by the library whose B-rep map stream holds about 100 MB,
// written once for all runs and removed at exit.
struct LargePart {
  explicit LargePart(int faces) {
    std::filesystem::create_directories(temp);
    CK7RSetTemporaryDir(temp.c_str());
    written = bench::WriteSolidOfFacesPart(faces, path, K7R_V5R22);
    CK7RSetTemporaryDir(nullptr);
  }
  ~LargePart() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove_all(temp, ec);
  }
  const std::string path = BenchPath("catv5-bench-large.CATPart");
  const std::string temp = BenchPath("catv5-bench-large-temp");
  bool written = false;
};

void BM_LargeWrittenPartAgainstFread(benchmark::State& state) {
  static const LargePart part(static_cast<int>(state.range(0)));
  if (!part.written) {
    state.SkipWithError("the part could not be written");
    return;
  }
  CompareWithPlainRead(state, {part.path});
}
BENCHMARK(BM_LargeWrittenPartAgainstFread)->ArgName("faces")->Arg(2120000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The CATIA-saved documents of the samples folder (CATV5_SAMPLES_DIR
// overrides the folder beside the repository), all of them per iteration.
void BM_CatiaSavedFilesAgainstFread(benchmark::State& state) {
  const std::vector<std::string> paths = bench::SavedSamplePaths();
  if (paths.empty()) {
    state.SkipWithError("no CATIA-saved documents in the samples folder");
    return;
  }
  CompareWithPlainRead(state, paths);
  state.counters["files"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_CatiaSavedFilesAgainstFread)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Opening documents with many containers and reading all their streams: the
// times should grow in proportion to the container count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileStreams.h"
#include "tests/reader/file/V5FileBuilder.h"

namespace {

using namespace test::v5;

// A document of n containers, each with its storage record and a 1 KB "Cont_" stream.
std::string WriteDocument(int n) {
  std::vector<Container> containers;
  std::vector<Stream> streams;
  for (int k = 0; k < n; ++k) {
    const Bytes id = Identifier(0x1000, static_cast<std::uint32_t>(k), 7, 9);
    char text[64];
    std::snprintf(text, sizeof text, "1000_%x_7_9", static_cast<unsigned>(k));
    containers.push_back({"Cont" + std::to_string(k), id});
    const std::string data = std::string("Cont_") + text;
    streams.push_back({text, StorageRecord(7, {{static_cast<std::uint32_t>(4 + 2 * k + 1 + 2), 2, data.c_str()}})});
    streams.push_back({data, Bytes(1024, static_cast<unsigned char>(k))});
  }
  const Bytes file = BuildDocument(Join(BookkeepingStreams(containers), streams));
  const std::string path = "/tmp/catv5-bench-" + std::to_string(n) + ".CATPart";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f != nullptr) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }
  return path;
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
  for (auto _ : state) {
    V5FileContext c;
    V5FileInitContext(&c, 0);
    V5FileOpen(path.c_str(), &c, 1);
    for (int s = 0; s < V5FileStreamCount(&c); ++s) {
      unsigned char* data = nullptr;
      benchmark::DoNotOptimize(V5FileReadStream(s, nullptr, &data, &c));
      std::free(data);
    }
    V5FileClose(&c);
  }
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenAndReadEveryStream)->RangeMultiplier(4)->Range(256, 4096)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

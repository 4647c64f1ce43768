// Building solid bodies of many faces: the time per face should stay flat from
// 1k to 100k faces. The baseline writes the same number of record bytes with fwrite.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/FwriteBaseline.h"
#include "bench/SolidOfFaces.h"
#include "catv5/catv5.h"
#include "part/CatV5Part.h"

namespace {

using bench::BenchPath;

// A part whose solid has n faces on one support, all bounded by the same loop;
// the bytes written to the geometry and B-rep map streams.
long BuildSolid(int faces, const std::string& path) {
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  module->InitializeCATPart(&body, K7R_V5R22);
  std::string file = path;
  module->CreateV5File(file.data(), false);
  auto* part = dynamic_cast<CCatV5Part*>(CCatiaV5Session::GetSessionObject());
  if (part == nullptr) return 0;

  bench::BuildSolidOfFaces(faces);
  std::fflush(part->m_geometryStream);
  std::fflush(part->m_objectStream1);
  std::fflush(part->m_objectStream2);
  return std::ftell(part->m_geometryStream) + std::ftell(part->m_objectStream1) + std::ftell(part->m_objectStream2);
}

void BM_SolidBodyOfFaces(benchmark::State& state) {
  const int faces = static_cast<int>(state.range(0));
  const std::string path = BenchPath("catv5-bench-brep.CATPart");
  long bytes = 0;
  double best = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    CCatiaV5Session::InitializeV5Session();
    state.ResumeTiming();
    const double seconds = bench::WallSeconds([&] { bytes = BuildSolid(faces, path); });
    best = best == 0.0 ? seconds : std::min(best, seconds);
    state.PauseTiming();
    if (bench::KeepFiles()) CCatiaV5Session::GetSessionObject()->CloseV5File(0);
    CCatiaV5Session::TerminateV5Session();
    state.ResumeTiming();
  }
  bench::RemoveScratch(path);
  state.counters["fwrite_ratio"] = bench::FwriteRatio(static_cast<std::size_t>(bytes), best);
  state.counters["per_face"] = benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsIterationInvariantRate |
                                                                                 benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
  state.SetComplexityN(faces);
}
BENCHMARK(BM_SolidBodyOfFaces)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// The same number of bytes as a 100-byte-per-face body, written with fwrite.
void BM_SolidBodyBaselineFwrite(benchmark::State& state) {
  const auto faces = static_cast<std::size_t>(state.range(0));
  const std::vector<unsigned char> record(100, 0xA9);
  const std::string path = BenchPath("catv5-bench-brep-baseline.bin");
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (std::size_t i = 0; i < faces; ++i) std::fwrite(record.data(), 1, record.size(), f);
    std::fclose(f);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * faces * record.size()));
  state.SetComplexityN(static_cast<std::int64_t>(faces));
}
BENCHMARK(BM_SolidBodyBaselineFwrite)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
